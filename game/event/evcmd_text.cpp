// Event commands: sound, fades, text modes, faces and background pictures.
#include "game/event/evcmd_text.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/weather.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/helpbox.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/sysutil.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/event/evcmd_map.h"
#include "game/event/event.h"
#include "game/event/evneeds.h"
#include "game/event/evscr.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/sound_driver.h"

// Carries out a scene's commands for music, screen fades, talk text, faces and background
// pictures. Each handler reads its arguments from the command at engine->pc, acts at once or
// starts a proc that blocks the engine, and returns an EVC code that says how the engine goes on.
// The handlers share state through the engine: textMode, set by the text-start command, chooses
// the text style, the source of directly shown pictures and the kind of cross-fade, while the
// flags record skipping, a dark screen and a suspended map. Colour fades work from their own
// palette archive, so the archive has to be taken before the first of them.
static const u16* Cmd(EventEngineProc* engine) { return engine->pc; }
static bool Skipping(EventEngineProc* engine) { return engine->flags & EV_FLAG_SKIPPING; }
// Also true when a skip has only been requested. Fresh text (sub-code 0) and sub-code 2 of the
// text command clear the request, so it covers what lies between two fresh texts, while the
// skipping flag is not cleared here.
static bool SkipOrRequest(EventEngineProc* engine) {
    return engine->flags & (EV_FLAG_SKIPPING | EV_FLAG_SKIP_REQUESTED);
}
static Proc* AsProc(EventEngineProc* engine) { return reinterpret_cast<Proc*>(engine); }
static bool SoundEffectsOff() { return gPlaySt.config & 0x02; }
constexpr u16 kDispLayersAll = 0x1F00;   // BG0-BG3 and sprites in the display control

// ---- Sound ----

int Event12_StartBGM(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    StartBgmExt(EvArgOrSlot2(engine, 1), 3, nullptr);
    return EVC_ADVANCE_YIELD;
}

constexpr int kSongFadeOut = 0x7FFF;

// The sub-code is the fade speed. A fade-out still runs while skipping, at speed 1, because the
// old music would otherwise play on; a fade-in is simply dropped.
int Event13_BgmFadeIn(EventEngineProc* engine) {
    int song = EvArgOrSlot2(engine, 1), speed = EvCmdSubcode(Cmd(engine));
    if (song == kSongFadeOut) {
        Sound_FadeOutBGM(Skipping(engine) ? 1 : speed);
        return EVC_ADVANCE_YIELD;
    }
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    StartBgmFadeIn(song, speed, nullptr);
    return EVC_ADVANCE_YIELD;
}

int Event14_BgmOverideRestore(EventEngineProc* engine) {
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0:
        if (SkipOrRequest(engine)) return EVC_ADVANCE_CONTINUE;
        OverrideBgm(EvArgOrSlot2(engine, 1));
        break;
    // Restoring has no skip test, because the override may have begun before the player started to
    // skip.
    case 1:
        DeleteAll6CWaitMusicRelated();
        _RestoreBgm(EvCmdArg(Cmd(engine), 1));
        break;
    }
    return EVC_ADVANCE_YIELD;
}

constexpr int kBgmVolumeFull = 256, kBgmVolumeLow = 144, kBgmVolumeFrames = 10;

int Event15_BgmVolume(EventEngineProc* engine) {
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0:
        if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
        StartBgmVolumeChange(kBgmVolumeFull, kBgmVolumeLow, kBgmVolumeFrames, AsProc(engine));
        break;
    // The volume may have been lowered before the skip began, so skipping still sets it to full at
    // once; merely dropping the command could leave the music at 144.
    case 1:
        if (Skipping(engine)) {
            Sound_SetSEVolume(kBgmVolumeFull);   // sets the music players
            return EVC_ADVANCE_CONTINUE;
        }
        StartBgmVolumeChange(kBgmVolumeLow, kBgmVolumeFull, kBgmVolumeFrames, AsProc(engine));
        break;
    }
    return EVC_ADVANCE_YIELD;
}

int Event16_(EventEngineProc* engine) {
    if (SkipOrRequest(engine)) return EVC_ADVANCE_CONTINUE;
    if (!SoundEffectsOff()) sx4SongNumStart((u16)EvArgOrSlot2(engine, 1));
    return EVC_ADVANCE_CONTINUE;
}

// ---- Fades ----

int Event17_Fade(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    int speed = EvCmdArg(Cmd(engine), 1);
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0:
        StartLockingFadeFromBlack(speed, AsProc(engine));
        // The dark flag has to follow the direction of the fade: NewEventFadefx reads it and makes
        // colour fades instant while the screen is dark.
        engine->flags &= ~EV_FLAG_DARK;
        gLCDControlBuffer.dispcnt |= kDispLayersAll;
        break;
    case 1:
        StartLockingFadeToBlack(speed, AsProc(engine));
        engine->flags |= EV_FLAG_DARK;
        break;
    case 2:
        StartLockingFadeFromWhite(speed, AsProc(engine));
        engine->flags &= ~EV_FLAG_DARK;
        gLCDControlBuffer.dispcnt |= kDispLayersAll;
        break;
    case 3:
        StartLockingFadeToWhite(speed, AsProc(engine));
        engine->flags |= EV_FLAG_DARK;
        break;
    default: return EVC_ERROR;
    }
    return EVC_ADVANCE_YIELD;
}

// The colour fades' own copy of the palettes they fade from.
static u16 sEventFadeArchive[512];

// The low byte is the first palette and the high byte the count, so 0x0402 gives palettes 2 to 5,
// mask 0x3C. A word below 256 has a count of 0 and selects nothing. Palettes past 31 are cut off,
// which also keeps the shift within 32 bits.
u32 EventFadePaletteMask(u16 word) {
    if (word < 256) return 0;
    int first = word & 0xFF, count = word >> 8;
    u32 mask = 0;
    for (int p = first; p < first + count && p < 32; p++) mask |= 1u << p;
    return mask;
}

// A factor word packs three 10-bit channels with red lowest. 256 means unchanged, and the largest
// value, 1023, is just under four times the brightness.
static int Channel(u32 packed, int c) { return (int)(packed >> (10 * c)) & 0x3FF; }

// Palette p from the archive with each channel scaled by its factor (256 unchanged).
static void WriteFactoredPalette(int p, u32 factors) {
    for (int i = 0; i < 16; i++) {
        u16 colour = sEventFadeArchive[p * 16 + i], out = 0;
        for (int c = 0; c < 3; c++) {
            // A channel of 20 with factor 128 becomes 10; with factor 512 it would be 40 and is
            // held at 31. Without that limit the excess would spill into the next channel's bits.
            int v = ((colour >> (5 * c)) & 31) * Channel(factors, c) / 256;
            out |= (u16)((v > 31 ? 31 : v) << (5 * c));
        }
        gPaletteBuffer[p * 16 + i] = out;
    }
}

// Must run before the first colour fade, since the fades compute colours from this archive and not
// from the live palettes. Resetting the factors makes the next fade start from the unchanged
// colours.
void EventStartFade() {
    memcpy(sEventFadeArchive, gPaletteBuffer, sizeof(sEventFadeArchive));
    for (EventFadeFactors& f : gEventFadeFactors) f = {kEventFadeUnchanged, kEventFadeUnchanged};
}

// Writing every palette with factor 256 puts the archived colours back exactly. Palette changes
// made since EventStartFade are overwritten too.
void EventEndFade() {
    for (int p = 0; p < 32; p++) {
        WriteFactoredPalette(p, kEventFadeUnchanged);
        gEventFadeFactors[p] = {kEventFadeUnchanged, kEventFadeUnchanged};
    }
    EnablePaletteSync();
}

static EventFadeProc* AsFade(Proc* proc) { return reinterpret_cast<EventFadeProc*>(proc); }

// Moves every selected palette from its start factors towards the target. Each step scales the
// archived colours afresh, so rounding errors do not build up from frame to frame.
static void EventFadefx_Loop(Proc* proc) {
    EventFadeProc* p = AsFade(proc);
    p->progress = (s16)(p->progress + p->speed);
    // Stopping at exactly 256 makes the last step land on the target, whatever the speed.
    if (p->progress > 256) p->progress = 256;
    for (int pal = 0; pal < 32; pal++) {
        if (!(p->mask & (1u << pal))) continue;
        u32 start = gEventFadeFactors[pal].start;
        int f[3];
        // With start 256, target 0 and progress 64 the factor is 256 * 192 / 256 = 192, a quarter
        // of the way.
        for (int c = 0; c < 3; c++) f[c] = (Channel(start, c) * (256 - p->progress) + p->target[c] * p->progress) / 256;
        u32 now = EventFadePack(f[0], f[1], f[2]);
        WriteFactoredPalette(pal, now);
        // Kept outside the proc so that the next fade can start from the factors reached here.
        gEventFadeFactors[pal].current = now;
    }
    EnablePaletteSync();
    if (p->progress >= 256) Proc_Break(proc);
}

// The opening yield leaves NewEventFadefx time to fill in the proc's fields before the loop first
// reads them.
const ProcCmd ProcScr_EventFadefx[] = {
    PROC_YIELD,
    PROC_REPEAT(EventFadefx_Loop),
    PROC_END,
};

// While skipping or dark, the fade still runs but with speed 0, which becomes a step of 256 and
// finishes in one pass. The palettes and factors therefore end up as they would after a visible
// fade.
void NewEventFadefx(EventEngineProc* engine, u32 mask, int speed, int red, int green, int blue) {
    if (Skipping(engine) || (engine->flags & EV_FLAG_DARK)) speed = 0;
    EventFadeProc* p = AsFade(Proc_StartBlocking(ProcScr_EventFadefx, AsProc(engine)));
    if (!p) return;
    // The speed word is signed, as every fade's is: 0 or negative is instant (one of them would
    // never end), and more than 256 is no faster than instant.
    int step = (s16)speed;
    p->speed = (s16)(step > 0 && step < 256 ? step : 256);
    p->progress = 0;
    p->mask = mask;
    p->target[0] = (s16)red;
    p->target[1] = (s16)green;
    p->target[2] = (s16)blue;
    // A fade continues from where the last one left each selected palette; the other palettes keep
    // their factors.
    for (int pal = 0; pal < 32; pal++)
        if (mask & (1u << pal)) gEventFadeFactors[pal].start = gEventFadeFactors[pal].current;
}

int Event18_ColorFade(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    switch (EvCmdSubcode(cmd)) {
    case 0: EventStartFade(); break;
    case 1: EventEndFade(); break;
    case 2: NewEventFadefx(engine, EventFadePaletteMask(cmd[1]), cmd[2], cmd[3], cmd[4], cmd[5]); break;
    default: return EVC_ERROR;
    }
    return EVC_ADVANCE_YIELD;
}

// ---- Text ----

int Event23_DisaleMapDisp(EventEngineProc* engine) {
    // The flag makes repeated calls harmless: the map is suspended and the moving units locked
    // once, to be matched by one resume and release in Event24_EnableMapDisp.
    if (!(engine->flags & EV_FLAG_MAP_SUSPENDED)) {
        BMapDispSuspend();
        LockMus();
    }
    engine->flags |= EV_FLAG_MAP_SUSPENDED;
    return EVC_ADVANCE_YIELD;
}

int Event24_EnableMapDisp(EventEngineProc* engine) {
    // Without a suspend on record nothing is resumed, so the locks stay balanced even when
    // Event22_ClearScreen calls this with the map already showing.
    if (engine->flags & EV_FLAG_MAP_SUSPENDED) {
        BMapDispResume();
        ReleaseMus();
    }
    engine->flags &= ~EV_FLAG_MAP_SUSPENDED;
    return EVC_ADVANCE_YIELD;
}

int Event1A_TEXTSTART(EventEngineProc* engine) {
    int mode = EvCmdSubcode(Cmd(engine));
    if (mode > EVTEXT_BOX_KEEP) return EVC_ERROR;
    // Choosing the current mode again leaves the text on screen. A change clears it while textMode
    // still holds the old mode, except for a change to EVTEXT_BOX_KEEP, which stores the mode and
    // leaves the old text alone.
    if (mode != engine->textMode) {
        if (mode == EVTEXT_BOX_KEEP) {
            engine->textMode = (u8)mode;
            return EVC_ADVANCE_YIELD;
        }
        EventClearTalk(engine);
    }
    engine->textMode = (u8)mode;
    if (mode == EVTEXT_MAP_TALK || mode == EVTEXT_BG_TALK) Event23_DisaleMapDisp(engine);
    return EVC_ADVANCE_YIELD;
}

constexpr int kTalkTile = 128, kTalkLines = 2;
constexpr u32 kCgTextVram = 0x06011000;

// When `fresh` is false the talk is not set up again, so the message goes on in the existing talk
// state.
static void ShowTalk(EventEngineProc* engine, int message, bool fresh) {
    if (fresh) InitTalk(kTalkTile, kTalkLines, 1);
    // -1 means there is no talk speed to put back; Event1D_WaitForLockTalk tests for it.
    engine->savedTalkSpeed = -1;
    StartTalkMsg(1, 1, message);
    if (engine->flags & EV_FLAG_TEXT_A) SetTalkFlag(TALK_FLAG_4);
    if (engine->flags & EV_FLAG_TEXT_B) SetTalkFlag(TALK_FLAG_8);
}

static void ShowCgText(EventEngineProc* engine, int message) {
    gLCDControlBuffer.dispcnt &= 0x1FFF;   // windows off
    LoadObjUIGfx();
    InitTalk(kTalkTile, 0, 1);
    BG_EnableSyncByMask(1);
    StartCgText(3, 18, 20, 4, message, reinterpret_cast<void*>(kCgTextVram), -1, nullptr);
    int flags = 0x400;
    if (engine->flags & EV_FLAG_TEXT_A) flags |= 0x40;
    if (engine->flags & EV_FLAG_TEXT_B) flags |= 0x2820;
    SetCgTextFlags(flags);
}

// Indexed by textMode - EVTEXT_BOX, so it is valid for the three box modes only; ShowText calls
// ShowBoxDialogue for no others.
static const u16 kBoxConfigByMode[3] = {16, 0, 48};

// The box's place: slot 0xB, (255, 255) the screen's corner with the box's own layout, else a
// 255 half centred on that axis.
void EventBoxDialoguePosition(int message, int* x, int* y, u16* config) {
    // x is in bits 0-7 and y in bits 16-23, so 0x00200010 means x 16, y 32.
    u32 pos = (u32)gEventSlots[EVSLOT_POSITION];
    *x = pos & 0xFF;
    *y = (pos >> 16) & 0xFF;
    if (*x == 255 && *y == 255) {
        *config |= 0x100;
        *x = *y = 0;
        return;
    }
    int width = 0, height = 0;
    GetBoxDialogueSize(GetStringFromIndex(message), &width, &height);
    // A width of 100 gives x = (224 - 100) / 2 - 8 = 54, and a height of 40 gives y = (144 - 40) /
    // 2 = 52. The else is enough because the case of both being 255 has already returned.
    if (*x == 255)
        *x = (224 - width) / 2 - 8;
    else if (*y == 255)
        *y = (144 - height) / 2;
}

static void ShowBoxDialogue(EventEngineProc* engine, int message) {
    u16 config = kBoxConfigByMode[engine->textMode - EVTEXT_BOX];
    int x, y;
    EventBoxDialoguePosition(message, &x, &y, &config);
    if (engine->flags & EV_FLAG_TEXT_A) config |= 0x80;
    if (engine->flags & EV_FLAG_TEXT_B) config |= 8;
    SetDialogueBoxConfig(config);
    StartBoxDialogueAt(x, y, message, nullptr);
}

static void ShowText(EventEngineProc* engine, int message, bool fresh) {
    switch (engine->textMode) {
    case EVTEXT_NONE:
    case EVTEXT_MAP_TALK: ShowTalk(engine, message, fresh); break;
    case EVTEXT_BG_TALK: ShowCgText(engine, message); break;
    case EVTEXT_BOX:
    case EVTEXT_BOX_PLAIN:
    case EVTEXT_BOX_KEEP: ShowBoxDialogue(engine, message); break;
    }
}

// Sub-code 0 starts fresh text, 1 adds to the text already set up and 2 clears it. Showing text
// returns without a yield; Event1D_WaitForLockTalk is what holds the scene until it has been read.
int Event1B_TEXTSHOW(EventEngineProc* engine) {
    int sub = EvCmdSubcode(Cmd(engine));
    if (sub == 2) {
        engine->flags &= ~EV_FLAG_SKIP_REQUESTED;
        EventClearTalk(engine);
        return EVC_ADVANCE_YIELD;
    }
    int message = EvArgOrSlot2(engine, 1);
    // A message number of 0 shows nothing and leaves a pending skip request in place, as this
    // returns before the flag is touched.
    if (!message) return EVC_ADVANCE_CONTINUE;
    if (sub == 0) {
        engine->flags &= ~EV_FLAG_SKIP_REQUESTED;
        if (!Skipping(engine)) ShowText(engine, message, true);
    } else if (sub == 1) {
        // Added text is dropped on a mere request, unlike fresh text, so one request passes over
        // the rest of the current conversation.
        if (!SkipOrRequest(engine)) ShowText(engine, message, false);
    }
    return EVC_ADVANCE_CONTINUE;
}

int Event1D_TalkContinue(EventEngineProc* engine) {
    if (Skipping(engine))
        EventClearTalk(engine);
    else
        ResumeTalk();
    return EVC_ADVANCE_YIELD;
}

// Holds the scene with EVC_STOP_YIELD while text is open, then stores the talk's choice in the
// result slot. When skipping, the text is cleared and the result is 0.
int Event1D_WaitForLockTalk(EventEngineProc* engine) {
    int choice = 0;
    if (Skipping(engine)) {
        EventClearTalk(engine);
    } else {
        // A locked talk does not count as busy: it stays open for Event1D_TalkContinue to resume,
        // and waiting for it here would never end.
        if ((IsTalkActive() && !IsTalkLocked()) || CgTextExists() || IsBoxDialogueActive()) {
            if (engine->execType != EV_EXEC_WORLDMAP && engine->execType != EV_EXEC_WORLDMAP_ENDED &&
                engine->textMode <= EVTEXT_BG_TALK)
                SetBlendConfig(1, 16, 1, 0);
            return EVC_STOP_YIELD;
        }
        choice = GetTalkChoiceResult();
    }
    gEventSlots[EVSLOT_RESULT] = choice;
    // The speed goes back into bits 5-6 and the other bits are kept; a saved speed of 2 sets 0x40.
    if (engine->savedTalkSpeed != -1)
        gPlaySt.chapterStateBits2 = (u8)((gPlaySt.chapterStateBits2 & ~0x60) | (engine->savedTalkSpeed & 3) << 5);
    return EVC_ADVANCE_YIELD;
}

// ---- Faces ----

enum { kFaceArgSlot2 = -1, kFaceArgClear = -2, kFaceArgClearTalk = -3 };

int Event1E_(EventEngineProc* engine) {
    int face = EvCmdArg(Cmd(engine), 1), slot = EvCmdSubcode(Cmd(engine)) & 7;
    // Read before the special values are tested, so slot 2 may itself hold -2 or -3.
    if (face == kFaceArgSlot2) face = gEventSlots[EVSLOT_ARG];
    // Both clearing cases come before the skip test, so faces loaded earlier are still removed
    // while skipping.
    if (face == kFaceArgClearTalk) {
        EventClearTalk(engine);
        return EVC_ADVANCE_YIELD;
    }
    if (face == kFaceArgClear) {
        const u8 str[4] = {(u8)(TALK_CODE_FACE_0 + slot), TALK_CODE_CLEAR_FACE, TALK_CODE_NL, TALK_CODE_END};
        memcpy(gEventTalkString4, str, sizeof str);
        ClearTalkBubble();
        StartTalk(1, 1, reinterpret_cast<const char*>(gEventTalkString4));
        return EVC_ADVANCE_CONTINUE;
    }
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    // The load code takes the portrait as two bytes, the second one more than the high byte.
    const u8 str[6] = {(u8)(TALK_CODE_FACE_0 + slot), TALK_CODE_LOAD_FACE, (u8)face, (u8)((face >> 8) + 1),
                       TALK_CODE_NL, TALK_CODE_END};
    // The codes are built in a local array and copied to a global buffer, so they outlive this
    // call.
    memcpy(gEventTalkString6, str, sizeof str);
    InitTalk(kTalkTile, kTalkLines, 1);
    StartTalk(1, 1, reinterpret_cast<const char*>(gEventTalkString6));
    return EVC_ADVANCE_CONTINUE;
}

// The low three bits of the argument choose the face position and the high byte is added to 0x0A:
// 0x0203 addresses face 3 with extended code 0x0C.
int Event1F_(EventEngineProc* engine) {
    if (SkipOrRequest(engine)) return EVC_ADVANCE_CONTINUE;
    u16 word = Cmd(engine)[1];
    const u8 str[4] = {(u8)(TALK_CODE_FACE_0 + (word & 7)), TALK_CODE_EXT, (u8)(0x0A + (word >> 8)), TALK_CODE_END};
    memcpy(gEventTalkString4, str, sizeof str);
    StartTalk(1, 1, reinterpret_cast<const char*>(gEventTalkString4));
    return EVC_ADVANCE_CONTINUE;
}

int Event20_(EventEngineProc*) {
    ClearTalkBubble();
    return EVC_ADVANCE_CONTINUE;
}

// ---- Backgrounds ----

static u8* BgTiles(int bg) { return reinterpret_cast<u8*>(0x06000000u + GetBackgroundTileDataOffset(bg)); }

// The table row a background number names (55: a random one); null when it names none.
static const ConvoBackground* ConvoRow(int bg) {
    // The random number is replaced first, so the range check and the row lookup see only a real
    // row number.
    if (bg == kConvoBackgroundRandom) bg = NextRN_N(kConvoBackgroundCount);
    if (bg < 0 || bg >= kConvoBackgroundCount) {
        PORT_LOG_LIMITED(4, "[event] background %d is not a row of the conversation backgrounds\n", bg);
        return nullptr;
    }
    const ConvoBackground* row = &gConvoBackgroundData[bg];
    if (!row->image || !row->tilemap || !row->palette) {
        PORT_LOG_LIMITED(4, "[event] conversation background %d is not in the content set\n", bg);
        return nullptr;
    }
    return row;
}

// A picture into a background layer: its image at the layer's tile base, its map with the
// palette bank added, `banks` palettes of it from palette `bank`.
static bool LoadPicture(int layer, int kind, int number, int bank, int banks) {
    u16* map = BG_GetMapBuffer(layer);
    if (kind == EVBG_CG) {
        DisplayCGfx(map, (int)GetBackgroundTileDataOffset(layer), bank, banks, number);
        return true;
    }
    const ConvoBackground* row = ConvoRow(number);
    if (!row) return false;
    Decompress(reinterpret_cast<const void*>((uintptr_t)row->image), BgTiles(layer));
    BG_Fill(map, 0);
    // The palette bank sits in bits 12-15 of a map entry, so bank 8 adds 0x8000.
    AddAttr2dBitMap(map, reinterpret_cast<const void*>((uintptr_t)row->tilemap), 0, 0, bank << 12);
    // A palette is 16 colours of 2 bytes, hence the 32; bank 8 starts at byte 256 of the buffer.
    CopyToPaletteBuffer(reinterpret_cast<const void*>((uintptr_t)row->palette), bank * 32, banks * 32);
    return true;
}

// Here the text mode decides what `bg` means: a CG number in EVTEXT_BG_TALK, a row of the
// conversation backgrounds in EVTEXT_MAP_TALK. The picture goes to BG3 with palettes 8-15.
int EventShowTextBgDirect(int textMode, int bg) {
    for (int layer = 0; layer < 4; layer++) BG_SetPosition(layer, 0, 0);
    switch (textMode) {
    case EVTEXT_BG_TALK:
        LoadPicture(3, EVBG_CG, bg, 8, 8);
        BG_EnableSyncByMask(8);
        EnablePaletteSync();
        return EVC_ADVANCE_YIELD;
    case EVTEXT_MAP_TALK:
        if (!LoadPicture(3, EVBG_ROW, bg, 8, 8)) return EVC_ERROR;
        BG_EnableSyncByMask(8);
        EnablePaletteSync();
        gPaletteBuffer[0] = 0;   // backdrop black
        return EVC_ADVANCE_YIELD;
    // These modes have no picture behind their text, so asking for one is an error.
    case EVTEXT_NONE:
    case EVTEXT_BOX:
    case EVTEXT_BOX_PLAIN:
    case EVTEXT_BOX_KEEP: return EVC_ERROR;
    default: return EVC_ADVANCE_YIELD;
    }
}

// Colour fades of the whole screen or of the background palettes only (palette range type 1).
static void NewColFade(bool in, int speed, int type, EventEngineProc* engine) {
    if (in)
        NewBlockedFadeIn(speed, AsProc(engine));
    else
        NewBlockedFadeOut(speed, AsProc(engine));
    // The fade proc has just been started, so it can be found by its script and narrowed. Mask
    // 0xFFFF covers palettes 0-15, the background half, and leaves the sprites' colours alone.
    if (type == 1)
        if (BmFadeProc* p = reinterpret_cast<BmFadeProc*>(Proc_Find(in ? ProcScr_BmFadeIN : ProcScr_BmFadeOUT)))
            p->mask = 0xFFFF;
}

// ---- The cross-fades ----

static EventBgChangeProc* AsBgChange(Proc* proc) { return reinterpret_cast<EventBgChangeProc*>(proc); }
// Palettes 0-5, which the old picture borrows while it fades.
static u16 sBgSavedPalettes[6 * 16];
// Ten blocks make 20480 bytes, or 640 tiles of 32 bytes, enough for the 30 by 20 tiles of a full
// screen.
constexpr int kBgCopyBlock = 0x800, kBgCopyBlocks = 10;

// The picture of BG3 onto BG2 (tiles, map, palettes 8-13 as 0-5).
static void CopyBg3ToBg2() {
    memcpy(BgTiles(2), BgTiles(3), kBgCopyBlock * kBgCopyBlocks);
    // Only the low 16 bits survive, so adding 248 banks takes 8 away: 0x8005 + 0xF8000 = 0x100005,
    // stored as 0x0005. Banks 8-13 thus become 0-5, matching the palettes copied below.
    for (int i = 0; i < 0x400; i++) gBG2TilemapBuffer[i] = (u16)(gBG3TilemapBuffer[i] + 248 * 4096);
    memcpy(&gPaletteBuffer[0], &gPaletteBuffer[8 * 16], 6 * 32);
    BG_EnableSyncByMask(4);
    EnablePaletteSync();
}

static void CopyBg2ToBg3() {
    memcpy(BgTiles(3), BgTiles(2), kBgCopyBlock * kBgCopyBlocks);
    // The reverse of CopyBg3ToBg2: banks 0-5 become 8-13, where a picture on BG3 normally has its
    // palettes.
    for (int i = 0; i < 0x400; i++) gBG3TilemapBuffer[i] = (u16)(gBG2TilemapBuffer[i] + 8 * 4096);
    memcpy(&gPaletteBuffer[8 * 16], &gPaletteBuffer[0], 6 * 32);
    BG_EnableSyncByMask(8);
    EnablePaletteSync();
}

static void BgChange_Prepare(Proc* proc) {
    EventBgChangeProc* p = AsBgChange(proc);
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~kDispLayersAll) | 0x1800);
    BG_SetPosition(2, 0, 0);
    // In a swap the new picture on BG3 is the first blend target and starts at weight 0, with BG3
    // moved in front of BG2. In the other variants BG2 is the first target: the new picture coming
    // in from the map starts at 0, the old picture giving way to the map at 16.
    if (p->variant == EVBGX_SWAP) {
        SetBlendConfig(1, 0, 16, 0);
        SetBlendTargetA(0, 0, 0, 1, 0);
        SetBlendTargetB(0, 0, 1, 0, 1);
        BG_SetPriority(3, 2);
        BG_SetPriority(2, 3);
    } else {
        SetBlendConfig(1, p->variant == EVBGX_FROM_MAP ? 0 : 16, p->variant == EVBGX_FROM_MAP ? 16 : 0, 0);
        SetBlendTargetA(0, 0, 1, 0, 0);
        SetBlendTargetB(0, 0, 0, 1, 1);
    }
    SetBlendBackdropB(1);
    // Has to happen before a script step writes the fading picture's colours into palettes 0-5;
    // BgChange_Finish puts them back.
    memcpy(sBgSavedPalettes, gPaletteBuffer, sizeof sBgSavedPalettes);
}

static void BgChange_CopyToBg2(Proc*) { CopyBg3ToBg2(); }
static void BgChange_CopyToBg3(Proc*) { CopyBg2ToBg3(); }

static void BgChange_LoadIntoBg3(Proc* proc) {
    EventBgChangeProc* p = AsBgChange(proc);
    LoadPicture(3, p->kind, p->background, 8, 8);
    BG_EnableSyncByMask(8);
    EnablePaletteSync();
}

// Uses only palettes 0-5, the ones saved in BgChange_Prepare. BgChange_CopyToBg3 later moves the
// picture to its lasting place.
static void BgChange_LoadIntoBg2(Proc* proc) {
    EventBgChangeProc* p = AsBgChange(proc);
    LoadPicture(2, p->kind, p->background, 0, 6);
    BG_EnableSyncByMask(4);
    EnablePaletteSync();
}

// Rebuilds the map for the fade to reveal. The scripted sprite palette is applied again after the
// graphics are reloaded, and the suspend made when the picture came up is undone last.
static void BgChange_RedrawMap(Proc* proc) {
    EventBgChangeProc* p = AsBgChange(proc);
    UnpackChapterMapGraphics(gPlaySt.chapterIndex);
    AllocWeatherParticles(gPlaySt.chapterWeatherId);
    RenderBmMap();
    RefreshUnitSprites();
    ChangeUnitSpritePalette(p->engine->spritePalette);
    ForceSyncUnitSpriteSheet();
    Event24_EnableMapDisp(p->engine);
}

static void BgChange_Ramp(Proc* proc) {
    EventBgChangeProc* p = AsBgChange(proc);
    p->progress = (s16)(p->progress + p->speed);
    if (p->progress > 256) p->progress = 256;
    // Progress 0-256 becomes a blend weight of 0-16: at progress 40, c is 2 and the weights are 2
    // and 14, or 14 and 2 on the way to the map. A speed of 8 takes 32 steps.
    int c = p->progress / 16;
    if (p->variant == EVBGX_TO_MAP)
        SetBlendConfig(1, 16 - c, c, 0);
    else
        SetBlendConfig(1, c, 16 - c, 0);
    if (p->progress >= 256) Proc_Break(proc);
}

static void BgChange_Finish(Proc* proc) {
    EventBgChangeProc* p = AsBgChange(proc);
    u16 layers = p->variant == EVBGX_FROM_MAP ? 0x0800 : 0x1800;
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~kDispLayersAll) | layers);
    // The map is suspended only now because it was still part of the picture during the fade.
    if (p->variant == EVBGX_FROM_MAP) Event23_DisaleMapDisp(p->engine);
    if (p->variant == EVBGX_TO_MAP) {
        SetTextFont(nullptr);
        ResetMapUiGraphics();
    }
    // Returns each layer to the priority equal to its number, undoing the exchange made for a
    // swap.
    for (int layer = 0; layer < 4; layer++) BG_SetPriority(layer, layer);
    SetBlendConfig(0, 0, 0, 0);
    memcpy(gPaletteBuffer, sBgSavedPalettes, sizeof sBgSavedPalettes);
    EnablePaletteSync();
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(4);
    // A map filled with 0 shows tile 0 everywhere, so that tile has to be blank for the layer to
    // be transparent. 32 bytes are one 16-colour tile.
    for (int layer = 0; layer < 3; layer++) memset(BgTiles(layer), 0, 32);
}

// The old picture must be copied to BG2 before the new one is loaded over it in BG3.
const ProcCmd ProcScr_EventBgSwap[] = {
    PROC_YIELD, PROC_CALL(BgChange_Prepare),
    PROC_YIELD, PROC_CALL(BgChange_CopyToBg2),
    PROC_YIELD, PROC_CALL(BgChange_LoadIntoBg3),
    PROC_REPEAT(BgChange_Ramp),
    PROC_YIELD, PROC_CALL(BgChange_Finish),
    PROC_END,
};

// The new picture fades in on BG2 while the map stays on BG3, and replaces the map there only when
// the ramp is done.
const ProcCmd ProcScr_EventBgFromMap[] = {
    PROC_YIELD, PROC_CALL(BgChange_Prepare),
    PROC_YIELD, PROC_CALL(BgChange_LoadIntoBg2),
    PROC_REPEAT(BgChange_Ramp),
    PROC_YIELD, PROC_CALL(BgChange_CopyToBg3),
    PROC_YIELD, PROC_CALL(BgChange_Finish),
    PROC_END,
};

// The picture moves to BG2 first, because redrawing the map reuses BG3.
const ProcCmd ProcScr_EventBgToMap[] = {
    PROC_YIELD, PROC_CALL(BgChange_Prepare),
    PROC_YIELD, PROC_CALL(BgChange_CopyToBg2),
    PROC_YIELD, PROC_CALL(BgChange_RedrawMap),
    PROC_REPEAT(BgChange_Ramp),
    PROC_YIELD, PROC_CALL(BgChange_Finish),
    PROC_END,
};

static void StartBgChange(const ProcCmd* script, int variant, EventEngineProc* engine, int kind, int bg, int speed) {
    // The fields are filled in after the proc starts. That works because each of the three scripts
    // begins with a yield, ahead of BgChange_Prepare, which already reads the variant.
    EventBgChangeProc* p = AsBgChange(Proc_StartBlocking(script, AsProc(engine)));
    if (!p) return;
    p->variant = (u8)variant;
    p->kind = (u8)kind;
    p->background = (s16)bg;
    p->speed = (s16)(speed > 0 ? speed : 256);   // a speed of 0 would never end
    p->progress = 0;
    p->engine = engine;
}

static int CrossFade(EventEngineProc* engine, int bg, int kind, int speed) {
    bool picture = kind == EVBG_ROW || kind == EVBG_CG;
    bool onPicture = engine->textMode == EVTEXT_MAP_TALK || engine->textMode == EVTEXT_BG_TALK;
    // A kind that names no picture means going back to the map. When skipping, this still has to
    // happen, so the screen is cleared directly instead of faded.
    if (onPicture && !picture) {
        if (Skipping(engine)) return Event22_ClearScreen(engine);
        StartBgChange(ProcScr_EventBgToMap, EVBGX_TO_MAP, engine, kind, bg, speed);
        return EVC_ADVANCE_YIELD;
    }
    if (!onPicture && !picture) return EVC_ERROR;
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    // Settled here so the proc stores a real row number. It applies to table rows only, as the
    // same number is an ordinary one for a CG. A skipped command has already returned and draws no
    // random number.
    if (kind == EVBG_ROW && bg == kConvoBackgroundRandom) bg = NextRN_N(kConvoBackgroundCount);
    if (onPicture)
        StartBgChange(ProcScr_EventBgSwap, EVBGX_SWAP, engine, kind, bg, speed);
    else
        StartBgChange(ProcScr_EventBgFromMap, EVBGX_FROM_MAP, engine, kind, bg, speed);
    return EVC_ADVANCE_YIELD;
}

int Event21_TextBg(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    // The second argument has two uses: the picture's kind for sub-code 1, and the palette range
    // of the fade for sub-codes 2 and 3, where 1 means backgrounds only.
    int bg = EvArgOrSlot2(engine, 1), kind = EvCmdArg(cmd, 2), speed = EvCmdArg(cmd, 3);
    switch (EvCmdSubcode(cmd)) {
    case 0: return EventShowTextBgDirect(engine->textMode, bg);
    case 1: return CrossFade(engine, bg, kind, speed);
    case 2: {
        if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
        int result = EventShowTextBgDirect(engine->textMode, bg);
        if (result == EVC_ERROR) return EVC_ERROR;
        NewColFade(true, speed, kind, engine);
        return EVC_ADVANCE_YIELD;
    }
    case 3:
        if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
        NewColFade(false, speed, kind, engine);
        return EVC_ADVANCE_YIELD;
    default: return EVC_ADVANCE_YIELD;
    }
}

// Returns from a picture or talk to the plain map without a fade. The map graphics are rebuilt
// before the scripted sprite palette is applied, then text layers, bubble and faces are removed,
// and the map display is resumed last.
int Event22_ClearScreen(EventEngineProc* engine) {
    RefreshBMapGraphics();
    ChangeUnitSpritePalette(engine->spritePalette);
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(3);
    ClearTalkBubble();
    Proc_EndEach(gProcScr_E_FACE);
    ResetFaces();
    ClearTalkFaceRefs();
    return Event24_EnableMapDisp(engine);
}

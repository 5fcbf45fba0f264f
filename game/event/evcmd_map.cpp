// Event commands: the map, the camera and the units.
#include "game/event/evcmd_map.h"
#include <cstring>
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/bmap/weather.h"
#include "game/banim/banim.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/event/evcmd_text.h"
#include "game/event/event.h"
#include "game/event/evmapfx.h"
#include "game/event/evneeds.h"
#include "game/event/evscr.h"
#include "game/prep/prep.h"
#include "game/ui/playerphase.h"
#include "game/ui/popup.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/sound_driver.h"

// Carries out the script commands that act on the map: camera, cursor, map changes, fog, chapter
// moves, menu overrides, unit moves, queries, unit changes and effects. Handlers take their
// arguments from the words at engine->pc and return an EVC code that lets the script go on, pause,
// run the same command again or report an error. Event slots carry values between commands:
// queries write EVSLOT_RESULT, while counts, lists and amounts come in through other slots and the
// slot queue. When the script is being skipped, many handlers apply the end result directly or
// leave a purely visual effect out. Changes to units or terrain are followed by a refresh of the
// grids, sprites and map picture.
static const u16* Cmd(EventEngineProc* engine) { return engine->pc; }
static bool Skipping(EventEngineProc* engine) { return engine->flags & EV_FLAG_SKIPPING; }
static Proc* AsProc(EventEngineProc* engine) { return reinterpret_cast<Proc*>(engine); }
static bool SoundEffectsOff() { return gPlaySt.config & 0x02; }
static void PlaySe(int song) {
    if (!SoundEffectsOff()) sx4SongNumStart((u16)song);
}
// A record without character data counts as empty, and a negative coordinate as off the map.
static bool OnMap(const Unit* unit) { return unit && unit->pCharacterData && unit->xPos >= 0 && unit->yPos >= 0; }
// The grids, the standing sprites and the map picture brought up to date.
static void RefreshMapAndUnits() {
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    RenderBmMap();
}
static void ClearMovementMap() {
    // The grid pointer can be null, in which case there is nothing to clear.
    if (gBmMapMovement) BmMapFill(gBmMapMovement, -1);
}

// ---- Map-sprite palettes ----

void ChangeUnitSpritePalette(int choice) {
    if (IsBattleDeamonActive()) return;
    // The normal palettes are loaded first, so a zero or refused choice below leaves that faction
    // with its own colours.
    ApplyUnitSpritePalettes();
    static const u32 kColours[5] = {0, kPalMapSpriteBlue, kPalMapSpriteRed, kPalMapSpriteGreen, kPalMapSpriteSepia};
    // Each palette takes the colours other than its own faction's.
    static const u8 kAccepts[3] = {1 << 2 | 1 << 3 | 1 << 4, 1 << 1 | 1 << 3 | 1 << 4, 1 << 1 | 1 << 2 | 1 << 4};
    for (int i = 0; i < 3; i++) {
        // Four bits of `choice` belong to each palette. With 0x012, palette 28 takes colour 2
        // (red), palette 29 takes colour 1 (blue) and palette 30 stays as loaded.
        int colour = (choice >> (4 * i)) & 0xF;
        // The range test comes first and keeps the index inside the five colours. Colour 0 is
        // refused everywhere, since no mask has bit 0 set.
        if (colour > 4 || !(kAccepts[i] & (1 << colour))) continue;
        CopyToPaletteBuffer(reinterpret_cast<const void*>((uintptr_t)kColours[colour]), (16 + 12 + i) * 32, 32);
    }
}

int Event2D_ChangeSpritePal(EventEngineProc* engine) {
    int choice = (u16)Cmd(engine)[1];
    ChangeUnitSpritePalette(choice);
    // Remembered in the engine because Event25_ChangeMap reloads the map graphics and has to apply
    // the choice again.
    engine->spritePalette = (u16)choice;
    return EVC_ADVANCE_CONTINUE;
}

// ---- Camera ----

void SetSomeRealCamPos(int x, int y, int centred) {
    // Takes tiles and stores pixels, 16 to a tile. The centring helper works in tiles, so its
    // result is multiplied afterwards; the other helpers are given pixels, so tile 10 goes in as
    // 160.
    if (centred) {
        int cx, cy;
        StoreAdjustedCameraPositions(x, y, &cx, &cy);
        gBmSt.cameraX = (s16)(cx * 16);
        gBmSt.cameraY = (s16)(cy * 16);
    } else {
        gBmSt.cameraX = (s16)GetCameraAdjustedX(x * 16);
        gBmSt.cameraY = (s16)GetCameraAdjustedY(y * 16);
    }
}

int Event25_ChangeMap(EventEngineProc* engine) {
    int chapter = EvArgOrSlot2(engine, 1);
    Event24_EnableMapDisp(engine);
    // RestartBattleMap takes no argument, so the new chapter number has to be in place before it
    // is called.
    gPlaySt.chapterIndex = (u8)chapter;
    RestartBattleMap();
    int x, y;
    EvDecodePosition(0xFFFF, &x, &y);   // the tile of slot 0xB
    gBmSt.cameraX = (s16)GetCameraCenteredX(x * 16);
    gBmSt.cameraY = (s16)GetCameraCenteredY(y * 16);
    RefreshMapAndUnits();
    RefreshBMapGraphics();
    // Comes after the graphics refresh, which would otherwise leave the script's palette choice
    // undone.
    ChangeUnitSpritePalette(engine->spritePalette);
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    // Mask 3 is bits 0 and 1, the two layers just emptied.
    BG_EnableSyncByMask(3);
    return EVC_ADVANCE_YIELD;
}

// The tile a camera or cursor command names: 0 the position word, 1 the unit of the
// character word, others (0, 0). False when the unit is not on the map (reported, skipped).
static bool TargetTile(int opcode, int kind, u16 word, int* x, int* y) {
    *x = *y = 0;
    if (kind == 0) {
        EvDecodePosition(word, x, y);
    } else if (kind == 1) {
        // The cast makes the word signed, so 0xFFFF reaches the look-up as -1 and not as 65535.
        Unit* unit = GetUnitStructFromEventParameter((s16)word);
        if (!OnMap(unit)) {
            Ostravel_FixEventUnitGone((u32)opcode, word);
            return false;
        }
        *x = unit->xPos;
        *y = unit->yPos;
    }
    return true;
}

// The low three bits of the subcode choose the target and bit 3 asks for centring: 9 is a unit,
// centred. Kinds 2 to 7 are folded into 2, which gives tile (0, 0).
int Event26_CameraControl(EventEngineProc* engine) {
    int sub = EvCmdSubcode(Cmd(engine));
    int x, y;
    if (!TargetTile(0x26, (sub & 7) > 1 ? 2 : sub & 7, Cmd(engine)[1], &x, &y)) return EVC_ADVANCE_CONTINUE;
    bool centred = sub & 8;
    // With nothing to watch, the camera jumps and the picture is redrawn here, because no
    // scrolling task is started to do it.
    if (engine->flags & (EV_FLAG_SKIPPING | EV_FLAG_DARK)) {
        SetSomeRealCamPos(x, y, centred);
        SetCursorMapPosition(x, y);
        RenderBmMap();
        return EVC_ADVANCE_CONTINUE;
    }
    if (centred)
        EnsureCameraOntoCenteredPosition(AsProc(engine), x, y);
    else
        EnsureCameraOntoPosition(AsProc(engine), x, y);
    SetCursorMapPosition(x, y);
    return EVC_ADVANCE_YIELD;
}

// ---- Map changes ----

void TriggerMapChanges(int id, int fade, EventEngineProc* engine) {
    // A change already in force is left alone, so it is never applied twice. For a fade the old
    // picture is copied to BG2 before anything changes, and the new one is drawn before the fade
    // starts. The terrain grid is rebuilt ahead of UpdateRoofedUnits so that roofs are judged by
    // the new terrain.
    if (IsMapChangeEnabled(id)) return;
    if (fade) RenderBmMapOnBg2();
    ApplyMapChangesById(id);
    EnableMapChange(id);
    RefreshTerrainBmMap();
    UpdateRoofedUnits();
    RenderBmMap();
    if (fade) MakeNew6CBMXFADE2(0, AsProc(engine));
}

// Mirrors TriggerMapChanges step by step, and does nothing unless the change is in force.
void UntriggerMapChange(int id, int fade, EventEngineProc* engine) {
    if (!IsMapChangeEnabled(id)) return;
    if (fade) RenderBmMapOnBg2();
    RevertMapChange(id);
    DisableMapChange(id);
    RefreshTerrainBmMap();
    UpdateRoofedUnits();
    RenderBmMap();
    if (fade) MakeNew6CBMXFADE2(0, AsProc(engine));
}

// Words that stand for a source of ids instead of an id. All have bit 15 set, which a plain id may
// not have.
enum { kMapChangeAtSlotB = 0xFFFF, kMapChangeUnderActive = 0xFFFE, kMapChangeQueue = 0xFFFD };

int Event27_MapChange(EventEngineProc* engine) {
    // Subcode 0 applies changes and 1 reverts them; higher ones do nothing.
    int sub = EvCmdSubcode(Cmd(engine));
    if (sub > 1) return EVC_ADVANCE_YIELD;
    int word = Cmd(engine)[1];
    int ids[kEventSlotQueueMax], count = 0;
    if (word == kMapChangeQueue) {
        count = gEventSlots[EVSLOT_QUEUE_COUNT];
        // The count is a slot a script writes: the queue holds no more than 30.
        if (count < 0 || count > kEventSlotQueueMax) {
            PORT_LOG_LIMITED(4, "[event] map change: slot queue count %d clamped to 0-%d\n", count,
                             kEventSlotQueueMax);
            count = count < 0 ? 0 : kEventSlotQueueMax;
        }
        for (int i = 0; i < count; i++) ids[i] = gEventSlotQueue[i];
    } else {
        int id = word;
        if (word == kMapChangeAtSlotB || word == kMapChangeUnderActive) {
            // Without an active unit the look-up uses tile (0, 0).
            int x = 0, y = 0;
            if (word == kMapChangeAtSlotB)
                EvDecodePosition(0xFFFF, &x, &y);
            else if (gActiveUnit)
                x = gActiveUnit->xPos, y = gActiveUnit->yPos;
            id = GetMapChangeIdAt(x, y);
        }
        // Catches a negative id from the tile look-up as well as a plain word with bit 15 set,
        // such as 0x8001.
        if (id < 0 || (id & 0x8000)) return EVC_ERROR;
        ids[count++] = id;
    }
    for (int i = 0; i < count; i++) {
        // At most the first change of a list fades, and none does on a dark screen.
        int fade = i == 0 && !(engine->flags & EV_FLAG_DARK);
        if (sub == 0)
            TriggerMapChanges(ids[i], fade, engine);
        else
            UntriggerMapChange(ids[i], fade, engine);
    }
    return EVC_ADVANCE_YIELD;
}

int Event28_ChangeWeather(EventEngineProc* engine) {
    SetWeather(EvCmdArg(Cmd(engine), 1));
    return EVC_ADVANCE_YIELD;
}

void EventSetFogVisionExt(EventEngineProc* engine, int vision, int fade) {
    // Bit 15 asks for the chapter's own starting level, or 0 if the chapter has no data. Otherwise
    // the low byte is stored as given.
    if (vision & 0x8000) {
        const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
        vision = chapter ? chapter->initialFogLevel : 0;
    }
    gPlaySt.chapterVisionRange = (u8)vision;
    if (fade) {
        // The old picture must be on BG2 before the refresh, or there would be nothing to fade
        // from.
        RenderBmMapOnBg2();
        RefreshMapAndUnits();
        MakeNew6CBMXFADE2(0, AsProc(engine));
    } else {
        RefreshMapAndUnits();
    }
}

int Event29_SetFogVision(EventEngineProc* engine) {
    EventSetFogVisionExt(engine, (u16)Cmd(engine)[1], Skipping(engine) ? 0 : EvCmdSubcode(Cmd(engine)));
    return EVC_ADVANCE_YIELD;
}

int Event2A_MoveToChapter(EventEngineProc* engine) {
    int chapter = EvArgOrSlot2(engine, 1), sub = EvCmdSubcode(Cmd(engine));
    Ostravel_RuinsMove(sub);
    // Writes the kind into bits 1 to 3 and keeps the rest: 0x41 with kind 2 becomes 0x45.
    auto startKind = [](int kind) { gPlaySt.modeBits = (u8)((gPlaySt.modeBits & ~0x0E) | kind << 1); };
    switch (sub) {
    case 0:
        SetNextGameActionId(0);
        engine->flags |= EV_FLAG_CHAPTER_MOVE_LEAVE;
        break;
    case 1:
    case 2:
        SetNextChapterId(chapter);
        startKind(sub);
        SetNextGameActionId(sub);
        engine->flags |= EV_FLAG_CHAPTER_MOVE_LEAVE;
        break;
    // The one listed subcode that neither names a next game action nor sets the leave flag.
    case 3: GotoChapterWithoutSave(chapter); break;
    case 4:
        startKind(3);
        SetNextGameActionId(3);
        engine->flags |= EV_FLAG_CHAPTER_MOVE_LEAVE;
        break;
    }
    // Reached for every subcode, so the move flag is set and the music faded out in each case.
    engine->flags |= EV_FLAG_CHAPTER_MOVE;
    DeleteAll6CWaitMusicRelated();
    Sound_FadeOutBGM(4);
    return EVC_ADVANCE_CONTINUE;
}

// ---- Cursor ----

int Event3C_MoveCursor(EventEngineProc* engine) {
    if (EvCmdSubcode(Cmd(engine)) == 0) {
        // Packs y above x: a cursor at (5, 3) gives 0x00030005. Going through u16 keeps a negative
        // x from spilling into the upper half.
        gEventSlots[EVSLOT_RESULT] = (u16)gBmSt.cursorX | (s32)((u32)(u16)gBmSt.cursorY << 16);
    } else if (EvCmdSubcode(Cmd(engine)) == 1) {
        int x, y;
        EvDecodePosition(Cmd(engine)[1], &x, &y);
        SetCursorMapPosition(x, y);
    }
    return EVC_ADVANCE_CONTINUE;
}

static EventCursorProc* AsCursor(Proc* proc) { return reinterpret_cast<EventCursorProc*>(proc); }

static void EventCursor_Loop(Proc* proc) {
    EventCursorProc* p = AsCursor(proc);
    p->counter++;
    // Bits 2 and 3 of the mode choose the look: 0 is steady, 1 pulses, and the others draw
    // nothing.
    switch ((p->mode >> 2) & 3) {
    case 0: PutMapCursor(p->x * 16, p->y * 16, 0); break;
    case 1:
        // The shining cursor: shown in pulses of 8 frames.
        if ((p->counter >> 3) & 1) PutMapCursor(p->x * 16, p->y * 16, 0);
        break;
    default: break;
    }
}

// The opening yield delays the first draw until Event3B_DisplayCursor has filled in the task's
// fields.
const ProcCmd ProcScr_EventDisplayCursor[] = {
    PROC_YIELD,
    PROC_REPEAT(EventCursor_Loop),
    PROC_END,
};

int Event3B_DisplayCursor(EventEngineProc* engine) {
    if (Skipping(engine)) {
        Proc_EndEach(ProcScr_EventDisplayCursor);
        return EVC_ADVANCE_CONTINUE;
    }
    // The low two bits choose the tile or, as 2, remove the cursor; the upper two choose the look.
    // Subcode 5 is therefore a pulsing cursor on a unit.
    int sub = EvCmdSubcode(Cmd(engine));
    if ((sub & 3) == 2) {
        // Starting a cursor does not end earlier ones, so several can be up at once; this ends
        // them all.
        Proc_EndEach(ProcScr_EventDisplayCursor);
        return EVC_ADVANCE_YIELD;
    }
    int x, y;
    if (!TargetTile(0x3B, (sub & 3) == 3 ? 2 : sub & 3, Cmd(engine)[1], &x, &y)) return EVC_ADVANCE_CONTINUE;
    EventCursorProc* p = AsCursor(Proc_Start(ProcScr_EventDisplayCursor, AsProc(engine)));
    if (p) {
        p->x = (s16)x;
        p->y = (s16)y;
        p->mode = (s16)sub;
        p->counter = 0;
    }
    return EVC_ADVANCE_CONTINUE;
}

// ---- Menus and the preparation screens ----

const u8 kEventMenuOverrideItems[15] = {0x4F, 0x51, 0x6B, 0x63, 0x64, 0x5C, 0x5A, 0x67,
                                        0x37, 0x68, 0x69, 0x5B, 0x5F, 0x71, 0x78};
const u8 kEventMenuOverrideItemsAlt[5] = {0x49, 0x4A, 0x4B, 0x4C, 0x4D};

// A greyed item's select routine: the menu action bit 0x08 (the refusal sound), nothing done.
static u8 Get8(MenuProc*, MenuItemProc*) { return 0x08; }

int Event3D_MenuOverride(EventEngineProc* engine) {
    u16 bits = Cmd(engine)[1];
    // Overrides do not add up between commands: each run replaces the earlier set, and a word of 0
    // simply clears it.
    ResetMenuOverrides();
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0:
        // Bit i hides entry i of the table: 0x0005 hides items 0x4F and 0x6B. Bit 15 has no entry
        // and is ignored.
        for (int i = 0; i < 15; i++)
            if (bits & (1 << i))
                AddMenuOverride(kEventMenuOverrideItems[i], MENU_OVERRIDE_AVAILABILITY,
                                reinterpret_cast<const void*>(&MenuAlwaysNotShown));
        break;
    case 1:
        for (int i = 0; i < 5; i++)
            if (bits & (1 << i)) {
                // Two overrides are needed per item: one greys it, the other swaps its select
                // routine for Get8 so that choosing it does not run the item's own action.
                AddMenuOverride(kEventMenuOverrideItemsAlt[i], MENU_OVERRIDE_AVAILABILITY,
                                reinterpret_cast<const void*>(&MenuAlwaysDisabled));
                AddMenuOverride(kEventMenuOverrideItemsAlt[i], MENU_OVERRIDE_SELECT,
                                reinterpret_cast<const void*>(&Get8));
            }
        break;
    }
    return EVC_ADVANCE_CONTINUE;
}

// Every living player unit hidden (the preparation screens place them again).
static void HideAllUnits() {
    FOR_EACH_USED_UNIT(unit, 1, 0x3F)
        if (!(unit->state & US_DEAD)) unit->state |= US_HIDDEN;
}

constexpr int kFlagPrepDone = 132;

int Event3E_PrepScreenCall(EventEngineProc* engine) {
    HideAllUnits();
    // Cleared before the screens start, so a flag left from an earlier visit cannot be taken for
    // this one's.
    ClearFlag(kFlagPrepDone);
    Proc_StartBlocking(gProcScr_SALLYCURSOR, AsProc(engine));
    return EVC_ADVANCE_YIELD;
}

// ---- Scripted moves ----

int ModifyMoveUnitFlag(EventEngineProc* engine) {
    // Leaves bit 0 free; Event2F_MoveUnit adds it from its subcode.
    int flags = 0;
    if (engine->flags & EV_FLAG_MOVE_WAIT_CAMERA) flags |= 4;
    if (engine->flags & EV_FLAG_TEXT_B) flags |= 8;
    return flags;
}

// A 0 means "not yet": Event2F_MoveUnit then stops and runs the same command again later. With the
// camera flag set, the first try may start a scroll, further tries wait for it, and only then is
// CanStartMu asked.
int TryPrepareEventUnitMovement(EventEngineProc* engine, int x, int y) {
    if (engine->flags & EV_FLAG_MOVE_WAIT_CAMERA) {
        if (Proc_Find(ProcScr_CamMove)) return 0;
        if (EnsureCameraOntoPosition(AsProc(engine), x, y)) return 0;
    }
    return CanStartMu();
}

enum { kMoveToPosition = 0, kMoveToUnit = 1, kMoveStep = 2, kMoveWaypoints = 3 };

// Works out a destination from the subcode, then either places the unit at once (script skipped or
// negative speed) or starts a walk. The whole command may run several times before the walk
// starts, so nothing before that point may depend on running once.
int Event2F_MoveUnit(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    int speed = EvCmdArg(cmd, 1), sub = EvCmdSubcode(cmd);
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(cmd, 2));
    if (!unit || !unit->pCharacterData) return EVC_ADVANCE_CONTINUE;
    // A dead unit is passed over unless US_BIT22 is set as well.
    if ((unit->state & US_DEAD) && !(unit->state & US_BIT22)) return EVC_ADVANCE_CONTINUE;
    int x = 0, y = 0, waypoints = 0;
    const REDA* redas = nullptr;
    switch (sub & 7) {
    case kMoveToPosition: EvDecodePosition(cmd[3], &x, &y); break;
    case kMoveToUnit: {
        int who = EvCmdArg(cmd, 3);
        // A negative argument stands for the leader here.
        Unit* target = GetUnitStructFromEventParameter(who < 0 ? EVCHAR_LEADER : who);
        if (!target || !target->pCharacterData) return EVC_ERROR;
        x = target->xPos;
        y = target->yPos;
        break;
    }
    case kMoveStep: {
        static const s8 kStep[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        int dir = EvCmdArg(cmd, 3);
        x = unit->xPos;
        y = unit->yPos;
        // Directions 0 to 3 are left, right, down and up, with y growing downwards. Any other
        // value leaves the unit's own tile as the destination.
        if (dir >= 0 && dir < 4) x += kStep[dir][0], y += kStep[dir][1];
        break;
    }
    case kMoveWaypoints: {
        int count = gEventSlots[EVSLOT_QUEUE_COUNT];
        // The count is a slot a script writes: the queue holds no more than 30 words.
        if (count < 0 || count > kEventSlotQueueMax) {
            PORT_LOG_LIMITED(4, "[event] move unit: slot queue count %d clamped to 0-%d\n", count,
                             kEventSlotQueueMax);
            count = count < 0 ? 0 : kEventSlotQueueMax;
        }
        // A waypoint takes two queue words: 6 words make 3 waypoints, and with 7 the odd word is
        // dropped.
        waypoints = count / 2;
        if (!waypoints) return EVC_ADVANCE_CONTINUE;
        redas = reinterpret_cast<const REDA*>(gEventSlotQueue);
        // The last waypoint serves as the destination for the camera check; the walk itself
        // follows the full list.
        x = RedaX(&redas[waypoints - 1]);
        y = RedaY(&redas[waypoints - 1]);
        break;
    }
    default: break;
    }
    int flags = (sub & 8 ? 1 : 0) | ModifyMoveUnitFlag(engine);
    ClearMovementMap();
    if (Skipping(engine) || speed < 0) {
        if (redas)
            MoveUnitExt(unit, redas, waypoints, flags);
        else
            MoveUnit_(unit, x, y, flags);
        return EVC_ADVANCE_CONTINUE;
    }
    if (!TryPrepareEventUnitMovement(engine, x, y)) return EVC_STOP_YIELD;
    if (redas)
        MuCtr_StartDefinedMove(unit, redas, waypoints, flags);
    else
        MuCtr_StartMoveTowards(unit, x, y, speed, flags);
    return EVC_ADVANCE_CONTINUE;
}

int Event30_ENUN(EventEngineProc* engine) {
    // Skipping speeds up walks already under way instead of dropping them, so the wait below still
    // applies. The grids are rebuilt once no walk is left.
    if (Skipping(engine)) SetMuMaxWalkSpeed();
    if (MuCtrExists()) return EVC_STOP_YIELD;
    RefreshMapAndUnits();
    ClearMovementMap();
    return EVC_ADVANCE_YIELD;
}

int Event31_DisplayEffectRange(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: {
        Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(Cmd(engine), 1));
        if (!unit || !unit->pCharacterData) return EVC_ERROR;
        // Saved before it is replaced, so that subcode 1 can give the active unit back.
        gLoadedUnitBuffer = gActiveUnit;
        gActiveUnit = unit;
        PlaySe(104);
        HideMoveRangeGraphics();
        DisplayUnitEffectRange(unit);
        return EVC_ADVANCE_YIELD;
    }
    case 1:
        HideMoveRangeGraphics();
        // The test covers a call with nothing saved, which leaves gActiveUnit as it is.
        if (gLoadedUnitBuffer) gActiveUnit = gLoadedUnitBuffer;
        gLoadedUnitBuffer = nullptr;
        return EVC_ADVANCE_YIELD;
    default: return EVC_ADVANCE_CONTINUE;
    }
}

// ---- Unit queries ----

int Event2E_CheckAt(EventEngineProc* engine) {
    s32& result = gEventSlots[EVSLOT_RESULT];
    if (EvCmdSubcode(Cmd(engine)) == 0) {
        int x, y;
        EvDecodePosition(Cmd(engine)[1], &x, &y);
        // Zero is the answer for an empty tile, a tile beyond the map's size or a missing grid.
        // The size is compared before the grid is read.
        result = 0;
        if (gBmMapUnit && x < gBmMapSize.x && y < gBmMapSize.y && gBmMapUnit[y][x]) {
            Unit* unit = GetUnit(gBmMapUnit[y][x]);
            if (unit && unit->pCharacterData) result = UNIT_CHAR_ID(unit);
        }
    } else if (EvCmdSubcode(Cmd(engine)) == 1) {
        result = gActiveUnit && gActiveUnit->pCharacterData ? UNIT_CHAR_ID(gActiveUnit) : 0;
    }
    return EVC_ADVANCE_CONTINUE;
}

int Event33_CheckUnitVarious(EventEngineProc* engine) {
    int who = EvCmdArg(Cmd(engine), 1), sub = EvCmdSubcode(Cmd(engine));
    Unit* unit = GetUnitStructFromEventParameter(who);
    // An empty record is treated like a missing unit from here on.
    if (unit && !unit->pCharacterData) unit = nullptr;
    s32& result = gEventSlots[EVSLOT_RESULT];
    // These three queries accept a missing unit: 0 and 2 answer 0, while 6 leaves the result slot
    // unchanged. The rest need a unit and are refused below without one.
    switch (sub) {
    case 0: result = unit != nullptr; return EVC_ADVANCE_CONTINUE;
    case 2: result = unit && !(unit->state & US_DEAD); return EVC_ADVANCE_CONTINUE;
    case 6:
        if (unit) result = (s32)((u32)(u16)unit->xPos | (u32)(u16)unit->yPos << 16);
        return EVC_ADVANCE_CONTINUE;
    }
    if (!unit) return sub <= 8 ? EVC_ERROR : EVC_ADVANCE_CONTINUE;
    switch (sub) {
    case 1: result = reinterpret_cast<const u8*>(unit->pCharacterData)[48]; break;
    case 3: result = !(unit->state & US_NOT_DEPLOYED) && unit->xPos >= 0; break;
    case 4: result = gActiveUnit && gActiveUnit->pCharacterData && who == UNIT_CHAR_ID(gActiveUnit); break;
    // Indices below 0x40 give 0, 0x80 to 0xBF give 2 and all others give 1, so 0x41 gives 1 and
    // 0x81 gives 2.
    case 5: result = unit->index < 0x40 ? 0 : unit->index >= 0x80 && unit->index < 0xC0 ? 2 : 1; break;
    case 7: result = UNIT_CLASS_ID(unit); break;
    case 8: result = GetUnitLuck(unit); break;
    }
    return EVC_ADVANCE_CONTINUE;
}

int Event36_CheckInArea(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(cmd, 1));
    // Corner and size are packed as bytes: 0x0403 and 0x0205 cover x 3 to 7 and y 4 to 5. A width
    // or height of 0 matches no tile.
    int x = cmd[2] & 0xFF, y = cmd[2] >> 8, w = cmd[3] & 0xFF, h = cmd[3] >> 8;
    gEventSlots[EVSLOT_RESULT] = 0;
    if (unit && unit->pCharacterData)
        gEventSlots[EVSLOT_RESULT] =
            unit->xPos >= x && unit->xPos <= x + w - 1 && unit->yPos >= y && unit->yPos <= y + h - 1;
    return EVC_ADVANCE_CONTINUE;
}

// ---- Unit changes ----

constexpr u32 kHideBits = US_HIDDEN | US_BIT16 | US_BIT26;

enum { kFactionPlayer = 0x00, kFactionAlly = 0x40, kFactionEnemy = 0x80 };

// Clears every used record among the indices (allies or enemies).
static void ClearUnitsInRange(int first, int last) {
    FOR_EACH_USED_UNIT(unit, first, last) ClearUnit(unit);
}

int Event34_MessWithUnitState(EventEngineProc* engine) {
    int sub = EvCmdSubcode(Cmd(engine)), value = gEventSlots[EVSLOT_VALUE];
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(Cmd(engine), 1));
    if (unit && !unit->pCharacterData) unit = nullptr;
    // Subcodes 10 to 12 act on a whole faction and need no unit. A missing one is an error up to 9
    // but is passed over from 13 on.
    if (sub <= 9 && !unit) return EVC_ERROR;
    if (sub >= 13 && !unit) return EVC_ADVANCE_CONTINUE;
    switch (sub) {
    case 0: unit->state |= kHideBits; break;
    case 1: unit->state &= ~kHideBits; break;
    case 2:
    case 3:
    case 4: {
        static const int kFactions[3] = {kFactionPlayer, kFactionAlly, kFactionEnemy};
        int faction = kFactions[sub - 2];
        if (UNIT_FACTION(unit) == faction) break;
        // A full faction has no record to move the unit into: it stays where it is.
        if (!IsUnitSlotAvailable(faction)) {
            PORT_LOG_LIMITED(4, "[event] unit %02X stays: faction %02X has no free record\n", unit->index, faction);
            return EVC_ERROR;
        }
        // The unit moves to a record of the new faction, so the old pointer must not be used after
        // this call.
        UnitChangeFaction(unit, faction);
        break;
    }
    case 5:
        unit->curHP = (s8)value;
        // Zero HP also marks the unit dead; another value does not take that mark away.
        if (value == 0) unit->state |= US_DEAD;
        break;
    case 6: unit->state |= US_UNSELECTABLE; break;
    case 7: unit->state |= US_HAS_MOVED; break;
    case 8:
        if (value == 1)
            unit->state &= ~US_NOT_DEPLOYED;
        else if (value == 0)
            unit->state |= US_NOT_DEPLOYED;
        else if (value == -1)
            unit->state = (unit->state & ~US_NOT_DEPLOYED) | (unit->state & US_BIT21 ? (u32)US_NOT_DEPLOYED : 0u);
        break;
    case 9: break;
    case 10:
        // Moving sprites are ended before the units they belong to are hidden or cleared; the next
        // two cases keep the same order. Player units are only hidden here, while allies (0x41 to
        // 0x7F) and enemies (0x81 to 0xBF) lose their records.
        EndAllMus();
        FOR_EACH_USED_UNIT(player, 1, 0x3F) {
            player->state |= US_HIDDEN;
            player->state &= ~(US_UNSELECTABLE | US_RESCUING | US_RESCUED);
        }
        ClearCutsceneUnits();
        break;
    case 11:
        EndAllMus();
        ClearUnitsInRange(0x41, 0x7F);
        break;
    case 12:
        EndAllMus();
        ClearUnitsInRange(0x81, 0xBF);
        break;
    // Starts a fade and leaves the record in use; subcode 14 then waits for the fade to end and
    // clears it. When skipping, no fade starts, so 14 clears the record without waiting.
    case 13: {
        if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
        HideUnitSprite(unit);
        unit->state |= US_HIDDEN;
        if (MuProc* mu = StartMu(unit)) {
            SetMuDefaultFacing(mu);
            MU_StartDeathFade(mu);
        }
        return EVC_ADVANCE_YIELD;
    }
    case 14:
        if (Proc_Find(ProcScr_MuDeathFade)) return EVC_STOP_YIELD;
        ClearUnit(unit);
        break;
    case 15: ClearUnit(unit); break;
    }
    RefreshMapAndUnits();
    return EVC_ADVANCE_CONTINUE;
}

static const ClassData* DefaultClassOf(int character) {
    const CharacterData* c = GetCharacterData(character);
    return c ? GetClassData(c->defaultClass) : nullptr;
}

int Event35_UnitClassChanging(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(cmd, 1));
    if (!unit || !unit->pCharacterData) return EVC_ADVANCE_CONTINUE;
    int classWord = EvCmdArg(cmd, 2), character = EvCmdArg(cmd, 3);
    if (EvCmdSubcode(cmd) == 0) {
        // A class word of 0 means the default class of the character in the third argument. An
        // unknown class or character leaves the unit unchanged.
        const ClassData* cls = classWord ? GetClassData(classWord) : DefaultClassOf(character);
        if (cls) unit->pClassData = cls;
    } else if (EvCmdSubcode(cmd) == 1) {
        // Kept before it is overwritten, because subcode 1 is an exchange: the unit takes the
        // named character's default class, and that character's unit, if there is one, takes this
        // old class.
        const ClassData* old = unit->pClassData;
        const ClassData* cls = DefaultClassOf(classWord);
        if (cls) {
            unit->pClassData = cls;
            Unit* other = GetUnitFromCharId(classWord);
            // Without the second test, naming the unit's own character would put the old class
            // straight back.
            if (other && other != unit) other->pClassData = old;
        }
    }
    RefreshMapAndUnits();
    return EVC_ADVANCE_CONTINUE;
}

int Event37_GiveItem(EventEngineProc* engine) {
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(Cmd(engine), 1));
    if (!unit || !unit->pCharacterData) return EVC_ERROR;
    int value = gEventSlots[EVSLOT_VALUE2];
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: NewPopup_GeneralItemGot(unit, Ostravel_RandoGiftItem(value, unit), AsProc(engine)); break;
    case 1: NewPopup_GoldGot(AsProc(engine), unit, value); break;
    // Gold stops at zero: taking 500 from 300 leaves 0.
    case 2: gPlaySt.partyGold = gPlaySt.partyGold - value < 0 ? 0 : gPlaySt.partyGold - value; break;
    }
    return EVC_ADVANCE_YIELD;
}

int Event38_ChangeActiveUnit(EventEngineProc* engine) {
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(Cmd(engine), 1));
    if (!unit || !unit->pCharacterData) return EVC_ERROR;
    ClearActiveUnit(unit);
    gActiveUnit = unit;
    return EVC_ADVANCE_CONTINUE;
}

void ChangeUnitAi(Unit* unit, u32 ai) {
    if (!unit || !unit->pCharacterData || (unit->state & (US_HIDDEN | US_DEAD))) return;
    // The low byte is the first script and the next byte the second. Unless one equals its keep
    // value, 0x0C03 sets ai1 to 3 and ai2 to 12, and the latter also sets the flag below.
    int ai1 = ai & 0xFF, ai2 = (ai >> 8) & 0xFF;
    if (ai1 != kAiKeep1) {
        unit->ai1 = (u8)ai1;
        // The position in the old script means nothing in the new one, so it starts again at 0.
        unit->ai1data = 0;
    }
    if (ai2 != kAiKeep2) {
        unit->ai2 = (u8)ai2;
        unit->ai2data = 0;
        if (ai2 == 12) unit->unk0A |= 0x08;   // the AI flags byte
    }
}

int Event39_ChangeAiScript(EventEngineProc* engine) {
    u32 ai = (u32)gEventSlots[EVSLOT_VALUE];
    if (EvCmdSubcode(Cmd(engine)) == 0) {
        int character = EvArgOrSlot2(engine, 1);
        // Runs over all three factions up to index 0xBF and does not stop at the first match,
        // since several units may share a character number.
        FOR_EACH_USED_UNIT(unit, 1, 191)
            if (UNIT_CHAR_ID(unit) == character) ChangeUnitAi(unit, ai);
    } else if (EvCmdSubcode(Cmd(engine)) == 1) {
        int x, y;
        EvDecodePosition(Cmd(engine)[1], &x, &y);
        if (gBmMapUnit && x < gBmMapSize.x && y < gBmMapSize.y && gBmMapUnit[y][x])
            ChangeUnitAi(GetUnit(gBmMapUnit[y][x]), ai);
    }
    return EVC_ADVANCE_CONTINUE;
}

int Event3A_DisplayPopup(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    const u16* cmd = Cmd(engine);
    int message = EvArgOrSlot2(engine, 1);
    // Other subcodes show nothing and still yield.
    if (EvCmdSubcode(cmd) == 0)
        NewPopup_VerySimple(message, cmd[2], AsProc(engine));
    else if (EvCmdSubcode(cmd) == 1)
        StartBrownTextBox(message, cmd[3] & 0xFF, cmd[3] >> 8, AsProc(engine));
    return EVC_ADVANCE_YIELD;
}

// ---- Effects on the map ----

int Event42_EarthQuake(EventEngineProc* engine) {
    int sub = EvCmdSubcode(Cmd(engine));
    // Tested before the skip check, so a quake that is already running can be stopped while the
    // script is skipped.
    if (sub == 15) {
        EndEventEarthQuake();
        return EVC_ADVANCE_CONTINUE;
    }
    if (sub != 0 || Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    if (engine->textMode == EVTEXT_BG_TALK || engine->textMode == EVTEXT_BOX_KEEP) return EVC_ERROR;
    u16 word = Cmd(engine)[1];
    // During map talk BG3 is shaken, otherwise the map. The word's low byte is passed on as a
    // number and its high byte counts as a switch that is on at exactly 1.
    StartEventEarthQuake(engine->textMode == EVTEXT_MAP_TALK ? EVQUAKE_BG3 : EVQUAKE_MAP, word & 0xFF, (word >> 8) == 1);
    return EVC_ADVANCE_CONTINUE;
}

int Event41_Warp(EventEngineProc* engine) {
    int sub = EvCmdSubcode(Cmd(engine));
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    // Subcode 15 is the wait: the command is repeated until the warp animation is gone.
    if (sub == 15) return EventWarpAnimExists() ? EVC_STOP_YIELD : EVC_ADVANCE_YIELD;
    if (sub == EVWARP_OUT || sub == EVWARP_IN) {
        u16 word = Cmd(engine)[1];
        int x = word & 0xFF, y = word >> 8;
        // Bit 7 of the x byte replaces the written tile with the one in slot 0xB, so 0x0080 reads
        // the slot.
        if (x & 0x80) EvDecodePosition(0xFFFF, &x, &y);
        StartEventWarpAnim(engine, x, y, sub, !(engine->flags & EV_FLAG_TEXT_B));
    }
    return EVC_ADVANCE_YIELD;
}

static Unit* NamedUnit(EventEngineProc* engine) {
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(Cmd(engine), 1));
    // Missing and empty records both come back as null, so callers need a single test.
    return unit && unit->pCharacterData ? unit : nullptr;
}

int Event43_SummonUnit(EventEngineProc* engine) {
    // Checked before the unit is looked up, so a skipped script gets no error for a missing unit;
    // Event44_BreakingWardstone does the same.
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    Unit* unit = NamedUnit(engine);
    if (!unit) return EVC_ERROR;
    StartSummonUnitFx(unit, AsProc(engine));
    return EVC_ADVANCE_YIELD;
}

int Event44_BreakingWardstone(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    Unit* unit = NamedUnit(engine);
    if (!unit) return EVC_ERROR;
    StartStoneShatterAnim(unit, engine);
    return EVC_ADVANCE_YIELD;
}

constexpr int kGlowingCrossRemoveFrames = 120;

int Event45_GlowingCross(EventEngineProc* engine) {
    // Looked up before any skip check, so a missing unit is an error even while skipping, and for
    // removal too.
    Unit* unit = NamedUnit(engine);
    if (!unit) return EVC_ERROR;
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0:
        if (!Skipping(engine)) StartGlowingCross(unit, AsProc(engine));
        return EVC_ADVANCE_CONTINUE;
    case 15:
        // Removal is carried out while skipping as well, without its animation, so a cross put up
        // earlier does not stay on the map.
        if (Skipping(engine)) {
            RemoveGlowingCrossDirectly();
            return EVC_ADVANCE_CONTINUE;
        }
        RemoveGlowingCrossDirectlyWithAnim(kGlowingCrossRemoveFrames, AsProc(engine));
        return EVC_ADVANCE_YIELD;
    default: return EVC_ADVANCE_CONTINUE;
    }
}

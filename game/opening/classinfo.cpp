// The class reel's information panel and its statistics gauges.
#include "game/opening/classinfo.h"
#include <cstring>
#include "game/banim/efxopspell.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimplay.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/opening/boot_screens.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs one class's panel as a proc script: fade out, set everything up behind hidden layers, open
// a window, then step through the class's reel script. A child timer counts alongside the script
// and decides when the panel leaves, by sending the panel proc to one of two fade-out labels. A
// second child draws the gauges and the name from the statistics that the panel proc stored. The
// animation record gOpInfoData is shared by set-up, window, script steps and teardown. The end
// callback undoes the set-up and then tells the reel to go on to its next class.
constexpr u32 kRomImgClassReelInfoBg = 0x08A30E2C, kRomTsaClassReelInfoBg = 0x08A35488,
              kRomPalClassReelInfoBg = 0x08A3593C;
constexpr u32 kRomImgClassReelUiBox = 0x08A30800, kRomTsaClassReelUiBox = 0x08A30978, kRomPalClassReelUiBox = 0x085B6BB4;
constexpr u16 kAllLayers = 0x1F;

// The reel scripts: {opcode, argument} pairs.
enum {
    // Each command takes two bytes, even where the argument is ignored, so the cursor can move on
    // by a fixed 2. RS_WAIT is the one command that reads its argument.
    RS_END = 0, RS_MODE0 = 1, RS_MODE1 = 2, RS_RELEASE = 3, RS_MODE2 = 4, RS_WAIT = 5, RS_MODE4 = 6,
    RS_RELEASE2 = 7, RS_WAIT_BLOCK = 8
};
#define W(n) RS_WAIT, n
#define M0 RS_MODE0, 0
#define M2 RS_MODE2, 0
#define B RS_WAIT_BLOCK, 0
#define R RS_RELEASE, 0
#define E RS_END, 0
// A double hit read in order: wait 30 steps, start mode 0, wait until the animation blocks, hold
// it there for 40, release it, pause 80 and do it all again. Arguments are bytes, so one wait
// can't exceed 255. Each table must finish with E, because StepScript has no length to check
// against.
extern const u8 ClassReelScr_CloseDoubleHit[] = {W(30), M0, B, W(40), R, W(80), M0, B, W(40), R, E};
extern const u8 ClassReelScr_Sniper[] = {W(40), M0, B, W(40), R, W(100), M0, B, W(40), R, E};
extern const u8 ClassReelScr_CloseSingleHit[] = {W(40), M0, B, W(90), R, E};
extern const u8 ClassReelScr_Ranger[] = {W(60), M2, B, W(70), R, E};
extern const u8 ClassReelScr_Assassin[] = {W(60), M0, B, W(40), R, E};
extern const u8 ClassReelScr_AnimaDoubleCast[] = {W(40), M2, B, W(40), R, W(72), M2, B, W(40), R, E};
extern const u8 ClassReelScr_Pupil[] = {W(40), M2, B, W(40), R, E};
extern const u8 ClassReelScr_MagicSingleCast[] = {W(80), M2, B, W(90), R, E};
extern const u8 ClassReelScr_StaffSingleCast[] = {W(80), M2, B, W(90), R, E};
extern const u8 ClassReelScr_Dancer[] = {W(80), M0, B, W(100), R, E};
extern const u8 ClassReelScr_Dragon[] = {W(120), M0, B, W(40), R, E};
extern const u8 ClassReelScr_DarkMagicSingleCast[] = {W(40), M2, B, W(170), R, E};
extern const u8 ClassReelScr_FloatingEye[] = {W(60), M2, B, W(96), R, E};
extern const u8 ClassReelScr_Gorgon[] = {W(40), M2, B, W(200), R, E};
#undef W
#undef M0
#undef M2
#undef B
#undef R
#undef E

EkrMainMini gOpInfoData;
static Text gClassReelTexts[6];

static ClassInfoDisplayProc* Panel(Proc* p) { return reinterpret_cast<ClassInfoDisplayProc*>(p); }

// A full pip stands for 4 points and the remainder picks a partial tile, where 0 means no partial
// pip. For example 13 gives 3 full pips and tile 319, and 8 gives 2 full pips and nothing after
// them. Negative values count as 0, and values above 30 draw the same gauge as 30: 7 full pips and
// tile 318.
ClassStatPips ClassStatPipsFor(int value) {
    if (value < 0) value = 0;
    int full = (value < 30 ? value : 30) >> 2;
    int r = value > 30 ? 2 : value & 3;
    static const int kPartial[4] = {0, 319, 318, 317};
    return {full, kPartial[r]};
}

void ClassInfoDisplay_OnHBlank() {
    int line = REG_VCOUNT + 1;
    int priority = line >= 110 ? 1 : 2;
    volatile u16& bg0 = HLV_REG16(REG_ADDR_BG0CNT);
    bg0 = (u16)((bg0 & ~3) | priority);
    volatile u16& bg2 = HLV_REG16(REG_ADDR_BG2CNT);
    bg2 = (u16)((bg2 & ~3) | priority);
}

// Called back through spell->onBackground. Both blend weights are 16, so the spell's layer BG1 is
// added at full strength to what lies behind it.
void ClassReelSpellDisplaySetup() {
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    SetBlendBackdropB(1);
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x2000);
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 160;
    gLCDControlBuffer.winV[1] = 0;
    // Window 0 now spans the whole screen. Its inside mask gains bit 5, which allows colour
    // effects; the 0x1F left by the opening window lacks that bit, and the blend would not show.
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x1D;
}

// In the order of the six statistics. Entry 1 gives way to message 1279 when the panel's magic
// flag is set.
static const u16 kLabelMessages[6] = {1257, 1278, 1260, 1261, 1263, 1264};

// Runs once, while the screen is faded out. Layers stay hidden from ShowLayers(0) until
// ClassInfoDisplay_LoopWindowIn turns them on, so the half-built screen isn't seen.
static void ClassInfoDisplay_Init(Proc* proc) {
    ClassInfoDisplayProc* panel = Panel(proc);
    const ClassReelEntry* entry = panel->entry;
    const ClassData* data = GetClassData(entry->classId);
    panel->cursor = entry->script;
    panel->magic = 0;
    // A base rank in any of the slots 4 to 7 marks the class as a magic user, which changes the
    // label of the second statistic.
    for (int i = 4; data && i < 8; i++)
        if (data->baseRanks[i]) panel->magic = 1;
    SetupBackgrounds(nullptr);
    panel->window = 0;
    panel->timer = 0;
    panel->wait = 0;
    panel->animX = 250;
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    ShowLayers(0);
    gLCDControlBuffer.dispcnt = (u16)(gLCDControlBuffer.dispcnt & ~0x0007);
    SetBlendConfig(BLEND_OFF, 0, 0, 0);
    ResetText();
    ResetTextFont();
    for (int bg = 0; bg < 3; bg++) BG_SetPriority(bg, 2);
    BG_SetPriority(3, 3);
    for (int bg = 0; bg < 4; bg++) BG_SetPosition(bg, 0, 0);

    // Palette offsets are in bytes, 32 to a bank, and must agree with the bank in the top four
    // bits of the tile fill value: 7 * 32 goes with 0x7000, and 6 * 32 with 0x6000 below. The
    // eight banks from 7 end at 14, which leaves 15 for the spell.
    Decompress(HlvPtr<const void>(kRomImgClassReelInfoBg), HlvPtr<void>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(3)));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassReelInfoBg), 7 * 32, 8 * 32);
    CallARM_FillTileRect(BG_GetMapBuffer(3), HlvPtr<const void>(kRomTsaClassReelInfoBg), 0x7000);
    Decompress(HlvPtr<const void>(kRomImgClassReelUiBox), HlvPtr<void>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(2)));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassReelUiBox), 6 * 32, 32);
    CallARM_FillTileRect(BG_GetMapBuffer(2), HlvPtr<const void>(kRomTsaClassReelUiBox), 0x6000);
    BG_Fill(BG_GetMapBuffer(0), 0);

    // The statistics are read as an array starting at baseHP, so this relies on the six signed
    // bytes lying next to each other in that order. Negative values become 0 first; cast straight
    // to u8, -1 would show as 255.
    const s8* bases = data ? &data->baseHP : nullptr;
    for (int j = 0; j < 6; j++) {
        panel->stat[j] = bases ? (u8)(bases[j] < 0 ? 0 : bases[j]) : 0;
        Text* text = &gClassReelTexts[j];
        InitText(text, 3);
        int msg = j == 1 && panel->magic ? 1279 : kLabelMessages[j];
        // Labels go to map rows 5, 7 and so on to 15, starting in column 1, with the number four
        // columns further right.
        u16* at = BG_GetMapBuffer(0) + (5 + 2 * j) * 32 + 1;
        PutDrawText(text, at, 3, 0, 3, GetStringFromIndex(msg));
        PutNumber(at + 4, 2, panel->stat[j]);
    }
    BG_EnableSyncByMask(0xF);
    // Comes after the loop because the gauges are drawn from panel->stat.
    StartClassStatsDisplay(proc);

    InitTalk(256, 2, 0);
    ClearTalkText();
    StartTalkMsg(2, 15, (int)entry->message);
    SetTalkPrintColor(0);
    SetTalkFlag(1 | 2 | 4 | 8 | 64);
    SetTalkPrintDelay(4);

    EkrMainMini* mini = &gOpInfoData;
    // The record is reused for each class, so the previous class's state has to be wiped before it
    // is filled in.
    memset(mini, 0, sizeof *mini);
    mini->x = 260;
    mini->y = 88;
    mini->bid = entry->animId;
    mini->roundType = 6;
    mini->paletteIndex = entry->paletteRow;
    mini->paletteSlot = 2;
    mini->oam2Base = 384;
    mini->facingRight = 1;
    // The work buffers lie end to end, so the next start is a buffer's limit: modesBuf has 0x2000
    // bytes, scriptBuf 0x5800, paletteBuf 0xA0 and imageBuf 0x2A28, up to the spell's buffers at
    // 0xA300. Moving one offset resizes its neighbour.
    mini->modesBuf = HlvPtr<u8>(kClassReelWorkArea + 0x38);
    mini->scriptBuf = HlvPtr<u8>(kClassReelWorkArea + 0x2038);
    mini->paletteBuf = HlvPtr<u16>(kClassReelWorkArea + 0x7838);
    mini->imageBuf = HlvPtr<u8>(kClassReelWorkArea + 0x78D8);
    // Where the animation's spells show: BG1 in bank 15 from tile 512, sprites in bank 15 from
    // tile 640.
    ClassReelSpellConfig* spell = &gClassReelMagicAnim;
    spell->kind = entry->spellKind;
    // The casts make the arguments signed, so a byte of 0xF8 is an offset of -8.
    spell->bgX = (s8)entry->spellArgs[0];
    spell->bgY = (s8)entry->spellArgs[1];
    spell->spriteDx = (s8)entry->spellArgs[2];
    spell->spriteDy = (s8)entry->spellArgs[3];
    spell->bgTileBase = 512;
    spell->bgPalBank = 15;
    spell->objTileBase = 640;
    spell->objPalBank = 15;
    spell->bgNumber = 1;
    spell->bgTilemap = gBG1TilemapBuffer;
    spell->bgGfxBuf = HlvPtr<u8>(kClassReelWorkArea + 0xA300);
    spell->tilemapBuf = HlvPtr<u16>(kClassReelWorkArea + 0xC300);
    spell->objGfxBuf = HlvPtr<u8>(kClassReelWorkArea + 0xCB00);
    spell->onBackground = ClassReelSpellDisplaySetup;
    // The spell must be filled in and linked before NewEkrUnitMainMini is handed the record.
    mini->spell = spell;
    NewEkrUnitMainMini(mini);
    NewEkrTerrainfx(nullptr);
    SetPrimaryHBlankHandler(ClassInfoDisplay_OnHBlank);
}

static void ClassInfoDisplay_LoopWindowIn(Proc* proc) {
    ClassInfoDisplayProc* panel = Panel(proc);
    int t = panel->window;
    int x = panel->animX - (80 - t) / 14 - 1;
    if (x < 180 || t >= 80) x = 180;
    panel->animX = (u8)x;
    ShowLayers(kAllLayers);
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winV[1] = (u8)(80 - t);
    gLCDControlBuffer.winV[0] = (u8)(80 + t);
    // All layers show inside the window; outside it the mask is 0 and just the backdrop is left.
    gLCDControlBuffer.winInOut[0] = 0x1F;
    gLCDControlBuffer.winInOut[2] = 0;
    EkrMainMini_SetAnimPosition(&gOpInfoData, x, 88);
    if (t >= 80) {
        Proc_Break(proc);
        return;
    }
    panel->window = (s16)(t + 4);
}

// Counts in the parent panel's timer field, starting once the window is open. Proc_Goto takes the
// panel out of its reel script wherever that stands. The last class goes to label 7, a different
// fade that runs along with the music's; others go to label 4.
static void ClassInfoDisplay_Timer(Proc* proc) {
    ClassInfoDisplayProc* panel = Panel(proc->parent);
    if (++panel->timer < kClassReelPanelFrames) return;
    if (ClassReelIsLastEntry()) {
        Sound_FadeOutBGM(60);
        Proc_Goto(proc->parent, 7);
    } else {
        Proc_Goto(proc->parent, 4);
    }
    // Ends itself at once: the count stays past the limit, so another call would send the panel
    // back to the start of its fade.
    Proc_End(proc);
}

static const ProcCmd gProcScr_ClassInfoDisplay_Timer[] = {
    PROC_REPEAT(ClassInfoDisplay_Timer),
    PROC_END,
};

static void ClassInfoDisplay_StartTimer(Proc* proc) { Proc_Start(gProcScr_ClassInfoDisplay_Timer, proc); }

// Runs before each command, so an RS_WAIT starts counting from 0.
static void ClassInfoDisplay_ExecScript(Proc* proc) { Panel(proc)->wait = 0; }

// A mode command restarts the animation: both anims anew on the scripts of the mode's row
// (only unpacking the row again would leave them on the old mode's scripts).
static void SetMode(int mode) {
    EkrMainMini* mini = &gOpInfoData;
    mini->roundType = (u16)mode;
    for (Anim* anim : {mini->front, mini->back})
        if (anim) AnimDelete(anim);
    InitMainMiniAnim(mini);
}

// One command a call; true when the script cursor moves on.
static bool StepScript(ClassInfoDisplayProc* panel) {
    const u8* c = panel->cursor;
    if (!c) return false;
    switch (c[0]) {
    case RS_END: return false;
    case RS_MODE0: SetMode(0); break;
    case RS_MODE1: SetMode(1); break;
    case RS_MODE2: SetMode(2); break;
    case RS_MODE4: SetMode(4); break;
    case RS_RELEASE:
    case RS_RELEASE2: EkrMainMini_EndBlock(&gOpInfoData); break;
    case RS_WAIT:
        if (++panel->wait < c[1]) return false;
        break;
    case RS_WAIT_BLOCK:
        if (!EkrMainMini_CheckBlocking(&gOpInfoData)) return false;
        break;
    default: PORT_LOG_LIMITED(4, "[classreel] reel script command %u is unknown: skipped\n", c[0]); break;
    }
    panel->cursor = c + 2;
    return true;
}

// Breaking the repeat leads to the PROC_GOTO(9) behind it, which clears the wait count and comes
// back for the next command.
static void ClassInfoDisplay_LoopScript(Proc* proc) {
    if (StepScript(Panel(proc))) Proc_Break(proc);
}

static void ClassInfoDisplay_FadeOut8(Proc*) { NewFadeOut(8); }
static void ClassInfoDisplay_FadeOut2(Proc*) { NewFadeOut(2); }

// Registered with PROC_ONEND after Init has run. Mode 2 is the reel's REEL_NEXT, so setting it
// lets the reel proc fetch the next class.
static void ClassInfoDisplay_OnEnd(Proc* proc) {
    ClassInfoDisplayProc* panel = Panel(proc);
    SetPrimaryHBlankHandler(nullptr);
    EndTalk();
    EndClassReelSpell();
    EndEkrMainMini(&gOpInfoData);
    if (panel->stats) Proc_End(panel->stats);
    panel->stats = nullptr;
    SetClassReelMode(2);
}

// Label 9 is the command loop, left through the timer's Proc_Goto. Labels 4 and 7 differ in the
// argument of their fade; label 4 jumps over the other one to reach the shared end.
const ProcCmd gProcScr_ClassInfoDisplay[] = {
    PROC_SLEEP(0),
    PROC_CALL(ClassInfoDisplay_FadeOut8),
    PROC_WHILE_EXISTS(ProcScr_BmFadeOUT),
    PROC_CALL(ClassInfoDisplay_Init),
    PROC_ONEND(ClassInfoDisplay_OnEnd),
    PROC_SLEEP(2),
    PROC_REPEAT(ClassInfoDisplay_LoopWindowIn),
    PROC_CALL(ClassInfoDisplay_StartTimer),
    PROC_LABEL(9),
    PROC_CALL(ClassInfoDisplay_ExecScript),
    PROC_REPEAT(ClassInfoDisplay_LoopScript),
    PROC_GOTO(9),
    PROC_LABEL(10),
    PROC_BLOCK,
    PROC_LABEL(4),
    PROC_CALL(ClassInfoDisplay_FadeOut8),
    PROC_WHILE_EXISTS(ProcScr_BmFadeOUT),
    PROC_GOTO(8),
    PROC_LABEL(7),
    PROC_CALL(ClassInfoDisplay_FadeOut2),
    PROC_WHILE_EXISTS(ProcScr_BmFadeOUT),
    PROC_LABEL(8),
    PROC_END,
};

// The entry is stored after Proc_Start, which works because the script sleeps and fades before
// Init reads it.
void StartClassAnimDisplay(Proc* reel, const ClassReelEntry* entry) {
    Proc* p = Proc_Start(gProcScr_ClassInfoDisplay, reel);
    if (!p) return;
    memset(p->user, 0, sizeof p->user);
    Panel(p)->reel = reel;
    Panel(p)->entry = entry;
    Panel(p)->stats = nullptr;
}

// ---- The statistics ----

struct ClassStatsProc {
    u8 header[41];
    u8 frame;           // 0x29: stops at 255
    u8 nameWidth;       // 0x2A
    u8 nameOffset;      // 0x2B
    Proc* panel;        // 0x2C
    char name[16];      // 0x30
};
static_assert(offsetof(ClassStatsProc, panel) == 0x2C && sizeof(ClassStatsProc) <= sizeof(Proc));
// Leaves room for the terminator in name[16].
constexpr int kClassStatsNameMax = 14;

static ClassStatsProc* Stats(Proc* p) { return reinterpret_cast<ClassStatsProc*>(p); }
static const u16 kObjPip[] = {1, 0, 0, 0};

// Copies the name and measures it once, so that the loop can centre it. Names are cut at 14
// characters, and a character without a glyph, such as a space, counts as 4 pixels.
static void ClassStatsDisplay_Init(Proc* proc) {
    ClassStatsProc* st = Stats(proc);
    st->nameOffset = 100;
    char name[64];
    GetClassReelName(Panel(st->panel)->entry->classId, name, (int)sizeof name);
    int width = 0;
    int n = 0;
    for (; name[n] && n < kClassStatsNameMax; n++) {
        const ClassDisplayGlyph* g = GetClassDisplayFontInfo((u8)name[n]);
        width += g ? g->right - g->left : 4;
        st->name[n] = name[n];
    }
    st->name[n] = 0;
    st->nameWidth = (u8)width;
    Decompress(HlvPtr<const void>(kRomImgClassNameLetters), HlvPtr<void>(0x06010000));
    // Offset 0x200 is where the sprite half of the palette buffer starts, so this fills sprite
    // banks 4 and 5. The pips and letters are drawn with bank 4.
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassNameLetters), 0x200 + 4 * 32, 2 * 32);
    st->frame = 0;
}

// Puts all sprites out again on each call. A statistic of 13 draws full pips at x 48, 56 and 64
// and the partial one at 72.
static void ClassStatsDisplay_Loop(Proc* proc) {
    ClassStatsProc* st = Stats(proc);
    ClassInfoDisplayProc* panel = Panel(st->panel);
    if (st->frame < 255) st->frame++;
    for (int i = 0; i < 6; i++) {
        int y = 16 + 16 * i;
        ClassStatPips pips = ClassStatPipsFor(panel->stat[i]);
        for (int j = 0; j < pips.full; j++) PutSprite(13, 48 + 8 * j, y, kObjPip, 316 | 4 << 12);
        if (pips.partialTile) PutSprite(13, 48 + 8 * pips.full, y, kObjPip, pips.partialTile | 4 << 12);
    }
    // Centres the name in a strip 120 pixels wide that starts at nameOffset: a width of 54 gives x
    // = 133.
    int x = (120 - st->nameWidth) / 2 + st->nameOffset;
    for (int n = 0; st->name[n] && n < kClassStatsNameMax; n++) {
        const ClassDisplayGlyph* g = GetClassDisplayFontInfo((u8)st->name[n]);
        if (!g) {
            // Must match the 4 pixels that ClassStatsDisplay_Init adds for a missing glyph, or the
            // name would sit off centre.
            x += 4;
            continue;
        }
        PutSprite(4, x - g->left - 2, 5 - g->yOffset, g->sprite, 4 << 12);
        x += g->right - g->left;
    }
}

const ProcCmd gProcScr_opinfogaugedraw[] = {
    PROC_NAME("opinfogaugedraw"),
    PROC_SLEEP(3),
    PROC_CALL(ClassStatsDisplay_Init),
    PROC_REPEAT(ClassStatsDisplay_Loop),
    PROC_END,
};

// The panel pointer is set after the memset, which would otherwise wipe it. The script's opening
// sleep keeps Init, which follows that pointer, from running before then.
void StartClassStatsDisplay(Proc* panel) {
    Proc* p = Proc_Start(gProcScr_opinfogaugedraw, panel);
    if (p) memset(p->user, 0, sizeof p->user);
    Panel(panel)->stats = p;
    if (p) Stats(p)->panel = panel;
}

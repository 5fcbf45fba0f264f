// The opening animation's control and its world-map prologue: the cartridge's script calls
// these routines; A, B or Start ends it (next action 2), played out it leaves next action 3.
#include "game/opening/opanim.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/opening/boot_screens.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Drives the opening outside its character scenes: set-up, the world-map prologue, the change to
// the character layout and the clean-up, with small procs for fades, the skip and the split-line
// latch. The steps work on one opening proc and count their frames in its stepFrame. gOpAnimSt
// ties the parts together: palette copies force its backdrop into entry 0, and the latch proc
// copies its line positions for the HBlank handlers. OpAnimInit has to come first, because it
// resets the backdrop, loads the sprites and starts the skip proc. The column streaming at the end
// serves pictures that slide in or out.
OpAnimSt gOpAnimSt;

static OpAnimProc* Op(Proc* proc) { return reinterpret_cast<OpAnimProc*>(proc); }

// The user area of the opening's small procs: a frame counter and a length.
struct OpAnimTimerProc {
    u8 header[41];
    u8 pad29;
    s16 frame;      // 0x2A
    s16 duration;   // 0x2C
};
static_assert(offsetof(OpAnimTimerProc, duration) == 0x2C && sizeof(OpAnimTimerProc) <= sizeof(Proc));
static OpAnimTimerProc* Timer(Proc* proc) { return reinterpret_cast<OpAnimTimerProc*>(proc); }

constexpr u16 kWhite = 0x7FFF;
constexpr u16 kSkipKeys = A_BUTTON | B_BUTTON | START_BUTTON;
constexpr u16 kDispObj1D = 0x0040;
constexpr u16 kDispWindows = 0xE000;

// ---- Palettes ----

void CopyToPalOpAnim(const void* src, int byteOffset, int byteSize) {
    CopyToPaletteBuffer(src, byteOffset, byteSize);
    gPaletteBuffer[0] = gOpAnimSt.backdrop;
    EnablePaletteSync();
}

// Each 5-bit channel is weighted in sixteenths: level 0 gives own exactly, 16 gives target
// exactly, and values between round down. Black toward white at level 8 is 8 * 31 >> 4 = 15 per
// channel. A level outside 0-16 could spill into the neighbouring channel.
static u16 MixColour(u16 own, u16 target, int level) {
    u16 out = 0;
    for (int shift = 0; shift <= 10; shift += 5) {
        int a = own >> shift & 0x1F, b = target >> shift & 0x1F;
        out |= (u16)(((level * b + (16 - level) * a) >> 4) << shift);
    }
    return out;
}

void BlendPaletteToColor(u16* palette, u16 colour, int level) {
    for (int i = 0; i < 16; i++) palette[i] = MixColour(palette[i], colour, level);
    EnablePaletteSync();
}

// ---- Small procs ----

static void OpAnimAllBlack(Proc*) {
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, 0);
    SetBlendTargetA(1, 1, 1, 1, 1);
}

static void OpAnimFadeInMain(Proc* proc) {
    OpAnimTimerProc* t = Timer(proc);
    t->frame++;
    // Brightening from 0 to 16 takes the picture up to full white, not out of black. With a
    // duration of 32 the level rises by one every two frames and reaches 16 on the call that ends
    // the repeat.
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, Interpolate(INTERPOLATE_LINEAR, 0, 16, t->frame, t->duration));
    if (t->frame >= t->duration) Proc_Break(proc);
}

const ProcCmd ProcScr_OpAnimFadeIn[] = {
    PROC_SLEEP(0),
    PROC_CALL(OpAnimAllBlack),
    PROC_REPEAT(OpAnimFadeInMain),
    PROC_END,
};

void NewProcOpAnimFadeIn(int duration, Proc* parent) {
    OpAnimTimerProc* t = Timer(Proc_Start(ProcScr_OpAnimFadeIn, parent));
    t->frame = 0;
    t->duration = (s16)duration;
}

static void OpAnimBldAlphaInit(Proc* proc) { Timer(proc)->frame = 0; }

// The map's bank from black to white (frames 0-62); then the backdrop is white.
static void OpAnimBldAlphaUpdateBgPalette(Proc* proc) {
    OpAnimTimerProc* t = Timer(proc);
    int g = Interpolate(INTERPOLATE_LINEAR, 0, 31, t->frame, 62);
    for (int i = 0; i < 16; i++) gPaletteBuffer[i] = (u16)(g | g << 5 | g << 10);
    EnablePaletteSync();
    if (t->frame++ < 62) return;
    // The ramp writes entry 0 itself, so the backdrop must follow it here; otherwise the next
    // CopyToPalOpAnim would put the old colour back.
    gOpAnimSt.backdrop = kWhite;
    SetBlendTargetA(0, 0, 0, 0, 1);
    t->frame = 0;
    Proc_Break(proc);
}

static void OpAnimBldAlphaDelay(Proc* proc) {
    OpAnimTimerProc* t = Timer(proc);
    if (++t->frame < 8) return;
    t->frame = 0;
    Proc_Break(proc);
}

static void OpAnimBldAlphaMain(Proc* proc) {
    OpAnimTimerProc* t = Timer(proc);
    int eva = Interpolate(INTERPOLATE_LINEAR, 16, 0, t->frame, 16);
    // The two weights always add up to 16, so the overall brightness holds while the first target
    // gives way to the second.
    SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    if (t->frame++ >= 16) Proc_Break(proc);
}

const ProcCmd ProcScr_OpAnimBLDALPHA[] = {
    PROC_CALL(OpAnimBldAlphaInit),
    PROC_REPEAT(OpAnimBldAlphaUpdateBgPalette),
    PROC_REPEAT(OpAnimBldAlphaDelay),
    PROC_REPEAT(OpAnimBldAlphaMain),
    PROC_END,
};

u32 OpAnimBldAlphaExists(Proc*) { return Proc_Find(ProcScr_OpAnimBLDALPHA) ? 1 : 0; }

// Scene steps change splitY and shadowY while the HBlank handlers compare lines against them. The
// handlers read these copies instead, so both positions change together at one point.
static void OpAnimSplitLineLatchMain(Proc*) {
    gOpAnimSt.latchedSplitY = gOpAnimSt.splitY;
    gOpAnimSt.latchedShadowY = gOpAnimSt.shadowY;
}

const ProcCmd ProcScr_OpAnimSplitLineLatch[] = {
    PROC_REPEAT(OpAnimSplitLineLatchMain),
    PROC_END,
};

// Started at the root of a tree and not under the opening proc, so ending the opening's children
// does not reach it; OpAnimCleanup ends it by its script.
void NewOpAnimSplitLineLatch(Proc*) { Proc_Start(ProcScr_OpAnimSplitLineLatch, PROC_TREE(0)); }
void EndOpAnimSplitLineLatch() { Proc_EndEach(ProcScr_OpAnimSplitLineLatch); }

// The skip: A, B or Start on any frame after the opening's first.
static void OpAnimfxTerminatorMain(Proc* proc) {
    if (!(gKeyStatusPtr->newKeys & kSkipKeys)) return;
    // Replaces the action OpAnimInit stored before it started this proc. The black backdrop is
    // what OpAnimCleanup then leaves in palette entry 0, and the jump needs the opening proc as
    // the parent.
    SetNextGameActionId(GAME_ACTION_TITLE);
    gOpAnimSt.backdrop = 0;
    Proc_Goto(proc->parent, kOpAnimSkipLabel);
}

const ProcCmd ProcScr_OpAnimfxTerminator[] = {
    PROC_SLEEP(0),
    PROC_REPEAT(OpAnimfxTerminatorMain),
    PROC_END,
};

void NewOpAnimfxTerminator(Proc* parent) { Proc_Start(ProcScr_OpAnimfxTerminator, parent); }
void EndOpAnimfxTerminator() { Proc_EndEach(ProcScr_OpAnimfxTerminator); }

// ---- The prologue ----

static void SetBgLayout(const u16 (&tiles)[4], const u16 (&maps)[4]) {
    gLCDControlBuffer.dispcnt &= (u16)~0x0007;   // mode 0
    for (int bg = 0; bg < 4; bg++) {
        gLCDControlBuffer.bgcnt[bg].cnt = 0;
        SetBackgroundTileDataOffset(bg, tiles[bg]);
        SetBackgroundMapDataOffset(bg, maps[bg]);
        SetBackgroundScreenSize(bg, 0);
        BG_SetPosition(bg, 0, 0);
        BG_SetPriority(bg, bg);
    }
}

static void PutObjSet(u32 image, u32 vram, u32 palette, int bank) {
    Decompress(HlvPtr<const void>(image), HlvPtr<void>(vram));
    // Object palettes start at byte 0x200 and take 32 bytes a bank, so bank 2 lands at 0x240.
    CopyToPalOpAnim(HlvPtr<const void>(palette), 0x200 + 32 * bank, 32);
}

void OpAnimInit(Proc* proc) {
    Sound_FadeOutBGM(1);
    SetupBackgrounds(nullptr);
    SetPrimaryHBlankHandler(nullptr);
    Op(proc)->stepFrame = 0;
    gOpAnimSt.backdrop = 0;
    gLCDControlBuffer.dispcnt |= kDispObj1D;
    ShowLayers(0);
    PutObjSet(kRomImgOpAnimSplitLine, 0x06010000, kRomPalOpAnimSplitLine, 0);
    PutObjSet(kRomImgOpAnimSprites2, 0x06010100, kRomPalOpAnimSprites2, 1);
    PutObjSet(kRomImgOpAnimTavLiressaName, 0x060108C0, kRomPalOpAnimTavLiressaName, 2);
    PutObjSet(kRomImgOpAnimDivlEye, 0x06011140, kRomPalOpAnimDivlEye, 3);
    u8* solid = HlvPtr<u8>(0x06017800);
    // Fills the last 64 object tiles, 0x3C0-0x3FF, with colour 15: in 4-bit tiles each 0xFF byte
    // is two such pixels.
    for (int i = 0; i < 0x800; i++) solid[i] = 0xFF;
    SetNextGameActionId(GAME_ACTION_TITLE_ALT);
    NewOpAnimfxTerminator(proc);
}

void SetupOpAnimWorldMapfx(Proc* proc) {
    static const u16 kTiles[4] = {0, 0x4000, 0x8000, 0}, kMaps[4] = {0xD800, 0xE800, 0xF000, 0xF800};
    SetBgLayout(kTiles, kMaps);
    gLCDControlBuffer.dispcnt &= (u16)~kDispWindows;
    Decompress(HlvPtr<const void>(kRomImgOpAnimWorldMap), HlvPtr<void>(HLV_VRAM_BASE + 0x8000));
    Decompress(HlvPtr<const void>(kRomTsaOpAnimWorldMap), HlvPtr<void>(HLV_VRAM_BASE + 0xF000));
    for (int i = 0; i < 16; i++) gPaletteBuffer[i] = 0;
    EnablePaletteSync();
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_EnableSync(0);
    Decompress(HlvPtr<const void>(kRomImgOpAnimWorldMapFog), HlvPtr<void>(HLV_VRAM_BASE + 0x4000));
    CopyToPalOpAnim(HlvPtr<const void>(kRomPalOpAnimWorldMapFog), 2 * 32, 32);
    Decompress(HlvPtr<const void>(kRomTsaOpAnimWorldMapFog), gGenericBuffer);
    const u16* fog = reinterpret_cast<const u16*>(gGenericBuffer);
    u16* fogMap = HlvPtr<u16>(HLV_VRAM_BASE + 0xE800);
    // Adds 2 to each entry's palette bank, so bank 0 entries use bank 2, where the fog palette was
    // just copied. The map is unpacked to work memory first for this change.
    for (int i = 0; i < 0x400; i++) fogMap[i] = (u16)(fog[i] + 0x2000);
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 0, 0, 0, 1);
    SetBlendTargetB(1, 1, 1, 1, 0);
    OpAnimProc* op = Op(proc);
    op->stepFrame = 0;
    op->fogX = op->fogY = 0;
    ShowLayers(0x14);
    StartBgmExt(1, 0, nullptr);
}

void OpAnimUpdateScreen1(Proc* proc) {
    SetBlendConfig(BLEND_ALPHA, 8, 16, 8);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 0, 0);
    ShowLayers(0x16);
    Op(proc)->fogX = Op(proc)->fogY = 0;
}

void OpAnimWorldMapfxMain(Proc* proc) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    if (f % 2 == 0) op->fogX++;
    if (f % 4 == 0) op->fogY++;
    BG_SetPosition(1, op->fogX, op->fogY);
    if (f <= 96) {
        CopyToPalOpAnim(HlvPtr<const void>(kRomPalOpAnimWorldMap), 0, 32);
        // The blend works in place, so the palette is copied afresh each frame; without that, each
        // frame would whiten an already whitened palette. At frame 48 the level is 8, and frame 96
        // leaves the map's own colours.
        BlendPaletteToColor(gPaletteBuffer, kWhite, Interpolate(INTERPOLATE_LINEAR, 16, 0, f, 96));
    }
    if (f >= 128 && f <= 224)
        SetBlendConfig(BLEND_ALPHA, Interpolate(INTERPOLATE_LINEAR, 8, 0, f - 128, 96), 16, gLCDControlBuffer.evy);
    // The fog's weight reached 0 at frame 224, so BG1 can go without a visible jump. It must be
    // gone before the fade switches from alpha to brightening, which would show the fog opaque.
    // The 32-frame fade fits before frame 272.
    if (f == 239) {
        ShowLayers(0x14);
        NewProcOpAnimFadeIn(32, proc);
    }
    if (f >= 272) {
        op->stepFrame = 0;
        Proc_Break(proc);
        return;
    }
    op->stepFrame++;
}

void OpAnimSetupCharacterScene(Proc* proc) {
    // BG0 and BG1 share one tile area, which lets the same close-up appear in colour on one and as
    // a silhouette on the other. Map area 0xF000 is left free for the figure's second tilemap.
    static const u16 kTiles[4] = {0, 0, 0x4000, 0x4000}, kMaps[4] = {0xD800, 0xE000, 0xE800, 0xF800};
    SetBgLayout(kTiles, kMaps);
    ShowLayers(0);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0xF);
    SetBlendBackdropB(0);
    SetBlendConfig(BLEND_ALPHA, 8, 8, 8);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 0);
    OpAnimProc* op = Op(proc);
    op->stepFrame = 0;
    op->scrollPos = op->prevScrollPos = 0;
    op->scrollFrame = 0;
    op->scrollMode = 0;
    op->pulseFrame = 0;
}

void OpAnimCleanup(Proc* proc) {
    while (proc->child) Proc_End(proc->child);
    EndOpAnimSplitLineLatch();
    SetPrimaryHBlankHandler(nullptr);
    EndOpAnimfxTerminator();
    gLCDControlBuffer.dispcnt &= (u16)~kDispObj1D;
    gPaletteBuffer[0] = gOpAnimSt.backdrop;
    EnablePaletteSync();
    ShowLayers(0);
    if (Proc* gc = GetGameControl())
        PortLog("[opening] the opening ends, next action %d\n", reinterpret_cast<GameControlProc*>(gc)->nextAction);
}

void BgAffineSetOpAnim(int scale, int angle) {
    // The picture's centre is in 1/256 pixels, so 0x10000 is pixel 256, and it is pinned to the
    // screen's centre (120, 80). The shift makes 64 a quarter turn, and angles wrap at 256. The
    // buffer's fields from bg2pa on must match the BIOS result layout.
    BgAffineSrcData src = {0x10000, 0x10000, 120, 80, (s16)scale, (s16)scale, (u16)(angle << 8), 0};
    BgAffineSet(&src, reinterpret_cast<BgAffineDstData*>(&gLCDControlBuffer.bg2pa), 1);
}

// ---- Column streaming ----

void OpAnimPutColumn(u16* ring, int i, const u16* l, const u16* r, int shadow) {
    // Columns left of the picture (an exit past the screen's edge) are cleared as those right
    // of it are.
    const u16* half = i < 0 || i > 63 ? nullptr : i < 32 ? l : r;
    // The mask also wraps negative columns: -1 goes to ring column 31, and 40 to column 8.
    int column = i & 31, source = i & 31;
    for (int row = 0; row < 20; row++) {
        u16 e = half ? half[row * 32 + source] : 0;
        // Only the palette bank becomes 15; tile number and flips stay.
        if (half && shadow) e = (u16)((e & 0x0FFF) | 0xF000);
        ring[row * 32 + column] = e;
    }
}

void TsaModifyFirstPalMaybe(int a, int b, int w, int bg, const u16* l, const u16* r, int shadow) {
    u16* ring = BG_GetMapBuffer(bg);
    // The picture enters from the right with its left edge at x = 240 - a, and only columns
    // uncovered since b are written. From b = 20 to a = 40 that is columns 3 to 5. A b of 0
    // rewrites everything from column 0, which callers use after changing the source.
    for (int i = b == 0 ? 0 : (b >> 3) + 1; i <= a >> 3; i++) OpAnimPutColumn(ring, i, l, r, shadow);
    BG_EnableSync(bg);
    BG_SetPosition(bg, a + 16, 0);
}

void TsaModifyFirstPalReverse(int a, int b, int w, int bg, const u16* l, const u16* r, int shadow) {
    u16* ring = BG_GetMapBuffer(bg);
    int total = r ? 512 : 256;
    if (b == 0) b = -8;
    // The mirrored case uncovers columns from right to left. With a total of 256 and w of 152,
    // going from b = 8 to a = 24 writes columns 11 and 10. Turning b = 0 into -8 includes the
    // first column, 13, which would otherwise be skipped.
    for (int i = ((total - b - w) >> 3) - 1; i >= (total - a - w) >> 3; i--) {
        if (!l) break;
        OpAnimPutColumn(ring, i, l, r, shadow);
    }
    BG_EnableSync(bg);
    BG_SetPosition(bg, total - a - w, 0);
}

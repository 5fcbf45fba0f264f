// The opening's lord scenes, Tavrem's then Liressa's: the same choreography mirrored left to
// right. The figure (BG2) and the close-up (BG1 as a silhouette, BG0 in colour) are streamed a
// column at a time; the split lines and the name are sprites; two HBlank handlers split the
// figure into silhouette and colour and darken the name's band.
#include "game/opening/opanim_lords.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/opening/boot_screens.h"
#include "game/opening/opanim.h"
#include "game/opening/opanim_scroll.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// Plays one choreography for both lords, with a LordScene table supplying direction, end positions
// and sprites to the shared steps. The steps build on each other's state and run in order: Prepare
// unpacks the art, FlyIn streams figure and close-up, SetupSplitWindow and AdvanceSplitLine sweep
// the split across the screen, MergeShadow darkens the name band, DisplayName holds the picture
// and Exit streams it away. Positions pass through the opening proc, split and band lines through
// gOpAnimSt, whose latched copies the HBlank handlers read. The unpacked tilemaps stay in
// gGenericBuffer from Prepare to Exit, so nothing may overwrite them between.
static OpAnimProc* Op(Proc* proc) { return reinterpret_cast<OpAnimProc*>(proc); }

constexpr u16 kWhite = 0x7FFF;
constexpr int kBg0 = 0x01, kBg1 = 0x02, kBg2 = 0x04, kBg3 = 0x08, kObj = 0x10;
constexpr u32 kBlurMapA = HLV_VRAM_BASE + 0xC000;   // blur 3, then blur 1
constexpr u32 kBlurMapB = HLV_VRAM_BASE + 0xC800;   // blur 2

// How the two scenes differ.
struct LordScene {
    const OpAnimLordArt* art;
    bool liressa;          // the figure enters from the left, the close-up from the right
    int figureTo, closeUpTo;       // fly-in ends
    int figureExit, closeUpExit;   // exit ends
    int lineX;             // where the vertical line's sprites stop
    int nameX;
    int nameFirstTile, nameTile;
    const u16* nameObject;
};

// The names: three objects side by side (Tavrem), and Liressa's own.
static const u16 kObjTavremName[] = {3, 0x4000, 0x8000, 0, 0x4000, 0x8020, 8, 0x0000, 0x4040, 16};
// The pieces are 32, 16 and 8 pixels wide and use 8, 4 and 2 tiles, hence the tile offsets 0, 8
// and 12 and 14 tiles in all.
static const u16 kObjLiressaName[] = {3, 0x4000, 0x8000, 0, 0x0000, 0x4020, 8, 0x8000, 0x0030, 12};
// The split lines' pieces: 32 x 8 and 8 x 32.
static const u16 kObjLine32x8[] = {1, 0x4000, 0x4000, 0};
static const u16 kObjLine8x32[] = {1, 0x8000, 0x4000, 0};

// Each exit end is its fly-in end plus 240, one screen width: 128 to 368 and 144 to 384 here. The
// name's two tile blocks follow each other, 20 tiles apart here (70, 90) and 14 apart for Liressa
// (110, 124).
static const LordScene kTavrem = {&kOpAnimTavremArt, false, 128, 144, 368, 384, 232, 152, 70, 90, kObjTavremName};
static const LordScene kLiressa = {&kOpAnimLiressaArt, true, 104, 204, 344, 444, 8, 8, 110, 124, kObjLiressaName};

static u16* Work(u32 offset) { return reinterpret_cast<u16*>(gGenericBuffer + offset); }

// The figure into BG2: forward for Tavrem, reversed (width 152) for Liressa.
static void StreamFigure(const LordScene& s, int a, int b, const u16* src, int shadow) {
    if (s.liressa) TsaModifyFirstPalReverse(a, b, 152, 2, src, nullptr, shadow);
    else TsaModifyFirstPalMaybe(a, b, 0, 2, src, nullptr, shadow);
}

// The close-up (both halves of the work buffer): reversed (width 200) for Tavrem, forward for
// Liressa.
static void StreamCloseUp(const LordScene& s, int e, int b, int bg, int shadow) {
    if (s.liressa) TsaModifyFirstPalMaybe(e, b, 0, bg, Work(0), Work(0x800), shadow);
    else TsaModifyFirstPalReverse(e, b, 200, bg, Work(0), Work(0x800), shadow);
}

static void Unpack(u32 src, u32 dst) { Decompress(HlvPtr<const void>(src), HlvPtr<void>(dst)); }

static void EndStep(Proc* proc) {
    Op(proc)->stepFrame = 0;
    Proc_Break(proc);
}

static void SetWin0(int left, int right) {
    // In the window registers the low byte is the right or bottom edge and the high byte the left
    // or top one, so the end comes first. A right edge of 256 would be cut to 0.
    gLCDControlBuffer.winH[0] = (u8)right;
    gLCDControlBuffer.winH[1] = (u8)left;
    gLCDControlBuffer.winV[0] = 160;
    gLCDControlBuffer.winV[1] = 0;
}

void OpAnimDrawSplitLine(int x, int y) {
    // Eight pieces of 32 pixels make 256, enough for the 240-pixel width and the 160-pixel height.
    for (int i = 0; i < 8; i++) {
        PutSprite(0, 32 * i, y, kObjLine32x8, 4);
        PutSprite(0, x, 32 * i, kObjLine8x32, 0);
    }
}

static void PutName(const LordScene& s, int tile) { PutSprite(1, s.nameX, 136, s.nameObject, 2 << 12 | tile); }

// ---- The HBlank handlers ----

static void SetBg2ScreenBlock(int block) {
    // Writes the hardware register and not the display buffer, because the map has to change in
    // the middle of a frame. Only the map-base bits 8-12 are replaced.
    volatile u16& cnt = HLV_REG16(REG_ADDR_BG2CNT);
    cnt = (u16)((cnt & ~0x1F00) | block << 8);
}

// Every frame starts on block 30, the silhouette map at 0xF000, with BG1 and BG2 both blended.
// From the split line down it uses block 29, the colour map at 0xE800, with BG2 solid. A split of
// 0 gives the colour map on every line; at 160 the switch falls below the picture, so the
// silhouette fills it.
void OpAnimHBlank1() {
    int line = REG_VCOUNT;
    if (line == 0 || line > 160) {
        SetBg2ScreenBlock(30);
        HLV_REG16(REG_ADDR_BLDCNT) = 0x0C46;
    }
    if (gOpAnimSt.latchedSplitY == 0 || line == gOpAnimSt.latchedSplitY) {
        SetBg2ScreenBlock(29);
        HLV_REG16(REG_ADDR_BLDCNT) = 0x0C42;
    }
}

void OpAnimHBlank2() {
    int line = REG_VCOUNT;
    if (line == 0 || line > 160) HLV_REG16(REG_ADDR_BLDCNT) = 0x0C46;
    // 0x0CCF selects darkening for the four backgrounds but not for objects, so the name and the
    // lines keep their brightness inside the band. At 160 the change falls below the last visible
    // line, and the next lines undo it.
    if (line == gOpAnimSt.latchedShadowY) HLV_REG16(REG_ADDR_BLDCNT) = 0x0CCF;
}

// ---- The background's emergence ----

struct MergeBgProc {
    u8 header[41];
    u8 pad29;
    s16 frame;   // 0x2A
};

static void OpAnimMergeBGProcInit(Proc* proc) { reinterpret_cast<MergeBgProc*>(proc)->frame = 0; }

static void OpAnimMergeBGProcUpdateBgPalette(Proc* proc) {
    MergeBgProc* m = reinterpret_cast<MergeBgProc*>(proc);
    CopyToPalOpAnim(HlvPtr<const void>(kRomPalOpAnimCharacterBG), 14 * 32, 32);
    // Bank 14 is copied afresh before each blend, since the blend works in place. Prepare left the
    // bank white, so level 16 on the first frame continues from there without a jump.
    BlendPaletteToColor(gPaletteBuffer + 14 * 16, kWhite, Interpolate(INTERPOLATE_LINEAR, 16, 0, m->frame, 32));
    if (m->frame++ >= 32) Proc_Break(proc);
}

const ProcCmd ProcScr_OpAnimMergeBG[] = {
    PROC_CALL(OpAnimMergeBGProcInit),
    PROC_REPEAT(OpAnimMergeBGProcUpdateBgPalette),
    PROC_END,
};

// ---- The steps ----

static void Prepare(Proc* proc, const LordScene& s) {
    OpAnimProc* op = Op(proc);
    const OpAnimLordArt& art = *s.art;
    // One case runs per call, which spreads the unpacking over seven frames; the last one sets the
    // start state and ends the step.
    switch (op->stepFrame) {
    case 0:
        if (!s.liressa) {
            Unpack(kRomImgOpAnimCharacterBG, HLV_VRAM_BASE + GetBackgroundTileDataOffset(3) + 0x2000);
            Decompress(HlvPtr<const void>(kRomTsaOpAnimCharacterBG), BG_GetMapBuffer(3));
            // Subtracting 0x1F00 lowers the bank by 2 and raises the tile by 0x100, wrapping at 16
            // bits: 0x0005 becomes 0xE105, bank 14 and tile 0x105. That matches the tiles unpacked
            // 0x2000 bytes (256 tiles) above the base.
            for (int i = 0; i < 640; i++) BG_GetMapBuffer(3)[i] = (u16)(BG_GetMapBuffer(3)[i] - 0x1F00);
            for (int i = 1; i < 16; i++) gPaletteBuffer[16 * 14 + i] = kWhite;
            EnablePaletteSync();
            BG_EnableSync(3);
        } else {
            ShowLayers(kBg3 | kObj);
            // The split window moved BG2 to the silhouette map at 0xF000, so the second scene has
            // to point it back at the colour map.
            SetBackgroundMapDataOffset(2, 0xE800);
            for (int bg = 0; bg < 3; bg++) {
                BG_SetPosition(bg, 0, 0);
                BG_Fill(BG_GetMapBuffer(bg), 0);
            }
            BG_EnableSyncByMask(kBg0 | kBg1 | kBg2);
            SetBlendBackdropA(0);
            SetBlendBackdropB(0);
            SetBlendConfig(BLEND_ALPHA, 8, 8, 8);
            SetBlendTargetA(0, 1, 0, 0, 0);
            SetBlendTargetB(0, 0, 1, 1, 0);
        }
        break;
    case 1:
        Unpack(art.leftTiles, HLV_VRAM_BASE + GetBackgroundTileDataOffset(0));
        Decompress(HlvPtr<const void>(art.leftMap), Work(0));
        break;
    case 2:
        Unpack(art.rightTiles, HLV_VRAM_BASE + GetBackgroundTileDataOffset(0) + 0x2000);
        Decompress(HlvPtr<const void>(art.rightMap), Work(0x800));
        break;
    case 3:
        Unpack(art.figureTiles, HLV_VRAM_BASE + 0x4000);
        Decompress(HlvPtr<const void>(art.figureMap), Work(0x1000));
        CopyToPalOpAnim(HlvPtr<const void>(art.palette), 0, 11 * 32);
        break;
    case 4:
        Unpack(art.blur3Tiles, HLV_VRAM_BASE + 0x8000);
        Unpack(art.blur3Map, kBlurMapA);
        break;
    case 5: {
        Unpack(art.blur2Tiles, HLV_VRAM_BASE + 0xA000);
        Unpack(art.blur2Map, kBlurMapB);
        u16* map = HlvPtr<u16>(kBlurMapB);
        // Blur 2's tiles lie 0x2000 bytes above the base BG2 uses for the blurs, so its entries
        // move up by 0x100 tiles.
        for (int i = 0; i < 640; i++) map[i] = (u16)(map[i] + 0x100);
        break;
    }
    default: {
        if (!s.liressa) {
            for (int i = 1; i < 16; i++) gPaletteBuffer[16 * 15 + i] = 0;
            EnablePaletteSync();
        }
        u16* silhouette = Work(0x1800);
        const u16* figure = Work(0x1000);
        u16* vram = HlvPtr<u16>(HLV_VRAM_BASE + 0xF000);
        for (int i = 0; i < 640; i++) {
            // Bank 15, whose visible colours were made black for the first scene, turns the figure
            // into a silhouette with unchanged shapes. This copy goes straight to the map that
            // OpAnimHBlank1 shows above the split.
            silhouette[i] = (u16)((figure[i] & 0x0FFF) | 0xF000);
            vram[i] = silhouette[i];
        }
        ShowLayers(kBg1 | kBg2 | kBg3 | kObj);
        op->frontPos = op->backPos = 0;
        gOpAnimSt.splitX = (s16)(s.liressa ? 240 : 0);
        gOpAnimSt.splitY = 0;
        gOpAnimSt.shadowY = 160;
        // The new backdrop reaches palette entry 0 only with the next CopyToPalOpAnim, such as the
        // one in the background's emergence.
        if (!s.liressa) gOpAnimSt.backdrop = 0;
        SetBackgroundTileDataOffset(2, 0x8000);
        EndStep(proc);
        return;
    }
    }
    op->stepFrame++;
}

static void FlyIn(Proc* proc, const LordScene& s) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    BG_EnableSyncByMask(kBg0 | kBg1 | kBg2);
    if (f <= 16) {
        int a = Interpolate(INTERPOLATE_RSQUARE, 0, s.figureTo, f, 16);
        int from = op->frontPos;
        if (f == 0) op->frontSrc = HlvPtr<const u16>(kBlurMapA);
        // A from of 0 makes the streaming rewrite all columns shown so far; otherwise the old
        // blur's entries would stay in the ring beside the new ones.
        if (f == 12) op->frontSrc = HlvPtr<const u16>(kBlurMapB), from = 0;
        // Blur 1 takes over blur 3's tile area, which is free because frame 12 moved every column
        // to blur 2. Its map follows a frame later, into the buffer blur 2 does not use.
        if (f == 13) Unpack(s.art->blur1Tiles, HLV_VRAM_BASE + 0x8000);
        if (f == 14) {
            Unpack(s.art->blur1Map, kBlurMapA);
            op->frontSrc = HlvPtr<const u16>(kBlurMapA);
            from = 0;
        }
        if (f == 16) {
            op->frontSrc = Work(0x1000);
            from = 0;
            // The sharp figure's entries count from 0x4000, so the tile base must change on the
            // same frame as the source.
            SetBackgroundTileDataOffset(2, 0x4000);
            if (!s.liressa) Proc_Start(ProcScr_OpAnimMergeBG, proc);
        }
        StreamFigure(s, a, from, op->frontSrc, 0);
        op->frontPos = (s16)a;
    }
    if (f >= 5 && f <= 21) {
        int e = Interpolate(INTERPOLATE_RSQUARE, 0, s.closeUpTo, f - 5, 16);
        StreamCloseUp(s, e, op->backPos, 1, 1);
        op->backPos = (s16)e;
        if (f == 21) {
            // The silhouette on BG1 has arrived; a previous position of 0 puts the whole close-up
            // into BG0 in colour at the same place.
            StreamCloseUp(s, e, 0, 0, 0);
            EndStep(proc);
            return;
        }
    }
    op->stepFrame++;
}

static void SetupSplitWindow(const LordScene& s) {
    SetPrimaryHBlankHandler(OpAnimHBlank1);
    gLCDControlBuffer.dispcnt |= 0x2000;
    if (!s.liressa) {
        gLCDControlBuffer.winInOut[0] = 0x3F;
        // Outside the window the mask lacks bit 0, so BG0, the coloured close-up, is kept to the
        // area the window has swept. Liressa's scene sets only the window's edges and relies on
        // these masks.
        gLCDControlBuffer.winInOut[2] = 0x3E;
        SetWin0(0, gOpAnimSt.splitX);
    } else {
        SetWin0(gOpAnimSt.splitX, 240);
    }
    SetBackgroundMapDataOffset(2, 0xF000);
    SetBlendTargetA(0, 1, 1, 0, 0);
}

static int LineX(const LordScene& s, int x) {
    return s.liressa ? (x > s.lineX ? x : s.lineX) : (x < s.lineX ? x : s.lineX);
}

static void AdvanceSplitLine(Proc* proc, const LordScene& s) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    gOpAnimSt.splitX = (s16)Interpolate(INTERPOLATE_RSQUARE, s.liressa ? 240 : 0, s.liressa ? 0 : 240, f, 16);
    gOpAnimSt.splitY = (s16)Interpolate(INTERPOLATE_RSQUARE, 0, 160, f, 16);
    if (s.liressa) SetWin0(gOpAnimSt.splitX, 240);
    else SetWin0(0, gOpAnimSt.splitX);
    // Both lines stop before the split itself does. For Tavrem splitX runs on to 240 while the
    // 8-pixel line rests at 232, and splitY runs to 160 while the horizontal line rests at 136.
    OpAnimDrawSplitLine(LineX(s, gOpAnimSt.splitX), gOpAnimSt.splitY < 136 ? gOpAnimSt.splitY : 136);
    if (f >= 16) {
        // With the split past the bottom, BG2 needs no more map changes during a frame, so the
        // second handler only has to switch the blending for the name band.
        SetPrimaryHBlankHandler(OpAnimHBlank2);
        EndStep(proc);
        return;
    }
    op->stepFrame++;
}

static void MergeShadow(Proc* proc, const LordScene& s) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    gOpAnimSt.shadowY = (s16)Interpolate(INTERPOLATE_RSQUARE, 160, 120, f, 16);
    OpAnimDrawSplitLine(s.lineX, 136);
    if (f >= 15) PutName(s, s.nameFirstTile);
    if (f >= 16) {
        EndStep(proc);
        return;
    }
    op->stepFrame++;
}

static void DisplayName(Proc* proc, const LordScene& s) {
    OpAnimProc* op = Op(proc);
    OpAnimDrawSplitLine(s.lineX, 136);
    PutName(s, s.nameTile);
    // The scrolling background that follows is drawn ahead, a third a frame.
    static const int kPreDrawRows[] = {0, 8, 16, 22};
    // The limit of 2 also keeps stepFrame + 1 inside the four-entry table; the last frame draws
    // rows 16-21.
    if (s.liressa && op->stepFrame <= 2)
        for (int row = kPreDrawRows[op->stepFrame]; row < kPreDrawRows[op->stepFrame + 1]; row++)
            OpAnim1_UpdateScrollOneLine(row);
    if (op->stepFrame >= 56) {
        // Exit interpolates from these fixed starts, while frontPos and backPos go on moving as
        // the streaming's previous positions.
        op->savedFront = op->frontPos;
        op->savedBack = op->backPos;
        ShowLayers(kBg0 | kBg2 | kBg3 | kObj);
        u16* map = BG_GetMapBuffer(2);
        // The figure's buffer changes to bank 15 so that the columns already shown match those
        // Exit streams in as shadow.
        for (int i = 0; i < 640; i++) map[i] = (u16)((map[i] & 0x0FFF) | 0xF000);
        BG_EnableSync(2);
        EndStep(proc);
        return;
    }
    op->stepFrame++;
}

static void Exit(Proc* proc, const LordScene& s) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    BG_EnableSyncByMask(kBg0 | kBg2);
    if (f <= 1) PutName(s, s.nameFirstTile);
    if (f <= 16) {
        gOpAnimSt.shadowY = (s16)Interpolate(INTERPOLATE_SQUARE, 120, 160, f, 16);
        int x = Interpolate(INTERPOLATE_SQUARE, s.lineX, s.liressa ? 0 : 256, f, 16);
        OpAnimDrawSplitLine(x, gOpAnimSt.shadowY + 16);
        // The handler rewrites the blend register during each frame, so it has to be off before
        // the blend targets change at frame 28.
        if (f == 16) SetPrimaryHBlankHandler(nullptr);
    }
    if (f >= 4 && f <= 28) {
        int c = Interpolate(INTERPOLATE_SQUARE, op->savedFront, s.figureExit, f - 4, 24);
        // The figure has only one half, so columns from 32 on are cleared. Tavrem's end of 368
        // reaches column 46, which wipes the figure behind its trailing edge.
        StreamFigure(s, c, op->frontPos, Work(0x1000), 1);
        op->frontPos = (s16)c;
    }
    if (f >= 11) {
        int e = Interpolate(INTERPOLATE_SQUARE, op->savedBack, s.closeUpExit, f - 11, 24);
        StreamCloseUp(s, e, op->backPos, 0, 0);
        op->backPos = (s16)e;
    }
    if (f == 28) {
        // The figure has finished leaving, so the blend can turn to the close-up alone, which
        // fades into BG3 while it still moves. Its weight is 14 at frame 28 and 0 at frame 35.
        SetBlendTargetA(1, 0, 0, 0, 0);
        SetBlendTargetB(0, 0, 0, 1, 0);
    }
    if (f >= 28) {
        int eva = Interpolate(INTERPOLATE_LINEAR, 16, 0, f - 27, 8);
        SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    }
    if (f >= 35) {
        if (s.liressa) SetPrimaryHBlankHandler(nullptr);
        EndStep(proc);
        return;
    }
    op->stepFrame++;
}

void OpAnimPreparefxTavrem(Proc* proc) { Prepare(proc, kTavrem); }
void OpAnimTavremfxFlyIn(Proc* proc) { FlyIn(proc, kTavrem); }
void OpAnimTavremSetupSplitWindow(Proc*) { SetupSplitWindow(kTavrem); }
void OpAnim1AdvanceSplitLine(Proc* proc) { AdvanceSplitLine(proc, kTavrem); }
void OpAnimTavremMergeShadow(Proc* proc) { MergeShadow(proc, kTavrem); }
void OpAnimTavremDisplayName(Proc* proc) { DisplayName(proc, kTavrem); }
void OpAnimTavremExit(Proc* proc) { Exit(proc, kTavrem); }
void OpAnimPreparefxLiressa(Proc* proc) { Prepare(proc, kLiressa); }
void OpAnimLiressafxFlyIn(Proc* proc) { FlyIn(proc, kLiressa); }
void OpAnimLiressaSetupSplitWindow(Proc*) { SetupSplitWindow(kLiressa); }
void OpAnimLiressaAdvanceSplitLine(Proc* proc) { AdvanceSplitLine(proc, kLiressa); }
void OpAnimLiressaMergeShadow(Proc* proc) { MergeShadow(proc, kLiressa); }
void OpAnimLiressaDisplayName(Proc* proc) { DisplayName(proc, kLiressa); }
void OpAnimLiressaExit(Proc* proc) { Exit(proc, kLiressa); }

void OpAnimFadeToBlack(Proc* proc) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    if (f == 0) {
        ShowLayers(kBg3 | kObj);
        SetBlendTargetA(1, 1, 1, 1, 1);
    }
    // Darkening rises by 2 a frame and is complete at 16 on frame 8. With all layers as targets,
    // the background and the sprites darken together.
    SetBlendConfig(BLEND_DARKEN, 0, 0, Interpolate(INTERPOLATE_LINEAR, 0, 16, f, 8));
    if (f >= 8) {
        EndStep(proc);
        return;
    }
    op->stepFrame++;
}

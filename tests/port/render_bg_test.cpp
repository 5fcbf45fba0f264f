// Background layers: text BG maps and tiles, the layer mask, modes, the affine BG2.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/port/render_scene.h"

using namespace render_scene;

namespace {

// The grey backdrop is palette entry 0, so a grey pixel means that no layer covered it.
class RenderBgTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMachine();
        StartRenderer();
        Pltt()[0] = kGrey;
    }
    // A variable set by setenv outlives its test and would reach the next RenderInit.
    void TearDown() override { unsetenv("MV8PC_RENDER_LAYERS"); }
};

// Drawing only what a window mask shows: every shown pixel is the one a full draw gives,
// at every fine scroll (where tiles straddle the 8-pixel chunks) and for the affine BG2;
// a BG the mask hides on the whole line is not drawn and is marked off.
TEST_F(RenderBgTest, DrawingOnlyWhatTheWindowsShowKeepsEveryShownPixel) {
    BuildAffineScene();
    struct Span {
        int from, to;
    };
    // Spans are half open, as {7, 9} shows pixels 7 and 8. They cover a single pixel, a span
    // across a tile boundary, whole chunks with the right screen edge, and the full line.
    const std::vector<Span> spans[] = {{{0, 1}}, {{7, 9}, {100, 101}}, {{8, 16}, {231, 240}}, {{0, 240}}};
    for (u16 dispcnt : {(u16)0x7F40, (u16)0x7741}) {   // mode 0, and mode 1 with the affine BG2
        for (int hofs = 0; hofs < 8; hofs++) {
            for (const std::vector<Span>& shown : spans) {
                u8 mask[kRenderWidth] = {};
                for (const Span& sp : shown)
                    for (int x = sp.from; x < sp.to; x++) mask[x] = 0x07;   // BG0-BG2 shown, BG3 hidden
                // The scroll registers of neighbouring BGs are four bytes apart, with the vertical
                // one between. Adding 8 * k starts each BG on another tile column at the same fine
                // scroll.
                for (int k = 0; k < 4; k++) Reg16(REG_ADDR_BG0HOFS + 4 * k, (u16)(8 * k + hofs));
                Reg16(REG_ADDR_DISPCNT, dispcnt);
                RenderRegs regs;
                RenderSnapshotRegs(&regs);
                static RenderLayers full, part;
                RenderBgBeginFrame();
                RenderBgLine(3, &regs, &full);
                // Each of the two draws begins a frame of its own, so the second starts from the
                // same state as the first, the affine reference point included.
                RenderBgBeginFrame();
                RenderBgLine(3, &regs, &part, mask);
                for (int k = 0; k < 3; k++) {
                    EXPECT_EQ(part.enabled[k], full.enabled[k]);
                    // Pixels the mask hides are not compared: the partial draw owes them no value.
                    for (int x = 0; x < kRenderWidth; x++)
                        if (mask[x])
                            ASSERT_EQ(part.px[k][x], full.px[k][x])
                                << "DISPCNT 0x" << std::hex << dispcnt << std::dec << ", BG" << k << ", scroll " << hofs
                                << ", x " << x;
                }
                EXPECT_EQ(part.enabled[3], 0) << "BG3 is hidden on the whole line";
            }
        }
    }
}

TEST_F(RenderBgTest, A512x512MapScrolledTo500WrapsIntoTheTopLeftBlock) {
    Pltt()[1] = kRed;
    Pltt()[2] = kGreen;
    SolidTile4(BgTile(0, 1), 1);
    SolidTile4(BgTile(0, 2), 2);
    // Blocks 8 (top left) .. 11 (bottom right).
    MapEntry(8, 0, 0, 1);
    MapEntry(11, 31, 31, 2);
    // Size 3 in the top two bits is 512 x 512, laid out as blocks 8 and 9 above 10 and 11. Screen
    // pixel 4 reads map pixel 504, which is column 63, or column 31 of a right-hand block.
    Reg16(REG_ADDR_BG0CNT, 0xC000 | (8 << 8));
    Reg16(REG_ADDR_BG0HOFS, 500);
    Reg16(REG_ADDR_BG0VOFS, 500);
    Reg16(REG_ADDR_DISPCNT, 0x0100);
    RenderOneFrame();
    EXPECT_EQ(Pixel(4, 4), kGreen);    // map pixel (504, 504): last tile of the bottom-right block
    EXPECT_EQ(Pixel(11, 11), kGreen);
    EXPECT_EQ(Pixel(12, 12), kRed);    // map pixel (0, 0) after the wrap
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 20), kGrey);
    EXPECT_EQ(Pixel(12, 4), kGrey);    // map (0, 504): bottom-left block, empty
}

TEST_F(RenderBgTest, ScreenSizesArrangeTheBlocks) {
    struct Case {
        u16 size;
        int block;      // block holding map tile (32, 32) or its wrapped place
        int col, row;
    };
    // Map pixel (256, 256) in each size: 256x256 wraps to block 0 (0,0); 512x256 is block 1
    // row 0 (y wraps); 256x512 is block 1 (x wraps); 512x512 is block 3.
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 3, 0, 0}};
    for (const Case& c : cases) {
        // Clearing the machine removes the map entry of the previous size, which could otherwise
        // show blue for the wrong block. It takes the palette with it, so both colours are set
        // again.
        ClearMachine();
        Pltt()[0] = kGrey;
        Pltt()[1] = kBlue;
        SolidTile4(BgTile(0, 1), 1);
        MapEntry(8 + c.block, c.col, c.row, 1);
        Reg16(REG_ADDR_BG0CNT, (u16)(c.size << 14 | 8 << 8));
        Reg16(REG_ADDR_BG0HOFS, 256);
        Reg16(REG_ADDR_BG0VOFS, 256);
        Reg16(REG_ADDR_DISPCNT, 0x0100);
        RenderOneFrame();
        EXPECT_EQ(Pixel(0, 0), kBlue) << "size " << c.size;
        EXPECT_EQ(Pixel(8, 0), kGrey) << "size " << c.size;
    }
}

TEST_F(RenderBgTest, FlippedTilesMirrorTheirColumnsAndRows) {
    // Entry v holds the colour v, so a pixel read back is the tile's colour index itself.
    for (int v = 1; v < 16; v++) Pltt()[v] = (u16)v;
    // Row 0 holds 1..8 left to right, row 7 is all 15, the rest 14.
    Tile4(BgTile(0, 1), [](int c, int r) { return r == 0 ? 1 + c : r == 7 ? 15 : 14; });
    struct Case {
        u16 flips;
        u16 topLeft, topRight, bottomLeft;
    };
    // Vertical flipping brings row 7 to the top, so both top corners read 15, and row 0 to the
    // bottom. There the left pixel is column 0, value 1, or with both flips column 7, value 8.
    const Case cases[] = {
        {0x000, 1, 8, 15},
        {0x400, 8, 1, 15},   // horizontal: column 7 first
        {0x800, 15, 15, 1},
        {0xC00, 15, 15, 8},
    };
    for (const Case& c : cases) {
        MapEntry(8, 0, 0, (u16)(1 | c.flips));
        Reg16(REG_ADDR_BG0CNT, 8 << 8);
        Reg16(REG_ADDR_DISPCNT, 0x0100);
        RenderOneFrame();
        EXPECT_EQ(Pixel(0, 0), c.topLeft) << "flips " << c.flips;
        EXPECT_EQ(Pixel(7, 0), c.topRight) << "flips " << c.flips;
        EXPECT_EQ(Pixel(0, 7), c.bottomLeft) << "flips " << c.flips;
    }
}

TEST_F(RenderBgTest, PaletteBankAndTransparentZeroShowTheBackdrop) {
    Pltt()[0x31] = kRed;
    Tile4(BgTile(1, 5), [](int c, int) { return c & 1; });
    // The top four bits pick palette bank 3, so index 1 reads entry 0x31. Index 0 is transparent
    // in whichever bank, and the even columns show the backdrop.
    MapEntry(4, 0, 0, (u16)(0x3000 | 5));
    Reg16(REG_ADDR_BG1CNT, 4 << 8 | 1 << 2);
    Reg16(REG_ADDR_DISPCNT, 0x0200);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kGrey);
    EXPECT_EQ(Pixel(1, 0), kRed);
}

TEST_F(RenderBgTest, LayerMaskFromTheEnvironmentDrawsOnlyBg0) {
    setenv("MV8PC_RENDER_LAYERS", "0x1", 1);
    testing::internal::CaptureStdout();
    // SetUp has already started the renderer, so it is initialised again here to take in the
    // variable.
    RenderInit();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[render] MV8PC_RENDER_LAYERS: drawing BG mask 0x1 only\n"), std::string::npos);
    EXPECT_EQ(RenderGetLayerMask(), 1u);

    Pltt()[1] = kRed;
    Pltt()[2] = kGreen;
    SolidTile4(BgTile(0, 1), 1);
    SolidTile4(BgTile(0, 2), 2);
    MapEntry(8, 0, 0, 1);     // BG0: tile (0, 0)
    MapEntry(9, 1, 0, 2);     // BG1: tile (1, 0)
    Reg16(REG_ADDR_BG0CNT, 8 << 8);
    Reg16(REG_ADDR_BG1CNT, 9 << 8);
    Reg16(REG_ADDR_DISPCNT, 0x0300);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(8, 0), kGrey);

    // Only the four BG bits are kept: 0x12 becomes 2, which is BG1. The registers stay as they
    // were, so the changed picture comes from the mask alone.
    RenderSetLayerMask(0x12);
    EXPECT_EQ(RenderGetLayerMask(), 2u);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kGrey);
    EXPECT_EQ(Pixel(8, 0), kGreen);
}

TEST_F(RenderBgTest, LayerMaskThatIsNotANumberKeepsEveryBg) {
    setenv("MV8PC_RENDER_LAYERS", "bg0", 1);
    testing::internal::CaptureStdout();
    RenderInit();
    const std::string log = testing::internal::GetCapturedStdout();
    // 15 has one bit for each of the four BGs, so a bad value hides nothing.
    EXPECT_EQ(RenderGetLayerMask(), 15u);
    EXPECT_NE(log.find("MV8PC_RENDER_LAYERS=bg0 is not a number"), std::string::npos);
}

TEST_F(RenderBgTest, ModeTwoShowsSpritesOverTheBackdropWithOneLogLine) {
    Pltt()[1] = kRed;
    Pltt()[0x101] = kBlue;
    SolidTile4(BgTile(0, 1), 1);
    // BG2 gets map and tile data and is switched on in DISPCNT, so the grey at (0, 0) shows that
    // the mode kept it from being drawn and not that it was empty.
    for (int c = 0; c < 32; c++) MapEntry(8, c, 0, 1);
    Reg16(REG_ADDR_BG2CNT, 8 << 8);
    SolidTile4(ObjTile(1), 1);
    SetSprite(0, 0, 16, 1);
    Reg16(REG_ADDR_DISPCNT, 0x1402);
    testing::internal::CaptureStdout();
    RenderOneFrame();
    RenderOneFrame();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Pixel(0, 0), kGrey);
    EXPECT_EQ(Pixel(16, 0), kBlue);
    // Every line adds a hit, 160 lines in two frames, while the message itself is printed a single
    // time.
    EXPECT_EQ(RenderLogHits(RENDER_LOG_MODE), 320u);
    size_t count = 0;
    // Each search starts one character after the last match, so every occurrence is counted.
    for (size_t at = log.find("(logged once)"); at != std::string::npos; at = log.find("(logged once)", at + 1)) count++;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(log.find("[render] DISPCNT mode 2 at line 0: no BGs drawn (logged once)\n"), std::string::npos);
}

// Affine tiles are 64 bytes, one per pixel, and the map is one byte per tile with 16 to a row at
// this size, so map[16] is the tile below map[0]. Scales are in 1/256, making 0x100 one map pixel
// per screen pixel. extraCnt adds control bits such as the wrap flag 0x2000.
class RenderAffineTest : public RenderBgTest {
protected:
    // Mode 1, BG2 128 x 128 at identity scale; tile 1 red at map (0, 0), tile 2 green at (0, 1).
    void SetUpScene(u16 extraCnt) {
        Pltt()[1] = kRed;
        Pltt()[2] = kGreen;
        u8* tiles = Vram();
        memset(tiles + 64, 1, 64);
        memset(tiles + 128, 2, 64);
        u8* map = Vram() + 8 * 0x800;
        map[0] = 1;
        map[16] = 2;
        Reg16(REG_ADDR_BG2CNT, (u16)(8 << 8 | extraCnt));
        Reg16(REG_ADDR_BG2PA, 0x100);
        Reg16(REG_ADDR_BG2PD, 0x100);
        Reg16(REG_ADDR_DISPCNT, 0x0401);
    }
};

TEST_F(RenderAffineTest, WithoutWrapTheBackdropShowsOutsideTheSquare) {
    SetUpScene(0);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(0, 8), kGreen);   // the reference point stepped by PD each line
    // This pixel is inside the map, where the empty tile 0 is transparent; the two after it are
    // outside the 128 pixels.
    EXPECT_EQ(Pixel(8, 0), kGrey);
    EXPECT_EQ(Pixel(128, 0), kGrey);
    EXPECT_EQ(Pixel(0, 128), kGrey);
}

TEST_F(RenderAffineTest, WithWrapTheSquareRepeats) {
    SetUpScene(0x2000);
    RenderOneFrame();
    EXPECT_EQ(Pixel(128, 0), kRed);
    // Wraps at 128 in both directions: (130, 136) reads map pixel (2, 8), which is in tile 2.
    EXPECT_EQ(Pixel(130, 136), kGreen);
}

TEST_F(RenderAffineTest, ScaledAndMovedReferencePoint) {
    SetUpScene(0);
    Reg16(REG_ADDR_BG2PA, 0x80);            // half-size steps: 16 screen pixels per tile
    Reg32(REG_ADDR_BG2X, (u32)(-4 << 8));   // starts 4 pixels left of the map
    RenderOneFrame();
    // Screen x reads map position -4 + x / 2: 7 gives -0.5, outside the map, 8 gives 0, 23 gives
    // 7.5, the last of the red tile, and 24 gives 8, an empty tile.
    EXPECT_EQ(Pixel(7, 0), kGrey);
    EXPECT_EQ(Pixel(8, 0), kRed);
    EXPECT_EQ(Pixel(23, 0), kRed);
    EXPECT_EQ(Pixel(24, 0), kGrey);
    s32 x = 0, y = 0;
    RenderAffineGetRef(&x, &y);
    EXPECT_EQ(x, -4 << 8);
    // After 160 lines with PD at 1.0 the reference point has moved down by 160 map pixels; x has
    // not moved, as the step per line in x is zero.
    EXPECT_EQ(y, 160 << 8);
}

TEST_F(RenderBgTest, EightBppTextTileUsesTheWholePalette) {
    Pltt()[0x42] = kBlue;
    // At 8 bits per pixel a tile takes 64 bytes and its value indexes all 256 entries, so 0x42
    // needs no palette bank.
    memset(Vram() + 64 * 3, 0x42, 64);
    MapEntry(8, 0, 0, 3);
    Reg16(REG_ADDR_BG0CNT, 8 << 8 | 0x80);
    Reg16(REG_ADDR_DISPCNT, 0x0100);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(8, 0), kGrey);
    EXPECT_EQ(RenderLogHits(RENDER_LOG_TEXT_8BPP), 160u);
}

TEST_F(RenderBgTest, TilePastBgVramIsTransparent) {
    Pltt()[1] = kRed;
    // Char base 48 KiB: tile 600 would start at 48 KiB + 19,200 bytes, past 64 KiB.
    SolidTile4(BgTile(3, 600), 1);
    MapEntry(8, 0, 0, 600);
    Reg16(REG_ADDR_BG0CNT, 8 << 8 | 3 << 2);
    Reg16(REG_ADDR_DISPCNT, 0x0100);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kGrey);
    EXPECT_GT(RenderLogHits(RENDER_LOG_TILE_PAST_VRAM), 0u);
}

TEST_F(RenderBgTest, MidFrameDispcntChangeIsLoggedOnce) {
    Reg16(REG_ADDR_DISPCNT, 0x0100);
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) {
        Reg16(REG_ADDR_DISPCNT, line < 80 ? 0x0100 : 0x0300);
        RenderLine(line);
    }
    RenderEndFrame();
    EXPECT_EQ(RenderLogHits(RENDER_LOG_DISPCNT_CHANGED), 1u);
    // Silencing a message also sets its count back to zero.
    RenderLogSilence(RENDER_LOG_DISPCNT_CHANGED);
    EXPECT_EQ(RenderLogHits(RENDER_LOG_DISPCNT_CHANGED), 0u);
}

// ---- The mHLV-style cut at window segments ----

class RenderMhlvCutTest : public RenderBgTest {
protected:
    // Palette entry v is the colour v; tile 1 has the columns 1..8 in every row; the map row
    // is tile 1 with `flags` throughout, so a flipped tile reads 8..1.
    void Scene(u16 flags) {
        for (int v = 1; v < 16; v++) Pltt()[v] = (u16)v;
        Tile4(BgTile(0, 1), [](int c, int) { return c + 1; });
        for (int col = 0; col < 32; col++) MapEntry(8, col, 0, (u16)(1 | flags));
    }
    // Both the variable and the global switch outlive a test. This replaces the base class's
    // TearDown, which therefore has to be called here.
    void TearDown() override {
        unsetenv("MV8PC_MHLV_BGCLIP");
        gRenderMhlvBgClip = 0;
        RenderBgTest::TearDown();
    }
};

// Pixels as hex digits, "." for transparent.
std::string Digits(const u16* px, int from, int count) {
    std::string s;
    for (int x = from; x < from + count; x++) s += px[x] == kRenderTransparent ? '.' : "0123456789ABCDEF"[px[x] & 15];
    return s;
}

// The line is split where a window starts or ends. If a segment that shows the BG ends inside a
// flipped tile, that tile's columns are counted back from the end: cut at x = 4, pixels 0 to 3
// read 4321 where the whole tile would give 8765. Pixels from 4 on belong to the next segment and
// stay as they were.
TEST_F(RenderMhlvCutTest, FlippedTilesCutBySegmentEndsCountTheirColumnsFromThatEnd) {
    struct Case {
        // WIN0H and WIN1H hold the left edge in the high byte and the right edge, not included, in
        // the low one; the vertical pair works the same way. A null pixels string asks for the
        // same line as with the cut off.
        const char* what;
        u32 clip;
        u16 flags, bgcnt, dispcnt, win0h, win1h, win0v, winin, winout, hofs;
        int from;
        const char* pixels;   // 16 pixels of BG0 from x = from
    };
    const u16 bg = 8 << 8, rows = 160;   // screen block 8; window rows 0..159
    // With WIN0 ending at 10 and WIN1 at 12, WIN0 decides up to 10 and hides BG0, so just pixels
    // 10 and 11 form a cut segment and read 21. In the scrolled case the last tile starts at x =
    // 236 and the screen ends at 240, so its four visible pixels read 4321 where 8765 would stand.
    const Case cases[] = {
        {"the cut off", 0, 0x400, bg, 0x2100, 4, 0, rows, 1, 1, 0, 0, "8765432187654321"},
        {"no window on", 1, 0x400, bg, 0x0100, 4, 0, rows, 1, 1, 0, 0, "8765432187654321"},
        {"WIN0 ends inside the first tile", 1, 0x400, bg, 0x2100, 4, 0, rows, 1, 1, 0, 0, "4321432187654321"},
        {"tiles not flipped", 1, 0x000, bg, 0x2100, 4, 0, rows, 1, 1, 0, 0, "1234567812345678"},
        {"an 8 bpp BG", 1, 0x400, bg | 0x80, 0x2100, 4, 0, rows, 1, 1, 0, 0, nullptr},
        {"a BG with mosaic", 1, 0x400, bg | 0x40, 0x2100, 4, 0, rows, 1, 1, 0, 0, "8765432187654321"},
        {"the BG off in the window's segment", 1, 0x400, bg, 0x2100, 4, 0, rows, 0, 1, 0, 0, "8765432187654321"},
        {"the OBJ window's bits turn it on", 1, 0x400, bg, 0xA100, 4, 0, rows, 0, 0x100, 0, 0, "4321432187654321"},
        {"a segment inside one tile", 1, 0x400, bg, 0x2100, 2 << 8 | 6, 0, rows, 1, 0, 0, 0, "8743212187654321"},
        {"WIN0 over WIN1", 1, 0x400, bg, 0x6100, 10, 12, rows, 0x100, 0, 0, 0, "8765432187214321"},
        {"a segment across tiles: redrawn from the cut tile's edge", 1, 0x400, bg, 0x4100, 0, 4 << 8 | 12, rows,
         0x100, 0, 0, 0, "8765432143214321"},
        {"a window whose left is past its right", 1, 0x400, bg, 0x2100, 236 << 8 | 4, 0, rows, 1, 0, 0, 0,
         "4321432187654321"},
        {"the line above the window's rows", 1, 0x400, bg, 0x2100, 4, 0, 8 << 8 | 16, 1, 1, 0, 0, "8765432187654321"},
        {"scrolled: the screen's edge cuts the last tile", 1, 0x400, bg, 0x2100, 240, 0, rows, 1, 0, 4, 224,
         "4321876543214321"},
    };
    for (const Case& c : cases) {
        // Each case may use other flip flags, so the map is cleared and built anew.
        ClearMachine();
        Scene(c.flags);
        // An 8 bpp BG reads tile 1 as 64 bytes: the same picture drawn with or without the cut.
        RenderLayers plain;
        // The pass with the switch at 0 saves the ordinary line, which the cases without a string
        // are measured against.
        for (u32 clip : {0u, c.clip}) {
            Reg16(REG_ADDR_BG0CNT, c.bgcnt);
            Reg16(REG_ADDR_BG0HOFS, c.hofs);
            Reg16(REG_ADDR_DISPCNT, c.dispcnt);
            Reg16(REG_ADDR_WIN0H, c.win0h);
            Reg16(REG_ADDR_WIN1H, c.win1h);
            Reg16(REG_ADDR_WIN0V, c.win0v);
            Reg16(REG_ADDR_WIN1V, rows);
            Reg16(REG_ADDR_WININ, c.winin);
            Reg16(REG_ADDR_WINOUT, c.winout);
            RenderRegs regs;
            RenderSnapshotRegs(&regs);
            // The switch is set directly here; the next test covers the way through the
            // environment and RenderInit.
            gRenderMhlvBgClip = clip;
            RenderLayers layers;
            RenderBgBeginFrame();
            RenderBgLine(0, &regs, &layers);
            if (clip == 0) {
                plain = layers;
                continue;
            }
            if (c.pixels) EXPECT_EQ(Digits(layers.px[0], c.from, 16), c.pixels) << c.what;
            else EXPECT_EQ(Digits(layers.px[0], 0, 240), Digits(plain.px[0], 0, 240)) << c.what;
        }
    }
}

TEST_F(RenderMhlvCutTest, TheSwitchCutsTheComposedPicture) {
    Scene(0x400);
    Reg16(REG_ADDR_BG0CNT, 8 << 8);
    Reg16(REG_ADDR_DISPCNT, 0x2100);
    // Left edge 0 and right edge 4, on rows 0 to 159. BG0 shows both inside and outside, so the
    // window hides nothing and changes the picture only by cutting the tile at x = 4.
    Reg16(REG_ADDR_WIN0H, 4);
    Reg16(REG_ADDR_WIN0V, 160);
    Reg16(REG_ADDR_WININ, 1);
    Reg16(REG_ADDR_WINOUT, 1);
    setenv("MV8PC_MHLV_BGCLIP", "1", 1);
    testing::internal::CaptureStdout();
    RenderInit();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("text BGs cut at window segments as mHLV does"), std::string::npos) << log;
    RenderOneFrame();
    EXPECT_EQ(Digits(gRenderFrame555, 0, 16), "4321432187654321");
    // The frame is 240 pixels wide, so this is the second row. Tile 1 has the same columns in
    // every row, so the digits must repeat.
    EXPECT_EQ(Digits(gRenderFrame555 + 240, 0, 16), "4321432187654321");   // every line
}

}  // namespace

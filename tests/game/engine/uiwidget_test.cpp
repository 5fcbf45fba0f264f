/*
 * Checks the interface drawing by calling a routine, or by walking process tree 3 once per frame,
 * and then reading back what it left in the tilemap and palette buffers, the sprite pool, video
 * memory or the rendered picture. These buffers are globals shared by all the tests, so each
 * fixture resets the ones it depends on before a test body runs. Within a body the order of calls
 * matters, because the hand, the arrows, the mural and the fade carry state from one frame to the
 * next. Expected tilemap cells are written as whole 16-bit entries: palette bank in bits 12-15,
 * flips in 10-11, tile number in 0-9.
 */
#include "game/engine/uiwidget.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_widgets.h"

namespace {

// Fixture for the widgets that need neither text nor sound. Sprites are read straight from the
// pool, so an index into it means something only when counted from the latest ClearSprites.
class UiWidgetTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        memset(&gPlaySt, 0, sizeof(gPlaySt));
        memset(&gBmSt, 0, sizeof(gBmSt));
        memset(&gLCDControlBuffer, 0, sizeof(gLCDControlBuffer));
        memset(gPaletteBuffer, 0, sizeof(gPaletteBuffer));
        BG_Fill(gBG0TilemapBuffer, 0);
        BG_Fill(gBG1TilemapBuffer, 0);
        ClearSprites();
        gGameClock = 100;
        // The last hand draw is placed far from clock 100, so a test's first hand draw doesn't
        // count as following the previous frame and doesn't glide from a position an earlier test
        // left behind.
        sPrevHandClockFrame = -10;
    }
    // One frame for the procs in tree 3. The game clock isn't advanced here, so a test that
    // depends on it sets it itself.
    static void Walk() { Proc_Run(gProcTreeRootArray[3]); }
    // The n-th sprite put since the last ClearSprites.
    static const SpriteNode& Sprite(int n) { return sSpritePool[n]; }
    static int SpriteCount() { return (int)(gSpriteAllocIt - sSpritePool); }
};

TEST_F(UiWidgetTest, FrameUsesTheModelsCornersEdgesAndRepeatedInterior) {
    u16 map[32 * 32] = {};
    // The arguments are column 2, row 1, width 5, height 4, and a tile base of 0x20 that is added
    // to each cell. The top-left corner, 0x1001 in the table, is thus stored as 0x1021 at index 1
    // * 32 + 2.
    DrawUiFrame(map, 2, 1, 5, 4, 0x20, 0);
    // Style 0, 5 x 4: top edge, first interior row, a repeated interior row, bottom edge.
    const u16 expect[4][5] = {
        {0x1001, 0x1002, 0x1003, 0x1003, 0x1005},
        {0x1007, 0x1008, 0x1009, 0x1009, 0x100A},
        {0x1006, 0x1009, 0x1009, 0x1009, 0x100A},
        {0x101A, 0x101B, 0x101B, 0x101B, 0x1021},
    };
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 5; c++)
            EXPECT_EQ(map[(1 + r) * 32 + 2 + c], expect[r][c] + 0x20) << "row " << r << " column " << c;
    EXPECT_EQ(map[1 * 32 + 1], 0) << "nothing left of the frame";
    EXPECT_EQ(map[1 * 32 + 7], 0) << "nothing right of the frame";
    EXPECT_EQ(map[5 * 32 + 2], 0) << "nothing below the frame";

    // Clears columns 3-4 of rows 2-3 only. Column 5 of row 2 belongs to the frame's interior and
    // must keep its tile, which shows that the width is respected.
    ClearUiFrame(map, 3, 2, 2, 2);
    EXPECT_EQ(map[2 * 32 + 3], 0);
    EXPECT_EQ(map[3 * 32 + 4], 0);
    EXPECT_EQ(map[2 * 32 + 5], 0x1009 + 0x20) << "outside the cleared rectangle";
}

TEST_F(UiWidgetTest, FrameCellsOutsideTheMapAreSkipped) {
    // Eight extra cells follow the map as a guard. The frame spans columns 30-35 and rows 30-35,
    // and an unclipped column 32 in row 31 would land at 31 * 32 + 32 = 1024, exactly the marked
    // cell.
    u16 map[32 * 32 + 8] = {};
    map[32 * 32] = 0xBEEF;
    DrawUiFrame(map, 30, 30, 6, 6, 0, 0);
    EXPECT_EQ(map[30 * 32 + 30], 0x1001);
    EXPECT_EQ(map[31 * 32 + 31], 0x1008);
    EXPECT_EQ(map[32 * 32], 0xBEEF) << "no write past the 32 x 32 map";
}

TEST_F(UiWidgetTest, FrameOnBg1ClearsBg0AndStyle3KeepsTheTopRow) {
    // Three marks are set first: a BG1 cell in the frame's top row, a BG0 cell inside its area and
    // a BG0 scroll. The call must spare the first and reset the other two.
    gBG1TilemapBuffer[0 * 32 + 1] = 0x1234;
    gBG0TilemapBuffer[1 * 32 + 2] = 0x5555;
    gLCDControlBuffer.bgoffset[0].x = 7;
    DrawUiFrame2(1, 0, 4, 3, 3);
    EXPECT_EQ(gBG1TilemapBuffer[0 * 32 + 1], 0x1234) << "style 3 leaves the top edge out";
    // With the top edge left out, the first interior row starts with the repeated row's left edge,
    // 0x1006, and not with the 0x1007 that style 0 puts under its top edge.
    EXPECT_EQ(gBG1TilemapBuffer[1 * 32 + 1], 0x1006);
    EXPECT_EQ(gBG1TilemapBuffer[2 * 32 + 4], 0x1021);
    EXPECT_EQ(gBG0TilemapBuffer[1 * 32 + 2], 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[0].x, 0);
    DrawUiFrame2(1, 0, 4, 3, 0);
    EXPECT_EQ(gBG1TilemapBuffer[0 * 32 + 1], 0x1001);
}

TEST_F(UiWidgetTest, HoverBarAndItsRemovalInTheRowBelow) {
    // Layer 1, tile base 0x100, column 3, row 4, width 4. The bar goes into row 5, one below the
    // given row, so row 4 must stay empty.
    DrawUiItemHoverExt(1, 0x100, 3, 4, 4);
    const u16 bar[4] = {0x117A, 0x117B, 0x117B, 0x117C};
    for (int i = 0; i < 4; i++) EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 3 + i], bar[i]);
    EXPECT_EQ(gBG1TilemapBuffer[4 * 32 + 3], 0);
    EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 7], 0);
    // Removal puts back the window's interior tile, 0x1009 plus the base 0x100, and not an empty
    // cell, so the bar leaves no hole in the frame around it.
    ClearUiItemHoverExt(1, 0x100, 3, 4, 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 3 + i], 0x1109);
}

TEST_F(UiWidgetTest, FrameGraphicsFollowTheWindowColour) {
    for (int colour = 0; colour < 4; colour++) {
        // The window colour sits in bits 2-3 of the config. Bit 0 is set as well, so the colour
        // has to be isolated from its neighbours: colour 2 gives config 9.
        gPlaySt.config = (u8)(colour << 2 | 1);
        LoadUiFrameGraphics();
        // The top-right corner and the inside, whose colour is the window colour's own.
        const u8* tiles = HlvPtr<const u8>(HLV_VRAM_BASE);
        for (int tile : {5, 9})
            for (int b = 0; b < 32; b++) {
                // A tile of 4 bits per pixel has 4 bytes a row and the left pixel in the low
                // nibble. Byte 13 therefore covers pixels 2 and 3 of row 3.
                const int x = 2 * (b % 4), y = b / 4;
                ASSERT_EQ(tiles[tile * 32 + b], TestCartFramePixel(colour, tile, x, y) | TestCartFramePixel(colour, tile, x + 1, y) << 4)
                    << "colour " << colour << " tile " << tile << " byte " << b;
            }
        EXPECT_EQ(tiles[9 * 32] & 15, 4 + colour);
        EXPECT_EQ(gPaletteBuffer[16 + 3], TestCartFramePaletteColour(colour, 3)) << "bank 1";
        // The bar palette is loaded separately from the frame graphics, and -1 selects the default
        // place, which the check finds to be bank 6.
        UnpackUiBarPalette(-1);
        EXPECT_EQ(gPaletteBuffer[6 * 16 + 3], TestCartBarPaletteColour(colour, 3)) << "bank 6";
    }
}

TEST_F(UiWidgetTest, BufferedFrameImageGoesThroughTheTileQueue) {
    // The queue is emptied so that the request made here is entry 0.
    gFrameTmRegisterConfig.count = 0;
    gFrameTmRegisterConfig.totalBytes = 0;
    gPlaySt.config = 2 << 2;
    UnpackUiFrameBuffered(-1);
    ASSERT_EQ(gFrameTmRegisterConfig.count, 1u);
    EXPECT_EQ(gFrameTmRegister[0].dst, HLV_VRAM_BASE);
    EXPECT_EQ(gFrameTmRegister[0].size, kTestCartFrameTiles * 32);
    // The image is unpacked so that it ends at a fixed address, and its start therefore depends on
    // its size. Adding the size to the source must give that end.
    EXPECT_EQ(gFrameTmRegister[0].src + kTestCartFrameTiles * 32, 0x02022288u) << "the scratch ends at 0x02022288";
    EXPECT_EQ(gPaletteBuffer[16 + 1], TestCartFramePaletteColour(2, 1));
    // Nothing in this test carries out the queued copy, so it is dropped here and can't reach
    // video memory in a later test.
    gFrameTmRegisterConfig.count = 0;
    gFrameTmRegisterConfig.totalBytes = 0;
}

TEST_F(UiWidgetTest, HandGlidesHalfwayOnConsecutiveFramesAndJumpsAfterAPause) {
    struct Step {
        u32 clock;
        int x, y;
        int shownX, shownY;
    };
    // The steps form one sequence: each starts from the position and clock the step before it
    // left. At clock 101 the hand goes from (100, 40) towards (60, 80) and shows at (80, 60), at
    // 102 it goes halfway again to (70, 70), and the gap before 104 cancels the glide.
    const Step steps[] = {
        {100, 100, 40, 100, 40},   // first draw: no previous frame
        {101, 60, 80, 80, 60},     // the next frame: halfway
        {102, 60, 80, 70, 70},
        {104, 20, 20, 20, 20},     // a frame skipped: straight there
        {105, -11, 21, 4, 20},     // arithmetic halving of a negative sum
    };
    for (const Step& s : steps) {
        ClearSprites();
        gGameClock = s.clock;
        DisplayUiHand(s.x, s.y);
        EXPECT_EQ(GetUiHandPrevDisplayX(), s.shownX) << "clock " << s.clock;
        EXPECT_EQ(GetUiHandPrevDisplayY(), s.shownY) << "clock " << s.clock;
        ASSERT_EQ(SpriteCount(), 1);
        // The bob is added only to the sprite's x, never to the remembered position, or it would
        // feed into the next glide. The sprite fields hold 9 bits of x and 8 of y, so a hand
        // partly off the left edge wraps: -10 is stored as 502.
        EXPECT_EQ(Sprite(0).x, (s.shownX + sHandHOffsetLookup[s.clock % 32] - 14) & 0x1FF);
        EXPECT_EQ(Sprite(0).y, s.shownY & 0xFF);
        EXPECT_EQ(Sprite(0).attr2, 0x0C0 / 32);
    }
    ClearSprites();
    gGameClock = 106;
    // The frozen hand is 12 pixels left of its point with no bob, so 50 gives 38. Although clock
    // 106 follows 105 directly, it doesn't glide, and the remembered x is still that of the last
    // moving hand.
    DisplayFrozenUiHand(50, 60);
    EXPECT_EQ(Sprite(0).x, 38);
    EXPECT_EQ(GetUiHandPrevDisplayX(), 4) << "the frozen hand is not remembered";
}

TEST_F(UiWidgetTest, InfoWindowSitsOnTheFarHalfOfTheScreen) {
    Unit unit{};
    // Screen x is xPos * 16 - cameraX, and the 30-column screen is split at pixel 120. Below that
    // the window ends at the right edge, column 30 - width; from 120 on it starts at column 0. A
    // unit at 8 with camera 9 is at 119, so a window 10 wide goes to column 20.
    const struct { int xPos, cameraX, width, column; } cases[] = {
        {7, 0, 10, 20},    // screen x 112
        {8, 9, 10, 20},    // 119
        {8, 8, 10, 0},     // 120
        {8, 9, 13, 17},    // a wider window at 119
        {14, 0, 16, 0},    // 224
        {3, 48, 16, 14},   // 0
    };
    for (const auto& c : cases) {
        unit.xPos = (s8)c.xPos;
        gBmSt.cameraX = (s16)c.cameraX;
        EXPECT_EQ(GetUnitInfoWindowX(&unit, c.width), c.column) << "x " << c.xPos << " camera " << c.cameraX;
    }
}

TEST_F(UiWidgetTest, StatBarPixels) {
    // Two tiles wide, a bar of 10 pixels, 4 filled and 2 capped. The drawing goes into the generic
    // buffer at one byte per pixel, so a row is 2 * 8 = 16 bytes.
    DrawStatBar(2, 10, 4, 2);
    const u8* bmp = gGenericBuffer;
    const int pitch = 16;
    // x 3 the left border, x 4-13 the bar (4 filled, 2 capped, 4 empty), x 14 the right
    // border, x 15 the shadow.
    const u8 expect[6][16] = {
        {0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0},
        {0, 0, 0, 4, 1, 1, 1, 1, 13, 13, 14, 14, 14, 14, 4, 4},
        {0, 0, 0, 4, 5, 5, 5, 5, 12, 12, 3, 3, 3, 3, 4, 4},
        {0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
        {0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 16; x++) EXPECT_EQ(bmp[y * pitch + x], expect[y][x]) << "x " << x << " y " << y;
    for (int x = 0; x < 16; x++) EXPECT_EQ(bmp[7 * pitch + x], 0);

    u16 map[2] = {};
    // The same bar, packed to 4 bits per pixel at tile 0x300, with one map entry per tile:
    // consecutive tile numbers plus the palette bits 0x6000.
    DrawStatBarGfx(0x300, 2, map, 0x6000, 10, 4, 2);
    EXPECT_EQ(map[0], 0x6300);
    EXPECT_EQ(map[1], 0x6301);
    const u8* tile0 = HlvPtr<const u8>(HLV_VRAM_BASE + 0x300 * 32);
    // Two pixels a byte, the left one in the low nibble.
    EXPECT_EQ(tile0[1 * 4 + 1], 0x40);
    // Byte 1 packs pixels 2 and 3 (0 and 4) into 0x40, and byte 2 packs pixels 4 and 5 (both 1)
    // into 0x11. The second tile begins at pixel 8, so its row 1 starts with the capped pair 13,
    // 13, or 0xDD.
    EXPECT_EQ(tile0[1 * 4 + 2], 0x11);
    const u8* tile1 = tile0 + 32;
    const u8 row1[4] = {0xDD, 0xEE, 0xEE, 0x44};
    for (int i = 0; i < 4; i++) EXPECT_EQ(tile1[1 * 4 + i], row1[i]);
}

TEST_F(UiWidgetTest, CircleFadeTakes71FramesThenTurnsTheScreenWhite) {
    // The second centre lies so far off screen that the disc never reaches the corners.
    const struct { int cx, cy, lastCornerCell; } cases[] = {{120, 80, 0x210F}, {-300, 0, 0x2100}};
    for (const auto& c : cases) {
        // Run again for each centre, because the previous fade left the brighten mode and its full
        // strength in the display buffer.
        SetUp();
        Proc* fx = StartCircularFadeAnim(nullptr, c.cx, c.cy);
        ASSERT_NE(fx, nullptr);
        // 0x0842 adds 2 to each of the three 5-bit channels, so colour n of bank 2 is a grey of
        // level 2n and colour 15 has 30 of 31 in each.
        EXPECT_EQ(gPaletteBuffer[2 * 16 + 15], 15 * 0x0842);
        EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, BLEND_ALPHA);
        // 0x06002000 is tile 256 at 32 bytes a tile. A cell of 0x210F therefore means bank 2 and
        // tile 256 + 15, the brightest solid tile, while 0x2100 is the darkest.
        EXPECT_EQ(HlvPtr<const u32>(0x06002000 + 7 * 32)[3], 0x77777777u) << "tile 256 + 7 is solid colour 7";
        // These walks draw frames 0 to 70. In the last one, the far corner cell is 133 pixels from
        // (120, 80), giving d = 133 - 350 + 64 = -153 and full brightness; from (-300, 0) it is
        // 553 away, d is 267 and the cell stays dark.
        for (int frame = 0; frame < 71; frame++) Walk();
        EXPECT_TRUE(Proc_Find(ProcScr_WhiteCircleFx)) << "still drawing after 71 frames";
        EXPECT_EQ(gBG0TilemapBuffer[19 * 32 + 29], c.lastCornerCell) << "frame 70 at the far corner";
        EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, BLEND_ALPHA);
        Walk();
        EXPECT_FALSE(Proc_Find(ProcScr_WhiteCircleFx)) << "ended on the 72nd frame";
        EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, BLEND_BRIGHTEN);
        // 16 is the full strength of the brighten effect. It takes over from the tiles, so the
        // white holds after BG0 has been emptied.
        EXPECT_EQ(gLCDControlBuffer.evy, 16);
        EXPECT_EQ(gBG0TilemapBuffer[19 * 32 + 29], 0) << "BG0 cleared";
    }
}

TEST_F(UiWidgetTest, CircleFrameBrightnessFollowsTheDistance) {
    // Cell (i, r) at (8i, 8r); d = isqrt(distance^2) - 5t + 64, v = 15 - d / 4 clamped to 0-15.
    const struct { int cx, cy, t, i, r, cell; } cases[] = {
        {0, 0, 0, 0, 0, 0x2100},       // d 64: v -1 -> 0
        {0, 0, 13, 0, 0, 0x210F},      // d -1: -1 / 4 is 0 -> 15
        {0, 0, 12, 0, 0, 0x210E},      // d 4
        {0, 0, 10, 1, 0, 0x210A},      // distance 8: d 22 -> 10
        {0, 0, 20, 3, 4, 0x210E},      // distance 40: d 4
        {0, 0, 20, 29, 19, 0x2100},    // the far corner, distance 277
        {239, 159, 70, 0, 0, 0x210F},  // distance 287 at the last frame: d 1
    };
    for (const auto& c : cases) {
        // Called directly with no proc running, which works because the frame depends only on its
        // centre and time, not on what was drawn before.
        WhiteCircleFx_DrawFrame(c.cx, c.cy, c.t);
        EXPECT_EQ(gBG0TilemapBuffer[c.r * 32 + c.i], c.cell) << c.i << "," << c.r << " t " << c.t;
    }
}

TEST_F(UiWidgetTest, MuralFillsBg3AndSlidesAQuarterPixelAFrame) {
    SetBackgroundTileDataOffset(3, 0x8000);
    StartMuralBackground(nullptr, nullptr, -1);
    EXPECT_EQ(gBG3TilemapBuffer[0], 14 * 4096 + 0);
    // Cell 639 ends the 20th row of 32. The two columns beyond the 30 visible ones are filled too,
    // so the picture has something to slide in.
    EXPECT_EQ(gBG3TilemapBuffer[639], 14 * 4096 + 639);
    EXPECT_EQ(gPaletteBuffer[14 * 16 + 3], 0x7C23) << "the mural's first palette in bank 14";
    EXPECT_EQ(gPaletteBuffer[15 * 16 + 3], 0x7C43) << "and its second in bank 15";
    for (int i = 0; i < 9; i++) Walk();
    // Nine quarter pixels are 2.25, and the offset drops the fraction. The position is written
    // both to the display buffer and to the scroll register itself, so both are read.
    EXPECT_EQ(gLCDControlBuffer.bgoffset[3].x, 2);
    EXPECT_EQ(*HlvPtr<volatile u16>(REG_ADDR_BG3HOFS), 2);
    EndMuralBackground();

    // The arguments 2 and 3 are a first row and a row count: rows 2 to 4 use the second palette in
    // bank 15, and the rows on either side stay in bank 14.
    StartMuralBackgroundExt(nullptr, nullptr, 2, 3, 0);
    EXPECT_EQ(gBG3TilemapBuffer[1 * 32] >> 12, 14);
    EXPECT_EQ(gBG3TilemapBuffer[2 * 32] >> 12, 15);
    EXPECT_EQ(gBG3TilemapBuffer[4 * 32 + 31] >> 12, 15);
    EXPECT_EQ(gBG3TilemapBuffer[5 * 32] >> 12, 14);
    EndMuralBackground();
    SetBackgroundTileDataOffset(3, 0);
}

TEST_F(UiWidgetTest, SpinningArrowsSpinPushAndFlip) {
    Proc* arrows = StartUiSpinningArrows(nullptr);
    LoadUiSpinningArrowGfx(0, 0x400, 3);
    // The config is a mask with one bit per arrow: 3 shows both, and 2, used further down, leaves
    // a single sprite.
    SetUiSpinningArrowConfig(3);
    SetUiSpinningArrowPositions(10, 20, 100, 20);
    ClearSprites();
    Walk();
    ASSERT_EQ(SpriteCount(), 2);
    EXPECT_EQ(Sprite(0).x, 10 - 4);
    EXPECT_EQ(Sprite(1).x, 100 + 4);
    // 0x400 is a byte offset, so the tile number is 0x400 / 32 = 32, and palette 3 goes into bits
    // 12-15, for 0x3020 in all.
    EXPECT_EQ(Sprite(0).attr2, 0x400 / 32 + 3 * 4096);
    EXPECT_EQ(Sprite(1).object[2] & 0x1000, 0x1000) << "the second arrow is flipped";
    SetUiSpinningArrowFastMaybe(0);
    for (int i = 0; i < 16; i++) {
        // Without the clear each walk would add two more sprites, and Sprite(0) would still be the
        // one from the first frame.
        ClearSprites();
        Walk();
    }
    // The push ran 16 frames: push 17 -> 2 px on the first arrow only.
    EXPECT_EQ(Sprite(0).x, 10 - 4 + 17 / 8);
    EXPECT_EQ(Sprite(1).x, 104);
    SetUiSpinningArrowConfig(2);
    ClearSprites();
    Walk();
    EXPECT_EQ(SpriteCount(), 1);
    (void)arrows;
    EndUiSpinningArrows();
}

}  // namespace

// ---- Unit info windows and the item panel (text, icons and the campaign's rule tables) ----

#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

enum : int { kIronSword = 0x01, kHeal = 0x4B, kLockpick = 0x6B, kVulnerary = 0x6C };

// Adds an active unit for the windows to show. The game's pointer to it refers to a member of this
// fixture, which is destroyed after each test, so TearDown clears the pointer first.
class UnitWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BG_Fill(gBG0TilemapBuffer, 0);
        BG_Fill(gBG1TilemapBuffer, 0);
        unit_ = Unit{};
        unit_.pCharacterData = GetCharacterData(1);
        unit_.pClassData = GetClassData(0x0D);
        unit_.index = 1;
        // With the camera at 0 the unit is at screen x 32, on the left half, so its windows go to
        // the right edge.
        unit_.xPos = 2;
        unit_.yPos = 2;
        unit_.maxHP = 20;
        unit_.curHP = 17;
        gActiveUnit = &unit_;
    }
    void TearDown() override {
        gActiveUnit = nullptr;
        UiTest::TearDown();
    }
    // Fills the slots from the first onward and leaves the rest empty. The list must not be longer
    // than the unit's item array.
    void Give(std::initializer_list<int> ids) {
        int slot = 0;
        for (int id : ids) unit_.items[slot++] = (u16)MakeNewItem(id);
    }
    // Finds the window by its script and views it through its own type. The result is null if no
    // such window runs, so callers check it before reading fields.
    static UnitInfoWindowProc* FindWindow() {
        return reinterpret_cast<UnitInfoWindowProc*>(Proc_Find(gProcScr_UnitInfoWindow));
    }
    Unit unit_{};
};

TEST_F(UnitWindowTest, StealWindowGreysExactlyTheItemsThatCannotBeStolen) {
    Give({kIronSword, kVulnerary, kLockpick, kVulnerary, kHeal});
    StartUnitInventoryInfoWindow(nullptr);
    RefreshUnitStealInventoryInfoWindow(&unit_);
    UnitInfoWindowProc* w = FindWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 30 - 13) << "the unit stands on the left half";
    // The entries follow the order given to Give, so the two vulneraries in slots 1 and 3 are the
    // ones expected in blue.
    const bool stealable[5] = {false, true, false, true, false};
    for (int i = 0; i < 5; i++) {
        // The line's last draw is the uses: colour 1 for the greyed items, 2 for the others.
        EXPECT_EQ(w->lines[i].colour, stealable[i] ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY) << "item " << i;
        // Each item takes two tile rows, and the first is on row 3, below the two header rows and
        // the row of the omitted top edge. Item 4 is thus on row 11.
        int row = 3 + 2 * i;
        EXPECT_NE(gBG0TilemapBuffer[row * 32 + w->x + 3 + 8], 0) << "uses shown for item " << i;
        EXPECT_NE(gBG0TilemapBuffer[row * 32 + w->x + 1], 0) << "icon of item " << i;
    }
    EXPECT_EQ(gBG1TilemapBuffer[2 * 32 + w->x], 0) << "style 3: no top edge under the header";
    EXPECT_EQ(gBG1TilemapBuffer[3 * 32 + w->x], 0x1006);
    EXPECT_EQ(gBG1TilemapBuffer[0 * 32 + w->x], 0x1060) << "the header strip";

    // Refreshing redraws the window that is already open, so w stays in use and the grey of the
    // steal view must be gone from each line.
    RefreshUnitInventoryInfoWindow(&unit_);
    for (int i = 0; i < 5; i++) EXPECT_EQ(w->lines[i].colour, TEXT_COLOR_SYSTEM_WHITE) << "plain inventory, item " << i;
}

TEST_F(UnitWindowTest, EmptyInventoryShowsOneLine) {
    StartUnitInventoryInfoWindow(nullptr);
    RefreshUnitInventoryInfoWindow(&unit_);
    UnitInfoWindowProc* w = FindWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(gBG0TilemapBuffer[3 * 32 + w->x + 3], 0);
    // The bottom edge lies at row 3 + 2 * lines. With no items one line is still counted, which
    // gives row 5; five items would put it on row 13.
    EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + w->x], 0x101A) << "a frame of one line: rows 2-5";
    EXPECT_EQ(gBG1TilemapBuffer[6 * 32 + w->x], 0);
}

TEST_F(UnitWindowTest, RescueShowsTheActiveUnitsAidAboveAndTheTargetsConstitutionBelow) {
    // Copied before unit_ switches to the mounted class, so the target keeps the plain one.
    Unit target = unit_;
    target.pCharacterData = GetCharacterData(2);
    target.index = 2;
    target.conBonus = 2;
    // The class flag is changed in a local copy, which leaves the game's class table alone for the
    // other tests.
    ClassData mounted = *unit_.pClassData;
    mounted.attributes |= 0x400;   // carries the mounted aid icon
    unit_.pClassData = &mounted;
    // This opens the two windows and the arrow; the refresh after it fills them, with the upper
    // unit coming from gActiveUnit and only the target passed in.
    RefreshUnitTakeRescueInfoWindows(nullptr);
    RefreshUnitRescueInfoWindows(&target);
    auto* upper = reinterpret_cast<UnitInfoWindowProc*>(sRescueUnitInfoWindows[0]);
    auto* lower = reinterpret_cast<UnitInfoWindowProc*>(sRescueUnitInfoWindows[1]);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->unit, &unit_);
    EXPECT_EQ(lower->unit, &target);
    EXPECT_EQ(upper->y, 0);
    EXPECT_EQ(lower->y, 6);
    EXPECT_EQ(gBG1TilemapBuffer[6 * 32 + upper->x], 0x1060) << "the lower window's header";
    EXPECT_EQ(gBG0TilemapBuffer[3 * 32 + upper->x + 5] >> 12, 5) << "the aid icon in the upper window";
    // The lower window starts at row 6, so row 9 is its counterpart of the upper window's row 3.
    EXPECT_EQ(gBG0TilemapBuffer[9 * 32 + upper->x + 5] >> 12, 0) << "none beside the constitution";
    auto* arrow = reinterpret_cast<SpriteRefresherProc*>(sRescueArrowRefresher);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->x, upper->x * 8 + 32);
    EXPECT_EQ(arrow->y, 39);
    EXPECT_EQ(arrow->object[2] & 0x2000, 0x2000) << "flipped vertically for rescue";
}

TEST_F(UnitWindowTest, ItemPanelStartsOnceAndShowsWeaponFiguresOrADescription) {
    Give({kIronSword, kHeal});
    ForceMenuItemPanel(nullptr, &unit_, 15, 1);
    // Read after the panel has started, since these are the figures that the later item updates
    // must leave as the reference.
    s16 refAttack = gBattleActor.battleAttack;
    // A second start with another position must neither add a panel nor move the first: the frame
    // is still found at (15, 1).
    ForceMenuItemPanel(nullptr, &unit_, 3, 3);
    EXPECT_EQ(CountProcs(gProcCmd_MenuItemPanel), 1);
    UpdateMenuItemPanel(0);
    EXPECT_EQ(gBG1TilemapBuffer[1 * 32 + 15], 0x1001) << "the panel frame at (15, 1)";
    // The bottom-right corner at (28, 8) makes the panel 14 columns wide and 8 rows high.
    EXPECT_EQ(gBG1TilemapBuffer[8 * 32 + 28], 0x1021);
    EXPECT_EQ(gBG0TilemapBuffer[2 * 32 + 26] >> 12, 3) << "the weapon-type icon at the top right, palette 3";
    UpdateMenuItemPanel(1);
    EXPECT_NE(gBG0TilemapBuffer[2 * 32 + 26] >> 12, 3) << "no weapon icon for a staff";
    EXPECT_EQ(gBattleActor.battleAttack, refAttack) << "a staff leaves the reference figures";
    EndMenuItemPanel();
    EXPECT_EQ(CountProcs(gProcCmd_MenuItemPanel), 0);
}

}  // namespace

// The menus' hand on the picture: drawn from the interface sprites that the map loads, so it
// shows in every menu that uses it (it was see-through on the test cartridge), bobbing, and the
// frozen hand likewise without the bob.
#include "tests/game/ui/ui_picture.h"

namespace {

// A proc callback receives nothing but its proc, so the kind of hand is passed through this
// variable, set before the proc starts.
int sHandKind;   // 0 the hand, 1 the frozen hand
void PutHandForPicture(Proc*) {
    if (sHandKind == 0) DisplayUiHand(100, 60);
    else DisplayFrozenUiHand(100, 60);
    // The display call only places a sprite in the pool, so the layers are pushed after it, within
    // the same frame.
    PushSpriteLayerObjects(2);
    PushSpriteLayerObjects(3);
}
const ProcCmd kHandPicture[] = {PROC_REPEAT(PutHandForPicture), PROC_END};

class UiHandPictureTest : public UiTest {};

TEST_F(UiHandPictureTest, TheHandShowsWhereTheMenusPutIt) {
    for (int kind : {0, 1}) {
        UiPictureSetUp();
        InitOam(0);                           // every sprite in the upper section, as on the map
        // With the background bits clear, any lit pixel must come from a sprite.
        gLCDControlBuffer.dispcnt = 0x1000;   // objects on, 2D mapping
        sHandKind = kind;
        Proc_Start(kHandPicture, PROC_TREE(3));
        UiPictureShot(kind ? "ui_frozen_hand" : "ui_hand");
        // The hand's box: 14 (or 12) pixels left of the point, 16 x 16.
        const int left = kind ? 88 : 86;
        int inside = 0, outside = 0;
        // Around it (the unused sprite entries stand at the top-left corner).
        for (int y = 30; y < 110; y++)
            for (int x = 50; x < 150; x++) {
                // A pixel counts as lit if its 15-bit colour is anything but black. The box has
                // 256 pixels, and more than 40 must be lit because the hand doesn't fill it.
                const bool lit = gRenderFrame555[y * 240 + x] != 0;
                const bool in = x >= left && x < left + 16 && y >= 60 && y < 76;
                (in ? inside : outside) += lit;
            }
        EXPECT_GT(inside, 40) << kind << ": the hand is seen";
        EXPECT_EQ(outside, 0) << kind;
        // Otherwise this proc would go on drawing and put a second hand into the next picture.
        Proc_EndEach(kHandPicture);
    }
}

}  // namespace

// Sprites, windows, colour effects, composition and the overlays.
#include <gtest/gtest.h>
#include "port/startup.h"
#include "tests/port/render_scene.h"

using namespace render_scene;

namespace {

const RenderMem kMem = {HlvPtr<const u8>(HLV_VRAM_BASE), HlvPtr<const u16>(HLV_PLTT_BASE),
                        HlvPtr<const u16>(HLV_OAM_BASE)};

class RenderObjTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMachine();
        StartRenderer();
        Pltt()[0] = kGrey;
        Pltt()[0x101] = kRed;     // sprite bank 0 colour 1
        Pltt()[0x111] = kGreen;   // sprite bank 1 colour 1
        Pltt()[0x121] = kBlue;    // sprite bank 2 colour 1
        SolidTile4(ObjTile(1), 1);
        for (int t = 8; t < 16; t++) SolidTile4(ObjTile(t), 1);   // a 64-pixel-wide row in 1D
    }
    RenderSpriteLine line_{};
};

TEST_F(RenderObjTest, BudgetDrawsNineteenWideSpritesAndTripsOnce) {
    // 128 sprites 64 x 32 (wide, size 3) on line 0; only 18 and 19 land on the screen.
    for (int i = 0; i < 128; i++) {
        const u16 x = i == 18 ? 0 : i == 19 ? 100 : (u16)(-64 & 0x1FF);
        SetSprite(i, 0x4000, (u16)(0xC000 | x), 8);
    }
    RenderObjLine(0, 0x1040, &kMem, &line_);
    EXPECT_EQ(line_.cost, 128 * 64);
    EXPECT_TRUE(line_.flags[0] & RENDER_OBJ_PIXEL);    // the 19th entry: 58 cycles were left
    EXPECT_EQ(line_.oam[0], 18);
    EXPECT_FALSE(line_.flags[100] & RENDER_OBJ_PIXEL); // the 20th: none left
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_OBJ_BUDGET), 1u);
    RenderObjLine(1, 0x1040, &kMem, &line_);
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_OBJ_BUDGET), 2u);   // counted once per line
    EXPECT_EQ(RenderObjTakePeakCycles(), 128 * 64);
    EXPECT_EQ(RenderObjTakePeakCycles(), 0);

    gRenderObjCycleLimit = 0;
    RenderObjLine(0, 0x1040, &kMem, &line_);
    EXPECT_TRUE(line_.flags[100] & RENDER_OBJ_PIXEL);
}

TEST_F(RenderObjTest, HBlankFreeBitLowersTheBudget) {
    for (int i = 0; i < 128; i++) SetSprite(i, 0x4000, (u16)(0xC000 | (i == 15 ? 0 : 448)), 8);
    RenderObjLine(0, 0x1060, &kMem, &line_);   // 954: 15 entries, then 954 - 15*64 = -6
    EXPECT_FALSE(line_.flags[0] & RENDER_OBJ_PIXEL);
    SetSprite(14, 0x4000, 0xC000, 8);
    SetSprite(15, 0x4000, 0xC000 | 448, 8);
    RenderObjLine(0, 0x1060, &kMem, &line_);
    EXPECT_TRUE(line_.flags[0] & RENDER_OBJ_PIXEL);
}

TEST_F(RenderObjTest, EqualPrioritiesLetTheLowerOamNumberShow) {
    SetSprite(0, 0, 10, 0x0000 | 1);
    SetSprite(1, 0, 10, 0x1000 | 1);
    Reg16(REG_ADDR_DISPCNT, 0x1000);
    RenderOneFrame();
    EXPECT_EQ(Pixel(10, 0), kRed);
    SetSprite(1, 0, 10, 0x1000 | 1);
    SetSprite(0, 0, 10, 0x0400 | 1);   // sprite 0 now behind by priority
    RenderOneFrame();
    EXPECT_EQ(Pixel(10, 0), kGreen);
}

TEST_F(RenderObjTest, TransparentPixelOfAFrontSpriteLiftsTheSpriteBehind) {
    Pltt()[1] = kWhite;
    SolidTile4(BgTile(0, 1), 1);
    MapEntry(8, 1, 0, 1);
    Reg16(REG_ADDR_BG0CNT, 8 << 8 | 1);   // BG0 at priority 1
    SetSprite(0, 0, 8, 0x0800 | 0x2000 | 1);   // priority 2, opaque blue
    Reg16(REG_ADDR_DISPCNT, 0x1100);
    RenderOneFrame();
    EXPECT_EQ(Pixel(8, 0), kWhite);   // BG0 (priority 1) in front of the priority-2 sprite
    SetSprite(1, 0, 8, 0x0000 | 0);   // a later priority-0 sprite, transparent there
    RenderOneFrame();
    EXPECT_EQ(Pixel(8, 0), kBlue);
}

TEST_F(RenderObjTest, FlipsAndAffineDoubleSize) {
    for (int v = 1; v < 16; v++) Pltt()[0x100 + v] = (u16)v;
    Tile4(ObjTile(2), [](int c, int) { return 1 + c; });
    SetSprite(0, 0, 0x1000 | 0, 2);             // horizontal flip at x 0
    SetSprite(1, 0x300, 32, 2);                 // affine, double size, group 0 at x 32
    // Identity matrix in group 0.
    Oam()[3] = 0x100;
    Oam()[7] = 0;
    Oam()[11] = 0;
    Oam()[15] = 0x100;
    Reg16(REG_ADDR_DISPCNT, 0x1040);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), 8);
    EXPECT_EQ(Pixel(7, 0), 1);
    // The 8 x 8 image sits in the middle of its 16 x 16 box.
    EXPECT_EQ(Pixel(35, 3), kGrey);
    EXPECT_EQ(Pixel(36, 4), 1);
    EXPECT_EQ(Pixel(43, 11), 8);
    EXPECT_EQ(Pixel(44, 11), kGrey);
    EXPECT_EQ(Pixel(40, 12), kGrey);
}

TEST_F(RenderObjTest, OamWrittenBetweenLinesIsSeenOnTheNextLine) {
    // An 8 x 8 sprite as HBlank handlers move it: once in the middle of a frame, then on
    // every line of the next frame, then left alone for a frame. Each line must show it
    // where OAM held it when that line was drawn.
    auto drawnAt = [&](int line, int x) {
        RenderObjLine(line, 0x1040, &kMem, &line_);
        int count = 0;
        for (int sx = 0; sx < kRenderWidth; sx++) count += (line_.flags[sx] & RENDER_OBJ_PIXEL) ? 1 : 0;
        return x < 0 ? count == 0 : count == 8 && (line_.flags[x] & RENDER_OBJ_PIXEL) && line_.oam[x] == 5;
    };
    SetSprite(5, 0, 0, 1);
    for (int line = 0; line < 160; line++) {
        if (line == 80) SetSprite(5, 80, 100, 1);
        const int x = line < 8 ? 0 : (line >= 80 && line < 88) ? 100 : -1;
        ASSERT_TRUE(drawnAt(line, x)) << "moved once, line " << line;
    }
    for (int line = 0; line < 160; line++) {
        SetSprite(5, (u16)((line - 3) & 0xFF), (u16)line, 1);
        ASSERT_TRUE(drawnAt(line, line)) << "moved on every line, line " << line;
    }
    SetSprite(5, 20, 30, 1);
    for (int line = 0; line < 160; line++)
        ASSERT_TRUE(drawnAt(line, line >= 20 && line < 28 ? 30 : -1)) << "left alone, line " << line;
}

TEST_F(RenderObjTest, SpritePaletteWrittenBetweenLinesIsSeenOnTheNextLine) {
    SetSprite(0, 0, 0, 1);   // 8 x 8, bank 0 colour 1
    for (int line = 0; line < 8; line++) {
        if (line == 4) Pltt()[0x101] = kBlue;
        RenderObjLine(line, 0x1040, &kMem, &line_);
        ASSERT_EQ(line_.color[3], line < 4 ? kRed : kBlue) << "line " << line;
    }
}

TEST_F(RenderObjTest, SpritesThatAreNotDrawnRaiseTheirTripwires) {
    SetSprite(0, 0xC000, 0, 1);         // shape 3
    SetSprite(1, 0x0C00, 0, 1);         // prohibited mode
    SetSprite(2, 0x2000, 0, 1);         // 256 colours
    Reg16(REG_ADDR_DISPCNT, 0x1000);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kGrey);
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_OBJ_SHAPE3), 160u);   // skipped on every line
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_OBJ_PROHIBITED), 8u);
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_OBJ_256), 8u);
}

TEST_F(RenderObjTest, TwoDimensionalMappingReadsTheNextTileRowDown) {
    SolidTile4(ObjTile(33), 1);   // tile 1 + one row of 32 tiles
    SetSprite(0, 0x8000, 0, 0x1000 | 1);   // tall 8 x 16 at (0, 0), bank 1
    Reg16(REG_ADDR_DISPCNT, 0x1000);       // 2D
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(Pixel(0, 8), kGreen);
    Reg16(REG_ADDR_DISPCNT, 0x1040);       // 1D: the lower half is tile 2, empty
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 8), kGrey);
}

struct WindowCase {
    u16 h;
    int inside[2];    // x ranges [from, to) that WIN0 covers
    int inside2[2];
    bool trips;
};

TEST_F(RenderObjTest, WindowHorizontalRanges) {
    const WindowCase cases[] = {
        {10 << 8 | 20, {10, 20}, {0, 0}, false},
        {200 << 8 | 40, {0, 40}, {200, 240}, true},
        {100 << 8 | 250, {100, 240}, {0, 0}, true},
        {250 << 8 | 30, {0, 30}, {0, 0}, true},
    };
    for (const WindowCase& c : cases) {
        RenderFxTripReset();
        RenderRegs regs{};
        regs.dispcnt = 0x2000;
        regs.win0h = c.h;
        regs.win0v = 0 << 8 | 160;
        regs.winin = 0x3F;
        regs.winout = 0x01;
        u8 flags[240] = {};
        u8 mask[240];
        RenderWindowLine(5, &regs, flags, mask);
        for (int x = 0; x < 240; x++) {
            const bool in = (x >= c.inside[0] && x < c.inside[1]) || (x >= c.inside2[0] && x < c.inside2[1]);
            ASSERT_EQ(mask[x], in ? 0x3F : 0x01) << "WIN0H " << std::hex << c.h << std::dec << " x " << x;
        }
        EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_WINDOW) > 0, c.trips) << std::hex << c.h;
    }
}

TEST_F(RenderObjTest, WindowVerticalRangeWrapsAndWin0BeatsWin1BeatsObjWindow) {
    RenderRegs regs{};
    regs.dispcnt = 0xF000;
    regs.win0h = 0 << 8 | 10;
    regs.win0v = 150 << 8 | 20;    // wraps: lines 150..159 and 0..19
    regs.win1h = 0 << 8 | 20;
    regs.win1v = 0 << 8 | 160;
    regs.winin = 0x0201;           // WIN0 -> BG0, WIN1 -> BG1
    regs.winout = 0x0804;          // outside -> BG2, OBJ window -> BG3
    u8 flags[240] = {};
    for (int x = 0; x < 30; x++) flags[x] = RENDER_OBJ_WINDOW;
    u8 mask[240];
    RenderWindowLine(10, &regs, flags, mask);
    EXPECT_EQ(mask[0], 0x01);
    EXPECT_EQ(mask[15], 0x02);
    EXPECT_EQ(mask[25], 0x08);
    EXPECT_EQ(mask[35], 0x04);
    RenderWindowLine(100, &regs, flags, mask);
    EXPECT_EQ(mask[0], 0x02);
}

TEST_F(RenderObjTest, BlendHelpersClampCoefficientsAndReachWhite) {
    EXPECT_EQ(RenderBlendAlpha(0x1234, 0x0421, 20, 0), 0x1234);   // EVA 20 counts as 16
    EXPECT_EQ(RenderBlendAlphaMhlv8(0x1234, 0x0421, 20, 0), 0x1234);
    EXPECT_EQ(RenderBlendAlpha(0x7FFF, 0x7FFF, 16, 16), 0x7FFF);  // sums stop at 31
    EXPECT_EQ(RenderBlendAlpha(10 | 10 << 5, 20 | 20 << 5, 8, 8), 15 | 15 << 5);
    for (u16 c : {(u16)0, (u16)0x1234, (u16)0x7FFF}) {
        EXPECT_EQ(RenderBrighten(c, 16), 0x7FFF);
        EXPECT_EQ(RenderBrightenMhlv8(c, 16), 0x7FFF);
        EXPECT_EQ(RenderDarken(c, 16), 0);
        EXPECT_EQ(RenderDarkenMhlv8(c, 16), 0);
        EXPECT_EQ(Mhlv8Pack(Mhlv8Unpack(c)), c);
    }
    EXPECT_EQ(Mhlv8Unpack(0x7FFF), 0xFFFFFFu);
    EXPECT_EQ(RenderDarken(31, 1), 30);   // 31 - (31 >> 4)
}

// BG0 red at priority 0 over BG1 green, both full screen.
class RenderEffectTest : public RenderObjTest {
protected:
    void SetUp() override {
        RenderObjTest::SetUp();
        Pltt()[1] = kRed;
        Pltt()[2] = kGreen;
        SolidTile4(BgTile(0, 1), 1);
        SolidTile4(BgTile(0, 2), 2);
        for (int r = 0; r < 32; r++)
            for (int c = 0; c < 32; c++) {
                MapEntry(8, c, r, 1);
                MapEntry(9, c, r, 2);
            }
        Reg16(REG_ADDR_BG0CNT, 8 << 8);
        Reg16(REG_ADDR_BG1CNT, 9 << 8 | 1);
        Reg16(REG_ADDR_DISPCNT, 0x0300);
    }
};

TEST_F(RenderEffectTest, EvaAboveSixteenCountsAsSixteenAndTrips) {
    Reg16(REG_ADDR_BLDCNT, 0x0241);   // BG0 over BG1, alpha
    Reg16(REG_ADDR_BLDALPHA, 0x0014);  // EVA 20, EVB 0
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_COEFF), 160u);
    Reg16(REG_ADDR_BLDALPHA, 0x0808);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), 15 | 15 << 5);
}

TEST_F(RenderEffectTest, ComposedAlphaBlendMatchesTheChannelByChannelFormula) {
    SceneRandom rnd{99};
    Reg16(REG_ADDR_BLDCNT, 0x0241);
    for (int i = 0; i < 64; i++) {
        const u16 a = (u16)(rnd.Next() & 0x7FFF), b = (u16)(rnd.Next() & 0x7FFF);
        const u32 eva = rnd.Below(20), evb = rnd.Below(20);
        Pltt()[1] = a;
        Pltt()[2] = b;
        Reg16(REG_ADDR_BLDALPHA, (u16)(eva | evb << 8));
        RenderOneFrame();
        ASSERT_EQ(Pixel(0, 0), RenderBlendAlpha(a, b, eva, evb)) << std::hex << a << " " << b << " " << eva << " " << evb;
    }
}

TEST_F(RenderEffectTest, BrightenWithEvy16GivesWhiteInBothStyles) {
    for (u32 style : {0u, 1u}) {
        gRenderBlendMode = style;
        Reg16(REG_ADDR_BLDCNT, 0x0081);
        Reg16(REG_ADDR_BLDY, 16);
        RenderOneFrame();
        EXPECT_EQ(Pixel(0, 0), kWhite) << "style " << style;
        Reg16(REG_ADDR_BLDCNT, 0x00C1);
        RenderOneFrame();
        EXPECT_EQ(Pixel(0, 0), 0) << "style " << style;
    }
    gRenderBlendMode = 0;
}

TEST_F(RenderEffectTest, SemiTransparentSpriteBlendsEvenWhereTheWindowForbidsEffects) {
    SetSprite(0, 0x0400, 0, 0x2000 | 1);    // semi-transparent blue over BG0
    Reg16(REG_ADDR_BLDCNT, 0x0100);          // BG0 a second target, no mode
    Reg16(REG_ADDR_BLDALPHA, 0x1010);
    Reg16(REG_ADDR_DISPCNT, 0x3300);         // WIN0 on
    Reg16(REG_ADDR_WIN0H, 0 << 8 | 240);
    Reg16(REG_ADDR_WIN0V, 0 << 8 | 160);
    Reg16(REG_ADDR_WININ, 0x0013);           // BG0, BG1, sprites; no effects
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kBlue | kRed);
    gRenderSemiIgnoresWinFx = 0;
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kBlue);
    Reg16(REG_ADDR_WININ, 0x0033);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kBlue | kRed);
}

TEST_F(RenderEffectTest, WindowHidesALayerAndTheOneBehindShows) {
    Reg16(REG_ADDR_DISPCNT, 0x2300);
    Reg16(REG_ADDR_WIN0H, 0 << 8 | 8);
    Reg16(REG_ADDR_WIN0V, 0 << 8 | 160);
    Reg16(REG_ADDR_WININ, 0x0002);
    Reg16(REG_ADDR_WINOUT, 0x0003);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(Pixel(8, 0), kRed);
}

TEST_F(RenderEffectTest, ForcedBlankIsWhite) {
    Reg16(REG_ADDR_DISPCNT, 0x0380);
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(239, 159), kWhite);
}

TEST_F(RenderObjTest, SpriteOverlayDecoratesTheMatchingSpriteWhileFresh) {
    Reg16(REG_ADDR_DISPCNT, 0x1040);
    SetSprite(0, 10, 20, 1);   // 8 x 8 red at (20, 10)
    OstravelOvlSprite& e = gOstravelOverlay.entries[0];
    e.attr[0] = 10;
    e.attr[1] = 20;
    e.attr[2] = 1;
    e.dx = 4;
    e.dy = 2;
    for (u16& p : e.pixels) p = 0x8000 | kBlue;
    e.pixels[0] = kGreen;   // not opaque: left alone
    gOstravelOverlay.count = 1;
    gPortFrameCount = 50;
    gOstravelOverlay.frameStamp = 48;
    RenderOneFrame();
    EXPECT_EQ(Pixel(20, 10), kRed);     // left of the image
    EXPECT_EQ(Pixel(24, 12), kRed);     // the image's transparent first pixel
    EXPECT_EQ(Pixel(25, 12), kBlue);    // replaces the sprite's own pixel
    EXPECT_EQ(Pixel(39, 15), kBlue);    // where the sprite has no pixel
    EXPECT_EQ(Pixel(40, 15), kGrey);
    EXPECT_EQ(Pixel(30, 18), kGrey);    // below the sprite's own lines
    gOstravelOverlay.frameStamp = 47;   // 3 frames old
    RenderOneFrame();
    EXPECT_EQ(Pixel(25, 12), kRed);
    EXPECT_EQ(Pixel(39, 15), kGrey);
    gPortFrameCount = 0;
}

TEST_F(RenderObjTest, ScreenOverlayReplacesOrAveragesMarkedLines) {
    gPortFrameCount = 7;
    gOstravelScreenOvl.on = 1;
    gOstravelScreenOvl.frameStamp = 7;
    gOstravelScreenOvl.lineDirty[3] = 1;
    gOstravelScreenOvl.pixels[3 * 240 + 0] = 0x8000 | kRed;
    gOstravelScreenOvl.pixels[3 * 240 + 1] = 0x0421;   // averaged with grey 0x4210
    gOstravelScreenOvl.pixels[4 * 240 + 0] = 0x8000 | kRed;   // line not marked
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 3), kRed);
    EXPECT_EQ(Pixel(1, 3), (u16)(8 | 8 << 5 | 8 << 10));
    EXPECT_EQ(Pixel(2, 3), kGrey);
    EXPECT_EQ(Pixel(0, 4), kGrey);
    gOstravelScreenOvl.on = 0;
    RenderOneFrame();
    EXPECT_EQ(Pixel(0, 3), kGrey);
    gPortFrameCount = 0;
}

}  // namespace

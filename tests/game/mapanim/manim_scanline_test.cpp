// The scanline buffers: circles, the even-line variant, the gradient and the latch.
#include <gtest/gtest.h>
#include "game/engine/display.h"
#include "game/mapanim/manim_scanline.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Checks the per-line window spans that draw circles on the map, the colour gradient, and the
// handler that feeds the spans to the window register. Each span packs its left edge in the high
// byte and its right edge in the low byte. Circle tests must reset the buffer first, because the
// painters leave lines outside the circle as they were.
int Left(u16 v) { return v >> 8; }
int Right(u16 v) { return v & 0xFF; }

TEST(ManimScanline, CirclesAroundAPointClampedToTheScreen) {
    u16 buf[kManimScanlineBufSize];
    struct Case {
        int cx, cy, r;
        int line;
        int left, right;
    } const kCases[] = {
        {100, 80, 0, 80, 100, 100},
        {100, 80, 5, 80, 95, 105},
        {100, 80, 5, 75, 97, 103},   // the walk widens the top line to x = 3
        {100, 80, 5, 85, 97, 103},
        {100, 80, 5, 74, 240, 240},   // untouched
        {-10, 80, 0, 80, 0, 0},
        {-10, 80, 5, 80, 0, 0},
        {-10, 80, 200, 80, 0, 190},
        {-10, 80, 200, 0, 0, 190 - 20},
    };
    for (const auto& c : kCases) {
        InitScanlineBuf(buf);
        MapAnimScanlineCore(buf, c.cx, c.cy, c.r);
        if (c.line == 0 && c.r == 200) {
            // Line 0 is 80 above the centre: half width sqrt(200^2 - 80^2) = 183.3.
            EXPECT_EQ(Left(buf[0]), 0);
            EXPECT_NEAR(Right(buf[0]), -10 + 183, 2);
            continue;
        }
        EXPECT_EQ(Left(buf[c.line]), c.left) << c.cx << "," << c.r << " line " << c.line;
        EXPECT_EQ(Right(buf[c.line]), c.right) << c.cx << "," << c.r << " line " << c.line;
    }
    InitScanlineBuf(buf);
    // A negative radius paints nothing, whereas radius 0 still marks the centre line.
    MapAnimScanlineCore(buf, 100, 80, -1);
    for (int k = 0; k < kManimScanlineLines; k++) ASSERT_EQ(buf[k], kManimScanlineEmpty) << k;
}

TEST(ManimScanline, TheEvenLineVariantWritesOnlyEvenStartLines) {
    u16 buf[kManimScanlineBufSize];
    InitScanlineBuf(buf);
    MapAnimScanlineCoreEvenLines(buf, 100, 80, 6);
    // x = 0: cy + x = 80 is even; x = 1: 81 is odd, so lines 81 and 79 keep the empty value.
    EXPECT_NE(buf[80], kManimScanlineEmpty);
    EXPECT_EQ(buf[81], kManimScanlineEmpty);
    EXPECT_EQ(buf[79], kManimScanlineEmpty);
    EXPECT_NE(buf[82], kManimScanlineEmpty);
}

TEST(ManimScanline, GradientFromTheColourToItsHalf) {
    u16 half[kManimScanlineLines];
    // The shift halves the three packed 5-bit channels at once, and the mask drops the bit each
    // one would pass to its neighbour: 31 becomes 15.
    PrepareGradientScanlineBuf(half, 10, 20, 0x7FFF, (0x7FFF >> 1) & 0x3DEF);
    EXPECT_EQ(half[0], 0x7FFF);
    EXPECT_EQ(half[10], 0x7FFF);
    EXPECT_EQ(half[20], 0x3DEF);
    EXPECT_EQ(half[159], 0x3DEF);
    EXPECT_EQ(half[15] & 31, 23);   // 31 -> 15 over 10 steps, half way, truncated
    PrepareGradientScanlineBuf(half, 30, 30, 0x001F, 0x000F);
    EXPECT_EQ(half[29], 0x001F);
    EXPECT_EQ(half[30], 0x000F) << "zero steps give the end colour from that line on";
}

TEST(ManimScanline, TheHandlerTakesANewBufferOnlyOutsideTheVisibleLines) {
    InitScanline();
    UpdateMapAnimScanline(120, 80, 10);
    // Saved before the handler runs, so the later checks compare against the buffer that was just
    // painted.
    const u16* painted = gManimScanlineBufs[0];
    EXPECT_EQ(gManimActiveScanlineBuf, gManimScanlineBufA) << "still the old one";
    REG_VCOUNT = 50;
    OnHBlank_WinHScanlines();
    EXPECT_NE(gManimActiveScanlineBuf, painted);
    EXPECT_EQ(*reinterpret_cast<volatile u16*>(REG_ADDR_WIN0H), kManimScanlineEmpty) << "line 51 of the old buffer";
    REG_VCOUNT = 160;
    OnHBlank_WinHScanlines();
    EXPECT_EQ(gManimActiveScanlineBuf, painted);
    // The handler loads the span for the following line, so count 79 must bring entry 80.
    REG_VCOUNT = 79;
    OnHBlank_WinHScanlines();
    EXPECT_EQ(*reinterpret_cast<volatile u16*>(REG_ADDR_WIN0H), painted[80]);
    // The counter is global and is put back to 0 for whatever test runs next.
    REG_VCOUNT = 0;
}

}  // namespace

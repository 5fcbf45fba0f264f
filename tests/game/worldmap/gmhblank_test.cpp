// The world map's scanline tables: which destinations a channel takes, the handler writing a
// flipped set from the next frame's first line, and the horizon fade's lines against a model.
#include <gtest/gtest.h>

#include <cstring>

#include "game/engine/proc.h"
#include "game/worldmap/gmhblank.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

class GmHblankTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ClearWmHblank();
    }
    void Line(int vcount) {
        REG_VCOUNT = (u16)vcount;
        WorldMapHblank();
    }
};

TEST_F(GmHblankTest, OnlyRegistersAndPaletteColoursAreDestinations) {
    const struct {
        int channel;
        u32 address;
        int taken;
    } cases[] = {
        {0, REG_ADDR_BLDY, 1},   {1, 0x05000000 + 2 * 42, 1}, {2, 0, 1},        {0, 0x02000000, 0},
        {1, 0x06000000, 0},      {2, 0x03007FF0, 0},          {3, REG_ADDR_BLDY, 0}, {-1, REG_ADDR_BLDY, 0},
        {0, 0x04000FFF, 0},      {0, 0x05000FFE, 1},
    };
    for (const auto& c : cases) {
        gWmHblankSt.pending[0] = gWmHblankSt.pending[1] = gWmHblankSt.pending[2] = 0xDEAD;
        EXPECT_EQ(SetWorldMapHblankDest(c.channel, c.address), c.taken) << c.channel << " 0x" << std::hex << c.address;
        if (c.taken) EXPECT_EQ(gWmHblankSt.pending[c.channel], c.address);
        else
            for (u32 p : gWmHblankSt.pending) EXPECT_EQ(p, 0xDEADu) << "nothing stored";
    }
}

TEST_F(GmHblankTest, AFlippedSetTakesEffectFromTheNextFramesFirstLine) {
    u16* back = GetWorldMapHblankBuffer(0, 1);
    for (int i = 0; i < kWmScanlineLines; i++) back[i] = (u16)(100 + i);
    FlipWorldMapHblankBuffer();
    ASSERT_EQ(GetWorldMapHblankBuffer(0, 0), back) << "the written set is shown next";
    SetWorldMapHblankDest(0, REG_ADDR_BLDY);
    u16& bldy = *HlvPtr<u16>(REG_ADDR_BLDY);
    bldy = 0;
    Line(40);
    EXPECT_EQ(bldy, 0) << "not in use before line 159";
    gWmHblankSt.status |= 0x04;
    Line(159);
    EXPECT_TRUE(gWmHblankSt.inUse);
    Line(227);
    EXPECT_EQ(bldy, 100) << "line 0's value";
    for (int v : {0, 1, 78, 158}) {
        Line(v);
        EXPECT_EQ(bldy, 100 + v + 1) << "the value of line " << v + 1;
    }
    gWmHblankSt.status = 0;
    Line(159);
    EXPECT_FALSE(gWmHblankSt.inUse);
    bldy = 7;
    Line(10);
    EXPECT_EQ(bldy, 7);
}

// Each frame f of a fade of d frames: a = f / d (x 4096), b = -128 a; a line i of the upper half
// is bright (0) from b + 128 on, dark (16) below b + 80, a ramp between; the lower half mirrors.
TEST_F(GmHblankTest, TheHorizonFadeOpensFromTheMiddleOutward) {
    for (int duration : {50, 100})
        for (int frame : {0, 10, 25, 37, 49}) {
            int a = frame * 4096 / duration, b = -a * 128 / 4096;
            for (int line = 0; line < 160; line++) {
                int i = line < 80 ? line : 159 - line;
                int model = i >= b + 128 ? 0 : i < b + 80 ? 16 : 16 * (4096 - (i - b - 80) * 4096 / 48) / 4096;
                EXPECT_NEAR(GmapLineFadeValue(line, frame, duration), model, 1) << duration << " " << frame << " " << line;
            }
        }
    EXPECT_EQ(GmapLineFadeValue(79, 0, 50), 16) << "dark at the start";
    EXPECT_EQ(GmapLineFadeValue(5, 49, 50), 0) << "open but for the outermost lines at the end";
    EXPECT_EQ(GmapLineFadeValue(154, 49, 50), 0) << "mirrored";

    StartGmapLineFade(0, nullptr);
    EXPECT_TRUE(GmapLineFadeExists());
    EXPECT_EQ(gWmHblankSt.status & 0x04, 0x04);
    EXPECT_EQ(gWmHblankSt.pending[0], (u32)REG_ADDR_BLDY);
    for (int i = 0; i < 52; i++) Proc_Run(gProcTreeRootArray[3]);
    EXPECT_FALSE(GmapLineFadeExists());
    EXPECT_EQ(gWmHblankSt.status & 0x04, 0) << "the tables off at the end";
    EXPECT_EQ(gWmHblankSt.pending[0], 0u) << "and BLDY let go, so tables turned on later leave it alone";
}

}  // namespace

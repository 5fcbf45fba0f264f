// The world map's text bar: the slides' heights frame by frame, a request while a slide runs,
// and the lines BG0 shows once the handler writes the tables.
#include <gtest/gtest.h>

#include "game/engine/proc.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/gmmuentry.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Drives the text bar through its process, one frame at a time, and follows a request to the
// screen. A show or hide request starts a slide, each frame moves the heights of the top and
// bottom bars, and these decide the BG0 offsets that WorldMapHblank writes line by line. The busy
// flag is set while a slide runs, and further requests are refused until it clears. The last test
// checks the offset formula alone, without a process.
class GmMuEntryTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ClearWmHblank();
        StartGmapMuEntry(nullptr);
        Frame();
    }
    // Also runs after the test that has already ended the bar, so ending it twice must do no harm.
    void TearDown() override { EndGmMuEntry(); }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
    static GmapMuEntryProc* Bar() { return reinterpret_cast<GmapMuEntryProc*>(Proc_Find(gProcScr_GmapMuEntry2)); }
    // What the handler writes into BG0's vertical offset on a line of the next frame.
    static u16 ShownOffset(int line) {
        REG_VCOUNT = 159;
        WorldMapHblank();
        u16& vofs = *HlvPtr<u16>(REG_ADDR_BG0VOFS);
        // No expected offset equals 0xFFFF, so a line the handler leaves unwritten shows up as a
        // mismatch.
        vofs = 0xFFFF;
        REG_VCOUNT = (u16)(line == 0 ? 227 : line - 1);
        WorldMapHblank();
        return vofs;
    }
};

TEST_F(GmMuEntryTest, ShowAndHideSlideBothBarsOverTheDuration) {
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(GetGmMuEntryFlag(), 0);
    ASSERT_EQ(GmMuEntryStartShow(8, 0), 0);
    EXPECT_EQ(GetGmMuEntryFlag(), 1);
    const struct {
        // Heights grow in proportion to the frame: at frame 4 of 8 they are 16 * 4 / 8 = 8 and 56
        // * 4 / 8 = 28.
        int frame, top, bottom;
    } show[] = {{1, 2, 7}, {4, 8, 28}, {7, 14, 49}, {8, 16, 56}};
    for (int f = 1, i = 0; f <= 8; f++) {
        Frame();
        // The rows must rise by frame and end at 8, so that the index runs past them only when the
        // loop is over.
        if (show[i].frame != f) continue;
        EXPECT_EQ(Bar()->top, show[i].top) << "frame " << f;
        EXPECT_EQ(Bar()->bottom, show[i].bottom) << "frame " << f;
        i++;
    }
    EXPECT_EQ(GetGmMuEntryFlag(), 0) << "the show ends by clearing the busy bit";
    Frame();
    EXPECT_EQ(Bar()->top, 16) << "the bars stay while it waits";

    ASSERT_EQ(GmMuEntryStartHide(4, 0), 0);
    for (int f = 0; f < 2; f++) Frame();
    EXPECT_EQ(Bar()->top, 8);
    EXPECT_EQ(Bar()->bottom, 28);
    for (int f = 0; f < 2; f++) Frame();
    EXPECT_EQ(Bar()->top, 0);
    EXPECT_EQ(Bar()->bottom, 0);
    EXPECT_EQ(GetGmMuEntryFlag(), 0);
    // BG0's destination is checked one frame after the heights reach 0.
    Frame();
    EXPECT_EQ(gWmHblankSt.pending[1], 0u) << "with both bars gone BG0 keeps its own offset";
}

TEST_F(GmMuEntryTest, ARequestWhileASlideRunsReturnsOneAndChangesNothing) {
    ASSERT_EQ(GmMuEntryStartShow(10, 0), 0);
    for (int f = 0; f < 3; f++) Frame();
    const s16 top = Bar()->top, bottom = Bar()->bottom;
    EXPECT_EQ(GmMuEntryStartHide(2, 0), 1);
    EXPECT_EQ(GmMuEntryStartShow(2, 0), 1);
    EXPECT_EQ(Bar()->topEnd, kGmMuTopLines) << "still sliding in";
    EXPECT_EQ(Bar()->top, top);
    EXPECT_EQ(Bar()->bottom, bottom);
    // Three frames before the refused requests and seven after make the ten first asked for, so
    // the slide was neither restarted nor shortened.
    for (int f = 0; f < 7; f++) Frame();
    EXPECT_EQ(Bar()->top, 16) << "the first slide ran its whole duration";
    EXPECT_EQ(GetGmMuEntryFlag(), 0);
}

TEST_F(GmMuEntryTest, WithNoTextBarARequestIsRefused) {
    EndGmMuEntry();
    EXPECT_EQ(GmMuEntryStartShow(8, 0), 1);
    EXPECT_EQ(GetGmMuEntryFlag(), 0);
}

TEST_F(GmMuEntryTest, TheHandlerShowsEachBarsLines) {
    // A duration of 1 puts both bars at full height in a single frame.
    ASSERT_EQ(GmMuEntryStartShow(1, 0), 0);
    Frame();
    ASSERT_EQ(Bar()->top, 16);
    const struct {
        int line;
        u16 offset;
    } cases[] = {
        {0, 0}, {15, 0}, {16, 48}, {60, 4}, {103, (u16)(64 - 103)}, {104, 256}, {159, 256},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownOffset(c.line), c.offset) << "line " << c.line;
    EXPECT_EQ(GmMuEntryLineColour(0), kGmMuGradientStart);
    // The blue part falls by one every 8 lines: 159 / 8 = 19, leaving 4.
    EXPECT_EQ(GmMuEntryLineColour(159), (u16)((23 - 19) << 10)) << "parts stop at 0";
}

TEST(GmMuEntryLines, OffsetsInsideAndOutsideTheBars) {
    const struct {
        int line, top, bottom, offset;
    } cases[] = {
        {0, 0, 0, 64},   {0, 4, 0, 12},   {3, 4, 0, 12},   {4, 4, 0, 60},
        {159, 0, 1, 201}, {158, 0, 1, -94}, {104, 16, 56, 256}, {103, 16, 56, -39},
    };
    // A partly shown bar shifts its text with its height: 16 - 4 = 12 for a top bar of 4 lines,
    // 200 + 1 = 201 for a bottom bar of 1.
    for (const auto& c : cases)
        EXPECT_EQ(GmMuEntryLineOffset(c.line, c.top, c.bottom), c.offset) << c.line << " " << c.top << " " << c.bottom;
}

}  // namespace

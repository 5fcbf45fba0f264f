// A place appearing on the world map: drawn semi-transparent while its icon fades in (a level
// every second frame, or two a frame when fast), shown from the first frame, the story marker
// moved to a story place, and the blend registers as they were once it has appeared.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmbaseentry.h"
#include "game/worldmap/gmnodeicon.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"

namespace {

class GmBaseEntryTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config = 0x02;   // no sound effects
        StartGmNodeIconDisplay(PROC_TREE(5));
        gLCDControlBuffer.bldcnt = 0x1234;
        gLCDControlBuffer.eva = 3;
        gLCDControlBuffer.evb = 9;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[5]);
        }
    }
    static int FramesUntilGone(int limit) {
        for (int f = 0; f < limit; f++) {
            if (!GmBaseEntryExists()) return f;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(GmBaseEntryTest, APlaceFadesInThenStandsSolid) {
    struct {
        int speed;
        int frames;   // frames of the fade, give or take the starting one
    } const kCases[] = {{0, 32}, {1, 8}};
    for (const auto& c : kCases) {
        SetUp();
        StartGmBaseEntry(2, c.speed);
        Frames(2);
        EXPECT_TRUE(gGmData.nodes[2].state & 1) << "shown from the start";
        EXPECT_TRUE(GetGmNodeIconDisplay()->blendMask & (1u << 2)) << "drawn semi-transparent while it appears";
        EXPECT_LT(gLCDControlBuffer.eva, 16);
        int gone = FramesUntilGone(60);
        EXPECT_NEAR(gone + 2, c.frames, 2) << "speed " << c.speed;
        EXPECT_FALSE(GetGmNodeIconDisplay()->blendMask & (1u << 2));
        EXPECT_EQ(gLCDControlBuffer.bldcnt, 0x1234) << "the blend as it was";
        EXPECT_EQ(gLCDControlBuffer.eva, 3);
        EXPECT_EQ(gLCDControlBuffer.evb, 9);
    }
}

TEST_F(GmBaseEntryTest, AStoryPlaceTakesTheMarkerAndTheWaitCanEndItEarly) {
    gGmData.nodes[1].state |= 2;   // the story node
    StartGmBaseEntry(1, 0);
    Frames(2);
    GmNodeIconProc* icons = GetGmNodeIconDisplay();
    EXPECT_EQ(icons->markerNode, 1);
    EXPECT_TRUE(icons->flags & 0x02) << "the marker shows";
    EndGmBaseEntry();
    EXPECT_FALSE(GmBaseEntryExists());
    EXPECT_TRUE(gGmData.nodes[1].state & 1);
    EXPECT_FALSE(icons->blendMask & (1u << 1));
    EXPECT_EQ(gLCDControlBuffer.bldcnt, 0x1234);
    StartGmBaseEntry(200, 0);
    EXPECT_FALSE(GmBaseEntryExists()) << "no such node";
}

}  // namespace

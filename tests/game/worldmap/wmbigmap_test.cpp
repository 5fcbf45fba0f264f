// The world-map events' large map: its blend in and out over 75 frames, the wait for leave to
// go, the world-map state bit, the others on the lord's node gone, and its eased move between
// two points; and the place markers: drawn around their point, ended one by one or all.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/spline.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmbigmap.h"
#include "port/hlv_globals.h"

namespace {

// Runs the large map and the place markers frame by frame and reads the outcome from shared
// display state: the blend weight eva, the offset of background 1, the state bit in gGmData and
// the object entries. Each test starts from fresh procs and map data. Timed changes advance as
// Frames runs the proc trees, so the expected numbers hold for these exact frame counts.
class WmBigMapTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config = 0x02;
        NewGmapUnitContainer(PROC_TREE(5), 640, 12);
        StartGmMu(PROC_TREE(3));
        Frames(1);
    }
    // One pass is one frame. The sprites are cleared first so that those of earlier frames do not
    // pile up, then tree 3 runs before tree 5.
    static void Frames(int n) {
        for (int i = 0; i < n; i++) {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[5]);
        }
    }
    static int Eva() { return gLCDControlBuffer.eva; }
};

TEST_F(WmBigMapTest, BlendsInWaitsForLeaveAndBlendsOut) {
    SetGmCharUnit(0, 1, -1, 3);
    GmShowMuUnit(0);
    SetGmClassUnit(4, 0x09, 1, 3);   // on the lord's node
    GmShowMuUnit(4);
    SetGmClassUnit(5, 0x09, 1, 2);   // elsewhere
    GmShowMuUnit(5);
    StartGmapRm(16, 24, GM_RM_BLEND_IN | GM_RM_BLEND_OUT);
    Frames(1);
    EXPECT_TRUE(gGmData.state & kGmStateBigMap);
    EXPECT_EQ(gGmData.units[4].id, 0) << "the other figure on the lord's node is gone";
    EXPECT_NE(gGmData.units[5].id, 0) << "the one elsewhere stays";
    EXPECT_NE(gGmData.units[0].id, 0) << "the lord stays";
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 16);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, 24);
    // 37 steps have now run: 37 * 16 / 75 is 592 / 75, cut to 7. A 38th step would already give 8.
    Frames(36);   // its first step came with the first frame
    EXPECT_EQ(Eva(), 37 * 16 / 75) << "level frame x 16 / 75";
    Frames(60);
    EXPECT_EQ(Eva(), 16);
    Frames(100);
    EXPECT_TRUE(GmapRmExists()) << "it waits until let go";
    GmapRm_SetUnblocked();
    // The expected value is 16 - 7 = 9. A full 38 steps would give 16 - 8 = 8, so the count leaves
    // one frame between the release and the first step down.
    Frames(38);
    EXPECT_EQ(Eva(), 16 - 37 * 16 / 75);
    EXPECT_TRUE(GmapRmExists());
    Frames(40);
    EXPECT_FALSE(GmapRmExists());
    EXPECT_FALSE(gGmData.state & kGmStateBigMap);
}

TEST_F(WmBigMapTest, WithoutTheBlendsItShowsAtOnceAndGoesWhenLetGo) {
    StartGmapRm(0, 0, 0);
    Frames(1);
    EXPECT_EQ(Eva(), 16);
    GmapRm_SetUnblocked();
    Frames(3);
    EXPECT_FALSE(GmapRmExists());
    StartGmapRm(0, 0, GM_RM_BLEND_IN);
    Frames(5);
    // Only 5 of the 75 blend frames have run, so this ends the picture in the middle of its blend.
    GmapRm_EndAll();
    EXPECT_FALSE(GmapRmExists());
    EXPECT_FALSE(gGmData.state & kGmStateBigMap) << "ended early, the state bit goes too";
}

TEST_F(WmBigMapTest, TheMoveEasesInAndOutBetweenItsPoints) {
    StartGmapRm(0, 0, 0);
    // From (0, 0) to (100, 40) in 20 frames, after a delay of 5.
    StartGmapRmUpdateExt(0, 0, 100, 40, 20, 5);
    Frames(5);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 0) << "the delay first";
    // Two steps into the move, a steady pace would have reached 100 * 2 / 20 = 10; the eased one
    // must lie between 1 and 9.
    Frames(2);
    int early = gLCDControlBuffer.bgoffset[1].x;
    Frames(8);   // frame 10 of 20
    int middle = gLCDControlBuffer.bgoffset[1].x;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 100 * 2 / 20) << "slower than a steady move at the start";
    EXPECT_NEAR(middle, 50, 1);
    Frames(20);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 100);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, 40);
    s16 x = 0, y = 0;
    GetGmapRmPosition(&x, &y);
    EXPECT_EQ(x, 100) << "the figures follow the picture";
    EXPECT_EQ(y, 40);
    EXPECT_EQ(GetEaseInOutProgress(0, 20), 0);
    // 4096 is the whole way, so progress is a fraction of 4096.
    EXPECT_EQ(GetEaseInOutProgress(20, 20), 4096);
}

TEST_F(WmBigMapTest, PlaceMarkersAreDrawnAroundTheirPointAndEndByIndexOrAll) {
    StartWmPlaceDot(0, 0, 50, 60, 0);
    StartWmPlaceDot(1, 0, 80, 30, 0);
    StartWmPlaceDot(2, 0, 120, 90, 0);
    Frames(1);
    InitOam(0);
    const u16* first = static_cast<const u16*>(gOamHiPutIt);
    PushSpriteLayerObjects(11);
    const u16* end = static_cast<const u16*>(gOamHiPutIt);
    // An object entry is four 16-bit values, so the distance between the pointers divided by 4
    // counts the sprites.
    ASSERT_EQ((end - first) / 4, 3);
    bool found = false;
    // The masks keep the 9-bit x and the 8-bit y and drop the shape, size and flip bits: 50 - 4 =
    // 46 and 60 - 4 = 56.
    for (const u16* e = first; e < end; e += 4)
        if ((e[1] & 0x1FF) == 46 && (e[0] & 0xFF) == 56) found = true;
    EXPECT_TRUE(found) << "marker 0 drawn 4 pixels up and left of its point";
    SetWmPlaceDotFlagForIndex(1);
    Frames(2);
    EXPECT_FALSE(IsWmPlaceDotActiveAtIndex(1));
    EXPECT_TRUE(IsWmPlaceDotActiveAtIndex(0));
    // Index -1 asks whether any marker is left; 0 and 2 still are.
    EXPECT_TRUE(IsWmPlaceDotActiveAtIndex(-1));
    SetWmPlaceDotFlagForIndex(-1);
    Frames(2);
    EXPECT_FALSE(IsWmPlaceDotActiveAtIndex(-1)) << "every marker ended";
    StartWmPlaceDot(3, 0, 10, 10, 0);
    // Unlike the flag, which is given two frames to work, this ends the marker within the call.
    EndWmPlaceDotByIndex(3);
    EXPECT_FALSE(IsWmPlaceDotActiveAtIndex(3));
}

}  // namespace

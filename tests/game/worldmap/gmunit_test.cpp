// The world map's unit figures: the seven sprites, a walk along a road's spline (backwards with
// mirrored times), its end on the target node, the facing from the summed movement, and the
// unit fades (a second fade joins the running one).
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "port/hlv_globals.h"

namespace {

class GmUnitTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config = 0x02;
        gPlaySt.route = 1;
        container = reinterpret_cast<GmapUnitContainerProc*>(NewGmapUnitContainer(PROC_TREE(5), 640, 12));
        StartGmMu(PROC_TREE(3));
        Frames(1);
        AddGmPath(&gGmData, &gGmData.openPaths, 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) {
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[5]);
        }
    }
    GmapUnitContainerProc* container = nullptr;
};

TEST_F(GmUnitTest, SevenFiguresAtMostAndAnEighthFails) {
    for (int i = 0; i < kGmSpriteMax; i++) EXPECT_EQ(NewMapUnit(container, 1, 0), i);
    EXPECT_EQ(NewMapUnit(container, 1, 0), -1);
    MapUnitC_DeleteGmapUnit(container, 3);
    EXPECT_EQ(NewMapUnit(container, 1, 2), 3) << "the freed index is taken again";
    EXPECT_EQ(container->sprites[3]->palette, 14) << "faction 2's palette";
}

TEST(GmUnitScreen, FiguresOffTheScreenAreNotDrawn) {
    const struct {
        int x, y;
        bool drawn;
    } cases[] = {
        {0, 0, true},     {100, 191, true},  {100, 192, false}, {100, -32, true},  {100, -33, false},
        {-16, 50, true},  {-17, 50, false},  {255, 50, true},   {256, 50, false},
    };
    for (const auto& c : cases) EXPECT_EQ(GmapUnit_IsOnScreen(c.x, c.y), c.drawn) << c.x << "," << c.y;
}

// Road 0 joins nodes 0 and 1 with waypoints at shares 1365 and 2730: walking it from node 1
// plays them in reverse with the times mirrored.
TEST_F(GmUnitTest, TheWalksSplineKeysBackwardsAreMirrored) {
    s16 times[16];
    s32 points[16];
    ASSERT_EQ(BuildGmPathSplineKeys(0, 1, 100, times, points), 4);
    const s16 forward[] = {0, 1365 * 100 / 4096, 2730 * 100 / 4096, 100};
    for (int i = 0; i < 4; i++) EXPECT_EQ(times[i], forward[i]) << i;
    EXPECT_EQ(points[2], 130 * 16);
    EXPECT_EQ(points[3], 84 * 16);
    ASSERT_EQ(BuildGmPathSplineKeys(1, 0, 100, times, points), 4);
    const s16 backward[] = {0, (4096 - 2730) * 100 / 4096, (4096 - 1365) * 100 / 4096, 100};
    for (int i = 0; i < 4; i++) EXPECT_EQ(times[i], backward[i]) << i;
    EXPECT_EQ(points[0], gWMNodeData[1].x * 16);
    EXPECT_EQ(points[2], 110 * 16) << "the waypoint next to node 1 first";
    EXPECT_EQ(points[4], 130 * 16);
    EXPECT_EQ(points[6], gWMNodeData[0].x * 16);
    // A road without waypoints is a straight walk: two keys.
    EXPECT_EQ(BuildGmPathSplineKeys(1, 2, 50, times, points), 2);
}

TEST_F(GmUnitTest, TheLordWalksRoadZeroAndStandsOnNodeOne) {
    SetGmCharUnit(0, 1, -1, 0);
    GmShowMuUnit(0);
    EXPECT_EQ(gGmData.units[0].location, 0);
    EXPECT_EQ(gGmData.units[0].state & 1, 1);
    GmMuMoveRequest request{};
    request.slot = 0;
    request.startFacing = -1;
    request.endFacing = 4;
    request.fromNode = 0;
    request.toNode = 1;
    request.duration = -1;
    GmMu_SetCameraFollow(0, 1);
    GmMu_StartMoveBetweenNodes(&request);
    EXPECT_TRUE(GmMu_IsMoving(0));
    int dx = gWMNodeData[1].x - gWMNodeData[0].x, dy = gWMNodeData[1].y - gWMNodeData[0].y;
    int duration = GetGmMuMoveDuration(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    EXPECT_EQ(duration, 52) << "0.8 frame a pixel of 66 pixels";
    Frames(1365 * duration / 4096);
    s16 x, y;
    GmMu_GetPosition(0, &x, &y);
    EXPECT_NEAR(x, 130, 2) << "at the first waypoint";
    EXPECT_NEAR(y, 84, 2);
    EXPECT_LT(GmMu_GetFacing(0), 4) << "facing its way while moving";
    Frames(duration);
    EXPECT_FALSE(GmMu_IsMoving(0));
    GmMu_GetPosition(0, &x, &y);
    EXPECT_EQ(x, gWMNodeData[1].x);
    EXPECT_EQ(y, gWMNodeData[1].y);
    EXPECT_EQ(gGmData.units[0].location, 1);
    EXPECT_EQ(GmMu_GetFacing(0), 4) << "standing at the end";
    s16 cx, cy;
    GetWMCenteredCameraPosition(x, y + 6 - 14, &cx, &cy);
    EXPECT_EQ(gGmData.xCamera, cx) << "the camera followed";
    EXPECT_EQ(gGmData.yCamera, cy);
}

TEST_F(GmUnitTest, FacingFromTheSummedMovement) {
    int left = GetGmMuFacingForDelta(-40, 0), right = GetGmMuFacingForDelta(40, 0);
    int up = GetGmMuFacingForDelta(0, -40), down = GetGmMuFacingForDelta(0, 40);
    EXPECT_NE(left, right);
    EXPECT_TRUE((up == 2 && down == 3) || (up == 3 && down == 2)) << up << " " << down;
    EXPECT_TRUE(left <= 1 && right <= 1);
}

TEST_F(GmUnitTest, RemovingAClassFigureKeepsItsClassBit) {
    SetGmClassUnit(4, 0x09, 1, 3);
    EXPECT_EQ(gGmData.units[4].id, 0x09);
    EXPECT_EQ(gGmData.units[4].state & 2, 2);
    GmShowMuUnit(4);
    RemoveGmUnit(4);
    EXPECT_EQ(gGmData.units[4].id, 0);
    EXPECT_EQ(gGmData.units[4].state, 2) << "unshown, the class bit kept";
}

TEST_F(GmUnitTest, ASecondFadeJoinsTheRunningOne) {
    SetGmCharUnit(0, 1, -1, 0);
    SetGmClassUnit(4, 0x09, 1, 3);
    GmMu_StartFadeIn(0, 30);
    Frames(5);
    GmMu_StartFadeIn(4, 10);
    EXPECT_EQ(CountProcs(ProcScr_GmapUnitFade), 1);
    EXPECT_EQ(container->sprites[1]->palette, 10) << "the joined figure uses the fade's palette";
    Frames(10);
    EXPECT_TRUE(GmMu_FadeExists()) << "the first fade's timing";
    Frames(20);
    EXPECT_FALSE(GmMu_FadeExists());
    EXPECT_EQ(container->sprites[0]->palette, 12);
    EXPECT_EQ(container->sprites[1]->palette, 13) << "each its faction's palette again";
    EXPECT_EQ(gGmData.units[4].state & 1, 1) << "shown";
}

}  // namespace

// The scripted moves the events start: the delay, the fade in, the road walk, the fade out and
// the hiding, in that order; and a move ended early leaves the figure where it would end.
#include "game/worldmap/gmautomu.h"

namespace {

TEST_F(GmUnitTest, AScriptedRoadMoveWaitsFadesInWalksFadesOutAndHides) {
    SetGmCharUnit(0, 1, -1, 0);
    ASSERT_NE(StartGmapAutoMu_Type0(0, 0, 1, 5, -1, GM_AUTOMU_FADE_IN | GM_AUTOMU_FADE_OUT), nullptr);
    EXPECT_TRUE(IsGmAutoMuActiveFor(0));
    EXPECT_TRUE(IsGmAutoMuActiveFor(-1)) << "any slot";
    EXPECT_FALSE(IsGmAutoMuActiveFor(1));
    // Frames until the condition holds, at most `limit`; the count, or -1.
    auto until = [this](int limit, auto condition) {
        for (int f = 0; f <= limit; f++) {
            if (condition()) return f;
            Frames(1);
        }
        return -1;
    };
    Frames(5);
    EXPECT_FALSE(GmMu_FadeExists()) << "still waiting its delay";
    EXPECT_FALSE(GmMu_IsMoving(0));
    EXPECT_NE(until(3, [] { return GmMu_FadeExists() != 0; }), -1) << "fading in after the delay";
    EXPECT_EQ(gGmData.units[0].state & 1, 1) << "shown for the fade";
    EXPECT_FALSE(GmMu_IsMoving(0)) << "not walking while it fades in";
    int fade = until(40, [] { return GmMu_IsMoving(0) != 0; });
    EXPECT_GE(fade, 29) << "walking after the 30-frame fade";
    EXPECT_NE(until(60, [] { return GmMu_IsMoving(0) == 0; }), -1);
    EXPECT_EQ(gGmData.units[0].location, 1);
    EXPECT_NE(until(2, [] { return GmMu_FadeExists() != 0; }), -1) << "fading out at the end";
    EXPECT_TRUE(IsGmAutoMuActiveFor(0));
    EXPECT_GE(until(40, [] { return IsGmAutoMuActiveFor(0) == 0; }), 29);
    EXPECT_EQ(gGmData.units[0].state & 1, 0) << "hidden";
}

TEST_F(GmUnitTest, AScriptedMoveEndedEarlyLeavesTheFigureAtItsEnd) {
    SetGmCharUnit(0, 1, -1, 0);
    GmShowMuUnit(0);
    SetGmClassUnit(4, 0x09, 1, 3);
    GmShowMuUnit(4);
    StartGmapAutoMu_Type1(0, 0, 10, 20, 110, 70, 0, 60, 0);
    StartGmapAutoMu_Type0(4, 3, 2, 0, 40, GM_AUTOMU_FADE_OUT);
    Frames(10);
    EXPECT_TRUE(GmMu_IsMoving(0));
    EndGmAutoMuFor(0);
    EXPECT_FALSE(IsGmAutoMuActiveFor(0));
    EXPECT_TRUE(IsGmAutoMuActiveFor(4)) << "the other slot's move goes on";
    EXPECT_FALSE(GmMu_IsMoving(0));
    s16 x, y;
    GmMu_GetPosition(0, &x, &y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 70);
    EndGmAutoMuFor(-1);
    EXPECT_FALSE(IsGmAutoMuActiveFor(-1));
    EXPECT_EQ(gGmData.units[4].location, 2) << "on the road move's target node";
    EXPECT_EQ(gGmData.units[4].state & 1, 0) << "hidden, as its fade out would leave it";
}

}  // namespace

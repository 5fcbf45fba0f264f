// The world map's unit figures: the seven sprites, a walk along a road's spline (backwards with
// mirrored times), its end on the target node, the facing from the summed movement, and the
// unit fades (a second fade joins the running one).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_mu.h"
#include "tools/testcart/cart_sms.h"
#include "tools/testcart/cart_wmsprites.h"

namespace {

class GmUnitTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AP_ClearAll();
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

// ---- The figures' animated sprites ----

namespace {

// The sheet class walks as the test soldier; the no-art class has a standing figure only.
constexpr int kSheetClass = 0x01, kHugeSheetClass = 0x7E, kNoArtClass = 0x34;

class GmFigureTest : public GmUnitTest {
protected:
    void SetUp() override {
        saved[0] = unit_icon_move_table[kSheetClass - 1];
        saved[1] = unit_icon_move_table[kHugeSheetClass - 1];
        saved[2] = unit_icon_move_table[kNoArtClass - 1];
        unit_icon_move_table[kNoArtClass - 1] = {0, 0};
        unit_icon_move_table[kSheetClass - 1] = {kTestCartMuSheet, kTestCartMuApDef};
        unit_icon_move_table[kHugeSheetClass - 1] = {kTestCartSmsHugeStream, kTestCartMuApDef};
        Decompress(HlvPtr<const void>(kTestCartMuSheet), sheet);
        GmUnitTest::SetUp();
    }
    void TearDown() override {
        unit_icon_move_table[kSheetClass - 1] = saved[0];
        unit_icon_move_table[kHugeSheetClass - 1] = saved[1];
        unit_icon_move_table[kNoArtClass - 1] = saved[2];
    }
    // The sheet frame (0-7) whose four tile rows were queued for the figure's tiles this frame,
    // or -1 (the sheet: frames of 4 x 4 tiles side by side, 32 tiles a row).
    int QueuedFrame(int index) const {
        const u32 first = 0x06010000u + 32u * (640u + 4u * (u32)index);
        for (int k = 0; k < kTestCartMuSheetFrames; k++) {
            int rows = 0;
            for (int row = 0; row < 4; row++)
                for (u32 i = 0; i < gFrameTmRegisterConfig.count; i++)
                    if (gFrameTmRegister[i].dst == first + 1024u * (u32)row && gFrameTmRegister[i].size == 128u &&
                        memcmp(HlvPtr<const u8>(gFrameTmRegister[i].src), sheet + 32 * (4 * k + 32 * row), 128) == 0)
                        rows++;
            if (rows == 4) return k;
        }
        return -1;
    }
    void Frame() {
        ClearTileRigistry();
        ClearSprites();
        Frames(1);
    }
    MuMoveTableRow saved[3];
    u8 sheet[kTestCartMuSheetBytes];
};

// Six figures, the monsters of slots 4 and 5 among them, unpack their sheets into the world
// map's buffers; the standing-sprite table and the dialogue's font (in use while the text box
// runs over the map) stay as they were.
TEST_F(GmFigureTest, SheetsUnpackIntoTheirBuffersAndNothingElse) {
    for (int i = 0; i < 208 * (int)sizeof(gUnitIconWaitTable[0]); i++)
        reinterpret_cast<u8*>(gUnitIconWaitTable)[i] = (u8)(i * 7 + 1);
    std::memset(&sTalkFont, 0x5A, sizeof sTalkFont);
    std::vector<u8> table(reinterpret_cast<u8*>(gUnitIconWaitTable),
                          reinterpret_cast<u8*>(gUnitIconWaitTable) + 208 * sizeof(gUnitIconWaitTable[0]));
    std::vector<u8> font(reinterpret_cast<u8*>(&sTalkFont), reinterpret_cast<u8*>(&sTalkFont) + sizeof sTalkFont);
    for (int slot = 0; slot < 6; slot++) SetGmClassUnit(slot, kSheetClass, slot < 4 ? 0 : 2, slot % 3);
    EXPECT_EQ((u32)(uintptr_t)GetGmMuSheetBuffer(4), 0x02013700u);
    EXPECT_EQ((u32)(uintptr_t)GetGmMuSheetBuffer(5), 0x02015900u);
    for (int index = 0; index < 6; index++)
        EXPECT_EQ(memcmp(GetGmMuSheetBuffer(index), sheet, sizeof sheet), 0) << "sheet " << index;
    EXPECT_EQ(memcmp(gUnitIconWaitTable, table.data(), table.size()), 0) << "the standing-sprite table";
    EXPECT_EQ(memcmp(&sTalkFont, font.data(), font.size()), 0) << "the talk font";
}

// A figure standing shows its standing frame; facing its way it plays its class's animation for
// that facing (two steps of 8 frames), the frames copied from its sheet into its own tiles; back
// to standing, its standing frame is copied again.
TEST_F(GmFigureTest, AMovingFigurePlaysItsFacingsStepsFromItsSheet) {
    SetGmClassUnit(0, kSheetClass, 0, 0);
    SetGmClassUnit(1, kSheetClass, 2, 2);
    GmShowMuUnit(-1);
    GmapUnitProc* figure = container->sprites[1];
    ASSERT_NE(figure, nullptr);
    gGmData.xCamera = (s16)(figure->x - 120);
    gGmData.yCamera = (s16)(figure->y - 80);
    ASSERT_NE(figure->animHandle, nullptr);
    Frame();
    EXPECT_EQ(QueuedFrame(1), -1) << "standing: no sheet frame";
    for (int facing = 0; facing < 4; facing++) {
        SCOPED_TRACE(facing);
        figure->animId = (u8)facing;
        Frame();
        EXPECT_EQ(QueuedFrame(1), 2 * facing) << "the facing's first step at once";
        EXPECT_EQ(figure->animHandle->tileBase, 2048 + 14 * 4096 + 640 + 4) << "faction 2's palette, tiles 644";
        for (int f = 1; f < kTestCartMuApFrameTime; f++) Frame();
        EXPECT_EQ(QueuedFrame(1), -1) << "held for its frames";
        Frame();
        EXPECT_EQ(QueuedFrame(1), 2 * facing + 1) << "then the second step";
    }
    figure->animId = 4;
    Frame();
    EXPECT_GT(gFrameTmRegisterConfig.count, 4u) << "the standing frame is copied again";
    EXPECT_EQ(QueuedFrame(1), -1);
    // The moving frame's four tile rows are cleared first: nothing of it shows around the
    // standing figure.
    static const u8 kZero[128] = {};
    int cleared = 0;
    for (u32 i = 0; i < gFrameTmRegisterConfig.count; i++)
        for (int row = 0; row < 4; row++)
            if (gFrameTmRegister[i].dst == 0x06010000u + 32u * 644u + 1024u * (u32)row &&
                gFrameTmRegister[i].size == 128u && memcmp(HlvPtr<const u8>(gFrameTmRegister[i].src), kZero, 128) == 0)
                cleared++;
    EXPECT_EQ(cleared, 4);
    // The lord's figure did not move: nothing of a sheet in its tiles.
    EXPECT_EQ(QueuedFrame(0), -1);
}

// Bad or missing art: a sheet that would unpack past its buffer is refused (the next buffer keeps
// what it held) and the figure stands in every facing; a class without art stands too; with
// every animation handle taken, no figure (-3).
TEST_F(GmFigureTest, WithoutUsableArtTheFigureStandsAndWithoutAHandleThereIsNone) {
    std::memset(GetGmMuSheetBuffer(1), 0xA5, kGmMuSheetBytes);
    EXPECT_EQ(NewMapUnit(container, kHugeSheetClass, 0), 0);
    EXPECT_EQ(container->sprites[0]->animHandle, nullptr);
    EXPECT_EQ(GetGmMuSheetBuffer(1)[0], 0xA5) << "nothing written past the buffer";
    EXPECT_EQ(GetGmMuSheetBuffer(1)[kGmMuSheetBytes - 1], 0xA5);
    EXPECT_EQ(NewMapUnit(container, kNoArtClass, 0), 1);
    EXPECT_EQ(container->sprites[1]->animHandle, nullptr);
    container->sprites[1]->animId = 2;
    container->sprites[1]->displayFlags |= 1;
    gGmData.xCamera = (s16)(container->sprites[1]->x - 120);
    gGmData.yCamera = (s16)(container->sprites[1]->y - 80);
    Frame();
    EXPECT_EQ(QueuedFrame(1), -1);
    EXPECT_GT(gFrameTmRegisterConfig.count, 0u) << "its standing frame instead";

    while (AP_Create(HlvPtr<const void>(kTestCartMuApDef), 0)) {}
    EXPECT_EQ(NewMapUnit(container, kSheetClass, 0), -3);
    EXPECT_EQ(container->sprites[2], nullptr);
}

// Another class shown for a while (class 80, the boat, on a walk between two sea nodes) unpacks
// its own sheet into the figure's buffer and plays it; a class without art stands; 0 gives the
// figure its own class and sheet back.
TEST_F(GmFigureTest, TheDisplayedClassIsRebuiltAndRestored) {
    EXPECT_EQ(NewMapUnit(container, kSheetClass, 0), 0);
    ASSERT_NE(container->sprites[0]->animHandle, nullptr);
    EXPECT_EQ(MapUnitC_SetDisplayedClass(container, 0, kSheetClass), 1) << "already shown";
    static u8 boat[kTestCartMuSheetBytes];
    Decompress(HlvPtr<const void>(kTestCartWmBoatSheet), boat);
    ASSERT_NE(memcmp(boat, sheet, sizeof boat), 0);
    EXPECT_EQ(MapUnitC_SetDisplayedClass(container, 0, kTestCartWmBoatClass), 1);
    EXPECT_EQ(MapUnitC_GetDisplayedClass(container, 0), kTestCartWmBoatClass);
    EXPECT_EQ(memcmp(GetGmMuSheetBuffer(0), boat, sizeof boat), 0) << "the boat's sheet in the figure's buffer";
    GmapUnitProc* figure = container->sprites[0];
    ASSERT_NE(figure->animHandle, nullptr);
    figure->displayFlags |= 1;
    figure->animId = 1;
    figure->x = 120;
    figure->y = 80;
    gGmData.xCamera = gGmData.yCamera = 0;
    Frame();
    int boatRows = 0;   // facing right: the boat's frame 2 copied into the figure's tiles
    for (u32 i = 0; i < gFrameTmRegisterConfig.count; i++)
        for (int row = 0; row < 4; row++)
            if (gFrameTmRegister[i].dst == 0x06010000u + 32u * 640u + 1024u * (u32)row &&
                memcmp(HlvPtr<const u8>(gFrameTmRegister[i].src), boat + 32 * (4 * 2 + 32 * row), 128) == 0)
                boatRows++;
    EXPECT_EQ(boatRows, 4);

    EXPECT_EQ(MapUnitC_SetDisplayedClass(container, 0, kNoArtClass), 1);
    EXPECT_EQ(container->sprites[0]->animHandle, nullptr) << "no art for it: standing";
    EXPECT_EQ(MapUnitC_SetDisplayedClass(container, 0, 0), 1);
    EXPECT_EQ(MapUnitC_GetDisplayedClass(container, 0), kSheetClass) << "0: the initial class";
    EXPECT_NE(container->sprites[0]->animHandle, nullptr);
    EXPECT_EQ(memcmp(GetGmMuSheetBuffer(0), sheet, sizeof sheet), 0) << "its own sheet again";
}

}  // namespace

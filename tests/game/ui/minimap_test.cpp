#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/ui/minimap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

using namespace bmmaptest;

// A small map of the test's own: every square plain (1) unless set.
class MinimapGridTest : public testing::Test {
protected:
    void SetUp() override { saved_ = SaveBmMap(); }
    void TearDown() override { RestoreBmMap(saved_); }
    void Open(int w, int h, int terrain) { SetOpenBmMap(pools_, w, h, terrain); }
    static void Set(int x, int y, int terrain) { gBmMapTerrain[y][x] = (u8)terrain; }
    SavedBmMap saved_;
    std::vector<u8*> pools_[kBmMapGridCount];
};

TEST_F(MinimapGridTest, OneCellPerTerrain) {
    struct Case {
        int terrain, cell;
    };
    // Alone on a plain map, so every neighbour mask is 0.
    const Case cases[] = {{0, 0},   {9, 0},   {20, 0},  {36, 0},  {48, 0},  {50, 0},  {65, 0},  {200, 0},
                          {3, 2},   {56, 2},  {6, 3},   {8, 4},   {10, 5},  {55, 6},  {51, 8},  {13, 9},
                          {15, 10}, {17, 11}, {18, 20}, {62, 12}, {29, 13}, {31, 14}, {33, 15}, {37, 26},
                          {40, 19}, {42, 58}, {49, 25}, {59, 27}, {2, 64},  {16, 96}, {21, 48}, {60, 48},
                          {38, 88}, {45, 17}, {30, 7},  {25, 32}, {19, 16}};
    for (const Case& c : cases) {
        Open(5, 5, 1);
        Set(2, 2, c.terrain);
        EXPECT_EQ(GetMinimapTileAt(2, 2), c.cell) << "terrain " << c.terrain;
    }
    Open(5, 5, 1);
    EXPECT_EQ(GetMinimapTileAt(2, 2), 1);
}

TEST_F(MinimapGridTest, NeighbourMasksOnAFiveByFive) {
    Open(5, 5, 1);
    // A road (2) cross: the centre joins below, above, right and left.
    for (int i = 1; i <= 3; i++) Set(2, i, 2), Set(i, 2, 2);
    EXPECT_EQ(GetMinimapConnectKindAt(2, 2), 15);
    EXPECT_EQ(GetMinimapTileAt(2, 1), 64 + 8);   // only the centre below
    EXPECT_EQ(GetMinimapTileAt(1, 2), 64 + 2);   // only the centre to its right
    // Sea: 0, 54 and 61 count as sea; the square's own terrain is normalised too.
    Open(5, 5, 1);
    Set(2, 2, 21), Set(2, 3, 54), Set(2, 1, 61), Set(3, 2, 22);
    EXPECT_EQ(GetMinimapSeaKindAt(2, 2), 8 | 4);
    // River: neighbours of terrains 16, 19, 21, 22, 54, whatever the square's own.
    Open(5, 5, 1);
    Set(2, 2, 16), Set(1, 2, 19), Set(2, 1, 22);
    EXPECT_EQ(GetMinimapTileAt(2, 2), 96 + (4 | 1));
    // Cliffs: a neighbour beside with water above gives 4, water below 0; above/below with
    // water to the right 2; none around 8.
    struct Cliff {
        int bx, by;       // the other cliff square
        int wx, wy, w;    // a square set to water (or terrain 15)
        int kind;
    };
    const Cliff cliffs[] = {
        {1, 2, 2, 1, 21, 4}, {3, 2, 2, 3, 22, 0}, {1, 2, 2, 1, 15, 12}, {1, 2, 0, 0, 1, 8},
        {2, 1, 3, 2, 54, 2}, {2, 3, 1, 2, 21, 6}, {2, 1, 3, 2, 15, 13}, {2, 3, 0, 0, 1, 9},
        {1, 3, 1, 1, 21, 5}, {3, 1, 3, 3, 21, 1}, {1, 3, 0, 0, 1, 10},
        {3, 3, 3, 1, 21, 3}, {1, 1, 1, 3, 21, 7}, {3, 3, 0, 0, 1, 11},
    };
    for (const Cliff& c : cliffs) {
        Open(5, 5, 1);
        Set(2, 2, 38);
        Set(c.bx, c.by, 38);
        Set(c.wx, c.wy, c.w);
        EXPECT_EQ(GetMinimapCliffKindAt(2, 2), c.kind) << c.bx << "," << c.by << " " << c.w;
    }
    Open(5, 5, 1);
    Set(2, 2, 38);
    EXPECT_EQ(GetMinimapCliffKindAt(2, 2), 8) << "a lone cliff";
    // Bridges.
    struct Bridge {
        int t[4];   // up, down, left, right
        int cell;
    };
    const Bridge bridges[] = {
        {{1, 1, 19, 1}, 16}, {{1, 19, 1, 1}, 24}, {{1, 1, 1, 16}, 24}, {{19, 1, 1, 1}, 24},
        {{16, 16, 1, 1}, 16}, {{1, 1, 22, 22}, 24}, {{22, 22, 1, 1}, 16}, {{1, 1, 60, 60}, 24},
        {{60, 60, 1, 1}, 16}, {{1, 1, 1, 1}, 16},
    };
    for (const Bridge& b : bridges) {
        Open(5, 5, 1);
        Set(2, 2, 19);
        Set(2, 1, b.t[0]), Set(2, 3, b.t[1]), Set(1, 2, b.t[2]), Set(3, 2, b.t[3]);
        EXPECT_EQ(GetMinimapBridgeKindAt(2, 2), b.cell) << b.t[0] << b.t[1] << b.t[2] << b.t[3];
    }
    // Doors and stairs.
    Open(5, 5, 1);
    Set(2, 2, 30), Set(3, 2, 30);
    EXPECT_EQ(GetMinimapDoorTileAt(2, 2), 22);
    EXPECT_EQ(GetMinimapDoorTileAt(3, 2), 23);
    Set(0, 0, 45), Set(1, 0, 45);
    EXPECT_EQ(GetMinimapStairTileAt(0, 0), 18);
}

TEST(MinimapWindow, EdgesAreClippedToTheScreen) {
    std::vector<s16> buf(320, 7);
    InitWinBuf(buf.data());
    for (s16 v : buf) EXPECT_EQ(v, 0);
    // A rectangle taller and wider than the screen: every line 0-159 from 0 to 240.
    AddEdgeToWinBuf(buf.data(), -50, -300, 400, -300);
    AddEdgeToWinBuf(buf.data(), 400, -300, 400, 500);
    AddEdgeToWinBuf(buf.data(), 400, 500, -50, 500);
    AddEdgeToWinBuf(buf.data(), -50, 500, -50, -300);
    for (int y = 0; y < 160; y++) {
        EXPECT_EQ(buf[2 * y], 0) << y;
        EXPECT_EQ(buf[2 * y + 1], 240) << y;
    }
    // A sloped edge steps x line by line.
    InitWinBuf(buf.data());
    AddEdgeToWinBuf(buf.data(), 100, 10, 140, 50);
    EXPECT_EQ(buf[2 * 10 + 1], 100);
    EXPECT_EQ(buf[2 * 30 + 1], 120);
    EXPECT_EQ(buf[2 * 9 + 1], 0);
}

TEST(MinimapWindow, TheHBlankHandlerWrapsAtTheLastLine) {
    std::vector<s16> shown(320, 0);
    for (int y = 0; y < 160; y++) shown[2 * y] = (s16)y, shown[2 * y + 1] = 200;
    u16* saved[3] = {gMinimapWinBufPtrs[0], gMinimapWinBufPtrs[1], gMinimapWinBufPtrs[2]};
    gMinimapWinBufPtrs[0] = reinterpret_cast<u16*>(shown.data());
    gMinimapWinBufPtrs[2] = reinterpret_cast<u16*>(shown.data());
    for (int line : {0, 100, 158, 159, 160, 200}) {
        HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
        Minimap_OnHBlank();
        const int next = line + 1 >= 160 ? 0 : line + 1;
        EXPECT_EQ(HLV_REG16(REG_ADDR_WIN0H), (u16)(next << 8 | 200)) << line;
    }
    for (int i = 0; i < 3; i++) gMinimapWinBufPtrs[i] = saved[i];
}

TEST_F(MinimapGridTest, ATallMapFollowsTheCamera) {
    std::memset(&gBmSt, 0, sizeof(gBmSt));
    Open(20, 12, 1);
    int x, y;
    GetMinimapPosition(&x, &y);
    EXPECT_EQ(x, 120 - 40);
    EXPECT_EQ(y, 80 - 24);
    Open(24, 40, 1);
    gBmSt.cameraMaxY = (40 - 10) * 16;
    gBmSt.cameraY = 0;
    GetMinimapPosition(&x, &y);
    EXPECT_EQ(x, 120 - 48);
    EXPECT_EQ(y, 8);
    gBmSt.cameraY = gBmSt.cameraMaxY;
    GetMinimapPosition(&x, &y);
    EXPECT_EQ(y, 8 - (4 * 40 - 144)) << "the bottom margin is 8 too";
    std::memset(&gBmSt, 0, sizeof(gBmSt));
}

class MinimapTaskTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        gPlaySt.config = 0x02;
        gKeyStatusPtr->newKeys = gKeyStatusPtr->heldKeys = gKeyStatusPtr->repeatedKeys = 0;
        gBmSt.cameraX = gBmSt.cameraY = 0;
        gBmSt.cameraMaxX = 80;
        gBmSt.cameraMaxY = 32;
        gBmSt.cursorX = gBmSt.cursorY = 1;
    }
    void TearDown() override {
        gKeyStatusPtr->newKeys = gKeyStatusPtr->heldKeys = 0;
        SetPrimaryHBlankHandler(nullptr);
        BmMapTest::TearDown();
    }
    static void Frame() {
        ClearSprites();
        ClearTileRigistry();
        for (int tree = 0; tree < 8; tree++)
            if (tree != 2 || !gBmSt.gameLock) Proc_Run(gProcTreeRootArray[tree]);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
};

TEST_F(MinimapTaskTest, ScrollsInSixteenPixelStepsClampedAndClosesOnAStep) {
    StartMinimapPlayerPhase(nullptr);
    Frames(24);
    Proc* minimap = Proc_Find(gProcScr_Minimap);
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(gBmSt.gameLock, 1);
    // Left at the camera's left limit goes nowhere.
    gKeyStatusPtr->heldKeys = DPAD_LEFT;
    Frame();
    EXPECT_EQ(gBmSt.cameraX, 0);
    // One frame of Right starts a 16-pixel step that runs on after the key is let go; B in
    // that frame, with the camera between two steps, is refused.
    gKeyStatusPtr->heldKeys = DPAD_RIGHT;
    gKeyStatusPtr->newKeys = B_BUTTON;
    Frame();
    gKeyStatusPtr->heldKeys = 0;
    gKeyStatusPtr->newKeys = 0;
    EXPECT_EQ(gBmSt.cameraX, 8);
    Frame();
    EXPECT_EQ(gBmSt.cameraX, 16);
    Frames(2);
    EXPECT_NE(Proc_Find(gProcScr_Minimap), nullptr);
    // Right held to the limit: clamped at 80.
    gKeyStatusPtr->heldKeys = DPAD_RIGHT;
    Frames(20);
    gKeyStatusPtr->heldKeys = 0;
    EXPECT_EQ(gBmSt.cameraX, 80);
    gKeyStatusPtr->newKeys = START_BUTTON;
    Frame();
    gKeyStatusPtr->newKeys = 0;
    Frames(24);
    EXPECT_EQ(Proc_Find(gProcScr_Minimap), nullptr);
    EXPECT_EQ(gBmSt.gameLock, 0);
    // It scrolled: the cursor goes to the middle of the view.
    EXPECT_EQ(gBmSt.cursorX, 80 / 16 + 7);
    EXPECT_EQ(gBmSt.cursorY, 5);
}

TEST_F(MinimapTaskTest, WithoutAScrollTheCursorStays) {
    StartMinimapPlayerPhase(nullptr);
    Frames(24);
    gKeyStatusPtr->newKeys = B_BUTTON;
    Frame();
    gKeyStatusPtr->newKeys = 0;
    Frames(24);
    EXPECT_EQ(Proc_Find(gProcScr_Minimap), nullptr);
    EXPECT_EQ(gBmSt.cursorX, 1);
    EXPECT_EQ(gBmSt.cursorY, 1);
}

}  // namespace

/*
 * Checks the map's side windows, first through their layout and drawing helpers with tables of
 * inputs, then as running procs. The proc tests set the cursor and the game options, start the
 * windows with StartPlayerPhaseSideWindows and step them with Frame, reading the results from proc
 * fields and the BG1 map. Windows need several frames to slide, so a test runs enough of them
 * before it expects a window at rest. EndPlayerPhaseSideWindows closes each run, and must come
 * before another start in the same test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/gameoption.h"
#include "game/ui/sidewindow.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

using namespace bmmaptest;

// The columns are the terrain, unit and goal windows. Cursor quadrants and window corners are
// numbered differently: quadrant 1 is top right, but corner 1 is bottom left. Quadrant 1 therefore
// gives {1, 0, 3}, which leaves out corner 2, where the cursor is. No row repeats a corner, so the
// windows never overlap each other's place.
TEST(SideWindowLayout, EachWindowTakesItsCornerAwayFromTheCursor) {
    // Corners: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
    const int expected[4][3] = {{3, 1, 2}, {1, 0, 3}, {3, 0, 2}, {1, 0, 2}};
    for (int q = 0; q < 4; q++)
        for (int kind = 0; kind < 3; kind++)
            EXPECT_EQ(GetSideWindowCorner(kind, q), expected[q][kind]) << "quadrant " << q << " window " << kind;
    // Turns a pair of signs into a corner, x first: negative is left or top, so (-1, 1) is bottom
    // left, corner 1.
    EXPECT_EQ(GetWindowQuadrant(-1, -1), 0);
    EXPECT_EQ(GetWindowQuadrant(-1, 1), 1);
    EXPECT_EQ(GetWindowQuadrant(1, -1), 2);
    EXPECT_EQ(GetWindowQuadrant(1, 1), 3);
}

TEST(SideWindowLayout, CursorQuadrantCountsFromTheCamera) {
    struct Case {
        int x, y, cameraX, cameraY, quadrant;
    };
    // The screen splits between columns 7 and 8 and between rows 4 and 5. The camera is in pixels
    // and the cursor in 16-pixel squares: in the last case 80 pixels are 5 squares, so column 12
    // counts as 7 and is still on the left.
    const Case cases[] = {{7, 4, 0, 0, 0}, {8, 4, 0, 0, 1}, {7, 5, 0, 0, 2}, {8, 5, 0, 0, 3}, {12, 4, 80, 0, 0}};
    for (const Case& c : cases) {
        gBmSt.cursorX = (s16)c.x;
        gBmSt.cursorY = (s16)c.y;
        gBmSt.cameraX = (s16)c.cameraX;
        gBmSt.cameraY = (s16)c.cameraY;
        EXPECT_EQ(GetCursorQuadrant(), c.quadrant) << c.x << "," << c.y;
    }
    // These are plain tests with no fixture to reset the shared map state, so it is zeroed by
    // hand.
    std::memset(&gBmSt, 0, sizeof(gBmSt));
}

TEST(SideWindowHpBar, FillAndTiles) {
    struct Case {
        int hp, max, fill;
        u16 tiles[7];
    };
    // The bar holds 50 units: 5 in the first tile (0 to 5), 8 in each of five middle tiles (6 to
    // 14) and 5 in the last (15 to 20). A fill of 16 is 5 + 8 + 3, which gives tiles 5, 14 and 6 +
    // 3 = 9. At 60 of 50 the fill itself is not capped; only the drawing stops at full tiles.
    const Case cases[] = {
        {0, 50, 0, {0, 6, 6, 6, 6, 6, 15}},
        {5, 50, 5, {5, 6, 6, 6, 6, 6, 15}},
        {13, 50, 13, {5, 14, 6, 6, 6, 6, 15}},
        {45, 50, 45, {5, 14, 14, 14, 14, 14, 15}},
        {50, 50, 50, {5, 14, 14, 14, 14, 14, 20}},
        {16, 50, 16, {5, 14, 9, 6, 6, 6, 15}},
        // Above the maximum: full, not past the bar's tiles.
        {60, 50, 60, {5, 14, 14, 14, 14, 14, 20}},
        // A maximum of 0: an empty bar, no division by zero.
        {5, 0, 0, {0, 6, 6, 6, 6, 6, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetHpBarFill(c.hp, c.max), c.fill) << c.hp << "/" << c.max;
        u16 map[7] = {};
        DrawHpBar(map, c.hp, c.max);
        // Each map entry is the tile number added to 0x1140, which is palette 1 and tile 0x140 as
        // the bar's first tile.
        for (int i = 0; i < 7; i++) EXPECT_EQ(map[i], 0x1140 + c.tiles[i]) << c.hp << "/" << c.max << " tile " << i;
    }
}

TEST(SideWindowContents, StatusRowsAndGoalLines) {
    // Poison shows (row 0); 11 and 13 share the last row; 0, 9, 10 and 12 never show.
    const int rows[14] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, -1, -1, 8, -1, 8};
    for (int s = 0; s < 14; s++) EXPECT_EQ(GetSideWindowStatusRow(s), rows[s]) << s;
    EXPECT_EQ(GetGoalWindowLines(0, false), 0);
    EXPECT_EQ(GetGoalWindowLines(1, false), 1);
    EXPECT_EQ(GetGoalWindowLines(2, false), 2);
    EXPECT_EQ(GetGoalWindowLines(3, false), 0);
    EXPECT_EQ(GetGoalWindowLines(4, false), 0);
    // The second argument overrides the kind: 2 would otherwise give the turn line.
    EXPECT_EQ(GetGoalWindowLines(2, true), 1) << "a skirmish counts the enemies";
}

// Starts each test with the cursor at (2, 2), in the top-left quadrant, so the windows' first
// corners are terrain 3, unit 1 and goal 2.
class SideWindowTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetLang(1);
        ResetText();
        gPlaySt.config = 0x02;
        gBmSt.cursorX = 2;
        gBmSt.cursorY = 2;
    }
    // Runs one frame without input. Sprites and pending tile copies are cleared first, so that
    // what the procs register does not pile up from frame to frame.
    static void Frame() {
        ClearSprites();
        ClearTileRigistry();
        for (int tree = 0; tree < 8; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    // Only for scripts whose proc is laid out as a SideWindowProc; the burst window and the menu
    // button are looked up with Proc_Find alone. A missing proc stays null through the cast.
    static SideWindowProc* Win(const ProcCmd* script) { return reinterpret_cast<SideWindowProc*>(Proc_Find(script)); }
};

TEST_F(SideWindowTest, AllThreeOffShowNothing) {
    SetGameOption(1, 1);    // terrain off
    SetGameOption(14, 1);   // goal off
    SetGameOption(2, 2);    // unit window off
    StartPlayerPhaseSideWindows();
    Frames(4);
    EXPECT_EQ(Win(gProcScr_TerrainDisplay), nullptr);
    EXPECT_EQ(Win(gProcScr_GoalDisplay), nullptr);
    EXPECT_EQ(Win(gProcScr_UnitDisplay_MinimugBox), nullptr);
    EXPECT_EQ(Proc_Find(gProcScr_UnitDisplay_Burst), nullptr);
    // The preparation map shows the menu button in the goal window's place.
    EndPlayerPhaseSideWindows();
    gBmSt.gameStateBits |= 0x10;
    // Turns the goal window back on, so that its absence below is due to the preparations bit and
    // not to the option.
    SetGameOption(14, 0);
    StartPlayerPhaseSideWindows();
    Frames(2);
    EXPECT_EQ(Win(gProcScr_GoalDisplay), nullptr);
    EXPECT_NE(Proc_Find(gProcScr_PrepMap_MenuButtonDisplay), nullptr);
    EndPlayerPhaseSideWindows();
}

TEST_F(SideWindowTest, WindowsSlideInAndRedrawInPlaceInsideAQuadrant) {
    Unit* lord = PutUnit(1, kLordChar, 2, 2);
    // The unit is placed and the maps refreshed before the windows start, because the unit window
    // shows whoever stands under the cursor.
    RefreshEntityBmMaps();
    StartPlayerPhaseSideWindows();
    Frames(12);
    SideWindowProc* unit = Win(gProcScr_UnitDisplay_MinimugBox);
    SideWindowProc* terrain = Win(gProcScr_TerrainDisplay);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(unit->corner, 1);
    EXPECT_EQ(terrain->corner, 3);
    EXPECT_EQ(unit->busy, 0);
    EXPECT_FALSE(IsAnyPlayerSideWindowRetracting());
    // The unit window's frame is on BG1 at its place (bottom-left, 13 x 6 from row 14).
    EXPECT_NE(gBG1TilemapBuffer[14 * 32 + 0], 0);
    // Within the quadrant: the same corner, no slide.
    gBmSt.cursorX = 3;
    Frame();
    EXPECT_EQ(terrain->busy, 0);
    EXPECT_EQ(terrain->corner, 3);
    // The stored cursor column has followed the move, so the window took in the new square
    // although it did not slide.
    EXPECT_EQ(terrain->curX, 3);
    // Into quadrant 3: the terrain window slides out to the other side.
    gBmSt.cursorX = 12;
    gBmSt.cursorY = 8;
    Frame();
    EXPECT_EQ(terrain->busy, 1);
    EXPECT_TRUE(IsAnyPlayerSideWindowRetracting());
    // Long enough for both halves of the move, out of corner 3 and into corner 1.
    Frames(12);
    EXPECT_EQ(terrain->corner, 1);
    EXPECT_EQ(terrain->busy, 0);
    (void)lord;
    EndPlayerPhaseSideWindows();
    EXPECT_EQ(gBG1TilemapBuffer[14 * 32 + 0], 0);
}

TEST_F(SideWindowTest, AHundredHpShowsDashes) {
    Unit* lord = PutUnit(1, kLordChar, 2, 2);
    lord->maxHP = lord->curHP = 100;
    RefreshEntityBmMaps();
    StartPlayerPhaseSideWindows();
    Frames(12);
    SideWindowProc* unit = Win(gProcScr_UnitDisplay_MinimugBox);
    ASSERT_NE(unit, nullptr);
    // Digit 10 is the dash, one past the digits 0 to 9; index 0 is the tens and index 1 the ones.
    EXPECT_EQ(unit->hpDigits[0], 10);
    EXPECT_EQ(unit->hpDigits[1], 10);
    lord->curHP = 7;
    // The cursor leaves the unit and comes back so that its window is drawn again with the new HP.
    gBmSt.cursorX = 3;
    Frame();
    gBmSt.cursorX = 2;
    Frames(3);
    EXPECT_EQ(unit->hpDigits[0], 240) << "one digit: the tens blank";
    EXPECT_EQ(unit->hpDigits[1], 7);
    EndPlayerPhaseSideWindows();
}

TEST_F(SideWindowTest, TheBurstWindowWaitsEightFramesOnAUnit) {
    SetGameOption(2, 1);
    PutUnit(1, kLordChar, 2, 2);
    RefreshEntityBmMaps();
    StartPlayerPhaseSideWindows();
    Frame();
    Proc* burst = Proc_Find(gProcScr_UnitDisplay_Burst);
    ASSERT_NE(burst, nullptr);
    SetGameOption(1, 1);
    // Leaves the burst window as the only one running.
    Proc_EndEach(gProcScr_TerrainDisplay);
    Proc_EndEach(gProcScr_GoalDisplay);
    // Moves off the unit long enough to drop any wait already begun, so that the count below
    // starts from the cursor's return.
    gBmSt.cursorX = 6;
    Frames(3);
    gBmSt.cursorX = 2;
    // Byte 0x32 of the proc, read by offset here, turns nonzero when the window opens. The count
    // is one frame for the arrival plus eight of waiting, and the limit of 20 ends the loop if it
    // never opens.
    int frames = 0;
    while (frames < 20 && !reinterpret_cast<u8*>(burst)[0x32]) Frame(), frames++;
    EXPECT_EQ(frames, 9) << "the cursor arrives, then eight frames of waiting";
    gBmSt.cursorX = 5;
    Frame();
    EXPECT_EQ(reinterpret_cast<u8*>(burst)[0x32], 0) << "leaving the square clears it";
    EndPlayerPhaseSideWindows();
}

TEST_F(SideWindowTest, TheGoalWindowHasASecondLineForTurnsAndEnemies) {
    u8* chapter = reinterpret_cast<u8*>(&gChapterDataTable[0]);
    // The two bytes are kept because the chapter table is shared with other tests; they are
    // written back after the last case.
    const u8 savedKind = chapter[0x8C], savedTurn = chapter[0x8D];
    struct Case {
        int kind;
        bool fog, twoLines;
    };
    // The kinds with no lines in GetGoalWindowLines (0, 3 and 4) give the short window. Kind 1 is
    // run with and without fog to show that fog does not change the height.
    const Case cases[] = {{0, false, false}, {2, false, true}, {3, false, false}, {4, false, false},
                          {1, false, true},  {1, true, true}};
    for (const Case& c : cases) {
        chapter[0x8C] = (u8)c.kind;
        chapter[0x8D] = 10;
        gPlaySt.chapterTurnNumber = 3;
        gPlaySt.chapterVisionRange = c.fog ? 3 : 0;
        StartPlayerPhaseSideWindows();
        Frames(12);
        SideWindowProc* goal = Win(gProcScr_GoalDisplay);
        ASSERT_NE(goal, nullptr);
        // The cursor is in the top-left quarter: the goal window stands top-right, 6 rows.
        EXPECT_EQ(goal->corner, 2);
        // Row 5 is the last of the window's six rows, so an entry there is set only when the
        // second line is shown.
        EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 20] != 0, c.twoLines) << "kind " << c.kind << " fog " << c.fog;
        EndPlayerPhaseSideWindows();
    }
    chapter[0x8C] = savedKind;
    chapter[0x8D] = savedTurn;
    gPlaySt.chapterVisionRange = 0;
}

}  // namespace

// The world-map cursor and camera, the choice made with A on a node, the L key's hops and the
// camera scroll, on the test campaign's map (nodes 0-6 of tools/testcart/campaign/worldmap.txt).
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmcursor.h"
#include "game/worldmap/wmmain.h"
#include "port/hlv_globals.h"

namespace {

// A stand-in main task with the labels the cursor loop sends it to.
const ProcCmd kMain[] = {
    PROC_BLOCK,
    PROC_LABEL(WM_LABEL_GENERAL_MENU), PROC_BLOCK,
    PROC_LABEL(WM_LABEL_WALK), PROC_BLOCK,
    PROC_LABEL(WM_LABEL_CURSOR_JUMP), PROC_BLOCK,
    PROC_LABEL(WM_LABEL_STORY), PROC_BLOCK,
    PROC_LABEL(WM_LABEL_SKIRMISH), PROC_BLOCK,
    PROC_LABEL(WM_LABEL_NODE_MENU), PROC_BLOCK,
    PROC_END,
};

// The label the task's cursor stands after (-1: none reached).
int LabelOf(Proc* proc) {
    int label = -1;
    for (const ProcCmd* c = proc->script; c <= proc->cursor && c->opcode != PROC_OP_DELETE; c++)
        if (c->opcode == PROC_OP_LABEL) label = c->argument;
    return label;
}

class WmCursorTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.route = 1;
        gPlaySt.config = 0x02;   // no sound effects
        std::memset(gKeyStatusPtr, 0, sizeof *gKeyStatusPtr);
        RefreshGmNodeLinks(&gGmData);
        main = reinterpret_cast<WorldMapMainProc*>(Proc_Start(kMain, PROC_TREE(3)));
        main->cursorRepeatDelay = 0;
        main->scrollBits = kWmScrollDone;
        Proc_Run(gProcTreeRootArray[3]);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Proc_Run(gProcTreeRootArray[3]);
    }
    void Cursor(int x, int y) {
        gGmData.xCursor = x * 256;
        gGmData.yCursor = y * 256;
    }
    void Show(std::initializer_list<int> nodes) {
        for (int n : nodes) gGmData.nodes[n].state |= 1;
    }
    void Open(std::initializer_list<int> paths) {
        for (int p : paths) AddGmPath(&gGmData, &gGmData.openPaths, p);
    }
    void Keys(u16 pressed, u16 held) {
        gKeyStatusPtr->newKeys = pressed;
        gKeyStatusPtr->heldKeys = held;
    }
    WorldMapMainProc* main = nullptr;
};

TEST_F(WmCursorTest, TheCameraKeepsTheCursor32PixelsFromEveryEdge) {
    const struct {
        int cx, cy, kx, ky, wantX, wantY;
    } cases[] = {
        {20, 20, 0, 0, 0, 0},         {100, 50, 100, 0, 68, 0},    {300, 150, 0, 0, 92, 22},
        {460, 300, 0, 0, 240, 160},   {10, 10, 50, 50, 0, 0},      {200, 100, 80, 40, 80, 40},
        {440, 310, 0, 0, 232, 160},
    };
    for (const auto& c : cases) {
        Cursor(c.cx, c.cy);
        gGmData.xCamera = (s16)c.kx;
        gGmData.yCamera = (s16)c.ky;
        WmMain_MoveCamera();
        EXPECT_EQ(gGmData.xCamera, c.wantX) << c.cx << "," << c.cy;
        EXPECT_EQ(gGmData.yCamera, c.wantY) << c.cx << "," << c.cy;
    }
}

// A held direction moves one cell, waits 10 frames, then moves again every time the move
// ends (4 frames a move); with B held the moves are shorter (2 frames) and do not wait.
TEST_F(WmCursorTest, HeldDirectionsRepeatAfterTenFramesAndBHurries) {
    Cursor(24, 24);
    Keys(DPAD_RIGHT, DPAD_RIGHT);
    WmMain_MoveCursor(main);
    ASSERT_TRUE(GmMoveCursorExists());
    Keys(0, DPAD_RIGHT);
    int moves = 1, frame = 0, firstRepeat = -1;
    for (frame = 1; frame <= 30; frame++) {
        Frames(1);
        bool before = GmMoveCursorExists();
        WmMain_MoveCursor(main);
        if (!before && GmMoveCursorExists()) {
            moves++;
            if (firstRepeat < 0) firstRepeat = frame;
        }
    }
    EXPECT_EQ(firstRepeat, 11) << "ten frames of waiting";
    EXPECT_GE(moves, 5);
    EXPECT_EQ(gGmData.yCursor, 24 * 256);

    // With B held: a move every 2 frames from the start.
    SetUp();
    Cursor(24, 24);
    Keys(0, DPAD_DOWN | B_BUTTON);
    int fastMoves = 0;
    for (frame = 1; frame <= 30; frame++) {
        bool before = GmMoveCursorExists();
        WmMain_MoveCursor(main);
        if (!before && GmMoveCursorExists()) fastMoves++;
        Frames(1);
    }
    EXPECT_GT(fastMoves, moves + 3) << "no wait and shorter moves";
    Frames(3);
    EXPECT_EQ(gGmData.yCursor, (24 + fastMoves * 16) * 256) << "one cell a move";
}

TEST_F(WmCursorTest, TheCursorStaysInColumns1To28AndRows1To18) {
    const struct {
        int x, y;
        u16 key;
        bool moves;
    } cases[] = {
        {24, 24, DPAD_LEFT, false},  {24, 24, DPAD_UP, false},  {24, 24, DPAD_RIGHT, true},
        {456, 296, DPAD_RIGHT, false}, {456, 296, DPAD_DOWN, false}, {456, 296, DPAD_UP, true},
    };
    for (const auto& c : cases) {
        SetUp();
        Cursor(c.x, c.y);
        Keys(c.key, c.key);
        WmMain_MoveCursor(main);
        EXPECT_EQ(GmMoveCursorExists() != 0, c.moves) << c.x << "," << c.y << " key " << c.key;
        Frames(5);
        int column = (gGmData.xCursor >> 8) / 16, row = (gGmData.yCursor >> 8) / 16;
        EXPECT_TRUE(column >= 1 && column <= 28 && row >= 1 && row <= 18) << column << "," << row;
    }
}

// A on a node: the label the main task goes to, or a refusal (0).
TEST_F(WmCursorTest, SelectingANode) {
    const struct {
        const char* what;
        int lord, target, storyNode, monsterNode;
        u16 option;   // play-state +0x42
        u8 complete;
        int result, label;
    } cases[] = {
        {"the story node next to the lord: its intro without a walk", 0, 1, 1, -1, 0, 0, 1, WM_LABEL_STORY},
        {"a node two roads away: a walk", 0, 2, 1, -1, 0, 0, 1, WM_LABEL_WALK},
        {"the story node two roads away: a walk", 0, 2, 2, -1, 0, 0, 1, WM_LABEL_WALK},
        {"the lord's own node, a plain place: the node menu", 1, 1, 3, -1, 0, 0, 1, WM_LABEL_NODE_MENU},
        {"the lord's own node, the story node", 1, 1, 1, -1, 0, 0, 1, WM_LABEL_STORY},
        {"the lord's own node, a dungeon", 4, 4, 1, -1, 0, 0, 1, WM_LABEL_STORY},
        {"the lord's own node with a monster: a skirmish", 5, 5, 1, 5, 0, 0, 1, WM_LABEL_SKIRMISH},
        {"own node while node 2 is the story node: refused", 1, 1, 2, -1, 0, 0, 0, -1},
        {"own node, node 2 story, the option on", 1, 1, 2, -1, 0x20, 0, 1, WM_LABEL_NODE_MENU},
        {"own node, node 2 story, the story complete", 1, 1, 2, -1, 0, 0x04, 1, WM_LABEL_NODE_MENU},
        {"a monster on the only road: a walk through it", 0, 6, 1, 5, 0, 0, 1, WM_LABEL_WALK},
        {"no road at all: refused", 0, 3, 1, -1, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        Show({0, 1, 2, 3, 4, 5, 6});
        if (c.target != 3) Open({0, 1, 2, 3, 4, 5});   // node 3's case has no road open
        ResetGmStoryNode();
        gGmData.nodes[c.storyNode].state |= 2;
        gGmData.units[0].location = (u8)c.lord;
        if (c.monsterNode >= 0) {
            gGmData.units[4].id = 0x40;
            gGmData.units[4].location = (u8)c.monsterNode;
        }
        gPlaySt.config2 = c.option;
        gPlaySt.chapterStateBits = c.complete;
        EXPECT_EQ(WorldMap_TrySelectNode(main, c.target), c.result) << c.what;
        Proc* proc = reinterpret_cast<Proc*>(main);
        EXPECT_EQ(LabelOf(proc), c.label) << c.what;
        if (c.label == WM_LABEL_STORY) EXPECT_EQ(main->selectedNode, c.lord == c.target ? c.lord : c.target) << c.what;
    }
}

TEST_F(WmCursorTest, LHopsInCycleOrderAndDoesNothingWithoutAnotherNode) {
    Show({0});
    EXPECT_EQ(WorldMap_FindNextValidNode(0), -1) << "no node but the cursor's own";
    Show({3, 5});
    EXPECT_EQ(WorldMap_FindNextValidNode(0), 3);
    EXPECT_EQ(WorldMap_FindNextValidNode(3), 5);
    EXPECT_EQ(WorldMap_FindNextValidNode(5), 0) << "wrapping";
    EXPECT_EQ(WorldMap_FindNextValidNode(9), 0) << "a node not shown itself";

    // L on the only shown node does nothing: the cursor stays, no jump.
    Cursor(gWMNodeData[0].x, gWMNodeData[0].y);
    gGmData.nodes[3].state = gGmData.nodes[5].state = 0;
    Keys(L_BUTTON, L_BUTTON);
    WorldMap_LoopExt(main);
    EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), -1);
    EXPECT_EQ(gGmData.xCursor, gWMNodeData[0].x * 256);

    // Off every node, L goes to the nearest shown node, ties to the lower one.
    Show({1, 2});
    Cursor((gWMNodeData[1].x + gWMNodeData[2].x) / 2, (gWMNodeData[1].y + gWMNodeData[2].y) / 2);
    int nearest = WorldMap_GetNearestNodeToCursor();
    EXPECT_TRUE(nearest == 1 || nearest == 2);
    Cursor(gWMNodeData[2].x + 3, gWMNodeData[2].y + 40);
    EXPECT_EQ(WorldMap_GetNearestNodeToCursor(), 2);

    // On node 1 with L and node 2 shown: the cursor jumps there and the camera scrolls.
    Cursor(gWMNodeData[1].x, gWMNodeData[1].y);
    Keys(L_BUTTON, L_BUTTON);
    WorldMap_LoopExt(main);
    EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_CURSOR_JUMP);
    EXPECT_EQ(gGmData.xCursor, gWMNodeData[2].x * 256);
    EXPECT_EQ(gGmData.cursorState, 0) << "hidden during the jump";
    Frames(12);
    s16 x, y;
    GetWMCenteredCameraPosition(gWMNodeData[2].x, gWMNodeData[2].y, &x, &y);
    EXPECT_EQ(gGmData.xCamera, x);
    EXPECT_EQ(gGmData.yCamera, y);
    EXPECT_TRUE(main->scrollBits & kWmScrollDone);
}

TEST_F(WmCursorTest, AOnEmptyMapSpaceOpensTheGeneralMenu) {
    Show({0});
    Cursor(24, 280);
    Keys(A_BUTTON, A_BUTTON);
    WorldMap_LoopExt(main);
    EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_GENERAL_MENU);
}

// The event commands' scroll: from the current camera when from is negative, a delay first,
// then eased to the target; ending it early puts the camera on the target.
TEST_F(WmCursorTest, TheCameraScroll) {
    gGmData.xCamera = 10;
    gGmData.yCamera = 20;
    StartGmScroll(-1, -1, 110, 60, 10, 3);
    EXPECT_TRUE(GmScrollManageExist());
    Frames(3);
    EXPECT_EQ(gGmData.xCamera, 10) << "the delay";
    Frames(5);
    EXPECT_GT(gGmData.xCamera, 10);
    EXPECT_LT(gGmData.xCamera, 110);
    Frames(10);
    EXPECT_EQ(gGmData.xCamera, 110);
    EXPECT_EQ(gGmData.yCamera, 60);
    EXPECT_FALSE(GmScrollManageExist());

    StartGmScroll(0, 0, -1, 100, 30, 0);
    Frames(2);
    EndGmScroll();
    EXPECT_EQ(gGmData.xCamera, 0) << "a negative to x keeps the start x";
    EXPECT_EQ(gGmData.yCamera, 100);
    EXPECT_FALSE(GmScrollManageExist());
}

}  // namespace

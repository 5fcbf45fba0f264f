// The minimap: the corner chosen from the table by the cursor's quadrant, its slide in and out
// (columns from the screen edge), Select hiding it until pressed again, and its icons mapped
// from the 480 x 320 map onto 63 x 43 pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmminimap.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

struct Put {
    int x, y, attr2;
};

std::vector<Put> Layer(int layer) {
    std::vector<Put> out;
    for (SpriteNode* n = sSpriteLayers[layer].next; n; n = n->next) {
        if (n >= sSpriteLayers && n < sSpriteLayers + 16) break;
        out.push_back({n->x, n->y, n->attr2});
    }
    return out;
}

// The cursor at screen pixel (x, y) with the camera at 0.
void CursorAt(int x, int y) {
    gGmData.xCursor = (x - 8) << 8;
    gGmData.yCursor = (y - 8) << 8;
}

class WmMinimapTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        // Hidden, at the top-left corner, no story node.
        gGmData.state &= (u8)~0x34;
        gGmData.nodes[0].state = 0;
        BG_Fill(BG_GetMapBuffer(1), 0);
        StartWorldmapMinimap(PROC_TREE(3));
        ASSERT_NE(GetWorldmapMinimap(), nullptr);
    }
    void TearDown() override { EndWorldmapMinimap(); }
    void Frames(int n) {
        for (int i = 0; i < n; i++) {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
        }
    }
    int Corner() { return (gGmData.state >> 4) & 3; }
    // The columns of minimap row 0 that show on screen row `row`.
    int ShownColumns(int row) {
        int n = 0;
        for (int c = 0; c < 30; c++) n += BG_GetMapBuffer(1)[row * 32 + c] != 0;
        return n;
    }
};

TEST(WmMinimapTable, TheCornerMovesAwayFromTheCursor) {
    const u8 expected[4][5] = {{3, 0, 0, 0, 0}, {1, 3, 1, 1, 1}, {2, 2, 3, 2, 2}, {3, 3, 3, 2, 3}};
    for (int corner = 0; corner < 4; corner++)
        for (int q = 0; q < 5; q++) EXPECT_EQ(gGMapRadarCornerLut[corner][q], expected[corner][q]) << corner << "," << q;
}

TEST_F(WmMinimapTest, ItWaitsForTheFlagThenSlidesInAtTheCornerTheTableGives) {
    CursorAt(40, 30);   // top-left quadrant: from corner 0 to the bottom-right
    Frames(3);
    EXPECT_EQ(ShownColumns(12), 0) << "hidden while flag bit 2 is clear";
    gGmData.state |= 0x04;
    const int widths[] = {1, 2, 5, 8};
    for (int w : widths) {
        Frames(1);
        EXPECT_EQ(Corner(), 3);
        EXPECT_EQ(ShownColumns(12), w) << "slide in";
        EXPECT_EQ(GetWorldmapMinimap()->originX, 30 - w);
        EXPECT_EQ(GetWorldmapMinimap()->originY, 12);
    }
    EXPECT_EQ(ShownColumns(0), 0) << "nothing at the top";
}

TEST_F(WmMinimapTest, SelectSlidesItOutAndItStaysAwayUntilSelectAgain) {
    CursorAt(200, 120);   // bottom-right: corner 0 stays
    gGmData.state |= 0x04;
    Frames(6);
    EXPECT_EQ(Corner(), 0);
    EXPECT_EQ(ShownColumns(0), 8);
    gGmData.state &= (u8)~0x04;
    const int widths[] = {5, 2, 1, 0};
    Frames(1);   // the track frame sees the flag
    for (int w : widths) {
        Frames(1);
        EXPECT_EQ(ShownColumns(0), w) << "slide out";
    }
    Frames(20);
    EXPECT_EQ(ShownColumns(0), 0);
    gGmData.state |= 0x04;
    Frames(6);
    EXPECT_EQ(ShownColumns(0), 8);
}

TEST_F(WmMinimapTest, ACursorMovingIntoItsQuadrantSendsItToAnotherCorner) {
    CursorAt(200, 120);
    gGmData.state |= 0x04;
    gGmData.cursorState = 1;
    Frames(6);
    ASSERT_EQ(Corner(), 0);
    CursorAt(40, 30);   // into the top-left quadrant
    Frames(1 + 4 + 1);  // seen, slid out, set up again
    Frames(4);
    EXPECT_EQ(Corner(), 3);
    EXPECT_EQ(ShownColumns(12), 8);
    EXPECT_EQ(ShownColumns(0), 0);
}

TEST_F(WmMinimapTest, TheIconsAreMappedOntoTheMinimap) {
    gGmData.state |= 0x04;
    CursorAt(200, 120);
    gGmData.cursorState = 1;
    gGmData.nodes[1].state = 0x03;   // shown, the story node
    Frames(6);
    std::vector<Put> puts = Layer(kMinimapLayer);
    ASSERT_EQ(puts.size(), 2u);
    // Put last first: the story node, then the cursor.
    EXPECT_EQ(puts[0].attr2, 0x40F7);
    EXPECT_EQ(puts[0].x, gWMNodeData[1].x * 63 / 480 - 4);
    EXPECT_EQ(puts[0].y, kMinimapInsetY + gWMNodeData[1].y * 43 / 320 - 4);
    EXPECT_EQ(puts[1].attr2, 0x40F6);
    EXPECT_EQ(puts[1].x, (200 - 8) * 63 / 480 - 4);
    gGmData.cursorState = 0;
    Frames(1);
    EXPECT_EQ(Layer(kMinimapLayer).size(), 1u) << "a hidden cursor has no icon";
}

}  // namespace

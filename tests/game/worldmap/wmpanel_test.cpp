// The info panel: set up for the node under the cursor (its unit's level as digit tiles or
// dashes, shop icons unless the story node), sliding in by rows at the side away from the
// cursor, redrawn in place when the cursor steps straight onto another node, and sliding out
// off every node.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmpanel.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"

namespace {

void CursorOn(int node) {
    gGmData.xCursor = gWMNodeData[node].x << 8;
    gGmData.yCursor = gWMNodeData[node].y << 8;
}

class WmPanelTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        for (int node = 0; node < kGmNodeCount; node++) gGmData.nodes[node].state = 0x01;
        gGmData.xCursor = 0;
        gGmData.yCursor = 300 << 8;   // off every node
        BG_Fill(BG_GetMapBuffer(0), 0);
        BG_Fill(BG_GetMapBuffer(1), 0);
        StartGMapPlayerInterface(PROC_TREE(3));
        Frames(1);
        panel = GetGMapPlayerInterface();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { EndGMapPlayerInterface(); }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Proc_Run(gProcTreeRootArray[3]);
    }
    // The rows of BG1 the panel covers at a side.
    int Rows(int side) {
        int rows = 0;
        const u16* map = BG_GetMapBuffer(1);
        for (int row = 0; row < 20; row++) rows += map[row * 32 + (side ? kPanelRightColumn : 0)] != 0;
        return rows;
    }
    GMapPIProc* panel = nullptr;
};

TEST_F(WmPanelTest, ItSlidesInAwayFromTheCursorAndOutOffTheNodes) {
    Frames(3);
    EXPECT_EQ(Rows(0) + Rows(1), 0) << "off every node: no panel";
    CursorOn(2);   // the bottom-left quadrant: the panel at the right
    for (int rows : {1, 3, 4}) {
        Frames(1);
        EXPECT_EQ(Rows(1), rows) << "slide in";
        EXPECT_EQ(Rows(0), 0);
    }
    gGmData.yCursor = 300 << 8;
    Frames(1);   // the move seen
    for (int rows : {3, 1, 0}) {
        Frames(1);
        EXPECT_EQ(Rows(1), rows) << "slide out";
    }
    CursorOn(7);   // the top-right quadrant: the panel at the left
    Frames(3);
    EXPECT_EQ(Rows(0), 4);
    EXPECT_EQ(Rows(1), 0);
}

TEST_F(WmPanelTest, SteppingStraightOntoANeighbouringNodeRedrawsWithoutASlide) {
    gGmData.units[0] = {0x01, 1, 1};   // a character on node 1: the tall panel
    CursorOn(2);
    Frames(3);
    ASSERT_EQ(Rows(1), 4);
    CursorOn(1);
    Frames(1);
    EXPECT_EQ(panel->node, 1);
    EXPECT_EQ(panel->kind, 1);
    EXPECT_EQ(Rows(1), 9) << "drawn whole at once";
}

TEST_F(WmPanelTest, TheLevelIsDigitTilesOrDashes) {
    struct Case {
        u8 state;
        u16 id;
        int level;
        u16 top[2], bottom[2];
    };
    const Case cases[] = {
        {0x01, 1, 7, {0, 0x5235 + 7}, {0, 0x5255 + 7}},
        {0x01, 1, 12, {0x5235 + 1, 0x5235 + 2}, {0x5255 + 1, 0x5255 + 2}},
        {0x01, 1, 0, {0x523F, 0x523F}, {0x525F, 0x525F}},
        {0x03, 1, 12, {0x523F, 0x523F}, {0x525F, 0x525F}},   // class-drawn
    };
    InitUnits();
    Unit* unit = GetUnit(1);
    ASSERT_NE(unit, nullptr);
    unit->pCharacterData = GetCharacterData(1);
    ASSERT_NE(unit->pCharacterData, nullptr);
    ASSERT_EQ(GetUnitFromCharId(1), unit);
    for (const Case& c : cases) {
        gGmData.units[0] = {c.state, 3, c.id};
        unit->level = (s8)c.level;
        GMapPI_SetupNode(panel, 3);
        EXPECT_EQ(panel->kind, 1);
        const u16* top = GMapPI_Buffer(0) + kPanelLevelRow * 32 + kPanelLevelColumn;
        EXPECT_EQ(top[0], c.top[0]) << c.level << " state " << (int)c.state;
        EXPECT_EQ(top[1], c.top[1]) << c.level;
        EXPECT_EQ(top[32], c.bottom[0]) << c.level;
        EXPECT_EQ(top[33], c.bottom[1]) << c.level;
    }
}

TEST_F(WmPanelTest, ShopIconsShowUnlessTheNodeIsTheStoryNode) {
    const u16* icons = GMapPI_Buffer(0) + kPanelShopRow * 32 + kPanelShopColumn;
    GMapPI_SetupNode(panel, 1);   // an armory and a vendor
    EXPECT_EQ(panel->kind, 0);
    EXPECT_EQ(icons[0], 0x3231);
    EXPECT_EQ(icons[1], 0x3232);
    gGmData.nodes[1].state |= 0x02;
    GMapPI_SetupNode(panel, 1);
    EXPECT_EQ(icons[0], 0);
    EXPECT_EQ(icons[1], 0);
    GMapPI_SetupNode(panel, 0);   // empty lists
    EXPECT_EQ(icons[0], 0);
}

}  // namespace

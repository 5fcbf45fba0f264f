// The node icons: every shown node's icon on its layer (its row's tiles, palette 3), only
// inside the screen widened by 32 pixels, semi-transparent while its blend bit is set, and the
// story marker over the node named last.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmnodeicon.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

struct Put {
    int x, y, attr2;
    const u16* object;
};

std::vector<Put> Layer(int layer) {
    std::vector<Put> out;
    for (SpriteNode* n = sSpriteLayers[layer].next; n; n = n->next) {
        if (n >= sSpriteLayers && n < sSpriteLayers + 16) break;
        out.push_back({n->x, n->y, n->attr2, n->object});
    }
    return out;
}

class GmNodeIconTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AP_ClearAll();
        GmDataInit();
        proc = StartGmNodeIconDisplay(PROC_TREE(5));
        ASSERT_NE(proc, nullptr);
        icons = GetGmNodeIconDisplay();
        ASSERT_EQ(reinterpret_cast<Proc*>(icons), proc);
    }
    void TearDown() override { Proc_End(proc); }
    std::vector<Put> Frame(int layer) {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[5]);
        return Layer(layer);
    }
    void Show(int node) { gGmData.nodes[node].state |= 0x01; }
    Proc* proc = nullptr;
    GmNodeIconProc* icons = nullptr;
};

TEST_F(GmNodeIconTest, ShownNodesAreDrawnWithTheirRow) {
    Frame(kGmNodeIconLayer);
    EXPECT_TRUE(Frame(kGmNodeIconLayer).empty()) << "no node shown";
    Show(1);   // icon row 2: 32 x 32 anchored at (16, 24)
    Show(2);   // icon row 10: 16 x 16 anchored at (8, 8)
    gGmData.nodes[2].state |= 0x02;
    std::vector<Put> puts = Frame(kGmNodeIconLayer);
    ASSERT_EQ(puts.size(), 2u);
    // Put in node order; a layer's list holds the last put first.
    const Put& n2 = puts[0];
    const Put& n1 = puts[1];
    EXPECT_EQ(n1.x, gWMNodeData[1].x - 16);
    EXPECT_EQ(n1.y, gWMNodeData[1].y - 24);
    // Priority 2, the figures' own: a figure on an earlier layer stands in front of its place.
    EXPECT_EQ(n1.attr2, (int)gWMNodeIconData[2].tileOffset | 2 << 10 | 3 << 12);
    EXPECT_EQ(n1.object, gObject_32x32);
    const int row2 = gWMNodeData[2].iconStory;
    EXPECT_EQ(n2.x, gWMNodeData[2].x - gWMNodeIconData[row2].anchorX);
    EXPECT_EQ(n2.attr2, (int)gWMNodeIconData[row2].tileOffset | 2 << 10 | 3 << 12);
}

TEST_F(GmNodeIconTest, OnlyIconsInsideTheWidenedScreenAreDrawn) {
    Show(1);
    const int left = gWMNodeData[1].x - 16, top = gWMNodeData[1].y - 24;
    struct Case {
        int screenX, screenY;
        bool drawn;
    };
    const Case cases[] = {
        {-32, 0, true}, {-33, 0, false}, {271, 0, true}, {272, 0, false},
        {0, -32, true}, {0, -33, false}, {0, 191, true}, {0, 192, false},
    };
    for (const Case& c : cases) {
        gGmData.xCamera = (s16)(left - c.screenX);
        gGmData.yCamera = (s16)(top - c.screenY);
        std::vector<Put> puts = Frame(kGmNodeIconLayer);
        EXPECT_EQ(puts.size(), c.drawn ? 1u : 0u) << c.screenX << "," << c.screenY;
        if (!puts.empty()) {
            EXPECT_EQ(puts[0].x & 0x1FF, c.screenX & 0x1FF);
        }
    }
}

TEST_F(GmNodeIconTest, BlendBitDrawsTheNodeSemiTransparentAndSkipDrawsNothing) {
    Show(1);
    GmNodeIconDisplay_SetNodeBlend(1, 1);
    std::vector<Put> puts = Frame(kGmNodeIconLayer);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].object[1] & 0x0C00, 0x0400) << "object mode: semi-transparent";
    EXPECT_EQ(puts[0].object[2], gObject_32x32[2]) << "the same size";
    GmNodeIconDisplay_SetNodeBlend(1, 0);
    puts = Frame(kGmNodeIconLayer);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].object, gObject_32x32);
    GmNodeIconDisplay_SetSkip(1);
    EXPECT_TRUE(Frame(kGmNodeIconLayer).empty());
    EXPECT_TRUE(Frame(kGmMarkerLayer).empty());
}

TEST_F(GmNodeIconTest, TheMarkerFollowsTheStoryNodeUntilHidden) {
    Show(1);
    gGmData.nodes[1].state |= 0x02;
    EXPECT_TRUE(Frame(kGmMarkerLayer).empty()) << "no marker before one is set";
    GmNodeIconDisplay_SetMarker(1);
    std::vector<Put> puts = Frame(kGmMarkerLayer);
    ASSERT_EQ(puts.size(), 1u);
    const WMNodeIconEntry& row = gWMNodeIconData[gWMNodeData[1].iconStory];
    EXPECT_EQ(puts[0].x, gWMNodeData[1].x + row.markerX);
    EXPECT_EQ(puts[0].y, gWMNodeData[1].y + row.markerY);
    EXPECT_EQ(puts[0].attr2, kGmMarkerTile | 10 << 12);
    GmNodeIconDisplay_HideMarker();
    EXPECT_TRUE(Frame(kGmMarkerLayer).empty());
    // A node beyond the table hides the marker rather than reading past the rows.
    GmNodeIconDisplay_SetMarker(1);
    GmNodeIconDisplay_SetMarker(kGmNodeCount);
    EXPECT_TRUE(Frame(kGmMarkerLayer).empty());
    GmNodeIconDisplay_SetMarker(-1);
    EXPECT_TRUE(Frame(kGmMarkerLayer).empty());
}

TEST_F(GmNodeIconTest, TheStartUnpacksTheIconSheetAndEndingFreesTheMarker) {
    // Row 2's block (tiles 8-11 of the first tile row) holds its border colour.
    const u8* tile = HlvPtr<const u8>(0x06010000 + gWMNodeIconData[2].tileOffset * 32);
    EXPECT_EQ(tile[0] & 0x0F, 1);
    ASSERT_NE(icons->marker, nullptr);
    APHandle* marker = icons->marker;
    Proc_End(proc);
    EXPECT_EQ(marker->pDefinition, nullptr);
    proc = StartGmNodeIconDisplay(PROC_TREE(5));
}

}  // namespace

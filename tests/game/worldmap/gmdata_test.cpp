// The world-map state: its set-up, the open-road list's edits, and the lookups from nodes to
// chapters (the test campaign's world map: tools/testcart/campaign/worldmap.txt).
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/playst.h"
#include "game/engine/rng.h"
#include "game/event/eventflag.h"
#include "game/event/event.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"

namespace {

// Checks the world-map state kept in gGmData together with gPlaySt and the permanent flags, which
// the lookups also read. Before each fixture test all three are cleared, so a test sets just the
// node states, unit places and flags it needs. Roads are edited through AddGmPath and
// RemoveGmPath, which also refresh gGmNodeLinks, while nodes, chapters and names come from the
// test campaign's tables. The closing geometry test uses no fixture and clears gGmData itself.
class GmDataTest : public testing::Test {
protected:
    void SetUp() override {
        // Zeroing is not the same as GmDataInit: no node is shown or pending, and the open-road
        // ids are 0 rather than the 0xFF filler. Tests that look at the unused ids therefore call
        // GmPathsInit first.
        std::memset(&gGmData, 0, sizeof gGmData);
        gPlaySt = PlaySt{};
        ResetPermanentFlags();
    }
    void TearDown() override {
        gPlaySt = PlaySt{};
        ResetPermanentFlags();
    }
    // Starts from an empty list, so roads opened earlier in the test don't carry over. The
    // assertion needs a void function, and a failure leaves only this helper, not the test that
    // called it.
    static void Open(std::initializer_list<int> roads) {
        GmPathsInit(&gGmData.openPaths);
        for (int road : roads) ASSERT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, road), 0);
    }
    // Copies only the first count ids; what lies behind them has to be checked separately.
    static std::vector<int> OpenList() {
        return {gGmData.openPaths.ids, gGmData.openPaths.ids + gGmData.openPaths.count};
    }
};

TEST_F(GmDataTest, InitPutsTheLordOnTheFirstNodeAndKeepsTheRandomState) {
    // The junk fill proves that the zeros and fillers checked below are written by GmDataInit and
    // not left over from SetUp.
    std::memset(&gGmData, 0xAB, sizeof gGmData);
    InitRN(77);
    u16 rn[3];
    StoreRNState(rn);
    GmDataInit();
    EXPECT_EQ(gGmData.state, 0x34) << "minimap shown, corner 3";
    EXPECT_EQ(gGmData.units[0].id, 1);
    EXPECT_EQ(gGmData.units[0].location, 0);
    EXPECT_EQ(gGmData.units[0].state & 0x02, 0) << "drawn from a character";
    for (int slot = 1; slot < kGmUnitCount; slot++) EXPECT_EQ(gGmData.units[slot].id, 0);
    EXPECT_EQ(gGmData.nodes[0].state, 0x02) << "the story node";
    EXPECT_EQ(gGmData.openPaths.count, 0);
    for (u8 id : gGmData.openPaths.ids) EXPECT_EQ(id, 0xFF);
    EXPECT_EQ(std::memcmp(gGmData.monsterRn, rn, sizeof rn), 0);
    // The draw comes before the reseeding: had GmDataInit used up a number, this would be the
    // second one of seed 77 and differ from the first one drawn after InitRN.
    u16 next = NextRN();
    InitRN(77);
    EXPECT_EQ(next, NextRN()) << "the game's own random state is not advanced";
}

TEST_F(GmDataTest, AddingAndRemovingRoads) {
    const struct {
        const char* what;
        std::vector<int> open;
        int remove;
        int result;
        std::vector<int> after;
    } cases[] = {
        {"middle one", {0, 1, 2, 3}, 1, 0, {0, 2, 3}},
        {"negative: the last", {0, 1, 2}, -1, 0, {0, 1}},
        {"absent", {0, 2}, 4, 1, {0, 2}},
        {"from an empty list", {}, 0, 1, {}},
        {"negative from an empty list", {}, -1, 1, {}},
        {"a road opened twice: its first entry", {1, 0, 1}, 1, 0, {0, 1}},
        {"an id that names no road", {0, 1}, 40, 1, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GmPathsInit(&gGmData.openPaths);
        for (int road : c.open) ASSERT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, road), 0);
        // Removal closes the gap and keeps the order. With {1, 0, 1} and road 1, the entry at
        // index 0 goes, the others move down and {0, 1} remains.
        EXPECT_EQ(RemoveGmPath(&gGmData, &gGmData.openPaths, c.remove), c.result);
        EXPECT_EQ(OpenList(), c.after);
        // The slot freed at the end must return to 0xFF, or a stale road id would stay behind the
        // count.
        for (size_t i = c.after.size(); i < kGmPathMax; i++) EXPECT_EQ(gGmData.openPaths.ids[i], 0xFF);
    }
    // The links follow what is left: road 1 (1-2) closed.
    Open({0, 1});
    // Road 0 joins nodes 0 and 1. Once road 1 is gone, node 2 has no neighbour and node 1 keeps
    // only node 0.
    ASSERT_EQ(RemoveGmPath(&gGmData, &gGmData.openPaths, 1), 0);
    EXPECT_EQ(gGmNodeLinks[2].count, 0);
    EXPECT_EQ(gGmNodeLinks[1].count, 1);
}

TEST_F(GmDataTest, AddRefusesAFullListAndIdsThatNameNoRoad) {
    GmPathsInit(&gGmData.openPaths);
    // Cycling through roads 0 to 5 fills the list with repeats, which the list accepts; only its
    // capacity stops further entries.
    for (int i = 0; i < kGmPathMax; i++) ASSERT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, i % 6), 0);
    // Comparing the whole state shows that a refused road changes nothing anywhere, not merely
    // that the count stands still.
    GmData before = gGmData;
    EXPECT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, 0), 1) << "full";
    EXPECT_EQ(std::memcmp(&before, &gGmData, sizeof before), 0);
    GmPathsInit(&gGmData.openPaths);
    // 32 is the first id past the road range, and 255 equals the filler, so a listed 255 could not
    // be told from an unused slot.
    for (int bad : {40, 32, -1, 255}) {
        EXPECT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, bad), 1) << bad;
        EXPECT_EQ(gGmData.openPaths.count, 0);
    }
}

TEST_F(GmDataTest, BattleMapKinds) {
    // Bit 0x01 shows the node and bit 0x02 marks it as the pending story node; the kind of chapter
    // 2 hangs on the second.
    gGmData.nodes[2].state = 0x03;   // node 2 (chapter 2) the pending story node
    const struct {
        int chapter;
        int kind;
    } cases[] = {
        {0, 0},    // a story chapter outright
        {2, 0},    // its node is the story node
        {10, 2},   // node 3, not the story node: a skirmish
        {15, 2},
        {40, 1},   // a tower floor: node 4 (chapter 36), a dungeon
        {36, 1},
        {50, 2},   // a ruin floor: no node holds chapter 46
        {7, 2},    // no node at all
        {65, 0},   // the link-arena and extra maps are story maps
    };
    for (const auto& c : cases) {
        gPlaySt.chapterIndex = (u8)c.chapter;
        EXPECT_EQ(GetBattleMapKind(), c.kind) << "chapter " << c.chapter;
    }
    // Only the story bit is dropped, yet the same chapter changes from kind 0 to kind 2.
    gGmData.nodes[2].state = 0x01;
    gPlaySt.chapterIndex = 2;
    EXPECT_EQ(GetBattleMapKind(), 2) << "node 2 no longer the story node";
}

TEST_F(GmDataTest, ChaptersAndNodes) {
    EXPECT_EQ(GetPlayChapterId(2), 2);
    // Chapter 15 belongs to more than one node, so the search order decides the answer.
    EXPECT_EQ(GetPlayChapterId(15), 5) << "the lowest node";
    EXPECT_EQ(GetPlayChapterId(44), 4) << "a tower floor";
    EXPECT_EQ(GetPlayChapterId(17), -1);
    EXPECT_EQ(WMLoc_GetNextLocId(0), 0) << "flag 137 clear";
    // The flag stays set for the rest of this test; SetUp and TearDown keep it from reaching
    // others.
    SetFlag(137);
    EXPECT_EQ(WMLoc_GetNextLocId(0), 1) << "flag 137 set";
    EXPECT_EQ(WMLoc_GetNextLocId(3), -1) << "255 reads as none";
    EXPECT_EQ(WMLoc_GetNextLocId(2), 1);

    // Node 1 is shown but not pending, so the search must pass over it and find node 2.
    gGmData.nodes[1].state = 0x01;
    gGmData.nodes[2].state = 0x03;
    EXPECT_EQ(GetNextUnclearedNode(&gGmData), 2);
    EXPECT_EQ(GetNextUnclearedChapter(), 2);
    ResetGmStoryNode();
    EXPECT_EQ(gGmData.nodes[2].state, 0x01);
    EXPECT_EQ(GetNextUnclearedChapter(), -1);

    // The save menu's chapter: the lord on the story node shows the following node's chapter.
    gGmData.nodes[2].state = 0x03;
    // Node 2 is followed by node 1, as checked above, hence chapter 1. From node 0, which is not
    // pending, the pending node's own chapter 2 is shown instead.
    gGmData.units[0].location = 2;
    EXPECT_EQ(GetChapterIndexOnWmNode(&gGmData), 1);
    gGmData.units[0].location = 0;
    EXPECT_EQ(GetChapterIndexOnWmNode(&gGmData), 2);
    // Clears node 2's story bit, leaving node 3 as the only pending node.
    ResetGmStoryNode();
    gGmData.nodes[3].state = 0x03;
    gGmData.units[0].location = 3;
    EXPECT_EQ(GetChapterIndexOnWmNode(&gGmData), 10) << "no following node: the story node's own";

    EXPECT_STREQ(GetWorldMapNodeName(0), "Harbour");
    EXPECT_STREQ(GetWorldMapNodeName(29), "Nowhere");
    EXPECT_EQ(GetGmUnitDefaultFaction(0), 0);
    EXPECT_EQ(GetGmUnitDefaultFaction(2), 2);
    EXPECT_EQ(GetGmUnitDefaultFaction(5), 1);
    EXPECT_EQ(GetGmUnitDefaultFaction(9), 0);
}

TEST_F(GmDataTest, MonstersOnNodes) {
    gGmData.units[5].id = 0x40;
    gGmData.units[5].location = 5;
    EXPECT_EQ(GetGmSkirmishUnitAtNode(5), 5);
    EXPECT_EQ(GetGmSkirmishUnitAtNode(3), -1);
    EXPECT_TRUE(WorldMap_IsMonsterAtNonStoryNode(5));
    // The monster is still there; the story bit alone turns the answer to false.
    gGmData.nodes[5].state = 0x03;
    EXPECT_FALSE(WorldMap_IsMonsterAtNonStoryNode(5));
    // Chapter 15 lives on node 5, a monster place: not while it is the pending story node.
    EXPECT_FALSE(IsChapterMonsterSpawnActive(15));
    // This bit lets the spawn count although node 5 is still pending, but it does not make node 2
    // a monster place.
    gPlaySt.chapterStateBits = 0x04;
    EXPECT_TRUE(IsChapterMonsterSpawnActive(15));
    EXPECT_FALSE(IsChapterMonsterSpawnActive(2)) << "node 2 is no monster place";
}

TEST_F(GmDataTest, NodeUnderAPoint) {
    // The icon covers x 144 to 159 and y 80 to 95, so 160 misses. A pad of 2 widens this to 142 to
    // 161 and 78 to 97.
    gGmData.nodes[0].state = 0x01;   // (152, 88), icon row 11: 16 x 16 anchored at (8, 8)
    const struct {
        int x, y, pad, node;
    } cases[] = {
        {144, 80, 0, 0}, {159, 95, 0, 0}, {160, 88, 0, -1}, {143, 88, 0, -1}, {142, 88, 2, 0}, {161, 97, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNodeAtPosition(&gGmData, c.x, c.y, c.pad, c.pad), c.node) << c.x << "," << c.y;
    gGmData.nodes[0].state = 0;
    EXPECT_EQ(GetNodeAtPosition(&gGmData, 150, 88, 0, 0), -1) << "hidden";
}

TEST(GmGeometry, CameraDistanceAndQuadrant) {
    const struct {
        int x, y;
        s16 cx, cy;
    } cameras[] = {{0, 0, 0, 0}, {200, 150, 80, 70}, {500, 400, 240, 160}, {-40000, 10, 240, 0}};
    // The camera is the point less half a screen, held within 0 to 240 and 0 to 160: 200 - 120 =
    // 80, 150 - 80 = 70. The x of -40000 ends at 240 instead of 0, as it does when wrapped to 16
    // bits, where it becomes 25536.
    for (const auto& c : cameras) {
        s16 x, y;
        GetWMCenteredCameraPosition(c.x, c.y, &x, &y);
        EXPECT_EQ(x, c.cx) << c.x;
        EXPECT_EQ(y, c.cy) << c.y;
    }
    EXPECT_EQ(GetWMScaledDistance(0, 0, 3, 4, 0), 5);
    // The root of 200 is cut to 14 before the shift, giving 224; shifting first would give 226.
    EXPECT_EQ(GetWMScaledDistance(10, 10, 0, 0, 4), 14 << 4);
    std::memset(&gGmData, 0, sizeof gGmData);
    // Cursor positions carry 8 fractional bits, so 200 << 8 is pixel 200.
    gGmData.xCursor = 200 << 8;
    gGmData.yCursor = 20 << 8;
    EXPECT_EQ(GetWMCursorScreenQuadrant(0, 0, 0, 0), 1);
    gGmData.xCursor = 112 << 8;   // sx = 120
    EXPECT_EQ(GetWMCursorScreenQuadrant(1, 0, 4, 4), 4);
    gGmData.xCursor = 0;
    EXPECT_EQ(GetWMCursorScreenQuadrant(0, 0, 0, 0), 0);
}

}  // namespace

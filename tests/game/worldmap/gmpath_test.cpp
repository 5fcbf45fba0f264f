// The world map's road search over the full 32-road map against a breadth-first model, in
// both modes, and the links built from the open roads.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "game/worldmap/gmap.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"

namespace {

// The full world map's roads (node A, node B), in road-id order.
constexpr int kFullRoads[32][2] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 7},   {6, 8},   {0, 9},   {0, 26}, {9, 10},
    {10, 11}, {11, 12}, {12, 13}, {1, 14},  {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {8, 18}, {19, 20},
    {12, 19}, {0, 20},  {19, 21}, {21, 22}, {22, 23}, {23, 25}, {23, 27}, {23, 28}, {9, 28},  {24, 25},
};

void LinkFullMap() {
    std::memset(gGmNodeLinks, 0, sizeof(GmNodeLinks) * kGmNodeCount);
    for (const auto& road : kFullRoads) {
        GmNodeLinks& a = gGmNodeLinks[road[0]];
        GmNodeLinks& b = gGmNodeLinks[road[1]];
        a.nodes[a.count++] = (u8)road[1];
        b.nodes[b.count++] = (u8)road[0];
    }
}

// Steps of the shortest road, entering no blocked node except the target; 16 when none.
int ModelSteps(int start, int target, const std::vector<int>& blocked) {
    std::vector<int> steps(kGmNodeCount, -1);
    std::deque<int> queue{start};
    steps[start] = 0;
    while (!queue.empty()) {
        int node = queue.front();
        queue.pop_front();
        for (int i = 0; i < gGmNodeLinks[node].count; i++) {
            int next = gGmNodeLinks[node].nodes[i];
            if (steps[next] >= 0) continue;
            steps[next] = steps[node] + 1;
            if (next == target) return steps[next] < kGmSearchDepth ? steps[next] : kGmSearchDepth;
            bool isBlocked = false;
            for (int b : blocked) isBlocked = isBlocked || b == next;
            if (!isBlocked) queue.push_back(next);
        }
    }
    return kGmSearchDepth;
}

bool Linked(int a, int b) {
    for (int i = 0; i < gGmNodeLinks[a].count; i++)
        if (gGmNodeLinks[a].nodes[i] == b) return true;
    return false;
}

class GmPathTest : public testing::Test {
protected:
    void SetUp() override {
        std::memset(&gGmData, 0, sizeof gGmData);
        LinkFullMap();
    }
    void PutMonster(int slot, int node) {
        gGmData.units[slot].id = 0x60;
        gGmData.units[slot].location = (u8)node;
    }
    // The best road is a walk from start to target over linked nodes, `steps` long.
    static void ExpectRoad(int start, int target, int steps) {
        ASSERT_EQ(GetGmPathLength(), steps + 1);
        EXPECT_EQ(GetGmPathNode(0), start);
        EXPECT_EQ(GetGmPathNode(steps), target);
        for (int i = 0; i < steps; i++) EXPECT_TRUE(Linked(GetGmPathNode(i), GetGmPathNode(i + 1))) << "step " << i;
    }
};

TEST_F(GmPathTest, EveryPairInBothModesMatchesTheShortestRoad) {
    for (int mode = 0; mode < 2; mode++)
        for (int start = 0; start < kGmNodeCount; start++)
            for (int target = 0; target < kGmNodeCount; target++) {
                if (start == target) continue;
                SCOPED_TRACE(testing::Message() << "mode " << mode << " " << start << " -> " << target);
                int want = ModelSteps(start, target, {});
                ASSERT_EQ(GmFindPath(start, target, mode), want < kGmSearchDepth ? 1 : 0);
                ExpectRoad(start, target, want);
            }
}

TEST_F(GmPathTest, ThePlainSearchGoesRoundMonstersButMayEndOnOne) {
    PutMonster(4, 2);   // on the short way 1-2-3
    PutMonster(5, 19);
    const std::vector<int> blocked = {2, 19};
    for (int start = 0; start < kGmNodeCount; start++)
        for (int target = 0; target < kGmNodeCount; target++) {
            if (start == target) continue;
            SCOPED_TRACE(testing::Message() << start << " -> " << target);
            int want = ModelSteps(start, target, blocked);
            ASSERT_EQ(GmFindPath(start, target, 0), want < kGmSearchDepth ? 1 : 0);
            if (want == kGmSearchDepth) {
                EXPECT_EQ(GetGmPathLength(), kGmSearchDepth + 1);
                continue;
            }
            ExpectRoad(start, target, want);
            for (int i = 1; i < want; i++) EXPECT_NE(GetGmPathNode(i), 2);
        }
    ASSERT_EQ(GmFindPath(1, 2, 0), 1) << "the target itself may hold a monster";
    ExpectRoad(1, 2, 1);
}

TEST_F(GmPathTest, TheMonsterSearchPrefersFewerStepsAfterTheFirstMonster) {
    // 0 -> 3: 0-1-2-3 (3 steps) or 0-20-19-12-... A monster on 1 makes the short way count
    // 2 steps after it; with a monster on 0's other ways too the short way stays the best.
    PutMonster(4, 1);
    ASSERT_EQ(GmFindPath(0, 3, 1), 1);
    ExpectRoad(0, 3, 3);
    EXPECT_EQ(gGmPathSearch.fewestMonsterSteps, 1);
    ASSERT_EQ(GmFindPath(0, 3, 0), 1) << "the plain search goes the long way round";
    EXPECT_GT(GetGmPathLength(), 4);
}

TEST_F(GmPathTest, NoRoadLeavesTheLengthAtSixteen) {
    std::memset(gGmNodeLinks, 0, sizeof(GmNodeLinks) * kGmNodeCount);
    gGmNodeLinks[0] = {1, {1}};
    gGmNodeLinks[1] = {1, {0}};
    for (int mode = 0; mode < 2; mode++) {
        EXPECT_EQ(GmFindPath(0, 5, mode), 0);
        EXPECT_EQ(gGmPathSearch.bestLength, kGmSearchDepth);
        EXPECT_EQ(GmFindPath(0, 1, mode), 1);
        EXPECT_EQ(GetGmPathLength(), 2) << "a neighbour: start and target";
    }
}

TEST_F(GmPathTest, LinksFollowTheOpenRoadsOnceEach) {
    // The test campaign's roads: 0 = 0-1, 1 = 1-2, 2 = 1-3, 4 = 0-5.
    GmPathsInit(&gGmData.openPaths);
    for (int road : {0, 1, 2, 4}) ASSERT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, road), 0);
    EXPECT_EQ(gGmNodeLinks[1].count, 3);
    EXPECT_EQ(gGmNodeLinks[1].nodes[0], 0);
    EXPECT_EQ(gGmNodeLinks[1].nodes[1], 2);
    EXPECT_EQ(gGmNodeLinks[1].nodes[2], 3);
    EXPECT_EQ(gGmNodeLinks[0].count, 2);
    // A road opened again is listed again but links its nodes only once, so a row never
    // reaches into the search record after it.
    for (int i = 0; i < 20; i++) ASSERT_EQ(AddGmPath(&gGmData, &gGmData.openPaths, 0), 0);
    EXPECT_EQ(gGmData.openPaths.count, 24);
    EXPECT_EQ(gGmNodeLinks[1].count, 3);
    EXPECT_EQ(gGmNodeLinks[0].count, 2);
    ASSERT_EQ(GmFindPath(2, 5, 0), 1);
    ExpectRoad(2, 5, 3);
}

TEST(GmPathTables, WaypointsAndTheRoadBetweenTwoNodes) {
    int reversed = -1;
    EXPECT_EQ(GetGmPathBetweenNodes(0, 1, &reversed), 0);
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(GetGmPathBetweenNodes(3, 1, &reversed), 2);
    EXPECT_EQ(reversed, 1);
    EXPECT_EQ(GetGmPathBetweenNodes(2, 6, &reversed), -1);
    EXPECT_EQ(GetGmPathWaypointCount(0), 2);
    EXPECT_EQ(GetGmPathWaypointCount(1), 0) << "a straight walk";
    EXPECT_EQ(GetGmPathWaypointCount(40), 0);
}

}  // namespace

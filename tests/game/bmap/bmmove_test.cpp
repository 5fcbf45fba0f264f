// Movement and range maps: the flood fill, weather and ballista costs, ranges, the danger
// zone, the seal map, movement scripts, the walk and the path arrow, on maps of the tests' own
// over the test campaign's classes and items.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <unistd.h>
#include <queue>
#include <string>
#include <vector>

#include "game/bmap/action.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "game/engine/display.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace movetest {

// Character ids count from 1: the seal tests reach the soldier's record as gCharacterData[kSoldier
// - 1].
enum : int { kLord = 1, kRiderChar = 2, kPick = 3, kSoldier = 0x80 };
enum : int { kSwordfighter = 0x01, kRider = 0x05, kArmour = 0x09, kThief = 0x0D, kSkyrider = 0x24 };
enum : int { kIronSword = 0x01, kLightblade = 0x10, kIronLance = 0x14, kHeal = 0x4B };
// Closed terrain is 0, so a grid square that nobody has set, the border included, cannot be
// entered.
enum : int { kClosed = 0, kPlain = 1, kForest = 12, kFort = 13 };

using Picture = std::vector<std::string>;

// '.' plain, 'F' forest, 'T' fort, '#' closed to every class. Units start at (1, 2).
const Picture kMap = {
    "........",
    "..FF#...",
    "..F.#...",
    "...T#...",
    "#.....F.",
    "........",
};

// Fixture that puts the global map, unit, play and action state into a known form for each test.
// The grids come from pools_, so the globals point into the fixture object while a test runs, and
// TearDown must point them elsewhere before that object goes.
class MoveMapTest : public testing::Test {
protected:
    void SetUp() override {
        LoadContentTables();
        // The golden grids below are counted with 5 movement points for the swordfighter. With
        // other tables loaded they would fail square by square, so the fatal check reports the
        // cause once.
        ASSERT_EQ(GetClassData(kSwordfighter)->baseMov, 5) << "the tests need the test campaign";
        // Saved before SetMap, which replaces the grids with ones carved from pools_.
        saved_ = bmmaptest::SaveBmMap();
        savedLastPool_ = sBmMapLastPool;
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        gActiveUnit = nullptr;
        // A fixed seed keeps the random tie-breaks of the movement scripts the same from run to
        // run.
        InitRN(0x1234);
        StoreRoutinesToIRAM();
        SetMap(kMap);
    }

    // The tables are loaded again because the seal tests set CA_MAGICSEAL in gCharacterData, which
    // would otherwise carry over into later tests. The grids are restored here, while pools_ still
    // exists.
    void TearDown() override {
        InitUnits();
        LoadContentTables();
        bmmaptest::RestoreBmMap(saved_);
        sBmMapLastPool = savedLastPool_;
        gActiveUnit = nullptr;
    }

    // Grids of the picture's size, all 0 but the terrain.
    void SetMap(const Picture& picture) {
        // This call sets gBmMapSize, which bounds the loops below. The width is taken from the
        // first row alone, so no other row may be shorter.
        SetOpenMap((int)picture[0].size(), (int)picture.size(), kPlain);
        for (int y = 0; y < gBmMapSize.y; y++)
            for (int x = 0; x < gBmMapSize.x; x++) {
                const char c = picture[y][x];
                // A character other than F, T and # counts as plain.
                gBmMapTerrain[y][x] = c == 'F' ? kForest : c == 'T' ? kFort : c == '#' ? kClosed : kPlain;
            }
    }

    // Grids carved as the chapter map carves them (row pointers, then rows with a border),
    // from pools of the test's own; the border squares are 0 (closed terrain).
    void SetOpenMap(int width, int height, int terrain) { bmmaptest::SetOpenBmMap(pools_, width, height, terrain); }

    // A unit of the campaign at (x, y), with its class's weapon ranks and these items, written
    // to the unit grid unless `onGrid` is false.
    static Unit* PutUnit(int index, int charId, int classId, int x, int y, std::initializer_list<int> items = {},
                         bool onGrid = true) {
        return bmmaptest::PutClassUnit(index, charId, classId, x, y, items, onGrid);
    }

    // Three characters a square, "  -" for 255.
    static Picture Show(u8** grid) {
        // A three-digit value fills its whole cell, so 121 followed by 120 reads "121120" with no
        // gap. Cut the expected strings every three characters to read them.
        Picture rows;
        for (int y = 0; y < gBmMapSize.y; y++) {
            std::string row;
            char cell[8];
            for (int x = 0; x < gBmMapSize.x; x++) {
                // 255 is the mark of an unreached square on a movement map. On a counting grid it
                // is an ordinary sum, and it is shown as a dash there too.
                if (grid[y][x] == 0xFF)
                    snprintf(cell, sizeof cell, "  -");
                else
                    snprintf(cell, sizeof cell, "%3d", grid[y][x]);
                row += cell;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Copies the working script up to and including its end command. Without an end command the
    // whole buffer comes back, so a missing end shows as a wrong length and not as a read past the
    // array.
    static std::vector<u8> Script() {
        std::vector<u8> script;
        for (u8 command : gWorkingMovementScript) {
            script.push_back(command);
            if (command == MOVE_CMD_END) break;
        }
        return script;
    }

    // Only the count is used here: it sizes pools_, and the static_assert below keeps it equal to
    // the number of grids the shared helper carves.
    enum { kUnitGrid, kTerrainGrid, kMovementGrid, kRangeGrid, kFogGrid, kHiddenGrid, kOtherGrid, kGridCount };

private:
    static_assert(kGridCount == bmmaptest::kBmMapGridCount);
    std::vector<u8*> pools_[kGridCount];   // pointer-aligned
    bmmaptest::SavedBmMap saved_;
    void* savedLastPool_;
};

// ---- Movement maps ----

struct MovementCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    int classId;
    // Value for chapterWeatherId: 0 selects the normal costs, 1 the snow costs and 4 the rain
    // costs.
    int weather;
    Picture expected;
};

class MovementMaps : public MoveMapTest, public testing::WithParamInterface<MovementCase> {};

// Forest costs walkers 2, fliers 1; rain makes it 3 and snow also makes the plain cost 2.
TEST_P(MovementMaps, EqualTheGoldenGrid) {
    const MovementCase& c = GetParam();
    // Set before the map is generated, because the weather decides which of the class's cost
    // tables the fill reads.
    gPlaySt.chapterWeatherId = (u8)c.weather;
    Unit* unit = PutUnit(1, kLord, c.classId, 1, 2);
    GenerateUnitMovementMap(unit);
    EXPECT_EQ(Show(gBmMapMovement), c.expected);
    // The generator leaves the movement grid selected as the working grid, and later helpers write
    // to whichever grid is selected.
    EXPECT_EQ(gWorkingBmMap, gBmMapMovement);
}

// Worked square: the fort at (3, 3) costs a walker 2 and is entered from (2, 3), which costs 2, so
// Foot shows 4. The flier pays 1 a square and shows 3. In snow (2, 3) already costs 4, the fort
// would make 6, and that is over the limit of 5, so it shows a dash.
INSTANTIATE_TEST_SUITE_P(
    ByClassAndWeather, MovementMaps,
    testing::Values(MovementCase{"Foot", kSwordfighter, 0,
                                 {"  3  2  3  4  5  -  -  -",
                                  "  2  1  3  5  -  -  -  -",
                                  "  1  0  2  3  -  -  -  -",
                                  "  2  1  2  4  -  -  -  -",
                                  "  -  2  3  4  5  -  -  -",
                                  "  4  3  4  5  -  -  -  -"}},
                    MovementCase{"Flier", kSkyrider, 0,
                                 {"  3  2  3  4  5  6  7  -",
                                  "  2  1  2  3  -  7  -  -",
                                  "  1  0  1  2  -  -  -  -",
                                  "  2  1  2  3  -  7  -  -",
                                  "  -  2  3  4  5  6  7  -",
                                  "  4  3  4  5  6  7  -  -"}},
                    MovementCase{"Rain", kSwordfighter, 4,
                                 {"  3  2  3  4  5  -  -  -",
                                  "  2  1  4  -  -  -  -  -",
                                  "  1  0  3  4  -  -  -  -",
                                  "  2  1  2  4  -  -  -  -",
                                  "  -  2  3  4  5  -  -  -",
                                  "  4  3  4  5  -  -  -  -"}},
                    MovementCase{"Snow", kSwordfighter, 1,
                                 {"  -  4  -  -  -  -  -  -",
                                  "  4  2  5  -  -  -  -  -",
                                  "  2  0  3  5  -  -  -  -",
                                  "  4  2  4  -  -  -  -  -",
                                  "  -  4  -  -  -  -  -  -",
                                  "  -  -  -  -  -  -  -  -"}}),
    [](const testing::TestParamInfo<MovementCase>& info) { return std::string(info.param.name); });

TEST_F(MoveMapTest, MoveCostsFollowWeatherAndBallista) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, 1, 2);
    const ClassData* cls = unit->pClassData;
    // Weathers 1 and 2 share the snow table, 4 has the rain table, and 0, 3 and 5 use the normal
    // one.
    const struct {
        int weather;
        const s8* table;
    } cases[] = {{0, cls->moveCostNormal}, {1, cls->moveCostSnow}, {2, cls->moveCostSnow},
                 {3, cls->moveCostNormal}, {4, cls->moveCostRain}, {5, cls->moveCostNormal}};
    for (const auto& c : cases) {
        gPlaySt.chapterWeatherId = (u8)c.weather;
        EXPECT_EQ(GetUnitMovementCost(unit), c.table) << "weather " << c.weather;
    }
    unit->state |= US_IN_BALLISTA;
    // Rain would select moveCostRain, so the check below shows that riding a ballista takes
    // precedence over the weather.
    gPlaySt.chapterWeatherId = 4;
    EXPECT_EQ(GetUnitMovementCost(unit), TerrainTable_MovCost_Ballista);
    // The campaign's ballista keeps off the forest; its flying search table crosses it.
    EXPECT_LT(TerrainTable_MovCost_Ballista[kForest], 0);
    EXPECT_EQ(TerrainTable_MovCost_Ballista[kFort], 2);
    EXPECT_EQ(TerrainTable_MovCost_FlyNormal[kForest], 1);
    // A negative cost means the terrain cannot be entered, and that holds for the flying table as
    // well.
    EXPECT_LT(TerrainTable_MovCost_FlyNormal[kClosed], 0);
    // A null unit gives a null table, so a caller has to test the result before it reads a cost.
    EXPECT_EQ(GetUnitMovementCost(nullptr), nullptr);
}

TEST_F(MoveMapTest, ExtendedMapsFillTheirGridsToTheLimitWithoutBlocking) {
    // 140 squares in a row are more than the limit of 124 can cross, so the end of the fill lies
    // inside the map and can be checked from either side.
    SetOpenMap(140, 1, kPlain);
    PutUnit(0x81, kSoldier, kSwordfighter, 5, 0);
    GenerateExtendedMovementMap(0, 0, TerrainTable_MovCost_FlyNormal);
    EXPECT_EQ(gBmMapMovement[0][5], 5);   // an enemy does not block
    EXPECT_EQ(gBmMapMovement[0][124], 124);
    // One step past the limit stays unreached: 124 is the last cost written.
    EXPECT_EQ(gBmMapMovement[0][125], 0xFF);
    // The same fill from the right-hand end, written to the range grid. It runs down to x = 139 -
    // 124 = 15 and leaves x = 0 unreached.
    GenerateExtendedMovementMapOnRange(139, 0, TerrainTable_MovCost_FlyNormal);
    EXPECT_EQ(gBmMapRange[0][139 - 124], 124);
    EXPECT_EQ(gBmMapRange[0][0], 0xFF);
    EXPECT_EQ(gWorkingBmMap, gBmMapRange);
}

TEST_F(MoveMapTest, TheOtherSideBlocksAndAlliesPass) {
    SetOpenMap(7, 1, kPlain);
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 0, 0);
    PutUnit(0x41, kSoldier, kSwordfighter, 1, 0);   // green: an ally
    PutUnit(0x02, kRiderChar, kRider, 2, 0);        // blue
    PutUnit(0x81, kSoldier, kSwordfighter, 4, 0);   // red
    GenerateUnitMovementMap(lord);
    // With 5 movement the lord could get to x = 5 on this row. The green and blue units at 1 and 2
    // are walked through at normal cost, and the red one at 4 closes its own square and everything
    // behind it.
    EXPECT_EQ(Show(gBmMapMovement), (Picture{"  0  1  2  3  -  -  -"}));
    // The red unit is stopped by the blue ones and not by its own side.
    PutUnit(0x82, kSoldier, kSwordfighter, 6, 0);
    // Seen from x = 4, the blue unit at 2 ends the way left after one step, while the red unit at
    // 6 is entered at cost 2.
    GenerateUnitMovementMap(GetUnit(0x81));
    EXPECT_EQ(Show(gBmMapMovement), (Picture{"  -  -  -  1  0  1  2"}));
    // Without a unit index nothing blocks.
    SetWorkingMoveCosts(GetUnitMovementCost(lord));
    // GenerateMovementMap takes neither a cost table nor a grid as an argument, so both have to be
    // selected before the call.
    SetWorkingBmMap(gBmMapMovement);
    GenerateMovementMap(0, 0, 10, 0);
    EXPECT_EQ(Show(gBmMapMovement), (Picture{"  0  1  2  3  4  5  6"}));
}

TEST_F(MoveMapTest, LimitsAndClosedTerrain) {
    SetWorkingMoveCosts(GetClassData(kSwordfighter)->moveCostNormal);
    SetWorkingBmMap(gBmMapRange);
    // With a limit of 0 the start square is the only one reached, at cost 0.
    GenerateMovementMap(1, 2, 0, 0);
    int reached = 0;
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) reached += gBmMapRange[y][x] != 0xFF;
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(gBmMapRange[2][1], 0);
    // Each fill puts the marker back to its first value; MarkMovementMapEdges then raises it by
    // one per call.
    EXPECT_EQ(gMovMapFillState.ringMarker, kMovMapReachMax);
    // Even with the highest limit the closed squares stay unreached.
    GenerateMovementMap(1, 2, 255, 0);
    for (int y = 1; y <= 3; y++) EXPECT_EQ(gBmMapRange[y][4], 0xFF) << y;
    EXPECT_EQ(gBmMapRange[4][0], 0xFF);
    // The wall in column 4 covers rows 1 to 3, so the way leads round it by row 0 or row 4. That
    // is 6 squares across and 2 away and 2 back, 10 in all, where a straight line would cost 6.
    EXPECT_EQ(gBmMapRange[2][7], 10);
}

// ---- Mend: the fill's queues ----

// Shortest costs by a priority queue, for comparison with the fill.
static std::vector<int> ShortestCosts(const s8* costs, int sx, int sy, int limit) {
    // Works from the terrain grid and the given costs alone. Units are ignored, which matches a
    // fill made without a unit index.
    const int w = gBmMapSize.x, h = gBmMapSize.y;
    // Unreached squares hold 0xFF, as on the grid, so the two results can be compared value by
    // value.
    std::vector<int> best((size_t)w * h, 0xFF);
    using Node = std::pair<int, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
    best[sy * w + sx] = 0;
    open.push({0, sy * w + sx});
    while (!open.empty()) {
        auto [cost, at] = open.top();
        open.pop();
        // A square is queued again whenever a cheaper way to it turns up. The older, dearer entry
        // is still in the queue and is dropped here when its turn comes.
        if (cost > best[at]) continue;
        const int x = at % w, y = at / w;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            // The price is that of the square being entered, so the start square's own terrain
            // costs nothing.
            const int step = costs[gBmMapTerrain[n[1]][n[0]]];
            const int to = n[1] * w + n[0];
            // A step is refused when the terrain is closed, when it would go over the limit, or
            // when it is no cheaper than what is known. The last test also makes the loop end,
            // since a square's cost can only fall.
            if (step < 0 || cost + step > limit || cost + step >= best[to]) continue;
            best[to] = cost + step;
            open.push({cost + step, to});
        }
    }
    return best;
}

// A pass of the fill on a large open map holds more than the 128 entries of the game's
// queues; the fill stays right and writes nothing past them.
TEST_F(MoveMapTest, OpenMapsAtLimit124FillWithoutOverrunningTheQueues) {
    Unit sentinel{};
    // A known address in this global, checked after each fill, lets a stray write into it show up.
    gActiveUnit = &sentinel;
    SetOpenMap(100, 100, kPlain);
    const s8* costs = GetClassData(kSwordfighter)->moveCostNormal;
    // On open plain the squares at distance 33 alone number 4 x 33 = 132, more than a queue of 128
    // holds. The farthest corner is 100 steps away, within the limit of 124, so every square must
    // be reached.
    GenerateExtendedMovementMap(50, 50, costs);
    EXPECT_EQ(gActiveUnit, &sentinel);
    EXPECT_EQ(std::memcmp(gWorkingTerrainMoveCosts, costs, kTerrainCount), 0);
    int wrong = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) wrong += gBmMapMovement[y][x] != abs(x - 50) + abs(y - 50);
    EXPECT_EQ(wrong, 0);

    // The largest map the grid pools allow, with every walking cost, by shortest costs.
    SetOpenMap(31, 33, kPlain);
    static const u8 kTerrains[] = {kPlain, kForest, kFort, kPlain, kClosed, kForest, kPlain};
    u32 mix = 12345;
    for (int y = 0; y < 33; y++)
        for (int x = 0; x < 31; x++) {
            // A linear congruential generator with a fixed start gives the same mixed terrain in
            // every run. The index is taken from the high half because the low bits of such a
            // generator repeat after short periods.
            mix = mix * 1103515245 + 12345;
            gBmMapTerrain[y][x] = kTerrains[(mix >> 16) % sizeof(kTerrains)];
        }
    // The start square is made plain whatever the generator put there, so the fill does not begin
    // on closed terrain.
    gBmMapTerrain[16][15] = kPlain;
    GenerateExtendedMovementMap(15, 16, costs);
    const std::vector<int> expected = ShortestCosts(costs, 15, 16, kMovMapExtendedLimit);
    wrong = 0;
    for (int y = 0; y < 33; y++)
        for (int x = 0; x < 31; x++) wrong += gBmMapMovement[y][x] != expected[y * 31 + x];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(gActiveUnit, &sentinel);
    // The sentinel is a local, so the global must let go of it before the test returns.
    gActiveUnit = nullptr;
}

TEST_F(MoveMapTest, AConnexionOutsideTheTableEndsTheProgram) {
    SetWorkingMoveCosts(GetClassData(kSwordfighter)->moveCostNormal);
    SetWorkingBmMap(gBmMapMovement);
    // A fill with limit 0 puts the fill state in order first, so that writeIt points at a queue
    // for the entry made by hand below.
    GenerateMovementMap(1, 2, 0, 0);
    MovMapFillEntry* queue = gMovMapFillState.writeIt;
    queue[0] = {1, 2, 9, 0};
    // The end mark closes the queue after its single entry.
    queue[1].connexion = MOVMAP_CONNEXION_END;
    // The statement runs in a child process, so its exit does not end the test program.
    // EXPECT_EXIT matches only standard error, which is why standard output is sent there first.
    EXPECT_EXIT(
        {
            dup2(2, 1);   // the log goes to standard output
            MapFloodCore();
        },
        testing::ExitedWithCode(1),
                "MapFloodCore: connexion 9 at 0x[0-9a-f]+ is outside the arm.s branch table \\(0-5\\)");
}

// ---- Edge markers and range helpers ----

TEST_F(MoveMapTest, EdgeMarkersRingTheReachableSquares) {
    SetOpenMap(7, 5, kPlain);
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 3, 2, {}, false);
    // The second argument takes the place of the class's movement: the fill stops at cost 1, not
    // 5.
    GenerateUnitMovementMapExt(lord, 1);
    // Each call marks the unreached squares next to what is already filled. The first ring is 120,
    // the second 121 goes round it, and the marker stands at 122 afterwards.
    MarkMovementMapEdges();
    MarkMovementMapEdges();
    EXPECT_EQ(Show(gBmMapMovement), (Picture{"  -  -121120121  -  -",
                                             "  -121120  1120121  -",
                                             "121120  1  0  1120121",
                                             "  -121120  1120121  -",
                                             "  -  -121120121  -  -"}));
    EXPECT_EQ(gMovMapFillState.ringMarker, 122);
}

TEST_F(MoveMapTest, RangeHelpersClipToTheMap) {
    SetOpenMap(5, 4, kPlain);
    // The range helpers all write to the selected working grid, which starts here at 0.
    SetWorkingBmMap(gBmMapRange);
    MapAddInRange(0, 0, 2, 3);
    // Adds 1 to squares at distance 2 to 3 from the corner and skips nearer ones: (4, 2) is 1 away
    // and stays 0, while (4, 1) is 2 away and becomes 1.
    MapAddInBoundedRange(4, 3, 2, 3);
    // Radius 0 touches a single square, and setting replaces what is there: (4, 0) held 1 from the
    // call above and ends as 9, not 10.
    MapSetInRange(4, 0, 0, 9);
    MapAddInRange(2, 2, 1, 254);   // modulo 256: 1 + 254 shows as 255
    EXPECT_EQ(Show(gBmMapRange), (Picture{"  3  3  3  0  9",
                                          "  3  3254  1  1",
                                          "  3254  -  -  0",
                                          "  0  1  -  0  0"}));
}

// ---- Reach, attack, staff ----

TEST_F(MoveMapTest, ReachCodesMarkTheirDistances) {
    // From (11, 11) there are 11 squares on every side, one more than the longest reach in the
    // table, so a reach that runs too far is seen and not clipped by the map edge.
    SetOpenMap(23, 23, kPlain);
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 11, 11);
    const struct {
        int code;
        std::vector<int> distances;
    } cases[] = {
        {1, {1}}, {2, {2}}, {3, {1, 2}}, {4, {3}}, {5, {1, 3}}, {6, {2, 3}}, {7, {1, 2, 3}},
        {8, {}}, {9, {1, 2, 3, 4}}, {10, {}}, {11, {}}, {12, {3, 4, 5, 6, 7, 8, 9, 10}},
        {13, {1, 3, 4, 5, 6, 7, 8, 9, 10}}, {14, {}}, {15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {16, {}},
        {20, {}}, {0, {}}, {32, {1, 2, 3, 4, 5}},   // power 4: five squares
    };
    for (const auto& c : cases) {
        SetWorkingBmMap(gBmMapRange);
        // Cleared for each code, since the helper adds to the grid and marks from the case before
        // would remain.
        for (int y = 0; y < 23; y++) std::memset(gBmMapRange[y], 0, 23);
        GenerateUnitStandingReachRange(lord, c.code);
        std::vector<int> marked;
        for (int d = 0; d <= 11; d++) {
            const int value = gBmMapRange[11][11 + d];
            // Distances are read off to the right and upwards, and both arms must agree.
            EXPECT_EQ(gBmMapRange[11 - d][11], value) << "code " << c.code << " distance " << d;
            if (value) marked.push_back(d);
            // A reach in two parts, such as code 5 with distances 1 and 3, must not count a square
            // twice.
            EXPECT_LE(value, 1) << "code " << c.code;
        }
        EXPECT_EQ(marked, c.distances) << "code " << c.code;
    }
}

// Reach 1-2 from every free reachable square: the square of another unit and a square
// marked on the other grid give none.
TEST_F(MoveMapTest, CompleteAttackRangeEqualsTheGoldenGrid) {
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 1, 2, {kLightblade}, false);
    // The rank is set by hand, so the outcome does not hang on the rank the class brings along.
    lord->ranks[ITYPE_SWORD] = 71;
    PutUnit(2, kRiderChar, kRider, 3, 0);
    // Takes (1, 4) out as a standing square. The corner (0, 5) therefore counts (1, 5), (0, 3) and
    // (2, 5) and shows 3, where (1, 4) would have made it 4.
    gBmMapOther[4][1] = 1;
    GenerateUnitMovementMap(lord);
    // The reachable squares stay in the movement grid while the counts go to the range grid.
    // Without this switch the counts would be written over the costs they are taken from.
    SetWorkingBmMap(gBmMapRange);
    GenerateUnitCompleteAttackRange(lord);
    EXPECT_EQ(Show(gBmMapRange), (Picture{"  5  6  7  6  2  1  1  0",
                                          "  7 10  9  7  4  2  0  0",
                                          "  7 10 11  7  6  1  0  0",
                                          "  6  9 10  9  5  2  0  0",
                                          "  6  9  9  7  4  2  1  0",
                                          "  3  5  6  6  4  2  0  0"}));
    // The movement grid is selected again on return, so code that goes on writing ranges has to
    // select the range grid once more.
    EXPECT_EQ(gWorkingBmMap, gBmMapMovement);
}

TEST_F(MoveMapTest, CompleteStaffRangeEqualsTheGoldenGrid) {
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 1, 2, {kHeal}, false);
    lord->ranks[ITYPE_STAFF] = 1;
    GenerateUnitMovementMapExt(lord, 2);
    SetWorkingBmMap(gBmMapRange);
    GenerateUnitCompleteStaffRange(lord);
    // Each value counts the reachable squares from which the staff covers that square. Here the
    // square stood on counts too: (1, 2) shows 5, for itself and its four neighbours, all within 2
    // movement.
    EXPECT_EQ(Show(gBmMapRange), (Picture{"  2  2  1  0  0  0  0  0",
                                          "  3  4  2  0  0  0  0  0",
                                          "  4  5  3  1  0  0  0  0",
                                          "  3  5  3  1  0  0  0  0",
                                          "  2  2  2  0  0  0  0  0",
                                          "  0  1  0  0  0  0  0  0"}));
    EXPECT_EQ(gWorkingBmMap, gBmMapMovement);
}

// ---- Danger zone and seal map ----

TEST_F(MoveMapTest, DangerZoneEqualsTheGoldenGrid) {
    gPlaySt.faction = FACTION_RED;   // the enemy phase: the player's units are the danger
    PutUnit(1, kLord, kSwordfighter, 1, 2, {kIronSword});
    PutUnit(2, kRiderChar, kArmour, 6, 5, {kIronLance});
    PutUnit(0x81, kSoldier, kSwordfighter, 7, 0, {kIronSword});
    GenerateDangerZoneRange(false);
    // The counts of both blue units are added together. The red swordfighter adds nothing, as the
    // zeros at (6, 0) and (7, 0) beside it show.
    EXPECT_EQ(Show(gBmMapRange), (Picture{"  2  3  3  3  1  1  0  0",
                                          "  3  4  4  3  2  1  1  1",
                                          "  3  4  4  3  2  2  3  2",
                                          "  2  4  4  4  4  3  4  3",
                                          "  3  3  6  6  4  5  4  3",
                                          "  1  4  4  5  5  3  3  2"}));
    EXPECT_EQ(gBmMapUnit[2][1], 1);   // put back
    EXPECT_EQ(gBmMapUnit[5][6], 2);
}

TEST_F(MoveMapTest, DangerZoneSkipsHiddenRoofedAndNonMagicUnits) {
    gPlaySt.faction = FACTION_RED;
    const struct {
        const char* what;
        bool staffOnly;
        int fogVision;
        u32 state;
        bool magic;
        bool marks;
    } cases[] = {
        {"a sword user", false, 0, 0, false, true},
        {"in fog, unseen", false, 3, 0, false, false},
        {"under a roof", false, 0, US_UNDER_A_ROOF, false, false},
        {"staff only, no magic rank", true, 0, 0, false, false},
        {"staff only, a healer", true, 0, 0, true, true},
    };
    // The lord carries a sword and a staff in every case, so only the fog, the state, the staff
    // rank and the flag decide the result. The range grid is not cleared in between: a case that
    // expects no marks also shows that the call wipes what an earlier case left.
    for (const auto& c : cases) {
        InitUnits();
        for (int y = 0; y < gBmMapSize.y; y++) std::memset(gBmMapUnit[y], 0, gBmMapSize.x);
        // A vision range other than 0 turns fog on. No fog refresh runs in this test, so the fog
        // grid keeps its zeros and the lord's square counts as unseen.
        gPlaySt.chapterVisionRange = (u8)c.fogVision;
        Unit* lord = PutUnit(1, kLord, kSwordfighter, 1, 2, {kIronSword, kHeal});
        lord->state = c.state;
        if (c.magic) lord->ranks[ITYPE_STAFF] = 1;
        GenerateDangerZoneRange(c.staffOnly);
        int marked = 0;
        for (int y = 0; y < gBmMapSize.y; y++)
            for (int x = 0; x < gBmMapSize.x; x++) marked += gBmMapRange[y][x] != 0;
        EXPECT_EQ(marked > 0, c.marks) << c.what;
    }
}

TEST_F(MoveMapTest, SealMapCoversTenSquaresAroundRedSealers) {
    SetOpenMap(25, 25, kPlain);
    // The attribute belongs to the character record, so every unit made from this character has
    // it. The blue unit at (0, 0) shares it and is told apart by its side alone.
    gCharacterData[kSoldier - 1].attributes |= CA_MAGICSEAL;
    PutUnit(0x81, kSoldier, kSwordfighter, 12, 12);
    PutUnit(0x01, kSoldier, kSwordfighter, 0, 0);   // a blue sealer seals nothing
    PutUnit(0x82, kLord, kSwordfighter, 24, 24);    // a red unit without the attribute
    SetWorkingBmMap(gBmMapOther);
    // The argument is the value written into sealed squares, not a distance.
    GenerateMagicSealMap(7);
    int sealed = 0;
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 25; x++) {
            const bool near = abs(x - 12) + abs(y - 12) <= 10;
            EXPECT_EQ(gBmMapOther[y][x], near ? 7 : 0) << x << "," << y;
            sealed += near;
        }
    // The squares within 10 steps number 2 x 10 x 11 + 1 = 221. Centred on (12, 12) the diamond
    // spans 2 to 22 and is not cut by the 25 x 25 map.
    EXPECT_EQ(sealed, 221);
}

// A magic user gets no staff reach from a sealed square.
TEST_F(MoveMapTest, DangerZoneLeavesOutSealedSquaresForMagicUsers) {
    gPlaySt.faction = FACTION_RED;
    gCharacterData[kSoldier - 1].attributes |= CA_MAGICSEAL;
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 1, 2, {kHeal});
    lord->ranks[ITYPE_STAFF] = 1;
    PutUnit(0x81, kSoldier, kSwordfighter, 6, 3);   // every square lies within 10
    // The same healer marks squares in the test above when no sealer is present. Here every square
    // she could stand on is sealed, so none is left to reach from.
    GenerateDangerZoneRange(true);
    int marked = 0;
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) marked += gBmMapRange[y][x] != 0;
    EXPECT_EQ(marked, 0);
}

// ---- Movement scripts ----

TEST_F(MoveMapTest, BestScriptFollowsTheCheapestWay) {
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 1, 2, {}, false);
    GenerateUnitMovementMap(lord);
    // To the fort at (3, 3): down, then right twice costs 4; through the forest it costs 5.
    GenerateBestMovementScript(3, 3, gWorkingMovementScript);
    EXPECT_EQ(Script(), (std::vector<u8>{MOVE_CMD_DOWN, MOVE_CMD_RIGHT, MOVE_CMD_RIGHT, MOVE_CMD_END}));
    // The way to the unit's own square holds no moves, just the end command.
    GenerateBestMovementScript(1, 2, gWorkingMovementScript);
    EXPECT_EQ(Script(), (std::vector<u8>{MOVE_CMD_END}));
}

// From (1, 1) back to (0, 0) the left and the upper square tie: one random number decides.
TEST_F(MoveMapTest, BestScriptBreaksATieWithOneRandomNumber) {
    SetOpenMap(4, 4, kPlain);
    SetWorkingMoveCosts(GetClassData(kSwordfighter)->moveCostNormal);
    SetWorkingBmMap(gBmMapMovement);
    GenerateMovementMap(0, 0, 5, 0);
    bool sawRightFirst = false, sawDownFirst = false;
    for (int seed = 1; seed <= 16; seed++) {
        InitRN(seed);
        u16 expected[3];
        // Advances the generator exactly once to get the state a single draw leaves behind. The
        // seed is then set again so that the script starts from the same point.
        NextRN();
        StoreRNState(expected);
        InitRN(seed);
        GenerateBestMovementScript(1, 1, gWorkingMovementScript);
        u16 after[3];
        StoreRNState(after);
        EXPECT_EQ(std::memcmp(after, expected, sizeof after), 0) << "seed " << seed;
        const std::vector<u8> script = Script();
        ASSERT_EQ(script.size(), 3u);
        // The way to (1, 1) is one step right and one step down, so the two commands have to
        // differ whichever comes first.
        EXPECT_NE(script[0], script[1]);
        sawRightFirst |= script[0] == MOVE_CMD_RIGHT;
        sawDownFirst |= script[0] == MOVE_CMD_DOWN;
    }
    // Over 16 seeds both orders have to turn up, which shows that the number drawn really decides.
    EXPECT_TRUE(sawRightFirst && sawDownFirst);
}

TEST_F(MoveMapTest, RevertMovementScriptReversesAndEnds) {
    u8 script[6] = {0, 1, 2, 3, 9, 9};
    // The second pointer stands just behind the last command. The four commands are turned round
    // in place and the end command is written at that spot, index 4, so the buffer needs room for
    // one more entry; index 5 is left alone.
    RevertMovementScript(script, script + 4);
    EXPECT_EQ(std::vector<u8>(script, script + 6), (std::vector<u8>{3, 2, 1, 0, MOVE_CMD_END, 9}));
}

// Mend: no way back from an unreachable square (or a ring mark), and a way longer than the
// script is cut to its first 63 moves.
TEST_F(MoveMapTest, BestScriptRefusesUnreachedSquaresAndStopsAt63Steps) {
    Unit* lord = PutUnit(1, kLord, kSwordfighter, 1, 2, {}, false);
    GenerateUnitMovementMap(lord);
    MarkMovementMapEdges();
    u16 before[3], after[3];
    StoreRNState(before);
    gBmMapMovement[3][5] = 121;   // a second ring (the first one is 120, next to reached squares)
    // (7, 5) was never reached and holds 255, while (5, 3) holds a ring mark. Neither value is a
    // cost, so neither may be followed back to the unit.
    for (const auto& [x, y] : {std::pair{7, 5}, std::pair{5, 3}}) {
        // Filled with a byte that is no command, so an end command found afterwards must have been
        // written by this call.
        std::memset(gWorkingMovementScript, 0xEE, sizeof gWorkingMovementScript);
        GenerateBestMovementScript(x, y, gWorkingMovementScript);
        EXPECT_EQ(Script(), (std::vector<u8>{MOVE_CMD_END})) << x << "," << y;
    }
    StoreRNState(after);
    // A refused square draws no random number, so the generator's state is unchanged.
    EXPECT_EQ(std::memcmp(before, after, sizeof after), 0);

    SetOpenMap(100, 1, kPlain);
    GenerateExtendedMovementMap(0, 0, GetClassData(kSwordfighter)->moveCostNormal);
    std::memset(gWorkingMovementScript, 0xEE, sizeof gWorkingMovementScript);
    // The square is 99 steps away and reached, since the extended limit is 124, but the script has
    // room for only 63 moves and the end command.
    GenerateBestMovementScript(99, 0, gWorkingMovementScript);
    std::vector<u8> expected(kMoveScriptMaxSteps + 1, MOVE_CMD_RIGHT);
    expected.back() = MOVE_CMD_END;
    EXPECT_EQ(Script(), expected);
    // The end command sits at index 63, and the entries behind it must keep their filler.
    for (int i = kMoveScriptMaxSteps + 1; i < kMoveScriptSize; i++) EXPECT_EQ(gWorkingMovementScript[i], 0xEE) << i;
}

// ---- The walk ----

TEST_F(MoveMapTest, TheWalkStopsOnMinesAndBumpsIntoHiddenUnits) {
    // In the hidden grid bit 1 stands for an unseen unit and bit 2 for a mine. A mine ends the
    // walk on its own square, while an unseen unit ends it one square earlier.
    SetOpenMap(6, 1, kPlain);
    const struct {
        const char* what;
        int classId;
        int x;
        // Value put at column x of the hidden grid; 0 leaves the way clear.
        u8 hidden;
        std::vector<u8> script;
        int endX;
        int actionType;
    } cases[] = {
        {"clear way", kSwordfighter, 3, 0, {1, 1, 1, 1, 4}, 4, 0},
        {"a mine", kSwordfighter, 2, 2, {1, 1, 4}, 2, 30},
        {"a thief over a mine", kThief, 2, 2, {1, 1, 1, 1, 4}, 4, 0},
        {"a hidden unit", kSwordfighter, 3, 1, {1, 1, 10, 4}, 2, 30},
    };
    for (const auto& c : cases) {
        std::memset(gBmMapHidden[0], 0, 6);
        std::memset(&gActionData, 0, sizeof gActionData);
        gBmMapHidden[0][c.x] = c.hidden;
        Unit* unit = PutUnit(1, kLord, c.classId, 0, 0, {}, false);
        // Four steps to the right from (0, 0), then the end command, so an undisturbed walk ends
        // at x = 4.
        const u8 walk[] = {1, 1, 1, 1, 4};
        std::memcpy(gWorkingMovementScript, walk, sizeof walk);
        UnitApplyWorkingMovementScript(unit, 0, 0);
        EXPECT_EQ(Script(), c.script) << c.what;
        EXPECT_EQ(gActionData.xMove, c.endX) << c.what;
        EXPECT_EQ(gActionData.unitActionType, c.actionType) << c.what;
        // On a mine the action also records the mine's square. The thief crosses it with action
        // type 0 and is left out.
        if (c.hidden == 2 && c.actionType) {
            EXPECT_EQ(gActionData.xOther, c.x) << c.what;
        }
    }
}

// ---- Path arrow ----

class PathArrowTest : public MoveMapTest {
protected:
    // The cursor is put on the unit and the movement map is filled before the arrow starts,
    // because the updates check the cursor's square against that map.
    void SetUp() override {
        MoveMapTest::SetUp();
        lord_ = PutUnit(1, kLord, kSwordfighter, 1, 2, {}, false);
        gActiveUnit = lord_;
        GenerateUnitMovementMap(lord_);
        MoveCursor(1, 2);
        PathArrowDisp_Init(0);
    }
    static void MoveCursor(int x, int y) {
        gBmSt.cursorX = (s16)x;
        gBmSt.cursorY = (s16)y;
    }
    static std::vector<std::pair<int, int>> Path() {
        std::vector<std::pair<int, int>> points;
        // lastIndex is the index of the last point and not a count, so a path that holds only the
        // unit's square has lastIndex 0.
        for (int i = 0; i <= gpPathArrowProc->lastIndex; i++)
            points.push_back({gpPathArrowProc->x[i], gpPathArrowProc->y[i]});
        return points;
    }
    Unit* lord_;
};

TEST_F(PathArrowTest, StartsOnTheUnitWithItsMovement) {
    EXPECT_EQ(Path(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(gpPathArrowProc->budget, 5);
    // movementLeft[i] is what remains on arriving at point i; at the unit's own square that is the
    // full budget.
    EXPECT_EQ(gpPathArrowProc->movementLeft[0], 5);
    EXPECT_EQ(gpPathArrowProc->lastX, 1);
    EXPECT_EQ(gpPathArrowProc->lastY, 2);
}

TEST_F(PathArrowTest, FollowsTheCursorAndCutsBackOnARevisit) {
    MoveCursor(2, 2);   // forest: 2
    UpdatePathArrowWithCursor();
    MoveCursor(3, 2);
    UpdatePathArrowWithCursor();
    EXPECT_EQ(Path(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}}));
    // The forest takes 2 and the plain 1, so 5 - 2 - 1 = 2 remain at the third point.
    EXPECT_EQ(gpPathArrowProc->movementLeft[2], 2);
    MoveCursor(2, 2);
    UpdatePathArrowWithCursor();
    EXPECT_EQ(Path(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // Going back drops the third point and returns to the 3 that were left in the forest; the
    // second visit is not charged again.
    EXPECT_EQ(gpPathArrowProc->movementLeft[1], 3);
    MoveCursor(7, 5);   // unreachable: the path stays
    UpdatePathArrowWithCursor();
    EXPECT_EQ(Path(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    GetMovementScriptFromPath();
    EXPECT_EQ(Script(), (std::vector<u8>{MOVE_CMD_RIGHT, MOVE_CMD_END}));
}

// A jump of the cursor extends the path by the best way from its end, or starts again from
// the unit when the movement left cannot reach.
TEST_F(PathArrowTest, AJumpExtendsOrRebuildsThePath) {
    MoveCursor(1, 4);
    // The cursor skipped (1, 3), and the update fills it in, so neighbouring points are always one
    // step apart here.
    UpdatePathArrowWithCursor();
    EXPECT_EQ(Path(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}}));
    MoveCursor(1, 0);   // from (1, 4) with 3 left it is 4 away: rebuilt from the unit
    UpdatePathArrowWithCursor();
    EXPECT_EQ(Path(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(PathContainsNoCycle());
    // Gives the index of a square within the path, or -1 when the path does not pass through it.
    EXPECT_EQ(GetPointAlongPath(1, 1), 1);
    EXPECT_EQ(GetPointAlongPath(4, 4), -1);
}

TEST_F(PathArrowTest, DirectionsAndSprites) {
    MoveCursor(1, 3);
    UpdatePathArrowWithCursor();
    MoveCursor(2, 3);
    UpdatePathArrowWithCursor();
    // (1, 2) -> (1, 3) -> (2, 3): down, then right.
    EXPECT_EQ(GetDirectionOfPathAfterIndex(0), 2);
    // Directions are 1 right, 2 down, 3 left and 4 up, with 0 where the path has no neighbour on
    // that side. The one before an index points back to the previous point, so a path that went
    // down gives 4 at its second point.
    EXPECT_EQ(GetDirectionOfPathBeforeIndex(0), 0);
    EXPECT_EQ(GetDirectionOfPathAfterIndex(1), 1);
    EXPECT_EQ(GetDirectionOfPathBeforeIndex(1), 4);
    EXPECT_EQ(GetDirectionOfPathAfterIndex(2), 0);
    EXPECT_EQ(GetDirectionOfPathBeforeIndex(2), 3);

    // Empties the layers so that the list read below holds the arrow's sprites alone.
    ClearSprites();
    gBmSt.cameraX = 16;   // the first column is off screen to the left
    DrawPathArrow();
    std::vector<std::pair<int, int>> drawn;
    // The walk along the list stops at a null node or at one without an object, which closes the
    // layer.
    for (const SpriteNode* node = sSpriteLayers[11].next; node && node->object; node = node->next) {
        EXPECT_EQ(node->object, gObject_16x16);
        drawn.push_back({node->x, node->attr2});
    }
    // A sprite is looked up by the direction after the point times 5 plus the direction before it.
    // The corner at (1, 3) leaves to the right (1) and came from above (4), so its entry is 1 * 5
    // + 4 = 9.
    const int last = gPathArrowOAMTable[0 * 5 + 3], corner = gPathArrowOAMTable[1 * 5 + 4];
    const int tail = gPathArrowOAMTable[2 * 5 + 0];
    // Put from the last point to the first, each at the front of the layer's list.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, tail}, {0, corner}, {16, last}}));
    // The position is the box's top-left corner on the 240 x 160 screen. At -15 a box 16 wide
    // still shows its last column, and at -16 it is entirely outside.
    EXPECT_TRUE(PointInCameraBounds(-15, 0, 16, 16));
    EXPECT_FALSE(PointInCameraBounds(-16, 0, 16, 16));
    EXPECT_FALSE(PointInCameraBounds(0, 160, 16, 16));
    EXPECT_TRUE(PointInCameraBounds(239, 159, 16, 16));
}

}  // namespace movetest

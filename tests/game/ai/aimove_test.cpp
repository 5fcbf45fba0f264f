// The danger map, healing retreat, escape and movement targets.
#include "game/ai/aimove.h"

#include <gtest/gtest.h>

#include "game/bmap/bmmain.h"
#include "game/bmap/bmmove.h"
#include "game/engine/rng.h"
#include "port/hlv_map.h"
#include "tests/game/ai/ai_fixture.h"

namespace aitest {
namespace {

class AiMoveTest : public AiMapTest {};

// ---- Danger map ----

TEST_F(AiMoveTest, DangerIsHalfOfMightPlusPowerWhereAnOpponentCanStrike) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 2, 2);
    // Its own square (7, 7) counts as threatened too. (4, 4) is 3 + 3 = 6 away and just inside the
    // reach, while the active unit at (2, 2) is 10 away and outside it.
    Unit* blue = Put(1, kLord, kSwordfighter, {kIronSword}, 7, 7);   // move 5, reach 6
    Put(0x82, kSoldier, kSwordfighter, {kIronSword}, 12, 12);        // an ally adds nothing
    Activate(red);
    AiFillDangerMap();
    const int threat = (GetItemMight(MakeNewItem(kIronSword)) + GetUnitPower(blue)) >> 1;
    // With a threat of 0 the squares inside and outside the reach would look alike, and the checks
    // below would prove nothing.
    ASSERT_GT(threat, 0);
    const struct {
        int x, y, danger;
    } kSquares[] = {{7, 7, threat}, {7, 13, threat}, {7, 14, 0}, {13, 7, threat}, {14, 7, 0}, {2, 2, 0}, {4, 4, threat}};
    for (const auto& s : kSquares) {
        EXPECT_EQ(gBmMapOther[s.y][s.x], s.danger) << s.x << "," << s.y;
        // A square passes when its danger is at most the tolerance. One below the threat lets only
        // the squares of danger 0 through; the threat itself lets them all through.
        EXPECT_EQ(AiCheckDangerAt(s.x, s.y, threat - 1), s.danger == 0);
        EXPECT_TRUE(AiCheckDangerAt(s.x, s.y, threat));
    }
}

TEST_F(AiMoveTest, DangerTakesTheStrongestUsableWeaponAndWrapsPast255) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 8, 12);
    Activate(red);
    // Opponents of power 120 with the iron sword threaten (5 + 120) / 2 = 62 each.
    const int spots[5][2] = {{7, 7}, {8, 7}, {9, 7}, {7, 8}, {8, 8}};
    const int kBow = kIronBow;   // a swordfighter cannot use it: it does not count
    for (int n = 0; n < 5; n++) {
        // The bow comes first in the inventory, so code that took the first weapon without asking
        // whether the unit can use it would give another sum.
        Unit* blue = Put(1 + n, kLord, kSwordfighter, {kBow, kIronSword}, spots[n][0], spots[n][1]);
        blue->pow = 120;
    }
    const int each = (GetItemMight(MakeNewItem(kIronSword)) + 120) >> 1;
    ASSERT_EQ(each, 62);
    AiFillDangerMap();
    // The square is x = 8, y = 9, since the grids are indexed by row first. All five opponents are
    // within 3 squares of it, so each adds its 62, and the byte keeps 310 - 256 = 54.
    EXPECT_EQ(gBmMapOther[9][8], (5 * each) & 0xFF) << "310 wraps to 54";
    EXPECT_EQ(gBmMapOther[9][8], 54);
}

// ---- Moving towards a point ----

struct TowardsCase {
    const char* what;
    int x, y, tolerance, extended;
    // A dangerX of -1 leaves the danger grid at 0 everywhere.
    int dangerX, dangerY, danger;
    int destX, destY;
};

// The unit stands at (2, 8) with move 5 on an open 16 x 16 map.
const TowardsCase kTowardsCases[] = {
    {"straight on", 10, 8, 255, 0, -1, -1, 0, 7, 8},
    {"extended map, same answer", 10, 8, 255, 1, -1, -1, 0, 7, 8},
    {"ties: the upper-left square", 12, 2, 255, 0, -1, -1, 0, 2, 3},
    {"tolerance 0 keeps off any danger", 10, 8, 0, 0, 7, 8, 10, 6, 8},
    {"tolerance below the danger", 10, 8, 9, 0, 7, 8, 10, 6, 8},
    {"tolerance at the danger", 10, 8, 10, 0, 7, 8, 10, 7, 8},
    {"tolerance 255 ignores danger", 10, 8, 255, 0, 7, 8, 255, 7, 8},
};

class AiTowardsTest : public AiMoveTest, public testing::WithParamInterface<TowardsCase> {};

// The danger is written straight into the grid, so a single square is dangerous and its effect is
// isolated. With (7, 8) refused, the best left is (6, 8), 4 from the goal instead of 3. In the tie
// case, (2, 3) and (7, 8) are both 11 from (12, 2), and the upper-left one wins.
TEST_P(AiTowardsTest, PicksTheSquare) {
    const TowardsCase& c = GetParam();
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 2, 8);
    Activate(red);
    if (c.dangerX >= 0) gBmMapOther[c.dangerY][c.dangerX] = (u8)c.danger;
    ASSERT_EQ(AiTryMoveTowards(c.x, c.y, AI_ACTION_NONE, c.tolerance, c.extended), 1);
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_NONE, c.destX, c.destY, 0, 0}));
    EXPECT_EQ(gAiDecision.unit, 0x81);
}

INSTANTIATE_TEST_SUITE_P(Cases, AiTowardsTest, testing::ValuesIn(kTowardsCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; p++)
        if (isalnum((unsigned char)*p)) name += *p;
    return name;
});

TEST_F(AiMoveTest, AUnitAtItsPointStaysWithTheAction) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 4, 4);
    Activate(red);
    // The goal is the unit's own square, so there is no path to follow: the call still succeeds
    // and stores the action with that square as the destination.
    ASSERT_EQ(AiTryMoveTowards(4, 4, AI_ACTION_PILLAGE, 0, 0), 1);
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_PILLAGE, 4, 4, 0, 0}));
}

// ---- A free square near a point ----

TEST_F(AiMoveTest, ClosestValidPositionSkipsUnitsHiddenMarksAndObjects) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {}, 4, 4);
    int x, y;
    AiGetUnitClosestValidPosition(red, 9, 9, &x, &y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{9, 9})) << "a free square is itself";
    // The four squares one step away, the last of the scan from the bottom right winning.
    AiGetUnitClosestValidPosition(red, 4, 4, &x, &y);
    // The unit itself occupies (4, 4), so its own square is not free either. The scan meets (4,
    // 5), (5, 4), (3, 4) and (4, 3) in that order, and the last one stays.
    EXPECT_EQ((std::pair{x, y}), (std::pair{4, 3}));
    // Row 3, column 4: this marks (4, 3), the winner above, so the choice falls back to the one
    // met before it.
    gBmMapHidden[3][4] = 1;
    AiGetUnitClosestValidPosition(red, 4, 4, &x, &y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{3, 4}));
    // Row 4, column 3: this marks (3, 4) in turn and leaves (5, 4) as the latest of those still
    // free.
    gBmMapOther[4][3] = 1;
    AiGetUnitClosestValidPosition(red, 4, 4, &x, &y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{5, 4}));
}

TEST_F(AiMoveTest, NoFreeSquareGivesXMinus1) {
    NewMap(3, 3);
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {}, 1, 1);
    // Square i is (i % 3, i / 3). Number 4 is the centre, already held by the unit that asks, so
    // the other eight fill the map.
    for (int i = 0; i < 9; i++)
        if (i != 4) Put(0x82 + i, kSoldier, kSwordfighter, {}, i % 3, i / 3);
    // Both start at 0, a valid coordinate, so the -1 can only come from the call.
    int x = 0, y = 0;
    AiGetUnitClosestValidPosition(red, 1, 1, &x, &y);
    EXPECT_EQ(x, -1);
}

// ---- Healing thresholds ----

struct HealCase {
    int row;
    // The state before the call decides which threshold applies: a unit already seeking goes on up
    // to the higher one, while another starts only below the lower one. This keeps a unit from
    // changing its mind around a single value.
    bool seeking;
    int hp;   // of 20
    int result;
};

// Row 0 stops at 50 %, starts below 30 %; row 1 stops at 80 %, starts below 60 %. The rows
// past the five the table holds use row 0 (their bytes belong to the steal list).
const HealCase kHealCases[] = {
    {0, false, 6, 0}, {0, false, 5, 1}, {0, true, 10, 0}, {0, true, 9, 1},  {1, false, 11, 1},
    {1, false, 12, 0}, {1, true, 15, 1}, {1, true, 16, 0}, {5, false, 5, 1}, {7, false, 5, 1},
};

class AiHealThresholdTest : public AiMoveTest, public testing::WithParamInterface<HealCase> {};

TEST_P(AiHealThresholdTest, SeeksHealingBetweenTheThresholds) {
    const HealCase& c = GetParam();
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {}, 4, 4);
    // With 20 HP each point is 5 %. In row 0, 6 HP is exactly 30 % and does not start the search,
    // 5 HP does; a search under way goes on at 9 HP and ends at 10.
    red->maxHP = 20;
    red->curHP = (s8)c.hp;
    // The healing row sits in the low bits of ai3And4, below the score row in bits 3 to 7, so rows
    // up to 7 fit without touching it.
    red->ai3And4 = (u16)c.row;
    red->unk0A = c.seeking ? AI_UNIT_SEEKING_HEAL : 0;
    EXPECT_EQ(AiUpdateGetUnitIsHealing(red), c.result);
    // The flag has to follow the result, because the next call reads it to choose its threshold.
    EXPECT_EQ(red->unk0A & AI_UNIT_SEEKING_HEAL, c.result ? AI_UNIT_SEEKING_HEAL : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AiHealThresholdTest, testing::ValuesIn(kHealCases));

TEST_F(AiMoveTest, AnAlliedHealerIsAHealPointAndIsMarked) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {}, 2, 2);
    Unit* healer = Put(0x82, kSoldier, kSwordfighter, {}, 5, 2);
    healer->unk0A = AI_UNIT_HEALER;
    Activate(red);
    AiPoint p{};
    ASSERT_EQ(AiTryGetNearestHealPoint(&p), 1);
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{5, 2}));
    // The taken mark is added to the healer flag and does not replace it.
    EXPECT_EQ(healer->unk0A, AI_UNIT_HEALER | AI_UNIT_HEAL_POINT_TAKEN);
    red->ai3And4 |= 0x2000;   // a unit that does not move has none
    EXPECT_EQ(AiTryGetNearestHealPoint(&p), 0);
}

// ---- The 12 x 12 map: fort, village, chest, wall, one escape point ----

// Fort (1, 10), village (10, 1), chest (6, 9), a wall at x = 6 from y = 0 to 6, the red exit
// at (11, 6) walking right; chapter kTestAiEscapeChapter. With fog on, the same decisions.
class AiSmallMapTest : public AiMoveTest, public testing::WithParamInterface<bool> {
protected:
    // The order matters: the base builds a 16 x 16 map, NewMap replaces it and fills it with
    // plain, and only then can the terrains be set without being wiped.
    void SetUp() override {
        AiMoveTest::SetUp();
        NewMap(12, 12);
        Terrain(1, 10, kTFort);
        Terrain(10, 1, kTVillage);
        Terrain(6, 9, kTChest);
        // The wall leaves rows 7 to 11 open, so the right half can be reached only round its lower
        // end.
        for (int y = 0; y <= 6; y++) Terrain(6, y, kTWall);
        gPlaySt.chapterIndex = kTestAiEscapeChapter;
        if (GetParam()) {
            gPlaySt.chapterVisionRange = 2;
            BmMapFill(gBmMapFog, 0);
        }
    }
};

TEST_P(AiSmallMapTest, AWoundedUnitRetreatsToTheFort) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 4, 10);
    // A quarter of the full HP is below the starting threshold of both healing rows, 30 % and 60
    // %.
    red->curHP = (s8)(red->maxHP / 4);
    Put(1, kLord, kSwordfighter, {kIronSword}, 10, 10);
    Activate(red);
    AiInitDangerMap();
    DecideHealOrEscape();
    // The fort is three squares to the left: two plains at 1 and the fort at 2 cost 4 of the 5
    // movement points, so the unit arrives this turn.
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_NONE, 1, 10, 0, 0}));
    EXPECT_TRUE(red->unk0A & AI_UNIT_SEEKING_HEAL);
}

TEST_P(AiSmallMapTest, AWoundedUnitWithAVulneraryUsesItOnTheSafestSquare) {
    // The only change from the retreat test is the vulnerary: with it the unit does not head for
    // the fort at all.
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword, kVulnerary}, 4, 10);
    red->curHP = (s8)(red->maxHP / 4);
    Put(1, kLord, kSwordfighter, {kIronSword}, 10, 10);
    Activate(red);
    AiInitDangerMap();
    DecideHealOrEscape();
    // No danger anywhere the lord cannot reach: the last such square of the scan.
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_USEITEM, 4, 5, 0, 1}));
    // The unit starts 6 squares from the lord, just inside his reach, so staying put would not
    // have been free of danger. (4, 5) is 5 squares up, the full move, and 11 from him.
    EXPECT_EQ(gBmMapOther[5][4], 0);
}

TEST_P(AiSmallMapTest, EscapeWithinReachLeavesFartherOnlyApproaches) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 8, 6);
    red->unk0A = AI_UNIT_ESCAPING;
    Activate(red);
    AiInitDangerMap();
    DecideHealOrEscape();
    // For an escape the target and slot fields carry the coordinates of the exit, not a unit and
    // an item.
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_ESCAPE, kTestAiEscapeX, kTestAiEscapeY, kTestAiEscapeX, kTestAiEscapeY}));
    // The field targetX holds the walking direction here, so code that reads a decision has to
    // look at the action first.
    EXPECT_EQ(gAiDecision.targetX, kTestAiEscapeDirection);

    Unit* far = Put(0x82, kSoldier, kSwordfighter, {kIronSword}, 1, 1);
    far->unk0A = AI_UNIT_ESCAPING;
    // This clears the first unit's decision; without it the checks below could pass on what was
    // left there.
    Activate(far);
    DecideHealOrEscape();
    ASSERT_EQ(gAiDecision.decided, 1);
    EXPECT_EQ(gAiDecision.action, AI_ACTION_NONE) << "the exit is farther than its move";
    // The destination must differ from the starting square, so waiting in place does not count as
    // an approach.
    EXPECT_NE((std::pair{(int)gAiDecision.destX, (int)gAiDecision.destY}), (std::pair{1, 1}));
}

TEST_P(AiSmallMapTest, PillageTakesTheChestOnlyWithAKey) {
    Unit* thief = Put(0x81, kSoldier, kThief, {0x6B}, 8, 9);   // the lockpick opens chests
    Activate(thief);
    AiPoint p{};
    // 0xEE is no inventory slot, so the 0 expected below must have been written by the search.
    u8 slot = 0xEE;
    ASSERT_EQ(AiFindPillageLocation(&p, &slot), 1);
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{6, 9}));
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(AiLocationIsPillageTarget(6, 9), 1);

    Unit* fighter = Put(0x82, kSoldier, kSwordfighter, {kIronSword}, 8, 10);
    Activate(fighter);
    ASSERT_EQ(AiFindPillageLocation(&p, &slot), 1);
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{10, 1})) << "no key: villages only";
    // The answer depends on the active unit: the same chest was a target for the thief with the
    // lockpick.
    EXPECT_EQ(AiLocationIsPillageTarget(6, 9), 0);
}

TEST_P(AiSmallMapTest, AThiefWithAFullInventorySwitchesToEscapeWhenItLooksForAChest) {
    Unit* thief = Put(0x81, kSoldier, kThief, {0x6B, kVulnerary, kVulnerary, kVulnerary, kVulnerary}, 8, 9);
    Activate(thief);
    AiPoint p{};
    u8 slot;
    // The search has a side effect. With five items there is no room for the chest's content, so
    // it marks the unit as escaping, yet still returns the village as its result.
    ASSERT_EQ(AiFindPillageLocation(&p, &slot), 1);
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{10, 1}));
    EXPECT_TRUE(thief->unk0A & AI_UNIT_ESCAPING);
    // Escape mode: the next heal-or-escape step heads for the exit.
    AiInitDangerMap();
    DecideHealOrEscape();
    // From (8, 9) to the exit at (11, 6) is 6 squares, the thief's whole move, so it escapes at
    // once and does not merely approach.
    EXPECT_EQ(gAiDecision.action, AI_ACTION_ESCAPE);
}

TEST_P(AiSmallMapTest, TheWallIsWalkedAroundUnlessNeglected) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 3, 3);
    Activate(red);
    // Ignoring the wall, the straight line to (9, 3) is the best path, and the unit stops at (5,
    // 3), the last square before the wall, with movement left over.
    ASSERT_EQ(AiTryMoveTowardsNeglectWall(9, 3, AI_ACTION_NONE, 255, 1), 1);
    EXPECT_EQ((std::pair{(int)gAiDecision.destX, (int)gAiDecision.destY}), (std::pair{5, 3}));
    ASSERT_EQ(AiTryMoveTowards(9, 3, AI_ACTION_NONE, 255, 1), 1);
    // The way round leads through row 7, the first open one. From (3, 3) five steps cannot pass
    // the wall yet, so only the downward progress is checked.
    EXPECT_GE(gAiDecision.destY, 6) << "heads for the way round the wall's end";
}

// Each test of the suite runs twice, with GetParam() false and then true, and has to reach the
// same decision with and without fog.
INSTANTIATE_TEST_SUITE_P(FogOffOn, AiSmallMapTest, testing::Bool());

// ---- Doors, chests and random moves ----

TEST_F(AiMoveTest, UnlockSearchTakesAChestInMoveAtOnceElseTheNearestDoorSide) {
    Unit* thief = Put(0x81, kSoldier, kThief, {0x6B}, 2, 2);
    Terrain(8, 2, kTDoor);
    Terrain(2, 12, kTChest);   // 10 squares away: not this turn
    Activate(thief);
    GenerateUnitMovementMap(thief);
    AiMapFloodRange_NoDoors(thief);
    AiPoint at{}, object{};
    ASSERT_EQ(AiFindClosestUnlockPosition(0, &at, &object), 1);
    // Two results come back: where to stand and what to open. Doors are closed to movement, so the
    // unit stops beside one at (7, 2), 5 squares away.
    EXPECT_EQ((std::pair{(int)at.x, (int)at.y}), (std::pair{7, 2})) << "the door's near side";
    EXPECT_EQ((std::pair{(int)object.x, (int)object.y}), (std::pair{8, 2}));
    EXPECT_EQ(gAiState.cmdResult[1], 1);
    AiMapFloodRange_NoDoors_Pass(thief);
    ASSERT_EQ(AiFindClosestTerrainAdjacentPosition(TerrainList_AiDoor, 0, &at), 1);
    EXPECT_EQ((std::pair{(int)at.x, (int)at.y}), (std::pair{7, 2})) << "a door key's use square";

    Terrain(2, 6, kTChest);   // 4 squares: within its move of 6
    GenerateUnitMovementMap(thief);
    AiMapFloodRange_NoDoors(thief);
    ASSERT_EQ(AiFindClosestUnlockPosition(0, &at, &object), 1);
    // A chest can be walked on, so it is opened from its own square and both results are the same.
    EXPECT_EQ((std::pair{(int)at.x, (int)at.y}), (std::pair{2, 6}));
    EXPECT_EQ((std::pair{(int)object.x, (int)object.y}), (std::pair{2, 6}));

    // Chests and doors both skipped: nothing, and no "nothing seen" result either.
    gAiState.cmdResult[0] = 0;
    EXPECT_EQ(AiFindClosestUnlockPosition(0x4 | 0x8, &at, &object), 0);
    EXPECT_EQ(gAiState.cmdResult[0], 0);
    NewMap(16, 16);
    // NewMap emptied the unit grid along with the terrain, so the thief has to be put back under
    // the same index.
    Put(0x81, kSoldier, kThief, {0x6B}, 2, 2);
    AiMapFloodRange_NoDoors(thief);
    EXPECT_EQ(AiFindClosestUnlockPosition(0, &at, &object), 0);
    EXPECT_EQ(gAiState.cmdResult[0], 5) << "no door or chest on the map";
}

TEST_F(AiMoveTest, RandomMoveIsAFreeSquareInReachAndRepeatsWithTheSeed) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {}, 8, 8);
    Put(1, kLord, kSwordfighter, {}, 9, 8);
    Activate(red);
    InitRN(77);
    ASSERT_EQ(AiRandomMove(), 1);
    const Decision first = Decided();
    EXPECT_EQ(first.action, AI_ACTION_NONE);
    // The steps across and down together may not exceed 5, the unit's move.
    EXPECT_LE(abs(first.destX - 8) + abs(first.destY - 8), 5);
    // The unit is still on the grid at (8, 8) while it decides, so one check for an empty square
    // rules out both its own square and its neighbour's.
    EXPECT_EQ(gBmMapUnit[first.destY][first.destX], 0) << "never its own or a taken square";
    // The generator moved on during the first call, so it has to be seeded again. The unit did not
    // move, so both calls start from the same position.
    InitRN(77);
    Activate(red);
    ASSERT_EQ(AiRandomMove(), 1);
    EXPECT_EQ(Decided(), first);
}

TEST_F(AiMoveTest, NearestUnitByFilterAndByClass) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {}, 2, 2);
    Put(1, kLord, kSwordfighter, {}, 9, 2);
    Put(2, kRiderChar, kRider, {}, 2, 6);
    Put(3, kLord, kSwordfighter, {}, 6, 2);   // as near as the rider
    Activate(red);
    AiPoint p{};
    ASSERT_EQ(AiFindTargetInReachByFunc([](Unit* u) { return (int)!AreUnitsAllied(u->index, 0x81); }, &p), 1);
    // (2, 6) and (6, 2) are both 4 away. Row 6 is scanned before row 2, so the later (6, 2)
    // replaces the rider's square.
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{6, 2})) << "ties: the last of the scan from the bottom right";
    ASSERT_EQ(AiFindTargetInReachByClassId(kRider, &p), 1);
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{2, 6}));
    EXPECT_EQ(AiFindTargetInReachByClassId(kHero, &p), 0);
}

// ---- Bounds of the cartridge tables ----

TEST_F(AiMoveTest, EscapePointsAreReadOnlyForTheTables65Chapters) {
    NewMap(12, 12);
    // The green table starts where the red one's 65 entries end: give its entry 0 the exit
    // list, so that a red read past the end would find it.
    u32* green = HlvPtr<u32>(kRomGreenAiEscapePoints);
    const u32 redList = HlvPtr<const u32>(kRomRedAiEscapePoints)[kTestAiEscapeChapter];
    // An empty list planted in the green table would make a read past the end look like a correct
    // miss. The check comes before the table is changed, so leaving here needs no clean-up.
    ASSERT_NE(redList, 0u);
    const u32 savedGreen = green[0];
    green[0] = redList;
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 8, 6);
    // Chapter 64 is the last entry of the red table and 65 the first past it, where the planted
    // list begins, so a missing bound would turn that 0 into 1. The green case with chapter 0
    // proves that the planted list is really found.
    const struct {
        int faction, chapter, found;
    } kCases[] = {{FACTION_RED, kTestAiEscapeChapter, 1}, {FACTION_RED, 4, 0},  {FACTION_RED, 64, 0},
                  {FACTION_RED, 65, 0},                   {FACTION_RED, 78, 0}, {FACTION_RED, 127, 0},
                  {FACTION_RED, 200, 0},                  {FACTION_GREEN, 0, 1}, {FACTION_BLUE, kTestAiEscapeChapter, 0}};
    for (const auto& c : kCases) {
        gPlaySt.faction = (u8)c.faction;
        gPlaySt.chapterIndex = (u8)c.chapter;
        Activate(red);
        // EXPECT carries on after a failure, so the loop always reaches the line that restores the
        // table; an ASSERT would return and leave the planted entry for later tests.
        EXPECT_EQ(AiTryMoveTowardsEscape(), c.found) << "faction " << c.faction << " chapter " << c.chapter;
    }
    green[0] = savedGreen;
}

// ---- Nearest units ----

TEST_F(AiMoveTest, FindingACharacterReportsDeadRescuedAndMissing) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 2, 2);
    Unit* lord = Put(1, kLord, kSwordfighter, {kIronSword}, 6, 2);
    Activate(red);
    AiPoint p{};
    ASSERT_EQ(AiFindTargetInReachByCharId(kLord, &p), 1);
    EXPECT_EQ((std::pair{(int)p.x, (int)p.y}), (std::pair{6, 2}));
    lord->state |= US_RESCUED;
    gAiState.cmdResult[0] = 0;
    // A rescued unit still counts as found; only cmdResult[0] tells the caller about it.
    EXPECT_EQ(AiFindTargetInReachByCharId(kLord, &p), 1);
    EXPECT_EQ(gAiState.cmdResult[0], 3);
    // A plain assignment, so the rescued bit set above is gone and only death is reported.
    lord->state = US_DEAD;
    EXPECT_EQ(AiFindTargetInReachByCharId(kLord, &p), 0);
    EXPECT_EQ(gAiState.cmdResult[0], 1);
    // This character was not put on the map, which gives 4 and so differs from a dead one's 1.
    EXPECT_EQ(AiFindTargetInReachByCharId(kRiderChar, &p), 0);
    EXPECT_EQ(gAiState.cmdResult[0], 4);
}

TEST_F(AiMoveTest, PhaseStartMarksPlayerThreatsAndTheLargestMove) {
    Unit* archer = Put(1, kLord, kSwordfighter, {kIronSword, kIronBow}, 2, 2);
    // Without the rank the bow would not be usable, and the archer would count as a sword carrier
    // only.
    archer->ranks[3] = 31;
    Put(2, kRiderChar, kRider, {kIronSword}, 2, 5);     // 3 squares away
    Put(3, kLord, kSwordfighter, {kIronSword}, 12, 12);  // too far to count
    SetupUnitInventoryAIFlags();
    EXPECT_EQ(archer->unk0A, AI_THREAT_RANGED);
    // Only the rider at 3 squares is counted; unit 3 is 20 squares away.
    EXPECT_EQ(archer->unk46, 1);
    // The other two are swordfighters, so the largest move on the player's side is the rider's.
    EXPECT_EQ(gAiState.bestBlueMov, GetClassData(kRider)->baseMov);
}

}  // namespace
}  // namespace aitest

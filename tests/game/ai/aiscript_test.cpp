// AI scripts: the compare, the script tables and their bounds, labels, the 256-command cut-off,
// the character check, the area test, moves to a point, a character and terrain, the foe
// count, the leader's target and changes of scripts, run from the test cartridge's scripts on
// a 16 x 16 plain map.
#include <gtest/gtest.h>

#include "tests/game/ai/aiscript_fixture.h"

namespace aiscripttest {
namespace {

using AiScriptTest = AiFixture;

TEST(AiCompareTest, EveryKindAgainstSmallerEqualAndLarger) {
    const u8 left = 5;
    struct Case {
        u8 kind;
        int expect[3];  // against 4, 5, 6
    } cases[] = {
        {AI_CMP_GT, {1, 0, 0}}, {AI_CMP_GE, {1, 1, 0}}, {AI_CMP_EQ, {0, 1, 0}}, {AI_CMP_LE, {0, 1, 1}},
        {AI_CMP_LT, {0, 0, 1}}, {AI_CMP_NE, {1, 0, 1}}, {6, {0, 0, 0}},         {0xFF, {0, 0, 0}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; i++) EXPECT_EQ(AiCompare(&left, c.kind, 4u + i), c.expect[i]) << "kind " << (int)c.kind;
}

TEST_F(AiScriptTest, ScriptIdsPastTheTableEndHaveNoScript) {
    EXPECT_EQ(AiGetScriptA(kTestAiScriptStandard), HlvPtr<const AiScriptCommand>(TestAiScriptAddress(0)));
    EXPECT_NE(AiGetScriptA(kTestAiScriptCountA - 1), nullptr);
    for (int id : {(int)kTestAiScriptCountA, kTestAiScriptCountA + 1, 200, 255}) EXPECT_EQ(AiGetScriptA(id), nullptr) << id;
    EXPECT_NE(AiGetScriptB(kTestAiScriptCountB - 1), nullptr);
    EXPECT_EQ(AiGetScriptB(kTestAiScriptCountB), nullptr);
}

// A unit whose script id lies past the end runs the fallback command (a standard action that
// stops), which moves the unit's own cursor on.
TEST_F(AiScriptTest, ScriptIdPastTheEndRunsTheFallback) {
    for (int kind = 0; kind < 2; kind++) {
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4, {kIronSword});
        unit->ai1 = unit->ai2 = 200;
        Activate(unit);
        if (kind == 0)
            DecideScriptA();
        else
            DecideScriptB();
        EXPECT_EQ(kind == 0 ? unit->ai1data : unit->ai2data, 1) << "kind " << kind;
        EXPECT_FALSE(gAiDecision.decided);
    }
}

TEST_F(AiScriptTest, ScriptThatNeverStopsIsCutOffAndTheFallbackAttacks) {
    Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4, {kIronSword});
    Unit* foe = PutUnit(0x01, kLord, kSwordfighter, 6, 4, {kIronSword});
    unit->ai1 = kTestAiScriptEndless;
    Activate(unit);
    DecideScriptA();
    ASSERT_TRUE(gAiDecision.decided) << "the fallback's standard action";
    EXPECT_EQ(gAiDecision.action, AI_ACTION_COMBAT);
    EXPECT_EQ(gAiDecision.target, foe->index);
    // 256 commands alternate between cursor 1 and 0; the fallback then moves it on once.
    EXPECT_EQ(unit->ai1data, 1);
}

TEST_F(AiScriptTest, LabelsReachedInSequenceMoveOn) {
    Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 2, 3);
    unit->ai1 = kTestAiScriptLabels;
    Activate(unit);
    DecideScriptA();
    ASSERT_TRUE(gAiDecision.decided);
    EXPECT_EQ(gAiDecision.destX, 7);
    EXPECT_EQ(gAiDecision.destY, kTestAiPointY);
    EXPECT_EQ(unit->ai1data, 2) << "the move keeps its cursor until the point is reached";
}

// The move to (10, 3): the cursor advances only on the move that ends there.
TEST_F(AiScriptTest, MoveToAPointKeepsItsCursorUntilThere) {
    struct Case {
        int x, y;
        int destX, destY;
        int cursor;
    } cases[] = {
        {2, 3, 7, 3, 2},    // five squares closer
        {7, 3, 10, 3, 3},   // reaches it
        {10, 3, 10, 3, 3},  // already there: stays with action 0
    };
    for (const Case& c : cases) {
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, c.x, c.y);
        unit->ai1 = kTestAiScriptLabels;
        Activate(unit);
        DecideScriptA();
        EXPECT_TRUE(gAiDecision.decided) << c.x;
        EXPECT_EQ(gAiDecision.destX, c.destX) << c.x;
        EXPECT_EQ(gAiDecision.destY, c.destY) << c.x;
        EXPECT_EQ(gAiDecision.action, AI_ACTION_NONE);
        EXPECT_EQ(unit->ai1data, c.cursor) << c.x;
        ClearUnit(unit);
        gBmMapUnit[c.y][c.x] = 0;
    }
}

// Acting on character 2: attacked when there; gone, the script compares result 1 and moves
// to (10, 3); rescued, result 3 does not match and the script stops without a decision.
TEST_F(AiScriptTest, CharacterCheckWithAResultCompare) {
    enum Where { kAbsent, kInReach, kRescued };
    struct Case {
        Where where;
        int result0;
        bool decided;
        int action;
        int cursor;
    } cases[] = {
        {kAbsent, 1, true, AI_ACTION_NONE, 4},
        {kInReach, 0, true, AI_ACTION_COMBAT, 1},
        {kRescued, 3, false, AI_ACTION_NONE, 3},
    };
    for (const Case& c : cases) {
        InitUnits();
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 2, 3, {kIronSword});
        unit->ai1 = kTestAiScriptCharCheck;
        PutUnit(0x01, kLord, kSwordfighter, 12, 12, {kIronSword});
        if (c.where != kAbsent) {
            Unit* target = PutUnit(0x02, kTestAiCheckedChar, kRider, 4, 3, {kIronLance});
            if (c.where == kRescued) {
                target->state |= US_RESCUED | US_HIDDEN;
                gBmMapUnit[3][4] = 0;
            }
        }
        Activate(unit);
        gAiState.cmdResult[0] = 0;
        DecideScriptA();
        EXPECT_EQ(gAiState.cmdResult[0], c.result0) << c.where;
        EXPECT_EQ(gAiDecision.decided, c.decided) << c.where;
        if (c.decided) {
            EXPECT_EQ(gAiDecision.action, c.action) << c.where;
        }
        if (c.where == kAbsent) {
            EXPECT_EQ(gAiDecision.destX, 7);
        }
        if (c.where == kInReach) {
            EXPECT_EQ(gAiDecision.target, 0x02);
        }
        EXPECT_EQ(unit->ai1data, c.cursor) << c.where;
    }
}

// Inside (0, 0)-(7, 7), bounds included, the script stops at its no-op; outside it heads for
// (10, 3). The area test is reached through its relocated function word.
TEST_F(AiScriptTest, IsInAreaDecidesBetweenStayingAndMoving) {
    struct Case {
        int x, y;
        int inside;
    } cases[] = {{0, 0, 1}, {3, 3, 1}, {7, 7, 1}, {8, 7, 0}, {7, 8, 0}, {12, 12, 0}};
    for (const Case& c : cases) {
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, c.x, c.y);
        unit->ai1 = kTestAiScriptInArea;
        Activate(unit);
        DecideScriptA();
        EXPECT_EQ(gAiState.cmdResult[0], c.inside) << c.x << "," << c.y;
        EXPECT_EQ(gAiDecision.decided, !c.inside) << c.x << "," << c.y;
        EXPECT_EQ(unit->ai1data, c.inside ? 5 : 2) << c.x << "," << c.y;
        if (!c.inside) {
            EXPECT_EQ(Distance(gAiDecision.destX, gAiDecision.destY, 10, 3),
                      std::max(0, Distance(c.x, c.y, 10, 3) - 5));
        }
        ClearUnit(unit);
        gBmMapUnit[c.y][c.x] = 0;
    }
}

// The inline terrain list may fill its command: it ends at the command's last byte, which
// still counts; the next command's opcode (the move, 0x0C = forest's terrain id) is not part
// of it.
TEST_F(AiScriptTest, InlineTerrainListEndsWithItsCommand) {
    gBmMapTerrain[14][14] = kForest;
    struct Case {
        int script;
        bool found;
    } cases[] = {{kTestAiScriptTerrainNone, false}, {kTestAiScriptTerrainLast, true}};
    for (const Case& c : cases) {
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 2, 3);
        unit->ai1 = (u8)c.script;
        Activate(unit);
        gAiState.cmdResult[0] = 0;
        DecideScriptA();
        ASSERT_TRUE(gAiDecision.decided) << c.script;
        if (c.found) {
            EXPECT_EQ(gAiState.cmdResult[0], 0);
            EXPECT_EQ(Distance(gAiDecision.destX, gAiDecision.destY, 14, 14), Distance(2, 3, 14, 14) - 5);
            EXPECT_EQ(unit->ai1data, 1);
        } else {
            EXPECT_EQ(gAiState.cmdResult[0], 4) << "no such terrain";
            EXPECT_EQ(gAiDecision.destX, 7) << "the next command's move to (10, 3)";
            EXPECT_EQ(gAiDecision.destY, 3);
            EXPECT_EQ(unit->ai1data, 1);
        }
        ClearUnit(unit);
        gBmMapUnit[3][2] = 0;
    }
}

// Foes within (move x factor / 16) squares, ignoring units in the way; the result index comes
// from the parameter block and stays inside the eight result bytes.
TEST_F(AiScriptTest, CountEnemiesInRangeClampsItsResultIndex) {
    Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4);
    PutUnit(0x82, kSoldier, kSwordfighter, 5, 4);   // an ally: not counted
    PutUnit(0x01, kLord, kSwordfighter, 6, 4);      // 2 away
    PutUnit(0x02, kRiderChar, kRider, 4, 9);        // 5 away
    PutUnit(0x03, kPickChar, kThief, 13, 4);        // 9 away
    struct Case {
        u8 factor, index;
        int count;
        int written;
    } cases[] = {
        {16, 0, 2, 0}, {8, 3, 1, 3}, {32, 7, 3, 7}, {16, 8, 2, 7}, {16, 10, 2, 7}, {16, 255, 2, 7},
    };
    for (const Case& c : cases) {
        Activate(unit);
        std::memset(gAiState.cmdResult, 0xEE, sizeof(gAiState.cmdResult));
        gAiDecision.action = 0x5A;   // the record after the phase state
        const u8 params[3] = {c.factor, 0, c.index};
        EXPECT_EQ(AiFunc_CountEnemiesInRange(params), 0);
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(gAiState.cmdResult[i], i == c.written ? c.count : 0xEE) << "index " << (int)c.index << " byte " << i;
        EXPECT_EQ(gAiDecision.action, 0x5A) << "index " << (int)c.index;
    }
    // From a script: result[2].
    unit->ai1 = kTestAiScriptCountFoes;
    Activate(unit);
    DecideScriptA();
    EXPECT_EQ(gAiState.cmdResult[2], 2);
}

// A unit led by itself runs its own script as the leader's once: the leader's call of the
// same function runs nothing further, and nothing is decided.
TEST_F(AiScriptTest, SelfLedFighterRunsTheLeaderScriptOneLevelOnly) {
    Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4, {kIronSword});
    PutUnit(0x01, kLord, kSwordfighter, 6, 4, {kIronSword});
    SetUnitLeaderCharId(unit, kSoldier);
    unit->ai1 = kTestAiScriptFollower;
    Activate(unit);
    DecideScriptA();
    EXPECT_FALSE(gAiDecision.decided);
    EXPECT_EQ(gAiState.cmdResult[0], 0);
    EXPECT_EQ(gAiLeaderScriptDepth, 0);
    EXPECT_EQ(gActiveUnit, unit);
    EXPECT_EQ(unit->ai1, kTestAiScriptFollower);
    EXPECT_EQ(unit->ai1data, 2);
}

// A follower takes its leader's combat target and attacks it; the leader's script position
// is kept.
TEST_F(AiScriptTest, FollowerAttacksTheLeadersTarget) {
    Unit* follower = PutUnit(0x81, kSoldier, kSwordfighter, 3, 8, {kIronSword});
    Unit* leader = PutUnit(0x82, 0x68, 0x09, 9, 8, {kIronLance});
    Unit* target = PutUnit(0x01, kLord, kSwordfighter, 7, 8, {kIronSword});
    PutUnit(0x02, kRiderChar, kRider, 3, 10, {kIronLance});   // nearer the follower
    SetUnitLeaderCharId(follower, 0x68);
    follower->ai1 = kTestAiScriptFollower;
    leader->ai1 = kTestAiScriptStandard;
    Activate(follower);
    DecideScriptA();
    ASSERT_TRUE(gAiDecision.decided);
    EXPECT_EQ(gAiDecision.action, AI_ACTION_COMBAT);
    EXPECT_EQ(gAiDecision.target, target->index);
    EXPECT_EQ(gAiDecision.unit, follower->index);
    EXPECT_EQ(leader->ai1data, 0);
    EXPECT_EQ(gActiveUnit, follower);
    // A leader that is not on the map: result[1] = 1.
    leader->state |= US_DEAD;
    Activate(follower);
    follower->ai1data = 0;
    gAiState.cmdResult[1] = 0;
    DecideScriptA();
    EXPECT_EQ(gAiState.cmdResult[1], 1);
}


// A change of scripts resets the replaced script's cursor, moves the running one on only when
// it was kept, and starts the decision steps again.
TEST_F(AiScriptTest, ChangeAiReplacesAScriptAndRestartsTheSteps) {
    struct Case {
        int script;
        int ai1, ai1data, ai2, ai2data;
    } cases[] = {
        {kTestAiScriptSwapA, kTestAiScriptStandard, 0, kTestAiScriptBToEnemy, 3},
        {kTestAiScriptSwapB, kTestAiScriptSwapB, 1, kTestAiScriptBStay, 0},
    };
    for (const Case& c : cases) {
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4);
        unit->ai1 = (u8)c.script;
        unit->ai1data = 0;
        unit->ai2 = kTestAiScriptBToEnemy;
        unit->ai2data = 3;
        Activate(unit);
        EXPECT_EQ(AiTryExecScriptA(), 1) << c.script;
        EXPECT_EQ(gAiState.decideState, 0) << c.script;
        EXPECT_EQ(unit->ai1, c.ai1) << c.script;
        EXPECT_EQ(unit->ai1data, c.ai1data) << c.script;
        EXPECT_EQ(unit->ai2, c.ai2) << c.script;
        EXPECT_EQ(unit->ai2data, c.ai2data) << c.script;
    }
}

// Walking up to a character: next to it the command leaves no decision and result 2, and the
// next command decides; farther away it walks.
TEST_F(AiScriptTest, MoveTowardsCharacterEndsBesideItAndLetsTheNextCommandDecide) {
    struct Case {
        int charX, charY;
        int result0;
        int destX;
        int cursor;
    } cases[] = {
        {6, 5, 2, 7, 1},    // within reach: beside it, then the move to (10, 3) from (2, 3)
        {14, 3, 0, 7, 1},   // out of reach: five squares towards it
    };
    for (const Case& c : cases) {
        InitUnits();
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 2, 3);
        unit->ai1 = kTestAiScriptNearChar;
        PutUnit(0x02, kTestAiCheckedChar, kRider, c.charX, c.charY);
        Activate(unit);
        gAiState.cmdResult[0] = 0;
        DecideScriptA();
        EXPECT_EQ(gAiState.cmdResult[0], c.result0) << c.charX;
        ASSERT_TRUE(gAiDecision.decided) << c.charX;
        EXPECT_EQ(gAiDecision.destX, c.destX) << c.charX;
        EXPECT_EQ(gAiDecision.destY, 3) << c.charX;
        EXPECT_EQ(unit->ai1data, c.cursor) << c.charX;
    }
}

// A chance byte of 0 acts only on a draw of 0; any other draw ends the unit's decision steps
// and moves the script on.
TEST_F(AiScriptTest, ChanceZeroActsOnlyOnADrawOfZero) {
    // Seeds whose first draw out of 100 is 0 and is not.
    int zeroSeed = -1, otherSeed = -1;
    for (int seed = 1; seed < 100000 && (zeroSeed < 0 || otherSeed < 0); seed++) {
        InitRN(seed);
        (NextRN_N(100) == 0 ? zeroSeed : otherSeed) = seed;
    }
    ASSERT_GE(zeroSeed, 0);
    for (int seed : {zeroSeed, otherSeed}) {
        InitUnits();
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4, {kIronSword});
        PutUnit(0x01, kLord, kSwordfighter, 6, 4, {kIronSword});
        unit->ai1 = kTestAiScriptRareAction;
        Activate(unit);
        InitRN(seed);
        DecideScriptA();
        EXPECT_EQ(gAiDecision.decided, seed == zeroSeed) << seed;
        EXPECT_EQ(gAiState.decideState, seed == zeroSeed ? 2 : 4) << seed;
        EXPECT_EQ(unit->ai1data, 1) << seed;
    }
}

}  // namespace
}  // namespace aiscripttest

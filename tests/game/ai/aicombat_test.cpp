// The combat choice: weapon x target -> best tile -> simulation -> score, the steal, and the
// acts done where a unit stands after a move.
#include "game/ai/aicombat.h"

#include <gtest/gtest.h>

#include "game/ai/aiscript.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/item.h"
#include "game/bmap/arena.h"
#include "tests/game/ai/ai_fixture.h"

namespace aitest {
namespace {

// The filters take a unit and return non-zero when it may be attacked, the shape the offensive
// action expects as its argument. Two of them read gActiveUnit, so a test has to call Activate
// before it passes them on.
class AiCombatTest : public AiMapTest {
protected:
    // The attacker stands on the unit grid like the others, so even the widest filter has to leave
    // it out.
    static int AcceptAll(Unit* unit) { return unit != gActiveUnit; }
    static int AcceptNone(Unit*) { return 0; }
    static int Enemy(Unit* unit) { return !AreUnitsAllied(gActiveUnit->index, unit->index); }
};

// ---- The combat score of a simulated fight ----

struct ScoreCase {
    const char* what;
    int row;
    // One side's attack less the other's defence is the damage of a hit, scaled by the hit rate:
    // 10 - 4 = 6 at 50 % gives 3 before the weight. The HP values are those left after the fight.
    // Under row 0, 15 HP left on the target earns 20 - 15 = 5 and 18 left on the actor costs 20 -
    // 18 = 2.
    int actorAtk, actorHit, actorDef, actorHpAfter;
    int targetAtk, targetHit, targetDef, targetHpAfter;
    bool targetArmed;
    bool allyAlongside;   // an ally of the actor one square to its right
    // A winning total is expected times 40. For a losing one the fallback, the kill's 50 or the
    // capped damage, is expected bare, which is why the two timid cases end in 50 and 40 rather
    // than 2000 and 1600.
    u32 score;
};

// Row 0 weights {3, 1, 1, 1, 0, 2, 1, 1}; a target of class 0x01 has rank 1, value 5.
const ScoreCase kScoreCases[] = {
    // D = 6 x 50 / 100 x 3 = 9, low HP 5, class 5, taken 6 x 50 / 100 x 2 = 6, own low 2: 11.
    {"plain fight", kTestAiScoreRowPlain, 10, 50, 2, 18, 8, 50, 4, 15, true, false, 11 * 40},
    {"an unarmed target counts -10 taken", kTestAiScoreRowPlain, 10, 50, 2, 18, 8, 50, 4, 15, false, false, 27 * 40},
    {"an ally alongside adds its weight 3", kTestAiScoreRowPlain, 10, 50, 2, 18, 8, 50, 4, 15, true, true, 14 * 40},
    {"damage is capped at 40", kTestAiScoreRowPlain, 60, 100, 2, 18, 8, 50, 4, 15, true, false, (40 + 2) * 40},
    {"a kill scores 50 past the cap", kTestAiScoreRowPlain, 60, 100, 2, 18, 8, 50, 4, 0, true, false, (50 + 20 + 5 - 6 - 2) * 40},
    {"all weights zero: the kill's 50 alone", kTestAiScoreRowZero, 60, 100, 2, 20, 8, 50, 4, 0, true, false, 50 * 40},
    {"a losing total falls back to the kill's 50", kTestAiScoreRowTimid, 60, 100, 2, 10, 8, 50, 4, 0, true, false, 50},
    {"a losing total falls back to the capped damage", kTestAiScoreRowTimid, 60, 100, 2, 10, 8, 50, 4, 15, true, false, 40},
    {"nothing dealt and nothing else: 0", kTestAiScoreRowZero, 0, 0, 2, 20, 8, 50, 4, 20, true, false, 0},
};

class AiCombatScoreTest : public AiCombatTest, public testing::WithParamInterface<ScoreCase> {};

// No battle is simulated here: the test writes into the two battle globals what a finished fight
// would leave there and asks for the score alone.
TEST_P(AiCombatScoreTest, ScoresTheSimulatedFight) {
    const ScoreCase& c = GetParam();
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 5, 5);
    Unit* blue = Put(1, kLord, kSwordfighter, {kIronSword}, 6, 6);
    // (6, 5) touches the actor at (5, 5). The target stands diagonally at (6, 6), so it takes none
    // of the actor's four neighbouring squares.
    if (c.allyAlongside) Put(0x82, kSoldier, kSwordfighter, {kIronSword}, 6, 5);
    Activate(red);
    // This has to follow Activate, which derives the row from the unit's ai3And4 and would
    // overwrite it.
    gAiState.scoreRow = (u8)c.row;
    // The battle globals hold copies, so the HP and stats set below leave the units on the map as
    // they were.
    gBattleActor.unit = *red;
    gBattleTarget.unit = *blue;
    gBattleActor.battleAttack = (s16)c.actorAtk;
    gBattleActor.battleEffectiveHitRate = (s16)c.actorHit;
    gBattleActor.battleDefense = (s16)c.actorDef;
    gBattleActor.unit.curHP = (s8)c.actorHpAfter;
    gBattleActor.weapon = (u16)MakeNewItem(kIronSword);
    gBattleTarget.battleAttack = (s16)c.targetAtk;
    gBattleTarget.battleEffectiveHitRate = (s16)c.targetHit;
    gBattleTarget.battleDefense = (s16)c.targetDef;
    gBattleTarget.unit.curHP = (s8)c.targetHpAfter;
    gBattleTarget.weapon = c.targetArmed ? (u16)MakeNewItem(kIronSword) : 0;
    // The candidate starts zeroed and only its score is read back; the numbers of the fight come
    // from the battle globals.
    AiCombatCandidate candidate{};
    AiComputeCombatScore(&candidate);
    EXPECT_EQ(candidate.score, c.score);
}

INSTANTIATE_TEST_SUITE_P(Cases, AiCombatScoreTest, testing::ValuesIn(kScoreCases),
                         [](const auto& info) {
                             std::string name;
                             // gtest accepts only letters, digits and underscores in a case name,
                             // so everything else is dropped. Two descriptions that differ only in
                             // spaces or punctuation would collide.
                             for (const char* p = info.param.what; *p; p++)
                                 if (isalnum((unsigned char)*p)) name += *p;
                             return name;
                         });

// Through the battle simulation: a target left at 0 HP scores the kill's 50 (row 1, all
// weights 0: 50 x 40); the same target at full HP scores 0.
TEST_F(AiCombatTest, ASimulatedKillScores50) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 2, 2);
    Unit* blue = Put(1, kLord, kSwordfighter, {kIronSword}, 4, 2);
    // ScoreRow stores the row in bits 3 to 7 of ai3And4, so Activate on the next line reads the
    // same row back instead of resetting it.
    ScoreRow(red, kTestAiScoreRowZero);
    Activate(red);
    // The square (3, 2) lies between the attacker at (2, 2) and the target, unit 1, at (4, 2), so
    // the sword reaches. The unit itself is not moved there.
    AiCombatCandidate candidate{3, 2, 1, 0, 0, 0, 0};
    blue->curHP = 1;
    ASSERT_EQ(AiSimulateBattleAgainstTargetAtPosition(&candidate), 1);
    EXPECT_EQ(gBattleTarget.unit.curHP, 0);
    EXPECT_EQ(candidate.score, 50u * 40);
    blue->curHP = blue->maxHP;
    // The candidate is reused and still holds 2000, so the 0 expected below also shows that the
    // score is overwritten, not added to.
    ASSERT_EQ(AiSimulateBattleAgainstTargetAtPosition(&candidate), 1);
    EXPECT_GT(gBattleTarget.unit.curHP, 0);
    EXPECT_EQ(candidate.score, 0u);
}

TEST_F(AiCombatTest, ClassRanksFollowTheListsAndCountThemWhenNoneHolds) {
    EXPECT_EQ(AiGetClassRank(0x10), 0);
    EXPECT_EQ(AiGetClassRank(0x01), 1);
    // 0x0D is in none of the lists, so its rank is the number of lists, 2.
    EXPECT_EQ(AiGetClassRank(0x0D), 2);
}

// ---- The decision of the offensive action ----

struct OffenceCase {
    const char* what;
    int redClass;
    // An initializer_list only points at its elements, and gtest keeps copies of the cases. The
    // table therefore has to live as long as the tests do, as it does at namespace scope; a local
    // table would leave the copies dangling.
    std::initializer_list<int> redItems;
    int redX, redY;
    struct Blue {
        int index, x, y;
        std::initializer_list<int> items;
    };
    std::initializer_list<Blue> blues;
    bool stay;
    // An action of 0 means that no decision is expected; the other four numbers are then not
    // compared.
    Decision expected;
};

// Blues: the lord (speed 9) with the items given. The reds are swordfighters or thieves.
const OffenceCase kOffenceCases[] = {
    // The near side of the target: cheapest, and one square from the attacker itself (+5).
    {"sword: the square towards the attacker", kSwordfighter, {kIronSword}, 2, 2, {{1, 5, 2, {kIronSword}}}, false,
     {AI_ACTION_COMBAT, 4, 2, 1, 0}},
    {"identical swords: the later slot", kSwordfighter, {kIronSword, kIronSword}, 2, 2, {{1, 5, 2, {kIronSword}}}, false,
     {AI_ACTION_COMBAT, 4, 2, 1, 1}},
    {"two identical targets: the later unit", kSwordfighter, {kIronSword}, 5, 5,
     {{1, 5, 8, {kIronSword}}, {2, 5, 2, {kIronSword}}}, false, {AI_ACTION_COMBAT, 5, 3, 2, 0}},
    {"out of reach: nothing", kSwordfighter, {kIronSword}, 0, 0, {{1, 12, 12, {kIronSword}}}, false, {0, 0, 0, 0, 0}},
    {"staying: only a target next to it", kSwordfighter, {kIronSword}, 2, 2,
     {{1, 5, 2, {kIronSword}}, {2, 2, 3, {kIronSword}}}, true, {AI_ACTION_COMBAT, 2, 2, 2, 0}},
    {"staying with nobody in range: nothing", kSwordfighter, {kIronSword}, 2, 2, {{1, 5, 2, {kIronSword}}}, true,
     {0, 0, 0, 0, 0}},
    // The thief robs the vulnerary (rank 0, slot 1) from the square next to the target.
    {"thief: steals the best-ranked item", kThief, {kIronSword}, 2, 2, {{1, 5, 2, {kIronSword, kVulnerary}}}, false,
     {AI_ACTION_STEAL, 4, 2, 1, 1}},
    {"thief: an item not in the list is not stolen, it fights", kThief, {kIronSword}, 2, 2,
     {{1, 5, 2, {kIronLance}}}, false, {AI_ACTION_COMBAT, 4, 2, 1, 0}},
    {"thief with five items never steals", kThief, {kIronSword, kIronSword, kIronSword, kIronSword, kIronSword}, 2, 2,
     {{1, 5, 2, {kVulnerary}}}, false, {AI_ACTION_COMBAT, 4, 2, 1, 4}},
};

class AiOffenceTest : public AiCombatTest, public testing::WithParamInterface<OffenceCase> {};

// Between equal scores the later candidate wins. With identical targets at (5, 8) and (5, 2)
// around an attacker at (5, 5), unit 2 is chosen and struck from (5, 3).
TEST_P(AiOffenceTest, DecidesTheTable) {
    const OffenceCase& c = GetParam();
    Unit* red = Put(0x81, kSoldier, c.redClass, c.redItems, c.redX, c.redY);
    for (const auto& b : c.blues) Put(b.index, kLord, kSwordfighter, b.items, b.x, b.y);
    // Activate also clears the decision, so a case that expects nothing starts from decided = 0.
    Activate(red);
    if (c.stay) gAiState.flags |= AI_FLAG_STAY;
    const int decided = AiAttemptOffensiveAction(AcceptAll);
    // The return value and the decided flag have to agree, so both are checked against the table.
    EXPECT_EQ(decided, c.expected.action != 0);
    if (decided) EXPECT_EQ(Decided(), c.expected);
    EXPECT_EQ(gAiDecision.decided, c.expected.action != 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AiOffenceTest, testing::ValuesIn(kOffenceCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; p++)
        if (isalnum((unsigned char)*p)) name += *p;
    return name;
});

TEST_F(AiCombatTest, TheFilterDecidesWhoMayBeAttacked) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 2, 2);
    Put(1, kLord, kSwordfighter, {kIronSword}, 4, 2);
    Activate(red);
    EXPECT_EQ(AiAttemptOffensiveAction(AcceptNone), 0);
    EXPECT_EQ(gAiDecision.decided, 0);
    // The decision is not cleared between the two calls: the refused one must have left it empty,
    // and only the filter differs.
    EXPECT_EQ(AiAttemptOffensiveAction(Enemy), 1);
    EXPECT_EQ(gAiDecision.target, 1);
}

TEST_F(AiCombatTest, AFasterTargetIsNeverRobbed) {
    // The thief carries nothing, so it cannot fall back on a fight, and a result of 0 means the
    // theft itself was refused.
    Unit* red = Put(0x81, kSoldier, kThief, {}, 2, 2);
    Unit* blue = Put(1, kLord, kSwordfighter, {kVulnerary}, 5, 2);
    Activate(red);
    blue->spd = (s8)(red->spd + 1);
    EXPECT_EQ(AiAttemptOffensiveAction(AcceptAll), 0) << "faster than the thief";
    blue->spd = red->spd;
    ASSERT_EQ(AiAttemptOffensiveAction(AcceptAll), 1) << "as fast as the thief";
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_STEAL, 4, 2, 1, 0}));
    // Two attempts were made and the counter is 1, so the refused one did not count.
    EXPECT_EQ(red->unk46, 1) << "a steal counts in the unit's counter";
}

// ---- Ballistae ----

// A ballista of range 3-10 two squares from the unit; the target is past its sword's reach.
TEST_F(AiCombatTest, ABallistaUserMountsTheBallistaInReach) {
    ItemData& ballista = gItemData[0x35];   // the tables are put back after the test
    std::memset(&ballista, 0, sizeof(ballista));
    ballista.number = 0x35;
    ballista.weaponType = ITYPE_BOW;
    ballista.attributes = IA_WEAPON;
    ballista.maxUses = 5;
    ballista.might = 8;
    ballista.hit = 60;
    // The high digit is the shortest range and the low one the longest: 3 and 10. From (4, 2) to
    // the target at (4, 10) is 8, inside both limits.
    ballista.encodedRange = 0x3A;
    Class(kSwordfighter).attributes |= CA_BALLISTAE;
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronSword}, 2, 2);
    Put(1, kLord, kSwordfighter, {kIronSword}, 4, 10);
    AddBallista(4, 2, 0x35);
    Activate(red);
    ASSERT_EQ(AiAttemptOffensiveAction(AcceptAll), 1);
    // The destination is the ballista's square, and the slot is a marker of its own instead of an
    // inventory index.
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_COMBAT, 4, 2, 1, kAiBallistaItemSlot}));

    // Without the ballista attribute the target is out of reach.
    Class(kSwordfighter).attributes &= ~CA_BALLISTAE;
    Activate(red);
    EXPECT_EQ(AiAttemptOffensiveAction(AcceptAll), 0);
}

// ---- Acting where the unit stands ----

TEST_F(AiCombatTest, AfterAMoveItAttacksOnlyATargetThatCannotAnswer) {
    Unit* red = Put(0x81, kSoldier, kSwordfighter, {kIronBow}, 2, 2);
    red->ranks[3] = 31;   // can use the bow
    Put(1, kLord, kSwordfighter, {kIronSword}, 6, 4);   // two squares from (6, 6), one from (6, 5)
    Activate(red);
    // This stands for a move already decided. The unit is still at (2, 2) on the grid, so the act
    // has to be judged from the destination (6, 6).
    AiSetDecision(6, 6, AI_ACTION_NONE, 0, 0, 0, 0);
    AiTryActionAfterMove();
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_COMBAT, 6, 6, 1, 0})) << "a sword cannot answer a bow at 2";

    Unit* swordsman = Put(0x82, kSoldier, kSwordfighter, {kIronSword}, 9, 9);
    Activate(swordsman);
    // (6, 5) is one square from the target, where its sword can strike back.
    AiSetDecision(6, 5, AI_ACTION_NONE, 0, 0, 0, 0);
    AiTryActionAfterMove();
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_NONE, 6, 5, 0, 0})) << "a sword answers a sword";
}

TEST_F(AiCombatTest, ADancerRefreshesTheHighestLevelNeighbour) {
    Char(kSoldier).attributes |= CA_DANCE;   // the tables are put back after the test
    Unit* dancer = Put(0x81, kSoldier, kSwordfighter, {}, 2, 2);
    Put(0x82, kWarden, kArmour, {}, 5, 6, 3);
    Put(0x83, kWarden, kArmour, {}, 6, 5, 7);
    Put(0x84, kWarden, kArmour, {}, 4, 5, 7);   // as high, met later from the bottom right
    // Level 20 is the highest next to (5, 5), so choosing by level without checking the side would
    // pick this unit.
    Put(1, kLord, kSwordfighter, {}, 5, 4, 20);   // not an ally
    Activate(dancer);
    AiSetDecision(5, 5, AI_ACTION_NONE, 0, 0, 0, 0);
    AiTryDanceOrStealAfterMove();
    // 0x83 and 0x84 are both level 7. The scan meets (6, 5) before (4, 5) and keeps the first, so
    // an equal level does not replace it.
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_REFRESH, 5, 5, 0x83, 0}));
}

TEST_F(AiCombatTest, NoDanceOrStealAfterAnEscape) {
    Unit* thief = Put(0x81, kSoldier, kThief, {}, 2, 2);
    Put(1, kLord, kSwordfighter, {kVulnerary}, 6, 5);
    Activate(thief);
    AiSetDecision(5, 5, AI_ACTION_ESCAPE, 0, 0, 0, 0);
    AiTryDanceOrStealAfterMove();
    EXPECT_EQ(gAiDecision.action, AI_ACTION_ESCAPE);
    // Same square and same neighbour with no action set: now the theft happens, so it was the
    // escape that held it back.
    AiSetDecision(5, 5, AI_ACTION_NONE, 0, 0, 0, 0);
    AiTryDanceOrStealAfterMove();
    EXPECT_EQ(Decided(), (Decision{AI_ACTION_STEAL, 5, 5, 1, 0}));
}

}  // namespace
}  // namespace aitest

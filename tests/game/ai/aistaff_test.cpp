// Staff use, special items and the final boss's staff and summons, on a 16 x 16 plain map:
// healing with two staves, Fortify decided from the phase's own faction, the boss's
// parameter blocks, and a thief with a full inventory turning to the exit.
#include <gtest/gtest.h>

#include "tests/game/ai/aiscript_fixture.h"

namespace aiscripttest {
namespace {

using AiStaffTest = AiFixture;

// `kStaffType` is the index into a unit's `ranks`; the others are item ids handed to `PutUnit`.
enum : int { kHeal = 0x4B, kMend = 0x4C, kFortify = 0x4F, kBossStaff = 0xA6, kStaffType = 4 };

// A healer with Heal and Mend among allies at 40, 40 and 90 % HP and a badly hurt foe.
TEST_F(AiStaffTest, HealerPicksTheLowestAllyAndTheHigherStaff) {
    // `override_` is the HP percentage a script can ask for, with 0 for none. At 95 it admits all
    // three allies without their seeking bits, and at 30 it shuts out even the two at 40. `slot`
    // tells the staves apart: 0 is Heal, 1 is Mend.
    struct Case {
        const char* name;
        int staffRank;
        bool seekingBits;
        int override_;
        int target;  // 0 = nothing decided
        int slot;
    } cases[] = {
        {"both staves", 31, true, 0, 0x83, 1},
        {"Mend out of rank", 1, true, 0, 0x83, 0},
        {"nobody seeks healing", 31, false, 0, 0, 0},
        {"a script's threshold", 31, false, 95, 0x83, 1},
        {"a threshold below them all", 31, false, 30, 0, 0},
    };
    for (const Case& c : cases) {
        InitUnits();
        // `PutUnit` also marks the unit grid, so the grid is wiped with the units; otherwise
        // squares could keep indices from the previous case.
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        Unit* healer = PutUnit(0x81, kSoldier, kSwordfighter, 5, 5, {kHeal, kMend});
        healer->ranks[kStaffType] = (u8)c.staffRank;
        Unit* a = PutUnit(0x82, kSoldier, kSwordfighter, 6, 5);
        Unit* b = PutUnit(0x83, kSoldier, kSwordfighter, 5, 4);
        Unit* d = PutUnit(0x84, kSoldier, kSwordfighter, 4, 5);
        Unit* foe = PutUnit(0x01, kLord, kSwordfighter, 5, 6);
        // 8 HP is the 40 % of the test's description and 18 the 90 %, on a maximum of 20.
        a->curHP = b->curHP = 8;
        d->curHP = 18;
        // The foe is hurt worse than any ally, stands next to the healer and carries the seeking
        // bit, so its side is what must keep it from being picked.
        foe->curHP = 2;
        foe->unk0A = 0x01;
        if (c.seekingBits) a->unk0A = b->unk0A = 0x01;
        healer->ai1 = kTestAiScriptHealer;
        Activate(healer);
        // This has to follow `Activate`, which sets the override back to 0.
        gAiState.healThresholdOverride = (u8)c.override_;
        // The staff decision is called directly and `DecideScriptA` is not run, so the threshold
        // set above is the one under test.
        AiTryDoStaff(AiIsUnitEnemy);
        EXPECT_EQ(gAiDecision.decided, c.target != 0) << c.name;
        if (!c.target) continue;
        EXPECT_EQ(gAiDecision.action, AI_ACTION_STAFF) << c.name;
        EXPECT_EQ(gAiDecision.target, c.target) << c.name << ": the later of the equal allies in the scan";
        EXPECT_EQ(gAiDecision.itemSlot, c.slot) << c.name;
        // Any square beside the ally will do. The healer at (5, 5) already touches (5, 4), so
        // staying put passes as well.
        EXPECT_EQ(Distance(gAiDecision.destX, gAiDecision.destY, b->xPos, b->yPos), 1) << c.name;
    }
}

TEST_F(AiStaffTest, HealerScriptDecidesTheStaff) {
    Unit* healer = PutUnit(0x81, kSoldier, kSwordfighter, 5, 5, {kHeal});
    healer->ranks[kStaffType] = 1;
    // Three squares away, so unlike in the test above the healer has to walk before the staff can
    // reach.
    Unit* ally = PutUnit(0x82, kSoldier, kSwordfighter, 8, 5);
    ally->curHP = 5;
    ally->unk0A = 0x01;
    healer->ai1 = kTestAiScriptHealer;
    Activate(healer);
    DecideScriptA();
    ASSERT_TRUE(gAiDecision.decided);
    EXPECT_EQ(gAiDecision.action, AI_ACTION_STAFF);
    EXPECT_EQ(gAiDecision.target, ally->index);
    EXPECT_EQ(healer->ai1data, 1);
}

// Fortify counts the wounded of the phase's own faction: in the allied phase the enemy's
// wounded are not its own.
TEST_F(AiStaffTest, FortifyCountsThePhasesOwnFaction) {
    // The rows sit on both sides of the limit: three wounded of the user's own faction decide, two
    // do not. Where two own wounded face three others, counting the wrong faction would reach
    // three and show up as a decision.
    struct Case {
        const char* name;
        int phase;
        int ownWounded;
        int otherWounded;
        bool decided;
    } cases[] = {
        {"enemy phase, three wounded", FACTION_RED, 3, 0, true},
        {"enemy phase, two wounded", FACTION_RED, 2, 3, false},
        {"allied phase, two wounded and three foes", FACTION_GREEN, 2, 3, false},
        {"allied phase, three wounded", FACTION_GREEN, 3, 0, true},
    };
    for (const Case& c : cases) {
        InitUnits();
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        gPlaySt.faction = (u8)c.phase;
        const int other = c.phase == FACTION_RED ? FACTION_GREEN : FACTION_RED;
        // A faction's value is the base of its unit indices, counted from 1: in the red phase the
        // user is 0x81 and its wounded start at 0x82.
        Unit* user = PutUnit(c.phase + 1, kSoldier, kSwordfighter, 5, 5, {kFortify});
        user->ranks[kStaffType] = 71;
        for (int i = 0; i < c.ownWounded; i++) {
            Unit* u = PutUnit(c.phase + 2 + i, kSoldier, kSwordfighter, 6 + i, 6);
            u->curHP = 5;
            u->unk0A = 0x01;
        }
        for (int i = 0; i < c.otherWounded; i++) {
            // No user stands on this side, so its indices start at + 1. The squares are in the far
            // corner, clear of the user's group.
            Unit* u = PutUnit(other + 1 + i, kSoldier, kSwordfighter, 12 + i, 13);
            u->curHP = 5;
            u->unk0A = 0x01;
        }
        Activate(user);
        AiTryDoStaff(AiIsUnitEnemy);
        EXPECT_EQ(gAiDecision.decided, c.decided) << c.name;
        if (c.decided) {
            EXPECT_EQ(gAiDecision.action, AI_ACTION_STAFF) << c.name;
            // Fortify is not aimed at one unit, so the decision names target 0; the action and the
            // item slot identify it.
            EXPECT_EQ(gAiDecision.target, 0) << c.name;
            EXPECT_EQ(gAiDecision.itemSlot, 0) << c.name;
        }
    }
}

// The boss's script: its staff from turn 2 on when two foes stand in its ring, else the summon
// while fewer than two summoned units are present (always on turn 1), else a plain action.
TEST_F(AiStaffTest, BossStaffAndSummonFollowTheirParameterBlocks) {
    struct Case {
        const char* name;
        int turn;
        bool secondFoeNear;
        int summoned;
        int action;  // -1: neither the staff nor the summon
    } cases[] = {
        {"turn 1 summons", 1, true, 0, AI_ACTION_DKSUMMON},
        {"turn 1 summons even with two present", 1, true, 2, AI_ACTION_DKSUMMON},
        {"two foes in the ring", 3, true, 0, AI_ACTION_DKNIGHTMARE},
        {"one foe: the summon", 3, false, 0, AI_ACTION_DKSUMMON},
        {"one foe, two summoned present", 3, false, 2, -1},
    };
    for (const Case& c : cases) {
        InitUnits();
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        gPlaySt.chapterTurnNumber = (u16)c.turn;
        // The staff must stay in slot 0, which the checks below expect as `itemSlot`.
        Unit* boss = PutUnit(0x81, 0x68, 0x09, 5, 6, {kBossStaff, kIronLance});
        boss->ai1 = kTestAiScriptBoss;
        Unit* first = PutUnit(0x01, kLord, kSwordfighter, 8, 5, {kIronSword});
        // From the boss at (5, 6) the foes at (8, 5) and (8, 7) are each 3 + 1 = 4 squares away.
        // At (15, 15) the second is 10 + 9 = 19 away, which leaves one foe near.
        PutUnit(0x02, kRiderChar, kRider, c.secondFoeNear ? 8 : 15, c.secondFoeNear ? 7 : 15, {kIronLance});
        for (int i = 0; i < c.summoned; i++) PutUnit(0x82 + i, kTestAiSummonChar, kTestAiSummonClass, 1 + i, 14);
        Activate(boss);
        // `Activate` does not clear the command results, and a script can compare them, so values
        // from the previous case are removed here.
        std::memset(gAiState.cmdResult, 0, sizeof(gAiState.cmdResult));
        DecideScriptA();
        // What the boss does instead is left open; the row just rules out the staff and the
        // summon.
        if (c.action < 0) {
            EXPECT_TRUE(gAiDecision.action != AI_ACTION_DKNIGHTMARE && gAiDecision.action != AI_ACTION_DKSUMMON)
                << c.name;
            continue;
        }
        ASSERT_TRUE(gAiDecision.decided) << c.name;
        EXPECT_EQ(gAiDecision.action, c.action) << c.name;
        if (c.action == AI_ACTION_DKSUMMON) {
            EXPECT_EQ(gAiDecision.destX, boss->xPos) << c.name;
            EXPECT_EQ(gAiDecision.destY, boss->yPos) << c.name;
        } else {
            EXPECT_EQ(gAiDecision.target, first->index) << c.name;
            EXPECT_EQ(gAiDecision.itemSlot, 0) << c.name;
            // The chosen square must hold both foes in the ring at once, at 1 to 5 squares, so
            // checking the named target alone would not be enough.
            for (int foe : {0x01, 0x02}) {
                Unit* u = GetUnit(foe);
                int d = Distance(gAiDecision.destX, gAiDecision.destY, u->xPos, u->yPos);
                EXPECT_TRUE(d >= 1 && d <= 5) << c.name << ": foe " << foe << " at " << d;
            }
        }
    }
}

TEST_F(AiStaffTest, BossStaffMissingAnswersTheLastItem) {
    Unit* boss = PutUnit(0x81, 0x68, 0x09, 5, 6, {kIronLance, kVulnerary});
    Activate(boss);
    const u8 params[3] = {1, 1, 0};
    // The return value is no success flag: without the staff it is still non-zero, both here and
    // with the emptied inventory below.
    EXPECT_EQ(AiTryUseNightmareStaff(params), kVulnerary);
    boss->items[0] = boss->items[1] = 0;
    EXPECT_EQ(AiTryUseNightmareStaff(params), 112);
}

// A thief with five items and a lockpick turns to escape mode instead of stealing, and the
// decision steps, started again, take it to the exit; with four it steals.
TEST_F(AiStaffTest, ThiefWithFiveItemsNeverStealsAndEscapes) {
    struct Case {
        int items;
        int action;
    } cases[] = {{5, AI_ACTION_ESCAPE}, {4, AI_ACTION_STEAL}};
    for (const Case& c : cases) {
        InitUnits();
        for (int y = 0; y < 16; y++) std::memset(gBmMapUnit[y], 0, 16);
        gPlaySt.chapterIndex = kTestAiEscapeChapter;
        gAiState.itemConfig = AI_ITEMCFG_LOCKPICK;
        // Both inventories end in the lockpick, so the number of items is the one difference
        // between the two rows.
        Unit* thief = c.items == 5 ? PutUnit(0x81, kSoldier, kThief, 8, 6, {kIronSword, kVulnerary, kVulnerary, kVulnerary, kLockpick})
                                   : PutUnit(0x81, kSoldier, kThief, 8, 6, {kIronSword, kVulnerary, kVulnerary, kLockpick});
        // The thief's speed of 10 against the mark's 0 keeps speed from being what stops the theft
        // in the four-item row.
        thief->spd = 10;
        thief->ai1 = kTestAiScriptLooter;
        thief->ai2 = kTestAiScriptBStay;
        Unit* mark = PutUnit(0x01, kLord, kSwordfighter, 8, 8, {kVulnerary});
        mark->spd = 0;
        Activate(thief);
        // `Activate` leaves the state at 2, so it is set back to 0 afterwards for `AiDecideMain`
        // to run the steps from the start.
        gAiState.decideState = 0;
        AiDecideMain();
        ASSERT_TRUE(gAiDecision.decided) << c.items;
        EXPECT_EQ(gAiDecision.action, c.action) << c.items;
        // Bit 0x08 records the turn to escape mode. With five items that change and the escape
        // decision both come out of the single `AiDecideMain` call above.
        EXPECT_EQ((thief->unk0A & 0x08) != 0, c.items == 5) << c.items;
        if (c.action == AI_ACTION_ESCAPE) {
            EXPECT_EQ(gAiDecision.destX, kTestAiEscapeX);
            EXPECT_EQ(gAiDecision.destY, kTestAiEscapeY);
        }
    }
}

}  // namespace
}  // namespace aiscripttest

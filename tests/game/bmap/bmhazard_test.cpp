// Phase-start hazards: terrain healing, poison, status decay and trap damage run as their
// display scripts over the test chapter, and what each leaves on the units.
#include <gtest/gtest.h>

#include <vector>

#include "game/bmap/battle.h"
#include "game/bmap/bmhazard.h"
#include "game/bmap/bmtarget.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/target.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

using namespace bmmaptest;

namespace {

// Keeps the parent proc alive without doing anything, so every script under test has something to
// block while it runs.
const ProcCmd kWaitingParent[] = {PROC_BLOCK, PROC_END};
constexpr int kFortX = 15, kFortY = 6;   // the test chapter's fort
// Bounds the wait, so a script that never ends makes RunScript return false instead of hanging the
// test run.
constexpr int kFrameLimit = 600;

// Loads a real chapter map and drives display scripts by hand, frame by frame. Traps are cleared
// after the chapter is loaded, so a test meets only the traps it adds itself.
class BmHazardTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        ClearTraps();
        parent_ = Proc_Start(kWaitingParent, PROC_TREE(3));
    }
    // Runs the script blocking under a parent until it has ended; false when it never did.
    bool RunScript(const ProcCmd* script) {
        Proc_StartBlocking(script, parent_);
        for (int frame = 0; frame < kFrameLimit; frame++) {
            // The check comes before the frame is run, so a script that ends in the very last
            // frame is only caught by the second lookup after the loop.
            if (!Proc_Find(script)) return true;
            // All trees run in each frame, not just the parent's, so procs that a script puts in
            // another tree advance as well.
            for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
        }
        return !Proc_Find(script);
    }
    // Refreshes the maps after placing the unit, so the unit grid already knows it when a script
    // starts. Indices such as 0x01 are blue, and those from 0x81 are red.
    Unit* Put(int index, int charId, int x, int y) {
        Unit* unit = PutUnit(index, charId, x, y);
        RefreshEntityBmMaps();
        return unit;
    }
    Proc* parent_ = nullptr;
};

}  // namespace

// Runs the two phase-start scripts in game order and records the units after each, so a swap of
// heal and poison would show in the lord's HP and status.
TEST_F(BmHazardTest, PhaseStartHealsThenPoisonsInOrder) {
    InitRN(3);
    gPlaySt.faction = FACTION_BLUE;
    // The heal figures below hold only on this terrain, so the test stops here if the square is a
    // different one.
    ASSERT_EQ(gBmMapTerrain[kFortY][kFortX], 13);
    Unit* lord = Put(0x01, kLordChar, kFortX, kFortY);
    lord->curHP = 10;
    lord->statusIndex = UNIT_STATUS_POISON;
    Unit* rider = Put(0x02, kRiderChar, 3, 9);
    rider->statusIndex = UNIT_STATUS_POISON;
    Unit* foe = Put(0x81, kSoldierChar, 4, 9);
    foe->statusIndex = UNIT_STATUS_POISON;
    // Fog hides the rider's square.
    gPlaySt.chapterVisionRange = 3;
    // Non-zero squares count as seen. The grid is indexed [y][x], so [9][3] is the rider at (3,
    // 9).
    BmMapFill(gBmMapFog, 1);
    gBmMapFog[9][3] = 0;

    struct Step {
        int lordHp, lordStatus, riderHp, riderStatus;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;
    auto note = [&] { steps.push_back({lord->curHP, lord->statusIndex, rider->curHP, rider->statusIndex}); };
    ASSERT_TRUE(RunScript(gProcScr_TerrainHealDisplay));
    note();
    // Cleared so that the later check can tell whether the poison script loaded the hidden rider
    // into the battle actor.
    gBattleActor.unit.index = 0;
    ASSERT_TRUE(RunScript(gProcScr_PoisonDamageDisplay));
    note();
    EXPECT_NE(gBattleActor.unit.index, 0x02) << "the fogged rider's damage is not shown";
    // The rider starts at 20 HP, so the loss is the poison roll itself. The expected list is built
    // from it and holds for any roll from 1 to 3.
    int poison = 20 - steps[1].riderHp;
    EXPECT_GE(poison, 1);
    EXPECT_LE(poison, 3);
    // Heal 20 % of 20 and the cure first: the lord is no longer poisoned when poison comes.
    const std::vector<Step> expected = {{14, UNIT_STATUS_NONE, 20, UNIT_STATUS_POISON},
                                        {14, UNIT_STATUS_NONE, 20 - poison, UNIT_STATUS_POISON}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(foe->curHP, 20) << "only the phase's faction";
}

TEST_F(BmHazardTest, PoisonKillsAndFreesARedUnit) {
    InitRN(5);
    gPlaySt.faction = FACTION_RED;
    Unit* foe = Put(0x81, kSoldierChar, 4, 4);
    foe->statusIndex = UNIT_STATUS_POISON;
    // With 1 HP left, even the lowest poison roll of 1 kills.
    foe->curHP = 1;
    ASSERT_TRUE(RunScript(gProcScr_PoisonDamageDisplay));
    EXPECT_EQ(foe->pCharacterData, nullptr);
    EXPECT_EQ(gBmMapUnit[4][4], 0) << "the grids follow the death";
}

TEST_F(BmHazardTest, StatusDecayEndsStatusesAndPetrification) {
    gPlaySt.faction = FACTION_BLUE;
    Unit* stone = Put(0x01, kLordChar, 2, 2);
    stone->statusIndex = UNIT_STATUS_PETRIFY;
    // Sets all three bits so the test can see that the end of petrification clears each of them.
    stone->state |= US_UNSELECTABLE | US_HAS_MOVED | US_BIT10;
    Unit* sleeper = Put(0x02, kRiderChar, 4, 2);
    sleeper->statusIndex = UNIT_STATUS_SLEEP;
    sleeper->state |= US_UNSELECTABLE;
    // The decay script works from the target list, which is filled by hand here with the position
    // and index of each unit.
    InitTargets(0, 0);
    AddTarget(2, 2, 0x01, 0);
    AddTarget(4, 2, 0x02, 0);
    ASSERT_TRUE(RunScript(gProcScr_StatusDecayDisplay));
    EXPECT_EQ(stone->statusIndex, UNIT_STATUS_NONE);
    EXPECT_EQ(stone->state & (US_UNSELECTABLE | US_HAS_MOVED | US_BIT10), 0u) << "a stone may act again";
    EXPECT_EQ(sleeper->statusIndex, UNIT_STATUS_NONE);
    EXPECT_EQ(sleeper->state & US_UNSELECTABLE, US_UNSELECTABLE) << "only petrification gives the turn back";
}

TEST_F(BmHazardTest, ArrowsThenGasHitOneUnit) {
    struct Case {
        int hp;
        int hpAfter;      // -1: the record was freed
        int status;
        const char* what;
    };
    // Traced from the HP: 20 - 10 - 3 leaves 7; 12 - 10 leaves 2, which the gas takes; 8 is
    // already used up by the arrows.
    const Case cases[] = {
        {20, 7, UNIT_STATUS_POISON, "arrows 10, then gas 3 which poisons"},
        {12, -1, 0, "the gas kills what the arrows left"},
        {8, -1, 0, "the arrows kill and free the record; the gas entry finds no unit"},
    };
    for (const Case& c : cases) {
        // Each case reuses index 0x81 and adds both traps again, so without this reset the target
        // count would grow past four.
        InitUnits();
        ClearTraps();
        Unit* foe = Put(0x81, kSoldierChar, 6, 4);
        foe->curHP = (s8)c.hp;
        AddArrowTrap(6, 0, 2);
        // The gas starts at (3, 4) and blows east along row 4, while the arrows cover column 6;
        // they cross on the foe at (6, 4).
        AddGasTrap(3, 4, GAS_EAST, 0, 2);
        GenerateDisplayedTrapDamageTargets();
        ASSERT_EQ(GetSelectTargetCount(), 4) << "two markers, two hits";
        ASSERT_TRUE(RunScript(gProcScr_TrapDamageDisplay)) << c.what;
        if (c.hpAfter < 0) {
            EXPECT_EQ(foe->pCharacterData, nullptr) << c.what;
        } else {
            ASSERT_NE(foe->pCharacterData, nullptr) << c.what;
            EXPECT_EQ(foe->curHP, c.hpAfter) << c.what;
            EXPECT_EQ(foe->statusIndex, c.status) << c.what;
        }
    }
}

// A blue unit at 0 HP is flagged dead but keeps its character data, unlike the red unit that
// poison frees. A loss of 5 from 3 HP stops at 0, and 5 + 30 is cut to 20.
TEST_F(BmHazardTest, HazardDeathOfABlueUnitKeepsItsRecord) {
    Unit* lord = Put(0x01, kLordChar, 2, 2);
    lord->curHP = 3;
    ApplyHazardHealing(parent_, lord, -5, -1);
    EXPECT_EQ(lord->curHP, 0);
    EXPECT_NE(lord->state & US_DEAD, 0u);
    ASSERT_NE(lord->pCharacterData, nullptr);

    Unit* rider = Put(0x02, kRiderChar, 4, 2);
    rider->curHP = 5;
    ApplyHazardHealing(parent_, rider, 30, UNIT_STATUS_NONE);
    EXPECT_EQ(rider->curHP, 20) << "healing stops at max HP";
}

TEST_F(BmHazardTest, KillAllRedUnitsRemovesThemOneAStep) {
    const ProcCmd script[] = {
        PROC_CALL(KillAllRedUnits_Init),
        PROC_REPEAT(KillAllRedUnits_Loop),
        PROC_LABEL(99),
        PROC_END,
    };
    Unit* a = Put(0x81, kSoldierChar, 2, 2);
    Unit* gone = Put(0x82, kSoldierChar, 3, 2);
    gone->state |= US_NOT_DEPLOYED;
    // Comes after the skipped 0x82, so the loop must walk on past a unit it leaves alone.
    Unit* b = Put(0x83, kSoldierChar, 19, 11);
    Unit* lord = Put(0x01, kLordChar, 4, 2);
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(a->pCharacterData, nullptr);
    EXPECT_EQ(b->pCharacterData, nullptr);
    EXPECT_NE(gone->pCharacterData, nullptr) << "a unit not deployed is left";
    EXPECT_NE(lord->pCharacterData, nullptr);
}

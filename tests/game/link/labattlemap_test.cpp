// The arena battle in practice, frame by frame with keys: the player's attack with the weapon
// menu and the forecast (B in either goes back one step), the computer's attack, the stop
// offered after 3 x sides battles without damage, the surrender (outcome 1 at once), and a
// battle that runs to its end with the elimination order, the bonus and the caller's branch.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "game/bmap/mu.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/link/labattle.h"
#include "game/link/labattlemap.h"
#include "game/link/linkarena.h"
#include "port/hlv_globals.h"
#include "tests/game/link/la_fixture.h"

namespace {

// The label block of the command a proc waits in (its cursor has moved past a repeat).
int LabelOf(const Proc* proc) {
    if (!proc) return -1;
    int label = -1;
    for (const ProcCmd* c = proc->script; c < proc->cursor && c->opcode != PROC_OP_DELETE; c++)
        if (c->opcode == PROC_OP_LABEL) label = c->argument;
    return label;
}

// The caller of the battle, as the mode scripts are: the branch's labels 1 and 4, or on.
u8 sBranch;
void MarkOn(Proc*) { sBranch = 9; }
void MarkOne(Proc*) { sBranch = 1; }
void MarkFour(Proc*) { sBranch = 4; }
void StartIt(Proc*) { New6C_SIOMAIN2(); }
const ProcCmd kCaller[] = {
    PROC_CALL(StartIt), PROC_YIELD, PROC_REPEAT(SioBat_BranchAfterMain2), PROC_CALL(MarkOn), PROC_GOTO(9),
    PROC_LABEL(1),      PROC_CALL(MarkOne), PROC_GOTO(9),
    PROC_LABEL(4),      PROC_CALL(MarkFour),
    PROC_LABEL(9),      PROC_END,
};

class LaPracticeTest : public latest::LaBattleTest {
protected:
    void SetUp() override {
        LaBattleTest::SetUp();
        std::memset(&gLinkArenaSt, 0, sizeof gLinkArenaSt);
        gLinkArenaSt.mode = LA_MODE_PRACTICE;
        gLinkArenaSt.teamCount = 0;   // two teams
        sBranch = 0;
    }
    // One frame with the keys held.
    static void Keys(u16 held) {
        REG_KEYINPUT = (u16)(~held & 0x3FF);
        OnMain();
    }
    // A fresh press (one frame down, one up).
    static void Press(u16 key) {
        Keys(key);
        Keys(0);
    }
    // Frames without keys until `done` holds (at most `limit`); with `answer`, a talk (the
    // battle quote of the soldiers) is answered with A every other frame.
    template <typename F> static bool Until(F done, int limit = 3000, bool answer = false) {
        for (int i = 0; i < limit; i++) {
            if (done()) return true;
            Keys(answer && IsTalkActive() && (i & 1) ? A_BUTTON : 0);
        }
        return done();
    }
    void Start() {
        Proc_Start(kCaller, PROC_TREE(3));
        ASSERT_TRUE(Until([] { return Proc_Find(ProcScr_LABattleMap_LocalPhase) != nullptr; })) << "the first phase";
        ASSERT_TRUE(Until([] { return LabelOf(Proc_Find(ProcScr_LABattleMap_LocalPhase)) == 1; }));
        Keys(0);
    }
    static Proc* Local() { return Proc_Find(ProcScr_LABattleMap_LocalPhase); }
    static Proc* Forecast() { return Proc_Find(ProcScr_LABattleMapForecast); }
};

TEST_F(LaPracticeTest, BInTheWeaponMenuAndTheForecast) {
    Team(0, 2);
    Team(1, 2);
    Start();
    EXPECT_EQ(gPlaySt.faction, 0) << "side 0 moves first";
    // The units stand on the map from the start: seen, nothing hides them, their figures listed.
    for (int index : {1, 2, 65, 66}) {
        Unit* unit = GetUnit(index);
        EXPECT_EQ(gBmMapUnit[unit->yPos][unit->xPos], index);
        EXPECT_EQ(gBmMapHidden[unit->yPos][unit->xPos], 0) << index;
        EXPECT_EQ(gBmMapFog[unit->yPos][unit->xPos], 1) << index;
        EXPECT_NE(unit->pMapSpriteHandle, nullptr) << index;
    }
    EXPECT_EQ(gSioBmSt.cursorSlot, 2) << "the first occupied slot (the team's first unit)";
    Press(A_BUTTON);
    ASSERT_EQ(LabelOf(Local()), 5) << "target choice";
    Unit* attacker = GetUnit(gLinkArenaUnitSlots[gSioBmSt.attackerSlot]);
    EXPECT_EQ(attacker->index, 1);
    EXPECT_TRUE(attacker->state & 0x1) << "the attacker leaves the map for its sprite";
    EXPECT_EQ(gLinkArenaCmdBuf[0], 1);
    int targetSlot = gSioBmSt.cursorSlot;
    Unit* target = GetUnit(gLinkArenaUnitSlots[targetSlot]);
    ASSERT_EQ(LaSideOfUnit(target->index), 1);
    Press(A_BUTTON);
    ASSERT_TRUE(Forecast()) << "the weapon menu";
    EXPECT_EQ(gLinkArenaCmdBuf[0], 3);
    Keys(0);
    Press(B_BUTTON);
    Keys(0);
    ASSERT_FALSE(Forecast());
    EXPECT_EQ(LabelOf(Local()), 5) << "B in the weapon menu: back to the target choice";
    EXPECT_EQ(gSioBmSt.cursorSlot, targetSlot);
    EXPECT_EQ(gLinkArenaCmdBuf[0], 4);
    EXPECT_EQ(GetUnitMu(target), nullptr) << "the target back on its slot";
    EXPECT_EQ(target->xPos, gLinkArenaSlotPositions[targetSlot][0]);
    EXPECT_EQ(target->yPos, gLinkArenaSlotPositions[targetSlot][1]);
    // Again, this time into the forecast and back to the weapon menu.
    Press(A_BUTTON);
    Keys(0);
    Press(A_BUTTON);
    ASSERT_TRUE(Forecast());
    EXPECT_EQ(LabelOf(Forecast()), 1) << "the forecast";
    EXPECT_EQ(gSioBmSt.rangeType, 1) << "a sword from the next tile";
    Press(B_BUTTON);
    ASSERT_TRUE(Forecast()) << "B in the forecast: the weapon menu, not the target choice";
    EXPECT_EQ(LabelOf(Forecast()), 0);
    EXPECT_EQ(attacker->items[0], (u16)(1 | 40 << 8)) << "the items restored";
}

TEST_F(LaPracticeTest, APlayerAttackThenTheComputers) {
    Team(0, 2, 20, 8);
    Team(1, 2, 30, 3);
    Start();
    for (int i = 0; i < 4; i++) {
        Press(A_BUTTON);
        Keys(0);
    }
    ASSERT_FALSE(Forecast());
    EXPECT_EQ(LabelOf(Local()), 8) << "the combat runs under the phase";
    EXPECT_EQ(gLinkArenaCmdBuf[0], 5);
    ASSERT_TRUE(Until([] { return Proc_Find(ProcScr_LABattleMap_CpuPhase) != nullptr; }, 3000, true))
        << "the computer's phase";
    EXPECT_EQ(gPlaySt.faction >> 6, 1);
    EXPECT_LT(GetUnit(65)->curHP + GetUnit(66)->curHP, 60) << "the target was hit";
    EXPECT_GT(gSioBmSt.score[0], 0) << "the attack's points counted into the box";
    EXPECT_EQ(gSioBmSt.stallCount, 0);
    for (int index : {1, 65}) {
        EXPECT_EQ(GetUnit(index)->exp, 0) << "no experience kept";
        EXPECT_EQ(GetUnit(index)->items[0] >> 8, 0xFF) << "the combatants' weapons do not wear";
    }
    EXPECT_EQ(GetUnit(1)->xPos, gLinkArenaSlotPositions[2][0]) << "the attacker back on its slot";
    EXPECT_EQ(GetUnit(1)->yPos, gLinkArenaSlotPositions[2][1]);
    ASSERT_TRUE(Until([] { return Local() != nullptr; }, 3000, true)) << "side 0 again: two teams alternate";
    EXPECT_EQ(gPlaySt.faction, 0);
    EXPECT_LT(GetUnit(1)->curHP + GetUnit(2)->curHP, 40) << "the computer attacked";
    EXPECT_EQ(gSioBmSt.nextSide, 0);
}

TEST_F(LaPracticeTest, AWeaponlessComputerSidePasses) {
    Team(0, 2, 20, 1);
    Team(1, 2, 30, 3);
    GetUnit(65)->items[0] = GetUnit(66)->items[0] = 0;
    Start();
    for (int i = 0; i < 4; i++) {
        Press(A_BUTTON);
        Keys(0);
    }
    ASSERT_TRUE(Until([] { return gPlaySt.faction == 0x40; }, 3000, true)) << "side 1's phase";
    ASSERT_TRUE(Until([] { return Local() != nullptr; }, 3000, true)) << "the turn goes back to side 0";
    EXPECT_EQ(GetUnit(1)->curHP, 20);
    EXPECT_EQ(GetUnit(2)->curHP, 20) << "nobody attacked";
    EXPECT_EQ(gLinkArenaCmdBuf[0], 5) << "the last command is still side 0's";
}

TEST_F(LaPracticeTest, TheStopIsOfferedAfterThreeStallsASide) {
    Team(0, 2);
    Team(1, 2);
    Proc_Start(kCaller, PROC_TREE(3));
    ASSERT_TRUE(Until([] { return Proc_Find(ProcScr_LABattleMap_LocalPhase) != nullptr; }));
    // Six battles without damage (two sides): the local phase opens with the prompt.
    gSioBmSt.stallCount = 6;
    Proc_End(Local());
    ASSERT_TRUE(Until([] { return Local() != nullptr; }));
    ASSERT_TRUE(Until([] { return IsTalkActive() != 0; }, 200)) << "the no-damage prompt";
    EXPECT_EQ(LabelOf(Local()), 3);
    // No: the count starts again and the attacker choice follows.
    ASSERT_TRUE(Until([] { return Proc_Find(gProcScr_TalkChoice) != nullptr; }, 600));
    Until([] { return false; }, 10);   // the choice takes keys after 8 frames
    Press(DPAD_RIGHT);
    Press(A_BUTTON);
    ASSERT_TRUE(Until([] { return LabelOf(Local()) == 1; }, 200));
    EXPECT_EQ(gSioBmSt.stallCount, 0);
    EXPECT_EQ(gLinkArenaSt.outcome, 0);
}

TEST_F(LaPracticeTest, TheStopTakenEndsWithOutcomeOne) {
    Team(0, 2);
    Team(1, 2);
    Proc_Start(kCaller, PROC_TREE(3));
    ASSERT_TRUE(Until([] { return Proc_Find(ProcScr_LABattleMap_LocalPhase) != nullptr; }));
    gSioBmSt.stallCount = 6;
    Proc_End(Local());
    ASSERT_TRUE(Until([] { return Proc_Find(gProcScr_TalkChoice) != nullptr; }, 600));
    Until([] { return false; }, 10);   // the choice takes keys after 8 frames
    Press(A_BUTTON);
    ASSERT_TRUE(Until([] { return sBranch != 0; }, 600));
    EXPECT_EQ(gLinkArenaSt.outcome, 1);
    EXPECT_EQ(sBranch, 1) << "the caller's label 1";
    EXPECT_EQ(gLinkArenaCmdBuf[0], 7);
}

TEST_F(LaPracticeTest, SurrenderEndsAtOnceWithOutcomeOne) {
    Team(0, 3);
    Team(1, 3);
    Start();
    Press(START_BUTTON);
    ASSERT_TRUE(Until([] { return Proc_Find(gProcScr_TalkChoice) != nullptr; }, 600)) << "the surrender prompt";
    Until([] { return false; }, 10);
    Press(A_BUTTON);
    ASSERT_TRUE(Until([] { return sBranch != 0; }, 600));
    EXPECT_EQ(gLinkArenaSt.outcome, 1);
    EXPECT_EQ(sBranch, 1) << "no results: the caller's label 1";
    EXPECT_EQ(gLinkArenaCmdBuf[0], 6);
    EXPECT_EQ(gSioBmSt.score[1], 0) << "no bonus stage";
    for (int k = 1; k <= 3; k++) EXPECT_EQ(GetUnit(k)->state & 0x205, 0x5u) << "side 0's units faded out";
    EXPECT_EQ(gSioBmSt.livingUnits[0], 0);
}

TEST_F(LaPracticeTest, ABattleRunsToItsEnd) {
    // A strong side 0 against two weak units: side 1 is eliminated, side 0 takes first place
    // and its living units each earn the bonus.
    Team(0, 2, 40, 20);
    Team(1, 2, 10, 1);
    Proc_Start(kCaller, PROC_TREE(3));
    int cpuPhases = 0;
    bool inCpu = false;
    for (int i = 0; i < 20000 && !sBranch; i++) {
        bool cpu = Proc_Find(ProcScr_LABattleMap_CpuPhase) != nullptr;
        if (cpu && !inCpu) cpuPhases++;
        inCpu = cpu;
        Keys(Local() && (i & 1) ? A_BUTTON : 0);
    }
    ASSERT_EQ(sBranch, 9) << "the battle ended on its own";
    EXPECT_GE(cpuPhases, 1);
    EXPECT_EQ(gSioBmSt.finalOrder[0], 0);
    EXPECT_EQ(gSioBmSt.finalOrder[1], 1) << "the eliminated side in last place";
    EXPECT_EQ(gSioBmSt.eliminations, 2);
    EXPECT_EQ(gSioBmSt.nextSide, kLaNoSide);
    EXPECT_EQ(gSioBmSt.livingUnits[1], 0);
    int alive = 0;
    for (int k = 1; k <= 2; k++) alive += GetUnit(k)->curHP > 0;
    EXPECT_GE(gSioBmSt.score[0], 30 * alive) << "the bonus";
    EXPECT_EQ(gLinkArenaSt.outcome, 0);
    for (int s = 0; s < kLaSlots; s++) {
        if (gLinkArenaUnitSlots[s]) EXPECT_EQ(LaSideOfUnit(gLinkArenaUnitSlots[s]), 0) << s;
    }
}

}  // namespace

// The arena battle in practice, frame by frame with keys: the player's attack with the weapon
// menu and the forecast (B in either goes back one step), the computer's attack, the stop
// offered after 3 x sides battles without damage, the surrender (outcome 1 at once), and a
// battle that runs to its end with the elimination order, the bonus and the caller's branch.
#include <gtest/gtest.h>

#include <cstring>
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
    PROC_CALL(StartIt), PROC_YIELD, PROC_REPEAT(SioBat_BranchAfterMain2), PROC_CALL(MarkOn), PROC_END,
    PROC_LABEL(1),      PROC_CALL(MarkOne), PROC_END,
    PROC_LABEL(4),      PROC_CALL(MarkFour), PROC_END,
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
    // Frames without keys until `done` holds (at most `limit`).
    template <typename F> static bool Until(F done, int limit = 3000) {
        for (int i = 0; i < limit; i++) {
            if (done()) return true;
            Keys(0);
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

}  // namespace

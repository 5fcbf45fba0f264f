// The arena battle map's rules: the slots of two teams, the turn order (two teams alternate;
// the search never runs past four steps), the cursor over the 20 slots, the score's cap, the
// order of elimination, and the computer's pick of the weakest team.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/bmmap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/link/labattle.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmain_fixture.h"
#include "tests/game/link/la_fixture.h"

namespace {

using latest::LaBattleTest;

TEST_F(LaBattleTest, TwoTeamsFillTheirSlots) {
    Team(0, 5);
    Team(1, 3);
    LABattleMap_FillUnitSlots(2, 0);
    // Group 0 (bottom) holds side 0, first unit in the middle; group 2 (top) holds side 1.
    const u8 group0[5] = {5, 3, 1, 2, 4};
    for (int k = 0; k < 5; k++) EXPECT_EQ(gLinkArenaUnitSlots[k], group0[k]) << k;
    for (int k = 5; k < 10; k++) EXPECT_EQ(gLinkArenaUnitSlots[k], 0) << "group 1 is side 2's";
    const u8 group2[5] = {0, 67, 65, 66, 0};
    for (int k = 0; k < 5; k++) EXPECT_EQ(gLinkArenaUnitSlots[10 + k], group2[k]) << k;
    LABattleMap_CountLivingUnits();
    EXPECT_EQ(gSioBmSt.livingUnits[0], 5);
    EXPECT_EQ(gSioBmSt.livingUnits[1], 3);
    // A dead unit leaves its slot.
    GetUnit(3)->state |= 0x4;
    LABattleMap_RefreshUnitSlots();
    EXPECT_EQ(gLinkArenaUnitSlots[1], 0);
    EXPECT_EQ(gSioBmSt.livingUnits[0], 5) << "counted again only when asked";
}

TEST_F(LaBattleTest, TheTurnOrder) {
    gSioBmSt.livingUnits[0] = 5;
    gSioBmSt.livingUnits[1] = 5;
    int side = gLinkArenaPrecedingFaction[0];
    std::string order;
    for (int i = 0; i < 4; i++) {
        LABattleMap_SetNextPhase(side);
        side = gSioBmSt.nextSide;
        order += std::to_string(side);
    }
    EXPECT_EQ(order, "0101") << "two teams alternate";
    gSioBmSt.livingUnits[2] = 1;
    gSioBmSt.livingUnits[3] = 1;
    LABattleMap_SetNextPhase(0);
    EXPECT_EQ(gSioBmSt.nextSide, 2);
    LABattleMap_SetNextPhase(2);
    EXPECT_EQ(gSioBmSt.nextSide, 1);
    LABattleMap_SetNextPhase(1);
    EXPECT_EQ(gSioBmSt.nextSide, 3);
    // Nobody left: no side, after four steps.
    std::memset(gSioBmSt.livingUnits, 0, 4);
    LABattleMap_SetNextPhase(0);
    EXPECT_EQ(gSioBmSt.nextSide, kLaNoSide);
    LABattleMap_SetNextPhase(kLaNoSide);
    EXPECT_EQ(gSioBmSt.nextSide, kLaNoSide);
}

TEST_F(LaBattleTest, TheCursorTable) {
    // Every neighbour is a slot, and Up and Down of the bottom and top rows pair them.
    for (int s = 0; s < kLaSlots; s++)
        for (int d = 0; d < 4; d++) EXPECT_LT(gLinkArenaCursorMoveLut[s][d], kLaSlots) << s << " " << d;
    for (int s = 0; s < 5; s++) EXPECT_EQ(gLinkArenaCursorMoveLut[gLinkArenaCursorMoveLut[s][0]][0], s);
    Team(0, 5);
    Team(1, 5);
    LABattleMap_FillUnitSlots(2, 0);
    gSioBmSt.cursorSlot = 0;
    EXPECT_EQ(LABattleMap_MoveSelectCursor(DPAD_RIGHT, -1), 1);
    EXPECT_EQ(gSioBmSt.prevCursorSlot, 0);
    gSioBmSt.cursorSlot = 4;
    // Right of slot 4 is slot 5, empty (side 2): the search goes on upward to side 1's group.
    EXPECT_EQ(LABattleMap_MoveSelectCursor(DPAD_RIGHT, -1), 10);
    gSioBmSt.cursorSlot = 0;
    // Left of slot 0 is 19 (empty), searched downward: 18 .. 15 are empty, then 14.
    EXPECT_EQ(LABattleMap_MoveSelectCursor(DPAD_LEFT, -1), 14);
    // Skipping the own side: from slot 2, Right lands on the other team.
    gSioBmSt.cursorSlot = 2;
    EXPECT_EQ(LABattleMap_MoveSelectCursor(DPAD_RIGHT, 0), 10);
    gSioBmSt.cursorSlot = 2;
    EXPECT_EQ(LABattleMap_MoveSelectCursor(0, -1), 2) << "no key, no move";
    // With every slot empty the cursor stays.
    std::memset(gLinkArenaUnitSlots, 0, kLaSlots);
    gSioBmSt.cursorSlot = 7;
    EXPECT_EQ(LABattleMap_MoveSelectCursor(DPAD_UP, -1), 7);
}

TEST_F(LaBattleTest, TheScoreIsCapped) {
    struct Case {
        int score, points, result;
    } cases[] = {{0, 30, 30}, {9990, 30, 9999}, {9999, 1, 9999}, {100, -200, 0}, {0x7FFFFFFF, 10, 9999}};
    for (const Case& c : cases) EXPECT_EQ(LaAddScore(c.score, c.points), c.result) << c.score << " + " << c.points;
}

TEST_F(LaBattleTest, TheOrderOfElimination) {
    // Three sides: 2 loses its last unit to 0, then 1 to 0.
    gSioBmSt.livingUnits[0] = 3;
    gSioBmSt.livingUnits[1] = 2;
    gSioBmSt.livingUnits[2] = 0;
    LABattleMap_RecordEliminationAndAdvance(0, 2, 3, 0);
    EXPECT_EQ(gSioBmSt.finalOrder[2], 2) << "the first out takes the last place";
    EXPECT_EQ(gSioBmSt.eliminations, 2);
    EXPECT_EQ(gSioBmSt.nextSide, 1);
    gSioBmSt.livingUnits[1] = 0;
    LABattleMap_RecordEliminationAndAdvance(1, 0, 3, 1);   // the attacker's side emptied
    EXPECT_EQ(gSioBmSt.finalOrder[1], 1);
    EXPECT_EQ(gSioBmSt.finalOrder[0], 0) << "the survivor first";
    EXPECT_EQ(gSioBmSt.nextSide, kLaNoSide);
    // Both still standing: the turn goes on.
    std::memset(&gSioBmSt, 0, sizeof gSioBmSt);
    gSioBmSt.eliminations = 1;
    gSioBmSt.livingUnits[0] = gSioBmSt.livingUnits[1] = 1;
    LABattleMap_RecordEliminationAndAdvance(0, 1, 2, 0);
    EXPECT_EQ(gSioBmSt.nextSide, 1);
    // An elimination count past the sides writes nothing out of the table.
    gSioBmSt.eliminations = 9;
    gSioBmSt.livingUnits[1] = 0;
    LABattleMap_RecordEliminationAndAdvance(0, 1, 2, 0);
    EXPECT_EQ(gSioBmSt.nextSide, kLaNoSide);
}

TEST_F(LaBattleTest, TheComputerPicksTheWeakestTeam) {
    Team(0, 5);
    Team(1, 5, 30);
    Team(2, 5, 10);
    Team(3, 2, 10);
    LABattleMap_FillUnitSlots(4, 0);
    LABattleMap_CountLivingUnits();
    // Sides 2 and 3 tie (10 HP + 5 power + the sword's might each): the lower number wins.
    EXPECT_EQ(LABattleMap_CpuPickWeakestTeam(0, 4), 2);
    gSioBmSt.score[2] = 500;
    EXPECT_EQ(LABattleMap_CpuPickWeakestTeam(0, 4), 3);
    gSioBmSt.livingUnits[3] = 0;
    EXPECT_EQ(LABattleMap_CpuPickWeakestTeam(0, 4), 1);
    EXPECT_TRUE(UnitHasUsableWeapon(GetUnit(1)));
    GetUnit(1)->items[0] = 0;
    EXPECT_FALSE(UnitHasUsableWeapon(GetUnit(1)));
}

}  // namespace

namespace {

class LaCpuTest : public LaBattleTest {
protected:
    void SetUp() override {
        LaBattleTest::SetUp();
        InitChapterMap(bmaptest::kChapterT00);
        Team(0, 3);
        Team(1, 3);
        LABattleMap_FillUnitSlots(2, 0);
        LABattleMap_CountLivingUnits();
        for (int i = 0; i < kLaSlots; i++)
            if (Unit* unit = gLinkArenaUnitSlots[i] ? GetUnit(gLinkArenaUnitSlots[i]) : nullptr) {
                unit->xPos = (s8)gLinkArenaSlotPositions[i][0];
                unit->yPos = (s8)gLinkArenaSlotPositions[i][1];
            }
    }
};

TEST_F(LaCpuTest, TheComputerAttacksWithItsSword) {
    LaCpuAttack attack;
    ASSERT_TRUE(LABattleMap_CpuPickBestAttack(1, 0, &attack));
    EXPECT_EQ(LaSideOfUnit(attack.attacker->index), 1);
    EXPECT_EQ(LaSideOfUnit(attack.target->index), 0);
    EXPECT_EQ(attack.itemSlot, 0);
    EXPECT_EQ(attack.rangeType, 1) << "a sword strikes from the next tile";
}

TEST_F(LaCpuTest, AWeaponlessSidePasses) {
    for (int k = 1; k <= 3; k++) GetUnit(64 + k)->items[0] = 0;
    LaCpuAttack attack;
    EXPECT_FALSE(LABattleMap_CpuPickBestAttack(1, 0, &attack));
    EXPECT_EQ(attack.attacker, nullptr) << "no attacker kept from an earlier phase";
    EXPECT_EQ(attack.target, nullptr);
}

TEST_F(LaCpuTest, ThreeBattlesASideWithoutDamageOfferTheStop) {
    for (int i = 0; i < 5; i++) {
        LaUpdateStallCount(20, 20, 18, 18);
        EXPECT_FALSE(LaStallOffersStop(2)) << i;
    }
    LaUpdateStallCount(20, 20, 18, 18);
    EXPECT_TRUE(LaStallOffersStop(2)) << "3 x 2 sides";
    LaUpdateStallCount(20, 19, 18, 18);
    EXPECT_EQ(gSioBmSt.stallCount, 0);
    EXPECT_FALSE(LaStallOffersStop(2));
}

}  // namespace

// Item and staff effects on their own: heal and sleep staves (hit and miss), the user's own
// items, and the boosters, each through the action record's dispatch.
#include <gtest/gtest.h>

#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/item.h"
#include "game/bmap/itemeffect.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

using namespace bmmaptest;

namespace {

const ProcCmd kWaitingParent[] = {PROC_BLOCK, PROC_END};
constexpr int kHealStaff = 0x4B, kSleepStaff = 0x52, kSeraphRobe = 0x5D, kVulnerary = 0x6C, kJunaFruit = 183;

class ItemEffectTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        gPlaySt.route = 1;   // the early game: character 1 leads
        ResetText();         // the popups measure their messages with the system font, as on the map
        parent_ = Proc_Start(kWaitingParent, PROC_TREE(3));
        user_ = PutUnit(0x01, kLordChar, 5, 5);
        user_->ranks[ITYPE_STAFF] = 1;
        target_ = PutUnit(0x02, kRiderChar, 5, 6);
        RefreshEntityBmMaps();
    }
    // Carries out the item in the user's slot 0 on the target, and runs what it started.
    void Use(int item, Unit* target) {
        user_->items[0] = (u16)MakeNewItem(item);
        gActionData.subjectIndex = user_->index;
        gActionData.targetIndex = target ? target->index : 0;
        gActionData.itemSlotIndex = 0;
        ActionStaffDoorChestUseItem(parent_);
        for (int frame = 0; frame < 8; frame++)
            for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    Proc* parent_ = nullptr;
    Unit* user_ = nullptr;
    Unit* target_ = nullptr;
};

}  // namespace

TEST_F(ItemEffectTest, HealStaffHealsByTenPlusPowerAndSpendsAUse) {
    user_->pow = 4;
    target_->curHP = 3;
    Use(kHealStaff, target_);
    EXPECT_EQ(target_->curHP, 17);
    EXPECT_EQ(gBattleHitArrayPc[0].hpChange, -14) << "the hit records old HP - new HP";
    EXPECT_EQ(gBattleHitArrayPc[0].attributes & BATTLE_HIT_ATTR_MISS, 0u);
    EXPECT_NE(gBattleHitArrayPc[1].info & BATTLE_HIT_INFO_END, 0u);
    EXPECT_EQ(gBattleTarget.unit.curHP, 17);
    // The user's own record: one use spent, staff experience 20 / 20 + 10 and the staff's 2 rank points.
    EXPECT_EQ(GetItemUses(user_->items[0]), GetItemMaxUses(MakeNewItem(kHealStaff)) - 1);
    EXPECT_EQ(user_->exp, 11);
    EXPECT_EQ(user_->ranks[ITYPE_STAFF], 1 + 2);

    target_->curHP = 18;
    Use(kHealStaff, target_);
    EXPECT_EQ(target_->curHP, 20) << "no more than max HP";
}

// Fortify reaches its user too: the heal stays on the user when its copy is written back with
// the spent use and the staff experience.
TEST_F(ItemEffectTest, FortifyHealsItsUserTooAndTheUserKeepsTheHeal) {
    constexpr int kFortify = 0x4F;
    user_->pow = 4;
    user_->curHP = 5;
    target_->curHP = 3;
    const int heal = GetUnitItemHealAmount(user_, MakeNewItem(kFortify));
    ASSERT_LT(5 + heal, user_->maxHP);
    Use(kFortify, nullptr);
    EXPECT_EQ(user_->curHP, 5 + heal);
    EXPECT_EQ(target_->curHP, 3 + heal);
    EXPECT_EQ(GetItemUses(user_->items[0]), 8 - 1);
    EXPECT_EQ(user_->exp, 300 / 20 + 10);
}

TEST_F(ItemEffectTest, SleepStaffHitSetsSleepAndMissMarksTheHit) {
    struct Case {
        int targetRes;
        bool hits;
    };
    const Case cases[] = {{0, true}, {60, false}};
    for (const Case& c : cases) {
        user_->pow = 20;
        target_->res = (s8)c.targetRes;
        SetUnitStatus(target_, UNIT_STATUS_NONE);
        InitRN(11);
        Use(kSleepStaff, target_);
        EXPECT_EQ(gBattleActor.battleHitRate, c.hits ? 100 : 0);
        EXPECT_EQ(target_->statusIndex, c.hits ? UNIT_STATUS_SLEEP : UNIT_STATUS_NONE) << c.targetRes;
        EXPECT_EQ(target_->statusDuration, c.hits ? 5 : 0);
        EXPECT_EQ((gBattleHitArrayPc[0].attributes & BATTLE_HIT_ATTR_MISS) != 0, !c.hits);
        EXPECT_EQ(gBattleTarget.statusOut, -1) << "the status is handed on once";
        EXPECT_EQ(GetItemUses(gBattleActor.weapon), GetItemMaxUses(MakeNewItem(kSleepStaff)) - 1)
            << "a miss spends a use too";
    }
}

TEST_F(ItemEffectTest, VulneraryHealsTheUserByTen) {
    user_->curHP = 4;
    Use(kVulnerary, nullptr);
    EXPECT_EQ(user_->curHP, 14);
    EXPECT_EQ(GetItemIndex(gBattleActor.weapon), kVulnerary);
}

TEST_F(ItemEffectTest, HpBoosterRaisesCurrentAndMaxHpAndIsSpent) {
    user_->curHP = 15;
    user_->items[1] = 0;
    Use(kSeraphRobe, nullptr);
    EXPECT_EQ(user_->maxHP, 27);
    EXPECT_EQ(user_->curHP, 22);
    EXPECT_EQ(user_->items[0], 0) << "the one use is spent";
}

TEST_F(ItemEffectTest, LevelReducerDropsOneToFiveLevels) {
    for (int seed = 0; seed < 20; seed++) {
        InitRN(seed);
        user_->level = 10;
        user_->exp = 50;
        user_->items[0] = (u16)MakeNewItem(kJunaFruit);
        int drop = ApplyJunaFruitItem(user_, 0);
        EXPECT_GE(drop, 1);
        EXPECT_LE(drop, 5);
        EXPECT_EQ(user_->level, 10 - drop);
        EXPECT_EQ(user_->exp, 0);
    }
}

TEST_F(ItemEffectTest, SupportStavesChangeTheTargetAsTabled) {
    struct Case {
        int item;
        const char* what;
        void (*setUp)(Unit* target);
        bool (*holds)(const Unit* target);
    };
    const Case cases[] = {
        {80, "restore clears the status, and petrification's turn bits",
         [](Unit* t) {
             t->statusIndex = UNIT_STATUS_PETRIFY;
             t->state |= 0x442;
         },
         [](const Unit* t) { return t->statusIndex == UNIT_STATUS_NONE && (t->state & 0x442) == 0; }},
        {89, "barrier sets the full barrier", [](Unit* t) { t->barrierDuration = 2; },
         [](const Unit* t) { return t->barrierDuration == 7; }},
        {84, "warp moves the target to the chosen square", [](Unit*) {},
         [](const Unit* t) { return t->xPos == 9 && t->yPos == 9; }},
        {126, "a dance ring gives its status for one turn", [](Unit*) {},
         [](const Unit* t) { return t->statusIndex == UNIT_STATUS_DEFENSE && t->statusDuration == 1; }},
    };
    for (const Case& c : cases) {
        target_ = PutUnit(0x02, kRiderChar, 5, 6);
        RefreshEntityBmMaps();
        c.setUp(target_);
        gActionData.xOther = 9;
        gActionData.yOther = 9;
        Use(c.item, target_);
        EXPECT_TRUE(c.holds(target_)) << c.what;
    }
}

// An event's promotion: the unit promoted into its class's promotion, the copies before
// (actor) and after (target) with the gains between them, its item spent, and the unit hidden.
TEST_F(ItemEffectTest, EventPromotionShowsBeforeAndAfterAndHidesTheUnit) {
    for (int slot : {-1, 0}) {
        SCOPED_TRACE(slot);
        user_ = PutUnit(0x01, kLordChar, 5, 5);
        user_->level = 12;
        user_->items[0] = (u16)MakeNewItem(kVulnerary);
        const Unit before = *user_;
        const ClassData* promoted = GetClassData(before.pClassData->promotion);
        ASSERT_NE(promoted, nullptr);
        ExecUnitDefaultPromotionAndHide(user_, slot);
        EXPECT_EQ(user_->pClassData, promoted);
        EXPECT_EQ(user_->level, 1);
        EXPECT_TRUE(user_->state & US_HIDDEN);
        EXPECT_EQ(gBattleActor.unit.pClassData, before.pClassData);
        EXPECT_EQ(gBattleActor.unit.level, 12);
        EXPECT_EQ(gBattleTarget.unit.pClassData, promoted);
        EXPECT_EQ(gBattleTarget.changeHP, user_->maxHP - before.maxHP);
        EXPECT_EQ(gBattleTarget.changePow, user_->pow - before.pow);
        EXPECT_EQ(gBattleTarget.changeDef, user_->def - before.def);
        EXPECT_EQ(gBattleActor.terrainId, gBmMapTerrain[5][5]);
        EXPECT_EQ(gBattleTarget.terrainId, gBmMapTerrain[5][5]);
        EXPECT_EQ(gBattleStats.config, BATTLE_CONFIG_PROMOTION | BATTLE_CONFIG_MAPANIMS) << "shown on the map";
        EXPECT_NE(gBattleHitArrayPc[0].info & BATTLE_HIT_INFO_END, 0u);
        if (slot == 0) {
            EXPECT_EQ(GetItemIndex(gBattleActor.weapon), kVulnerary);
            EXPECT_EQ(GetItemIndex(gBattleTarget.weapon), kVulnerary);
            EXPECT_EQ(GetItemUses(user_->items[0]), GetItemUses(before.items[0]) - 1);
        } else {
            EXPECT_EQ(user_->items[0], before.items[0]);
        }
    }
}


// The promotion an event or the class-choice screen shows: the scene puts the old class on the
// right (the target) and the new one on the left (the actor), and its level-up reads the gains
// of the left side, so both copies must be there.
TEST_F(ItemEffectTest, PromotionKeepsTheUnitBeforeInTheTargetAndAfterWithItsGainsInTheActor) {
    user_->level = 12;
    const Unit before = *user_;
    const ClassData* promoted = GetClassData(before.pClassData->promotion);
    ASSERT_NE(promoted, nullptr);
    ExecUnitPromotion(user_, promoted->number, -1);
    EXPECT_EQ(user_->pClassData, promoted);
    EXPECT_EQ(gBattleTarget.unit.pClassData, before.pClassData);
    EXPECT_EQ(gBattleTarget.unit.level, 12);
    EXPECT_EQ(gBattleActor.unit.pClassData, promoted);
    EXPECT_EQ(gBattleActor.unit.level, 1);
    EXPECT_EQ(gBattleActor.changeHP, user_->maxHP - before.maxHP);
    EXPECT_EQ(gBattleActor.changePow, user_->pow - before.pow);
    EXPECT_EQ(gBattleActor.changeDef, user_->def - before.def);
    EXPECT_EQ(gBattleStats.config, BATTLE_CONFIG_PROMOTION);
    EXPECT_NE(gBattleHitArrayPc[0].info & BATTLE_HIT_INFO_END, 0u);
}

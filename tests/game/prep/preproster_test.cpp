// The preparation roster's rules on the unit table: who is in the roster, who stays deployed,
// the reorder before preparations, the link-arena team pool and the combined item list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/event/evcmd_unit.h"
#include "game/prep/preproster.h"
#include "port/hlv_globals.h"

namespace {

enum : int { kLord = 1, kRiderChar = 2, kPick = 3, kSwordfighter = 0x01, kRider = 0x05 };
enum : int { kIronSword = 0x01, kIronLance = 0x14, kIronAxe = 0x1F };

// The id sits in the low byte and the uses in the byte above, so among words of one id the fewer
// uses make the smaller number: 12 uses of item 0x01 are 0x0C01, 30 uses 0x1E01.
int Item(int id, int uses) { return id | uses << 8; }

class PrepRosterTest : public testing::Test {
protected:
    void SetUp() override {
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        // Bit 0 of gGMData[0] changes the answer about saving, so one left set by an earlier case
        // would make the refused chapters pass.
        std::memset(gGMData, 0, sizeof(gGMData));
        ClearSupplyItems();
        // A copy in the fixture takes the extra attribute, so the shared character table stays as
        // it was. Put looks records up in that table, so a case that wants this one has to point
        // the unit at it afterwards.
        supply_ = *GetCharacterData(kPick);
        supply_.attributes |= kPrepSupplyAttribute;
    }
    // The unit table outlives the fixture, and a unit may still point at supply_, a member of it.
    // The table is reset before that member goes away.
    void TearDown() override { InitUnits(); }

    // Blue unit `index` of character `charId` with a state and items.
    Unit* Put(int index, int charId, u32 state = 0, std::vector<int> items = {}) {
        // Writes straight into the table slot. Just the item slots covered by the list are
        // written, five at the most, so a second Put on the same index without items keeps the old
        // ones.
        Unit* unit = GetUnit(index);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(kSwordfighter);
        unit->state = state;
        unit->maxHP = unit->curHP = 20;
        for (size_t i = 0; i < items.size() && i < 5; i++) unit->items[i] = (u16)items[i];
        return unit;
    }
    // Reads the list that MakePrepUnitList built, so that has to run first. The mask drops the
    // high bits of the unit's index, which leaves the number that was given to Put.
    std::vector<int> RosterIndices() {
        std::vector<int> out;
        for (int i = 0; i < PrepGetUnitAmount(); i++) out.push_back(GetUnitFromPrepList(i)->index & 0x3F);
        return out;
    }
    CharacterData supply_;
};

TEST_F(PrepRosterTest, RosterLeavesOutTheDeadTheAbsentAndTheSupplyUnit) {
    Put(1, kLord);
    Put(2, kRiderChar, US_DEAD);
    Put(3, kRiderChar, US_BIT16);
    Unit* supply = Put(4, kPick, US_GROWTH_BOOST | US_HIDDEN);
    supply->pCharacterData = &supply_;
    // A unit that merely stays behind still belongs to the roster, unlike the dead one and the one
    // with US_BIT16.
    Put(5, kPick, US_NOT_DEPLOYED);
    MakePrepUnitList();
    EXPECT_EQ(RosterIndices(), (std::vector<int>{1, 5}));
    EXPECT_EQ(supply->state, US_NOT_DEPLOYED) << "every other bit of the supply unit cleared";
    // The answer is a position in the list, not a unit index: units 4 and 5 are both character 3,
    // unit 4 is left out, and unit 5 comes second, at position 1.
    EXPECT_EQ(UnitGetIndexInPrepList(kPick), 1);
    // The first unit's position is 0 too, so a result of 0 alone does not tell an absent character
    // from the first one.
    EXPECT_EQ(UnitGetIndexInPrepList(0x68), 0) << "absent: 0";
}

TEST_F(PrepRosterTest, AutoCapKeepsTheFirstUnitsUpToTheLimitAndLowersItToTheRoster) {
    const struct { int roster, limit, deployed, limitAfter; } cases[] = {
        {12, 10, 10, 10}, {13, 10, 10, 10}, {4, 8, 4, 4}, {0, 5, 0, 0},
    };
    for (auto c : cases) {
        // Run again by hand for each row, because the cases share one test: without it the 13
        // units of the second row would still stand in the table when the third expects 4.
        SetUp();
        for (int i = 1; i <= c.roster; i++) Put(i, kLord, US_GROWTH_BOOST);
        MakePrepUnitList();
        // The two 99s match no expected value, so a count that was never written shows up. The
        // limit is read and written through the same pointer: 8 goes in, and with a roster of 4 it
        // comes back as 4.
        u8 rosterSize = 99, deployed = 99, limit = (u8)c.limit;
        PrepAutoCapDeployUnits({&rosterSize, &deployed, &limit});
        EXPECT_EQ(rosterSize, c.roster);
        EXPECT_EQ(deployed, c.deployed);
        EXPECT_EQ(limit, c.limitAfter) << c.roster << " units, limit " << c.limit;
        // Past the limit the whole state is replaced, not just one bit added: with 12 units and a
        // limit of 10, units 11 and 12 lose US_GROWTH_BOOST and are left with US_NOT_DEPLOYED
        // alone.
        for (int i = 1; i <= c.roster; i++) {
            if (i <= c.limit) EXPECT_EQ(GetUnit(i)->state, US_GROWTH_BOOST) << "unit " << i << " keeps its bits";
            else EXPECT_EQ(GetUnit(i)->state, US_NOT_DEPLOYED) << "unit " << i << " past the limit";
        }
    }
}

TEST_F(PrepRosterTest, DeployedCountStopsAtTheChaptersLimitAndMarksTheRest) {
    int limit = GetChapterAllyUnitCount();
    ASSERT_GT(limit, 0);
    // Two units more than the limit, so that there are some to leave behind.
    for (int i = 1; i <= limit + 2; i++) Put(i, kRiderChar, US_GROWTH_BOOST);
    MakePrepUnitList();
    // This call does more than count: it also sets US_NOT_DEPLOYED on units past the limit, which
    // the next check relies on.
    EXPECT_EQ(PrepGetDeployedUnitAmt(), limit);
    EXPECT_EQ(GetUnit(limit + 1)->state, US_GROWTH_BOOST | US_NOT_DEPLOYED) << "the bit is added, others kept";
    InitUnits();
    // The list is built again after the table is emptied, so the count runs on an empty roster.
    MakePrepUnitList();
    EXPECT_EQ(PrepGetDeployedUnitAmt(), 0);
}

TEST_F(PrepRosterTest, SortPutsTheForcedUnitFirstAndDeploysTheFirstOnes) {
    // The test chapter (0) forces character 1.
    int limit = GetChapterAllyUnitCount();
    // The flag is set here so that the later check can see the sort take it off again.
    Put(1, kRiderChar, kPrepFixedUnit);
    Put(2, kPick, US_DEAD);
    Put(3, kLord, US_NOT_DEPLOYED);
    // With units 1 and 3 this makes limit + 2 living units, so two of them have to stay behind
    // after the sort.
    for (int i = 4; i < 4 + limit; i++) Put(i, kPick);
    EXPECT_EQ(CalcForceDeployedUnitCounts(), 1);
    SortPlayerUnitsForPrepScreen();
    // The forced lord moves from slot 3 to slot 1 although he was marked as not deployed, and the
    // two units that stood before him move down by one.
    EXPECT_EQ(UNIT_CHAR_ID(GetUnit(1)), kLord);
    EXPECT_EQ(UNIT_CHAR_ID(GetUnit(2)), kRiderChar);
    EXPECT_EQ(UNIT_CHAR_ID(GetUnit(3)), kPick);
    EXPECT_TRUE(GetUnit(3)->state & US_DEAD) << "a unit outside the roster keeps its place after the others";
    EXPECT_EQ(GetUnit(2)->state & kPrepFixedUnit, 0u);
    // Counts the living units passed so far; the dead one uses up no place. With a limit of 5,
    // slots 1, 2, 4, 5 and 6 are deployed and slots 7 and 8 are not.
    int deployed = 0;
    for (int i = 1; i <= 3 + limit; i++) {
        Unit* unit = GetUnit(i);
        if (unit->state & US_DEAD) continue;
        bool shouldDeploy = deployed < limit;
        EXPECT_EQ((unit->state & US_NOT_DEPLOYED) == 0, shouldDeploy) << "unit " << i;
        deployed++;
    }
    EXPECT_FALSE(GetUnit(1)->state & US_NOT_DEPLOYED) << "the forced unit is deployed";
}

TEST_F(PrepRosterTest, ReorderPutsTheUnitsThereFirst) {
    Put(1, kLord, US_NOT_DEPLOYED);
    Put(2, kRiderChar);
    Put(3, kPick, US_DEAD);
    Put(4, kPick);
    ReorderPlayerUnitsBasedOnDeployment();
    std::vector<int> chars;
    for (int i = 1; i <= 4; i++) chars.push_back(UNIT_CHAR_ID(GetUnit(i)));
    // Units 2 and 4 are present and come first in their old order, then the lord who stays behind,
    // then the dead unit. Character 3 appears twice, so the next check uses the dead bit to tell
    // which one is last.
    EXPECT_EQ(chars, (std::vector<int>{kRiderChar, kPick, kLord, kPick}));
    EXPECT_TRUE(GetUnit(4)->state & US_DEAD);
}

TEST_F(PrepRosterTest, LinkArenaPool) {
    ResetSioPidPool();
    // Six ids for five places: the sixth, 10, is dropped and the first five stay.
    for (int id : {5, 6, 7, 8, 9, 10}) RegisterSioPid(id);
    EXPECT_EQ(std::vector<u8>(gSioPidPool, gSioPidPool + 5), (std::vector<u8>{5, 6, 7, 8, 9}));
    RemoveSioPid(42);
    EXPECT_EQ(std::vector<u8>(gSioPidPool, gSioPidPool + 5), (std::vector<u8>{5, 6, 7, 8, 9}));
    // The ids after the removed one move up and a 0 fills the last place, so the pool has no gaps.
    // Removing 42, which is not in it, changed nothing.
    RemoveSioPid(6);
    EXPECT_EQ(std::vector<u8>(gSioPidPool, gSioPidPool + 5), (std::vector<u8>{5, 7, 8, 9, 0}));
    Unit* lord = Put(1, kLord, 0, {kIronSword});
    EXPECT_TRUE(CheckValidLinkArenaItemSwap(lord, 0, lord, 0));
    EXPECT_TRUE(CanGiveAwayLinkArenaItem(lord, 0)) << "outside the link arena";
}

TEST_F(PrepRosterTest, LinkArenaItemRemoval) {
    // Plain ids without uses. 129 and 204 are taken out, and the two weapons close up to slots 0
    // and 1 in their old order.
    Unit* u = Put(1, kLord, 0, {129, kIronSword, 204, kIronLance});
    RemoveSomeUnitItems();
    EXPECT_TRUE(u->state & US_NOT_DEPLOYED);
    EXPECT_EQ(u->items[0], kIronSword);
    EXPECT_EQ(u->items[1], kIronLance);
    EXPECT_EQ(u->items[2], 0);
}

// ---- The item list ----

TEST_F(PrepRosterTest, PageSortOrdersByItemThenUsesAndLeavesTheRestInOrder) {
    Put(1, kLord, 0, {Item(kIronLance, 30), Item(kIronSword, 30), Item(kIronSword, 12), Item(kIronAxe, 5)});
    Put(2, kRiderChar, US_DEAD, {Item(kIronSword, 1)});
    AddItemToConvoy(Item(kIronSword, 20));
    SomethingPrepListRelated(nullptr, GetPrepPageForItem(kIronSword), PREP_ITEMS_UNITS | PREP_ITEMS_CONVOY);
    // Four items of the lord and one from the convoy.
    ASSERT_EQ(gPrepItemListCount, 5) << "the dead unit's items left out";
    // Counts the entries of the chosen page, here the three swords. They are moved to the front of
    // the list; the lance and the axe follow but do not count.
    ASSERT_EQ(gPrepItemListPageCount, 3);
    std::vector<int> items;
    for (int i = 0; i < gPrepItemListCount; i++) items.push_back(gPrepScreenItemList[i].item);
    EXPECT_EQ(items, (std::vector<int>{Item(kIronSword, 12), Item(kIronSword, 20), Item(kIronSword, 30),
                                       Item(kIronLance, 30), Item(kIronAxe, 5)}));
    // The convoy's sword has 20 uses and so lands between those with 12 and 30. Its slot is its
    // place in the convoy, not in the sorted list.
    EXPECT_EQ(gPrepScreenItemList[1].owner, 0) << "the convoy's entry";
    EXPECT_EQ(gPrepScreenItemList[1].slot, 0);

    // A page with none of them: count 0, the gathering order kept.
    SomethingPrepListRelated(nullptr, 7, PREP_ITEMS_UNITS | PREP_ITEMS_CONVOY);
    // The gathering order is the unit's slots first, then the convoy, which is why the sword with
    // 20 uses ends the list.
    EXPECT_EQ(gPrepItemListPageCount, 0);
    items.clear();
    for (int i = 0; i < gPrepItemListCount; i++) items.push_back(gPrepScreenItemList[i].item);
    EXPECT_EQ(items, (std::vector<int>{Item(kIronLance, 30), Item(kIronSword, 30), Item(kIronSword, 12),
                                       Item(kIronAxe, 5), Item(kIronSword, 20)}));
}

TEST_F(PrepRosterTest, PageSortOfEveryCountUpToSixteen) {
    for (int count = 0; count <= 16; count++) {
        gPrepItemListCount = 0;
        // The list is filled directly, so the entry count must be right before the sort. The
        // formula gives distinct uses out of order, starting 4, 11, 1, 8, and the sizes 0 and 1
        // are covered as well.
        for (int i = 0; i < count; i++)
            gPrepScreenItemList[gPrepItemListCount++] = {1, 0, (u16)Item(kIronSword, (i * 7 + 3) % 17 + 1)};
        SortPrepItemListForPage(0);
        ASSERT_EQ(gPrepItemListPageCount, count);
        for (int i = 1; i < count; i++)
            EXPECT_LE(gPrepScreenItemList[i - 1].item, gPrepScreenItemList[i].item) << count << " entries, at " << i;
    }
}

TEST_F(PrepRosterTest, AFullListKeepsEveryConvoyItem) {
    for (int i = 1; i <= 62; i++)
        Put(i, kLord, 0, {Item(kIronSword, 1), Item(kIronSword, 2), Item(kIronSword, 3), Item(kIronLance, 4), Item(kIronAxe, 5)});
    for (int i = 0; i < kConvoyItemCount; i++) AddItemToConvoy(Item(kIronLance, 1 + i % 40));
    SomethingPrepListRelated(nullptr, 0, PREP_ITEMS_UNITS | PREP_ITEMS_CONVOY);
    // 310 entries from the units and 100 from the convoy, 410 in all.
    EXPECT_EQ(gPrepItemListCount, 62 * 5 + 100);
    ApplyPrepItemListToConvoy();
    // Writing the list back must pick out the convoy's entries: the 310 that belong to units may
    // neither be added nor push any of the 100 out.
    EXPECT_EQ(GetConvoyItemCount(), kConvoyItemCount);
}

TEST_F(PrepRosterTest, SavingFromPreparations) {
    // Both edges of the refused range, 36 to 55, each with its neighbour outside.
    const struct { int chapter; bool save; } cases[] = {{35, true}, {36, false}, {55, false}, {56, true}};
    for (auto c : cases) {
        gPlaySt.chapterIndex = (u8)c.chapter;
        EXPECT_EQ(CanPrepScreenSave() != 0, c.save) << c.chapter;
    }
    gGMData[0] |= 1;
    // Chapter 40 lies inside the refused range, so it is the bit set above that allows the save.
    gPlaySt.chapterIndex = 40;
    EXPECT_TRUE(CanPrepScreenSave()) << "always on the world map";
    gPlaySt.chapterIndex = 125;
    EXPECT_FALSE(CanPrepScreenCheckMap());
}

}  // namespace

// ---- The chapter record's goal text and preparation number ----
#include "game/engine/gamectrl.h"
#include "game/prep/prepmenu.h"

namespace {

TEST(PrepChapterRecord, GoalTextAndPreparationNumberOfTheTestChapters) {
    // Chapter 4 of the test campaign: goal message 0x5F0, number 11; chapter 0 neither.
    EXPECT_EQ(GetChapterGoalMsgId(4), 0x5F0);
    // In the banner tests the number 11 shows as the digit 5 with an X.
    EXPECT_EQ(GetChapterPrepNumber(4), 11);
    EXPECT_EQ(GetChapterGoalMsgId(0), 0);
    EXPECT_EQ(GetChapterPrepNumber(0), 0);
}

}  // namespace

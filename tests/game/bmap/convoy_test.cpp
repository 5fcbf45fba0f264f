/*
 * Exercises the convoy, an array of 100 item words in which 0 means an empty slot, along with the
 * party gold and the chapter rules that open or close both. The fixture empties the convoy and
 * sets chapter 2 before each test, so a test fills only the slots it needs, either through
 * AddItemToConvoy or by writing the array directly when it wants gaps.
 */
#include <gtest/gtest.h>

#include "game/bmap/convoy.h"
#include "game/engine/gamectrl.h"
#include "game/worldmap/gmap.h"
#include "tests/game/bmap/item_fixture.h"

namespace {

using namespace itemtest;

class Convoy : public ItemTablesTest {};

TEST_F(Convoy, TheHundredthItemFitsAndTheNextOverflows) {
    // Each add returns the slot it used, so 99 swords take slots 0 to 98 and one place is left.
    for (int i = 0; i < kConvoyItemCount - 1; i++) ASSERT_EQ(AddItemToConvoy(MakeNewItem(kIronSword)), i);
    EXPECT_EQ(AddItemToConvoy(MakeNewItem(kVulnerary)), 99);
    EXPECT_EQ(gBmSt.convoyOverflowItem, 0);
    EXPECT_EQ(GetConvoyItemCount(), 100);

    const int lance = MakeNewItem(kIronLance);
    // A full convoy answers -1 and parks the item in the overflow word; the slot search below
    // shows that it replaced nothing.
    EXPECT_EQ(AddItemToConvoy(lance), -1);
    EXPECT_EQ(gBmSt.convoyOverflowItem, lance);
    EXPECT_EQ(GetConvoyItemSlot(kIronLance), -1);

    // Room again: the item goes in and the overflow word is cleared.
    RemoveItemFromConvoy(10);
    // The slot is 99 and not 10, because removal moved the later items down and opened the gap at
    // the end.
    EXPECT_EQ(AddItemToConvoy(lance), 99);
    EXPECT_EQ(gBmSt.convoyOverflowItem, 0);
}

TEST_F(Convoy, RemovalPacksTheRestInOrder) {
    // Whatever another screen left in the scratch buffer must not come into the convoy.
    std::memset(gGenericBuffer, 0x5A, 400);
    AddItemToConvoy(MakeNewItem(kIronSword));
    AddItemToConvoy(MakeNewItem(kIronLance));
    AddItemToConvoy(MakeNewItem(kVulnerary));
    RemoveItemFromConvoy(0);
    EXPECT_EQ(gConvoyItemArray[0], MakeNewItem(kIronLance));
    EXPECT_EQ(gConvoyItemArray[1], MakeNewItem(kVulnerary));
    // Checks to the very end, since a stale byte copied from the scratch buffer could show up in
    // any slot behind the two items.
    for (int i = 2; i < kConvoyItemCount; i++) ASSERT_EQ(gConvoyItemArray[i], 0) << i;
    EXPECT_EQ(GetConvoyItemCount(), 2);
}

TEST_F(Convoy, ShrinkKeepsAFullConvoyWhole) {
    // Gives each sword a different number of uses, 1 to 100, so a lost, moved or doubled entry is
    // noticed.
    for (int i = 0; i < kConvoyItemCount; i++) gConvoyItemArray[i] = (u16)(kIronSword | (i + 1) << 8);
    ShrinkConvoyItemList();
    for (int i = 0; i < kConvoyItemCount; i++) ASSERT_EQ(gConvoyItemArray[i], kIronSword | (i + 1) << 8) << i;
}

TEST_F(Convoy, CountAndSlotsAcrossGaps) {
    gConvoyItemArray[3] = (u16)MakeNewItem(kIronSword);
    gConvoyItemArray[97] = kIronLance | 2 << 8;
    EXPECT_EQ(GetConvoyItemCount(), 2);
    EXPECT_EQ(GetConvoyItemSlot(MakeNewItem(kIronLance)), 97);  // by id, whatever the uses
    EXPECT_EQ(GetConvoyItemSlot(kIronSword), 3);
    EXPECT_EQ(GetConvoyItemSlot(kVulnerary), -1);
    ClearSupplyItems();
    EXPECT_EQ(GetConvoyItemCount(), 0);
    EXPECT_EQ(GetConvoyItemArray(), gConvoyItemArray);
}

TEST_F(Convoy, GoldIsCappedAndAbsentInChapterFive) {
    SetPartyGoldAmount(1000000);
    EXPECT_EQ(gPlaySt.partyGold, 999999);
    SetPartyGoldAmount(999999);
    EXPECT_EQ(gPlaySt.partyGold, 999999);
    SetPartyGoldAmount(999000);
    // 999000 + 5000 passes the limit, so the capped sum is returned.
    EXPECT_EQ(AddPartyGoldAmount(5000), 999999);
    EXPECT_EQ(gPlaySt.partyGold, 999999);
    SetPartyGoldAmount(100);
    EXPECT_EQ(AddPartyGoldAmount(-300), -200);  // callers check before paying
    SetPartyGoldAmount(500);
    EXPECT_EQ(GetPartyGoldAmount(), 500);
    gPlaySt.chapterIndex = 5;
    // Chapter 5 only hides the gold: the getter reads 0 while the stored 500 stays for later
    // chapters.
    EXPECT_EQ(GetPartyGoldAmount(), 0);
    EXPECT_EQ(gPlaySt.partyGold, 500);
}

TEST_F(Convoy, AccessByChapter) {
    struct Case { int chapter, access; };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 1}, Case{5, 0}, Case{6, 1}, Case{56, 0}}) {
        gPlaySt.chapterIndex = (u8)c.chapter;
        EXPECT_EQ(HasConvoyAccess(), c.access) << c.chapter;
    }
    // On the world map the next node's chapter decides, not the last chapter played
    // (with no world map built, there is no node: chapter 0).
    gPlaySt.chapterIndex = 2;
    // Chapter 2 alone would give access, so a result of 0 proves that the chapter index is ignored
    // while this bit is set. The fixture does not reset this word, so the bit is cleared again
    // below.
    gGMData[0] |= 1;
    const int next = GetNextUnclearedChapter();
    EXPECT_EQ(HasConvoyAccess(), next != 0 && next != 1 && next != 56) << next;
    gGMData[0] &= ~1u;
}

TEST_F(Convoy, MerchantByteOfTheChapterRecord) {
    gPlaySt.chapterIndex = 3;
    u8* record = reinterpret_cast<u8*>(&gChapterDataTable[3]);
    // 0xFF means no merchant, while 0 already counts as one.
    record[130] = 0xFF;
    EXPECT_FALSE(ChapterHasMerchant());
    record[130] = 0;
    EXPECT_TRUE(ChapterHasMerchant());
}

TEST_F(Convoy, SupplyUnitIsTheFirstBlueUnitWithTheAttribute) {
    EXPECT_EQ(GetSupplyUnit(), nullptr);
    // A local copy carries the attribute, so only units pointed at it are suppliers. The red one
    // must be passed over.
    CharacterData supplier = Character(kPick);
    supplier.attributes |= CA_SUPPLY;
    RedUnit(0x81, kSoldier, kSwordfighter)->pCharacterData = &supplier;
    BlueUnit(2, kLord, kSwordfighter);
    EXPECT_EQ(GetSupplyUnit(), nullptr);
    Unit* carrier = BlueUnit(9, kPick, kThief);
    carrier->pCharacterData = &supplier;
    BlueUnit(20, kPick, kThief)->pCharacterData = &supplier;
    EXPECT_EQ(GetSupplyUnit(), carrier);
    // Through the class as well.
    Class(kSwordfighter).attributes |= CA_SUPPLY;
    // Unit 2 is a swordfighter and now comes before unit 9; array index 1 is its record.
    EXPECT_EQ(GetSupplyUnit(), &gUnitArrayBlue[1]);
}

}  // namespace

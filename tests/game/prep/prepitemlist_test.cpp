/*
 * Drives the item list screen with key presses and checks the list entries, the unit's inventory
 * and the convoy against each other. A test first fills the roster and the convoy, then opens the
 * screen under a parent proc, because the list is built from what is there at that time. The list
 * and its page count are read from globals, the page and the slot cursor from the screen's proc.
 * Taking or swapping an item must show in the inventory and in the convoy together.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/prep/prepitemlist.h"
#include "game/prep/preproster.h"
#include "game/prep/preptrade.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

constexpr int kSword = 0x01, kLance = 0x14, kAxe = 0x1F, kBow = 0x2D, kStaff = 0x4B, kVulnerary = 0x6C;
constexpr int kChapterWithConvoy = 2;

// PROC_BLOCK keeps this proc from reaching PROC_END, so it is still alive as the parent for as
// long as a screen runs under it.
const ProcCmd kParent[] = {PROC_NAME("ListTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

class PrepItemListTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        gPlaySt.chapterIndex = kChapterWithConvoy;
        // Emptied after the base set-up, so the convoy holds just what a test adds and
        // whole-convoy comparisons hold.
        ClearSupplyItems();
    }
    // Every slot is zeroed before the given items go in from slot 0, so nothing set up by Put can
    // remain. The list must not be longer than unit->items.
    Unit* Member(int index, std::vector<int> items, u32 state = 0) {
        Unit* unit = Put(index, index, state);
        for (u16& item : unit->items) item = 0;
        for (size_t i = 0; i < items.size(); i++) unit->items[i] = (u16)MakeNewItem(items[i]);
        return unit;
    }
    // The roster and the convoy must be filled before this call. The 40 frames let the screen get
    // through its opening to the loop that takes keys.
    void Open(Unit* unit) {
        unit_ = unit;
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepItemListScreenProc(unit, parent_);
        Settle(40);
        screen_ = Proc_Find(ProcScr_PrepItemListScreen);
        ASSERT_EQ(GetPrepItemListLoop(screen_), PREP_LIST_LOOP);
    }
    PrepItemListProc* S() { return reinterpret_cast<PrepItemListProc*>(screen_); }
    // Skips empty slots without stopping at them, and keeps the low byte, the item's id; the uses
    // in the high byte are dropped.
    static std::vector<int> Ids(const Unit* unit) {
        std::vector<int> v;
        for (u16 item : unit->items)
            if (item) v.push_back(item & 0xFF);
        return v;
    }
    static std::vector<int> ConvoyIds() {
        std::vector<int> v;
        // Unlike Ids, this stops at the first zero entry, which marks the end of the convoy.
        for (int i = 0; i < kConvoyItemCount && GetConvoyItemArray()[i]; i++) v.push_back(GetConvoyItemArray()[i] & 0xFF);
        return v;
    }
    Unit* unit_ = nullptr;
    Proc* parent_ = nullptr;
    Proc* screen_ = nullptr;
};

TEST_F(PrepItemListTest, OwnAndDeadUnitsItemsAreLeftOut) {
    Unit* self = Member(1, {kSword, kVulnerary});
    Member(2, {kLance});
    Member(3, {kAxe}, 0x4);
    AddItemToConvoy(MakeNewItem(kBow));
    Open(self);
    std::vector<int> ids;
    for (int i = 0; i < gPrepItemListCount; i++) ids.push_back(gPrepScreenItemList[i].item & 0xFF);
    // Of five items, the unit's own sword and vulnerary and the axe of the unit with state 0x4
    // drop out. gPrepItemListCount spans all pages, so the lance and the bow count here although
    // page 0 shows neither.
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), kLance), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), kBow), ids.end());
    EXPECT_EQ(gPrepItemListPageCount, 0) << "no sword on page 0 but the unit's own";
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetPrepItemListLoop(screen_), PREP_LIST_LOOP) << "A on an empty page";
}

TEST_F(PrepItemListTest, AnOwnersItemOpensTheTradeOnThatSlot) {
    Unit* self = Member(1, {kSword});
    Unit* owner = Member(2, {kVulnerary, kLance});
    Open(self);
    Frame(DPAD_RIGHT);
    Settle(10);
    ASSERT_EQ(S()->page, 1);
    ASSERT_EQ(gPrepItemListPageCount, 1);
    Press(A_BUTTON, 30);
    auto* trade = reinterpret_cast<PrepItemTradeProc*>(Proc_Find(ProcScr_PrepItemTradeScreen));
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->units[0], self);
    EXPECT_EQ(trade->units[1], owner);
    // Page 1 lists just the lance, so A acts on it without moving the cursor. The lance lies in
    // the owner's slot 1, hence the right side combined with 1.
    EXPECT_EQ(trade->cursor, kPrepTradeRight | 1) << "on the lance";
    Press(B_BUTTON, 40);
    Settle(40);
    EXPECT_EQ(GetPrepItemListLoop(Proc_Find(ProcScr_PrepItemListScreen)), PREP_LIST_LOOP);
    EXPECT_EQ(S()->page, 1) << "the page is kept";
}

TEST_F(PrepItemListTest, TakingAndSwappingConvoyItems) {
    Unit* self = Member(1, {kStaff});
    AddItemToConvoy(MakeNewItem(kSword));
    // Built by hand to get a worn sword: 12 << 8 with id 1 gives 0x0C01. It is added last but must
    // be listed first.
    AddItemToConvoy(kSword | 12 << 8);
    Open(self);
    ASSERT_EQ(gPrepItemListPageCount, 2);
    EXPECT_EQ(gPrepScreenItemList[0].item >> 8, 12) << "fewer uses first";
    // Swap the 12-use sword with the staff: the staff keeps the sword row.
    Press(A_BUTTON, 2);
    ASSERT_EQ(GetPrepItemListLoop(screen_), PREP_LIST_SLOT);
    EXPECT_EQ(S()->invCursor, 1) << "the first free slot";
    Press(DPAD_UP, 2);
    Press(A_BUTTON, 2);
    EXPECT_EQ(Ids(self), (std::vector<int>{kSword}));
    EXPECT_EQ(gPrepScreenItemList[0].item & 0xFF, kStaff) << "until the list is rebuilt";
    EXPECT_EQ(ConvoyIds(), (std::vector<int>{kStaff, kSword}));
    // Take the other sword into the free slot: its entry goes.
    Press(DPAD_DOWN, 2);
    // The first A opens the slot choice on slot 1, the first free one again after the swap; the
    // second A confirms it. Nothing goes back in exchange, so the convoy shrinks by one.
    Press(A_BUTTON, 2);
    Press(A_BUTTON, 2);
    EXPECT_EQ(Ids(self), (std::vector<int>{kSword, kSword}));
    EXPECT_EQ(ConvoyIds(), (std::vector<int>{kStaff}));
    EXPECT_EQ(gPrepItemListPageCount, 0) << "rebuilt: the staff is on page 4";
}

TEST_F(PrepItemListTest, AFullInventoryStartsOnSlotFour) {
    Unit* self = Member(1, {kLance, kLance, kLance, kLance, kLance});
    AddItemToConvoy(MakeNewItem(kSword));
    Open(self);
    Press(A_BUTTON, 2);
    EXPECT_EQ(S()->invCursor, 4);
    Press(DPAD_DOWN, 2);
    EXPECT_EQ(S()->invCursor, 0) << "wraps, no free slot to reach";
    // With help closed the result is the item count capped at 4: five or four items give 4, none
    // gives 0. With help open it is the last filled slot, so four items give 3.
    EXPECT_EQ(PrepItemListLastSlot(self, 0), 4);
    self->items[4] = 0;
    EXPECT_EQ(PrepItemListLastSlot(self, 0), 4) << "the first free slot";
    EXPECT_EQ(PrepItemListLastSlot(self, 1), 3) << "with help open: the last item";
    self->items[0] = self->items[1] = self->items[2] = self->items[3] = 0;
    EXPECT_EQ(PrepItemListLastSlot(self, 0), 0);
}

}  // namespace

namespace {

TEST_F(PrepItemListTest, AnEntryWhoseOwnerIsGoneIsRefused) {
    Unit* self = Member(1, {kSword});
    Unit* owner = Member(2, {kLance});
    Open(self);
    Frame(DPAD_RIGHT);
    Settle(10);
    // Makes sure the entry is there, so that the refusal below comes from the missing owner and
    // not from an empty page.
    ASSERT_EQ(gPrepItemListPageCount, 1);
    owner->pCharacterData = nullptr;   // the list still names character 2
    Press(A_BUTTON, 30);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemTradeScreen), nullptr);
    EXPECT_EQ(GetPrepItemListLoop(screen_), PREP_LIST_LOOP);
}

}  // namespace

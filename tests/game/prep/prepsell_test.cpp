/*
 * Checks what a unit's items sell for and which ones may be sold, first on the plain functions and
 * then on the sell screen driven by keys. Open fills the unit, starts a parent process with the
 * screen under it and runs frames until the screen waits for a choice. From there the key presses
 * drive the sale, and the results are read from the loop state, the party's gold and the unit's
 * item slots. Whether the screen has closed is found by searching for its process again, since the
 * pointer kept by Open is of no use after that.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/prep/prepsell.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

constexpr int kSword = 0x01, kHeirloom = 0xC0, kPebble = 0xC1, kCrown = 0xC2;
int Item(int id, int uses) { return id | uses << 8; }

// The block keeps the parent alive while the screen runs under it, so its lock count can still be
// read after the screen has closed.
const ProcCmd kParent[] = {PROC_NAME("SellTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

TEST(PrepSellRules, PricesAndWhatSells) {
    struct Case {
        const char* what;
        int item, price;
        bool sells;
    };
    // The price is half the worth of the uses left: 20 x 10 / 2 = 100, while 1 x 1 / 2 rounds down
    // to 0 and cannot be sold. The heirloom shows that price and permission are separate, as it
    // has a price of 250 and is still refused.
    const Case cases[] = {
        {"20 of 40 uses at 10 a use", Item(kSword, 20), 100, true},
        {"a cost of 1 with 1 use: nothing", Item(kPebble, 1), 0, false},
        {"attribute 0x10 whatever its cost", Item(kHeirloom, 1), 250, false},
        {"over 131,071 keeps its price", Item(kCrown, 10), 300000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetItemSellPrice(c.item), c.price) << c.what;
        EXPECT_EQ(CanPrepSellItem(c.item) != 0, c.sells) << c.what;
    }
}

class PrepSellTest : public preptest::PrepScreenTest {
protected:
    void Open(std::initializer_list<int> items) {
        unit_ = Put(1, 1);
        // Empties the slots first, so that the unit holds exactly the items of the case, packed
        // from slot 0.
        for (u16& item : unit_->items) item = 0;
        int slot = 0;
        for (int item : items) unit_->items[slot++] = (u16)item;
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartWorldMapSellScreen(unit_, parent_);
        Settle(40);
        screen_ = Proc_Find(gProcScr_PrepWMShopSell);
        // A failed ASSERT leaves Open but not the test that called it.
        ASSERT_EQ(GetWmSellLoop(screen_), WM_SELL_CHOOSE);
    }
    WmSellProc* S() { return reinterpret_cast<WmSellProc*>(screen_); }
    // Empty slots are skipped, so this shows the order of the items but not a gap between them.
    std::vector<int> Inventory() const {
        std::vector<int> v;
        for (u16 item : unit_->items)
            if (item) v.push_back(item);
        return v;
    }
    Unit* unit_ = nullptr;
    Proc* parent_ = nullptr;
    Proc* screen_ = nullptr;
};

TEST_F(PrepSellTest, SalesAreConfirmedRefusalsHelpAndTheGoldStopsAtTheCap) {
    SetPartyGoldAmount(1000);
    Open({Item(kSword, 20), Item(kPebble, 1), Item(kHeirloom, 1), Item(kCrown, 10)});
    Press(A_BUTTON, 2);
    ASSERT_EQ(GetWmSellLoop(screen_), WM_SELL_CONFIRM);
    EXPECT_EQ(S()->confirm, 1) << "the question opens on No";
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetWmSellLoop(screen_), WM_SELL_CHOOSE) << "No sells nothing";
    EXPECT_EQ(GetPartyGoldAmount(), 1000);
    Press(A_BUTTON, 2);
    // Each question opens on No, so a sale needs Left before the confirming A.
    Press(DPAD_LEFT, 2);
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetPartyGoldAmount(), 1100);
    EXPECT_EQ(Inventory(), (std::vector<int>{Item(kPebble, 1), Item(kHeirloom, 1), Item(kCrown, 10)}));
    // The pebble: dashes for its value, and A only explains.
    EXPECT_NE(gBG0TilemapBuffer[9 * 32 + 25], 0);
    EXPECT_NE(gBG0TilemapBuffer[9 * 32 + 26], 0);
    // The cursor is already on the pebble, so Down is needed just for the heirloom. Each refusal
    // takes a second A to close before the next key can move the cursor.
    for (int slot : {0, 1}) {
        if (slot) Press(DPAD_DOWN, 2);
        Press(A_BUTTON, 2);
        EXPECT_EQ(GetWmSellLoop(screen_), WM_SELL_CHOOSE) << slot;
        Press(A_BUTTON, 2);   // closes the refusal
        EXPECT_EQ(Inventory().size(), 3u) << slot;
    }
    Press(DPAD_DOWN, 2);
    // The crown's 300,000 would pass the cap from here, so the sum is cut to 999,999.
    SetPartyGoldAmount(999900);
    Press(A_BUTTON, 2);
    Press(DPAD_LEFT, 2);
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetPartyGoldAmount(), 999999);
    // The crown was at index 2; with two items left the cursor has to step back to 1.
    EXPECT_EQ(S()->cursor, 1) << "back on the new last item";
    EXPECT_EQ(Inventory(), (std::vector<int>{Item(kPebble, 1), Item(kHeirloom, 1)}));
    Press(B_BUTTON, 40);
    EXPECT_EQ(Proc_Find(gProcScr_PrepWMShopSell), nullptr);
}

TEST_F(PrepSellTest, SellingTheLastItemClosesTheScreen) {
    SetPartyGoldAmount(0);
    Open({Item(kSword, 46)});
    Press(A_BUTTON, 2);
    Press(DPAD_LEFT, 2);
    Press(A_BUTTON, 40);
    // 46 uses x 10 / 2 = 230.
    EXPECT_EQ(GetPartyGoldAmount(), 230);
    EXPECT_TRUE(Inventory().empty());
    EXPECT_EQ(Proc_Find(gProcScr_PrepWMShopSell), nullptr);
    // A lock left behind would keep the parent waiting for a screen that is gone.
    EXPECT_EQ(parent_->lockCount, 0);
}

}  // namespace

/*
 * Drives the item trade screen of the preparations with key presses and checks both units' items,
 * the cursor and the held item. Member fills a unit, Open starts the screen under a blocked parent
 * proc, and Ids reads the items back. A cursor value joins the side bit kPrepTradeRight with a
 * slot index, and kPrepTradeNone stands for no held item or no open help box.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/prep/preptrade.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

// Ids compares the low byte of an item word, so each id here has to fit in 8 bits.
constexpr int kSword = 0x01, kLance = 0x14, kAxe = 0x1F, kBow = 0x2D, kVulnerary = 0x6C;

// The block keeps the parent alive, so its lockCount can still be read after the screen has
// closed.
const ProcCmd kParent[] = {PROC_NAME("TradeTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

class PrepTradeTest : public preptest::PrepScreenTest {
protected:
    // Clears every slot before filling, so a unit holds just the given items. The list must not be
    // longer than the unit's item array; nothing checks it.
    Unit* Member(int index, std::vector<int> items) {
        Unit* unit = Put(index, index);
        for (u16& item : unit->items) item = 0;
        for (size_t i = 0; i < items.size(); i++) unit->items[i] = (u16)MakeNewItem(items[i]);
        return unit;
    }
    // Skips empty slots, so a gap between items doesn't show: {0, kLance} and {kLance, 0} both
    // give {kLance}.
    static std::vector<int> Ids(const Unit* unit) {
        std::vector<int> v;
        for (u16 item : unit->items)
            if (item) v.push_back(item & 0xFF);
        return v;
    }
    PrepItemTradeProc* Open(Unit* left, Unit* right, int slot = -1) {
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepItemTradeScreenAtSlot(left, right, slot, parent_);
        Settle(40);
        return reinterpret_cast<PrepItemTradeProc*>(Proc_Find(ProcScr_PrepItemTradeScreen));
    }
    Proc* parent_ = nullptr;
};

TEST_F(PrepTradeTest, FiveTrades) {
    struct Case {
        const char* what;
        std::vector<int> left, right;
        int initialSlot;
        std::vector<u16> keys;     // pressed in turn
        std::vector<int> wantLeft, wantRight;
        int wantCursor, wantPicked;
    };
    // In the exchange, A picks up the sword and moves to the right's free slot 2, up reaches the
    // bow in slot 1, and the second A swaps the two.
    const Case cases[] = {
        {"the left unit's last item goes right: the cursor lands on the right's slot 0",
         {kSword}, {kLance}, -1, {A_BUTTON, A_BUTTON}, {}, {kLance, kSword}, kPrepTradeRight | 0, kPrepTradeNone},
        {"into an empty slot: after the other unit's last item",
         {kSword, kLance}, {kVulnerary}, -1, {A_BUTTON, A_BUTTON}, {kLance}, {kVulnerary, kSword}, 0, kPrepTradeNone},
        {"the other side full: A jumps to the same slot",
         {kSword, kLance}, {kAxe, kAxe, kAxe, kAxe, kBow}, -1, {DPAD_DOWN, A_BUTTON},
         {kSword, kLance}, {kAxe, kAxe, kAxe, kAxe, kBow}, kPrepTradeRight | 1, 1},
        {"an exchange of two items", {kSword, kLance}, {kAxe, kBow}, -1, {A_BUTTON, DPAD_UP, A_BUTTON},
         {kBow, kLance}, {kAxe, kSword}, 0, kPrepTradeNone},
        {"from the item list: the cursor starts on the right unit's item",
         {kSword}, {kAxe, kBow, kLance}, 2, {}, {kSword}, {kAxe, kBow, kLance}, kPrepTradeRight | 2, kPrepTradeNone},
    };
    for (const Case& c : cases) {
        // Called by hand so each case starts from a new roster; the framework has already run it
        // once before the first case.
        SetUp();
        Unit* left = Member(1, c.left);
        Unit* right = Member(2, c.right);
        PrepItemTradeProc* t = Open(left, right, c.initialSlot);
        ASSERT_NE(t, nullptr) << c.what;
        for (u16 key : c.keys) Press(key, 2);
        EXPECT_EQ(Ids(left), c.wantLeft) << c.what;
        EXPECT_EQ(Ids(right), c.wantRight) << c.what;
        EXPECT_EQ(t->cursor, c.wantCursor) << c.what;
        EXPECT_EQ(t->picked, c.wantPicked) << c.what;
        // With an item held, the first B only puts it back, so leaving takes a second one.
        if (t->picked != kPrepTradeNone) Press(B_BUTTON, 2);
        Press(B_BUTTON, 40);
        EXPECT_EQ(Proc_Find(ProcScr_PrepItemTradeScreen), nullptr) << c.what;
        EXPECT_EQ(parent_->lockCount, 0) << c.what;
        TearDown();
    }
}

TEST_F(PrepTradeTest, WithAHelpBoxOpenTheFreeSlotIsOutOfReach) {
    Unit* left = Member(1, {kSword, kLance});
    Unit* right = Member(2, {kAxe});
    PrepItemTradeProc* t = Open(left, right);
    Press(A_BUTTON, 2);
    EXPECT_EQ(t->cursor, kPrepTradeRight | 1) << "the right unit's free slot";
    // The axe plus the free slot that can receive the held sword.
    EXPECT_EQ(PrepItemTradeSideLength(t, 1), 2);
    Press(DPAD_UP, 2);
    Press(R_BUTTON, 2);
    ASSERT_NE(t->help, kPrepTradeNone);
    EXPECT_EQ(PrepItemTradeSideLength(t, 1), 1);
    Press(DPAD_DOWN, 2);
    EXPECT_EQ(t->cursor, kPrepTradeRight | 0) << "a new press wraps inside the one item";
    // Each B undoes one layer: the help box, then the held item, then the screen.
    Press(B_BUTTON, 2);
    EXPECT_EQ(t->help, kPrepTradeNone);
    Press(B_BUTTON, 2);
    Press(B_BUTTON, 40);
    EXPECT_EQ(Ids(left), (std::vector<int>{kSword, kLance}));
    EXPECT_EQ(Ids(right), (std::vector<int>{kAxe}));
}

}  // namespace

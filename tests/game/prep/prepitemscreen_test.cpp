/*
 * Runs the items screen through its roster grid, command window, partner choice, and the supply
 * and trade screens opened from it. Keys are pressed as a player would, and the screen's proc is
 * read in between: selected is the unit chosen in the grid, hover the one pointed at, cursor the
 * command. The roster must be filled before Open. The rules for moving the hover, scrolling and
 * giving all items are also called directly with plain values.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/prep/prepitemscreen.h"
#include "game/prep/preproster.h"
#include "game/prep/prepsupply.h"
#include "game/prep/preptrade.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

constexpr int kIronSword = 0x01, kIronLance = 0x14, kVulnerary = 0x6C;
constexpr int kChapterWithConvoy = 2;

// Stays blocked for the whole test; its lock count later shows whether the screen has let go of
// it.
const ProcCmd kParent[] = {PROC_NAME("ItemScreenTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

class PrepItemScreenTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        gPlaySt.chapterIndex = kChapterWithConvoy;
        ClearSupplyItems();
    }
    // Slots are cleared first and then filled from slot 0 without gaps; an empty list gives a unit
    // that holds nothing.
    Unit* Member(int index, std::initializer_list<int> items) {
        Unit* unit = Put(index, index);
        for (u16& item : unit->items) item = 0;
        int slot = 0;
        for (int item : items) unit->items[slot++] = (u16)MakeNewItem(item);
        return unit;
    }
    // The proc is looked up by its script after 40 frames, once the opening has run. Members added
    // after this call would come too late for the screen to start with them.
    void Open() {
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepItemScreen(parent_);
        Settle(40);
        screen_ = reinterpret_cast<PrepItemScreenProc*>(Proc_Find(ProcScr_PrepItemScreen));
        ASSERT_NE(screen_, nullptr);
    }
    // Stops at the first empty slot, so a gap cuts the result short. Comparing with a full list
    // therefore also proves that the items lie next to each other.
    static std::vector<int> Ids(const u16* items, int n) {
        std::vector<int> v;
        for (int i = 0; i < n && items[i]; i++) v.push_back(items[i] & 0xFF);
        return v;
    }
    Proc* parent_ = nullptr;
    PrepItemScreenProc* screen_ = nullptr;
};

TEST_F(PrepItemScreenTest, ARosterOfOneGreysTradeAndListAndKeepsItsHover) {
    Member(1, {kIronSword});
    Open();
    EXPECT_EQ(screen_->hover, 0);
    Press(A_BUTTON, 4);
    EXPECT_EQ(screen_->selected, 0);
    EXPECT_EQ(screen_->hover, 0) << "a roster of one keeps the hover";
    Unit* unit = GetUnitFromPrepList(0);
    // Trade and List need a second unit to deal with, while Supply and the armory work for one
    // unit alone.
    EXPECT_TRUE(IsPrepItemCommandGrey(screen_, PREP_ITEM_CMD_TRADE, unit));
    EXPECT_TRUE(IsPrepItemCommandGrey(screen_, PREP_ITEM_CMD_LIST, unit));
    EXPECT_FALSE(IsPrepItemCommandGrey(screen_, PREP_ITEM_CMD_SUPPLY, unit));
    EXPECT_FALSE(IsPrepItemCommandGrey(screen_, PREP_ITEM_CMD_SHOP, unit)) << "the armory";
    Press(A_BUTTON, 4);   // Trade: refused
    EXPECT_EQ(screen_->cursor, 0);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemScreen), reinterpret_cast<Proc*>(screen_));
    EXPECT_EQ(screen_->selected, 0) << "still choosing a command";
}

TEST_F(PrepItemScreenTest, GiveAllMovesWhatTheConvoyHasRoomFor) {
    struct Case {
        int convoy, moved;
    };
    // The convoy holds 100 items. At 97 there is room for three of the unit's five, at 100 for
    // none, at 0 for all five.
    for (const Case& c : {Case{97, 3}, Case{100, 0}, Case{0, 5}}) {
        // The cases share one fixture, so the items given in the previous case have to go first.
        ClearSupplyItems();
        for (int i = 0; i < c.convoy; i++) AddItemToConvoy(MakeNewItem(kVulnerary));
        Unit* unit = Member(1, {kIronSword, kIronLance, kIronSword, kIronLance, kVulnerary});
        EXPECT_EQ(PrepItemScreen_GiveAll(unit), c.moved > 0) << c.convoy;
        EXPECT_EQ(GetUnitItemCount(unit), 5 - c.moved) << c.convoy;
        EXPECT_EQ(GetConvoyItemCount(), c.convoy + c.moved);
        if (c.moved == 3) {
            // Slots 0 to 2 went to convoy entries 97 to 99 in that order, and the two items left
            // over moved up to slots 0 and 1.
            EXPECT_EQ(Ids(unit->items, 5), (std::vector<int>{kIronLance, kVulnerary})) << "first slot first";
            EXPECT_EQ(Ids(GetConvoyItemArray() + 97, 3), (std::vector<int>{kIronSword, kIronLance, kIronSword}));
        }
    }
}

TEST_F(PrepItemScreenTest, ChoosingMovesTheHoverAndSupplyOpensForTheChosenUnit) {
    Member(1, {kIronSword});
    Member(2, {kIronLance});
    Member(3, {});
    Open();
    // The hover goes one to the right of the chosen unit, or one to the left when that unit is in
    // column 2 or is the last. Index 0 of 3 gives 1, index 2 of 5 gives 1, index 3 of 4 gives 2; a
    // single unit stays at 0.
    EXPECT_EQ(PrepItemScreenHoverAfterChoice(0, 3), 1);
    EXPECT_EQ(PrepItemScreenHoverAfterChoice(2, 5), 1) << "column 2";
    EXPECT_EQ(PrepItemScreenHoverAfterChoice(3, 4), 2) << "the last unit";
    EXPECT_EQ(PrepItemScreenHoverAfterChoice(0, 1), 0);
    Press(DPAD_RIGHT, 2);
    EXPECT_EQ(screen_->hover, 1);
    Press(A_BUTTON, 4);
    EXPECT_EQ(screen_->selected, 1);
    EXPECT_EQ(screen_->hover, 2);
    // Supply is row 2, left: Down twice.
    Press(DPAD_DOWN, 2);
    Press(DPAD_DOWN, 2);
    EXPECT_EQ(screen_->cursor, PREP_ITEM_CMD_SUPPLY);
    Press(A_BUTTON, 40);
    Proc* supply = Proc_Find(ProcScr_PrepItemSupplyScreen);
    ASSERT_NE(supply, nullptr);
    // The hover is on index 2 by now, so this tells the chosen unit from the hovered one.
    EXPECT_EQ(reinterpret_cast<PrepItemSupplyProc*>(supply)->unit, GetUnitFromPrepList(1));
    // Give the lance, leave: back on the command window with the same unit chosen.
    Press(A_BUTTON, 2);
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetConvoyItemCount(), 1);
    Press(B_BUTTON, 60);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemSupplyScreen), nullptr);
    EXPECT_EQ(screen_->selected, 1);
    // B twice: the grid, then the screen ends and the parent runs again.
    Press(B_BUTTON, 4);
    EXPECT_EQ(screen_->selected, kPrepItemNone);
    // Leaving the command window puts the hover back on the unit that was chosen, index 1, and not
    // on index 2 where the choice had moved it.
    EXPECT_EQ(screen_->hover, 1);
    Press(B_BUTTON, 40);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemScreen), nullptr);
    // A count of zero means the closed screen no longer holds its parent back.
    EXPECT_EQ(parent_->lockCount, 0);
    EXPECT_EQ(PrepGetLatestCharId(), 2) << "the hovered unit is remembered";
}

TEST(PrepItemScreenRules, TheScrollKeepsTheHoverRowInView) {
    struct Case {
        int hover, scroll, count, want;
    };
    // The grid has three columns and rows 16 high, so r is hover / 3 * 16. Hover 9 is row 3, r 48,
    // and scrolls to 16; hover 27 is row 9, the last of 30 units, r 144, and scrolls to 96. Hover
    // 6 has r 32: a scroll of 16 already shows it and stays, a scroll of 48 hides it and drops to
    // 16.
    const Case cases[] = {
        {0, 32, 30, 0},     // row 0 at the top
        {9, 0, 30, 16},     // row 3 below the band: r - 32
        {27, 0, 30, 96},    // the last row: r - 48
        {6, 16, 30, 16},    // inside the band
        {6, 48, 30, 16},    // above: r - 16
    };
    for (const Case& c : cases) EXPECT_EQ(PrepItemScreenAlignScroll(c.hover, c.scroll, c.count), c.want) << c.hover;
}

}  // namespace

namespace {

TEST_F(PrepItemScreenTest, AnEmptyRosterTakesOnlyB) {
    Open();
    // Checked first, because the loop below says something about an empty roster only if no unit
    // is left in it.
    ASSERT_EQ(PrepGetUnitAmount(), 0);
    for (u16 key : {A_BUTTON, R_BUTTON, DPAD_RIGHT, DPAD_DOWN}) {
        Press(key, 4);
        EXPECT_EQ(screen_->selected, kPrepItemNone) << key;
        EXPECT_EQ(screen_->hover, 0) << key;
        // None of these keys may close the screen either, since the B after the loop has to find
        // it running.
        EXPECT_NE(Proc_Find(ProcScr_PrepItemScreen), nullptr) << key;
    }
    Press(B_BUTTON, 40);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemScreen), nullptr);
}

}  // namespace

namespace {

TEST_F(PrepItemScreenTest, TradeChoosesAPartnerAndReturnsToThePartnerChoice) {
    Member(1, {kIronSword});
    Member(2, {kIronLance});
    Open();
    Press(A_BUTTON, 4);            // the first unit; the hover moves right
    Press(A_BUTTON, 4);            // Trade
    // No arrow key is needed: choosing unit 0 of two has already moved the hover to unit 1.
    Press(A_BUTTON, 40);           // the partner under the hover
    auto* trade = reinterpret_cast<PrepItemTradeProc*>(Proc_Find(ProcScr_PrepItemTradeScreen));
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->units[0], GetUnitFromPrepList(0));
    EXPECT_EQ(trade->units[1], GetUnitFromPrepList(1));
    Press(A_BUTTON, 2);            // the sword, then the lance's side's free slot
    Press(A_BUTTON, 2);
    // The sword lands behind the lance because the free slot comes after the partner's one item.
    EXPECT_EQ(Ids(GetUnitFromPrepList(1)->items, 5), (std::vector<int>{kIronLance, kIronSword}));
    Press(B_BUTTON, 60);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemTradeScreen), nullptr);
    EXPECT_EQ(screen_->selected, 0) << "back choosing a partner";
    // Three steps back: from the partner choice to the commands, to the grid, and out of the
    // screen. The last press waits longer, for the screen to close.
    Press(B_BUTTON, 4);
    Press(B_BUTTON, 4);
    Press(B_BUTTON, 40);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemScreen), nullptr);
}

}  // namespace

/*
 * Drives the two-unit trade menu in two ways: some tests open it without running a frame and call
 * its functions directly on the proc, others run whole frames with key presses so that the menu's
 * own script does the work. The lord is side 0 and the rider side 1 throughout. The menu, the
 * action type, the key state and the tutorial's flag and key mask are globals, so cases that share
 * a test reset them between runs. Results are read from the two units' item slots and from the
 * proc's hover and pick fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/event/event.h"
#include "game/engine/display.h"
#include "game/ui/trademenu.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kIronSword = 0x01, kLordBlade = 0x04, kIronLance = 0x14, kHorseslayer = 0x15, kLockpick = 0x6B,
              kVulnerary = 0x6C;

class TradeMenuTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        SetLang(1);
        ResetText();
        // A row number here opens the menu with that item of the first unit already picked, as the
        // test that sets 2 shows. 0xFF names no row, so the other tests start with nothing picked.
        gBmSt.unk3F = 0xFF;
        lord_ = PutClassUnit(1, kLordChar, 1, 2, 3, {kIronSword, kLordBlade, kVulnerary}, true);
        rider_ = PutClassUnit(2, kRiderChar, 2, 3, 3, {kIronLance, kHorseslayer}, true);
    }
    // Fills all five slots from the front and writes 0, an empty slot, after the last given item,
    // so nothing of an earlier case stays behind.
    static void SetItems(Unit* unit, std::vector<int> items) {
        for (int i = 0; i < 5; i++) unit->items[i] = i < (int)items.size() ? (u16)MakeNewItem(items[i]) : 0;
    }
    // Compares item ids only and skips empty slots: the order is checked, but neither the
    // remaining uses nor a gap between items shows up in the result.
    static std::vector<int> Ids(const Unit* unit) {
        std::vector<int> ids;
        for (u16 item : unit->items)
            if (item) ids.push_back(GetItemIndex(item));
        return ids;
    }
    // Runs the selectable step by hand because no frame is run here. Callers can then set the
    // hand's position and call the menu's functions one at a time.
    TradeMenuProc* Open() {
        StartTradeMenu(lord_, rider_, nullptr);
        TradeMenuProc* p = reinterpret_cast<TradeMenuProc*>(gpTradeMenuProc);
        TradeMenu_InitSelectable(p);
        return p;
    }
    // Sets the key state for direct calls to the menu. A first press passes the key in both
    // arguments; a key held down passes 0 as the fresh one.
    static void Keys(u16 fresh, u16 repeated) {
        gKeyStatusPtr->newKeys = fresh;
        gKeyStatusPtr->repeatedKeys = repeated;
        gKeyStatusPtr->heldKeys = repeated;
    }
    Unit* lord_ = nullptr;
    Unit* rider_ = nullptr;
};

TEST_F(TradeMenuTest, PicksAndSwapsLandWhereThePlayerSeesThem) {
    struct Case {
        const char* what;
        std::vector<int> lord, rider;
        int pickSide, pickRow;
        int hoverRow;          // where the hand goes on the other side after the pick
        bool target;           // an empty slot is offered
        std::vector<int> lordAfter, riderAfter;   // after A on the offered cell
    };
    const Case cases[] = {
        {"give to a partner with room", {kIronSword, kLordBlade, kVulnerary}, {kIronLance, kHorseslayer}, 0, 2, 2, true,
         {kIronSword, kLordBlade}, {kIronLance, kHorseslayer, kVulnerary}},
        {"take into an empty side", {}, {kIronLance, kHorseslayer}, 1, 1, 0, true, {kHorseslayer}, {kIronLance}},
        {"the other side is full: a swap on the same row", {kIronSword, kLordBlade},
         {kIronLance, kHorseslayer, kLockpick, kLockpick, kVulnerary}, 0, 1, 1, false, {kIronSword, kHorseslayer},
         {kIronLance, kLordBlade, kLockpick, kLockpick, kVulnerary}},
    };
    for (const Case& c : cases) {
        // Drops the menu left open by the previous case.
        Proc_Init();
        SetItems(lord_, c.lord);
        SetItems(rider_, c.rider);
        TradeMenuProc* p = Open();
        // With nothing on the lord's side the hand must start on the rider's.
        if (c.lord.empty()) {
            EXPECT_EQ(p->hoverSide, 1) << c.what;
        }
        p->hoverSide = (s8)c.pickSide;
        p->hoverRow = (s8)c.pickRow;
        TradeMenu_Pick(p);
        EXPECT_EQ(p->hoverSide, 1 - c.pickSide) << c.what;
        // In the first case the rider holds two items, so the hand goes to row 2, the first empty
        // slot. In the last one all five slots are taken, so it stays on the picked row, 1.
        EXPECT_EQ(p->hoverRow, c.hoverRow) << c.what;
        EXPECT_EQ(p->targetActive != 0, c.target) << c.what;
        // Cleared so that the 27 checked below comes from this case's swap and not from the one
        // before.
        gActionData.unitActionType = 0;
        TradeMenu_Swap(p);
        TradeMenu_LeavePicked(p);
        EXPECT_EQ(gActionData.unitActionType, 27) << c.what;
        EXPECT_EQ(Ids(lord_), c.lordAfter) << c.what;
        EXPECT_EQ(Ids(rider_), c.riderAfter) << c.what;
        // The hand is back on a cell that holds an item.
        EXPECT_NE(p->units[p->hoverSide]->items[p->hoverRow], 0) << c.what;
    }
}

TEST_F(TradeMenuTest, ASwapOfACellWithItselfChangesNothingButCountsAsATrade) {
    TradeMenuProc* p = Open();
    p->hoverSide = 0;
    p->hoverRow = 1;
    TradeMenu_Pick(p);
    // Back to the picked cell, then A.
    Keys(DPAD_LEFT, DPAD_LEFT);
    TradeMenu_UpdateSelection(p);
    // The pick sent the hand to the partner's row 2, so the row is set explicitly to make this
    // exactly the picked cell.
    p->hoverRow = 1;
    TradeMenu_Swap(p);
    EXPECT_EQ(Ids(lord_), (std::vector<int>{kIronSword, kLordBlade, kVulnerary}));
    EXPECT_EQ(gActionData.unitActionType, 27);
}

TEST_F(TradeMenuTest, UpAndDownWrapOnlyOnAFreshPress) {
    TradeMenuProc* p = Open();
    struct Case {
        int row;
        u16 fresh, repeated;
        int after;
    };
    const Case cases[] = {
        {0, DPAD_UP, DPAD_UP, 2},       // wraps to the last item
        {0, 0, DPAD_UP, 0},             // a repeat does not
        {2, DPAD_DOWN, DPAD_DOWN, 0},
        {2, 0, DPAD_DOWN, 2},
        {1, 0, DPAD_DOWN, 2},           // inside: repeats move
    };
    for (const Case& c : cases) {
        p->hoverSide = 0;
        p->hoverRow = (s8)c.row;
        Keys(c.fresh, c.repeated);
        TradeMenu_UpdateSelection(p);
        EXPECT_EQ(p->hoverRow, c.after) << c.row << " " << c.fresh << " " << c.repeated;
    }
    // Right onto a shorter side lands on its last item.
    p->hoverRow = 2;
    Keys(DPAD_RIGHT, DPAD_RIGHT);
    // The lord's row 2 has no counterpart among the rider's rows 0 and 1, hence row 1. The return
    // value tells that the hand moved.
    EXPECT_TRUE(TradeMenu_UpdateSelection(p));
    EXPECT_EQ(p->hoverSide, 1);
    EXPECT_EQ(p->hoverRow, 1);
}

TEST_F(TradeMenuTest, TheItemSubmenusTradeOpensWithThatItemPicked) {
    // Row 2 of the lord is the Vulnerary.
    gBmSt.unk3F = 2;
    StartTradeMenu(lord_, rider_, nullptr);
    // No direct call prepares the menu here; these frames let its script reach the point where it
    // takes keys.
    for (int i = 0; i < 4; i++) Frame();
    TradeMenuProc* p = reinterpret_cast<TradeMenuProc*>(gpTradeMenuProc);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pickedSide, 0);
    EXPECT_EQ(p->pickedRow, 2);
    EXPECT_EQ(p->hoverSide, 1);
    EXPECT_EQ(p->hoverRow, 2);   // the partner's first empty slot
    // A gives the Vulnerary; B then leaves.
    Frame(A_BUTTON);
    Frame();
    EXPECT_EQ(Ids(rider_), (std::vector<int>{kIronLance, kHorseslayer, kVulnerary}));
    Frame(B_BUTTON);
    Frame();
    EXPECT_EQ(gpTradeMenuProc, nullptr);
}

TEST_F(TradeMenuTest, NoItemsAnywhereIgnoresA) {
    SetItems(lord_, {});
    SetItems(rider_, {});
    StartTradeMenu(lord_, rider_, nullptr);
    for (int i = 0; i < 4; i++) Frame();
    TradeMenuProc* p = reinterpret_cast<TradeMenuProc*>(gpTradeMenuProc);
    ASSERT_NE(p, nullptr);
    Frame(A_BUTTON);
    Frame();
    // -1 means no item is picked. The menu must still answer B afterwards.
    EXPECT_EQ(p->pickedSide, -1);
    Frame(B_BUTTON);
    Frame();
    EXPECT_EQ(gpTradeMenuProc, nullptr);
}

TEST_F(TradeMenuTest, TheTutorialIsDueOnlyWithItsFlagAndNotOnDifficult) {
    struct Case {
        bool flag, difficult;
        int status;
    };
    // Of the flag and the difficulty, only flag set and not difficult gives status 1.
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        Proc_Init();
        if (c.flag) SetFlag(135);
        else ClearFlag(135);
        gPlaySt.chapterStateBits = c.difficult ? 0x40 : 0;
        StartTradeMenu(lord_, rider_, nullptr);
        TradeMenuProc* p = reinterpret_cast<TradeMenuProc*>(gpTradeMenuProc);
        EXPECT_EQ(p->tutorial, c.status);
        // The key mask is in place as soon as the menu starts, before any frame has run.
        EXPECT_EQ(GetKeyStatus_IgnoreMask(), c.status ? 0xC9 : 0);
        // The mask is global; left set, it could carry over into the next case, which expects 0.
        SetKeyStatus_IgnoreMask(0);
    }
    ClearFlag(135);
    gPlaySt.chapterStateBits = 0;
}

// The first trade's tutorial: each instruction is answered with A (its talk waits for it);
// a wrong key repeats the instruction, the right one moves on. Right, A on the Vulnerary of
// the partner, A, then B: the tutorial is done and its flag cleared.
TEST_F(TradeMenuTest, TheTutorialLetsOnlyTheExpectedKeysThrough) {
    // With these items Right lands on the Iron Lance, so the item the tutorial wants is one row
    // further down.
    SetItems(lord_, {kIronSword});
    SetItems(rider_, {kIronLance, kVulnerary});
    SetFlag(135);
    StartTradeMenu(lord_, rider_, nullptr);
    TradeMenuProc* p = reinterpret_cast<TradeMenuProc*>(gpTradeMenuProc);
    // A through the instruction until the menu takes keys again.
    auto answerUntil = [&](int status) {
        // Gives the instruction time to start; otherwise the loop below could find neither a lock
        // nor an event and end at once.
        Settle(2);
        Proc* menu = reinterpret_cast<Proc*>(p);
        // A goes down one frame in ten, so each is a new press. The limit of 1200 frames, at most
        // 120 presses, keeps a stuck talk from hanging the test.
        for (int i = 0; i < 1200 && (menu->lockCount || EventEngineExists()); i++) Frame(i % 10 == 0 ? A_BUTTON : 0);
        Settle(30);
        EXPECT_EQ(p->tutorial, status);
        // Returned as well as checked, so that a caller can stop the test with ASSERT where the
        // later steps depend on this one.
        return p->tutorial;
    };
    ASSERT_EQ(answerUntil(2), 2) << "the start instruction read";
    Frame(DPAD_DOWN);   // wrong: the start again
    EXPECT_EQ(answerUntil(2), 2);
    EXPECT_EQ(p->hoverSide, 0) << "the wrong key moved nothing";
    Frame(DPAD_RIGHT);
    EXPECT_EQ(p->hoverSide, 1);
    ASSERT_EQ(answerUntil(3), 3) << "the select-item instruction read";
    Frame(A_BUTTON);    // on the Iron Lance: wrong
    EXPECT_EQ(p->pickedSide, -1);
    EXPECT_EQ(answerUntil(3), 3);
    Frame(DPAD_DOWN);   // onto the Vulnerary (Down is let through)
    EXPECT_EQ(p->hoverRow, 1);
    Frame(A_BUTTON);
    Frame();
    EXPECT_EQ(p->pickedSide, 1);
    ASSERT_EQ(answerUntil(5), 5) << "the press-A instruction read";
    Frame(A_BUTTON);    // the swap
    // The lord held one item, so the Vulnerary goes to his first empty slot, row 1.
    EXPECT_EQ(Ids(lord_), (std::vector<int>{kIronSword, kVulnerary}));
    ASSERT_EQ(answerUntil(8), 8) << "the done instruction read";
    Frame(B_BUTTON);
    Settle(10);
    EXPECT_FALSE(CheckFlag(135));
    EXPECT_EQ(gpTradeMenuProc, nullptr);
    // The mask would otherwise outlive this test.
    SetKeyStatus_IgnoreMask(0);
}

}  // namespace

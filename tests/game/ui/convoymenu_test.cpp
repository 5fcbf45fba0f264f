/*
 * Hands an item to a unit whose five slots are full and follows the menu that asks what to do with
 * it. A waiting parent proc stands in for the caller: the menu and the popup after it hold its
 * lock count, and a round is over when that count is back to zero. Keys are written straight into
 * the key state and frames are run by hand, so each test decides which frame sees which key.
 * Results are read from the unit's slots, the convoy array and the action data.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/bmap/action.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/ui/convoymenu.h"
#include "game/ui/popup.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kVulnerary = 0x6C, kIronSword = 0x01, kIronLance = 0x14;
constexpr int kChapterWithConvoy = 2, kChapterWithout = 0;

// The script blocks after its first step and never ends by itself, so the parent stays valid for
// several menus in one test.
const ProcCmd kParent[] = {PROC_NAME("ConvoyMenuTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

class ConvoyMenuTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetLang(1);
        ResetText();
        gPlaySt.config |= 0x02;
        ClearSupplyItems();
        Keys(0);
        lord_ = PutUnit(1, kLordChar, 2, 3);
        const int items[5] = {kVulnerary, kIronSword, kIronLance, kVulnerary, kIronSword};
        // All five slots are filled, so a received item finds no room and the menu has to open.
        for (int slot = 0; slot < 5; slot++) lord_->items[slot] = (u16)MakeNewItem(items[slot]);
        gActionData.subjectIndex = lord_->index;
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        Frame();
    }
    void TearDown() override {
        Keys(0);
        EndAllMenus();
        EndAllBoxDialogue();
        BmMapTest::TearDown();
    }
    // The keys count as newly pressed in every frame until the next call, so each Keys(A_BUTTON)
    // needs a Keys(0) after it.
    static void Keys(u16 keys) {
        gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = keys;
        gKeyStatusPtr->heldKeys = keys;
    }
    static void Frame() {
        ClearSprites();
        for (int tree = 0; tree < 8; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    // The second frame runs without keys, so one press is seen by one frame only.
    static void Press(u16 keys) {
        Keys(keys);
        Frame();
        Keys(0);
        Frame();
    }
    // Returns the limit itself when the parent is still locked, which is why callers expect less
    // than 400.
    int FramesUntilFree(int limit) {
        int n = 0;
        while (parent_->lockCount && n < limit) Frame(), n++;
        return n;
    }
    MenuProc* Menu() { return reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu)); }
    void FillConvoy(int count) {
        for (int i = 0; i < count; i++) AddItemToConvoy(MakeNewItem(kVulnerary));
    }
    // Keeps only the low byte, the item id, and includes every slot in order, so a shifted or
    // empty slot shows in the comparison.
    std::vector<int> Inventory() const {
        std::vector<int> v;
        for (u16 item : lord_->items) v.push_back(item & 0xFF);
        return v;
    }
    // Stops at the first empty entry; the bound is tested before the array is read, so a full
    // convoy does not run past its end.
    std::vector<int> ConvoyIds() const {
        std::vector<int> v;
        for (int i = 0; i < kConvoyItemCount && GetConvoyItemArray()[i]; i++) v.push_back(GetConvoyItemArray()[i] & 0xFF);
        return v;
    }
    // Opens the menu for a received item and lets it draw.
    void Receive(int item) {
        // A null result would mean the item went into a free slot. A failed ASSERT leaves only
        // this helper, and the calling test runs on.
        ASSERT_NE(HandleNewItemGetFromDrop(lord_, MakeNewItem(item), parent_), nullptr);
        Frame();
        Frame();
        ASSERT_NE(Menu(), nullptr);
    }
    Unit* lord_ = nullptr;
    Proc* parent_ = nullptr;
};

TEST_F(ConvoyMenuTest, AFreeSlotTakesTheItemAndNoMenuOpens) {
    lord_->items[4] = 0;
    EXPECT_EQ(HandleNewItemGetFromDrop(lord_, MakeNewItem(kIronLance), parent_), nullptr);
    EXPECT_EQ(lord_->items[4] & 0xFF, kIronLance);
    EXPECT_EQ(Proc_Find(gProcCmd_ConvoyMenu), nullptr);
}

TEST_F(ConvoyMenuTest, TheMenuFollowsTheConvoysReachAndRoom) {
    struct Case {
        const char* what;
        int chapter, convoy;
        // Address of the expected menu definition, turned into a pointer by HlvPtr for the
        // comparison.
        u32 def;
    };
    // 99 and 100 lie on either side of a full convoy: with 99 there is room for one more, with 100
    // there is none.
    const Case cases[] = {
        {"99 in the convoy: send", kChapterWithConvoy, 99, kSendToConvoyMenuDef},
        {"100 in the convoy: throw away", kChapterWithConvoy, 100, kConvoyMenuDef},
        {"no convoy in the chapter: throw away", kChapterWithout, 0, kConvoyMenuDef},
    };
    for (const Case& c : cases) {
        ClearSupplyItems();
        gPlaySt.chapterIndex = (u8)c.chapter;
        FillConvoy(c.convoy);
        Receive(kIronLance);
        EXPECT_EQ(Menu()->def, HlvPtr<const MenuDef>(c.def)) << c.what;
        EXPECT_EQ(Menu()->count, 6) << c.what << ": five items and the received one";
        EXPECT_EQ(gActiveUnit, lord_);
        EXPECT_EQ(GetTalkChoiceResult(), 2) << "the answer starts at No";
        // Ends the menu without a choice and runs the parent free, first with no key and then with
        // A down, so the next case does not start under an old lock.
        EndAllMenus();
        FramesUntilFree(400);
        Keys(A_BUTTON);
        FramesUntilFree(400);
        Keys(0);
    }
}

TEST_F(ConvoyMenuTest, SendingOneOfTheUnitsItemsOrTheReceivedOne) {
    gPlaySt.chapterIndex = kChapterWithConvoy;
    // The second item goes; the received lance takes the last slot.
    Receive(kIronLance);
    // One Down reaches row 1, the sword. Taking it out closes the gap, so the lance moves up to
    // slot 1 and the received lance lands in slot 4.
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    EXPECT_EQ(ConvoyIds(), (std::vector<int>{kIronSword}));
    EXPECT_EQ(Inventory(), (std::vector<int>{kVulnerary, kIronLance, kVulnerary, kIronSword, kIronLance}));
    EXPECT_EQ(gActionData.convoyItem & 0xFF, kIronSword) << "the popup's item";
    EXPECT_NE(Proc_Find(ProcScr_Popup2), nullptr) << "the item-sent popup";
    Keys(A_BUTTON);
    EXPECT_LT(FramesUntilFree(400), 400);
    Keys(0);
    EXPECT_EQ(Menu(), nullptr);

    // Up from the first row wraps to the received item: it goes to the convoy, the five stay.
    Receive(kVulnerary);
    Press(DPAD_UP);
    Press(A_BUTTON);
    EXPECT_EQ(ConvoyIds(), (std::vector<int>{kIronSword, kVulnerary}));
    EXPECT_EQ(Inventory(), (std::vector<int>{kVulnerary, kIronLance, kVulnerary, kIronSword, kIronLance}));
    Keys(A_BUTTON);
    EXPECT_LT(FramesUntilFree(400), 400);
    Keys(0);
}

TEST_F(ConvoyMenuTest, ThrowingAwayAsksFirst) {
    gPlaySt.chapterIndex = kChapterWithout;
    Receive(kIronLance);
    Press(A_BUTTON);
    ASSERT_TRUE(IsBoxDialogueActive()) << "the question";
    // No: back in the menu, nothing changed, and the answering press chooses nothing.
    SetTalkChoiceResult(2);
    // The question is answered by setting the result (1 is Yes, 2 is No) and ending the dialogue,
    // so the choice box itself is not worked.
    EndAllBoxDialogue();
    Keys(A_BUTTON);
    Frame();
    Keys(0);
    Frame();
    // A was down in the first frame after the answer; had the menu taken it, the question would be
    // open again.
    EXPECT_FALSE(IsBoxDialogueActive());
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Inventory(), (std::vector<int>{kVulnerary, kIronSword, kIronLance, kVulnerary, kIronSword}));
    // Yes on the first item: it goes, the lance comes in; nothing reaches the convoy.
    Press(A_BUTTON);
    ASSERT_TRUE(IsBoxDialogueActive());
    SetTalkChoiceResult(1);
    EndAllBoxDialogue();
    Frame();
    Frame();
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(Inventory(), (std::vector<int>{kIronSword, kIronLance, kVulnerary, kIronSword, kIronLance}));
    EXPECT_TRUE(ConvoyIds().empty());
    EXPECT_EQ(gActionData.convoyItem & 0xFF, kVulnerary) << "the dropped item's popup";
    EXPECT_EQ(gActionData.itemSlotIndex, 0);
    Keys(A_BUTTON);
    EXPECT_LT(FramesUntilFree(400), 400);
    Keys(0);

    // Throwing away the received item leaves the five as they were.
    Receive(kVulnerary);
    Press(DPAD_UP);
    Press(A_BUTTON);
    SetTalkChoiceResult(1);
    EndAllBoxDialogue();
    Frame();
    Frame();
    EXPECT_EQ(Inventory(), (std::vector<int>{kIronSword, kIronLance, kVulnerary, kIronSword, kIronLance}));
    // No slot was emptied, so the index holds the received item's row instead of a slot number.
    EXPECT_EQ(gActionData.itemSlotIndex, kConvoyMenuReceivedRow);
    Keys(A_BUTTON);
    EXPECT_LT(FramesUntilFree(400), 400);
    Keys(0);
}

}  // namespace

/*
 * Checks the supply screen that moves items between a unit and the convoy, opened from a parent
 * process, from the map and from the preparation menu. Cases fill the unit with Give and the
 * convoy with Stock before Open, because the screen opens on what they hold. Keys then move it
 * between its menu, giving, taking and page switches, and the results are read from the screen's
 * fields, the shared sorted item list, the unit and the convoy. The rules for clamping, sliding
 * and scrolling a page are also checked on their own, without a screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "game/bmap/action.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/preproster.h"
#include "game/prep/prepsupply.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

constexpr int kIronSword = 0x01, kBraveSword = 0x02, kIronLance = 0x14, kHealStaff = 0x4B, kVulnerary = 0x6C;
constexpr int kChapterWithConvoy = 2;

int Item(int id, int uses) { return id | uses << 8; }

const ProcCmd kParent[] = {PROC_NAME("SupplyTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

class PrepSupplyTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        // Set after the base class's set-up, so the chapter chosen here is the last one written.
        gPlaySt.chapterIndex = kChapterWithConvoy;
        ClearSupplyItems();
        unit_ = Put(1, 1);
        for (u16& item : unit_->items) item = 0;
    }
    // Writes from slot 0 on, so a second call would overwrite the first. Stock, in contrast, adds
    // to what the convoy already holds.
    void Give(std::initializer_list<int> items) {
        int slot = 0;
        for (int item : items) unit_->items[slot++] = (u16)item;
    }
    void Stock(std::initializer_list<int> items) {
        for (int item : items) AddItemToConvoy(item);
    }
    // Opens the screen from a parent and lets it fade in.
    void Open() {
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepItemSupplyProc(unit_, parent_);
        Settle(40);
        screen_ = Proc_Find(ProcScr_PrepItemSupplyScreen);
        // Proves that the fade-in is over and keys are read; a key pressed earlier could be lost.
        ASSERT_EQ(Loop(), PREP_SUPPLY_MENU_LOOP);
    }
    // Uses the pointer that Open stored, so it is good just while the screen runs. Loop searches
    // for the process anew at each call.
    PrepItemSupplyProc* S() { return reinterpret_cast<PrepItemSupplyProc*>(screen_); }
    int Loop() { return GetPrepItemSupplyLoop(Proc_Find(ProcScr_PrepItemSupplyScreen)); }
    std::vector<int> Inventory() const {
        std::vector<int> v;
        for (u16 item : unit_->items)
            if (item) v.push_back(item);
        return v;
    }
    // Stops at the first empty entry, as the convoy is kept packed from the front; the bound
    // matters when it is full and has no empty entry.
    static std::vector<int> Convoy() {
        std::vector<int> v;
        for (int i = 0; i < kConvoyItemCount && GetConvoyItemArray()[i]; i++) v.push_back(GetConvoyItemArray()[i]);
        return v;
    }
    Unit* unit_ = nullptr;
    Proc* parent_ = nullptr;
    Proc* screen_ = nullptr;
};

// A fade out before the screen leaves the object palettes black: the screen's set-up loads the
// interface's sprites and colours again, so its hand is drawn in them (it was black).
TEST_F(PrepSupplyTest, TheHandIsDrawnInTheInterfaceColoursAfterAFadeToBlack) {
    // Loaded once to learn the right colours, which are saved before the palette is blacked out.
    LoadObjUIGfx();
    u16 interfaceColours[16];
    std::memcpy(interfaceColours, gPaletteBuffer + 256, sizeof interfaceColours);
    std::memset(gPaletteBuffer + 256, 0, sizeof interfaceColours);
    Open();
    // Object colours start at entry 256, after the background's 256. Colour 0 of a palette is
    // transparent for sprites, so it is not compared.
    for (int c = 1; c < 16; c++) EXPECT_EQ(gPaletteBuffer[256 + c], interfaceColours[c]) << "colour " << c;
}

TEST_F(PrepSupplyTest, GivingTheLastItemReturnsToTheMenuWhereGiveIsRefused) {
    Give({Item(kIronSword, 30)});
    Open();
    EXPECT_EQ(S()->menuCursor, 0) << "Give first while the unit holds an item";
    Press(A_BUTTON, 2);
    ASSERT_EQ(Loop(), PREP_SUPPLY_GIVE);
    // The first A opened giving, this one hands the item over. With nothing left to give, the
    // screen falls back to its menu by itself.
    Press(A_BUTTON, 2);
    EXPECT_EQ(Convoy(), (std::vector<int>{Item(kIronSword, 30)}));
    EXPECT_TRUE(Inventory().empty());
    EXPECT_EQ(Loop(), PREP_SUPPLY_MENU_LOOP);
    EXPECT_EQ(S()->menuCursor, 0);
    EXPECT_EQ(gActionData.unitActionType, 28);
    Press(A_BUTTON, 2);
    EXPECT_EQ(Loop(), PREP_SUPPLY_MENU_LOOP) << "nothing to give";
    // The refused press must not store the sword a second time.
    EXPECT_EQ(Convoy().size(), 1u);
}

TEST_F(PrepSupplyTest, GivingAStaffSwitchesTheListToTheStaffPage) {
    Give({Item(kIronSword, 30), Item(kHealStaff, 20)});
    Stock({Item(kIronLance, 10)});
    Open();
    EXPECT_EQ(S()->page, 0);
    Press(A_BUTTON, 2);
    Press(DPAD_DOWN, 2);
    EXPECT_EQ(S()->invCursor, 1);
    Press(A_BUTTON, 2);
    // The list follows the item just given: it was on page 0 and turns to the page of the staff,
    // where that is the one entry.
    EXPECT_EQ(S()->page, 4);
    EXPECT_EQ(gPrepItemListPageCount, 1);
    EXPECT_EQ(gPrepScreenItemList[0].item, Item(kHealStaff, 20));
    EXPECT_EQ(Inventory(), (std::vector<int>{Item(kIronSword, 30)}));
    EXPECT_EQ(S()->invCursor, 0) << "pulled back to the last item";
    // One item is left, so giving goes on instead of returning to the menu.
    EXPECT_EQ(Loop(), PREP_SUPPLY_GIVE);
}

TEST_F(PrepSupplyTest, ATakeStoresTheConvoyInListOrderAndTheFifthSlotEndsTaking) {
    // Three items leave two free slots, enough for two takes before the unit is full.
    Give({Item(kVulnerary, 3), Item(kVulnerary, 3), Item(kVulnerary, 3)});
    Stock({Item(kIronSword, 30), Item(kIronLance, 10), Item(kIronSword, 12), Item(kIronSword, 20)});
    Open();
    Press(DPAD_DOWN, 2);
    Press(A_BUTTON, 2);
    ASSERT_EQ(Loop(), PREP_SUPPLY_TAKE);
    // Page 0 sorted: the swords by uses, 12, 20, 30. Take the second.
    Press(DPAD_DOWN, 2);
    EXPECT_EQ(S()->row[0], 1);
    Press(A_BUTTON, 2);
    // Stocked as 30, lance, 12, 20. Taking the sword with 20 uses writes the convoy back in the
    // order of the sorted list: the page's swords by uses, then the lance.
    EXPECT_EQ(Convoy(), (std::vector<int>{Item(kIronSword, 12), Item(kIronSword, 30), Item(kIronLance, 10)}));
    EXPECT_EQ(Loop(), PREP_SUPPLY_TAKE);
    // The fifth item: back to the menu, where Take is refused.
    Press(A_BUTTON, 2);
    EXPECT_EQ(Inventory().size(), 5u);
    // The first item taken went into the first free slot, after the three the unit already held.
    EXPECT_EQ(Inventory()[3], Item(kIronSword, 20));
    EXPECT_EQ(Loop(), PREP_SUPPLY_MENU_LOOP);
    Press(A_BUTTON, 2);
    EXPECT_EQ(Loop(), PREP_SUPPLY_MENU_LOOP);
}

TEST_F(PrepSupplyTest, PageSwitchesWrapAndTheFirstOneOpensTheHelp) {
    Give({Item(kIronSword, 30)});
    Stock({Item(kVulnerary, 3), Item(kBraveSword, 30)});
    Open();
    // In this test 255 stands while help is on but no item's help is open, 1 while it is open, and
    // 0 once B has turned it off.
    EXPECT_EQ(S()->listHelp, 255) << "help starts on";
    Press(DPAD_DOWN, 2);
    Press(A_BUTTON, 1);
    ASSERT_EQ(Loop(), PREP_SUPPLY_TAKE);
    // One frame with the key and one without catch the screen during the slide. The slide has
    // eight steps, so the ten frames that follow see it end.
    Frame(DPAD_LEFT);
    Frame();
    EXPECT_EQ(Loop(), PREP_SUPPLY_LEFT);
    Settle(10);
    EXPECT_EQ(Loop(), PREP_SUPPLY_TAKE);
    EXPECT_EQ(S()->page, 8) << "left of page 0";
    EXPECT_EQ(S()->listHelp, 1) << "the new page's item help opens";
    EXPECT_EQ(gPrepScreenItemList[0].item, Item(kVulnerary, 3));
    Frame(DPAD_LEFT);
    Settle(10);
    EXPECT_EQ(S()->page, 7);
    EXPECT_EQ(gPrepItemListPageCount, 0);
    EXPECT_EQ(S()->listHelp, 255) << "an empty page closes it";
    // From page 7 the first Right leads to page 8 and the second wraps to page 0.
    Frame(DPAD_RIGHT);
    Settle(10);
    Frame(DPAD_RIGHT);
    Settle(10);
    EXPECT_EQ(S()->page, 0) << "right of page 8";
    EXPECT_EQ(S()->listHelp, 1);
    Press(B_BUTTON, 2);
    EXPECT_EQ(S()->listHelp, 0) << "B closes the help first";
    EXPECT_EQ(Loop(), PREP_SUPPLY_TAKE);
    // The help is closed now, so this B leaves the list, and the next one closes the screen.
    Press(B_BUTTON, 2);
    EXPECT_EQ(Loop(), PREP_SUPPLY_MENU_LOOP);
    Press(B_BUTTON, 40);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemSupplyScreen), nullptr);
    EXPECT_EQ(parent_->lockCount, 0);
}

TEST_F(PrepSupplyTest, TheMapsSupplyOpensOnPageZeroAndUnlocksTheGame) {
    Give({Item(kIronSword, 30)});
    StartBmSupply(unit_);
    Settle(80);
    Proc* screen = Proc_Find(ProcScr_BmSupplyScreen);
    ASSERT_NE(screen, nullptr);
    // The map's screen has its own script but keeps its data in the same struct, so the same cast
    // works.
    EXPECT_EQ(reinterpret_cast<PrepItemSupplyProc*>(screen)->page, 0);
    EXPECT_EQ(reinterpret_cast<PrepItemSupplyProc*>(screen)->mode, PREP_SUPPLY_MAP);
    EXPECT_EQ(GetPrepItemSupplyLoop(screen), PREP_SUPPLY_MENU_LOOP);
    // The game stays locked while the screen is open, and closing it must bring the count back to
    // 0 or the map would stay locked.
    EXPECT_NE(gBmSt.gameLock, 0);
    Press(B_BUTTON, 80);
    EXPECT_EQ(Proc_Find(ProcScr_BmSupplyScreen), nullptr);
    EXPECT_EQ(gBmSt.gameLock, 0);
}

TEST(PrepSupplyRules, PagesClampAndTheSwitchSlides) {
    struct Clamp {
        int row, scroll, count, wantRow, wantScroll;
    };
    // Rows count from 0, so row 9 on a page of 4 becomes 3. The scroll is in pixels at 16 a row,
    // with seven rows in view.
    const Clamp clamps[] = {
        {5, 48, 0, 0, 0},      // empty page
        {9, 0, 4, 3, 0},       // the row at most the last entry
        {3, 64, 10, 3, 48},    // the view would pass the end: (10 - 7) x 16
        {3, 32, 10, 3, 32},    // inside
        {2, 16, 6, 2, 16},     // six rows or fewer: the view is left
    };
    for (const Clamp& c : clamps) {
        u16 row = (u16)c.row, scroll = (u16)c.scroll;
        ClampPrepItemPage(&row, &scroll, c.count);
        EXPECT_EQ(row, c.wantRow) << c.count;
        EXPECT_EQ(scroll, c.wantScroll) << c.count;
    }
    // From step 4 on the offset is 6 times the square of the steps left: 96, 54, 24, 6, 0. The
    // first three steps are negative before the wrap, so step 1 is 54 - 96 + 256 = 214.
    const int left[8] = {(6 * 9 - 96 + 256) % 256, (6 * 4 - 96 + 256) % 256, (6 - 96 + 256) % 256, 96, 54, 24, 6, 0};
    for (int n = 1; n <= 8; n++) {
        EXPECT_EQ(PrepPageSwitchOffset(n, true), left[n - 1]) << n;
        // Sliding right mirrors sliding left within 256: step 4 gives 256 - 96 = 160. The
        // remainder turns 256 at step 8 back into 0.
        EXPECT_EQ(PrepPageSwitchOffset(n, false), (256 - left[n - 1]) % 256) << n;
    }
    // A scroll step never passes the next whole row, so holding L halfway through a row (step 8
    // from an offset of 4) still lands on a row and the keys are read again.
    struct Step {
        int step, scroll, dir, want;
    };
    // The result is a distance without a sign, cut at the next row edge: from 12 going down just 4
    // pixels remain to 16, while from 16 going up the full 8 fit.
    for (const Step& c : {Step{8, 4, +1, 8}, Step{8, 12, +1, 4}, Step{4, 0, +1, 4}, Step{8, 4, -1, 4}, Step{8, 16, -1, 8}})
        EXPECT_EQ(PrepItemListScrollStep(c.step, c.scroll, c.dir), c.want) << c.step << " from " << c.scroll;
    EXPECT_EQ(PrepPageStep(0, -1), 8);
    EXPECT_EQ(PrepPageStep(8, +1), 0);
}

}  // namespace

namespace {

TEST_F(PrepSupplyTest, TheBaseMenusRememberedPageIsKeptInsideThePages) {
    Give({Item(kIronSword, 30)});
    // The chapter is switched twice: the preparation menu starts on this one, and the one with a
    // convoy must be set before Supply is opened.
    gPlaySt.chapterIndex = 0;   // the test chapter has a deployment list
    StartPrepAtMenu();
    Settle();
    gPlaySt.chapterIndex = kChapterWithConvoy;
    AtMenuProc* m = FindPrepAtMenu();
    ASSERT_NE(m, nullptr);
    // Base menu Items, choose the unit, Supply (row 2, left).
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    Press(A_BUTTON, 4);
    Press(DPAD_DOWN, 2);
    Press(DPAD_DOWN, 2);
    struct Case {
        int remembered, opened;
    };
    // The last page is 8, so 9 and 255 fall back to page 0, while 4 is a real page and is kept.
    for (const Case& c : {Case{9, 0}, Case{255, 0}, Case{4, 4}}) {
        m->supplyPage = (u8)c.remembered;
        // The cursor stays on Supply after the screen closes, so one A opens it again for the next
        // case.
        Press(A_BUTTON, 40);
        screen_ = Proc_Find(ProcScr_PrepItemSupplyScreen);
        ASSERT_NE(screen_, nullptr) << c.remembered;
        EXPECT_EQ(S()->page, c.opened) << c.remembered;
        Press(B_BUTTON, 60);
        EXPECT_EQ(Proc_Find(ProcScr_PrepItemSupplyScreen), nullptr);
        // Closing writes the page back, so a remembered 255 has become 0 by now.
        EXPECT_EQ(m->supplyPage, c.opened) << "the page shown is remembered";
    }
}

}  // namespace

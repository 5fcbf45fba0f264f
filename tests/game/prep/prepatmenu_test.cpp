// The preparations' base menu driven by keys: its entries, Start and B, the save entry's grey,
// a submenu's return, and a chapter with nobody to prepare.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/text.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/prepmenu.h"
#include "game/prep/preproster.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

class PrepAtMenuTest : public preptest::PrepScreenTest {
protected:
    // Gives the ids in menu order, so comparing whole vectors checks the order as well as the set.
    // With no menu open the result is empty, and the comparison fails without touching a null
    // menu.
    static std::vector<int> EntryIds() {
        std::vector<int> ids;
        if (PrepMenuProc* m = FindPrepScreenMenu())
            for (int i = 0; i < m->count; i++) ids.push_back(m->entries[i]->id);
        return ids;
    }
};

TEST_F(PrepAtMenuTest, EntriesAndTheSaveEntrysGrey) {
    Put(1, 1);
    Put(2, 2);
    StartPrepAtMenu();
    Settle();
    ASSERT_TRUE(PrepAtMenuExists());
    EXPECT_EQ(EntryIds(), (std::vector<int>{ATENTRY_PICK, ATENTRY_ITEMS, ATENTRY_SUPPORT, ATENTRY_CHECKMAP, ATENTRY_SAVE}));
    EXPECT_EQ(FindPrepScreenMenu()->entries[4]->grey, 0);
    EXPECT_EQ(FindPrepAtMenu()->rosterSize, 2);
    EXPECT_EQ(FindPrepAtMenu()->deployedCount, 2);
    EXPECT_EQ(GetPrepMainMenuDescMsg(ATENTRY_SAVE, 1), 1405);
    EXPECT_EQ(GetPrepMainMenuDescMsg(ATENTRY_SAVE, 0), 1409);
}

TEST_F(PrepAtMenuTest, ExtraMapHasNoSupportEntry) {
    Put(1, 1);
    // This bit alone drops the support entry. The save entry moves up from index 4 to 3, which is
    // why its grey is read from entries[3] below.
    gPlaySt.chapterStateBits |= 0x80;
    StartPrepAtMenu();
    Settle();
    EXPECT_EQ(EntryIds(), (std::vector<int>{ATENTRY_PICK, ATENTRY_ITEMS, ATENTRY_CHECKMAP, ATENTRY_SAVE}));
    EXPECT_EQ(FindPrepScreenMenu()->entries[3]->grey, 0);
}

TEST_F(PrepAtMenuTest, StartIsRefusedWithNobodyDeployedAndEndsThePreparationsOtherwise) {
    // The unit has to exist, since an empty roster would end the preparations by itself; marked
    // not deployed, it leaves Start nobody to begin with.
    Put(1, 1, US_NOT_DEPLOYED | kPrepFixedUnit);
    StartPrepAtMenu();
    Settle();
    Press(START_BUTTON);
    EXPECT_TRUE(PrepAtMenuExists()) << "nobody deployed";
    EXPECT_EQ(gPlaySt.modeBits & 1, 0);

    // The menu above is still open, so the fixture is set up again before a second one is started.
    // Put then assigns the whole state, which also drops US_NOT_DEPLOYED from unit 1.
    SetUp();
    Put(1, 1, kPrepFixedUnit);
    Put(2, 2);
    StartPrepAtMenu();
    Settle();
    Press(START_BUTTON);
    Settle();
    EXPECT_FALSE(PrepAtMenuExists());
    EXPECT_EQ(gPlaySt.modeBits & 1, 1) << "the preparations ended";
    // The mark was put on the unit before the menu opened, so finding it gone shows that ending
    // the preparations clears it.
    EXPECT_EQ(GetUnit(1)->state & kPrepFixedUnit, 0u);
}

TEST_F(PrepAtMenuTest, BGoesToTheMapWithoutEndingThePreparations) {
    Put(1, 1);
    StartPrepAtMenu();
    Settle();
    Press(B_BUTTON);
    Settle();
    EXPECT_FALSE(PrepAtMenuExists());
    // B closes the menu just as Start does; this bit staying clear is what tells the two ways out
    // apart.
    EXPECT_EQ(gPlaySt.modeBits & 1, 0);
}

TEST_F(PrepAtMenuTest, ASubmenuReturnsToTheEntryThatOpenedIt) {
    Put(1, 1);
    StartPrepAtMenu();
    Settle();
    // The cursor starts on the first entry, so one step down reaches the items. Opening a submenu
    // from there, not from the default entry, makes the check after the return meaningful.
    Press(DPAD_DOWN);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), ATENTRY_ITEMS);
    Press(A_BUTTON);   // the items screen; B leaves it
    Settle();
    Press(B_BUTTON);
    Settle();
    ASSERT_TRUE(PrepAtMenuExists());
    EXPECT_EQ(GetActivePrepMenuItemIndex(), ATENTRY_ITEMS);
    EXPECT_EQ(FindPrepAtMenu()->submenu, 0);
}

TEST_F(PrepAtMenuTest, NobodyToPrepareOrNoDeploymentListBeginsTheChapterAtOnce) {
    StartPrepAtMenu();
    Settle(5);
    EXPECT_FALSE(PrepAtMenuExists());
    EXPECT_EQ(gPlaySt.modeBits & 1, 1);
    // Test chapter 1 gives no player-unit list: limit 0, so it begins as with nobody.
    SetUp();
    // A unit is present this time, so an empty roster can't be what begins the chapter.
    Put(1, 1);
    gPlaySt.chapterIndex = 1;
    StartPrepAtMenu();
    Settle(5);
    EXPECT_FALSE(PrepAtMenuExists());
    EXPECT_EQ(gPlaySt.modeBits & 1, 1);
}

}  // namespace

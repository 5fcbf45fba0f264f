/*
 * Opens the chapter status screen over a small map of two player units and one enemy, and checks
 * what it counts, shows and does on key presses. The fixture places the units before a test opens
 * the screen, since both work on the same global unit and play state. The tests then press keys
 * and look at the running proc, the background tilemap or the map cursor.
 */
#include <gtest/gtest.h>

#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/chapterstatus.h"
#include "game/ui/helpbox.h"
#include "game/ui/statscreen.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kWardenChar = 0x68;

class ChapterStatusTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        SetLang(1);
        ResetText();
        lord_ = PutClassUnit(1, kLordChar, 1, 2, 3, {0x01}, true);
        PutClassUnit(2, kRiderChar, 2, 3, 3, {0x14}, true);
        PutClassUnit(0x81, kSoldierChar, 1, 8, 3, {0x01}, true);
    }
    // Null means the screen's proc is not running after the settling frames, so callers assert on
    // the result before reading its fields.
    static ChapterStatusProc* Open() {
        StartChapterStatusScreen();
        Settle(40);
        return reinterpret_cast<ChapterStatusProc*>(Proc_Find(gProcScr_ChapterStatusScreen));
    }
    Unit* lord_ = nullptr;
};

TEST_F(ChapterStatusTest, TheCountsLeaveOutTheDeadTheUndeployedAndTheAbsent) {
    // Each extra unit carries one excluding state bit, so of five player units placed only the
    // fixture's two are counted.
    PutClassUnit(3, kPickChar, 1, 4, 3, {}, false)->state |= US_DEAD;
    PutClassUnit(4, kPickChar, 1, 5, 3, {}, false)->state |= US_NOT_DEPLOYED;
    PutClassUnit(5, kPickChar, 1, 6, 3, {}, false)->state |= US_BIT16;
    EXPECT_EQ(CountFactionUnits(0), 2);
    EXPECT_EQ(CountFactionUnits(0x80), 1);
}

TEST_F(ChapterStatusTest, TheBossIsTheFirstEnemyMarkedAsOne) {
    EXPECT_EQ(GetChapterStatusBoss(), nullptr) << "no boss: the panel shows dashes";
    Unit* warden = PutClassUnit(0x83, kWardenChar, 9, 15, 6, {0x14}, true);
    EXPECT_EQ(GetChapterStatusBoss(), warden);
}

TEST_F(ChapterStatusTest, TheLeaderShowsUngreyedAndAOnItMovesTheCursorThere) {
    // Set before opening, so that the cleared bit while open and the set bit after closing show
    // the screen putting it back.
    lord_->state |= US_UNSELECTABLE;
    ChapterStatusProc* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(lord_->state & US_UNSELECTABLE) << "shown ungreyed";
    EXPECT_EQ(p->units[0], lord_);
    EXPECT_EQ(p->units[1], nullptr);
    Press(DPAD_RIGHT, 4);
    EXPECT_EQ(p->selection, 1);
    Press(A_BUTTON, 4);
    EXPECT_NE(Proc_Find(gProcScr_ChapterStatusScreen), nullptr) << "A on the empty boss panel does nothing";
    Press(DPAD_LEFT, 4);
    EXPECT_EQ(p->selection, 0);
    // Zeroed so that (2, 3), the lord's place from SetUp, can only come from the A press.
    gBmSt.cursorX = gBmSt.cursorY = 0;
    // This press ends the screen's proc, so p must not be read after it.
    Press(A_BUTTON, 80);
    EXPECT_EQ(Proc_Find(gProcScr_ChapterStatusScreen), nullptr);
    EXPECT_TRUE(lord_->state & US_UNSELECTABLE) << "greyed again";
    EXPECT_EQ(GetLastStatScreenUid(), 1);
    EXPECT_EQ(gBmSt.cursorX, 2);
    EXPECT_EQ(gBmSt.cursorY, 3);
}

TEST_F(ChapterStatusTest, FogHidesTheEnemyCount) {
    gPlaySt.chapterVisionRange = 3;
    ChapterStatusProc* p = Open();
    ASSERT_NE(p, nullptr);
    // Two dashes where the number would stand.
    EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 11], gBG1TilemapBuffer[5 * 32 + 12]);
    // Two blank cells would also be equal, so this rules out empty tiles.
    EXPECT_NE(gBG1TilemapBuffer[5 * 32 + 11], 0);
    gPlaySt.chapterVisionRange = 0;
}

TEST_F(ChapterStatusTest, RMovesThroughTheScreensHelpBoxes) {
    ASSERT_NE(Open(), nullptr);
    Press(R_BUTTON, 20);
    ASSERT_NE(Proc_Find(gProcScr_HelpBoxMoveCtrl), nullptr);
    Press(B_BUTTON, 20);
    EXPECT_EQ(Proc_Find(gProcScr_HelpBoxMoveCtrl), nullptr);
    EXPECT_NE(Proc_Find(gProcScr_ChapterStatusScreen), nullptr) << "B closed the help, not the screen";
}

}  // namespace

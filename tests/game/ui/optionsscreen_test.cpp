/*
 * Tests the options screen by pressing keys, and the option getter and setter by calling them
 * directly. The screen tests start the screen in the fixture, then read the cursor and scrolling
 * from gConfigUiState and the results through GetGameOption. The last test needs no screen and
 * works on gPlaySt alone.
 */
#include <gtest/gtest.h>

#include "game/bmap/playst.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/gameoption.h"
#include "game/ui/optionsscreen.h"
#include "game/ui/unitlist.h"
#include <cstring>
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

class OptionsScreenTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        SetLang(1);
        ResetText();
        Proc_Start(ProcScr_Config_Field, PROC_TREE(3));
        Settle(80);
    }
    static Proc* Screen() { return Proc_Find(ProcScr_Config_Field); }
    // Holds the key for one frame and then lets the screen settle, so that successive presses
    // count as separate ones.
    static void Press(u16 key) {
        Frame(key);
        Settle(8);
    }
    // Down to the row that shows option `id`.
    static void GoTo(int id) {
        // Rows are not in id order: option 2 sits on row 4 and option 7 on row 11. The search only
        // moves down and stops on the last row, so a test has to visit options in row order.
        while (gGameOptionsUiOrder[gConfigUiState->selected] != id && gConfigUiState->selected + 1 < kGameOptionRows)
            Press(DPAD_DOWN);
    }
};

TEST_F(OptionsScreenTest, TheRowsChangeTheirOptionsAndTheListScrolls) {
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(gConfigUiState->selected, 0);
    GoTo(2);   // the unit window, row 4
    EXPECT_EQ(gConfigUiState->selected, 4);
    Press(DPAD_RIGHT);
    Press(DPAD_RIGHT);
    EXPECT_EQ(GetGameOption(2), 2);
    // The option occupies bits 2 and 3, so value 2 sets 0x08.
    EXPECT_EQ((gPlaySt.chapterStateBits2 >> 2) & 3, 2);
    Press(DPAD_RIGHT);   // the last value: nothing
    EXPECT_EQ(GetGameOption(2), 2);
    GoTo(7);   // sound effects, row 11: the list has scrolled
    EXPECT_EQ(gConfigUiState->selected, 11);
    EXPECT_GT(gConfigUiState->firstRow, 0);
    // Each row is 16 units of scroll, so a first row of 2 gives 32.
    EXPECT_EQ(gConfigUiState->scroll, gConfigUiState->firstRow * 16);
    Press(DPAD_RIGHT);
    EXPECT_TRUE(gPlaySt.config & 0x02);
    // The first Left returns the option from 1 to 0, and the second tries to go below it.
    Press(DPAD_LEFT);
    Press(DPAD_LEFT);   // value 0: nothing
    EXPECT_EQ(GetGameOption(7), 0);
    Press(B_BUTTON);
    Settle(60);
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(OptionsScreenTest, AOpensTheSoloListOnlyOnTheAnimationRowsSoloValue) {
    Press(A_BUTTON);
    EXPECT_NE(Screen(), nullptr) << "animation value 0: A does nothing";
    // Three steps from 0 reach 3, the value that shows the solo list.
    for (int i = 0; i < 3; i++) Press(DPAD_RIGHT);
    EXPECT_EQ(GetGameOption(0), 3);
    Press(A_BUTTON);
    Settle(40);
    EXPECT_NE(Proc_Find(ProcScr_UnitListScreen_SoloAnim), nullptr);
}

TEST(GameOptionTest, EveryOptionReadsBackWhatWasWrittenAndKeepsItsNeighbours) {
    for (int id = 0; id < 20; id++) {
        const int values = id == 0 ? 4 : id == 2 || id == 4 || id == 8 || id == 10 ? 4 : 2;
        for (int v = 0; v < values; v++) {
            // 0xA5 mixes set and clear bits, so a write that spills into a neighbouring option can
            // show either way.
            std::memset(&gPlaySt, 0xA5, sizeof gPlaySt);
            const PlaySt before = gPlaySt;
            SetGameOption(id, v);
            // Option 9 and those above 16 read 0 whatever is written.
            const int expected = id == 9 || id > 16 ? 0 : v;
            EXPECT_EQ(GetGameOption(id), expected) << id << " " << v;
            // Only the option's own bits change; every other option reads as before.
            PlaySt after = gPlaySt;
            for (int other = 0; other < 17; other++) {
                if (other == id) continue;
                // GetGameOption reads the global, so the old and new states are swapped in by
                // turns to compare each other option.
                gPlaySt = before;
                const int was = GetGameOption(other);
                gPlaySt = after;
                EXPECT_EQ(GetGameOption(other), was) << id << " " << v << " other " << other;
            }
        }
    }
    std::memset(&gPlaySt, 0, sizeof gPlaySt);
    SetGameOption(0, 1);
    // The stored bits differ from the option's value: value 1 is kept as code 3 in bits 1 and 2.
    EXPECT_EQ((gPlaySt.config2 >> 1) & 3, 3) << "stored as its code";
    SetGameOption(0, 7);
    EXPECT_EQ(GetGameOption(0), 3) << "above 3: the last";
    // gPlaySt outlives the test, so it is left zeroed for whatever runs next.
    std::memset(&gPlaySt, 0, sizeof gPlaySt);
}

}  // namespace

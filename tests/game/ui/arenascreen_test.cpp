/*
 * Runs the arena's wager and results screens frame by frame, with one lord as the fighter and a
 * wager of 300, and checks gold, message numbers and the fighter's map sprite. The screens take
 * their input from the globals gArenaState and gPlaySt, so each test fills these before it starts
 * a process. The loops then tap A until the process is gone, with a limit of 900 frames.
 */
#include <gtest/gtest.h>

#include "game/bmap/arena.h"
#include "game/bmap/convoy.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/arenascreen.h"
#include "game/ui/shop.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

using namespace bmmaptest;

class ArenaScreenTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        SetLang(1);
        ResetText();
        lord_ = PutClassUnit(1, kLordChar, 1, 2, 3, {0x01}, true);
        gActiveUnit = lord_;
        gArenaState.playerUnit = lord_;
        gArenaState.wager = 300;
    }
    // gArenaState is global and outlives the test, so its pointer to the lord is dropped before
    // the base class tears down.
    void TearDown() override {
        gArenaState.playerUnit = nullptr;
        gArenaState.result = 0;
        PrepScreenTest::TearDown();
    }
    Unit* lord_ = nullptr;
};

TEST_F(ArenaScreenTest, EachResultPaysWhatItSays) {
    struct Case {
        int result;
        int paid;
        int msg;
    };
    // Only result 1 pays, 2 * 300 = 600; results 4 and 0 share one message.
    const Case cases[] = {{1, 600, 2262}, {2, 0, 2263}, {4, 0, 2264}, {0, 0, 2264}};
    for (const Case& c : cases) {
        int msg = -1;
        EXPECT_EQ(ArenaPayout(c.result, 300, &msg), c.paid) << c.result;
        EXPECT_EQ(msg, c.msg) << c.result;
    }
}

TEST_F(ArenaScreenTest, TheResultsScreenPaysTwiceTheWagerCappedAtTheGoldsLimit) {
    struct Case {
        int result, gold, after;
    };
    // With the wager of 300, 500 + 600 gives 1100, while 999800 + 600 = 1000400 is cut to 999999.
    for (const Case& c : {Case{1, 500, 1100}, Case{1, 999800, 999999}, Case{2, 500, 500}, Case{0, 500, 500}}) {
        Proc_Init();
        gPlaySt.partyGold = c.gold;
        gArenaState.result = (u8)c.result;
        StartArenaResultsScreen();
        // A is down for one frame in 16, so each tap is a new press.
        for (int i = 0; i < 900 && Proc_Find(gProcScr_ArenaUiResults); i++) Frame(i % 16 == 0 ? A_BUTTON : 0);
        EXPECT_EQ(Proc_Find(gProcScr_ArenaUiResults), nullptr) << c.result;
        EXPECT_EQ(gPlaySt.partyGold, c.after) << c.result << " " << c.gold;
    }
}

// The fighter's moving map sprite (it stands on the arena square as one) does not show over
// the arena's screen and shows again on the map.
TEST_F(ArenaScreenTest, AWagerThePartyCannotPayIsRefusedAndNothingIsTaken) {
    gPlaySt.partyGold = 100;
    MuProc* mu = StartMu(lord_);
    ASSERT_NE(mu, nullptr);
    Proc_Start(gProcScr_ArenaUiMain, PROC_TREE(3));
    bool shownOverTheScreen = false, hiddenOnTheScreen = false;
    for (int i = 0; i < 900 && Proc_Find(gProcScr_ArenaUiMain); i++) {
        Frame(i % 16 == 0 ? A_BUTTON : 0);
        // Only frames with both the arena process and the gold box alive are judged, as the sprite
        // may show before and after them.
        if (!Proc_Find(gProcScr_ArenaUiMain) || !Proc_Find(gProcScr_GoldBox)) continue;
        hiddenOnTheScreen = hiddenOnTheScreen || mu->hidden;
        shownOverTheScreen = shownOverTheScreen || !mu->hidden;
    }
    EXPECT_TRUE(hiddenOnTheScreen);
    EXPECT_FALSE(shownOverTheScreen);
    EXPECT_EQ(mu->hidden, 0) << "shown again on the map";
    EXPECT_EQ(Proc_Find(gProcScr_ArenaUiMain), nullptr);
    EXPECT_EQ(Proc_Find(gProcScr_ArenaUiResults), nullptr) << "no fight";
    EXPECT_EQ(gPlaySt.partyGold, 100);
    EXPECT_NE(gActionData.unitActionType, 25);
}

}  // namespace

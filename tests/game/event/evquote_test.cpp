// Battle quotes, death quotes, support talks and forced deployment, on the test campaign's
// tables (tools/testcart/campaign/quotes.txt).
#include <gtest/gtest.h>
#include "game/bmap/action.h"
#include "game/event/evquote.h"
#include "game/event/evscr.h"
#include "tests/game/event/trigger_fixture.h"

namespace triggertest {
namespace {

// The campaign's rows: the Lord-Warden pair, the Warden against anyone, anyone against the
// Soldier; the Warden's last words; the Lord-Rider support.
enum : int {
    kMsgPair = 0x780, kMsgWardenAttacks = 0x781, kMsgSoldierDefends = 0x782, kMsgWardenFalls = 0x783,
    kFlagPair = 32, kFlagWardenAttacks = 33, kFlagSoldierDefends = 34, kFlagWardenFalls = 35,
};

class QuoteTest : public TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        gActionData.unitActionType = UNIT_ACTION_COMBAT;
    }
    // The message the quote of the fight would show (0: none).
    static int QuoteMessage(int a, int b) {
        if (!ShouldCallBattleQuote(a, b)) return 0;
        CallBattleQuoteEventsIfAny(a, b);
        int message = BattleEventEngineExists() ? gEventSlots[EVSLOT_ARG] : -1;
        DeleteEventEngines();
        return message;
    }
};

// (A, B) before (A, any) before (any, B), either way round for a pair; each once.
TEST_F(QuoteTest, PairBeforeAttackerBeforeDefenderAndEachOnce) {
    struct Case {
        const char* what;
        int a, b, message;
    };
    const Case cases[] = {
        {"the pair", kLord, kWarden, kMsgPair},
        {"the pair the other way round", kWarden, kLord, kMsgPair},
        {"the Warden against anyone", kWarden, kPick, kMsgWardenAttacks},
        {"anyone against the Soldier", kRiderChar, kSoldier, kMsgSoldierDefends},
        {"the attacker's quote before the defender's", kWarden, kSoldier, kMsgWardenAttacks},
        {"nobody's", kRiderChar, kPick, 0},
        {"the Soldier attacking has none", kSoldier, kRiderChar, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        gActionData.unitActionType = UNIT_ACTION_COMBAT;
        EXPECT_EQ(QuoteMessage(c.a, c.b), c.message);
    }

    // Shown once: the pair's flag is set, so the Lord and the Warden meet again without it,
    // and the Warden's own quote then plays when it attacks.
    Reset();
    gActionData.unitActionType = UNIT_ACTION_COMBAT;
    EXPECT_EQ(QuoteMessage(kLord, kWarden), kMsgPair);
    EXPECT_TRUE(CheckFlag(kFlagPair));
    EXPECT_EQ(QuoteMessage(kLord, kWarden), 0);
    EXPECT_EQ(QuoteMessage(kWarden, kLord), kMsgWardenAttacks);
    EXPECT_EQ(QuoteMessage(kWarden, kLord), 0);
}

// Only a combat action asks for a quote.
TEST_F(QuoteTest, OnlyCombatHasQuotes) {
    gActionData.unitActionType = UNIT_ACTION_COMBAT + 1;
    EXPECT_EQ(ShouldCallBattleQuote(kLord, kWarden), 0);
}

// The Warden's last words play once, on the battle engine, in its chapter only.
TEST_F(QuoteTest, DeathQuoteOnceInItsChapter) {
    gPlaySt.chapterIndex = kChapterT01;
    EXPECT_EQ(CheckBattleDefeatTalk(kWarden), 0);
    gPlaySt.chapterIndex = kChapterT00;
    EXPECT_EQ(CheckBattleDefeatTalk(kWarden), 1);
    EXPECT_EQ(CheckBattleDefeatTalk(kSoldier), 0);
    DisplayDefeatTalkForPid(kWarden);
    ASSERT_TRUE(BattleEventEngineExists());
    EXPECT_EQ(BattleEngine()->scriptStart, EventScr_DisplayBattleQuote);
    EXPECT_EQ(gEventSlots[EVSLOT_ARG], kMsgWardenFalls);
    EXPECT_TRUE(CheckFlag(kFlagWardenFalls));
    EXPECT_EQ(CheckBattleDefeatTalk(kWarden), 0);
}

// A support found either way round plays the level's message with its song (none: the music
// is lowered instead).
TEST_F(QuoteTest, SupportTalksEitherWayRoundWithTheLevelsSong) {
    EXPECT_EQ(GetSupportTalkEntry(kRiderChar, kLord), GetSupportTalkEntry(kLord, kRiderChar));
    ASSERT_NE(GetSupportTalkEntry(kLord, kRiderChar), nullptr);
    EXPECT_EQ(GetSupportTalkEntry(kLord, kPick), nullptr);
    struct Case {
        int level, song, message;
    };
    const Case cases[] = {{1, 39, 0x784}, {2, 0, 0x785}, {3, 106, 0x786}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Reset();
        EXPECT_EQ(GetSupportTalkSong(kRiderChar, kLord, c.level), c.song);
        StartSupportTalk(kRiderChar, kLord, c.level);
        ASSERT_TRUE(Engine());
        EXPECT_EQ(Engine()->scriptStart, EventScr_MapSupportConversation);
        EXPECT_EQ(Engine()->execType, EV_EXEC_MAP_SCENE);
        EXPECT_EQ(gEventSlots[EVSLOT_ARG], c.song);
        EXPECT_EQ(gEventSlots[EVSLOT_VALUE2], c.message);
        DeleteEventEngines();
    }
}

TEST_F(QuoteTest, ForcedDeploymentByChapter) {
    gPlaySt.chapterIndex = kChapterT00;
    EXPECT_TRUE(IsCharacterForceDeployed_(kLord));
    EXPECT_FALSE(IsCharacterForceDeployed_(kRiderChar));
    gPlaySt.chapterIndex = kChapterT01;
    EXPECT_FALSE(IsCharacterForceDeployed_(kLord));
}

}  // namespace
}  // namespace triggertest

// Tutorial events armed for a moment of the turn, the trade-tutorial check, the route split,
// the catch-up of the lord not chosen and the side chapter's hidden party.
#include <gtest/gtest.h>
#include "game/engine/menu.h"
#include "game/engine/music.h"
#include "game/event/evtutorial.h"
#include "tests/game/event/trigger_fixture.h"

namespace triggertest {
namespace {

class TutorialTest : public TriggerTest {
protected:
    // A chapter whose tutorial list holds two scripts (setting flags 1 and 2).
    void PlayTutorialChapter() {
        first_ = FlagScript(1);
        second_ = FlagScript(2);
        list_ = {first_, second_, nullptr};
        info_.slots[EVINFO_TUTORIAL] = list_.data();
        PlayRecord(&info_);
    }
    const u16* first_ = nullptr;
    const u16* second_ = nullptr;
    std::vector<const void*> list_;
};

// A script armed for one moment fires at that moment only, once.
TEST_F(TutorialTest, AnArmedScriptFiresAtItsMomentOnly) {
    PlayTutorialChapter();
    PutUnit(1, kLord, kSwordfighter);
    EnqueueTutEvent(second_, TUTSTEP_DESTINATION);
    EXPECT_TRUE(CheckTutorialEvent(TUTSTEP_DESTINATION));
    EXPECT_EQ(gPlaySt.unk4B, 2);
    EXPECT_EQ(RunPhaseSwitchEvents(), 0) << "it fired at the phase start";
    EXPECT_EQ(CheckForWaitEvents(), 0);
    EXPECT_EQ(TryCallSelectEvents(), 0);
    EXPECT_FALSE(EventEngineExists());
    EXPECT_EQ(StartDestSelectedEvent(), 1);
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, second_);
    EXPECT_FALSE(CheckTutorialEvent(TUTSTEP_DESTINATION));
    DeleteEventEngines();
    EXPECT_EQ(StartDestSelectedEvent(), 0);
}

// Arming a script that is not in the chapter's list changes nothing; the play state's other
// bits of byte +0x4A stay.
TEST_F(TutorialTest, ArmingAScriptOutsideTheListChangesNothing) {
    PlayTutorialChapter();
    gPlaySt.modeBits = 0x0B;
    EnqueueTutEvent(FlagScript(3), TUTSTEP_UNIT_MOVED);
    EXPECT_EQ(gPlaySt.unk4B, 0);
    EXPECT_EQ(gPlaySt.modeBits, 0x0B);
    EnqueueTutEvent(first_, TUTSTEP_UNIT_MOVED);
    EXPECT_EQ(gPlaySt.modeBits, 0x4B);
    EXPECT_EQ(StartAfterUnitMovedEvent(), 1);
    EXPECT_EQ(gPlaySt.modeBits & 0x0F, 0x0B);
}

// An armed script runs through the script command that arms it (sub-code 1 of 0x0B).
TEST_F(TutorialTest, TheEnqueueCommandArmsTheScript) {
    PlayTutorialChapter();
    EvScript s;
    EvArmTutorialEvent(s, TUTSTEP_PHASE_START, first_);
    EvEnd(s);
    scripts_.push_back(s.words);
    EventEngine_Create(scripts_.back().data(), EV_EXEC_PLAIN);
    RunToEnd();
    EXPECT_TRUE(CheckTutorialEvent(TUTSTEP_PHASE_START));
    EXPECT_EQ(RunPhaseSwitchEvents(), 1);
    RunToEnd();
    EXPECT_TRUE(CheckFlag(1));
}

TEST_F(TutorialTest, TradeTutorialNeedsItsFlagWithoutTheOptionOrDifficultMode) {
    struct Case {
        bool flag;
        u16 config2;
        u8 stateBits;
        int due;
    };
    const Case cases[] = {{true, 0, 0, 1}, {false, 0, 0, 0}, {true, 0x20, 0, 0}, {true, 0, 0x40, 0}};
    for (const Case& c : cases) {
        Reset();
        if (c.flag) SetFlag(EVFLAG_TRADE_TUTORIAL);
        gPlaySt.config2 = c.config2;
        gPlaySt.chapterStateBits = c.stateBits;
        EXPECT_EQ(CheckTradeTutorial(), c.due) << c.flag << " " << c.config2 << " " << (int)c.stateBits;
    }
}

// The route choice sets the route and the message the script shows next, and ends the menu.
TEST_F(TutorialTest, RouteSplitCommandsChooseTheRoute) {
    EXPECT_EQ(Command_LiressaMode(nullptr, nullptr), 0x17);
    EXPECT_EQ(gPlaySt.route, 2);
    EXPECT_EQ(gEventSlots[EVSLOT_RESULT], 0xC17);
    EXPECT_EQ(Command_TavremMode(nullptr, nullptr), 0x17);
    EXPECT_EQ(gPlaySt.route, 3);
    EXPECT_EQ(gEventSlots[EVSLOT_RESULT], 0xC18);
    EXPECT_EQ(MenuItemDef_RouteSplit[0].labelMsg, 0xC15);
    EXPECT_EQ(MenuItemDef_RouteSplit[2].availability, nullptr) << "the list has two items";
}

// The other route's lord (on route 3 the Lord, character 1) catches up to at least level 10
// (at most level + 6, at most 15); a lord at level 15 only gets its ranks and the item.
TEST_F(TutorialTest, TheOtherLordCatchesUp) {
    struct Case {
        int route, character, level, levelAfter, gift;
    };
    const Case cases[] = {
        {3, 1, 3, 10, 3}, {3, 1, 8, 14, 3}, {3, 1, 12, 15, 3}, {3, 1, 15, 15, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route " << c.route << ", level " << c.level);
        Reset();
        gPlaySt.route = (u8)c.route;
        Unit* lord = PutUnit(1, c.character, kSwordfighter);
        lord->level = (s8)c.level;
        lord->exp = 40;
        lord->ranks[0] = 1;
        lord->ranks[1] = 0;
        lord->ranks[2] = 151;
        AutolevelSecondaryLord(nullptr);
        EXPECT_EQ(lord->level, c.levelAfter);
        if (c.level <= 14) EXPECT_EQ(lord->exp, 0);
        EXPECT_EQ(lord->ranks[0], 71);
        EXPECT_EQ(lord->ranks[1], 0) << "an unused rank stays unused";
        EXPECT_EQ(lord->ranks[2], 151);
        EXPECT_TRUE(UnitHasItem(lord, c.gift));
    }
}

// The side chapter hides the party (but its own cast) and brings back only who was not away.
TEST_F(TutorialTest, SideChapterHidesThePartyAndBringsItBack) {
    Unit* member = PutUnit(2, kRiderChar, kRider);
    Unit* away = PutUnit(3, kPick, kThief);
    away->state |= US_BIT16;
    HandleCh5xUnits_Start(nullptr);
    EXPECT_EQ(member->state & (US_HIDDEN | US_BIT16), US_HIDDEN | US_BIT16);
    EXPECT_TRUE(away->state & US_BIT26);
    HandleCh5xUnits_End(nullptr);
    EXPECT_EQ(member->state & (US_HIDDEN | US_BIT16), 0u);
    EXPECT_EQ(away->state & (US_HIDDEN | US_BIT16), US_HIDDEN | US_BIT16) << "who was away stays away";
}

// The map-clear banner plays song 60, the congratulations banner song 61; the parent waits
// while the squares come in, the banner shows and holds, the squares go out and the masks play.
TEST_F(TutorialTest, MapBannersPlayTheirSongsAndHoldTheirParent) {
    struct Case {
        int kind, song;
    };
    const Case cases[] = {{EVMAPANIM_MAP_CLEAR, 60}, {EVMAPANIM_CONGRATULATIONS, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        EvScript s;
        EvEnd(s);
        scripts_.push_back(s.words);
        Proc* engine = reinterpret_cast<Proc*>(EventEngine_Create(scripts_.back().data(), EV_EXEC_PLAIN));
        DisplayEventMapAnim(engine, c.kind);
        EXPECT_EQ(engine->lockCount, 1);
        int frames = 0, bannerFrames = 0;
        while (Proc_Find(ProcScr_EventMapAnim) && frames < 400) {
            Frame();
            frames++;
            if (Proc_Find(ProcScr_EventMapAnimBanner)) bannerFrames++;
        }
        // 1 + 28 frames in, the banner's 16 + 8 + 8 + 32, 28 out, 12 mask frames, 8 asleep.
        EXPECT_GE(frames, 1 + 28 + 64 + 28 + 12 + 8 - 2);
        EXPECT_LE(frames, 1 + 28 + 64 + 28 + 12 + 8 + 4);
        EXPECT_GE(bannerFrames, 64 + 27) << "the banner did not stay until the squares were out";
        EXPECT_FALSE(Proc_Find(ProcScr_EventMapAnimBanner));
        EXPECT_EQ(engine->lockCount, 0) << "the parent still waits";
        EXPECT_EQ(GetCurrentBgmSong(), c.song);
        DeleteEventEngines();
    }
}

}  // namespace
}  // namespace triggertest

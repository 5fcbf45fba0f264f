// Trigger lists: the kinds' conditions, the search and its flags, the test chapter's triggers
// at phase starts, tiles and talks, the rout and game-over checks after actions, and the
// routines named by trigger data.
#include <gtest/gtest.h>
#include "game/bmap/action.h"
#include "game/bmap/convoy.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/event/evcheck.h"
#include "game/event/evmapfx.h"
#include "game/event/evscr.h"
#include "tests/game/event/trigger_fixture.h"
#include "game/ui/playerphase.h"
#include "game/event/event.h"

extern const u16 EventScr_T00_Turn1[];
extern const u16 EventScr_T00_Turn1Second[];
extern const u16 EventScr_T00_Turn3On[];
extern const u16 EventScr_T00_Talk[];
extern const u16 EventScr_T00_Village[];
extern const u16 EventScr_T00_AfterAction[];
extern const u16 EventScr_T01_Ending[];

namespace triggertest {
namespace {

// The test chapter's trigger flags (tools/testcart/campaign/events.txt).
enum : int {
    kFlagTurn1 = 20, kFlagTurn1Second = 21, kFlagTurn3On = 22, kFlagTalk = 23, kFlagVillage = 25,
    kFlagDoor = 26, kFlagChest = 27, kFlagAfterAction = 28, kFlagT01Ending = 29,
};
// Flags the test chapter's scripts set: the first turn-1 script's, the second's.
constexpr int kFlagTurn1Ran = 10, kFlagTurn1SecondRan = 13, kFlagTalkRan = 15;

// A task that does nothing (it stands in for game control).
const ProcCmd sIdle[] = {PROC_BLOCK, PROC_END};

const u16* QueuedScript(int i) { return gEventCallQueue[i].used ? gEventCallQueue[i].script : nullptr; }

// Two turn-1 triggers both start in list order: the first now, the second from the call
// queue the frames after the first has ended. Each is registered with its flag.
TEST_F(TriggerTest, TestChapterTurnOneStartsBothTriggersAndTheSecondFollowsTheFirst) {
    gPlaySt.chapterIndex = kChapterT00;
    gPlaySt.chapterTurnNumber = 1;
    gPlaySt.faction = 0x00;
    EXPECT_EQ(RunPhaseSwitchEvents(), 1);
    EXPECT_TRUE(CheckFlag(kFlagTurn1) && CheckFlag(kFlagTurn1Second));
    EXPECT_FALSE(CheckFlag(kFlagTurn3On));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_T00_Turn1);
    EXPECT_EQ(QueuedScript(0), EventScr_T00_Turn1Second);
    EXPECT_EQ(GetEventTriggerId(EventScr_T00_Turn1), kFlagTurn1);
    EXPECT_EQ(GetEventTriggerId(EventScr_T00_Turn1Second), kFlagTurn1Second);

    int frames = 0;
    while (Engine() && Engine()->scriptStart == EventScr_T00_Turn1 && frames < 100) {
        EXPECT_FALSE(CheckFlag(kFlagTurn1SecondRan)) << "the second ran before the first ended";
        Frame(), frames++;
    }
    EXPECT_TRUE(CheckFlag(kFlagTurn1Ran));
    ASSERT_TRUE(Engine()) << "the queued script did not start when the first ended";
    EXPECT_EQ(Engine()->scriptStart, EventScr_T00_Turn1Second);
    Frame();   // a created engine runs its first command on the next frame
    EXPECT_TRUE(CheckFlag(kFlagTurn1SecondRan));
    RunToEnd();

    // The next phase start of turn 1 (the enemy's) starts nothing: the flags are set.
    gPlaySt.faction = 0x80;
    EXPECT_EQ(RunPhaseSwitchEvents(), 0);
    gPlaySt.faction = 0x00;
    EXPECT_EQ(RunPhaseSwitchEvents(), 0) << "a fired trigger fired again";
}

// The turn 3-255 trigger of the test chapter fires on turn 5 when it has not fired yet, once.
TEST_F(TriggerTest, TestChapterLateTriggerFiresOnTurnFiveOnce) {
    gPlaySt.chapterIndex = kChapterT00;
    gPlaySt.chapterTurnNumber = 5;
    SetFlag(kFlagTurn1);
    SetFlag(kFlagTurn1Second);
    EXPECT_EQ(RunPhaseSwitchEvents(), 1);
    EXPECT_TRUE(CheckFlag(kFlagTurn3On));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_T00_Turn3On);
    RunToEnd();
    gPlaySt.chapterTurnNumber = 6;
    EXPECT_EQ(RunPhaseSwitchEvents(), 0);
    EXPECT_FALSE(EventEngineExists());
}

// The turn entry's window and phase.
TEST_F(TriggerTest, TurnEntriesFireInTheirTurnsAndPhaseOnly) {
    struct Case {
        int first, last, phase, turn, faction;
        bool fires;
    };
    const Case cases[] = {
        {1, 0, 0x00, 1, 0x00, true},     {1, 0, 0x00, 2, 0x00, false},   // last 0: the first turn only
        {3, 255, 0x00, 5, 0x00, true},   {3, 255, 0x00, 2, 0x00, false},  // last 255: the first and later
        {2, 4, 0x80, 4, 0x80, true},     {2, 4, 0x80, 5, 0x80, false},    // within [first, last]
        {2, 4, 0x80, 2, 0x80, true},     {2, 4, 0x80, 3, 0x00, false},    // the phase must match
        {2, 4, 0x40, 3, 0x40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turns " << c.first << "-" << c.last << " phase " << c.phase << " on turn "
                                        << c.turn << " phase " << c.faction);
        Reset();
        EvList l;
        EvListTurn(l, 5, FlagScript(6), c.first, c.last, c.phase);
        info_.slots[EVINFO_TURN] = Keep(l);
        PlayRecord(&info_);
        gPlaySt.chapterTurnNumber = (u16)c.turn;
        gPlaySt.faction = (u8)c.faction;
        EXPECT_EQ(RunPhaseSwitchEvents(), c.fires ? 1 : 0);
        EXPECT_EQ(CheckFlag(5), c.fires);
        DeleteEventEngines();
    }
}

// The search: set flags are passed over, the end entry stops it even with a set flag, an
// unknown kind stops it, and the condition kinds read their flags.
TEST_F(TriggerTest, SearchPassesOverFiredEntriesAndStopsAtTheEnd) {
    const u16* script = FlagScript(9);
    EvList l;
    EvListAfterAction(l, 11, script, 0);      // no condition
    EvListAfterAction(l, 12, script, 100);    // 100: no condition either
    EvListAfterAction(l, 13, script, 14);     // fires once flag 14 is set
    EvListOnFlag(l, EVL_FLAG_F, 15, script, 14);
    const u32* list = Keep(l);
    auto fired = [&] {
        std::vector<int> flags;
        EventCheckBuffer b{};
        b.cursor = list;
        for (EventCheckBuffer* f = SearchAvailableEvent(&b); f; f = SearchNextAvailableEvent(&b))
            flags.push_back((int)f->flag);
        return flags;
    };
    EXPECT_EQ(fired(), (std::vector<int>{11, 12}));
    SetFlag(14);
    EXPECT_EQ(fired(), (std::vector<int>{11, 12, 13, 15}));
    SetFlag(11);
    SetFlag(13);
    EXPECT_EQ(fired(), (std::vector<int>{12, 15}));

    // An end entry whose flag is set still ends the list (nothing behind it is read).
    std::vector<u32> words = {0x00050000, 0, EVL_AFEV | 16u << 16, (u32)(uintptr_t)script, 0};
    SetFlag(5);
    EventCheckBuffer b{};
    b.cursor = words.data();
    EXPECT_EQ(SearchAvailableEvent(&b), nullptr);
    // A kind beyond the table stops the search.
    words = {0x77, 0, EVL_AFEV, (u32)(uintptr_t)script, 0, 0, 0};
    b = {};
    b.cursor = words.data();
    EXPECT_EQ(SearchAvailableEvent(&b), nullptr);
}

// One search that starts eleven scripts registers ten: the eleventh still runs, unregistered,
// and the word after the registry (the unit-definition cursor) is left alone.
TEST_F(TriggerTest, TheRegistryHoldsTenAndLeavesWhatFollowsIt) {
    u32& after = *reinterpret_cast<u32*>(0x03001CC0);
    u32 saved = after;
    after = 0xA5A5A5A5;
    EvList l;
    std::vector<const u16*> started;
    for (int i = 0; i < 11; i++) {
        started.push_back(FlagScript(30 + i % 5));
        EvListTurn(l, 1 + i, started.back(), 1, 0, 0);
    }
    info_.slots[EVINFO_TURN] = Keep(l);
    PlayRecord(&info_);
    gPlaySt.chapterTurnNumber = 1;
    EXPECT_EQ(RunPhaseSwitchEvents(), 1);
    EXPECT_EQ(gActiveEventRegistry.count, kEventRegistrySize);
    for (int i = 0; i < 10; i++) EXPECT_EQ(GetEventTriggerId(started[i]), 1 + i);
    EXPECT_EQ(GetEventTriggerId(started[10]), 0);
    EXPECT_TRUE(CheckFlag(11)) << "the eleventh trigger did not fire";
    EXPECT_EQ(after, 0xA5A5A5A5u);
    after = saved;
}

// Talk entries: character A 0 is any talker; B must match; the condition kinds.
TEST_F(TriggerTest, TalkEntriesMatchThePairAndTheirCondition) {
    struct Case {
        int entryA, entryB, kind, conditionFlag, a, b;
        bool flagSet, fires;
    };
    const Case cases[] = {
        {0, 2, 0, 0, 1, 2, false, true},     // any talker toward B
        {0, 2, 0, 0, 3, 2, false, true},
        {1, 2, 0, 0, 3, 2, false, false},    // another talker
        {1, 2, 0, 0, 2, 1, false, false},    // the other way round
        {1, 2, 1, 0, 1, 2, false, false},    // condition kinds 1 and 2 never
        {1, 2, 2, 0, 1, 2, false, false},
        {1, 2, 3, 30, 1, 2, false, false},   // kind 3: the flag must be set
        {1, 2, 3, 30, 1, 2, true, true},
        {1, 2, 4, 30, 1, 2, false, true},    // 4 and above: always
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry (" << c.entryA << ", " << c.entryB << ") kind " << c.kind
                                        << ", asked (" << c.a << ", " << c.b << ")");
        Reset();
        EvList l;
        EvListTalk(l, 7, FlagScript(8), c.entryA, c.entryB, c.kind, c.conditionFlag);
        info_.slots[EVINFO_CHARACTER] = Keep(l);
        PlayRecord(&info_);
        if (c.flagSet) SetFlag(c.conditionFlag);
        EXPECT_EQ(CheckForCharacterEvents(c.a, c.b), c.fires ? 1 : 0);
        StartCharacterEvent(c.a, c.b);
        EXPECT_EQ(CheckFlag(7), c.fires);
        EXPECT_EQ(CheckForCharacterEvents(c.a, c.b), 0) << "a talk that fired is offered again";
    }
}

// The test chapter's village fires once; its shop stays; its door and chest open once, the
// chest's 300 gold going to the chest script.
TEST_F(TriggerTest, TestChapterVillageOnceShopAgainDoorAndChestOnce) {
    gPlaySt.chapterIndex = kChapterT00;
    Unit* visitor = PutUnit(1, kLord, kSwordfighter, 17, 2);
    gActiveUnit = visitor;

    EXPECT_EQ(GetAvailableTileEventCommand(17, 2), TILE_COMMAND_VISIT);
    StartAvailableTileEvent(17, 2);
    EXPECT_TRUE(CheckFlag(kFlagVillage));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_T00_Village);
    EXPECT_EQ(QueuedScript(0), EventScr_TriggerQueuedTileChanges) << "a village's map change follows its script";
    EXPECT_EQ(GetAvailableTileEventCommand(17, 2), 0) << "a visited village is offered again";
    DeleteEventEngines();
    memset(gEventCallQueue, 0, sizeof(gEventCallQueue));

    for (int visit = 0; visit < 2; visit++) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(GetAvailableTileEventCommand(15, 6), TILE_COMMAND_ARMORY);
        StartAvailableTileEvent(15, 6);
        EXPECT_FALSE(EventEngineExists()) << "a shop starts its screen, no script";
    }

    EXPECT_TRUE(IsThereClosedDoorAt(17, 3));
    StartAvailableDoorTileEvent(17, 3);
    EXPECT_TRUE(CheckFlag(kFlagDoor));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_TriggerQueuedTileChanges);
    EXPECT_EQ(gEventSlotQueue[0], 1) << "the door's map change (id 1) is queued";
    EXPECT_FALSE(IsThereClosedDoorAt(17, 3));
    DeleteEventEngines();

    EXPECT_FALSE(IsThereClosedChestAt(17, 3));
    EXPECT_TRUE(IsThereClosedChestAt(19, 3));
    StartAvailableDoorTileEvent(19, 3);   // not a door: nothing
    EXPECT_FALSE(CheckFlag(kFlagChest));
    StartAvailableChestTileEvent(19, 3);
    EXPECT_TRUE(CheckFlag(kFlagChest));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_OpenChest);
    EXPECT_EQ(gEventSlots[EVSLOT_VALUE2], 300) << "a gold chest gives its amount (the gold popup above 255)";
    EXPECT_FALSE(IsThereClosedChestAt(19, 3));
}

// A chest's item: the member card becomes its substitute when the party has one already.
TEST_F(TriggerTest, ChestItemsAndTheDuplicateMemberCard) {
    struct Case {
        const char* what;
        int item;
        bool cardInConvoy, cardCarried, carrierDead;
        int given;
    };
    const Case cases[] = {
        {"an iron sword", 1, false, false, false, 1},
        {"the card, nobody has one", 114, false, false, false, 114},
        {"the card, the convoy has one", 114, true, false, false, 116},
        {"the card, a unit carries one", 114, false, true, false, 116},
        {"the card, its carrier is dead", 114, false, true, true, 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ClearSupplyItems();
        if (c.cardInConvoy) AddItemToConvoy(114);
        Unit* u = PutUnit(2, kRiderChar, kRider);
        if (c.cardCarried) UnitAddItem(u, 114);
        if (c.carrierDead) u->state |= US_DEAD;
        EvList l;
        EvListChest(l, 9, c.item, 0, 4, 4);
        info_.slots[EVINFO_LOCATION] = Keep(l);
        PlayRecord(&info_);
        gActiveUnit = PutUnit(1, kLord, kSwordfighter, 4, 4);
        StartAvailableChestTileEvent(4, 4);
        EXPECT_TRUE(CheckFlag(9));
        EXPECT_EQ(gEventSlots[EVSLOT_VALUE2], c.given);
        ClearSupplyItems();
    }
}

// The area entry takes its corners in either order; the active unit must stand inside.
TEST_F(TriggerTest, AreaEntriesTakeTheirCornersInEitherOrder) {
    struct Case {
        int x1, y1, x2, y2, x, y;
        bool fires;
    };
    const Case cases[] = {
        {2, 2, 5, 4, 3, 3, true}, {5, 4, 2, 2, 3, 3, true}, {5, 2, 2, 4, 5, 4, true},
        {2, 2, 5, 4, 6, 3, false}, {2, 2, 5, 4, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") unit at ("
                                        << c.x << "," << c.y << ")");
        Reset();
        EvList l;
        EvListArea(l, 9, FlagScript(10), c.x1, c.y1, c.x2, c.y2);
        info_.slots[EVINFO_MISC] = Keep(l);
        PlayRecord(&info_);
        PutUnit(1, kLord, kSwordfighter);
        gActiveUnit = PutUnit(2, kRiderChar, kRider, c.x, c.y);
        EXPECT_EQ(CheckForWaitEvents(), c.fires ? 1 : 0);
        RunWaitEvents();
        EXPECT_EQ(CheckFlag(9), c.fires);
    }
}

// Routines named by trigger data (kinds 0x04 and 0x0E) are called only when registered; an
// entry naming anything else never fires.
TEST_F(TriggerTest, ConditionRoutinesNotOnTheListNeverFire) {
    static int sCalls;
    struct Local {
        static int Condition(EventCheckBuffer*) { return ++sCalls, 1; }
    };
    sCalls = 0;
    EvList l;
    EvListIf(l, 9, FlagScript(10), EvRef(reinterpret_cast<const void*>(&Local::Condition)));
    EvListTalkIf(l, 11, FlagScript(12), 0, 2, EvRef(reinterpret_cast<const void*>(&Local::Condition)));
    info_.slots[EVINFO_MISC] = Keep(l);
    info_.slots[EVINFO_CHARACTER] = info_.slots[EVINFO_MISC];
    PlayRecord(&info_);
    PutUnit(1, kLord, kSwordfighter);
    EXPECT_EQ(CheckForWaitEvents(), 0);
    RunWaitEvents();
    EXPECT_EQ(CheckForCharacterEvents(1, 2), 0);
    EXPECT_EQ(sCalls, 0) << "an unregistered routine was called";
    EXPECT_FALSE(CheckFlag(9) || CheckFlag(11));
    EXPECT_EQ(FindEventListCondRoutine(0), nullptr);
}

// A rout chapter ends at the first phase start with no enemy alive: flag 3, the ending scene;
// the goal's bit 1 is ignored, chapter 0 and other goals never end this way.
TEST_F(TriggerTest, RoutEndsTheChapterAtThePhaseStartAfterTheLastEnemyFalls) {
    struct Case {
        int chapter, goal;
        bool enemy, ends;
    };
    const Case cases[] = {
        {kChapterT01, 1, false, true}, {kChapterT01, 3, false, true}, {kChapterT01, 1, true, false},
        {kChapterT01, 0, false, false}, {kChapterT00, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " goal " << c.goal << (c.enemy ? ", an enemy" : ""));
        Reset();
        u8& goal = gChapterDataTable[c.chapter].unk87[0x8C - 0x87];
        u8 saved = goal;
        goal = (u8)c.goal;
        gPlaySt.chapterIndex = (u8)c.chapter;
        PutUnit(1, kLord, kSwordfighter);
        Unit* enemy = PutUnit(0x81, kSoldier, kSwordfighter);
        if (!c.enemy) UnitKill(enemy);
        SetFlag(kFlagTurn1);   // chapter 0's turn triggers stay quiet
        SetFlag(kFlagTurn1Second);
        EXPECT_EQ(RunPhaseSwitchEvents(), c.ends ? 1 : 0);
        EXPECT_EQ(CheckFlag(EVFLAG_CHAPTER_WON), c.ends);
        if (c.ends) {
            ASSERT_TRUE(Engine());
            EXPECT_EQ(Engine()->scriptStart, EventScr_T01_Ending);
            EXPECT_TRUE(CheckFlag(EVFLAG_MAIN_LOOP));
            RunToEnd();
            EXPECT_TRUE(CheckFlag(kFlagT01Ending));
        }
        goal = saved;
    }
}

// After an action: flag 6 follows the enemies; the misc list fires (the test chapter's once its
// talk has been held); with no player unit left (or flag 101) the game is over instead.
TEST_F(TriggerTest, AfterAnActionTheMiscListRunsOrTheGameIsOver) {
    gPlaySt.chapterIndex = kChapterT00;
    Unit* lord = PutUnit(1, kLord, kSwordfighter);
    gActiveUnit = lord;
    EXPECT_EQ(CheckForWaitEvents(), 0);
    EXPECT_TRUE(CheckFlag(EVFLAG_NO_ENEMY_LEFT));
    SetFlag(kFlagTalkRan);
    EXPECT_EQ(CheckForWaitEvents(), 1);
    EXPECT_TRUE(CheckFlag(EVFLAG_NO_ENEMY_LEFT));
    RunWaitEvents();
    EXPECT_TRUE(CheckFlag(kFlagAfterAction));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_T00_AfterAction);
    RunToEnd();

    PutUnit(0x81, kSoldier, kSwordfighter);
    EXPECT_EQ(CheckForWaitEvents(), 0) << "the after-action trigger fired twice";
    EXPECT_FALSE(CheckFlag(EVFLAG_NO_ENEMY_LEFT));

    UnitKill(lord);
    EXPECT_EQ(CheckForWaitEvents(), 1);
    RunWaitEvents();
    EXPECT_TRUE(CheckFlag(EVFLAG_GAME_OVER));
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->scriptStart, EventScr_GameOver);
}

// The game over runs its script and task and reaches the game-over screen (its routine is
// the endings' own); with play-state byte +0x14 bit 7 or bit 3 set it skips the screen. Either
// way the map and the engines end.
TEST_F(TriggerTest, GameOverReachesItsScreenUnlessSkipped) {
    struct Case {
        u8 bits;
        bool screen;
    };
    const Case cases[] = {{0x00, true}, {0x80, false}, {0x08, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "play-state bits 0x" << std::hex << (int)c.bits);
        Reset();
        gPlaySt.chapterStateBits = c.bits;
        // Game control waits for the next game action, which the game over sets to 0.
        Proc* controlProc = Proc_Start(sIdle, PROC_TREE(3));
        controlProc->script = gProcScr_GameControl;
        GameControlProc* control = reinterpret_cast<GameControlProc*>(controlProc);
        control->nextAction = 7;
        TriggerGameOver();
        Frame();
        TriggerGameOver();   // found again by the next check: still one game over
        EXPECT_TRUE(CheckFlag(EVFLAG_GAME_OVER));
        EXPECT_TRUE(gPlaySt.config & 0x01);
        // The screen's routine is called from the task's step 7 (the one before its wait).
        bool waitedAfterTheScreen = false, taskRan = false;
        // The screen itself waits 1,500 frames for a key before it fades out.
        for (int frame = 0; frame < 2200 && EventEngineExists(); frame++) {
            Frame();
            Proc* task = Proc_Find(ProcScr_BmGameOver);
            taskRan |= task != nullptr;
            if (task && task->cursor == &ProcScr_BmGameOver[9]) waitedAfterTheScreen = true;
        }
        EXPECT_TRUE(taskRan) << "the game-over task never started (is its routine registered?)";
        EXPECT_EQ(waitedAfterTheScreen, c.screen);
        EXPECT_FALSE(EventEngineExists()) << "the game over did not end the engines";
        EXPECT_EQ(gEventCallQueue[0].used, 0) << "a second game over is waiting";
        EXPECT_EQ(control->nextAction, 0);
    }
}

}  // namespace
}  // namespace triggertest

// ---- The test chapter under the phase loop ----
#include "tests/game/bmap/bmmain_fixture.h"

namespace triggertest {
namespace {

class TriggerChapterTest : public bmaptest::BattleMapTest {};

// The test chapter's opening scene runs to its end; then its triggers fire across the turns as
// the phase loop turns them: both turn-1 triggers at the first player phase (one after the
// other), the turn 3-255 trigger at turn 3 and never again.
TEST_F(TriggerChapterTest, OpeningRunsToItsEndAndTheTriggersFireAcrossTurns) {
    ResetChapterFlags();
    StartChapter(kChapterT00);
    int turnOfFlag[64] = {};
    int lastPhaseStart = -1, turn3OnRuns = 0;
    bool openingEndedFirst = false;
    for (int frame = 0; frame < 8000 && gPlaySt.chapterTurnNumber < 6; frame++) {
        Frame();
        // The player ends each turn at once (the map menu's End).
        if (!EventEngineExists()) Proc_EndEach(gProcScr_PlayerPhase);
        for (int flag : {10, 13, 20, 21, 22, 24})
            if (!turnOfFlag[flag] && CheckFlag(flag)) turnOfFlag[flag] = gPlaySt.chapterTurnNumber ? gPlaySt.chapterTurnNumber : -1;
        if (!openingEndedFirst && CheckFlag(24) && !EventEngineExists() && gPlaySt.chapterTurnNumber <= 1)
            openingEndedFirst = !CheckFlag(20);
        int phaseStart = gPlaySt.chapterTurnNumber * 4 + gPlaySt.faction / 0x40;
        if (phaseStart != lastPhaseStart) {
            lastPhaseStart = phaseStart;
            turn3OnRuns = (int)(gEventSlotCounter & 15);
        }
    }
    EXPECT_GE(gPlaySt.chapterTurnNumber, 6) << "the phase loop stopped";
    EXPECT_EQ(turnOfFlag[24], -1) << "the opening scene did not run before turn 1";
    EXPECT_TRUE(openingEndedFirst) << "the opening scene did not end before the turn triggers";
    EXPECT_EQ(turnOfFlag[20], 1);
    EXPECT_EQ(turnOfFlag[21], 1);
    EXPECT_EQ(turnOfFlag[10], 1) << "the first turn-1 script did not run on turn 1";
    EXPECT_EQ(turnOfFlag[13], 1) << "the second turn-1 script did not run on turn 1";
    EXPECT_EQ(turnOfFlag[22], 3);
    EXPECT_EQ(turn3OnRuns, 1) << "the turn 3-255 script ran more than once";
    EXPECT_FALSE(EventEngineExists());
    EXPECT_EQ(gBmSt.gameLock, 0);
}

}  // namespace
}  // namespace triggertest

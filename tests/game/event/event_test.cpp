// The event engine and the flow commands: scripts run over frames, end and close, queue,
// call and return, wait, skip, and malformed scripts end without hanging the frame.
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/event/evbuild.h"
#include "game/event/evcheck.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evscr.h"
#include "game/save/extramap.h"
#include "port/hlv_globals.h"
#include "tests/support/script_store.h"

extern const u16 EventScr_T00_Turn1[];
extern const u16 EventScr_T00_Turn1Second[];

namespace {

// A task that does nothing (it stands in for others the engine looks for).
const ProcCmd sIdle[] = {PROC_BLOCK, PROC_END};

class EventEngineTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        memset(&gPlaySt, 0, sizeof(gPlaySt));
        memset(&gBmSt, 0, sizeof(gBmSt));
        memset(gEventSlots, 0, sizeof(gEventSlots));
        memset(gEventSlotQueue, 0, sizeof(gEventSlotQueue));
        memset(gEventCallQueue, 0, sizeof(gEventCallQueue));
        memset(gEventActiveQueue, 0, sizeof(gEventActiveQueue));
        gEventSlotCounter = 0;
        gLCDControlBuffer.evy = 0;
        ResetKeyStatus(gKeyStatusPtr);
        ResetChapterFlags();
    }
    // One frame with these keys held: tree 3 (where the engines run) walked.
    static void Frame(u16 held = 0) {
        _UpdateKeyStatus(gKeyStatusPtr, held);
        Proc_Run(gProcTreeRootArray[3]);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    // Frames until no engine runs, at most `limit`; the number run.
    static int RunToEnd(int limit = 200) {
        int n = 0;
        while ((EventEngineExists() || BattleEventEngineExists()) && n < limit) Frame(), n++;
        return n;
    }
    // A script kept for the test's length.
    const u16* Keep(const EvScript& s) {
        EXPECT_EQ(s.error, "");
        return scripts.emplace_back(s.words).data();
    }
    static EventEngineProc* Engine() { return reinterpret_cast<EventEngineProc*>(Proc_Find(ProcScr_StdEventEngine)); }
    ScriptStore<u16> scripts;
};

// The test chapter's turn-1 script sets its flag, takes its branch, calls its subscript,
// waits 10 frames and ends; its map scene then closes and the game is unlocked. The second
// turn-1 script, started meanwhile, runs the frame after.
TEST_F(EventEngineTest, TestChapterTurnOneRunsToItsEndAndTheNextQueuedScriptFollows) {
    CallEvent(EventScr_T00_Turn1, EV_EXEC_MAP_SCENE);
    CallEvent(EventScr_T00_Turn1Second, EV_EXEC_MAP_SCENE);
    EXPECT_EQ(gBmSt.gameLock, 1);
    EXPECT_FALSE(CheckFlag(10)) << "a created engine runs its first command on the next frame";
    Frame();   // the script runs to its wait
    EXPECT_TRUE(CheckFlag(10));
    EXPECT_FALSE(CheckFlag(11)) << "the branch was not taken";
    EXPECT_TRUE(CheckFlag(12)) << "the subscript did not run";
    EXPECT_EQ(GetEventCallStackDepth(), 0) << "the subscript's return is still on the stack";
    Frames(9);
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->execType, EV_EXEC_MAP_SCENE) << "the wait ended early";
    Frame();   // 10 frames after it began the wait ends, the script ends and its closing script runs
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->execType, EV_EXEC_EPILOGUE);
    EXPECT_FALSE(CheckFlag(13));
    Frames(2);   // the first engine's task ends; the queued script gets a fresh engine
    EXPECT_FALSE(CheckFlag(13));
    EXPECT_TRUE(EventEngineExists());
    EXPECT_EQ(gBmSt.gameLock, 1) << "the closed scene unlocked, the queued one locked";
    Frame();
    EXPECT_TRUE(CheckFlag(13));
    RunToEnd();
    EXPECT_EQ(gBmSt.gameLock, 0) << "the game stays locked";
}

// Start skips only once the interpreter has run, and never during a unit's death fade or in a
// script that forbade it.
TEST_F(EventEngineTest, StartSkipsOnlyWhenSkippingIsAllowed) {
    EvScript s;
    EvWait(s, 100);
    EvEnd(s);
    const u16* script = Keep(s);

    EventEngine_Create(script, EV_EXEC_PLAIN);
    Frame(START_BUTTON);   // pressed before the first command
    EXPECT_FALSE(Engine()->flags & EV_FLAG_SKIPPING);

    // A unit's death fade runs (only its script is looked for).
    Proc* fade = Proc_Start(sIdle, PROC_TREE(5));
    fade->script = ProcScr_MuDeathFade;
    Frame(0);
    Frame(START_BUTTON);
    EXPECT_FALSE(Engine()->flags & EV_FLAG_SKIPPING);
    fade->script = sIdle;

    Engine()->flags |= EV_FLAG_NOSKIP;
    Frame(0);
    Frame(START_BUTTON);
    EXPECT_FALSE(Engine()->flags & EV_FLAG_SKIPPING);

    Engine()->flags &= ~EV_FLAG_NOSKIP;
    Frame(0);
    Frame(START_BUTTON);
    EXPECT_TRUE(Engine()->flags & EV_FLAG_SKIPPING);
    // The screen fades to black; then the 100-frame wait takes its instant form.
    EXPECT_LT(RunToEnd(), 20) << EvDisassembleFrom(script);
}

// Each malformed script ends with result 6 in the frame it fails, and never runs the failed
// command again.
TEST_F(EventEngineTest, MalformedScriptsEndWithoutHanging) {
    struct Case {
        const char* what;
        std::vector<u16> words;
    };
    std::vector<Case> cases = {
        {"opcode 0x50", {EvCmdWord(0x50, 2, 0), 0, EvCmdWord(0x01, 2, 0), 0}},
        {"opcode 0xD0", {EvCmdWord(0xD0, 2, 0), 0, EvCmdWord(0x01, 2, 0), 0}},
        {"length 0", {EvCmdWord(0x00, 0, 0), 0, EvCmdWord(0x01, 2, 0), 0}},
        // The label search goes on past an end; the zero word after it (a command of length 0)
        // stops it inside the script.
        {"missing label", {EvCmdWord(0x09, 2, 0), 7, EvCmdWord(0x01, 2, 0), 0, 0}},
        {"slot above 13", {EvCmdWord(0x05, 4, 0), 14, 1, 0, EvCmdWord(0x01, 2, 0), 0}},
        {"branch on slot 14", {EvCmdWord(0x0C, 4, 0), 1, 14, 0, kEventLabelWord, 1, EvCmdWord(0x01, 2, 0), 0}},
        {"division by a zero slot", {EvCmdWord(0x06, 2, 3), 0x0541, EvCmdWord(0x01, 2, 0), 0}},
        {"pop from an empty queue", {EvCmdWord(0x07, 2, 2), 4, EvCmdWord(0x01, 2, 0), 0}},
        {"routine not on the list", {EvCmdWord(0x0D, 4, 0), 0, 0x1234, 0x0800, EvCmdWord(0x01, 2, 0), 0}},
    };
    EvScript pushes;
    for (int i = 0; i < 31; i++) EvPush(pushes, 4);
    EvEnd(pushes);
    cases.push_back({"31 pushes", pushes.words});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const u16* script = scripts.emplace_back(c.words).data();
        gEventSlots[4] = 0x1234;
        EventEngine_Create(script, EV_EXEC_MAP_INTERLUDE);
        Frame();     // fails here
        Frames(2);   // and its task ends
        EXPECT_FALSE(EventEngineExists()) << EvDisassemble(script, c.words.size());
        EXPECT_EQ(gBmSt.gameLock, 0) << "the interlude did not unlock the game";
        EXPECT_LE(gEventSlots[EVSLOT_QUEUE_COUNT], kEventSlotQueueMax);
        EXPECT_EQ(gEventSlotCounter, 0u) << "a push ran into the counters";
        EXPECT_EQ(GetEventCallStackDepth(), 0);
    }
}

// A failing map scene still closes (its closing script runs and the game is unlocked).
TEST_F(EventEngineTest, AFailedMapSceneStillUnlocksTheGame) {
    const u16* script = Keep([] {
        EvScript s;
        EvGoto(s, 9);
        EvEnd(s);
        s.words.push_back(0);   // where the search for the missing label stops
        return s;
    }());
    CallEvent(script, EV_EXEC_MAP_SCENE);
    EXPECT_EQ(gBmSt.gameLock, 1);
    RunToEnd();
    EXPECT_EQ(gBmSt.gameLock, 0);
}

// A script that never yields runs a capped number of commands a frame, then goes on the
// next frame; a wait of 0 frames is no wait.
TEST_F(EventEngineTest, ALoopWithoutWaitIsCappedPerFrame) {
    EvScript s;
    EvLabel(s, 1);
    EvCounter(s, EVCNT_INC, 0);
    EvWait(s, 1);
    s.words[s.words.size() - 1] = 0;   // wait 0 (the builder refuses it)
    EvGoto(s, 1);
    EvEnd(s);
    s.error.clear();
    const u16* script = Keep(s);
    EventEngine_Create(script, EV_EXEC_PLAIN);
    Frame();
    EXPECT_TRUE(EventEngineExists());
    EXPECT_EQ(gEventSlotCounter & 15, 15u) << "the loop did not run through the wait of 0";
    Frame();
    EXPECT_TRUE(EventEngineExists());
    DeleteEventEngines();
}

// A 32-bit argument whose high half is negative names slot 2, so a script can name only
// scripts below 0x80000000: the program's own (its data), the extra map's (its record) and the
// tests' (their pool) all lie there, in every build.
TEST_F(EventEngineTest, EveryScriptLiesWhereAScriptCanNameIt) {
    const u16* kept = Keep([] {
        EvScript s;
        EvSetFlag(s, 2);
        EvEnd(s);
        return s;
    }());
    for (const void* p : {(const void*)EventScr_T00_Turn1, (const void*)EventScr_MapSceneEpilogue,
                          (const void*)gExtraMapInfoData, (const void*)kept})
        EXPECT_LT((uintptr_t)p, 0x80000000u) << p;
    // The rule itself: bit 31 set takes the script from slot 2.
    EvScript caller;
    EvCall(caller, kept);
    EvSetFlag(caller, 3);
    EvEnd(caller);
    std::vector<u16> words = caller.words;
    words[3] |= 0x8000;
    gEventSlots[EVSLOT_ARG] = (s32)(uintptr_t)kept;
    EventEngine_Create(scripts.emplace_back(words).data(), EV_EXEC_PLAIN);
    RunToEnd();
    EXPECT_TRUE(CheckFlag(2)) << "the call did not take its script from slot 2";
    EXPECT_TRUE(CheckFlag(3));
}

// Subscripts return after their call; an end with sub-code 1 ends the whole script; a
// subscript jumps only within itself; nine nested calls lose the oldest return.
TEST_F(EventEngineTest, SubscriptCallsAndReturns) {
    EvScript inner;
    EvSetFlag(inner, 2);
    EvGoto(inner, 1);           // the subscript's own label 1
    EvSetFlag(inner, 9);
    EvLabel(inner, 1);
    EvEnd(inner);
    const u16* sub = Keep(inner);

    EvScript outer;
    EvGoto(outer, 2);
    EvLabel(outer, 1);
    EvSetFlag(outer, 8);        // never reached: the subscript's goto stays inside it
    EvLabel(outer, 2);
    EvCall(outer, sub);
    EvSetFlag(outer, 3);
    EvEnd(outer);
    const u16* script = Keep(outer);
    EventEngine_Create(script, EV_EXEC_PLAIN);
    RunToEnd();
    EXPECT_TRUE(CheckFlag(2));
    EXPECT_TRUE(CheckFlag(3)) << "the script did not go on after the call";
    EXPECT_FALSE(CheckFlag(8));
    EXPECT_FALSE(CheckFlag(9));

    ResetChapterFlags();
    EvScript ending;
    EvEndAll(ending);
    const u16* endAll = Keep(ending);
    EvScript caller;
    EvCall(caller, endAll);
    EvSetFlag(caller, 4);
    EvEnd(caller);
    EventEngine_Create(Keep(caller), EV_EXEC_PLAIN);
    RunToEnd();
    EXPECT_FALSE(CheckFlag(4)) << "end sub-code 1 returned from the subscript";

    // Ten levels, nine calls: each level calls the next and sets its flag when it returns.
    ResetChapterFlags();
    const u16* next = nullptr;
    for (int level = 10; level >= 1; level--) {
        EvScript s;
        if (next) EvCall(s, next);
        EvSetFlag(s, level);
        EvEnd(s);
        next = Keep(s);
    }
    EventEngine_Create(next, EV_EXEC_PLAIN);
    RunToEnd();
    for (int level = 2; level <= 10; level++) EXPECT_TRUE(CheckFlag(level)) << level;
    EXPECT_FALSE(CheckFlag(1)) << "the outermost return survived a ninth call";
}

// A battle script that ends inside a subscript leaves nothing on the shared call stack for
// the map scene to return into.
TEST_F(EventEngineTest, ABattleScriptEndingInASubscriptLeavesTheStackAsItFoundIt) {
    EvScript battleSub;
    EvSetFlag(battleSub, 5);
    EvEnd(battleSub);   // the battle engine ends here at once
    const u16* sub = Keep(battleSub);
    EvScript battle;
    EvCall(battle, sub);
    EvSetFlag(battle, 6);
    EvEnd(battle);
    const u16* battleScript = Keep(battle);

    EvScript scene;
    EvWait(scene, 3);
    EvSetFlag(scene, 7);
    EvEnd(scene);
    const u16* sceneScript = Keep(scene);
    EventEngine_Create(sceneScript, EV_EXEC_PLAIN);
    EventEngine_CreateBattle(battleScript);
    RunToEnd();
    EXPECT_TRUE(CheckFlag(5));
    EXPECT_FALSE(CheckFlag(6));
    EXPECT_TRUE(CheckFlag(7));
    EXPECT_EQ(GetEventCallStackDepth(), 0);
}

// Calls made while an engine runs wait in order; a full queue drops the 17th (and says so),
// and a battle engine's end starts none of them.
TEST_F(EventEngineTest, TheCallQueue) {
    EvScript s;
    EvWait(s, 2);
    EvEnd(s);
    const u16* first = Keep(s);
    std::vector<const u16*> queued;
    for (int i = 0; i < 17; i++) {
        EvScript q;
        EvSetFlag(q, 21 + i);
        EvEnd(q);
        queued.push_back(Keep(q));
    }
    EventEngine_Create(first, EV_EXEC_PLAIN);
    for (const u16* q : queued) CallEvent(q, EV_EXEC_PLAIN);
    EXPECT_TRUE(gEventCallQueue[kEventCallQueueSize - 1].used);
    EXPECT_EQ(gEventCallQueue[0].script, queued[0]);

    EvScript b;
    EvEnd(b);
    EventEngine_CreateBattle(Keep(b));
    Frames(3);
    EXPECT_EQ(gEventCallQueue[0].script, queued[0]) << "the battle engine's end started a queued call";
    RunToEnd(500);
    for (int i = 0; i < 16; i++) EXPECT_TRUE(CheckFlag(21 + i)) << "queued script " << i;
    EXPECT_FALSE(CheckFlag(37)) << "the 17th call was kept";
    EXPECT_FALSE(gEventCallQueue[0].used);
}

// The flow commands' arithmetic, tests and counters, one script a row: slot 0xC (or the named
// slot) holds the expected value after the script ran.
TEST_F(EventEngineTest, FlowCommandsComputeWhatTheyShould) {
    struct Row {
        const char* what;
        void (*build)(EvScript&);
        int slot;
        s32 expected;
    };
    static const Row kRows[] = {
        {"add", [](EvScript& s) { EvSetSlot(s, 4, 7); EvSetSlot(s, 5, -3); EvSlotOperation(s, EVOP_ADD, 6, 4, 5); }, 6, 4},
        {"sub into an operand", [](EvScript& s) { EvSetSlot(s, 4, 7); EvSetSlot(s, 5, 10); EvSlotOperation(s, EVOP_SUB, 4, 4, 5); }, 4, -3},
        {"unsigned div", [](EvScript& s) { EvSetSlot(s, 4, -2); EvSetSlot(s, 5, 2); EvSlotOperation(s, EVOP_DIV, 6, 4, 5); }, 6, 0x7FFFFFFF},
        {"mod", [](EvScript& s) { EvSetSlot(s, 4, 17); EvSetSlot(s, 5, 5); EvSlotOperation(s, EVOP_MOD, 6, 4, 5); }, 6, 2},
        {"shr by 33 is by 1", [](EvScript& s) { EvSetSlot(s, 4, 8); EvSetSlot(s, 5, 33); EvSlotOperation(s, EVOP_SHR, 6, 4, 5); }, 6, 4},
        {"xor", [](EvScript& s) { EvSetSlot(s, 4, 6); EvSetSlot(s, 5, 3); EvSlotOperation(s, EVOP_XOR, 6, 4, 5); }, 6, 5},
        {"queue first in first out", [](EvScript& s) { EvSetSlot(s, 4, 11); EvPush(s, 4); EvSetSlot(s, 1, 22); EvPushValue(s); EvPop(s, 6); EvPop(s, 7); EvSlotOperation(s, EVOP_SUB, 12, 7, 6); }, 12, 11},
        {"counter 3 stays at 15", [](EvScript& s) { EvCounter(s, EVCNT_SET, 3, 15); EvCounter(s, EVCNT_INC, 3); EvCounter(s, EVCNT_READ, 3); }, 12, 15},
        {"counter stays at 0", [](EvScript& s) { EvCounter(s, EVCNT_DEC, 2); EvCounter(s, EVCNT_READ, 2); }, 12, 0},
        {"flag check", [](EvScript& s) { EvSetFlag(s, 20); EvCheckFlag(s, 20); }, 12, 1},
        {"flag id from slot 2", [](EvScript& s) { EvSetSlot(s, 2, 21); EvSetFlag(s, -1); EvCheckFlag(s, 21); }, 12, 1},
        {"engine bit", [](EvScript& s) { EvSetEngineBit(s, 9); EvCheckEngineBit(s, 9); }, 12, 1},
        {"random 0", [](EvScript& s) { EvSetSlot(s, 12, 5); EvRandom(s, 0); }, 12, 0},
        {"failed branch goes on", [](EvScript& s) { EvSetSlot(s, 4, 1); EvBranch(s, EVBR_LT, 1, 4, 0); EvSetSlot(s, 12, 3); EvLabel(s, 1); }, 12, 3},
        {"first of two labels", [](EvScript& s) { EvGoto(s, 1); EvLabel(s, 1); EvSetSlot(s, 12, 1); EvEnd(s); EvLabel(s, 1); EvSetSlot(s, 12, 2); }, 12, 1},
        {"turn number", [](EvScript& s) { EvQuery(s, 3); }, 12, 5},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        SetUp();
        gPlaySt.chapterTurnNumber = 5;
        EvScript s;
        row.build(s);
        EvEnd(s);
        const u16* script = Keep(s);
        EventEngine_Create(script, EV_EXEC_PLAIN);
        RunToEnd();
        EXPECT_EQ(gEventSlots[row.slot], row.expected) << EvDisassemble(script, s.words.size());
    }
}

// A wait of n frames ends n frames after the frame it began in; B ends a skippable one.
TEST_F(EventEngineTest, WaitsLastTheirFrames) {
    EvScript s;
    EvWait(s, 10);
    EvSetFlag(s, 1);
    EvWait(s, 50, true);
    EvSetFlag(s, 2);
    EvEnd(s);
    EventEngine_Create(Keep(s), EV_EXEC_PLAIN);
    Frame();   // the wait begins
    Frames(9);
    EXPECT_FALSE(CheckFlag(1));
    Frame();
    EXPECT_TRUE(CheckFlag(1));
    Frames(3);
    Frame(B_BUTTON);
    EXPECT_TRUE(CheckFlag(2));
}

}  // namespace

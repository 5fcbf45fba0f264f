// The task scheduler: walk order, sleeping, ending, blocking children, marks, locks and the
// commands that search the pool.
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include "game/engine/proc.h"
#include "game/opening/chapter_intro.h"
#include "port/hlv_map.h"

namespace {

// What the procs did, in order: each proc writes its tag (user[0]) when it runs.
std::string gTrace;
int gWalk;        // the number of the walk being run, from 1
int gCalledAt;    // the walk in which Mark ran, or 0
u32 gTestResult;  // what TestRoutine returns

void Tag(Proc* proc, char tag) { proc->user[0] = (u8)tag; }
void Trace(Proc* proc) { gTrace += (char)proc->user[0]; }
// Stores the current walk number, so a call made by Proc_Start before the first walk would store 0
// and look like no call at all.
void Mark(Proc*) { gCalledAt = gWalk; }
u32 TestRoutine(Proc*) { return gTestResult; }

constexpr ProcCmd Cmd(ProcOpcode op, int argument = 0, const void* pointer = nullptr) {
    return ProcCmd{op, (s16)argument, pointer};
}

// The loop routine runs once in each visit and keeps the proc from reaching its delete. Proc_Start
// itself does not run the routine, which leaves time to set the tag before the first trace.
const ProcCmd kTraceEveryFrame[] = {Cmd(PROC_OP_LOOP_ROUTINE, 0, (const void*)Trace), Cmd(PROC_OP_DELETE)};
const ProcCmd kBlock[] = {Cmd(PROC_OP_BLOCK), Cmd(PROC_OP_DELETE)};
const ProcCmd kEndAtOnce[] = {Cmd(PROC_OP_DELETE)};

// Fixture that gives each test an empty pool. Proc_Init puts all 64 records back, so tests may
// rely on the first start taking sProcArray[0] and on exact free counts.
class ProcTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        gTrace.clear();
        gWalk = 0;
        gCalledAt = 0;
        gTestResult = 0;
    }
    // Counts up before running the tree, so routines called in the first walk see 1. Only the tree
    // that is passed is visited; procs in other trees stand still.
    void Walk(int tree = 3) {
        gWalk++;
        Proc_Run(gProcTreeRootArray[tree]);
    }
};

// R2's repeat routine starts a child in its first visit.
const ProcCmd kStarterChild[] = {Cmd(PROC_OP_LOOP_ROUTINE, 0, (const void*)Trace), Cmd(PROC_OP_DELETE)};
// The check for a child keeps it to one start; without it every walk would add another K. The tag
// is set before the child's first visit, which comes later in the same walk.
void TraceAndStartChild(Proc* proc) {
    Trace(proc);
    if (!proc->child) Tag(Proc_Start(kStarterChild, proc), 'K');
}
const ProcCmd kStarter[] = {Cmd(PROC_OP_LOOP_ROUTINE, 0, (const void*)TraceAndStartChild), Cmd(PROC_OP_DELETE)};

// In walk 1 the second root traces 2 and starts its child, which is visited before root 3: 1, 2,
// K, 3. Walk 2 finds the child already there and repeats the same four letters.
TEST_F(ProcTest, RootsRunOldestFirstAndAChildStartedInAVisitRunsRightAfterItsParent) {
    Tag(Proc_Start(kTraceEveryFrame, PROC_TREE(3)), '1');
    Tag(Proc_Start(kStarter, PROC_TREE(3)), '2');
    Tag(Proc_Start(kTraceEveryFrame, PROC_TREE(3)), '3');
    Walk();
    EXPECT_EQ(gTrace, "12K3");
    Walk();
    EXPECT_EQ(gTrace, "12K312K3");
}

// In walk 1 the first proc starts N and goes straight on to its loop routine, giving A alone. Walk
// 2 visits both roots, oldest first, and adds AN to make AAN.
TEST_F(ProcTest, ARootStartedDuringTheWalkOfItsTreeRunsFromTheNextWalk) {
    static const ProcCmd kStartsRoot[] = {
        Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)+[](Proc*) { Tag(Proc_Start(kTraceEveryFrame, PROC_TREE(3)), 'N'); }),
        Cmd(PROC_OP_LOOP_ROUTINE, 0, (const void*)Trace), Cmd(PROC_OP_DELETE)};
    Proc* first = Proc_Start(kBlock, PROC_TREE(3));
    Tag(first, 'A');
    Proc_GotoScript(first, kStartsRoot);  // runs at the next visit
    Walk();
    EXPECT_EQ(gTrace, "A");
    Walk();
    EXPECT_EQ(gTrace, "AAN");
}

// {sleep 0 (only when the sleep is to run inside a walk), sleep n, call Mark, block}
struct SleepCase {
    // Argument of the second sleep command, the one being measured.
    int frames;
    // Chooses the first command. A sleep of 0 uses up the start, so the measured sleep is executed
    // in walk 1; a no-op lets it be executed inside Proc_Start, before any walk.
    bool sleepsInWalk;
    // The walk in which Mark must run. A sleep of 3 gives 4 either way: walks 1, 2 and 3 are
    // counted and the script goes on in walk 4. Only a sleep of 0 differs, with 1 from the start
    // and 2 from inside a walk.
    int expectedWalk;
};

class ProcSleepTest : public ProcTest, public testing::WithParamInterface<SleepCase> {};

TEST_P(ProcSleepTest, TheScriptResumesAfterTheCountedVisits) {
    const SleepCase& c = GetParam();
    // The proc keeps pointers into this local array, so the array has to outlive the walks. The
    // next SetUp drops the proc before anything could run it again.
    const ProcCmd script[] = {Cmd(c.sleepsInWalk ? PROC_OP_SLEEP : PROC_OP_NOP2), Cmd(PROC_OP_SLEEP, c.frames),
                              Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)Mark), Cmd(PROC_OP_BLOCK)};
    Proc_Start(script, PROC_TREE(3));
    // The limit of 8 walks turns a script that never resumes into a failed comparison with 0
    // instead of an endless loop.
    for (int i = 0; i < 8 && !gCalledAt; i++) Walk();
    EXPECT_EQ(gCalledAt, c.expectedWalk);
}

INSTANTIATE_TEST_SUITE_P(Frames, ProcSleepTest,
                         testing::Values(SleepCase{0, false, 1}, SleepCase{1, false, 2}, SleepCase{3, false, 4},
                                         SleepCase{0, true, 2}, SleepCase{1, true, 2}, SleepCase{3, true, 4}),
                         [](const testing::TestParamInfo<SleepCase>& i) {
                             // Test names must be unique and made of letters, digits or
                             // underscores. The prefix separates equal frame counts, as in
                             // AtStartSleep3 and InWalkSleep3.
                             return std::string(i.param.sleepsInWalk ? "InWalk" : "AtStart") + "Sleep" +
                                    std::to_string(i.param.frames);
                         });

const ProcCmd kSleep3ThenMark[] = {Cmd(PROC_OP_SLEEP, 3), Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)Mark),
                                   Cmd(PROC_OP_BLOCK)};
void StartSleeperOnce(Proc* proc) {
    if (!proc->child) Proc_Start(kSleep3ThenMark, proc);
}

// The parent's routine starts the child in walk 1, and the child is visited later in that same
// walk. That visit already counts, so the sleep of 3 covers walks 1 to 3 and Mark runs in walk 4.
TEST_F(ProcTest, AChildSleepingFromItsStartCountsTheStartWalkAsItsFirstVisit) {
    static const ProcCmd kParent[] = {Cmd(PROC_OP_LOOP_ROUTINE, 0, (const void*)StartSleeperOnce),
                                      Cmd(PROC_OP_DELETE)};
    Proc_Start(kParent, PROC_TREE(3));
    for (int i = 0; i < 8 && !gCalledAt; i++) Walk();
    EXPECT_EQ(gCalledAt, 4);
}

// P has the children 1 and 2, and G sits under 1. Ending P finishes the whole branch of 1 first,
// so G comes before 1, then 2, and P last. The end callback reads user[0], which is why the tags
// are set before Proc_End.
TEST_F(ProcTest, EndingAProcEndsEveryDescendantBeforeItsParentOldestSiblingFirst) {
    Proc* p = Proc_Start(kBlock, PROC_TREE(3));
    Proc* c1 = Proc_Start(kBlock, p);
    Proc* c2 = Proc_Start(kBlock, p);
    Proc* g = Proc_Start(kBlock, c1);
    Proc* sibling = Proc_Start(kBlock, PROC_TREE(3));
    Tag(p, 'P'), Tag(c1, '1'), Tag(c2, '2'), Tag(g, 'G'), Tag(sibling, 'S');
    for (Proc* proc : {p, c1, c2, g, sibling}) Proc_SetEndCb(proc, Trace);
    Proc_End(p);
    EXPECT_EQ(gTrace, "G12P");
    EXPECT_EQ(gProcTreeRootArray[3], sibling);
    // P was the only other root in the tree, so no link to its freed record may stay behind.
    EXPECT_EQ(sibling->prev, nullptr);
    // A null script counts every live proc: five were started and four ended with P.
    EXPECT_EQ(CountProcs(nullptr), 1);
    Proc_End(nullptr);  // ignored
    EXPECT_EQ(CountProcs(nullptr), 1);
}

// The free list works as a stack. With records 0 and 1 taken and 0 freed again, the next start
// gets record 0 and not the unused record 2, even though it asks for another tree.
TEST_F(ProcTest, TheRecordFreedLastIsHandedOutFirst) {
    EXPECT_EQ(CountFreeProcs(), 64);
    Proc* a = Proc_Start(kBlock, PROC_TREE(3));
    Proc* b = Proc_Start(kBlock, PROC_TREE(3));
    EXPECT_EQ(a, &sProcArray[0]);
    EXPECT_EQ(b, &sProcArray[1]);
    EXPECT_EQ(CountProcs(nullptr), 2);
    EXPECT_EQ(CountFreeProcs(), 62);
    Proc_End(a);
    EXPECT_EQ(Proc_Start(kBlock, PROC_TREE(2)), a);
}

// The script reaches its delete inside Proc_Start, so the returned pointer refers to a record that
// is already back in the pool. A null script tells the caller so, but only until the next start
// takes the record again.
TEST_F(ProcTest, AProcEndedDuringItsStartIsReturnedEndedAndFreed) {
    Proc* proc = Proc_Start(kEndAtOnce, PROC_TREE(3));
    EXPECT_EQ(proc->script, nullptr);
    EXPECT_EQ(proc->flags, PROC_FLAG_ENDED);
    EXPECT_EQ(gProcTreeRootArray[3], nullptr);
    EXPECT_EQ(CountFreeProcs(), 64);
}

// Here the ended child comes back as null, unlike with Proc_Start. The parent's count has to be 0
// afterwards, since no child is left that could release a lock and the parent would stand still
// for good.
TEST_F(ProcTest, ABlockingChildThatEndsAtOnceLeavesItsParentUnlocked) {
    Proc* parent = Proc_Start(kBlock, PROC_TREE(3));
    EXPECT_EQ(Proc_StartBlocking(kEndAtOnce, parent), nullptr);
    EXPECT_EQ(parent->lockCount, 0);
}

// A tree number is not a proc, so there is no lock count to raise. The proc must therefore not
// carry the blocking flag, and ending it has to work like ending any root. The captured output is
// dropped unread.
TEST_F(ProcTest, ABlockingStartUnderATreeRunsAsAPlainRoot) {
    testing::internal::CaptureStdout();
    Proc* proc = Proc_StartBlocking(kBlock, PROC_TREE(3));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(gProcTreeRootArray[3], proc);
    EXPECT_FALSE(proc->flags & PROC_FLAG_BLOCKING);
    Proc_End(proc);
    EXPECT_EQ(CountFreeProcs(), 64);
}

// The command runs within Proc_Start, so the parent is locked before the first walk. Walks 1 and 2
// skip it; ending the child lowers the count to 0, and walk 3 goes on with the command after the
// blocking start.
TEST_F(ProcTest, ABlockingChildFreezesItsParentUntilItEnds) {
    static const ProcCmd kParent[] = {Cmd(PROC_OP_NEW_CHILD_BLOCKING, 0, kBlock),
                                      Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)Mark), Cmd(PROC_OP_BLOCK)};
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    ASSERT_NE(parent->child, nullptr);
    Proc* child = parent->child;
    EXPECT_EQ(parent->lockCount, 1);
    EXPECT_TRUE(child->flags & PROC_FLAG_BLOCKING);
    Walk();
    Walk();
    EXPECT_EQ(gCalledAt, 0);
    Proc_End(child);
    EXPECT_EQ(parent->lockCount, 0);
    Walk();
    EXPECT_EQ(gCalledAt, 3);
}

// The lock count belongs to one proc and does not reach down the tree. The first walk gives C
// alone, the second gives P and then C, making CPC.
TEST_F(ProcTest, ALockedProcIsSkippedButItsChildrenStillRun) {
    Proc* parent = Proc_Start(kTraceEveryFrame, PROC_TREE(3));
    Tag(parent, 'P');
    Tag(Proc_Start(kTraceEveryFrame, parent), 'C');
    Proc_BlockSemaphore(parent);
    Walk();
    EXPECT_EQ(gTrace, "C");
    Proc_WakeSemaphore(parent);
    Walk();
    EXPECT_EQ(gTrace, "CPC");
}

// The mark is set by the first script command, which already ran in Proc_Start, so the search
// works before any walk. The search returns m1 because its record comes before that of m2.
TEST_F(ProcTest, MarkedOperationsReachEveryLiveProcWithTheMarkAndUnblockStopsAtZero) {
    static const ProcCmd kMarked[] = {Cmd(PROC_OP_SET_MARK, 11), Cmd(PROC_OP_LOOP_ROUTINE, 0, (const void*)Trace),
                                      Cmd(PROC_OP_DELETE)};
    Proc* other = Proc_Start(kTraceEveryFrame, PROC_TREE(3));
    Proc* m1 = Proc_Start(kMarked, PROC_TREE(3));
    Proc* m2 = Proc_Start(kMarked, PROC_TREE(3));
    Tag(other, 'O'), Tag(m1, 'a'), Tag(m2, 'b');
    EXPECT_EQ(Proc_FindWithMark(11), m1);
    Proc_BlockEachMarked(11);
    Walk();
    EXPECT_EQ(gTrace, "O");
    Proc_UnblockEachMarked(11);
    // One lock is followed by two unlocks. The count has to stop at 0; if it moved past it, the
    // marked procs would not be back to their unlocked state for the next walk.
    Proc_UnblockEachMarked(11);
    EXPECT_EQ(m1->lockCount, 0);
    Walk();
    EXPECT_EQ(gTrace, "OOab");
    Proc_EndEachMarked(11);
    EXPECT_EQ(Proc_FindWithMark(11), nullptr);
    EXPECT_EQ(CountProcs(nullptr), 1);
}

// Three procs on one script park on label 1; the one sent to label 0 runs the command.
const ProcCmd kDuplicates[] = {Cmd(PROC_OP_GOTO, 1),       Cmd(PROC_OP_LABEL, 0), Cmd(PROC_OP_END_DUPLICATES),
                               Cmd(PROC_OP_BLOCK),         Cmd(PROC_OP_LABEL, 1), Cmd(PROC_OP_BLOCK),
                               Cmd(PROC_OP_LABEL, 2),      Cmd(PROC_OP_END_IF_DUPLICATE), Cmd(PROC_OP_BLOCK),
                               Cmd(PROC_OP_DELETE)};

// The procs take records 0, 1 and 2 in start order. Once b runs the command, the scan meets a
// first and ends it, then stops, so c stays alive although it runs the same script. The caller b
// never counts as its own duplicate.
TEST_F(ProcTest, EndDuplicatesEndsOnlyTheLowestOtherRecord) {
    Proc* a = Proc_Start(kDuplicates, PROC_TREE(3));
    Proc* b = Proc_Start(kDuplicates, PROC_TREE(3));
    Proc* c = Proc_Start(kDuplicates, PROC_TREE(3));
    // Only moves the cursor; the command at the label runs in the walk that follows.
    Proc_Goto(b, 0);
    Walk();
    EXPECT_EQ(a->script, nullptr);
    EXPECT_EQ(b->script, kDuplicates);
    EXPECT_EQ(c->script, kDuplicates);
    EXPECT_EQ(CountProcs(kDuplicates), 2);
}

// The second walk finds a parked on its block command, so only b runs the check. It sees a on the
// same script and ends itself, leaving the older proc in place.
TEST_F(ProcTest, EndIfDuplicateEndsTheProcItselfOnlyWhenAnotherRunsItsScript) {
    Proc* a = Proc_Start(kDuplicates, PROC_TREE(3));
    Proc_Goto(a, 2);
    Walk();
    EXPECT_EQ(a->script, kDuplicates);  // alone: goes on
    Proc* b = Proc_Start(kDuplicates, PROC_TREE(3));
    Proc_Goto(b, 2);
    Walk();
    EXPECT_EQ(b->script, nullptr);
    EXPECT_EQ(a->script, kDuplicates);
}

struct WhileCase {
    // Value that TestRoutine returns, wider than the byte that is tested: 0x101 has the low byte 1
    // and waits, while 0x100 has the low byte 0 and goes on.
    u32 result;
    bool waits;
};
class ProcWhileRoutineTest : public ProcTest, public testing::WithParamInterface<WhileCase> {};

// The leading sleep of 0 moves the first test of the routine from Proc_Start into walk 1. The
// second walk shows that a waiting proc asks again and stays.
TEST_P(ProcWhileRoutineTest, WaitsOnlyWhileTheLowByteIsOne) {
    static const ProcCmd kScript[] = {Cmd(PROC_OP_SLEEP), Cmd(PROC_OP_WHILE_ROUTINE, 0, (const void*)TestRoutine),
                                      Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)Mark), Cmd(PROC_OP_BLOCK)};
    gTestResult = GetParam().result;
    Proc* proc = Proc_Start(kScript, PROC_TREE(3));
    Walk();
    Walk();
    EXPECT_EQ(gCalledAt != 0, !GetParam().waits);
    if (GetParam().waits) {
        // While waiting, the cursor stays on the command itself, so the next visit calls the
        // routine again.
        EXPECT_EQ(proc->cursor, &kScript[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ProcWhileRoutineTest,
                         testing::Values(WhileCase{0, false}, WhileCase{1, true}, WhileCase{2, false},
                                         WhileCase{0x101, true}, WhileCase{0x100, false}),
                         [](const testing::TestParamInfo<WhileCase>& i) {
                             return "Result" + std::to_string(i.param.result);
                         });

TEST_F(ProcTest, CallRoutine2YieldsOnZeroAndCallRoutineArgUsesTheArgumentForRoutinesWithoutResult) {
    // Static so that the routine in the script can reach it: a lambda turned into a plain function
    // pointer cannot capture anything. It keeps its value between runs and is reset below.
    static u32 sCalls;
    static const ProcCmd kScript[] = {
        Cmd(PROC_OP_CALL_ROUTINE_2, 0, (const void*)TestRoutine),
        Cmd(PROC_OP_CALL_ROUTINE_ARG, 0x100, (const void*)ChapterIntro_SetTimer),  // low byte 0: yields
        Cmd(PROC_OP_CALL_ROUTINE_ARG, 5, (const void*)ChapterIntro_SetTimer),      // continues
        Cmd(PROC_OP_CALL_ROUTINE_ARG, 7, (const void*)+[](s16 arg, Proc*) -> u32 { return sCalls += arg, 0; }),
        Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)Mark), Cmd(PROC_OP_BLOCK)};
    sCalls = 0;
    gTestResult = 0;
    // Proc_Start runs command 0, whose result of 0 yields. A yield here leaves the cursor on the
    // next command, so the routine is not called again. Walk 1 then yields at command 1, walk 2
    // runs commands 2 and 3, and walk 3 reaches Mark.
    Proc* proc = Proc_Start(kScript, PROC_TREE(3));
    EXPECT_EQ(proc->cursor, &kScript[1]);
    Walk();
    EXPECT_EQ(proc->cursor, &kScript[2]);
    Walk();  // runs [2], [3] yields with the routine's 0
    EXPECT_EQ(sCalls, 7u);
    EXPECT_EQ(proc->cursor, &kScript[4]);
    Walk();
    EXPECT_EQ(gCalledAt, 3);
}

// The waiter finds the blocker by its script, not by a pointer to the proc. The blocker ends
// between the walks, so the next visit passes the command and Mark runs in walk 2.
TEST_F(ProcTest, WhileExistsWaitsForTheScriptToEnd) {
    static const ProcCmd kWaiter[] = {Cmd(PROC_OP_WHILE_EXISTS, 0, kBlock),
                                      Cmd(PROC_OP_CALL_ROUTINE, 0, (const void*)Mark), Cmd(PROC_OP_BLOCK)};
    Proc* blocker = Proc_Start(kBlock, PROC_TREE(3));
    Proc_Start(kWaiter, PROC_TREE(3));
    Walk();
    EXPECT_EQ(gCalledAt, 0);
    Proc_End(blocker);
    Walk();
    EXPECT_EQ(gCalledAt, 2);
}

// The starting proc has not slept, so its counter is 0 and the new root lands in tree 0, although
// the starting proc itself lives in tree 3.
TEST_F(ProcTest, NewMainStartsARootInTheTreeNamedByTheSleepCounter) {
    static const ProcCmd kScript[] = {Cmd(PROC_OP_NEW_MAIN_BUGGED, 0, kBlock), Cmd(PROC_OP_BLOCK)};
    Proc_Start(kScript, PROC_TREE(3));
    ASSERT_NE(gProcTreeRootArray[0], nullptr);
    EXPECT_EQ(gProcTreeRootArray[0]->script, kBlock);
    EXPECT_EQ(gProcTreeRootArray[0]->parent, PROC_TREE(0));
}

// The label search stops at the delete command, so label 9 behind it does not count. The command
// form ends the proc and logs the reason, while Proc_Goto called from outside leaves the cursor
// where it was.
TEST_F(ProcTest, GotoAMissingLabelEndsTheProcInsteadOfLoopingForever) {
    static const ProcCmd kScript[] = {Cmd(PROC_OP_LABEL, 1), Cmd(PROC_OP_GOTO, 9), Cmd(PROC_OP_DELETE),
                                      Cmd(PROC_OP_LABEL, 9), Cmd(PROC_OP_BLOCK)};  // past the end: not found
    testing::internal::CaptureStdout();
    Proc* proc = Proc_Start(kScript, PROC_TREE(3));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(proc->script, nullptr);
    EXPECT_NE(log.find("GOTO label 9 is not in its script; proc ended"), std::string::npos) << log;
    // From a routine, a missing label changes nothing.
    Proc* other = Proc_Start(kDuplicates, PROC_TREE(3));
    const ProcCmd* cursor = other->cursor;
    Proc_Goto(other, 7);
    EXPECT_EQ(other->cursor, cursor);
}

// The block command after the unknown opcode would keep the proc alive if the opcode were merely
// skipped, so a null script proves that it ended the proc.
TEST_F(ProcTest, AnUnknownOpcodeEndsTheProc) {
    static const ProcCmd kScript[] = {Cmd((ProcOpcode)26), Cmd(PROC_OP_BLOCK)};
    testing::internal::CaptureStdout();
    Proc* proc = Proc_Start(kScript, PROC_TREE(3));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(proc->script, nullptr);
}

// A freed record keeps its name word (the game never clears it), so a script without a name
// command shows the last owner's name there; the tree log names each task by its script, so a
// menu's task in the record a battle scene's ending had is not taken for that ending.
TEST_F(ProcTest, TheTreeLogNamesATaskByItsScriptNotByTheNameItsRecordKept) {
    static const ProcCmd kNamed[] = {Cmd(PROC_OP_SET_NAME, 0, "ending"), Cmd(PROC_OP_BLOCK)};
    static const ProcCmd kNamedLater[] = {Cmd(PROC_OP_SET_MARK, 3), Cmd(PROC_OP_SET_NAME, 0, "marked"),
                                          Cmd(PROC_OP_BLOCK)};
    Proc* ending = Proc_Start(kNamed, PROC_TREE(3));
    Proc_End(ending);
    Proc* menu = Proc_Start(kBlock, PROC_TREE(3));
    ASSERT_EQ(menu, ending);   // the record freed last is taken first
    // Confirms that the record really holds the old name. Otherwise the check below, that the log
    // does not show it, would pass without proving anything.
    EXPECT_STREQ(menu->name, "ending");
    // Started as a child, so the log has to go below the roots to show it. Its name command comes
    // second, which makes the name search look past the first command.
    Proc_Start(kNamedLater, menu);
    EXPECT_EQ(Proc_ScriptName(kBlock), nullptr);
    EXPECT_STREQ(Proc_ScriptName(kNamed), "ending");
    EXPECT_STREQ(Proc_ScriptName(kNamedLater), "marked");
    // A script that is only a jump (one command, nothing after it) is named by the script it
    // jumps to; nothing past its one command is read.
    static const ProcCmd kJumpOnly[] = {Cmd(PROC_OP_JUMP, 0, kNamed)};
    EXPECT_STREQ(Proc_ScriptName(kJumpOnly), "ending");
    testing::internal::CaptureStdout();
    Proc_LogTrees();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("(ending)"), std::string::npos) << log;
    EXPECT_NE(log.find("(no name) mark 0"), std::string::npos) << log;
    EXPECT_NE(log.find("(marked) mark 3"), std::string::npos) << log;
}

// The 64 procs fill all eight trees with eight each, so the log has something to show for every
// tree up to number 7.
TEST_F(ProcTest, StartingA65thProcLogsTheTreesAndEndsTheRun) {
    for (int i = 0; i < 64; i++) Proc_Start(kBlock, PROC_TREE(i % 8));
    EXPECT_EQ(CountFreeProcs(), 0);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            Proc_Start(kBlock, PROC_TREE(3));
        },
        testing::ExitedWithCode(3), "no free proc record for script .*: all 64 are live(.|\n)*tree 7:");
}

// The procs take records 0, 1 and 2. Searches that start after a proc leave it out, so from a the
// next match is c; a null start begins at the first record.
TEST_F(ProcTest, SearchesScanThePoolInRecordOrder) {
    Proc* a = Proc_Start(kBlock, PROC_TREE(3));
    Proc* b = Proc_Start(kTraceEveryFrame, a);
    Proc* c = Proc_Start(kBlock, a);
    EXPECT_EQ(Proc_Find(kBlock), a);
    EXPECT_EQ(Proc_FindAfter(kBlock, a), c);
    EXPECT_EQ(Proc_FindAfter(kBlock, c), nullptr);
    EXPECT_EQ(Proc_FindAfterWithParent(nullptr, a), b);
    EXPECT_EQ(Proc_FindAfterWithParent(b, a), c);
    Proc_BlockSemaphore(a);
    EXPECT_EQ(Proc_FindNonBlocked(kBlock), c);
    ProcFindIterator it;
    Proc_FindBegin(&it, kBlock);
    EXPECT_EQ(Proc_FindNext(&it), a);
    EXPECT_EQ(Proc_FindNext(&it), c);
    EXPECT_EQ(Proc_FindNext(&it), nullptr);
    // Counts the records looked at, not the two matches: the last call went through the rest of
    // the pool before it gave null.
    EXPECT_EQ(it.count, 64u);
    Proc_End(c);
    EXPECT_EQ(Proc_FindAfterWithParent(b, a), nullptr);  // an ended record is no child
}

// Each proc is handed over before its children, and a child's whole branch comes before its next
// sibling: P, 1, g, 2, h. Ending a branch goes the other way, children before parent.
TEST_F(ProcTest, ForSubtreeVisitsTheRootFirstAndEverySiblingGroupOldestFirst) {
    Proc* p = Proc_Start(kBlock, PROC_TREE(3));
    Proc* c1 = Proc_Start(kBlock, p);
    Proc* c2 = Proc_Start(kBlock, p);
    Proc* g1 = Proc_Start(kBlock, c1);
    Proc* g2 = Proc_Start(kBlock, c2);
    Tag(p, 'P'), Tag(c1, '1'), Tag(c2, '2'), Tag(g1, 'g'), Tag(g2, 'h');
    Proc_ForSubtree(p, Trace);
    EXPECT_EQ(gTrace, "P1g2h");
}

TEST_F(ProcTest, InitFreesEveryRecordAndClearsTheRoots) {
    Proc_Start(kBlock, PROC_TREE(5));
    // Written directly into a record that was never started, so the value can only disappear if
    // Proc_Init clears it.
    sProcArray[10].user[0] = 0x5A;
    Proc_Init();
    EXPECT_EQ(CountFreeProcs(), 64);
    EXPECT_EQ(gProcTreeRootArray[5], nullptr);
    EXPECT_EQ(sProcAllocListHead, sProcAllocList);
    // The list has one entry more than there are records; the null in it marks the end of the
    // pool.
    EXPECT_EQ(sProcAllocList[64], nullptr);
    EXPECT_EQ(sProcArray[10].user[0], 0x5A);  // the user area is never cleared
}

}  // namespace

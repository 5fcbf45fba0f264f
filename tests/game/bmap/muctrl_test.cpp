// Scripted unit movement on the test chapter: legs with waits on other moving characters,
// delays, the waypoint buffers and lists used in place, refused empty lists, maximum speed,
// and the final squares of units from their definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

using namespace bmmaptest;

namespace {

// Packs a waypoint into one word: x in the low six bits, y in the six above, the character waited
// for in the top byte. Point(5, 9) gives 5 + 9 * 64 = 581. Nothing is masked, so an x of 64 or
// more would spill into y. The defaults make a leg without a wait or a delay.
REDA Point(int x, int y, int waitPid = 0, int waitStep = -1, int delay = 0) {
    REDA r{};
    r.word = (u32)x | (u32)y << 6 | (u32)waitPid << 24;
    r.waitStep = (s16)waitStep;
    r.delay = (s16)delay;
    return r;
}

class MuCtrlTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapterForMus();
    }
    void TearDown() override {
        // Controllers end before the map units they move, so none is left holding an ended one.
        // The buffer mask and the held keys are cleared by hand because a test may stop midway,
        // and the delay test leaves A held.
        Proc_EndEach(ProcScr_MuCtrl);
        EndAllMus();
        gEventREDAs.used = 0;
        gKeyStatusPtr->heldKeys = 0;
        BmMapTest::TearDown();
    }
    static void RunFrame() { RunMuFrame(); }
    // Frames until no controller runs (at most `limit`); the number run.
    static int RunUntilDone(int limit = 600) {
        // A return value equal to `limit` can mean that controllers were still running, so callers
        // follow up with a check of the final squares.
        int n = 0;
        while (MuCtrExists() && n < limit) {
            RunFrame();
            n++;
        }
        return n;
    }
    // Coordinates, hidden flag, unit grid and map unit must agree once a move is over. The grid is
    // indexed row first, [y][x].
    static void ExpectStandsAt(Unit* unit, int x, int y) {
        EXPECT_EQ(unit->xPos, x);
        EXPECT_EQ(unit->yPos, y);
        EXPECT_FALSE(unit->state & US_HIDDEN);
        EXPECT_EQ(gBmMapUnit[y][x], unit->index);
        EXPECT_EQ(GetUnitMu(unit), nullptr);
    }
};

TEST_F(MuCtrlTest, ThreeWaypointMoveWaitsForAnotherUnitAndEndsOnItsFinalTile) {
    Unit* lord = PutUnit(1, kLordChar, 2, 10);
    Unit* pick = PutUnit(2, kPickChar, 2, 9);
    RefreshEntityBmMaps();
    const REDA lordMove[] = {Point(8, 10)};
    // The second leg names the lord with step -1, so it holds until his whole move is over. The
    // pick needs three squares to reach (5, 9) and the lord six to reach (8, 10), which makes the
    // wait a real one.
    const REDA pickMove[] = {Point(5, 9), Point(9, 9, kLordChar), Point(12, 9)};
    ASSERT_NE(MuCtr_StartDefinedMove(lord, lordMove, 1, 0), nullptr);
    MuCtrlProc* p = MuCtr_StartDefinedMove(pick, pickMove, 3, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->redas, gEventREDAs.bufs[0]) << "copied into the first buffer";
    EXPECT_EQ(gBmMapOther[9][12], kPickChar) << "the final square is reserved";

    int lordDone = -1, pickLeftFirstStop = -1;
    for (int frame = 1; frame < 400 && MuCtrExists(); frame++) {
        RunFrame();
        bool lordMoving = false;
        ProcFindIterator it;
        Proc_FindBegin(&it, ProcScr_MuCtrl);
        while (Proc* c = Proc_FindNext(&it))
            if (reinterpret_cast<MuCtrlProc*>(c)->unit == lord) lordMoving = true;
        if (!lordMoving && lordDone < 0) lordDone = frame;
        MuProc* mu = GetUnitMu(pick);
        // Map-unit positions count 256 to a square, so above 5 * 256 the pick has left column 5.
        if (pickLeftFirstStop < 0 && mu && mu->x > 5 * 256) pickLeftFirstStop = frame;
        // At two pixels a frame a square takes 8 frames: the pick arrives after about 24 and the
        // lord after about 48, so past frame 40 the pick is waiting while the lord still walks.
        if (lordMoving && frame > 40 && pick->xPos == 5) {
            // Waiting between legs, the unit stands on the square it reached.
            EXPECT_FALSE(pick->state & US_HIDDEN) << "frame " << frame;
            EXPECT_EQ(gBmMapUnit[9][5], pick->index) << "frame " << frame;
        }
    }
    EXPECT_FALSE(MuCtrExists());
    ASSERT_GT(lordDone, 0);
    EXPECT_GE(pickLeftFirstStop, lordDone) << "the second leg waits for the lord's move to end";
    ExpectStandsAt(lord, 8, 10);
    ExpectStandsAt(pick, 12, 9);
    EXPECT_EQ(gBmMapOther[9][12], 0);
    EXPECT_EQ(gEventREDAs.used, 0) << "the buffer is free again";
    EXPECT_EQ(MuExists(), 0);
}

TEST_F(MuCtrlTest, WaitOnAStepPassesOnceThatControllerIsPastIt) {
    Unit* lord = PutUnit(1, kLordChar, 2, 10);
    Unit* pick = PutUnit(2, kPickChar, 2, 8);
    RefreshEntityBmMaps();
    const REDA lordMove[] = {Point(3, 10), Point(4, 10), Point(5, 10), Point(6, 10), Point(7, 10)};
    // Waits for step 2 of the lord, his third waypoint at (5, 10), rather than for the end of his
    // move.
    const REDA pickMove[] = {Point(3, 8, kLordChar, 2)};
    MuCtrlProc* l = MuCtr_StartDefinedMove(lord, lordMove, 5, 0);
    MuCtr_StartDefinedMove(pick, pickMove, 1, 0);
    int startedAtIndex = -1;
    for (int frame = 0; frame < 200 && MuCtrExists(); frame++) {
        RunFrame();
        MuProc* mu = GetUnitMu(pick);
        // Sampled once, when the pick first leaves column 2. The 99 stands for no controller
        // running, so `l` is not read then and the comparison with 3 fails.
        if (startedAtIndex < 0 && mu && mu->x != 2 * 256) startedAtIndex = Proc_Find(ProcScr_MuCtrl) ? l->index : 99;
    }
    EXPECT_EQ(startedAtIndex, 3) << "it starts while the lord works on its fourth waypoint";
    ExpectStandsAt(pick, 3, 8);
    ExpectStandsAt(lord, 7, 10);
}

TEST_F(MuCtrlTest, DelaysCountDownFourTimesFasterWithAHeld) {
    struct Case {
        bool aHeld;
        int startFrame;
    };
    // A delay of 40 loses one a frame without A and four with it: 40 / 1 = 40 and 40 / 4 = 10
    // frames until the first step. The lord is put back at (2, 10) for the second pass.
    for (Case c : {Case{false, 40}, Case{true, 10}}) {
        Unit* lord = PutUnit(1, kLordChar, 2, 10);
        RefreshEntityBmMaps();
        gKeyStatusPtr->heldKeys = c.aHeld ? A_BUTTON : 0;
        const REDA move[] = {Point(3, 10, 0, -1, 40)};
        MuCtr_StartDefinedMove(lord, move, 1, MUCTR_FLAG_EXACT_SPEED);
        int started = -1;
        for (int frame = 1; frame < 100 && MuCtrExists(); frame++) {
            RunFrame();
            if (started < 0 && GetUnitMu(lord) && GetUnitMu(lord)->x != 2 * 256) started = frame;
        }
        EXPECT_EQ(started, c.startFrame) << "A held " << c.aHeld;
        ExpectStandsAt(lord, 3, 10);
    }
}

TEST_F(MuCtrlTest, EmptyListIsRefusedAndLongListsAreReadWhereTheyLie) {
    Unit* lord = PutUnit(1, kLordChar, 0, 10);
    RefreshEntityBmMaps();
    const REDA one[] = {Point(4, 10)};
    testing::internal::CaptureStdout();
    EXPECT_EQ(MuCtr_StartDefinedMove(lord, one, 0, 0), nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    // Said once a run, as a line of its own.
    if (!log.empty()) {
        EXPECT_EQ(log, "[muctrl] a scripted move with 0 waypoints is refused\n");
    }
    EXPECT_FALSE(MuCtrExists());
    EXPECT_EQ(lord->xPos, 0);
    EXPECT_FALSE(lord->state & US_HIDDEN);

    // 20 waypoints along row 10, each twice (a repeated target walks nowhere but is a leg),
    // take as long as the 10 without the repeats.
    auto walk = [&](int copies) {
        PutUnit(1, kLordChar, 0, 10);
        RefreshEntityBmMaps();
        std::vector<REDA> list;
        for (int i = 1; i <= 10; i++)
            for (int c = 0; c < copies; c++) list.push_back(Point(i, 10));
        // The 20-entry list is read in place, so it has to outlive the controller; it does, as
        // RunUntilDone is called before the lambda returns.
        MuCtrlProc* p = MuCtr_StartDefinedMove(lord, list.data(), (int)list.size(), 0);
        EXPECT_NE(p, nullptr);
        if (copies == 2) {
            EXPECT_EQ(p->redas, list.data()) << "more than 16 are read where they lie";
            EXPECT_EQ(gEventREDAs.used, 0);
        }
        int frames = RunUntilDone();
        ExpectStandsAt(lord, 10, 10);
        return frames;
    };
    int single = walk(1);
    // Equal times mean that a leg to the square already reached costs no frame.
    EXPECT_EQ(walk(2), single);
    EXPECT_GE(single, 80) << "ten tiles at 2 pixels a frame";
}

TEST_F(MuCtrlTest, FifthControllerUsesTheCallersListInPlace) {
    std::vector<std::vector<REDA>> lists;
    std::vector<MuCtrlProc*> ctrls;
    for (int i = 0; i < 5; i++) {
        Unit* unit = PutUnit(1 + i, i % 2 ? kPickChar : kLordChar, 1 + 3 * i, 9);
        lists.push_back({Point(1 + 3 * i, 10), Point(2 + 3 * i, 10)});
        (void)unit;
    }
    RefreshEntityBmMaps();
    // Started after the lists are complete: the fifth controller keeps a pointer into `lists`,
    // which must stay put until it is done. Controllers take the buffers in the order they start.
    for (int i = 0; i < 5; i++) ctrls.push_back(MuCtr_StartDefinedMove(GetUnit(1 + i), lists[i].data(), 2, 0));
    for (int i = 0; i < 4; i++) EXPECT_EQ(ctrls[i]->redas, gEventREDAs.bufs[i]) << i;
    EXPECT_EQ(ctrls[4]->redas, lists[4].data());
    EXPECT_EQ(gEventREDAs.used, 0x0F);
    RunUntilDone();
    EXPECT_FALSE(MuCtrExists());
    EXPECT_EQ(gEventREDAs.used, 0);
    for (int i = 0; i < 5; i++) ExpectStandsAt(GetUnit(1 + i), 2 + 3 * i, 10);
}

TEST_F(MuCtrlTest, MaximumSpeedPutsTheUnitOnItsFinalTileAtOnce) {
    Unit* lord = PutUnit(1, kLordChar, 0, 10);
    RefreshEntityBmMaps();
    // The delay of 100 on the last leg must fall away too, or two frames could not be enough.
    const REDA move[] = {Point(6, 10), Point(6, 9), Point(9, 9, 0, -1, 100)};
    MuCtr_StartDefinedMove(lord, move, 3, 0);
    for (int i = 0; i < 5; i++) RunFrame();
    SetMuMaxWalkSpeed_();
    EXPECT_LE(RunUntilDone(), 2);
    ExpectStandsAt(lord, 9, 9);
}

TEST_F(MuCtrlTest, NeighbourFlagPicksAFreeSquareNextToATakenTarget) {
    Unit* lord = PutUnit(1, kLordChar, 2, 10);
    PutUnit(2, kPickChar, 8, 10);
    RefreshEntityBmMaps();
    int x = 8, y = 10;
    // x and y go in as the wanted square and come back as the one chosen. A diagonal neighbour
    // passes as well.
    AdjustNewUnitPosition(lord, &x, &y, MUCTR_FLAG_NEIGHBOUR);
    EXPECT_LE(std::abs(x - 8), 1);
    EXPECT_LE(std::abs(y - 10), 1);
    EXPECT_FALSE(x == 8 && y == 10);
    EXPECT_EQ(gBmMapUnit[y][x], 0);
}

TEST_F(MuCtrlTest, DefinitionFinalPositionIsTheLastWaypointOrItsOwnSquare) {
    const REDA path[] = {Point(4, 4), Point(6, 7)};
    UnitDefinition def{};
    def.charIndex = kLordChar;
    def.xPosition = 3;
    def.yPosition = 2;
    int x = -1, y = -1;
    GenUnitDefinitionFinalPosition(&def, &x, &y, 0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
    // With a count of 0 the definition's own square was the answer; now the last entry, path[1],
    // decides.
    def.redaCount = 2;
    def.redas = path;
    GenUnitDefinitionFinalPosition(&def, &x, &y, 0);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 7);
}

TEST_F(MuCtrlTest, MoveUnitPutsTheUnitAtTheWaypointAtOnce) {
    Unit* lord = PutUnit(1, kLordChar, 2, 10);
    // Hidden beforehand, so the move has to show the unit too; no frame is run before the check.
    lord->state |= US_HIDDEN;
    RefreshEntityBmMaps();
    const REDA path[] = {Point(4, 4), Point(6, 7)};
    MoveUnitExt(lord, path, 2, 0);
    ExpectStandsAt(lord, 6, 7);
}

}  // namespace

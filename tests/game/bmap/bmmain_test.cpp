// The battle map's frame: the main pass and the VBlank handler, the game lock, the phase loop
// on the test chapter, the map cursor and the camera, the map music and the phase-start
// cursor; and the test program starting the test chapter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/bmap/bmcursor.h"
#include "game/engine/gamectrl.h"
#include "port/render.h"
#include "tests/game/bmap/bmmain_fixture.h"
#include "tests/support/run_program.h"
#include "tools/testcart/testcart.h"
#include "game/ui/playerphase.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"

using namespace bmaptest;

namespace {

// ---- Frame and lock ----

int gTree2Runs, gTree3Runs, gTree0Runs;
// These count runs of a proc tree: PROC_REPEAT calls its function once on each run of the proc, so
// a counter equals the number of times that tree ran since SetUp.
void CountTree2(Proc*) { gTree2Runs++; }
void CountTree3(Proc*) { gTree3Runs++; }
void CountTree0(Proc*) { gTree0Runs++; }
const ProcCmd kCountTree2[] = {PROC_REPEAT(CountTree2), PROC_END};
const ProcCmd kCountTree3[] = {PROC_REPEAT(CountTree3), PROC_END};
const ProcCmd kCountTree0[] = {PROC_REPEAT(CountTree0), PROC_END};

class BmFrameTest : public BattleMapTest {
protected:
    void SetUp() override {
        // The base SetUp must come first: it calls Proc_Init, which would wipe counting procs
        // started before it.
        BattleMapTest::SetUp();
        // The counters are globals and outlive a test, so they start again from 0 here.
        gTree2Runs = gTree3Runs = gTree0Runs = 0;
        Proc_Start(kCountTree2, PROC_TREE(2));
        Proc_Start(kCountTree3, PROC_TREE(3));
        Proc_Start(kCountTree0, PROC_TREE(0));
    }
};

// Six frames pass before the last unlock: 2 free, 3 locked twice and 1 locked once. Trees 3 and 0
// count all 6, while tree 2 stays at 2 and reaches 3 in the first unlocked frame.
TEST_F(BmFrameTest, TheLockHoldsTree2WhileTree3AndTheVBlankGoOn) {
    u32 clock = GetGameClock();
    Frame(2);
    EXPECT_EQ(gTree2Runs, 2);
    // The lock is a count, not a flag: two locks need two unlocks, so the single unlock after the
    // next three frames still holds tree 2.
    LockGame();
    LockGame();
    Frame(3);
    UnlockGame();
    Frame();
    EXPECT_EQ(gTree2Runs, 2) << "still locked once";
    EXPECT_EQ(gTree3Runs, 6);
    EXPECT_EQ(gTree0Runs, 6) << "tree 0 runs from the VBlank handler";
    EXPECT_EQ(GetGameClock(), clock + 6);
    UnlockGame();
    Frame();
    EXPECT_EQ(gTree2Runs, 3);
}

// The lock must stop at 0 on a surplus unlock. If it wrapped to 255 it would read as locked, and
// the procs of tree 2 would stand still.
TEST_F(BmFrameTest, AnUnlockWithoutItsLockKeepsTheLockAtZero) {
    // The capture has to begin before UnlockGame, since the message it looks for goes to standard
    // output during the call.
    testing::internal::CaptureStdout();
    UnlockGame();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetGameLock(), 0) << "not 255";
    EXPECT_NE(log.find("[bmap] UnlockGame: the game is not locked; the lock stays 0"), std::string::npos) << log;
    Frame();
    EXPECT_EQ(gTree2Runs, 1) << "the map procs still run";
    LockGame();
    EXPECT_EQ(GetGameLock(), 1);
    // The first unlock matches the lock above, the second is surplus again, so the count must end
    // at 0 after a normal lock and unlock too.
    UnlockGame();
    UnlockGame();
    EXPECT_EQ(GetGameLock(), 0);
}

// The handler is called directly here, without OnMain, so mainLoopEnded is still 0 from the
// fixture's clearing and stands for a pass that has not finished.
TEST_F(BmFrameTest, OnlyAFinishedMainPassIsUploaded) {
    gLCDControlBuffer.dispcnt = 0x0140;
    REG_DISPCNT = 0;
    u32 clock = GetGameClock();
    // An unfinished pass holds back only the display upload: tree 0 still runs, the clock still
    // advances and the BIOS interrupt flag is still set, so whatever waits for the VBlank goes on.
    OnVBlank();   // the main pass is still busy
    EXPECT_EQ(REG_DISPCNT, 0) << "the previous picture stays";
    EXPECT_EQ(gTree0Runs, 1);
    EXPECT_EQ(GetGameClock(), clock + 1);
    EXPECT_EQ(gBiosIntrCheck & 1, 1u);
    // This is set by hand in place of a finished pass. The handler then copies the buffered
    // display control to the register and clears the flag, so one pass is uploaded once.
    gBmSt.mainLoopEnded = 1;
    OnVBlank();
    EXPECT_EQ(REG_DISPCNT, 0x0140);
    EXPECT_EQ(gBmSt.mainLoopEnded, 0);
    Frame();
    EXPECT_EQ(gBmSt.mainLoopEnded, 0) << "the frame's VBlank took the finished pass";
}

// ---- Phases ----

TEST(Phases, SwitchOrderAndTheTurnLimit) {
    // The turn number rises only on the step from the allied phase to the player phase, and stops
    // at 999. The last row is a value that is none of the three phases: the switch leaves both the
    // phase and the turn as they were.
    const struct { u8 phase; u16 turn; u8 nextPhase; u16 nextTurn; } cases[] = {
        {kPhasePlayer, 1, kPhaseEnemy, 1}, {kPhaseEnemy, 1, kPhaseAlly, 1}, {kPhaseAlly, 1, kPhasePlayer, 2},
        {kPhaseAlly, 998, kPhasePlayer, 999}, {kPhaseAlly, 999, kPhasePlayer, 999}, {0x20, 5, 0x20, 5},
    };
    for (auto c : cases) {
        gPlaySt.faction = c.phase;
        gPlaySt.chapterTurnNumber = c.turn;
        SwitchPhases();
        EXPECT_EQ(gPlaySt.faction, c.nextPhase) << int(c.phase) << " turn " << c.turn;
        EXPECT_EQ(gPlaySt.chapterTurnNumber, c.nextTurn) << int(c.phase) << " turn " << c.turn;
    }
    // These tests use no fixture, so the shared play state is cleared by hand for whichever test
    // runs next.
    gPlaySt = PlaySt{};
}

// The allied phase counts as the player's side here: the current phase reads 0x00 and the opposing
// faction 0x80. In the enemy phase the two swap.
TEST(Phases, FactionTests) {
    gPlaySt.faction = kPhaseAlly;
    EXPECT_EQ(GetCurrentPhase(), 0x00);
    EXPECT_EQ(GetNonActiveFaction(), 0x80);
    gPlaySt.faction = kPhaseEnemy;
    EXPECT_EQ(GetCurrentPhase(), 0x80);
    EXPECT_EQ(GetNonActiveFaction(), 0x00);
    // Being allied is looser than having the same allegiance. 0x01 and 0x41 agree in bit 7 but
    // differ in bit 6, so they are allied without sharing an allegiance; 0x81 and 0xBF agree in
    // both bits.
    EXPECT_EQ(AreUnitsAllied(0x01, 0x41), 1);
    EXPECT_EQ(AreUnitsAllied(0x01, 0x81), 0);
    EXPECT_EQ(IsSameAllegiance(0x01, 0x41), 0);
    EXPECT_EQ(IsSameAllegiance(0x81, 0xBF), 1);
    gPlaySt = PlaySt{};
}

class PhaseLoopTest : public BattleMapTest {};

TEST_F(PhaseLoopTest, TurnTwoComesPlayerEnemyAlliedPlayerAndWaitsWhileLocked) {
    Proc* main = StartChapter(kChapterT00);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(parent_->lockCount, 1) << "game control waits for the chapter";

    std::vector<std::pair<int, int>> seen;   // {phase, turn} as each phase begins
    // Only a change is recorded, so the list holds the order of the phases and not their length in
    // frames.
    auto note = [&] {
        std::pair<int, int> now{gPlaySt.faction, gPlaySt.chapterTurnNumber};
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    };
    // Noted before the first frame to catch the starting state, allied phase of turn 0. The
    // ordinary phase switch from there gives the player phase of turn 1.
    note();
    bool lockedOnce = false;
    // The bound of 3000 frames turns a stuck phase loop into a failed expectation instead of a
    // hang. The note inside the loop runs before the condition is tested again, so turn 2 is
    // recorded before the loop ends.
    for (int frame = 0; frame < 3000 && !(gPlaySt.chapterTurnNumber == 2); frame++) {
        Frame();
        note();
        // The player ends each turn at once (the map menu's End).
        if (!EventEngineExists()) Proc_EndEach(gProcScr_PlayerPhase);
        // This happens once, in the first frame seen in the enemy phase, so the later phases run
        // without a lock.
        if (!lockedOnce && gPlaySt.faction == kPhaseEnemy) {
            // An event holds the map: the loop stands still, then goes on.
            lockedOnce = true;
            LockGame();
            // Comparing the script cursor is stricter than comparing the phase: it shows that the
            // main proc did not advance by a single command in 30 locked frames.
            const ProcCmd* cursor = main->cursor;
            Frame(30);
            EXPECT_EQ(gPlaySt.faction, kPhaseEnemy);
            EXPECT_EQ(main->cursor, cursor);
            UnlockGame();
        }
    }
    EXPECT_TRUE(lockedOnce);
    EXPECT_STREQ(main->name, "E_BMAPMAIN");
    EXPECT_EQ(main->mark, kBmMainMark);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {kPhaseAlly, 0}, {kPhasePlayer, 1}, {kPhaseEnemy, 1}, {kPhaseAlly, 1}, {kPhasePlayer, 2}}));
}

TEST_F(PhaseLoopTest, ChapterSwitchGoesToTheBeginningOfTheNewChapter) {
    Proc* main = StartChapter(kChapterT00);
    // Past the opening scene and the turn-1 scenes, into the player's turn.
    for (int i = 0; i < 3000 && (gPlaySt.chapterTurnNumber == 0 || EventEngineExists()); i++) Frame();
    ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
    // The request is acted on by the next frame, which already shows the new chapter number, the
    // new map's width and a turn number of 0.
    GotoChapterWithoutSave(kChapterT01);
    Frame();
    EXPECT_EQ(gPlaySt.chapterIndex, kChapterT01);
    EXPECT_EQ(gBmMapSize.x, 15);
    EXPECT_EQ(gPlaySt.chapterTurnNumber, 0) << "a fresh start";
    // The new chapter's title card shows first (about 215 frames).
    for (int i = 0; i < 400 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    EXPECT_EQ(gPlaySt.chapterTurnNumber, 1);
    EXPECT_EQ(gPlaySt.faction, kPhasePlayer);
    // The proc found must be the one from before the move: the chapter change restarts the loop
    // within it, so a pointer held to it stays valid.
    EXPECT_EQ(Proc_Find(gProc_BMapMain), main) << "the same main proc goes on";
}

// A direct move records the chapter it leaves under that chapter's number (the move has set
// the next one already), with its turns.
TEST_F(PhaseLoopTest, ADirectMoveRecordsTheChapterItLeaves) {
    StartChapter(kChapterT00);
    for (int i = 0; i < 3000 && (gPlaySt.chapterTurnNumber == 0 || EventEngineExists()); i++) Frame();
    ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
    SetFlag(3);   // the chapter's statistics are kept
    // The next slot is read before the move, because recording the chapter fills this slot and
    // moves the next one on by one.
    const int slot = GetNextChapterStatsSlot();
    GotoChapterWithoutSave(kChapterT01);
    Frame();
    EXPECT_EQ(gPlaySt.chapterIndex, kChapterT01);
    ASSERT_EQ(GetNextChapterStatsSlot(), slot + 1);
    // The low 7 bits hold the chapter and the bits above them the turns: chapter 0 left on turn 1
    // gives 128, which splits into 0 and 1.
    EXPECT_EQ(GetChapterStats(slot)->chapterAndTurns & 0x7F, kChapterT00) << "the chapter left, not the next";
    EXPECT_EQ(GetChapterStats(slot)->chapterAndTurns >> 7, 1);
}

TEST_F(PhaseLoopTest, AbleUnitsAndUndeployment) {
    StartChapter(kChapterT00);
    // Three blue units and one red. With the second marked unselectable and the third asleep, the
    // first is the only blue unit able to act.
    UnitDefinition defs[] = {Def(1, 0, 2, 3), Def(2, 0, 3, 4), Def(3, 0, 1, 5), Def(0x80, 2, 10, 3)};
    Unit* units[4];
    for (int i = 0; i < 4; i++) units[i] = LoadUnit(&defs[i]);
    units[1]->state |= US_UNSELECTABLE;
    units[2]->statusIndex = UNIT_STATUS_SLEEP;
    EXPECT_EQ(GetPhaseAbleUnitCount(FACTION_BLUE), 1);
    EXPECT_EQ(GetPhaseAbleUnitCount(FACTION_RED), 1);
    // The count is of the units without the given state bit, whatever the name suggests: of three
    // blue units one has it, which leaves 2. The sleeping unit counts here, as sleep is a status
    // and not a state bit.
    EXPECT_EQ(CountUnitsInState(FACTION_BLUE, US_UNSELECTABLE), 2);

    // The red unit gets the bit too, so that the last check can tell a call that touches the blue
    // units from one that touches everybody.
    for (Unit* u : units) u->state |= US_NOT_DEPLOYED;
    gPlaySt.modeBits = 1;
    // UndeployEveryone clears US_NOT_DEPLOYED, and does nothing while mode bit 0 is set. The first
    // call therefore leaves the bit on, and the second takes it off the blue unit.
    UndeployEveryone();
    EXPECT_TRUE(units[0]->state & US_NOT_DEPLOYED) << "mode bit 0 leaves the deployment alone";
    gPlaySt.modeBits = 0;
    UndeployEveryone();
    EXPECT_FALSE(units[0]->state & US_NOT_DEPLOYED);
    EXPECT_TRUE(units[3]->state & US_NOT_DEPLOYED) << "only the player's units";
}

// ---- Phase-start cursor ----

TEST_F(PhaseLoopTest, PhaseStartCursorOnTheLeaderOrTheBoss) {
    StartChapter(kChapterT00);
    gPlaySt.route = 1;   // the early game: character 1 leads
    // The boss, 0x68, is loaded between two other enemies, so a lookup that simply took the first
    // or the last enemy would give a different square.
    UnitDefinition defs[] = {Def(1, 0, 2, 3), Def(0x80, 2, 10, 3), Def(0x68, 2, 15, 6), Def(0x80, 2, 12, 8)};
    for (auto& d : defs) LoadUnit(&d);
    int x = -1, y = -1;

    gPlaySt.faction = kPhasePlayer;
    gPlaySt.chapterTurnNumber = 1;
    // On turn 1 the call has a side effect besides its two results: it stores the leader's square
    // as the saved cursor.
    GetPlayerStartCursorPosition(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(gPlaySt.xCursor, 2) << "turn 1 saves the leader's square";
    // A saved square away from the leader at (2, 3) makes the two sources distinguishable: (7, 8)
    // can only come from the saved cursor.
    gPlaySt.xCursor = 7;
    gPlaySt.yCursor = 8;
    gPlaySt.chapterTurnNumber = 2;
    GetPlayerStartCursorPosition(&x, &y);
    EXPECT_EQ(x, 2) << "the leader, not the saved square";
    // With this state bit set, the saved square is used from turn 2 on instead of the leader's.
    gPlaySt.chapterStateBits |= 0x10;
    GetPlayerStartCursorPosition(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);

    gPlaySt.faction = kPhaseEnemy;
    GetEnemyStartCursorPosition(&x, &y);
    EXPECT_EQ(x, 15) << "the boss";
    EXPECT_EQ(y, 6);
}

// ---- Music ----

TEST_F(PhaseLoopTest, MapMusicByPhaseAndFewEnemies) {
    StartChapter(kChapterT00);
    const struct { u8 phase; int song; } cases[] = {
        {kPhasePlayer, kSongPlayer}, {kPhaseEnemy, kSongEnemy}, {kPhaseAlly, kSongAlly},
    };
    for (auto c : cases) {
        gPlaySt.faction = c.phase;
        EXPECT_EQ(GetCurrentMapMusicIndex(), c.song) << int(c.phase);
    }
    // With a threshold of 1, one enemy left turns the player phase's song.
    ChapterData saved = gChapterDataTable[0];
    // The chapter table is global and the fixture does not reset it, so the copy taken above is
    // put back at the end of the test.
    gChapterDataTable[0].fewEnemiesThreshold = 1;
    UnitDefinition d1 = Def(0x80, 2, 10, 3), d2 = Def(0x80, 2, 11, 3);
    LoadUnit(&d1);
    Unit* second = LoadUnit(&d2);
    gPlaySt.faction = kPhasePlayer;
    EXPECT_EQ(GetCurrentMapMusicIndex(), kSongPlayer);
    // Two enemies are above the threshold of 1, and one is at it, so reaching the threshold is
    // enough to change the song. A dead unit no longer counts, although its record is still
    // loaded.
    second->state |= US_DEAD;
    EXPECT_EQ(GetCurrentMapMusicIndex(), 16);
    gPlaySt.faction = kPhaseEnemy;
    EXPECT_EQ(GetCurrentMapMusicIndex(), kSongEnemy) << "only the player phase";
    gChapterDataTable[0] = saved;
}

// ---- Cursor and camera ----

class CameraTest : public BattleMapTest {};

TEST_F(CameraTest, CameraLimitsOfTheTestChapters) {
    // The largest camera is the map in pixels less the 240 x 160 screen: 20 * 16 - 240 = 80 and 12
    // * 16 - 160 = 32. The 15 x 10 map fills the screen exactly, so its camera cannot move.
    const struct { int chapter; int maxX, maxY; } cases[] = {{kChapterT00, 80, 32}, {kChapterT01, 0, 0}};
    for (auto c : cases) {
        // The procs are cleared between cases so that the previous chapter's main proc is gone
        // before the next one starts.
        Proc_Init();
        StartChapter(c.chapter);
        EXPECT_EQ(gBmSt.cameraMaxX, c.maxX) << c.chapter;
        EXPECT_EQ(gBmSt.cameraMaxY, c.maxY) << c.chapter;
    }
}

TEST_F(CameraTest, CameraTargets) {
    StartChapter(kChapterT00);   // largest camera (80, 32)
    gBmSt.cameraX = 16;
    gBmSt.cameraY = 16;
    // Adjusting moves the camera just far enough to bring the point inside the margins: with the
    // camera at 16, x = 192 is 176 pixels in and stays, while 200 gives 200 - 176 = 24. Centering
    // puts the point mid-screen and rounds down to a whole tile: 192 - 120 = 72 becomes 64. Both
    // are held between 0 and the largest camera.
    const struct { int p; int adjustedX, adjustedY, centeredX, centeredY; } cases[] = {
        {0, 0, 0, 0, 0},        {64, 16, 16, 0, 0},      {192, 16, 32, 64, 32},
        {200, 24, 32, 80, 32},  {300, 80, 32, 80, 32},   {48, 0, 16, 0, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(GetCameraAdjustedX(c.p), c.adjustedX) << c.p;
        EXPECT_EQ(GetCameraAdjustedY(c.p), c.adjustedY) << c.p;
        EXPECT_EQ(GetCameraCenteredX(c.p), c.centeredX) << c.p;
        EXPECT_EQ(GetCameraCenteredY(c.p), c.centeredY) << c.p;
    }
}

TEST_F(CameraTest, StoredCameraTilesStayInsideTheMap) {
    // The results are in tiles, not pixels. Tile (10, 6) gives 10 - 7 = 3 and 6 - 5 = 1; tile (19,
    // 11) would give 12 and 6, but is held to 20 - 15 = 5 and 12 - 10 = 2.
    const struct { int chapter, x, y, cx, cy; } cases[] = {
        {kChapterT00, 10, 6, 3, 1}, {kChapterT00, 19, 11, 5, 2}, {kChapterT00, 0, 0, 0, 0},
        {kChapterT01, 14, 9, 0, 0}, {kChapterT01, 3, 2, 0, 0},
    };
    for (auto c : cases) {
        Proc_Init();
        StartChapter(c.chapter);
        int cx = -1, cy = -1;
        StoreAdjustedCameraPositions(c.x, c.y, &cx, &cy);
        EXPECT_EQ(cx, c.cx) << c.chapter << " " << c.x;
        EXPECT_EQ(cy, c.cy) << c.chapter << " " << c.y;
    }
    // A map smaller than the screen gives no negative camera.
    Proc_Init();
    StartChapter(kChapterT01);
    // The size is changed after the chapter start, for this calculation alone. The upper limits
    // would be 10 - 15 = -5 and 6 - 10 = -4, so the lower limit of 0 has to win.
    gBmMapSize = {10, 6};
    int cx = -1, cy = -1;
    StoreAdjustedCameraPositions(9, 5, &cx, &cy);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
}

TEST_F(CameraTest, ASixteenPixelMoveTakesEightEasedFrames) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);   // only the camera moves
    gBmSt.cameraX = 0;
    gBmSt.cameraY = 0;
    // Tile 12 lies 16 pixels beyond the right margin.
    ASSERT_EQ(EnsureCameraOntoPosition(nullptr, 12, 0), 1);
    // Tile 14 would need a camera of 224 - 176 = 48, so the 0 comes from the move already running
    // and not from the tile being in view.
    EXPECT_EQ(EnsureCameraOntoPosition(nullptr, 14, 0), 0) << "one move at a time";
    std::vector<int> steps;
    int last = gBmSt.cameraX;
    for (int i = 0; i < 12 && Proc_Find(ProcScr_CamMove); i++) {
        Frame();
        // The frame in which the move has ended and the camera stood still is not a step. A frame
        // without movement while the move still runs does count, which is where the closing 0 in
        // the list comes from.
        if (!Proc_Find(ProcScr_CamMove) && gBmSt.cameraX == last) break;
        steps.push_back(gBmSt.cameraX - last);
        last = gBmSt.cameraX;
    }
    // The steps shrink from 4 to 0 and add up to the 16 pixels, so the camera starts fast and
    // comes to rest exactly on the target.
    EXPECT_EQ(steps, (std::vector<int>{4, 3, 3, 2, 2, 1, 1, 0}));
    EXPECT_EQ(gBmSt.cameraX, 16);
    // With the camera at 16, tile 12 is at 192 - 16 = 176 on the screen, exactly on the margin,
    // and that needs no move.
    EXPECT_EQ(EnsureCameraOntoPosition(nullptr, 12, 0), 0) << "already there";
}

TEST_F(CameraTest, LongerMovesEndOnTheirTarget) {
    u8 table[256];
    for (int distance : {1, 7, 32, 48, 80, 300}) {
        // The function fills count + 1 entries: the steps, then what is left of the distance. A
        // caller's table needs room for that extra entry, and leaving it out would end a move
        // short of its target.
        int count = BuildCameraStepTable(table, distance);
        int sum = 0;
        for (int i = 0; i < count; i++) sum += table[i];
        EXPECT_LE(sum, distance);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(sum + table[count], distance) << "the remainder is kept after the steps";
    }
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    gBmSt.cameraX = 0;
    gBmSt.cameraY = 0;
    // Tile (19, 11) is the far corner, whose centered position lies beyond the map, so the move
    // has to end on the largest camera, (80, 32).
    ASSERT_EQ(EnsureCameraOntoCenteredPosition(nullptr, 19, 11), 1);
    Frame(40);
    EXPECT_EQ(Proc_Find(ProcScr_CamMove), nullptr);
    EXPECT_EQ(gBmSt.cameraX, 80);
    EXPECT_EQ(gBmSt.cameraY, 32);
}

TEST_F(CameraTest, CursorFollowScrollsByTheStepAndFinishesOnATile) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    SetCursorMapPosition(11, 5);   // pixel 176: at the right margin
    HandleMoveCameraWithMapCursor(4);
    EXPECT_EQ(gBmSt.cameraX, 0);
    // Only the displayed position is pushed, 4 pixels past the margin at 176. That is enough to
    // start the scroll, since the camera follows the sprite on screen and not the cursor's tile.
    gBmSt.cursorDisplayX = 180;
    HandleMoveCameraWithMapCursor(4);
    EXPECT_EQ(gBmSt.cameraX, 4);
    HandleMoveCameraWithMapCursor(4);   // the cursor is inside again: the scroll finishes
    // After the first step 180 - 4 = 176 is back on the margin, but a scroll once begun runs on to
    // a whole tile: 4, 8, 12, 16. Then it stops, and a further call changes nothing.
    HandleMoveCameraWithMapCursor(4);
    HandleMoveCameraWithMapCursor(4);
    EXPECT_EQ(gBmSt.cameraX, 16);
    HandleMoveCameraWithMapCursor(4);
    EXPECT_EQ(gBmSt.cameraX, 16);
    gBmSt.cursorDisplayX = 300;
    for (int i = 0; i < 40; i++) HandleMoveCameraWithMapCursor(8);
    EXPECT_EQ(gBmSt.cameraX, 80) << "stops at the largest camera";
}

TEST_F(CameraTest, HeldKeysKeepTheCursorInsideTheMovementRange) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    // 0xFF marks a square as out of range. The grid is indexed row first, so the next two lines
    // open squares (4, 5) and (5, 5) and nothing else.
    BmMapFill(gBmMapMovement, 0xFF);
    gBmMapMovement[5][4] = 0;
    gBmMapMovement[5][5] = 1;
    SetCursorMapPosition(4, 5);
    gBmSt.gameStateBits |= kBmStCursorInRange;

    // The argument holds the directions to move in, and newKeys tells whether they were pressed
    // just now. The range stops a held key at its edge but lets a fresh press cross it.
    gKeyStatusPtr->newKeys = DPAD_RIGHT;
    HandleMapCursorInput(DPAD_RIGHT);
    EXPECT_EQ(gBmSt.cursorX, 5);
    EXPECT_EQ(gBmSt.cursorPrevX, 4);
    // The target is in pixels: column 5 * 16 = 80. The displayed position is moved there
    // separately by HandleMoveMapCursor.
    EXPECT_EQ(gBmSt.cursorTargetX, 80);
    gKeyStatusPtr->newKeys = 0;   // held: the next square is out of range
    HandleMapCursorInput(DPAD_RIGHT);
    EXPECT_EQ(gBmSt.cursorX, 5);
    gKeyStatusPtr->newKeys = DPAD_RIGHT;   // a fresh press goes
    HandleMapCursorInput(DPAD_RIGHT);
    EXPECT_EQ(gBmSt.cursorX, 6);
    gBmSt.gameStateBits &= (u8)~kBmStCursorInRange;
    gKeyStatusPtr->newKeys = 0;
    // With the range flag off a held key moves freely, and two directions act in one call: (6, 5)
    // becomes (5, 6).
    HandleMapCursorInput(DPAD_DOWN | DPAD_LEFT);
    EXPECT_EQ(gBmSt.cursorX, 5);
    EXPECT_EQ(gBmSt.cursorY, 6);
    SetCursorMapPosition(0, 0);
    HandleMapCursorInput(DPAD_UP | DPAD_LEFT);
    EXPECT_EQ(gBmSt.cursorX, 0) << "not off the map";
    EXPECT_EQ(gBmSt.cursorY, 0);
    for (int i = 0; i < 4; i++) HandleMoveMapCursor(4);
    EXPECT_EQ(gBmSt.cursorDisplayX, 0);
    // The fixture does not reset the key state, so the press is cleared here for the tests that
    // follow.
    gKeyStatusPtr->newKeys = 0;
}

TEST_F(CameraTest, TheMoveSoundMarksEveryOtherCall) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    SetCursorMapPosition(4, 4);
    // Clearing the bits gives a known start, with no mark set, and also turns the range check off,
    // so that each of the four calls moves the cursor, from 4 to 8.
    gBmSt.gameStateBits = 0;
    gPlaySt.config |= 0x02;   // sound effects off: the mark is kept all the same
    std::vector<int> marked;
    for (int i = 0; i < 4; i++) {
        HandleMapCursorInput(DPAD_RIGHT);
        // A call that finds the mark set clears it, and one that finds it clear sets it, which
        // halves the rate of the sound while a key is held.
        marked.push_back(gBmSt.gameStateBits & kBmStCursorSoundPlayed ? 1 : 0);
    }
    EXPECT_EQ(marked, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(gBmSt.cursorX, 8);
}

// ---- The test program ----


// The test program on the test cartridge with the key script that ends the first turn. The
// checkpoints of the test chapter's run; the pictures were checked by eye; MV8PC_DUMP_FRAMES
// with MV8PC_DUMP_DIR writes them out to look at before pinning again.
struct Checkpoint {
    // Counted within the chapter's run; uitest::ChapterFrame turns it into the program's own frame
    // number, which the dump files carry.
    int frame;
    u32 hash;
    const char* what;
};
// The rows are in ascending order, and the first one has two further uses: its frame begins the
// dumped range, and its picture is the one compared with the stored conversation.
constexpr Checkpoint kCheckpoints[] = {
    {66, 0xF59F198E, "the opening conversation: two faces side by side facing each other over a background, "
                     "the first one's text inside its bubble"},
    {132, 0x0B78B1E2, "the opening's scripted battle as the battle scene: names, weapons and the gauges"},
    {378, 0x45946E47, "the same battle again on the map: both map sprites and the information box"},
    {438, 0x0D7FC0AC, "its counterattack: the lord's HP counted down on the box"},
    {523, 0xDE8C5D3C, "the player phase's banner crossing the map"},
    {629, 0xACEBC102, "the player's turn: the map menu open on an empty square"},
    {766, 0x35F88628, "the enemy phase: the Warden has moved and stands greyed, the camera on its way to the Guard"},
};
// This must be the frame of the last row: the dump ends here, and a later checkpoint would find no
// picture to read.
constexpr int kLastCheckpoint = 766;
constexpr int kLastFrame = 2800;   // far enough for turn 2

// Full width, but 144 of the screen's 160 rows: the bottom 16 are left out of the stored picture.
constexpr int kTalkCropX = 0, kTalkCropY = 0, kTalkCropW = 240, kTalkCropH = 144;

TEST(TestProgram, PlaysTheTestChapterOpeningAndTurnsPhasesWithTheComputerPlayer) {
    std::string dir = MakeTempDir();
    std::string frames;
    for (const Checkpoint& c : kCheckpoints) frames += (frames.empty() ? "" : ",") + std::to_string(uitest::ChapterFrame(c.frame));
    // The program runs as a process of its own, steered by environment variables. It dumps the
    // whole range from the first to the last checkpoint and runs on to kLastFrame, so that the log
    // reaches turn 2.
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(kLastFrame)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::EndTurnKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(uitest::ChapterFrame(kCheckpoints[0].frame)) + "-" +
                                         std::to_string(uitest::ChapterFrame(kLastCheckpoint)),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> phases;
    // The list stops at four entries because the run may go on past the start of turn 2, and later
    // phases would spoil the exact comparison.
    for (size_t at = run.out.find("[bmap] turn "); at != std::string::npos && phases.size() < 4;
         at = run.out.find("[bmap] turn ", at + 1))
        phases.push_back(run.out.substr(at, run.out.find('\n', at) - at));
    EXPECT_EQ(phases, (std::vector<std::string>{"[bmap] turn 1, player phase", "[bmap] turn 1, enemy phase",
                                                "[bmap] turn 1, allied phase", "[bmap] turn 2, player phase"}))
        << run.out;
    EXPECT_NE(run.out.find("[event] turn 1: the trigger of flag 20 fires"), std::string::npos) << run.out;
    for (const Checkpoint& c : kCheckpoints) {
        int lit = 0;
        char name[32];
        // The number is padded to six digits, so frame 66 would be /frame000066.ppm; this has to
        // match the names the dump uses.
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(c.frame));
        u32 hash = FrameDumpHash(dir + name, &lit);
        // More than 19,200 of the 38,400 pixels must be lit, so a mostly dark picture fails even
        // if its hash has been pinned.
        EXPECT_GT(lit, 240 * 160 / 2) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
    // The conversation, the text box over the background and both faces below it, as a picture
    // (MV8PC_GOLDEN_WRITE=1 writes it anew after a look): "The door is open." with the A arrow
    // inside the first speaker's bubble, and both faces.
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(kCheckpoints[0].frame));
    const std::vector<unsigned char> got = CropFrameDump(ReadBytes(dir + name), kTalkCropX, kTalkCropY, kTalkCropW, kTalkCropH);
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/bmap/golden/opening_conversation.ppm";
    // The variable counts as set whatever its value, even 0. The reference is written before it is
    // read back, so such a run compares the new picture with itself; the real check is the look at
    // the file.
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, got);
    EXPECT_EQ(got, ReadBytes(ref));
    // A failed EXPECT does not leave the test, so the dumped pictures are removed after a mismatch
    // as well.
    system(("rm -rf " + dir).c_str());
}

}  // namespace

/*
 * Exercises the per-character battle statistics, the chapter time and turn records, and the
 * playthrough ids and completion flags of the global save record. The shared fixture lets
 * characters 1 to 3 keep statistics and empties the counters, chapter records and battle
 * structures, so each test counts from a known start. Tests call the recording functions on the
 * game's global state, then read single bit fields back by position and width. A derived fixture
 * adds a game save and a suspend save, because a loss is also written into save memory at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/target.h"
#include "game/save/gamesave.h"
#include "game/save/pidstats.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "tests/game/save/suspend_fixture.h"

namespace {

using suspendtest::Sram;

enum : int { kLord = 1, kRiderChar = 2, kPick = 3, kSwordfighter = 0x01 };


// Statistics over the campaign's characters 1-3, given a support affinity for the test (the
// campaign's characters have none, and only characters with one keep statistics).
class PidStatsTest : public suspendtest::SaveMemoryTest {
protected:
    void SetUp() override {
        SaveMemoryTest::SetUp();
        for (int id : {kLord, kRiderChar, kPick}) {
            // The character table is global and outlives the test, so the old affinity is kept for
            // TearDown to put back. Ids start at 1, hence the index id - 1.
            saved_[id] = gCharacterData[id - 1].affinity;
            gCharacterData[id - 1].affinity = 1;
        }
        ClearPidStats();
        for (int i = 0; i < kChapterStatsCount; i++) *GetChapterStats(i) = {};
        // The battle test sets only a few members of these two and relies on the rest, such as the
        // actor's unit index, being zero.
        std::memset(&gBattleActor, 0, sizeof(gBattleActor));
        std::memset(&gBattleTarget, 0, sizeof(gBattleTarget));
    }
    void TearDown() override {
        for (int id : {kLord, kRiderChar, kPick}) gCharacterData[id - 1].affinity = saved_[id];
    }

    // Raw favour sits in the 16 bits from bit 8. It is read unscaled here, while PidStatsGetFavval
    // returns a scaled-down value.
    static int Favour(int id) { return (int)PidStatsGetField(GetPidStats(id), 8, 16); }
    static void SetFavour(int id, int value) { PidStatsSetField(GetPidStats(id), 8, 16, (u32)value); }
    // Losses fill the lowest 8 bits, the first byte of an entry, which is why BlockLoss can read
    // them as a plain byte.
    static int Losses(int id) { return (int)PidStatsGetField(GetPidStats(id), 0, 8); }
    static void SetLosses(int id, int value) { PidStatsSetField(GetPidStats(id), 0, 8, (u32)value); }

    // The loss byte of a character in a block's statistics.
    static u8 BlockLoss(int block, int offset, int id) {
        // Entries are 16 bytes each and start with character 1, so character 3 begins 32 bytes
        // after offset.
        return static_cast<u8*>(GetSaveWriteAddr(block))[offset + 16 * (id - 1)];
    }

    // Indexed by the character id itself, so four elements cover ids 1 to 3 and element 0 is
    // spare.
    u8 saved_[4] = {};
};

TEST_F(PidStatsTest, FavourStaysInRange) {
    struct Case {
        int start, delta, expected;
    } cases[] = {{16000, 1000, 16384}, {100, -256, 0}, {8192, -8, 8184}, {0, 64, 64}};
    for (const Case& c : cases) {
        SetFavour(kLord, c.start);
        PidStatsAddFavval(kLord, c.delta);
        EXPECT_EQ(Favour(kLord), c.expected) << c.start << " + " << c.delta;
    }
    // Raw 6400 is reported as 100, that is 64 raw units to a point.
    SetFavour(kLord, 6400);
    EXPECT_EQ(PidStatsGetFavval(kLord), 100);
}

TEST_F(PidStatsTest, CountersStopAtTheirLimits) {
    // The limits are lower than the fields could hold: 6 bits would go up to 63 but deployments
    // stop at 60, and 10 bits would go up to 1023 but squares stop at 1000.
    for (int i = 0; i < 70; i++) PidStatsAddDeployAmt(kLord);
    EXPECT_EQ(PidStatsGetField(GetPidStats(kLord), 56, 6), 60u);
    PidStatsAddSquaresMoved(kLord, 900);
    PidStatsAddSquaresMoved(kLord, 900);
    EXPECT_EQ(PidStatsGetField(GetPidStats(kLord), 62, 10), 1000u);
    PidStatsAddExpGained(kRiderChar, 3999);
    // 3999 + 50 would be 4049. The sum is cut to 4000 rather than the addition being refused,
    // which would leave 3999.
    PidStatsAddExpGained(kRiderChar, 50);
    EXPECT_EQ(PidStatsGetExpGain(kRiderChar), 4000);
    EXPECT_EQ(PidStatsGetTotalExpGain(), 4000);
    // One level per 100 experience points: 4000 gives 40.
    EXPECT_EQ(PidStatsGetTotalLevel(), 40);
}

TEST_F(PidStatsTest, CharactersWithoutStatisticsAreIgnored) {
    EXPECT_EQ(GetPidStats(0x68), nullptr) << "no affinity";
    EXPECT_EQ(GetPidStats(70), nullptr);
    EXPECT_EQ(GetPidStats(0), nullptr);
    EXPECT_EQ(PidStatsGetFavval(0x80), kFavvalDefault);
    // Recording for an id without an entry must do nothing, so both totals below stay 0.
    PidStatsAddWinAmt(0x68);
    PidStatsAddExpGained(200, 10);
    EXPECT_EQ(PidStatsGetTotalWinAmt(), 0);
    EXPECT_EQ(PidStatsGetTotalExpGain(), 0);
}

TEST_F(PidStatsTest, BattleResultCountsTheWinnerAndTheLoser) {
    gBattleActor.unit.pCharacterData = GetCharacterData(kLord);
    gBattleActor.unit.curHP = 5;
    gBattleTarget.unit.pCharacterData = GetCharacterData(kRiderChar);
    gBattleTarget.unit.index = 0x81;   // an enemy
    gBattleTarget.unit.curHP = 0;
    PidStatsRecordBattleRes();
    EXPECT_EQ(PidStatsGetField(GetPidStats(kLord), 88, 10), 1u);
    // The fixture cleared the favour, so 16 raw units is what this single win brings.
    EXPECT_EQ(Favour(kLord), 16);
    EXPECT_EQ(Losses(kRiderChar), 0) << "an enemy's loss is not counted";

    // With both sides above 0 HP there is no winner, so the second call must leave the count at 1.
    gBattleTarget.unit.curHP = 3;
    PidStatsRecordBattleRes();
    EXPECT_EQ(PidStatsGetTotalWinAmt(), 1) << "nobody fell";
}

TEST_F(PidStatsTest, DefeatInfoIsRecorded) {
    gPlaySt.chapterIndex = 5;   // a story map
    gPlaySt.chapterTurnNumber = 12;
    // Chapter and turn are taken from gPlaySt. The arguments supply the other two values: 0x68
    // lands in the 8 bits from 110, 3 in the 4 bits from 72.
    PidStatsRecordDefeatInfo(kPick, 0x68, 3);
    const PidStats* entry = GetPidStats(kPick);
    EXPECT_EQ(PidStatsGetField(entry, 40, 6), 5u);
    EXPECT_EQ(PidStatsGetField(entry, 46, 10), 12u);
    EXPECT_EQ(PidStatsGetField(entry, 72, 4), 3u);
    EXPECT_EQ(PidStatsGetField(entry, 110, 8), 0x68u);
    EXPECT_EQ(PidStatsGetField(entry, 119, 1), 0u);
}

TEST_F(PidStatsTest, TargetListDefeatsCountOnlyTheUnitsThatFall) {
    Unit* lord = GetUnit(1);
    lord->pCharacterData = GetCharacterData(kLord);
    lord->curHP = 10;
    Unit* pick = GetUnit(2);
    pick->pCharacterData = GetCharacterData(kPick);
    pick->curHP = 3;
    InitTargets(0, 0);
    // The last argument is the damage, compared with current HP: 10 - 9 leaves 1, while 3 - 3
    // below leaves 0 and counts as a defeat.
    AddTarget(1, 1, lord->index, 9);   // survives the damage
    AddTarget(2, 2, pick->index, 3);   // falls
    AddTarget(3, 3, 0x30, 99);         // no unit there
    // The argument is stored as the defeat's 4-bit value at bit 72, so 0 there for the lord means
    // nothing was recorded.
    PidStatsRecordTargetListDefeats(3);
    EXPECT_EQ(PidStatsGetField(GetPidStats(kPick), 72, 4), 3u);
    EXPECT_EQ(PidStatsGetField(GetPidStats(kLord), 72, 4), 0u);
}

// A loss goes straight into the last suspend save and the running game's slot, each only when
// its header is valid, and the game slot only when the play state names slot 0-2.
class PidStatsLossTest : public PidStatsTest {
protected:
    void SetUp() override {
        PidStatsTest::SetUp();
        // The game save is made before the suspend save. After these steps favour stands at
        // kFavvalDefault, the value the loss test subtracts from.
        WriteNewGameSave(0, 0, 1, 0);
        InitUnits();
        WriteSuspendSave(3);
    }
};

TEST_F(PidStatsLossTest, LossIsWrittenIntoBothSaves) {
    ASSERT_TRUE(IsSaveValid(0));
    // Suspend saves alternate between slots, so the block has to be worked out from the last one
    // written.
    int suspendBlock = kSuspendBlock + GetLastSuspendSaveId();
    ASSERT_TRUE(IsSaveValid(suspendBlock)) << "needs the suspend save";
    PidStatsRecordLoseData(kLord);
    EXPECT_EQ(Losses(kLord), 1);
    // A loss costs 128 raw units, as much as eight wins at 16 each bring.
    EXPECT_EQ(Favour(kLord), kFavvalDefault - 128);
    EXPECT_EQ(BlockLoss(0, kGameSaveOffPidStats, kLord), 1);
    EXPECT_EQ(BlockLoss(suspendBlock, kSuspendOffPidStats, kLord), 1);
    EXPECT_TRUE(IsSaveValid(0)) << "header completed again";
    EXPECT_TRUE(IsSaveValid(suspendBlock));
}

TEST_F(PidStatsLossTest, LossLeavesInvalidBlocksAndOtherSlotsAlone) {
    int suspendBlock = kSuspendBlock + GetLastSuspendSaveId();
    WriteEmptySaveBlockInfo(suspendBlock);
    // Taken after the suspend header is emptied, so any difference found later comes from
    // recording the loss.
    std::vector<u8> before(Sram(), Sram() + kSramSize);
    // Slot 0 still has a valid header here; only the slot number in the play state keeps the loss
    // out of it.
    SetPlayStSaveSlot(&gPlaySt, 3);   // names no game slot
    PidStatsRecordLoseData(kLord);
    EXPECT_EQ(Losses(kLord), 1) << "still counted in the running game";
    EXPECT_TRUE(std::vector<u8>(Sram(), Sram() + kSramSize) == before) << "save memory untouched";
    EXPECT_FALSE(IsSaveValid(suspendBlock));
}

TEST_F(PidStatsLossTest, LossIsNotCountedWhenItMustNotBe) {
    struct Case {
        const char* name;
        void (*apply)();
        int losses;
    } cases[] = {
        {"tutorial demo", [] { gPlaySt.chapterStateBits = 0x08; }, 0},
        {"extra chapter", [] { gPlaySt.chapterStateBits = 0x80; }, 0},
        {"link arena", [] { gBmSt.gameStateBits = 0x40; }, 0},
        {"just resumed", [] { gBmSt.resumed = 1; }, 0},
        {"201st loss", [] { PidStatsSetField(GetPidStats(kLord), 0, 8, 200); }, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with no blocking condition and no losses, so only its own apply step
        // can stop the count. That step must follow the reset, since the last case sets the losses
        // to 200.
        gPlaySt.chapterStateBits = 0;
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        SetLosses(kLord, 0);
        c.apply();
        std::vector<u8> before(Sram(), Sram() + kSramSize);
        PidStatsRecordLoseData(kLord);
        EXPECT_EQ(Losses(kLord), c.losses);
        EXPECT_TRUE(std::vector<u8>(Sram(), Sram() + kSramSize) == before);
    }
}

TEST_F(PidStatsTest, ChapterRecordsAreBoundedAndSummedByRoute) {
    gPlaySt.route = 2;
    struct Case {
        int chapter, turns;
        u32 frames;
    } cases[] = {{3, 10, 1800}, {12, 600, 180u * 70000}, {13, 5, 360}};
    // Time is stored in units of 180 frames, counted from the chapter's start: 1800 frames give 10
    // and 360 give 2. The second case would give 70000 units and 600 turns, and is cut to 60000
    // and 500.
    for (const Case& c : cases) {
        gPlaySt.chapterIndex = (u8)c.chapter;
        gPlaySt.chapterTurnNumber = (u16)c.turns;
        gPlaySt.chapterStartTime = 1000;
        SetGameTime(1000 + c.frames);
        RegisterChapterTimeAndTurnCount(&gPlaySt);
    }
    EXPECT_EQ(GetNextChapterStatsSlot(), 3);
    // The turn count lies above the low 7 bits.
    EXPECT_EQ(GetChapterStats(1)->chapterAndTurns >> 7, 500);
    EXPECT_EQ(GetChapterStats(1)->time, 60000);
    EXPECT_EQ(GetNextChapterStatsEntry(), 13);
    // 10 + 500 + 5 turns. The next total leaves out the 10 turns of chapter 3, and the total time
    // likewise lacks its 1800 frames.
    EXPECT_EQ(GetGameTotalTurnCount(), 515);
    EXPECT_EQ(GetGameTotalTurnCount2(), 505) << "chapter 3 is not on route 2";
    EXPECT_EQ(GetCurCompleteChapters(), 2);
    EXPECT_EQ(GetGameTotalTime(), 60000 * 180 + 360);

    // With the three records above this makes kChapterStatsCount + 2 registrations, two more than
    // the list holds.
    for (int i = 3; i < kChapterStatsCount + 2; i++) RegisterChapterTimeAndTurnCount(&gPlaySt);
    EXPECT_EQ(GetNextChapterStatsSlot(), kChapterStatsCount) << "a full list takes no more";
}

TEST_F(PidStatsTest, NewPlaythroughIdSkipsCompletedAndSavedOnes) {
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_EQ(RegisterCompletedPlaythrough(&info, 1), 1);
    EXPECT_EQ(RegisterCompletedPlaythrough(&info, 2), 1);
    EXPECT_EQ(RegisterCompletedPlaythrough(&info, 2), 0) << "already present";
    // The registrations changed only the local copy; the count and the new id below depend on it
    // being written back.
    WriteGlobalSaveInfo(&info);
    EXPECT_EQ(GetGlobalCompletionCount(), 2);
    WriteNewGameSave(0, 0, 1, 0);
    PlaySt slot0;
    ReadGameSavePlaySt(0, &slot0);
    EXPECT_EQ(GetPlayStPlaythroughId(&slot0), 3);
    EXPECT_EQ(GetPlayStCompletionCount(&slot0), 2);
    // Ids 1 and 2 are completed and 3 now belongs to the game in slot 0, so 4 is the first free
    // one.
    EXPECT_EQ(GetNewPlaythroughId(), 4);
}

TEST_F(PidStatsTest, GameEndRecordsTheRouteAndDifficulty) {
    struct Case {
        int route;
        bool notEasy, hard;
        u8 flags;
    } cases[] = {{2, true, true, 0x11}, {2, false, false, 0x05}, {3, true, false, 0x41}, {1, true, true, 0x01}};
    for (const Case& c : cases) {
        // A fresh record for each case, as flags from the case before would otherwise mix in and
        // id 9 would already be listed.
        InitGlobalSaveInfodata();
        gPlaySt.route = (u8)c.route;
        gPlaySt.config2 = c.notEasy ? kPlayStNotEasyBit : 0;
        gPlaySt.chapterStateBits = c.hard ? 0x40 : 0;
        SetPlayStPlaythroughId(&gPlaySt, 9);
        SavePlayThroughData();
        GlobalSaveInfo info;
        ASSERT_TRUE(ReadGlobalSaveInfo(&info));
        EXPECT_EQ(info.completion, c.flags) << "route " << c.route;
        EXPECT_EQ(info.playThroughIds[0], 9);
    }
    // Saving the playthroughs above must not have raised this flag, which is set separately.
    EXPECT_FALSE(CheckGameEndFlag());
    SetGameEndFlag();
    EXPECT_TRUE(CheckGameEndFlag());
}

TEST_F(PidStatsTest, GameEndWithDamagedGlobalRecordKeepsTheSaves) {
    WriteNewGameSave(1, 0, 1, 0);
    // Damages one byte of the global record only. Saving must rebuild that record and still set
    // bit 0, without wiping the game in slot 1.
    Sram()[50] ^= 0xFF;
    SavePlayThroughData();
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_TRUE(IsSaveValid(1)) << "the game slot survives";
    EXPECT_EQ(info.completion & 1, 1);
}

}  // namespace

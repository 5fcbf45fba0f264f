// The ranks: each chapter sub-rank at its thresholds' edges, the run ranks, the overall rank's
// edges, the score's cap, and the rank fields the play state keeps after the tactician name.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/bmstart.h"
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/opening/opening.h"
#include "game/opening/rank.h"
#include "game/save/pidstats.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/unit_fixture.h"

namespace {

using namespace unittest;

// Pins each rank by planting raw values in the global play state, the units and the statistics,
// then reading back what the rank code makes of them. A chapter case first registers a finished
// chapter, then adds deaths, gold or battle totals, and last computes and reads one rank; without
// a registered chapter nothing is computed. The run's ranks are read straight from the totals,
// with no computing step. All this state is global and computing changes it, so cases that must
// not affect one another reset it in between.
class RankTest : public testing::Test {
protected:
    void SetUp() override {
        for (int id : {kLord, kRiderChar, kPick}) {
            saved_[id] = gCharacterData[id - 1].affinity;
            gCharacterData[id - 1].affinity = 1;
        }
        gPlaySt = PlaySt{};
        gPlaySt.route = 1;
        InitUnits();
        ClearSupplyItems();
        SetPartyGoldAmount(0);
        ClearPidStats();
        for (int i = 0; i < kChapterStatsCount; i++) *GetChapterStats(i) = {};
        std::memset(&gGmData, 0, sizeof gGmData);
    }
    // The statistics, units and play state are globals that outlive the fixture, so they are
    // emptied here for whichever test runs next.
    void TearDown() override {
        for (int id : {kLord, kRiderChar, kPick}) gCharacterData[id - 1].affinity = saved_[id];
        InitUnits();
        ClearPidStats();
        for (int i = 0; i < kChapterStatsCount; i++) *GetChapterStats(i) = {};
        gPlaySt = PlaySt{};
    }
    // A finished chapter 0 of `turns` turns in the statistics and the play state.
    static void FinishChapter(int turns) {
        // The play state is filled in first because the registering call takes its chapter and
        // turn count from there. Each call adds one more chapter to the statistics: calls with 5
        // and 6 turns make a run of 11.
        gPlaySt.chapterIndex = 0;
        gPlaySt.chapterTurnNumber = (u16)turns;
        RegisterChapterTimeAndTurnCount(&gPlaySt);
    }
    // The values are running totals for the whole run, all put on one character, not gains of one
    // chapter. The three fields lie side by side: 76 + 12 is 88, and 88 + 10 is 98.
    static void SetTotals(int battles, int wins, int exp) {
        PidStats* lord = GetPidStats(kLord);
        PidStatsSetField(lord, 98, 12, (u32)battles);
        PidStatsSetField(lord, 88, 10, (u32)wins);
        PidStatsSetField(lord, 76, 12, (u32)exp);
    }
    // Fills units 1 to `count`. With only three characters to go round, a fourth death reuses the
    // first character, and its chapter is written to the same record again.
    static void KillUnits(int count, int chapter) {
        const int characters[] = {kLord, kRiderChar, kPick};
        for (int i = 0; i < count; i++) {
            Unit* unit = GetUnit(1 + i);
            unit->pCharacterData = GetCharacterData(characters[i % 3]);
            unit->state = US_DEAD;
            PidStatsSetField(GetPidStats(characters[i % 3]), 40, 6, (u32)chapter);
        }
    }
    // Not a plain read: computing also moves the gold and battle snapshots on and adds to the
    // score, so a second call measures only what changed since the first.
    static int Rank(int kind) {
        ComputeChapterRankings();
        return GetChapterRank(kind);
    }
    int saved_[4] = {};
};

TEST_F(RankTest, TacticsAtEachTurnTarget) {
    // Targets 8, 7, 6, 5: the count of those the chapter's turns do not exceed.
    const int cases[][2] = {{4, 4}, {5, 4}, {6, 3}, {7, 2}, {8, 1}, {9, 0}, {40, 0}};
    for (const auto& c : cases) {
        // Without the reset, each case would register a further chapter on top of the earlier
        // ones.
        SetUp();
        FinishChapter(c[0]);
        EXPECT_EQ(Rank(RANK_TACTICS), c[1]) << c[0] << " turns";
    }
}

TEST_F(RankTest, SurvivalCountsTheChaptersDeathsOnly) {
    const int cases[][2] = {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}};
    for (const auto& c : cases) {
        SetUp();
        FinishChapter(5);
        KillUnits(c[0], 0);
        EXPECT_EQ(Rank(RANK_SURVIVAL), c[1]) << c[0] << " deaths";
    }
    SetUp();
    // The play state is at chapter 0 while the deaths carry chapter 4, so none count against this
    // chapter and the rank stays 4. The run's count takes all three, until the flag on unit 1
    // leaves two.
    FinishChapter(5);
    KillUnits(3, 4);   // fallen in an earlier chapter
    EXPECT_EQ(Rank(RANK_SURVIVAL), 4);
    GetUnit(1)->state |= US_BIT16;
    EXPECT_EQ(GetGameDeathCount(), 2) << "a unit away from the party is not counted";
}

TEST_F(RankTest, FundsGainedAgainstTheTarget) {
    // Target 1,060: 80 % is 848, 60 % 636, 40 % 424, 20 % 212.
    const int cases[][2] = {{848, 4}, {847, 3}, {636, 3}, {635, 2}, {424, 2}, {212, 1}, {211, 0}, {0, 0}};
    for (const auto& c : cases) {
        SetUp();
        FinishChapter(5);
        gPlaySt.rankGoldValue = 1000;
        SetPartyGoldAmount(1000 + c[0]);
        EXPECT_EQ(Rank(RANK_FUNDS), c[1]) << c[0] << " gained";
        EXPECT_EQ(gPlaySt.rankGoldValue, (u32)(1000 + c[0])) << "the snapshot moves on";
    }
    // Spending is no gain: rank 0, not a wrapped huge gain.
    SetUp();
    FinishChapter(5);
    // The difference is -4900, which in unsigned 32-bit arithmetic would be 4,294,962,396 and pass
    // every threshold.
    gPlaySt.rankGoldValue = 5000;
    SetPartyGoldAmount(100);
    EXPECT_EQ(Rank(RANK_FUNDS), 0);
}

TEST_F(RankTest, CombatPercentageOfTheChaptersBattles) {
    const struct {
        int battles, wins, rank;
    } cases[] = {
        {0, 0, 4},     // no battle: 40 %
        {20, 8, 4},    // 40 %
        {20, 7, 3},    // 35 %
        {100, 34, 2}, {100, 25, 2}, {100, 24, 1}, {100, 15, 1}, {100, 14, 0}, {10, 0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        FinishChapter(5);
        SetTotals(c.battles, c.wins, 0);
        EXPECT_EQ(Rank(RANK_COMBAT), c.rank) << c.wins << " of " << c.battles;
    }
    // The next chapter counts only its own battles.
    SetUp();
    FinishChapter(5);
    SetTotals(10, 10, 0);
    // Run only to set the snapshot at 10 battles and 10 wins. The next totals then give 20 - 10 =
    // 10 battles and 11 - 10 = 1 win, 10 %, under the 15 % that rank 1 needs.
    ComputeChapterRankings();
    SetTotals(20, 11, 0);   // 1 win of 10 new battles
    EXPECT_EQ(Rank(RANK_COMBAT), 0);
    // The snapshot is now 20 battles, so 5 would give a negative count; it is taken as no battle,
    // which stands for 40 % and so rank 4.
    SetTotals(5, 5, 0);     // counts below the snapshot: no battle
    EXPECT_EQ(Rank(RANK_COMBAT), 4);
}

TEST_F(RankTest, ExperienceGainedAgainstTheTargets) {
    // One rank for each of the marks 40, 60, 80 and 100 that is reached: 99 reaches three of them,
    // 100 all four.
    const int cases[][2] = {{100, 4}, {99, 3}, {80, 3}, {60, 2}, {40, 1}, {39, 0}};
    for (const auto& c : cases) {
        SetUp();
        FinishChapter(5);
        SetTotals(0, 0, c[0]);
        EXPECT_EQ(Rank(RANK_EXP), c[1]) << c[0] << " exp";
    }
}

TEST_F(RankTest, TheRunsRanks) {
    // Two route-1 chapters: turn targets 16, 14, 12, 10; experience 80-200; funds 2,120.
    for (int turns : {5, 6}) FinishChapter(turns);
    // 11 turns exceed only the target of 10, so three of the four are met. Further down, 3 wins of
    // 10 are 30 %, between the marks 25 and 35, hence combat rank 2.
    EXPECT_EQ(GetGameTacticsRank(), 3) << "11 turns";
    SetTotals(10, 3, 120);
    EXPECT_EQ(GetGameWinPerc(), 30);
    EXPECT_EQ(GetGameCombatRank(), 2);
    EXPECT_EQ(GetGameExpRank(), 2);
    SetPartyGoldAmount(1696);   // 80 % of 2,120
    EXPECT_EQ(GetGameFundsRank(), 4);
    KillUnits(2, 0);
    EXPECT_EQ(GetGameSurvivalRank(), 2);
    ClearPidStats();
    EXPECT_EQ(GetGameWinPerc(), 40) << "no battle";
    gPlaySt.route = 2;
    EXPECT_EQ(GetGameTacticsRank(), 4) << "no chapter of route 2 played: 0 turns against 0";
}

// Needs no fixture, as the five ranks are passed in directly. The weight column only labels a
// failure; the check itself compares the rank alone.
TEST(OverallRank, ThresholdEdges) {
    // The weights (tactics, survival, funds, experience, combat) add up to 5 or 10 modulo 20,
    // so the nearest sums on both sides of each threshold; 450 and 550 are reached exactly.
    const struct {
        int tactics, survival, funds, exp, combat, weight, rank;
    } cases[] = {
        {0, 0, 0, 0, 0, 65, 0},  {0, 0, 1, 0, 0, 85, 0},  {0, 0, 1, 1, 0, 105, 1},
        {2, 1, 1, 0, 0, 185, 1}, {2, 1, 2, 0, 0, 205, 2}, {4, 0, 1, 1, 1, 285, 2},
        {4, 0, 1, 1, 2, 305, 3}, {4, 4, 4, 0, 2, 430, 3}, {4, 4, 4, 0, 3, 450, 4},
        {4, 4, 4, 4, 3, 530, 4}, {4, 4, 4, 4, 4, 550, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOverallRank(c.tactics, c.survival, c.funds, c.exp, c.combat), c.rank) << "weight " << c.weight;
}

TEST_F(RankTest, TheScoreIsCappedAndKeptBesideTheName) {
    FinishChapter(5);
    SetTacticianName("ABCDEFGHIJKLM");
    // Far more rounds than the cap needs. The raw read below takes nine bits, which could hold up
    // to 511, so 255 there shows a real limit and not a value cut to eight bits.
    for (int chapter = 0; chapter < 300; chapter++) ComputeChapterRankings();
    EXPECT_EQ(GetRankScore(), 255);
    EXPECT_EQ(gPlaySt.rankScoreBits >> 4 & 0x1FF, 255);
    EXPECT_STREQ(GetTacticianName(), "ABCDEFGHIJ");
    // The chapter ranks sit in their fields: tactics 4 and survival 4 in byte 0x3E.
    const u8* bytes = reinterpret_cast<const u8*>(&gPlaySt);
    // Each rank has three bits, tactics in bits 2-4 and survival in bits 5-7, enough for the
    // highest rank, 4.
    EXPECT_EQ(bytes[0x3E] >> 2 & 7, 4);
    EXPECT_EQ(bytes[0x3E] >> 5 & 7, 4);
    SetTacticianName("ABCDEFGHIJKLM");
    EXPECT_EQ(GetRankScore(), 255) << "a long name leaves the score alone";
}

TEST_F(RankTest, NothingWithoutAFinishedChapterAndOnlyTheScoreOutsideThePlayModes) {
    // A turn number alone is not a finished chapter: nothing has been registered in the statistics
    // yet, so the call leaves score and ranks at 0.
    gPlaySt.chapterTurnNumber = 3;
    ComputeChapterRankings();
    EXPECT_EQ(GetRankScore(), 0);
    EXPECT_EQ(GetChapterRank(RANK_TACTICS), 0);
    FinishChapter(3);
    // Three turns would earn tactics rank 4 on route 1, so the 0 read below shows that the
    // computing was skipped.
    gPlaySt.route = 0;
    ComputeChapterRankings();
    EXPECT_EQ(GetChapterRank(RANK_TACTICS), 0) << "not computed outside play modes 1-3";
    EXPECT_EQ(GetRankScore(), 0) << "rank 0 of the all-0 fields";
}

}  // namespace

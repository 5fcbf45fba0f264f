// The chapter and run ranks and the overall rank.
#include "game/opening/rank.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/opening/opening.h"
#include "game/save/pidstats.h"
#include "game/save/savebits.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

// Bit positions of the rank fields in the play state, as one little-endian bit stream.
struct RankBits {
    // `bit` counts from the start of the play state, byte offset times 8 plus the bit within that
    // byte. The score at 0x2C * 8 + 4 = 356 with width 9 thus covers bits 356 to 364, the high
    // half of byte 0x2C and the low five bits of byte 0x2D.
    int bit, width;
};
constexpr RankBits kScoreBits = {0x2C * 8 + 4, 9};
// The three 20-bit totals lie back to back: battles in bits 416-435, wins in 436-455, experience
// in 456-475. Widening one would overwrite its neighbour.
constexpr RankBits kBattlesBits = {0x34 * 8, 20};
constexpr RankBits kWinsBits = {0x36 * 8 + 4, 20};
constexpr RankBits kExpBits = {0x38 * 8 + 8, 20};
// Indexed by rank kind, so the rows must keep the order of the RANK_ values. Three bits hold 0-7,
// while the ranks stored here are 0-4.
constexpr RankBits kChapterRankBits[RANK_KIND_COUNT] = {
    {0x3E * 8 + 2, 3},   // tactics
    {0x3E * 8 + 5, 3},   // survival
    {0x3C * 8 + 15, 3},  // funds
    {0x3C * 8 + 6, 3},   // combat
    {0x3D * 8 + 1, 3},   // experience
};
static_assert(kBattlesBits.bit / 8 >= (int)offsetof(PlaySt, rankFields));
static_assert((kChapterRankBits[RANK_SURVIVAL].bit + 2) / 8 < (int)offsetof(PlaySt, chapterStateBits2));

// The largest value a 20-bit field can hold.
constexpr u32 kCountCap = 0xFFFFF;
constexpr int kScoreMax = 255;
// Equals the last combat threshold, so a chapter or run without a battle gets combat rank 4.
constexpr int kNoBattlePercent = 40;
constexpr int kFirstUnit = 1, kLastUnit = 63;
constexpr int kLastStatsCharacter = 70;

// The rows follow the parameter order of GetOverallRank, with experience before combat, not the
// order of kChapterRankBits.
constexpr u8 kOverallWeights[5][5] = {
    {40, 80, 120, 160, 200},  // tactics
    {15, 35, 55, 75, 100},    // survival
    {0, 20, 40, 60, 80},      // funds
    {0, 20, 40, 60, 80},      // experience
    {10, 30, 50, 70, 90},     // combat
};
// The best weights add up to 200 + 100 + 80 + 80 + 90 = 550, so overall rank 5 needs rank 4 in all
// five categories.
constexpr u16 kOverallThresholds[5] = {100, 200, 300, 450, 550};
constexpr int kRunDeathThresholds[4] = {6, 4, 2, 1};
// Compared with "less than": no deaths gives rank 4, one death passes 4, 3 and 2 for rank 3, and
// four or more give 0.
constexpr int kChapterDeathThresholds[4] = {4, 3, 2, 1};
constexpr int kCombatThresholds[4] = {15, 25, 35, 40};

u8* PlayStBytes() { return reinterpret_cast<u8*>(&gPlaySt); }
u32 GetRankBits(RankBits f) { return GetSaveBits(PlayStBytes(), f.bit, f.width); }
void SetRankBits(RankBits f, u32 value) { SetSaveBits(PlayStBytes(), f.bit, f.width, value); }

// Keeps the index inside the five columns of kOverallWeights, since a stored three-bit rank can
// read back as 5 to 7.
int SubRank(int value) { return value < 0 ? 0 : value > 4 ? 4 : value; }

const ChapterData* Chapter(int chapter) { return GetROMChapterStruct(chapter); }
const u8* TurnTargets(const ChapterData* c) { return IsDifficultMode() ? c->turnTargetsHard : c->turnTargets; }
const u16* ExpTargets(const ChapterData* c) { return IsDifficultMode() ? c->expTargetsHard : c->expTargets; }
u32 FundsTarget(const ChapterData* c) { return IsDifficultMode() ? c->fundsTargetHard : c->fundsTarget; }

// The chapters of the used chapter-statistics slots that belong to the running route.
template <typename F> void ForRouteChapters(F each) {
    int used = GetNextChapterStatsSlot();
    for (int i = 0; i < used; i++) {
        // The low seven bits of the packed value are the chapter; the rest is masked off.
        int chapter = GetChapterStats(i)->chapterAndTurns & 0x7F;
        if (IsChapterBelongCurGame(chapter)) each(chapter);
    }
}

// The number of thresholds passed, in order, stopping at the first that is not.
template <typename Pass> int CountPassed(Pass pass) {
    int count = 0;
    while (count < 4 && pass(count)) count++;
    return count;
}

int FundsRank(s64 gold, s64 target) {
    // Tested first so that a loss ranks 0 even when the target is 0; with that target any other
    // amount ranks 4.
    if (gold < 0) return 0;
    // Each rank stands for 20 per cent of the target, compared by multiplication so nothing is
    // rounded. With target 10000 and gold 5000, 500000 misses 600000 (rank 3) but reaches 400000,
    // giving rank 2.
    for (int r = 4; r >= 1; r--)
        if (100 * gold >= 20 * r * target) return r;
    return 0;
}

int CombatRank(int percent) {
    return CountPassed([&](int i) { return percent >= kCombatThresholds[i]; });
}

// Player units fallen (for good) in the chapter, or in the whole run when chapter < 0.
int CountDeaths(int chapter) {
    int deaths = 0;
    for (int i = kFirstUnit; i <= kLastUnit; i++) {
        Unit* unit = GetUnit(i);
        if (!unit || !unit->pCharacterData) continue;
        if (!(unit->state & US_DEAD) || (unit->state & US_BIT16)) continue;
        int character = unit->pCharacterData->number;
        // The range is checked before the character number is used to look up its statistics.
        if (character < 1 || character > kLastStatsCharacter) continue;
        const PidStats* stats = GetPidStats(character);
        if (!stats) continue;
        // Bits 40-45 of the statistics record are matched against the chapter; a negative
        // `chapter` skips this test and counts the whole run.
        if (chapter >= 0 && (int)PidStatsGetField(stats, 40, 6) != chapter) continue;
        deaths++;
    }
    return deaths;
}

u32 Capped(int total) { return total < 0 ? 0 : (u32)total > kCountCap ? kCountCap : (u32)total; }

int ChapterTacticsRank() {
    const u8* targets = TurnTargets(Chapter(gPlaySt.chapterIndex));
    int turns = gPlaySt.chapterTurnNumber;
    return CountPassed([&](int i) { return targets[i] >= turns; });
}

int ChapterSurvivalRank() {
    int deaths = CountDeaths(gPlaySt.chapterIndex);
    return CountPassed([&](int i) { return deaths < kChapterDeathThresholds[i]; });
}

int ChapterFundsRank() {
    s64 now = GetPartyTotalGoldValue();
    s64 gained = now - (s64)(s32)gPlaySt.rankGoldValue;
    // The new total becomes the base for the next gain, so it is stored only after `gained` is
    // taken. A second call without new income would see a gain of 0.
    gPlaySt.rankGoldValue = (u32)now;
    return FundsRank(gained, FundsTarget(Chapter(GetNextChapterStatsEntry())));
}

int ChapterCombatRank() {
    u32 battles = Capped(PidStatsGetTotalBattleAmt()), wins = Capped(PidStatsGetTotalWinAmt());
    // Signed subtraction, so a total below the snapshot comes out negative instead of as a huge
    // count.
    s32 newBattles = (s32)battles - (s32)GetRankBits(kBattlesBits);
    s32 newWins = (s32)wins - (s32)GetRankBits(kWinsBits);
    // No new battle (or counts below the snapshot): the chapter rule's 40 per cent.
    int percent = kNoBattlePercent;
    if (newBattles > 0) {
        // Rounded down: 3 wins in 10 new battles give 30 per cent, which passes 15 and 25 for rank
        // 2.
        percent = newWins <= 0 ? 0 : (int)((s64)newWins * 100 / newBattles);
        if (percent > 100) percent = 100;
    }
    // Both snapshots move on even when no battle was fought, and only after the differences above
    // have been read.
    SetRankBits(kBattlesBits, battles);
    SetRankBits(kWinsBits, wins);
    return CombatRank(percent);
}

int ChapterExpRank() {
    u32 total = Capped(PidStatsGetTotalExpGain());
    // A negative gain reaches no target and ranks 0.
    s32 gained = (s32)total - (s32)GetRankBits(kExpBits);
    SetRankBits(kExpBits, total);
    const u16* targets = ExpTargets(Chapter(GetNextChapterStatsEntry()));
    return CountPassed([&](int i) { return gained >= targets[i]; });
}

}  // namespace

int GetGameTacticsRank() {
    // The targets are summed threshold by threshold over the route's chapters, then compared once
    // with the run's total turns.
    int targets[4] = {};
    ForRouteChapters([&](int chapter) {
        const u8* t = TurnTargets(Chapter(chapter));
        for (int i = 0; i < 4; i++) targets[i] += t[i];
    });
    int turns = GetGameTotalTurnCount2();
    return CountPassed([&](int i) { return targets[i] >= turns; });
}

int GetGameDeathCount() { return CountDeaths(-1); }

int GetGameSurvivalRank() {
    int deaths = GetGameDeathCount();
    return CountPassed([&](int i) { return deaths < kRunDeathThresholds[i]; });
}

int GetGameFundsRank() {
    s64 target = 0;
    ForRouteChapters([&](int chapter) { target += FundsTarget(Chapter(chapter)); });
    // Uses the party's whole present value, not a gain, and leaves the chapter snapshot untouched.
    return FundsRank(GetPartyTotalGoldValue(), target);
}

int GetGameWinPerc() {
    int battles = PidStatsGetTotalBattleAmt();
    // Without a battle the chapter rule's percentage holds.
    if (battles <= 0) return kNoBattlePercent;
    // The product is formed in 64 bits so that large win totals can't overflow before the
    // division.
    return (int)((s64)PidStatsGetTotalWinAmt() * 100 / battles);
}

int GetGameCombatRank() { return CombatRank(GetGameWinPerc()); }

int GetGameExpRank() {
    int targets[4] = {};
    ForRouteChapters([&](int chapter) {
        const u16* t = ExpTargets(Chapter(chapter));
        for (int i = 0; i < 4; i++) targets[i] += t[i];
    });
    int total = PidStatsGetTotalExpGain();
    return CountPassed([&](int i) { return total >= targets[i]; });
}

int GetOverallRank(int tactics, int survival, int funds, int exp, int combat) {
    int weight = kOverallWeights[0][SubRank(tactics)] + kOverallWeights[1][SubRank(survival)] +
                 kOverallWeights[2][SubRank(funds)] + kOverallWeights[3][SubRank(exp)] +
                 kOverallWeights[4][SubRank(combat)];
    // Ranks 3, 4, 2, 2, 3 in parameter order weigh 160 + 100 + 40 + 40 + 70 = 410, which passes
    // 100, 200 and 300 but not 450: overall rank 3.
    int rank = 0;
    while (rank < 5 && weight >= kOverallThresholds[rank]) rank++;
    return rank;
}

int GetGameOverallRank() {
    return GetOverallRank(GetGameTacticsRank(), GetGameSurvivalRank(), GetGameFundsRank(), GetGameExpRank(),
                          GetGameCombatRank());
}

int GetChapterRank(int kind) {
    if (kind < 0 || kind >= RANK_KIND_COUNT) return 0;
    return (int)GetRankBits(kChapterRankBits[kind]);
}

// The field is nine bits wide but only the low eight are returned; ComputeChapterRankings caps the
// score at 255, so what it stores fits in them.
int GetRankScore() { return (int)(GetRankBits(kScoreBits) & 0xFF); }

// Meant to run once per chapter: the funds, combat and experience ranks replace their snapshots as
// they are computed, and each call adds to the running score.
void ComputeChapterRankings() {
    if (GetNextChapterStatsSlot() == 0) return;
    // On any other route value the stored chapter ranks stay as they are, and the overall rank
    // below is still formed from them.
    if (gPlaySt.route >= 1 && gPlaySt.route <= 3) {
        int ranks[RANK_KIND_COUNT];
        ranks[RANK_TACTICS] = ChapterTacticsRank();
        ranks[RANK_SURVIVAL] = ChapterSurvivalRank();
        ranks[RANK_FUNDS] = ChapterFundsRank();
        ranks[RANK_COMBAT] = ChapterCombatRank();
        ranks[RANK_EXP] = ChapterExpRank();
        for (int kind = 0; kind < RANK_KIND_COUNT; kind++) SetRankBits(kChapterRankBits[kind], (u32)ranks[kind]);
    }
    int overall = GetOverallRank(GetChapterRank(RANK_TACTICS), GetChapterRank(RANK_SURVIVAL),
                                 GetChapterRank(RANK_FUNDS), GetChapterRank(RANK_EXP), GetChapterRank(RANK_COMBAT));
    // The score adds up over the chapters, 0 to 5 points each, and stops at the cap: 252 + 5 is
    // stored as 255.
    int score = GetRankScore() + overall;
    if (score > kScoreMax) score = kScoreMax;
    SetRankBits(kScoreBits, (u32)score);
    PORT_LOG_LIMITED(64,
                     "[rank] chapter %d: tactics %d, survival %d, funds %d, combat %d, experience %d; overall %d, "
                     "score %d, map kind %d\n",
                     gPlaySt.chapterIndex, GetChapterRank(RANK_TACTICS), GetChapterRank(RANK_SURVIVAL),
                     GetChapterRank(RANK_FUNDS), GetChapterRank(RANK_COMBAT), GetChapterRank(RANK_EXP), overall,
                     score, GetBattleMapKind());
}

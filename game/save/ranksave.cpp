// The best-rank entry of a finished game: built at a route's end, judged against the stored
// entry of its route mode and difficulty, and kept when it is better.
#include <cstring>
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/opening/rank.h"
#include "game/save/gamesave.h"
#include "game/save/pidstats.h"
#include "game/save/savebits.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"

// Turns the finished game's state into a packed rank entry and stores it when it beats the one
// kept for the same route mode and difficulty. SaveEndgameRankings drives the steps: it derives
// the route index, builds a candidate, reads the stored entry and lets the judge decide whether to
// write. Generator and judge reach the packed fields through the same bit positions, so a field
// moved for one moves for the other.
struct RankField {
    u8 bit;
    u8 width;
};
// The fields lie end to end from bit 0 to bit 90: the score takes 23 to 30 and the favourite
// starts at 31. Widening one means moving those after it, and entries already saved would then
// read back wrongly.
static constexpr RankField kRankValid = {0, 1}, kRankOverall = {1, 3}, kRankTactics = {4, 3},
                           kRankSurvival = {7, 3}, kRankFunds = {10, 3}, kRankExp = {13, 3}, kRankCombat = {16, 3},
                           kRankRoute = {19, 2}, kRankHard = {21, 1}, kRankNewGame = {22, 1}, kRankScore = {23, 8},
                           kRankFavourite = {31, 8}, kRankHours = {39, 10}, kRankMinutes = {49, 6},
                           kRankSeconds = {55, 6}, kRankGold = {61, 24}, kRankChapters = {85, 6};

static u32 Get(const GameRankEntry* e, RankField f) { return GetSaveBits(e->bits, f.bit, f.width); }
// Only the low bits of the value are kept, so one too wide for its field wraps: 1,024 in the
// ten-bit hours field reads back as 0.
static void Set(GameRankEntry* e, RankField f, u32 v) { SetSaveBits(e->bits, f.bit, f.width, v); }

static int PlayStRankScore() {
    u16 word;
    memcpy(&word, reinterpret_cast<const u8*>(&gPlaySt) + kPlayStOffRankScore, sizeof word);
    // The score is bits 4 to 11 of the word: 0x0645 gives 0x64, or 100.
    return (word >> 4) & 0xFF;
}

static int IsLivingPartyUnit(const Unit* unit) { return unit && unit->pCharacterData; }

// The first player unit that used a growth booster: its character, 0 when it died.
static int GrowthBoosterCharacter() {
    for (int i = 1; i < 64; i++) {
        Unit* unit = GetUnit(i);
        if (!IsLivingPartyUnit(unit) || !(unit->state & US_GROWTH_BOOST)) continue;
        // The search ends at the first match even when that unit is dead; a living one in a later
        // slot is not considered.
        return unit->state & US_DEAD ? 0 : UNIT_CHAR_ID(unit);
    }
    return 0;
}

// The present, living unit with the highest favour value; the first wins ties.
static int FavouriteCharacter() {
    int best = 0, bestValue = 0;
    for (int i = 1; i < 64; i++) {
        Unit* unit = GetUnit(i);
        if (!IsLivingPartyUnit(unit) || (unit->state & (US_DEAD | US_BIT16))) continue;
        int value = PidStatsGetFavval(UNIT_CHAR_ID(unit));
        // The strict comparison against a start of 0 means a favour value of 0 never wins; without
        // a winner the result is 0.
        if (value > bestValue) {
            bestValue = value;
            best = UNIT_CHAR_ID(unit);
        }
    }
    return best;
}

void GenerateGameRankSaveData(GameRankEntry* entry, int modeIndex, int hard) {
    // The caller passes an uninitialised entry. Clearing it zeroes the bits no field covers and
    // provides the terminator the name copy below relies on.
    memset(entry, 0, sizeof *entry);
    Set(entry, kRankValid, 1);
    Set(entry, kRankRoute, (u32)modeIndex);
    Set(entry, kRankHard, hard ? 1 : 0);
    Set(entry, kRankGold, (u32)GetPartyTotalGoldValue());
    Set(entry, kRankNewGame,
        reinterpret_cast<const u8*>(&gPlaySt)[kPlayStOffSaveBits] & kPlayStNewGameBit ? 1 : 0);
    Set(entry, kRankScore, (u32)PlayStRankScore());

    u16 hours, minutes, seconds;
    FormatTime((u32)GetGameTotalTime(), &hours, &minutes, &seconds);
    Set(entry, kRankHours, hours);
    Set(entry, kRankMinutes, minutes);
    Set(entry, kRankSeconds, seconds);

    entry->boosterCharacter = (u8)GrowthBoosterCharacter();
    Set(entry, kRankFavourite, (u32)FavouriteCharacter());

    int tactics = GetGameTacticsRank(), funds = GetGameFundsRank(), survival = GetGameSurvivalRank();
    int exp = GetGameExpRank(), combat = GetGameCombatRank();
    Set(entry, kRankTactics, (u32)tactics);
    Set(entry, kRankFunds, (u32)funds);
    Set(entry, kRankSurvival, (u32)survival);
    Set(entry, kRankExp, (u32)exp);
    Set(entry, kRankCombat, (u32)combat);
    // The argument order differs from the order of the calls above. As these are plain ints, a
    // swapped pair would compile unnoticed.
    Set(entry, kRankOverall, (u32)GetOverallRank(tactics, survival, funds, exp, combat));

    Set(entry, kRankChapters, (u32)GetCurCompleteChapters());
    const char* name = GetTacticianName();
    strncpy(entry->tacticianName, name ? name : "", sizeof entry->tacticianName - 1);
}

static u32 PlaySeconds(const GameRankEntry* e) {
    return Get(e, kRankHours) * 3600 + Get(e, kRankMinutes) * 60 + Get(e, kRankSeconds);
}

// The criteria are tried in order and the first difference decides: overall rank, a new booster
// character, score, gold, then the shorter time. A full tie returns 0 and keeps the stored entry.
int JudgeGameRankSaveData(const GameRankEntry* stored, const GameRankEntry* candidate) {
    if (!Get(stored, kRankValid)) return 1;
    if (Get(stored, kRankOverall) != Get(candidate, kRankOverall))
        return Get(stored, kRankOverall) < Get(candidate, kRankOverall);
    if (candidate->boosterCharacter && candidate->boosterCharacter != stored->boosterCharacter) return 1;
    if (Get(stored, kRankScore) != Get(candidate, kRankScore)) return Get(stored, kRankScore) < Get(candidate, kRankScore);
    if (Get(stored, kRankGold) != Get(candidate, kRankGold)) return Get(stored, kRankGold) < Get(candidate, kRankGold);
    return PlaySeconds(candidate) < PlaySeconds(stored);
}

void SaveEndgameRankings() {
    GameRankEntry candidate, stored;
    int modeIndex = gPlaySt.route - 1;
    int hard = gPlaySt.chapterStateBits & 0x40 ? 1 : 0;
    // Routes 1 to 3 become indices 0 to 2. Any other route leaves before an entry is built or save
    // memory is touched.
    if (modeIndex < 0 || modeIndex > 2) return;
    GenerateGameRankSaveData(&candidate, modeIndex, hard);
    ReadGameRankSaveData(&stored, modeIndex, hard);
    if (JudgeGameRankSaveData(&stored, &candidate)) SaveNewRankData(&candidate, modeIndex, hard);
}

// Play statistics of the running game, per character and per finished chapter, and the
// playthrough records of the global save record.
#include "game/save/pidstats.h"
#include <string.h>
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/target.h"
#include "game/save/gamesave.h"
#include "game/save/savebits.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

// Fields of an entry: first bit, width and the limit of a counter (0 = none).
struct PidStatsField {
    u8 bit;
    u8 width;
    // Each limit must fit the field's width: 60 in 6 bits, 200 in 8, 1000 in 10, 4000 in 12.
    u16 limit;
};
// The fields are packed without regard to byte borders, and entries go to save memory as they are,
// so moving or widening a field changes what existing saves mean. Losses fill byte 0 and the
// favour value bytes 1-2; WriteLossIntoBlock depends on these being the first bytes of an entry.
constexpr PidStatsField kLosses = {0, 8, 200};
constexpr PidStatsField kFavval = {8, 16, 0};
constexpr PidStatsField kActions = {24, 8, 200};
constexpr PidStatsField kStatViews = {32, 8, 200};
constexpr PidStatsField kDefeatChapter = {40, 6, 0};
constexpr PidStatsField kDefeatTurn = {46, 10, 0};
constexpr PidStatsField kDeployments = {56, 6, 60};
constexpr PidStatsField kSquaresMoved = {62, 10, 1000};
constexpr PidStatsField kDefeatCause = {72, 4, 0};
constexpr PidStatsField kExpGained = {76, 12, 4000};
constexpr PidStatsField kWins = {88, 10, 1000};
constexpr PidStatsField kBattles = {98, 12, 4000};
constexpr PidStatsField kKiller = {110, 8, 0};
constexpr PidStatsField kSkirmish = {119, 1, 0};

constexpr int kChapterTurnsMax = 500;
// Counted in units of kChapterTimeUnit clock ticks; 60000 still fits the u16 of a chapter record.
constexpr u32 kChapterTimeMax = 60000;
constexpr u32 kChapterTimeUnit = 180;
constexpr int kBattleMapSkirmish = 2;
constexpr u8 kPlayStTutorialDemo = 0x08;
constexpr u8 kPlayStExtraChapter = 0x80;
constexpr u8 kBmStPrepOrArena = 0x20;

u32 Get(const PidStats* entry, PidStatsField f) { return GetSaveBits(entry->bits, f.bit, f.width); }
void Set(PidStats* entry, PidStatsField f, u32 value) { SetSaveBits(entry->bits, f.bit, f.width, value); }

// Raises a counter by n, stopping at its limit.
void AddCounter(PidStats* entry, PidStatsField f, int n) {
    // Only for fields with a limit: a limit of 0 would reset the field to 0. n should not be
    // negative, because a sum below zero wraps and is stored as the limit.
    u32 value = Get(entry, f) + (u32)n;
    Set(entry, f, value > f.limit ? f.limit : value);
}

void AddFavval(PidStats* entry, int delta) {
    // Signed arithmetic lets a deduction pass below zero and be clamped: 100 - 128 gives -28,
    // stored as 0. The upper end stops at kFavvalMax.
    int value = (int)Get(entry, kFavval) + delta;
    Set(entry, kFavval, (u32)(value < 0 ? 0 : value > kFavvalMax ? kFavvalMax : value));
}

// Characters without an entry are skipped silently, so callers need not check the id first.
void CountAndFavour(int charId, PidStatsField counter, int favour) {
    PidStats* entry = GetPidStats(charId);
    if (!entry) return;
    AddCounter(entry, counter, 1);
    AddFavval(entry, favour);
}

int SumField(PidStatsField f) {
    int sum = 0;
    for (const PidStats& entry : gPidStatsData) sum += (int)Get(&entry, f);
    return sum;
}

// Reaches play-state fields by byte offset; the offset must be aligned to the size of the type.
u16& PlayStU16(PlaySt* playSt, int offset) { return *reinterpret_cast<u16*>(reinterpret_cast<u8*>(playSt) + offset); }
u32& PlayStU32(PlaySt* playSt, int offset) { return *reinterpret_cast<u32*>(reinterpret_cast<u8*>(playSt) + offset); }

// The statistics fields of the play state: the snapshots of the rank evaluations at 0x30-0x3F.
constexpr int kPlayStOffStatistics = 0x30;
constexpr int kPlayStStatisticsSize = 0x10;
constexpr u16 kRankScoreMask = 0x1FF0;

// Writes the bytes of an entry into the statistics area of a block and completes the block's
// header again; nothing when the header is not valid (a damaged or empty block stays as it is).
void WriteLossIntoBlock(int block, int statsOffset, int charId, int byteCount) {
    SaveBlockInfo info;
    if (!ReadSaveBlockInfo(&info, block)) return;
    // An entry takes 16 bytes and character 1 comes first, so character 3 starts at byte 32 of the
    // area. charId must already have passed GetPidStats.
    u8* dest = static_cast<u8*>(GetSaveWriteAddr(block)) + statsOffset + 16 * (charId - 1);
    WriteAndVerifySramFast(gPidStatsData[charId - 1].bits, dest, (u32)byteCount);
    // The header is written after the entry's bytes, so that it is completed for the changed
    // block.
    WriteSaveBlockInfo(&info, block);
}

}  // namespace

// Null for ids outside 1 to kPidStatsCount - 1 and for characters without an affinity, who keep no
// statistics. Entries are stored from index 0, hence the id minus 1.
PidStats* GetPidStats(int charId) {
    if (charId <= 0 || charId >= kPidStatsCount) return nullptr;
    const CharacterData* character = GetCharacterData(charId);
    if (!character || character->affinity == 0) return nullptr;
    return &gPidStatsData[charId - 1];
}

u32 PidStatsGetField(const PidStats* entry, int bit, int width) { return GetSaveBits(entry->bits, bit, width); }
// Raw access without a counter's limit; the caller has to keep the value within the width.
void PidStatsSetField(PidStats* entry, int bit, int width, u32 value) { SetSaveBits(entry->bits, bit, width, value); }

void PidStatsAddBattleAmt(Unit* unit) {
    // Only units of the blue faction have their battles counted.
    if (!UNIT_IS_VALID(unit) || UNIT_FACTION(unit) != FACTION_BLUE) return;
    CountAndFavour(UNIT_CHAR_ID(unit), kBattles, 4);
}
void PidStatsAddWinAmt(int charId) { CountAndFavour(charId, kWins, 16); }
void PidStatsAddActAmt(int charId) { CountAndFavour(charId, kActions, 2); }
void PidStatsAddStatViewAmt(int charId) { CountAndFavour(charId, kStatViews, 2); }
// Favour is kept in 64ths of the value PidStatsGetFavval returns: a deployment adds a whole point,
// a win (16) a quarter and a battle (4) a sixteenth.
void PidStatsAddDeployAmt(int charId) { CountAndFavour(charId, kDeployments, 64); }

void PidStatsAddSquaresMoved(int charId, int squares) {
    PidStats* entry = GetPidStats(charId);
    if (!entry) return;
    AddCounter(entry, kSquaresMoved, squares);
    // The favour is per call, however many squares were moved.
    AddFavval(entry, 2);
}

void PidStatsAddExpGained(int charId, int exp) {
    PidStats* entry = GetPidStats(charId);
    if (!entry) return;
    AddCounter(entry, kExpGained, exp);
    // Experience counts one for one as raw favour, so 128 experience adds two points. This goes on
    // after the experience counter has reached its limit.
    AddFavval(entry, exp);
}

void PidStatsAddFavval(int charId, int delta) {
    if (PidStats* entry = GetPidStats(charId)) AddFavval(entry, delta);
}
void PidStatsSubFavval08(int charId) { PidStatsAddFavval(charId, -8); }
// The 100 in the name is hexadecimal: 256 raw units, or four points.
void PidStatsSubFavval100(int charId) { PidStatsAddFavval(charId, -256); }

int PidStatsGetFavval(int charId) {
    const PidStats* entry = GetPidStats(charId);
    return entry ? (int)Get(entry, kFavval) / 64 : kFavvalDefault;
}

int PidStatsGetExpGain(int charId) {
    const PidStats* entry = GetPidStats(charId);
    return entry ? (int)Get(entry, kExpGained) : 0;
}

// Changes only the entry in work memory and overwrites an earlier defeat. It reaches a save when
// the whole table is written; PidStatsRecordLoseData copies just the first bytes of the entry.
void PidStatsRecordDefeatInfo(int charId, int killerCharId, int cause) {
    PidStats* entry = GetPidStats(charId);
    if (!entry) return;
    if (GetBattleMapKind() == kBattleMapSkirmish) {
        // In a skirmish the chapter field holds the world-map location of unit 0 instead. The
        // skirmish bit tells a reader which meaning applies, so the two must be set together.
        Set(entry, kDefeatChapter, gGmData.units[0].location);
        Set(entry, kSkirmish, 1);
    } else {
        Set(entry, kDefeatChapter, gPlaySt.chapterIndex);
        Set(entry, kSkirmish, 0);
    }
    Set(entry, kDefeatTurn, gPlaySt.chapterTurnNumber);
    Set(entry, kKiller, (u32)killerCharId);
    Set(entry, kDefeatCause, (u32)cause);
}

void PidStatsRecordLoseData(int charId) {
    if (!IsSramWorking()) return;
    PidStats* entry = GetPidStats(charId);
    if (!entry) return;
    // These checks come before any change, so a loss in a resumed state, during preparations or in
    // an arena alters neither the counters nor the saves.
    if (gBmSt.resumed || (gBmSt.gameStateBits & (kBmStPrepOrArena | kBmStLinkArena))) return;
    if (gPlaySt.chapterStateBits & (kPlayStTutorialDemo | kPlayStExtraChapter)) return;
    // At 200 losses the function stops here: favour no longer falls and no block is rewritten.
    if (Get(entry, kLosses) >= kLosses.limit) return;
    Set(entry, kLosses, Get(entry, kLosses) + 1);
    // Two points of favour. This must come before the block writes, which copy the entry as it
    // stands.
    AddFavval(entry, -128);

    // The loss goes into the saves at once, so that a reset without saving keeps it; each
    // block only when its header is valid, and the game slot only when the play state names one.
    WriteLossIntoBlock(kSuspendBlock + (GetLastSuspendSaveId() == 1 ? 1 : 0), kSuspendOffPidStats, charId, 1);
    int slot = GetPlayStSaveSlot(&gPlaySt);
    // Three bytes carry the loss count and the 16-bit favour value into the game slot; the suspend
    // block above receives one byte, the loss count alone.
    if (slot >= 0 && slot < kGameSaveSlotCount) WriteLossIntoBlock(slot, kGameSaveOffPidStats, charId, 3);
}

void PidStatsRecordTargetListDefeats(int cause) {
    for (int i = 0; i < GetSelectTargetCount(); i++) {
        const SelectTarget* target = GetTarget(i);
        Unit* unit = GetUnit(target->uid);
        // `extra` is compared as damage with the HP at the time of the call, so this has to run
        // before the damage is taken off. Damage 10 against 10 HP is a defeat, against 11 HP it is
        // not.
        if (!UNIT_IS_VALID(unit) || target->extra < unit->curHP) continue;
        // Killer 0 records that no character caused the defeat.
        PidStatsRecordDefeatInfo(UNIT_CHAR_ID(unit), 0, cause);
        PidStatsRecordLoseData(UNIT_CHAR_ID(unit));
    }
}

void PidStatsRecordBattleRes() {
    Unit* actor = &gBattleActor.unit;
    Unit* target = &gBattleTarget.unit;
    Unit* winner;
    Unit* loser;
    // The target is checked first: if both stand at 0 HP, the actor counts as the winner. If
    // neither does, nothing is recorded.
    if (target->curHP == 0) {
        winner = actor;
        loser = target;
    } else if (actor->curHP == 0) {
        winner = target;
        loser = actor;
    } else {
        return;
    }
    if (UNIT_IS_VALID(winner) && UNIT_FACTION(winner) == FACTION_BLUE) {
        PidStatsAddWinAmt(UNIT_CHAR_ID(winner));
        // The play state's own win count rises even when the winner has no statistics entry.
        PlayStU16(&gPlaySt, kPlayStOffWinCount)++;
    }
    if (UNIT_IS_VALID(loser) && UNIT_FACTION(loser) == FACTION_BLUE) PidStatsRecordLoseData(UNIT_CHAR_ID(loser));
}

int PidStatsGetTotalBattleAmt() { return SumField(kBattles); }
int PidStatsGetTotalWinAmt() { return SumField(kWins); }
int PidStatsGetTotalExpGain() { return SumField(kExpGained); }
int PidStatsGetTotalLossAmt() { return SumField(kLosses); }

// The low 24 bits of the word at byte 8 hold the experience gained in their top 12 bits:
// divided by 409,600 they give about the levels gained.
int PidStatsGetTotalLevel() {
    int sum = 0;
    // Dividing by 409,600 (100 * 4096) drops the 12 lower bits, which belong to other fields, and
    // turns 100 experience into one level: 250 gives 2. The division is done per entry, so
    // remainders of different characters do not add up to a level.
    for (const PidStats& entry : gPidStatsData) sum += (int)(GetSaveBits(entry.bits, 64, 24) / 409600);
    return sum;
}

void ClearPidStats() {
    memset(gPidStatsData, 0, sizeof(gPidStatsData));
    memset(reinterpret_cast<u8*>(&gPlaySt) + kPlayStOffStatistics, 0, kPlayStStatisticsSize);
    // Must follow the memset, which covers this word too: the statistics area starts with the
    // party's gold value as its starting snapshot.
    PlayStU32(&gPlaySt, kPlayStOffStatistics) = (u32)GetPartyTotalGoldValue();
}

void ClearPidStats_ret() {
    PlayStU16(&gPlaySt, kPlayStOffRankScore) &= (u16)~kRankScoreMask;
    // The gold is emptied before ClearPidStats, which takes its snapshot from the party's gold
    // value.
    SetPartyGoldAmount(0);
    ClearPidStats();
}

// ---- Chapter records ----

ChapterStats* GetChapterStats(int slot) { return &gChapterStats[slot]; }

// The turn count starts at bit 7, so a slot is used once it holds at least one turn. A chapter
// index alone stays below 0x80 and reads as free.
int IsChapterStatsValid(const ChapterStats* slot) { return slot->chapterAndTurns >= 0x80 ? 1 : 0; }

// The first free slot; kChapterStatsCount when all are used.
int GetNextChapterStatsSlot() {
    // Stops at the first gap, so used slots must stay contiguous from slot 0; a record behind a
    // free slot would not be seen.
    int i = 0;
    while (i < kChapterStatsCount && IsChapterStatsValid(&gChapterStats[i])) i++;
    return i;
}

int GetNextChapterStatsEntry() {
    int n = GetNextChapterStatsSlot();
    // The chapter index of the latest record, or -1 when there is none.
    return n == 0 ? -1 : gChapterStats[n - 1].chapterAndTurns & 0x7F;
}

void RegisterChapterTimeAndTurnCount(PlaySt* playSt) {
    int n = GetNextChapterStatsSlot();
    // A full table keeps its old records and drops the new one.
    if (n >= kChapterStatsCount) {
        PortLog("[pidstats] all %d chapter records are used: chapter %d not recorded\n", kChapterStatsCount,
                playSt->chapterIndex);
        return;
    }
    int turns = playSt->chapterTurnNumber > kChapterTurnsMax ? kChapterTurnsMax : playSt->chapterTurnNumber;
    u32 time = (GetGameClock() - playSt->chapterStartTime) / kChapterTimeUnit;
    // Chapter 5 finished on turn 12 gives 12 << 7 | 5 = 1541. The turn limit keeps this within 16
    // bits: 500 << 7 is 64000.
    gChapterStats[n].chapterAndTurns = (u16)((playSt->chapterIndex & 0x7F) | turns << 7);
    gChapterStats[n].time = (u16)(time > kChapterTimeMax ? kChapterTimeMax : time);
}

// Chapter 22 belongs to no route, and an unknown route owns no chapters, so the route-only sums
// are then 0.
int IsChapterBelongCurGame(int chapter) {
    switch (gPlaySt.route) {
    case 1: return chapter >= 0 && chapter <= 9;
    case 2: return chapter >= 10 && chapter <= 21;
    case 3: return chapter >= 23 && chapter <= 34;
    default: return 0;
    }
}

namespace {
// Sums over the used slots (of the running route only when asked): turns, time or a count.
enum ChapterSum { SUM_TURNS, SUM_TIME, SUM_COUNT };
int SumChapters(ChapterSum what, bool routeOnly) {
    int sum = 0;
    for (int i = 0; i < GetNextChapterStatsSlot(); i++) {
        const ChapterStats& stats = gChapterStats[i];
        if (routeOnly && !IsChapterBelongCurGame(stats.chapterAndTurns & 0x7F)) continue;
        // Time is turned back into clock ticks, less what the division by 180 dropped when the
        // chapter was recorded.
        sum += what == SUM_TURNS ? stats.chapterAndTurns >> 7 : what == SUM_TIME ? stats.time * (int)kChapterTimeUnit : 1;
    }
    return sum;
}
}  // namespace

int GetGameTotalTime() { return SumChapters(SUM_TIME, true); }
// Counts the turns of every recorded chapter, while the other three totals keep to the running
// route.
int GetGameTotalTurnCount() { return SumChapters(SUM_TURNS, false); }
int GetGameTotalTurnCount2() { return SumChapters(SUM_TURNS, true); }
int GetCurCompleteChapters() { return SumChapters(SUM_COUNT, true); }

// ---- Save transfer ----

void WritePidStats(void* dest) {
    // Reading and writing both remember the address, so gPidStatsSaveLoc follows the block used
    // last.
    gPidStatsSaveLoc = static_cast<u8*>(dest);
    WriteAndVerifySramFast(gPidStatsData, dest, kPidStatsBytes);
}

void ReadPidStats(const void* src) {
    gPidStatsSaveLoc = const_cast<u8*>(static_cast<const u8*>(src));
    ReadSramFast(src, gPidStatsData, kPidStatsBytes);
}

void WriteChapterStats(void* dest) { WriteAndVerifySramFast(gChapterStats, dest, kChapterStatsBytes); }
void ReadChapterStats(const void* src) { ReadSramFast(src, gChapterStats, kChapterStatsBytes); }

// Resets the tables in work memory as well as the save. The offsets are those of a game block, so
// blockAddress must be the start of one, not of a suspend block.
void ClearPidChStatsSaveData(void* blockAddress) {
    memset(gPidStatsData, 0, sizeof(gPidStatsData));
    memset(gChapterStats, 0, sizeof(gChapterStats));
    // Favour starts at its default, not 0, so this has to happen between the memset and the write.
    for (PidStats& entry : gPidStatsData) Set(&entry, kFavval, kFavvalDefault);
    u8* block = static_cast<u8*>(blockAddress);
    WritePidStats(block + kGameSaveOffPidStats);
    WriteChapterStats(block + kGameSaveOffChapterStats);
}

// ---- Playthrough records ----

int GetGlobalCompletionCntByInfo(const GlobalSaveInfo* info) {
    int count = 0;
    for (u8 id : info->playThroughIds) count += id != 0;
    return count;
}

int GetGlobalCompletionCount() {
    GlobalSaveInfo info;
    return ReadGlobalSaveInfo(&info) ? GetGlobalCompletionCntByInfo(&info) : 0;
}

int RegisterCompletedPlaythrough(GlobalSaveInfo* info, int id) {
    // Id 0 marks a free place, so it can never be registered: it either matches a free place here
    // or finds none below.
    for (u8 stored : info->playThroughIds)
        if (stored == id) return 0;
    for (u8& stored : info->playThroughIds) {
        if (stored == 0) {
            stored = (u8)id;
            return 1;
        }
    }
    // All places are taken: the list stays as it is and the new id is not stored.
    return 0;
}

int IsPlaythroughIdUnique(int id) {
    GlobalSaveInfo info;
    // When the global record is not valid, only the game slots can rule an id out.
    if (ReadGlobalSaveInfo(&info)) {
        for (u8 stored : info.playThroughIds)
            if (stored == id) return 0;
    }
    for (int slot = 0; slot < kGameSaveSlotCount; slot++) {
        if (!IsSaveValid(slot)) continue;
        PlaySt playSt;
        ReadGameSavePlaySt(slot, &playSt);
        if (GetPlayStPlaythroughId(&playSt) == id) return 0;
    }
    return 1;
}

// At most 15 ids are taken (12 completed, 3 slots), so one of 1..255 is always free.
int GetNewPlaythroughId() {
    for (int id = 1; id < 256; id++)
        if (IsPlaythroughIdUnique(id)) return id;
    return 1;
}

void SavePlayThroughData() {
    GlobalSaveInfo info;
    // Uses the repairing read, so completing the game is recorded where SetGameEndFlag would give
    // up on an invalid record.
    ReadOrRepairGlobalSaveInfo(&info);
    // The result is ignored on purpose of the flags below: they are set even if the id was already
    // stored or the list is full.
    RegisterCompletedPlaythrough(&info, GetPlayStPlaythroughId(&gPlaySt));
    info.completion |= GLOBAL_PLAYED_THROUGH;
    bool notEasy = (gPlaySt.config2 & kPlayStNotEasyBit) != 0;
    bool hard = (gPlaySt.chapterStateBits & 0x40) != 0;
    // Route 2 uses bits 2-4 and route 3 bits 5-7, one bit per difficulty. Hard counts only with
    // the not-easy bit set: route 3 with both gives 0x80, with not-easy alone 0x40. Bits of
    // earlier playthroughs stay set.
    if (gPlaySt.route == 2) info.completion |= !notEasy ? 0x04 : hard ? 0x10 : 0x08;
    if (gPlaySt.route == 3) info.completion |= !notEasy ? 0x20 : hard ? 0x80 : 0x40;
    WriteGlobalSaveInfo(&info);
}

int CheckGameEndFlag() {
    GlobalSaveInfo info;
    return ReadGlobalSaveInfo(&info) && (info.endFlag & 1) ? 1 : 0;
}

void SetGameEndFlag() {
    GlobalSaveInfo info;
    if (!ReadGlobalSaveInfo(&info)) return;
    info.endFlag |= 1;
    WriteGlobalSaveInfo(&info);
}

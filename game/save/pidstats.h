// Play statistics of the running game (per character and per finished chapter), kept in RAM
// and saved with every game and suspend save, and the playthrough records of the global
// save record.
#pragma once
#include "port/types.h"

struct Unit;
struct PlaySt;
struct GlobalSaveInfo;

// One character's statistics (16 bytes, a little-endian bit stream from byte 0):
// bits 0-7 losses, 8-23 favour, 24-31 actions, 32-39 stat-screen views, 40-45 chapter of the
// defeat, 46-55 turn of the defeat, 56-61 deployments, 62-71 squares moved, 72-75 cause of the
// defeat, 76-87 experience gained, 88-97 wins, 98-109 battles, 110-117 killer character,
// 118 zero, 119 defeated in a skirmish, 120-127 zero.
struct PidStats {
    u8 bits[16];
};
static_assert(sizeof(PidStats) == 16);

// One finished chapter: bits 0-6 chapter index, 7-15 turns; time in units of 180 frames.
struct ChapterStats {
    u16 chapterAndTurns;
    u16 time;
};
static_assert(sizeof(ChapterStats) == 4);

constexpr int kPidStatsCount = 70;
constexpr int kChapterStatsCount = 48;
constexpr int kPidStatsBytes = kPidStatsCount * 16;
constexpr int kChapterStatsBytes = kChapterStatsCount * 4;
constexpr int kFavvalMax = 16384;
constexpr int kFavvalDefault = 8192;

// gPidStatsData, gChapterStats and gPidStatsSaveLoc (the save-memory address of the statistics
// area of the block last written or read) are in port/hlv_globals.h.

// The entry of a character with statistics (ids 1-69 with a support affinity), else null.
PidStats* GetPidStats(int charId);
// A field of an entry (bit offset and width as in the layout above).
u32 PidStatsGetField(const PidStats* entry, int bit, int width);
void PidStatsSetField(PidStats* entry, int bit, int width, u32 value);

// Records the winner and loser of the battle between gBattleActor and gBattleTarget.
void PidStatsRecordBattleRes();
void PidStatsAddBattleAmt(Unit* unit);
void PidStatsAddWinAmt(int charId);
void PidStatsAddActAmt(int charId);
void PidStatsAddStatViewAmt(int charId);
void PidStatsAddDeployAmt(int charId);
void PidStatsAddExpGained(int charId, int exp);
// Adds moved squares to the character's entry and raises its favour value by 2.
void PidStatsAddSquaresMoved(int charId, int squares);
// Lowers the character's favour value by 8.
void PidStatsSubFavval08(int charId);
void PidStatsSubFavval100(int charId);
void PidStatsAddFavval(int charId, int delta);
int PidStatsGetFavval(int charId);
int PidStatsGetExpGain(int charId);
// Records how a character was defeated (killer character 0 for none, and the cause).
void PidStatsRecordDefeatInfo(int charId, int killerCharId, int cause);
// Counts a loss and writes it into the last suspend save and the running game's slot at once.
void PidStatsRecordLoseData(int charId);
// The defeats the target list's damage entries would cause: for each entry whose unit
// exists and whose extra is at least its HP.
void PidStatsRecordTargetListDefeats(int cause);

int PidStatsGetTotalBattleAmt();
int PidStatsGetTotalWinAmt();
int PidStatsGetTotalExpGain();
int PidStatsGetTotalLossAmt();
int PidStatsGetTotalLevel();

void ClearPidStats();
void ClearPidStats_ret();

// Chapter records.
void RegisterChapterTimeAndTurnCount(PlaySt* playSt);
ChapterStats* GetChapterStats(int slot);
int GetNextChapterStatsSlot();
int IsChapterStatsValid(const ChapterStats* slot);
int GetNextChapterStatsEntry();
int IsChapterBelongCurGame(int chapter);
int GetGameTotalTime();
int GetGameTotalTurnCount();
int GetGameTotalTurnCount2();
int GetCurCompleteChapters();

// Save transfer (save-memory addresses).
void WritePidStats(void* dest);
void ReadPidStats(const void* src);
void WriteChapterStats(void* dest);
void ReadChapterStats(const void* src);
// Clears both in RAM (favour 8,192) and writes them into the game block.
void ClearPidChStatsSaveData(void* blockAddress);

// Playthrough records of the global record.
int IsPlaythroughIdUnique(int id);
int GetNewPlaythroughId();
int GetGlobalCompletionCount();
int GetGlobalCompletionCntByInfo(const GlobalSaveInfo* info);
int RegisterCompletedPlaythrough(GlobalSaveInfo* info, int id);
void SavePlayThroughData();
int CheckGameEndFlag();
void SetGameEndFlag();

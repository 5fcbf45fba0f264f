// The link arena's teams, rule settings and ranking table in block 5 of save memory: ten team
// slots of five packed units, always written whole with a new header checksum.
#pragma once
#include "port/types.h"
#include <cstddef>
#include "game/save/gamesave.h"

struct Unit;

constexpr int kMultiArenaBlock = 5;
constexpr int kMultiArenaTeamCount = 10;
constexpr int kMultiArenaTeamUnits = 5;
constexpr int kMultiArenaTeamNameLen = 15;   // name bytes kept in a team slot
constexpr int kMultiArenaRankNameLen = 16;   // name bytes of a ranking row
constexpr int kMultiArenaRankCount = 10;

struct MultiArenaTeam {
    char name[16];                             // 0: NUL-terminated, empty slot when byte 0 is 0
    GameSavePackedUnit units[kMultiArenaTeamUnits];  // 16
};
static_assert(sizeof(MultiArenaTeam) == 196);

struct MultiArenaRankEntry {
    u32 bits;                                  // 0: bits 0-1, 2-3, 4, points in 5-31
    char name[kMultiArenaRankNameLen];         // 4
};
static_assert(sizeof(MultiArenaRankEntry) == 20);

struct MultiArenaSaveBlock {
    MultiArenaTeam teams[kMultiArenaTeamCount];           // 0
    u16 config;                                           // 1960
    u16 reserved;                                         // 1962
    MultiArenaRankEntry rankings[kMultiArenaRankCount];   // 1964
};
static_assert(sizeof(MultiArenaSaveBlock) == 2164);
static_assert(offsetof(MultiArenaSaveBlock, config) == 1960 && offsetof(MultiArenaSaveBlock, rankings) == 1964);

extern const MultiArenaRankEntry gInitialMultiArenaRankings[kMultiArenaRankCount];
extern const u16 sArenaCpTeamNameLut[kMultiArenaRankCount];
// gMultiArenaSaveTeamBufA and gMultiArenaSaveTeamBufB (port/hlv_globals.h) hold team slots
// while they are read, copied or swapped.

void WriteNewMultiArenaSave();
// Readers: out-of-range team indices read as an empty slot. Names copied out always end in NUL
// (nameOut holds at least 16 bytes).
int ReadMultiArenaSaveTeamRaw(int team, MultiArenaTeam* buffer);
int ReadMultiArenaSaveTeamName(int team, char* nameOut);
int ReadMultiArenaSaveTeam(int team, Unit* units, char* nameOut);
// Writers: out-of-range team indices write nothing.
void WriteMultiArenaSaveTeam(int team, Unit* units, const char* name);
void WriteMultiArenaSaveTeamName(int team, const char* name);
void WipeMultiArenaSaveTeam(int team);
void CopyMultiArenaSaveTeam(int from, int to);
void SwapMultiArenaSaveTeams(int a, int b);
void WriteMultiArenaSaveRankings(const MultiArenaRankEntry* rows);
void ReadMultiArenaSaveRankings(MultiArenaRankEntry* rows);
void WriteMultiArenaSaveConfig(u16 value);
void ReadMultiArenaSaveConfig(u16* out);
int IsMultiArenaSaveValid(int block);
int IsMultiArenaSaveReady();

// The postgame dungeons (0 the tower, 1 the ruins): the figures of the run under way, the two
// dungeons' records, the allies their achievements unlock; and two rules of the battle map.
#pragma once
#include "game/worldmap/dungeon.h"
#include "port/types.h"

struct Proc;
struct Unit;

// A 12-byte block of packed figures: the run's (at +0x00) or a record's (at +0x0C, +0x18).
struct DungeonFigures {
    u8 bytes[12];
};
struct DungeonState {
    DungeonFigures run;          // +0x00: the part suspend saves keep
    DungeonFigures records[2];   // +0x0C: by dungeon kind
    u8 kind;                     // +0x24: of the run under way
    u8 pad[3];
};
static_assert(sizeof(DungeonState) == 40 && offsetof(DungeonState, kind) == 0x24);

// The caps of the figures.
constexpr int kDungeonMaxExp = 50000, kDungeonMaxTurns = 500, kDungeonMaxTime = 216000;
constexpr int kDungeonMaxEnemies = 50000, kDungeonMaxPostgameEnemies = 1000;
constexpr int kDungeonMaxClears = 100, kDungeonMaxPostgameClears = 10, kDungeonMaxUnits = 255;

// The fields of a block (the record-only ones: clears, postgame clears).
enum DungeonField {
    DUNGEON_EXP, DUNGEON_UNITS, DUNGEON_TURNS, DUNGEON_TIME, DUNGEON_ENEMIES, DUNGEON_POSTGAME_ENEMIES,
    DUNGEON_CLEARS, DUNGEON_POSTGAME_CLEARS, DUNGEON_SAVED_KIND,
};
int GetDungeonField(const DungeonFigures* block, DungeonField field);
void SetDungeonField(DungeonFigures* block, DungeonField field, int value);

void InitTowerDungeon();
void InitRuinsDungeon();
void UpdateDungeonStats(DungeonFigures* run);
int UpdateDungeonMapTime(const DungeonFigures* run);
void UnlockPostgameAllyByEnemyCount();
void UnlockPostgameAllyByClearCount();
void StartRetreatProcessing();
// One postgame ally added a call while any remains (1), else 0.
int PrepScreenProc_AddPostgameUnits(struct Proc* prepProc);
int CanUnitSeize(struct Unit* unit);

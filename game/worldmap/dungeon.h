// Dungeon (skirmish tower and ruins) records and state, kept whole in the save blocks.
#pragma once
#include "port/types.h"

constexpr int kDungeonRecordsSize = 24;
constexpr int kDungeonStateSize = 12;
void SaveDungeonRecords(void* buffer24);
void LoadDungeonRecords(const void* buffer24);
void SaveDungeonState(void* buffer12);
void LoadDungeonState(const void* buffer12);
// Starts a postgame dungeon run (0 the tower, 1 the ruins).
void InitDungeon(int kind);

// The dungeon record screen: the run under way against its dungeon's record, from the map
// menu with the run time ticking, or after a whole dungeon is cleared with the new figures
// counted and flown into the record column.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct DungeonFigures;

// The rows after the clear count: 0 enemies, 1 experience, 2 units, 3 turns, 4 time.
enum { RECORD_ROW_ENEMIES, RECORD_ROW_EXP, RECORD_ROW_UNITS, RECORD_ROW_TURNS, RECORD_ROW_TIME, RECORD_ROW_COUNT };

// Whether the run beats the record in that row (enemies always count).
bool DungeonRecord_IsNewRecord(const DungeonFigures* run, const DungeonFigures* record, int row);
// The run's figures including the map under way, on a copy, with the clock the screen saved.
void DungeonRecord_CurrentRun(DungeonFigures* out);
// The colons of the running time show while the map's seconds are in their first half.
bool DungeonRecord_ColonsShown();

void StartDungeonRecordProcFromMenu();
void RecordDisplayAfterTowerCleared(struct Proc* parent);
extern const ProcCmd sProcScr_DisplayDungeonRecord_FromMenu[];
extern const ProcCmd sProcScr_DisplayDungeonRecord_AfterDungeonClear[];

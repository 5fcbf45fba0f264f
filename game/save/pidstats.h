// Per-character records kept in the save data: what the rules add to them.
#pragma once
#include "port/types.h"

struct Unit;

// Records the winner and loser of the battle between gBattleActor and gBattleTarget.
void PidStatsRecordBattleRes();
void PidStatsAddBattleAmt(Unit* unit);
void PidStatsAddExpGained(int charId, int exp);
// Adds moved squares to the character's entry and raises its favour value by 2.
void PidStatsAddSquaresMoved(int charId, int squares);
// Lowers the character's favour value by 8.
void PidStatsSubFavval08(int charId);
// Records a defeat (killer character 0 for none, and its cause) and a loss for a character.
void PidStatsRecordDefeatInfo(int charId, int killerCharId, int cause);
void PidStatsRecordLoseData(int charId);
// The defeats the target list's damage entries would cause: for each entry whose unit
// exists and whose extra is at least its HP.
void PidStatsRecordTargetListDefeats(int cause);

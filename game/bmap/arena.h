// Arena and ballistae: what the battle rules call of them.
#pragma once
#include "port/types.h"

// The ballista item (uses << 8 | id) at a square; 0 when none or no uses are left.
int GetBallistaItemAt(int x, int y);
// Gives the ridden ballista the uses its weapon had after a ballista battle.
void BattleApplyBallistaUpdates();
// The weapons of the player unit and of the opponent in the current arena match.
int ArenaGetPlayerWeapon();
int ArenaGetOpponentWeapon();

struct Unit;
// Rebuilds the arena match of a resumed suspend save, and its battle.
void ArenaResume(Unit* unit);
void BattleGenerateArena(Unit* unit);

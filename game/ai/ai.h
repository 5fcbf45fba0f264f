// The computer player: what the unit rules call of it.
#pragma once
#include "port/types.h"

struct Unit;
struct UnitDefinition;

// Stores the definition's AI bytes in the unit (AI 1, AI 2, configuration word); returns the unit.
Unit* CharStoreAI(Unit* unit, const UnitDefinition* def);
// Restores every player unit for the next chapter.
void ResetAllPlayerUnitState();
// Save and restore {character id, x, y} of every player unit.
void StoreUnitWordStructs();
void LoadUnitWordStructs();

struct ProcCmd;
// The computer phases, started blocking by the battle-map main proc: the first for phases
// 0x40 and 0x80, the second after every phase; each ends when its units are done.
extern const ProcCmd gProcScr_CpPhase[];
extern const ProcCmd gProcScr_BerserkCpPhase[];

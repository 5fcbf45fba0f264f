// Phase-start hazards: the displays that run at each phase start.
#pragma once
#include "port/types.h"

struct ProcCmd;

// Each runs blocking under the battle-map main proc and ends when its display is done.
extern const ProcCmd gProcScr_StatusDecayDisplay[];
extern const ProcCmd gProcScr_TerrainHealDisplay[];
extern const ProcCmd gProcScr_PoisonDamageDisplay[];
extern const ProcCmd gProcScr_GorgonEggHatchDisplay[];

struct Proc;
struct Unit;
// The common application of a phase-start effect: a status of 0 or more is set, HP changes
// by change, and a unit left at 0 HP is killed.
void ApplyHazardHealing(Proc* proc, Unit* unit, int change, int status);
// The critical-damage map display of damage to the unit.
void BeginUnitCritDamageAnim(Unit* unit, int damage);

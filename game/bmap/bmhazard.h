// Phase-start hazards: the displays that run at each phase start, one target-list entry at a
// time, and the trap-damage display after the allied phase.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct ProcCmd;
struct Proc;
struct Unit;

// Each runs blocking under the battle-map main proc and ends when its display is done.
extern const ProcCmd gProcScr_StatusDecayDisplay[];
extern const ProcCmd gProcScr_TerrainHealDisplay[];
extern const ProcCmd gProcScr_PoisonDamageDisplay[];
extern const ProcCmd gProcScr_GorgonEggHatchDisplay[];
// Walks the trap display list (GenerateDisplayedTrapDamageTargets) already built.
extern const ProcCmd gProcScr_TrapDamageDisplay[];
// The status-heal effect on one unit.
extern const ProcCmd sProcScr_StatusHealEffect[];

// The fields of the hazard display scripts.
struct MassEffectProc {
    u8 header[41];
    u8 pad29[3];
    int entry;           // 0x2C: the target-list entry being shown
    int status;          // 0x30: the status the status decay remembered
};
static_assert(sizeof(MassEffectProc) <= sizeof(Proc));
static_assert(offsetof(MassEffectProc, entry) == 0x2C && offsetof(MassEffectProc, status) == 0x30);

// The common application of a phase-start effect: a status of 0 or more is set, HP changes
// by change, and a unit left at 0 HP is killed (a carrier first drops its rescued unit).
void ApplyHazardHealing(Proc* proc, Unit* unit, int change, int status);

// ---- Displays (each builds an effect copy of the unit and its one-hit list) ----
void BeginUnitHealAnim(Unit* unit, int amount);
void BeginUnitPoisonDamageAnim(Unit* unit, int damage);
void BeginGorgonEggHatchDamageAnim(Unit* unit, int damage);
// The critical-damage map display of damage to the unit.
void BeginUnitCritDamageAnim(Unit* unit, int damage);
void StartStatusHealEffect(Unit* unit, Proc* proc);

// An event step that removes every red unit, one per step.
void KillAllRedUnits_Init(Proc* proc);
void KillAllRedUnits_Loop(Proc* proc);

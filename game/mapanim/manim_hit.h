// The small sprite effects of a map battle round on a unit (MISS, NO DAMAGE, a wall hit or
// broken, poison), the round scripts of the damage ticks, and the hatching of an egg.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct Unit;

struct ManimFxProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;      // 0x2C
    s32 x, y;        // 0x30: screen position
    s16 variant;     // 0x38: wall break 0 destroyed, 1 damaged; the hatch's frame index
    s16 delay;       // 0x3A
};
static_assert(offsetof(ManimFxProc, unit) == 0x2C && offsetof(ManimFxProc, variant) == 0x38 &&
              sizeof(ManimFxProc) <= sizeof(Proc));

void MapAnim_BeginMISSAnim(Unit* unit);
void MapAnim_BeginNODAMAGEAnim(Unit* unit);
void MapAnim_BeginWallBreakAnim(Unit* unit, int destroyed);
void NewMapPoisonEffect(Unit* unit);
void MapAnim_PoisonEffectOnTarget(Proc* proc);
void MapAnim_StartGorgonHatchConditional(Proc* proc);
void MapAnim_StartGorgonHatchAnim(Unit* unit);
void LoadGorgonFromEgg(Unit* egg);

extern const ProcCmd ProcScr_MapAnimWallBreak[];
extern const ProcCmd ProcScr_PoisonAnimHandler[];
extern const ProcCmd ProcScr_PoisonDmgMapEffect[];
extern const ProcCmd ProcScr_EggDmgMapEffect1[];
extern const ProcCmd ProcScr_EggDmgMapEffect2[];
extern const ProcCmd ProcScr_CritAtkMapEffect[];
extern const ProcCmd ProcScr_MapAnimGorgonHatch[];

// The status value of the sides' status-flashing tasks. The scene's commands ask for it
// before the tasks exist too, so a side without a task reads 0 and keeps nothing.
#include "game/banim/ekrstatus.h"
#include "game/engine/banimframe.h"
#include "port/hlv_globals.h"

static EfxStatusUnitProc* TaskOf(Anim* anim) {
    if (!anim) return nullptr;
    return reinterpret_cast<EfxStatusUnitProc*>(gpProcEfxStatusUnits[GetAnimPosition(anim) & 1]);
}

int GetUnitEfxDebuff(Anim* anim) {
    EfxStatusUnitProc* task = TaskOf(anim);
    return task ? task->status : 0;
}

void SetUnitEfxDebuff(Anim* anim, int value) {
    if (EfxStatusUnitProc* task = TaskOf(anim)) task->status = value;
}

// The status value of each side's status-flashing task (poison, sleep, ... pulses).
#pragma once
#include "port/types.h"

struct Anim;

// The task's record as far as the scene reads it: the side's status value.
struct EfxStatusUnitProc {
    u8 header[41];
    u8 disabled;        // 0x29
    u8 pad2A[2];
    struct Anim* anim;  // 0x2C
    s16 timer;          // 0x30
    s16 cursor;         // 0x32
    const void* lut;    // 0x34
    s32 status;         // 0x38
    s32 lastStatus;     // 0x3C
    s16 red, green, blue;  // 0x40: the tint's levels
};
static_assert(offsetof(EfxStatusUnitProc, status) == 0x38 && offsetof(EfxStatusUnitProc, red) == 0x40);

// The side's pulsing task: started for the side's front anim, from its unit's status.
void NewEfxStatusUnit(struct Anim* anim);
// Ends the task of the anim's side and forgets it.
void EndEfxStatusUnits(struct Anim* anim);
// Ends every status task, and forgets both (their records go back to the pool: a later
// disable or value through them would write into whatever task reuses them).
void EndAllEfxStatusUnits();
void EndEfxStatusUnit();
void DeleteEach6C_efxStatusUnit();
// The task keeps its value but leaves the palette alone while disabled; no task: nothing.
void DisableEfxStatusUnits(struct Anim* anim);
void EnableEfxStatusUnits(struct Anim* anim);
// The side's bank from its untinted colours, brightened per channel by the levels.
void EfxStatusUnitFlashing(struct Anim* anim, int red, int green, int blue);

// The side's status value; 0 when the side has no flashing task.
int GetUnitEfxDebuff(struct Anim* anim);
// Stores the value in the side's task (0 also puts its colours back at once); nothing
// without one.
void SetUnitEfxDebuff(struct Anim* anim, int value);

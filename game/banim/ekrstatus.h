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
};
static_assert(offsetof(EfxStatusUnitProc, status) == 0x38);

// The side's status value; 0 when the side has no flashing task.
int GetUnitEfxDebuff(struct Anim* anim);
// Stores the value in the side's task; nothing without one.
void SetUnitEfxDebuff(struct Anim* anim, int value);

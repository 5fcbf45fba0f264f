// The game's random numbers: the saved three-word generator and the 32-bit effects generator.
#pragma once
#include "port/types.h"

struct RNState {
    u16 r0, r1, r2;
};
static_assert(sizeof(RNState) == 6);

u16 NextRN();
void InitRN(int seed);
void LoadRNState(const u16* saved);
void StoreRNState(u16* saved);
int NextRN_100();
int NextRN_N(int n);
int Roll1RN(int chance);
int Roll2RN(int chance);
void SetLCGRNValue(u32 value);
u32 AdvanceGetLCGRNValue();

// The seed of the 32-bit generator at every power-on.
constexpr u32 kLCGRNBootSeed = 0x42D690E9;

// The game's random numbers.
#pragma once
#include "port/types.h"

void SetLCGRNValue(u32 value);
u32 AdvanceGetLCGRNValue();
void InitRN(int seed);

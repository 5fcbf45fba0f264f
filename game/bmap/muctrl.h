// Scripted unit movement: what the unit rules call of it.
#pragma once
#include "port/types.h"

struct Unit;

// Moves a target square to where the unit may stand (flag 1 the nearest valid position when
// the square is taken, flag 2 a random free neighbour).
void AdjustNewUnitPosition(Unit* unit, int* x, int* y, int flags);

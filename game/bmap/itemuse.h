// Item use checks and item target selection.
#pragma once
#include "port/types.h"

struct Unit;

// Non-zero when the unit can use the item now (its use check).
int CanUnitUseItem(Unit* unit, int item);

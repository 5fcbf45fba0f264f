// Traps, light runes and map changes: what the rules call of them.
#pragma once
#include "port/types.h"

struct Unit;

// A unit under a roof stays hidden until its roof opens.
void UnitHideIfUnderRoof(Unit* unit);
// Light runes are lifted from the terrain map while battle terrain is read.
void DisableAllLightRunes();
void EnableAllLightRunes();

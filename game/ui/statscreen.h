// The unit stat screen: what the battle map reads of it.
#pragma once
#include "port/types.h"

// The index of the unit the stat screen showed last.
int GetLastStatScreenUid();

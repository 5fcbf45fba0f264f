// Battle presentation: what the battle map calls of it.
#pragma once
#include "port/types.h"

// Starts the battle scene (or the map battle animation) that plays back the hit list.
void BeginBattleAnimations();

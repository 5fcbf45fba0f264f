// The run's ranks at a route's end (shown by the rankings screen, kept with the best ranks).
#pragma once
#include "port/types.h"

// Sub-ranks 0-4 of the whole run.
int GetGameTacticsRank();
int GetGameFundsRank();
int GetGameSurvivalRank();
int GetGameExpRank();
int GetGameCombatRank();
// The overall rank 0-5 from the five sub-ranks.
int GetOverallRank(int tactics, int survival, int funds, int exp, int combat);

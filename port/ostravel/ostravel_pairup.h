// The enhancement layer's pair-up: the hooks the unit rules call.
#pragma once
#include "port/types.h"

struct Unit;

// Stats 0-5: power, skill, speed, luck, defence, resistance.
int Ostravel_PairBonus(Unit* unit, int stat);
int Ostravel_RescueHalves(Unit* unit);
// 1 when pair-up is on and the player unit is in a pair (its partner is drawn beside it).
int Ostravel_PairOn(Unit* unit);
int Ostravel_PairAnyRescue(Unit* unit, Unit* other);
void Ostravel_PairReset(Unit* unit);

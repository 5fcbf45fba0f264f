// The enhancement layer's game fixes: the hooks the rules call.
#pragma once
#include "port/types.h"

struct Unit;
struct ClassData;

int Ostravel_FixEarlyKillExp(int powerDifference, Unit* unit);
void Ostravel_FixJoinRanks(Unit* unit);
const ClassData* Ostravel_FixPromoAutolevelClass(Unit* unit);
void Ostravel_FixStaffDropOrder(Unit* unit);

// The enhancement layer's cheats: the hooks the rules call.
#pragma once
#include "port/types.h"

struct BattleUnit;

int Ostravel_CheatGoldRefill();
int Ostravel_CheatBattleExp(int exp);
int Ostravel_CheatStaffExp(int exp);
int Ostravel_CheatActionExp(int exp);
int Ostravel_CheatLevelUp(BattleUnit* bu);

// Around a suspend write (1 before, 0 after): the arena test switch's class swap.
void Ostravel_ArenaTestSuspend(int phase);

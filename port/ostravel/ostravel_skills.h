// The enhancement layer's skills system: the hooks the battle-map rules call.
#pragma once
#include "port/types.h"

struct Unit;
struct BattleUnit;

int Ostravel_SkillHp(Unit* unit);
// Stats 0-5: power, skill, speed, luck, defence, resistance.
int Ostravel_SkillStat(Unit* unit, int stat);
int Ostravel_SkillMov(Unit* unit);
int Ostravel_SkillPassUnit(Unit* unit);
int Ostravel_SkillBattleMods();
int Ostravel_SkillNegated(BattleUnit* bu);
void Ostravel_SkillAfterUnwind();
void Ostravel_SkillApply();
int Ostravel_SkillWexpMul(BattleUnit* bu);

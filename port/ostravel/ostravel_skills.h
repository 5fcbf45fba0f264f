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
// 1: the flood fill for the unit with this index is not blocked by the other side's units.
int Ostravel_SkillPass(int unitIndex);
// Asked when the next step of a walk enters a hidden unit's square; 1 ends the walk with a
// bump at the script cursor (which the hook may move back), 0 walks on.
int Ostravel_SkillPassBump(Unit* unit, u8** scriptCursor);
int Ostravel_SkillBattleMods();
int Ostravel_SkillNegated(BattleUnit* bu);
void Ostravel_SkillAfterUnwind();
void Ostravel_SkillApply();
int Ostravel_SkillWexpMul(BattleUnit* bu);

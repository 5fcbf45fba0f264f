// The enhancement layer's hooks in the battle rounds, the action application and supports
// (skills, pair-up, fixes, casual mode, randomizer). With the options off each gives the
// game's own value and changes nothing.
#pragma once
#include "port/types.h"

struct BattleUnit;
struct Unit;

// May swap the two so that the target strikes first.
void Ostravel_SkillVantage(BattleUnit** first, BattleUnit** second);
// 1 when the vantage swap happened (the triangle attack then looks at the second strike).
int Ostravel_SkillVantageTAFlip();
int Ostravel_SkillWary();
int Ostravel_SkillAstra(BattleUnit* striker);
void Ostravel_PairGaugeFill(BattleUnit* striker, BattleUnit* struck);
void Ostravel_SkillLifetaker(BattleUnit* striker, BattleUnit* struck);
// Non-zero when the pair-up partner blocked the strike (it has set the record itself).
int Ostravel_PairDualGuard(BattleUnit* striker, BattleUnit* struck);
// Extra damage of the strike.
int Ostravel_SkillLuna(BattleUnit* striker, int defense);
// Both take the damage so far and give the damage to deal.
int Ostravel_SkillPavise(BattleUnit* striker, BattleUnit* struck, int damage);
int Ostravel_SkillAstraHalf(int damage);
int Ostravel_FixDevilChance(int chance);
int Ostravel_SkillMiracle(BattleUnit* struck, int damage);
void Ostravel_SkillSol(BattleUnit* striker);
int Ostravel_SkillArmsthrift(BattleUnit* striker, int item);
int Ostravel_ArenaRefuses(Unit* unit);
// 1 when casual mode takes the defeated unit off the map alive.
int Ostravel_CasualRetreat(Unit* unit);
void Ostravel_RandoUnitDied(Unit* unit);
int Ostravel_SupportNear(Unit* unit, Unit* partner);
void Ostravel_PairSupportExtra(Unit* unit, int n, Unit* partner);
void Ostravel_SupportExtra(Unit* unit, int n, Unit* partner);
int Ostravel_PairPartnerOf(Unit* unit, Unit* partner);

// The arena screens' hooks: whether the odds window is on, drawing it (1 when it did), and
// the arena test's end.
int Ostravel_ArenaOddsOn();
int Ostravel_ArenaDrawDetails();
void Ostravel_ArenaTestEnd();

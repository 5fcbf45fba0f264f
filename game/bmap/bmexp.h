// Experience, level-ups, weapon experience, write-back of a fight and promotion.
#pragma once
#include "port/types.h"

// Declares free functions that work on battle units and map units through pointers, with the four
// types here only forward-declared, so an includer needs the full definitions only where it
// touches their fields. The calls with an empty parameter list name no unit, so what they work on
// has to be set up in shared state beforehand.
struct BattleUnit;
struct Unit;
struct Proc;
struct ProcCmd;

// Holds the battle map while an item effect or a misc action is shown.
extern const ProcCmd sProcScr_BattleAnimSimpleLock[];

void BattleApplyExpGains();
int GetBattleUnitExpGain(BattleUnit* bu, BattleUnit* foe);
int GetUnitRoundExp(BattleUnit* actor, BattleUnit* target);
int GetUnitKillExpBonus(BattleUnit* actor, BattleUnit* target);
int GetUnitPowerLevel(BattleUnit* bu);
int GetUnitExpLevel(Unit* unit);
int GetUnitClassKillExpBonus(BattleUnit* actor, BattleUnit* target);
int GetUnitExpMultiplier(BattleUnit* actor, BattleUnit* target);
// The experience goes in through a pointer and no value is returned, so a change shows up in the
// caller's own variable.
void ModifyUnitSpecialExp(BattleUnit* actor, BattleUnit* target, int* exp);
void BattleApplyItemExpGains();
int GetBattleUnitStaffExp(BattleUnit* bu);
void BattleApplyMiscActionExpGains();
int CanBattleUnitGainLevels(BattleUnit* bu);
void CheckBattleUnitLevelUp(BattleUnit* bu);
int GetStatIncrease(int growth);
int GetAutoleveledStatIncrease(int growth, int levelCount);
void CheckBattleUnitStatCaps(Unit* unit, BattleUnit* bu);
int GetBattleUnitUpdatedWeaponExp(BattleUnit* bu);
int HasBattleUnitGainedWeaponLevel(BattleUnit* bu);
void BattleApplyGameStateUpdates();
void BattleApplyUnitUpdates();
void UpdateUnitFromBattle(Unit* unit, BattleUnit* bu);
void UpdateUnitDuringBattle(Unit* unit, BattleUnit* bu);
void UpdateActorFromBattle();
void BattleApplyItemEffect(Proc* proc);
void BattleApplyMiscAction(Proc* proc);
void ApplyUnitPromotion(Unit* unit, int classId);
void ApplyUnitDefaultPromotion(Unit* unit);
void GenerateBattleUnitStatGainsComparatively(BattleUnit* bu, Unit* unit);

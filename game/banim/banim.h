// Battle presentation: what the battle map calls of it.
#pragma once
#include "port/types.h"

// Starts the battle scene (or the map battle animation) that plays back the hit list.
void BeginBattleAnimations();
// The map animations of a steal and of the two kinds of summon (they read the battle copies).
void BeginMapAnimForSteal();
void BeginMapAnimForSummon();
void BeginMapAnimForSummonDK();
// The map animations of poison, gorgon-egg and critical damage to one unit (the hazard displays).
void BeginMapAnimForPoisonDmg();
void BeginMapAnimForEggDmg();
void BeginMapAnimForCritAtk();
struct Unit;
struct Proc;
// Event effects on a unit of the battle map: the summon, the glowing cross and its removal.
void StartSummonUnitFx(struct Unit* unit, struct Proc* parent);
void StartGlowingCross(struct Unit* unit, struct Proc* parent);
void RemoveGlowingCrossDirectly();
void RemoveGlowingCrossDirectlyWithAnim(int frames, struct Proc* parent);

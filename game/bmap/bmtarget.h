// Target lists: the units and squares an action can work on, built into the shared select-target
// list (game/engine/target.h). Every builder empties the list first and stops adding at its
// 64-entry bound; entries come bottom row first, right to left within a row.
#pragma once
#include "port/types.h"

struct Unit;

// The unit the list being built is for (gSubjectUnit, port/hlv_globals.def); the predicates
// compare against it.

typedef void (*TargetUnitFunc)(Unit* unit);
typedef void (*TargetPosFunc)(int x, int y);

// ---- Scan helpers ----
// Each unit on a square whose movement-map value is non-zero.
void ForEachUnitInMovement(TargetUnitFunc fn);
// Each unit on a marked square of the range map.
void ForEachUnitInRange(TargetUnitFunc fn);
// Each marked square of the range map.
void ForEachPosInRange(TargetPosFunc fn);
// InitTargets(x, y), then the four squares next to (x, y).
void ForEachAdjacentUnit(int x, int y, TargetUnitFunc fn);
void ForEachAdjacentPosition(int x, int y, TargetPosFunc fn);
// InitTargets(x, y), then the squares at distance 1 or 2.
void ForEachPosIn12Range(int x, int y, TargetPosFunc fn);
// InitTargets at the subject, then the units within its staff range, its own square excluded.
void ForEachUnitInMagBy2Range(TargetUnitFunc fn);
// InitTargets(x, y), then (x, y) itself when it lies on the map.
void ForEachPosAtSquare(int x, int y, TargetPosFunc fn);

// ---- Unit lists ----
// The predicate of the attack lists: adds the unit when it is not allied with the subject.
void AddUnitToTargetListIfNotAllied(Unit* unit);
void MakeTargetListForWeapon(Unit* unit, int item);
void FillBallistaRangeMaybe(Unit* unit);
void TryAddTrapsToTargetList();
void MakeTradeTargetList(Unit* unit);
void MakeRescueTargetList(Unit* unit);
void MakeTakeTargetList(Unit* unit);
void MakeGiveTargetList(Unit* unit);
void MakeTalkTargetList(Unit* unit);
void MakeTargetListForSupport(Unit* unit);
void MakeTargetListForRefresh(Unit* unit);
void MakeTargetListForSteal(Unit* unit);
void MakeTargetListForAdjacentHeal(Unit* unit);
void MakeTargetListForRangedHeal(Unit* unit);
void MakeTargetListForNightmare(Unit* unit);
void MakeTargetListForRestore(Unit* unit);
void MakeTargetListForBarrier(Unit* unit);
void MakeTargetListForRescueStaff(Unit* unit);
void MakeTargetListForSilence(Unit* unit);
void MakeTargetListForSleep(Unit* unit);
void MakeTargetListForBerserk(Unit* unit);
void MakeTargetListForWarp(Unit* unit);
void MakeTargetListForHammerne(Unit* unit);
void MakeTargetListForLatona(Unit* unit);
void MakeTargetListForDanceRing(Unit* unit);

// ---- Square lists ----
void MakeDropTargetList(Unit* unit);
void MakeTargetListForSummon(Unit* unit);
void MakeTargetListForSummonSouth(Unit* unit);
void MakeTargetListForSummonWest(Unit* unit);
void MakeTargetListForSummonEast(Unit* unit);
void MakeTargetListForSummonNorth(Unit* unit);
void MakeTargetListForMine(Unit* unit);
void MakeTargetListForLightRune(Unit* unit);
// terrain 20 (bridge) or 30 (door); any other value builds nothing.
void MakeTargetListForDoorAndBridges(Unit* unit, int terrain);
void MakeTargetListForUnlock(Unit* unit);
void MakeTargetListForPick(Unit* unit);

// ---- Phase lists (faction base 0x00, 0x40 or 0x80) ----
void MakeTerrainHealTargetList(int faction);
void MakePoisonDamageTargetList(int faction);
void MakeGorgonEggHatchTargetList(int faction);

// The enhancement layer's renewal skill: the extra terrain-heal percent (20 with it, else 0).
int Ostravel_SkillRenewal(Unit* unit);

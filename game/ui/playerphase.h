// The player phase and the phase-intro banner of the map interface.
#pragma once
#include "port/types.h"

struct ProcCmd;

// Started blocking by the battle-map main proc for phase 0x00; ends when the player ends
// the phase.
extern const ProcCmd gProcScr_PlayerPhase[];
// The label of the player phase that resumes it after an action (a resumed suspend save).
constexpr int kPlayerPhaseResumeLabel = 7;
// The banner at each phase start, run blocking.
extern const ProcCmd ProcScr_PhaseIntro[];
// After a resumed arena fight.
void StartArenaResultsScreen();
struct Unit;
// Shows the move-and-attack reach of the unit (the active unit) on the map.
void DisplayUnitEffectRange(struct Unit* unit);
// Before an event makes the unit the active one: the player phase back to its idle cursor and
// the previous active unit's move undone on the map.
void ClearActiveUnit(struct Unit* unit);

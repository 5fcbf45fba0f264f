// The player phase and the phase-intro banner of the map interface.
#pragma once
#include "port/types.h"
#include "game/ui/movelimitview.h"

struct Proc;
struct ProcCmd;
struct Unit;

// Started blocking by the battle-map main proc for phase 0x00; ends when the player ends
// the phase.
extern const ProcCmd gProcScr_PlayerPhase[];
// The labels of the player phase.
enum PlayerPhaseLabel {
    PLAYER_PHASE_START = 0,
    PLAYER_PHASE_MOVE_SELECT = 1,
    PLAYER_PHASE_MOVED = 2,
    PLAYER_PHASE_END = 3,
    PLAYER_PHASE_FOG_WAIT = 4,
    PLAYER_PHASE_BACK_FROM_STATUS = 5,
    PLAYER_PHASE_BACK_TO_RANGE = 6,
    PLAYER_PHASE_ACTION = 7,
    PLAYER_PHASE_AFTER_END_EVENT = 8,
    PLAYER_PHASE_IDLE = 9,
    PLAYER_PHASE_BACK_FROM_LIST = 10,
    PLAYER_PHASE_VIEW_RANGE = 11,
    PLAYER_PHASE_DANGER_ZONE = 12,
};
// The label of the player phase that resumes it after an action (a resumed suspend save).
constexpr int kPlayerPhaseResumeLabel = PLAYER_PHASE_ACTION;
// The camera to a unit after a unit list or status screen, then back to the free cursor.
extern const ProcCmd gProcScr_ADJUSTSFROMXI[];
// The unit under the cursor made the active one, its select events run.
extern const ProcCmd gProcScr_PlayerPhaseSelectUnit[];
// The banner at each phase start, run blocking.
extern const ProcCmd ProcScr_PhaseIntro[];
// After a resumed arena fight.
void StartArenaResultsScreen();

// 0 no unit, 1 acted or never controllable, 2 selectable for movement, 3 only its reach can
// be viewed, 4 may not be moved in the preparations.
int GetPlayerSelectKind(Unit* unit);
bool CanShowUnitStatScreen(Unit* unit);
// The camera and the cursor onto a unit that may be viewed; false when it may not.
bool TrySetCursorOn(int unitId);
// The L button: the next selectable player unit after the one at the square.
void TrySwitchViewedUnit(int x, int y);
bool CanMoveActiveUnitTo(int x, int y);
// Before an event makes the unit the active one: the player phase back to its idle cursor and
// the previous active unit's move undone on the map.
void ClearActiveUnit(Unit* unit);
// After an action: grants the active unit its canto move and sends the phase to choose its
// destination (after the fog's cross-fade), or refuses it.
bool TryMakeCantoUnit(Proc* proc);
// A tutorial makes the next frame of the range view act as if A was pressed.
void PlayPhaseForcePressAButtonInRangeDisp();
void PlayerPhase_HandleAutoEnd(Proc* proc);
void HandlePlayerCursorMovement();
// Yields a frame when it starts a camera move to the active unit.
int EnsureCameraOntoActiveUnitPosition(Proc* proc);
// Clears the standing sprites' hover state (no unit is hovered).
void ResetUnitSpriteHover();
// The number of units of the faction that are on the map and alive.
int CountUnitsByFaction(int faction);
// The one player phase that runs, or null.
Proc* GetPlayerPhaseProc();

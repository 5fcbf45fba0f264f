// Unit definitions and unit loading by event scripts: the loading options and commands, the
// random thinning of definition lists, the rules that decide whether a definition is loaded,
// the walk-in of loaded units, and the chapter's unit lists.
#pragma once
#include "port/types.h"

struct EventEngineProc;
struct Unit;
struct UnitDefinition;

// The working list a load runs on: up to 64 definitions and the terminating record.
constexpr int kLoadUnitBufferMax = 64;

// Load modes (bits 0-6 of the engine's load options); bit 7 drops the waypoints of the next load.
enum EventLoadMode {
    EVLOAD_NORMAL = 0,
    EVLOAD_KEEP = 1,          // dead player characters are loaded too
    EVLOAD_CUTSCENE = 2,      // only listed dead player characters; new player units are cutscene-only
};
constexpr u8 kEventLoadDropWaypoints = 0x80;

// Definition allegiances (byte 3 bits 1-2).
enum UnitDefAllegiance { UDEF_PLAYER = 0, UDEF_ALLY = 1, UDEF_ENEMY = 2, UDEF_NONE = 3 };

// ---- Commands ----
int Event2B_ConfigLoadUnit(EventEngineProc* engine);
int Event2C_LoadUnits(EventEngineProc* engine);
int Event32_SpawnSingleUnit(EventEngineProc* engine);

// ---- Loading ----
// Definitions before the first character id 0, at most 64 (the working list's room).
int GetLoadUnitsAmount(const UnitDefinition* list);
// Builds the working list from the first `count` definitions of `list`: `percent` of the
// thinning candidates are picked and put last; waypoints dropped on request; with
// `fillWithParty` the definitions take the leader and the next available player units.
void GetUnitDefinitionFromEventScr(const UnitDefinition* list, int count, int percent, bool fillWithParty,
                                   bool dropWaypoints);
// Whether a definition is loaded in the given mode. A faction without a free record loads
// nothing (logged).
bool ShouldUNITBeLoaded(const UnitDefinition* def, int mode);
// The wait routine of a walking load: loads the working list as movement slots come free.
void EventLoadUnitWithMovement(EventEngineProc* engine);
// Loads every definition that should be, up to `count`, at its final position.
void EventLoadUnitSliently(const UnitDefinition* list, int count, int mode);
// Loads one definition (or takes the character's existing unit) and places it. Null when no
// unit could be had (a full faction).
Unit* EventLoadUnit(const UnitDefinition* def, int moveFlags, bool atOnce, bool cutscene);
// Puts a loaded unit where its definition says: at (x, y), at the end of its waypoints, or
// walking them.
void EventPlaceLoadedUnit(Unit* unit, const UnitDefinition* def, int moveFlags, bool atOnce);

// ---- The chapter's lists ----
// The player list of the chapter now played (difficult mode, skirmish set).
const UnitDefinition* GetChapterAllyUnitDataPointer();
// The current skirmish set's enemy list; null for a set index other than 0-2.
const UnitDefinition* GetChapterEnemyUnitDefinitions();
// The class of each skirmish set's first enemy definition (0 when the set has none).
void GetChapterSkirmishLeaderClasses(int chapter, u8* out);
int GetChapterAllyUnitCount();

// Dead player characters that cutscene loads still bring (ended by 0).
extern const u8 gCutsceneExemptPidList[];
bool IsCutsceneExemptCharacter(int charId);

// The first player unit index from `*cursor` that has a character, is not the leader and
// is alive, deployed and not carried off (state 0x4, 0x8, 0x10000 clear); advances the
// cursor past it. 0 when none is left.
int GetNextAvailableBlueUnitId(int* cursor);

// ---- Deployment helpers of the preparation screens ----
// (ResetAllPlayerUnitState, StoreUnitWordStructs and LoadUnitWordStructs are declared with the
// unit rules' needs in game/ai/ai.h.)
// Player units take the final squares of the chapter's player list in turn (x 255 once it is
// used up); absent and undeployed units keep theirs, supply units take the chapter's square.
void InitPlayerUnitPositionsForPrepScreen();
// Undeployed units leave the map (hidden); deployed ones off the map get a free square.
void SyncUnitDeploymentState();
// The first player-list square no deployed player unit stands on (none: the unit stays).
void AssignUnitToFreeDeploySlot(Unit* unit);

// One entry of the position backup: a player unit's character and square.
struct PrepUnitPosition {
    u8 charId;    // 0 ends the list
    u8 x, y;
    u8 spare;
};
static_assert(sizeof(PrepUnitPosition) == 4);
constexpr int kPrepUnitPositionMax = 63;   // 62 player units and the end entry

// ---- Generated enemy waves ----
// A script routine: four enemy definitions (character 1, the next group of four classes of
// gAutoUdefJids, level 1) at (0, 2..5), each walking to (14, its row) after 30 frames, into
// gUdefs; the group cursor gUdefCnt moves on and wraps at the end of the table.
void BuildAutoUnitDefinitions(EventEngineProc* engine);
constexpr int kAutoUdefCount = 4;
extern const u8 gAutoUdefJids[];

// The enhancement layer's randomizer may stand another class in for a skirmish leader's (the
// class unchanged when it is off).
int Ostravel_RandoSkirmishLeaderClass(int chapter, const UnitDefinition* def, int classId);

// Movement and range maps and the path arrow: the flood fill of movement costs into the
// working grid, the rings of weapon and staff ranges, the danger zone, the magic-seal map,
// the best movement script back from a square, and the arrow that follows the cursor.
#pragma once
#include "port/types.h"
#include "game/bmap/unit.h"

struct Unit;

// ---- Tables and records ----

// The 65 move costs of one movement class and weather, by terrain id (negative = impassable).
typedef s8 TerrainMoveCosts[kTerrainCount];
// Ballista riders move with these; the drop and light-rune searches use the flying ones.
// Both come from the content set (terrain tables MovCost_Ballista and MovCost_FlyNormal).
extern s8 TerrainTable_MovCost_Ballista[kTerrainCount];
extern s8 TerrainTable_MovCost_FlyNormal[kTerrainCount];

// Movement grid values: the cost to reach a square; 255 unreachable; above this, rings
// added by the edge markers (a value above it counts as not reachable everywhere).
constexpr int kMovMapReachMax = 120;
// The limit of the extended maps (a unit's reach with no movement bound).
constexpr int kMovMapExtendedLimit = 124;

// One entry of a fill queue.
struct MovMapFillEntry {
    u8 x, y;
    u8 connexion;   // MOVMAP_CONNEXION_*
    u8 cost;
};
static_assert(sizeof(MovMapFillEntry) == 4);

enum MovMapConnexion : u8 {
    MOVMAP_CONNEXION_LEFT = 0,    // reached moving left
    MOVMAP_CONNEXION_RIGHT = 1,
    MOVMAP_CONNEXION_DOWN = 2,
    MOVMAP_CONNEXION_UP = 3,
    MOVMAP_CONNEXION_END = 4,     // end of the queue
    MOVMAP_CONNEXION_START = 5,   // the start square
};

// The state of the current fill (gMovMapFillState).
struct MovMapFillState {
    MovMapFillEntry* readIt;
    MovMapFillEntry* writeIt;
    u8 blocking;       // units of the other side stop the fill
    u8 limit;          // the highest cost entered
    u8 unitIndex;      // the mover
    u8 ringMarker;     // 120 after a fill, grown by the edge markers
};
static_assert(sizeof(MovMapFillState) == 12);
static_assert(offsetof(MovMapFillState, blocking) == 8 && offsetof(MovMapFillState, ringMarker) == 11);

// The game's fill queues (gMovMapFillStPool1 and 2) hold 128 entries each, which a pass on
// a large open map outgrows; the fill queues in two of this size instead (a pass that
// outgrows them too ends the program as a bad connexion code does).
constexpr int kMovMapQueueEntries = 4096;

// A movement script: direction bytes, ended by MOVE_CMD_END (the map-unit sprite plays it).
enum MoveCommand : u8 {
    MOVE_CMD_LEFT = 0,
    MOVE_CMD_RIGHT = 1,
    MOVE_CMD_DOWN = 2,
    MOVE_CMD_UP = 3,
    MOVE_CMD_END = 4,
    MOVE_CMD_BUMP = 10,
};
constexpr int kMoveScriptSize = 0x44;
// The longest path the best movement script writes (the end code follows it).
constexpr int kMoveScriptMaxSteps = 63;
typedef u8 MoveScript[kMoveScriptSize];

// The path arrow record (gpPathArrowProc).
constexpr int kPathArrowMaxPoints = 20;
struct PathArrowProc {
    u8 lastX, lastY;       // the cursor square last drawn for
    u8 budget;             // the movement the path may spend
    s8 lastIndex;          // the last path point, -1 empty
    u8 x[kPathArrowMaxPoints];
    u8 y[kPathArrowMaxPoints];
    s8 movementLeft[kPathArrowMaxPoints];
};
static_assert(sizeof(PathArrowProc) == 64);
static_assert(offsetof(PathArrowProc, x) == 4 && offsetof(PathArrowProc, movementLeft) == 44);
extern PathArrowProc* gpPathArrowProc;

// The path arrow's pieces: the sprite attribute word (tile and palette) of a point, by
// (direction to the next point) x 5 + (direction to the previous one), 0 none, 1 right,
// 2 down, 3 left, 4 up.
extern const u16 gPathArrowOAMTable[25];

// ---- Working grid and costs ----

void SetWorkingBmMap(u8** grid);
void SetWorkingMoveCosts(const s8* table);
s8* GetWorkingMoveCosts();
// The 65 terrain move costs the unit moves with now (ballista, weather).
const s8* GetUnitMovementCost(Unit* unit);

// ---- Flood fills ----

// Fills the working grid from x, y with the working costs up to limit; a non-zero unit
// index makes the units of the other side block.
void GenerateMovementMap(int x, int y, int limit, int unitIndex);
void GenerateUnitMovementMap(Unit* unit);
void GenerateUnitMovementMapExt(Unit* unit, int limit);
void GenerateUnitExtendedMovementMap(Unit* unit);
// Flood fill of the movement grid from a square with the given costs, limit 124, no blocking.
void GenerateExtendedMovementMap(int x, int y, const s8* moveCosts);
// The same into the range grid.
void GenerateExtendedMovementMapOnRange(int x, int y, const s8* moveCosts);
// The unit's costs into the current working grid, blocking by the unit.
void GenerateMovementMapOnWorkingMap(Unit* unit, int x, int y, int limit);
// The fill's inner loop and step (reached through their RAM-routine slots; port/ramfunc.h).
void MapFloodCore();
void MapFloodCoreStep(int connexion, int dx, int dy);

// ---- Rings and ranges ----

void MarkMovementMapEdges();
void MarkWorkingMapEdges();
void MapAddInRange(int x, int y, int range, int value);
void MapSetInRange(int x, int y, int range, int value);
void MapAddInBoundedRange(int x, int y, int minRange, int maxRange);
void GenerateUnitCompleteAttackRange(Unit* unit);
void GenerateUnitStandingReachRange(Unit* unit, int reach);
void GenerateUnitCompleteStaffRange(Unit* unit);
void GenerateDangerZoneRange(bool staffOnly);
void GenerateMagicSealMap(int value);

// ---- Movement scripts ----

// gWorkingMovementScript (port/hlv_globals.def) is the script the walk and the sprite use.
void GenerateBestMovementScript(int x, int y, u8* out);
void RevertMovementScript(u8* begin, u8* end);
void UnitApplyWorkingMovementScript(Unit* unit, int x, int y);

// ---- Path arrow ----

void PathArrowDisp_Init(int skip);
void AddPointToPathArrowProc(int x, int y);
void CutOffPathLength(int count);
int GetPointAlongPath(int x, int y);
bool PathContainsNoCycle();
void GetPathFromMovementScript();
void GetMovementScriptFromPath();
void GenerateMovementMapForActiveUnit();
void ResetPathArrow();
void UpdatePathArrowWithCursor();
void DrawPathArrow();
void DrawUpdatedPathArrow();
void SetLastCoords(int x, int y);
int GetDirectionOfPathAfterIndex(int index);
int GetDirectionOfPathBeforeIndex(int index);
bool PointInCameraBounds(int x, int y, int width, int height);

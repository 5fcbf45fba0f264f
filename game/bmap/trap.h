// Traps, light runes and map changes: what the rules call of them.
#pragma once
#include "port/types.h"

struct Unit;
struct BattleUnit;
struct Proc;
struct ProcCmd;

// One record of the trap pool: ballistae, obstacles, fire tiles, torches, mines ...
struct Trap {
    u8 xPos;               // 0
    u8 yPos;               // 1
    u8 type;               // 2: 0 = free (ends the list)
    u8 extra;              // 3: obstacle HP, map-change id, ballista item, torch turns ...
    u8 data[4];            // 4-7: first delay, interval, counter, damage
};
static_assert(sizeof(Trap) == 8);

enum TrapDataIndex { TRAP_DELAY = 0, TRAP_INTERVAL = 1, TRAP_COUNTER = 2, TRAP_DAMAGE = 3 };

enum TrapType {
    TRAP_NONE = 0,
    TRAP_BALLISTA = 1,
    TRAP_OBSTACLE = 2,      // wall or snag, HP in byte 3
    TRAP_MAPCHANGE = 3,     // an enabled map change (id in byte 3)
    TRAP_FIRETILE = 4,
    TRAP_GAS = 5,           // direction in byte 3
    TRAP_MAPCHANGE2 = 6,    // timed map change: x and y hold two ids, byte 3 which applies
    TRAP_ARROW = 7,         // a whole column (x only)
    TRAP_8 = 8,             // a floor trap: 10 damage when stepped on
    TRAP_9 = 9,
    TRAP_TORCHLIGHT = 10,   // turns left in byte 3
    TRAP_MINE = 11,
    TRAP_GORGON_EGG = 12,
    TRAP_LIGHTRUNE = 13,    // byte 3 the terrain it covers, counter the turns left
    // What a unit set off, for ExecTrap (not kept in the pool).
    TRAP_FIRE_THIEF = 15,   // a thief removed a fire tile
    TRAP_MINE_PICKED = 16,  // a unit picked up a mine
};

enum GasDirection { GAS_WEST = 0, GAS_EAST = 1, GAS_SOUTH = 2, GAS_NORTH = 3 };

// Where ExecTrap is called from.
enum TrapContext { TRAP_CTX_ACTION = 0, TRAP_CTX_WARP = 1, TRAP_CTX_DROP = 2, TRAP_CTX_DEATH_DROP = 3 };

constexpr int kTrapPoolCount = 64;
constexpr int kWallTerrain = 27;
constexpr int kSnagTerrain = 51;
constexpr int kRoofTerrain = 34;
constexpr int kSnagHp = 20;
constexpr int kTrapDamage = 10;     // fire tiles, arrows and the floor trap
constexpr int kGasDamage = 3;
constexpr int kLightRuneTurns = 3;

// One map change of a chapter's list (ended by a negative id). A tile word 0 leaves the
// map's metatile as it is.
struct MapChange {
    s8 id;
    u8 xOrigin, yOrigin;
    u8 xSize, ySize;
    u8 unk05[3];
    const u16* data;    // xSize x ySize metatile values, row by row
};
static_assert(sizeof(MapChange) == 12 && offsetof(MapChange, data) == 8);

// A chapter's trap record: {type, x, y, b3, b4, b5}, the list ended by type 0.
constexpr int kTrapDataRecordSize = 6;
// The slots of the chapter's event record holding its trap lists.
constexpr int kEventInfoTrapSlot = 8;
constexpr int kEventInfoHardTrapSlot = 9;

// ---- Pool ----
Trap* GetTrap(int id);
void ClearTraps();
// Null when the pool is full.
Trap* AddTrap(int x, int y, int type, int extra);
Trap* AddDamagingTrap(int x, int y, int type, int extra, int delay, int interval, int damage);
// Frees the record; the records after it move up one place.
void RemoveTrap(Trap* trap);
Trap* GetTrapAt(int x, int y);
Trap* GetTypedTrapAt(int x, int y, int type);
Trap* AddFireTile(int x, int y, int delay, int interval);
Trap* AddGasTrap(int x, int y, int direction, int delay, int interval);
Trap* AddArrowTrap(int x, int delay, int interval);
// Two map-change ids, the first applying at first.
Trap* AddTimedMapChange(int idA, int idB, int delay, int interval);
Trap* AddTrap8(int x, int y);
Trap* AddTrap9(int x, int y, int extra);
Trap* AddGorgonEggTrap(int x, int y, int extra, int delay, int damage);
void AddLightRune(int x, int y);
void RemoveLightRune(Trap* trap);

// ---- Loading ----
void LoadChapterTraps();
void LoadTrapData(const u8* records);
void InitMapObstacles();

// ---- Map changes ----
const MapChange* GetMapChange(int id);
int GetMapChangeIdAt(int x, int y);
void ApplyMapChangesById(int id);
void EnableMapChange(int id);
void DisableMapChange(int id);
int IsMapChangeEnabled(int id);
void ApplyEnabledMapChanges();

// ---- Light runes ----
// Light runes are lifted from the terrain map while battle terrain is read.
void DisableAllLightRunes();
void EnableAllLightRunes();
void RefreshAllLightRunes();

// ---- Roofs ----
// A unit under a roof stays hidden until its roof opens.
void UnitHideIfUnderRoof(Unit* unit);
void UpdateRoofedUnits();

// ---- Obstacles ----
int GetObstacleHpAt(int x, int y);
// Writes the HP a battle left to the obstacle (wall or snag) that was its target.
void UpdateObstacleFromBattle(BattleUnit* bu);

// ---- Phase work ----
void CountDownTraps();
void ResetCountedDownTraps();
void DecayTraps();
// The traps' work after the allied phase, run blocking by the battle-map main proc.
extern const ProcCmd gProcScr_UpdateTraps[];
void GenerateTrapDamageTargets();
void GenerateDisplayedTrapDamageTargets();
void RecordTrapDamageDefeats();
void PostTrapExecFlag();
void RefreshEntityBmMapsAsRed();

// ---- After actions ----
int GetPickTrapType(Unit* unit);
void ExecTrap(Proc* proc, Unit* unit, int context);
// 1 when no trap fired and the caller goes on in the same frame.
int HandlePostActionTraps(Proc* proc);
int ExecTrapAfterWarp(Proc* proc);
int ExecTrapAfterDropAction(Proc* proc, Unit* unit);
int ExecTrapAfterDeathDrop(Proc* proc, Unit* unit);
extern const ProcCmd sProcScr_ExecTrap8[];
extern const ProcCmd sProcScr_ExecTrapMine[];
// Blocking map animation of a mine being laid at the square: the parent held for 32 frames
// while the explosion plays. Its graphics: a record {LZ77 image, 32-byte palette, AP
// definition} in the cartridge image.
void StartMineAnim(Proc* parent, int x, int y);
constexpr u32 kRomMineFx = 0x08C60000;
constexpr u32 kMineFxVram = 0x06013000;
constexpr int kMineFxTileBase = 0x5180;    // object palette 5, the tile at kMineFxVram
constexpr int kMineFxPaletteSlot = 16 + 5;
constexpr int kMineFxLockFrames = 32;
constexpr int kSongMine = 761;

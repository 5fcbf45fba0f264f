// The computer player's spatial answers: the danger map, healing retreat and escape, the
// tile to walk to when heading for a point, a unit, a class, a terrain or safety, the floods
// behind them, and the per-phase healing and threat bookkeeping.
#pragma once
#include "port/types.h"
#include "game/ai/aicombat.h"

struct Unit;

// A position answered by the searches.
struct AiPoint {
    s16 x, y;
};
static_assert(sizeof(AiPoint) == 4);

// A row of the healing thresholds (cartridge image), by bits 0-2 of the configuration word.
struct AiHealThreshold {
    u8 stopPercent;    // at or above: stops seeking healing
    u8 startPercent;   // below: starts
    u8 pad[2];
};
static_assert(sizeof(AiHealThreshold) == 4);

// An escape point; x = 0xFF ends a chapter's list.
struct AiEscapePoint {
    u8 x, y;
    u8 direction;      // the two-step walk off the map (0-3), 5 none
    u8 unk03;
};
static_assert(sizeof(AiEscapePoint) == 4);

// The unit's AI flag byte (Unit::unk0A): a computer unit's own bits ...
enum : u8 {
    AI_UNIT_SEEKING_HEAL = 0x01,
    AI_UNIT_HEAL_POINT_TAKEN = 0x02,   // another unit's heal-point search chose its square
    AI_UNIT_HEALER = 0x04,             // carries a healing staff
    AI_UNIT_ESCAPING = 0x08,
};
// ... and the threat bits each computer phase ORs into the player units.
enum : u8 {
    AI_THREAT_MAGIC = 0x01,
    AI_THREAT_STAFF = 0x02,
    AI_THREAT_HEALER = 0x04,   // an item that heals or restores
    AI_THREAT_SILENCE = 0x08,
    AI_THREAT_SLEEP = 0x10,
    AI_THREAT_BERSERK = 0x20,
    AI_THREAT_RANGED = 0x40,
};

// Cartridge records read in place.
constexpr u32 kRomAiHealingThresholdTable = 0x085A8390;
constexpr u32 kRomRedAiEscapePoints = 0x085A8188;     // list addresses by chapter
constexpr u32 kRomGreenAiEscapePoints = 0x085A828C;
constexpr u32 kRomAiRange3OffsetLut = 0x085A80BC;     // s16 (dx, dy) pairs, dx = 9999 ends
// The escape tables lie 0x104 bytes apart: 65 chapter entries each (chapters reach 127).
// The configuration's row index reaches 7, but only 5 rows lie before the steal list.
constexpr int kAiEscapeTableEntries = 65;
constexpr int kAiHealThresholdRows = 5;

// Terrain lists of the program (0-ended).
extern const u8 sTerrainList_Fort[];
extern const u8 gTerrainList_LootableVillages[];
extern const u8 gTerrainList_LootableVillagesAndChests[];
extern const u8 TerrainList_AiDoor[];
extern const u8 TerrainList_AiChest[];

// ---- Per-phase bookkeeping ----
void UpdateAllPhaseHealingAIStatus();
int AiUpdateGetUnitIsHealing(Unit* unit);
void SetupUnitInventoryAIFlags();

// ---- Decision step 1 ----
void DecideHealOrEscape();
int AiTryHealSelf();
int AiTryGetNearestHealPoint(AiPoint* out);
int AiTryMoveTowardsEscape();

// ---- Danger map ----
// Builds the danger map once per decided unit.
void AiInitDangerMap();
void AiFillDangerMap();
bool AiCheckDangerAt(int x, int y, int tolerance);
bool AiCouldReachByBirdsEyeDistance(Unit* unit, Unit* other, int item);

// ---- Movement targets ----
int AiTryMoveTowards(int x, int y, int action, int tolerance, int extended);
int AiTryMoveTowardsNeglectWall(int x, int y, int action, int tolerance, int extended);
int AiFindSafestReachableLocation(Unit* unit, AiPoint* out);
int AiFindTargetInReachByCharId(int charId, AiPoint* out);
int AiFindTargetInReachByClassId(int classId, AiPoint* out);
int AiFindTargetInReachByFunc(AiUnitFilter filter, AiPoint* out);
int AiFindTargetInReachNeglectWallByFunc(AiUnitFilter filter, AiPoint* out);
int AiRandomMove();
int AiFindPillageLocation(AiPoint* out, u8* keySlot);
int AiLocationIsPillageTarget(int x, int y);
// The slot of the unit's chest key, -1 none (a full inventory switches to escape mode).
int AiGetChestUnlockItemSlot(Unit* unit);
int AiFindClosestTerrainPosition(const u8* list, int flags, AiPoint* out);
int AiFindClosestTerrainPosition2(const u8* list, int flags, AiPoint* out);
int AiFindClosestTerrainAdjacentPosition(const u8* list, int flags, AiPoint* out);
// The best of the four neighbours of (x, y) by func (lower wins; 255+ = none); 1 found.
int AiFindBestAdjacentPositionByFunc(int x, int y, int (*func)(int x, int y), AiPoint* out);
int AiGetPositionRange(int x, int y);
int AiFindClosestUnlockPosition(int flags, AiPoint* out, AiPoint* outObject);
int AiCountNearbyEnemyUnits(int x, int y);
// A free square near (x, y) for the unit; *outX = -1 when none. Also used to place units.
void AiGetUnitClosestValidPosition(Unit* unit, int x, int y, int* outX, int* outY);

// ---- Floods ----
void InitAiMoveMapForUnit(Unit* unit);
void AiMapFloodRange(Unit* unit);
void AiMapFloodRangeFrom(Unit* unit, int x, int y);
void AiMapFloodRangeFrom_NoWall(Unit* unit, int x, int y);
void GenerateExtendedMovementMapOnRangeNeglectWall(int x, int y, const s8* moveCosts);
void AiMapFloodRange_NoDoors(Unit* unit);
void AiMapFloodRange_NoDoors_Pass(Unit* unit);
void AiMapFloodRange_NoSnagWalls_Pass(Unit* unit);
void AiMapFloodRange_UpToMove(Unit* unit);
void AiFloodMovementAndRange(Unit* unit, int move, int item);
void AiSetMovCostTableWithPassableWalls(Unit* unit);
void AiSetMovCostTableWithPassableTerrain(Unit* unit, int terrain);
void AiSetMovCostTableWithTwoPassableTerrains(Unit* unit, int terrainA, int terrainB);
void AiStayAwareGenerateUnitMovementMap(Unit* unit);
// Class move + move bonus + skill bonus.
int AiGetUnitMoveSum(Unit* unit);

// Enhancement-layer hooks (game fixes): the escape mark the avoid-move hook respects, and the
// replacement of a move's square away from a remembered refused target.
void Ostravel_FixAiEscapeMark();
void Ostravel_FixAiAvoidMove(int* x, int* y, int tolerance);

// Movement and range maps and the path arrow.
#include "game/bmap/bmmove.h"
#include <cstdlib>
#include <cstring>
#include "game/bmap/arena.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/item.h"
#include "game/engine/display.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_skills.h"
#include "port/render_wide.h"
#include "port/startup.h"

static PathArrowProc sPathArrow;
PathArrowProc* gpPathArrowProc = &sPathArrow;

// The arrow sheet (at VRAM 0x06015E00, sprite palette 3) holds its 16 x 16 pieces four tiles
// each: tails leaving right, down, left, up (0-3); heads pointing right, down, left, up (4-7);
// straight across and along (8, 9); corners joining right-down, down-left, left-up, up-right
// (10-13); a lone square (14).
#define ARROW_PIECE(n) (0x3000 | (0x2F0 + 4 * (n)))
const u16 gPathArrowOAMTable[25] = {
    // after: none; before: none, right, down, left, up
    ARROW_PIECE(14), ARROW_PIECE(6), ARROW_PIECE(7), ARROW_PIECE(4), ARROW_PIECE(5),
    // after: right
    ARROW_PIECE(0), ARROW_PIECE(14), ARROW_PIECE(10), ARROW_PIECE(8), ARROW_PIECE(13),
    // after: down
    ARROW_PIECE(1), ARROW_PIECE(10), ARROW_PIECE(14), ARROW_PIECE(11), ARROW_PIECE(9),
    // after: left
    ARROW_PIECE(2), ARROW_PIECE(8), ARROW_PIECE(11), ARROW_PIECE(14), ARROW_PIECE(12),
    // after: up
    ARROW_PIECE(3), ARROW_PIECE(13), ARROW_PIECE(9), ARROW_PIECE(12), ARROW_PIECE(14),
};
#undef ARROW_PIECE

// ---- Grid helpers ----

static bool IsOnMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }

static int Distance(int x1, int y1, int x2, int y2) { return abs(x1 - x2) + abs(y1 - y2); }

// The working cost of a terrain; an id beyond the table is impassable.
static int TerrainCost(int terrain) { return terrain < kTerrainCount ? gWorkingTerrainMoveCosts[terrain] : -1; }

// Where (x2, y2) lies from (x1, y1): 1 right, 2 down, 3 left, 4 up, 0 the same square.
static int DirectionBetween(int x1, int y1, int x2, int y2) {
    if (x2 > x1) return 1;
    if (y2 > y1) return 2;
    if (x2 < x1) return 3;
    if (y2 < y1) return 4;
    return 0;
}

static int MovementMoveOf(Unit* unit) { return unit->pClassData->baseMov + unit->movBonus + Ostravel_SkillMov(unit); }

// ---- Working grid and costs ----

void SetWorkingBmMap(u8** grid) { gWorkingBmMap = grid; }

// The cartridge areas 0x08 to 0x0D (the image and its mirrors), read through the bus view.
static bool InCartridge(u32 address) { return address >= HLV_ROM_BASE && address < 0x0E000000; }

// A missing table gives a unit that cannot move.
void SetWorkingMoveCosts(const s8* table) {
    if (!table) {
        memset(gWorkingTerrainMoveCosts, -1, kTerrainCount);
        return;
    }
    const u32 address = (u32)(uintptr_t)table;
    if (InCartridge(address)) {
        for (int t = 0; t < kTerrainCount; t++) gWorkingTerrainMoveCosts[t] = (s8)PortHlvLoad8(address + t, 0, 0);
        return;
    }
    memcpy(gWorkingTerrainMoveCosts, table, kTerrainCount);
}

s8* GetWorkingMoveCosts() { return gWorkingTerrainMoveCosts; }

// The class tables by weather: snow and snowstorm (1, 2) the snow one, rain (4) the rain one.
static int WeatherTableIndex() {
    switch (gPlaySt.chapterWeatherId) {
    case 1:
    case 2: return 2;
    case 4: return 1;
    default: return 0;
    }
}

const s8* GetUnitMovementCost(Unit* unit) {
    static const s8* const ClassData::* const kTables[3] = {&ClassData::moveCostNormal, &ClassData::moveCostRain,
                                                            &ClassData::moveCostSnow};
    static const u32 kTableOffsets[3] = {offsetof(ClassData, moveCostNormal), offsetof(ClassData, moveCostRain),
                                         offsetof(ClassData, moveCostSnow)};
    if (!unit) {
        // The handheld reads a null unit from the BIOS area, which gives 0 at this call site:
        // no ballista bit, and a null class whose table word reads as 0 again: no table.
        const u32 classAddress = PortHlvLoad32(offsetof(Unit, pClassData), 0, 0);
        return HlvPtr<const s8>(PortHlvLoad32(classAddress + kTableOffsets[WeatherTableIndex()], 0, 0));
    }
    if (unit->state & US_IN_BALLISTA)
        return TerrainTable_MovCost_Ballista;
    return unit->pClassData->*kTables[WeatherTableIndex()];
}

// ---- Flood fill ----
//
// Breadth-first over two queues: each pass reads one queue and appends to the other every
// neighbour whose cost it lowered. The game's two queues hold 128 entries, and on an open map
// a pass can hold more (revisits of squares reached again more cheaply): past the end they
// ran into the move costs and gActiveUnit. The fill here queues in two larger queues; a pass
// that still outgrows them ends the program like a bad connexion code.

static MovMapFillEntry sFillQueue[2][kMovMapQueueEntries] = {{{0, 0, MOVMAP_CONNEXION_END, 0}},
                                                             {{0, 0, MOVMAP_CONNEXION_END, 0}}};
static MovMapFillEntry* sWriteLast;   // the last entry of the queue being written (its terminator)

[[noreturn]] static void FloodFatal(const char* what, unsigned value, const void* at) {
    PortLog(what, value, at);
    PortExit(PORT_EXIT_STARTUP);
}

static void FloodAppend(int x, int y, int connexion, int cost) {
    MovMapFillEntry* entry = gMovMapFillState.writeIt;
    if (entry >= sWriteLast)
        FloodFatal("[port] MapFloodCore: a pass of the fill needs more than %u queue entries (at %p)\n",
                   kMovMapQueueEntries - 1, entry);
    entry[0] = {(u8)x, (u8)y, (u8)connexion, (u8)cost};
    entry[1].connexion = MOVMAP_CONNEXION_END;
    gMovMapFillState.writeIt = entry + 1;
}

void MapFloodCoreStep(int connexion, int dx, int dy) {
    const MovMapFillEntry* from = gMovMapFillState.readIt;
    const int x = from->x + dx, y = from->y + dy;
    if (!IsOnMap(x, y))
        return;   // the map's border is never entered
    const int cost = (u8)TerrainCost(gBmMapTerrain[y][x]) + gWorkingBmMap[from->y][from->x];
    if (cost >= gWorkingBmMap[y][x])
        return;
    if (gMovMapFillState.blocking) {
        const int there = gBmMapUnit[y][x];
        if (there && ((there ^ gMovMapFillState.unitIndex) & 0x80))
            return;
    }
    if (cost > gMovMapFillState.limit)
        return;
    FloodAppend(x, y, connexion, cost);
    gWorkingBmMap[y][x] = (u8)cost;
}

static void StepUp() { MapFloodCoreStep(MOVMAP_CONNEXION_UP, 0, -1); }
static void StepDown() { MapFloodCoreStep(MOVMAP_CONNEXION_DOWN, 0, 1); }
static void StepLeft() { MapFloodCoreStep(MOVMAP_CONNEXION_LEFT, -1, 0); }
static void StepRight() { MapFloodCoreStep(MOVMAP_CONNEXION_RIGHT, 1, 0); }

void MapFloodCore() {
    for (;;) {
        MovMapFillEntry* read = gMovMapFillState.writeIt;
        // The queue just written starts at the beginning of its pool.
        read = read >= sFillQueue[1] ? sFillQueue[1] : sFillQueue[0];
        MovMapFillEntry* write = read == sFillQueue[0] ? sFillQueue[1] : sFillQueue[0];
        if (read->connexion == MOVMAP_CONNEXION_END)
            return;
        write->connexion = MOVMAP_CONNEXION_END;
        gMovMapFillState.writeIt = write;
        sWriteLast = write + kMovMapQueueEntries - 1;
        for (MovMapFillEntry* entry = read;; entry++) {
            gMovMapFillState.readIt = entry;
            switch (entry->connexion) {
            case MOVMAP_CONNEXION_LEFT: StepUp(); StepDown(); StepLeft(); continue;
            case MOVMAP_CONNEXION_RIGHT: StepUp(); StepDown(); StepRight(); continue;
            case MOVMAP_CONNEXION_DOWN: StepDown(); StepLeft(); StepRight(); continue;
            case MOVMAP_CONNEXION_UP: StepUp(); StepLeft(); StepRight(); continue;
            case MOVMAP_CONNEXION_START: StepUp(); StepDown(); StepLeft(); StepRight(); continue;
            case MOVMAP_CONNEXION_END: break;
            default:
                FloodFatal("[port] MapFloodCore: connexion %u at %p is outside the arm.s branch table (0-5)\n",
                           entry->connexion, entry);
            }
            break;
        }
        // The pass wrote from the start of `write`: point at its first entry for the next swap.
        gMovMapFillState.writeIt = write;
    }
}

void GenerateMovementMap(int x, int y, int limit, int unitIndex) {
    if (!gWorkingBmMap || !gBmMapTerrain || !gBmMapUnit)
        return;
    gMovMapFillState.writeIt = sFillQueue[0];
    gMovMapFillState.readIt = sFillQueue[1];
    gMovMapFillState.limit = (u8)(limit < 0 ? 0 : limit > 0xFF ? 0xFF : limit);
    gMovMapFillState.blocking = unitIndex != 0 && !Ostravel_SkillPass(unitIndex);
    gMovMapFillState.unitIndex = (u8)unitIndex;
    gMovMapFillState.ringMarker = kMovMapReachMax;
    BmMapFill(gWorkingBmMap, 0xFF);
    if (!IsOnMap(x, y))
        return;
    sFillQueue[0][0] = {(u8)x, (u8)y, MOVMAP_CONNEXION_START, 0};
    sFillQueue[0][1].connexion = MOVMAP_CONNEXION_END;
    gWorkingBmMap[y][x] = 0;
    CallARM_FillMovementMap();
}

static void FillWithCosts(const s8* costs, u8** grid, int x, int y, int limit, int unitIndex) {
    SetWorkingMoveCosts(costs);
    SetWorkingBmMap(grid);
    GenerateMovementMap(x, y, limit, unitIndex);
}

void GenerateUnitMovementMap(Unit* unit) { GenerateUnitMovementMapExt(unit, MovementMoveOf(unit)); }

void GenerateUnitMovementMapExt(Unit* unit, int limit) {
    FillWithCosts(GetUnitMovementCost(unit), gBmMapMovement, unit->xPos, unit->yPos, limit, unit->index);
}

void GenerateUnitExtendedMovementMap(Unit* unit) {
    FillWithCosts(GetUnitMovementCost(unit), gBmMapMovement, unit->xPos, unit->yPos, kMovMapExtendedLimit, 0);
}

void GenerateExtendedMovementMap(int x, int y, const s8* moveCosts) {
    FillWithCosts(moveCosts, gBmMapMovement, x, y, kMovMapExtendedLimit, 0);
}

void GenerateExtendedMovementMapOnRange(int x, int y, const s8* moveCosts) {
    FillWithCosts(moveCosts, gBmMapRange, x, y, kMovMapExtendedLimit, 0);
}

void GenerateMovementMapOnWorkingMap(Unit* unit, int x, int y, int limit) {
    SetWorkingMoveCosts(GetUnitMovementCost(unit));
    GenerateMovementMap(x, y, limit, unit->index);
}

// ---- Rings and ranges ----

static void MarkEdges(u8** grid) {
    const int marker = gMovMapFillState.ringMarker;
    for (int y = gBmMapSize.y - 1; y >= 0; y--) {
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            const int value = grid[y][x];
            if (value > kMovMapReachMax || value == marker)
                continue;
            static const s8 kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto& n : kNeighbours) {
                const int nx = x + n[0], ny = y + n[1];
                if (IsOnMap(nx, ny) && (grid[ny][nx] & 0x80))
                    grid[ny][nx] = (u8)marker;
            }
        }
    }
    gMovMapFillState.ringMarker++;
}

void MarkMovementMapEdges() { MarkEdges(gBmMapMovement); }
void MarkWorkingMapEdges() { MarkEdges(gWorkingBmMap); }

// Calls set(square) for every map square within `range` of x, y.
template <typename Set>
static void ForEachInRange(int x, int y, int range, Set set) {
    for (int dy = -range; dy <= range; dy++) {
        const int row = y + dy;
        if (row < 0 || row >= gBmMapSize.y)
            continue;
        const int span = range - abs(dy);
        const int from = x - span < 0 ? 0 : x - span;
        const int to = x + span >= gBmMapSize.x ? gBmMapSize.x - 1 : x + span;
        for (int col = from; col <= to; col++) set(gWorkingBmMap[row][col]);
    }
}

void MapAddInRange(int x, int y, int range, int value) {
    ForEachInRange(x, y, range, [value](u8& square) { square = (u8)(square + value); });
}

void MapSetInRange(int x, int y, int range, int value) {
    ForEachInRange(x, y, range, [value](u8& square) { square = (u8)value; });
}

void MapAddInBoundedRange(int x, int y, int minRange, int maxRange) {
    MapAddInRange(x, y, maxRange, 1);
    MapAddInRange(x, y, minRange - 1, -1);
}

// The weapon reach codes with the distance bands they mark (a second band or none: 0, 0).
struct ReachBands {
    u8 code;
    u8 min1, max1, min2, max2;
};
static const ReachBands kReachBands[] = {
    {1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {3, 1, 2, 0, 0},  {4, 3, 3, 0, 0},  {5, 1, 1, 3, 3},  {6, 2, 3, 0, 0},
    {7, 1, 3, 0, 0}, {9, 1, 4, 0, 0}, {12, 3, 10, 0, 0}, {13, 1, 1, 3, 10}, {15, 1, 10, 0, 0},
};

static void AddReachRings(int x, int y, int reach) {
    for (const ReachBands& bands : kReachBands) {
        if (bands.code != reach)
            continue;
        MapAddInBoundedRange(x, y, bands.min1, bands.max1);
        if (bands.max2)
            MapAddInBoundedRange(x, y, bands.min2, bands.max2);
        return;
    }
}

// Calls visit(x, y) for every square the unit can reach and stand on: movement 120 or less,
// no unit there and nothing marked on the other grid.
template <typename Visit>
static void ForEachStandingSquare(Visit visit) {
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--)
            if (gBmMapMovement[y][x] <= kMovMapReachMax && !gBmMapUnit[y][x] && !gBmMapOther[y][x])
                visit(x, y);
}

void GenerateUnitCompleteAttackRange(Unit* unit) {
    const int reach = GetUnitWeaponReachBits(unit, -1);
    const bool ballistae = UNIT_ATTRIBUTES(unit) & CA_BALLISTAE;
    ForEachStandingSquare([reach, ballistae](int x, int y) {
        AddReachRings(x, y, reach);
        if (!ballistae)
            return;
        const int item = GetBallistaItemAt(x, y);
        if (item)
            MapAddInBoundedRange(x, y, GetItemMinRange(item), GetItemMaxRange(item));
    });
    SetWorkingBmMap(gBmMapMovement);
}

void GenerateUnitStandingReachRange(Unit* unit, int reach) {
    constexpr int kReachMagBy2 = 32;
    if (reach == kReachMagBy2)
        MapAddInBoundedRange(unit->xPos, unit->yPos, 1, GetUnitMagBy2Range(unit));
    else
        AddReachRings(unit->xPos, unit->yPos, reach);
}

void GenerateUnitCompleteStaffRange(Unit* unit) {
    int range;
    switch (GetUnitStaffReachBits(unit)) {
    case 1: range = 1; break;
    case 3: range = 2; break;
    case 32: range = GetUnitMagBy2Range(unit); break;
    default: range = -1; break;
    }
    if (range >= 0)
        ForEachStandingSquare([range](int x, int y) { MapAddInRange(x, y, range, 1); });
    SetWorkingBmMap(gBmMapMovement);
}

void GenerateMagicSealMap(int value) {
    constexpr int kSealRange = 10;
    FOR_EACH_USED_UNIT(unit, FACTION_RED + 1, FACTION_RED + 0x3F)
        if (UNIT_ATTRIBUTES(unit) & CA_MAGICSEAL)
            MapSetInRange(unit->xPos, unit->yPos, kSealRange, value);
}

void GenerateDangerZoneRange(bool staffOnly) {
    BmMapFill(gBmMapRange, 0);
    const int faction = GetNonActiveFaction();
    const bool fog = gPlaySt.chapterVisionRange != 0;
    int sealedFor = -1;   // the magic-rank flag the other grid was last made for (none yet)
    FOR_EACH_USED_UNIT(unit, faction + 1, faction + 0x7F) {
        const int magic = UnitHasMagicRank(unit) ? 1 : 0;
        if (staffOnly && !magic)
            continue;
        if (!IsOnMap(unit->xPos, unit->yPos))
            continue;   // carried or not deployed: no reach of its own
        if (fog && !gBmMapFog[unit->yPos][unit->xPos])
            continue;
        if (unit->state & US_UNDER_A_ROOF)
            continue;
        GenerateUnitMovementMap(unit);
        const u8 standing = gBmMapUnit[unit->yPos][unit->xPos];
        gBmMapUnit[unit->yPos][unit->xPos] = 0;
        if (magic != sealedFor) {
            BmMapFill(gBmMapOther, 0);   // and the working grid for the seal map
            if (magic)
                GenerateMagicSealMap(1);
            sealedFor = magic;
        }
        SetWorkingBmMap(gBmMapRange);
        if (staffOnly)
            GenerateUnitCompleteStaffRange(unit);
        else
            GenerateUnitCompleteAttackRange(unit);
        gBmMapUnit[unit->yPos][unit->xPos] = standing;
    }
}

// ---- Movement scripts ----

// Back from x, y to the fill's start along the working grid. A square above 120 has no way
// back, and a way back longer than the script is cut to its first 63 moves (the unit stops
// short), so that the script never overruns its 68 bytes.
void GenerateBestMovementScript(int x, int y, u8* out) {
    constexpr int kWalkMax = 255;   // more steps than any way back (zero costs could loop)
    u8 back[kWalkMax];
    u8* write = back;
    if (!IsOnMap(x, y) || gWorkingBmMap[y][x] > kMovMapReachMax) {
        out[0] = MOVE_CMD_END;
        return;
    }
    while (Ostravel_RandoMoveGuard(x, y, &write, back) && gWorkingBmMap[y][x] != 0) {
        if (write == back + kWalkMax) {
            out[0] = MOVE_CMD_END;
            return;
        }
        // Right, left, up, down; the code written is the forward move into this square.
        static const s8 kBack[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
        int value[4], best = 0x100;
        for (int d = 0; d < 4; d++) {
            const int nx = x + kBack[d][0], ny = y + kBack[d][1];
            value[d] = IsOnMap(nx, ny) ? gWorkingBmMap[ny][nx] : 0xFF;
            if (value[d] < best)
                best = value[d];
        }
        int ties[4], count = 0;
        for (int d = 0; d < 4; d++)
            if (value[d] == best)
                ties[count++] = d;
        const int d = ties[count > 1 ? NextRN_N(count) : 0];
        *write++ = (u8)d;
        x += kBack[d][0];
        y += kBack[d][1];
    }
    int steps = (int)(write - back);
    const u8* first = back;
    if (steps > kMoveScriptMaxSteps) {
        first = write - kMoveScriptMaxSteps;   // the moves nearest the start
        steps = kMoveScriptMaxSteps;
    }
    memmove(out, first, steps);
    RevertMovementScript(out, out + steps);
}

void RevertMovementScript(u8* begin, u8* end) {
    for (u8 *a = begin, *b = end - 1; a < b; a++, b--) {
        const u8 t = *a;
        *a = *b;
        *b = t;
    }
    *end = MOVE_CMD_END;
}

static bool StepOf(int command, int* x, int* y) {
    switch (command) {
    case MOVE_CMD_LEFT: --*x; return true;
    case MOVE_CMD_RIGHT: ++*x; return true;
    case MOVE_CMD_DOWN: ++*y; return true;
    case MOVE_CMD_UP: --*y; return true;
    default: return false;
    }
}

void UnitApplyWorkingMovementScript(Unit* unit, int x, int y) {
    constexpr u32 kMineProof = 0x2001808;
    constexpr int kActionTrapped = 30;
    constexpr u8 kHiddenUnit = 0x1, kHiddenMine = 0x2;
    for (u8* it = gWorkingMovementScript; it < gWorkingMovementScript + kMoveScriptSize - 1; it++) {
        gActionData.xMove = (u8)x;
        gActionData.yMove = (u8)y;
        int nx = x, ny = y;
        if (!StepOf(*it, &nx, &ny))
            return;
        const u8 hidden = IsOnMap(nx, ny) ? gBmMapHidden[ny][nx] : 0;
        if ((hidden & kHiddenUnit) && Ostravel_SkillPassBump(unit, &it)) {
            it[0] = MOVE_CMD_BUMP;
            it[1] = MOVE_CMD_END;
            gActionData.unitActionType = kActionTrapped;
            return;
        }
        x = nx;
        y = ny;
        if ((hidden & kHiddenMine) && !(UNIT_ATTRIBUTES(unit) & kMineProof)) {
            it[1] = MOVE_CMD_END;
            gActionData.unitActionType = kActionTrapped;
            gActionData.xMove = gActionData.xOther = (u8)x;
            gActionData.yMove = gActionData.yOther = (u8)y;
            return;
        }
    }
}

// ---- Path arrow ----

static PathArrowProc* Arrow() { return gpPathArrowProc; }

static int PathCostAt(int x, int y) { return TerrainCost(gBmMapTerrain[y][x]); }

void PathArrowDisp_Init(int skip) {
    constexpr u32 kRomArrowTiles = 0x08A03054, kRomArrowPalette = 0x08A0328C;
    constexpr u32 kArrowTilesVram = 0x06015E00;
    constexpr int kSpritePalette3 = 0x200 + 3 * 32;
    Decompress(HlvPtr<const void>(kRomArrowTiles), HlvPtr<void>(kArrowTilesVram));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomArrowPalette), kSpritePalette3, 32);
    gpPathArrowProc = &sPathArrow;
    if (skip)
        return;
    Unit* unit = gActiveUnit;
    PathArrowProc* arrow = Arrow();
    arrow->budget = (u8)(MovementMoveOf(unit) - gActionData.moveCount);
    arrow->lastIndex = 0;
    arrow->x[0] = (u8)unit->xPos;
    arrow->y[0] = (u8)unit->yPos;
    arrow->movementLeft[0] = (s8)arrow->budget;
    SetLastCoords(0xFF, 0xFF);
    UpdatePathArrowWithCursor();
}

// A path holds at most 20 points; a point beyond is not kept.
void AddPointToPathArrowProc(int x, int y) {
    PathArrowProc* arrow = Arrow();
    const int i = arrow->lastIndex + 1;
    if (i >= kPathArrowMaxPoints)
        return;
    arrow->x[i] = (u8)x;
    arrow->y[i] = (u8)y;
    arrow->movementLeft[i] = (s8)(arrow->movementLeft[i - 1] - PathCostAt(x, y));
    arrow->lastIndex = (s8)i;
}

void CutOffPathLength(int count) {
    PathArrowProc* arrow = Arrow();
    if (count - 1 > arrow->lastIndex)
        return;
    arrow->lastIndex = (s8)(count - 1);
    arrow->movementLeft[0] = (s8)arrow->budget;
    for (int i = 1; i <= arrow->lastIndex; i++)
        arrow->movementLeft[i] = (s8)(arrow->movementLeft[i - 1] - PathCostAt(arrow->x[i], arrow->y[i]));
}

int GetPointAlongPath(int x, int y) {
    const PathArrowProc* arrow = Arrow();
    for (int i = 0; i <= arrow->lastIndex; i++)
        if (arrow->x[i] == x && arrow->y[i] == y)
            return i;
    return -1;
}

bool PathContainsNoCycle() {
    const PathArrowProc* arrow = Arrow();
    for (int i = 0; i <= arrow->lastIndex; i++)
        for (int j = i + 1; j <= arrow->lastIndex; j++)
            if (arrow->x[i] == arrow->x[j] && arrow->y[i] == arrow->y[j])
                return false;
    return true;
}

void GetPathFromMovementScript() {
    PathArrowProc* arrow = Arrow();
    int x = arrow->x[arrow->lastIndex], y = arrow->y[arrow->lastIndex];
    for (const u8* it = gWorkingMovementScript; it < gWorkingMovementScript + kMoveScriptSize; it++) {
        if (!StepOf(*it, &x, &y))
            return;
        AddPointToPathArrowProc(x, y);
    }
}

void GetMovementScriptFromPath() {
    const PathArrowProc* arrow = Arrow();
    u8* out = gWorkingMovementScript;
    for (int i = 1; i <= arrow->lastIndex; i++) {
        if (arrow->x[i] < arrow->x[i - 1])
            *out++ = MOVE_CMD_LEFT;
        else if (arrow->x[i] > arrow->x[i - 1])
            *out++ = MOVE_CMD_RIGHT;
        else if (arrow->y[i] > arrow->y[i - 1])
            *out++ = MOVE_CMD_DOWN;
        else
            *out++ = MOVE_CMD_UP;
    }
    *out = MOVE_CMD_END;
}

void GenerateMovementMapForActiveUnit() {
    const PathArrowProc* arrow = Arrow();
    const int i = arrow->lastIndex;
    GenerateMovementMapOnWorkingMap(gActiveUnit, arrow->x[i], arrow->y[i], arrow->movementLeft[i]);
}

void ResetPathArrow() {
    CutOffPathLength(1);
    GenerateMovementMapForActiveUnit();
    GenerateBestMovementScript(gBmSt.cursorX, gBmSt.cursorY, gWorkingMovementScript);
    GetPathFromMovementScript();
}

void UpdatePathArrowWithCursor() {
    PathArrowProc* arrow = Arrow();
    const int cx = gBmSt.cursorX, cy = gBmSt.cursorY;
    if (cx == arrow->lastX && cy == arrow->lastY)
        return;
    SetLastCoords(cx, cy);
    SetWorkingBmMap(gBmMapMovement);
    if (!IsOnMap(cx, cy) || gBmMapMovement[cy][cx] == 0xFF)
        return;
    const int onPath = GetPointAlongPath(cx, cy);
    if (onPath >= 0) {
        CutOffPathLength(onPath + 1);
        return;
    }
    const int last = arrow->lastIndex;
    if (arrow->movementLeft[last] >= PathCostAt(cx, cy) && Distance(arrow->x[last], arrow->y[last], cx, cy) == 1) {
        AddPointToPathArrowProc(cx, cy);
        return;
    }
    if (arrow->movementLeft[last] == 0)
        CutOffPathLength(1);
    SetWorkingBmMap(gBmMapOther);
    GenerateMovementMapForActiveUnit();
    if (gBmMapOther[cy][cx] <= kMovMapReachMax) {
        GenerateBestMovementScript(cx, cy, gWorkingMovementScript);
        GetPathFromMovementScript();
        if (PathContainsNoCycle())
            return;
    }
    ResetPathArrow();
}

int GetDirectionOfPathAfterIndex(int index) {
    const PathArrowProc* arrow = Arrow();
    if (index >= arrow->lastIndex)
        return 0;
    return DirectionBetween(arrow->x[index], arrow->y[index], arrow->x[index + 1], arrow->y[index + 1]);
}

int GetDirectionOfPathBeforeIndex(int index) {
    const PathArrowProc* arrow = Arrow();
    if (index <= 0)
        return 0;
    return DirectionBetween(arrow->x[index], arrow->y[index], arrow->x[index - 1], arrow->y[index - 1]);
}

bool PointInCameraBounds(int x, int y, int width, int height) {
    return x + width > 0 && x < 240 && y + height > 0 && y < 160;
}

void DrawPathArrow() {
    constexpr int kArrowLayer = 11;
    const PathArrowProc* arrow = Arrow();
    for (int i = arrow->lastIndex; i >= 0; i--) {
        const int piece = GetDirectionOfPathAfterIndex(i) * 5 + GetDirectionOfPathBeforeIndex(i);
        const int x = arrow->x[i] * 16 - gBmSt.cameraX, y = arrow->y[i] * 16 - gBmSt.cameraY;
        if (PointInCameraBounds(x, y, 16, 16))
            PutSprite(kArrowLayer, x, y, gObject_16x16, gPathArrowOAMTable[piece]);
        if (PortWide_ReachesSide(x, 16))
            PortWide_PushObj(x, y, gObject_16x16, gPathArrowOAMTable[piece]);
    }
}

void DrawUpdatedPathArrow() {
    UpdatePathArrowWithCursor();
    DrawPathArrow();
}

void SetLastCoords(int x, int y) {
    Arrow()->lastX = (u8)x;
    Arrow()->lastY = (u8)y;
}

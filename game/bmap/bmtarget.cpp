// Target lists: one family of builders over the shared select-target list. Every builder sets
// the subject, clears the range map, runs one scan helper with its predicate, and the
// predicate adds the accepted units or squares. The list's own bound (64 entries) holds for
// every builder: AddTarget keeps a full list as it is.
#include "game/bmap/bmtarget.h"

#include "game/bmap/arena.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/support.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/rng.h"
#include "game/engine/target.h"
#include "game/event/evtrigger.h"
#include <stdlib.h>
#include "port/hlv_globals.h"

// Terrains the lists look for.
constexpr int kTerrainBridge = 20;
constexpr int kTerrainDoor = 30;
constexpr int kTerrainChest = 33;
// The class that trades and rescues with no one.
constexpr int kClassNoTrade = 0x51;
// Units that take no part: dead, not deployed, rescued, absent.
constexpr u32 kStateNotPresent = US_DEAD | US_NOT_DEPLOYED | US_RESCUED | US_BIT16;
// Unlike kStateNotPresent, this mask leaves out US_RESCUED, so a scan that uses it still accepts
// carried units.
constexpr u32 kStateGone = US_DEAD | US_NOT_DEPLOYED | US_BIT16;
constexpr int kBarrierMax = 7;
// Stored as an entry's extra value in the terrain heal list to mark a status cure, where the other
// entries hold an HP amount.
constexpr int kHealStatusEntry = 255;
constexpr int kEggHatchDamage = 5;
constexpr int kStatusEgg = 10;

static bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }
// The bounds test comes first because the map is indexed directly. A zero cell means an empty
// square, and an index that leads to an invalid unit is treated the same way, so predicates never
// receive null.
static Unit* UnitAtSquare(int x, int y) {
    if (!OnMap(x, y) || !gBmMapUnit[y][x]) return nullptr;
    Unit* unit = GetUnit(gBmMapUnit[y][x]);
    return UNIT_IS_VALID(unit) ? unit : nullptr;
}
// Squares off the map read as terrain 0, which lets callers probe a neighbour such as y + 1
// without checking the edge themselves.
static int TerrainAt(int x, int y) { return OnMap(x, y) ? gBmMapTerrain[y][x] : 0; }
static bool IsPetrified(const Unit* unit) {
    return unit->statusIndex == UNIT_STATUS_PETRIFY || unit->statusIndex == UNIT_STATUS_13;
}
static bool IsAsleepOrBerserk(const Unit* unit) {
    return unit->statusIndex == UNIT_STATUS_SLEEP || unit->statusIndex == UNIT_STATUS_BERSERK;
}
// Reads gSubjectUnit, so BeginBuild must have run before any predicate that uses this or SameSide.
static bool Allied(const Unit* unit) { return AreUnitsAllied(gSubjectUnit->index, unit->index); }
static bool SameSide(const Unit* unit) { return IsSameAllegiance(gSubjectUnit->index, unit->index); }
static void AddUnit(Unit* unit, int extra) { AddTarget(unit->xPos, unit->yPos, unit->index, extra); }

// Runs before the scans because predicates receive just a unit or a square and find the acting
// unit through gSubjectUnit. Clearing the range map keeps marks of an earlier build out of this
// one. The target list itself is not reset here; that is left to InitTargets.
static void BeginBuild(Unit* subject) {
    gSubjectUnit = subject;
    BmMapFill(gBmMapRange, 0);
}

// ---- Scan helpers ----
// Rows from the bottom up, each row from the right.
#define FOR_EACH_SQUARE_BOTTOM_UP(x, y)               \
    for (int y = gBmMapSize.y - 1; y >= 0; y--)      \
        for (int x = gBmMapSize.x - 1; x >= 0; x--)

// Does not call InitTargets, so the caller has to prepare the list. On a 15 by 10 map the scan
// starts at (14, 9) and ends at (0, 0), and entries are added in that order.
void ForEachUnitInMovement(TargetUnitFunc fn) {
    FOR_EACH_SQUARE_BOTTOM_UP(x, y) {
        if (!gBmMapMovement[y][x]) continue;
        if (Unit* unit = UnitAtSquare(x, y)) fn(unit);
    }
}

// Any nonzero cell counts as in range. The caller must have marked gBmMapRange and called
// InitTargets beforehand.
void ForEachUnitInRange(TargetUnitFunc fn) {
    FOR_EACH_SQUARE_BOTTOM_UP(x, y) {
        if (!gBmMapRange[y][x]) continue;
        if (Unit* unit = UnitAtSquare(x, y)) fn(unit);
    }
}

void ForEachPosInRange(TargetPosFunc fn) {
    FOR_EACH_SQUARE_BOTTOM_UP(x, y) {
        if (gBmMapRange[y][x]) fn(x, y);
    }
}

// The four neighbours in scan order: below, right, left, above.
static const s8 kAdjacent[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};

// Starts the list itself, so a builder that adds further entries, as MakeTradeTargetList does for
// its passenger, must do so after this call.
void ForEachAdjacentUnit(int x, int y, TargetUnitFunc fn) {
    InitTargets(x, y);
    for (const auto& d : kAdjacent)
        if (Unit* unit = UnitAtSquare(x + d[0], y + d[1])) fn(unit);
}

// Passes on squares inside the map only, which is why the square predicates may index gBmMapUnit
// and gBmMapFog without a bounds test.
void ForEachAdjacentPosition(int x, int y, TargetPosFunc fn) {
    InitTargets(x, y);
    for (const auto& d : kAdjacent)
        if (OnMap(x + d[0], y + d[1])) fn(x + d[0], y + d[1]);
}

// Marks the squares at distances 1 and 2, leaving out the centre, and replaces whatever the range
// map held.
void ForEachPosIn12Range(int x, int y, TargetPosFunc fn) {
    InitTargets(x, y);
    BmMapFill(gBmMapRange, 0);
    MapAddInBoundedRange(x, y, 1, 2);
    ForEachPosInRange(fn);
}

// Takes both centre and reach from gSubjectUnit, so the subject must be set first. The minimum of
// 1 leaves the subject's own square unmarked.
void ForEachUnitInMagBy2Range(TargetUnitFunc fn) {
    int x = gSubjectUnit->xPos, y = gSubjectUnit->yPos;
    InitTargets(x, y);
    BmMapFill(gBmMapRange, 0);
    MapAddInBoundedRange(x, y, 1, GetUnitMagBy2Range(gSubjectUnit));
    ForEachUnitInRange(fn);
}

// The list is started even when the square lies off the map, so that case ends with an empty list
// and not with entries of an earlier one.
void ForEachPosAtSquare(int x, int y, TargetPosFunc fn) {
    InitTargets(x, y);
    if (OnMap(x, y)) fn(x, y);
}

// ---- Weapon and ballista lists ----

void AddUnitToTargetListIfNotAllied(Unit* unit) {
    if (!Allied(unit)) AddUnit(unit, 0);
}

// The ballista's predicate carries the game's name but adds the units that are not allied.
static void AddUnitToTargetListIfAllied(Unit* unit) {
    if (!Allied(unit)) AddUnit(unit, 1);
}

// Adds breakable walls and snags with unit index 0 and the trap's extra value. The first TRAP_NONE
// ends the search, so entries behind a gap in the pool would not be found. One wall trap can cover
// its own square and the one below: a trap at (5, 3) with wall terrain at (5, 3) and (5, 4), both
// in range, gives two entries with the same extra value.
void TryAddTrapsToTargetList() {
    for (int i = 0; i < kTrapPoolCount; i++) {
        const Trap* trap = GetTrap(i);
        if (trap->type == TRAP_NONE) break;
        if (trap->type != TRAP_OBSTACLE) continue;
        int x = trap->xPos, y = trap->yPos;
        auto marked = [](int mx, int my) { return OnMap(mx, my) && gBmMapRange[my][mx] != 0; };
        if (TerrainAt(x, y) == kWallTerrain && marked(x, y)) AddTarget(x, y, 0, trap->extra);
        if (TerrainAt(x, y + 1) == kWallTerrain && marked(x, y + 1)) AddTarget(x, y + 1, 0, trap->extra);
        if (TerrainAt(x, y) == kSnagTerrain && marked(x, y)) AddTarget(x, y, 0, trap->extra);
    }
}

// The ring of an item's reach around the unit; a maximum of 0 is the unit's power / 2 reach.
static void MarkItemRing(Unit* unit, int item) {
    // With a minimum of 1, a maximum of 0 and a unit reach of 7, the marked ring runs from
    // distance 1 to 7.
    int max = GetItemMaxRange(item);
    if (max == 0) max = GetUnitMagBy2Range(unit);
    MapAddInBoundedRange(unit->xPos, unit->yPos, GetItemMinRange(item), max);
}

// The ring must be marked before either scan, since both the unit scan and the trap scan read
// gBmMapRange. Obstacles follow the units in the list.
void MakeTargetListForWeapon(Unit* unit, int item) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    MarkItemRing(unit, item);
    ForEachUnitInRange(AddUnitToTargetListIfNotAllied);
    TryAddTrapsToTargetList();
}

void FillBallistaRangeMaybe(Unit* unit) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    int item = GetBallistaItemAt(unit->xPos, unit->yPos);
    // The list has already been started, so a square without a ballista item leaves it empty.
    if (!item) return;
    MarkItemRing(unit, item);
    ForEachUnitInRange(AddUnitToTargetListIfAllied);
    TryAddTrapsToTargetList();
}

// ---- Adjacent unit lists ----

static bool HasItem(const Unit* unit) { return unit->items[0] != 0; }
static bool IsSupplier(const Unit* unit) { return UNIT_ATTRIBUTES(unit) & CA_SUPPLY; }

// The carried unit of a trade partner, listed at the carrier's square.
static void TryAddRescuedTradeTarget(const Unit* carrier, int x, int y) {
    if (!(carrier->state & US_RESCUING)) return;
    Unit* rescued = GetUnit(carrier->rescue);
    if (!UNIT_IS_VALID(rescued) || UNIT_FACTION(rescued) != FACTION_BLUE) return;
    // The entry pairs the carrier's square with the passenger's index, so carrier and passenger
    // can be two entries on one square. Code that reads the list has to tell them apart by unit
    // index, not by position.
    if (HasItem(rescued) || HasItem(gSubjectUnit)) AddTarget(x, y, rescued->index, 0);
}

static void TryAddTradeTarget(Unit* unit) {
    if (!SameSide(unit)) return;
    if (UNIT_CLASS_ID(gSubjectUnit) == kClassNoTrade || UNIT_CLASS_ID(unit) == kClassNoTrade) return;
    if (unit->statusIndex == UNIT_STATUS_BERSERK || IsSupplier(unit)) return;
    // One item on either side is enough for a trade; two empty inventories have nothing to
    // exchange. The passenger is tried regardless of this result, so a carrier without items can
    // still lead to an entry for the unit it carries.
    if (HasItem(gSubjectUnit) || HasItem(unit)) AddUnit(unit, 0);
    TryAddRescuedTradeTarget(unit, unit->xPos, unit->yPos);
}

void MakeTradeTargetList(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddTradeTarget);
    if (!(unit->state & US_RESCUING)) return;
    // The subject's own passenger trades at the subject's square.
    Unit* rescued = GetUnit(unit->rescue);
    // Repeats the neighbour rules for the passenger, since it never passes through
    // TryAddTradeTarget.
    if (!UNIT_IS_VALID(rescued) || IsSupplier(rescued)) return;
    if (UNIT_FACTION(rescued) != UNIT_FACTION(unit) || UNIT_CLASS_ID(rescued) == kClassNoTrade) return;
    if (UNIT_CLASS_ID(unit) == kClassNoTrade || rescued->statusIndex == UNIT_STATUS_BERSERK) return;
    if (HasItem(unit) || HasItem(rescued)) AddTarget(unit->xPos, unit->yPos, rescued->index, 0);
}

static void TryAddRescueTarget(Unit* unit) {
    if (!Allied(unit)) return;
    if (UNIT_CLASS_ID(gSubjectUnit) == kClassNoTrade || UNIT_CLASS_ID(unit) == kClassNoTrade) return;
    if (unit->statusIndex == UNIT_STATUS_BERSERK) return;
    // A unit that is carrying or being carried cannot be picked up, which keeps rescues from
    // nesting.
    if (unit->state & (US_RESCUING | US_RESCUED)) return;
    if (CanUnitRescue(gSubjectUnit, unit)) AddUnit(unit, 0);
}

void MakeRescueTargetList(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddRescueTarget);
}

static void TryAddTakeTarget(Unit* unit) {
    if (!SameSide(unit) || !(unit->state & US_RESCUING) || IsSupplier(unit)) return;
    Unit* carried = GetUnit(unit->rescue);
    // The capacity test pairs the subject with the passenger, not with the carrier, because the
    // passenger is who would change hands. The entry still names the carrier.
    if (UNIT_IS_VALID(carried) && CanUnitRescue(gSubjectUnit, carried)) AddUnit(unit, 0);
}

void MakeTakeTargetList(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddTakeTarget);
}

static void TryAddGiveTarget(Unit* unit) {
    if (!SameSide(unit) || (unit->state & US_RESCUING) || IsAsleepOrBerserk(unit) || IsSupplier(unit)) return;
    Unit* carried = GetUnit(gSubjectUnit->rescue);
    // The mirror of the take test: here the neighbour must be able to carry the subject's
    // passenger. Neighbours already carrying someone were turned away above.
    if (UNIT_IS_VALID(carried) && CanUnitRescue(unit, carried)) AddUnit(unit, 0);
}

void MakeGiveTargetList(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddGiveTarget);
}

static void TryAddTalkTarget(Unit* unit) {
    if (IsAsleepOrBerserk(unit)) return;
    // The subject is passed first and the neighbour second. The neighbour's character id is kept
    // as the extra value.
    if (CheckForCharacterEvents(UNIT_CHAR_ID(gSubjectUnit), UNIT_CHAR_ID(unit))) AddUnit(unit, UNIT_CHAR_ID(unit));
}

void MakeTalkTargetList(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddTalkTarget);
}

// Walks the unit's supporter list and not the map, so entries follow supporter order. The extra
// value is the supporter's number n, the same number CanUnitSupportNow takes.
void MakeTargetListForSupport(Unit* unit) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    int count = GetUnitSupporterCount(unit);
    for (int n = 0; n < count; n++) {
        Unit* other = GetUnitSupporterUnit(unit, n);
        if (!UNIT_IS_VALID(other)) continue;
        // Distance is counted in steps, so diagonal neighbours fail: (4, 5) and (5, 6) are 2
        // apart.
        int distance = abs(other->xPos - unit->xPos) + abs(other->yPos - unit->yPos);
        if (distance != 1 || !CanUnitSupportNow(unit, n)) continue;
        if ((other->state & kStateNotPresent) || IsAsleepOrBerserk(other)) continue;
        AddUnit(other, n);
    }
}

static void TryAddRefreshTarget(Unit* unit) {
    // US_UNSELECTABLE is required here, so a unit that can still be selected is not offered.
    // Petrified units are left out even if they carry the flag.
    if (SameSide(unit) && (unit->state & US_UNSELECTABLE) && !IsPetrified(unit)) AddUnit(unit, 0);
}

void MakeTargetListForRefresh(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddRefreshTarget);
}

static void TryAddStealTarget(Unit* unit) {
    if (UNIT_FACTION(unit) != FACTION_RED) return;
    // Equal speed is enough: a subject with speed 12 can target a foe with 12 but not one with 13.
    if (GetUnitSpeed(unit) > GetUnitSpeed(gSubjectUnit)) return;
    // Stops at the first empty slot, and returns at the first stealable item so that a foe is
    // listed once however many it holds.
    for (int i = 0; i < 5 && unit->items[i]; i++) {
        if (IsItemStealable(unit->items[i])) {
            AddUnit(unit, 0);
            return;
        }
    }
}

void MakeTargetListForSteal(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddStealTarget);
}

// ---- Staff lists ----

static void TryAddHealTarget(Unit* unit) {
    if (!Allied(unit) || (unit->state & US_RESCUED)) return;
    if (GetUnitCurrentHp(unit) < GetUnitMaxHp(unit)) AddUnit(unit, 0);
}

void MakeTargetListForAdjacentHeal(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddHealTarget);
}

void MakeTargetListForRangedHeal(Unit* unit) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    // The reach comes from the unit and not from the staff item. The range map was cleared by
    // BeginBuild, so these marks are the only ones the scan sees.
    MapAddInRange(unit->xPos, unit->yPos, GetUnitMagBy2Range(unit), 1);
    ForEachUnitInRange(TryAddHealTarget);
}

static void TryAddNightmareTarget(Unit* unit) {
    if (!Allied(unit) && unit->statusIndex == UNIT_STATUS_NONE) AddUnit(unit, 0);
}

void MakeTargetListForNightmare(Unit* unit) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    MapAddInBoundedRange(unit->xPos, unit->yPos, 1, 3);
    ForEachUnitInRange(TryAddNightmareTarget);
}

static void TryAddRestoreTarget(Unit* unit) {
    if (Allied(unit) && !(unit->state & US_RESCUED) && unit->statusIndex != UNIT_STATUS_NONE) AddUnit(unit, 0);
}

void MakeTargetListForRestore(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddRestoreTarget);
}

static void TryAddBarrierTarget(Unit* unit) {
    // A unit whose barrier has partly run down qualifies again, while one at the full 7 is refused
    // because nothing would be gained.
    if (Allied(unit) && !(unit->state & US_RESCUED) && unit->barrierDuration < kBarrierMax) AddUnit(unit, 0);
}

void MakeTargetListForBarrier(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddBarrierTarget);
}

static void TryAddAlliedTarget(Unit* unit) {
    if (Allied(unit)) AddUnit(unit, 0);
}

void MakeTargetListForRescueStaff(Unit* unit) {
    BeginBuild(unit);
    ForEachUnitInMagBy2Range(TryAddAlliedTarget);
}

// An offensive status staff takes a foe without a status, or one it would renew.
static int sStatusStaffKind;
static void TryAddStatusStaffTarget(Unit* unit) {
    if (Allied(unit)) return;
    if (unit->statusIndex == UNIT_STATUS_NONE || unit->statusIndex == sStatusStaffKind) AddUnit(unit, 0);
}

static void MakeStatusStaffList(Unit* unit, int kind) {
    BeginBuild(unit);
    // The predicate's signature has no room for the staff's status, so it travels through this
    // static and must be set before the scan starts.
    sStatusStaffKind = kind;
    ForEachUnitInMagBy2Range(TryAddStatusStaffTarget);
}

void MakeTargetListForSilence(Unit* unit) { MakeStatusStaffList(unit, UNIT_STATUS_SILENCED); }
void MakeTargetListForSleep(Unit* unit) { MakeStatusStaffList(unit, UNIT_STATUS_SLEEP); }
void MakeTargetListForBerserk(Unit* unit) { MakeStatusStaffList(unit, UNIT_STATUS_BERSERK); }

void MakeTargetListForWarp(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddAlliedTarget);
}

static void TryAddHammerneTarget(Unit* unit) {
    if (!SameSide(unit)) return;
    // Unlike the steal check, this looks at all five slots and skips empty ones. The return keeps
    // a unit with several repairable items to one entry.
    for (int i = 0; i < 5; i++) {
        if (unit->items[i] && IsItemHammernable(unit->items[i])) {
            AddUnit(unit, 0);
            return;
        }
    }
}

void MakeTargetListForHammerne(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddHammerneTarget);
}

// Ignores distance: it walks the units of the faction in gPlaySt, not that of the subject. With
// kStateGone as the filter, carried units are included. The user is excluded, and a unit that is
// both hurt and afflicted gets one entry.
void MakeTargetListForLatona(Unit* unit) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    int faction = gPlaySt.faction;
    FOR_EACH_USED_UNIT(other, faction + 1, faction + 0x3F) {
        if ((other->state & kStateGone) || other == unit) continue;
        if (GetUnitCurrentHp(other) < GetUnitMaxHp(other) || other->statusIndex != UNIT_STATUS_NONE) AddUnit(other, 0);
    }
}

static void TryAddDanceRingTarget(Unit* unit) {
    if (UNIT_FACTION(unit) == FACTION_BLUE && unit->statusIndex == UNIT_STATUS_NONE) AddUnit(unit, 0);
}

void MakeTargetListForDanceRing(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentUnit(unit->xPos, unit->yPos, TryAddDanceRingTarget);
}

// ---- Square lists ----

static void TryAddDropSquare(int x, int y) {
    if (gBmMapUnit[y][x]) return;
    Unit* rescued = GetUnit(gSubjectUnit->rescue);
    // The passenger's ability to cross the terrain decides, not the carrier's, so a carrier may
    // stand beside squares where its passenger cannot be set down.
    if (UNIT_IS_VALID(rescued) && CanUnitCrossTerrain(rescued, TerrainAt(x, y))) AddTarget(x, y, 0, 0);
}

void MakeDropTargetList(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentPosition(unit->xPos, unit->yPos, TryAddDropSquare);
}

static bool IsSummonSquare(int x, int y) {
    if (gBmMapUnit[y][x]) return false;
    // Fog matters only in chapters with a vision range. There a fog value of 0 rules the square
    // out, so the player cannot choose a square out of sight.
    if (gPlaySt.chapterVisionRange && !gBmMapFog[y][x]) return false;
    return CanUnitCrossTerrain(gSubjectUnit, TerrainAt(x, y));
}

static void TryAddSummonSquare(int x, int y) {
    if (IsSummonSquare(x, y)) AddTarget(x, y, 0, 0);
}

void MakeTargetListForSummon(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentPosition(unit->xPos, unit->yPos, TryAddSummonSquare);
}

// The four directional lists test a single square this far away in a straight line; y grows
// downward, so south adds and north subtracts. For a unit at (3, 5), west gives x = -1, which is
// off the map and leaves the list empty.
constexpr int kSummonReach = 4;
void MakeTargetListForSummonSouth(Unit* unit) {
    BeginBuild(unit);
    ForEachPosAtSquare(unit->xPos, unit->yPos + kSummonReach, TryAddSummonSquare);
}
void MakeTargetListForSummonWest(Unit* unit) {
    BeginBuild(unit);
    ForEachPosAtSquare(unit->xPos - kSummonReach, unit->yPos, TryAddSummonSquare);
}
void MakeTargetListForSummonEast(Unit* unit) {
    BeginBuild(unit);
    ForEachPosAtSquare(unit->xPos + kSummonReach, unit->yPos, TryAddSummonSquare);
}
void MakeTargetListForSummonNorth(Unit* unit) {
    BeginBuild(unit);
    ForEachPosAtSquare(unit->xPos, unit->yPos - kSummonReach, TryAddSummonSquare);
}

static void TryAddMineSquare(int x, int y) {
    if (!IsSummonSquare(x, y)) return;
    const Trap* trap = GetTrapAt(x, y);
    // A torchlight on the square does not stand in the way of a mine, but any other trap found
    // there does.
    if (!trap || trap->type == TRAP_TORCHLIGHT) AddTarget(x, y, 0, 0);
}

void MakeTargetListForMine(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentPosition(unit->xPos, unit->yPos, TryAddMineSquare);
}

static void TryAddLightRuneSquare(int x, int y) {
    // Stricter than the mine rule: any trap at all blocks the square. Fog is not consulted.
    if (gBmMapUnit[y][x] || GetTrapAt(x, y)) return;
    // Uses the flier cost table in place of the subject's own movement, so squares the user could
    // not walk on can qualify. A cost of zero or less marks terrain that even fliers cannot enter.
    if (TerrainTable_MovCost_FlyNormal[TerrainAt(x, y)] > 0) AddTarget(x, y, 0, 0);
}

void MakeTargetListForLightRune(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentPosition(unit->xPos, unit->yPos, TryAddLightRuneSquare);
}

static int sDoorTerrain;
static void TryAddClosedDoorSquare(int x, int y) {
    // The terrain goes into the slot that otherwise holds a unit index, so code reading this list
    // must not look it up as a unit.
    if (TerrainAt(x, y) == sDoorTerrain && IsThereClosedDoorAt(x, y)) AddTarget(x, y, sDoorTerrain, 0);
}

void MakeTargetListForDoorAndBridges(Unit* unit, int terrain) {
    BeginBuild(unit);
    InitTargets(unit->xPos, unit->yPos);
    // Returning after InitTargets makes an unsupported terrain yield an empty list.
    if (terrain != kTerrainBridge && terrain != kTerrainDoor) return;
    sDoorTerrain = terrain;
    ForEachAdjacentPosition(unit->xPos, unit->yPos, TryAddClosedDoorSquare);
}

void MakeTargetListForUnlock(Unit* unit) {
    BeginBuild(unit);
    sDoorTerrain = kTerrainDoor;
    // Reaches two squares, while the door and bridge list above covers adjacent squares only.
    ForEachPosIn12Range(unit->xPos, unit->yPos, TryAddClosedDoorSquare);
}

static void TryAddPickSquare(int x, int y) {
    int terrain = TerrainAt(x, y);
    // Goes by terrain alone, without the IsThereClosedDoorAt test the other door lists apply.
    if (terrain == kTerrainBridge || terrain == kTerrainDoor) AddTarget(x, y, terrain, 0);
}

void MakeTargetListForPick(Unit* unit) {
    BeginBuild(unit);
    ForEachAdjacentPosition(unit->xPos, unit->yPos, TryAddPickSquare);
    // Chests are opened from the square they are on, so the unit's own square is checked. This has
    // to follow the adjacent scan, which starts the list.
    if (TerrainAt(unit->xPos, unit->yPos) == kTerrainChest) AddTarget(unit->xPos, unit->yPos, kTerrainChest, 0);
}

// ---- Phase lists ----

#define FOR_EACH_PHASE_UNIT(unit, faction)                        \
    FOR_EACH_USED_UNIT(unit, (faction) + 1, (faction) + 0x3F)     \
        if (!((unit)->state & kStateNotPresent))

// The phase lists have no acting unit: they leave gSubjectUnit and the range map alone and start
// the list at (0, 0). Their predicates are written inline for that reason.
void MakeTerrainHealTargetList(int faction) {
    InitTargets(0, 0);
    FOR_EACH_PHASE_UNIT(unit, faction) {
        int terrain = TerrainAt(unit->xPos, unit->yPos);
        int heal = GetTerrainHealAmount(terrain) + Ostravel_SkillRenewal(unit);
        // The heal is a percentage of maximum HP, rounded down: 20 percent of 34 HP gives 6. It is
        // not capped at the HP actually missing.
        if (heal && GetUnitCurrentHp(unit) < GetUnitMaxHp(unit))
            AddUnit(unit, heal * GetUnitMaxHp(unit) / 100);
        // Independent of the HP check, so a hurt and afflicted unit gets two entries, the HP
        // amount first and the cure second.
        if (GetTerrainHealsStatus(terrain) && unit->statusIndex != UNIT_STATUS_NONE) {
            // Changes the unit while the list is being built, so building this list is not free of
            // side effects. The change is made before the entry is added.
            if (unit->statusIndex == UNIT_STATUS_13) unit->statusIndex = UNIT_STATUS_PETRIFY;
            AddUnit(unit, kHealStatusEntry);
        }
    }
}

void MakePoisonDamageTargetList(int faction) {
    InitTargets(0, 0);
    FOR_EACH_PHASE_UNIT(unit, faction) {
        // The damage is rolled here and stored in the entry, so building the list again would roll
        // new values.
        if (unit->statusIndex == UNIT_STATUS_POISON) AddUnit(unit, NextRN_N(3) + 1);
    }
}

// Building the list also advances the egg timers, so it must run once per phase. With delay 3 and
// interval 2, the first two calls lower the delay to 1, the third adds an entry, and the fifth
// adds the next.
void MakeGorgonEggHatchTargetList(int faction) {
    InitTargets(0, 0);
    FOR_EACH_PHASE_UNIT(unit, faction) {
        if (unit->statusIndex != kStatusEgg) continue;
        Trap* trap = GetTypedTrapAt(unit->xPos, unit->yPos, TRAP_GORGON_EGG);
        if (!trap) continue;
        if (trap->data[TRAP_DELAY] > 1) {
            trap->data[TRAP_DELAY]--;
            // Preloading the counter with the interval makes the first entry come as soon as the
            // delay ends: the increment below takes it past the interval at once, without waiting
            // for another full interval.
            trap->data[TRAP_COUNTER] = trap->data[TRAP_INTERVAL];
            continue;
        }
        trap->data[TRAP_DELAY] = 0;
        trap->data[TRAP_COUNTER]++;
        if (trap->data[TRAP_COUNTER] >= trap->data[TRAP_INTERVAL]) {
            trap->data[TRAP_COUNTER] = 0;
            AddUnit(unit, kEggHatchDamage);
        }
    }
}

// The computer player's spatial answers: danger map, healing retreat and escape, movement
// targets and the floods behind them.
#include "game/ai/aimove.h"
#include <climits>
#include <cstdlib>
#include "game/ai/aicombat.h"
#include "game/ai/aidecide.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_skills.h"

// ---- Program data ----

const u8 sTerrainList_Fort[] = {0x0A, 0};
const u8 gTerrainList_LootableVillages[] = {0x03, 0x24, 0x37, 0};
// Both village lists end at the first 0, so terrain 0 can never be listed. This one adds the chest
// terrain, and AiFindPillageLocation uses it only when the unit holds something that opens a
// chest.
const u8 gTerrainList_LootableVillagesAndChests[] = {0x03, 0x24, 0x37, 0x21, 0};
const u8 TerrainList_AiDoor[] = {0x1E, 0};
const u8 TerrainList_AiChest[] = {0x21, 0};

namespace {

constexpr int kTerrainVillageA = 0x03, kTerrainVillageB = 0x24, kTerrainVillageC = 0x37;
constexpr int kTerrainChest = 0x21, kTerrainDoor = 0x1E;
constexpr int kTerrainSnagWallA = 0x1B, kTerrainSnagWallB = 0x33;
constexpr int kItemVulnerary = 108, kItemElixir = 109, kItemChestKey = 105, kItemLockpick = 107;
constexpr u32 kUnitAttrNoHealRetreat = 0x2000;
// Bit 13 of ai3And4. It is tested directly on units other than the active one, because
// AI_FLAG_STAY describes the current unit only. The attribute mask above has the same value but
// belongs to a different word.
constexpr u16 kAiConfigNoMove = 0x2000;
constexpr int kLastUnitIndex = 0xBF;   // units 1-191
// Being rescued or not deployed is not part of this mask; a search that must leave those units out
// adds the bits itself.
constexpr u32 kUnitGone = US_HIDDEN | US_DEAD | US_BIT16;

bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }

// A square the unit may end on: nobody there, or the unit itself.
bool FreeFor(int x, int y, const Unit* unit) {
    const int there = gBmMapUnit[y][x];
    return there == 0 || there == unit->index;
}

bool InTerrainList(int terrain, const u8* list) {
    for (; *list; list++)
        if (*list == terrain) return true;
    return false;
}

// Every map square, rows from the bottom up and columns from right to left: the order in
// which every search here meets its ties.
template <typename Visit>
void ScanMap(Visit visit) {
    // The comparison in a visitor decides its ties: with <= the last square met wins, with < the
    // first one does. Of two equal squares (3,2) and (5,7), (5,7) is met first, so <= keeps (3,2)
    // and < keeps (5,7). The scan cannot be stopped early; a visitor can only ignore the remaining
    // squares.
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) visit(x, y);
}

// Cost table and target grid are shared working state that GenerateMovementMap picks up, so both
// are set before it runs. Callers pass the moving unit's index as blockingUnit, or 0.
void FloodInto(u8** grid, const s8* costs, int x, int y, int limit, int blockingUnit) {
    SetWorkingMoveCosts(costs);
    SetWorkingBmMap(grid);
    GenerateMovementMap(x, y, limit, blockingUnit);
}

// The unit's costs with the impassable ones (cost <= 0) made 1.
void SetPassableWallCosts(const s8* costs) {
    // The working table has to be loaded before it is edited. The loop starts at 1, so terrain 0
    // keeps its own cost. Costs that are already positive are left alone, so rough ground still
    // counts for more than an opened wall.
    SetWorkingMoveCosts(costs);
    s8* working = GetWorkingMoveCosts();
    for (int t = 1; t < kTerrainCount; t++)
        if (working[t] <= 0) working[t] = 1;
}

}   // namespace

int AiGetUnitMoveSum(Unit* unit) { return unit->pClassData->baseMov + unit->movBonus + Ostravel_SkillMov(unit); }

// ---- Per-phase bookkeeping ----

static int FactionTableSize(int faction) {
    // The top two bits of the faction pick the entry: 0x00 gives 62, 0x40 gives 20 and 0x80 gives
    // 50. 0xC0 shifts to 3 and gives 0, which makes a caller's loop run zero times.
    static const u8 kSizes[3] = {62, 20, 50};
    return (faction >> 6) < 3 ? kSizes[faction >> 6] : 0;
}

// The threshold row of the unit; rows past the five the table holds read the next table's
// bytes on the handheld, so they use row 0.
static const AiHealThreshold* HealThresholdRow(Unit* unit) {
    int row = unit->ai3And4 & 7;
    if (row >= kAiHealThresholdRows) {
        static bool sLogged;
        if (!sLogged) {
            sLogged = true;
            PortLog("[ai] healing-threshold row %d is past the table's %d rows: row 0 is used\n", row,
                    kAiHealThresholdRows);
        }
        row = 0;
    }
    return HlvPtr<const AiHealThreshold>(kRomAiHealingThresholdTable) + row;
}

// Two thresholds keep a unit from switching back and forth. Were the row start 30 and stop 80, a
// unit at 10 of 40 HP (25%) would begin seeking, still seek at 30 of 40 (75%), and stop at 32 of
// 40 (80%). The state lives in AI_UNIT_SEEKING_HEAL, so calling this can change the unit. A maxHP
// of 0 counts as 100%.
int AiUpdateGetUnitIsHealing(Unit* unit) {
    const AiHealThreshold* row = HealThresholdRow(unit);
    const int hp = unit->maxHP > 0 ? unit->curHP * 100 / unit->maxHP : 100;
    if (unit->unk0A & AI_UNIT_SEEKING_HEAL) {
        if (hp < row->stopPercent) return 1;
        unit->unk0A &= ~AI_UNIT_SEEKING_HEAL;
        return 0;
    }
    if (hp < row->startPercent) {
        unit->unk0A |= AI_UNIT_SEEKING_HEAL;
        return 1;
    }
    return 0;
}

// The returned answer is dropped; the calls are made for the flag they set or clear. Indices
// follow the faction value, so faction 0x80 covers units 129 to 178.
void UpdateAllPhaseHealingAIStatus() {
    const int faction = gPlaySt.faction;
    const int size = FactionTableSize(faction);
    for (int i = faction + 1; i <= faction + size; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit)) AiUpdateGetUnitIsHealing(unit);
    }
}

void SetupUnitInventoryAIFlags() {
    // The survey covers units 1 to 63 and starts the largest move again from 0. The AI_THREAT_*
    // bits are only ever added here, so bits already in unk0A stay set.
    gAiState.bestBlueMov = 0;
    for (int i = 1; i < 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & kUnitGone)) continue;
        const int move = AiGetUnitMoveSum(unit);
        if (move > gAiState.bestBlueMov) gAiState.bestBlueMov = (u8)move;
        // The loop ends at the first empty slot, so an item behind a gap would not be seen. The
        // other inventory loops here rely on the same packing.
        for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
            const int item = unit->items[slot];
            // An item the unit can neither wield nor use as a staff adds no threat bit, however
            // strong it is.
            if (!CanUnitUseWeapon(unit, item) && !CanUnitUseStaff(unit, item)) continue;
            const u32 attributes = GetItemAttributes(item);
            if (attributes & IA_MAGIC) unit->unk0A |= AI_THREAT_MAGIC;
            if (attributes & IA_STAFF) {
                // Three staves have a bit of their own and every other staff shares
                // AI_THREAT_STAFF. Because the range test is the else branch, a staff with a long
                // reach does not mark its holder as ranged.
                switch (GetItemIndex(item)) {
                case 82: unit->unk0A |= AI_THREAT_SLEEP; break;
                case 83: unit->unk0A |= AI_THREAT_BERSERK; break;
                case 81: unit->unk0A |= AI_THREAT_SILENCE; break;
                default: unit->unk0A |= AI_THREAT_STAFF; break;
                }
            } else if (GetItemMaxRange(item) > 1) {
                unit->unk0A |= AI_THREAT_RANGED;
            }
            // This test stands outside the staff branch, so one item can set AI_THREAT_HEALER on
            // top of the bit it got above.
            const int effect = GetItemUseEffect(item);
            if ((effect >= 1 && effect <= 5) || effect == 33 || effect == 34) unit->unk0A |= AI_THREAT_HEALER;
        }
        // Allies within 8 squares (on the unit grid, so carried and hidden units do not count).
        int allies = 0;
        for (int dy = -8; dy <= 8; dy++) {
            // The span narrows as dy grows, which makes a diamond of |dx| + |dy| <= 8: one square
            // at dy = -8, seventeen at dy = 0. Without the centre that is 144 squares, so the
            // count fits the u8 it is stored in.
            const int span = 8 - abs(dy);
            for (int dx = -span; dx <= span; dx++) {
                const int x = unit->xPos + dx, y = unit->yPos + dy;
                if ((dx == 0 && dy == 0) || !InMap(x, y)) continue;
                const int there = gBmMapUnit[y][x];
                if (there && AreUnitsAllied(unit->index, there)) allies++;
            }
        }
        unit->unk46 = (u8)allies;
    }
}

// ---- Decision step 1 ----

void DecideHealOrEscape() {
    // A berserk unit skips healing and escape altogether. For the others the order matters: an
    // item of its own comes first, then the escape if the unit is marked for it, then the walk to
    // a heal point. When none of these succeeds no decision is written, and the later steps get
    // their turn.
    if (gAiState.flags & AI_FLAG_BERSERKED) return;
    Unit* unit = gActiveUnit;
    if (AiUpdateGetUnitIsHealing(unit)) {
        if (AiTryHealSelf()) return;
        if ((unit->unk0A & AI_UNIT_ESCAPING) && AiTryMoveTowardsEscape()) {
            AiTryDanceOrStealAfterMove();
            return;
        }
        AiPoint point;
        // Tolerance 0 admits only squares whose danger value is 0, so a heal point can be found
        // and the walk still be refused. The follow-up action is tried only once a destination
        // stands.
        if (AiTryGetNearestHealPoint(&point) && AiTryMoveTowards(point.x, point.y, AI_ACTION_NONE, 0, 1))
            AiTryActionAfterMove();
        return;
    }
    if ((unit->unk0A & AI_UNIT_ESCAPING) && AiTryMoveTowardsEscape()) AiTryDanceOrStealAfterMove();
}

int AiTryHealSelf() {
    // HP is not checked here; DecideHealOrEscape has already compared it with the thresholds. The
    // first vulnerary or elixir in slot order is used.
    Unit* unit = gActiveUnit;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        const int id = GetItemIndex(unit->items[slot]);
        if (id != kItemVulnerary && id != kItemElixir) continue;
        // A unit that may not move uses the item where it stands, without looking at the danger
        // there. The search below would otherwise be free to send a unit with the no-move bit
        // elsewhere.
        if ((gAiState.flags & AI_FLAG_STAY) || (unit->ai3And4 & kAiConfigNoMove)) {
            AiSetDecision(unit->xPos, unit->yPos, AI_ACTION_USEITEM, 0, slot, 0, 0);
            return 1;
        }
        AiPoint safe;
        if (AiFindSafestReachableLocation(unit, &safe)) {
            AiSetDecision(safe.x, safe.y, AI_ACTION_USEITEM, 0, slot, 0, 0);
            return 1;
        }
    }
    return 0;
}

int AiTryGetNearestHealPoint(AiPoint* out) {
    Unit* unit = gActiveUnit;
    // Returns 0 without touching the grids for units that hold their place or whose attributes
    // rule out the retreat. Otherwise the movement grid is flooded to the extended limit, so a
    // heal point may lie several turns away.
    if ((unit->ai3And4 & kAiConfigNoMove) || (UNIT_ATTRIBUTES(unit) & kUnitAttrNoHealRetreat)) return 0;
    GenerateUnitMovementMapExt(unit, kMovMapExtendedLimit);
    int bestEnemies = 10000, bestCost = 255;
    bool found = false;
    ScanMap([&](int x, int y) {
        const int cost = gBmMapMovement[y][x];
        if (cost > kMovMapReachMax) return;
        const int there = gBmMapUnit[y][x];
        Unit* other = there ? GetUnit(there) : nullptr;
        const bool allied = other && AreUnitsAllied(unit->index, there);
        const bool healer = allied && (other->unk0A & AI_UNIT_HEALER);
        bool candidate = healer;
        // A fort counts when it is empty or held by an ally that is able to move off it. A healer
        // counts on any terrain. A fort held by an enemy, or by an ally with the no-move bit, is
        // no candidate.
        if (InTerrainList(gBmMapTerrain[y][x], sTerrainList_Fort))
            candidate = candidate || !there || (allied && !(other->ai3And4 & kAiConfigNoMove));
        if (!candidate) return;
        const int enemies = AiCountNearbyEnemyUnits(x, y);
        // A new square must be no worse in both values; fewer enemies do not make up for a longer
        // way. After a square with 2 enemies at cost 9, one with 1 enemy at cost 12 is refused,
        // while 1 enemy at cost 9 replaces it.
        if (enemies <= bestEnemies && cost <= bestCost) {
            bestEnemies = enemies;
            bestCost = cost;
            out->x = (s16)x;
            out->y = (s16)y;
            found = true;
        }
    });
    if (!found) return 0;
    // If another unit stands on the chosen square, that unit is flagged, so a successful search
    // changes a unit other than the active one.
    const int there = gBmMapUnit[out->y][out->x];
    if (there && there != unit->index) GetUnit(there)->unk0A |= AI_UNIT_HEAL_POINT_TAKEN;
    return 1;
}

// The escape points of the phase's faction in this chapter, null when none.
static const AiEscapePoint* EscapePointList() {
    u32 table;
    switch (gPlaySt.faction) {
    case FACTION_RED: table = kRomRedAiEscapePoints; break;
    case FACTION_GREEN: table = kRomGreenAiEscapePoints; break;
    default: return nullptr;
    }
    // The cast turns values from 128 up negative, 200 becoming -56, and the range test then
    // rejects them together with chapters past the table.
    const int chapter = (s8)gPlaySt.chapterIndex;
    // The two tables are 65 entries apart: a chapter past them would read the next table.
    if (chapter < 0 || chapter >= kAiEscapeTableEntries) {
        static bool sLogged;
        if (!sLogged) {
            sLogged = true;
            PortLog("[ai] chapter %d has no escape points (the tables hold %d chapters)\n", chapter,
                    kAiEscapeTableEntries);
        }
        return nullptr;
    }
    // A zero entry stands for a chapter without a list and must not be turned into a pointer that
    // would be walked.
    const u32 list = HlvPtr<const u32>(table)[chapter];
    return list ? HlvPtr<const AiEscapePoint>(list) : nullptr;
}

int AiTryMoveTowardsEscape() {
    // Picks the exit of least path cost and walks towards it. When the exit lies within this
    // turn's move, the decision becomes an escape; otherwise it is an ordinary move. Returns 0
    // when the faction has no list for the chapter or no exit can be reached.
    Unit* unit = gActiveUnit;
    Ostravel_FixAiEscapeMark();
    GenerateUnitMovementMapExt(unit, kMovMapExtendedLimit);
    const AiEscapePoint* list = EscapePointList();
    if (!list) return 0;
    const AiEscapePoint* exit = nullptr;
    int bestCost = kMovMapReachMax + 1;
    // The list ends at an x of 0xFF. The bounds test has to come before the grid is indexed, and
    // the strict comparison keeps the earlier of two equally distant exits.
    for (const AiEscapePoint* p = list; p->x != 0xFF; p++) {
        if (!InMap(p->x, p->y)) continue;
        const int cost = gBmMapMovement[p->y][p->x];
        if (cost < bestCost) {
            bestCost = cost;
            exit = p;
        }
    }
    if (!exit) return 0;
    const int ex = exit->x, ey = exit->y, direction = exit->direction;
    // Danger values are bytes, so tolerance 255 accepts every square: a fleeing unit does not
    // avoid enemy range.
    if (bestCost > AiGetUnitMoveSum(unit)) return AiTryMoveTowards(ex, ey, AI_ACTION_NONE, 255, 0);
    AiTryMoveTowards(ex, ey, AI_ACTION_NONE, 255, 1);
    // AiTryMoveTowards has written a plain move, so the escape fields go in after it. For this
    // action, target and itemSlot hold the exit's x and y instead of a unit index and an item
    // slot.
    gAiDecision.action = AI_ACTION_ESCAPE;
    gAiDecision.target = (u8)ex;
    gAiDecision.itemSlot = (u8)ey;
    gAiDecision.targetX = (u8)direction;
    gAiDecision.decided = 1;
    return 1;
}

// ---- Danger map ----

void AiInitDangerMap() {
    // The map is built relative to gActiveUnit, so dangerMapFilled must be 0 again before another
    // unit is decided, or that unit would read its predecessor's dangers.
    if (gAiState.dangerMapFilled) return;
    AiFillDangerMap();
    gAiState.dangerMapFilled = 1;
}

// The usable weapon of the highest might (the first of equal might), 0 when none.
static int StrongestUsableWeapon(Unit* unit) {
    // Starting at -1 lets a usable weapon of might 0 still be chosen over none.
    int best = 0, bestMight = -1;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        const int item = unit->items[slot];
        if (!CanUnitUseWeapon(unit, item)) continue;
        const int might = GetItemMight(item);
        if (might > bestMight) {
            bestMight = might;
            best = item;
        }
    }
    return best;
}

// A quick test that saves two floods per distant enemy. A step costs at least 1, so terrain can
// only shorten the real reach. With moves 5 and 6 and range 2, a distance of 13 passes and 14 does
// not.
bool AiCouldReachByBirdsEyeDistance(Unit* unit, Unit* other, int item) {
    const int distance = abs(unit->xPos - other->xPos) + abs(unit->yPos - other->yPos);
    return distance <= AiGetUnitMoveSum(unit) + AiGetUnitMoveSum(other) + GetItemMaxRange(item);
}

void AiFillDangerMap() {
    // Every enemy that could matter adds its threat to each square it can hit. The work goes
    // through gBmMapMovement and gBmMapRange, so a caller must generate its own maps after this,
    // not before.
    Unit* active = gActiveUnit;
    BmMapFill(gBmMapOther, 0);
    for (int i = 1; i <= kLastUnitIndex; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & (kUnitGone | US_NOT_DEPLOYED))) continue;
        if (AreUnitsAllied(active->index, unit->index)) continue;
        const int item = StrongestUsableWeapon(unit);
        if (!item || !AiCouldReachByBirdsEyeDistance(unit, active, item)) continue;
        AiFloodMovementAndRange(unit, AiGetUnitMoveSum(unit), item);
        // Half of might plus power, rounded down: might 8 and power 7 give 15 >> 1 = 7. Two such
        // enemies covering the same square leave 14 there.
        const u8 threat = (u8)((GetItemMight(item) + GetUnitPower(unit)) >> 1);
        // Only the squares its move and the weapon's reach can touch hold range values.
        const int reach = AiGetUnitMoveSum(unit) + GetItemMaxRange(item);
        const int x0 = unit->xPos - reach < 0 ? 0 : unit->xPos - reach;
        const int x1 = unit->xPos + reach >= gBmMapSize.x ? gBmMapSize.x - 1 : unit->xPos + reach;
        const int y0 = unit->yPos - reach < 0 ? 0 : unit->yPos - reach;
        const int y1 = unit->yPos + reach >= gBmMapSize.y ? gBmMapSize.y - 1 : unit->yPos + reach;
        for (int y = y0; y <= y1; y++) {
            const u8* range = gBmMapRange[y];
            u8* danger = gBmMapOther[y];
            for (int x = x0; x <= x1; x++)
                if (range[x]) danger[x] = (u8)(danger[x] + threat);   // wraps, as on the handheld
        }
    }
}

// Meaningful only while gBmMapOther holds the danger map. Tolerance 0 accepts only squares with a
// value of 0.
bool AiCheckDangerAt(int x, int y, int tolerance) { return gBmMapOther[y][x] <= tolerance; }

// ---- Movement targets ----

// The closest square to the distance map's origin the unit can end on this turn, no farther
// than where it stands; 1 and the square when one qualifies.
static bool ChooseTowardsTile(Unit* unit, int tolerance, int* outX, int* outY) {
    // Three grids must be ready: distances from the destination in gBmMapRange, this turn's
    // squares in gBmMapMovement and danger in gBmMapOther. Starting from the unit's own distance
    // forbids steps away from the goal. Standing still qualifies too if the danger there is
    // tolerated. Without a match the outputs are left untouched.
    int best = gBmMapRange[unit->yPos][unit->xPos];
    bool chosen = false;
    ScanMap([&](int x, int y) {
        if (gBmMapMovement[y][x] > kMovMapReachMax || !FreeFor(x, y, unit)) return;
        if (gBmMapOther[y][x] > tolerance || gBmMapRange[y][x] > best) return;
        best = gBmMapRange[y][x];
        *outX = x;
        *outY = y;
        chosen = true;
    });
    return chosen;
}

int AiTryMoveTowards(int x, int y, int action, int tolerance, int extended) {
    Unit* unit = gActiveUnit;
    // A unit already on the spot gets its decision at once, and the danger there is not compared
    // with the tolerance.
    if (x == unit->xPos && y == unit->yPos) {
        AiSetDecision(x, y, action, 0, 0, 0, 0);
        return 1;
    }
    // Distances are flooded outward from the destination, so a smaller value means closer to it.
    // The unit's own movement map is a second flood into another grid, and ChooseTowardsTile needs
    // both.
    if (extended)
        GenerateExtendedMovementMapOnRange(x, y, GetUnitMovementCost(unit));
    else
        AiMapFloodRangeFrom(unit, x, y);
    GenerateUnitMovementMap(unit);
    int cx = unit->xPos, cy = unit->yPos;
    const bool chosen = ChooseTowardsTile(unit, tolerance, &cx, &cy);
    // The hook gets the square by pointer and can replace it. It runs even if no square qualified,
    // but the result is then dropped, since only chosen decides whether a move is written.
    Ostravel_FixAiAvoidMove(&cx, &cy, tolerance);
    if (!chosen) return 0;
    AiSetDecision(cx, cy, action, 0, 0, 0, 0);
    return 1;
}

int AiTryMoveTowardsNeglectWall(int x, int y, int action, int tolerance, int extended) {
    // Walls cost 1 in the distance map only. The movement map keeps the real costs, so the unit
    // heads for a goal behind a wall and ends its turn on a square it can truly reach.
    Unit* unit = gActiveUnit;
    if (x == unit->xPos && y == unit->yPos) {
        AiSetDecision(x, y, action, 0, 0, 0, 0);
        return 1;
    }
    if (extended)
        GenerateExtendedMovementMapOnRangeNeglectWall(x, y, GetUnitMovementCost(unit));
    else
        AiMapFloodRangeFrom_NoWall(unit, x, y);
    GenerateUnitMovementMap(unit);
    int cx = unit->xPos, cy = unit->yPos;
    if (!ChooseTowardsTile(unit, tolerance, &cx, &cy)) return 0;
    AiSetDecision(cx, cy, action, 0, 0, 0, 0);
    return 1;
}

int AiFindSafestReachableLocation(Unit* unit, AiPoint* out) {
    // With AI_FLAG_STAY set this floods with limit 0, leaving the unit's own square as the only
    // choice. Danger is read from gBmMapOther as it stands, so AiInitDangerMap has to come first.
    AiStayAwareGenerateUnitMovementMap(unit);
    int best = 255;
    bool any = false;
    ScanMap([&](int x, int y) {
        if (gBmMapMovement[y][x] > kMovMapReachMax || !FreeFor(x, y, unit)) return;
        if (gBmMapOther[y][x] > best) return;
        best = gBmMapOther[y][x];
        out->x = (s16)x;
        out->y = (s16)y;
        any = true;
    });
    // A danger of 255 everywhere counts as no place at all. The point may have been written even
    // so, and callers must go by the return value.
    return any && best < 255;
}

// The nearest unit that passes the filter on the range grid's distance map.
static int NearestUnitByFilter(AiUnitFilter filter, AiPoint* out) {
    // The caller decides what distance means by the flood it runs first, with or without walls.
    // The filter sees only valid units other than the active one, and among equal distances the
    // last square scanned wins.
    Unit* active = gActiveUnit;
    int best = kMovMapReachMax + 1;
    bool found = false;
    ScanMap([&](int x, int y) {
        const int distance = gBmMapRange[y][x];
        if (distance > kMovMapReachMax || distance > best) return;
        const int there = gBmMapUnit[y][x];
        if (!there || there == active->index) return;
        Unit* other = GetUnit(there);
        if (!UNIT_IS_VALID(other) || !filter(other)) return;
        best = distance;
        out->x = (s16)x;
        out->y = (s16)y;
        found = true;
    });
    return found;
}

int AiFindTargetInReachByFunc(AiUnitFilter filter, AiPoint* out) {
    Unit* unit = gActiveUnit;
    GenerateExtendedMovementMapOnRange(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    return NearestUnitByFilter(filter, out);
}

int AiFindTargetInReachNeglectWallByFunc(AiUnitFilter filter, AiPoint* out) {
    // Impassable terrain costs 1 in this flood, so targets behind walls are found as well.
    // AiTryMoveTowardsNeglectWall measures its way in the same manner.
    Unit* unit = gActiveUnit;
    GenerateExtendedMovementMapOnRangeNeglectWall(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    return NearestUnitByFilter(filter, out);
}

int AiFindTargetInReachByClassId(int classId, AiPoint* out) {
    Unit* unit = gActiveUnit;
    GenerateExtendedMovementMapOnRange(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    int best = kMovMapReachMax + 1;
    bool found = false;
    // This walks the unit table instead of the map, so equal distances go to the higher unit
    // index.
    for (int i = 1; i <= kLastUnitIndex; i++) {
        Unit* other = GetUnit(i);
        if (!UNIT_IS_VALID(other) || (other->state & (kUnitGone | US_RESCUED))) continue;
        if (UNIT_CLASS_ID(other) != classId || !InMap(other->xPos, other->yPos)) continue;
        const int distance = gBmMapRange[other->yPos][other->xPos];
        if (distance > kMovMapReachMax || distance > best) continue;
        best = distance;
        out->x = other->xPos;
        out->y = other->yPos;
        found = true;
    }
    return found;
}

int AiFindTargetInReachByCharId(int charId, AiPoint* out) {
    // Besides the position, this reports through cmdResult[0]: 1 for a dead or absent character, 3
    // for a rescued one, 4 when it cannot be reached. Distance only has to be within reach; if
    // several units share the id, the last one in index order is returned.
    Unit* unit = gActiveUnit;
    GenerateExtendedMovementMapOnRange(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    MarkWorkingMapEdges();
    bool found = false;
    for (int i = 1; i <= kLastUnitIndex; i++) {
        Unit* other = GetUnit(i);
        if (!UNIT_IS_VALID(other) || UNIT_CHAR_ID(other) != charId) continue;
        // One dead unit with this id ends the search at once, even if a living one was found
        // before it.
        if (other->state & US_DEAD) {
            gAiState.cmdResult[0] = 1;
            return 0;
        }
        if (!InMap(other->xPos, other->yPos) || gBmMapRange[other->yPos][other->xPos] > kMovMapReachMax) continue;
        // A rescued character is still a target: its coordinates are returned and the 3 tells the
        // script about its state.
        if (other->state & US_RESCUED) gAiState.cmdResult[0] = 3;
        out->x = other->xPos;
        out->y = other->yPos;
        found = true;
    }
    if (found) return 1;
    // Reached only if no unit qualified. The state of the character's record separates one that is
    // gone, 1, from one that is merely out of reach or has no record, 4.
    Unit* gone = GetUnitFromCharId(charId);
    gAiState.cmdResult[0] = gone && (gone->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16)) ? 1 : 4;
    return 0;
}

int AiRandomMove() {
    Unit* unit = gActiveUnit;
    GenerateUnitMovementMap(unit);
    int best = 0, bx = 0, by = 0;
    bool taken = false;
    ScanMap([&](int x, int y) {
        if (gBmMapMovement[y][x] > kMovMapReachMax || gBmMapUnit[y][x]) return;
        // Each empty reachable square draws one number and the highest draw wins, the later square
        // on a tie. The number of draws thus depends on the map, so changing the filter or scan
        // order shifts every random result that follows.
        const int r = NextRN_N(256);
        if (r < best) return;
        best = r;
        bx = x;
        by = y;
        taken = true;
    });
    if (!taken) return 0;
    AiSetDecision(bx, by, AI_ACTION_NONE, 0, 0, 0, 0);
    return 1;
}

int AiGetChestUnlockItemSlot(Unit* unit) {
    // A full inventory answers -1 even if a key is carried, and also marks the unit as escaping.
    // Merely asking the question can therefore change what DecideHealOrEscape does with it later.
    if (GetUnitItemCount(unit) >= 5) {
        unit->unk0A |= AI_UNIT_ESCAPING;
        return -1;
    }
    const bool thief = UNIT_ATTRIBUTES(unit) & CA_STEAL;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        const int id = GetItemIndex(unit->items[slot]);
        // A chest key works for anyone, a lockpick only for a class with the steal attribute.
        if (id == kItemChestKey || (thief && id == kItemLockpick)) return slot;
    }
    return -1;
}

int AiFindPillageLocation(AiPoint* out, u8* keySlot) {
    Unit* unit = gActiveUnit;
    const int key = AiGetChestUnlockItemSlot(unit);
    *keySlot = (u8)(key < 0 ? 0 : key);
    const u8* list = key >= 0 ? gTerrainList_LootableVillagesAndChests : gTerrainList_LootableVillages;
    // The first pass floods with the unit's index as blockingUnit and skips squares held by the
    // other side. Only if that finds nothing does the second pass take the extended flood and
    // accept occupied squares. keySlot is 0 both for slot 0 and for no key, so it cannot tell a
    // caller whether a chest can be opened.
    AiMapFloodRange(unit);
    if (AiFindClosestTerrainPosition(list, 0x1, out)) return 1;
    GenerateExtendedMovementMapOnRange(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    return AiFindClosestTerrainPosition(list, 0, out);
}

int AiLocationIsPillageTarget(int x, int y) {
    const int terrain = gBmMapTerrain[y][x];
    // Villages are answered before the inventory is looked at, so the escape mark of
    // AiGetChestUnlockItemSlot can be set here only on a chest square.
    if (terrain == kTerrainVillageA || terrain == kTerrainVillageB || terrain == kTerrainVillageC) return 1;
    return terrain == kTerrainChest && AiGetChestUnlockItemSlot(gActiveUnit) >= 0;
}

// The flags of the terrain searches: 0x1 skips squares holding a unit of the other side,
// 0x2 squares with one of the other side on a nearby cell.
static bool TerrainTileAllowed(int x, int y, int flags) {
    if (flags & 0x1) {
        const int there = gBmMapUnit[y][x];
        if (there && !AreUnitsAllied(gActiveUnit->index, there)) return false;
    }
    if ((flags & 0x2) && AiCountNearbyEnemyUnits(x, y)) return false;
    return true;
}

int AiFindClosestTerrainPosition(const u8* list, int flags, AiPoint* out) {
    // gBmMapRange must already be flooded from the unit. Unlike the unit searches, equal distances
    // keep the first square scanned, the one lower on the map or further right in the same row.
    int best = kMovMapReachMax + 1;
    bool found = false;
    ScanMap([&](int x, int y) {
        const int distance = gBmMapRange[y][x];
        if (distance > kMovMapReachMax || distance >= best) return;
        if (!InTerrainList(gBmMapTerrain[y][x], list) || !TerrainTileAllowed(x, y, flags)) return;
        best = distance;
        out->x = (s16)x;
        out->y = (s16)y;
        found = true;
    });
    return found;
}

int AiFindClosestTerrainPosition2(const u8* list, int flags, AiPoint* out) {
    return AiFindClosestTerrainPosition(list, flags, out);
}

int AiGetPositionRange(int x, int y) {
    const int value = gBmMapRange[y][x];
    // INT_MAX marks a square that is occupied by another unit or too far. The comparison is
    // strict, so a distance of exactly kMovMapReachMax is refused here though other searches
    // accept it.
    if (value < kMovMapReachMax && FreeFor(x, y, gActiveUnit)) return value;
    return INT_MAX;
}

int AiFindBestAdjacentPositionByFunc(int x, int y, int (*func)(int x, int y), AiPoint* out) {
    static const s8 kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int best = INT_MAX;
    // Right, left, down and up are tried in that order, and the first of equal values stays. The
    // bounds test precedes func because func may index the grids. If all four give INT_MAX the
    // point is not written.
    for (const auto& n : kNeighbours) {
        const int nx = x + n[0], ny = y + n[1];
        if (!InMap(nx, ny)) continue;
        const int value = func(nx, ny);
        if (value < best) {
            best = value;
            out->x = (s16)nx;
            out->y = (s16)ny;
        }
    }
    return best != INT_MAX;
}

int AiFindClosestTerrainAdjacentPosition(const u8* list, int flags, AiPoint* out) {
    int best = INT_MAX;
    ScanMap([&](int x, int y) {
        // The terrain square itself must have a distance, not just its neighbour. For terrain the
        // unit cannot enter, the caller needs a flood that opens it, such as
        // AiMapFloodRange_NoDoors for doors.
        if (gBmMapRange[y][x] > kMovMapReachMax || !InTerrainList(gBmMapTerrain[y][x], list)) return;
        if (!TerrainTileAllowed(x, y, flags)) return;
        AiPoint n;
        if (!AiFindBestAdjacentPositionByFunc(x, y, AiGetPositionRange, &n)) return;
        const int value = AiGetPositionRange(n.x, n.y);
        if (value < best) {
            best = value;
            *out = n;
        }
    });
    return best != INT_MAX;
}

int AiFindClosestUnlockPosition(int flags, AiPoint* out, AiPoint* outObject) {
    // A door is opened from a neighbouring square, a chest from on top of it, so out is where to
    // stand and outObject what to open. Flag 0x8 leaves out doors and 0x4 chests. Both gBmMapRange
    // and gBmMapMovement must be filled for the active unit beforehand.
    Unit* unit = gActiveUnit;
    const int move = AiGetUnitMoveSum(unit);
    bool seen = false;
    int best = INT_MAX;
    AiPoint chosen{}, object{};
    bool done = false;
    ScanMap([&](int x, int y) {
        if (done || gBmMapRange[y][x] > kMovMapReachMax) return;
        const int terrain = gBmMapTerrain[y][x];
        AiPoint candidate;
        if (terrain == kTerrainDoor) {
            seen = true;
            if ((flags & 0x8) || !AiFindBestAdjacentPositionByFunc(x, y, AiGetPositionRange, &candidate)) return;
        } else if (terrain == kTerrainChest) {
            seen = true;
            if (flags & 0x4) return;
            candidate = {(s16)x, (s16)y};
            // A permitted chest within this turn's move wins outright, even over a nearer door met
            // earlier. done then turns the rest of the scan into no-ops, since ScanMap cannot be
            // left.
            if (move >= gBmMapMovement[y][x] && TerrainTileAllowed(x, y, flags)) {
                chosen = candidate;
                object = candidate;
                best = 0;
                done = true;
                return;
            }
        } else {
            return;
        }
        if (!TerrainTileAllowed(candidate.x, candidate.y, flags)) return;
        const int value = gBmMapRange[candidate.y][candidate.x];
        if (value < best) {
            best = value;
            chosen = candidate;
            object = {(s16)x, (s16)y};
        }
    });
    // cmdResult[1] is set whether or not a place was found. The 5 means that no door or chest was
    // within reach; those left out by the flags still count as seen.
    gAiState.cmdResult[1] = 1;
    if (!seen) gAiState.cmdResult[0] = 5;
    if (best == INT_MAX) return 0;
    *out = chosen;
    *outObject = object;
    return 1;
}

int AiCountNearbyEnemyUnits(int x, int y) {
    const Unit* active = gActiveUnit;
    int count = 0;
    // The offset table ends at a dx of 9999. Cells off the map are skipped before the grid is
    // read, and sides are judged from gActiveUnit, not from whoever stands on (x, y).
    for (const AiOffset16* cell = HlvPtr<const AiOffset16>(kRomAiRange3OffsetLut); cell->dx != 9999; cell++) {
        const int cx = x + cell->dx, cy = y + cell->dy;
        if (!InMap(cx, cy)) continue;
        const int there = gBmMapUnit[cy][cx];
        if (there && !AreUnitsAllied(active->index, there)) count++;
    }
    return count;
}

static bool SquareFreeForPlacement(int x, int y) {
    // gBmMapOther takes part too, so its content at the time of the call matters: with a danger
    // map in it, every threatened square would count as taken.
    return !gBmMapUnit[y][x] && !gBmMapHidden[y][x] && !gBmMapOther[y][x];
}

void AiGetUnitClosestValidPosition(Unit* unit, int x, int y, int* outX, int* outY) {
    if (InMap(x, y) && SquareFreeForPlacement(x, y)) {
        *outX = x;
        *outY = y;
        return;
    }
    *outX = -1;
    *outY = -1;
    // Both outputs are -1 by now, which is the answer when nothing is found. Without a unit there
    // are no movement costs to search with, so only the exact square could have been accepted.
    if (!unit || !InMap(x, y)) return;
    GenerateExtendedMovementMapOnRange(x, y, GetUnitMovementCost(unit));
    GenerateUnitExtendedMovementMap(unit);
    // Distances count from the wanted square, while the movement grid limits the choice to what
    // the unit can reach. Squares beyond the extended limit are not considered, and of equal ones
    // the last scanned is kept.
    int best = kMovMapExtendedLimit;
    ScanMap([&](int cx, int cy) {
        if (gBmMapMovement[cy][cx] > kMovMapReachMax || !SquareFreeForPlacement(cx, cy)) return;
        if (gBmMapRange[cy][cx] > best) return;
        best = gBmMapRange[cy][cx];
        *outX = cx;
        *outY = cy;
    });
}

// ---- Floods ----

void InitAiMoveMapForUnit(Unit* unit) {
    FloodInto(gBmMapMovement, GetUnitMovementCost(unit), unit->xPos, unit->yPos, kMovMapExtendedLimit, unit->index);
}

void AiMapFloodRange(Unit* unit) {
    FloodInto(gBmMapRange, GetUnitMovementCost(unit), unit->xPos, unit->yPos, kMovMapExtendedLimit, unit->index);
}

void AiMapFloodRangeFrom(Unit* unit, int x, int y) {
    // The unit supplies costs and index, but the flood starts at (x, y). The values thus tell how
    // far each square is from that point, which is what AiTryMoveTowards compares.
    FloodInto(gBmMapRange, GetUnitMovementCost(unit), x, y, kMovMapExtendedLimit, unit->index);
}

void AiMapFloodRangeFrom_NoWall(Unit* unit, int x, int y) {
    AiSetMovCostTableWithPassableWalls(unit);
    SetWorkingBmMap(gBmMapRange);
    GenerateMovementMap(x, y, kMovMapExtendedLimit, unit->index);
}

void GenerateExtendedMovementMapOnRangeNeglectWall(int x, int y, const s8* moveCosts) {
    SetPassableWallCosts(moveCosts);
    SetWorkingBmMap(gBmMapRange);
    GenerateMovementMap(x, y, kMovMapExtendedLimit, 0);
}

void AiMapFloodRange_NoDoors(Unit* unit) {
    // With doors at cost 1, squares behind a closed door receive a distance as well, and so does
    // the door itself. The order matters: the costs are prepared before the flood uses them.
    AiSetMovCostTableWithPassableTerrain(unit, kTerrainDoor);
    SetWorkingBmMap(gBmMapRange);
    GenerateMovementMap(unit->xPos, unit->yPos, kMovMapExtendedLimit, unit->index);
}

void AiMapFloodRange_NoDoors_Pass(Unit* unit) {
    AiSetMovCostTableWithPassableTerrain(unit, kTerrainDoor);
    SetWorkingBmMap(gBmMapRange);
    GenerateMovementMap(unit->xPos, unit->yPos, kMovMapExtendedLimit, 0);
}

void AiMapFloodRange_NoSnagWalls_Pass(Unit* unit) {
    AiSetMovCostTableWithTwoPassableTerrains(unit, kTerrainSnagWallA, kTerrainSnagWallB);
    SetWorkingBmMap(gBmMapRange);
    GenerateMovementMap(unit->xPos, unit->yPos, kMovMapExtendedLimit, 0);
}

void AiMapFloodRange_UpToMove(Unit* unit) {
    // The limit is the unit's move instead of the extended one, so only squares within a single
    // turn get a reachable distance.
    FloodInto(gBmMapRange, GetUnitMovementCost(unit), unit->xPos, unit->yPos, AiGetUnitMoveSum(unit), unit->index);
}

void AiFloodMovementAndRange(Unit* unit, int move, int item) {
    FloodInto(gBmMapMovement, GetUnitMovementCost(unit), unit->xPos, unit->yPos, move, unit->index);
    // The range grid is cleared so that distances from an earlier flood are not taken for weapon
    // reach. Afterwards AiFillDangerMap treats any nonzero cell as one the unit can hit.
    BmMapFill(gBmMapRange, 0);
    const int minRange = GetItemMinRange(item), maxRange = GetItemMaxRange(item);
    // A step costs at least 1, so no reachable square lies outside this box. With x 3 and move 5
    // the left edge would be -2 and is held at 0.
    const int x0 = unit->xPos - move < 0 ? 0 : unit->xPos - move;
    const int x1 = unit->xPos + move >= gBmMapSize.x ? gBmMapSize.x - 1 : unit->xPos + move;
    const int y0 = unit->yPos - move < 0 ? 0 : unit->yPos - move;
    const int y1 = unit->yPos + move >= gBmMapSize.y ? gBmMapSize.y - 1 : unit->yPos + move;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (gBmMapMovement[y][x] <= kMovMapReachMax) MapAddInBoundedRange(x, y, minRange, maxRange);
}

void AiSetMovCostTableWithPassableWalls(Unit* unit) { SetPassableWallCosts(GetUnitMovementCost(unit)); }

void AiSetMovCostTableWithPassableTerrain(Unit* unit, int terrain) {
    SetWorkingMoveCosts(GetUnitMovementCost(unit));
    // terrain indexes the table directly and must be a valid terrain number. The change applies to
    // the working table, so the flood has to follow before other costs are loaded.
    GetWorkingMoveCosts()[terrain] = 1;
}

void AiSetMovCostTableWithTwoPassableTerrains(Unit* unit, int terrainA, int terrainB) {
    SetWorkingMoveCosts(GetUnitMovementCost(unit));
    GetWorkingMoveCosts()[terrainA] = 1;
    GetWorkingMoveCosts()[terrainB] = 1;
}

void AiStayAwareGenerateUnitMovementMap(Unit* unit) {
    // Limit 0 leaves just the unit's own square, which lets callers run the same search for a unit
    // that must stay put.
    if (gAiState.flags & AI_FLAG_STAY)
        GenerateUnitMovementMapExt(unit, 0);
    else
        GenerateUnitMovementMap(unit);
}

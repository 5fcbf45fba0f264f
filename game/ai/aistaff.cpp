// Staff use, special items, the boss staff and summons of the computer player.
#include "game/ai/aistaff.h"
#include "game/ai/aicombat.h"
#include "game/ai/aidecide.h"
#include "game/ai/aimove.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_skills.h"

// ---- Common parts ----

static int Distance(int x1, int y1, int x2, int y2) {
    // Counts steps along rows and columns, with no diagonals and no regard for walls or units:
    // from (3, 5) to (6, 1) is 3 + 4 = 7.
    int dx = x1 - x2, dy = y1 - y2;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// Run this before indexing a map with a computed coordinate; the maps are read as [y][x] with no
// bounds check of their own.
static bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }

// Unit index 0 means an empty tile. The user's own tile counts as free because it may act without
// moving.
static bool FreeOrOwn(int x, int y) {
    int index = gBmMapUnit[y][x];
    return index == 0 || index == gActiveUnit->index;
}

static int MoveSum(Unit* unit) { return AiGetUnitMoveSum(unit); }

// The faction whose phase it is; the staves that care for "the own side" count its units only.
static int PhaseFaction() { return gPlaySt.faction & 0xC0; }

// Terrain part + friend part + 2^31 - 1 - danger / 8: the tile choice of the staff user.
static u32 StandingScore(int x, int y) {
    // The sum is taken in u32 so that a negative component simply wraps, and the large constant
    // keeps ordinary totals well above zero for the unsigned comparisons. Higher is better. Danger
    // counts in steps of 8: a tile with danger 80 loses 10 points, and one with danger 7 loses
    // nothing.
    return (u32)AiGetTerrainCombatPositionScoreComponent(x, y) + (u32)AiGetFriendZoneCombatPositionScoreComponent(x, y) +
           0x7FFFFFFFu - (u32)(gBmMapOther[y][x] >> 3);
}

// The staff user's movement map: its own tile only when it may not move, magic-sealed tiles
// unreachable, and for the staves used from next to the target the edges marked.
static bool BeginStaff(bool adjacent) {
    // A false answer means the movement map was not prepared, so the routine must return without
    // reading it.
    if (gAiState.flags & AI_FLAG_BERSERKED) return false;
    AiStayAwareGenerateUnitMovementMap(gActiveUnit);
    // The movement map is made the working map before the magic-seal pass, so that the seals land
    // in the map the staff scans read.
    SetWorkingBmMap(gBmMapMovement);
    GenerateMagicSealMap(0xFF);
    if (adjacent) MarkMovementMapEdges();
    return true;
}

// Needs the movement map from BeginStaff. A tile of value 120 passes the target scans, which
// refuse above 120, but is refused here, which refuses from 120 up: such a tile can hold a target
// but not the user. The outputs stay untouched when nothing is found.
int GetAiSafestAccessibleAdjacentPosition(int x, int y, int* outX, int* outY) {
    static const s8 kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    bool found = false;
    u32 best = 0;
    for (const auto& n : kNeighbours) {
        int nx = x + n[0], ny = y + n[1];
        if (!OnMap(nx, ny) || gBmMapMovement[ny][nx] >= 120 || !FreeOrOwn(nx, ny)) continue;
        u32 score = StandingScore(nx, ny);
        // The found test lets the first candidate in whatever its score. The strict comparison
        // then keeps the earlier of equals, in the order right, left, down, up.
        if (!found || score > best) {
            found = true;
            best = score;
            *outX = nx;
            *outY = ny;
        }
    }
    return found;
}

// Overwrites the range map: tiles within the user's magic range of (x, y) become non-zero, the
// rest stay 0. A caller that still needs an earlier flood in that map must read it first. The
// movement map is only read, so it can serve many targets in a row.
int AiFindGoodMovePositionWithinRange(int x, int y, int* outX, int* outY) {
    BmMapFill(gBmMapRange, 0);
    MapAddInRange(x, y, GetUnitMagBy2Range(gActiveUnit), 1);
    bool found = false;
    u32 best = 0;
    for (int ty = gBmMapSize.y - 1; ty >= 0; ty--)
        for (int tx = gBmMapSize.x - 1; tx >= 0; tx--) {
            // The three tests are: the user can get there, the target is in range from there, and
            // nobody else stands there. The target's own tile drops out through the last one.
            if (gBmMapMovement[ty][tx] > 120 || !gBmMapRange[ty][tx] || !FreeOrOwn(tx, ty)) continue;
            u32 score = StandingScore(tx, ty);
            if (!found || score > best) {
                found = true;
                best = score;
                *outX = tx;
                *outY = ty;
            }
        }
    return found;
}

// The game accepts a unit seeking healing, or any unit once a script set a heal threshold.
static int MayBeHealed(Unit* unit) {
    // With an override set the unit's own seeking flag no longer matters, and the HP limit does
    // the choosing. The hook has the last word in both cases.
    int ok = gAiState.healThresholdOverride ? 1 : (unit->unk0A & 0x01);
    return Ostravel_FixAiHealFullHp(unit, ok);
}

static int HpPercent(Unit* unit) {
    int max = GetUnitMaxHp(unit);
    // Integer division rounds down, so 29 of 30 HP gives 96. A maximum of 0 answers 100, which
    // avoids the division and makes the unit look unhurt.
    return max > 0 ? GetUnitCurrentHp(unit) * 100 / max : 100;
}

// An override of 0 means none is set, and the limit of 100 then lets a unit of any ordinary HP
// percentage compete.
static int HealLimit() { return gAiState.healThresholdOverride ? gAiState.healThresholdOverride : 100; }

// A unit 1-191 that the staff scans may look at.
static Unit* ScanUnit(int index) {
    Unit* unit = GetUnit(index);
    // Validity is tested first because the state can only be read from a real unit. The index is
    // not limited here: the boss staff's count also passes 192 to 255.
    if (!UNIT_IS_VALID(unit) || (unit->state & (US_HIDDEN | US_DEAD | 0x10000))) return nullptr;
    return unit;
}

// How far from its square the user can reach a target with a staff, moving first.
static int StaffReach(Unit* user) { return GetUnitMagBy2Range(user) + MoveSum(user); }

// Uses the staff in `slot` on the chosen target from (x, y), if a target was chosen.
static void DecideStaffOn(int target, int x, int y, int slot) {
    // Unit indices start at 1, so 0 can stand for no target. In that case a decision made earlier
    // by another staff stays as it is.
    if (target) AiSetDecision(x, y, AI_ACTION_STAFF, target, slot, 0, 0);
}

// The highest-level unit (the last scanned of equals) on a square the user can reach, that
// the filter leaves and `passed` does not set aside, with a safe square next to it for the
// user: its index and that square, or 0.
static int HighestLevelStaffTarget(AiUnitFilter filter, bool (*passed)(Unit*), int* outX, int* outY) {
    int best = 0, target = 0;
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            if (gBmMapMovement[y][x] > 120) continue;
            int index = gBmMapUnit[y][x];
            if (!index) continue;
            Unit* unit = GetUnit(index);
            // Here a non-zero filter answer leaves the unit out, as in the healing routines;
            // ArmedUnitInReach requires it instead. Only a lower level is refused, so with levels
            // 5, 8, 8 in scan order the second 8 wins.
            if (filter(unit) || passed(unit) || unit->level < best) continue;
            int ax, ay;
            if (GetAiSafestAccessibleAdjacentPosition(x, y, &ax, &ay)) {
                // The level is recorded only once a standing tile exists. A high-level unit that
                // is walled in therefore does not shut out a lower one that can be reached.
                best = unit->level;
                target = index;
                *outX = ax;
                *outY = ay;
            }
        }
    return target;
}

// ---- Staves ----

void AiStaffHealMendRecover(int slot, AiUnitFilter filter) {
    if (!BeginStaff(true)) return;
    // The limit doubles as the best value so far: it starts at the threshold and drops to the HP
    // percentage of each unit taken. With 100 at the start and units at 80, 50, 60, 50, the last
    // one wins, since an equal percentage still passes.
    int limit = HealLimit();
    int target = 0, sx = 0, sy = 0;
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            if (gBmMapMovement[y][x] > 120) continue;
            int index = gBmMapUnit[y][x];
            // The user stands on a tile it can reach, so it has to be kept from healing itself
            // here.
            if (!index || index == gActiveUnit->index) continue;
            Unit* unit = GetUnit(index);
            if (filter(unit) || !MayBeHealed(unit)) continue;
            int hp = HpPercent(unit);
            int ax, ay;
            if (hp <= limit && GetAiSafestAccessibleAdjacentPosition(x, y, &ax, &ay)) {
                target = index;
                sx = ax;
                sy = ay;
                limit = hp;
            }
        }
    DecideStaffOn(target, sx, sy, slot);
}

void AiStaffPhysicRescue(int slot, AiUnitFilter filter) {
    if (!BeginStaff(false)) return;
    Unit* user = gActiveUnit;
    int reach = StaffReach(user);
    int limit = HealLimit();
    int target = 0, sx = 0, sy = 0;
    for (int i = 1; i < 0xC0; i++) {
        Unit* unit = ScanUnit(i);
        if (!unit || unit == user || filter(unit) || !MayBeHealed(unit)) continue;
        // The cheap distance test comes before the tile search, which refills and scans a whole
        // map for each unit that gets that far.
        if (Distance(unit->xPos, unit->yPos, user->xPos, user->yPos) > reach) continue;
        int hp = HpPercent(unit);
        int px, py;
        // The limit drops only together with a found tile, so an unreachable unit with very low HP
        // does not block the others.
        if (hp <= limit && AiFindGoodMovePositionWithinRange(unit->xPos, unit->yPos, &px, &py)) {
            target = unit->index;
            sx = px;
            sy = py;
            limit = hp;
        }
    }
    DecideStaffOn(target, sx, sy, slot);
}

int AiCountUnitsSeekingHealing() {
    int faction = PhaseFaction(), count = 0;
    // Each faction owns a block of 0x40 indices whose first number is no unit: faction 0x80 covers
    // 0x81 to 0xBF.
    for (int i = faction + 1; i < faction + 0x40; i++) {
        Unit* unit = ScanUnit(i);
        // This reads the seeking flag directly, without the threshold override or the full-HP hook
        // that MayBeHealed applies.
        if (unit && (unit->unk0A & 0x01)) count++;
    }
    return count;
}

int AiCountAlliedUnitsSeekingHealingInRange(int x, int y) {
    int range = GetUnitMagBy2Range(gActiveUnit), count = 0;
    for (int i = 1; i < 0xC0; i++) {
        Unit* unit = ScanUnit(i);
        if (!unit || unit == gActiveUnit || !AreUnitsAllied(gActiveUnit->index, unit->index)) continue;
        // The distance is taken from the candidate tile (x, y), not from where the user stands
        // now, so the answer changes from tile to tile.
        if (Distance(unit->xPos, unit->yPos, x, y) <= range && MayBeHealed(unit)) count++;
    }
    return count;
}

void AiStaffFortify(int slot, AiUnitFilter) {
    // At least three units of the faction must be seeking healing. The count is cheap and comes
    // before any map is built.
    if (AiCountUnitsSeekingHealing() <= 2) return;
    if (!BeginStaff(false)) return;
    int best = 0, bx = 0, by = 0;
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            if (gBmMapMovement[y][x] > 120 || !FreeOrOwn(x, y)) continue;
            int count = AiCountAlliedUnitsSeekingHealingInRange(x, y);
            // The strict comparison keeps the first tile scanned among equals, which is the one
            // furthest down and then furthest right.
            if (count > best) {
                best = count;
                bx = x;
                by = y;
            }
        }
    // Two or more units must be in range of the chosen tile. The target is 0 because the staff
    // acts on everyone in range rather than on one unit.
    if (best > 1) AiSetDecision(bx, by, AI_ACTION_STAFF, 0, slot, 0, 0);
}

// Expects the user's movement map to be ready and overwrites the range map with a flood from each
// unit of the faction in turn. The outputs are valid only when this answers 1.
int AiGetGoodWarpPosition(int* outX, int* outY) {
    Unit* user = gActiveUnit;
    const s8* userCosts = GetUnitMovementCost(user);
    int b = 255, g = 255, h = 255;
    int cx = -1, cy = -1;
    int faction = PhaseFaction();
    for (int i = faction + 1; i < faction + 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & (US_HIDDEN | US_DEAD | US_RESCUED | 0x10000))) continue;
        AiMapFloodRange_UpToMove(unit);
        for (int y = gBmMapSize.y - 1; y >= 0; y--)
            for (int x = gBmMapSize.x - 1; x >= 0; x--) {
                int reach = gBmMapRange[y][x];
                if (reach > 120) continue;
                int there = gBmMapUnit[y][x];
                if (there) {
                    // An occupied tile can never be the destination; it serves only to measure how
                    // near this unit is to one that is not its ally.
                    if (!AreUnitsAllied(there, unit->index) && reach < g) g = reach;
                    continue;
                }
                // A destination must be empty, passable by the user's own movement costs, and
                // beyond what the user can reach this turn.
                if (userCosts[gBmMapTerrain[y][x]] > 0 && gBmMapMovement[y][x] > 120 && reach < b) {
                    b = reach;
                    cx = x;
                    cy = y;
                }
            }
        if (g < 255 && g <= h && cx >= 0) {
            *outX = cx;
            *outY = cy;
            h = g;
        }
    }
    // h leaves 255 only where the outputs are written, so the answer tells exactly whether they
    // were set.
    return h < 255;
}

// Units already sent to heal (0x01) or to escape (0x08) are not warped.
static bool SeekingHealOrEscape(Unit* unit) { return unit->unk0A & (0x01 | 0x08); }

void AiStaffWarp(int slot, AiUnitFilter filter) {
    if (!BeginStaff(true)) return;
    int sx = 0, sy = 0;
    int target = HighestLevelStaffTarget(filter, SeekingHealOrEscape, &sx, &sy);
    // Without a target the standing tile was never set, and the costly warp search would be
    // wasted.
    if (!target) return;
    int wx, wy;
    // The last two arguments carry the landing tile, while (sx, sy) is where the user stands. With
    // no landing tile there is no decision.
    if (AiGetGoodWarpPosition(&wx, &wy)) AiSetDecision(sx, sy, AI_ACTION_STAFF, target, slot, wx, wy);
}

static bool WithoutStatus(Unit* unit) { return unit->statusIndex == UNIT_STATUS_NONE; }

void AiStaffRestore(int slot, AiUnitFilter filter) {
    if (!BeginStaff(true)) return;
    int sx = 0, sy = 0;
    // WithoutStatus sets healthy units aside, so only units with some status compete by level.
    int target = HighestLevelStaffTarget(filter, WithoutStatus, &sx, &sy);
    DecideStaffOn(target, sx, sy, slot);
}

static int AiUnitHasAnyStaff(Unit* unit) {
    // The inventory is read up to the first empty slot, so an item behind a gap would not be seen.
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        int item = unit->items[slot];
        // Either attribute is enough to be considered; CanUnitUseStaff then settles whether this
        // unit can use it.
        if ((GetItemAttributes(item) & (IA_STAFF | IA_MAGIC)) && CanUnitUseStaff(unit, item)) return 1;
    }
    return 0;
}

static int AiIsUnitArmed(Unit* unit) {
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        int item = unit->items[slot];
        // A usable staff counts as being armed, so a pure healer remains a possible target for the
        // silence and sleep staves.
        if (!(GetItemAttributes(item) & (IA_WEAPON | IA_STAFF | IA_LOCK_3))) continue;
        if (CanUnitUseWeapon(unit, item) || CanUnitUseStaff(unit, item)) return 1;
    }
    return 0;
}

// An armed unit 1-191 that the filter picks, within the user's staff reach, or null.
static Unit* ArmedUnitInReach(int index, Unit* user, int reach, AiUnitFilter filter) {
    Unit* unit = ScanUnit(index);
    // These staves want the units the filter accepts, the reverse of the healing ones. The
    // inventory check comes last as it is the longest.
    if (!unit || !filter(unit)) return nullptr;
    if (Distance(unit->xPos, unit->yPos, user->xPos, user->yPos) > reach || !AiIsUnitArmed(unit)) return nullptr;
    return unit;
}

void AiStaffSilence(int slot, AiUnitFilter filter) {
    if (!BeginStaff(false)) return;
    Unit* user = gActiveUnit;
    int reach = StaffReach(user);
    int best = 0, target = 0, sx = 0, sy = 0;
    for (int i = 1; i < 0xC0; i++) {
        Unit* unit = ArmedUnitInReach(i, user, reach, filter);
        if (!unit || unit->statusIndex == UNIT_STATUS_SILENCED || !AiUnitHasAnyStaff(unit)) continue;
        int accuracy = GetOffensiveStaffAccuracy(user, unit);
        // An accuracy of 4 or less scores 0, which doubling cannot change. Accuracy 40 with power
        // 12 scores 52, or 104 if the equipped weapon is magic, and then beats a swordsman at 60 +
        // 20 = 80.
        int score = accuracy <= 4 ? 0 : accuracy + GetUnitPower(unit);
        int weapon = GetUnitEquippedWeapon(unit);
        if (weapon && (GetItemAttributes(weapon) & IA_MAGIC)) score *= 2;
        int px, py;
        // The best score starts at 0 and equals are accepted, so the zero test is what keeps
        // hopeless targets out. Among equal scores the highest index wins.
        if (score >= best && score != 0 && AiFindGoodMovePositionWithinRange(unit->xPos, unit->yPos, &px, &py)) {
            best = score;
            target = unit->index;
            sx = px;
            sy = py;
        }
    }
    DecideStaffOn(target, sx, sy, slot);
}

void AiStaffSleepBerserk(int slot, AiUnitFilter filter) {
    if (!BeginStaff(false)) return;
    Unit* user = gActiveUnit;
    int reach = StaffReach(user);
    int best = 0, target = 0, sx = 0, sy = 0;
    for (int i = 1; i < 0xC0; i++) {
        Unit* unit = ArmedUnitInReach(i, user, reach, filter);
        // Any status rules a target out here, whereas the silence staff passes over only those
        // already silenced.
        if (!unit || unit->statusIndex != UNIT_STATUS_NONE) continue;
        int accuracy = GetOffensiveStaffAccuracy(user, unit);
        int px, py;
        if (accuracy >= 5 && unit->level + accuracy >= best &&
            AiFindGoodMovePositionWithinRange(unit->xPos, unit->yPos, &px, &py)) {
            best = unit->level;
            target = unit->index;
            sx = px;
            sy = py;
        }
    }
    DecideStaffOn(target, sx, sy, slot);
}

// The barrier staff is carried but never chosen.
void AiStaffBarrier(int, AiUnitFilter) {}

// The row with item 0 ends the table, so new rows go before it. A staff missing from the table is
// skipped by AiTryDoStaff.
static const struct {
    u16 item;
    AiStaffFunc func;
} sAiStaffFuncLut[] = {
    {AI_ITEM_HEAL, AiStaffHealMendRecover},   {AI_ITEM_MEND, AiStaffHealMendRecover},
    {AI_ITEM_RECOVER, AiStaffHealMendRecover}, {AI_ITEM_PHYSIC, AiStaffPhysicRescue},
    {AI_ITEM_FORTIFY, AiStaffFortify},         {AI_ITEM_WARP, AiStaffWarp},
    {AI_ITEM_RESCUE, AiStaffPhysicRescue},     {AI_ITEM_RESTORE, AiStaffRestore},
    {AI_ITEM_SILENCE, AiStaffSilence},         {AI_ITEM_SLEEP, AiStaffSleepBerserk},
    {AI_ITEM_BERSERK, AiStaffSleepBerserk},    {AI_ITEM_BARRIER, AiStaffBarrier},
    {0, nullptr},
};

static AiStaffFunc StaffFuncOf(int itemId) {
    for (int i = 0; sAiStaffFuncLut[i].item; i++)
        if (sAiStaffFuncLut[i].item == itemId) return sAiStaffFuncLut[i].func;
    return nullptr;
}

// Tries each usable staff in slot order and lets a later success replace an earlier one of equal
// or lower rank. With ranks 1 and 31, both finding targets, the second decides.
int AiTryDoStaff(AiUnitFilter filter) {
    Unit* unit = gActiveUnit;
    if (unit->statusIndex == UNIT_STATUS_SILENCED) return 0;
    int bestRank = 0;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        int item = unit->items[slot];
        if (!(GetItemAttributes(item) & IA_STAFF)) continue;
        int rank = GetItemRequiredExp(item);
        if (rank < bestRank || !CanUnitUseStaff(unit, item)) continue;
        AiStaffFunc func = StaffFuncOf(GetItemIndex(item));
        if (!func) continue;
        func(slot, filter);
        // The bar rises only once a decision exists. If a rank 31 staff comes first and finds no
        // target, a rank 1 staff after it is still tried.
        if (gAiDecision.decided) bestRank = rank;
    }
    return gAiDecision.decided;
}

// ---- Special items ----

static bool AtPoint(int x, int y) { return gAiDecision.decided && gAiDecision.destX == x && gAiDecision.destY == y; }

void AiSpecialItemDoorKey(int slot) {
    // Either of the two configuration bits allows keys.
    if (!(gAiState.itemConfig & (AI_ITEMCFG_DOORKEY | AI_ITEMCFG_DOORKEY_ALT))) return;
    Unit* unit = gActiveUnit;
    // The door is looked up on a flood that passes through doors. The second flood then replaces
    // it with the ordinary one, to check that the tile beside the door can be reached without
    // opening any. Swapping the two would test the wrong map.
    AiMapFloodRange_NoDoors_Pass(unit);
    AiPoint use;
    if (!AiFindClosestTerrainAdjacentPosition(TerrainList_AiDoor, 0, &use)) return;
    AiMapFloodRange(unit);
    if (gBmMapRange[use.y][use.x] >= 120) return;
    AiTryMoveTowards(use.x, use.y, AI_ACTION_NONE, gAiState.cmdTolerance, 1);
    // The move may stop short of the tile. The key is used only if the decided destination is the
    // tile itself; otherwise the plain move stands and brings the unit closer.
    if (AtPoint(use.x, use.y)) AiSetDecision(use.x, use.y, AI_ACTION_USEITEM, 0, slot, 0, 0);
}

// Two maps work together: the movement map holds this turn's reach and the range map the longer
// flood. The first attempt accepts only a tile usable this turn; the second floods through doors
// and may return a tile further off, for the caller to walk towards. The outputs may already be
// written when the answer is 0, so read them only on 1.
int AiFindGoodLockpickUsePosition(Unit* unit, int flags, int* outX, int* outY, int* outObjX, int* outObjY) {
    GenerateUnitMovementMap(unit);
    AiPoint pos, obj;
    AiMapFloodRange_NoDoors(unit);
    if (AiFindClosestUnlockPosition(flags | 0x1, &pos, &obj) && gBmMapMovement[pos.y][pos.x] < 120) {
        *outX = pos.x, *outY = pos.y, *outObjX = obj.x, *outObjY = obj.y;
        return 1;
    }
    AiMapFloodRange_NoDoors_Pass(unit);
    if (!AiFindClosestUnlockPosition(flags, &pos, &obj)) return 0;
    *outX = pos.x, *outY = pos.y, *outObjX = obj.x, *outObjY = obj.y;
    if (gBmMapMovement[pos.y][pos.x] > 119) return 1;
    return gBmMapUnit[pos.y][pos.x] != 0;
}

// A full inventory sends the unit to the exit instead; the decision steps start again.
static bool SwitchToEscapeWhenFull(Unit* unit) {
    // The flag test makes the switch happen once per unit. Without it a full unit would reset the
    // decision steps on every pass and never get beyond them.
    if (GetUnitItemCount(unit) > 4 && !(unit->unk0A & 0x08)) {
        unit->unk0A |= 0x08;
        gAiState.decideState = 0;
        return true;
    }
    return false;
}

void AiSpecialItemLockpick(int slot) {
    if (!(gAiState.itemConfig & AI_ITEMCFG_LOCKPICK)) return;
    Unit* unit = gActiveUnit;
    if (SwitchToEscapeWhenFull(unit)) return;
    if (!(UNIT_ATTRIBUTES(unit) & CA_STEAL)) return;
    // Five items can get this far only if the escape flag was already set. That adds 0x4, and
    // character 28 adds 0x8 as well, giving the 12 that AiTryRoguePick passes for a full unit.
    int flags = GetUnitItemCount(unit) == 5 ? 0x4 : 0;
    if (UNIT_CHAR_ID(unit) == 28) flags |= unit->unk0A & 0x08;
    int x, y, ox, oy;
    if (!AiFindGoodLockpickUsePosition(unit, flags, &x, &y, &ox, &oy)) return;
    AiTryMoveTowards(x, y, AI_ACTION_NONE, gAiState.cmdTolerance, 0);
    // (x, y) is where the unit stands and (ox, oy) is the object it opens; the two may differ.
    if (AtPoint(x, y)) AiSetDecision(x, y, AI_ACTION_USEITEM, 0, slot, ox, oy);
}

void AiSpecialItemAntitoxin(int slot) {
    if (!(gAiState.itemConfig & AI_ITEMCFG_ANTITOXIN)) return;
    Unit* unit = gActiveUnit;
    if (unit->statusIndex != UNIT_STATUS_POISON) return;
    AiPoint pos;
    // The cure is taken on the safest tile in reach, not on the spot. If there is no such tile,
    // nothing is decided.
    if (AiFindSafestReachableLocation(unit, &pos)) AiSetDecision(pos.x, pos.y, AI_ACTION_USEITEM, 0, slot, 0, 0);
}

static const struct {
    u16 item;
    AiSpecialItemFunc func;
} sAiSpecialItemFuncLut[] = {
    {AI_ITEM_DOOR_KEY, AiSpecialItemDoorKey},
    {AI_ITEM_LOCKPICK, AiSpecialItemLockpick},
    {AI_ITEM_ANTITOXIN, AiSpecialItemAntitoxin},
    {0, nullptr},
};

// The chapter whose thieves pick doors as well as chests.
constexpr int kAiPickDoorsChapter = 14;

int AiTryRoguePick() {
    Unit* unit = gActiveUnit;
    if (UNIT_CLASS_ID(unit) != kAiRogueClassId) return 0;
    // The answer 5 is non-zero, so AiTryDoSpecialItems stops at once and reports 1 for the
    // restart.
    if (SwitchToEscapeWhenFull(unit)) return 5;
    int full = GetUnitItemCount(unit) > 4;
    int x, y, ox, oy;
    if ((s8)gPlaySt.chapterIndex == kAiPickDoorsChapter) {
        if (!AiFindGoodLockpickUsePosition(unit, full ? 12 : 0, &x, &y, &ox, &oy)) return 0;
    } else {
        // Outside that chapter a full unit picks nothing; it is already in escape mode by now.
        if (full) return 0;
        AiMapFloodRange(unit);
        AiPoint chest;
        if (!AiFindClosestTerrainPosition(TerrainList_AiChest, 0, &chest)) return 0;
        // The thief stands on the chest itself, so the standing tile and the object tile are the
        // same.
        x = ox = chest.x;
        y = oy = chest.y;
    }
    AiTryMoveTowards(x, y, AI_ACTION_NONE, gAiState.cmdTolerance, 0);
    // Falling short answers 0, though the move towards the target may already be decided. The item
    // loop in AiTryDoSpecialItems then still runs.
    if (!AtPoint(x, y)) return 0;
    AiSetDecision(x, y, AI_ACTION_PICK, 0, 0, ox, oy);
    return 1;
}

int AiTryDoSpecialItems() {
    if (gAiState.flags & AI_FLAG_STAY) return 0;
    if (AiTryRoguePick()) return 1;
    Unit* unit = gActiveUnit;
    bool restarted = false;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        int item = unit->items[slot];
        if (GetItemType(item) == 0) continue;
        int id = GetItemIndex(item);
        for (int i = 0; sAiSpecialItemFuncLut[i].item; i++)
            if (sAiSpecialItemFuncLut[i].item == id) {
                // The step is saved because a routine may reset it. Only a change from non-zero to
                // 0 during the call counts as a restart; a step that was 0 beforehand says
                // nothing.
                u8 step = gAiState.decideState;
                sAiSpecialItemFuncLut[i].func(slot);
                if (gAiState.decideState == 0 && step != 0) restarted = true;
                break;
            }
    }
    // A restart must be reported even without a decision, or the caller could not tell it from
    // having found nothing.
    return restarted ? 1 : gAiDecision.decided;
}

void DecideSpecialItems() {
    if (gAiState.flags & AI_FLAG_BERSERKED) return;
    AiTryDoSpecialItems();
}

// ---- Boss staff and summons ----

// Statuses that keep a unit out of the boss staff's count.
static bool BossStaffIgnores(Unit* unit) {
    // Statuses not listed here still leave a unit countable.
    switch (unit->statusIndex) {
    case UNIT_STATUS_POISON: case UNIT_STATUS_SLEEP: case UNIT_STATUS_SILENCED: case UNIT_STATUS_BERSERK:
    case UNIT_STATUS_PETRIFY: case UNIT_STATUS_13: return true;
    default: return false;
    }
}

// count is the number of targets in the ring, hits those of them with enough accuracy, and target
// the index of the first hit, or 0 without one.
struct BossStaffCount {
    int count, hits, target;
};

// Targets of the boss staff's ring around (x, y).
static BossStaffCount CountBossStaffTargets(Unit* user, int x, int y, int minAccuracy) {
    // The ranges come from the item id, not from an inventory, so AiTryDKSummon can use this count
    // even if the boss carries no such staff.
    int minRange = GetItemMinRange(AI_ITEM_BOSS_STAFF), maxRange = GetItemMaxRange(AI_ITEM_BOSS_STAFF);
    BossStaffCount c = {0, 0, 0};
    // Unlike the other scans this one covers all indices up to 255.
    for (int i = 1; i < 0x100; i++) {
        Unit* unit = ScanUnit(i);
        if (!unit || AreUnitsAllied(user->index, unit->index) || BossStaffIgnores(unit)) continue;
        int d = Distance(unit->xPos, unit->yPos, x, y);
        if (d < minRange || d > maxRange) continue;
        c.count++;
        if (GetOffensiveStaffAccuracy(user, unit) >= minAccuracy) {
            // Units are scanned by rising index, so this keeps the lowest one that qualifies.
            if (!c.hits) c.target = unit->index;
            c.hits++;
        }
    }
    return c;
}

extern "C" {

u8 AiTryUseNightmareStaff(const u8* params) {
    u8* result = gAiState.cmdResult;
    // Answering 0 lets the script go on, and a later command can test result byte 0 to choose its
    // branch. On the first turn the staff is held back.
    if (gPlaySt.chapterTurnNumber <= 1) {
        result[0] = result[1] = 0;
        return 0;
    }
    Unit* user = gActiveUnit;
    int slot = -1, last = 0;
    for (int s = 0; s < 5 && user->items[s]; s++) {
        last = GetItemIndex(user->items[s]);
        if (slot < 0 && last == AI_ITEM_BOSS_STAFF) slot = s;
    }
    if (slot < 0) return (u8)(last ? last : 112);

    const AiBossStaffParams* p = reinterpret_cast<const AiBossStaffParams*>(params);
    AiStayAwareGenerateUnitMovementMap(user);
    int largest = 0, bestHits = 0, bx = -1, by = -1, bestCount = 0, bestTarget = 0;
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            if (gBmMapMovement[y][x] > 120 || !FreeOrOwn(x, y)) continue;
            BossStaffCount c = CountBossStaffTargets(user, x, y, p->minAccuracy);
            if (c.count > largest) largest = c.count;
            // With minimums of 3 targets and 2 hits, a tile with 4 targets and 1 hit is refused,
            // one with 3 and 2 is taken, and a later one with 5 and 2 does not replace it. At
            // least one hit is needed even if the block asks for none, since bestHits starts at 0.
            if (c.count >= p->minTargetsInRange && c.hits >= p->minHits && c.hits > bestHits) {
                bestHits = c.hits;
                bestCount = c.count;
                bestTarget = c.target;
                bx = x;
                by = y;
            }
        }
    if (bx < 0 || bestCount < p->minHits) {
        result[0] = 0;
        // The largest count over all tiles is reported on failure too, but in byte 1; on success
        // byte 1 holds x and the count moves to byte 5.
        result[1] = (u8)largest;
        return 0;
    }
    result[0] = 1;
    result[1] = (u8)bx;
    result[2] = (u8)by;
    result[3] = (u8)bestTarget;
    result[4] = (u8)slot;
    result[5] = (u8)largest;
    return 0;
}

u8 AiDecideNightmareStaff(const u8*) {
    const u8* r = gAiState.cmdResult;
    // Reads the bytes AiTryUseNightmareStaff left: x, y, target and slot. Byte 0 is not checked,
    // so the script must run this only after a 1 there and before another command overwrites the
    // results.
    AiSetDecision(r[1], r[2], AI_ACTION_DKNIGHTMARE, r[3], r[4], 0, 0);
    return 1;
}

u8 AiTryDKSummon(const u8* params) {
    const AiSummonParams* p = reinterpret_cast<const AiSummonParams*>(params);
    Unit* boss = gActiveUnit;
    u8* result = gAiState.cmdResult;
    // On the first turn all conditions are skipped and the summon goes ahead from the boss's tile.
    if (gPlaySt.chapterTurnNumber != 1) {
        BossStaffCount c = CountBossStaffTargets(boss, boss->xPos, boss->yPos, 0);
        int present = 0;
        // A block without a definition list leaves the count at 0, so only the number of targets
        // in the ring decides, unless maxSummoned is 0.
        for (int i = 1; i < 0x100 && p->defList; i++) {
            Unit* unit = ScanUnit(i);
            if (!unit || unit == boss || !AreUnitsAllied(boss->index, unit->index)) continue;
            for (const UnitDefinition* def = HlvPtr<const UnitDefinition>(p->defList); def->charIndex; def++)
                if (def->charIndex == UNIT_CHAR_ID(unit) && def->classIndex == UNIT_CLASS_ID(unit)) {
                    // Character and class must both match. Leaving the list at the first match
                    // counts each unit once even if it has several entries.
                    present++;
                    break;
                }
        }
        // With a minimum of 2 targets and a maximum of 8 summoned, one target in the ring refuses;
        // three targets with 7 summons present go ahead, and with 8 present refuse.
        if (c.count < p->minTargetsInRange || present >= p->maxSummoned) {
            result[0] = 0;
            return 0;
        }
    }
    result[0] = 1;
    result[1] = (u8)boss->xPos;
    result[2] = (u8)boss->yPos;
    return 0;
}

u8 AiDecideDKSummon(const u8*) {
    const u8* r = gAiState.cmdResult;
    // Takes the tile from the result bytes of AiTryDKSummon, under the same condition as the
    // staff: byte 0 must have been 1. Answering 1 ends the script.
    AiSetDecision(r[1], r[2], AI_ACTION_DKSUMMON, 0, 0, 0, 0);
    return 1;
}

}  // extern "C"

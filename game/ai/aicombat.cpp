// The computer player's combat choice and combat score.
#include "game/ai/aicombat.h"
#include <cstdlib>
#include <initializer_list>
#include "game/ai/aidecide.h"
#include "game/ai/aimove.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// ---- Program data ----

const AiFriendZoneCell sFriendZoneRangeScoreLut[] = {
    {0, -3, 1},  {-3, +1, 0}, {0, -2, 2},  {+1, -2, 1}, {-2, -1, 1}, {-1, -1, 2}, {0, -1, 3},
    {+1, -1, 2}, {+2, -1, 1}, {-3, 0, 1},  {-2, 0, 2},  {-1, 0, 3},  {+1, 0, 3},  {+2, 0, 2},
    {+3, 0, 1},  {-2, +1, 1}, {-1, +1, 2}, {0, +1, 3},  {+1, +1, 2}, {+2, +1, 1}, {-1, +2, 1},
    {0, +2, 2},  {+1, +2, 1}, {0, +3, 1},  {127, 0, 0},
};

// The entries may stand in any order, because the reader only sums what it finds on them. The walk
// stops on dx alone, so the last entry must keep 9999 there.
const AiOffset16 sRange3OffsetLut_[] = {
    {0, -3},  {-1, -2}, {0, -2}, {+1, -2}, {-2, -1}, {-1, -1}, {0, -1},     {+1, -1}, {+2, -1},
    {-3, 0},  {-2, 0},  {-1, 0}, {+1, 0},  {+2, 0},  {+3, 0},  {-2, +1},    {-1, +1}, {0, +1},
    {+1, +1}, {+2, +1}, {-1, +2}, {0, +2}, {+1, +2}, {0, +3},  {9999, 9999},
};

namespace {

constexpr int kItemBossStaff = 166;
// The ballista search takes these in order and lets a later equal score replace an earlier one, so
// a tie goes to the item further down the list.
constexpr int kBallistaItems[3] = {0x35, 0x36, 0x37};
constexpr int kLastUnitIndex = 0xBF;   // units 1-191
constexpr u32 kTargetGone = US_HIDDEN | US_DEAD | US_RESCUED | US_BIT16;
constexpr u32 kUnitAttrDancer = CA_DANCE | CA_PLAY;
// Also the starting best rank and the bound of the list walk: a listed item ranks 0 to 254, so it
// can't be mistaken for an unlisted one.
constexpr int kStealRankNone = 0xFF;

bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }

// The unit's own tile counts as free, so it can still choose to act from where it already stands.
bool FreeFor(int x, int y, const Unit* unit) {
    const int there = gBmMapUnit[y][x];
    return there == 0 || there == unit->index;
}

// Runs from the bottom right to the top left and can't be stopped early by the visitor. The order
// settles ties: a visitor that replaces its best only on a higher score keeps the lowest tile,
// then the rightmost one.
template <typename Visit>
void ScanMap(Visit visit) {
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) visit(x, y);
}

// Caps the top only. A negative value passes through, which is why the damage parts go through
// AtLeast0 first.
int Clamp(int value, int high) { return value > high ? high : value; }
int AtLeast0(int value) { return value < 0 ? 0 : value; }

// A target the weapon loop and the ballista search may try.
bool IsAcceptableTarget(Unit* target, AiUnitFilter filter) {
    return UNIT_IS_VALID(target) && !(target->state & kTargetGone) && filter(target);
}

// The lowest rank of the steal list among the unit's items (the later slot on equal ranks).
int BestStealRank(Unit* unit, int* slotOut) {
    const u16* list = HlvPtr<const u16>(kRomAiStealPriorityItemList);
    int best = kStealRankNone;
    *slotOut = 0;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        const int id = GetItemIndex(unit->items[slot]);
        int rank = kStealRankNone;
        for (int i = 0; list[i] != 0xFFFF && i < kStealRankNone; i++)
            if (list[i] == id) {
                rank = i;
                break;
            }
        // With ranks 4, 255 and 2 in slots 0 to 2, the best goes 4, 4, 2 and slot 2 is reported.
        // If nothing is listed the slot still gets set, so callers must test the rank before they
        // use it.
        if (rank <= best) {
            best = rank;
            *slotOut = slot;
        }
    }
    return best;
}

}   // namespace

// ---- Small pieces ----

int AiGetClassRank(int classId) {
    // Walks two levels: a table of list addresses ended by 0, each leading to class bytes ended by
    // 0. The first list that holds the class wins. Class 0 can't match, since 0 ends a list, and
    // gets the list count.
    const u32* lists = HlvPtr<const u32>(kRomAiClassRankLists);
    int rank = 0;
    for (; lists[rank]; rank++)
        for (const u8* c = HlvPtr<const u8>(lists[rank]); *c; c++)
            if (*c == classId) return rank;
    return rank;
}

bool AiReachesByBirdsEyeDistance(Unit* unit, Unit* target, int item) {
    // A cheap test that ignores terrain and units in the way, made before the range map is filled
    // and the whole map scanned. With a move sum of 5 and a range of 2, a target 7 tiles off
    // passes and one 8 off doesn't.
    const int distance = abs(unit->xPos - target->xPos) + abs(unit->yPos - target->yPos);
    return distance <= AiGetUnitMoveSum(unit) + GetItemMaxRange(item);
}

void AiFillReversedAttackRangeMap(Unit* target, int item) {
    // Distance is the same both ways, so the ring around the target is the set of tiles from which
    // the weapon reaches it. The shared range map is overwritten, so the tile scan must follow
    // before the next target is marked.
    BmMapFill(gBmMapRange, 0);
    MapAddInBoundedRange(target->xPos, target->yPos, GetItemMinRange(item), GetItemMaxRange(item));
}

// ---- Position score ----

int AiGetInRangeCombatPositionScoreComponent(int x, int y, Unit* target) {
    const int weapon = GetUnitEquippedWeapon(target);
    if (!weapon) return 0;
    const int distance = abs(x - target->xPos) + abs(y - target->yPos);
    // The bonus goes to tiles where the target's equipped weapon can't answer. Against a weapon of
    // range 1 to 1, a tile at distance 2 earns 50 and an adjacent one 0.
    return distance > GetItemMaxRange(weapon) || distance < GetItemMinRange(weapon) ? 50 : 0;
}

int AiGetTerrainCombatPositionScoreComponent(int x, int y) {
    const ClassData* cls = gActiveUnit->pClassData;
    const int terrain = gBmMapTerrain[y][x];
    // A terrain number past the class tables earns nothing instead of reading beyond them.
    if (terrain >= kTerrainCount) return 0;
    int bonus = 0;
    for (const s8* table : {cls->terrainAvoid, cls->terrainDefense, cls->terrainResistance})
        if (table) bonus += table[terrain];
    return bonus;
}

int AiGetFriendZoneCombatPositionScoreComponent(int x, int y) {
    const int self = gActiveUnit->index;
    int score = 0;
    for (const AiOffset16* cell = sRange3OffsetLut_; cell->dx != 9999; cell++) {
        const int cx = x + cell->dx, cy = y + cell->dy;
        if (!InMap(cx, cy)) continue;
        const int there = gBmMapUnit[cy][cx];
        // Two allies and one enemy within three tiles give 5 + 5 - 5 = 5. The sum can be negative.
        if (there) score += AreUnitsAllied(self, there) ? 5 : -5;
    }
    return score;
}

u32 AiGetCombatPositionScore(int x, int y, Unit* target) {
    // The large base keeps every usable tile's score above 0, so callers can read a best of 0 as
    // no tile found. Movement 4, danger 16, bonuses of 50 and 20 and one ally nearby give the base
    // - 4 - 2 + 50 + 20 + 5. A negative friend sum cast to u32 wraps round and so still subtracts.
    u32 score = 0x7FFFFFFFu - gBmMapMovement[y][x] - (gBmMapOther[y][x] >> 3);
    score += (u32)AiGetInRangeCombatPositionScoreComponent(x, y, target);
    score += (u32)AiGetTerrainCombatPositionScoreComponent(x, y);
    score += (u32)AiGetFriendZoneCombatPositionScoreComponent(x, y);
    return score;
}

// ---- Simulation and score ----

int AiSimulateBattleAgainstTargetAtPosition(AiCombatCandidate* candidate) {
    Unit* unit = gActiveUnit;
    Unit* target = GetUnit(candidate->target);
    if (candidate->weaponSlot == kAiBallistaSlot)
        BattleGenerateBallistaSimulation(unit, target, candidate->x, candidate->y);
    else
        BattleGenerateSimulation(unit, target, candidate->x, candidate->y, candidate->weaponSlot);
    // This has to come after the simulation, which it judges, and before the scoring: a refused
    // fight leaves the candidate's score as it was.
    if (Ostravel_FixAiBadFight()) return 0;
    AiComputeCombatScore(candidate);
    return 1;
}

void AiComputeCombatScore(AiCombatCandidate* candidate) {
    // The mask keeps the row within 0 to 31, the size of the table.
    sCombatScoreCoefficients =
        HlvPtr<const AiCombatScoreCoefficients>(kRomAiCombatScoreCoefficientTable) + (gAiState.scoreRow & 0x1F);
    const u8* w = sCombatScoreCoefficients->weights;
    const BattleUnit& actor = gBattleActor;
    const BattleUnit& target = gBattleTarget;

    int dealt;
    // A target at 0 HP in the battle result counts 50, above the cap of 40 for other damage. The
    // division comes before the weight: attack 20, defense 13, hit 50 and weight 2 give 350 / 100
    // = 3, then 6.
    if (target.unit.curHP == 0)
        dealt = 50;
    else
        dealt = Clamp(AtLeast0((actor.battleAttack - target.battleDefense) * actor.battleEffectiveHitRate) / 100 * w[0], 40);
    // Only a target below 20 HP adds to the score: at 8 HP and weight 1 it adds 12, at 20 or more
    // nothing.
    const int targetLow = AtLeast0(w[1] * (20 - target.unit.curHP));

    int friends = 0;
    // Nearer allies weigh more. One adjacent and one two tiles straight up give 3 + 2 = 5; a
    // weight of 3 makes that 15, capped to 10.
    for (const AiFriendZoneCell* cell = sFriendZoneRangeScoreLut; cell->dx != 127; cell++) {
        const int cx = actor.unit.xPos + cell->dx, cy = actor.unit.yPos + cell->dy;
        if (!InMap(cx, cy)) continue;
        const int there = gBmMapUnit[cy][cx];
        if (there && AreUnitsAllied(actor.unit.index, there)) friends += cell->weight;
    }
    friends = Clamp(friends * w[2], 10);

    // A rank past the row's twelve values would read the next row: the last value is used.
    const int rank = Clamp(target.unit.pClassData ? AiGetClassRank(UNIT_CLASS_ID(&target.unit)) : 0, 11);
    const int targetClass = Clamp(w[3] * sCombatScoreCoefficients->classRank[rank], 20);
    // This part has no cap, so with a nonzero weight it grows as the chapter goes on.
    const int turn = gPlaySt.chapterTurnNumber * w[4];

    int taken;
    // The part is subtracted below, so a target without a weapon raises the total by 10.
    if (!target.weapon)
        taken = -10;
    else
        taken = Clamp(AtLeast0((target.battleAttack - actor.battleDefense) * target.battleEffectiveHitRate) / 100 * w[5], 40);
    int danger = 0;
    if (InMap(actor.unit.xPos, actor.unit.yPos))
        danger = Clamp(w[6] * (gBmMapOther[actor.unit.yPos][actor.unit.xPos] >> 3), 20);
    const int ownLow = AtLeast0(w[7] * (20 - actor.unit.curHP));

    const int total = dealt + targetLow + friends + targetClass + turn - taken - danger - ownLow - Ostravel_FixAiRiskPenalty();
    // A total of 3 scores 120. A total of -5 with 12 dealt scores 12, so a poor fight can still be
    // chosen when nothing better turns up. The fallback lies between 0 and 50, so the cast can't
    // wrap.
    candidate->score = total > 0 ? (u32)(total * 40) : (u32)dealt;
}

// Expects the movement map of the active unit and a range map already filled for this same target
// and weapon.
int AiSimulateBestBattleAgainstTarget(AiCombatCandidate* candidate) {
    Unit* unit = gActiveUnit;
    Unit* target = GetUnit(candidate->target);
    u32 best = 0;
    int bx = 0, by = 0;
    ScanMap([&](int x, int y) {
        if (gBmMapMovement[y][x] > kMovMapReachMax || !gBmMapRange[y][x] || !FreeFor(x, y, unit)) return;
        const u32 score = AiGetCombatPositionScore(x, y, target);
        if (score > best) {
            best = score;
            bx = x;
            by = y;
        }
    });
    // No reachable, free tile lies in the ring; the candidate's tile and score stay untouched.
    if (best == 0) return 0;
    candidate->x = (u8)bx;
    candidate->y = (u8)by;
    return AiSimulateBattleAgainstTargetAtPosition(candidate);
}

// ---- Ballistae ----

int AiAttemptBallistaCombat(AiUnitFilter filter, AiCombatCandidate* candidate) {
    Unit* unit = gActiveUnit;
    bool any = false;
    ScanMap([&](int x, int y) {
        if (gBmMapMovement[y][x] > kMovMapReachMax) return;
        const int ballista = GetBallistaItemAt(x, y);
        // From here the movement map holds item numbers instead of costs: a reachable ballista
        // tile gets its item, other reachable tiles 0xFF. The costs are lost, so whatever needs
        // them must run earlier.
        gBmMapMovement[y][x] = ballista ? (u8)GetItemIndex(ballista) : 0xFF;
        any = any || ballista;
    });
    if (!any) return 0;
    candidate->target = 0;
    candidate->score = 0;
    for (int item : kBallistaItems) {
        for (int i = 1; i <= kLastUnitIndex; i++) {
            Unit* target = GetUnit(i);
            if (!IsAcceptableTarget(target, filter) || !AiReachesByBirdsEyeDistance(unit, target, item)) continue;
            AiFillReversedAttackRangeMap(target, item);
            u32 best = 0;
            int bx = 0, by = 0;
            ScanMap([&](int x, int y) {
                if (gBmMapMovement[y][x] != item || !gBmMapRange[y][x] || !FreeFor(x, y, unit)) return;
                // The cost term in this score is now the item number, equal for every tile
                // compared here, so walking distance plays no part.
                const u32 score = AiGetCombatPositionScore(x, y, target);
                if (score > best) {
                    best = score;
                    bx = x;
                    by = y;
                }
            });
            if (best == 0) continue;
            AiCombatCandidate trial{};
            trial.x = (u8)bx;
            trial.y = (u8)by;
            trial.target = (u8)i;
            trial.weaponSlot = kAiBallistaSlot;
            if (AiSimulateBattleAgainstTargetAtPosition(&trial) && trial.score >= candidate->score) *candidate = trial;
        }
    }
    // A candidate with score 0 is still accepted, so the target index, which starts at 1, also has
    // to count as a find.
    return candidate->score != 0 || candidate->target != 0;
}

// ---- Steal ----

int AiAttemptStealActionWithinMovement() {
    Unit* thief = gActiveUnit;
    const int thiefSpeed = GetUnitSpeed(thief);
    int bestRank = kStealRankNone, bestTarget = 0, bestSlot = 0, standX = 0, standY = 0;
    ScanMap([&](int x, int y) {
        // Tiles marked exactly kMovMapReachMax pass as places for a victim. The standing tile
        // below must cost strictly less, so the thief can't be sent onto such a mark.
        if (gBmMapMovement[y][x] > kMovMapReachMax) return;
        const int there = gBmMapUnit[y][x];
        if (!there || AreUnitsAllied(thief->index, there)) return;
        static const s8 kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        int cost = kMovMapReachMax, sx = -1, sy = -1;
        for (const auto& n : kNeighbours) {
            const int nx = x + n[0], ny = y + n[1];
            if (!InMap(nx, ny) || gBmMapMovement[ny][nx] >= cost || !FreeFor(nx, ny, thief)) continue;
            cost = gBmMapMovement[ny][nx];
            sx = nx;
            sy = ny;
        }
        Unit* target = GetUnit(there);
        // Equal speed is enough: a thief with 12 may rob a target with 12, but not one with 13.
        if (sx < 0 || !UNIT_IS_VALID(target) || GetUnitSpeed(target) > thiefSpeed) return;
        int slot;
        const int rank = BestStealRank(target, &slot);
        // Equal ranks go on, so the victim scanned last wins a tie. A victim with nothing listed
        // can pass only while no listed item has been found, and the check after the scan then
        // rejects the result.
        if (rank > bestRank) return;
        bestRank = rank;
        bestTarget = there;
        bestSlot = slot;
        standX = sx;
        standY = sy;
    });
    if (bestRank == kStealRankNone) return 0;
    thief->unk46++;
    AiSetDecision(standX, standY, AI_ACTION_STEAL, bestTarget, bestSlot, 0, 0);
    return 1;
}

// ---- Combat choice ----

int AiAttemptOffensiveAction(AiUnitFilter filter) {
    Unit* unit = gActiveUnit;
    const u32 attributes = UNIT_ATTRIBUTES(unit);
    bool weaponLoop = true;
    // A unit riding a ballista may act only from its own tile. If the ballista is there, ordinary
    // weapons are skipped; otherwise the unit is taken off it and its weapons are tried.
    if (unit->state & US_IN_BALLISTA) {
        BmMapFill(gBmMapMovement, 0xFF);
        gBmMapMovement[unit->yPos][unit->xPos] = 0;
        if (GetRiddenBallistaAt(unit->xPos, unit->yPos))
            weaponLoop = false;
        else
            TryRemoveUnitFromBallista(unit);
    } else {
        // A thief with a full inventory would drop what it takes: it steals only with room.
        // The ring just past its reach (the edge marks, 120) is where its targets stand.
        if ((attributes & CA_STEAL) && GetUnitItemCount(unit) <= 4) {
            AiStayAwareGenerateUnitMovementMap(unit);
            MarkMovementMapEdges();
            if (AiAttemptStealActionWithinMovement()) return 1;
        }
        // The map is built again because the edge marks would pass the weapon loop's reach test
        // and let the unit attack from one step too far.
        AiStayAwareGenerateUnitMovementMap(unit);
        if (UnitHasMagicRank(unit)) {
            SetWorkingBmMap(gBmMapMovement);
            GenerateMagicSealMap(0xFF);
        }
    }

    AiCombatCandidate best{};
    if (weaponLoop) {
        for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
            const int item = unit->items[slot];
            if (GetItemIndex(item) == kItemBossStaff || !CanUnitUseWeapon(unit, item)) continue;
            for (int i = 1; i <= kLastUnitIndex; i++) {
                Unit* target = GetUnit(i);
                if (!IsAcceptableTarget(target, filter) || !AiReachesByBirdsEyeDistance(unit, target, item)) continue;
                AiFillReversedAttackRangeMap(target, item);
                AiCombatCandidate trial{};
                trial.target = (u8)i;
                trial.weaponSlot = (u16)slot;
                // On equal scores the later slot, or the higher unit index within a slot, wins.
                if (AiSimulateBestBattleAgainstTarget(&trial) && trial.score >= best.score) best = trial;
            }
        }
    }
    // Runs after the weapon loop because the search overwrites the movement map that loop reads. A
    // tie goes to the ballista.
    if (attributes & CA_BALLISTAE) {
        AiCombatCandidate ballista{};
        if (AiAttemptBallistaCombat(filter, &ballista) && ballista.score >= best.score) best = ballista;
    }
    if (best.target == 0 && best.score == 0) return 0;
    const bool onBallista = best.weaponSlot == kAiBallistaSlot;
    AiSetDecision(best.x, best.y, AI_ACTION_COMBAT, best.target, onBallista ? kAiBallistaItemSlot : best.weaponSlot, 0, 0);
    if (!onBallista && (unit->state & US_IN_BALLISTA)) TryRemoveUnitFromBallista(unit);
    return 1;
}

// ---- Acting where the unit stands ----

int AiTryDoDanceAdjacent() {
    Unit* dancer = gActiveUnit;
    if (!(UNIT_ATTRIBUTES(dancer) & kUnitAttrDancer)) return 0;
    // The neighbours in scan order from the bottom right.
    static const s8 kNeighbours[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    // Starting at -1 lets any level of 0 or more qualify. On equal levels the earlier neighbour
    // stays, in the order below, right, left, above.
    int bestLevel = -1, bestTarget = 0;
    for (const auto& n : kNeighbours) {
        const int x = gAiDecision.destX + n[0], y = gAiDecision.destY + n[1];
        if (!InMap(x, y)) continue;
        const int there = gBmMapUnit[y][x];
        if (!there || !AreUnitsAllied(dancer->index, there)) continue;
        Unit* other = GetUnit(there);
        // Other dancers are passed over, so two of them can't keep refreshing each other through
        // this choice.
        if (!UNIT_IS_VALID(other) || (UNIT_ATTRIBUTES(other) & kUnitAttrDancer)) continue;
        if (other->level > bestLevel) {
            bestLevel = other->level;
            bestTarget = there;
        }
    }
    if (!bestTarget) return 0;
    AiUpdateDecision(AI_ACTION_REFRESH, bestTarget, 0xFF, 0xFF, 0xFF);
    return 1;
}

int AiTryDoStealAdjacent() {
    Unit* thief = gActiveUnit;
    // A full inventory has no room for the loot (the item would be lost).
    if (!(UNIT_ATTRIBUTES(thief) & CA_STEAL) || GetUnitItemCount(thief) > 4) return 0;
    const int x = gAiDecision.destX, y = gAiDecision.destY;
    // Builds a tiny movement map for the shared steal search: the neighbours sit at the limit, so
    // they can hold victims but not the thief, and only the destination, at 0, can be stood on.
    BmMapFill(gBmMapMovement, 0xFF);
    static const s8 kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& n : kNeighbours)
        if (InMap(x + n[0], y + n[1])) gBmMapMovement[y + n[1]][x + n[0]] = kMovMapReachMax;
    gBmMapMovement[y][x] = 0;
    return AiAttemptStealActionWithinMovement();
}

int AiTryCombatAt() {
    Unit* unit = gActiveUnit;
    const int slot = GetUnitEquippedWeaponSlot(unit);
    const int weapon = GetUnitEquippedWeapon(unit);
    if (!weapon || slot < 0) return 0;
    const int x = gAiDecision.destX, y = gAiDecision.destY;
    BmMapFill(gBmMapRange, 0);
    // Here the ring is drawn around the unit's destination, not around a target, and every enemy
    // inside it can be hit from there.
    MapAddInBoundedRange(x, y, GetItemMinRange(weapon), GetItemMaxRange(weapon));
    int found = 0;
    ScanMap([&](int cx, int cy) {
        if (found || !gBmMapRange[cy][cx]) return;
        const int there = gBmMapUnit[cy][cx];
        if (!there || AreUnitsAllied(unit->index, there)) return;
        Unit* target = GetUnit(there);
        // Takes only a target whose equipped weapon can't strike back at this distance.
        if (!UNIT_IS_VALID(target) || !AiGetInRangeCombatPositionScoreComponent(x, y, target)) return;
        found = there;
    });
    if (!found) return 0;
    AiUpdateDecision(AI_ACTION_COMBAT, found, slot, 0xFF, 0xFF);
    return 1;
}

void AiTryActionAfterMove() {
    // The first act that succeeds ends the attempt, so a later one can't overwrite its decision.
    if (AiTryDoDanceAdjacent() || AiTryDoStealAdjacent()) return;
    AiTryCombatAt();
}

void AiTryDanceOrStealAfterMove() {
    // An escape already decided must stand; a dance or steal would replace its action.
    if (gAiDecision.action == AI_ACTION_ESCAPE) return;
    if (!AiTryDoDanceAdjacent()) AiTryDoStealAdjacent();
}

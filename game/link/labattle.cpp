// The arena battle map's rules.
#include "game/link/labattle.h"
#include "game/ai/aicombat.h"
#include "game/ai/aidecide.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/log.h"

// Keeps the rules of an arena battle: which unit sits in which map slot, whose phase comes next,
// how scores and final places are recorded, and what the computer side attacks. The functions
// share gLinkArenaUnitSlots (unit indices, 0 for an empty slot) and gSioBmSt. The slots are filled
// first and the living units counted from them; the turn order, the elimination record and the
// choice of a target team then read those counts. The attack itself is chosen by running simulated
// battles through the AI code.
extern const u8 gSioSideToPlayerLut[16] = {0, 2, 1, 3, 1, 3, 0, 2, 2, 1, 3, 0, 3, 0, 2, 1};
extern const u8 gLinkArenaSlotUnitOrder[kLaTeamUnits] = {4, 2, 0, 1, 3};
extern const u8 gLinkArenaSlotPositions[kLaSlots][2] = {
    {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9},  {12, 7}, {12, 6}, {12, 5}, {12, 4}, {12, 3},
    {9, 1}, {8, 1}, {7, 1}, {6, 1}, {5, 1},  {2, 3},  {2, 4},  {2, 5},  {2, 6},  {2, 7},
};
extern const u8 gLinkArenaCursorMoveLut[kLaSlots][4] = {
    {14, 14, 19, 1}, {13, 13, 0, 2}, {12, 12, 1, 3}, {11, 11, 2, 4}, {10, 10, 3, 5},
    {6, 4, 19, 19},  {7, 5, 18, 18}, {8, 6, 17, 17}, {9, 7, 16, 16}, {10, 8, 15, 15},
    {4, 4, 11, 9},   {3, 3, 12, 10}, {2, 2, 13, 11}, {1, 1, 14, 12}, {0, 0, 15, 13},
    {14, 16, 9, 9},  {15, 17, 8, 8}, {16, 18, 7, 7}, {17, 19, 6, 6}, {18, 0, 5, 5},
};
extern const u8 gLinkArenaPrecedingFaction[kLaSides] = {3, 2, 0, 1};

namespace {

// The turn order: 0 -> 2 -> 1 -> 3 -> 0.
constexpr u8 kNextInOrder[kLaSides] = {2, 3, 1, 0};
constexpr int kUnitsPerSide = 64;

bool Gone(const Unit* unit) { return !UNIT_IS_VALID(unit) || (unit->state & (0x4 | 0x10000)); }

}  // namespace

// Index 0 is refused because gLinkArenaUnitSlots uses it for an empty slot. Unit 133 gives 133 /
// 64 = side 2, while 256 and up give -1.
int LaSideOfUnit(int unitIndex) {
    int side = unitIndex / kUnitsPerSide;
    return unitIndex > 0 && side < kLaSides ? side : -1;
}

// The search begins after `side` and reaches `side` itself on the fourth step, so a lone surviving
// side follows itself. With sides 0 and 1 alive, a call with 0 passes over 2 and picks 1.
void LABattleMap_SetNextPhase(int side) {
    if (side < 0 || side >= kLaSides) {
        gSioBmSt.nextSide = kLaNoSide;
        return;
    }
    // At most the four sides are looked at: none with living units leaves no side to move.
    int s = side;
    for (int step = 0; step < kLaSides; step++) {
        s = kNextInOrder[s];
        if (gSioBmSt.livingUnits[s]) {
            gSioBmSt.nextSide = (u8)s;
            return;
        }
    }
    gSioBmSt.nextSide = kLaNoSide;
}

void LABattleMap_FillUnitSlots(int sides, int ownId) {
    for (u8& slot : gLinkArenaUnitSlots) slot = 0;
    if (ownId < 0 || ownId >= kLaSides) ownId = 0;
    for (int group = 0; group < kLaSides; group++) {
        // Walks map groups, not sides, and each row of the table starts with the own side, which
        // thus lands in group 0. With ownId 0 and two sides, group 1 maps to side 2 and stays
        // empty, and side 1 fills group 2, slots 10 to 14, opposite the player.
        int side = gSioSideToPlayerLut[ownId * 4 + group];
        if (side >= sides) continue;
        for (int k = 0; k < kLaTeamUnits; k++) {
            int index = side * kUnitsPerSide + gLinkArenaSlotUnitOrder[k] + 1;
            if (!Gone(GetUnit(index))) gLinkArenaUnitSlots[group * kLaTeamUnits + k] = (u8)index;
        }
    }
}

void LABattleMap_RefreshUnitSlots() {
    for (u8& slot : gLinkArenaUnitSlots)
        if (slot && Gone(GetUnit(slot))) slot = 0;
}

void LABattleMap_CountLivingUnits() {
    for (u8& n : gSioBmSt.livingUnits) n = 0;
    for (u8 slot : gLinkArenaUnitSlots) {
        int side = slot ? LaSideOfUnit(slot) : -1;
        if (side >= 0) gSioBmSt.livingUnits[side]++;
    }
}

int LABattleMap_MoveSelectCursor(u16 keys, int skipSide) {
    int cur = gSioBmSt.cursorSlot < kLaSlots ? gSioBmSt.cursorSlot : 0;
    // Stored on every call, even without a key, so that callers can tell a move by comparing it
    // with cursorSlot.
    gSioBmSt.prevCursorSlot = (u8)cur;
    int dir = -1;
    if (keys & DPAD_UP) dir = 0;
    else if (keys & DPAD_DOWN) dir = 1;
    else if (keys & DPAD_LEFT) dir = 2;
    else if (keys & DPAD_RIGHT) dir = 3;
    if (dir < 0) return cur;
    int c = gLinkArenaCursorMoveLut[cur][dir];
    int d = c - cur;
    // The sign of d is the way the skipping runs. Between slots 0 and 19 the difference is 19 or
    // -19 and points the wrong way round the ring, so both crossings are set by hand.
    if (cur == 0 && (keys & DPAD_LEFT)) d = -1;
    if (cur == 19 && (keys & DPAD_DOWN)) d = 1;
    auto skipped = [&](int slot) {
        int unit = gLinkArenaUnitSlots[slot];
        return !unit || (skipSide >= 0 && LaSideOfUnit(unit) == skipSide);
    };
    // Every slot is looked at once at most: with none to stop on the cursor stays.
    for (int tries = 0; tries < kLaSlots && skipped(c); tries++) c = d >= 0 ? (c + 1) % kLaSlots : (c + kLaSlots - 1) % kLaSlots;
    if (skipped(c)) c = cur;
    gSioBmSt.cursorSlot = (u8)c;
    return c;
}

int LaAddScore(int score, int points) {
    // Added in 64 bits so that the sum cannot overflow before it is clamped: 9990 + 30 gives 9999.
    long long sum = (long long)score + points;
    if (sum > kLaScoreMax) return kLaScoreMax;
    if (sum < 0) return 0;
    return (int)sum;
}

void LABattleMap_RecordEliminationAndAdvance(int attackerSide, int targetSide, int sides, int phase) {
    auto living = [](int side) { return side >= 0 && side < kLaSides ? gSioBmSt.livingUnits[side] : 0; };
    if (living(attackerSide) && living(targetSide)) {
        LABattleMap_SetNextPhase(phase);
        return;
    }
    int emptied = living(attackerSide) ? targetSide : attackerSide;
    int other = emptied == targetSide ? attackerSide : targetSide;
    // eliminations starts at 1, so with four sides the first one out gets index 4 - 1 = 3, the
    // next 2, then 1, which brings the count to 4 and leaves index 0 for `other`.
    int at = sides - gSioBmSt.eliminations;
    if (at >= 0 && at < kLaSides) gSioBmSt.finalOrder[at] = (u8)emptied;
    gSioBmSt.eliminations++;
    if (gSioBmSt.eliminations >= sides) {
        gSioBmSt.finalOrder[0] = (u8)other;
        gSioBmSt.nextSide = kLaNoSide;
    } else {
        LABattleMap_SetNextPhase(phase);
    }
}

bool UnitHasUsableWeapon(Unit* unit) {
    if (!UNIT_IS_VALID(unit)) return false;
    for (u16 item : unit->items)
        if (item && (GetItemAttributes(item) & IA_WEAPON) && CanUnitUseWeapon(unit, item)) return true;
    return false;
}

// The team's score and each living unit's HP plus strongest usable attack are summed and divided
// by the number of those units. A score of 60 with units worth 35 and 30 gives 125 / 2 = 62; on a
// tie the lower side number stays.
int LABattleMap_CpuPickWeakestTeam(int side, int sides) {
    int best = -1;
    int bestScore = 0;
    for (int s = 0; s < sides && s < kLaSides; s++) {
        if (s == side || !gSioBmSt.livingUnits[s]) continue;
        int sum = gSioBmSt.score[s], count = 0;
        for (u8 slot : gLinkArenaUnitSlots) {
            if (!slot || LaSideOfUnit(slot) != s) continue;
            Unit* unit = GetUnit(slot);
            if (Gone(unit)) continue;
            int attack = 0;
            for (u16 item : unit->items) {
                if (!item) break;
                if ((GetItemAttributes(item) & IA_WEAPON) && CanUnitUseWeapon(unit, item) &&
                    GetItemMight(item) + unit->pow > attack)
                    attack = GetItemMight(item) + unit->pow;
            }
            sum += attack + unit->curHP;
            count++;
        }
        if (!count) continue;
        int score = sum / count;
        if (best < 0 || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

void LaUpdateStallCount(int attackerHpBefore, int attackerHpAfter, int targetHpBefore, int targetHpAfter) {
    if (attackerHpBefore == attackerHpAfter && targetHpBefore == targetHpAfter) {
        if (gSioBmSt.stallCount < 255) gSioBmSt.stallCount++;
    } else {
        gSioBmSt.stallCount = 0;
    }
}

bool LaStallOffersStop(int sides) { return gSioBmSt.stallCount >= 3 * sides; }

namespace {

constexpr int kCpuScoreRow = 14;

// The units of a side that are still in a slot and alive.
template <typename F> void ForSideUnits(int side, F f) {
    for (u8 slot : gLinkArenaUnitSlots) {
        if (!slot || LaSideOfUnit(slot) != side) continue;
        Unit* unit = GetUnit(slot);
        if (!Gone(unit)) f(unit);
    }
}

}  // namespace

bool LABattleMap_CpuPickBestAttack(int side, int targetSide, LaCpuAttack* out) {
    *out = {nullptr, nullptr, -1, 0};
    gAiState.scoreRow = kCpuScoreRow;
    Unit* savedActive = gActiveUnit;
    u32 best = 0;
    bool found = false;
    ForSideUnits(side, [&](Unit* attacker) {
        for (int slot = 0; slot < 5; slot++) {
            int item = attacker->items[slot];
            if (!item || !(GetItemAttributes(item) & IA_WEAPON) || !CanUnitUseWeapon(attacker, item)) continue;
            if (GetItemMinRange(item) > 2 || (GetItemAttributes(item) & IA_UNCOUNTERABLE)) continue;
            ForSideUnits(targetSide, [&](Unit* target) {
                for (int kind = 1; kind <= 2; kind++) {
                    // Distance 1 is tried only with a minimum range of exactly 1, distance 2 only
                    // with a maximum above 1. The simulated attacker stands at (x + 1, y) or (x +
                    // 1, y - 1), which are those distances.
                    if (kind == 1 ? GetItemMinRange(item) != 1 : GetItemMaxRange(item) <= 1) continue;
                    AiCombatCandidate c{};
                    c.x = (u8)(target->xPos + 1);
                    c.y = (u8)(kind == 1 ? target->yPos : target->yPos - 1);
                    c.target = target->index;
                    c.weaponSlot = (u16)slot;
                    gActiveUnit = attacker;
                    if (!AiSimulateBattleAgainstTargetAtPosition(&c)) continue;
                    // An equal score replaces the earlier find, so the last of several equal
                    // attacks wins, and a score of 0 still counts as found.
                    if (c.score < best) continue;
                    best = c.score;
                    found = true;
                    *out = {attacker, target, slot, kind};
                    // For a weapon reaching both distances the simulated one is overridden: it is
                    // staged at 2 only when the target's weapon has neither a minimum nor a
                    // maximum of 1.
                    if (GetItemMinRange(item) <= 1 && GetItemMaxRange(item) >= 2) {
                        int weapon = GetUnitEquippedWeapon(target);
                        out->rangeType = !weapon || GetItemMaxRange(weapon) == 1 || GetItemMinRange(weapon) == 1 ? 1 : 2;
                    }
                }
            });
        }
    });
    gActiveUnit = savedActive;
    if (!found) PORT_LOG_LIMITED(8, "[link] side %d has no weapon to attack with: it passes its phase\n", side);
    return found;
}

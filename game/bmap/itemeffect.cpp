// Item and staff effects. Most run as a one-sided battle record: the user's effect copy (and
// the target's), the change to the units, then the record is finished (a use spent, staff
// experience) and shown. A status the effect leaves for the target is set afterwards.
#include "game/bmap/itemeffect.h"

#include "game/banim/banim.h"
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/target.h"
#include "game/event/evtrigger.h"
#include "game/prep/prep.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/sound_driver.h"

// Not the same as UNIT_STATUS_NONE, which is a status that can be set and clears the one a unit
// has. With -1 in statusOut the dispatcher leaves the target's status alone.
constexpr s8 kStatusNone = -1;            // the battle copy's "no status to set"
constexpr int kVulneraryHeal = 10;
// CanUnitUsePureWaterItem refuses a unit from 0x70 on, which is this 7 in the high nibble. The two
// numbers have to change together.
constexpr int kBarrierFull = 7;
// itemuse.cpp has its own constant of this name for the use check. If the two differed, a unit
// with a fresh torch would still pass as able to use another.
constexpr int kTorchFull = 4;
constexpr int kTorchStaffTurns = 8;
// Three state bits: 0x400, 0x40 and 0x2. ExecRestore clears them for a petrified target and leaves
// them alone for any other status.
constexpr u32 kRestoreClearsState = 0x442;
constexpr int kSongItemUsed = 90;
constexpr int kSongKeyUsed = 177;
constexpr int kMsgGrowth = 29;
constexpr int kMsgLevelsLost = 30;

// Bit 0x02 of the play settings silences these sounds.
static void PlayEffectSe(int song) {
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart((u16)song);
}

// Both lookups go through the action record each time, so its indices must be filled in before an
// effect runs.
static Unit* ActionUser() { return GetUnit(gActionData.subjectIndex); }
// The index comes from the selection step, for example StaffSelectOnSelect or WarpOnSelectTarget.
// Effects without a chosen unit, such as Fortify or the mine, do not read it.
static Unit* ActionTarget() { return GetUnit(gActionData.targetIndex); }

// GetItemPromotionClassList holds the same kind of list for the use check. An id added only there
// would be offered to the player and then fall through to the dispatcher's default case, which
// does nothing.
static bool IsPromotionItemId(int id) {
    switch (id) {
    case 100: case 101: case 102: case 103: case 104: case 136: case 138: case 151: case 152: case 153: case 193:
        return true;
    default:
        return false;
    }
}

// The end of every battle-record effect. The effects change the units themselves; the user's
// copy takes the user's HP (a heal that reached the user too), as the copy is what is written
// back into the user when the effect has been shown.
static void FinishEffect(Proc* proc) {
    // gBattleActor holds a copy of the unit, so the real one is looked up again by its index. When
    // the lookup gives no valid unit, the copy keeps the HP it has and the record is still
    // finished.
    Unit* user = GetUnit(gBattleActor.unit.index);
    if (UNIT_IS_VALID(user)) gBattleActor.unit.curHP = (s8)GetUnitCurrentHp(user);
    // Whatever an effect wants in the record (target position, hit attributes, statusOut) has to
    // be in place before this call, which is why the effects here call FinishEffect after their
    // own changes.
    BattleApplyItemEffect(proc);
    BeginBattleAnimations();
}

// A unit's HP change written into the current hit and the unit's battle copy.
static void ChangeUnitHp(Unit* unit, BattleUnit* copy, int amount) {
    // The change is measured and not taken from the amount, so a heal cut short by the maximum is
    // recorded at its real size. A unit at 15 of 20 HP healed by 10 ends at 20, and hpChange
    // becomes 15 - 20 = -5: a heal is negative, a loss positive.
    int before = GetUnitCurrentHp(unit);
    AddUnitHp(unit, amount);
    int after = GetUnitCurrentHp(unit);
    gBattleHitIterator->hpChange = before - after;
    copy->unit.curHP = (s8)after;
}

// ---- Staves ----

void ExecStandardHeal(Proc* proc) {
    Unit* user = ActionUser();
    Unit* target = ActionTarget();
    // The target's battle copy has to exist before ChangeUnitHp writes the new HP into it.
    BattleInitItemEffectTarget(target);
    ChangeUnitHp(target, &gBattleTarget, GetUnitItemHealAmount(user, gBattleActor.weapon));
    // Runs before FinishEffect, which reads the user's HP afresh, so HP the hook gives the user
    // still reaches the battle copy.
    Ostravel_SkillLtsHeal();
    FinishEffect(proc);
}

// Can be null, and both callers then go on without a target copy.
static Unit* PlayerLeader() { return GetUnitFromCharId(GetPlayerLeaderPid()); }

// There is no single target, so the leader fills the target side of the record while the healing
// goes straight to the units. The amount is worked out once, before anyone is healed. The list
// comes from the same builder as the use check, so it covers the units that made the staff usable.
void ExecFortify(Proc* proc) {
    Unit* user = ActionUser();
    if (Unit* leader = PlayerLeader()) BattleInitItemEffectTarget(leader);
    int amount = GetUnitItemHealAmount(user, gBattleActor.weapon);
    Ostravel_SkillLtsFortifyBegin();
    MakeTargetListForRangedHeal(user);
    for (int i = 0; i < GetSelectTargetCount(); i++) AddUnitHp(GetUnit(GetTarget(i)->uid), amount);
    Ostravel_SkillLtsFortifyEnd();
    FinishEffect(proc);
}

void ExecRestore(Proc* proc) {
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    // Has to come before SetUnitStatus, which replaces the status that this test reads.
    if (target->statusIndex == UNIT_STATUS_PETRIFY) target->state &= ~kRestoreClearsState;
    SetUnitStatus(target, UNIT_STATUS_NONE);
    FinishEffect(proc);
}

// The status is not set here. A hit leaves it in statusOut, and the dispatcher starts
// ProcScr_SetTargetStatus to put it on the unit once the effect has been started.
void ExecStatusStaff(Proc* proc) {
    Unit* user = ActionUser();
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    int chance = GetOffensiveStaffAccuracy(user, target);
    // Both rates get the same number, the one rolled against below, so the record agrees with the
    // roll.
    gBattleActor.battleHitRate = (s16)chance;
    gBattleActor.battleEffectiveHitRate = (s16)chance;
    if (Roll1RN(chance)) {
        switch (GetItemIndex(gBattleActor.weapon)) {
        case kItemSilence: gBattleTarget.statusOut = UNIT_STATUS_SILENCED; break;
        case kItemSleep: gBattleTarget.statusOut = UNIT_STATUS_SLEEP; break;
        case kItemBerserk: gBattleTarget.statusOut = UNIT_STATUS_BERSERK; break;
        }
    } else {
        // A miss is marked on the hit and no status is written to statusOut. The record is
        // finished all the same.
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_MISS;
    }
    FinishEffect(proc);
}

// The moving sprite is ended and the unit maps rebuilt, so that the map agrees with the target's
// new square before traps are looked at.
static void PostWarp_Refresh(Proc*) {
    Unit* target = ActionTarget();
    if (MuProc* mu = GetUnitMu(target)) EndMu(mu);
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
}

static void PostWarp_Traps(Proc* proc) { ExecTrapAfterWarp(proc); }

// Traps come last because they act on the square the target now stands on, which the refresh has
// to register first.
const ProcCmd ProcScr_PostWarpStaffAction[] = {
    PROC_CALL(PostWarp_Refresh),
    PROC_YIELD,
    PROC_CALL(PostWarp_Traps),
    PROC_END,
};

void ExecWarpStaff(Proc* proc) {
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    // The new square goes into the unit and into its battle copy. Setting one alone would leave
    // the record and the map at odds about where the target is.
    target->xPos = (s8)gActionData.xOther;
    target->yPos = (s8)gActionData.yOther;
    gBattleTarget.unit.xPos = target->xPos;
    gBattleTarget.unit.yPos = target->yPos;
    FinishEffect(proc);
    // Started after FinishEffect, so the trap step follows the warp's own record.
    Proc_StartBlocking(ProcScr_PostWarpStaffAction, proc);
}

// The nearest free square of the current movement map the target can stand on, or false.
static bool FindLandingSquare(Unit* user, Unit* target, int* xOut, int* yOut) {
    // One more than the largest value a byte can hold, so any square that passes the tests beats
    // it, and it doubles as the mark for nothing found.
    int best = 256;
    for (int y = 0; y < gBmMapSize.y; y++) {
        for (int x = 0; x < gBmMapSize.x; x++) {
            int cost = gBmMapMovement[y][x];
            // Equal costs do not replace the best, so the first square in row order wins: with
            // cost 4 at both (5, 2) and (3, 4), the result is (5, 2). Costs above 120 count as out
            // of reach.
            if (cost >= best || cost > 120) continue;
            if (x == user->xPos && y == user->yPos) continue;
            // The target's own square does not count as taken, so the target may end up where it
            // already stands.
            if (gBmMapUnit[y][x] && gBmMapUnit[y][x] != target->index) continue;
            // The movement map was made from the user's side, so whether the target can stand on
            // the terrain is a separate question.
            if (!CanUnitCrossTerrain(target, gBmMapTerrain[y][x])) continue;
            best = cost;
            *xOut = x;
            *yOut = y;
        }
    }
    // On false, xOut and yOut have not been touched.
    return best < 256;
}

// Tries the user's own movement costs first, then flying costs, and falls back to the target's
// square, so the outputs are set in every case.
void GetRescueStaffeePosition(Unit* user, Unit* target, int* xOut, int* yOut) {
    *xOut = target->xPos;
    *yOut = target->yPos;
    GenerateUnitExtendedMovementMap(user);
    if (FindLandingSquare(user, target, xOut, yOut)) return;
    // Helps a user shut in by terrain it cannot cross: the flying costs can reach squares beyond
    // it. The target must still be able to stand there.
    GenerateExtendedMovementMap(user->xPos, user->yPos, TerrainTable_MovCost_FlyNormal);
    if (FindLandingSquare(user, target, xOut, yOut)) return;
    *xOut = target->xPos;
    *yOut = target->yPos;
}

// Moves the unit and its battle copy as the warp does, but starts no trap step afterwards.
void ExecRescueStaff(Proc* proc) {
    Unit* user = ActionUser();
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    int x, y;
    GetRescueStaffeePosition(user, target, &x, &y);
    target->xPos = (s8)x;
    target->yPos = (s8)y;
    gBattleTarget.unit.xPos = (s8)x;
    gBattleTarget.unit.yPos = (s8)y;
    FinishEffect(proc);
}

// The light is a trap that carries its number of turns. No unit is a target, so no target copy is
// set up.
void ExecTorchStaff(Proc* proc) {
    AddTrap(gActionData.xOther, gActionData.yOther, TRAP_TORCHLIGHT, kTorchStaffTurns);
    FinishEffect(proc);
}

void ExecHammerne(Proc* proc) {
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    // For this staff the trapType field carries an inventory slot, stored there by
    // RepairMenuItemSelect.
    int slot = gActionData.trapType;
    // The item is built anew from its id, so the uses left in the high byte are dropped. A slot of
    // 5 or more changes nothing, yet the staff use is still finished.
    if (slot < 5) target->items[slot] = (u16)MakeNewItem(GetItemIndex(target->items[slot]));
    FinishEffect(proc);
}

// Puts the chosen square into the target copy and changes no unit.
void ExecUnlockStaff(Proc* proc) {
    gBattleTarget.unit.xPos = (s8)gActionData.xOther;
    gBattleTarget.unit.yPos = (s8)gActionData.yOther;
    FinishEffect(proc);
}

void ExecBarrierStaff(Proc* proc) {
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    // Sets the full value instead of adding to it, so a barrier that has partly worn off goes back
    // to 7.
    target->barrierDuration = kBarrierFull;
    FinishEffect(proc);
}

// Like Fortify, takes the leader for the record's target side and works on a whole list, but sets
// HP to the maximum and clears the status.
void ExecLatona(Proc* proc) {
    Unit* user = ActionUser();
    if (Unit* leader = PlayerLeader()) BattleInitItemEffectTarget(leader);
    MakeTargetListForLatona(user);
    for (int i = 0; i < GetSelectTargetCount(); i++) {
        Unit* unit = GetUnit(GetTarget(i)->uid);
        SetUnitHp(unit, GetUnitMaxHp(unit));
        SetUnitStatus(unit, UNIT_STATUS_NONE);
    }
    FinishEffect(proc);
}

void ApplyNightmareEffect(Proc*) {
    Unit* user = ActionUser();
    MakeTargetListForNightmare(user);
    for (int i = 0; i < GetSelectTargetCount(); i++) {
        Unit* unit = GetUnit(GetTarget(i)->uid);
        // The roll is made for each listed unit, even one that already has a status. Testing the
        // status first would change how many random numbers are drawn.
        bool hit = Roll1RN(GetOffensiveStaffAccuracy(user, unit));
        if (hit && unit->statusIndex == UNIT_STATUS_NONE) SetUnitStatus(unit, UNIT_STATUS_SLEEP);
    }
}

const ProcCmd ProcScr_ExecNightmareStaff[] = {
    PROC_CALL(ApplyNightmareEffect),
    PROC_END,
};

// The record is finished first, and the script then rolls for the targets. They get their status
// directly and not through statusOut, so the dispatcher leaves this item out of its status step.
void ExecNightmare(Proc* proc) {
    FinishEffect(proc);
    Proc_StartBlocking(ProcScr_ExecNightmareStaff, proc);
}

// ---- Placed items ----

void ExecMine(Proc* proc) {
    AddTrap(gActionData.xOther, gActionData.yOther, TRAP_MINE, 0);
    // Nobody gets a status from a placed item. Without this the dispatcher could set a value left
    // in statusOut on the unit in gBattleTarget.
    gBattleTarget.statusOut = kStatusNone;
    FinishEffect(proc);
    StartMineAnim(proc, gActionData.xOther, gActionData.yOther);
}

void ExecLightRune(Proc* proc) {
    AddLightRune(gActionData.xOther, gActionData.yOther);
    gBattleTarget.statusOut = kStatusNone;
    FinishEffect(proc);
    StartLightRuneAnim(proc, gActionData.xOther, gActionData.yOther);
}

void ExecDanceRing(Proc* proc) {
    Unit* target = ActionTarget();
    BattleInitItemEffectTarget(target);
    // The first ring gives UNIT_STATUS_ATTACK, the second the status numbered one higher, and so
    // on. The ring ids and the status numbers must therefore keep the same order.
    int kind = UNIT_STATUS_ATTACK + GetItemIndex(gBattleActor.weapon) - kItemRingFirst;
    SetUnitStatusExt(target, kind, 1);
    gBattleStats.config = BATTLE_CONFIG_DANCERING;
    FinishEffect(proc);
}

// ---- The user's own items ----

void ExecVulneraryItem(Proc* proc, int amount) {
    Unit* user = ActionUser();
    ChangeUnitHp(user, &gBattleActor, amount);
    // Two item ids share this effect. The record shows both as kItemVulnerary, with the uses in
    // the high byte kept: 0x02 there stays 0x02.
    gBattleActor.weapon = (u16)((gBattleActor.weapon & 0xFF00) | kItemVulnerary);
    FinishEffect(proc);
}

void ExecElixirItem(Proc* proc) {
    Unit* user = ActionUser();
    // Adding the full maximum is enough whatever HP the user has. ChangeUnitHp records just the
    // part that was missing.
    ChangeUnitHp(user, &gBattleActor, GetUnitMaxHp(user));
    FinishEffect(proc);
}

void ExecPureWaterItem(Proc* proc) {
    ActionUser()->barrierDuration = kBarrierFull;
    FinishEffect(proc);
}

void ExecAntitoxinItem(Proc* proc) {
    SetUnitStatus(ActionUser(), UNIT_STATUS_NONE);
    // The battle copy is cleared as well, because it is written back into the user and would
    // otherwise bring the old status with it.
    SetUnitStatus(&gBattleActor.unit, UNIT_STATUS_NONE);
    FinishEffect(proc);
}

void ExecTorchItem(Proc* proc) {
    ActionUser()->torchDuration = kTorchFull;
    // The torch has no chosen square, so the record's other square is set to the one in xMove,
    // yMove.
    gActionData.xOther = gActionData.xMove;
    gActionData.yOther = gActionData.yMove;
    FinishEffect(proc);
}

// One routine for chest keys, door keys and the lockpick: it tries the four neighbouring squares
// for doors and the user's own square for a chest. It makes no battle record, so it spends the use
// itself.
void ExecKeyItem(Proc*) {
    Unit* user = ActionUser();
    UnitUpdateUsedItem(user, gActionData.itemSlotIndex);
    int x = user->xPos, y = user->yPos;
    StartAvailableDoorTileEvent(x - 1, y);
    StartAvailableDoorTileEvent(x + 1, y);
    StartAvailableDoorTileEvent(x, y - 1);
    StartAvailableDoorTileEvent(x, y + 1);
    StartAvailableChestTileEvent(x, y);
    PlayEffectSe(kSongKeyUsed);
    gBattleTarget.statusOut = kStatusNone;
}

// Acts on the one square in the action record and spends no item use.
void ActionPick(Proc*) {
    StartAvailableDoorTileEvent(gActionData.xOther, gActionData.yOther);
    StartAvailableChestTileEvent(gActionData.xOther, gActionData.yOther);
    PlayEffectSe(kSongKeyUsed);
    gBattleTarget.statusOut = kStatusNone;
}

// The result message of each booster, 91-99.
static int StatBoostMessage(Unit* unit, int id) {
    // Indexed by id - 91: item 94 takes entry 3, message 22. Item 92 would take 19, but a unit
    // with a magic rank gets 20. The caller has to keep the id within 91 to 99.
    static const u8 kMessages[] = {28, 19, 21, 22, 23, 24, 25, 26, 27};
    if (id == 92 && UnitHasMagicRank(unit)) return 20;
    return kMessages[id - kItemBoosterFirst];
}

// An item slot from the action record or a screen names one of the five inventory slots.
static bool IsInventorySlot(Unit* unit, int slot, const char* what) {
    if (slot >= 0 && slot < kUnitItemCount) return true;
    PORT_LOG_LIMITED(8, "[item] %s refused: unit %02X has no item slot %d\n", what, unit->index, slot);
    return false;
}

int ApplyStatBoostItem(Unit* unit, int slot) {
    if (!IsInventorySlot(unit, slot, "stat booster")) return 0;
    int item = unit->items[slot];
    int id = GetItemIndex(item);
    // This item has no stat bonus to add. It sets a state bit, and the use checks refuse a unit
    // that already has it.
    if (id == kItemGrowth) {
        unit->state |= US_GROWTH_BOOST;
        UnitUpdateUsedItem(unit, slot);
        return kMsgGrowth;
    }
    if (const ItemStatBonuses* b = GetItemStatBonuses(item)) {
        unit->maxHP = (s8)(unit->maxHP + b->hpBonus);
        // Current HP rises with the maximum, so the missing HP stays the same: 15 of 20 with a
        // bonus of 7 becomes 22 of 27.
        unit->curHP = (s8)(unit->curHP + b->hpBonus);
        unit->pow = (s8)(unit->pow + b->powBonus);
        unit->skl = (s8)(unit->skl + b->sklBonus);
        unit->spd = (s8)(unit->spd + b->spdBonus);
        unit->def = (s8)(unit->def + b->defBonus);
        unit->res = (s8)(unit->res + b->resBonus);
        unit->lck = (s8)(unit->lck + b->lckBonus);
        unit->movBonus = (s8)(unit->movBonus + b->movBonus);
        unit->conBonus = (s8)(unit->conBonus + b->conBonus);
        // The caps are applied after all the sums, in the same order as in CanUnitUseStatGainItem,
        // so the check and the effect agree.
        UnitCheckStatCaps(unit);
    }
    // Spent last, since the slot's value is needed up to here and may change once the use is gone.
    UnitUpdateUsedItem(unit, slot);
    return id >= kItemBoosterFirst && id <= kItemBoosterLast ? StatBoostMessage(unit, id) : kMsgGrowth;
}

void ExecStatBoostItem(Proc* proc) {
    Unit* user = ActionUser();
    // Tested here as well as in ApplyStatBoostItem, because the icon is read from the slot before
    // that call. The icon has to be fetched first, while the item is still in its slot.
    if (!IsInventorySlot(user, gActionData.itemSlotIndex, "stat booster")) return;
    int icon = GetItemIconId(user->items[gActionData.itemSlotIndex]);
    int message = ApplyStatBoostItem(user, gActionData.itemSlotIndex);
    gBattleTarget.statusOut = kStatusNone;
    PlayEffectSe(kSongItemUsed);
    NewPopup2_PlanA(proc, icon, message);
}

int ApplyJunaFruitItem(Unit* unit, int slot) {
    if (!IsInventorySlot(unit, slot, "level reducer")) return 0;
    int r = NextRN_N(100);
    // Out of 100: 0 to 14 lose 1 level, 15 to 39 lose 2, 40 to 69 lose 3, 70 to 89 lose 4 and 90
    // to 99 lose 5. A roll of 39 gives 2, a roll of 40 gives 3.
    int drop = r < 15 ? 1 : r < 40 ? 2 : r < 70 ? 3 : r < 90 ? 4 : 5;
    // No lower limit is tested here. The use checks ask for level 10, so the largest drop leaves
    // level 5. A new caller has to make that check first.
    unit->level = (s8)(unit->level - drop);
    unit->exp = 0;
    UnitUpdateUsedItem(unit, slot);
    return drop;
}

void ExecJunaFruitItem(Proc* proc) {
    Unit* user = ActionUser();
    if (!IsInventorySlot(user, gActionData.itemSlotIndex, "level reducer")) return;
    int icon = GetItemIconId(user->items[gActionData.itemSlotIndex]);
    int drop = ApplyJunaFruitItem(user, gActionData.itemSlotIndex);
    gBattleTarget.statusOut = kStatusNone;
    PlayEffectSe(kSongItemUsed);
    NewPopup2_PlanB(proc, icon, nullptr, drop, kMsgLevelsLost);
}

// ---- Promotion ----

static void ExecPromotionItem(Proc* proc) {
    Unit* user = ActionUser();
    // The slot needs no test, as the dispatcher has already checked this same user and slot.
    int item = user->items[gActionData.itemSlotIndex];
    // The user is its own target: both sides of the record describe the one unit.
    BattleInitItemEffectTarget(user);
    gBattleActor.weapon = gBattleTarget.weapon = (u16)item;
    gBattleActor.weaponBefore = gBattleTarget.weaponBefore = (u16)GetUnitEquippedWeapon(user);
    gBattleTarget.statusOut = kStatusNone;
    StartBmPromotion(proc);
}

// The shared set-up of the promotions the class-change screens and events start.
static void BeginPromotionRecord(Unit* unit, int slot) {
    BattleInitItemEffect(unit, slot);
    BattleInitItemEffectTarget(unit);
    // A slot of -1 means a promotion without an item. Otherwise the item goes into both copies
    // before its use is spent.
    if (slot != -1) {
        int item = unit->items[slot];
        gBattleActor.weapon = gBattleTarget.weapon = (u16)item;
        UnitUpdateUsedItem(unit, slot);
    }
}

static void EndPromotionRecord() {
    ClearBattleHits();
    // Read after the clear, so the end mark goes into the emptied record.
    BattleHit* hit = gBattleHitIterator;
    hit->attributes = 0;
    hit->hpChange = 0;
    hit->info = BATTLE_HIT_INFO_END;   // bit 0x80 of the record's third byte
    gBattleStats.config = BATTLE_CONFIG_PROMOTION;
}

void ExecUnitDefaultPromotion(Unit* unit, int slot) {
    BeginPromotionRecord(unit, slot);
    ApplyUnitDefaultPromotion(unit);
    EndPromotionRecord();
}

// The promotion shown from an event or the class-choice screen: the target keeps the unit
// before, the actor becomes the unit after with its gains (the scene shows the old class on the
// right, the new one on the left, and the level-up reads the gains of the left side).
void ExecUnitPromotion(Unit* unit, int classId, int slot) {
    BeginPromotionRecord(unit, slot);
    ApplyUnitPromotion(unit, classId);
    // InitBattleUnitWithoutBonuses fills the actor copy again, so the item is kept aside and put
    // back. The target copy was made before the class change and still has the old stats for the
    // comparison.
    const u16 item = gBattleActor.weapon;
    InitBattleUnitWithoutBonuses(&gBattleActor, unit);
    gBattleActor.weapon = item;
    GenerateBattleUnitStatGainsComparatively(&gBattleActor, &gBattleTarget.unit);
    SetBattleUnitTerrainBonusesAuto(&gBattleActor);
    EndPromotionRecord();
}

void ExecUnitDefaultPromotionAndHide(Unit* unit, int slot) {
    BeginPromotionRecord(unit, slot);
    // The sides are the other way round from ExecUnitPromotion: the actor is the unit before, the
    // target the unit after. The actor copy must be taken before the promotion is applied, or the
    // gains would all come out as 0.
    const u16 item = gBattleActor.weapon;
    // The copies the promotion shows: the unit before (actor) and after (target), with the
    // gains between them and the terrain bonuses of its square.
    InitBattleUnitWithoutBonuses(&gBattleActor, unit);
    ApplyUnitDefaultPromotion(unit);
    InitBattleUnitWithoutBonuses(&gBattleTarget, unit);
    gBattleActor.weapon = gBattleTarget.weapon = item;
    GenerateBattleUnitStatGainsComparatively(&gBattleTarget, &gBattleActor.unit);
    SetBattleUnitTerrainBonusesAuto(&gBattleActor);
    SetBattleUnitTerrainBonusesAuto(&gBattleTarget);
    EndPromotionRecord();
    BeginBattleAnimations();
    // The unit stands hidden on the map while the promotion is shown.
    unit->state |= US_HIDDEN;
}

// ---- The target's status after the effect ----

static void AfterItemUse_SetTargetStatus(Proc*) {
    Unit* target = GetUnit(gBattleTarget.unit.index);
    if (UNIT_IS_VALID(target)) SetUnitStatus(target, gBattleTarget.statusOut);
    // Resets the field, so the same status is not applied again by a later item.
    gBattleTarget.statusOut = kStatusNone;
}

const ProcCmd ProcScr_SetTargetStatus[] = {
    PROC_CALL(AfterItemUse_SetTargetStatus),
    PROC_END,
};

// ---- Dispatch ----

void ActionStaffDoorChestUseItem(Proc* proc) {
    // Every use takes the same road: check user and slot, prepare the actor side, run the effect
    // for the id, then set a status the effect left behind. The effects rely on the preparation
    // made here.
    Unit* user = ActionUser();
    int slot = gActionData.itemSlotIndex;
    if (!UNIT_IS_VALID(user) || !IsInventorySlot(user, slot, "item use")) return;
    // Read before the effect runs, since a used-up item may no longer be in the slot when the id
    // is tested again at the end.
    int id = GetItemIndex(user->items[slot]);
    // Cleared first so that a target from an earlier item does not carry over to an effect that
    // has none.
    gBattleActor.hasItemEffectTarget = 0;
    BattleInitItemEffect(user, slot);

    // The id ranges are tested before the single ids. This one runs on to kItemRangedHeal, because
    // the ranged staff differs in how its target is chosen and not in what it does.
    if (id >= kItemHealFirst && id <= kItemRangedHeal) ExecStandardHeal(proc);
    else if ((id >= kItemBoosterFirst && id <= kItemBoosterLast) || id == kItemGrowth) ExecStatBoostItem(proc);
    else if (IsPromotionItemId(id)) ExecPromotionItem(proc);
    else if (id >= kItemRingFirst && id <= kItemRingLast) ExecDanceRing(proc);
    else {
        switch (id) {
        case kItemFortify: ExecFortify(proc); break;
        case kItemRestore: ExecRestore(proc); break;
        case kItemSilence:
        case kItemSleep:
        case kItemBerserk: ExecStatusStaff(proc); break;
        case kItemWarp: ExecWarpStaff(proc); break;
        case kItemRescue: ExecRescueStaff(proc); break;
        case kItemTorchStaff: ExecTorchStaff(proc); break;
        case kItemHammerne: ExecHammerne(proc); break;
        case kItemUnlock: ExecUnlockStaff(proc); break;
        case kItemBarrier: ExecBarrierStaff(proc); break;
        case kItemChestKey:
        case kItemDoorKey:
        case kItemLockpick:
        case kItemChestKey5: ExecKeyItem(proc); break;
        case kItemVulnerary:
        case kItemVulnerary2: ExecVulneraryItem(proc, kVulneraryHeal); break;
        case kItemElixir: ExecElixirItem(proc); break;
        case kItemPureWater: ExecPureWaterItem(proc); break;
        case kItemAntitoxin: ExecAntitoxinItem(proc); break;
        case kItemTorch: ExecTorchItem(proc); break;
        case kItemMine: ExecMine(proc); break;
        case kItemLightRune: ExecLightRune(proc); break;
        case kItemLatona: ExecLatona(proc); break;
        case kItemNightmare: ExecNightmare(proc); break;
        case kItemJunaFruit: ExecJunaFruitItem(proc); break;
        default: break;
        }
    }

    // Nightmare is left out because its own script has the statuses in hand. For the rest, -1
    // means there is nothing to set.
    if (gBattleTarget.statusOut != kStatusNone && id != kItemNightmare)
        Proc_StartBlocking(ProcScr_SetTargetStatus, proc);
}

// Item use checks and item target selection. Each item id has one use check (a target list
// that must not be empty, or a rule of its own), one message for when it cannot be used, and
// one way of starting its use: a unit selection, a square selection, or the action at once.
#include "game/bmap/itemuse.h"

#include <string.h>

#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/target.h"
#include "game/engine/uiwidget.h"
#include "game/event/evtrigger.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/sound_driver.h"


// Messages.
enum : int {
    kMsgCantUse = 2137, kMsgCantUseOther = 2138, kMsgLevelTooLow = 2139, kMsgLevelReducer = 2140,
    kMsgNoDoor = 2141, kMsgNoChest = 2142, kMsgNoLock = 2143, kMsgThiefNoLock = 2145,
    kMsgSelectBridge = 2161, kMsgSelectHeal = 2164, kMsgSelectWarp = 2165, kMsgSelectRescue = 2166,
    kMsgSelectRestore = 2167, kMsgSelectRepair = 2168, kMsgSelectBarrier = 2169, kMsgSelectUnlock = 2170,
    kMsgSelectAttackStaff = 2171, kMsgSelectTorch = 2172, kMsgSelectMine = 2173, kMsgSelectLightRune = 2174,
    kMsgSelectRing = 2175,
};

// Written to unitActionType. Placed items such as the mine also use the staff value, since
// SquareSelect_Take and OnSelectPutTrap go through SetStaffUseAction.
enum : int { kActionStaff = 3, kActionItem = 26 };
constexpr int kTerrainBridge = 20;
constexpr int kTerrainDoor = 30;
constexpr int kTerrainChest = 0x21;
// Serves promotion and the level reducer alike, so a change here moves both limits.
constexpr int kPromotionLevel = 10;
// The torch effect in itemeffect.cpp sets this same value from a constant of its own. The two must
// match.
constexpr int kTorchFull = 4;
constexpr int kSongSelectOpen = 106;

// ---- Promotion class lists ----
const u8 gItemUseJidList_HeroCrest[] = {0x0F, 0x10, 0x13, 0x14, 0x3F, 0x7E, 0x8D, 0};
// Each list ends with 0, which ClassInList takes as the stop.
const u8 gItemUseJidList_KnightCrest[] = {0x05, 0x06, 0x09, 0x0A, 0x37, 0};
const u8 gItemUseJidList_OrionsBolt[] = {0x19, 0x1A, 0x80, 0x81, 0};
const u8 gItemUseJidList_ElysianWhip[] = {0x48, 0x1F, 0x20, 0};
const u8 gItemUseJidList_GuidRing[] = {0x45, 0x4A, 0x25, 0x26, 0x44, 0x2D, 0x2E, 0x4B, 0x7F, 0};
// Contains every class of the Hero Crest, Knight Crest, Orion's Bolt, Elysian Whip, Guid Ring and
// Ocean Seal lists, and also 0x3D, 0x3E and 0x47. Classes 0x01 and 0x02 are absent. A class added
// to one of those lists is not picked up here by itself.
const u8 gItemUseJidList_MasterSeal[] = {0x0F, 0x10, 0x13, 0x14, 0x3F, 0x42, 0x41, 0x05, 0x06, 0x09, 0x0A, 0x19,
                                         0x1A, 0x48, 0x1F, 0x20, 0x45, 0x4A, 0x25, 0x26, 0x2D, 0x2E, 0x4B, 0x0D,
                                         0x3D, 0x3E, 0x47, 0x7E, 0x7F, 0x37, 0x44, 0x80, 0x81, 0x89, 0x8D, 0};
const u8 gItemUseJidList_HeavenSeal[] = {0x01, 0x02, 0};
const u8 gItemUseJidList_OceanSeal[] = {0x41, 0x42, 0x0D, 0x89, 0};
const u8 gItemUseJidList_LunarBrace[] = {0x02, 0};
const u8 gItemUseJidList_SolarBrace[] = {0x01, 0};
// Empty but not null: the item still counts as a promotion item, and no class matches it.
const u8 gItemUseJidList_C1[] = {0};

// Takes a full item value or a bare id, as the id is the low byte of both. Null means that the
// item does not promote, and IsPromotionItem rests on that.
const u8* GetItemPromotionClassList(int item) {
    switch (GetItemIndex(item)) {
    case kItemHeroCrest: return gItemUseJidList_HeroCrest;
    case kItemKnightCrest: return gItemUseJidList_KnightCrest;
    case kItemOrionsBolt: return gItemUseJidList_OrionsBolt;
    case kItemElysianWhip: return gItemUseJidList_ElysianWhip;
    case kItemGuidRing: return gItemUseJidList_GuidRing;
    case kItemMasterSeal: return gItemUseJidList_MasterSeal;
    case kItemHeavenSeal: return gItemUseJidList_HeavenSeal;
    case kItemOceanSeal: return gItemUseJidList_OceanSeal;
    case kItemLunarBrace: return gItemUseJidList_LunarBrace;
    case kItemSolarBrace: return gItemUseJidList_SolarBrace;
    case kItemC1: return gItemUseJidList_C1;
    default: return nullptr;
    }
}

static bool IsPromotionItem(int id) { return GetItemPromotionClassList(id) != nullptr; }

// A null list and an empty one both give false.
static bool ClassInList(const Unit* unit, const u8* list) {
    for (; list && *list; list++)
        if (*list == UNIT_CLASS_ID(unit)) return true;
    return false;
}

// ---- Checks ----

int HasSelectTarget(Unit* unit, TargetListBuilder builder) {
    // The check leaves its result in the shared target list. That does no harm to a later
    // selection, because StartSelection builds the list again.
    builder(unit);
    return GetSelectTargetCount() != 0;
}

// Any missing HP is enough. The size of the heal plays no part.
int CanUnitUseHealItem(Unit* unit) { return GetUnitCurrentHp(unit) != GetUnitMaxHp(unit); }

int CanUnitUsePureWaterItem(Unit* unit) {
    // The torch and barrier nibbles read as one signed byte.
    s8 byte;
    // The byte at offset 49 is copied out whole, so both nibbles are compared at once. 0x6F
    // passes, 0x70 to 0x7F are refused, and from 0x80 on the signed value is negative and passes.
    memcpy(&byte, reinterpret_cast<const u8*>(unit) + 49, 1);
    return byte < 0x70;
}

// Needs a chapter with limited vision, and a torch that is not at its full value already.
int CanUnitUseTorchItem(Unit* unit) { return gPlaySt.chapterVisionRange != 0 && unit->torchDuration != kTorchFull; }

// Poison is the one status that makes the item usable, although its effect clears whichever status
// the unit has.
int CanUnitUseAntitoxinItem(Unit* unit) { return unit->statusIndex == UNIT_STATUS_POISON; }

// The unit must stand on the chest itself. The terrain is tested first, then whether the chest
// there is still closed.
int CanUnitUseChestKeyItem(Unit* unit) {
    if (gBmMapTerrain[unit->yPos][unit->xPos] != kTerrainChest) return 0;
    return IsThereClosedChestAt(unit->xPos, unit->yPos) ? 1 : 0;
}

// Like the other list checks, this overwrites the shared target list.
int CanUnitUseDoorKeyItem(Unit* unit) {
    MakeTargetListForDoorAndBridges(unit, kTerrainDoor);
    return GetSelectTargetCount() != 0;
}

int CanUnitOpenBridge(Unit* unit) {
    MakeTargetListForDoorAndBridges(unit, kTerrainBridge);
    return GetSelectTargetCount() != 0;
}

static bool IsThief(Unit* unit) { return UNIT_ATTRIBUTES(unit) & CA_THIEF; }

// Any one of the three locks is enough. They are tried in order, so the target list is not built
// at all when the unit stands on a closed chest.
int CanUnitUseLockpickItem(Unit* unit) {
    if (!IsThief(unit)) return 0;
    return CanUnitUseChestKeyItem(unit) || CanUnitUseDoorKeyItem(unit) || CanUnitOpenBridge(unit);
}

// The two characters for whom the braces skip the level test.
constexpr int kCharLeadA = 1;
constexpr int kCharLeadB = 15;

int CanUnitUsePromotionItem(Unit* unit, int item) {
    // An answer of 0 or more replaces the normal rules below. A negative one means that they
    // apply.
    int randomized = Ostravel_RandoPromoItem(unit, item);
    if (randomized >= 0) return randomized;
    int id = GetItemIndex(item);
    const u8* list = GetItemPromotionClassList(id);
    int charId = UNIT_CHAR_ID(unit);
    // For these two the class alone decides: character 1 at level 3 can use a brace if its class
    // is listed. With any other promotion item they need level 10 like everyone else.
    if ((charId == kCharLeadA || charId == kCharLeadB) && (id == kItemLunarBrace || id == kItemSolarBrace))
        return ClassInList(unit, list);
    if (unit->level < kPromotionLevel) return 0;
    return ClassInList(unit, list);
}

// Tries the booster on a scratch unit, applies the caps and looks for a difference. With power at
// a cap of 20 and a bonus of 2, the trial gives 22, is cut back to 20, and the booster is refused
// unless another stat changes.
int CanUnitUseStatGainItem(Unit* unit, int item) {
    const ItemStatBonuses* bonuses = GetItemStatBonuses(item);
    if (!bonuses) return 0;
    // One shared scratch unit, so its contents last until the next check.
    Unit* sim = &gStatGainSimUnit;
    memset(sim, 0, sizeof(*sim));
    // The scratch unit needs the same character and class, so that its stats are capped as the
    // real unit's would be.
    sim->pCharacterData = unit->pCharacterData;
    sim->pClassData = unit->pClassData;
    sim->maxHP = (s8)(unit->maxHP + bonuses->hpBonus);
    sim->pow = (s8)(unit->pow + bonuses->powBonus);
    sim->skl = (s8)(unit->skl + bonuses->sklBonus);
    sim->spd = (s8)(unit->spd + bonuses->spdBonus);
    sim->def = (s8)(unit->def + bonuses->defBonus);
    sim->res = (s8)(unit->res + bonuses->resBonus);
    sim->lck = (s8)(unit->lck + bonuses->lckBonus);
    sim->movBonus = (s8)(unit->movBonus + bonuses->movBonus);
    sim->conBonus = (s8)(unit->conBonus + bonuses->conBonus);
    UnitCheckStatCaps(sim);
    // Current HP is not compared, because the effect raises it along with the maximum.
    return sim->maxHP != unit->maxHP || sim->pow != unit->pow || sim->skl != unit->skl || sim->spd != unit->spd ||
           sim->def != unit->def || sim->res != unit->res || sim->lck != unit->lck ||
           sim->movBonus != unit->movBonus || sim->conBonus != unit->conBonus;
}

int CanUnitUseItem(Unit* unit, int item) {
    // Comes first so that a staff the unit cannot wield is refused whatever targets are near.
    if ((GetItemAttributes(item) & IA_STAFF) && !CanUnitUseStaff(unit, item)) return 0;
    int id = GetItemIndex(item);
    if (IsPromotionItem(id)) return CanUnitUsePromotionItem(unit, item);
    // Stops at kItemHealLast: the ranged heal staff has a wider list and is handled in the switch
    // below.
    if (id >= kItemHealFirst && id <= kItemHealLast) return HasSelectTarget(unit, MakeTargetListForAdjacentHeal);
    if (id >= kItemBoosterFirst && id <= kItemBoosterLast) return CanUnitUseStatGainItem(unit, item);
    if (id >= kItemRingFirst && id <= kItemRingLast) return HasSelectTarget(unit, MakeTargetListForDanceRing);
    switch (id) {
    case kItemRangedHeal:
    case kItemFortify: return HasSelectTarget(unit, MakeTargetListForRangedHeal);
    case kItemRestore: return HasSelectTarget(unit, MakeTargetListForRestore);
    case kItemSilence: return HasSelectTarget(unit, MakeTargetListForSilence);
    case kItemSleep: return HasSelectTarget(unit, MakeTargetListForSleep);
    case kItemBerserk: return HasSelectTarget(unit, MakeTargetListForBerserk);
    case kItemWarp: return HasSelectTarget(unit, MakeTargetListForWarp);
    case kItemRescue: return HasSelectTarget(unit, MakeTargetListForRescueStaff);
    // No target list is needed, since the torch staff aims at a square. It is of use only where
    // vision is limited.
    case kItemTorchStaff: return gPlaySt.chapterVisionRange != 0;
    case kItemHammerne: return HasSelectTarget(unit, MakeTargetListForHammerne);
    case kItemUnlock: return HasSelectTarget(unit, MakeTargetListForUnlock);
    case kItemBarrier: return HasSelectTarget(unit, MakeTargetListForBarrier);
    case kItemChestKey:
    case kItemChestKey5: return CanUnitUseChestKeyItem(unit);
    case kItemDoorKey: return CanUnitUseDoorKeyItem(unit);
    case kItemLockpick: return CanUnitUseLockpickItem(unit);
    case kItemVulnerary:
    case kItemElixir:
    case kItemVulnerary2: return CanUnitUseHealItem(unit);
    case kItemPureWater: return CanUnitUsePureWaterItem(unit);
    case kItemAntitoxin: return CanUnitUseAntitoxinItem(unit);
    case kItemTorch: return CanUnitUseTorchItem(unit);
    case kItemMine: return HasSelectTarget(unit, MakeTargetListForMine);
    case kItemLightRune: return HasSelectTarget(unit, MakeTargetListForLightRune);
    case kItemGrowth: return !(unit->state & US_GROWTH_BOOST);
    case kItemLatona: return HasSelectTarget(unit, MakeTargetListForLatona);
    // The reducer can take up to 5 levels, so this test keeps the result at level 5 or above.
    case kItemJunaFruit: return unit->level >= kPromotionLevel;
    // An item without a rule here cannot be used from the map.
    default: return 0;
    }
}

// Meant for an item that has already been refused. It looks for the reason and does not test again
// whether the item is usable.
int GetItemCantUseMsgid(Unit* unit, int item) {
    int id = GetItemIndex(item);
    if (IsPromotionItem(id)) {
        // The test is made at level 10 for the unit asked about (the preparation screens ask
        // for units that are not acting), and its own level comes back afterwards.
        s8 level = unit->level;
        // Asking again at level 10 separates the two reasons. A level 7 unit of a listed class
        // passes and is told its level is too low, while a unit of another class fails again and
        // gets the general message.
        unit->level = kPromotionLevel;
        int usableAtTen = CanUnitUsePromotionItem(unit, item);
        unit->level = level;
        return usableAtTen ? kMsgLevelTooLow : kMsgCantUseOther;
    }
    // These two ranges and two single ids share one message. The promotion items have been dealt
    // with above.
    if (id == kItemTorchStaff || (id >= kItemBoosterFirst && id <= kItemBoosterLast) ||
        (id >= kItemVulnerary && id <= kItemTorch) || id == kItemVulnerary2)
        return kMsgCantUse;
    switch (id) {
    case kItemChestKey:
    case kItemChestKey5: return kMsgNoChest;
    case kItemDoorKey: return kMsgNoDoor;
    // A thief lacks a lock to open, anyone else lacks the skill, so the messages differ.
    case kItemLockpick: return IsThief(unit) ? kMsgThiefNoLock : kMsgNoLock;
    case kItemJunaFruit: return kMsgLevelReducer;
    default: return kMsgCantUseOther;
    }
}

int CanUnitUseItemPrepScreen(Unit* unit, int item) {
    // Staves need targets on the map, which the preparation screens do not have. For the same
    // reason just the boosters, promotion items, growth item and level reducer are left below.
    if (GetItemAttributes(item) & IA_STAFF) return 0;
    int id = GetItemIndex(item);
    if (id >= kItemBoosterFirst && id <= kItemBoosterLast) return CanUnitUseStatGainItem(unit, item);
    if (IsPromotionItem(id)) return CanUnitUsePromotionItem(unit, item);
    if (id == kItemGrowth) return !(unit->state & US_GROWTH_BOOST);
    if (id == kItemJunaFruit) return unit->level >= kPromotionLevel;
    return 0;
}

// ---- Starting the use ----

// The selection definitions in the cartridge image.
enum : u32 {
    // Several uses share one definition: kSelectUnitOwnSelect serves Rescue, Warp and the rings,
    // and kSelectSquare the placed items and Unlock.
    kSelectAttackStaff = 0x0859D238, kSelectBarrier = 0x0859D258, kSelectRestore = 0x0859D278,
    kSelectHeal = 0x0859D298, kSelectSquare = 0x0859D2D8, kSelectUnitOwnSelect = 0x0859D2F8,
    kSelectRepair = 0x0859D3B8,
};
// The address is used as a pointer without translation, so it holds only while the cartridge image
// is mapped at its own addresses.
static const SelectInfo* CartSelectInfo(u32 address) { return reinterpret_cast<const SelectInfo*>(address); }

static void PlaySelectSe(int song) {
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart((u16)song);
}

// For items that need no choice: the action type is all that is left to record.
void SetItemUseAction() { gActionData.unitActionType = kActionItem; }

// Clears the range display and background 2 before it records the action. Both the target index
// and the squares are stored separately by the callers.
void SetStaffUseAction() {
    HideMoveRangeGraphics();
    memset(gBG2TilemapBuffer, 0, sizeof(gBG2TilemapBuffer));
    BG_EnableSyncByMask(1 << 2);
    gActionData.unitActionType = kActionStaff;
}

// The common start of a unit or square selection: its list, no range shown, the selection
// and its subtitle line.
static TargetSelectionProc* StartSelection(Unit* unit, TargetListBuilder builder, u32 info, int subtitle,
                                           TargetSelectionActionFunc onSelect) {
    // The list has to be built before the selection starts, as the selection walks through it.
    builder(unit);
    // 255 marks a square as out of reach, so no movement range is left over from the unit's move.
    BmMapFill(gBmMapMovement, 255);
    // Without a callback of its own, the use relies on the one in the cartridge definition.
    TargetSelectionProc* proc = onSelect ? NewTargetSelection_Specialized(CartSelectInfo(info), onSelect)
                                         : NewTargetSelection(CartSelectInfo(info));
    if (proc) StartSubtitleHelp(reinterpret_cast<Proc*>(proc), subtitle);
    return proc;
}

// The adjacent and the ranged heal differ only in the list builder passed in.
void DoUseHealStaff(Unit* unit, TargetListBuilder builder) {
    StartSelection(unit, builder, kSelectHeal, kMsgSelectHeal, nullptr);
}
void DoUseRestoreStaff(Unit* unit, TargetListBuilder builder) {
    StartSelection(unit, builder, kSelectRestore, kMsgSelectRestore, nullptr);
}
void DoUseBarrierStaff(Unit* unit) {
    StartSelection(unit, MakeTargetListForBarrier, kSelectBarrier, kMsgSelectBarrier, nullptr);
}
void DoUseAttackStaff(Unit* unit, TargetListBuilder builder) {
    StartSelection(unit, builder, kSelectAttackStaff, kMsgSelectAttackStaff, nullptr);
}
// The definition is shared with other uses, so the callback that stores the target is passed
// explicitly.
void DoUseRescueStaff(Unit* unit, TargetListBuilder builder) {
    StartSelection(unit, builder, kSelectUnitOwnSelect, kMsgSelectRescue, StaffSelectOnSelect);
}
void DoUseSpecialDance(Unit* unit, TargetListBuilder builder, int subtitle) {
    StartSelection(unit, builder, kSelectUnitOwnSelect, subtitle, StaffSelectOnSelect);
}
// The first of two choices: the unit to warp here, then its square in gProcScr_SquareSelectWarp.
void DoUseWarpStaff(Unit* unit) {
    PlaySelectSe(kSongSelectOpen);
    StartSelection(unit, MakeTargetListForWarp, kSelectUnitOwnSelect, kMsgSelectWarp, WarpOnSelectTarget);
}
// After the unit comes a second choice too, the item to repair, made in a menu.
void DoUseRepairStaff(Unit* unit) {
    PlaySelectSe(kSongSelectOpen);
    StartSelection(unit, MakeTargetListForHammerne, kSelectRepair, kMsgSelectRepair, RepairSelectOnSelect);
}
// Used for Unlock as well as for the mine and the light rune. The targets are squares, and
// OnSelectPutTrap stores their position and no unit index.
void DoUsePutTrap(Unit* unit, TargetListBuilder builder, int subtitle) {
    PlaySelectSe(kSongSelectOpen);
    StartSelection(unit, builder, kSelectSquare, subtitle, OnSelectPutTrap);
}

// Expects that CanUnitUseItem has accepted the item, as nothing is checked here. Uses that need a
// choice start a selection, and the action type is set later by its callback. The others set it at
// once.
void DoItemUse(Unit* unit, int item) {
    ClearBg0Bg1();
    EndFaceById(0);
    int id = GetItemIndex(item);
    if (id >= kItemHealFirst && id <= kItemHealLast) return DoUseHealStaff(unit, MakeTargetListForAdjacentHeal);
    if (id >= kItemRingFirst && id <= kItemRingLast) return DoUseSpecialDance(unit, MakeTargetListForDanceRing, kMsgSelectRing);
    switch (id) {
    case kItemRangedHeal: return DoUseHealStaff(unit, MakeTargetListForRangedHeal);
    // These two act on every unit of their list, so there is nobody to choose.
    case kItemFortify:
    case kItemLatona: return SetStaffUseAction();
    case kItemRestore: return DoUseRestoreStaff(unit, MakeTargetListForRestore);
    case kItemSilence: return DoUseAttackStaff(unit, MakeTargetListForSilence);
    case kItemSleep: return DoUseAttackStaff(unit, MakeTargetListForSleep);
    case kItemBerserk: return DoUseAttackStaff(unit, MakeTargetListForBerserk);
    case kItemWarp: return DoUseWarpStaff(unit);
    case kItemRescue: return DoUseRescueStaff(unit, MakeTargetListForRescueStaff);
    case kItemTorchStaff: return DoUseTorchStaff(unit);
    case kItemHammerne: return DoUseRepairStaff(unit);
    case kItemUnlock: return DoUsePutTrap(unit, MakeTargetListForUnlock, kMsgSelectUnlock);
    case kItemBarrier: return DoUseBarrierStaff(unit);
    case kItemMine: return DoUsePutTrap(unit, MakeTargetListForMine, kMsgSelectMine);
    case kItemLightRune: return DoUsePutTrap(unit, MakeTargetListForLightRune, kMsgSelectLightRune);
    // Keys, healing items, boosters and promotion items end up here: they act on the user or its
    // surroundings.
    default: return SetItemUseAction();
    }
}

// ---- Selection callbacks ----

enum : u8 { kSelectResultEndAndClear = 23 };

// Meant for targets that are units. For a square the position in x and y is what counts.
static Unit* TargetUnit(SelectTarget* target) { return GetUnit(target->uid); }

static void FaceTarget(SelectTarget* target) { ChangeActiveUnitFacing(target->x, target->y); }

// The pattern of the selections below: the init callback opens the info window once, and the
// switch callback turns the active unit towards the new target and refills the window.
void RestoreMapSelect_Init(TargetSelectionProc* proc) { StartUnitHpStatusInfoWindow(reinterpret_cast<Proc*>(proc)); }
void RestoreMapSelect_SwitchIn(TargetSelectionProc*, SelectTarget* target) {
    FaceTarget(target);
    RefreshUnitHpStatusInfoWindow(TargetUnit(target));
}
void BarrierMapSelect_Init(TargetSelectionProc* proc) { StartUnitResChangeInfoWindow(reinterpret_cast<Proc*>(proc)); }
void BarrierMapSelect_SwitchIn(TargetSelectionProc*, SelectTarget* target) {
    FaceTarget(target);
    RefreshUnitResChangeInfoWindow(TargetUnit(target));
}
void AttackStaffMapSelect_Init(TargetSelectionProc* proc) {
    StartUnitStaffOffenseInfoWindow(reinterpret_cast<Proc*>(proc));
}
void AttackStaffMapSelect_SwitchIn(TargetSelectionProc*, SelectTarget* target) {
    FaceTarget(target);
    Unit* unit = TargetUnit(target);
    // The same function gives the chance that ExecStatusStaff rolls against, so the number shown
    // is the number used.
    RefreshUnitStaffOffenseInfoWindow(unit, GetOffensiveStaffAccuracy(gActiveUnit, unit));
}
void RepairSelectOnInit(TargetSelectionProc* proc) { StartUnitInventoryInfoWindow(reinterpret_cast<Proc*>(proc)); }
void RepairSelectOnChange(TargetSelectionProc*, SelectTarget* target) {
    FaceTarget(target);
    RefreshHammerneUnitInfoWindow(TargetUnit(target));
}
// Takes down what StartSelection put up: the subtitle line, and the windows drawn on backgrounds 0
// and 1.
void SubtitleMapSelect_End(TargetSelectionProc*) {
    EndSubtitleHelp();
    ClearBg0Bg1();
}

u8 StaffSelectOnSelect(TargetSelectionProc*, SelectTarget* target) {
    // The effect code finds its target through this index, so it has to be stored before the
    // action is carried out.
    gActionData.targetIndex = target->uid;
    SetStaffUseAction();
    return kSelectResultEndAndClear;
}

u8 OnSelectPutTrap(TargetSelectionProc*, SelectTarget* target) {
    // Effects that place something or unlock read these two and not targetIndex.
    gActionData.xOther = (u8)target->x;
    gActionData.yOther = (u8)target->y;
    SetStaffUseAction();
    return kSelectResultEndAndClear;
}

u8 WarpOnSelectTarget(TargetSelectionProc* proc, SelectTarget* target) {
    // The selection ends itself first and hands over its parent, so the square selection hangs on
    // a process that is still there. The action type is not set yet: that waits for
    // SquareSelect_Take, since the player can still cancel.
    Proc* parent = EndTargetSelection(proc);
    gActionData.targetIndex = target->uid;
    Proc_Start(gProcScr_SquareSelectWarp, parent);
    return kSelectResultEndAndClear;
}

u8 RepairSelectOnSelect(TargetSelectionProc* proc, SelectTarget* target) {
    gActionData.targetIndex = target->uid;
    // The target index alone is not enough for this staff. The slot and the action type follow
    // when a row of the menu is chosen.
    StartRepairItemMenu(reinterpret_cast<Proc*>(proc), TargetUnit(target));
    return kSelectResultEndAndClear;
}

// ---- Square selections ----

enum : int { kSongSquareTaken = 106, kSongSquareRefused = 108, kSongSquareCancel = 107 };
// Labels of the square selections (a label must come before the script's end).
constexpr int kLabelSquareCancel = 99;
constexpr int kLabelSquareDone = 100;
constexpr int kCursorSpeed = 4;
// The same 255 that fills the movement map where a square is out of reach.
constexpr int kNoWarpSquare = 255;

static void SquareSelect_MoveCursor() {
    // Repeated keys let a held direction keep moving the cursor. The camera step comes last so
    // that it follows the cursor's new place.
    HandleMapCursorInput(gKeyStatusPtr->repeatedKeys);
    HandleMoveMapCursor(kCursorSpeed);
    HandleMoveCameraWithMapCursor(kCursorSpeed);
}

// Breaks out of the repeating idle step, so the script goes on to its confirm step, and records
// the square and the action.
static void SquareSelect_Take(Proc* proc) {
    Proc_Break(proc);
    gActionData.xOther = (u8)gBmSt.cursorX;
    gActionData.yOther = (u8)gBmSt.cursorY;
    SetStaffUseAction();
    PlaySelectSe(kSongSquareTaken);
}

// Jumps to the cancel label and so past the confirm step. No action is recorded, and background 2
// is cleared here because SetStaffUseAction does not run.
static void SquareSelect_Cancel(Proc* proc) {
    memset(gBG2TilemapBuffer, 0, sizeof(gBG2TilemapBuffer));
    BG_EnableSyncByMask(1 << 2);
    Proc_Goto(proc, kLabelSquareCancel);
    PlaySelectSe(kSongSquareCancel);
}

// Shared by confirming and cancelling. The cursor goes back to the acting unit in both cases.
static void SquareSelect_Close() {
    ResetTextFont();
    HideMoveRangeGraphics();
    EndSubtitleHelp();
    SetCursorMapPosition(gActiveUnit->xPos, gActiveUnit->yPos);
}

// The warp's square selection keeps its cursor sprite: animation 0 over an allowed square,
// 1 over any other.
struct WarpSelectProc {
    // These fields lie over a Proc: 41 bytes of header and 3 of padding put the cursor at 44, or
    // 0x2C. The assert below also keeps the struct from growing past the Proc it is laid over.
    u8 header[41];
    u8 pad29[3];
    APHandle* cursor;   // 0x2C
    // Remembers the animation now playing, so that the idle step can tell when it has to change.
    s8 cursorAnim;      // 0x30
};
static_assert(offsetof(WarpSelectProc, cursor) == 0x2C && sizeof(WarpSelectProc) <= sizeof(Proc));
static WarpSelectProc* AsWarpSelect(Proc* proc) { return reinterpret_cast<WarpSelectProc*>(proc); }
constexpr int kWarpCursorLayer = 4;

static void WarpSelect_OnInit(Proc* proc) {
    // The index was stored by WarpOnSelectTarget just before this script was started.
    Unit* warped = GetUnit(gActionData.targetIndex);
    StartSubtitleHelp(proc, kMsgSelectBridge);
    EnsureCameraOntoPosition(proc, warped->xPos, warped->yPos);
    HideMoveRangeGraphics();
    // Prepares the squares the player may choose, which IsWarpSquare then reads for every frame of
    // the selection.
    FillWarpRangeMap(gActiveUnit, warped);
    gBmSt.gameStateBits &= ~0x02;
    DisplayMoveRangeGraphics(1);
    SetCursorMapPosition(warped->xPos, warped->yPos);
    WarpSelectProc* p = AsWarpSelect(proc);
    p->cursor = AP_Create(HlvPtr<const void>(kRomWarpCursorAp), kWarpCursorLayer);
    // Set along with the animation itself. If the two disagreed, the first idle frame could miss a
    // needed switch.
    p->cursorAnim = kWarpCursorAllowed;
    AP_SwitchAnimation(p->cursor, kWarpCursorAllowed);
}

// A frame of a square selection: the cursor moves; A takes the square under it if `mayTake`
// allows it (the refusal sound if not), B cancels. True while the selection goes on.
static bool SquareSelect_Idle(Proc* proc, bool (*mayTake)(int x, int y)) {
    SquareSelect_MoveCursor();
    // New presses only, so the A press that opened the selection does not also take a square while
    // it is held. With A and B together, A wins.
    u16 keys = gKeyStatusPtr->newKeys;
    if (keys & A_BUTTON) {
        if (mayTake(gBmSt.cursorX, gBmSt.cursorY)) {
            SquareSelect_Take(proc);
            return false;
        }
        // A refused square keeps the selection going, with the cursor where it is.
        PlaySelectSe(kSongSquareRefused);
    } else if (keys & B_BUTTON) {
        SquareSelect_Cancel(proc);
        return false;
    }
    return true;
}

static bool IsWarpSquare(int x, int y) { return gBmMapMovement[y][x] != kNoWarpSquare; }

static void WarpSelect_OnIdle(Proc* proc) {
    // Once a square is taken or the choice cancelled, this frame leaves the cursor sprite as it
    // is.
    if (!SquareSelect_Idle(proc, IsWarpSquare)) return;
    WarpSelectProc* p = AsWarpSelect(proc);
    int anim = IsWarpSquare(gBmSt.cursorX, gBmSt.cursorY) ? kWarpCursorAllowed : kWarpCursorRefused;
    // Switching on a change alone keeps the animation from starting over at every frame.
    if (anim != p->cursorAnim) {
        AP_SwitchAnimation(p->cursor, anim);
        p->cursorAnim = (s8)anim;
    }
    // Map pixels become screen pixels by taking off the camera: a cursor at 120 with the camera at
    // 48 is drawn at 72.
    AP_Update(p->cursor, gBmSt.cursorDisplayX - gBmSt.cameraX, gBmSt.cursorDisplayY - gBmSt.cameraY);
}

// The camera may have followed the cursor far away, so it is brought back to the acting unit.
static void WarpSelect_OnConfirm(Proc* proc) {
    SquareSelect_Close();
    EnsureCameraOntoPosition(proc, gActiveUnit->xPos, gActiveUnit->yPos);
}

// Goes back to the unit's menu, so another item or command can be chosen.
static void WarpSelect_OnCancel(Proc*) {
    SquareSelect_Close();
    Proc_Start(gProcScr_BackToUnitMenu, PROC_TREE(3));
}

// Registered as the end callback at the top of the script, so the sprite is released whether the
// square was confirmed or cancelled.
static void WarpSelect_OnEnd(Proc* proc) {
    HideMoveRangeGraphics();
    WarpSelectProc* p = AsWarpSelect(proc);
    AP_Delete(p->cursor);
    p->cursor = nullptr;
}

// The idle step leaves in two ways. A break runs on into the confirm step, whose goto skips the
// cancel part, and a cancel jumps straight to label 99.
const ProcCmd gProcScr_SquareSelectWarp[] = {
    PROC_ONEND(WarpSelect_OnEnd),
    PROC_CALL(WarpSelect_OnInit),
    PROC_YIELD,
    PROC_REPEAT(WarpSelect_OnIdle),
    PROC_CALL(WarpSelect_OnConfirm),
    PROC_GOTO(kLabelSquareDone),
    PROC_LABEL(kLabelSquareCancel),
    PROC_CALL(WarpSelect_OnCancel),
    PROC_LABEL(kLabelSquareDone),
    PROC_END,
};

static void TorchSelect_OnInit(Proc* proc) {
    gBmSt.gameStateBits |= 0x01;
    StartSubtitleHelp(proc, kMsgSelectTorch);
    // The camera moves only when the unit is out of view. The warp selection, by contrast, always
    // centres on the warped unit.
    if (IsCameraNotWatchingPosition(gActiveUnit->xPos, gActiveUnit->yPos))
        EnsureCameraOntoPosition(proc, gActiveUnit->xPos, gActiveUnit->yPos);
}

// Reads the range map that DoUseTorchStaff filled before it started the script.
static bool IsTorchSquare(int x, int y) { return gBmMapRange[y][x] != 0; }

static void TorchSelect_OnIdle(Proc* proc) {
    // The map cursor is drawn only while the selection goes on.
    if (SquareSelect_Idle(proc, IsTorchSquare)) PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, 1);
}

static void TorchSelect_OnConfirm(Proc*) { SquareSelect_Close(); }
static void TorchSelect_OnCancel(Proc*) {
    SquareSelect_Close();
    Proc_Start(gProcScr_BackToUnitMenu, PROC_TREE(3));
}

// Laid out like the warp's script, but without an end callback, as it has no sprite of its own to
// release.
const ProcCmd gProcScr_SquareSelectTorch[] = {
    PROC_CALL(TorchSelect_OnInit),
    PROC_YIELD,
    PROC_REPEAT(TorchSelect_OnIdle),
    PROC_CALL(TorchSelect_OnConfirm),
    PROC_GOTO(kLabelSquareDone),
    PROC_LABEL(kLabelSquareCancel),
    PROC_CALL(TorchSelect_OnCancel),
    PROC_LABEL(kLabelSquareDone),
    PROC_END,
};

// The torch lights a square within the unit's staff reach.
void DoUseTorchStaff(Unit* unit) {
    // The map is emptied first, so squares from an earlier range do not count as allowed. Those in
    // reach then become 1.
    BmMapFill(gBmMapRange, 0);
    MapAddInRange(unit->xPos, unit->yPos, GetUnitMagBy2Range(unit), 1);
    PlaySelectSe(kSongSelectOpen);
    Proc_Start(gProcScr_SquareSelectTorch, PROC_TREE(3));
}

// ---- The repair item menu ----

enum : int { kMsgRepairUnbreakable = 2147, kMsgRepairFull = 2134, kMsgRepairOther = 2135 };
enum : u8 { kRepairTaken = 55, kRepairRefused = 8 };
constexpr int kFaceSlot = 0;
// Unbreakable, or marked as never repaired.
constexpr u32 kRepairBlockedAttributes = 0x608;

constexpr int kRepairFaceBlink = 5;

void StartRepairItemMenu(Proc* parent, Unit* target) {
    // Opened as a child of the unit selection that chose the target.
    MenuProc* menu = StartMenu(HlvPtr<const MenuDef>(kRomRepairMenuDef), parent);
    ForceMenuItemPanel(reinterpret_cast<Proc*>(menu), target, 16, 11);
    // A portrait id of 0 means there is no face to show, and the face itself may fail to start, so
    // both are tested.
    if (GetUnitPortraitId(target)) {
        FaceProc* face = StartFace(kFaceSlot, GetUnitPortraitId(target), 184, 12, 2);
        if (face) SetFaceBlinkControl(face, kRepairFaceBlink);
    }
}

// An empty slot holds 0 and gets no row. An item that cannot be repaired is still listed, but
// disabled, so that choosing it can explain why.
int GetRepairMenuItemUsability(Unit* target, int slot) {
    int item = target->items[slot];
    if (!item) return MENU_NOTSHOWN;
    return IsItemHammernable(item) ? MENU_ENABLED : MENU_DISABLED;
}

int GetRepairRefusalMsgid(int item) {
    // The mask 0x608 is 0x400, 0x200 and 0x8, that is IA_LOCK_3, IA_HAMMERNE and IA_UNBREAKABLE.
    // It is tested first, so an unbreakable weapon gets this message and not the one for full
    // uses.
    if (GetItemAttributes(item) & kRepairBlockedAttributes) return kMsgRepairUnbreakable;
    // Reached by weapons and staves that can wear out. Everything else, such as a healing item,
    // gets the last message.
    if ((GetItemAttributes(item) & (IA_WEAPON | IA_STAFF)) && GetItemUses(item) == GetItemMaxUses(item))
        return kMsgRepairFull;
    return kMsgRepairOther;
}

u8 RepairMenuItemSelect(Unit* target, int slot) {
    // A disabled row can still be picked. It opens the help box with the reason and leaves the
    // action record as it was.
    if (GetRepairMenuItemUsability(target, slot) != MENU_ENABLED) {
        StartHelpBox(0, 0, GetRepairRefusalMsgid(target->items[slot]));
        return kRepairRefused;
    }
    // The slot travels in the trapType field, where ExecHammerne picks it up. It has to be stored
    // along with the action type, since the target index was set one step earlier.
    gActionData.trapType = (u8)slot;
    SetStaffUseAction();
    return kRepairTaken;
}

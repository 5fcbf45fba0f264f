// Item use checks and item target selection: whether a unit can use an item now, the message
// when it cannot, and the start of the target choice before the action is carried out.
#pragma once
#include "port/types.h"
#include "game/engine/target.h"

// The ids of the items that are used (their checks here, their effects in itemeffect.cpp).
enum : int {
    kItemHealFirst = 75, kItemHealLast = 77, kItemRangedHeal = 78, kItemFortify = 79, kItemRestore = 80,
    kItemSilence = 81, kItemSleep = 82, kItemBerserk = 83, kItemWarp = 84, kItemRescue = 85, kItemTorchStaff = 86,
    kItemHammerne = 87, kItemUnlock = 88, kItemBarrier = 89, kItemBoosterFirst = 91, kItemBoosterLast = 99,
    kItemHeroCrest = 100, kItemKnightCrest = 101, kItemOrionsBolt = 102, kItemElysianWhip = 103, kItemGuidRing = 104,
    kItemChestKey = 105, kItemDoorKey = 106, kItemLockpick = 107, kItemVulnerary = 108, kItemElixir = 109,
    kItemPureWater = 110, kItemAntitoxin = 111, kItemTorch = 112, kItemChestKey5 = 121, kItemMine = 122,
    kItemLightRune = 123, kItemRingFirst = 125, kItemRingLast = 128, kItemMasterSeal = 136, kItemGrowth = 137,
    kItemHeavenSeal = 138, kItemLatona = 140, kItemOceanSeal = 151, kItemLunarBrace = 152, kItemSolarBrace = 153,
    kItemVulnerary2 = 162, kItemNightmare = 166, kItemJunaFruit = 183, kItemC1 = 193,
};

struct Unit;
struct Proc;
struct ProcCmd;

// The cartridge data the selections show: the warp square selection's cursor sprite (an AP
// definition: animation 0 over an allowed square, 1 over another) and the repair item menu.
constexpr u32 kRomWarpCursorAp = 0x085A0EA0;
enum : int { kWarpCursorAllowed = 0, kWarpCursorRefused = 1 };
constexpr u32 kRomRepairMenuDef = 0x0859D064;

typedef void (*TargetListBuilder)(Unit* unit);

// Non-zero when the unit can use the item now (its use check).
int CanUnitUseItem(Unit* unit, int item);
// The message shown when the item cannot be used.
int GetItemCantUseMsgid(Unit* unit, int item);
// Runs the builder and answers whether the target list holds an entry.
int HasSelectTarget(Unit* unit, TargetListBuilder builder);

// ---- Per-kind checks ----
int CanUnitUseHealItem(Unit* unit);
int CanUnitUsePureWaterItem(Unit* unit);
int CanUnitUseTorchItem(Unit* unit);
int CanUnitUseAntitoxinItem(Unit* unit);
int CanUnitUseChestKeyItem(Unit* unit);
int CanUnitUseDoorKeyItem(Unit* unit);
int CanUnitOpenBridge(Unit* unit);
int CanUnitUseLockpickItem(Unit* unit);
int CanUnitUsePromotionItem(Unit* unit, int item);
int CanUnitUseStatGainItem(Unit* unit, int item);
// The preparation screens' check.
int CanUnitUseItemPrepScreen(Unit* unit, int item);
// The zero-terminated class list of a promotion item (null for any other item).
const u8* GetItemPromotionClassList(int item);

// Promotion class lists.
extern const u8 gItemUseJidList_HeroCrest[];
extern const u8 gItemUseJidList_KnightCrest[];
extern const u8 gItemUseJidList_OrionsBolt[];
extern const u8 gItemUseJidList_ElysianWhip[];
extern const u8 gItemUseJidList_GuidRing[];
extern const u8 gItemUseJidList_MasterSeal[];
extern const u8 gItemUseJidList_HeavenSeal[];
extern const u8 gItemUseJidList_OceanSeal[];
extern const u8 gItemUseJidList_LunarBrace[];
extern const u8 gItemUseJidList_SolarBrace[];
extern const u8 gItemUseJidList_C1[];

// ---- Starting the use ----
void DoItemUse(Unit* unit, int item);
void SetStaffUseAction();
void SetItemUseAction();
void DoUseHealStaff(Unit* unit, TargetListBuilder builder);
void DoUseRestoreStaff(Unit* unit, TargetListBuilder builder);
void DoUseBarrierStaff(Unit* unit);
void DoUseAttackStaff(Unit* unit, TargetListBuilder builder);
void DoUseRescueStaff(Unit* unit, TargetListBuilder builder);
void DoUseSpecialDance(Unit* unit, TargetListBuilder builder, int subtitle);
void DoUseWarpStaff(Unit* unit);
void DoUseRepairStaff(Unit* unit);
void DoUsePutTrap(Unit* unit, TargetListBuilder builder, int subtitle);
void DoUseTorchStaff(Unit* unit);

// ---- Selection callbacks ----
void RestoreMapSelect_Init(TargetSelectionProc* proc);
void RestoreMapSelect_SwitchIn(TargetSelectionProc* proc, SelectTarget* target);
void BarrierMapSelect_Init(TargetSelectionProc* proc);
void BarrierMapSelect_SwitchIn(TargetSelectionProc* proc, SelectTarget* target);
void AttackStaffMapSelect_Init(TargetSelectionProc* proc);
void AttackStaffMapSelect_SwitchIn(TargetSelectionProc* proc, SelectTarget* target);
void RepairSelectOnInit(TargetSelectionProc* proc);
void RepairSelectOnChange(TargetSelectionProc* proc, SelectTarget* target);
void SubtitleMapSelect_End(TargetSelectionProc* proc);
u8 StaffSelectOnSelect(TargetSelectionProc* proc, SelectTarget* target);
u8 OnSelectPutTrap(TargetSelectionProc* proc, SelectTarget* target);
u8 WarpOnSelectTarget(TargetSelectionProc* proc, SelectTarget* target);
u8 RepairSelectOnSelect(TargetSelectionProc* proc, SelectTarget* target);

// The repair staff's item menu over the target's inventory (cartridge menu definition).
void StartRepairItemMenu(Proc* parent, Unit* target);
// A line of the repair menu: enabled, greyed, or not shown for an empty slot (menu codes).
int GetRepairMenuItemUsability(Unit* target, int slot);
// The help-box message of a greyed line.
int GetRepairRefusalMsgid(int item);
// Takes an enabled line's slot (55), or opens the refusal help box (8).
u8 RepairMenuItemSelect(Unit* target, int slot);

// The square selections of the warp and torch staves.
extern const ProcCmd gProcScr_SquareSelectWarp[];
extern const ProcCmd gProcScr_SquareSelectTorch[];

// The enhancement layer's randomized promotions: 0 or more decides the promotion-item check,
// a negative result leaves the game's own class-list test.
int Ostravel_RandoPromoItem(Unit* unit, int item);

// ---- Asked of the map interface ----
// The one-line help under the parent, and its end.
void StartSubtitleHelp(Proc* parent, int msgId);
void EndSubtitleHelp();
void HideMoveRangeGraphics();
void DisplayMoveRangeGraphics(int kind);
// The movement grid of the squares the unit may be warped to (255 elsewhere).
void FillWarpRangeMap(Unit* caster, Unit* target);
extern const ProcCmd gProcScr_BackToUnitMenu[];

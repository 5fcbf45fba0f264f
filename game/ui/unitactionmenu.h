// The unit-action menu: the commands a unit may take after its move, their availability and
// effects, and the target selections they start. The menu, its items and the selections are
// records of the cartridge image whose callback words are relocated to these routines.
#pragma once
#include "port/types.h"

struct MenuDef;
struct MenuItemDef;
struct MenuProc;
struct MenuItemProc;
struct Proc;
struct ProcCmd;
struct SelectInfo;
struct SelectTarget;
struct TargetSelectionProc;
struct Unit;

// Action types the player phase handles itself (the others belong to the action rules).
enum : u8 {
    UNIT_ACTION_TAKE = 11,
    UNIT_ACTION_GIVE = 12,
    UNIT_ACTION_TRADED = 27,
    UNIT_ACTION_SUPPLIED = 28,
    UNIT_ACTION_TRADE_UNCHANGED = 29,
    UNIT_ACTION_WAIT_AFTER_PARTIAL = 31,
    UNIT_ACTION_RIDE_BALLISTA = 33,
    UNIT_ACTION_EXIT_BALLISTA = 34,
};
// Partial-action bits (gBmSt +0x3D), cleared when an action begins.
enum : u8 {
    kPartialTakeGive = 0x01,
    kPartialTraded = 0x02,
    kPartialSupplied = 0x04,
    kPartialBallista = 0x08,
    kPartialSwap = 0x10,
};

// The cartridge's records.
constexpr u32 kUnitActionMenuDef = 0x0859D1F0;
constexpr u32 kUnitActionMenuItems = 0x0859CA34;
constexpr int kUnitActionMenuItemCount = 29;
enum : u32 {
    kSelectInfoDance = 0x0859D2B8, kSelectInfoSteal = 0x0859D318, kSelectInfoSummon = 0x0859D338,
    kSelectInfoPick = 0x0859D358, kSelectInfoSupport = 0x0859D378, kSelectInfoTalk = 0x0859D398,
    kSelectInfoTrade = 0x0859D3D8, kSelectInfoAttack = 0x0859D3F8, kSelectInfoGive = 0x0859D418,
    kSelectInfoTake = 0x0859D438, kSelectInfoDrop = 0x0859D458, kSelectInfoRescue = 0x0859D478,
};
const MenuDef* UnitActionMenuDef();
const SelectInfo* CartSelectInfo(u32 address);

// The item in the action's slot: slots 0-4 the active unit's, 8 the ballista's at its square,
// anything else none (0).
int ActionSlotItem();
// Reopens the unit-action menu at the cursor's screen column.
void ReopenUnitActionMenu();
// Where a lord stands next to the unit: left, up, right, down.
extern const s8 gSupplyAdjacentPosLut[4][2];

extern const ProcCmd gProcScr_BackToUnitMenu[];

extern "C" {
// Availability (1 shown, 2 greyed, 3 hidden) and effect of each command, in list order.
u8 UnitActionMenu_SeizeUsability(const MenuItemDef*, int);
u8 UnitActionMenu_SeizeEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_AttackUsability(const MenuItemDef*, int);
u8 UnitActionMenu_Attack(MenuProc*, MenuItemProc*);
void DisplayUnitStandingAttackRange(MenuProc*, MenuItemProc*);
void UnitActionMenu_HideRange(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_BallistaAttackUsability(const MenuItemDef*, int);
u8 UnitActionMenu_BallistaAttackEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_StaffUsability(const MenuItemDef*, int);
u8 UnitActionMenu_StaffEffect(MenuProc*, MenuItemProc*);
void StaffCommandRange(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_RideUsability(const MenuItemDef*, int);
u8 UnitActionMenu_RideEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_ExitUsability(const MenuItemDef*, int);
u8 UnitActionMenu_ExitEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_PlayUsability(const MenuItemDef*, int);
u8 UnitActionMenu_DanceUsability(const MenuItemDef*, int);
u8 PlayCommandEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_StealUsability(const MenuItemDef*, int);
u8 UnitActionMenu_StealEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_SummonUsability(const MenuItemDef*, int);
u8 UnitActionMenu_SummonEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_SummonDKUsability(const MenuItemDef*, int);
u8 UnitActionMenu_SummonDKEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_PickUsability(const MenuItemDef*, int);
u8 UnitActionMenu_PickEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_TalkUsability(const MenuItemDef*, int);
u8 UnitActionMenu_TalkEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_SupportUsability(const MenuItemDef*, int);
u8 UnitActionMenu_SupportEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_VisitUsability(const MenuItemDef*, int);
u8 UnitActionMenu_VisitEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_ChestUsability(const MenuItemDef*, int);
u8 UnitActionMenu_ChestEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_DoorUsability(const MenuItemDef*, int);
u8 UnitActionMenu_DoorEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_ArmoryUsability(const MenuItemDef*, int);
u8 UnitActionMenu_VendorUsability(const MenuItemDef*, int);
u8 UnitActionMenu_SecretShopUsability(const MenuItemDef*, int);
u8 UnitActionMenu_ShopEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_ArenaUsability(const MenuItemDef*, int);
u8 UnitActionMenu_ArenaEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_RescueUsability(const MenuItemDef*, int);
u8 UnitActionMenu_RescueEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_DropUsability(const MenuItemDef*, int);
u8 UnitActionMenu_DropEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_TakeUsability(const MenuItemDef*, int);
u8 UnitActionMenu_TakeEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_GiveUsability(const MenuItemDef*, int);
u8 UnitActionMenu_GiveEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_ItemUsability(const MenuItemDef*, int);
u8 UnitActionMenu_ItemEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_TradeUsability(const MenuItemDef*, int);
u8 UnitActionMenu_TradeEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_SupplyUsability(const MenuItemDef*, int);
u8 SupplyCommandEffect(MenuProc*, MenuItemProc*);
u8 UnitActionMenu_WaitUsability(const MenuItemDef*, int);
u8 UnitActionMenu_WaitEffect(MenuProc*, MenuItemProc*);

// Target selections.
u8 GenericSelection_BackToUM(TargetSelectionProc*, SelectTarget*);
u8 GenericSelection_BackToUM_CamWait(TargetSelectionProc*, SelectTarget*);
void GenericSelection_ClearBgs(TargetSelectionProc*);
void GenericSelection_FaceTarget(TargetSelectionProc*, SelectTarget*);
void RescueSelection_OnInit(TargetSelectionProc*);
void RescueSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 RescueSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
u8 RescueSelection_OnHelp(TargetSelectionProc*, SelectTarget*);
void DropSelection_OnInit(TargetSelectionProc*);
u8 DropSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void TakeSelection_OnInit(TargetSelectionProc*);
void TakeSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 TakeSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void GiveSelection_OnInit(TargetSelectionProc*);
void GiveSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 GiveSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void TradeSelection_OnInit(TargetSelectionProc*);
void TradeSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 TradeSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void StealSelection_OnInit(TargetSelectionProc*);
void StealSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 StealSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void TalkSelection_OnInit(TargetSelectionProc*);
void TalkSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 TalkSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
u8 SupportSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void SummonSelection_OnInit(TargetSelectionProc*);
u8 SummonSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void PickSelection_OnInit(TargetSelectionProc*);
u8 PickSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
}

// The map menu, the weapon, ballista and staff menus and the attack target selection.
#include "game/ui/mapmenu.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/target.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/event/evtrigger.h"
#include "game/ui/movelimitview.h"
#include "game/ui/playerphase.h"
#include "game/ui/uiscreens.h"
#include "game/ui/unitactionmenu.h"
#include "game/worldmap/gmap.h"
#include "game/bmap/bmst.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/hlv_map.h"

namespace {

// Drives the map menu and the attack flow of a unit. An opener starts a weapon, ballista or staff
// menu; moving between rows redraws the reach overlay, and selecting a row stores the slot in
// gActionData. Weapons and ballistas go on to the attack target selection, where each candidate is
// simulated for the battle forecast and the confirmed one is written to gActionData as a combat
// action, while staves go to DoItemUse. Cancelling the selection runs a small script that brings
// the attack menu back. The target list and the movement and range grids are shared, so they are
// rebuilt before each use.
constexpr u32 kItemAttrWeapon = 0x1;
constexpr int kItemTypeStaff = 4;
constexpr u8 kMenuFlagKeepOverlay = 0x04;
// Lies outside the item slots, so AttackSelection_OnSwitchIn can tell a ballista shot from a
// carried weapon by itemSlotIndex alone.
constexpr u8 kBallistaSlot = 8;
constexpr int kFaceX = 176, kFaceY = 12, kPanelX = 15, kPanelY = 11;

Unit* Active() { return gActiveUnit; }
const MenuDef* Cart(u32 address) { return HlvPtr<const MenuDef>(address); }
u16* RowTiles(MenuItemProc* item) { return gBG0TilemapBuffer + item->y * 32 + item->x; }

// The panel is always shown; the portrait only when face is set.
void ShowFaceAndPanel(MenuProc* menu, Unit* unit, bool face) {
    if (face) {
        StartFace(0, GetUnitPortraitId(unit), kFaceX, kFaceY, 2);
        SetFaceBlinkControlById(0, 5);
    }
    ForceMenuItemPanel(reinterpret_cast<Proc*>(menu), unit, kPanelX, kPanelY);
}

// With the keep bit set in the menu's flags, the reach overlay stays up when the cursor leaves a
// row.
void HideOverlayUnlessKept(MenuProc* menu) {
    if (!(menu->flags & kMenuFlagKeepOverlay)) HideMoveRangeGraphics();
}

// Has to run before a new reach is generated. Range cells are added to, not replaced, so without
// the clearing the tiles of the previously highlighted weapon would stay marked.
void ResetGridsForReach() {
    BmMapFill(gBmMapMovement, 255);
    BmMapFill(gBmMapRange, 0);
}

void BackToAttackMenu_CamWatch(Proc*) {
    if (gActiveUnit) EnsureCameraOntoPosition(nullptr, gActiveUnit->xPos, gActiveUnit->yPos);
}
void BackToAttackMenu_RestartMenu(Proc*) { UnitActionMenu_Attack(nullptr, nullptr); }
void CallLockGame(Proc*) { LockGame(); }
void CallUnlockGame(Proc*) { UnlockGame(); }

}  // namespace

// Run after an attack target selection is cancelled. The game stays locked while the camera
// returns to the active unit and until neither a gProcScr_BKSEL nor a camera process remains; only
// then does the attack menu reopen. The last call balances the lock taken by the first, so the
// script has to run to its end.
const ProcCmd gProcScr_BackToAttackMenu[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(BackToAttackMenu_CamWatch),
    PROC_WHILE_EXISTS(gProcScr_BKSEL),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_CALL(BackToAttackMenu_RestartMenu),
    PROC_CALL(CallUnlockGame),
    PROC_END,
};

const MenuDef* MapMenuDef() { return Cart(kMapMenuDef); }

void StartUnitWeaponSelect(Unit* unit) {
    MenuProc* menu = StartOrphanMenu(Cart(kWeaponSelectMenuDef));
    // A unit of class 0x51 gets the menu and panel without a portrait.
    ShowFaceAndPanel(menu, unit, UNIT_CLASS_ID(unit) != 0x51);
    StartAvailableAttackMenuEvent();
}
void StartUnitBallistaSelect(Unit* unit) { ShowFaceAndPanel(StartOrphanMenu(Cart(kBallistaRangeMenuDef)), unit, true); }
void StartUnitStaffSelect(Unit* unit) { ShowFaceAndPanel(StartOrphanMenu(Cart(kStaffItemSelectMenuDef)), unit, true); }

extern "C" {

// ---- Map menu ----

u8 MapMenu_UnitCommand(MenuProc*, MenuItemProc*) {
    // Redirects the player phase, if one is running, before the list opens, so that it resumes at
    // its back-from-list label.
    if (Proc* phase = GetPlayerPhaseProc()) Proc_Goto(phase, PLAYER_PHASE_BACK_FROM_LIST);
    StartUnitListScreenField();
    return 0x17;
}
u8 MapMenu_StatusCommand(MenuProc*, MenuItemProc*) {
    StartChapterStatusScreen();
    return 0x17;
}
u8 MapMenu_GuideUsability(const MenuItemDef*, int) { return IsGuideLocked() ? MENU_NOTSHOWN : MENU_ENABLED; }
void MapMenu_GuideCommandDraw(MenuProc*, MenuItemProc* item) {
    // Colour 1 marks a disabled row; otherwise the guide check picks 0 when it is nonzero and 4
    // when it is zero.
    Text_SetColor(&item->text, item->availability == MENU_DISABLED ? 1 : BmGuideTextShowGreenOrNormal() ? 0 : 4);
    // A label message of 0 means the record carries its text directly.
    Text_DrawString(&item->text, item->def->labelMsg ? GetStringFromIndex(item->def->labelMsg) : item->def->label);
    PutText(&item->text, RowTiles(item));
}
u8 MapMenu_GuideCommand(MenuProc*, MenuItemProc*) {
    Proc_Start(ProcScr_E_Guide1, PROC_TREE(3));
    return 0x17;
}
// Needs battle map kind 1. In chapters 36 to 45 all seven flags 113 to 119 must be set as well:
// chapter 40 with flag 116 clear hides the entry, while chapter 46 shows it whatever the flags
// are.
u8 MapMenu_RecordsUsability(const MenuItemDef*, int) {
    if (GetBattleMapKind() != 1) return MENU_NOTSHOWN;
    const int chapter = gPlaySt.chapterIndex;
    if (chapter < 36 || chapter > 45) return MENU_ENABLED;
    for (int flag = 113; flag <= 119; flag++)
        if (!CheckFlag(flag)) return MENU_NOTSHOWN;
    return MENU_ENABLED;
}
u8 MapMenu_RecordsCommand(MenuProc*, MenuItemProc*) {
    StartDungeonRecordProcFromMenu();
    return 0x17;
}
u8 MapMenu_OptionsCommand(MenuProc*, MenuItemProc*) {
    Proc_Start(ProcScr_Config_Field, PROC_TREE(3));
    return 0x17;
}
// Wider than the records entry: any nonzero battle map kind offers it.
u8 MapMenu_RetreatUsability(const MenuItemDef*, int) { return GetBattleMapKind() != 0 ? MENU_ENABLED : MENU_NOTSHOWN; }
u8 MapMenu_RetreatCommand(MenuProc*, MenuItemProc*) {
    CallRetreatPromptEvent();
    return 0x17;
}
// Greys the entry instead of hiding it, so that selecting it can explain why suspending is
// refused.
u8 MapMenu_SuspendUsability(const MenuItemDef*, int) {
    return (gPlaySt.chapterStateBits & 0x08) ? MENU_DISABLED : MENU_ENABLED;
}
u8 MapMenu_SuspendCommand(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2148);
    StartSuspendPrompt(reinterpret_cast<Proc*>(menu));
    return 0x17;
}
u8 MapMenu_EndCommand(MenuProc*, MenuItemProc*) {
    // Ending the player phase process is what ends the turn's input; nothing else is set here.
    Proc_EndEach(gProcScr_PlayerPhase);
    return 0x17;
}

// ---- Weapon menu ----

u8 WeaponMenu_Usability(const MenuItemDef*, int row) {
    const int item = Active()->items[row];
    if (!item || !(GetItemAttributes(item) & kItemAttrWeapon) || !CanUnitUseWeapon(Active(), item)) return MENU_NOTSHOWN;
    MakeTargetListForWeapon(Active(), item);
    return GetSelectTargetCount() ? MENU_ENABLED : MENU_NOTSHOWN;
}
void WeaponMenu_Draw(MenuProc*, MenuItemProc* item) {
    const int weapon = Active()->items[item->listIndex];
    DrawItemMenuLine(&item->text, weapon, CanUnitUseWeapon(Active(), weapon), RowTiles(item));
}
void WeaponMenu_SwitchIn(MenuProc*, MenuItemProc* item) {
    UpdateMenuItemPanel(item->listIndex);
    ResetGridsForReach();
    GenerateUnitStandingReachRange(Active(), GetUnitWeaponReachBits(Active(), item->listIndex));
    DisplayMoveRangeGraphics(MLV_ATTACK);
}
void WeaponMenu_SwitchOut(MenuProc* menu, MenuItemProc*) { HideOverlayUnlessKept(menu); }
u8 WeaponMenu_Select(MenuProc*, MenuItemProc* item) {
    // Equipping comes first because everything after it works on slot 0: the stored slot becomes 0
    // and the target list is built from items[0]. Picking row 2 therefore attacks with slot 0.
    EquipUnitItemSlot(Active(), item->listIndex);
    gActionData.itemSlotIndex = 0;
    ClearBg0Bg1();
    MakeTargetListForWeapon(Active(), Active()->items[0]);
    NewTargetSelection(CartSelectInfo(kSelectInfoAttack));
    StartAvailableAttackMenuItemEvent();
    return 0x27;
}

// ---- Ballista menu ----

u8 BallistaMenu_Usability(const MenuItemDef*, int) {
    // A unit that has already moved is not offered the ballista at all.
    if (Active()->state & US_HAS_MOVED) return MENU_NOTSHOWN;
    const int item = GetBallistaItemAt(Active()->xPos, Active()->yPos);
    // Everything above the low byte counts as remaining shots: 0x0335 gives 3 and is enabled,
    // 0x0035 gives 0 and is greyed.
    return (item >> 8) ? MENU_ENABLED : MENU_DISABLED;
}
// A ballista without shots is drawn with its item all the same (greyed).
void BallistaMenu_Draw(MenuProc*, MenuItemProc* item) {
    const Trap* trap = GetTrapAt(Active()->xPos, Active()->yPos);
    const int ballista = trap && IsBallista(trap) ? GetBallistaItem(trap) : 0;
    DrawItemMenuLine(&item->text, ballista, item->availability == MENU_ENABLED, RowTiles(item));
}
void FillBallistaRange(MenuProc*, MenuItemProc*) {
    const int ballista = GetBallistaItemAt(Active()->xPos, Active()->yPos);
    ResetGridsForReach();
    // MapAddInBoundedRange is given no grid, so the working map must point at the range grid
    // before it is called.
    SetWorkingBmMap(gBmMapRange);
    UpdateMenuItemPanel(kBallistaSlot);
    MapAddInBoundedRange(Active()->xPos, Active()->yPos, GetItemMinRange(ballista), GetItemMaxRange(ballista));
    DisplayMoveRangeGraphics(MLV_ATTACK);
}
u8 BallistaMenu_Select(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2136);
    ClearBg0Bg1();
    // Marks the coming attack as a ballista shot; the forecast picks its simulation by this value.
    gActionData.itemSlotIndex = kBallistaSlot;
    FillBallistaRangeMaybe(Active());
    NewTargetSelection(CartSelectInfo(kSelectInfoAttack));
    return 0x26;
}

// ---- Staff menu ----

u8 StaffMenu_Usability(const MenuItemDef*, int row) {
    // Unlike a weapon row, no target list is built here: CanUnitUseItem alone decides whether a
    // staff is shown.
    const int item = Active()->items[row];
    return item && GetItemType(item) == kItemTypeStaff && CanUnitUseItem(Active(), item) ? MENU_ENABLED : MENU_NOTSHOWN;
}
void StaffMenu_Draw(MenuProc*, MenuItemProc* item) {
    const int staff = Active()->items[item->listIndex];
    DrawItemMenuLine(&item->text, staff, CanUnitUseItem(Active(), staff), RowTiles(item));
}
void StaffMenu_SwitchIn(MenuProc*, MenuItemProc* item) {
    UpdateMenuItemPanel(item->listIndex);
    ResetGridsForReach();
    GenerateUnitStandingReachRange(Active(), GetUnitItemUseReachBits(Active(), item->listIndex));
    DisplayMoveRangeGraphics(MLV_STAFF);
}
u8 StaffMenu_Select(MenuProc*, MenuItemProc* item) {
    EquipUnitItemSlot(Active(), item->listIndex);
    gActionData.itemSlotIndex = 0;
    ClearBg0Bg1();
    // Uses the staff from slot 0, where the lines above expect it after equipping.
    DoItemUse(Active(), Active()->items[0]);
    return 0x07;
}

// Clears BG2, resets the font and hides the reach overlay, so nothing of the submenu stays behind
// the reopened unit action menu.
u8 ItemMenu_ButtonBPressed(MenuProc*, MenuItemProc*) {
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(1 << 2);
    ResetTextFont();
    ReopenUnitActionMenu();
    HideMoveRangeGraphics();
    return 0x3B;
}
void ConvoyMenu_HelpBox(MenuProc*, MenuItemProc* item) {
    // Rows 0 to 4 are carried items; any later row stands for the extra item kept in
    // gBmSt.itemMenuItem.
    const int item16 = item->listIndex < 5 ? Active()->items[item->listIndex] : gBmSt.itemMenuItem;
    StartItemHelpBox(item->x * 8, item->y * 8, item16);
}
void BallistaRangeMenuHelpBox(MenuProc*, MenuItemProc* item) {
    StartItemHelpBox(item->x * 8, item->y * 8, GetBallistaItemAt(Active()->xPos, Active()->yPos));
}

// ---- Attack target selection ----

void AttackSelection_OnInit(TargetSelectionProc*) { NewBattleForecast(); }
void AttackSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    // A target without a unit id is an obstacle on the map. InitObstacleBattleUnit takes no
    // arguments, so the position and trap type have to be in gActionData before it is called.
    if (!target->uid) {
        gActionData.xOther = (u8)target->x;
        gActionData.yOther = (u8)target->y;
        gActionData.trapType = target->extra;
        InitObstacleBattleUnit();
    }
    if (gActionData.itemSlotIndex == kBallistaSlot)
        BattleGenerateBallistaSimulation(Active(), GetUnit(target->uid), Active()->xPos, Active()->yPos);
    else
        BattleGenerateSimulation(Active(), GetUnit(target->uid), -1, -1, gActionData.itemSlotIndex);
    // Comes last because the forecast shows the results of the simulation just run.
    UpdateBattleForecastContents();
}
u8 AttackSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    // While an event is running the press is ignored, and neither the action nor the target is
    // touched.
    if (EventEngineExists()) return 0;
    gActionData.unitActionType = UNIT_ACTION_COMBAT;
    gActionData.targetIndex = target->uid;
    // For a unit the id is enough; an obstacle has id 0 and can be identified only by its position
    // and trap type.
    if (!target->uid) {
        gActionData.xOther = (u8)target->x;
        gActionData.yOther = (u8)target->y;
        gActionData.trapType = target->extra;
    }
    Proc_EndEach(gProcScr_BKSEL);
    return 0x17;
}
u8 AttackSelection_OnCancel(TargetSelectionProc*, SelectTarget*) {
    if (EventEngineExists()) return 0;
    // The script runs on its own tree, not under the selection, so it outlives the selection it
    // was started from.
    Proc_Start(gProcScr_BackToAttackMenu, PROC_TREE(3));
    return 0x0B;
}
// Removes what the selection put up: BG2, the reach overlay and the forecast.
void AttackSelection_OnEnd(TargetSelectionProc*) {
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(1 << 2);
    HideMoveRangeGraphics();
    CloseBattleForecast();
}
u8 AttackSelection_OnHelp(TargetSelectionProc*, SelectTarget*) { return (u8)StartBattleForecastHelpBox(); }

}  // extern "C"

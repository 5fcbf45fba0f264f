// The map menu and the unit-action command's submenus: weapon, ballista and staff menus with
// the attack target selection. Their records are in the cartridge image.
#pragma once
#include "port/types.h"

// Declares the map menu and the weapon, ballista and staff menus, with the callbacks that decide,
// draw and run their rows and those of the attack target selection. It also holds the cartridge
// addresses of the menu records, which the item, steal and dance menus use as well.
struct MenuDef;
struct MenuItemDef;
struct MenuProc;
struct MenuItemProc;
struct SelectTarget;
struct TargetSelectionProc;
struct Unit;

// Addresses in the cartridge image, not pointers; they go through HlvPtr before use. Neighbouring
// menu records lie 0x24 bytes apart, for example 0x0859D160 and 0x0859D184, so a small slip lands
// inside or on another menu.
enum : u32 {
    kMapMenuDef = 0x0859D214, kMapMenuItems = 0x0859CE6C,
    kWeaponSelectMenuDef = 0x0859D1CC, kBallistaRangeMenuDef = 0x0859D1A8, kStaffItemSelectMenuDef = 0x0859D160,
    kItemSelectMenuDef = 0x0859D184, kItemSubMenuDef = 0x0859D118, kYesNoSelectionMenuDef = 0x0859D0F4,
    kStealItemMenuDef = 0x0859D088, kItemMenuDef = 0x0859D13C, kMenuInfoRepairItems = 0x0859D064,
};
// One for each command below: unit, status, guide, records, options, retreat, suspend and end.
constexpr int kMapMenuItemCount = 8;
// Resolves kMapMenuDef to a usable pointer.
const MenuDef* MapMenuDef();

// The submenu openers: the menu, the active unit's face and the item panel.
void StartUnitWeaponSelect(Unit* unit);
void StartUnitBallistaSelect(Unit* unit);
void StartUnitStaffSelect(Unit* unit);

extern "C" {
u8 MapMenu_UnitCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_StatusCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_GuideUsability(const MenuItemDef*, int);
void MapMenu_GuideCommandDraw(MenuProc*, MenuItemProc*);
u8 MapMenu_GuideCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_RecordsUsability(const MenuItemDef*, int);
u8 MapMenu_RecordsCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_OptionsCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_RetreatUsability(const MenuItemDef*, int);
u8 MapMenu_RetreatCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_SuspendUsability(const MenuItemDef*, int);
u8 MapMenu_SuspendCommand(MenuProc*, MenuItemProc*);
u8 MapMenu_EndCommand(MenuProc*, MenuItemProc*);

// Usability callbacks get just the row number, so they work out the item from the active unit,
// which must be set.
u8 WeaponMenu_Usability(const MenuItemDef*, int);
void WeaponMenu_Draw(MenuProc*, MenuItemProc*);
void WeaponMenu_SwitchIn(MenuProc*, MenuItemProc*);
void WeaponMenu_SwitchOut(MenuProc*, MenuItemProc*);
u8 WeaponMenu_Select(MenuProc*, MenuItemProc*);
u8 BallistaMenu_Usability(const MenuItemDef*, int);
void BallistaMenu_Draw(MenuProc*, MenuItemProc*);
void FillBallistaRange(MenuProc*, MenuItemProc*);
u8 BallistaMenu_Select(MenuProc*, MenuItemProc*);
u8 StaffMenu_Usability(const MenuItemDef*, int);
void StaffMenu_Draw(MenuProc*, MenuItemProc*);
void StaffMenu_SwitchIn(MenuProc*, MenuItemProc*);
u8 StaffMenu_Select(MenuProc*, MenuItemProc*);
u8 ItemMenu_ButtonBPressed(MenuProc*, MenuItemProc*);
void ConvoyMenu_HelpBox(MenuProc*, MenuItemProc*);
void BallistaRangeMenuHelpBox(MenuProc*, MenuItemProc*);

// The selection callbacks share gActionData: the slot chosen in the menu decides how each target
// is simulated.
void AttackSelection_OnInit(TargetSelectionProc*);
void AttackSelection_OnEnd(TargetSelectionProc*);
void AttackSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 AttackSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
u8 AttackSelection_OnCancel(TargetSelectionProc*, SelectTarget*);
u8 AttackSelection_OnHelp(TargetSelectionProc*, SelectTarget*);
}

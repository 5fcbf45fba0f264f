// The item menu with its Use / Equip / Trade / Discard submenu and the yes/no prompt, the
// steal item menu and the dance menu of Play and Dance, with the refresh selection.
#pragma once
#include "port/types.h"

struct MenuItemDef;
struct MenuProc;
struct MenuItemProc;
struct SelectTarget;
struct TargetSelectionProc;
struct Unit;

// The item rows' save area under the submenu: 9 x 19 tiles of BG0 and of BG1, one row down
// and 11 columns in.
constexpr int kItemRowsSaveX = 11, kItemRowsSaveY = 1, kItemRowsSaveW = 9, kItemRowsSaveH = 19;

extern "C" {
u8 ItemMenu_Usability(const MenuItemDef*, int);
void ItemSelectMenu_TextDraw(MenuProc*, MenuItemProc*);
void ItemMenu_SwitchIn(MenuProc*, MenuItemProc*);
u8 ItemMenu_Select(MenuProc*, MenuItemProc*);
u8 ItemSubMenu_UseUsability(const MenuItemDef*, int);
u8 ItemSubMenu_UseEffect(MenuProc*, MenuItemProc*);
u8 ItemSubMenu_EquipUsability(const MenuItemDef*, int);
u8 ItemSubMenu_EquipEffect(MenuProc*, MenuItemProc*);
u8 ItemSubMenu_TradeEffect(MenuProc*, MenuItemProc*);
u8 ItemSubMenu_DiscardUsability(const MenuItemDef*, int);
u8 ItemSubMenu_DiscardEffect(MenuProc*, MenuItemProc*);
void ItemSubMenu_End(MenuProc*);
u8 MenuCommand_SelectYes(MenuProc*, MenuItemProc*);
u8 MenuCommand_SelectNo(MenuProc*, MenuItemProc*);
u8 StealItemMenu_Usability(const MenuItemDef*, int);
void StealItemMenu_Draw(MenuProc*, MenuItemProc*);
u8 StealItemMenu_Select(MenuProc*, MenuItemProc*);
void ItemMenu_HelpBox(MenuProc*, MenuItemProc*);
u8 DanceMenu_PseudoUsability(const MenuItemDef*, int);
void DanceMenu_PseudoDraw(MenuProc*, MenuItemProc*);
u8 DanceMenu_PseudoSelect(MenuProc*, MenuItemProc*);
void DanceMenu_PseudoSwitchIn(MenuProc*, MenuItemProc*);
u8 DanceMenu_RingUsability(const MenuItemDef*, int);
void DanceMenu_RingDraw(MenuProc*, MenuItemProc*);
u8 DanceMenu_RingSelect(MenuProc*, MenuItemProc*);
void DanceMenu_RingSwitchIn(MenuProc*, MenuItemProc*);
void ItemMenuHelpBox(MenuProc*, MenuItemProc*);
void DanceSelection_OnInit(TargetSelectionProc*);
void DanceSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 DanceSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
void HealSelection_OnInit(TargetSelectionProc*);
void HealSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
u8 HealSelection_OnSelect(TargetSelectionProc*, SelectTarget*);
// The repair staff's item menu (its rows are the target's five items) and its selection.
u8 RepairItemMenu_Usability(const MenuItemDef*, int);
void RepairItemMenu_Draw(MenuProc*, MenuItemProc*);
u8 RepairItemMenu_Select(MenuProc*, MenuItemProc*);
void RepairItemMenu_SwitchIn(MenuProc*, MenuItemProc*);
void RepairSelection_OnInit(TargetSelectionProc*);
void RepairSelection_OnEnd(TargetSelectionProc*);
void RepairSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget*);
}

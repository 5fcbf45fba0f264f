// The item, steal and dance menus.
#include "game/ui/itemmenu.h"
#include "game/bmap/action.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/target.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/ui/mapmenu.h"
#include "game/ui/uiscreens.h"
#include "game/ui/unitactionmenu.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_mapui.h"

namespace {

// Runs the item menus a unit opens on the map: each opener starts a menu from a cartridge record
// and shows the active unit's face and item panel where needed, and the callbacks below judge,
// draw and act on the rows. Choices travel through gActionData: a Select stores the slot, and the
// submenu, prompt or action that follows reads it back. Opening the item submenu first saves the
// tiles beneath it to two shared scratch buffers, so a save has to come before any restore. Steal
// and repair rows index the target's items, while the others mostly index the active unit's.
constexpr int kItemTypeStaff = 4, kItemTypeRing = 12;
constexpr u32 kAttrNoDiscard = 0x10;
// These two describe the same place: at 32 bytes per 4bpp tile, 0x4000 bytes into VRAM is tile
// 0x200. Change them together, or the submenu's text is drawn in one spot and displayed from
// another.
constexpr u32 kSubFontVram = 0x06004000;
constexpr int kSubFontTile = 0x200;
constexpr int kSongConfirm = 106;
constexpr int kFaceX = 176, kFaceY = 12, kPanelX = 15, kPanelY = 11;
constexpr u32 kTsaStealWindow = 0x085A0D4C;

Unit* Active() { return gActiveUnit; }
// Reads the target from gActionData.targetIndex, so that index has to be set before a steal or
// repair menu opens.
Unit* Target() { return GetUnit(gActionData.targetIndex); }
u16* RowTiles(MenuItemProc* item) { return gBG0TilemapBuffer + item->y * 32 + item->x; }
// Gives 0, meaning no item, for a slot outside 0 to 4. The dance menu relies on this, since its
// row 0 asks for slot -1.
int SlotItem(int slot) { return slot >= 0 && slot < 5 ? Active()->items[slot] : 0; }
const MenuDef* Cart(u32 address) { return HlvPtr<const MenuDef>(address); }

// Copies the same rectangle of BG0 and BG1 into the two scratch buffers, packed without gaps. The
// corner tile x = 0, y = 0 is map entry 1 * 32 + 11 = 43 and goes to index 0; the last, x = 8, y =
// 18, is entry 627 and goes to index 170.
void SaveItemRows() {
    for (int y = 0; y < kItemRowsSaveH; y++)
        for (int x = 0; x < kItemRowsSaveW; x++) {
            const int at = (kItemRowsSaveY + y) * 32 + kItemRowsSaveX + x;
            gUiTmScratchA[y * kItemRowsSaveW + x] = gBG0TilemapBuffer[at];
            gUiTmScratchB[y * kItemRowsSaveW + x] = gBG1TilemapBuffer[at];
        }
}
// The inverse of SaveItemRows, with the same index arithmetic. It puts back whatever the scratch
// buffers hold, so nothing else may use them while the submenu is open.
void RestoreItemRows() {
    for (int y = 0; y < kItemRowsSaveH; y++)
        for (int x = 0; x < kItemRowsSaveW; x++) {
            const int at = (kItemRowsSaveY + y) * 32 + kItemRowsSaveX + x;
            gBG0TilemapBuffer[at] = gUiTmScratchA[y * kItemRowsSaveW + x];
            gBG1TilemapBuffer[at] = gUiTmScratchB[y * kItemRowsSaveW + x];
        }
    // Bits 0 and 1 stand for BG0 and BG1, the two tilemaps just rewritten.
    BG_EnableSyncByMask(3);
}

void ShowFaceAndPanel(MenuProc* menu) {
    StartFace(0, GetUnitPortraitId(Active()), kFaceX, kFaceY, 2);
    SetFaceBlinkControlById(0, 5);
    ForceMenuItemPanel(reinterpret_cast<Proc*>(menu), Active(), kPanelX, kPanelY);
}

void ReopenItemMenu() {
    MenuProc* menu = StartOrphanMenu(Cart(kItemSelectMenuDef));
    ShowFaceAndPanel(menu);
}

// The submenu's teardown: the menu font back, then every menu ended.
void TearDownSubmenu() {
    // Ending every menu means this has to run before a replacement menu is started, never after,
    // or the new one would be ended too.
    SetTextFont(nullptr);
    ResetTextFont();
    EndAllMenus();
}

bool IsUsableRing(int item) { return item && GetItemType(item) == kItemTypeRing && CanUnitUseItem(Active(), item); }

}  // namespace

void StartUnitItemSelect(Unit*) { ReopenItemMenu(); }
void StartUnitDanceSelect(Unit*) {
    MenuProc* menu = StartOrphanMenu(Cart(kItemMenuDef));
    ShowFaceAndPanel(menu);
    ResetIconGraphics();
    LoadIconPalette(1, 4);
}
// The target selection is ended only once the menu has started; the rows then find the target
// through gActionData, not through the selection.
void StartStealItemMenu(TargetSelectionProc* selection) {
    ResetIconGraphics();
    LoadIconPalette(1, 4);
    StartOrphanMenu(Cart(kStealItemMenuDef));
    EndTargetSelection(selection);
    // Offset 20 into the tilemap is column 20 of row 0, since a row is 32 entries wide.
    AddAttr2dBitMap(gBG1TilemapBuffer, HlvPtr<const void>(kTsaStealWindow), 20, 0, 0);
    BG_EnableSyncByMask(3);
}

extern "C" {

// ---- Item menu ----

u8 ItemMenu_Usability(const MenuItemDef*, int row) {
    const int item = SlotItem(row);
    if (!item) return MENU_NOTSHOWN;
    return CanUnitUseItem(Active(), item) ? MENU_ENABLED : MENU_DISABLED;
}
// The colour follows a different rule from the row's availability in ItemMenu_Usability. Weapons
// are judged by whether the unit can wield them, other items by whether they can be used now, and
// rings are drawn as unusable even when CanUnitUseItem accepts them.
void ItemSelectMenu_TextDraw(MenuProc*, MenuItemProc* menuItem) {
    const int item = SlotItem(menuItem->listIndex);
    bool usable;
    if (GetItemAttributes(item) & IA_WEAPON) usable = CanUnitUseWeapon(Active(), item);
    else usable = GetItemType(item) != kItemTypeRing && CanUnitUseItem(Active(), item);
    DrawItemMenuLine(&menuItem->text, item, usable, RowTiles(menuItem));
    BG_EnableSyncByMask(1);
}
void ItemMenu_SwitchIn(MenuProc*, MenuItemProc* item) { UpdateMenuItemPanel(item->listIndex); }
u8 ItemMenu_Select(MenuProc* menu, MenuItemProc* item) {
    gActionData.itemSlotIndex = item->listIndex;
    // The rows must be saved before StartMenuAt draws over them; the discard and equip paths later
    // restore from this copy.
    SaveItemRows();
    InitTextFont(&gItemSubMenuFont, HlvPtr<void>(kSubFontVram), kSubFontTile, 0);
    // The submenu opens nine tiles right of the chosen row and one tile up: a row at tile (2, 4)
    // gives (11, 3).
    MenuRect rect = {(s8)(item->x + 9), (s8)(item->y - 1), 7, 0};
    StartMenuAt(Cart(kItemSubMenuDef), rect, reinterpret_cast<Proc*>(menu));
    return 0x04;
}

// ---- Item submenu ----

u8 ItemSubMenu_UseUsability(const MenuItemDef*, int) {
    const int item = SlotItem(gActionData.itemSlotIndex);
    const int type = GetItemType(item);
    // Staves and rings get no Use entry here even though they have a use effect; they are used
    // from the staff menu and the dance menu.
    if (!GetItemUseEffect(item) || type == kItemTypeStaff || type == kItemTypeRing) return MENU_NOTSHOWN;
    // A weapon with a use effect is hidden, not greyed, when the unit cannot wield it.
    if ((GetItemAttributes(item) & IA_WEAPON) && !CanUnitUseWeapon(Active(), item)) return MENU_NOTSHOWN;
    return CanUnitUseItem(Active(), item) ? MENU_ENABLED : MENU_DISABLED;
}
u8 ItemSubMenu_UseEffect(MenuProc* menu, MenuItemProc* menuItem) {
    const int item = SlotItem(gActionData.itemSlotIndex);
    // A greyed entry can still be chosen; it then shows the reason this unit cannot use this item
    // and leaves the menus up.
    if (menuItem->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, GetItemCantUseMsgid(Active(), item));
    ClearBg0Bg1();
    DoItemUse(Active(), item);
    PlayUiSoundEffect(kSongConfirm);
    TearDownSubmenu();
    return 0x21;
}
u8 ItemSubMenu_EquipUsability(const MenuItemDef*, int) {
    const int item = SlotItem(gActionData.itemSlotIndex);
    if (!(GetItemAttributes(item) & IA_WEAPON)) return MENU_NOTSHOWN;
    return CanUnitUseWeapon(Active(), item) ? MENU_ENABLED : MENU_DISABLED;
}
u8 ItemSubMenu_EquipEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2125);
    EquipUnitItemSlot(Active(), gActionData.itemSlotIndex);
    TearDownSubmenu();
    // The old menus are gone by now, so the saved tiles can go back before the reopened menu draws
    // the items in their new order.
    RestoreItemRows();
    ReopenItemMenu();
    return 1;
}
u8 ItemSubMenu_TradeEffect(MenuProc*, MenuItemProc*) {
    // Hands the chosen slot on to the trade code, which is entered directly below with null
    // arguments because no unit action menu is open.
    gBmSt.unk3F = gActionData.itemSlotIndex;
    TearDownSubmenu();
    EndFaceById(0);
    UnitActionMenu_TradeEffect(nullptr, nullptr);
    return 1;
}
// An item with the no-discard attribute keeps its entry but greyed, so choosing it can explain the
// refusal.
u8 ItemSubMenu_DiscardUsability(const MenuItemDef*, int) {
    return (GetItemAttributes(SlotItem(gActionData.itemSlotIndex)) & kAttrNoDiscard) ? MENU_DISABLED : MENU_ENABLED;
}
u8 ItemSubMenu_DiscardEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2127);
    MenuRect rect = {(s8)(item->x + 3), (s8)item->y, 6, 0};
    MenuProc* yesNo = StartMenuAt(Cart(kYesNoSelectionMenuDef), rect, reinterpret_cast<Proc*>(menu));
    // Puts the cursor on the second entry to begin with; nothing is done if no menu was started.
    if (yesNo) yesNo->current = 1;
    return 0x84;
}
void ItemSubMenu_End(MenuProc*) { SetTextFont(nullptr); }

// Ends no menu itself, unlike the Yes path, and changes no item: only the font and the covered
// tiles are put back.
u8 MenuCommand_SelectNo(MenuProc*, MenuItemProc*) {
    SetTextFont(nullptr);
    RestoreItemRows();
    return 0x0B;
}
// Discards the item, then goes one of two ways: with nothing left it returns to the unit action
// menu, otherwise it redraws the item menu.
u8 MenuCommand_SelectYes(MenuProc*, MenuItemProc*) {
    UnitRemoveItem(Active(), gActionData.itemSlotIndex);
    TearDownSubmenu();
    // An empty slot 0 is taken to mean an empty inventory, which holds only while the items are
    // kept packed from slot 0 upward.
    if (!Active()->items[0]) {
        ClearBg0Bg1();
        EndFaceById(0);
        ReopenUnitActionMenu();
        return 0x1B;
    }
    RestoreItemRows();
    // Wipes the old list on rows 1 to 12, in columns 0 to 13 of BG0 and 0 to 12 of BG1. This
    // overlaps the restored area from column 11, so it has to follow RestoreItemRows, or tiles of
    // the old list would come back.
    for (int y = 0; y < 12; y++) {
        for (int x = 0; x < 14; x++) gBG0TilemapBuffer[(kItemRowsSaveY + y) * 32 + x] = 0;
        for (int x = 0; x < 13; x++) gBG1TilemapBuffer[(kItemRowsSaveY + y) * 32 + x] = 0;
    }
    BG_EnableSyncByMask(3);
    ReopenItemMenu();
    return 1;
}

// ---- Steal item menu ----

u8 StealItemMenu_Usability(const MenuItemDef*, int row) {
    Unit* target = Target();
    const int item = target && row < 5 ? target->items[row] : 0;
    if (!item) return MENU_NOTSHOWN;
    return IsItemStealable(item) ? MENU_ENABLED : MENU_DISABLED;
}
// Expects a row that passed StealItemMenu_Usability, which is where a missing target is ruled out.
// The shown item's owner is set only around the draw and cleared again, so later lines are not
// drawn under this target.
void StealItemMenu_Draw(MenuProc*, MenuItemProc* menuItem) {
    Unit* target = Target();
    const int item = target->items[menuItem->listIndex];
    Ostravel_SetShownItemOwner(target);
    DrawItemMenuLine(&menuItem->text, item, IsItemStealable(item), RowTiles(menuItem));
    Ostravel_SetShownItemOwner(nullptr);
}
u8 StealItemMenu_Select(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2133);
    // targetIndex was set before the menu opened, so slot and action type are all the steal action
    // still needs.
    gActionData.itemSlotIndex = item->listIndex;
    gActionData.unitActionType = UNIT_ACTION_STEAL;
    return 0x17;
}
void ItemMenu_HelpBox(MenuProc*, MenuItemProc* item) {
    Unit* target = Target();
    // Menu positions are in tiles and the help box wants pixels, hence the 8: tile (2, 4) becomes
    // (16, 32).
    if (target) StartItemHelpBox(item->x * 8, item->y * 8, target->items[item->listIndex]);
}

// ---- Dance menu ----

u8 DanceMenu_PseudoUsability(const MenuItemDef*, int) {
    // Rebuilds the shared target list just to count it; the row is shown only when somebody can be
    // refreshed.
    MakeTargetListForRefresh(Active());
    return GetSelectTargetCount() ? MENU_ENABLED : MENU_NOTSHOWN;
}
void DanceMenu_PseudoDraw(MenuProc*, MenuItemProc* item) {
    ClearText(&item->text);
    Text_InsertDrawString(&item->text, 16, TEXT_COLOR_SYSTEM_WHITE, GetItemName(gBmSt.itemMenuItem));
    PutText(&item->text, RowTiles(item));
}
u8 DanceMenu_PseudoSelect(MenuProc*, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return 0x08;
    // The list is built again because it is shared and may have been refilled since the usability
    // check.
    MakeTargetListForRefresh(Active());
    NewTargetSelection(CartSelectInfo(kSelectInfoDance));
    return 0x27;
}
// Slot 5 is one past the carried items 0 to 4, as this row stands for gBmSt.itemMenuItem and not
// for an inventory slot.
void DanceMenu_PseudoSwitchIn(MenuProc*, MenuItemProc*) { UpdateMenuItemPanel(5); }
// Row 0 is Play or Dance, so ring rows are shifted by one: row 1 is slot 0 and row 5 is slot 4.
// The draw, select, panel and help callbacks use the same shift and must change with it.
u8 DanceMenu_RingUsability(const MenuItemDef*, int row) {
    return IsUsableRing(SlotItem(row - 1)) ? MENU_ENABLED : MENU_NOTSHOWN;
}
void DanceMenu_RingDraw(MenuProc*, MenuItemProc* item) {
    DrawItemMenuLine(&item->text, SlotItem(item->listIndex - 1), 1, RowTiles(item));
}
u8 DanceMenu_RingSelect(MenuProc*, MenuItemProc* item) {
    gActionData.itemSlotIndex = (u8)(item->listIndex - 1);
    ClearBg0Bg1();
    DoItemUse(Active(), SlotItem(item->listIndex - 1));
    return 0x07;
}
void DanceMenu_RingSwitchIn(MenuProc*, MenuItemProc* item) { UpdateMenuItemPanel(item->listIndex - 1); }
void ItemMenuHelpBox(MenuProc*, MenuItemProc* item) {
    const int shown = item->listIndex == 0 ? gBmSt.itemMenuItem : SlotItem(item->listIndex - 1);
    StartItemHelpBox(item->x * 8, item->y * 8, shown);
}

void DanceSelection_OnInit(TargetSelectionProc* proc) {
    StartUnitHpInfoWindow(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2160);
}
// Turns the active unit toward the candidate and refreshes the HP window opened by
// DanceSelection_OnInit.
void DanceSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitHpInfoWindow(GetUnit(target->uid));
}
u8 DanceSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_DANCE;
    gActionData.targetIndex = target->uid;
    return 0x17;
}

}  // extern "C"

// The heal and warp selections of the staves: the HP window of the target.
extern "C" {
void HealSelection_OnInit(TargetSelectionProc* proc) { StartUnitHpInfoWindow(reinterpret_cast<Proc*>(proc)); }
void HealSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitHpInfoWindow(GetUnit(target->uid));
}
// A on the unit to heal: the target and the staff action.
u8 HealSelection_OnSelect(TargetSelectionProc* proc, SelectTarget* target) { return StaffSelectOnSelect(proc, target); }

// The repair item menu: the target's items, each repairable one available; a greyed one
// says why in a frozen help box.
u8 RepairItemMenu_Usability(const MenuItemDef*, int row) {
    Unit* target = Target();
    return target && row < 5 ? (u8)GetRepairMenuItemUsability(target, row) : (u8)MENU_NOTSHOWN;
}
void RepairItemMenu_Draw(MenuProc*, MenuItemProc* menuItem) {
    const int item = Target()->items[menuItem->listIndex];
    DrawItemMenuLineLong(&menuItem->text, item, IsItemHammernable(item), RowTiles(menuItem));
}
u8 RepairItemMenu_Select(MenuProc* menu, MenuItemProc* menuItem) {
    Unit* target = Target();
    // The refusal text depends on the item, so it is looked up per row instead of being one fixed
    // message.
    if (menuItem->availability == MENU_DISABLED)
        return MenuFrozenHelpBox(menu, GetRepairRefusalMsgid(target->items[menuItem->listIndex]));
    return RepairMenuItemSelect(target, menuItem->listIndex);
}
void RepairItemMenu_SwitchIn(MenuProc*, MenuItemProc* menuItem) { UpdateMenuItemPanel(menuItem->listIndex); }
void RepairSelection_OnInit(TargetSelectionProc* proc) { RepairSelectOnInit(proc); }
void RepairSelection_OnEnd(TargetSelectionProc* proc) { SubtitleMapSelect_End(proc); }
void RepairSelection_OnSwitchIn(TargetSelectionProc* proc, SelectTarget* target) { RepairSelectOnChange(proc, target); }
}

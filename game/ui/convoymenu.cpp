// The send-to-convoy menu and the throw-away menu of a unit whose five slots are full when it
// receives an item, and the task that runs them and reports the result in a popup.
#include "game/ui/convoymenu.h"
#include "game/bmap/action.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/ui/helpbox.h"
#include "game/ui/popup.h"
#include "game/ui/subtitle.h"
#include "game/ui/itemmenu.h"
#include "game/prep/prepsupply.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_items.h"

namespace {

// Lets a unit whose item slots are full settle what becomes of one more item.
// HandleNewItemGetFromDrop keeps the received item in gBmSt and blocks its parent with a script
// that opens one of two menus, runs the supply screen if the convoy overflowed, and ends with a
// popup. The menu callbacks share gBmSt.itemMenuItem as the sixth row and leave the outcome in
// gActionData, which the popup step reads after the menu has closed.
constexpr int kFaceX = 176, kFaceY = 4, kFaceDisp = 2, kFaceBlink = 5;
constexpr int kPanelX = 15, kPanelY = 10;
constexpr int kIconPaletteBank = 4;
// Palette bank 4 in the top four bits of a tilemap entry (4 << 12). ConvoyMenu_Start loads the
// icon palettes into that bank, so this and kIconPaletteBank change together.
constexpr int kItemIconAttr = 0x4000;
constexpr int kTalkChoiceYes = 1, kTalkChoiceNo = 2;
constexpr u8 kCloseMenu = 0x37;
// The throw-away question stands beside the item's line, this many tiles to its right.
constexpr int kConfirmDx = 11;

Unit* Active() { return gActiveUnit; }
// Zero stands for no item: an empty slot, a row out of range or no active unit.
// ConvoyMenu_ItemUsability hides such rows.
int RowItem(int row) {
    if (row == kConvoyMenuReceivedRow) return gBmSt.itemMenuItem;
    return row >= 0 && row < 5 && Active() ? Active()->items[row] : 0;
}

ConvoyMenuProc* AsConvoyMenu(Proc* proc) { return reinterpret_cast<ConvoyMenuProc*>(proc); }

// The unit's item in the row goes out, the received item takes its place.
void SwapInReceivedItem(int row) {
    // Removal comes first: the slots are full, so adding first would fail.
    UnitRemoveItem(Active(), row);
    UnitAddItem(Active(), gBmSt.itemMenuItem);
}

void ConvoyMenu_Start(Proc* proc) {
    // Counted before the menu can send anything. With one place left, sending fills the convoy,
    // and only this earlier count still tells the popup that the item was sent, not dropped.
    AsConvoyMenu(proc)->convoyCount = GetConvoyItemCount();
    LoadIconPalettes(kIconPaletteBank);
    StartMenu(HlvPtr<const MenuDef>(CanSendToConvoy() ? kSendToConvoyMenuDef : kConvoyMenuDef), proc);
}

void ConvoyMenu_AfterMenu(Proc* proc) {
    EndSubtitleHelp();
    EndMenuItemPanel();
    // Without an overflow item the script jumps to label 1, past the supply screen and the storing
    // step, straight to the popup.
    if (!gBmSt.convoyOverflowItem) Proc_Goto(proc, 1);
}

// The item that found no room in the convoy waits until the supply screen has closed.
void ConvoyMenu_StartSupply(Proc*) { MaybeStartSelectConvoyItemProc(Active()); }
void ConvoyMenu_StoreWaitingItem(Proc*) { AddItemToConvoy(gBmSt.convoyOverflowItem); }

void ConvoyMenu_Popup(Proc* proc) {
    gActiveUnit = GetUnit(gActionData.subjectIndex);
    const ConvoyMenuProc* p = AsConvoyMenu(proc);
    if (HasConvoyAccess() && p->convoyCount < kConvoyItemCount) NewPopup2_SendItem(proc, gActionData.convoyItem);
    else NewPopup2_DropItem(proc, gActionData.convoyItem);
}

}  // namespace

// The yield after ConvoyMenu_Start holds the script while the menu, its child, is open. Label 1 is
// where both paths meet for the popup.
const ProcCmd gProcCmd_ConvoyMenu[] = {
    PROC_CALL(ConvoyMenu_Start),
    PROC_YIELD,
    PROC_CALL(ConvoyMenu_AfterMenu),
    PROC_SLEEP(1),
    PROC_CALL(ConvoyMenu_StartSupply),
    PROC_WHILE_EXISTS(ProcScr_BmSupplyScreen),
    PROC_CALL(ConvoyMenu_StoreWaitingItem),
    PROC_LABEL(1),
    PROC_CALL(ConvoyMenu_Popup),
    PROC_YIELD,
    PROC_END,
};

int CanSendToConvoy() { return HasConvoyAccess() && GetConvoyItemCount() < kConvoyItemCount; }

Proc* HandleNewItemGetFromDrop(Unit* unit, int item, Proc* parent) {
    // The menu is needed only when this fails; until a row is chosen the item lives only in
    // gBmSt.itemMenuItem.
    if (UnitAddItem(unit, item)) return nullptr;
    gActiveUnit = unit;
    gBmSt.itemMenuItem = (u16)item;
    StartFace(0, GetUnitPortraitId(unit), kFaceX, kFaceY, kFaceDisp);
    SetFaceBlinkControlById(0, kFaceBlink);
    ForceMenuItemPanel(parent, unit, kPanelX, kPanelY);
    StartSubtitleHelp(parent, CanSendToConvoy() ? kMsgConvoyMenuSend : kMsgConvoyMenuDiscard);
    SetTalkChoiceResult(kTalkChoiceNo);
    return Proc_StartBlocking(gProcCmd_ConvoyMenu, parent);
}

extern "C" {

u8 ConvoyMenu_ItemUsability(const MenuItemDef*, int row) { return RowItem(row) ? MENU_ENABLED : MENU_NOTSHOWN; }

void ConvoyMenu_ItemDraw(MenuProc* menu, MenuItemProc* menuItem) {
    // The unit's own rows use the common item drawing; the received item is in no slot, so its row
    // is drawn here, in blue.
    if (menuItem->listIndex != kConvoyMenuReceivedRow) {
        ItemSelectMenu_TextDraw(menu, menuItem);
        return;
    }
    const int item = gBmSt.itemMenuItem;
    u16* tile = gBG0TilemapBuffer + menuItem->y * 32 + menuItem->x;
    Text_SetParams(&menuItem->text, 0, TEXT_COLOR_SYSTEM_BLUE);
    Text_DrawString(&menuItem->text, GetItemName(item));
    PutText(&menuItem->text, tile + 2);
    PutNumberOrBlank(tile + 11, TEXT_COLOR_SYSTEM_BLUE, Ostravel_ShownUses(item, Active()));
    DrawIcon(tile, GetItemIconId(item), kItemIconAttr);
    BG_EnableSyncByMask(1);
}

void ConvoyMenu_ItemSwitchIn(MenuProc*, MenuItemProc* menuItem) { UpdateMenuItemPanel(menuItem->listIndex); }

u8 SendToConvoyMenu_Select(MenuProc*, MenuItemProc* menuItem) {
    const int row = menuItem->listIndex;
    // Read before the swap, which changes what the slot holds. Choosing the received row sends
    // that item on and leaves the unit's five untouched.
    const int item = RowItem(row);
    AddItemToConvoy(item);
    gActionData.convoyItem = (u16)item;
    gActionData.itemSlotIndex = (u8)row;
    if (row != kConvoyMenuReceivedRow) SwapInReceivedItem(row);
    return kCloseMenu;
}

// Choosing asks first; the menu's user value is 1 while the question is open.
u8 ConvoyMenu_Select(MenuProc* menu, MenuItemProc* menuItem) {
    const int row = menuItem->listIndex;
    gActionData.convoyItem = (u16)RowItem(row);
    gActionData.itemSlotIndex = (u8)row;
    // No is the answer until the player picks Yes, so a question closed without a choice discards
    // nothing.
    SetTalkChoiceResult(kTalkChoiceNo);
    // Tiles to pixels: a line at x 1 puts the box at (1 + 11) * 8 = 96.
    StartBoxDialogueAt((menuItem->x + kConfirmDx) * 8, menuItem->y * 8, kMsgConvoyMenuConfirmDiscard,
                       reinterpret_cast<Proc*>(menu));
    menu->userValue = 1;
    return MENU_ACT_SKIPCURSOR;
}

u8 ConvoyMenu_Idle(MenuProc* menu, MenuItemProc*) {
    // Three states: no question open, so the menu takes its keys; question open, so the cursor is
    // held; question just closed, so the answer is acted on once.
    if (!menu->userValue) return 0;
    if (IsBoxDialogueActive()) return MENU_ACT_SKIPCURSOR;
    menu->userValue = 0;
    // The press that answered is not the menu's.
    gKeyStatusPtr->newKeys = 0;
    gKeyStatusPtr->repeatedKeys = 0;
    if (GetTalkChoiceResult() != kTalkChoiceYes) return 0;
    // Discarding the received item needs no change to the unit, since it was never added.
    if (gActionData.itemSlotIndex != kConvoyMenuReceivedRow) SwapInReceivedItem(gActionData.itemSlotIndex);
    return kCloseMenu;
}

}  // extern "C"

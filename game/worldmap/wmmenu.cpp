// The world map's general menu, node menu and shop visit.
#include "game/worldmap/wmmenu.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/prep/prepatmenu.h"
#include "game/ui/guide.h"
#include "game/ui/mapmenu.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmmain.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

constexpr int kMark = 8;
constexpr u8 kChosen = 0x17;    // hand hidden, the menu ends, sound 106, the menu BGs cleared
constexpr u8 kBackedOut = 0x1B; // the same with sound 107
// The address and the tile number describe the same place: 128 tiles of 32 bytes are 0x1000 bytes
// into video memory. Change them together.
constexpr u32 kMenuFont = 0x06001000;
constexpr int kMenuFontTile = 128;

Proc* MainTask() { return reinterpret_cast<Proc*>(GetWorldMapMainProc()); }
int LordNode() { return gGmData.units[0].location; }
// Both conditions are needed: the node must be the next uncleared one and also carry the story
// bit. ShopAvailability hides all shops while this holds.
bool LordOnStoryNode() { return GetNextUnclearedNode(&gGmData) == LordNode() && (gGmData.nodes[LordNode()].state & 2); }
// Shop lists end with a zero item, so a list that starts with zero is as empty as a missing one.
bool ListHasItems(const u16* list) { return list && list[0] != 0; }

// The index is 0 for the armory, 1 for the vendor and 2 for the secret shop, in the order NodeList
// uses. The row check comes before the table is read.
u8 ShopAvailability(int shop) {
    if (LordOnStoryNode()) return MENU_NOTSHOWN;
    int node = LordNode();
    if (node >= kWmNodeRows) return MENU_NOTSHOWN;
    return ListHasItems(gWMNodeData[node].shops[shop]) ? MENU_ENABLED : MENU_NOTSHOWN;
}

u8 Always(const MenuItemDef*, int) { return MENU_ENABLED; }

// The menu is a child of the main task, which resumes at this label once the menu has closed.
// Without the jump it would run on into the interface step that follows the menu call.
void GotoMain(int label) {
    if (Proc* main = MainTask()) Proc_Goto(main, label);
}

u8 General_Unit(MenuProc*, MenuItemProc*) { GotoMain(WM_LABEL_UNIT_LIST); return kChosen; }
u8 General_Status(MenuProc*, MenuItemProc*) { GotoMain(WM_LABEL_STATUS); return kChosen; }
u8 General_Guide(MenuProc*, MenuItemProc*) { GotoMain(WM_LABEL_GUIDE); return kChosen; }
u8 General_Options(MenuProc*, MenuItemProc*) { GotoMain(WM_LABEL_OPTIONS); return kChosen; }
u8 General_Save(MenuProc*, MenuItemProc*) { GotoMain(WM_LABEL_SAVE); return kChosen; }

void WMMenu_OnGuideDraw(MenuProc*, MenuItemProc* item) {
    if (item->availability == MENU_NOTSHOWN) return;
    // Colour 4 is tested first, so it wins even over a disabled entry, which would otherwise get
    // colour 1.
    int colour = BmGuideTextShowGreenOrNormal() == 0 ? 4 : item->availability == MENU_DISABLED ? 1 : 0;
    Text_SetColor(&item->text, colour);
    Text_DrawString(&item->text, GetStringFromIndex(item->def->labelMsg));
    // A tilemap row is 32 entries wide, so an item at x = 2, y = 5 starts at entry 162.
    PutText(&item->text, gBG0TilemapBuffer + item->y * 32 + item->x);
}

void WMMenu_OnInit(MenuProc*) { BG_EnableSyncByMask(1 << 0); }
void WMMenu_OnEnd(MenuProc*) {
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(0x3);
}
u8 General_OnB(MenuProc*, MenuItemProc*) {
    GotoMain(WM_LABEL_INTERFACE);
    return kBackedOut;
}

u8 Node_Choose(MenuProc* menu, int label) {
    // The position is kept so that StartWMNodeMenu can reopen on the same entry after the shop;
    // backing out with B resets it to 0.
    gGmData.nodeMenuItem = menu->current;
    GotoMain(label);
    return kChosen;
}
u8 Node_Armory(MenuProc* menu, MenuItemProc*) { return Node_Choose(menu, WM_LABEL_ARMORY); }
u8 Node_Vendor(MenuProc* menu, MenuItemProc*) { return Node_Choose(menu, WM_LABEL_VENDOR); }
u8 Node_SecretShop(MenuProc* menu, MenuItemProc*) { return Node_Choose(menu, WM_LABEL_SECRET_SHOP); }
u8 Node_ManageItems(MenuProc* menu, MenuItemProc*) { return Node_Choose(menu, WM_LABEL_MANAGE_ITEMS); }
u8 Node_OnB(MenuProc*, MenuItemProc*) {
    gGmData.nodeMenuItem = 0;
    GotoMain(WM_LABEL_INTERFACE);
    return kBackedOut;
}

#define WM_ITEM(name, help, avail, select) {nullptr, name, help, 0, 0, {}, avail, nullptr, select, nullptr, nullptr, nullptr}

// The guide row is written out in full because it has its own usability check and draw routine.
// The empty last entry ends the list.
const MenuItemDef kGeneralItems[] = {
    WM_ITEM(1605, 1759, Always, General_Unit),
    WM_ITEM(1606, 1760, Always, General_Status),
    {nullptr, 1607, 1765, 0, 0, {}, MapMenu_GuideUsability, WMMenu_OnGuideDraw, General_Guide, nullptr, nullptr, nullptr},
    WM_ITEM(1608, 1761, Always, General_Options),
    WM_ITEM(1609, 1657, Always, General_Save),
    {},
};

const MenuItemDef kNodeItems[] = {
    WM_ITEM(1646, 1743, WMMenu_IsArmoryAvailable, Node_Armory),
    WM_ITEM(1647, 1744, WMMenu_IsVendorAvailable, Node_Vendor),
    WM_ITEM(1648, 1745, WMMenu_IsSecretShopAvailable, Node_SecretShop),
    WM_ITEM(1649, 1656, Always, Node_ManageItems),
    {},
};

void SetUpMenuFont() {
    // Static, so the font still exists after this function returns and the menu goes on using it.
    static Font sFont;
    InitTextFont(&sFont, HlvPtr<void>(kMenuFont), kMenuFontTile, 0);
}

// ---- The shop visit ----

GmapBaseMenuProc* Visit(Proc* proc) { return reinterpret_cast<GmapBaseMenuProc*>(proc); }

// Runs each time the visit comes back to label 0, so the song is noted anew before every item
// screen.
void BaseMenu_RememberMusic(Proc* proc) {
    GmapBaseMenuProc* visit = Visit(proc);
    visit->musicWasOn = IsBgmPlaying() ? 1 : 0;
    visit->song = (u32)GetCurrentBgmSong();
    StartPrepItemScreen(proc);
}

void BaseMenu_AfterItemScreen(Proc* proc) {
    GmapBaseMenuProc* visit = Visit(proc);
    // A kind of 1 with a unit chosen goes to label 2, the vendor. A pid of 0 or below means no
    // unit was picked and ends the visit, as does kind 3.
    if (visit->kind <= 2 && visit->pid > 0) Proc_Goto(proc, 1 + visit->kind);
    else Proc_Goto(proc, 5);
}

const u16* NodeList(int shop) {
    int node = LordNode();
    return node < kWmNodeRows ? gWMNodeData[node].shops[shop] : nullptr;
}

void BaseMenu_Armory(Proc* proc) { StartArmoryScreen(GetUnitFromCharId(Visit(proc)->pid), NodeList(0), proc); }
void BaseMenu_Vendor(Proc* proc) { StartVendorScreen(GetUnitFromCharId(Visit(proc)->pid), NodeList(1), proc); }
void BaseMenu_SecretShop(Proc* proc) { StartSecretShopScreen(GetUnitFromCharId(Visit(proc)->pid), NodeList(2), proc); }

void BaseMenu_MusicBack(Proc* proc) {
    GmapBaseMenuProc* visit = Visit(proc);
    if (visit->musicWasOn) StartBgmFadeIn((int)visit->song, 1, nullptr);
}

}  // namespace

const MenuDef gMenu_WMGeneralMenu = {{1, 1, 7, 0}, 0, {}, kGeneralItems, WMMenu_OnInit, WMMenu_OnEnd, nullptr,
                                     General_OnB, reinterpret_cast<MenuRFunc>(MenuAutoHelpBoxSelect), MenuStdHelpBox};
// StartWMNodeMenu passes its own rectangle, so the x of 19 given here is not what places the menu.
const MenuDef gMenu_WMNodeMenu = {{19, 1, 10, 0}, 0, {}, kNodeItems, WMMenu_OnInit, WMMenu_OnEnd, nullptr,
                                  Node_OnB, reinterpret_cast<MenuRFunc>(MenuAutoHelpBoxSelect), MenuStdHelpBox};

// The visit alternates between the item screen and one shop: after the shop the music is restored
// and label 0 opens the item screen again, until it closes without a unit for a shop.
const ProcCmd ProcScr_GmapBaseMenu[] = {
    PROC_MARK(kMark),
PROC_LABEL(0),
    PROC_CMD(PROC_OP_CALL_ROUTINE, 0, BaseMenu_RememberMusic),
    PROC_YIELD,
    PROC_CALL(BaseMenu_AfterItemScreen),
PROC_LABEL(1),
    PROC_CALL(BaseMenu_Armory),
    PROC_GOTO(4),
PROC_LABEL(2),
    PROC_CALL(BaseMenu_Vendor),
    PROC_GOTO(4),
PROC_LABEL(3),
    PROC_CALL(BaseMenu_SecretShop),
PROC_LABEL(4),
    PROC_YIELD,
    PROC_CALL(BaseMenu_MusicBack),
    PROC_GOTO(0),
PROC_LABEL(5),
    PROC_END,
};

u8 WMMenu_IsArmoryAvailable(const MenuItemDef*, int) { return ShopAvailability(0); }
u8 WMMenu_IsVendorAvailable(const MenuItemDef*, int) { return ShopAvailability(1); }
u8 WMMenu_IsSecretShopAvailable(const MenuItemDef*, int) {
    if (!(gPlaySt.chapterStateBits & 0x04)) return MENU_NOTSHOWN;
    return ShopAvailability(2);
}

int WMMenu_NodeMenuX() {
    int screenX = (gGmData.xCursor >> 8) - gGmData.xCamera;
    // Puts the menu on the side away from the cursor. With xCursor 25600 and xCamera 20 the cursor
    // is at pixel 80, so the menu opens in tile column 19; from pixel 152 on it opens in column 1.
    return screenX <= 151 ? 19 : 1;
}

void StartWMGeneralMenu(Proc* mainProc) {
    gGmData.cursorState = 0;
    SetUpMenuFont();
    StartMenuAt(&gMenu_WMGeneralMenu, gMenu_WMGeneralMenu.rect, mainProc);
}

void StartWMNodeMenu(Proc* mainProc) {
    gGmData.cursorState = 0;
    SetUpMenuFont();
    MenuRect rect = {(s8)WMMenu_NodeMenuX(), 1, 10, 0};
    MenuProc* menu = StartMenuAt(&gMenu_WMNodeMenu, rect, mainProc);
    if (!menu) return;
    int last = menu->count > 0 ? menu->count - 1 : 0;
    // The remembered entry may come from a node with more shops, so it is limited to the last one:
    // entry 3 in a menu of two becomes entry 1.
    int item = gGmData.nodeMenuItem > last ? last : gGmData.nodeMenuItem;
    menu->current = (u8)item;
}

void StartGMapBaseMenu(int kind, Proc* parent) {
    // With a parent, the visit blocks it until the visit ends; without one, it runs as a task of
    // its own.
    Proc* proc = parent ? Proc_StartBlocking(ProcScr_GmapBaseMenu, parent) : Proc_Start(ProcScr_GmapBaseMenu, PROC_TREE(3));
    if (!proc) return;
    GmapBaseMenuProc* visit = Visit(proc);
    visit->kind = (u8)kind;
    visit->listPosition = 0;
    visit->unk2B = 0;
    // No unit is chosen yet. SetGMapBaseMenuPid has to store one during the item screen, or the
    // visit ends there.
    visit->pid = -1;
    visit->listPage = 0;
    visit->supplyPage = 0;
}

Proc* FindGMapBaseMenu() { return Proc_Find(ProcScr_GmapBaseMenu); }
// Returns 0 when no visit runs, which is also the armory's kind; FindGMapBaseMenu tells the two
// apart.
int GetGMapBaseMenuKind() {
    Proc* proc = FindGMapBaseMenu();
    return proc ? Visit(proc)->kind : 0;
}
int GetGMapBaseMenuPid() {
    Proc* proc = FindGMapBaseMenu();
    return proc ? Visit(proc)->pid : 0;
}
void SetGMapBaseMenuPid(int pid) {
    if (Proc* proc = FindGMapBaseMenu()) Visit(proc)->pid = pid;
}
int GetGMapBaseMenuListPage() {
    Proc* proc = FindGMapBaseMenu();
    return proc ? Visit(proc)->listPage : 0;
}
// The page is stored in one byte, so only values from 0 to 255 survive; without a visit the call
// does nothing.
void SetGMapBaseMenuListPage(int page) {
    if (Proc* proc = FindGMapBaseMenu()) Visit(proc)->listPage = (u8)page;
}
int GetGMapBaseMenuSupplyPage() {
    Proc* proc = FindGMapBaseMenu();
    return proc ? Visit(proc)->supplyPage : 0;
}
void SetGMapBaseMenuSupplyPage(int page) {
    if (Proc* proc = FindGMapBaseMenu()) Visit(proc)->supplyPage = (u8)page;
}

// The world map's two menus (the general menu on empty space, the node menu on the lord's own
// node) and the shop visit they lead to: the preparation item screen picks a unit, then the
// node's armory, vendor or secret shop serves it, until the player leaves.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;
struct MenuDef;
struct MenuItemDef;

extern const MenuDef gMenu_WMGeneralMenu;
extern const MenuDef gMenu_WMNodeMenu;
extern const ProcCmd ProcScr_GmapBaseMenu[];

struct GmapBaseMenuProc {
    u8 header[41];
    u8 kind;           // 0x29: 0 armory, 1 vendor, 2 secret shop, 3 item management
    u8 listPosition;   // 0x2A
    u8 unk2B;
    s32 pid;           // 0x2C: the chosen character (-1 none yet)
    u32 musicWasOn;    // 0x30
    u32 song;          // 0x34
    u8 listPage;       // 0x38: the items list's page, kept between visits of the screen
    u8 supplyPage;     // 0x39: the supply's page
};
static_assert(sizeof(GmapBaseMenuProc) <= 108 && offsetof(GmapBaseMenuProc, pid) == 0x2C);

u8 WMMenu_IsArmoryAvailable(const MenuItemDef* item, int index);
u8 WMMenu_IsVendorAvailable(const MenuItemDef* item, int index);
u8 WMMenu_IsSecretShopAvailable(const MenuItemDef* item, int index);
// The node menu's place: right of the screen unless the cursor is there.
int WMMenu_NodeMenuX();

Proc* FindGMapBaseMenu();
int GetGMapBaseMenuKind();
int GetGMapBaseMenuPid();
void SetGMapBaseMenuPid(int pid);
// The pages the item screens remember in the node menu (0 when there is no node menu).
int GetGMapBaseMenuListPage();
void SetGMapBaseMenuListPage(int page);
int GetGMapBaseMenuSupplyPage();
void SetGMapBaseMenuSupplyPage(int page);

// The shops the visit opens for the chosen unit with the node's list.
struct Unit;
void StartArmoryScreen(Unit* unit, const u16* items, Proc* parent);
void StartVendorScreen(Unit* unit, const u16* items, Proc* parent);
void StartSecretShopScreen(Unit* unit, const u16* items, Proc* parent);

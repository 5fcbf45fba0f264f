// The world map's sell screen: a unit sells items from its inventory for gold, each sale
// confirmed, under the convoy keeper's portrait.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

enum : int { WM_SELL_INIT = 0, WM_SELL_CHOOSE = 1, WM_SELL_CONFIRM = 2, WM_SELL_CLOSE = 3 };

struct WmSellProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;       // 0x2C
    u8 cursor;        // 0x30: slot
    u8 confirm;       // 0x31: 0 Yes, 1 No
    u16 spare;        // 0x32: 255, not read
    u16 help;         // 0x34: 1 while an item help box is open
};
static_assert(offsetof(WmSellProc, unit) == 0x2C && offsetof(WmSellProc, confirm) == 0x31 &&
              offsetof(WmSellProc, help) == 0x34 && sizeof(WmSellProc) <= 108);

extern const ProcCmd gProcScr_PrepWMShopSell[];
extern const int gShopSellTextIndexLookup[2];

void StartWorldMapSellScreen(Unit* unit, Proc* parent);
// An item sells when its price is not 0 and it lacks attribute 0x10.
int CanPrepSellItem(int item);
// Which loop the screen runs: WM_SELL_CHOOSE, WM_SELL_CONFIRM, or -1.
int GetWmSellLoop(const Proc* screen);

// The shops' price of an item sold: half its value.
int GetItemSellPrice(int item);

// The shop screen (armory, vendor, secret shop): one unit buys from a list of goods and sells
// from its own inventory for the party gold; with no unit, a browse-only view of the goods.
// The gold box is shared with the arena.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

enum ShopKind { SHOP_KIND_ARMORY = 0, SHOP_KIND_VENDOR = 1, SHOP_KIND_SECRET = 2 };

constexpr int kShopGoodsMax = 20;
constexpr int kShopVisibleRows = 5;

struct ShopProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;                   // 0x2C: null for the browse-only view
    u16 goods[kShopGoodsMax + 1]; // 0x30: full-use item values, ended by 0
    u8 goodsCount;                // 0x5A
    u8 unitItemCount;             // 0x5B
    u8 head;                      // 0x5C: the row under the hand
    u8 top;                       // 0x5D: the first visible row
    u8 buyHead, buyTop;           // 0x5E: where the goods list reopens
    u8 listBehindTalk;            // 0x60: 0 goods, 1 the unit's items
    u8 kind;                      // 0x61
    u8 helpBoxOpen;               // 0x62
};
static_assert(offsetof(ShopProc, unit) == 0x2C && offsetof(ShopProc, goods) == 0x30 &&
              offsetof(ShopProc, goodsCount) == 0x5A && offsetof(ShopProc, head) == 0x5C &&
              offsetof(ShopProc, listBehindTalk) == 0x60 && offsetof(ShopProc, helpBoxOpen) == 0x62);
static_assert(sizeof(ShopProc) <= 108);

// The one scrolling list the shop shows at a time.
struct ShopScrollState {
    u16 head, count, visible, top;
    u16 lineHeight, step;
    u16 scroll;          // current scroll in pixels
    u16 pad0E;
    s32 baseOffset;      // BG2's vertical offset is scroll + this
    void (*drawLine)(ShopProc* shop, int row);
    ShopProc* shop;
    s32 prevHead;
};
static_assert(sizeof(ShopScrollState) == 32);
static_assert(offsetof(ShopScrollState, baseOffset) == 16 && offsetof(ShopScrollState, prevHead) == 28);

extern const ProcCmd gProcScr_Shop[];
extern const u16 gDefaultShopInventory[];
extern const u8 gShopDialogueOffsetLut[3];
extern const u16 gShopPortraitLut[3];

// Opens the shop as a blocking child of parent, or as a root in tree 3 without one.
ShopProc* StartShopScreen(Unit* unit, const u16* goods, int kind, Proc* parent);
void StartArmoryScreen(Unit* unit, const u16* goods, Proc* parent);
void StartVendorScreen(Unit* unit, const u16* goods, Proc* parent);
void StartSecretShopScreen(Unit* unit, const u16* goods, Proc* parent);
void StartArmoryScreenOrphaned(Unit* unit, const u16* goods);
void StartVendorScreenOrphaned(Unit* unit, const u16* goods);
void StartSecretShopScreenOrphaned(Unit* unit, const u16* goods);

// Prices, in full (no 16-bit wrap).
int GetItemPurchasePrice(Unit* unit, int item);
int GetItemSellPrice(int item);
int IsItemSellable(int item);

// The goods copied from a list ended by 0 (at most 20; a null list is the default six);
// returns their number.
int ShopFillGoods(ShopProc* shop, const u16* list);

// One frame of list movement with the repeated Up / Down keys; returns whether the head moved.
int Shop_TryMoveHandPage();
// Whether the list is still scrolling toward its top row.
bool ShopIsScrolling();
// Registers a list in the scroll state (head, top, rows) with its row drawer, draws it.
void ShopRegisterList(ShopProc* shop, int head, int top, int count, void (*drawLine)(ShopProc*, int));

// The purchase and the sale as the screen completes them (gold, inventory, lists redrawn).
void HandleShopBuyAction(ShopProc* shop);
void HandleShopSellAction(ShopProc* shop);

// The shop's and the arena's two windows (the list's, from `listLeft` to the right edge, over
// lines 72-151; the top strip over lines 8-55) and the darkening outside them; `insideList`
// and `insideTop` are the layers each shows.
void SetShopWindows(int listLeft, u8 insideList, u8 insideTop);

// The gold box: a sprite frame and the party gold on BG0.
void StartUiGoldBox(Proc* parent);
void DisplayGoldBoxText(u16* tileMap);
extern const ProcCmd gProcScr_GoldBox[];

// The preparations' trade between two units: both inventories side by side; pick an item,
// then the item (or free slot) of the other unit to exchange it with, as often as wanted.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

constexpr int kPrepTradeNone = 255;
constexpr int kPrepTradeRight = 8;   // the cursor's side bit

struct PrepItemTradeProc {
    u8 header[41];
    u8 pad29[3];
    Unit* units[2];      // 0x2C: left, right
    s32 cursor;          // 0x34: bit 3 side, bits 0-2 slot
    s32 picked;          // 0x38: the first item chosen, 255 none
    s32 help;            // 0x3C: 255 none, else the cursor it was opened for
    s32 initialSlot;     // 0x40: the right-hand unit's slot to start on, -1 none
};
static_assert(offsetof(PrepItemTradeProc, units) == 0x2C && offsetof(PrepItemTradeProc, cursor) == 0x34 &&
              offsetof(PrepItemTradeProc, initialSlot) == 0x40 && sizeof(PrepItemTradeProc) <= 108);

extern const ProcCmd ProcScr_PrepItemTradeScreen[];

void StartPrepItemTradeScreenProc(Unit* left, Unit* right, Proc* parent);
void StartPrepItemTradeScreenAtSlot(Unit* left, Unit* right, int slot, Proc* parent);
// Exchanges the two item values and closes up both inventories.
void PrepItemTrade_ApplyItemSwap(Unit* a, int slotA, Unit* b, int slotB);
// The slots the cursor can reach on a side: the items, and the first free slot of the side
// the picked item is not on while no help box is open.
int PrepItemTradeSideLength(const PrepItemTradeProc* trade, int side);

// The item list: for one unit, every item the rest of the party holds (the convoy and the other
// units), one category a page, with the unit's own inventory. A unit's item opens the trade
// with its owner; a convoy item is swapped with one of the unit's slots or taken into a free one.
#pragma once
#include "port/types.h"
#include "game/prep/prepsupply.h"

struct Proc;
struct ProcCmd;
struct Unit;

enum : int {
    PREP_LIST_INIT = 0,
    PREP_LIST_ALIGN = 1,
    PREP_LIST_LOOP = 2,
    PREP_LIST_LEFT = 3,
    PREP_LIST_RIGHT = 4,
    PREP_LIST_TRADE = 6,
    PREP_LIST_SLOT = 7,
    PREP_LIST_CLOSE = 8,
    PREP_LIST_END = 9,
};

struct PrepItemListProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;                       // 0x2C
    u8 invCursor;                     // 0x30
    u8 scrollStep;                    // 0x31
    u8 switchCounter;                 // 0x32
    u8 page;                          // 0x33
    u16 spare;                        // 0x34: 255, not read
    u16 help;                         // 0x36: 0 none, 1 open, 255 help on over an empty page
    u16 row[kPrepItemPageCount];      // 0x38
    u16 scroll[kPrepItemPageCount];   // 0x4A
};
static_assert(offsetof(PrepItemListProc, unit) == 0x2C && offsetof(PrepItemListProc, page) == 0x33 &&
              offsetof(PrepItemListProc, help) == 0x36 && offsetof(PrepItemListProc, row) == 0x38 &&
              offsetof(PrepItemListProc, scroll) == 0x4A && sizeof(PrepItemListProc) <= 108);

extern const ProcCmd ProcScr_PrepItemListScreen[];

void StartPrepItemListScreenProc(Unit* unit, Proc* parent);
// Which loop runs: PREP_LIST_LOOP, _SLOT, _LEFT, _RIGHT, or -1.
int GetPrepItemListLoop(const Proc* screen);
// The slot loop's last reachable slot: 4 with a full inventory, else the first free slot, or
// the last item while a help box is open.
int PrepItemListLastSlot(Unit* unit, int help);


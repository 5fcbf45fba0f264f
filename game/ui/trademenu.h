// The trade menu: two units' five item slots side by side; pick an item on either side, then
// the slot it goes to, and the two slots swap. A first-trade tutorial can take over the keys.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

struct TradeMenuProc {
    u8 header[41];
    u8 pad29[3];
    Unit* units[2];           // 0x2C: side 0 the acting unit (left), side 1 the partner
    u8 cells[2][6];           // 0x34: selectable cells; row 5 never
    s8 hoverSide, hoverRow;   // 0x40: the hand
    s8 pickedSide, pickedRow; // 0x42: the item chosen first
    u8 targetActive;          // 0x44: an empty slot offered as a destination
    s8 targetSide, targetRow; // 0x45
    u8 tutorial;              // 0x47: the tutorial's status 0-8
};
static_assert(offsetof(TradeMenuProc, units) == 0x2C && offsetof(TradeMenuProc, cells) == 0x34 &&
              offsetof(TradeMenuProc, hoverSide) == 0x40 && offsetof(TradeMenuProc, pickedSide) == 0x42 &&
              offsetof(TradeMenuProc, targetActive) == 0x44 && offsetof(TradeMenuProc, tutorial) == 0x47);
static_assert(sizeof(TradeMenuProc) <= 108);

extern const ProcCmd ProcScr_TradeMenu[];
extern const u8 gTradeItemDisplayTileLocation[10][2];

// Starts the menu as a root in tree 3 (the parent argument is the caller, kept for its signature).
void StartTradeMenu(Unit* unit, Unit* partner, Proc* parent);

// The rules the menu's loops run on (exposed for the tests).
void TradeMenu_InitSelectable(TradeMenuProc* proc);
int TradeMenu_AdjustedRow(const TradeMenuProc* proc, int side, int row);
// One frame of hand movement with the repeated keys; returns whether the hover changed.
int TradeMenu_UpdateSelection(TradeMenuProc* proc);
void TradeMenu_Pick(TradeMenuProc* proc);
void TradeMenu_Swap(TradeMenuProc* proc);
void TradeMenu_LeavePicked(TradeMenuProc* proc);

// The tutorial's event-script routines: the hand's wait, the menu frozen while a message
// shows, and the status each script leaves.
struct EventEngineProc;
void TradeMenuHandSTAL(EventEngineProc* engine);
void TradeTut_FreezeMenu(EventEngineProc* engine);
void TradeTut_ResumeMenu(EventEngineProc* engine);
void TradeTutStatus2(EventEngineProc* engine);
void TradeTutStatus3(EventEngineProc* engine);
void TradeTutStatus5(EventEngineProc* engine);
void TradeTutStatus7(EventEngineProc* engine);
void TradeTutStatus8(EventEngineProc* engine);

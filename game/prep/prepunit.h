// The preparations' unit pick screen (which units go into the chapter) and the unit swap
// animation of the Formation command.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Unit;

struct PrepUnitProc {
    u8 header[41];
    u8 picked;           // 0x29
    u8 limit;            // 0x2A
    u8 pad2B;
    s16 prevHand;        // 0x2C
    s16 hand;            // 0x2E: roster index; even the left column, odd the right
    s16 scroll;          // 0x30: pixels
    s16 scrollSteps;     // 0x32
    u8 scrollSpeed;      // 0x34
    u8 startFlag;        // 0x35
};
static_assert(offsetof(PrepUnitProc, hand) == 0x2E && offsetof(PrepUnitProc, startFlag) == 0x35);
static_assert(sizeof(PrepUnitProc) <= sizeof(Proc));

PrepUnitProc* FindPrepUnitScreen();
// The 16 x 16 marker (the map interface's object tile 6) that points at a unit being placed, at
// screen (x, y).
void PutPrepUnitMarker(int x, int y);
int PrepCheckCanSelectUnit(PrepUnitProc* screen, Unit* unit);
int PrepCheckCanUnselectUnit(PrepUnitProc* screen, Unit* unit);
int PrepUnit_HandlePressA(PrepUnitProc* screen);
// Whether moving the hand to `hand` scrolls the list (six rows visible).
int ShouldPrepUnitMenuScroll(int scroll, int hand, int count);
// The scroll that shows the hand's row when the screen opens.
int PrepUnitInitialScroll(int hand, int count);
// The counter on BG0: remaining (colour 1 at 0, else 2), picked / limit (colour 4 when equal,
// else 2); the numbers end at entries 4, 11 and 14 of the counter's line, the slash at 12.
void PrepUnit_DrawPickLeftBar(PrepUnitProc* screen);
u16* PrepUnitCounterMap();
// The name colour of a roster unit: 4 forced, 1 not deployed, 0 deployed.
int PrepUnitNameColour(Unit* unit);

// ---- The swap animation ----
struct PrepUnitSwapProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;          // 0x2C
    s32 x0, y0, x1, y1;  // 0x30: pixels
    s32 divisor;         // 0x40
    s32 frames;          // 0x44
    s32 counter;         // 0x48
};
static_assert(offsetof(PrepUnitSwapProc, unit) == 0x2C && sizeof(PrepUnitSwapProc) <= sizeof(Proc));
void StartPrepUnitSwap(struct Proc* parent, Unit* unit, int tileX, int tileY);
int PrepUnitSwapProcExits();
// The swap's frame count and bulge divisor for a distance in pixels, and its position at a
// counter (map pixels, before the camera).
int PrepUnitSwapFrameCount(int distance);
int PrepUnitSwapDivisor(int distance);
void PrepUnitSwapPosition(const PrepUnitSwapProc* swap, int counter, int* x, int* y);

// What the pick screen asks of other screens.
void StartUnitListScreenPrepMenu(struct Proc* parent);

// Mouse controls: pointer events in picture coordinates turned into key presses.
#pragma once
#include "port/types.h"

enum OstravelMouseKind : int {
    OSTRAVEL_MOUSE_MOTION = 0,
    OSTRAVEL_MOUSE_CLICK = 1,
    OSTRAVEL_MOUSE_WHEEL_V = 2,
    OSTRAVEL_MOUSE_WHEEL_H = 3,
};

// One event: button 1 left, 2 middle, 3 right; amount = signed wheel steps.
void Ostravel_MouseEvent(int kind, int button, int x, int y, int amount, int pictureWidth);
// The keys the current mouse plan adds for this game step, given the keys read so far.
u16 Ostravel_MouseKeys(u16 keys);
// 1 when mouse controls are on.
int Ostravel_MouseOn();
// Drops the current plan, its queue and its screen state.
void Ostravel_MouseReset();
// Runs after every key read of the game: turns mouse input into the game's keys.
void Ostravel_MouseKeyRead();
struct MenuProc;
struct TargetSelectionProc;
// First in every idle frame of a menu: copies what the pointer needs of it.
void Ostravel_MouseMenu(MenuProc* menu);
// First in every active frame of target selection: copies the targets of its ring.
void Ostravel_MouseTargets(TargetSelectionProc* proc);
// Each frame of a list screen (shop, trade menu): its grid of 18 words (kind, columns, edges,
// rows, the cell under the hand, busy).
void Ostravel_MouseGrid(const u32* grid);

// UI widgets: window frames and hover bars drawn into tile maps, and the pointing hand.
#pragma once
#include "port/types.h"

// A w x h frame of the style's model into a tile map, tileBase added to every entry.
void DrawUiFrame(u16* map, int x, int y, int w, int h, int tileBase, int style);
// Zeroes the rectangle.
void ClearUiFrame(u16* map, int x, int y, int w, int h);
// Fills BG0 and BG1 tile maps with 0 and marks them for upload.
void ClearBg0Bg1();
// The hover bar in row y + 1, columns x to x + w - 1 of the BG's map, and its removal.
void DrawUiItemHoverExt(int bg, int tileBase, int x, int y, int w);
void ClearUiItemHoverExt(int bg, int tileBase, int x, int y, int w);

// The bobbing hand gliding from its last position, and the hand standing still.
void DisplayUiHand(int x, int y);
void DisplayFrozenUiHand(int x, int y);
// Where the hand was last drawn.
int GetUiHandPrevDisplayX();
int GetUiHandPrevDisplayY();

// The window-frame graphics (image and palette) of the window-colour option, and the older set.
void LoadUiFrameGraphics();
void LoadLegacyUiFrameGraphics();

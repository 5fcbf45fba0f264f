// The minimap: the whole battle map at 4 x 4 pixels a square with unit dots, opened with
// Start; it grows from the screen's centre turning into place (a window shaped line by line),
// scrolls the camera with the direction keys and closes with B or Start.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

struct MinimapProc {
    u8 header[41];
    u8 pad29[3];
    s16 halfW, halfH;     // 0x2C: half the minimap's size in pixels
    s16 x, y;             // 0x30: its top-left corner on screen
    s16 stepX, stepY;     // 0x34: scroll step, pixels a frame
    u8 moved;             // 0x38: a direction key started a scroll
    u8 pad39;
    u16 counter;          // 0x3A: animation frame
};
static_assert(offsetof(MinimapProc, halfW) == 0x2C && offsetof(MinimapProc, counter) == 0x3A && sizeof(MinimapProc) <= 108);

// The cells, terrain palette and unit-dot palette in the cartridge.
constexpr u32 kRomGfxMinimapTiles = 0x08A1FBD8;
constexpr u32 kRomPalMinimapTiles = 0x08A1FFB0;
constexpr u32 kRomPalMinimapObjects = 0x08A1FFD0;

extern const ProcCmd gProcScr_Minimap[];

void StartMinimapPlayerPhase(Proc* parent);
void StartMinimapPrepPhase(Proc* parent);

// The cell a square's terrain shows, and the unit dot of a square (0: none).
int GetMinimapTileAt(int x, int y);
int GetMinimapObjectCellAt(int x, int y);
int GetMinimapConnectKindAt(int x, int y);
int GetMinimapSeaKindAt(int x, int y);
int GetMinimapWaterKindAt(int x, int y);
int GetMinimapRiverKindAt(int x, int y);
int GetMinimapCliffKindAt(int x, int y);
int GetMinimapBridgeKindAt(int x, int y);
int GetMinimapStairTileAt(int x, int y);
int GetMinimapDoorTileAt(int x, int y);
// Draws the whole minimap into BG1 (terrain, palette) and BG0 (unit dots, palette + 1).
void DrawMinimapInternal(int palette);
// The minimap's top-left corner on screen for the map and camera.
void GetMinimapPosition(int* x, int* y);

// A window-edge buffer: 160 lines of {left, right}. Cleared to empty lines; an edge from one
// corner to the next sets the right side going down and the left side going up, x stepped
// per line, clipped to lines 0-159 and x 0-240.
void InitWinBuf(s16* buffer);
void AddEdgeToWinBuf(s16* buffer, int x1, int y1, int x2, int y2);
void Minimap_OnHBlank();

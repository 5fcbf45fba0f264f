// The world map's minimap: the whole map in one corner of the screen with the story node, the
// monsters, the lord and the cursor, sliding to another corner when the cursor comes near.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;

struct GmapRaderProc {
    u8 header[41];
    u8 quadrant;          // 0x29: the cursor quadrant the corner was chosen for
    u8 step;              // 0x2A: the slide's frame
    u8 slidingOut;        // 0x2B
    s16 prevX, prevY;     // 0x2C: the cursor (pixels) a frame before
    s16 curX, curY;       // 0x30
    s8 originX, originY;  // 0x34: the minimap's top-left (tiles)
};
static_assert(offsetof(GmapRaderProc, originX) == 0x34 && sizeof(GmapRaderProc) <= 108);

constexpr int kMinimapTiles = 8;
constexpr int kMinimapLayer = 0;
constexpr u32 kMinimapTileVram = 0x06004C00;   // its tiles (BG character base + tile 0x260)
constexpr int kMinimapTileBase = 0x260;
constexpr int kMinimapPalette = 7;
// The map's 480 x 320 pixels on 63 x 43, centred in the 64-pixel box.
constexpr int kMinimapInsetY = 10;

extern const ProcCmd ProcScr_GmapRader[];
// The corner the minimap moves to from `corner` for a cursor in `quadrant` (4: the bands
// through the middle).
extern const u8 gGMapRadarCornerLut[4][5];

GmapRaderProc* GetWorldmapMinimap();
void StartWorldMapMinimapCore(Proc* parent);
// Shows the minimap's columns at slide width `width` (tiles from the screen edge) for its
// corner (exposed for the tests).
void WorldmapMinimap_DrawSlide(GmapRaderProc* rader, int width);
// The icons, from the minimap's origin (exposed for the tests).
void WorldmapMinimap_DrawIcons(const GmapRaderProc* rader);

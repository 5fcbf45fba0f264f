// The world map's own sprite sheets beside the node icons: the miscellaneous sheet that holds
// the cursor's frames and the castle icons' sheet, unpacked by the map's set-up.
#pragma once
#include "port/types.h"

// The miscellaneous sheet: two sheet rows from the cursor's tile (0x2C0, the tile its tile base
// 4800 names), tiles 0x2C0-0x2FF.
constexpr u32 kWmMiscSpritesVram = 0x06015800;
constexpr u32 kWmMiscSpritesBytes = 0x800;
// The castle icons: four sheet rows after the figures' (tile 0x300), clear of the node icons
// (tiles 0-0x1FF), the text lines (0x200-0x27F), the figures (0x280-0x2FF) and the map effect
// and place markers (from 0x3E0).
constexpr u32 kWmCastleNodesVram = 0x06016000;
constexpr u32 kWmCastleNodesBytes = 0x1000;

// Unpacks the asset `symbol` to `vram`, at most `room` bytes; false when the asset table gives
// no place for it (told once for each symbol, the VRAM left as it was) or it does not unpack.
bool LoadWmSpriteSheet(const char* symbol, u32 vram, u32 room);
// Both sheets (the set-up's step after the map sprites' palettes).
void LoadWmSpriteSheets();

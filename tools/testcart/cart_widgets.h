// The test cartridge's UI and system widgets and screen effects (cart_widgets.cpp): a
// window-frame set (four frame images and palettes, the older set, bar palettes, the unit
// info window's header strip), the arrow, box and mural images, and a BG effect list.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08C00000-0x08C3FFFF.
constexpr u32 kTestCartWidgetsArea = 0x08C00000;
constexpr u32 kTestCartWidgetsAreaEnd = 0x08C40000;

// Frame image of window colour c: tile n (0-127) has rows alternating colours
// TestCartFrameTileColourA(c, n) and TestCartFrameTileColourB(n) (rows 0, 2, 4, 6 the first).
constexpr int kTestCartFrameTiles = 128;
// Tile 0 is see-through, as the first tile of the BG tiles must be: empty map cells show it.
constexpr u8 TestCartFrameTileColourA(int colour, int tile) { return tile == 0 ? 0 : (u8)((tile + colour) % 15 + 1); }
constexpr u8 TestCartFrameTileColourB(int tile) { return tile == 0 ? 0 : (u8)(tile / 15 % 15 + 1); }
// Palette colour k of window colour c (frame set) and of the bar palettes.
constexpr u16 TestCartFramePaletteColour(int colour, int k) { return (u16)(colour << 10 | k); }
constexpr u16 TestCartBarPaletteColour(int colour, int k) { return (u16)(colour << 10 | k << 5); }

// The BG effect list: raw tiles (2 tiles, 2 frames), loop start, a map (4 entries, 1 frame),
// a palette (1 frame), loop end (1 repeat), wait, compressed tiles (1 tile), a map, end with
// restore.
constexpr u32 kTestCartBgfxList = 0x08C10000;
constexpr int kTestCartBgfxEntries = 10;
constexpr u32 kTestCartBgfxTiles = 0x08C10100;        // 64 bytes: tile 0 all 1, tile 1 all 2
constexpr u32 kTestCartBgfxTilesLZ = 0x08C10180;      // LZ77 of one tile all 3
constexpr u32 kTestCartBgfxMap = 0x08C10200;          // 4 entries: 0, 1, 0x401 (flipped), 0
constexpr u32 kTestCartBgfxPalette = 0x08C10220;      // 16 colours: k * 0x21
// A list whose entry 1 has kind 7, and one whose entry 1 has kind 11.
constexpr u32 kTestCartBgfxKind7 = 0x08C10300;
constexpr u32 kTestCartBgfxKind11 = 0x08C10340;

void WriteTestCartWidgets(u8* image);

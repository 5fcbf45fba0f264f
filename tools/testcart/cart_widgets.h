// The test cartridge's UI and system widgets and screen effects (cart_widgets.cpp): a
// window-frame set (four frame images and palettes, the older set, bar palettes, the unit
// info window's header strip), the arrow, box and mural images, and a BG effect list.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08C00000-0x08C3FFFF.
constexpr u32 kTestCartWidgetsArea = 0x08C00000;
constexpr u32 kTestCartWidgetsAreaEnd = 0x08C40000;

// Frame image of window colour c, 128 tiles: the pieces of the two frame styles (style 0:
// tiles 1-3, 5 the top edge, 6-10 the sides and the inside, 0x1A, 0x1B, 0x21 the bottom
// edge; style 1: 0x72-0x79) and the hover bar (0x7A-0x7C) drawn as a window: a dark outline
// (colour 1), a light and a middle border (2, 3), the inside in colour 4 + c (colours 4-7 of
// every frame palette are its inside colour, so the four images differ). Every other tile n
// has rows alternating colours TestCartFrameTileColourA(c, n) and TestCartFrameTileColourB(n)
// (rows 0, 2, 4, 6 the first). Tile 0 is see-through, as the first tile of the BG tiles must
// be: empty map cells show it.
constexpr int kTestCartFrameTiles = 128;
constexpr u8 TestCartFrameTileColourA(int colour, int tile) { return tile == 0 ? 0 : (u8)((tile + colour) % 15 + 1); }
constexpr u8 TestCartFrameTileColourB(int tile) { return tile == 0 ? 0 : (u8)(tile / 15 % 15 + 1); }
// The edges of a frame piece: bit 0 top, 1 bottom, 2 left, 3 right; 0x10 not a piece.
constexpr int TestCartFramePieceEdges(int tile) {
    switch (tile) {
        case 0x01: case 0x72: return 1 | 4;
        case 0x02: case 0x03: case 0x73: return 1;
        case 0x05: case 0x74: return 1 | 8;
        case 0x06: case 0x07: case 0x75: return 4;
        case 0x08: case 0x09: case 0x76: return 0;
        case 0x0A: case 0x77: return 8;
        case 0x1A: case 0x78: return 2 | 4;
        case 0x1B: case 0x79: return 2;
        case 0x21: return 2 | 8;
        case 0x7A: return 1 | 2 | 4;
        case 0x7B: return 1 | 2;
        case 0x7C: return 1 | 2 | 8;
        default: return 0x10;
    }
}
constexpr u8 TestCartFramePixel(int colour, int tile, int x, int y) {
    const int edges = TestCartFramePieceEdges(tile);
    if (edges == 0x10) return y % 2 == 0 ? TestCartFrameTileColourA(colour, tile) : TestCartFrameTileColourB(tile);
    const int top = edges & 1 ? y : 8, bottom = edges & 2 ? 7 - y : 8, left = edges & 4 ? x : 8, right = edges & 8 ? 7 - x : 8;
    const int v = top < bottom ? top : bottom, h = left < right ? left : right;
    if (v + h < 1 && v < 8 && h < 8) return 0;   // the rounded corner
    const int d = v < h ? v : h;
    return d == 0 ? 1 : d == 1 ? 2 : d == 2 ? 3 : (u8)(4 + colour);
}
// Palette colour k of window colour c (frame set: blue, red, green, brown windows) and of the
// bar palettes.
constexpr u8 kTestCartFrameRgb[4][3] = {{5, 8, 20}, {18, 5, 5}, {4, 14, 6}, {14, 10, 5}};
constexpr u16 TestCartFramePaletteColour(int colour, int k) {
    const u8* rgb = kTestCartFrameRgb[colour & 3];
    if (k == 0) return 0;
    if (k == 1) return 0x0842;
    if (k == 2) return 0x7BDE;
    if (k == 3) return (u16)((rgb[0] + 10) | (rgb[1] + 10) << 5 | (rgb[2] + 10) << 10);
    if (k <= 7) return (u16)(rgb[0] | rgb[1] << 5 | rgb[2] << 10);
    return (u16)(k * 0x0842 / 2 | colour << 10);
}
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

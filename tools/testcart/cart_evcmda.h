// The test cartridge's conversation backgrounds for the event commands (cart_evcmda.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08D00000-0x08D3FFFF.
constexpr u32 kTestCartEvcmdaArea = 0x08D00000;
constexpr u32 kTestCartEvcmdaAreaEnd = 0x08D40000;
// Two backgrounds, rows 0 and 1 of the content set's table: each an LZ77 image of 8 tiles, a
// 30 x 20 tile map and a 256-byte palette block. The picture is a landscape with a keep: sky
// (tiles 0-1) with clouds (2), a ridge of hills (3-4) and fields (5), the keep's walls (6) and
// battlements (7); row 0 by day, row 1 at dusk (kTestCartConvoBgRgb). Colour k of bank b is
// the row's colour k with its lowest red bits b, so that the banks differ.
constexpr int kTestCartConvoBgCount = 2;
constexpr u32 kTestCartConvoBgImage[2] = {0x08D00000, 0x08D00100};
constexpr u32 kTestCartConvoBgTilemap[2] = {0x08D00200, 0x08D00800};
constexpr u32 kTestCartConvoBgPalette[2] = {0x08D00E00, 0x08D00F00};
constexpr int kTestCartConvoBgWidth = 30, kTestCartConvoBgHeight = 20;
constexpr int kTestCartConvoBgTiles = 8;
constexpr u8 kTestCartConvoBgRgb[2][9][3] = {
    {{0, 0, 0}, {12, 20, 30}, {20, 26, 31}, {30, 31, 31}, {6, 15, 8}, {10, 20, 6}, {16, 24, 8}, {18, 18, 19}, {11, 11, 13}},
    {{0, 0, 0}, {26, 12, 10}, {30, 21, 13}, {31, 28, 22}, {8, 8, 14}, {12, 11, 8}, {17, 14, 9}, {15, 12, 13}, {9, 7, 9}},
};
constexpr u16 TestCartConvoBgColour(int row, int bank, int k) {
    const u8* rgb = kTestCartConvoBgRgb[row & 1][k < 9 ? k : 0];
    return (u16)((rgb[0] ^ bank) | rgb[1] << 5 | rgb[2] << 10);
}
// The tile-map entry at (x, y) of a background, before the palette bank is added.
constexpr u16 TestCartConvoBgEntry(int x, int y) {
    if (x >= 20 && x <= 24 && y >= 7 && y <= 12) return y == 7 ? 7 : 6;   // the keep
    if (y < 6) return y >= 1 && y <= 3 && (x * 5 + y * 7) % 13 < 2 ? 2 : 0;
    if (y < 10) return 1;
    if (y == 10) return 3;
    return y < 13 ? 4 : 5;
}
void WriteTestCartEvcmda(u8* image);

// The test cartridge's conversation backgrounds for the event commands (cart_evcmda.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08D00000-0x08D3FFFF.
constexpr u32 kTestCartEvcmdaArea = 0x08D00000;
constexpr u32 kTestCartEvcmdaAreaEnd = 0x08D40000;
// Two backgrounds, rows 0 and 1 of the content set's table: each an LZ77 image of 4 tiles
// (tile t filled with colour 1 + t + 4 x row), a 30 x 20 tile map cycling tiles 0-3 and a
// 256-byte palette block whose colour k of bank b is 0x1000 + 0x100 x row + 16 x b + k.
constexpr int kTestCartConvoBgCount = 2;
constexpr u32 kTestCartConvoBgImage[2] = {0x08D00000, 0x08D00100};
constexpr u32 kTestCartConvoBgTilemap[2] = {0x08D00200, 0x08D00800};
constexpr u32 kTestCartConvoBgPalette[2] = {0x08D00E00, 0x08D00F00};
constexpr int kTestCartConvoBgWidth = 30, kTestCartConvoBgHeight = 20;
constexpr u16 TestCartConvoBgColour(int row, int bank, int k) { return (u16)(0x1000 + 0x100 * row + 16 * bank + k); }
// The tile-map entry at (x, y) of a background, before the palette bank is added.
constexpr u16 TestCartConvoBgEntry(int x, int y) { return (u16)((x + y) & 3); }
void WriteTestCartEvcmda(u8* image);

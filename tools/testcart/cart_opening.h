// The test cartridge's boot screens, opening and intro monologue (cart_opening.cpp).
#pragma once
#include "port/types.h"

// The boot screens' art: each image of 4 tiles (tile 0 clear, tiles 1-3 solid colours 1-3 of
// its bank), each tilemap a pattern of its own over 30 x 20, each palette colours of its own.
// The notice's text (BG1): tile 1 on every third square of a row, shifted by the row; its
// prompt (BG0): tile 3 over rows 16 and 17, columns 8-21. The publisher logo: a 10 x 6 block of
// tile 2 at (10, 7). The developer logo: three 4 x 4 blocks of tile 1 in banks 1, 2 and 3 at
// columns 5, 13 and 21, row 8.
constexpr u16 TestCartHealthSafetyColour(int k) { return (u16)(k == 0 ? 0 : 0x0400 * (k % 32) | 0x001F); }
constexpr u16 TestCartKaldrinColour(int k) { return (u16)(k == 0 ? 0 : 0x7C00 | (k % 32) << 5); }
constexpr u16 TestCartTessarynColour(int bank, int k) { return (u16)(k == 0 ? 0 : (10 * (bank + 1)) << 5 | (k % 32)); }

void WriteTestCartOpening(u8* image);

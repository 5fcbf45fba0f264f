// The test cartridge's save-menu graphics (0x08E00000-0x08E0FFFF).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartSaveMenuArea = 0x08E00000;
constexpr u32 kTestCartSaveMenuAreaEnd = 0x08E10000;
// LZ77: the sprite sheet, 10 rows of 32 tiles (two-dimensional layout): the option box's two
// halves (tiles 0 and 4, 4 x 2 each), option labels (tile 8 + 4 i for i < 6, then 64 + 4 (i - 6)),
// the slot box's halves (128 and 136, 8 x 4 each), digits 0-9 (256-265), the colon (266), the
// suspend icon (268, 2 x 2), two particles (270, 271) and the hand (272, 2 x 2).
constexpr u32 kTestCartImgSaveScreenSprits = 0x08E00000;
// 8 palettes of 16 colours: bank 1 the chosen row, bank 2 the flipping box, bank 6 the others.
constexpr u32 kTestCartPalSaveScreenSprits = 0x08E04000;

// The difficult slots' shimmer: four plain palettes (selected A, B, unselected A, B), 32 bytes
// apart, colour k of palette p = kTestCartSaveSlotBlendColours[p] + k.
constexpr u32 kTestCartPalSaveSlotHardBlend = 0x08E05000;
constexpr u16 kTestCartSaveSlotBlendColours[4] = {0x7C00, 0x001F, 0x03E0, 0x0000};

// The current slot's highlight cycle: 16 colours, entry i = a warm ramp up and back.
constexpr u32 kTestCartPalSaveMenuHighlightCycle = 0x08E05080;

void WriteTestCartSaveMenu(u8* image);

// Picture scenes: a full-screen picture ("CG") put on a background layer.
#pragma once
#include "port/types.h"

constexpr int kCgPictureCount = 10;
constexpr int kCgPictureParts = 10;
constexpr u32 kCgPartBytes = 2048;

// Unpacks picture `cg`'s ten image parts to BG VRAM 0x06000000 + tileOffset + 2,048 i, lays its
// tile map into the 32-wide `map` (tile base tileOffset / 32, palette `bank`), copies `banks`
// palettes to `bank` on, and marks the picture as seen in save memory. Ids past the ten
// pictures draw and mark nothing (logged).
void DisplayCGfx(u16* map, int tileOffset, int bank, int banks, int cg);

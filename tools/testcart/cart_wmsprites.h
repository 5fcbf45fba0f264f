// The test cartridge's world-map figure art (cart_wmsprites.cpp). Data without an address of
// the game's lies in 0x08F94000-0x08F97FFF.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartWmFigureArea = 0x08F94000;
constexpr u32 kTestCartWmFigureAreaEnd = 0x08F98000;

// The sea class's sheet (LZ77): a sailing boat 16 x 16 at the bottom centre of eight 32 x 32
// frames side by side, 32 tiles a row, laid out as the map-unit sheet (kTestCartMuSheet) so that
// the map units' animation definition plays it: frames 2f and 2f + 1 are facing f (0 left,
// 1 right, 2 down, 3 up), the second a row lower with the waves moved on. Facing left its bow
// points left and its pennant trails right; facing right it is mirrored; facing down and up the
// boat is seen end-on, its pennant to the right or to the left.
constexpr u32 kTestCartWmBoatSheet = 0x08F94000;
constexpr int kTestCartWmBoatClass = 80;
void WriteTestCartWmSprites(u8* image);

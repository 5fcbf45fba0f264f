// The test cartridge's world-map node colours and the skirmish chapters' title
// (cart_wmcolours.cpp), named by symbol in the test campaign's assets.txt. Data without an
// address of the game's lies in 0x08F98000-0x08F9BFFF.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartWmColoursArea = 0x08F98000;
constexpr u32 kTestCartWmColoursAreaEnd = 0x08F9C000;
// The node icons' palette (sprite palettes 3 and 4 on the world map; the cursor's colour 14
// cycles over it): the icons' shades, each colour its own.
constexpr u32 kTestCartWmNodeColours = 0x08F98000;
// The skirmish title's name strip (title row 70: 64 tiles, compressed): a checker of colour 1
// over three bars of colour 2, its first tile blank.
constexpr u32 kTestCartSkirmishTitleImg = 0x08F98100;
void WriteTestCartWmColours(u8* image);

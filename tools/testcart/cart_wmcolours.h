// The test cartridge's world-map node colours and the skirmish chapters' titles
// (cart_wmcolours.cpp), named by symbol in the test campaign's assets.txt. Data without an
// address of the game's lies in 0x08F98000-0x08F9BFFF.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartWmColoursArea = 0x08F98000;
constexpr u32 kTestCartWmColoursAreaEnd = 0x08F9C000;
// The node icons' palette (sprite palettes 3 and 4 on the world map; the cursor's colour 14
// cycles over it): the icons' shades, each colour its own.
constexpr u32 kTestCartWmNodeColours = 0x08F98000;
// The skirmish titles' name strips (title rows 70-72, one for each monster place in the order of
// the spawn places; 64 tiles each, compressed, kTestCartSkirmishTitleStride apart): bars of
// colour 2, one tile longer in each next row, between edges of colour 1, the first tile blank.
constexpr u32 kTestCartSkirmishTitleImg = 0x08F98100;
constexpr u32 kTestCartSkirmishTitleStride = 0x400;
constexpr int kTestCartSkirmishTitles = 3;
void WriteTestCartWmColours(u8* image);

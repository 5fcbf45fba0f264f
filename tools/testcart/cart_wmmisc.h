// The test cartridge's world-map cursor sheet and castle icons (cart_wmmisc.cpp), named by
// symbol in the test campaign's assets.txt, and the menus' hand the node-icon sheet carries.
// Data without an address of the game's lies in 0x08F9C000-0x08F9FFFF.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartWmMiscArea = 0x08F9C000;
constexpr u32 kTestCartWmMiscAreaEnd = 0x08FA0000;
// The miscellaneous sheet (compressed; two rows of 32 tiles, 2-D layout, unpacked from the
// cursor's tile 0x2C0): the cursor, 16 x 16 in the first two columns, four corner brackets of
// colour 14 (the colour that flashes) edged in colour 15, see-through inside.
constexpr u32 kTestCartWmMiscSpritesImg = 0x08F9C000;
constexpr u32 kTestCartWmMiscSpritesRoom = 0x800;
// The castle icons (compressed; four rows of 32 tiles): one 32 x 32 castle, two towers over a
// wall with a gate, colour 1 edges and a colour-6 fill, in the first four columns.
constexpr u32 kTestCartWmCastleNodesImg = 0x08F9C800;
constexpr u32 kTestCartWmCastleNodesRoom = 0x1000;

// Draws the menus' pointing hand into a 2-D sheet of `columns` tiles a row (4-bit pixels) at
// object tiles 6-7 over their next row, where the menus look for it once the world map's
// node-icon sheet lies over the interface sprites: the four tiles are cleared first.
void DrawTestCartWmMenuHand(u8* sheet, int columns);
void WriteTestCartWmMisc(u8* image);

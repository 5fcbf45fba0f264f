// The test cartridge's target lists, hazards, item use and staff effects (cart_combatrules.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08C60000-0x08C7FFFF. The mine's explosion
// record (kRomMineFx) is at its start.
constexpr u32 kTestCartCombatRulesArea = 0x08C60000;
constexpr u32 kTestCartCombatRulesAreaEnd = 0x08C80000;
void WriteTestCartCombatRules(u8* image);

// The mine's explosion: an LZ77 image of 4 tiles (tile n all 0x30 + n), 16 colours 0x0300 + k,
// and an AP definition whose animation 0 shows frames 0 and 1 (8 frames each) and ends.
// The warp cursor's definition (kRomWarpCursorAp): animation 0 holds frame 0, animation 1
// frame 1 (attribute 2 = 4 x the frame).
constexpr u32 kTestCartMineFxImage = kTestCartCombatRulesArea + 0x100;
constexpr u32 kTestCartMineFxPalette = kTestCartCombatRulesArea + 0x400;
constexpr u32 kTestCartMineFxDefinition = kTestCartCombatRulesArea + 0x500;
constexpr u8 kTestCartMineFxByte = 0x30;
constexpr u16 kTestCartMineFxColour = 0x0300;

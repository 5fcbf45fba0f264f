// The test cartridge's target lists, hazards, item use and staff effects (cart_combatrules.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08C60000-0x08C7FFFF.
constexpr u32 kTestCartCombatRulesArea = 0x08C60000;
constexpr u32 kTestCartCombatRulesAreaEnd = 0x08C80000;
void WriteTestCartCombatRules(u8* image);

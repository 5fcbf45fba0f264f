// The test cartridge's battle rounds, actions, arena and supports (cart_combat.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08C40000-0x08C5FFFF.
constexpr u32 kTestCartCombatArea = 0x08C40000;
constexpr u32 kTestCartCombatAreaEnd = 0x08C60000;
void WriteTestCartCombat(u8* image);

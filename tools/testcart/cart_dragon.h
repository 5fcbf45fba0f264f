// The test cartridge's dragon modes (the game's own places, and the palettes' chosen ones).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartPalEfxDracoZombie = 0x08758780;
constexpr u32 kTestCartPalDemonKingBG = 0x087587A0;
void WriteTestCartDragon(u8* image);

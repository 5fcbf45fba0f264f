// The test cartridge's battle-scene hit effects (the game's own places).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartPalEfxHpBarGreen = 0x08802B84;    // 1 palette
constexpr u32 kTestCartPalEfxHpBarPurple = 0x08802C84;   // 5 palettes
constexpr u32 kTestCartPalBanimUnitFlashing = 0x08802D24;
void WriteTestCartEkrHit(u8* image);

// The test cartridge's dragon modes (the game's own places, and the palettes' chosen ones).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartPalEfxDracoZombie = 0x08758780;
constexpr u32 kTestCartPalDemonKingBG = 0x087587A0;
// The undead dragon's tiles and poses (standing: tile 1, collapsed: tile 2; the fly-in's
// five maps tiles 3-7 in path order).
constexpr u32 kTestCartImgEfxDracoZombie = 0x0878D648;
constexpr u32 kTestCartTsaDracoZombieStand = 0x08790F88;
constexpr u32 kTestCartTsaDracoZombieCollapse = 0x0879115C;
void WriteTestCartDragon(u8* image);

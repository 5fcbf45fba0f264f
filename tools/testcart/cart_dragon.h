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
// The demon king's tiles, its poses (idle tile 1, lunge tile 2, spell tile 3; chosen places)
// and the dissolve's map.
constexpr u32 kTestCartImgDemonKingBG = 0x087F4798;
constexpr u32 kTestCartTsaDemonKingDissolve = 0x087F45D0;
constexpr u32 kTestCartTsaDemonKingBG1 = 0x087F4A00;
constexpr u32 kTestCartTsaDemonKingBG3 = 0x087F4C00;
constexpr u32 kTestCartTsaDemonKingBG2 = 0x087F4E00;
// The self thunder's 16 frames (chosen places from the given starts of the images and maps).
constexpr u32 kTestCartSelfThunderRows = 16;
constexpr u32 kTestCartSelfThunderImage(u32 k) { return 0x087F85FC + 0x400 * k; }
constexpr u32 kTestCartSelfThunderCloseMap(u32 k) { return 0x087FC940 + 0x150 * k; }
constexpr u32 kTestCartSelfThunderFarMap(u32 k) { return 0x087FDF14 + 0x150 * k; }
void WriteTestCartDragon(u8* image);

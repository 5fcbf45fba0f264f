// The test cartridge's battle-animation table and its rows of this area (cart_banimrows.cpp):
// the class reel's caster, whose ranged round casts the reel's spell, the transforming
// dragon's rows 195-198, the off-map promotion's platform and a script of zeros.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08EF0000-0x08EFFFFF; the battle-animation
// table itself (its length word and 199 rows, game/engine/banimplay.h) opens the area.
constexpr u32 kTestCartBanimRowsArea = 0x08EF0000;
constexpr u32 kTestCartBanimRowsAreaEnd = 0x08F00000;
constexpr int kTestCartBanimTableRows = 199;

// Row 190 ("TESTREELMAGE"): the first row's frames and colours on scripts of its own. Round
// type 2 (the reel's casting mode) shows the cast, queues command 14 (the reel's spell), then
// blocks on command 1 until the reel releases it; type 0 stands and blocks the same way; the
// other types stand.
constexpr int kTestCartReelMageRow = 190;
constexpr u32 kTestCartReelMageData = kTestCartBanimRowsArea + 0x2000;   // modes, scripts, palettes

// Rows 195 (the dragon's form), 196 (the change into it), 197 (the change back) and 198 (the
// end pose) on the battle scene's row 1 frames: 196 and 197 play one short script (dodge,
// stand, swing, 12 frames each) in every round type, 195 and 198 row 1's scripts. Each row
// has four palettes whose body colour (colour 1) is its own; row 196's first two are the
// transformation's set.
constexpr int kTestCartSefraFirstRow = 195, kTestCartSefraLastRow = 198;
constexpr u32 kTestCartSefraData = kTestCartBanimRowsArea + 0x2800;       // the change's modes and script
constexpr u32 kTestCartSefraPalettes = kTestCartBanimRowsArea + 0x3000;   // 4 x LZ77, 0x100 apart
constexpr u16 TestCartSefraColour(int i, int palette) {
    return (u16)(((i == 0 ? 0x02BF : i == 3 ? 0x4210 : 0x6E60) + 0x0421 * palette) & 0x7FFF);
}

// Platform 20 of the battle terrain table (the off-map promotion's): a tiled floor of two
// greys with a light rim, its colours and its picture here.
constexpr int kTestCartPromotionPlatform = 20;
constexpr u32 kTestCartPromotionPlatformData = kTestCartBanimRowsArea + 0x4000;

// 4 KiB of zeros, kept empty: a sprite script that is nothing but zero words.
constexpr u32 kTestCartZeroAnimScript = kTestCartBanimRowsArea + 0xF000;

void WriteTestCartBanimRows(u8* image);

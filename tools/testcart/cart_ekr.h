// The test cartridge's battle scene: a second battle-animation row whose scripts play each
// round type, the platforms, the info window's and the gauge's maps, tiles, colours and
// sprite frames at the places the game reads them.
#pragma once
#include <initializer_list>
#include <vector>
#include "port/types.h"

// Data without an address of the game's lies in 0x08F00000-0x08F3FFFF.
constexpr u32 kTestCartEkrArea = 0x08F00000;
constexpr u32 kTestCartEkrAreaEnd = 0x08F40000;
// The scene's animation: row 1 of the battle-animation table ("TESTSCENE").
constexpr int kTestCartEkrBanimRow = 1;
// Its scripts by round type: 0 attack (sound 209, hit 26), 1 critical (hit 8), 2 and 3 ranged
// (spell 5), 4 and 5 dodge, 6-8 and 10-11 standing, 9 missed attack (miss 4); an attack
// queues 6 (the other side goes on) and 13 (this side goes on) before it stops.
constexpr u32 kTestCartEkrBanimSheet = kTestCartEkrArea;              // LZ77, 0x2000 bytes
constexpr u32 kTestCartEkrSpriteFrames = kTestCartEkrArea + 0x1000;   // stand, swing, dodge; left then right
constexpr u32 kTestCartEkrBanimData = kTestCartEkrArea + 0x2000;      // modes, scripts, palettes
constexpr u32 kTestCartEkrTerrainTable = kTestCartEkrArea + 0x4000;   // battle_terrain_table, 3 rows
constexpr u32 kTestCartEkrAssets = kTestCartEkrArea + 0x5000;         // the symbol-only graphics
constexpr u32 kTestCartImgEfxLeftNameBox = kTestCartEkrAssets + 0x000;   // LZ77, 16 tiles each
constexpr u32 kTestCartImgEfxLeftItemBox = kTestCartEkrAssets + 0x100;
constexpr u32 kTestCartImgEfxRightNameBox = kTestCartEkrAssets + 0x200;
constexpr u32 kTestCartImgEfxRightItemBox = kTestCartEkrAssets + 0x300;
constexpr u32 kTestCartImgEkrGaugeNumber = kTestCartEkrAssets + 0x400;    // raw, 13 tiles
constexpr u32 kTestCartImgEfxSideHitDmgCrit = kTestCartEkrAssets + 0x600; // LZ77, 6 tiles
constexpr u32 kTestCartTsaEkrExpBar = kTestCartEkrAssets + 0x700;         // raw, 18 x 3
constexpr u32 kTestCartImgEfxWTAArrow1 = kTestCartEkrAssets + 0x800;      // LZ77, 2 tiles each
constexpr u32 kTestCartImgEfxWTAArrow2 = kTestCartEkrAssets + 0x900;
// The platforms' travel: six script tables (close, close out, far left, far left out, far
// right, far right out) and two image tables (close, far) of 8 directions each, then the
// sprite frames, the scripts and the images (a 32 x 8 platform with a mark for the direction).
constexpr u32 kTestCartEkrPlatforms = kTestCartEkrArea + 0x6000;
constexpr u32 kTestCartAnimScrLutEkrBaseKaiten = kTestCartEkrPlatforms;           // 6 x 8 words
constexpr u32 kTestCartImgLutEkrBaseKaiten = kTestCartEkrPlatforms + 0x100;       // 2 x 8 words
constexpr u32 kTestCartEkrBaseKaitenFrames = kTestCartEkrPlatforms + 0x200;       // 8 x 24 bytes
constexpr u32 kTestCartEkrBaseKaitenScripts = kTestCartEkrPlatforms + 0x300;      // 8 x 8 bytes
constexpr u32 kTestCartEkrBaseKaitenImages = kTestCartEkrPlatforms + 0x400;       // 16 x LZ77, 0x100 apart
void WriteTestCartEkr(u8* image);
// The scene row's script block (unpacked): the offsets of its six scripts, then the scripts
// (0 attack, 1 critical, 2 ranged, 3 dodge, 4 standing, 5 missed attack), with `beforeSwing`'s
// words in each attack before its swing.
std::vector<u8> TestCartEkrSceneScripts(std::initializer_list<u32> beforeSwing);

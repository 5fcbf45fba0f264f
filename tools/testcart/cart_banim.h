// The test cartridge's map battle animation graphics (cart_banim.cpp): the information box,
// its digits and HP bar, the experience bar, the level-up window and labels, the MISS and
// NO DAMAGE sprites, the heal glow, the summon graphic and the egg's hatching cloud. The
// campaign's assets.txt names these places.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08E40000-0x08E7FFFF.
constexpr u32 kTestCartBanimArea = 0x08E40000;
constexpr u32 kTestCartBanimAreaEnd = 0x08E80000;

// The places, in the order of assets.txt.
constexpr u32 kTestCartImgMapBattleInfoBox = 0x08E40000;    // LZ77: tile 0 border (colour 1), tile 1 inside (colour 2)
constexpr u32 kTestCartImgMapBattleInfoNum = 0x08E40400;    // LZ77: digits 0-9, blank, dash (colour 1 on 0)
constexpr u32 kTestCartImgMapBattleInfoHpBar = 0x08E40C00;  // LZ77: 21 cells, k columns of colour 3, then colour 4
constexpr u32 kTestCartPalMapBattleInfoNum = 0x08E41400;
constexpr u32 kTestCartPalMapBattleInfoFaction = 0x08E41420;  // blue, green, red, purple: 16 colours each
constexpr u32 kTestCartTsaMapBattleBox = 0x08E41500;        // 11 x 5, border 0, inside 1 (all three boxes)
constexpr int kTestCartBoxWidth = 11, kTestCartBoxHeight = 5;
constexpr u32 kTestCartImgEkrExpBar = 0x08E41600;           // raw, 13 tiles
constexpr u32 kTestCartImgEkrExpBarChange = 0x08E41800;     // raw, 24 tiles
constexpr u32 kTestCartImgBarNumfx = 0x08E41B00;            // raw, 11 tiles (digits, blank)
constexpr u32 kTestCartPalExpBar = 0x08E41C60;
constexpr u32 kTestCartTsaManimExpBar = 0x08E41C80;         // 18 x 3 of tiles 0-12
constexpr u32 kTestCartImgManimLevelUpText = 0x08E41E00;    // LZ77, 8 tiles
constexpr u32 kTestCartApManimLevelUpText = 0x08E42000;     // one 32 x 16 sprite, 70 frames, then ends
constexpr u32 kTestCartImgLevelUpBoxFrame = 0x08E42200;     // LZ77, 2 tiles
constexpr u32 kTestCartTsaLevelUpBoxFrame = 0x08E42400;     // LZ77, 896 entries
constexpr u32 kTestCartPalLevelUpBoxFrame = 0x08E42C00;
constexpr u32 kTestCartApManimStatGain = 0x08E42E00;        // seven animations of one 16 x 16 sprite
constexpr u32 kTestCartImgMapAnimMISS = 0x08E43000;         // LZ77, 8 tiles
constexpr u32 kTestCartApMapAnimMISS = 0x08E43200;          // one 32 x 16 sprite for 30 frames
constexpr u32 kTestCartImgMapAnimNODAMAGE = 0x08E43400;
constexpr u32 kTestCartApMapAnimNODAMAGE = 0x08E43600;
constexpr u32 kTestCartImgMapAnimHeal = 0x08E43800;         // LZ77, 36 tiles
constexpr u32 kTestCartPalMapAnimHealCycle = 0x08E44000;    // 32 colours
constexpr u32 kTestCartImgSummonFx = 0x08E44100;            // LZ77, 48 tiles
constexpr u32 kTestCartPalSummonFx = 0x08E44800;
constexpr u32 kTestCartTsaSetSummonFx = 0x08E44820;         // 18 pointers
constexpr u32 kTestCartTsaSummonFx = 0x08E44880;            // the frames, 8 x 6 each, 0x80 bytes apart
constexpr u32 kTestCartImgGorgonHatchCloud = 0x08E45400;    // LZ77, 16 tiles
constexpr u32 kTestCartPalGorgonHatchCloud = 0x08E45800;
constexpr u32 kTestCartTsaGorgonHatchCloud = 0x08E45820;    // seven 16 x 14 frames, 0x200 bytes apart

// The information box's colours: the digits' palette (palette 5) and each faction's.
constexpr u16 kTestCartInfoNumColours[5] = {0x0000, 0x7FFF, 0x0000, 0x03E0, 0x0842};
constexpr u16 kTestCartFactionColour[4] = {0x6000, 0x0300, 0x000C, 0x500C};

void WriteTestCartBanim(u8* image);

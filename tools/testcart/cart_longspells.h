// The test cartridge's longer spells (cart_longspells.cpp): two-tile images, one-tile maps,
// palettes of distinct colours and looping one-sprite scripts at the places the game reads
// them, and in its own area the sprite frame, the maps and images, and the map and image
// arrays the game names only by symbol (the campaign's assets.txt gives their places).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08E30000-0x08E3FFFF.
constexpr u32 kTestCartLongSpellsArea = 0x08E30000;
constexpr u32 kTestCartLongSpellsAreaEnd = 0x08E40000;
constexpr u32 kTestCartLongSpellsSprite = kTestCartLongSpellsArea;  // one 16 x 16 sprite, tile 0
// The arrays named by symbol, in the order of assets.txt; each entry i points at map i mod 4
// (maps) or image i mod 2 (images) below.
struct TestCartLongSpellArray {
    const char* symbol;
    u32 address;
    int entries;
    bool images;
};
constexpr TestCartLongSpellArray kTestCartLongSpellArrays[] = {
    {"TsaArray_LightningBg", 0x08E30100, 33, false},
    {"TsaArray_PurgeBg", 0x08E30200, 78, false},
    {"TsaArray_DivineBg", 0x08E30340, 20, false},
    {"TsaArray_DivineBg3", 0x08E30390, 21, false},
    {"TsaArray_LunaBg3", 0x08E303F0, 12, false},
    {"TsaArray_GleipnirBg_Sigil", 0x08E30420, 11, false},
    {"ImgArray_GleipnirBg_Sigil", 0x08E30450, 11, true},
    {"TsaArray_GleipnirBg_Nebula", 0x08E30480, 16, false},
    {"ImgArray_GleipnirBg_Nebula", 0x08E304C0, 16, true},
    {"TsaArray_NaglfarBg2", 0x08E30500, 16, false},
    {"ImgArray_NaglfarBg2", 0x08E30540, 16, true},
    {"TsaArray_NaglfarBg4", 0x08E30580, 5, false},
    {"ImgArray_NaglfarBg4", 0x08E305A0, 5, true},
    {"TsaArray_NosferatuBg", 0x08E305C0, 51, false},
    {"ImgArray_NosferatuBg", 0x08E306A0, 51, true},
    {"TsaArray_efxDarkLongMonsBG02", 0x08E30780, 9, false},
    {"TsaArray_efxDarkLongMonsBG01", 0x08E307B0, 16, false},
    {"ImgArray_efxDarkLongMonsBG01", 0x08E307F0, 16, true},
    {"TsaArray_StoneBg", 0x08E30830, 19, false},
    {"ImgArray_StoneBg", 0x08E30880, 19, true},
};
// The rock sprites' image the game names only by symbol.
constexpr u32 kTestCartImgNaglfarSpritesA = 0x08E30900;
// Four maps of one tile each (tile k mod 2 of the spell slot, 32 x 32 entries, 0x400 bytes
// apart) and two images (tile 0 colour 1, tile 1 colour 2; and the reverse).
constexpr u32 kTestCartLongSpellMaps = 0x08E31000;
constexpr u32 kTestCartLongSpellImages = 0x08E32000;
// The colours of the background palettes the spells load into bank 1 (colour 1 and 2).
constexpr u16 kTestCartLongSpellColour1 = 0x001F, kTestCartLongSpellColour2 = 0x03E0;
void WriteTestCartLongSpells(u8* image);

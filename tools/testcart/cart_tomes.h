// The test cartridge's tome spells (cart_tomes.cpp): two-tile images, small maps, palettes of
// distinct colours and sprite scripts at the places the game reads them, and in its own area
// the sprite frame the scripts show and the map and image arrays the game names only by
// symbol (the campaign's assets.txt gives their places).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08E20000-0x08E2FFFF.
constexpr u32 kTestCartTomesArea = 0x08E20000;
constexpr u32 kTestCartTomesAreaEnd = 0x08E30000;
constexpr u32 kTestCartTomesSprite = kTestCartTomesArea;  // one 16 x 16 sprite, tile 0, centred
// The arrays named by symbol, in the order of assets.txt: symbol, place, entries; the maps
// (30 x 20, or 32 x 20 for the sliding one) and images they point at lie behind them.
struct TestCartTomeArray {
    const char* symbol;
    u32 address;
    int entries;
    bool images;
};
constexpr TestCartTomeArray kTestCartTomeArrays[] = {
    {"TsaArray_BoltingBg", 0x08E20100, 11, false},
    {"ImgArray_BoltingBg", 0x08E20140, 11, true},
    {"TsaArray_FimbulvetrBg_Tornado", 0x08E20180, 6, false},
    {"ImgArray_FimbulvetrBg_Tornado", 0x08E201A0, 6, true},
    {"TsaArray_FimbulvetrBg", 0x08E201C0, 11, false},
    {"ImgArray_FimbulvetrBg", 0x08E20200, 11, true},
    {"TsaArray_efxExcaliburBG0", 0x08E20240, 1, false},
    {"ImgArray_efxExcaliburBG0", 0x08E20250, 1, true},
    {"TsaArray_AuraBg1", 0x08E20260, 28, false},
    {"TsaArray_AuraBg3", 0x08E202E0, 12, false},
    {"ImgArray_AuraBg3", 0x08E20320, 12, true},
    {"TsaArray_EclipseBg", 0x08E20360, 27, false},
    {"ImgArray_EclipseBg", 0x08E203E0, 27, true},
    {"TsaArray_FenrirBg", 0x08E20460, 51, false},
    {"ImgArray_FenrirBg", 0x08E20540, 51, true},
    {"TsaLut_AnimaHitBG", 0x08E20620, 21, false},
    {"ImgLut_AnimaHitBG", 0x08E20680, 21, true},
    {"TsaArray_EreshkigalBg3", 0x08E206E0, 10, false},
    {"ImgArray_EreshkigalBg3", 0x08E20710, 10, true},
    {"TsaArray_MistyRain", 0x08E20740, 41, false},
    {"TsaArray_IvaldiBg1", 0x08E20800, 12, false},
    {"TsaArray_IvaldiBg2", 0x08E20840, 5, false},
    {"TsaArray_IvaldiBg3", 0x08E20860, 11, false},
    {"ImgArray_IvaldiBg3", 0x08E208A0, 11, true},
};
// The four maps and two images every array cycles through (entry i: map i mod 4, image
// i mod 2), each 0x400 bytes apart from here; the sliding background's own 32 x 20 map after.
constexpr u32 kTestCartTomeMaps = 0x08E21000;
constexpr u32 kTestCartTomeImages = 0x08E22000;
constexpr u32 kTestCartTomeWideMap = 0x08E23000;
void WriteTestCartTomes(u8* image);

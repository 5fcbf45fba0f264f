// The test cartridge's art of the battle scene's level-up window effects, its end-of-battle
// popups and the healing and restoring staves: at the game's own places, and the program-data arrays and the
// window's sprite image at places of our own (0x08FE0000-0x08FE7FFF, the asset table's rows).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartTsaLutEfxLvupBG = 0x08FE0000;    // 11 pointers
constexpr u32 kTestCartImgLutEfxLvupBG = 0x08FE0040;    // 11 pointers
constexpr u32 kTestCartTsaLutEfxLvupBG2 = 0x08FE0080;   // 6 pointers
constexpr u32 kTestCartImgLvupApfx = 0x08FE0100;        // LZ77, 3,072 bytes
constexpr u32 kTestCartLvupMaps = 0x08FE1000;           // the maps the arrays point to, 0x200 apart
// The end-of-battle popup window: its tiles (LZ77: clear, border, ground), its frame map
// (LZ77, 26 x 4 entries: the middle rows show the text's tiles), its colours and the icon's
// script; the text area's tiles lie at the game's own place.
// (After the level-up maps, 0x08FE1000-0x08FE37FF.)
constexpr u32 kTestCartImgEkrPopup = 0x08FE4000;
constexpr u32 kTestCartTsaEkrPopup = 0x08FE4100;
constexpr u32 kTestCartPalEkrPopup = 0x08FE4200;
constexpr u32 kTestCartAnimScrEkrPopup = 0x08FE4300;
void WriteTestCartLvupStaff(u8* image);

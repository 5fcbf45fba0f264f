// The test cartridge's dialogue, portraits, help boxes and icons (cart_talk.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08BC0000-0x08BFFFFF; the game's tables of
// these graphics are placed at the start of the area (game/engine/face.h, icon.h, helpbox.h).
constexpr u32 kTestCartTalkArea = 0x08BC0000;
constexpr u32 kTestCartTalkAreaEnd = 0x08C00000;
// Portrait 1: a tile set (LZ77), palette, mouth frames; portrait 2: a picture card only;
// portrait 3: a tile set as portrait 1's. Rows past them are empty.
constexpr int kTestCartPortraitTiles = 1, kTestCartPortraitCard = 2, kTestCartPortraitSecond = 3;
// Portraits 101, 102 and 104, the armory's, the vendor's and the secret shop's keepers, and
// 103, the arena master's: tile sets of portrait 1's, 3's, 1's and 3's looks.
constexpr int kTestCartPortraitArmory = 101, kTestCartPortraitVendor = 102, kTestCartPortraitArenaMaster = 103,
              kTestCartPortraitSecretShop = 104;
constexpr u32 kTestCartTalkData = 0x08BD0000;   // the graphics the tables point at
// Portraits 1 and 2 are a face with short brown hair and a blue tunic, portrait 3 one with
// long black hair and a green tunic: eyes that blink (their frames at tile (2, 2) of the face)
// and a talking mouth (its six frames at tile (2, 5)), a chibi head of the same face.
constexpr int kTestCartIconCount = 3;   // icon ids 0-2: a sword, a lance, a vial
void WriteTestCartTalk(u8* image);

// The test cartridge's map-unit sprites and scripted movement (cart_mu.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08B40000-0x08B7FFFF.
constexpr u32 kTestCartMuArea = 0x08B40000;
constexpr u32 kTestCartMuAreaEnd = 0x08B80000;

// One unit sheet (LZ77) of eight 32 x 32 frames side by side, 32 tiles a row: a walking
// soldier 16 x 16 at the bottom centre of each, in the unit-sprite palettes' colours
// (kTestSmsColourLetters), frames 2f and 2f + 1 the two steps of facing f below.
constexpr u32 kTestCartMuSheet = 0x08B40000;
constexpr int kTestCartMuSheetFrames = 8;
constexpr u32 kTestCartMuSheetBytes = 4096;
// Its animation definition: animation f (0 left, 1 right, 2 down, 3 up) shows frames 2f and
// 2f + 1 for 8 frames each, looping; animation 4 (the action) holds frame 4, and so does
// animation 5 (the map animation's refresh). Every frame is one 32 x 32 sprite 16 pixels left
// of and 32 above the origin.
constexpr u32 kTestCartMuApDef = 0x08B48000;
constexpr int kTestCartMuApFrameTime = 8;
// The fog bump's 16 x 16 mark and its two animations (double-size and normal-size affine)
// lie where the program looks for them (kRomImgGmapSoguSprites, kRomApGmapSoguSprites).
void WriteTestCartMu(u8* image);

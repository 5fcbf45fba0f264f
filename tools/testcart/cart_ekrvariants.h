// The test cartridge's data of the battle scene's variants: the class reel's fire spell and
// the arena background (places of the test campaign's asset table, 0x08EC8000-0x08ECFFFF).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartCrFireFrames = 0x08ECC000;    // values 0, 1 for 2 frames each
constexpr u32 kTestCartCrFireMaps = 0x08ECC010;      // two pointers
constexpr u32 kTestCartCrFireMap0 = 0x08ECC100;      // LZ77 30 x 20: entry = 1 + column
constexpr u32 kTestCartCrFireMap1 = 0x08ECD000;      // LZ77 30 x 20: entry = 2 + column
constexpr u32 kTestCartCrFireBgImg = 0x08ECE000;     // LZ77 8,192 bytes
constexpr u32 kTestCartCrFireBgPal = 0x08ECEF00;     // 16 colours: kTestCartCrFireBgColour
constexpr u32 kTestCartCrFireObjScript = 0x08ECEF40; // a frame of one 8 x 8 sprite, looped
constexpr u32 kTestCartCrFireObjFrame = 0x08ECEF80;
constexpr u32 kTestCartCrFireObjImg = 0x08ECF000;    // LZ77 4,096 bytes
constexpr u32 kTestCartCrFireObjPal = 0x08ECF800;    // 16 colours: kTestCartCrFireObjColour
constexpr u16 kTestCartCrFireBgColour = 0x001F;
constexpr u16 kTestCartCrFireObjColour = 0x03E0;

constexpr u32 kTestCartArenaImg = 0x08EC8000;        // LZ77 tiles
constexpr u32 kTestCartArenaTsa = 0x08EC8800;        // LZ77 46 x 20: entry = column
constexpr u32 kTestCartArenaPalArray = 0x08EC9800;   // three sets, then null
constexpr u32 kTestCartArenaPalSets = 0x08EC9810;    // three 128-byte sets: set k all colour 0x100 + k

// The promotion's graphics at the places the game gives: the light sprites' sheet, colours and
// scripts (one 8 x 8 piece each), the background's shared image, colours and first map (every
// entry kTestCartClasschgMapEntry), the silhouette's colours, image and map.
constexpr u32 kTestCartClasschgObjFrame = 0x087929A0;
constexpr u16 kTestCartClasschgMapEntry = 5;
constexpr u16 kTestCartClasschgBgColour = 0x7C00;

void WriteTestCartEkrVariants(u8* image);

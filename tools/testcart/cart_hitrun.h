// The test cartridge's places for the battle hit runs of test chapter 11 (MV8PC_TEST_CHAPTER=11).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08EA0000-0x08EA7FFF.
constexpr u32 kTestCartHitRunArea = 0x08EA0000;
constexpr u32 kTestCartHitRunAreaEnd = 0x08EA8000;
// Chapter 11's event record (chapter asset 61, 20 words): its opening slot holds the
// placeholder kTestCartHitRunPlaceholders + 4 x 18 until the relocation table points it at
// EventScr_T11_Opening (tools/testcart/test-relocs.txt).
constexpr u32 kTestCartEventInfoT11 = kTestCartHitRunArea;
constexpr u32 kTestCartHitRunPlaceholders = kTestCartHitRunArea + 0x100;
// The hit runs' battle-animation row (the classes.txt row of chapter 11's class): the caster's
// row with a dodge that does not wait, its modes, scripts and palettes from this place on.
constexpr int kTestCartHitterBanimRow = 191;
constexpr u32 kTestCartHitterBanimData = kTestCartHitRunArea + 0x1000;

// The test cartridge's trigger lists, quotes, map effects and banners (cart_triggers.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08CC0000-0x08CFFFFF.
constexpr u32 kTestCartTriggersArea = 0x08CC0000;
constexpr u32 kTestCartTriggersAreaEnd = 0x08D00000;
// The test chapters' event records (20 words each), which the chapter asset table's entries
// 3 and 10 are pointed at: their trap slots keep the chapter assets' trap data, and their
// list and scene slots hold words the relocation table turns into the test campaign's lists
// and scripts (tools/testcart/test-relocs.txt).
constexpr u32 kTestCartEventInfoT00 = kTestCartTriggersArea;
constexpr u32 kTestCartEventInfoT01 = kTestCartTriggersArea + 80;
// Test chapters 2 and 3 (the chapter end and the game over): records of their own, at chapter
// assets 34 and 35 (+ 0x200 and 0x300 to the placeholder base).
constexpr u32 kTestCartEventInfoT02 = kTestCartTriggersArea + 160;
constexpr u32 kTestCartEventInfoT03 = kTestCartTriggersArea + 240;
constexpr u8 kTestAssetEventsT02 = 34, kTestAssetEventsT03 = 35;
// Chapter 4's record (asset 40; its placeholders + 0x400).
constexpr u32 kTestCartEventInfoT04 = kTestCartTriggersArea + 320;
// Chapter 9's record (asset 49; its placeholders + 0x900).
constexpr u32 kTestCartEventInfoT09 = kTestCartTriggersArea + 720;
// Chapter 8's record (asset 48; its placeholders + 0x800), in that chapter's own area.
constexpr u32 kTestCartEventInfoT08 = 0x08ED8400;
// Chapter 7's record (the route's end; asset 47; its placeholders + 0x700).
constexpr u32 kTestCartEventInfoT07 = kTestCartTriggersArea + 560;
// Chapter 14's record (the class choice; asset 64; its placeholders + 0xE00).
constexpr u32 kTestCartEventInfoT14 = kTestCartTriggersArea + 1120;
// Chapter 56's record (the route's closing chapter; asset 83) and its placeholders (+ 0x100 to it).
constexpr u32 kTestCartEventInfoT38 = 0x08FE4400;
constexpr u32 kTestCartEventInfoT38Placeholder = kTestCartEventInfoT38 + 0x100;
// Chapter 12's record (asset 62; its placeholders + 0xC00).
constexpr u32 kTestCartEventInfoT12 = kTestCartTriggersArea + 960;
// The word a relocated slot holds before the relocation: this base + 4 x slot (+ 0x100 for
// chapter 1's record).
constexpr u32 kTestCartEventInfoPlaceholder = 0x08CC1000;
void WriteTestCartTriggers(u8* image);

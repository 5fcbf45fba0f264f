// Test chapter 16, the preparations under fog (cart_prepfog.cpp): its event record (chapter asset
// 75), in the chapter's own area 0x08F90000-0x08F93FFF.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartPrepFogArea = 0x08F90000;
constexpr u32 kTestCartPrepFogAreaEnd = 0x08F94000;
// The record's 20 words; its list and scene slots hold the words their relocation rows expect
// (tools/testcart/test-relocs.txt): kTestCartPrepFogWords + 4 x slot.
constexpr u32 kTestCartEventInfoT16 = kTestCartPrepFogArea;
constexpr u32 kTestCartPrepFogWords = kTestCartPrepFogArea + 0x100;
constexpr u8 kTestAssetEventsT16 = 75;

void WriteTestCartPrepFog(u8* image);

// The test cartridge's standing map sprites and widescreen strips (cart_sms.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08B80000-0x08BBFFFF.
constexpr u32 kTestCartSmsArea = 0x08B80000;
constexpr u32 kTestCartSmsAreaEnd = 0x08BC0000;

// The standing-sprite table (kRomUnitIconWaitTable, at the start of the area) has these
// rows, and those of the ballistae (0x5B 32 x 32, 0x5C and 0x5D 16 x 32) and the light rune
// (0x66, 16 x 16); every other row is empty. Ids 1-3 have three frames, id 0x84 one image for all.
constexpr int kTestSms16x16 = 1;
constexpr int kTestSms16x32 = 2;
constexpr int kTestSms32x32 = 3;
constexpr int kTestSmsSingle = 0x84;   // 16 x 16
constexpr u32 kTestCartSmsImages = 0x08B81000;
// Zeros (no LZ77 stream), and the header of an LZ77 stream of 64 KiB.
constexpr u32 kTestCartSmsNotAStream = 0x08BBF000;
constexpr u32 kTestCartSmsHugeStream = 0x08BBF010;
// Pixel value (both nibbles) of frame f of sprite id n: 0x11 * TestSmsPixel(n, f).
constexpr u8 TestSmsPixel(int id, int frame) { return (u8)(((id & 0x7F) * 3 + frame) % 15 + 1); }
void WriteTestCartSms(u8* image);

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
// Every standing sprite shows a soldier facing the viewer, 16 x 16 at the bottom centre, in
// the colours of the unit-sprite palettes (colour n of kTestSmsColourLetters); a sprite 32
// tall holds a lance with a pennant in the faction's colour above him. In frames 1 and 2
// his upper body (rows 0-10) sits 1 and 2 rows lower.
constexpr char kTestSmsColourLetters[] = ".kshmMabcd";
constexpr const char* kTestSmsFigure[16] = {
    "................",
    "......kkkk......",
    ".....khhhhk.....",
    ".....khsshk..m..",
    ".....kssssk..m..",
    "......kssk...m..",
    "....kkbbbbkk.m..",
    "...kbbcbbcbbkkk.",
    "...kbkbccbkbsk..",
    "...ksk.bb.kskk..",
    "...kk.kbbk.kk...",
    "......kaak......",
    ".....kaa.aak....",
    ".....kak.kak....",
    ".....kdk.kdk....",
    ".....kkk.kkk....",
};
constexpr int TestSmsWidth(int id) { return id == 3 || id == 0x5B ? 32 : 16; }
constexpr int TestSmsHeight(int id) { return id == 2 || id == 3 || id == 0x5B || id == 0x5C || id == 0x5D ? 32 : 16; }
constexpr int TestSmsColourOf(char c) {
    for (int n = 0; kTestSmsColourLetters[n]; n++)
        if (kTestSmsColourLetters[n] == c) return n;
    return 0;
}
// Pixel (x, y) of frame f of sprite id n (one image for all frames: ids 0x80 and above).
constexpr int TestSmsPixelAt(int id, int frame, int x, int y) {
    if (id & 0x80) frame = 0;
    const int left = (TestSmsWidth(id) - 16) / 2, top = TestSmsHeight(id) - 16, fx = x - left;
    if (fx < 0 || fx >= 16) return 0;
    if (y < top) {
        if (fx == 13) return TestSmsColourOf(y < 3 ? 'M' : 'm');
        return fx > 13 && y >= 3 && y < 7 ? TestSmsColourOf(y == 3 || y == 6 ? 'a' : 'c') : 0;
    }
    int fy = y - top;
    if (fy < 11) fy -= frame;
    // The lance's shaft goes down to his hand.
    if (top > 0 && fx == 13 && (fy < 0 || kTestSmsFigure[fy][fx] == '.') && y - top < 7) return TestSmsColourOf('m');
    return fy < 0 ? 0 : TestSmsColourOf(kTestSmsFigure[fy][fx]);
}
// Byte b (0-31) of tile (col, row) of frame f of sprite id n, as the sheet holds it.
constexpr u8 TestSmsByte(int id, int frame, int col, int row, int b) {
    const int x = col * 8 + (b % 4) * 2, y = row * 8 + b / 4;
    return (u8)(TestSmsPixelAt(id, frame, x, y) | TestSmsPixelAt(id, frame, x + 1, y) << 4);
}
void WriteTestCartSms(u8* image);

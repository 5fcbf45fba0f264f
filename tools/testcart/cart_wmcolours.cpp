// The test cartridge's world-map node colours and the skirmish chapters' titles.
#include "tools/testcart/cart_wmcolours.h"
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u16 Rgb(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }

// Skirmish title k's strip: 64 tiles in one row, a 4-bit pixel a nibble.
std::vector<u8> SkirmishTitleStrip(int k) {
    std::vector<u8> bytes(64 * 32, 0);
    for (int tile = 1; tile < 64; tile++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const int px = tile * 8 + x;
                int c = 0;
                if (y >= 2 && y <= 5 && px / 8 % (5 + k) < 3 + k) c = 2;        // the bars
                else if ((px / 2 + y / 2) % 2 == 0 && (y == 0 || y == 7)) c = 1;  // the edges
                u8& b = bytes[(size_t)tile * 32 + y * 4 + x / 2];
                b = (u8)(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
            }
    return bytes;
}

}  // namespace

void WriteTestCartWmColours(u8* image) {
    for (int i = 1; i < 16; i++) CartPut16(image, kTestCartWmNodeColours + 2 * (u32)i, Rgb(6 + i, 28 - i, 10 + i));
    for (int k = 0; k < kTestCartSkirmishTitles; k++)
        CartPutPacked(image, kTestCartSkirmishTitleImg + (u32)k * kTestCartSkirmishTitleStride, SkirmishTitleStrip(k),
                      kTestCartSkirmishTitleStride);
}

// The test cartridge's standing map sprites: the standing-sprite table with figures of the
// three sizes, and the unit-sprite palettes.
#include <vector>
#include "game/bmap/sms.h"
#include "tools/testcart/testcart.h"

static u32 PutSprite(u8* image, u32 at, int id, int kind) {
    const int cols = TestSmsWidth(id) / 8, rows = TestSmsHeight(id) / 8;
    const int frames = (id & 0x80) ? 1 : 3;
    std::vector<u8> pixels;
    for (int f = 0; f < frames; f++)
        for (int t = 0; t < cols * rows; t++)
            for (int b = 0; b < 32; b++) pixels.push_back(TestSmsByte(id, f, t % cols, t / cols, b));
    const std::vector<u8> packed = CartLZ77(pixels.data(), (u32)pixels.size());
    CartPutBytes(image, at, packed.data(), (u32)packed.size());
    CartPut16(image, kRomUnitIconWaitTable + 8 * id, (u16)kind);
    CartPut32(image, kRomUnitIconWaitTable + 8 * id + 4, at);
    return (at + (u32)packed.size() + 3) & ~3u;
}

static u16 Rgb(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }

void WriteTestCartSms(u8* image) {
    u32 at = kTestCartSmsImages;
    at = PutSprite(image, at, kTestSms16x16, SMS_SIZE_16x16);
    at = PutSprite(image, at, kTestSms16x32, SMS_SIZE_16x32);
    at = PutSprite(image, at, kTestSms32x32, SMS_SIZE_32x32);
    at = PutSprite(image, at, kTestSmsSingle, SMS_SIZE_16x16);
    // The map objects' figures: the three ballistae and the light rune.
    at = PutSprite(image, at, 0x5B, SMS_SIZE_32x32);
    at = PutSprite(image, at, 0x5C, SMS_SIZE_16x32);
    at = PutSprite(image, at, 0x5D, SMS_SIZE_16x32);
    at = PutSprite(image, at, 0x66, SMS_SIZE_16x16);
    static const u8 kHugeHeader[4] = {0x10, 0x00, 0x00, 0x01};
    CartPutBytes(image, kTestCartSmsHugeStream, kHugeHeader, sizeof kHugeHeader);
    static const u8 kZeros[16] = {};
    CartPutBytes(image, kTestCartSmsNotAStream, kZeros, sizeof kZeros);
    // Faction palettes 12-15, palette 11 and its link-arena variant, sepia: outline, skin,
    // hair, steel, boots and white the same in each, colours 6-8 (the tunic) the faction's
    // (blue, red, green, purple); the grey palette and sepia tone every colour.
    static const u8 kShared[16][3] = {{0, 0, 0},    {3, 3, 4},   {31, 25, 20}, {17, 10, 4}, {22, 22, 24}, {29, 29, 30},
                                      {0, 0, 0},    {0, 0, 0},   {0, 0, 0},    {12, 7, 3},  {8, 8, 8},    {14, 14, 14},
                                      {20, 20, 20}, {25, 25, 25}, {28, 28, 28}, {31, 31, 31}};
    static const u8 kTunic[4][3][3] = {{{3, 5, 18}, {6, 11, 28}, {16, 21, 31}},
                                       {{18, 3, 3}, {28, 6, 5}, {31, 16, 14}},
                                       {{3, 14, 4}, {6, 22, 7}, {16, 29, 14}},
                                       {{12, 3, 16}, {20, 6, 25}, {27, 16, 30}}};
    static const int kTunicOf[7] = {0, 1, 2, 0, 3, 3, 0};
    for (int p = 0; p < 7; p++)
        for (int c = 0; c < 16; c++) {
            const u8* rgb = c >= 6 && c <= 8 ? kTunic[kTunicOf[p]][c - 6] : kShared[c];
            int r = rgb[0], g = rgb[1], b = rgb[2];
            if (p == 3 || p == 6) {
                const int l = (r * 3 + g * 6 + b) / 10;
                r = l, g = p == 3 ? l : l * 4 / 5, b = p == 3 ? l : l * 3 / 5;
            }
            CartPut16(image, kRomUnitSpritePalettes + (u32)p * 32 + (u32)c * 2, Rgb(r, g, b));
        }
}

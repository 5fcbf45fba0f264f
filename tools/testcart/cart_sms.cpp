// The test cartridge's standing map sprites: the standing-sprite table with figures of the
// three sizes, and the unit-sprite palettes.
#include <vector>
#include "game/bmap/sms.h"
#include "tools/testcart/testcart.h"

static u32 PutSprite(u8* image, u32 at, int id, int kind) {
    const int tiles = kind == SMS_SIZE_16x16 ? 4 : kind == SMS_SIZE_16x32 ? 8 : 16;
    const int frames = (id & 0x80) ? 1 : 3;
    std::vector<u8> pixels((size_t)tiles * 32 * frames);
    for (int f = 0; f < frames; f++)
        for (int i = 0; i < tiles * 32; i++) {
            // A one-pixel transparent frame around each tile shows where the tiles lie.
            const int row = (i % 32) / 4;
            const u8 v = (u8)(TestSmsPixel(id, f) * 0x11);
            pixels[(size_t)f * tiles * 32 + i] = (row == 0) ? 0 : v;
        }
    const std::vector<u8> packed = CartLZ77(pixels.data(), (u32)pixels.size());
    CartPutBytes(image, at, packed.data(), (u32)packed.size());
    CartPut16(image, kRomUnitIconWaitTable + 8 * id, (u16)kind);
    CartPut32(image, kRomUnitIconWaitTable + 8 * id + 4, at);
    return (at + (u32)packed.size() + 3) & ~3u;
}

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
    // Faction palettes 12-15, palette 11 and its link-arena variant, sepia: a ramp each,
    // tinted by palette (blue, red, green, grey, purple, purple, sepia).
    static const u16 kTint[7] = {0x7C00, 0x001F, 0x03E0, 0x4210, 0x7C1F, 0x5C17, 0x0D3A};
    for (int p = 0; p < 7; p++)
        for (int c = 0; c < 16; c++) {
            const u16 t = kTint[p];
            const int k = c * 2;
            const u16 r = (u16)(((t & 31) * k / 31) & 31), g = (u16)((((t >> 5) & 31) * k / 31) & 31),
                      b = (u16)((((t >> 10) & 31) * k / 31) & 31);
            CartPut16(image, kRomUnitSpritePalettes + (u32)p * 32 + (u32)c * 2, (u16)(r | g << 5 | b << 10 | (c == 15 ? 0x7FFF : 0)));
        }
}

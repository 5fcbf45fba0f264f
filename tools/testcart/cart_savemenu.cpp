// The test cartridge's save-menu graphics: small distinct tiles, so each state of the menu
// shows as its own picture.
#include <vector>
#include "tools/testcart/cart_savemenu.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr int kSheetRowTiles = 32, kSheetRows = 10;

struct Sheet {
    std::vector<u8> bytes = std::vector<u8>(kSheetRowTiles * kSheetRows * 32, 0);
    void Pixel(int tile, int x, int y, int colour) {
        // Pixel (x, y) of a block whose top-left tile is `tile`.
        int t = tile + (y / 8) * kSheetRowTiles + x / 8;
        u8& b = bytes[(size_t)t * 32 + (y % 8) * 4 + (x % 8) / 2];
        b = (u8)(x & 1 ? (b & 0x0F) | colour << 4 : (b & 0xF0) | colour);
    }
    // A w x h pixel block: border colour 2, inside colour 1.
    void Box(int tile, int w, int h) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) Pixel(tile, x, y, x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 2 : 1);
    }
};

}  // namespace

void WriteTestCartSaveMenu(u8* image) {
    Sheet s;
    s.Box(0, 32, 16);
    s.Box(4, 32, 16);
    // Labels: i + 1 short bars of colour 3.
    for (int i = 0; i < 13; i++) {
        int tile = i < 6 ? 8 + 4 * i : 64 + 4 * (i - 6);
        for (int bar = 0; bar <= i; bar++)
            for (int y = 4; y < 12; y++) s.Pixel(tile, 2 + 2 * bar, y, 3);
    }
    s.Box(128, 64, 32);
    s.Box(136, 64, 32);
    // Digit d: d + 1 pixel rows of colour 3 from the top.
    for (int d = 0; d < 10; d++)
        for (int y = 0; y <= d && y < 8; y++)
            for (int x = 1; x < 7; x++) s.Pixel(256 + d, x, y, 3);
    for (int y : {2, 5}) s.Pixel(266, 3, y, 3), s.Pixel(266, 4, y, 3);
    for (int y = 2; y < 14; y++)
        for (int x = 2; x < 14; x++) s.Pixel(268, x, y, (x + y) % 3 ? 4 : 5);
    for (int y = 3; y < 5; y++)
        for (int x = 3; x < 5; x++) s.Pixel(270, x, y, 6), s.Pixel(271, x, y, 7);
    for (int y = 4; y < 12; y++)
        for (int x = 0; x < 4 + y / 2; x++) s.Pixel(272, x, y, 8);

    std::vector<u8> packed = CartLZ77(s.bytes.data(), (u32)s.bytes.size());
    if (packed.size() <= kTestCartPalSaveScreenSprits - kTestCartImgSaveScreenSprits)
        CartPutBytes(image, kTestCartImgSaveScreenSprits, packed.data(), (u32)packed.size());

    // Bank b: colours 1-8 in a tint of their own.
    for (int bank = 0; bank < 8; bank++)
        for (int c = 1; c < 16; c++) {
            u16 r = (u16)((c * 2 + bank * 3) & 31), g = (u16)((c * 3 + bank * 5) & 31), b = (u16)((31 - c + bank) & 31);
            CartPut16(image, kTestCartPalSaveScreenSprits + (u32)(bank * 32 + c * 2), (u16)(r | g << 5 | b << 10));
        }
    for (int p = 0; p < 4; p++)
        for (int c = 0; c < 16; c++)
            CartPut16(image, kTestCartPalSaveSlotHardBlend + (u32)(32 * p + 2 * c), (u16)(kTestCartSaveSlotBlendColours[p] + c));
    for (int i = 0; i < 16; i++) {
        const u16 level = (u16)(i < 8 ? 8 + 3 * i : 8 + 3 * (15 - i));
        CartPut16(image, kTestCartPalSaveMenuHighlightCycle + (u32)(2 * i), (u16)(31 | level << 5 | (level / 2) << 10));
    }
}

// The unit and item screens' graphics that the game names only by symbol (the campaign's
// assets.txt gives their places, in 0x08ED9000-0x08EDFFFF, behind chapter 8's map and record):
// the gold box of the shops and the arena.
#include <algorithm>
#include <iterator>
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kImgShopGoldBox = 0x08ED9000;      // LZ77: three rows of 32 object tiles
constexpr u32 kSpriteShopGoldBox = 0x08ED9800;   // its sprite template
constexpr int kBoxWidth = 64, kBoxHeight = 24;

// The box in the window frame's colours: outline 1, white 2, light 3, the window's colour 4.
u8 BoxPixel(int x, int y) {
    const int d = std::min({x, kBoxWidth - 1 - x, y, kBoxHeight - 1 - y});
    return (u8)(d < 3 ? d + 1 : 4);
}

}  // namespace

void WriteTestCartScreens(u8* image) {
    // Object tiles are laid out 32 to a row: the box fills the first 8 columns of three rows.
    std::vector<u8> sheet(3 * 32 * 32, 0);
    for (int ty = 0; ty < kBoxHeight / 8; ty++)
        for (int tx = 0; tx < kBoxWidth / 8; tx++)
            for (int row = 0; row < 8; row++)
                for (int i = 0; i < 4; i++) {
                    const int x = 8 * tx + 2 * i, y = 8 * ty + row;
                    sheet[(ty * 32 + tx) * 32 + row * 4 + i] = (u8)(BoxPixel(x, y) | BoxPixel(x + 1, y) << 4);
                }
    const std::vector<u8> packed = CartLZ77(sheet.data(), (u32)sheet.size());
    CartPutBytes(image, kImgShopGoldBox, packed.data(), (u32)packed.size());
    // Two 32 x 16 sprites over two 32 x 8 ones, behind background 0's gold figures (priority 1).
    const u16 sprite[] = {4,      0x4000,      0x8000, 0x0400,      0x4000,      0x8000 | 32, 0x0400 | 4,
                          0x4000 | 16, 0x4000, 0x0400 | 64, 0x4000 | 16, 0x4000 | 32, 0x0400 | 68};
    for (size_t k = 0; k < std::size(sprite); k++) CartPut16(image, kSpriteShopGoldBox + 2 * (u32)k, sprite[k]);
}

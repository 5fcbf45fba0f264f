// The test cartridge's two conversation backgrounds (image, tile map, palette).
#include "tools/testcart/cart_evcmda.h"
#include <vector>
#include "tools/testcart/testcart.h"

void WriteTestCartEvcmda(u8* image) {
    for (int row = 0; row < kTestCartConvoBgCount; row++) {
        std::vector<u8> tiles(4 * 32);
        for (int t = 0; t < 4; t++)
            for (int b = 0; b < 32; b++) {
                u8 c = (u8)(1 + t + 4 * row);
                tiles[t * 32 + b] = (u8)(c | c << 4);
            }
        std::vector<u8> lz = CartLZ77(tiles.data(), (u32)tiles.size());
        CartPutBytes(image, kTestCartConvoBgImage[row], lz.data(), (u32)lz.size());
        // The tile map: width - 1, height - 1, then the rows from the bottom one up.
        std::vector<u8> map = {(u8)(kTestCartConvoBgWidth - 1), (u8)(kTestCartConvoBgHeight - 1)};
        for (int y = kTestCartConvoBgHeight - 1; y >= 0; y--)
            for (int x = 0; x < kTestCartConvoBgWidth; x++) {
                u16 e = TestCartConvoBgEntry(x, y);
                map.push_back((u8)e);
                map.push_back((u8)(e >> 8));
            }
        CartPutBytes(image, kTestCartConvoBgTilemap[row], map.data(), (u32)map.size());
        std::vector<u8> pal(256);
        for (int bank = 0; bank < 8; bank++)
            for (int k = 0; k < 16; k++) {
                u16 c = TestCartConvoBgColour(row, bank, k);
                pal[(bank * 16 + k) * 2] = (u8)c;
                pal[(bank * 16 + k) * 2 + 1] = (u8)(c >> 8);
            }
        CartPutBytes(image, kTestCartConvoBgPalette[row], pal.data(), (u32)pal.size());
    }
}

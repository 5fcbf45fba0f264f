// The test cartridge's two conversation backgrounds (image, tile map, palette).
#include "tools/testcart/cart_evcmda.h"
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "tools/testcart/testcart.h"

// Pixel (x, y) of background tile t.
static u8 BackgroundPixel(int t, int x, int y) {
    // The shapes use integers only. The cloud doubles its coordinates to centre on (3.5, 4.5):
    // pixel (3, 4) gives 4 + 9 = 13, inside, and (0, 0) gives 196 + 729 = 925, sky. The ridge
    // starts at rows 5, 5, 4, 3, 3, 3, 5, 5 from left to right. The stones' upright joint is at x
    // 0 in the upper course and x 4 in the lower.
    switch (t) {
        case 0: return 1;                                                     // sky
        case 1: return 2;                                                     // the lighter sky low down
        case 2: return (2 * x - 7) * (2 * x - 7) * 4 + (2 * y - 9) * (2 * y - 9) * 9 < 300 ? 3 : 1;   // a cloud
        case 3: return y >= 4 + (x / 2 % 3 == 0 ? 1 : 0) - (x / 3 % 2) ? 4 : 2;  // the hills' ridge
        case 4: return 4;                                                     // hills
        case 5: return (x * 5 + y * 3) % 7 == 0 ? 6 : 5;                      // fields
        case 6: return y % 4 == 3 || (x + y / 4 % 2 * 4) % 8 == 0 ? 8 : 7;     // the keep's stones
        default: return y < 3 && x / 2 % 2 == 1 ? 2 : y == 3 || (y == 7) ? 8 : 7;   // battlements
    }
}

void WriteTestCartEvcmda(u8* image) {
    // Every background gets the same tiles and the same map; only the palette depends on `row`.
    for (int row = 0; row < kTestCartConvoBgCount; row++) {
        std::vector<u8> tiles(kTestCartConvoBgTiles * 32);
        // Two pixels share a byte, the left one in the low half: colours 1 and 3 give 0x31. A
        // colour above 15 would spill into its neighbour.
        for (int t = 0; t < kTestCartConvoBgTiles; t++)
            for (int y = 0; y < 8; y++)
                for (int i = 0; i < 4; i++)
                    tiles[t * 32 + y * 4 + i] = (u8)(BackgroundPixel(t, 2 * i, y) | BackgroundPixel(t, 2 * i + 1, y) << 4);
        std::vector<u8> lz = CartLZ77(tiles.data(), (u32)tiles.size());
        // The gap between the first two images stands as the room for each of them, so the images
        // must lie at least that far apart.
        if (lz.size() > kTestCartConvoBgImage[1] - kTestCartConvoBgImage[0]) {
            fprintf(stderr, "mkcart: a conversation background's image takes %zu bytes, more than its room\n", lz.size());
            exit(1);
        }
        CartPutBytes(image, kTestCartConvoBgImage[row], lz.data(), (u32)lz.size());
        // The tile map: width - 1, height - 1, then the rows from the bottom one up.
        std::vector<u8> map = {(u8)(kTestCartConvoBgWidth - 1), (u8)(kTestCartConvoBgHeight - 1)};
        // The bottom row comes first, so entry (0, 0) lies at the start of the last row stored.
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
                // Eight banks of 16 colours fill the 256 bytes, low byte first: bank 1, colour 2
                // lands at byte 36.
                u16 c = TestCartConvoBgColour(row, bank, k);
                pal[(bank * 16 + k) * 2] = (u8)c;
                pal[(bank * 16 + k) * 2 + 1] = (u8)(c >> 8);
            }
        CartPutBytes(image, kTestCartConvoBgPalette[row], pal.data(), (u32)pal.size());
    }
}

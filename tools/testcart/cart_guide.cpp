// The test cartridge's guide sprite sheet (0x08FD8000-0x08FD8FFF): the banner, the two key
// prompts and the two arrows, each piece its own colour so a frame shows which one is drawn.
// Two rows of 32 tiles, as the guide puts it into sprite VRAM.
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

// Which colour a tile of the sheet is drawn in (0: clear): banner 1-2, Select prompt 3, B
// prompt 4, up arrow 5, down arrow 6.
int TileColour(int row, int col) {
    if (col < 8) return col < 4 ? 1 : 2;   // the banner's two 32 x 16 halves
    if (row != 0) return 0;
    if (col < 12) return 3;
    if (col < 16) return 4;
    if (col == 16) return 5;
    if (col == 17) return 6;
    return 0;
}

}  // namespace

void WriteTestCartGuide(u8* image) {
    std::vector<u8> tiles;
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 32; col++) {
            const int c = TileColour(row, col);
            // An outlined tile: colour c on its edge, c + 8 inside (an arrow: a triangle).
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x += 2) {
                    auto at = [&](int px) {
                        if (!c) return 0;
                        if (c >= 5) {
                            const int h = c == 5 ? y : 7 - y;
                            return px >= 3 - h / 2 && px <= 4 + h / 2 ? c : 0;
                        }
                        return y == 0 || y == 7 || px == 0 || px == 7 ? c : c + 8;
                    };
                    tiles.push_back((u8)(at(x) | at(x + 1) << 4));
                }
        }
    const std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    if (packed.size() > kTestCartGuidePal - kTestCartGuideImg) {
        fprintf(stderr, "mkcart: guide: %zu bytes of sheet do not fit\n", packed.size());
        exit(1);
    }
    CartPutBytes(image, kTestCartGuideImg, packed.data(), (u32)packed.size());
    for (int k = 1; k < 16; k++) {
        const int v = 31 - (k & 7) * 3;
        const u16 colour = (u16)(k & 1 ? v : k & 2 ? v << 5 : v << 10) | (u16)(k >= 8 ? 0x2108 : 0);
        CartPut16(image, kTestCartGuidePal + 2 * k, colour);
    }
}

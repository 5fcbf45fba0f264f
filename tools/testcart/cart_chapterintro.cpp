// The test cartridge's chapter-title, chapter-intro and game-over graphics.
#include "tools/testcart/cart_chapterintro.h"
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u16 Rgb(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }

void PutLZ77(u8* image, u32 address, const std::vector<u8>& data) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

void PutPalette(u8* image, u32 address, const std::vector<u16>& colours) {
    for (size_t i = 0; i < colours.size(); i++) CartPut16(image, address + 2 * (u32)i, colours[i]);
}

// A 4-bit tile sheet `cols` tiles wide; pixel(x, y) gives each pixel's colour.
template <typename F> std::vector<u8> Sheet4(int cols, int rows, F pixel) {
    std::vector<u8> bytes((size_t)cols * rows * 32, 0);
    for (int ty = 0; ty < rows; ty++)
        for (int tx = 0; tx < cols; tx++)
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) {
                    int c = pixel(tx * 8 + x, ty * 8 + y) & 15;
                    u8& b = bytes[(size_t)(ty * cols + tx) * 32 + y * 4 + x / 2];
                    b = (u8)(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
                }
    return bytes;
}

// A tile map block: width - 1, height - 1, then the entries.
template <typename F> void PutTsa(u8* image, u32 address, int width, int height, F entry) {
    image[address - kTestCartBase] = (u8)(width - 1);
    image[address - kTestCartBase + 1] = (u8)(height - 1);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) CartPut16(image, address + 2 + 2 * (u32)(y * width + x), entry(x, y));
}

int Ring(int x, int y, int cx, int cy) {
    int dx = x - cx, dy = y - cy;
    int d2 = dx * dx + dy * dy;
    int r = 0;
    while ((r + 1) * (r + 1) <= d2) r++;
    return r;
}

void WriteIntro(u8* image) {
    // Lens flare: tile t is all colour 1 + 3t (8-bit), laid in rings around (9, 9).
    std::vector<u8> flare(16 * 64);
    for (int t = 0; t < 16; t++)
        for (int i = 0; i < 64; i++) flare[t * 64 + i] = (u8)(1 + 3 * t);
    PutLZ77(image, kTestCartLensFlareImg, flare);
    std::vector<u16> flarePal(48);
    for (int i = 0; i < 48; i++) flarePal[i] = i == 0 ? 0 : Rgb(31, 31 - i * 31 / 48, 16 - i / 3);
    PutPalette(image, kTestCartLensFlarePal, flarePal);
    PutTsa(image, kTestCartLensFlareTsa, 32, 32, [](int x, int y) {
        int r = Ring(x, y, 9, 9) / 2;
        return (u16)(r > 15 ? 15 : r);
    });

    // The sprite sheet: banner halves (a frame in colour 2 on 1), lights (discs in 3-5).
    std::vector<u8> sprites = Sheet4(32, 4, [](int x, int y) {
        int col = x / 8;
        if (col < 16) {
            int lx = x % 64;
            bool edge = y < 2 || y > 29 || lx < 2;
            return edge ? 2 : (y / 4) % 2 ? 1 : 0;
        }
        if (col < 24) {
            int r = Ring(x % 32, y, 16, 16);
            return r < 4 ? 5 : r < 9 ? 4 : r < 14 ? 3 : 0;
        }
        if (col < 26 && y < 16) {
            int r = Ring(x - 192, y, 8, 8);
            return r < 3 ? 5 : r < 7 ? 4 : 0;
        }
        return 0;
    });
    PutLZ77(image, kTestCartIntroSpritesImg, sprites);
    PutPalette(image, kTestCartIntroSpritesPal,
               {0, Rgb(4, 6, 14), Rgb(28, 24, 8), Rgb(20, 20, 31), Rgb(28, 28, 31), Rgb(31, 31, 31)});

    // Fog: 16 tiles, each one shade (1-4, four tiles a shade), mapped in broad diagonal bands.
    std::vector<u8> fog = Sheet4(16, 1, [](int x, int) { return x / 32 + 1; });
    PutLZ77(image, kTestCartIntroFogImg, fog);
    PutPalette(image, kTestCartIntroFogPal, {0, Rgb(10, 10, 12), Rgb(14, 14, 16), Rgb(18, 18, 20), Rgb(22, 22, 24)});
    PutTsa(image, kTestCartIntroFogTsa, 32, 32, [](int x, int y) { return (u16)(((x + y) / 4 % 4) * 4); });

    // The scrolling background: 640 tiles in 20 rows, a shade a row, with a dot in every tile.
    std::vector<u8> bg = Sheet4(32, 20, [](int x, int y) { return x % 8 == 3 && y % 8 == 3 ? 3 : (y / 8) % 2 + 1; });
    PutLZ77(image, kTestCartCommBgImg, bg);
    PutPalette(image, kTestCartCommBgPal,
               {0, Rgb(2, 4, 10), Rgb(4, 6, 14), Rgb(6, 8, 18), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, Rgb(10, 4, 2), Rgb(14, 6, 4), Rgb(18, 8, 6)});
}

void WriteTitles(u8* image) {
    // Title palettes: palette p has colour 1 = a shade of p, colour 2 white, colour 3 dark.
    std::vector<u16> pals(24 * 16, 0);
    for (int p = 0; p < 24; p++) {
        pals[p * 16 + 1] = Rgb(8 + p, 31 - p, 4 + p);
        pals[p * 16 + 2] = Rgb(31, 31, 31);
        pals[p * 16 + 3] = Rgb(2, 2, 6);
    }
    PutPalette(image, kTestCartTitleOutlinePal, pals);
    PutLZ77(image, kTestCartTitleBgImg, Sheet4(32, 4, [](int x, int y) { return (x + y) % 8 < 2 ? 3 : 1; }));
    for (int r = 0; r < kTestCartTitleRows; r++) {
        // A 32 x 2-tile strip: letter-like blocks in colour 2, a stripe of colour 1 at row r.
        // Its first tile is blank: the intro fills a whole layer with it.
        std::vector<u8> strip = Sheet4(64, 1, [r](int x, int y) {
            if (x < 8) return 0;
            if (y == r + 1) return 1;
            return (x / 4 + r) % 3 == 0 && y > 1 && y < 7 ? 2 : 0;
        });
        PutLZ77(image, kTestCartTitleImg0 + (u32)r * kTestCartTitleImgStride, strip);
    }
}

void WriteGameOver(u8* image) {
    // The text (palette 0, red shades 1-2) and the fog: a 32 x 8-tile sheet whose left and
    // right halves are the fog's upper and lower parts (palette 4, greys 3-4).
    PutLZ77(image, kTestCartGameOverTextImg,
            Sheet4(32, 2, [](int x, int y) { return (x / 3) % 4 != 0 && y % 8 > 0 && y % 8 < 7 ? 1 + (x / 16) % 2 : 0; }));
    PutPalette(image, kTestCartGameOverPal1, {0, 0, 0, Rgb(10, 10, 14), Rgb(14, 14, 18)});
    PutPalette(image, kTestCartGameOverPal2, {0, Rgb(31, 6, 6), Rgb(22, 2, 2)});
    PutTsa(image, kTestCartGameOverTsa, 16, 2, [](int x, int y) { return (u16)(y * 32 + x); });
    PutLZ77(image, kTestCartGameOverFogImg,
            Sheet4(32, 8, [](int x, int y) { return 3 + ((x * 3 + y * 5) / 11) % 2; }));
}

void WritePicture(u8* image) {
    for (u32 n = 0; n < 10; n++) {
        u32 part = kTestCartCgParts + n * kTestCartCgPartStride;
        CartPut32(image, kTestCartCgTiles + 4 * n, part);
        PutLZ77(image, part, Sheet4(8, 8, [n](int, int) { return (int)n + 1; }));
    }
    PutTsa(image, kTestCartCgTsa, 32, 20, [](int x, int y) { return (u16)(y * 32 + x); });
    std::vector<u16> pals(16 * 16);
    for (int i = 0; i < 16 * 16; i++) pals[i] = Rgb(i % 16 * 2, 31 - i % 16, i / 16 * 2);
    PutPalette(image, kTestCartCgPal, pals);
    // The name box: columns 8-15 of a 32-tile-wide sheet of two rows, a frame around a fill.
    const std::vector<u8> sheet = Sheet4(32, 2, [](int x, int y) {
        if (x < 64 || x >= 128) return 0;
        return x == 64 || x == 127 || y == 0 || y == 15 ? 2 : 1;
    });
    PutLZ77(image, kTestCartCgNameBoxImg, std::vector<u8>(sheet.begin() + 8 * 32, sheet.begin() + 48 * 32));
    PutPalette(image, kTestCartCgNameBoxPal, {0, Rgb(4, 6, 16), Rgb(28, 28, 31)});
}

}  // namespace

void WriteTestCartChapterIntro(u8* image) {
    WriteIntro(image);
    WriteTitles(image);
    WriteGameOver(image);
    WritePicture(image);
}

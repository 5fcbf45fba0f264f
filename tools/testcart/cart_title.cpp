// The title screen's art at its cartridge places: small LZ77 images and maps in distinct
// patterns and palettes in distinct colours, so a frame shows which layer and which step is
// drawn. Each piece must fit before the next one's address.
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "game/ui/title.h"
#include "tools/testcart/testcart.h"

namespace {

// The next asset's address: the room each one has.
u32 RoomOf(u32 address) {
    static const u32 kOrder[] = {
        kGfxTitleMainBackground1, kGfxTitleMainBackground2, kTsaTitleMainBackground, kPalTitleMainBackground,
        kGfxTitleDragonForeground, kTsaTitleDragonForeground, kPalTitleDragonForeground, kGfxMorvandellLogo,
        kGfxSubtitlePressStart, kPalPressStart, kPalTitlePressStartGlow, kGfxTitleGreenDragon, kTsaTitleGreenDragon,
        kPalTitleGreenDragon, kGfxTitleFlashExpand, kTsaTitleFlashExpand, kPalTitleFlashExpand,
        kGfxTitleRotatingBlueLights, kTsaTitleRotatingBlueLights, kPalTitleRotatingBlueLights, kGfxTitleZoomLogo,
        kTsaTitleZoomLogo, kPalTitleZoomLogo, kGfxTitleDemonKing, kTsaTitleDemonKing, kPalTitleDemonKing,
        kGfxTitleLargeGlowingOrb, kPalTitleLargeGlowingOrb, kGfxTitleSmallLightBubbles, kPalTitleSmallLightBubbles,
        kTitleArtEnd,
    };
    for (size_t i = 0; i + 1 < sizeof kOrder / sizeof kOrder[0]; i++)
        if (kOrder[i] == address) return kOrder[i + 1] - address;
    return 0;
}

void Put(u8* image, u32 address, const std::vector<u8>& bytes) {
    if (bytes.size() > RoomOf(address)) {
        fprintf(stderr, "mkcart: the title's asset at 0x%08X takes %zu bytes, more than its %u\n", address,
                bytes.size(), RoomOf(address));
        exit(1);
    }
    CartPutBytes(image, address, bytes.data(), (u32)bytes.size());
}
void PutPacked(u8* image, u32 address, const std::vector<u8>& raw) {
    Put(image, address, CartLZ77(raw.data(), (u32)raw.size()));
}

// `count` 4-bit tiles, pixel colour colourAt(tile, x, y).
template <typename F>
std::vector<u8> Tiles4(int count, F colourAt) {
    std::vector<u8> out;
    for (int t = 0; t < count; t++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x += 2) out.push_back((u8)((colourAt(t, x, y) & 15) | (colourAt(t, x + 1, y) & 15) << 4));
    return out;
}
// `count` 8-bit tiles of the affine layers.
template <typename F>
std::vector<u8> Tiles8(int count, F colourAt) {
    std::vector<u8> out;
    for (int t = 0; t < count; t++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) out.push_back((u8)colourAt(t, x, y));
    return out;
}
// A 32 x 20 map of tile words.
template <typename F>
std::vector<u8> Map(F tileAt) {
    std::vector<u8> out;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 32; x++) {
            u16 w = (u16)tileAt(x, y);
            out.push_back((u8)w);
            out.push_back((u8)(w >> 8));
        }
    return out;
}
// An affine map of one byte a tile.
template <typename F>
std::vector<u8> AffineMap(int side, F tileAt) {
    std::vector<u8> out;
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) out.push_back((u8)tileAt(x, y));
    return out;
}
// 16 colours from a base hue, growing brighter; colour 0 is left as given.
std::vector<u8> Palette(int banks, u16 (*colour)(int bank, int i)) {
    std::vector<u8> out;
    for (int b = 0; b < banks; b++)
        for (int i = 0; i < 16; i++) {
            u16 c = colour(b, i);
            out.push_back((u8)c);
            out.push_back((u8)(c >> 8));
        }
    return out;
}
constexpr u16 Rgb(int r, int g, int b) { return (u16)((r & 31) | (g & 31) << 5 | (b & 31) << 10); }

// A ring of colour c around the tile's centre, radius growing with the tile number.
int Ring(int t, int x, int y, int c) {
    int dx = 2 * x - 7, dy = 2 * y - 7, d = dx * dx + dy * dy;
    return d < 8 + 6 * (t % 8) ? c : 0;
}

void WriteSheet(u8* image, u32 address, int rows, int firstColour) {
    // A 32-tile-wide sprite sheet: each tile a letter-like bar pattern in colours by row.
    PutPacked(image, address, Tiles4(32 * rows, [&](int t, int x, int y) {
        const int row = t / 32;
        if (y == 7 || x == 7) return 0;
        return ((x + t) % 3 == 0 || y == (t % 5)) ? firstColour + row % 3 : 0;
    }));
}

}  // namespace

void WriteTestCartTitle(u8* image) {
    // The main background (BG1, bank 14): a checker of two tiles from each part.
    PutPacked(image, kGfxTitleMainBackground1,
              Tiles4(4, [](int t, int x, int y) { return 1 + t * 2 + ((x + y) & 1); }));
    PutPacked(image, kGfxTitleMainBackground2, Tiles4(2, [](int t, int x, int y) { return 9 + t * 2 + (x >> 2 == y >> 2); }));
    PutPacked(image, kTsaTitleMainBackground, Map([](int x, int y) {
                  int k = (x / 4 + y / 4) % 6;
                  return k < 4 ? k : 0x180 + k - 4;
              }));
    Put(image, kPalTitleMainBackground, Palette(1, [](int, int i) { return Rgb(2 + i, 4 + i, 10 + i); }));
    // The dragon in front (BG0, bank 15): tile 0 clear, the others a shape in the middle.
    PutPacked(image, kGfxTitleDragonForeground, Tiles4(4, [](int t, int x, int y) { return t ? Ring(t, x, y, 1 + t * 3) : 0; }));
    PutPacked(image, kTsaTitleDragonForeground, Map([](int x, int y) {
                  return (x >= 18 && x < 28 && y >= 2 && y < 14) ? 1 + (x + y) % 3 : 0;
              }));
    Put(image, kPalTitleDragonForeground, Palette(1, [](int, int i) { return Rgb(10 + i, 20 - i, 4); }));
    // The logo (tiles 0 and 0x80 on) and the banner, notice and press-start lines (0x180 on).
    WriteSheet(image, kGfxMorvandellLogo, 8, 1);
    WriteSheet(image, kGfxSubtitlePressStart, 5, 4);
    Put(image, kPalPressStart, Palette(4, [](int b, int i) { return Rgb(31 - 4 * b, 8 * b + i, i * 2); }));
    Put(image, kPalTitlePressStartGlow, Palette(1, [](int, int i) { return Rgb(31, 2 * i, 2 * i); }));
    // The intro: green dragon (bank 1), flash (bank 2), the lights (affine, bank 0).
    PutPacked(image, kGfxTitleGreenDragon, Tiles4(3, [](int t, int x, int y) { return Ring(t + 4, x, y, 2 + t); }));
    PutPacked(image, kTsaTitleGreenDragon, Map([](int x, int y) { return (x * y) % 3; }));
    Put(image, kPalTitleGreenDragon, Palette(1, [](int, int i) { return Rgb(i / 2, 10 + i, i / 2); }));
    PutPacked(image, kGfxTitleFlashExpand, Tiles4(2, [](int t, int x, int y) { return t ? 15 - (x + y) / 2 : 3; }));
    PutPacked(image, kTsaTitleFlashExpand, Map([](int x, int y) { return (x >= 10 && x < 22 && y >= 5 && y < 15) ? 1 : 0; }));
    Put(image, kPalTitleFlashExpand, Palette(1, [](int, int i) { return Rgb(20 + i / 2, 20 + i / 2, 31); }));
    PutPacked(image, kGfxTitleRotatingBlueLights, Tiles8(3, [](int t, int x, int y) { return t == 0 ? 0 : 1 + (x + y + t) % 14; }));
    PutPacked(image, kTsaTitleRotatingBlueLights, AffineMap(64, [](int x, int y) { return (x / 8 + y / 8) % 3; }));
    Put(image, kPalTitleRotatingBlueLights, Palette(1, [](int, int i) { return Rgb(i, i + 4, 31); }));
    // The zooming logo (affine, bank 0) and the demon king (bank 3).
    PutPacked(image, kGfxTitleZoomLogo, Tiles8(2, [](int t, int x, int y) { return t ? 1 + (x ^ y) % 15 : 0; }));
    PutPacked(image, kTsaTitleZoomLogo, AffineMap(32, [](int x, int y) { return (y >= 6 && y < 12 && x >= 2 && x < 28) ? 1 : 0; }));
    Put(image, kPalTitleZoomLogo, Palette(1, [](int, int i) { return Rgb(31, 24, i); }));
    PutPacked(image, kGfxTitleDemonKing, Tiles4(3, [](int t, int x, int y) { return Ring(t + 2, x, y, 5 + t * 4); }));
    PutPacked(image, kTsaTitleDemonKing, Map([](int x, int y) { return (x + 2 * y) % 3; }));
    Put(image, kPalTitleDemonKing, Palette(1, [](int, int i) { return Rgb(12 + i, 0, 8 + i); }));
    // The orbs (tile 0x220 on: rows 17-20 of the sprite sheet, banks 4-6) and the bubbles
    // (tile 0x2A0 on, bank 7).
    PutPacked(image, kGfxTitleLargeGlowingOrb, Tiles4(32 * 4, [](int t, int x, int y) {
                  int cx = (t % 4) * 8 + x - 15, cy = (t / 32) * 8 + y - 15;
                  return cx * cx + cy * cy < 200 ? 1 + (cx * cx + cy * cy) / 14 : 0;
              }));
    Put(image, kPalTitleLargeGlowingOrb, Palette(3, [](int b, int i) { return Rgb(b == 1 ? 31 : 8 + i, 8 + i, b == 2 ? 31 : 8 + i); }));
    PutPacked(image, kGfxTitleSmallLightBubbles, Tiles4(4, [](int t, int x, int y) { return Ring(t + 1, x, y, 15 - t); }));
    Put(image, kPalTitleSmallLightBubbles, Palette(1, [](int, int i) { return Rgb(20 + i / 2, 31, 20 + i / 2); }));
}

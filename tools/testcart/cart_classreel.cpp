// The test cartridge's class-reel art: the name intro's filigree, name plate and weapon icons,
// the panel's backgrounds and class-name letters, and five large letters ("A", "K", "n", ".",
// "X"), each a distinct pattern so a frame shows which image was drawn.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

void Put(u8* image, u32 address, const std::vector<u8>& data, u32 end, bool packed = true) {
    std::vector<u8> bytes = packed ? CartLZ77(data.data(), (u32)data.size()) : data;
    if (address + bytes.size() > end) {
        fprintf(stderr, "mkcart: class reel: %zu bytes at 0x%08X run past 0x%08X\n", bytes.size(), address, end);
        exit(1);
    }
    CartPutBytes(image, address, bytes.data(), (u32)bytes.size());
}

// Count tiles: tile n solid colour n (tile 0 clear).
std::vector<u8> Solid(int count) {
    std::vector<u8> tiles((size_t)count * 32);
    for (int n = 0; n < count; n++) memset(&tiles[(size_t)n * 32], (n & 15) | (n & 15) << 4, 32);
    return tiles;
}

// A tilemap block (width - 1, height - 1, then the rows from the bottom one up) whose entries
// come from `entry`.
std::vector<u8> Map(int width, int height, u16 (*entry)(int x, int y)) {
    std::vector<u8> out = {(u8)(width - 1), (u8)(height - 1)};
    for (int y = height - 1; y >= 0; y--)
        for (int x = 0; x < width; x++) {
            u16 e = entry(x, y);
            out.push_back((u8)e);
            out.push_back((u8)(e >> 8));
        }
    return out;
}

void Colours(u8* image, u32 address, int banks, int hueStep) {
    for (int b = 0; b < banks; b++)
        for (int k = 1; k < 16; k++) {
            int v = 31 - k * 2;
            int hue = (b * hueStep + k) % 3;
            u16 c = (u16)(hue == 0 ? v : hue == 1 ? v << 5 : v << 10);
            CartPut16(image, address + 32 * b + 2 * k, c);
        }
}

// A 16 x 32 letter (2 x 4 tiles, row by row): pattern p marks the pixels where it is set.
std::vector<u8> Letter(bool (*p)(int x, int y)) {
    std::vector<u8> tiles(8 * 32, 0);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 16; x++) {
            if (!p(x, y)) continue;
            int tile = (y / 8) * 2 + x / 8, px = x % 8, py = y % 8;
            u8& b = tiles[(size_t)tile * 32 + py * 4 + px / 2];
            b = (u8)(b | (px & 1 ? 0x10 : 0x01) * (1 + y / 4));
        }
    return tiles;
}

}  // namespace

void WriteTestCartClassReel(u8* image) {
    // Weapon icons: four rows of a 32-tile sheet, icon i (tiles 4i to 4i + 3 of each row) in
    // colour i + 1; their two banks.
    std::vector<u8> icons(4 * 32 * 32, 0);
    for (int row = 0; row < 4; row++)
        for (int t = 0; t < 32; t++) memset(&icons[(size_t)(row * 32 + t) * 32], (t / 4 + 1) * 0x11, 32);
    Put(image, 0x08A301B0, icons, 0x08A30780);
    Colours(image, 0x08A30780, 2, 1);
    // Panel box: tiles 1-3, a frame around the left half.
    Put(image, 0x08A30800, Solid(4), 0x08A30978);
    Put(image, 0x08A30978, Map(30, 20, [](int x, int y) -> u16 {
            return (u16)(x < 14 && y < 14 ? (x == 0 || y == 0 || x == 13 || y == 13 ? 1 : 2) : 0);
        }), 0x08A30E2C, false);
    // Info background: diagonal bands over palette banks 7 to 14.
    Put(image, 0x08A30E2C, Solid(8), 0x08A34000);
    Put(image, 0x08A35488, Map(30, 20, [](int x, int y) -> u16 { return (u16)(1 + (x + y) % 7); }),
        0x08A3593C, false);
    Colours(image, 0x08A3593C, 8, 2);
    // The large letters (cartridge places given by the campaign's assets.txt).
    Put(image, 0x08A34000, Letter([](int x, int y) { return y >= 26 && x >= 6 && x < 10; }), 0x08A34100);   // .
    Put(image, 0x08A34100, Letter([](int x, int y) { return x == 0 || x == 15 || y == 0 || y == 14; }), 0x08A34200);   // A
    Put(image, 0x08A34200, Letter([](int x, int y) { return x < 3 || x + y / 2 == 15 || x == y / 2; }), 0x08A34300);   // K
    Put(image, 0x08A34300, Letter([](int x, int y) { return x == y / 2 || x == 15 - y / 2; }), 0x08A34400);   // X
    Put(image, 0x08A34400, Letter([](int x, int y) { return y > 12 && (x < 3 || x > 12 || y < 15); }), 0x08A34500);   // n
    // Name plate: a band across rows 2 to 5.
    Put(image, 0x08A35A3C, Solid(3), 0x08A35FD0);
    Put(image, 0x08A35FD0, Map(30, 20, [](int x, int y) -> u16 { return (u16)(y >= 2 && y < 6 ? 1 + (x & 1) : 0); }),
        0x08A360C8);
    Colours(image, 0x08A360C8, 1, 0);
    // Filigree: a thin line under the name.
    Put(image, 0x08A360E8, Solid(2), 0x08A36284);
    Put(image, 0x08A36284, Map(30, 4, [](int, int y) -> u16 { return (u16)(y == 1 ? 1 : 0); }), 0x08A36338);
    // Class-name letters: tiles 0-255 of a sheet, a letter's 16 x 16 tiles in colour 1 + its
    // column, and the pips (tiles 316-319) at the end.
    std::vector<u8> sheet(320 * 32, 0);
    for (int t = 0; t < 256; t++) memset(&sheet[(size_t)t * 32], ((t % 32) / 2 % 15 + 1) * 0x11, 32);
    for (int t = 316; t < 320; t++)
        for (int r = 0; r < 8; r++) memset(&sheet[(size_t)t * 32 + r * 4], r < 2 * (320 - t) ? 0x33 : 0, 4);
    Put(image, 0x08A36338, sheet, 0x08A372C0);
    Colours(image, 0x08A372C0, 2, 1);
    // The letters' gradient: colour j from light to dark.
    for (int j = 1; j < 16; j++) CartPut16(image, 0x08A37300 + 2 * j, (u16)((31 - 2 * j) * 0x421));
}

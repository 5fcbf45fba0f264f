// The test cartridge's ending records.
#include "tools/testcart/cart_endings.h"
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u16 Rgb(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }

// A 4-bit tile from a routine of (x, y) in 0-7 giving its colour.
template <typename F>
std::vector<u8> Tile(F colour) {
    std::vector<u8> tile(32, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) tile[y * 4 + x / 2] |= (u8)((colour(x, y) & 15) << (x & 1 ? 4 : 0));
    return tile;
}

// A tile map of 30 x 20 entries (stored from the last row up) from a routine of (column, row).
template <typename F>
void PutScreenTsa(u8* image, u32 address, F entry) {
    image[address - kTestCartBase] = 29;
    image[address - kTestCartBase + 1] = 19;
    u32 at = address + 2;
    for (int row = 19; row >= 0; row--)
        for (int col = 0; col < 30; col++, at += 2) CartPut16(image, at, entry(col, row));
}

// A row of round bumps (integers only, so that every build draws the same picture): -a to a
// over each period p, from x shifted by `phase`.
int Bumps(int x, int p, int a, int phase) {
    const int u = 2 * ((x + phase) % p) - p;
    return a - 2 * a * u * u / (p * p);
}

// The picture: an evening sky in bands over two hills, the sun (or the moon) low above them.
int PictureColour(int x, int y) {
    const int farHill = 104 - Bumps(x, 144, 9, 20), nearHill = 122 - Bumps(x, 190, 12, 110);
    if (y >= 146) return 10;
    if (y >= nearHill) return 9;
    if (y >= farHill) return 8;
    const int dx = x - 172, dy = y - 86;
    if (dx * dx + dy * dy <= 22 * 22) return 7;
    return 1 + (y / 16 < 6 ? y / 16 : 5);
}

void WritePicture(u8* image) {
    std::vector<std::vector<u8>> tiles;
    std::map<std::vector<u8>, int> known;
    std::vector<u16> map(30 * 20);
    for (int row = 0; row < 20; row++)
        for (int col = 0; col < 30; col++) {
            std::vector<u8> tile = Tile([&](int x, int y) { return PictureColour(col * 8 + x, row * 8 + y); });
            auto it = known.find(tile);
            if (it == known.end()) {
                it = known.emplace(tile, (int)tiles.size()).first;
                tiles.push_back(tile);
            }
            map[row * 30 + col] = (u16)it->second;   // palette bank 0
        }
    if (tiles.size() > 64u * kTestCartPicturePartCount) {
        fprintf(stderr, "mkcart: the ending picture has %zu tiles\n", tiles.size());
        exit(1);
    }
    u32 parts[kTestCartPicturePartCount] = {};
    for (int n = 0; n * 64 < (int)tiles.size(); n++) {
        std::vector<u8> part;
        for (int t = n * 64; t < n * 64 + 64 && t < (int)tiles.size(); t++) part.insert(part.end(), tiles[t].begin(), tiles[t].end());
        parts[n] = kTestCartPictureParts + 0x800 * (u32)n;
        CartPutPacked(image, parts[n], part, 0x800);
    }
    PutScreenTsa(image, kTestCartPictureTsa, [&](int col, int row) { return map[row * 30 + col]; });
    const u16 day[11] = {0, Rgb(3, 3, 12), Rgb(6, 4, 15), Rgb(12, 5, 15), Rgb(20, 8, 13), Rgb(27, 12, 9),
                         Rgb(31, 18, 8), Rgb(31, 28, 12), Rgb(11, 8, 14), Rgb(5, 9, 6), Rgb(3, 5, 3)};
    const u16 night[11] = {0, Rgb(1, 1, 4), Rgb(1, 1, 5), Rgb(2, 2, 6), Rgb(2, 2, 7), Rgb(3, 3, 8),
                           Rgb(4, 4, 9), Rgb(26, 26, 28), Rgb(4, 3, 7), Rgb(2, 4, 3), Rgb(1, 2, 1)};
    for (int i = 0; i < 11; i++) {
        CartPut16(image, kTestCartPicturePalette + 2 * (u32)i, day[i]);
        CartPut16(image, kTestCartPicturePaletteNight + 2 * (u32)i, night[i]);
    }
    for (u32 record : {kTestCartEndingPicture, kTestCartEndingPictureRoute2}) {
        for (int n = 0; n < kTestCartPicturePartCount; n++) CartPut32(image, record + 4 * (u32)n, parts[n]);
        CartPut32(image, record + 40, kTestCartPictureTsa);
        CartPut32(image, record + 44, record == kTestCartEndingPicture ? kTestCartPicturePalette : kTestCartPicturePaletteNight);
    }
}

// The endings' cards. Frame tiles (from tile 0x260, palette 12): 0 empty, 1 the window's body,
// 2 its top edge, 3 its left edge, 4 its top-left corner (the others by flips), 5 the plate's
// body, 6 the plate's foot, 7 the screen's border line.
enum : u16 { kBody = 1, kTop = 2, kSide = 3, kCorner = 4, kPlate = 5, kPlateFoot = 6, kBorder = 7 };
constexpr u16 kFlipX = 0x400, kFlipY = 0x800;

// A box's entry at (col, row) for the box from (x0, y0) to (x1, y1), 0 outside.
u16 WindowEntry(int col, int row, int x0, int y0, int x1, int y1) {
    if (col < x0 || col > x1 || row < y0 || row > y1) return 0;
    const bool top = row == y0, bottom = row == y1, left = col == x0, right = col == x1;
    const u16 flips = (u16)((right ? kFlipX : 0) | (bottom ? kFlipY : 0));
    if ((top || bottom) && (left || right)) return kCorner | flips;
    if (top || bottom) return kTop | flips;
    if (left || right) return kSide | flips;
    return kBody;
}
u16 BorderEntry(int row) { return row == 0 ? kBorder : row == 19 ? (u16)(kBorder | kFlipY) : 0; }
u16 PlateEntry(int col, int row, int y0) {
    if (col > 16 || row < y0 || row > y0 + 5) return 0;
    return row == y0 + 5 ? kPlateFoot : kPlate;
}

void WriteEndingCards(u8* image) {
    const u16 colours[5] = {0, Rgb(3, 4, 11), Rgb(28, 22, 8), Rgb(13, 4, 4), Rgb(26, 20, 14)};
    for (int i = 0; i < 5; i++) CartPut16(image, kTestCartEndingFramePalette + 2 * (u32)i, colours[i]);
    std::vector<u8> tiles;
    auto add = [&](std::vector<u8> tile) { tiles.insert(tiles.end(), tile.begin(), tile.end()); };
    add(Tile([](int, int) { return 0; }));
    add(Tile([](int, int) { return 1; }));
    add(Tile([](int, int y) { return y < 2 ? 2 : 1; }));
    add(Tile([](int x, int) { return x < 2 ? 2 : 1; }));
    add(Tile([](int x, int y) { return x < 2 || y < 2 ? 2 : 1; }));
    add(Tile([](int, int) { return 3; }));
    add(Tile([](int, int y) { return y >= 5 ? (y == 5 ? 4 : 2) : 3; }));
    add(Tile([](int, int y) { return y == 1 || y == 2 ? 2 : y == 3 ? 4 : 0; }));
    CartPutPacked(image, kTestCartEndingFrameImage, tiles, 0x300);
    PutScreenTsa(image, kTestCartEndingBorders, [](int, int row) { return BorderEntry(row); });
    PutScreenTsa(image, kTestCartSoloEndingWindow, [](int col, int row) {
        const u16 box = WindowEntry(col, row, 1, 5, 28, 16);
        return box ? box : BorderEntry(row);
    });
    PutScreenTsa(image, kTestCartPairedEndingWindow, [](int col, int row) {
        const u16 box = WindowEntry(col, row, 1, 5, 28, 17);
        return box ? box : BorderEntry(row);
    });
    // The nameplates: 17 x 6 tiles at the top (and a second 9 rows lower for the pair).
    auto plates = [&](u32 address, int rows, bool paired) {
        image[address - kTestCartBase] = 16;
        image[address - kTestCartBase + 1] = (u8)(rows - 1);
        u32 at = address + 2;
        for (int row = rows - 1; row >= 0; row--)
            for (int col = 0; col < 17; col++, at += 2) {
                const u16 e = PlateEntry(col, row, 0);
                CartPut16(image, at, e ? e : paired ? PlateEntry(col, row, 9) : (u16)0);
            }
    };
    plates(kTestCartSoloEndingNameplate, 6, false);
    plates(kTestCartPairedEndingNameplates, 15, true);
}

}  // namespace

void WriteTestCartEndings(u8* image) {
    // The staff image: tile 0 the reel's ground (colour 15, as the reel's own fill of a row
    // without a page), tile 1 a mark in colour 1 on it.
    std::vector<u8> tiles = Tile([](int, int) { return 15; });
    std::vector<u8> mark = Tile([](int x, int y) { return y >= 2 && y < 6 && x < 7 ? 1 : 15; });
    tiles.insert(tiles.end(), mark.begin(), mark.end());
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartStaffImage, packed.data(), (u32)packed.size());
    // The page's tile map covers the whole page (32 rows) in its ground, the marks on 4 rows
    // of it (its last rows first, as a tile map is stored).
    image[kTestCartStaffTsa - kTestCartBase] = 29;
    image[kTestCartStaffTsa - kTestCartBase + 1] = 31;
    for (int i = 0; i < 30 * 32; i++) {
        const int row = 31 - i / 30;
        CartPut16(image, kTestCartStaffTsa + 2 + 2 * (u32)i, (u16)(row >= 4 && row < 8 && i % 3 == 0));
    }
    for (u32 page : {kTestCartStaffPage00, kTestCartStaffPage02}) {
        CartPut32(image, page, kTestCartStaffImage);
        CartPut32(image, page + 4, kTestCartStaffTsa);
    }
    // The pictures hold 120 frames.
    for (u32 record : {kTestCartEndingPicture, kTestCartEndingPictureRoute2}) CartPut32(image, record + 68, 120);
    WritePicture(image);
    // The staff reel's colours: 1 white, 15 (the ground) black.
    CartPut16(image, kTestCartStaffPalette + 2 * 1, 0x7FFF);
    CartPut16(image, kTestCartStaffPalette + 2 * 15, 0x0000);
    // The fin screen: colour 1 a deep blue, 15 white; its tiles and its frame.
    CartPut16(image, kTestCartFinPalette + 2 * 1, 0x5000);
    CartPut16(image, kTestCartFinPalette + 2 * 15, 0x7FFF);
    std::vector<u8> fin(96, 0);
    for (int i = 32; i < 64; i++) fin[i] = 0x11;
    for (int i = 64; i < 96; i++) fin[i] = 0xFF;
    std::vector<u8> finPacked = CartLZ77(fin.data(), (u32)fin.size());
    CartPutBytes(image, kTestCartFinImage, finPacked.data(), (u32)finPacked.size());
    constexpr int kFinW = 12, kFinH = 4, kFinX = 9, kFinY = 8;
    image[kTestCartFinTsa - kTestCartBase] = 29;
    image[kTestCartFinTsa - kTestCartBase + 1] = kFinY + kFinH - 1;
    u32 entry = kTestCartFinTsa + 2;   // a tile map's rows are stored from the last up
    for (int y = kFinY + kFinH - 1; y >= 0; y--)
        for (int x = 0; x < 30; x++, entry += 2) {
            const bool in = x >= kFinX && x < kFinX + kFinW && y >= kFinY;
            const bool edge = in && (x == kFinX || x == kFinX + kFinW - 1 || y == kFinY || y == kFinY + kFinH - 1);
            CartPut16(image, entry, (u16)(!in ? 0 : edge ? 2 : 1));
        }
    WriteEndingCards(image);
}

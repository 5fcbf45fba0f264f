// The test cartridge's world-map art and tables.
#include "tools/testcart/cart_worldmap.h"
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u16 Rgb(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }
constexpr int kColumns = 60, kRows = 40;

// Each tile shows its column (left half, colours 1-4 by column mod 4) and its row (right half,
// colours 5-8 by row mod 4), so a frame shows which part of the map is on screen.
void WriteBackground(u8* image) {
    std::vector<u8> tiles((size_t)kColumns * kRows * 32, 0);
    for (int row = 0; row < kRows; row++)
        for (int column = 0; column < kColumns; column++)
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) {
                    int c = x < 4 ? 1 + column % 4 : 5 + row % 4;
                    if (y == 7 || x == 7) c = 9;
                    u8& b = tiles[(size_t)(row * kColumns + column) * 32 + y * 4 + x / 2];
                    b = (u8)(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
                }
    CartPutBytes(image, kTestCartWmBg, tiles.data(), (u32)tiles.size());
    // The palette map: the map's quarters take palettes 9-12 (nibbles 0-3).
    std::vector<u8> map(1280, 0);
    for (int row = 0; row < kRows; row++)
        for (int column = 0; column < kColumns; column++) {
            int nibble = (column >= 30 ? 1 : 0) + (row >= 20 ? 2 : 0);
            u8& b = map[(size_t)row * 32 + column / 2];
            b = (u8)(column & 1 ? (b & 0x0F) | nibble << 4 : (b & 0xF0) | nibble);
        }
    std::vector<u8> packed = CartLZ77(map.data(), (u32)map.size());
    CartPutBytes(image, kTestCartWmPalMap, packed.data(), (u32)packed.size());
    for (int p = 0; p < 4; p++)
        for (int i = 0; i < 16; i++) {
            CartPut16(image, kTestCartWmPal + (u32)(p * 32 + i * 2),
                      i == 0 ? 0 : Rgb(4 + p * 6, 8 + i, 20 - p * 4 + (i & 1) * 4));
            CartPut16(image, kTestCartWmPalFadeTarget + (u32)(p * 32 + i * 2), i == 0 ? 0 : Rgb(2 + p, 3 + i / 4, 6));
        }
}

// Road tiles: tile 1 a dotted path, tile 2 a crossing; palette 14 brown.
void WriteRoadArt(u8* image) {
    for (int i = 0; i < 16; i++) CartPut16(image, kTestCartWmPathPal + (u32)i * 2, i ? Rgb(20, 12, 4) : 0);
    std::vector<u8> tiles(3 * 32, 0);
    for (int t = 1; t < 3; t++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                bool on = t == 1 ? (y >= 3 && y <= 4 && x % 3 != 2) : (x >= 3 && x <= 4) || (y >= 3 && y <= 4);
                if (!on) continue;
                u8& b = tiles[(size_t)t * 32 + y * 4 + x / 2];
                b = (u8)(x & 1 ? (b & 0x0F) | 1 << 4 : (b & 0xF0) | 1);
            }
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartWmPathImg, packed.data(), (u32)packed.size());
}

// A road's drawing data: one horizontal block from (x, y) of `width` tiles and a crossing at
// its end, ended by 0xFF.
void WriteRoad(u8* image, int road, int x, int y, int width) {
    u32 at = kTestCartWmRoads + (u32)road * 0x100;
    image[at - kTestCartBase] = (u8)x;
    image[at - kTestCartBase + 1] = (u8)y;
    image[at - kTestCartBase + 2] = (u8)width;
    image[at - kTestCartBase + 3] = 1;
    for (int i = 0; i < width; i++) CartPut16(image, at + 4 + (u32)i * 2, (u16)(i + 1 == width ? 2 : 1));
    image[at - kTestCartBase + 4 + width * 2] = 0xFF;
}

// The node icons: a sheet of 32 x 16 tiles (2-D layout), icon row r in the 4 x 4-tile block
// (r mod 8, r / 8), drawn as its box with a colour-1 border and a fill of colour 2 + r mod 8;
// the story marker (tiles 0x190) a colour-10 arrow. The sprite set's two animations: 0 the
// arrival flash, 1 the marker bobbing by 2 pixels.
void WriteNodeIcons(u8* image) {
    constexpr int kSheetColumns = 32, kSheetRows = 16;
    std::vector<u8> tiles((size_t)kSheetColumns * kSheetRows * 32, 0);
    auto plot = [&](int px, int py, int c) {
        int tile = (py / 8) * kSheetColumns + px / 8;
        u8& b = tiles[(size_t)tile * 32 + (py % 8) * 4 + (px % 8) / 2];
        b = (u8)(px & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
    };
    static constexpr u8 kSize[17][2] = {{32, 32}, {32, 32}, {32, 32}, {32, 32}, {32, 32}, {16, 16},
                                        {32, 32}, {32, 32}, {32, 32}, {16, 16}, {16, 16}, {16, 16},
                                        {32, 32}, {16, 32}, {32, 32}, {8, 8},   {16, 16}};
    for (int r = 0; r < 17; r++) {
        int x0 = (r % 8) * 32, y0 = (r / 8) * 32;
        for (int y = 0; y < kSize[r][1]; y++)
            for (int x = 0; x < kSize[r][0]; x++) {
                bool edge = x == 0 || y == 0 || x + 1 == kSize[r][0] || y + 1 == kSize[r][1];
                plot(x0 + x, y0 + y, edge ? 1 : 2 + r % 8);
            }
    }
    const int mx = (0x190 % kSheetColumns) * 8, my = (0x190 / kSheetColumns) * 8;
    for (int y = 0; y < 12; y++)
        for (int x = 8 - (12 - y) / 2; x < 8 + (12 - y) / 2; x++) plot(mx + x, my + y, 10);
    // The menus' hand over icon row 1's top-right quarter (no test node shows row 1).
    DrawTestCartWmMenuHand(tiles.data(), kSheetColumns);
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartWmNodeImg, packed.data(), (u32)packed.size());
    for (int i = 0; i < 16; i++)
        CartPut16(image, kTestCartWmNodePal + (u32)i * 2, i == 0 ? 0 : Rgb(31 - i, 8 + i, 4 + i));
    static constexpr u16 kSprites[] = {
        4, 8,                       // the frame table's and the animation table's offsets
        8, 16,                      // frames 0 and 1
        20, 32,                     // animations 0 and 1
        1, 0x00F0, 0x41F8, 0,       // frame 0: a 16 x 16 piece at (-8, -16)
        1, 0x00EE, 0x41F8, 0,       // frame 1: two pixels higher
        8, 0, 8, 1, 0, 1,           // animation 0: both frames, then the end
        16, 0, 16, 1, 0, 0xFFFF,    // animation 1: both frames, looping
    };
    for (size_t i = 0; i < sizeof kSprites / sizeof kSprites[0]; i++)
        CartPut16(image, kTestCartWmNodeSprites + (u32)i * 2, kSprites[i]);
}

// The minimap: tile 1 its border (colour 1), tile 2 its water (colour 2); its frame an 8 x 8
// layout of border round water; palette 7; the blink tables white to red and red to white.
void WriteMinimap(u8* image) {
    std::vector<u8> tiles(3 * 32, 0);
    for (int i = 0; i < 32; i++) {
        tiles[32 + i] = 0x11;
        tiles[64 + i] = 0x22;
    }
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartWmMinimapImg, packed.data(), (u32)packed.size());
    image[kTestCartWmMinimapTsa - kTestCartBase] = 7;
    image[kTestCartWmMinimapTsa - kTestCartBase + 1] = 7;
    for (int row = 0; row < 8; row++)
        for (int column = 0; column < 8; column++) {
            bool edge = row == 0 || row == 7 || column == 0 || column == 7;
            CartPut16(image, kTestCartWmMinimapTsa + 2 + (u32)(row * 8 + column) * 2, edge ? 1 : 2);
        }
    for (int i = 0; i < 16; i++) {
        CartPut16(image, kTestCartWmMinimapPal + (u32)i * 2, i == 1 ? Rgb(28, 24, 12) : i == 2 ? Rgb(4, 8, 20) : 0);
        CartPut16(image, kTestCartWmMinimapBlink9 + (u32)i * 2, Rgb(31, 31 - i * 2, 31 - i * 2));
        CartPut16(image, kTestCartWmMinimapBlink7 + (u32)i * 2, Rgb(31, i * 2, i * 2));
    }
}

// The encounter mark: a filled diamond of map-sprite colour 3 with a colour-1 border and a bar
// of colour 1 across its middle (2-D layout, 32 tiles a row).
void WriteEncounterMark(u8* image) {
    constexpr int kSheetColumns = 32;
    std::vector<u8> tiles((size_t)kSheetColumns * 2 * 32, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            int d = (x < 8 ? 7 - x : x - 8) + (y < 8 ? 7 - y : y - 8);
            if (d > 7) continue;
            int c = d == 7 || (y >= 7 && y <= 8 && x >= 4 && x <= 11) ? 1 : 3;
            int tile = (y / 8) * kSheetColumns + x / 8;
            u8& b = tiles[(size_t)tile * 32 + (y % 8) * 4 + (x % 8) / 2];
            b = (u8)(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
        }
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartWmEncounterImg, packed.data(), (u32)packed.size());
}

// The clash: two 32 x 32 bursts (colour 4 rays round a colour 2 core, the second larger).
void WriteClash(u8* image) {
    constexpr int kSheetColumns = 32;
    std::vector<u8> tiles((size_t)kSheetColumns * 4 * 32, 0);
    for (int burst = 0; burst < 2; burst++)
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                int dx = x - 16, dy = y - 16, r2 = dx * dx + dy * dy;
                int core = burst ? 64 : 25, ray = burst ? 225 : 144;
                int c = r2 <= core ? 2 : (r2 <= ray && (dx == 0 || dy == 0 || dx == dy || dx == -dy)) ? 4 : 0;
                if (!c) continue;
                int px = burst * 32 + x;
                int tile = (y / 8) * kSheetColumns + px / 8;
                u8& b = tiles[(size_t)tile * 32 + (y % 8) * 4 + (px % 8) / 2];
                b = (u8)(px & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
            }
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartWmClashImg, packed.data(), (u32)packed.size());
    static constexpr u16 kAnim[] = {
        4, 8,                       // the frame table's and the animation table's offsets
        8, 16,                      // frames 0 and 1
        20, 20,                     // animation 0 (and 1, the same)
        1, 0x0000, 0x8000, 0,       // frame 0: a 32 x 32 piece at (0, 0), the first burst
        1, 0x0000, 0x8000, 4,       // frame 1: the second burst (unused)
        12, 0, 0, 1,                // animation 0: the first burst, then the end
    };
    for (size_t i = 0; i < sizeof kAnim / sizeof kAnim[0]; i++)
        CartPut16(image, kTestCartWmClashAnim + (u32)i * 2, kAnim[i]);
}

}  // namespace

void WriteTestCartWorldMap(u8* image) {
    WriteEncounterMark(image);
    WriteClash(image);
    WriteBackground(image);
    WriteRoadArt(image);
    WriteNodeIcons(image);
    WriteMinimap(image);
    // Roads 0-5 of the test campaign's map (tools/testcart/campaign/worldmap.txt); road 6 runs
    // past the map's right edge, so its drawing is clipped.
    WriteRoad(image, 0, 11, 9, 8);
    WriteRoad(image, 1, 11, 10, 4);
    WriteRoad(image, 2, 11, 12, 4);
    WriteRoad(image, 3, 15, 19, 4);
    WriteRoad(image, 4, 19, 11, 2);
    WriteRoad(image, 5, 19, 23, 4);
    WriteRoad(image, 6, 56, 30, 8);
    WriteRoad(image, 7, 20, 6, 7);   // chapter 6's story step, nodes 9 to 8
    for (int i = 0; i < 16; i++) CartPut16(image, kTestCartWmCursorColours + (u32)i * 2, Rgb(31, i * 2, i * 2));
    // The event tables: every entry holds the word its relocation row expects (rows in
    // tools/testcart/test-relocs.txt; an entry without a row names no script).
    for (int e = 0; e < kTestCartWmEventEntries; e++) {
        CartPut32(image, kTestCartWmEventsBeginning + (u32)e * 4, kTestCartWmEventWords + (u32)e * 4);
        CartPut32(image, kTestCartWmEventsIntro + (u32)e * 4, kTestCartWmEventWords + 0x100 + (u32)e * 4);
    }
    // Chapter 6's event record: no traps, only the opening scene.
    constexpr int kOpeningSlot = 18;
    for (int slot = 0; slot < 20; slot++)
        CartPut32(image, kTestCartEventInfoT06 + (u32)slot * 4,
                  slot == kOpeningSlot ? kTestCartWmEventsT06Words + (u32)slot * 4 : 0);
    CartPut32(image, kTestCartChapterAssetTable + 4u * kTestAssetEventsT06, kTestCartEventInfoT06);
    constexpr int kSkirmishSets = 15;
    for (int slot = 0; slot < 20; slot++)
        CartPut32(image, kTestCartEventInfoT10 + (u32)slot * 4,
                  slot >= kSkirmishSets && slot < kSkirmishSets + 3 ? kTestCartWmEventsT10Words + (u32)slot * 4 : 0);
    CartPut32(image, kTestCartChapterAssetTable + 4u * kTestAssetEventsT10, kTestCartEventInfoT10);
}

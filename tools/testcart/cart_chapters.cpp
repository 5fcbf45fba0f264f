// The test campaign's chapter assets: the chapter asset table, three maps on one tileset of 11
// metatiles (tile graphics in two parts, palette, configuration), chapter 0's map changes
// and its event record with the trap lists. Maps, graphics and configuration are LZ77
// streams made by the small compressor below.
#include <cstring>
#include "tools/testcart/testcart.h"

// ---- LZ77 ----

std::vector<u8> CartLZ77(const u8* data, u32 length) {
    constexpr u32 kMinMatch = 3, kMaxMatch = 18, kMaxDisp = 4096, kMinDisp = 2;
    std::vector<u8> out = {0x10, (u8)length, (u8)(length >> 8), (u8)(length >> 16)};
    u32 at = 0;
    while (at < length) {
        size_t flagsAt = out.size();
        out.push_back(0);
        for (int bit = 7; bit >= 0 && at < length; bit--) {
            u32 bestLength = 0, bestDisp = 0;
            for (u32 disp = kMinDisp; disp <= kMaxDisp && disp <= at; disp++) {
                u32 n = 0;
                while (n < kMaxMatch && at + n < length && data[at + n] == data[at + n - disp]) n++;
                if (n > bestLength) bestLength = n, bestDisp = disp;
            }
            if (bestLength >= kMinMatch) {
                out[flagsAt] |= (u8)(1 << bit);
                out.push_back((u8)((bestLength - kMinMatch) << 4 | (bestDisp - 1) >> 8));
                out.push_back((u8)(bestDisp - 1));
                at += bestLength;
            } else {
                out.push_back(data[at++]);
            }
        }
    }
    while (out.size() % 4) out.push_back(0);
    return out;
}

// ---- The assets ----

// Chapter 0 ("T00"), 20 x 12: '~' water, '.' plain, 'F' forest, 'W' wall (two squares
// tall), 'D' door, 'C' chest, 'R' roof, 'V' the village's gate, 'T' fort.
static const char* const kMapT00[] = {
    "~~~~................",
    "~~..FF...........RR.",
    "~...FF...........VR.",
    "............W....D.C",
    "............W.......",
    "..........F.........",
    "...............T....",
    "......FF............",
    "......FF............",
    "....................",
    "....................",
    "~~~~..............~~",
};
// Chapter 8, 15 x 10 (the arena run): plain with the arena 'A' at (7, 4) and a fort.
static const char* const kMapT08[] = {
    "...............", "...............", "...............", "...............", ".......A.......",
    "...............", "...........T...", "...............", "...............", "...............",
};
// Chapter 1, 15 x 10: plain with a fort in the middle.
static const char* const kMapT01[] = {
    "...............", "...............", "...............", "...............", ".......T.......",
    "...............", "...............", "...............", "...............", "...............",
};

static int MetatileOf(char c) {
    const char* kinds = "?.FWDCRT~VA";   // metatile 0, the blank one, is never on a map
    return (int)(strchr(kinds, c) - kinds);
}

static std::vector<u8> MapBytes(const char* const* rows, int width, int height) {
    std::vector<u8> map = {(u8)width, (u8)height};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int value = MetatileOf(rows[y][x]) * 4;
            map.push_back((u8)value);
            map.push_back((u8)(value >> 8));
        }
    return map;
}

// The tileset configuration: four tile words per metatile, then one terrain byte each.
static std::vector<u8> TileConfigBytes() {
    std::vector<u8> config(0x2400, 0);
    for (int n = 0; n < kTestTileCount; n++) {
        for (int k = 0; k < 4; k++) {
            u16 word = (u16)(4 * n + k);
            if (n == kTestTileForest && k == 1) word |= 0x400;
            config[8 * n + 2 * k] = (u8)word;
            config[8 * n + 2 * k + 1] = (u8)(word >> 8);
        }
        config[0x2000 + n] = kTestTileTerrain[n];
    }
    return config;
}

// The metatiles' pictures, 16 x 16 each, in the colours of kTestMapPaletteLetters: grass
// (g G), leaves (t T), bark (b), water (w W), stone (s S), wood (d), gold (y), roof (r R),
// outline (k) and foam (o). The wall's bricks and the roof's shingles are patterns.
static const char* const kMetatilePictures[kTestTileCount][16] = {
    {},   // blank: MetatilePixel leaves it see-through
    {"gggggggggggggggg", "ggggggggggGggggg", "gggGgggggggggggg", "ggGgGggggggggggg", "gggggggggggggggg",
     "ggggggggggggGggg", "gggggggggggGgGgg", "gggggggggggggggg", "gGgggggggggggggg", "GgGggggggggggggg",
     "ggggggggGggggggg", "gggggggGgGgggggg", "gggggggggggggggg", "gggggggggggggGgg", "ggggggggggggGgGg",
     "gggggggggggggggg"},   // plain
    {"gggggkkkkkkggggg", "ggggkTTtttTkgggg", "gggkTtttttttkggg", "ggkTtttTtttttkgg", "ggkTtttttttTtkgg",
     "gkTTtTtttttttTkg", "gkTtttttTtttTTkg", "gkTTtttttttTTTkg", "gkTTTtTttTTTTTkg", "ggkTTTTTTTTTTkgg",
     "gggkkTTTTTTkkggg", "gggggkkbbkkggggg", "ggggggkbbkgggggg", "gggggGkbbkGggggg", "ggggGGkbbbkGGggg",
     "gggggggGGGgggggg"},   // forest (a tree)
    {},   // wall: MetatilePixel draws it
    {"ssssssssssssssss", "sSSSkkkkkkkkSSSs", "sSSkddddddddkSSs", "sSkddkddkddddkSs", "sSkddkddkddddkSs",
     "sSkddkddkddddkSs", "sSkddkddkddddkSs", "sSkddkddkddddkSs", "sSkddkddkdyyykSs", "sSkddkddkddydkSs",
     "sSkddkddkddddkSs", "sSkddkddkddddkSs", "sSkddkddkddddkSs", "sSkddkddkddddkSs", "sSkkkkkkkkkkkkSs",
     "ssssssssssssssss"},   // door
    {"gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg", "ggkkkkkkkkkkkkgg", "gkddddddddddddkg",
     "gkdRRRRRRRRRRdkg", "gkddddddddddddkg", "gkyyyyykkyyyyykg", "gkkkkkkyykkkkkkg", "gkddddkyykddddkg",
     "gkddddkkkkddddkg", "gkddddddddddddkg", "gkddddddddddddkg", "ggkkkkkkkkkkkkgg", "gGgggggggggggGgg",
     "gggggggggggggggg"},   // chest
    {},   // roof: MetatilePixel draws it
    {"gkkkgkkkkgkkkkgg", "gkSkgkSSkgkSSkgg", "gkSkkkSSkkkSSkgg", "gkSSSSSSSSSSSkgg", "gksSSSSSSSSSskgg",
     "gkSSSSkkkSSSSkgg", "gkSSSkdddkSSSkgg", "gksSkdddddkSskgg", "gkSSkdddddkSSkgg", "gkSSkdddddkSSkgg",
     "gksSkdddddkSskgg", "gkSSkdddddkSSkgg", "gkkkkkkkkkkkkkgg", "gGgggggggggggGgg", "gggggggggggggggg",
     "gggggggggggggggg"},   // fort
    {"wwwwwwwwwwwwwwww", "wwwWWwwwwwwwwwww", "wwWwwWwwwwwwwWww", "wwwwwwwwwwwwWwWw", "wwwwwwwwwwwwwwww",
     "wwwwwwwwWWwwwwww", "wwwwwwwWwwWwwwww", "wWwwwwwwwwwwwwww", "WwWwwwwwwwwwwwww", "wwwwwwwwwwwwwWWw",
     "wwwwwwwwwwwwWwwW", "wwwwWWwwwwwwwwww", "wwwWwwWwwwwwwwww", "wwwwwwwwwwwwwwww", "wwwwwwwwwwwWWwww",
     "wwwwwwwwwwWwwWww"},   // water
    {},   // village gate: MetatilePixel draws it
    {"gggggggkyyyygggg", "gggggggkyyyggggg", "gggggggkgggggggg", "gggkkkkkkkkkkggg", "ggkSSSSSSSSSSkgg",
     "gkSsSSsSSsSSsSkg", "gkSSSSSSSSSSSSkg", "gkSkkSSkkSSkkSkg", "gkkddkkddkkddkkg", "gkkddkkddkkddkkg",
     "gkSSSSSSSSSSSSkg", "gkSkkSSkkSSkkSkg", "gkkddkkddkkddkkg", "ggkkkkkkkkkkkkgg", "gGgggggggggggGgg",
     "gggggggggggggggg"},   // arena (a ring of arches under a flag)
};
static const char kTestMapPaletteLetters[] = ".gGTtbwWsSdyrRko";

static char MetatilePixel(int n, int x, int y) {
    if (n == kTestTileBlank) return '.';
    if (n == kTestTileWall) return y % 4 == 0 || (x + y / 4 % 2 * 4) % 8 == 7 ? 's' : 'S';   // courses of bricks
    if (n == kTestTileRoof) return y % 3 == 0 || (x + y / 3 % 2 * 2) % 4 == 3 ? 'R' : 'r';   // rows of shingles
    if (n == kTestTileVillageGate) {   // the roof's shingles over a wooden gate
        if (y < 7) return y % 3 == 0 || (x + y / 3 % 2 * 2) % 4 == 3 ? 'R' : 'r';
        if (x < 3 || x > 12) return 's';
        return x == 3 || x == 12 || y == 7 || x == 8 ? 'k' : 'd';
    }
    return kMetatilePictures[n][y][x];
}

// The metatiles' 44 tiles (tile 4n + k is corner k of metatile n; the forest's top-right
// tile is stored mirrored, as its tile word flips it), then the 4 tiles of the second part:
// a plain metatile.
static std::vector<u8> TileGraphics(int first, int count) {
    std::vector<u8> tiles;
    for (int t = first; t < first + count; t++) {
        const int n = t < 4 * kTestTileCount ? t / 4 : kTestTilePlain, k = t % 4;
        for (int row = 0; row < 8; row++)
            for (int i = 0; i < 4; i++) {
                u8 pair = 0;
                for (int half = 0; half < 2; half++) {
                    int x = 2 * i + half;
                    if (n == kTestTileForest && k == 1) x = 7 - x;
                    const char c = MetatilePixel(n, 8 * (k % 2) + x, 8 * (k / 2) + row);
                    pair |= (u8)((strchr(kTestMapPaletteLetters, c) - kTestMapPaletteLetters) << (4 * half));
                }
                tiles.push_back(pair);
            }
    }
    return tiles;
}

// Trap records {type, x, y, b3, b4, b5}, ended by type 0.
static const u8 kTrapsT00[] = {
    1, 5, 9, 0x35, 0, 0,     // ballista
    4, 7, 5, 0, 1, 2,        // fire tile: delay 1, interval 2
    5, 18, 10, 1, 1, 3,      // gas vent toward the east edge: delay 1, interval 3
    7, 14, 0, 0, 2, 3,       // arrow column 14: delay 2, interval 3
    11, 3, 9, 0, 0, 0,       // mine
    12, 16, 9, 5, 2, 5,      // gorgon-egg counter: level 5, delay 2, damage 5
    3, 1, 1, 0, 0, 0,        // a kind the chapter data does not load
    1, 19, 0, 0x36, 0, 0,    // a second ballista, with shots (the first one's are spent)
    0, 0, 0, 0, 0, 0,
};
static const u8 kTrapsT00Hard[] = {
    11, 4, 10, 0, 0, 0,      // another mine
    0, 0, 0, 0, 0, 0,
};
static const u8 kNoTraps[] = {0, 0, 0, 0, 0, 0};

// Map changes: the wall breaking (its two squares become plain, the column beside it is
// left as it is) and the door opening.
static const u16 kWallChange[] = {kTestTilePlain * 4, 0, kTestTilePlain * 4, 0};
static const u16 kDoorChange[] = {kTestTilePlain * 4};

namespace {
struct Writer {
    u8* image;
    u32 next = kTestCartChapterAssets;

    u32 Put(const void* data, u32 length) {
        u32 at = next;
        CartPutBytes(image, at, data, length);
        next = (at + length + 3) & ~3u;
        return at;
    }
    u32 Put(const std::vector<u8>& bytes) { return Put(bytes.data(), (u32)bytes.size()); }
    u32 PutLZ77(const std::vector<u8>& bytes) { return Put(CartLZ77(bytes.data(), (u32)bytes.size())); }
    void Asset(int index, u32 address) { CartPut32(image, kTestCartChapterAssetTable + 4 * index, address); }

    // A list of {id, x, y, width, height, 3 bytes, data pointer} ended by id -1.
    u32 MapChanges(const std::vector<std::vector<u32>>& changes) {
        std::vector<u8> list;
        for (const auto& c : changes) {
            u8 record[12] = {(u8)c[0], (u8)c[1], (u8)c[2], (u8)c[3], (u8)c[4]};
            memcpy(record + 8, &c[5], 4);
            list.insert(list.end(), record, record + 12);
        }
        list.resize(list.size() + 12, 0);
        list[list.size() - 12] = 0xFF;
        return Put(list);
    }

    // The 20-pointer event record: only the two trap slots are used here.
    u32 Events(u32 traps, u32 hardTraps) {
        u8 record[80] = {};
        memcpy(record + 4 * 8, &traps, 4);
        memcpy(record + 4 * 9, &hardTraps, 4);
        return Put(record, sizeof(record));
    }
};
}  // namespace

void WriteTestCartChapterAssets(u8* image) {
    Writer w{image};
    w.Asset(kTestAssetMapT00, w.PutLZ77(MapBytes(kMapT00, 20, 12)));
    u32 wall = w.Put(kWallChange, sizeof(kWallChange)), door = w.Put(kDoorChange, sizeof(kDoorChange));
    w.Asset(kTestAssetMapChangesT00, w.MapChanges({{0, 12, 3, 2, 2, wall}, {1, 17, 3, 1, 1, door}}));
    u32 traps = w.Put(kTrapsT00, sizeof(kTrapsT00)), hard = w.Put(kTrapsT00Hard, sizeof(kTrapsT00Hard));
    w.Asset(kTestAssetEventsT00, w.Events(traps, hard));
    w.Asset(kTestAssetTiles1, w.PutLZ77(TileGraphics(0, 4 * kTestTileCount)));
    w.Asset(kTestAssetTiles2, w.PutLZ77(TileGraphics(4 * kTestTileCount, 4)));
    std::vector<u8> palette(10 * 32);
    for (int p = 0; p < 10; p++)
        for (int k = 0; k < 16; k++) {
            const u16 colour = p == 5 ? TestMapFoggedColour(k) : kTestMapPalette[k];
            palette[32 * p + 2 * k] = (u8)colour, palette[32 * p + 2 * k + 1] = (u8)(colour >> 8);
        }
    w.Asset(kTestAssetPalette, w.Put(palette));
    w.Asset(kTestAssetTileConfig, w.PutLZ77(TileConfigBytes()));
    w.Asset(kTestAssetMapT01, w.PutLZ77(MapBytes(kMapT01, 15, 10)));
    w.Asset(kTestAssetMapChangesT01, w.MapChanges({}));
    u32 none = w.Put(kNoTraps, sizeof(kNoTraps));
    w.Asset(kTestAssetEventsT01, w.Events(none, none));
    w.Asset(kTestAssetEventsT04, w.Events(none, none));
    w.Asset(kTestAssetEventsT09, w.Events(none, none));
    // Chapter 8's map and trap-less record in its own area.
    Writer arena{image, kTestCartScreensArea};
    w.Asset(kTestAssetMapT08, arena.PutLZ77(MapBytes(kMapT08, 15, 10)));
    w.Asset(kTestAssetEventsT08, arena.Events(none, none));
    w.Asset(kTestAssetEventsT12, w.Events(none, none));
    w.Asset(kTestAssetEventsT11, w.Events(none, none));
}

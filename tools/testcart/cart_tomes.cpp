// The test cartridge's tome spells: at every place the tomes read, a stand-in that shows
// plainly which one is drawn - backgrounds of two tiles in a pattern of their own, palettes
// of their own colours, sprites of one 16 x 16 frame whose scripts loop (the tasks delete
// them) or end themselves after the task's life (the tasks that leave them).
#include "tools/testcart/cart_tomes.h"
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/testcart.h"

namespace {

void PutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed tome bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

// `tiles` 4-bit tiles, tile k filled with colour c + k (1-15).
std::vector<u8> Tiles(int tiles, int c) {
    std::vector<u8> out;
    for (int k = 0; k < tiles; k++) {
        int colour = 1 + (c + k) % 15;
        out.insert(out.end(), 32, (u8)(colour | colour << 4));
    }
    return out;
}

// A w x h map of tiles 0 and 1: a band of tile 1 on the left (so a mirrored map shows it on
// the right) and stripes whose spacing tells the pattern.
std::vector<u8> Map(int w, int h, int pattern) {
    std::vector<u8> out;
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) {
            int tile = col < 4 || ((row + col) / (2 + pattern)) % 2 ? 1 : 0;
            out.push_back((u8)tile);
            out.push_back(0);
        }
    return out;
}

// `count` palettes from `at`: black, then colours of a base of their own.
void PutPalettes(u8* image, u32 at, int count, u16 base) {
    for (int p = 0; p < count; p++)
        for (int k = 0; k < 16; k++) {
            u16 colour = k ? (u16)((base + 0x0C63 * p + 0x0421 * k) & 0x7FFF) : 0;
            CartPut16(image, at + 32 * (u32)p + 2 * (u32)k, colour);
        }
}

void PutScript(u8* image, u32 at, std::initializer_list<u32> words) {
    for (u32 w : words) CartPut32(image, at, w), at += 4;
}
// A sprite the task deletes: the frame, again and again.
void PutLoopingSprite(u8* image, u32 at) { PutScript(image, at, {AnimScrFrame(kTestCartTomesSprite, 4), AnimScrLoop()}); }
// A sprite the task leaves: the frame for `life` frames, then the script ends it.
void PutEndingSprite(u8* image, u32 at, int life) {
    PutScript(image, at, {AnimScrFrame(kTestCartTomesSprite, 1), AnimScrWait(life - 1), AnimScrEnd()});
}

struct Placed {
    u32 address;
    int count;  // palettes; for images and maps, the pattern
    u16 base;
};

// Background images (two tiles), sprite images (four), palettes, maps at the game's places.
// (The light tome's first background, its palettes and its two maps, 0x08725DCC, 0x08726FF4,
// 0x087270B4 and 0x08727510, which the aura and the light sword share, are the light tome's
// section's; the healing sparkles' palette, 0x08670528, is the staves' section's.)
const Placed kBgImages[] = {
    {0x08621960, 1, 0}, {0x0872E25C, 2, 0}, {0x0872E998, 3, 0}, {0x087327C4, 5, 0},
    {0x08651DF4, 6, 0}, {0x086937C0, 7, 0}, {0x08695B10, 8, 0}, {0x086A06A8, 9, 0}, {0x08626944, 10, 0},
    {0x08627514, 11, 0}, {0x08628224, 12, 0}, {0x08629480, 13, 0}, {0x08629B04, 14, 0}, {0x0862A060, 15, 0},
};
const Placed kObjImages[] = {
    {0x086234D8, 1, 0}, {0x085F3AA8, 2, 0}, {0x08618BBC, 3, 0}, {0x08730324, 4, 0},  {0x086508DC, 5, 0},
    {0x08650DA8, 6, 0}, {0x08651240, 7, 0}, {0x0862C82C, 8, 0}, {0x0862CC2C, 9, 0},  {0x0862D06C, 10, 0},
    {0x0865AF3C, 11, 0}, {0x086926E0, 12, 0},
};
const Placed kPalettes[] = {
    {0x08622F2C, 6, 0x0010},  {0x08623A9C, 1, 0x4000}, {0x08608838, 1, 0x0200}, {0x085F3F40, 1, 0x0210},
    {0x08617F04, 1, 0x6000},  {0x086101DC, 1, 0x6200}, {0x08724424, 1, 0x0300},
    {0x0872E64C, 13, 0x1000}, {0x0872FA04, 4, 0x2000}, {0x087302A4, 4, 0x3000}, {0x08730780, 1, 0x4100},
    {0x0873313C, 1, 0x0108},  {0x0874394C, 1, 0x2108}, {0x08636640, 1, 0x4010},
    {0x0864E790, 1, 0x5010},  {0x0864E7B0, 1, 0x6010}, {0x0865163C, 1, 0x0014}, {0x0862D424, 1, 0x4014},
    {0x08652554, 15, 0x0404}, {0x0865BAB8, 1, 0x1404}, {0x086568F4, 1, 0x2404}, {0x08656914, 1, 0x3404},
    {0x0865BAD8, 1, 0x4404},  {0x08750268, 1, 0x5404}, {0x0862A2D0, 1, 0x6404}, {0x0862A2F0, 1, 0x0804},
    {0x086945C4, 1, 0x1804},  {0x08696840, 1, 0x2804}, {0x0869E810, 11, 0x3804}, {0x086A1CE0, 1, 0x4804},
    {0x08692B10, 1, 0x5804},
};
struct PlacedMap {
    u32 address;
    int w, h, pattern;
    u32 room;
};
const PlacedMap kMaps[] = {
    {0x08622FEC, 32, 20, 0, 0x188}, {0x08623174, 32, 20, 1, 0x300}, {0x0872E7EC, 32, 32, 2, 0x1AC},
    {0x0872FA84, 30, 20, 3, 0x434}, {0x0872FEB8, 30, 20, 4, 0x3EC},
    {0x08652734, 32, 32, 2, 0x400}, {0x086A1D00, 30, 32, 3, 0x400},
};
// Sprite scripts the tasks delete, and those they leave (with the task's life).
const u32 kLoopingScripts[] = {
    0x0860A5D4, 0x0861ACB8, 0x0861AD24, 0x0861AD84, 0x0861AD8C, 0x086517DC, 0x08651AE4, 0x08651DE0, 0x0862D6E0,
    0x0865C7D4, 0x0865C77C, 0x0865C7A8, 0x0862D6A8, 0x0862D82C, 0x0862DCE0, 0x0862DC24, 0x0862DC58, 0x086936C4,
    0x086936F0, 0x0869371C, 0x08693760, 0x0869307C, 0x086930A8, 0x086930D4, 0x08693118, 0x08693160, 0x0869316C,
};
const struct {
    u32 address;
    int life;
} kEndingScripts[] = {
    {0x086267D8, 96}, {0x08625094, 96}, {0x0862688C, 96}, {0x08625148, 96},  // the wind tome's gust
    {0x087312BC, 40},                                                        // the holy wind's blade
};

}  // namespace

void WriteTestCartTomes(u8* image) {
    // The sprite frame: one 16 x 16 sprite at tile 0 of the effect slot, centred.
    CartPut32(image, kTestCartTomesSprite, 0x40000000u);
    CartPut16(image, kTestCartTomesSprite + 4, 0);
    CartPut16(image, kTestCartTomesSprite + 6, (u16)-8);
    CartPut16(image, kTestCartTomesSprite + 8, (u16)-8);
    CartPut32(image, kTestCartTomesSprite + 12, 1);
    for (const Placed& p : kBgImages) PutPacked(image, p.address, Tiles(2, p.count), 0x80);
    for (const Placed& p : kObjImages) PutPacked(image, p.address, Tiles(4, p.count), 0x80);
    for (const Placed& p : kPalettes) PutPalettes(image, p.address, p.count, p.base);
    for (const PlacedMap& m : kMaps) PutPacked(image, m.address, Map(m.w, m.h, m.pattern), m.room);
    for (u32 at : kLoopingScripts) PutLoopingSprite(image, at);
    for (const auto& s : kEndingScripts) PutEndingSprite(image, s.address, s.life);
    // The arrays named by symbol and what they point at.
    for (int k = 0; k < 4; k++) PutPacked(image, kTestCartTomeMaps + 0x400 * (u32)k, Map(30, 20, k), 0x400);
    for (int k = 0; k < 2; k++) PutPacked(image, kTestCartTomeImages + 0x400 * (u32)k, Tiles(2, 3 + 6 * k), 0x400);
    PutPacked(image, kTestCartTomeWideMap, Map(32, 20, 1), 0x400);
    for (const TestCartTomeArray& a : kTestCartTomeArrays) {
        bool wide = a.symbol == std::string_view("TsaArray_efxExcaliburBG0");
        for (int i = 0; i < a.entries; i++) {
            u32 target = a.images ? kTestCartTomeImages + 0x400 * (u32)(i % 2)
                         : wide   ? kTestCartTomeWideMap
                                  : kTestCartTomeMaps + 0x400 * (u32)(i % 4);
            CartPut32(image, a.address + 4 * (u32)i, target);
        }
    }
}

// The test cartridge's battle-scene hit texts and the hit quake's platform sprites, at the
// places the game reads them: the MISS and no-damage letters (one LZ77 picture: MISS at
// tiles 0-7, NODMG at tiles 8-15, each a 32 x 16 sprite), their frame lists, and the two
// platform scripts (three 32 x 32 sprites over a platform's 12 x 4 tiles), and the gauges'
// bright palettes the colour cycle blends toward (each faction's bar colour halfway to white);
// the hit backgrounds' images and palettes at their places, and their maps (a block of light
// over the struck unit's place) in a place of our own, 0x08E90000-0x08E90FFF, named in the
// campaign's asset table.
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kImgNoDamageMiss = 0x085BA0B8;
constexpr u32 kAnimScrNoDamage = 0x085C81A4;
constexpr u32 kAnimScrMiss = 0x085C8218;
constexpr u32 kAnimScrMainMiniLFar = 0x085C72AC;   // the platform of a hit unit on the right
constexpr u32 kAnimScrMainMiniRFar = 0x085C7338;   // on the left
constexpr u32 kPalEfxHpBarBase = 0x08802B04;       // written with the gauge (four faction rows)
constexpr u32 kPalEfxHpBarGlow = 0x08802BC4;
// The hit backgrounds: image and palette (16 palettes for the two criticals' cycles).
struct HitBg {
    u32 image, palette;
    int palettes;
};
constexpr HitBg kHitBgs[] = {
    {0x085E8D88, 0x085E9150, 1},    // normal
    {0x085D0FD0, 0x085D1470, 1},    // piercing normal
    {0x085E7028, 0x085E8108, 16},   // critical
    {0x085CFB70, 0x085D0820, 16},   // piercing critical
};
constexpr u32 kHitBgMap = 0x08E90000;
constexpr u32 kHitBgMapsNormal = 0x08E90800;         // TSAs_EfxNormalEffectBG: 10 map pointers
constexpr u32 kHitBgMapsPierceNormal = 0x08E90830;   // TSAs_EfxPierceNormalEffectBG

// 5 x 7 letters, one row a byte (bit 4 the left column).
struct Glyph {
    char c;
    u8 rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'G', {0x0F, 0x10, 0x10, 0x17, 0x11, 0x11, 0x0F}},
};

// The battle scene maps sprite tiles in two dimensions: a sprite's second tile row lies 32 tiles
// on in the picture.
constexpr int kSheetRowTiles = 32;

// A word of up to five letters into a 32 x 16 sprite's 8 tiles (4 a row, the rows
// kSheetRowTiles apart), colour 1 on 0.
void PutWord(u8* tiles, const char* word) {
    for (int i = 0; word[i]; i++) {
        const Glyph* g = nullptr;
        for (const Glyph& k : kGlyphs)
            if (k.c == word[i]) g = &k;
        if (!g) continue;
        for (int r = 0; r < 7; r++)
            for (int b = 0; b < 5; b++) {
                if (!(g->rows[r] >> (4 - b) & 1)) continue;
                const int x = 1 + 6 * i + b, y = 4 + r;
                const int tile = (y / 8) * kSheetRowTiles + x / 8;
                u8& byte = tiles[32 * tile + (y % 8) * 4 + (x % 8) / 2];
                byte = (u8)(byte | (x % 2 ? 0x10 : 0x01));
            }
    }
}

// A frame list of one frame held by the player, then its sprite data.
void PutTextScript(u8* image, u32 address, int tile) {
    const u32 data = address + 8;
    CartPut32(image, address, AnimScrFrame(data, 1));
    CartPut32(image, address + 4, 0);
    CartPut32(image, data, 0x80004000u);   // wide, 32 x 16
    CartPut16(image, data + 4, (u16)tile);
    CartPut16(image, data + 6, (u16)-16);
    CartPut16(image, data + 8, (u16)-8);
    CartPut32(image, data + 12, 1);
}

// The platform's three 32 x 32 sprites, their left edge dx from the anim's x.
void PutPlatformScript(u8* image, u32 address, int dx) {
    const u32 data = address + 8;
    CartPut32(image, address, AnimScrFrame(data, 1));
    CartPut32(image, address + 4, AnimScrLoop());
    for (int i = 0; i < 3; i++) {
        CartPut32(image, data + 12 * i, 0x80000000u);   // square, 32 x 32
        CartPut16(image, data + 12 * i + 4, (u16)(16 * i));
        CartPut16(image, data + 12 * i + 6, (u16)(dx + 32 * i));
        CartPut16(image, data + 12 * i + 8, (u16)-8);
    }
    CartPut32(image, data + 36, 1);
}

}  // namespace

void WriteTestCartEkrHitFx(u8* image) {
    std::vector<u8> tiles(2 * kSheetRowTiles * 32, 0);
    PutWord(tiles.data(), "MISS");
    PutWord(tiles.data() + 8 * 32, "NODMG");
    const std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kImgNoDamageMiss, packed.data(), (u32)packed.size());
    PutTextScript(image, kAnimScrNoDamage, 8);
    PutTextScript(image, kAnimScrMiss, 0);
    // The sprite stands at x 64 (176 on the right) from the side's base: the platforms' left
    // edges lie 48 (56) pixels before.
    PutPlatformScript(image, kAnimScrMainMiniRFar, -48);
    PutPlatformScript(image, kAnimScrMainMiniLFar, -56);
    for (u32 i = 0; i < 4 * 16; i++) {
        const u32 from = kPalEfxHpBarBase + 2 * i - kTestCartBase;
        u16 c = (u16)(image[from] | image[from + 1] << 8);
        if (i % 16 == 1) {
            u16 bright = 0;
            for (int k = 0; k < 3; k++) {
                const int ch = c >> (5 * k) & 31;
                bright = (u16)(bright | (ch + (31 - ch) / 2) << (5 * k));
            }
            c = bright;
        }
        CartPut16(image, kPalEfxHpBarGlow + 2 * i, c);
    }
    // Tile 1 of the hit backgrounds' image: colour 1 all over (tile 0 is clear).
    std::vector<u8> light(64, 0);
    for (int i = 32; i < 64; i++) light[i] = 0x11;
    const std::vector<u8> bgTiles = CartLZ77(light.data(), (u32)light.size());
    for (const HitBg& b : kHitBgs) {
        CartPutBytes(image, b.image, bgTiles.data(), (u32)bgTiles.size());
        for (int p = 0; p < b.palettes; p++)
            CartPut16(image, b.palette + 32 * p + 2, (u16)(31 | (31 - p) << 5 | (8 + p) << 10));   // yellow to pink
    }
    // The map: 30 x 20 entries, tile 1 in a block of 8 x 6 over the right unit's place (the
    // left side's is its mirror).
    std::vector<u8> map(30 * 20 * 2, 0);
    for (int r = 6; r < 12; r++)
        for (int c = 15; c < 23; c++) map[2 * (r * 30 + c)] = 1;
    const std::vector<u8> packedMap = CartLZ77(map.data(), (u32)map.size());
    CartPutBytes(image, kHitBgMap, packedMap.data(), (u32)packedMap.size());
    for (int i = 0; i < 10; i++) {
        CartPut32(image, kHitBgMapsNormal + 4 * i, kHitBgMap);
        CartPut32(image, kHitBgMapsPierceNormal + 4 * i, kHitBgMap);
    }
}

// The test cartridge's content for the spell runs of test chapter 9: the caster's
// battle-animation row and the fire tome's stand-ins (cart_spellrun.h).
#include "tools/testcart/cart_spellrun.h"
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>
#include "game/engine/ais.h"
#include "game/engine/banimplay.h"
#include "tools/testcart/cart_ekr.h"
#include "tools/testcart/cart_hitrun.h"
#include "tools/testcart/testcart.h"

// Shared by the cartridge sections that pack their data into rooms of their own (testcart.h).
u32 CartPutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
    return (address + (u32)packed.size() + 3) & ~3u;
}

namespace {

void Words(std::vector<u8>* out, std::initializer_list<u32> words) {
    for (u32 w : words)
        for (int i = 0; i < 4; i++) out->push_back((u8)(w >> (8 * i)));
}

// ---- The caster's row ----

// The scene row's frames (stand, swing, dodge) and sheet; scripts by kind: 0 attack,
// 1 critical, 2 ranged (the cast), 3 dodge, 4 standing, 5 missed attack, 6 struck (waits for
// the hit). The caster's dodge waits for the hit as well (a dodged spell's scene lasts until the
// spell is over); the hit runs' row dodges at once, as a missed blow hands the struck side no hit.
void WriteCasterRowAt(u8* image, int rowIndex, u32 dataAt, const char* name, bool dodgeWaits) {
    std::vector<u8> scripts[7];
    auto frame = [&](std::vector<u8>* s, int wait, int pose) {
        Words(s, {AnimScrFrame3(wait, pose), kTestCartEkrBanimSheet, (u32)(0x20 * pose)});
    };
    const int hitByte[6] = {26, 8, 0, 0, 0, 4};
    for (int k : {0, 1, 5}) {
        frame(&scripts[k], 6, 0);
        Words(&scripts[k], {AnimScrQueue(25)});
        frame(&scripts[k], 8, 1);
        Words(&scripts[k], {AnimScrQueue(hitByte[k]), AnimScrWait(20), AnimScrQueue(6), AnimScrQueue(13)});
        frame(&scripts[k], 1, 0);
        Words(&scripts[k], {AnimScrStop()});
    }
    // The cast: the raised pose while the spell starts; the struck side's wait holds the scene
    // until the spell has finished.
    frame(&scripts[2], 6, 0);
    frame(&scripts[2], 8, 1);
    Words(&scripts[2], {AnimScrQueue(5), AnimScrWait(20), AnimScrQueue(6), AnimScrQueue(13)});
    frame(&scripts[2], 1, 0);
    Words(&scripts[2], {AnimScrStop()});
    // Dodging: for the caster standing until the blow (or the spell) comes (command 1), then the
    // dodge pose.
    if (dodgeWaits) {
        frame(&scripts[3], 1, 0);
        Words(&scripts[3], {AnimScrQueue(1)});
    }
    frame(&scripts[3], 12, 2);
    frame(&scripts[3], 1, 0);
    Words(&scripts[3], {AnimScrStop()});
    frame(&scripts[4], 1, 0);
    Words(&scripts[4], {AnimScrStop()});
    // Struck: standing, waiting for the hit (and the spell's end and the HP bar) before the round
    // may end; in the scene's intro the wait loops back to the standing frame.
    frame(&scripts[6], 1, 0);
    Words(&scripts[6], {AnimScrQueue(1)});
    frame(&scripts[6], 1, 0);
    Words(&scripts[6], {AnimScrStop()});
    std::vector<u8> block;
    u32 offset = 7 * 4;
    for (const auto& s : scripts) {
        Words(&block, {offset});
        offset += (u32)s.size();
    }
    for (const auto& s : scripts) block.insert(block.end(), s.begin(), s.end());
    const int scriptOf[12] = {0, 1, 2, 2, 3, 3, 6, 6, 6, 5, 4, 4};
    std::vector<u8> modes;
    for (int type = 0; type < 12; type++) modes.insert(modes.end(), {(u8)scriptOf[type], 50, 255, 40});
    // The factions' bodies (blue, red, green, purple) under a yellow hood, a white staff.
    std::vector<u8> palettes;
    const u16 body[4] = {0x7C00 | 0x0200, 0x001F | 0x0100, 0x03E0, 0x7C1F};
    for (int p = 0; p < 4; p++) {
        const u16 colours[16] = {0, body[p], 0x03FF, 0x7FFF, 0x56B5};
        for (u16 c : colours) palettes.insert(palettes.end(), {(u8)c, (u8)(c >> 8)});
    }
    u32 at = dataAt;
    const u32 modesAt = at;
    at = CartPutPacked(image, at, modes, 0x100);
    const u32 scriptAt = at;
    at = CartPutPacked(image, at, block, 0x400);
    const u32 palettesAt = at;
    CartPutPacked(image, at, palettes, 0x100);
    u32 row = kRomBanimTable + sizeof(BanimRow) * rowIndex;
    CartPutBytes(image, row, name, 11);
    const u32 frames = kTestCartEkrSpriteFrames;
    for (u32 w : {modesAt, scriptAt, frames + 0x60, frames, palettesAt}) {
        CartPut32(image, row + 12, w);
        row += 4;
    }
}

// ---- The fire tome ----

// Its places: the background's image, palette and two map tables (close, far: 12 maps each),
// the sprite's image and palette, its four scripts (right and left, front and back) and the hit
// background's palette.
constexpr u32 kRomImgFireSpellBg = 0x085F5638, kRomPalFireSpellBg = 0x085F6230;
constexpr u32 kRomTsaLutFireBgClose = 0x085F6250, kRomTsaLutFireBgOther = 0x085F6CDC;
constexpr u32 kRomImgFireSpellSprites = 0x085F7768, kRomPalFireSpellSprites = 0x085F7D64;
constexpr u32 kRomFireObjScripts[] = {0x085F843C, 0x085F80B4, 0x085F8468, 0x085F80E0};
constexpr u32 kRomPalEfxFireHitBG = 0x0860108C;

// `count` tiles, tile k filled with colour 1 + (k + shift) % 15.
std::vector<u8> Tiles(int count, int shift) {
    std::vector<u8> out;
    for (int k = 0; k < count; k++) {
        int c = 1 + (k + shift) % 15;
        out.insert(out.end(), 32, (u8)(c | c << 4));
    }
    return out;
}

// A 30 x 20 map: a flame of tiles 1 and 2 rising from the bottom, `height` rows high over the
// middle columns (tile 0 clear elsewhere).
std::vector<u8> FlameMap(int height) {
    std::vector<u8> out;
    for (int row = 0; row < 20; row++)
        for (int col = 0; col < 30; col++) {
            int fromMiddle = col < 15 ? 14 - col : col - 15;
            int top = 20 - height + fromMiddle / 2;
            int tile = row >= top ? 1 + (row + col) % 2 : 0;
            out.push_back((u8)tile);
            out.push_back(0);
        }
    return out;
}

void PutColours(u8* image, u32 at, u16 base, u16 step) {
    for (int k = 0; k < 16; k++) CartPut16(image, at + 2 * (u32)k, k ? (u16)((base + step * k) & 0x7FFF) : 0);
}

void WriteFireTome(u8* image) {
    CartPutPacked(image, kRomImgFireSpellBg, Tiles(3, 0), 0x200);
    PutColours(image, kRomPalFireSpellBg, 0x001F, 0x0040);   // reds turning orange
    u32 maps[3];
    for (int m = 0; m < 3; m++) {
        maps[m] = kTestCartFireMaps + 0x200 * (u32)m;
        CartPutPacked(image, maps[m], FlameMap(6 + 5 * m), 0x200);
    }
    // 12 entries each: the flame grows, stands, then sinks.
    const int order[12] = {0, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0};
    for (int i = 0; i < 12; i++) {
        CartPut32(image, kRomTsaLutFireBgClose + 4 * (u32)i, maps[order[i]]);
        CartPut32(image, kRomTsaLutFireBgOther + 4 * (u32)i, maps[order[i]]);
    }
    // The sprite: one 32 x 32 piece of the spell's sheet (32 tiles a row), yellow on orange.
    std::vector<u8> sheet(4096, 0);
    for (int ty = 0; ty < 4; ty++)
        for (int tx = 0; tx < 4; tx++) {
            int c = (tx == 1 || tx == 2) && (ty == 1 || ty == 2) ? 2 : 1;
            for (int b = 0; b < 32; b++) sheet[32 * (ty * 32 + tx) + b] = (u8)(c | c << 4);
        }
    CartPutPacked(image, kRomImgFireSpellSprites, sheet, 0x5FC);
    PutColours(image, kRomPalFireSpellSprites, 0x021F, 0x0060);
    CartPut32(image, kTestCartFireSpriteFrame, 0x80000000u);
    const u16 piece[4] = {0, (u16)-16, (u16)-32, 0};
    for (int i = 0; i < 4; i++) CartPut16(image, kTestCartFireSpriteFrame + 4 + 2 * (u32)i, piece[i]);
    CartPut32(image, kTestCartFireSpriteFrame + 12, 1);
    for (u32 at : kRomFireObjScripts) {
        CartPut32(image, at, AnimScrFrame(kTestCartFireSpriteFrame, 4));
        CartPut32(image, at + 4, AnimScrLoop());
    }
    PutColours(image, kRomPalEfxFireHitBG, 0x00FF, 0x0421);
}

}  // namespace

void WriteTestCartSpellRun(u8* image) {
    WriteCasterRowAt(image, kTestCartCasterBanimRow, kTestCartCasterBanimData, "TESTCASTER", true);
    WriteCasterRowAt(image, kTestCartHitterBanimRow, kTestCartHitterBanimData, "TESTHITTER", false);
    WriteFireTome(image);
}

// The level-up window's effects and the staves: small pictures of our own making. Images are
// tiles filled with one colour each; maps are 30 x 20 entries (a diamond of the image's tiles
// over a clear ground); sprites are single 16 x 16 pieces.
#include "tools/testcart/cart_lvupstaff.h"
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "game/banim/efxlevelup.h"
#include "game/banim/efxstaff.h"
#include "game/banim/ekrpopup.h"
#include "game/engine/ais.h"
#include "tools/testcart/testcart.h"

namespace {

void Packed(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

// `bytes` of tiles, tile k filled with colour 1 + (k + shift) % 15; tile 0 clear (the maps'
// ground).
std::vector<u8> FilledTiles(u32 bytes, int shift) {
    std::vector<u8> out(bytes);
    for (u32 i = 32; i < bytes; i++) {
        int c = 1 + ((int)(i / 32) + shift) % 15;
        out[i] = (u8)(c | c << 4);
    }
    return out;
}

// A 30 x 20 map: a diamond of radius r about the middle showing tiles 1..7 (tile base 0).
std::vector<u8> Diamond(int r) {
    std::vector<u8> out(30 * 20 * 2, 0);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) {
            int d = abs(x - 15) + abs(y - 10);
            if (d > r) continue;
            u16 e = (u16)(1 + d % 7);
            out[2 * (y * 30 + x)] = (u8)e;
            out[2 * (y * 30 + x) + 1] = (u8)(e >> 8);
        }
    return out;
}

void Ramp(u8* image, u32 address, int colours, u16 base, u16 step) {
    for (int k = 0; k < colours; k++) CartPut16(image, address + 2 * k, (u16)(k % 16 ? (base + step * (k % 16)) & 0x7FFF : 0));
}

// One 16 x 16 sprite piece of tile `tile` (relative to the anim's base) at (dx, dy), then the
// end entry: 24 bytes.
void Piece(u8* image, u32 address, int tile, int dx, int dy) {
    CartPut32(image, address, 0x40000000u);
    CartPut16(image, address + 4, (u16)tile);
    CartPut16(image, address + 6, (u16)dx);
    CartPut16(image, address + 8, (u16)dy);
    CartPut32(image, address + 12, 1);
}

// An anim script showing `frames` pieces for `wait` frames each, then ending.
void Script(u8* image, u32 address, const std::vector<u32>& pieces, int wait) {
    u32 at = address;
    for (u32 p : pieces) CartPut32(image, at, AnimScrFrame(p, wait)), at += 4;
    CartPut32(image, at, AnimScrEnd());
}

// A frame list of the sprite-frame player: the pieces, each `wait` frames, ended by 0.
void FrameList(u8* image, u32 address, const std::vector<u32>& pieces, int wait) {
    u32 at = address;
    for (u32 p : pieces) CartPut32(image, at, AnimScrFrame(p, wait)), at += 4;
    CartPut32(image, at, 0);
}

// 3 x 5 figures, a row of three bits each (the top row first); 10 is the plus, 11 the minus.
const u16 kFigures[12] = {075557, 022222, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717, 000272, 000070};

// A figure drawn 4 pixels a dot into a 16 x 16 glyph split into a 32-tile-wide sheet: the
// upper tiles at `tile`, `tile` + 1, the lower ones 32 tiles further.
void Glyph(std::vector<u8>& sheet, int tile, int figure, int ink) {
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            int col = (x - 2) / 4, row = (y - 3) / 2;
            bool on = x >= 2 && col < 3 && y >= 3 && row < 5 && (kFigures[figure] >> ((4 - row) * 3 + (2 - col)) & 1);
            int t = tile + x / 8 + (y / 8) * 32;
            u8& b = sheet[32 * t + (y % 8) * 4 + (x % 8) / 2];
            int c = on ? ink : 1;
            b = (u8)(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
        }
}

}  // namespace

void WriteTestCartLvupStaff(u8* image) {
    // ---- The level-up window's effects ----
    Ramp(image, kRomPalEfxLvupBG, 16, 0x0010, 0x0421);
    Ramp(image, kRomPalEfxLvupBG2, 64, 0x0200, 0x0401);  // four palettes
    Ramp(image, kRomPalEfxLvupBGCOL, 16, 0x001F, 0x0400);
    Packed(image, kRomImgEfxLvupBG2, FilledTiles(8192, 3), 0x6C0);
    for (int i = 0; i < 11; i++) {
        u32 map = kTestCartLvupMaps + 0x200 * (u32)i;
        Packed(image, map, Diamond(2 + i), 0x200);
        CartPut32(image, kTestCartTsaLutEfxLvupBG + 4 * (u32)i, map);
        CartPut32(image, kTestCartImgLutEfxLvupBG + 4 * (u32)i, kTestCartLvupMaps + 0x2000);
    }
    Packed(image, kTestCartLvupMaps + 0x2000, FilledTiles(8192, 0), 0x800);
    for (int i = 0; i < 6; i++) CartPut32(image, kTestCartTsaLutEfxLvupBG2 + 4 * (u32)i, kTestCartLvupMaps + 0x200 * (u32)(i + 4));
    Packed(image, kTestCartImgLvupApfx, FilledTiles(3072, 8), 0xF00);
    Packed(image, kRomImgEfxLvupOBJ2, FilledTiles(4096, 5), 0xAB4);
    // The sparkle: two pieces of the spell sprite sheet, then its end.
    const u32 sparkle = kRomAnimScrEfxLvupOBJ2 + 0x40;
    Piece(image, sparkle, 0, -8, -8);
    Piece(image, sparkle + 24, 4, -8, -16);
    Script(image, kRomAnimScrEfxLvupOBJ2, {sparkle, sparkle + 24, sparkle, sparkle + 24}, 6);
    // The big figures 1-9 at tiles 2(v-1), the plus at tile 24 and the minus at 26.
    std::vector<u8> sheet(0x800, 0);
    for (int v = 1; v <= 9; v++) Glyph(sheet, 2 * (v - 1), v, 2 + v % 5);
    Glyph(sheet, 24, 10, 3);
    Glyph(sheet, 26, 11, 4);
    CartPutBytes(image, kRomImgEkrLvupNumBig, sheet.data(), (u32)sheet.size());
    // The gain labels' pieces (after the figures' sheet) and their frame lists.
    const u32 pieces = kRomImgEkrLvupNumBig + 0x880;
    Piece(image, pieces, 2, -8, -8);          // the arrow's flash
    Piece(image, pieces + 24, 0, -8, -8);     // the arrow
    Piece(image, pieces + 48, 4, -8, -8);     // the arrow down
    Piece(image, pieces + 72, 44, -8, -8);    // the figure or sign
    FrameList(image, kRomAnimScrLvupStatupfx1, {pieces, pieces + 24, pieces}, 4);
    FrameList(image, kRomAnimScrLvupStatupfx2, {pieces + 24}, 8);
    FrameList(image, kRomAnimScrLvupStatupfx3, {pieces + 48}, 8);
    FrameList(image, kRomAnimScrLvupStatupfx5, {pieces + 72}, 8);
    FrameList(image, kRomAnimScrLvupStatupObj, {pieces + 72}, 8);

    // ---- The staves ----
    Packed(image, kRomImgHealSpellBg, FilledTiles(1024, 6), 0x190);
    Packed(image, kRomImgEfxLiveBGB, FilledTiles(5376, 9), 0x7F8);
    // Two uncompressed maps each (the stage A and B maps).
    for (u32 base : {kRomTsaHealSpellBg, kRomTsaEfxLiveBGBL, kRomTsaEfxLiveBGBR})
        for (int m = 0; m < 2; m++) {
            std::vector<u8> map = Diamond(4 + 4 * m);
            CartPutBytes(image, base + 1200 * (u32)m, map.data(), (u32)map.size());
        }
    Ramp(image, kRomPalHealSpellBg, 16 * 16, 0x0100, 0x0421);   // 16 palettes
    Ramp(image, kRomPalEfxReliveBG, 12 * 16, 0x4000, 0x0421);
    Ramp(image, kRomPalEfxRecoverBG, 16 * 16, 0x0008, 0x0421);
    Ramp(image, kRomPalEfxReserveBGFortify, 16 * 16, 0x0200, 0x0401);
    Ramp(image, kRomPalEfxReserveBGLatona, 16 * 16, 0x2000, 0x0401);
    Ramp(image, kRomPalEfxReserveBG2Latona, 15 * 16, 0x0010, 0x0401);
    for (int i = 0; i < 4; i++) Packed(image, kRomTsaEfxReserveBG[i], Diamond(3 + 3 * i), 0x100);
    Packed(image, kRomTsaEfxReserveBG2, Diamond(12), 0x100);
    // The sparkles: the image, colours and the two scripts (their pieces after the image).
    Packed(image, kRomImgHealSpritesSparkles, FilledTiles(4096, 11), 0x254);
    Ramp(image, kRomPalHealSpritesSparkles, 16, 0x03FF, 0x0400);
    const u32 live = kRomAnimScrEfxLiveOBJ1 + 0x40;
    Piece(image, live, 0, -8, -24);
    Piece(image, live + 24, 4, -8, -32);
    Script(image, kRomAnimScrEfxLiveOBJ1, {live, live + 24, live, live + 24, live, live + 24}, 8);
    Script(image, kRomAnimScrEfxLiveOBJ2, {live + 24, live}, 8);
    for (u32 s : {kRomAnimScrEfxReblowOBJLeft1, kRomAnimScrEfxReblowOBJRight1, kRomAnimScrEfxReblowOBJLeft2,
                  kRomAnimScrEfxReblowOBJRight2}) {
        Piece(image, s + 0x20, 8, -8, -8);
        Script(image, s, {s + 0x20, s + 0x20}, 12);
    }
    // The status cure: its colours, 13 maps (their pointers first), four images, the sprite.
    Ramp(image, kRomPalMapAnimRestore, 16, 0x6300, 0x0021);
    for (int i = 0; i < 13; i++) CartPut32(image, kRomTsaLutEfxRestBG + 4 * (u32)i, kRomTsaLutEfxRestBG + 0x40 + 0x100 * (u32)i);
    for (int i = 0; i < 13; i++) Packed(image, kRomTsaLutEfxRestBG + 0x40 + 0x100 * (u32)i, Diamond(1 + i), 0x100);
    for (u32 img : {0x08679B04u, 0x0867A130u, 0x0867A828u, 0x0867AE48u}) Packed(image, img, FilledTiles(8192, (int)(img >> 4) & 7), 0x600);
    Packed(image, kRomImgSleepSprites, FilledTiles(2048, 2), 0x1E8);
    Ramp(image, kRomPalSleepSprites, 16, 0x7C00, 0x0020);
    const u32 rest = kRomAnimScrEfxRestOBJ + 0x40;
    Piece(image, rest, 0, -8, -8);
    Script(image, kRomAnimScrEfxRestOBJ, {rest, rest, rest, rest}, 16);

    // ---- The end-of-battle popup ----
    std::vector<u8> tiles(3 * 32, 0);
    for (int i = 32; i < 96; i++) tiles[i] = i < 64 ? 0x44 : 0x11;
    Packed(image, kTestCartImgEkrPopup, tiles, 0x100);
    std::vector<u8> frame(26 * 4 * 2, 0);
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 26; col++) {
            u16 e = row == 0 || row == 3 || col < 2 || col > 23 ? 1 : (u16)(8 + 2 * (col - 2) + (row - 1));
            frame[2 * (row * 26 + col)] = (u8)e;
            frame[2 * (row * 26 + col) + 1] = (u8)(e >> 8);
        }
    Packed(image, kTestCartTsaEkrPopup, frame, 0x100);
    const u16 popupColours[16] = {0, 0x7FFF, 0x0000, 0x4A52, 0x6318, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 16; k++) CartPut16(image, kTestCartPalEkrPopup + 2 * (u32)k, popupColours[k]);
    Piece(image, kTestCartAnimScrEkrPopup + 0x20, 0, 0, 0);
    CartPut32(image, kTestCartAnimScrEkrPopup, AnimScrFrame(kTestCartAnimScrEkrPopup + 0x20, 8));
    CartPut32(image, kTestCartAnimScrEkrPopup + 4, AnimScrLoop());
    Packed(image, kRomImgEkrPopupTextArea, std::vector<u8>(52 * 32, 0x11), 0x100);
}

// The test cartridge's map battle animation graphics.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "game/mapanim/manim_assets.h"
#include "tools/testcart/testcart.h"

namespace {

using Tile = std::vector<u8>;   // 32 bytes: 8 rows of 4 bytes, the low nibble the left pixel

void SetPixel(Tile& t, int x, int y, int colour) {
    u8& b = t[y * 4 + x / 2];
    b = (u8)(x & 1 ? (b & 0x0F) | colour << 4 : (b & 0xF0) | colour);
}

Tile Filled(int colour) { return Tile(32, (u8)(colour | colour << 4)); }

// 3 x 5 digit pictures, a row of three bits each (the top row first).
const u16 kDigitRows[10] = {075557, 022222, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717};

Tile Digit(int d, int ink) {
    Tile t = Filled(0);
    if (d == 10) return t;                           // blank
    if (d == 11) {                                   // dash
        for (int x = 2; x < 5; x++) SetPixel(t, x, 3, ink);
        return t;
    }
    for (int row = 0; row < 5; row++)
        for (int col = 0; col < 3; col++)
            if (kDigitRows[d] >> ((4 - row) * 3 + (2 - col)) & 1) SetPixel(t, 2 + col, 1 + row, ink);
    return t;
}

// A bar cell with k of its pixel columns filled (colour 3) and the rest empty (colour 4).
Tile BarCell(int k) {
    Tile t = Filled(0);
    for (int y = 2; y < 6; y++)
        for (int x = 0; x < 8; x++) SetPixel(t, x, y, x < k ? 3 : 4);
    return t;
}

std::vector<u8> Join(const std::vector<Tile>& tiles) {
    std::vector<u8> out;
    for (const Tile& t : tiles) out.insert(out.end(), t.begin(), t.end());
    return out;
}

void PutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

void PutColours(u8* image, u32 address, std::initializer_list<u16> colours) {
    u32 at = address;
    for (u16 c : colours) CartPut16(image, at, c), at += 2;
}

// A TSA of w x h entries (rows from the bottom up), each given by the cell function.
template <typename F>
std::vector<u8> Tsa(int w, int h, F entry) {
    std::vector<u8> out = {(u8)(w - 1), (u8)(h - 1)};
    for (int row = h - 1; row >= 0; row--)
        for (int col = 0; col < w; col++) {
            u16 e = entry(col, row);
            out.push_back((u8)e);
            out.push_back((u8)(e >> 8));
        }
    return out;
}

// An animation definition: `frames` sprites of one piece (attribute 0, 1, 2 given), and
// `anims` animations, each showing frame `anim % frames` for `duration` frames and ending.
void PutApDefinition(u8* image, u32 def, u16 attr0, u16 attr1, int frames, int anims, u16 duration) {
    const u32 frameTable = def + 4, frameData = def + 0x40, animTable = def + 0x100;
    CartPut16(image, def, (u16)(frameTable - def));
    CartPut16(image, def + 2, (u16)(animTable - def));
    for (int f = 0; f < frames; f++) {
        CartPut16(image, frameTable + 2 * f, (u16)(frameData + 10 * f - frameTable));
        PutColours(image, frameData + 10 * f, {1, attr0, attr1, (u16)(f * 4), 0});
    }
    for (int a = 0; a < anims; a++) {
        u32 anim = animTable + 0x20 + 8 * a;
        CartPut16(image, animTable + 2 * a, (u16)(anim - animTable));
        PutColours(image, anim, {duration, (u16)(a % frames), 0, 1});
    }
}

// The place assets.txt gives a symbol (cart_banim.h).
u32 EffectAt(const char* symbol) {
    for (const TestCartEffectAsset& a : kTestCartEffectAssets)
        if (strcmp(a.symbol, symbol) == 0) return a.address;
    fprintf(stderr, "mkcart: no place for %s\n", symbol);
    exit(1);
}

// `count` tiles, tile k filled with colour 1 + (k + shift) % 15.
std::vector<u8> Tiles(int count, int shift = 0) {
    std::vector<Tile> tiles;
    for (int k = 0; k < count; k++) tiles.push_back(Filled(1 + (k + shift) % 15));
    return Join(tiles);
}

// 16 colours: black, then a ramp from `base`.
void PutRamp(u8* image, u32 address, u16 base, int colours = 16) {
    for (int k = 0; k < colours; k++) CartPut16(image, address + 2 * k, (u16)(k % 16 ? (base + 0x0421 * (k % 16)) & 0x7FFF : 0));
}

// A sheet of `frames` frames of w x h cells side by side; cell (col, row) of frame f shows tile
// (row * w + col + f) % tiles.
std::vector<u8> Sheet(int w, int h, int frames, int tiles) {
    return Tsa(w * frames, h, [=](int col, int row) -> u16 { return (u16)((row * w + col % w + col / w) % tiles); });
}

// A set of `frames` TSAs of w x h cells (0x{room} bytes apart from `at`) and its pointers.
void PutTsaSet(u8* image, u32 set, u32 at, u32 room, int frames, int w, int h, int tiles) {
    for (int f = 0; f < frames; f++) {
        const u32 tsa = at + room * (u32)f;
        CartPut32(image, set + 4 * (u32)f, tsa);
        PutPacked(image, tsa, Tsa(w, h, [=](int col, int row) -> u16 { return (u16)((row * w + col + f) % tiles); }), room);
    }
}

// An object effect: its image, palette and sprite set of `anims` animations.
void PutObjEffect(u8* image, const char* img, const char* pal, const char* ap, int anims, u16 colour) {
    PutPacked(image, EffectAt(img), Tiles(8, colour & 7), 0x400);
    PutRamp(image, EffectAt(pal), colour);
    PutApDefinition(image, EffectAt(ap), 0x4000, 0x8000, 1, anims, 30);
}

void WriteTestCartEffects(u8* image) {
    // Hit effects: the wall break (destroyed, damaged) and poison.
    PutObjEffect(image, "Img_WallBreakAnim", "Pal_WallBreakAnim", "Obj_WallBreakAnim", 2, 0x0842);
    PutObjEffect(image, "Img_PoisonAnim", "Pal_PoisonAnim", "Obj_PoisonAnim", 1, 0x4008);
    // The other heal glows and the star sparks.
    PutPacked(image, EffectAt("Img_MapAnimMend"), Tiles(36, 3), 0x800);
    PutPacked(image, EffectAt("Img_MapAnimRecover"), Tiles(36, 6), 0x800);
    PutPacked(image, EffectAt("Img_MapAnimSpark"), Tiles(1, 14), 0x100);
    PutRamp(image, EffectAt("Pal_MapAnimSpark"), 0x03FF);
    // The warp sparkle.
    PutPacked(image, EffectAt("Img_LinkArenaWarpFx"), Tiles(24), 0x400);
    PutRamp(image, EffectAt("Pal_LinkArenaWarpFx"), 0x7C00);
    PutPacked(image, EffectAt("Tsa_LinkArenaWarpFx"), Sheet(4, 6, 10, 24), 0x900);
    // The torch, the unlock and the status sprites.
    PutObjEffect(image, "Img_MapAnimTorchfx", "Pal_MapAnimTorchfx", "ApConf_MapAnimTorchfx", 1, 0x021F);
    PutPacked(image, EffectAt("Img_MapAnimUnlockBgfx"), Tiles(16, 2), 0x400);
    PutPacked(image, EffectAt("Tsa_MapAnimUnlockBgfx"), Sheet(4, 4, 1, 16), 0x100);
    PutPacked(image, EffectAt("Img_MapAnimUnlockObjfx"), Tiles(8, 4), 0x400);
    PutRamp(image, EffectAt("Pal_MapAnimUnlockObjfx"), 0x03E0);
    PutRamp(image, EffectAt("Pal_MapAnimUnlockObjfx_Unk"), 0x0010, 32);
    PutApDefinition(image, EffectAt("ApConf_MapAnimUnlockfx"), 0x4000, 0x8000, 1, 2, 60);
    PutObjEffect(image, "Img_MapAnimBerserkfx", "Pal_MapAnimBerserkfx", "ApConf_MapAnimBerserkfx", 1, 0x001F);
    PutObjEffect(image, "Img_SleepSprites", "Pal_SleepSprites", "ApConf_MapAnimSleep", 1, 0x5294);
    PutPacked(image, EffectAt("Img_ManimSilenceBgfx"), Tiles(16, 5), 0x400);
    PutObjEffect(image, "Img_ManimSilenceObjfx", "Pal_ManimSilencefx", "ApConf_ManimSilencefx", 1, 0x4210);
    // The frame-list effects: antitoxin and pure water, stone, repair and restore, barrier.
    PutPacked(image, EffectAt("Img_MapAnimAntitoxinPureWater"), Tiles(36, 1), 0x400);
    PutRamp(image, EffectAt("Pal_MapAnimAntitoxin"), 0x0200);
    PutRamp(image, EffectAt("Pal_MapAnimPureWater"), 0x4000);
    PutPacked(image, EffectAt("Tsa_MapAnimAntitoxinPureWater"), Sheet(6, 6, 20, 36), 0x800);
    PutPacked(image, EffectAt("Img_MonsterStoneMapAnimfx"), Tiles(64, 7), 0x400);
    PutRamp(image, EffectAt("Pal_MonsterStoneMapAnimfx"), 0x2108);
    PutTsaSet(image, EffectAt("TsaSet_MonsterStoneMapAnimfx"), kTestCartStoneFrames, 0x100, 10, 8, 8, 64);
    PutPacked(image, EffectAt("Img_MapAnimRepairfx"), Tiles(44, 8), 0x400);
    PutRamp(image, EffectAt("Pal_HammerneBg"), 0x0108);
    PutRamp(image, EffectAt("Pal_MapAnimRestore"), 0x2000);
    PutPacked(image, EffectAt("Tsa_MapAnimRepairSheet"), Sheet(4, 11, 7, 44), 0x400);
    PutPacked(image, EffectAt("Tsa_MapAnimRestoreSheet"), Sheet(4, 11, 7, 44), 0x400);
    PutPacked(image, EffectAt("Img_ManimBarrierBgfx"), Tiles(40, 9), 0x400);
    PutRamp(image, EffectAt("Pal_BarrierBg"), 0x4200);
    PutPacked(image, EffectAt("Tsa_MapAnimBarrierSheet"), Sheet(4, 10, 5, 40), 0x400);
    // The night mare (frames 0 to 32) and the latona.
    PutPacked(image, EffectAt("Img_NightMareMapAnimfx"), Tiles(64, 10), 0x400);
    PutRamp(image, EffectAt("Pal_NightMareMapAnimfx"), 0x1004);
    PutTsaSet(image, EffectAt("TsaSet_NightMareMapAnimfx"), kTestCartNightMareFrames, 0x300, 33, 18, 18, 64);
    PutPacked(image, EffectAt("Img_MapAnimLatona"), Tiles(64, 11), 0x400);

    // The boss effects: one image, four palettes and four 30 x 20 TSAs, taken in turn by the
    // frames of every table.
    const u32 bossImage = kTestCartBossFrames, bossPalettes = bossImage + 0x400, bossTsas = bossImage + 0x800;
    PutPacked(image, bossImage, Tiles(16, 12), 0x400);
    for (int v = 0; v < 4; v++) {
        PutRamp(image, bossPalettes + 32 * (u32)v, (u16)(0x0421 * (u32)(v + 1)));
        PutPacked(image, bossTsas + 0x800 * (u32)v, Tsa(30, 20, [v](int col, int row) -> u16 { return (u16)((col + row + v) % 16); }), 0x800);
    }
    const char* const kTables[5] = {"MapAnimfxConf_DemonKingResurrectionCircle", "MapAnimfxConf_DemonKingResurrectionLightning",
                                    "MapAnimfxConf_DemonKingResurrectionEndFx", "MapAnimfxConf_BraceletSealBreakFx",
                                    "MapAnimfxConf_DemonKingSealFx"};
    for (int t = 0; t < 5; t++)
        for (int f = 0; f < kTestCartBossFrameCounts[t]; f++) {
            const u32 row = EffectAt(kTables[t]) + 12 * (u32)f;
            CartPut32(image, row, bossImage);
            CartPut32(image, row + 4, bossPalettes + 32 * (u32)(f % 4));
            CartPut32(image, row + 8, bossTsas + 0x800 * (u32)(f % 4));
        }
}

}  // namespace

void WriteTestCartBanim(u8* image) {
    WriteTestCartEffects(image);
    // The information box.
    PutPacked(image, kTestCartImgMapBattleInfoBox, Join({Filled(1), Filled(2)}), 0x400);
    std::vector<Tile> digits;
    for (int d = 0; d < 12; d++) digits.push_back(Digit(d, 1));
    PutPacked(image, kTestCartImgMapBattleInfoNum, Join(digits), 0x800);
    std::vector<Tile> bar;
    for (int k = 0; k <= 5; k++) bar.push_back(BarCell(k));
    for (int k = 0; k <= 8; k++) bar.push_back(BarCell(k));
    for (int k = 0; k <= 5; k++) bar.push_back(BarCell(k));
    PutPacked(image, kTestCartImgMapBattleInfoHpBar, Join(bar), 0x800);
    for (int k = 0; k < 5; k++) CartPut16(image, kTestCartPalMapBattleInfoNum + 2 * k, kTestCartInfoNumColours[k]);
    for (int f = 0; f < 4; f++) {
        PutColours(image, kTestCartPalMapBattleInfoFaction + 32 * f,
                   {0, 0x7FFF, kTestCartFactionColour[f], (u16)(kTestCartFactionColour[f] >> 1 & 0x3DEF)});
    }
    std::vector<u8> box = Tsa(kTestCartBoxWidth, kTestCartBoxHeight, [](int col, int row) -> u16 {
        return col == 0 || row == 0 || col == kTestCartBoxWidth - 1 || row == kTestCartBoxHeight - 1 ? 1 : 2;
    });
    PutPacked(image, kTestCartTsaMapBattleBox, box, 0x100);

    // The experience bar: the frame, the bar cells (6, 9, 6 steps) and the digits.
    std::vector<Tile> frame(13, Filled(1));
    CartPutBytes(image, kTestCartImgEkrExpBar, Join(frame).data(), 13 * 32);
    std::vector<Tile> expCells;
    for (int k = 0; k <= 6; k++) expCells.push_back(BarCell(k));
    for (int k = 0; k <= 9; k++) expCells.push_back(BarCell(k > 8 ? 8 : k));
    for (int k = 0; k <= 6; k++) expCells.push_back(BarCell(k));
    CartPutBytes(image, kTestCartImgEkrExpBarChange, Join(expCells).data(), 24 * 32);
    std::vector<Tile> expDigits;
    for (int d = 0; d < 11; d++) expDigits.push_back(Digit(d, 1));
    CartPutBytes(image, kTestCartImgBarNumfx, Join(expDigits).data(), 11 * 32);
    PutColours(image, kTestCartPalExpBar, {0, 0x7FFF, 0x1084, 0x03FF, 0x2108});
    PutPacked(image, kTestCartTsaManimExpBar, Tsa(18, 3, [](int col, int) -> u16 { return (u16)(col % 13); }), 0x180);

    // The level-up window.
    PutPacked(image, kTestCartImgManimLevelUpText, Join(std::vector<Tile>(8, Filled(3))), 0x200);
    PutApDefinition(image, kTestCartApManimLevelUpText, 0x4000, 0x8000, 1, 1, 70);
    PutPacked(image, kTestCartImgLevelUpBoxFrame, Join({Filled(1), Filled(2)}), 0x200);
    std::vector<u8> frameMap(896 * 2);
    for (int k = 0; k < 896; k++) {
        int col = k % 32, row = k / 32;
        frameMap[2 * k] = (u8)(row < 14 && col < 30 ? (col == 0 || row == 0 || col == 29 || row == 13 ? 0 : 1) : 1);
    }
    PutPacked(image, kTestCartTsaLevelUpBoxFrame, frameMap, 0x800);
    PutColours(image, kTestCartPalLevelUpBoxFrame, {0, 0x4210, 0x1084});
    PutApDefinition(image, kTestCartApManimStatGain, 0x0000, 0x4000, 4, 7, 60);
    // The labels' image, their three palettes, their cycling colours and the gain digits lie at
    // the game's own places.
    PutPacked(image, kRomImgManimLevelUpStatGain, Join(std::vector<Tile>(16, Filled(9))), 0x280);
    for (int k = 0; k < 48; k++) CartPut16(image, kRomPalManimLevelUp + 2 * k, (u16)(k % 16 ? 0x0400 * (k / 16 + 1) + k : 0));
    for (int k = 0; k < 64; k++) CartPut16(image, kRomPalManimLevelUpStatGainCycling + 2 * k, (u16)(0x001F + 0x20 * (k % 16)));
    std::vector<Tile> gainDigits;
    for (int k = 0; k < 64; k++) gainDigits.push_back(Digit(k % 32 < 10 ? k % 32 : k == 32 ? 11 : 10, 9 + k % 7));
    CartPutBytes(image, kRomImgManimLevelUpStatGainDigits, Join(gainDigits).data(), 64 * 32);

    // MISS and NO DAMAGE.
    PutPacked(image, kTestCartImgMapAnimMISS, Join(std::vector<Tile>(8, Filled(5))), 0x200);
    PutApDefinition(image, kTestCartApMapAnimMISS, 0x4000, 0x8000, 1, 1, 30);
    PutPacked(image, kTestCartImgMapAnimNODAMAGE, Join(std::vector<Tile>(8, Filled(6))), 0x200);
    PutApDefinition(image, kTestCartApMapAnimNODAMAGE, 0x4000, 0x8000, 1, 1, 30);

    // The heal glow: 36 tiles of rings, and its 32 cycling colours.
    std::vector<Tile> glow;
    for (int k = 0; k < 36; k++) glow.push_back(Filled(1 + (k / 6 + k % 6) % 3));
    PutPacked(image, kTestCartImgMapAnimHeal, Join(glow), 0x800);
    for (int k = 0; k < 32; k++) CartPut16(image, kTestCartPalMapAnimHealCycle + 2 * k, (u16)(k % 16 ? 0x03E0 + k : 0));

    // The summon graphic: 48 tiles and 18 frames of an 8 x 6 block that grows with the step.
    std::vector<Tile> summon;
    for (int k = 0; k < 48; k++) summon.push_back(Filled(1 + k % 4));
    PutPacked(image, kTestCartImgSummonFx, Join(summon), 0x700);
    PutColours(image, kTestCartPalSummonFx, {0, 0x7C1F, 0x5C17, 0x3C0F, 0x1C07});
    for (int f = 0; f < 18; f++) {
        u32 at = kTestCartTsaSummonFx + 0x80 * (u32)f;
        CartPut32(image, kTestCartTsaSetSummonFx + 4 * (u32)f, at);
        PutPacked(image, at, Tsa(8, 6, [f](int col, int row) -> u16 {
                      return (u16)(row * 8 + col < (f + 1) * 48 / 18 ? row * 8 + col : 0);
                  }),
                  0x80);
    }

    // The hatching cloud.
    PutPacked(image, kTestCartImgGorgonHatchCloud, Join(std::vector<Tile>(16, Filled(7))), 0x400);
    PutColours(image, kTestCartPalGorgonHatchCloud, {0, 0x7FFF, 0x6318, 0x4210, 0x2108, 0, 0, 0x5294});
    for (int f = 0; f < 7; f++)
        PutPacked(image, kTestCartTsaGorgonHatchCloud + 0x200 * (u32)f,
                  Tsa(16, 14, [f](int col, int row) -> u16 { return (u16)((col + row + f) % 16); }), 0x200);
}

// The test cartridge's art for the status staves, the weapon and breath members, the rings, the
// light tome and the song (cart_spellfx.h). The healing staves' sprite sheet and palette, which
// the sleep and barrier sprites share, are theirs to write.
#include "tools/testcart/cart_spellfx.h"
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/testcart.h"

namespace {

void PutWords(u8* image, u32 address, std::initializer_list<u32> words) {
    for (u32 w : words) CartPut32(image, address, w), address += 4;
}

// Packs the data where it goes, refusing to run into what follows.
void PutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

// `count` tiles: tile k filled with colour first + k (4 bits a pixel).
std::vector<u8> Tiles(int count, int first) {
    std::vector<u8> out;
    for (int k = 0; k < count; k++) {
        u8 c = (u8)((first + k) & 15);
        out.insert(out.end(), 32, (u8)(c | c << 4));
    }
    return out;
}

void PutImage(u8* image, u32 address, int tiles, int first, u32 room = 0x100) { PutPacked(image, address, Tiles(tiles, first), room); }

void PutPalettes(u8* image, u32 address, u16 base, int palettes = 1) {
    for (int p = 0; p < palettes; p++)
        for (int k = 0; k < 16; k++)
            CartPut16(image, address + 32 * p + 2 * k, TestCartSpellFxColour((u16)(base + 0x0040 * p), k));
}

// A packed 30 x 20 map whose every cell shows `tile`.
void PutMap(u8* image, u32 address, int tile, u32 room = 0x100) {
    std::vector<u8> map;
    for (int i = 0; i < 30 * 20; i++) map.push_back((u8)tile), map.push_back(0);
    PutPacked(image, address, map, room);
}

// Scripts showing the one sprite: for ever (their tasks delete them) or for the self-ending
// frames, then ending.
void PutLoopScript(u8* image, u32 address) {
    PutWords(image, address, {AnimScrFrame(kTestCartSpellFxSprite, 4), AnimScrLoop()});
}
void PutEndingScript(u8* image, u32 address) {
    static_assert(kTestCartSpellFxSelfEndingFrames == 31 + 31);
    PutWords(image, address,
             {AnimScrFrame(kTestCartSpellFxSprite, 31), AnimScrFrame(kTestCartSpellFxSprite, 31), AnimScrEnd()});
}

void WriteStatusStaves(u8* image) {
    PutImage(image, 0x0867EEB4, 4, 1);          // Img_SilenceBg
    PutImage(image, 0x086808A0, 2, 3);          // Img_SilenceSprites
    PutPalettes(image, 0x08680DC0, 0x0400);     // Pal_Silence
    PutLoopScript(image, 0x08680FFC);           // AnimScr_EfxSilenceOBJ
    PutImage(image, 0x086852D8, 16, 0);         // Img_SleepBg
    PutPalettes(image, 0x086861A4, kTestCartSpellFxSleepBgBase);   // Pal_SleepBg
    PutEndingScript(image, 0x0868C2E8);         // AnimScr_EfxSleepOBJ1
    PutEndingScript(image, 0x0868C168);         // AnimScr_EfxSleepOBJ2
    PutPalettes(image, 0x086810B8, 0x0C00);     // Pal_HammerneBg
    PutEndingScript(image, 0x08684908);         // AnimScr_EfxHammarneOBJ
    PutPalettes(image, 0x0868718C, 0x0020);     // Pal_HammerneSprites
    // Berserk: its image, its 32 x 32 map (every cell tile 2, not packed), its two sprite sheets,
    // their palette and the ten phase scripts.
    PutImage(image, 0x086849B8, 4, 1);
    for (int i = 0; i < 32 * 32; i++) CartPut16(image, 0x08684AB8 + 2 * i, 2);
    PutPalettes(image, 0x0868C338, 0x0008);
    PutImage(image, 0x0868C358, 2, 5);
    PutImage(image, 0x0868C7F0, 2, 9);
    PutPalettes(image, 0x0868CC10, 0x0030);
    for (u32 script : {0x0868D2B4u, 0x0868D2C8u, 0x0868D2DCu, 0x0868D2F0u, 0x0868D304u, 0x0868D678u, 0x0868D684u,
                       0x0868D690u, 0x0868D69Cu, 0x0868D6A8u})
        PutLoopScript(image, script);
    PutImage(image, 0x0868D6D0, 5, 1);          // Img_BarrierBg
    PutPalettes(image, 0x0868DF5C, 0x2000);     // Pal_BarrierBg
    PutPalettes(image, 0x0868E46C, 0x0060);     // the barrier sprites' palette
    PutLoopScript(image, 0x08692524);           // AnimScr_EfxMshield1
    PutLoopScript(image, 0x08692674);           // AnimScr_EfxMshield2
}

void WriteWeaponsAndBreaths(u8* image) {
    for (u32 script : {0x085DCA5Cu, 0x085DCAF8u, 0x085E12DCu, 0x085E067Cu, 0x085E35DCu, 0x085E2A24u, 0x085E4E3Cu,
                       0x085E420Cu, 0x085E5A78u, 0x08723208u})
        PutLoopScript(image, script);   // the bolt, the sword's strike, the three breaths
    PutImage(image, 0x085DDC64, 4, 2);          // Img_BreathSprites
    PutPalettes(image, 0x085DE964, 0x0100);     // Pal_FireBreathSprites
    PutPalettes(image, 0x085DFA28, 0x0140);     // Pal_IceBreathSprites
    PutPalettes(image, 0x085DFA48, 0x0180);     // Pal_DarkBreathSprites
    PutImage(image, 0x087246D8, 6, 1);          // Img_FireBreathBg
    PutPalettes(image, 0x08725AD0, kTestCartSpellFxFireBreathBase);   // Pal_FireBreathBg
    PutMap(image, 0x08725AF0, 5);               // Tsa_FireBreathBg
    PutImage(image, 0x085E5AE4, 12, 1);         // Img_DarkBreathBg
}

void WriteShineAndSong(u8* image) {
    PutImage(image, 0x08725DCC, 9, 1);          // Img_ShineBg1
    PutPalettes(image, 0x08726FF4, kTestCartSpellFxShineBase, 6);   // its six palettes
    PutMap(image, 0x087270B4, 7);               // Tsa_ShineBg1_Left (close)
    PutMap(image, 0x08727510, 8);               // Tsa_ShineBg1_Right (the other distances)
    PutImage(image, 0x0872796C, 9, 1);          // Img_ShineBg2
    PutPalettes(image, 0x08727C48, 0x4000);     // Pal_ShineBg2
    PutImage(image, 0x0872865C, 2, 7);          // Img_ShineSprites
    PutPalettes(image, 0x08728920, 0x0200);     // Pal_ShineSprites
    PutEndingScript(image, 0x08728C04);         // AnimScr_EfxShine
    for (int r = 0; r < 4; r++) PutImage(image, kTestCartSongImages[r], 4, 1 + r);
    PutPalettes(image, 0x08754870, kTestCartSpellFxSongBase, 5);   // Pal_SongSprites, kinds 0-4
    PutImage(image, 0x08755FD4, 2, 4);          // Img_SongSprites
    PutLoopScript(image, 0x08758134);           // AnimScr_EfxSong
}

}  // namespace

void WriteTestCartSpellFx(u8* image) {
    // The sprite: one 8 x 8 piece at (-4, -4), then the list's end.
    PutWords(image, kTestCartSpellFxSprite, {0, (u32)(u16)-4 << 16, (u32)(u16)-4, 1, 0, 0});
    for (int k = 0; k < kTestCartSpellFxMapCount; k++) {
        u32 map = kTestCartSpellFxArea + 0x400 + 0x100 * (u32)k;
        CartPut32(image, kTestCartSpellFxMaps + 4 * (u32)k, map);
        PutMap(image, map, k);
    }
    for (int k = 0; k < kTestCartSpellFxImageCount; k++) {
        u32 tiles = kTestCartSpellFxArea + 0x2000 + 0x100 * (u32)k;
        CartPut32(image, kTestCartSpellFxImages + 4 * (u32)k, tiles);
        PutImage(image, tiles, 2, 1 + k);
    }
    WriteStatusStaves(image);
    WriteWeaponsAndBreaths(image);
    WriteShineAndSong(image);
}

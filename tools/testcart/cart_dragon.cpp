// The test cartridge's dragon modes: the berserk flash's task script and colours, the mode
// palettes, and the bodies' tiles and maps; the demon king's spell's and the gaze attacks'
// sprite scripts.
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/cart_dragon.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kRomProcScrEkrDragonBerserkFlash = 0x08758720;
constexpr u32 kRomEkrDragonBerserkFlashColours = 0x08758740;
// Chosen (the modes' palettes, beside the berserk colours).
constexpr u32 kRomPalEfxDracoZombie = kTestCartPalEfxDracoZombie;
constexpr u32 kRomPalDemonKingBG = kTestCartPalDemonKingBG;

// A compressed 32 x 32 map whose 16 x 16 middle shows tile `tile`, the rest tile 0.
void PutBodyMap(u8* image, u32 at, u16 tile) {
    std::vector<u8> raw(0x800, 0);
    for (int y = 8; y < 24; y++)
        for (int x = 8; x < 24; x++) raw[2 * (y * 32 + x)] = (u8)tile;
    const std::vector<u8> packed = CartLZ77(raw.data(), (u32)raw.size());
    CartPutBytes(image, at, packed.data(), (u32)packed.size());
}

void PutCmd(u8* image, u32 at, u16 op, u16 arg, u32 word) {
    CartPut16(image, at, op);
    CartPut16(image, at + 2, arg);
    CartPut32(image, at + 4, word);
}

}  // namespace

void WriteTestCartDragon(u8* image) {
    // The berserk flash: its set-up once, then its colour step every frame (the words are
    // relocated to the two steps, test-relocs.txt); then red, green, blue and the list's end.
    PutCmd(image, kRomProcScrEkrDragonBerserkFlash + 0, 2, 0, 0x080DD001);   // call
    PutCmd(image, kRomProcScrEkrDragonBerserkFlash + 8, 3, 0, 0x080DD011);   // repeat
    PutCmd(image, kRomProcScrEkrDragonBerserkFlash + 16, 0, 0, 0);           // end
    const u16 colours[] = {0x001F, 0x03E0, 0x7C00, 0x8000};
    for (int i = 0; i < 4; i++) CartPut16(image, kRomEkrDragonBerserkFlashColours + 2 * i, colours[i]);
    // The mode palettes: colour k of the draco zombie's a grey of k, the demon king's a crimson
    // turning violet (colour 1, its body's, a bright crimson).
    for (int k = 1; k < 16; k++) {
        CartPut16(image, kRomPalEfxDracoZombie + 2 * k, (u16)(k | k << 5 | k << 10));
        CartPut16(image, kRomPalDemonKingBG + 2 * k, (u16)((26 - k) | (2 * k) << 10));
    }

    // The undead dragon: two tiles (0 clear, 1 of colour 1), its standing pose on tile 1, the
    // collapsed pose on tile 2 (none), and each map of the fly-in on its own tile number.
    std::vector<u8> tiles(64, 0);
    for (int i = 32; i < 64; i++) tiles[i] = 0x11;
    const std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartImgEfxDracoZombie, packed.data(), (u32)packed.size());
    PutBodyMap(image, kTestCartTsaDracoZombieStand, 1);
    PutBodyMap(image, kTestCartTsaDracoZombieCollapse, 2);
    const u32 path[5] = {0x08791B3C, 0x0879133C, 0x08791520, 0x08791738, 0x08791948};
    for (int k = 0; k < 5; k++) PutBodyMap(image, path[k], (u16)(3 + k));

    // The demon king: its body's two tiles, its three poses on tiles 1-3 (idle, lunge, spell),
    // and the dissolve's map (tile n at entry n, 96 tiles).
    CartPutBytes(image, kTestCartImgDemonKingBG, packed.data(), (u32)packed.size());
    PutBodyMap(image, kTestCartTsaDemonKingBG1, 1);
    PutBodyMap(image, kTestCartTsaDemonKingBG3, 2);
    PutBodyMap(image, kTestCartTsaDemonKingBG2, 3);
    std::vector<u8> dissolve(0x800, 0);
    for (int i = 0; i < 0x400; i++) dissolve[2 * i] = (u8)(i % 96);
    const std::vector<u8> d = CartLZ77(dissolve.data(), (u32)dissolve.size());
    CartPutBytes(image, kTestCartTsaDemonKingDissolve, d.data(), (u32)d.size());

    // The demon king's spell: one sprite script for the eyes and the bolts, and an empty sprite
    // image of the size it loads.
    for (u32 at : {0x087A5B74u, 0x087A5958u, 0x087A5B8Cu, 0x087A5970u, 0x087A5B5Cu}) {
        CartPut32(image, at, AnimScrWait(255));
        CartPut32(image, at + 4, AnimScrLoop());
    }
    std::vector<u8> sprites(4096, 0);
    const std::vector<u8> s = CartLZ77(sprites.data(), (u32)sprites.size());
    CartPutBytes(image, 0x087A5390, s.data(), (u32)s.size());

    // The gaze attacks' sprite scripts: each shows nothing and waits; the dark druid's ends
    // itself after 13 frames.
    for (u32 at : {0x086C95C0u, 0x086C978Cu, 0x086B5974u, 0x086B5984u, 0x086B598Cu, 0x086EAE24u, 0x086EAE14u}) {
        CartPut32(image, at, AnimScrWait(255));
        CartPut32(image, at + 4, AnimScrLoop());
    }
    CartPut32(image, 0x08752020, AnimScrWait(13));
    CartPut32(image, 0x08752024, AnimScrEnd());

    // The self thunder's 16 frames: each image a run of its own byte, each map (32 x 20) showing
    // tile c in column c (close) or tile 32 + c (far), so a mirrored copy can be told.
    for (u32 k = 0; k < kTestCartSelfThunderRows; k++) {
        std::vector<u8> img(3072, (u8)(0x11 * (1 + k % 15)));
        const std::vector<u8> pi = CartLZ77(img.data(), (u32)img.size());
        CartPutBytes(image, kTestCartSelfThunderImage(k), pi.data(), (u32)pi.size());
        for (int far = 0; far < 2; far++) {
            std::vector<u8> map(32 * 20 * 2, 0);
            for (int i = 0; i < 32 * 20; i++) map[2 * i] = (u8)(i % 32 + 32 * far);
            const std::vector<u8> pm = CartLZ77(map.data(), (u32)map.size());
            CartPutBytes(image, far ? kTestCartSelfThunderFarMap(k) : kTestCartSelfThunderCloseMap(k), pm.data(), (u32)pm.size());
        }
    }
}

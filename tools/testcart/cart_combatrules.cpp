// The test cartridge's target lists, hazards, item use and staff effects: the repair item
// menu's definition, the warp square selection's cursor sprite and the mine's explosion.
#include <initializer_list>
#include <vector>

#include "game/bmap/itemuse.h"
#include "game/bmap/trap.h"
#include "tools/testcart/testcart.h"

namespace {

void PutHalves(u8* image, u32 address, std::initializer_list<u16> halves) {
    for (u16 h : halves) {
        CartPut16(image, address, h);
        address += 2;
    }
}

// An AP definition of `frames` one-sprite 16 x 16 frames (frame f: attribute 2 = tile f x 4)
// and one animation per entry of `animations`: {duration, frame} pairs, then its end pair.
void PutApDefinition(u8* image, u32 def, int frames, const std::vector<std::vector<u16>>& animations) {
    const u32 frameTable = def + 4;
    const u32 frameData = frameTable + 2 * (u32)frames;
    const u32 animTable = frameData + 10 * (u32)frames;
    PutHalves(image, def, {(u16)(frameTable - def), (u16)(animTable - def)});
    for (int f = 0; f < frames; f++) {
        PutHalves(image, frameTable + 2 * (u32)f, {(u16)(frameData + 10 * (u32)f - frameTable)});
        PutHalves(image, frameData + 10 * (u32)f, {1, 0x0000, 0x4000, (u16)(4 * f), (u16)(4 * f)});
    }
    u32 at = animTable + 2 * (u32)animations.size();
    for (size_t a = 0; a < animations.size(); a++) {
        PutHalves(image, animTable + 2 * (u32)a, {(u16)(at - animTable)});
        for (u16 h : animations[a]) {
            CartPut16(image, at, h);
            at += 2;
        }
    }
}

}  // namespace

void WriteTestCartCombatRules(u8* image) {
    // The repair item menu's record is the map interface's (cart_menus.cpp).

    // The warp cursor: animation 0 shows frame 0 and animation 1 frame 1, each held and looped.
    PutApDefinition(image, kRomWarpCursorAp, 2, {{8, 0, 0, 0xFFFF}, {8, 1, 0, 0xFFFF}});

    // The mine's explosion: 4 tiles (tile n filled with byte 0x30 + n), a palette of colours
    // 0x0300 + k, and one animation of frames 0 and 1 (8 frames each) that ends.
    std::vector<u8> tiles(4 * 32);
    for (size_t i = 0; i < tiles.size(); i++) tiles[i] = (u8)(kTestCartMineFxByte + i / 32);
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartMineFxImage, packed.data(), (u32)packed.size());
    for (int k = 0; k < 16; k++) CartPut16(image, kTestCartMineFxPalette + 2 * (u32)k, (u16)(kTestCartMineFxColour + k));
    PutApDefinition(image, kTestCartMineFxDefinition, 2, {{8, 0, 8, 1, 0, 1}});
    CartPut32(image, kRomMineFx, kTestCartMineFxImage);
    CartPut32(image, kRomMineFx + 4, kTestCartMineFxPalette);
    CartPut32(image, kRomMineFx + 8, kTestCartMineFxDefinition);
}

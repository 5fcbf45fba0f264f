// The test cartridge's triangle attack: one sprite script every partner's sprite plays (a 32 x 32
// sprite), and an image for each partner look whose tiles all hold one byte of its own (so a
// test can tell which look was loaded), with the flyers' six wing maps.
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/cart_triangle.h"
#include "tools/testcart/testcart.h"

void WriteTestCartTriangle(u8* image) {
    // The script shows one 32 x 32 sprite (the look's first tiles) standing on the anim's
    // point, held for ever.
    CartPut32(image, kTestCartTriSpriteFrame, 0x80000000u);
    const u16 piece[4] = {0, (u16)-16, (u16)-32, 0};
    for (int i = 0; i < 4; i++) CartPut16(image, kTestCartTriSpriteFrame + 4 + 2 * (u32)i, piece[i]);
    CartPut32(image, kTestCartTriSpriteFrame + 12, 1);
    const u32 script[2] = {AnimScrFrame(kTestCartTriSpriteFrame, 4), AnimScrLoop()};
    for (int i = 0; i < 2; i++) CartPut32(image, kTestCartTriAnimScr + 4 * i, script[i]);
    for (int k = 0; k < kTestCartTriImages; k++) {
        std::vector<u8> raw(k < kTestCartTriObjImages ? 4096 : 8192, (u8)kTestCartTriImageByte(k));
        const std::vector<u8> packed = CartLZ77(raw.data(), (u32)raw.size());
        CartPutBytes(image, kTestCartTriImage(k), packed.data(), (u32)packed.size());
    }
    for (int k = 0; k < 6; k++) {
        std::vector<u8> raw(0x800, 0);
        for (int i = 0; i < 0x400; i++) raw[2 * i] = (u8)(1 + k);
        const std::vector<u8> packed = CartLZ77(raw.data(), (u32)raw.size());
        CartPutBytes(image, kTestCartTriWingMap(k), packed.data(), (u32)packed.size());
    }
}

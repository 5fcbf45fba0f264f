// The test cartridge's dragon modes: the berserk flash's task script and colours, the mode
// palettes, and the bodies' tiles and maps.
#include <vector>
#include "tools/testcart/cart_dragon.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kRomProcScrEkrDragonBerserkFlash = 0x08758720;
constexpr u32 kRomEkrDragonBerserkFlashColours = 0x08758740;
// Chosen (the modes' palettes, beside the berserk colours).
constexpr u32 kRomPalEfxDracoZombie = kTestCartPalEfxDracoZombie;
constexpr u32 kRomPalDemonKingBG = kTestCartPalDemonKingBG;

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
    // The mode palettes: colour k of the draco zombie's a grey of k, the demon king's a red.
    for (int k = 1; k < 16; k++) {
        CartPut16(image, kRomPalEfxDracoZombie + 2 * k, (u16)(k | k << 5 | k << 10));
        CartPut16(image, kRomPalDemonKingBG + 2 * k, (u16)(2 * k - 1));
    }
}

// The test cartridge's battle-scene hit effects: the gauge flash's green and purple palettes
// and the unit flash's white, at the places the game reads them.
#include "tools/testcart/cart_ekrhit.h"
#include "tools/testcart/testcart.h"

void WriteTestCartEkrHit(u8* image) {
    // Green (colour 1 the bar, 2 its ground, 3 the edge), five purples of rising brightness,
    // and white for every colour of the unit.
    const u16 green[4] = {0, 0x03E0, 0x0140, 0x7FFF};
    for (int i = 0; i < 4; i++) CartPut16(image, kTestCartPalEfxHpBarGreen + 2 * i, green[i]);
    for (int p = 0; p < 5; p++) {
        const u16 purple[4] = {0, (u16)(0x4010 + p * 0x0C03), 0x2008, 0x7FFF};
        for (int i = 0; i < 4; i++) CartPut16(image, kTestCartPalEfxHpBarPurple + 32 * p + 2 * i, purple[i]);
    }
    for (int i = 1; i < 16; i++) CartPut16(image, kTestCartPalBanimUnitFlashing + 2 * i, 0x7FFF);
}

// The text palettes: system text, dialogue text and the cycling green colours.
#include "tools/testcart/testcart.h"

void WriteTestCartTextPalettes(u8* image) {
    for (int k = 0; k < 16; k++) {
        CartPut16(image, kTestCartPalText + 2 * k, TestCartPalTextColour(k));
        CartPut16(image, kTestCartPalTalkText + 2 * k, TestCartPalTalkTextColour(k));
        CartPut16(image, kTestCartPalGreenText + 2 * k, TestCartPalGreenTextColour(k));
    }
}

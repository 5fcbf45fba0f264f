// A small chapter asset table: entries 1-3 point at three tagged words of the image.
#include "tools/testcart/testcart.h"

void WriteTestCartChapterAssets(u8* image) {
    for (u32 i = 1; i <= 3; i++) {
        CartPut32(image, kTestCartChapterAssetTable + 4 * i, kTestCartChapterAssets + 16 * i);
        CartPut32(image, kTestCartChapterAssets + 16 * i, 0xA55E7000 + i);
    }
}

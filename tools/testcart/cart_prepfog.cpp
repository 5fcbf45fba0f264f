// Test chapter 16, the preparations under fog: its event record. The trap slots are chapter 1's
// (no traps); slot 10 (the deployment list) and slot 18 (the opening scene) hold the words their
// relocation rows turn into UnitList_T16_Deploy and EventScr_T16_Opening.
#include <cstring>
#include "tools/testcart/cart_prepfog.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr int kTrapSlots[] = {8, 9};
constexpr int kRelocatedSlots[] = {10, 18};

u32 ImageWord(const u8* image, u32 address) {
    u32 v;
    memcpy(&v, image + (address - kTestCartBase), 4);
    return v;
}

}  // namespace

void WriteTestCartPrepFog(u8* image) {
    const u32 plain = ImageWord(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT01);
    for (int slot = 0; slot < 20; slot++) CartPut32(image, kTestCartEventInfoT16 + 4 * slot, 0);
    for (int slot : kTrapSlots) CartPut32(image, kTestCartEventInfoT16 + 4 * slot, ImageWord(image, plain + 4 * slot));
    for (int slot : kRelocatedSlots) CartPut32(image, kTestCartEventInfoT16 + 4 * slot, kTestCartPrepFogWords + 4 * slot);
    CartPut32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT16, kTestCartEventInfoT16);
}

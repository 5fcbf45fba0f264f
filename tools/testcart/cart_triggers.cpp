// The test cartridge's trigger lists: the test chapters' event records.
#include <cstring>
#include "tools/testcart/cart_spellcycle.h"
#include "tools/testcart/cart_triggers.h"
#include "tools/testcart/cart_hitrun.h"
#include "tools/testcart/testcart.h"

namespace {

// The slots the relocation table fills (test-relocs.txt has one row for each).
constexpr int kSlotsT00[] = {0, 1, 2, 3, 10, 18, 19};
constexpr int kSlotsT01[] = {19};
constexpr int kSlotsT02[] = {0, 18};   // the turn triggers, the opening scene
constexpr int kSlotsT03[] = {0, 18};
constexpr int kSlotsT04[] = {10, 18};
constexpr int kSlotsT09[] = {18};     // the opening scene
constexpr int kSlotsT13[] = {18};     // the opening scene
constexpr int kSlotsT08[] = {18};     // the opening scene (the arena run)
constexpr int kSlotsT12[] = {18};     // the opening scene
constexpr int kSlotsT11[] = {18};     // the opening scene
constexpr int kSlotsT07[] = {0};      // the turn triggers
constexpr int kSlotsT14[] = {0, 18};  // the turn triggers, the opening scene
constexpr int kSlotsT38[] = {18};     // the opening scene

u32 Get32(const u8* image, u32 address) {
    u32 v;
    memcpy(&v, image + (address - kTestCartBase), 4);
    return v;
}

// A copy of the chapter assets' record (its trap slots), the listed slots set to their
// placeholders, and the asset table's entry pointed at it.
template <size_t N>
void WriteRecord(u8* image, int asset, u32 at, const int (&slots)[N], u32 placeholderBase) {
    u32 old = Get32(image, kTestCartChapterAssetTable + 4 * asset);
    for (int slot = 0; slot < 20; slot++) CartPut32(image, at + 4 * slot, old ? Get32(image, old + 4 * slot) : 0);
    for (int slot : slots) CartPut32(image, at + 4 * slot, placeholderBase + 4 * slot);
    CartPut32(image, kTestCartChapterAssetTable + 4 * asset, at);
}

}  // namespace

void WriteTestCartTriggers(u8* image) {
    WriteRecord(image, kTestAssetEventsT00, kTestCartEventInfoT00, kSlotsT00, kTestCartEventInfoPlaceholder);
    WriteRecord(image, kTestAssetEventsT01, kTestCartEventInfoT01, kSlotsT01, kTestCartEventInfoPlaceholder + 0x100);
    WriteRecord(image, kTestAssetEventsT02, kTestCartEventInfoT02, kSlotsT02, kTestCartEventInfoPlaceholder + 0x200);
    WriteRecord(image, kTestAssetEventsT03, kTestCartEventInfoT03, kSlotsT03, kTestCartEventInfoPlaceholder + 0x300);
    WriteRecord(image, kTestAssetEventsT04, kTestCartEventInfoT04, kSlotsT04, kTestCartEventInfoPlaceholder + 0x400);
    WriteRecord(image, kTestAssetEventsT09, kTestCartEventInfoT09, kSlotsT09, kTestCartEventInfoPlaceholder + 0x900);
    WriteRecord(image, kTestAssetEventsT13, kTestCartEventInfoT13, kSlotsT13, kTestCartEventInfoPlaceholder + 0xD00);
    WriteRecord(image, kTestAssetEventsT08, kTestCartEventInfoT08, kSlotsT08, kTestCartEventInfoPlaceholder + 0x800);
    WriteRecord(image, kTestAssetEventsT12, kTestCartEventInfoT12, kSlotsT12, kTestCartEventInfoPlaceholder + 0xC00);
    WriteRecord(image, kTestAssetEventsT11, kTestCartEventInfoT11, kSlotsT11, kTestCartHitRunPlaceholders);
    // Chapters 7's and 14's records start as chapter 1's (its empty trap lists).
    CartPut32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT07,
              Get32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT01));
    WriteRecord(image, kTestAssetEventsT07, kTestCartEventInfoT07, kSlotsT07, kTestCartEventInfoPlaceholder + 0x700);
    CartPut32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT14,
              Get32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT01));
    WriteRecord(image, kTestAssetEventsT14, kTestCartEventInfoT14, kSlotsT14, kTestCartEventInfoPlaceholder + 0xE00);
    // Neither has chapter 1's ending scene (slot 19: that word is relocated in chapter 1's record only).
    CartPut32(image, kTestCartEventInfoT07 + 4 * 19, 0);
    CartPut32(image, kTestCartEventInfoT14 + 4 * 19, 0);
    // Chapter 56's record starts as chapter 1's too, without its ending scene.
    CartPut32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT38,
              Get32(image, kTestCartChapterAssetTable + 4 * kTestAssetEventsT01));
    WriteRecord(image, kTestAssetEventsT38, kTestCartEventInfoT38, kSlotsT38, kTestCartEventInfoT38Placeholder);
    CartPut32(image, kTestCartEventInfoT38 + 4 * 19, 0);
}

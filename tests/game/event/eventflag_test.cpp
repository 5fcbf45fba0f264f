/*
 * Tests the event flags as bits packed into two areas of IWRAM: ids 1 to 40 lie in the chapter
 * area, 101 to 300 in the permanent one, and ids between or beyond them name no flag. The general
 * set, check and clear calls pick the area from the id, while the area-specific checks accept only
 * their own ids. Both areas are shared globals, so they are cleared before each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/event/eventflag.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

u8* Iwram() { return HlvPtr<u8>(HLV_IWRAM_BASE); }

class EventFlagTest : public testing::Test {
protected:
    void SetUp() override {
        ResetChapterFlags();
        ResetPermanentFlags();
    }
};

// Where a flag's bit lies, counted from the first id of its area: 300 - 101 = 199, which is byte
// 24, bit 7.
struct FlagPlace {
    int id;
    u8* area;      // null: the id names no flag
    int byte;
    int bit;
};

// Ids that name a flag set exactly one bit and nothing else in IWRAM; the others set nothing.
TEST_F(EventFlagTest, EachIdSetsOnlyItsOwnBit) {
    const FlagPlace kCases[] = {
        {1, gChapterFlagBits, 0, 0},       {40, gChapterFlagBits, 4, 7},
        {101, gPermanentFlagBits, 0, 0},   {300, gPermanentFlagBits, 24, 7},
        {132, gPermanentFlagBits, 3, 7},   {0, nullptr, 0, 0},
        {41, nullptr, 0, 0},               {99, nullptr, 0, 0},
        {100, nullptr, 0, 0},              {301, nullptr, 0, 0},
        {65535, nullptr, 0, 0},            {-1, nullptr, 0, 0},
    };
    for (const FlagPlace& c : kCases) {
        SCOPED_TRACE(c.id);
        ResetChapterFlags();
        ResetPermanentFlags();
        std::vector<u8> before(Iwram(), Iwram() + HLV_IWRAM_SIZE);
        SetFlag(c.id);
        std::vector<u8> after(Iwram(), Iwram() + HLV_IWRAM_SIZE);
        if (c.area) {
            u32 at = (u32)(c.area + c.byte - Iwram());
            EXPECT_EQ(after[at], 1 << c.bit);
            // Undoing the one expected change lets the whole-IWRAM comparison below catch a stray
            // write anywhere else.
            after[at] = before[at];
            EXPECT_EQ(CheckFlag(c.id), 1);
            ClearFlag(c.id);
            EXPECT_EQ(c.area[c.byte], 0);
        } else {
            EXPECT_EQ(CheckFlag(c.id), 0);
            ClearFlag(c.id);
        }
        EXPECT_TRUE(before == after);
    }
}

// Reads of ids outside the areas stay 0 even when every flag byte is set.
TEST_F(EventFlagTest, OutOfRangeIdsReadZeroWhateverTheAreasHold) {
    // With cleared areas, a read past the range check could return 0 by luck; set bits expose it.
    memset(gChapterFlagBits, 0xFF, sizeof gChapterFlagBits);
    memset(gPermanentFlagBits, 0xFF, sizeof gPermanentFlagBits);
    for (int id : {0, 41, 99, 100, 301, 1000, 65535}) EXPECT_EQ(CheckFlag(id), 0) << id;
    EXPECT_EQ(CheckChapterFlag(101), 0);
    EXPECT_EQ(CheckPermanentFlag(40), 0);
}

TEST_F(EventFlagTest, ResetChapterFlagsKeepsPermanentOnes) {
    SetFlag(3);
    SetFlag(101);
    SetFlag(300);
    ResetChapterFlags();
    EXPECT_EQ(CheckFlag(3), 0);
    EXPECT_EQ(CheckFlag(101), 1);
    EXPECT_EQ(CheckFlag(300), 1);
}

TEST_F(EventFlagTest, PermanentFlagsOfAnotherCopyAndTriggerState) {
    u8 copy[kPermanentFlagBytes] = {};
    // Bit 7 of byte 24 is flag 300; the live area stays clear, so a hit can only come from the
    // copy.
    copy[24] = 0x80;
    EXPECT_EQ(CheckPermanentFlagFrom(300, copy), 1);
    EXPECT_EQ(CheckPermanentFlagFrom(299, copy), 0);
    EXPECT_EQ(CheckPermanentFlagFrom(301, copy), 0);
    EXPECT_EQ(CheckFlag(300), 0);

    SetEventTriggerState(135, 1);
    EXPECT_EQ(GetEventTriggerState(135), 1);
    SetEventTriggerState(135, 0);
    EXPECT_EQ(GetEventTriggerState(135), 0);
    SetEventId_0x84();
    SetFlag82();
    EXPECT_EQ(CheckFlag(132), 1);
    EXPECT_EQ(CheckFlag82(), 1);
    UnsetEventId_0x84();
    EXPECT_EQ(CheckFlag(132), 0);
}

}  // namespace

#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/playst.h"
#include "game/ui/gameoption.h"
#include "port/hlv_globals.h"

namespace {

const u8* Bytes() { return reinterpret_cast<const u8*>(&gPlaySt); }

struct OptionCase {
    int id, value, byte;
    u8 bits;   // what the byte holds after the write, from a cleared play state
    u8 mask;   // the option's field
};
const OptionCase kCases[] = {
    {0, 1, 0x42, 0x06, 0x06}, {0, 2, 0x42, 0x02, 0x06}, {0, 3, 0x42, 0x04, 0x06}, {1, 1, 0x40, 0x02, 0x02},
    {2, 3, 0x40, 0x0C, 0x0C}, {3, 1, 0x40, 0x10, 0x10}, {4, 2, 0x40, 0x40, 0x60}, {5, 1, 0x40, 0x80, 0x80},
    {6, 1, 0x41, 0x01, 0x01}, {7, 1, 0x41, 0x02, 0x02}, {8, 3, 0x41, 0x0C, 0x0C}, {10, 2, 0x42, 0x10, 0x18},
    {11, 1, 0x41, 0x80, 0x80}, {12, 1, 0x41, 0x40, 0x40}, {13, 1, 0x40, 0x01, 0x01}, {14, 1, 0x42, 0x01, 0x01},
    {15, 1, 0x42, 0x20, 0x20}, {16, 1, 0x42, 0x40, 0x40},
};

TEST(GameOption, EachOptionOwnsItsBitsAndReadsBackItsValue) {
    for (const OptionCase& c : kCases) {
        memset(&gPlaySt, 0, sizeof gPlaySt);
        SetGameOption(c.id, c.value);
        EXPECT_EQ(Bytes()[c.byte], c.bits) << "option " << c.id;
        EXPECT_EQ(GetGameOption(c.id), c.value) << "option " << c.id;
        // The other bits of the byte stay as they were.
        memset(&gPlaySt, 0xFF, sizeof gPlaySt);
        SetGameOption(c.id, 0);
        EXPECT_EQ(GetGameOption(c.id), 0) << "option " << c.id;
        EXPECT_EQ((u8)~Bytes()[c.byte], c.mask) << "option " << c.id;
    }
    memset(&gPlaySt, 0, sizeof gPlaySt);
}

TEST(GameOption, OptionsWithoutAFieldReadZeroAndWriteNothing) {
    memset(&gPlaySt, 0, sizeof gPlaySt);
    for (int id : {9, 17, 40, -1}) {
        SetGameOption(id, 3);
        EXPECT_EQ(GetGameOption(id), 0);
    }
    for (size_t i = 0; i < sizeof gPlaySt; i++) EXPECT_EQ(Bytes()[i], 0) << i;
    // A value wider than the field keeps only its low bits.
    SetGameOption(GAME_OPTION_SOUND_EFFECTS, 2);
    EXPECT_EQ(GetGameOption(GAME_OPTION_SOUND_EFFECTS), 0);
}

}  // namespace

/*
 * Checks the option table through its own calls: what a set stores, what an index past the end
 * reads, how options are classed, and which words stand for values in log lines. Options are
 * mostly named by bare index, so these tests depend on the order of the table. The table is shared
 * by the whole process, which is why the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "port/ostravel/ostravel_options.h"

namespace {

struct SetCase {
    u32 index;
    int value;
    int stored;
};

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { Ostravel_ResetOptions(); }
    void TearDown() override { Ostravel_ResetOptions(); }
};

TEST_F(OptionsTest, SetOptionStoresAllowedValuesAndTheDefaultForAnythingElse) {
    // A refused value gives the option's default and is not clamped to the nearest bound: option
    // 50 stores 255, but 256 gives 80, and option 76 stores 20, but 21 gives 5.
    const SetCase cases[] = {
        {15, 3, 4},  {15, 2, 2},  {15, 0, 4},   {4, 8, 8},   {4, 5, 4},  {4, 2, 2},  {50, 255, 255},
        {50, 256, 80}, {76, 0, 5}, {76, 20, 20}, {76, 21, 5}, {2, -1, 0}, {2, 2, 2},  {53, 0, 5},
        {9, 8, 8},   {9, 9, 0},   {1, 0, 0},    {1, 2, 1},   {48, 100, 100}, {48, -300, 30},
    };
    for (const SetCase& c : cases) {
        Ostravel_ResetOptions();
        // Start from a value other than the default, so "stores the default" is seen.
        Ostravel_SetOption(c.index, c.index == 15 ? 1 : c.index == 4 ? 3 : 1);
        Ostravel_SetOption(c.index, c.value);
        EXPECT_EQ(Ostravel_GetOption(c.index), c.stored) << "option " << c.index << " set to " << c.value;
    }
}

TEST_F(OptionsTest, IndexesPastTheTableReadZeroAndAreNeverWritten) {
    // Key 92 is the last one, so 93 is the first index outside the table.
    EXPECT_EQ(Ostravel_GetOption(93), 0);
    EXPECT_EQ(Ostravel_OptionKey(93), nullptr);
    EXPECT_EQ(Ostravel_OptionDefault(93), 0);
    EXPECT_EQ(Ostravel_OptionMax(93), 1);
    Ostravel_SetOption(93, 1);
    // This is -1 as a u32, the index a caller gets by casting the lookup result of an unknown key.
    Ostravel_SetOption(0xFFFFFFFFu, 1);
    EXPECT_EQ(Ostravel_GetOption(93), 0);
    EXPECT_EQ(Ostravel_OptionIndex("no_such_option"), -1);
}

TEST_F(OptionsTest, ClassesFollowTheDisplayOnlyAndKeptFlags) {
    int gameplay = 0, kept = 0;
    for (u32 i = 0; i < kOstravelOptionCount; i++) {
        // Adding the answers up counts options only while both calls return exactly 0 or 1.
        gameplay += Ostravel_OptionIsGameplay(i);
        kept += IsDisplaySubmenu(i);
        EXPECT_EQ(Ostravel_OptionIndex(Ostravel_OptionKey(i)), (int)i);
        EXPECT_TRUE(OptionValueOk(i, Ostravel_OptionDefault(i))) << Ostravel_OptionKey(i);
        EXPECT_EQ(Ostravel_GetOption(i), Ostravel_OptionDefault(i)) << Ostravel_OptionKey(i);
    }
    EXPECT_EQ(gameplay, 2 + 23);  // 2, 3 and 23..45
    EXPECT_EQ(kept, 13);          // 9..16 and 18..22
    EXPECT_FALSE(Ostravel_OptionIsGameplay(46));  // the randomizer switch is not display-only either
    EXPECT_FALSE(Ostravel_OptionIsDisplayOnly(46));
    EXPECT_TRUE(Ostravel_OptionIsDisplayOnly(17));
    EXPECT_FALSE(IsDisplaySubmenu(17));  // arena_odds is shown only, but an option set sets it
    EXPECT_STREQ(Ostravel_OptionKey(21), "updates");
    EXPECT_STREQ(Ostravel_OptionKey(92), "randomizer_nuzlocke");
}

TEST_F(OptionsTest, ValueNamesForLogLines) {
    struct NameCase {
        u32 index;
        int value;
        const char* name;
    } cases[] = {
        {4, 8, "8x"},     {4, 5, "?"},       {9, 0, "auto"},   {9, 3, "3x"},     {15, 1, "normal"},
        {15, 3, "?"},     {2, 1, "yours"},   {2, 7, "?"},      {0, 1, "on"},     {0, 0, "off"},
        {48, 45, "45"},   {53, 10, "10"},    {47, 3, "full"},  {75, 2, "ease"},  {44, 2, "+25%"},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(ValueName(c.index, c.value), c.name) << c.index << " " << c.value;
    // Two amounts in one log call keep their own buffers.
    const char* a = ValueName(48, 12);
    // The second call has to come before the first result is checked, or a shared buffer would go
    // unnoticed.
    const char* b = ValueName(49, 34);
    EXPECT_STREQ(a, "12");
    EXPECT_STREQ(b, "34");
}

TEST_F(OptionsTest, OriginalGameBugFixHooksFollowOption7) {
    // The fixture's reset leaves the option at its default, which must be on for both hooks to
    // answer 1.
    EXPECT_EQ(Ostravel_FixEventUnitGone(0x26, 0x12), 1);
    EXPECT_EQ(Ostravel_FixPierceFreeze(), 1);
    Ostravel_SetOption(OPT_ORIGINAL_GAME_BUG_FIXES, 0);
    EXPECT_EQ(Ostravel_FixEventUnitGone(0x3B, 0x12), 0);
    EXPECT_EQ(Ostravel_FixPierceFreeze(), 0);
}

}  // namespace

// The binding table: defaults, the swap of Controls_Set, the tidy rules, name checks.
#include <gtest/gtest.h>
#include <string>
#include "port/bindings.h"
#include "port/platform_sdl.h"

namespace {

// The binding table is global, so it is reset both before and after each test.
class BindingsTest : public testing::Test {
protected:
    void SetUp() override { Controls_ResetDefaults(); }
    void TearDown() override { Controls_ResetDefaults(); }
    // Returns a copy as std::string, so EXPECT_EQ compares the text and not the pointers.
    static std::string Get(int action, int slot) { return Controls_Get(action, slot); }
};

// The first two names are the keyboard slots and the last two the pad slots; "" means unbound.
struct DefaultRow {
    int action;
    const char* key;
    const char* label;
    const char* names[4];
};

const DefaultRow kDefaults[] = {
    {CONTROL_A, "control_a", "A", {"Z", "", "a", ""}},
    {CONTROL_B, "control_b", "B", {"X", "", "b", ""}},
    {CONTROL_SELECT, "control_select", "Select", {"Tab", "", "back", ""}},
    {CONTROL_START, "control_start", "Start", {"Return", "Keypad Enter", "start", ""}},
    {CONTROL_RIGHT, "control_right", "Right", {"Right", "", "dpright", ""}},
    {CONTROL_LEFT, "control_left", "Left", {"Left", "", "dpleft", ""}},
    {CONTROL_UP, "control_up", "Up", {"Up", "", "dpup", ""}},
    {CONTROL_DOWN, "control_down", "Down", {"Down", "", "dpdown", ""}},
    {CONTROL_R, "control_r", "R", {"E", "", "r", "zr"}},
    {CONTROL_L, "control_l", "L", {"Q", "", "l", "zl"}},
    {CONTROL_FAST_FORWARD, "control_fast_forward", "Fast-forward", {"Space", "", "rstick", ""}},
    {CONTROL_FULLSCREEN, "control_fullscreen", "Fullscreen", {"F11", "", "", ""}},
    {CONTROL_REWIND, "control_rewind", "Rewind", {"Backspace", "", "", ""}},
};

TEST_F(BindingsTest, DefaultsKeysAndLabelsAreTheTable) {
    // An action added without its row here stops the test before any comparison.
    ASSERT_EQ(std::size(kDefaults), (size_t)CONTROL_ACTION_COUNT);
    for (const DefaultRow& row : kDefaults) {
        SCOPED_TRACE(row.key);
        EXPECT_STREQ(Controls_SettingsKey(row.action), row.key);
        EXPECT_STREQ(Controls_ActionLabel(row.action), row.label);
        for (int s = 0; s < kControlSlots; s++) {
            EXPECT_STREQ(Controls_Default(row.action, s), row.names[s]);
            EXPECT_STREQ(Controls_Get(row.action, s), row.names[s]);
        }
    }
    EXPECT_EQ(Controls_IsDefault(), 1);
}

TEST_F(BindingsTest, EveryDefaultNameIsOneThePlatformCanBind) {
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
        for (int s = 0; s < kControlSlots; s++) {
            const char* name = Controls_Default(a, s);
            if (!name[0]) continue;
            // The slot decides which set of names applies: "Z" is good as a key but is no pad
            // control.
            int isPad = s >= kControlPadSlot;
            EXPECT_EQ(Platform_BindingValid(isPad, name), 1) << name;
            char canonical[64];
            Platform_CanonicalName(isPad, name, canonical, sizeof canonical);
            EXPECT_STREQ(canonical, name) << "a default must already be in its canonical form";
        }
}

// With 13 actions and 4 slots, 13 and 4 are the first indexes past the end. Text getters answer ""
// there, Controls_SettingsKey answers null, and both setters return 0.
TEST_F(BindingsTest, OutOfRangeIndexesGiveNothing) {
    EXPECT_STREQ(Controls_Get(13, 0), "");
    EXPECT_STREQ(Controls_Get(0, 4), "");
    EXPECT_STREQ(Controls_Get(-1, 0), "");
    EXPECT_STREQ(Controls_Default(0, -1), "");
    EXPECT_EQ(Controls_SettingsKey(13), nullptr);
    EXPECT_STREQ(Controls_ActionLabel(13), "");
    EXPECT_EQ(Controls_Set(13, 0, "Z"), 0);
    EXPECT_EQ(Controls_Load(0, 4, "Z"), 0);
}

// A holds "Z" and B holds "X". Giving B "z" matches A's name whatever the case, so A receives B's
// old "X" while B keeps the spelling it was given. The generation only has to differ afterwards;
// by how much is not fixed.
TEST_F(BindingsTest, SettingANameAnotherSlotHoldsSwapsTheTwo) {
    u32 before = Controls_Generation();
    ASSERT_EQ(Controls_Set(CONTROL_B, 0, "z"), 1);
    EXPECT_EQ(Get(CONTROL_B, 0), "z");
    EXPECT_EQ(Get(CONTROL_A, 0), "X");
    EXPECT_NE(Controls_Generation(), before);
    EXPECT_EQ(Controls_IsDefault(), 0);
}

// The name passed in may lie in the very slot the swap overwrites, so the setter has to keep it
// before writing either one. If A became "X" first and B were then filled through the same
// pointer, both would end as "X" and "Z" would be lost.
TEST_F(BindingsTest, ANameTakenFromTheTableItselfIsSwappedLikeAnyOther) {
    // The options screen passes the bound name straight from Controls_Get.
    ASSERT_EQ(Controls_Set(CONTROL_B, 0, Controls_Get(CONTROL_A, 0)), 1);
    EXPECT_EQ(Get(CONTROL_B, 0), "Z");
    EXPECT_EQ(Get(CONTROL_A, 0), "X");
    ASSERT_EQ(Controls_Set(CONTROL_L, 3, Controls_Get(CONTROL_R, 3)), 1);
    EXPECT_EQ(Get(CONTROL_L, 3), "zr");
    EXPECT_EQ(Get(CONTROL_R, 3), "zl");
    // A slot given its own name, by either setter, keeps it.
    ASSERT_EQ(Controls_Set(CONTROL_START, 1, Controls_Get(CONTROL_START, 1)), 1);
    ASSERT_EQ(Controls_Load(CONTROL_START, 0, Controls_Get(CONTROL_START, 0)), 1);
    EXPECT_EQ(Get(CONTROL_START, 0), "Return");
    EXPECT_EQ(Get(CONTROL_START, 1), "Keypad Enter");
}

TEST_F(BindingsTest, SwapStaysWithinItsKind) {
    // "a" as a key name on Start's second keyboard slot does not touch A's pad slot "a".
    ASSERT_EQ(Controls_Set(CONTROL_START, 1, "A"), 1);
    EXPECT_EQ(Get(CONTROL_A, 2), "a");
    EXPECT_EQ(Get(CONTROL_START, 1), "A");
    // Moving a pad name within the pad kind swaps into the second pad slot.
    ASSERT_EQ(Controls_Set(CONTROL_R, 3, "l"), 1);
    // R's slot 3 held "zr" and L's slot 2 held "l", so the two trade places although their slot
    // numbers differ.
    EXPECT_EQ(Get(CONTROL_R, 3), "l");
    EXPECT_EQ(Get(CONTROL_L, 2), "zr");
}

// The empty name must not take part in the swap. Many slots are empty, and treating "" as a name
// held elsewhere would push "Return" into one of them.
TEST_F(BindingsTest, UnbindingLeavesOtherSlotsAlone) {
    ASSERT_EQ(Controls_Set(CONTROL_START, 0, ""), 1);
    EXPECT_EQ(Get(CONTROL_START, 0), "");
    EXPECT_EQ(Get(CONTROL_START, 1), "Keypad Enter");
}

// The limit is tested on both sides: 24 characters are refused and 23 accepted. Null is refused
// too, unlike "", which unbinds. The accepted name is no real key, so Controls_Load does not ask
// the platform whether it exists.
TEST_F(BindingsTest, NamesLongerThan23CharactersAreRefusedByBothSetters) {
    const std::string ok(23, 'k'), tooLong(24, 'k');
    EXPECT_EQ(Controls_Set(CONTROL_SELECT, 1, tooLong.c_str()), 0);
    EXPECT_EQ(Controls_Load(CONTROL_SELECT, 1, tooLong.c_str()), 0);
    EXPECT_EQ(Controls_Set(CONTROL_SELECT, 1, nullptr), 0);
    EXPECT_EQ(Get(CONTROL_SELECT, 1), "");
    EXPECT_EQ(Controls_Load(CONTROL_SELECT, 1, ok.c_str()), 1);
    EXPECT_EQ(Get(CONTROL_SELECT, 1), ok);
}

// Controls_Load writes without swapping, which is how one name can come to sit in three pad slots.
// Tidy keeps A's and empties the other two, whichever pad slot they are in, and returns removed
// plus restored, here 2 + 0.
TEST_F(BindingsTest, TidyKeepsADuplicatedNameOnTheLowerActionOnly) {
    ASSERT_EQ(Controls_Load(CONTROL_REWIND, 2, "A"), 1);   // any case counts as the same name
    ASSERT_EQ(Controls_Load(CONTROL_L, 3, "a"), 1);
    int removed = -1, restored = -1;
    EXPECT_EQ(Controls_Tidy(&removed, &restored), 2);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(Get(CONTROL_A, 2), "a");
    EXPECT_EQ(Get(CONTROL_L, 3), "");
    EXPECT_EQ(Get(CONTROL_REWIND, 2), "");
}

// With both keyboard slots empty, Start gets its default back in the default spelling, although
// Rewind held it as "return". Taking it from Rewind counts as one restore and not as a removal,
// hence 0 and 1.
TEST_F(BindingsTest, TidyGivesStartReturnBackFromANonEssentialAction) {
    ASSERT_EQ(Controls_Load(CONTROL_START, 0, ""), 1);
    ASSERT_EQ(Controls_Load(CONTROL_START, 1, ""), 1);
    ASSERT_EQ(Controls_Load(CONTROL_REWIND, 1, "return"), 1);
    int removed = -1, restored = -1;
    EXPECT_EQ(Controls_Tidy(&removed, &restored), 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(Get(CONTROL_START, 0), "Return");
    EXPECT_EQ(Get(CONTROL_REWIND, 1), "");
    EXPECT_EQ(Get(CONTROL_REWIND, 0), "Backspace");
}

// Up is essential as well, so taking its only key would just move the gap from Start to Up. Tidy
// then changes nothing and returns 0, leaving Start without a key.
TEST_F(BindingsTest, TidyDoesNotTakeAnEssentialActionsOnlyBinding) {
    ASSERT_EQ(Controls_Load(CONTROL_START, 0, ""), 1);
    ASSERT_EQ(Controls_Load(CONTROL_START, 1, ""), 1);
    ASSERT_EQ(Controls_Load(CONTROL_UP, 0, "Return"), 1);   // Up's only keyboard binding
    int removed = -1, restored = -1;
    EXPECT_EQ(Controls_Tidy(&removed, &restored), 0);
    EXPECT_EQ(Get(CONTROL_START, 0), "");
    EXPECT_EQ(Get(CONTROL_UP, 0), "Return");

    // With a second keyboard binding Up can spare it.
    ASSERT_EQ(Controls_Load(CONTROL_UP, 1, "W"), 1);
    EXPECT_EQ(Controls_Tidy(&removed, &restored), 1);
    EXPECT_EQ(Get(CONTROL_START, 0), "Return");
    // The slot that gave up the name stays empty; "W" is not moved down into it.
    EXPECT_EQ(Get(CONTROL_UP, 0), "");
    EXPECT_EQ(Get(CONTROL_UP, 1), "W");
}

// Keyboard and pad are judged apart: B still has its key "X", yet its empty pad side is filled
// again. Both count pointers may be null.
TEST_F(BindingsTest, TidyRestoresPadDefaultsOfEssentialsButNotOfOthers) {
    ASSERT_EQ(Controls_Load(CONTROL_B, 2, ""), 1);
    ASSERT_EQ(Controls_Load(CONTROL_SELECT, 2, ""), 1);   // not essential: stays empty
    EXPECT_EQ(Controls_Tidy(nullptr, nullptr), 1);
    EXPECT_EQ(Get(CONTROL_B, 2), "b");
    EXPECT_EQ(Get(CONTROL_SELECT, 2), "");
}

// Counts the bound slots of the same kind, leaving out the given slot and any slot holding the
// given name in any case. For Start's slot 0 that leaves "Keypad Enter", so 1, or 0 once that name
// is passed. A's second key slot is empty and does not count.
TEST_F(BindingsTest, OthersOfKindCountsTheActionsOtherSlots) {
    EXPECT_EQ(Controls_OthersOfKind(CONTROL_START, 0, nullptr), 1);
    EXPECT_EQ(Controls_OthersOfKind(CONTROL_START, 0, "keypad enter"), 0);
    EXPECT_EQ(Controls_OthersOfKind(CONTROL_R, 2, nullptr), 1);
    EXPECT_EQ(Controls_OthersOfKind(CONTROL_A, 0, nullptr), 0);
}

// The array is indexed by action number, so it depends on the order of the actions. These are the
// actions whose defaults Tidy restores.
TEST_F(BindingsTest, EssentialActionsAreTheButtonsAndThePad) {
    const int essential[CONTROL_ACTION_COUNT] = {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++) EXPECT_EQ(Controls_IsEssential(a), essential[a]) << a;
}

struct NameCase {
    int isPad;
    const char* name;
    int valid;
    const char* canonical;
};

TEST(BindingNames, CanonicalNamesOfKeysAndPadControls) {
    const NameCase kCases[] = {
        {0, "return", 1, "Return"},
        {0, "keypad enter", 1, "Keypad Enter"},
        {0, "f11", 1, "F11"},
        {0, "Left Ctrl", 1, "Left Ctrl"},
        {0, "NoSuchKey", 0, "NoSuchKey"},
        {0, "", 0, ""},
        {0, "A|B", 0, "A|B"},
        {1, "DPUP", 1, "dpup"},
        {1, "Zr", 1, "zr"},
        {1, "rstick", 1, "rstick"},
        {1, "Z", 0, "Z"},
        {1, "", 0, ""},
    };
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Platform_BindingValid(c.isPad, c.name), c.valid);
        char out[32];
        // A name that is not valid comes back unchanged, so the output can be compared in every
        // row, the refused ones included.
        Platform_CanonicalName(c.isPad, c.name, out, sizeof out);
        EXPECT_STREQ(out, c.canonical);
    }
}

}  // namespace

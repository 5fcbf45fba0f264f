/*
 * Drives the reader and writer of the settings text: the options file, option sets, command-line
 * settings, key bindings and the remembered game options. Text goes in either straight through
 * Apply or by way of a file and Load, and the results are read back from the option table, the
 * binding slots and the captured log. A small fake binding table stands behind the reader except
 * in the test that asks for the real one. Options, kept arguments and the user folder are
 * process-wide, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "port/bindings.h"
#include "port/platform_files.h"
#include "port/platform_sdl.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_settings.h"
#include "tests/support/run_program.h"

namespace {

// A small binding table of our own: a few known key and pad names, so the reader's cell
// handling can be watched without the real binding layer.
struct FakeBindings {
    // Thirteen controls with four slots each: slots 0 and 1 hold keys, 2 and 3 hold pad buttons. A
    // name has at most 23 characters plus the terminating null, and an empty string means nothing
    // is bound.
    static inline char names[13][4][24];
    static inline int tidyCalls;
    // The position in this list is the control number the tests use, so control_a is 0,
    // control_select is 2 and control_rewind is 12. A number outside the list gives null.
    static const char* Key(int a) {
        static const char* const keys[13] = {"control_a", "control_b", "control_select", "control_start",
                                             "control_right", "control_left", "control_up", "control_down",
                                             "control_r", "control_l", "control_fast_forward",
                                             "control_fullscreen", "control_rewind"};
        return a >= 0 && a < 13 ? keys[a] : nullptr;
    }
    // Tab on select and Backspace on rewind matter to the test of old files, which moves a binding
    // between those two.
    static const char* Default(int a, int s) {
        if (a == 0 && s == 0) return "Z";
        if (a == 0 && s == 2) return "a";
        if (a == 2 && s == 0) return "Tab";
        if (a == 12 && s == 0) return "Backspace";
        return "";
    }
    // Case is ignored, so z is accepted for Z. Neither an empty name nor none is valid here, so
    // the reader has to deal with those cells before it asks.
    static int Valid(int isPad, const char* n) {
        static const char* const keyNames[] = {"Z",          "X",        "Tab",      "Backspace",
                                               "Left Shift", "Keypad |", "Keypad ||", "Return"};
        static const char* const padNames[] = {"a", "b", "west", "start"};
        if (isPad) {
            for (const char* p : padNames)
                if (strcasecmp(p, n) == 0) return 1;
        } else {
            for (const char* k : keyNames)
                if (strcasecmp(k, n) == 0) return 1;
        }
        return 0;
    }
    static void Canonical(int isPad, const char* n, char* out, int size) {
        // Keys as the table spells them, pads in lower case.
        snprintf(out, (size_t)size, "%s", n);
        // For a key only the first letter is raised and the rest stays as given, so z becomes Z. A
        // pad name is lowered throughout, so A becomes a.
        for (char* p = out; *p; p++) *p = isPad ? (char)tolower(*p) : (p == out ? (char)toupper(*p) : *p);
    }
    // Returns 0 and leaves the slot alone for a bad index or a name over 23 characters, a check
    // strcpy depends on. It does not ask whether the name is valid, which lets a test store a name
    // made of quotes.
    static int Load(int a, int s, const char* n) {
        if (a < 0 || a >= 13 || s < 0 || s >= 4 || strlen(n) > 23) return 0;
        strcpy(names[a][s], n);
        return 1;
    }
    // Returns the slot itself, not a copy, so the text changes with the next Load or Reset of that
    // slot.
    static const char* Get(int a, int s) { return names[a][s]; }
    static void Reset() {
        for (int a = 0; a < 13; a++)
            for (int s = 0; s < 4; s++) snprintf(names[a][s], 24, "%s", Default(a, s));
    }
    // Leaves the table as it is and reports nothing removed and nothing restored, so no binding
    // changes behind a test's back.
    static int Tidy(int* removed, int* restored) {
        tidyCalls++;
        *removed = *restored = 0;
        return 0;
    }
};
// The members are filled by position. Get and Default have the same signature, so swapping them
// would still compile and would make the reader see defaults in place of bindings.
const OstravelBindingOps kFake = {FakeBindings::Valid, FakeBindings::Canonical, FakeBindings::Load,
                                  FakeBindings::Get,   FakeBindings::Default,   FakeBindings::Key,
                                  FakeBindings::Reset, FakeBindings::Tidy};

// Binary mode keeps line ends as they are on disk, since the tests compare text byte for byte. A
// file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The stream is closed on return, so the code under test finds the whole text on disk.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

class SettingsTest : public ::testing::Test {
protected:
    std::string dir;
    std::string path;
    PortArgs args{};

    void SetUp() override {
        // The inner folder is not made here: WriteOptions creates it when a test needs a file, and
        // a save has to create it by itself.
        dir = MakeTempDir() + "/user";
        setenv("MV8PC_USER_DIR", dir.c_str(), 1);
        // Has to follow setenv, or a folder looked up for an earlier test could still be in use.
        Platform_ForgetUserDir();
        path = dir + "/ostravel-options.txt";
        Ostravel_SetBindingOps(&kFake);
        FakeBindings::Reset();
        Ostravel_ResetOptions();
        Ostravel_ForgetGameOptions();
        Ostravel_ForgetSettingsLoaded();
        memset(&args, 0, sizeof args);
        // Replaces the arguments an earlier test kept with an empty set, so its command-line
        // settings do not reach this one.
        PortKeepArgs(&args);
    }
    void TearDown() override {
        unsetenv("MV8PC_USER_DIR");
        Platform_ForgetUserDir();
        // Null puts the program's own binding table back.
        Ostravel_SetBindingOps(nullptr);
        Ostravel_ResetOptions();
        memset(&args, 0, sizeof args);
        // The settings array holds pointers to strings that may be local to a test, so they must
        // not stay in use after it.
        PortKeepArgs(&args);
    }
    void WriteOptions(const std::string& text) {
        std::filesystem::create_directories(dir);
        WriteText(path, text);
    }
    // Loads the file and returns what was logged.
    std::string Load() {
        testing::internal::CaptureStdout();
        Ostravel_LoadSettings();
        return testing::internal::GetCapturedStdout();
    }
    std::string Apply(const std::string& text, int mode = READ_OPTIONS_FILE) {
        SettingsReader reader = {};
        testing::internal::CaptureStdout();
        Ostravel_ReadSettingsText(text.data(), text.size(), "test", mode, &reader);
        return testing::internal::GetCapturedStdout();
    }
};

// In a row with logged set, the expected number is the option's default, not the value it had
// before the line.
struct LineCase {
    const char* line;
    const char* key;
    int expected;
    bool logged;  // a bad value or line says so
};

TEST_F(SettingsTest, ValuesAreReadByTheirOptionsRules) {
    // Numbers are decimal even with leading zeros: 08 is 8, and 09 is 9, which is above the limit
    // and gives the default. The value 4294967298 is 2 to the power 32 plus 2, so cutting it to 32
    // bits would turn it into 2, an allowed speed. The word off reads as 0, which suits
    // randomizer_growth_min but is below what randomizer_base_variance takes.
    const LineCase cases[] = {
        {"window_size = 3X", "window_size", 3, false},
        {"window_size = 9", "window_size", 0, true},
        {"window_size = auto", "window_size", 0, false},
        {"window_size = 33", "window_size", 0, true},
        {"window_size = 08", "window_size", 8, false},
        {"window_size = 002x", "window_size", 2, false},
        {"window_size = 09", "window_size", 0, true},
        {"window_size = 3xx", "window_size", 0, true},
        {"window_size = x", "window_size", 0, true},
        {"randomizer_growth_variance = 45%", "randomizer_growth_variance", 45, false},
        {"randomizer_base_variance = off", "randomizer_base_variance", 5, true},
        {"randomizer_base_variance = 0", "randomizer_base_variance", 5, true},
        {"randomizer_growth_max = 256", "randomizer_growth_max", 80, true},
        {"randomizer_growth_max = 99999999999999999999", "randomizer_growth_max", 80, true},
        {"randomizer_growth_min = off", "randomizer_growth_min", 0, false},
        {"randomizer_growths = FULL_RANDOM", "randomizer_growths", 3, false},
        {"randomizer_boss_stats = ease_in_out", "randomizer_boss_stats", 2, false},
        {"randomizer_class_bases = personal", "randomizer_class_bases", 1, false},
        {"randomizer_music = yes", "randomizer_music", 1, false},
        {"fast_forward_speed = 8x", "fast_forward_speed", 8, false},
        {"fast_forward_speed = 5", "fast_forward_speed", 4, true},
        {"fast_forward_speed = 4294967298", "fast_forward_speed", 4, true},
        {"enemy_phase_speed = normal", "enemy_phase_speed", 1, false},
        {"enemy_phase_speed = 3", "enemy_phase_speed", 4, true},
        {"unbreakable_weapons = Everyone", "unbreakable_weapons", 2, false},
        {"fast_forward_sound = sped up", "fast_forward_sound", 1, false},
        {"scaling = pixel-perfect", "scaling", 0, false},
        {"cheat_growths = +50", "cheat_growths", 3, false},
        {"fix_skills = class+personal", "fix_skills", 2, false},
        {"fix_enemy_skills = bosses", "fix_enemy_skills", 1, false},
        {"true_hit = maybe", "true_hit", 1, true},
        {"arena_odds =", "arena_odds", 1, true},
    };
    for (const LineCase& c : cases) {
        Ostravel_ResetOptions();
        int index = Ostravel_OptionIndex(c.key);
        ASSERT_GE(index, 0) << c.key;
        // Gives an on/off option 0 and the others 1 first, so a bad line in these rows visibly
        // changes the value to the default.
        Ostravel_SetOption((u32)index, Ostravel_OptionMax((u32)index) == 1 ? 0 : 1);
        std::string log = Apply(c.line);
        EXPECT_EQ(Ostravel_GetOption((u32)index), c.expected) << c.line;
        // Compared both ways, so a good line that logs a complaint fails as well.
        EXPECT_EQ(log.find("bad value") != std::string::npos, c.logged) << c.line << ": " << log;
    }
}

TEST_F(SettingsTest, BadLinesAreSkippedAndReadingGoesOn) {
    // The carriage return, the tabs and the spaces around key and value have to be trimmed, or the
    // last two lines would not be understood.
    std::string log = Apply("no equals sign here\nmystery = 1\n  # comment\n; also a comment\n\n"
                            "casual_mode = 1\r\nrewind\t=\ton\t\n");
    EXPECT_NE(log.find("test line 1: no '=': skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("test line 2: unknown key 'mystery': skipped"), std::string::npos) << log;
    EXPECT_EQ(Ostravel_GetOption(3), 1);
    EXPECT_EQ(Ostravel_GetOption(25), 1);
}

TEST_F(SettingsTest, SeedsReadAsHexadecimalOnlyWhenTheRuleSaysSo) {
    // Eight digits without a prefix are taken as hexadecimal, so 12345678 is 0x12345678, while
    // nine digits are decimal. A leading zero does not mean octal: 0755 is 755. Both 4294967296
    // and 0x100000000 are one more than 32 bits can hold and are refused, not wrapped to 0.
    struct SeedCase {
        const char* text;
        int ok;
        u32 seed;
    } cases[] = {
        {"12345678", 0, 0x12345678u}, {"123456789", 0, 123456789u}, {"0x", -1, 0},
        {"0XdeadBEEF", 0, 0xDEADBEEFu}, {"abcdef12", 0, 0xABCDEF12u}, {"0x100000000", -1, 0},
        {"4294967296", -1, 0},        {"0755", 0, 755u},             {"12z", -1, 0},
        {"", -1, 0},                  {"-1", -1, 0},
    };
    for (const SeedCase& c : cases) {
        u32 seed = 0;
        EXPECT_EQ(ParseSeed(c.text, &seed), c.ok) << c.text;
        if (c.ok == 0) {
            EXPECT_EQ(seed, c.seed) << c.text;
        }
    }
    // Starts from a seed other than 0, so the bad line is seen to replace it and not just to be
    // skipped.
    Ostravel_SetRandoSeed(7);
    std::string log = Apply("randomizer_seed = 0x\n");
    EXPECT_EQ(Ostravel_GetRandoSeed(), 0u);
    EXPECT_NE(log.find("bad value '0x' for randomizer_seed: 0 (Random)"), std::string::npos) << log;
}

TEST_F(SettingsTest, OldFormatFastForwardOffIsIgnoredUnlessTheFileIsNewFormat) {
    // Without a format line, and with no other sign of a newer file, the 0 is ignored and the
    // option stays on.
    WriteOptions("fast_forward = 0\n");
    std::string log = Load();
    EXPECT_EQ(Ostravel_GetOption(OPT_FAST_FORWARD), 1);
    EXPECT_NE(log.find("line 1: fast_forward = off from a file an older build wrote"), std::string::npos) << log;

    WriteOptions("format = 2\nfast_forward = 0\n");
    log = Load();
    EXPECT_EQ(Ostravel_GetOption(OPT_FAST_FORWARD), 0);
    EXPECT_EQ(log.find("older build"), std::string::npos) << log;

    // A fast_forward_speed line also marks the file as new. It comes after the 0 it affects, so
    // the reader cannot settle the matter on the first line alone.
    WriteOptions("fast_forward = 0\nfast_forward_speed = 2\n");
    Load();
    EXPECT_EQ(Ostravel_GetOption(OPT_FAST_FORWARD), 0);
}

TEST_F(SettingsTest, BindingLineWithOneBadCellKeepsThatSlotAndSetsTheOthers) {
    // Slots 1 and 3 are filled first, so that clearing the one and keeping the other both show.
    FakeBindings::Load(0, 1, "X");
    FakeBindings::Load(0, 3, "b");
    std::string log = Apply("control_a = z | none | A | trackball\n");
    EXPECT_STREQ(FakeBindings::Get(0, 0), "Z");
    EXPECT_STREQ(FakeBindings::Get(0, 1), "");
    EXPECT_STREQ(FakeBindings::Get(0, 2), "a");
    EXPECT_STREQ(FakeBindings::Get(0, 3), "b");  // kept
    // The one bad cell gets one log line, and the three good ones are taken silently.
    EXPECT_EQ(CountLines(log, "[ostravel]"), 1) << log;
    EXPECT_NE(log.find("test line 1: control_a: 'trackball' is not a gamepad button: none kept"), std::string::npos)
        << log;

    // Names over 23 characters and cells past the fourth are refused or ignored.
    log = Apply("control_b = ABCDEFGHIJKLMNOPQRSTUVWXYZ | | b | west | start\n");
    EXPECT_STREQ(FakeBindings::Get(1, 2), "b");
    EXPECT_STREQ(FakeBindings::Get(1, 3), "west");
    EXPECT_NE(log.find("is not a key"), std::string::npos) << log;

    // An option set cannot touch the bindings.
    Apply("control_a = X\n", READ_OPTION_SET);
    // Still the Z from the first line, since the same text in options-file mode would have put X
    // here.
    EXPECT_STREQ(FakeBindings::Get(0, 0), "Z");
}

TEST_F(SettingsTest, QuotedCellsCarryNamesWithABarOfTheirOwn) {
    // Inside quotes a doubled quote stands for one, so the cell "a""b" reads as a"b. Text after a
    // closing quote is joined to the name and makes it invalid, not dropped. A quote that is never
    // closed takes in the rest of the line, so only slot 0 is refused and the other slots keep
    // what they had. Quoting the word none does not change its meaning.
    struct CellCase {
        const char* line;
        const char* slots[4];
        const char* logged;  // "" when nothing is
    } cases[] = {
        {"control_a = \"Keypad |\" | \"Keypad ||\" | a | none", {"Keypad |", "Keypad ||", "a", ""}, ""},
        {"control_a = \"X\"|\"Z\"", {"X", "Z", "a", "b"}, ""},
        {"control_a = \"none\" | \"\" | \"b\" | west", {"", "", "b", "west"}, ""},
        // Files from before the quotes: a name's own bars stand straight after it.
        {"control_a = Keypad | | Keypad || | none | a", {"Keypad |", "Keypad ||", "", "a"}, ""},
        {"control_a = X | Keypad |", {"X", "Keypad |", "a", "b"}, ""},
        {"control_a = \"Keypad |\" x | Z", {"Z", "Z", "a", "b"}, "'Keypad |x' is not a key"},
        {"control_a = \"a\"\"b\" | Z", {"Z", "Z", "a", "b"}, "'a\"b' is not a key"},
        {"control_a = \"Keypad | Z | a", {"Z", "X", "a", "b"}, "'Keypad | Z | a' is not a key"},
    };
    // Starts each row from Z, X, a and b, so a slot that a short line does not mention can be seen
    // to keep its binding.
    for (const CellCase& c : cases) {
        FakeBindings::Load(0, 0, "Z");
        FakeBindings::Load(0, 1, "X");
        FakeBindings::Load(0, 2, "a");
        FakeBindings::Load(0, 3, "b");
        std::string log = Apply(std::string(c.line) + "\n");
        for (int s = 0; s < 4; s++) EXPECT_STREQ(FakeBindings::Get(0, s), c.slots[s]) << c.line << " slot " << s;
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.line << ": " << log;
        } else {
            // The whole log has to be empty, not just free of one message.
            EXPECT_EQ(log, "") << c.line;
        }
    }
}

TEST_F(SettingsTest, KeysNamedWithBarsSurviveASaveAndAReloadOfTheRealTable) {
    Ostravel_SetBindingOps(nullptr);   // the program's own table and key names
    Load();
    // These stop the test early if the real key table does not know the names, as the round trip
    // would then prove nothing.
    ASSERT_EQ(Platform_BindingValid(0, "Keypad |"), 1);
    ASSERT_EQ(Platform_BindingValid(0, "Keypad ||"), 1);
    ASSERT_EQ(Controls_Load(CONTROL_A, 1, "Keypad |"), 1);
    ASSERT_EQ(Controls_Load(CONTROL_B, 0, "Keypad ||"), 1);
    ASSERT_EQ(Controls_Load(CONTROL_B, 1, "X"), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ostravel_SaveSettings(), 0);
    testing::internal::GetCapturedStdout();
    std::string text = ReadText(path);
    // Only names containing a bar are quoted here. An empty slot is written as none, so the cells
    // after it keep their places.
    EXPECT_NE(text.find("control_a = Z | \"Keypad |\" | a | none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("control_b = \"Keypad ||\" | X | b | none\n"), std::string::npos) << text;

    // Takes the two names out of memory, so only the file can bring them back.
    Controls_ResetDefaults();
    std::string log = Load();
    EXPECT_STREQ(Controls_Get(CONTROL_A, 1), "Keypad |");
    EXPECT_STREQ(Controls_Get(CONTROL_A, 2), "a");
    EXPECT_STREQ(Controls_Get(CONTROL_B, 0), "Keypad ||");
    EXPECT_STREQ(Controls_Get(CONTROL_B, 1), "X");
    EXPECT_STREQ(Controls_Get(CONTROL_B, 2), "b");
    EXPECT_EQ(log.find("is not a"), std::string::npos) << log;
    EXPECT_EQ(log.find("tidied"), std::string::npos) << log;
    // TearDown does not touch the real table, so the test has to put its defaults back itself.
    Controls_ResetDefaults();
}

TEST_F(SettingsTest, GameOptionsLineIsTakenWholeOrNotAtAll) {
    Apply("game_options = animation:1 music:2\n");
    const u8* game = Ostravel_RememberedGameOptions();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game[0], 1);
    EXPECT_EQ(game[10], 2);
    // The music value is out of range, so the animation value before it on the line must not be
    // kept either.
    std::string log = Apply("game_options = animation:2 music:4\n");
    game = Ostravel_RememberedGameOptions();
    EXPECT_EQ(game[0], 1);  // unchanged
    EXPECT_NE(log.find("bad value for game_options: skipped"), std::string::npos) << log;
    // An empty value does not clear what is remembered.
    Apply("game_options =\n");
    EXPECT_EQ(Ostravel_RememberedGameOptions()[10], 2);
}

TEST_F(SettingsTest, OptionsFileRoundTripsAndAnUnchangedFileIsNotRewritten) {
    Ostravel_SetOption(2, 2);
    Ostravel_SetOption(9, 3);
    Ostravel_SetOption(50, 200);
    Ostravel_SetRandoSeed(0xCAFEF00Du);
    FakeBindings::Load(3, 1, "Left Shift");
    u8 game[kGameOptionCount] = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    Ostravel_RememberGameOptions(game);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ostravel_SaveSettings(), 0);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("options written to " + path), std::string::npos) << log;
    std::string first = ReadText(path);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // file begins.
    EXPECT_EQ(first.rfind("# MV8 PC port: Ostravel Options (Extras menu)\n", 0), 0u);

    Load();
    EXPECT_EQ(Ostravel_GetOption(2), 2);
    EXPECT_EQ(Ostravel_GetOption(9), 3);
    EXPECT_EQ(Ostravel_GetOption(50), 200);
    EXPECT_EQ(Ostravel_GetRandoSeed(), 0xCAFEF00Du);
    EXPECT_STREQ(FakeBindings::Get(3, 1), "Left Shift");
    ASSERT_NE(Ostravel_RememberedGameOptions(), nullptr);
    EXPECT_EQ(memcmp(Ostravel_RememberedGameOptions(), game, sizeof game), 0);

    // Equal text cannot show whether the file was written again. Replacing it with a new file
    // would give another inode number, so that is compared.
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ostravel_SaveSettings(), 0);
    // Nothing differs from the file at this point, so this call must neither write nor log, just
    // like the save before it.
    Ostravel_SettingsAfterStateLoad();
    log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged file was replaced";
    EXPECT_EQ(log, "");
    EXPECT_EQ(ReadText(path), first);

    // Now the table and the file disagree, so the same call has to write the file and say so.
    Ostravel_SetOption(3, 1);
    testing::internal::CaptureStdout();
    Ostravel_SettingsAfterStateLoad();
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("brought in line"), std::string::npos) << log;
}

TEST_F(SettingsTest, WorstCaseTextStillFitsTheWriteBuffer) {
    // A quote is doubled and the name is put in quotes, so 23 of them take 48 characters. The 52
    // cells then need 2496 characters, which is already more than the 2000 offered in the second
    // call below.
    for (int a = 0; a < 13; a++)
        for (int s = 0; s < 4; s++) FakeBindings::Load(a, s, std::string(23, '"').c_str());   // quoted, doubled
    for (u32 i = 0; i < kOstravelOptionCount; i++) Ostravel_SetOption(i, Ostravel_OptionMax(i));
    u8 game[kGameOptionCount] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    Ostravel_RememberGameOptions(game);
    static char buf[QSO_SAVE_BUF];
    EXPECT_GT(Ostravel_BuildSettingsText(buf, (int)sizeof buf), 0);
    testing::internal::CaptureStdout();
    // Text that does not fit is refused with -1 and a log line, so a caller is not handed a
    // cut-off file to save.
    EXPECT_EQ(Ostravel_BuildSettingsText(buf, 2000), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("needs more than 2000 bytes"), std::string::npos);
}

TEST_F(SettingsTest, OptionSetRoundTripLeavesKeptOptionsBindingsAndGameOptionsAlone) {
    // Its default is 1, so a 0 after the load can only have come from the set.
    Ostravel_SetOption(17, 0);   // arena_odds: shown only, but part of a set
    Ostravel_SetOption(25, 1);
    Ostravel_SetOption(47, 2);
    Ostravel_SetRandoSeed(99);
    // Saving and loading a set return 1 for success and 0 for failure, whereas
    // Ostravel_SaveSettings returns 0 for success and -1 for failure.
    ASSERT_EQ(Ostravel_SaveOptionSet(2), 1);
    EXPECT_EQ(Ostravel_OptionSetExists(2), 1);
    EXPECT_EQ(Ostravel_OptionSetExists(3), 0);
    EXPECT_EQ(Ostravel_OptionSetExists(10), 0);
    // A hand-edited set that tries to change what it may not.
    std::string set = ReadText(dir + "/option-set-2.txt");
    // Added at the end, so no later line could cover up their effect. The values differ from those
    // expected below, for instance a window_size of 5 against 2.
    set += "window_size = 5\nwidescreen = 1\nupdates = 0\ncontrol_a = X\ngame_options = music:3\n";
    WriteText(dir + "/option-set-2.txt", set);

    Ostravel_ResetOptions();
    // Index 9 is a display choice that sets leave alone, so this 2 has to survive the load.
    Ostravel_SetOption(9, 2);
    Ostravel_SetOption(3, 1);  // not in the set's text as 1: the load puts the default back
    u8 game[kGameOptionCount] = {1};
    Ostravel_RememberGameOptions(game);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ostravel_LoadOptionSet(2), 1);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("option set 2 loaded from"), std::string::npos) << log;
    EXPECT_EQ(Ostravel_GetOption(17), 0);
    EXPECT_EQ(Ostravel_GetOption(25), 1);
    EXPECT_EQ(Ostravel_GetOption(47), 2);
    EXPECT_EQ(Ostravel_GetOption(3), 0);
    EXPECT_EQ(Ostravel_GetRandoSeed(), 99u);
    EXPECT_EQ(Ostravel_GetOption(9), 2);
    EXPECT_EQ(Ostravel_GetOption(13), 0);
    EXPECT_EQ(Ostravel_GetOption(21), 1);
    EXPECT_STREQ(FakeBindings::Get(0, 0), "Z");
    // The set asked for music:3, so a 0 here and the 1 below show that the remembered game options
    // were left as they were.
    EXPECT_EQ(Ostravel_RememberedGameOptions()[10], 0);
    EXPECT_EQ(Ostravel_RememberedGameOptions()[0], 1);
    // The load also saved the options file.
    EXPECT_NE(ReadText(path).find("arena_odds = 0\n"), std::string::npos);

    // A set that cannot be read changes nothing.
    Ostravel_SetOption(25, 0);
    // A good load first puts defaults back, so a failed read has to be noticed before that step.
    EXPECT_EQ(Ostravel_LoadOptionSet(5), 0);
    EXPECT_EQ(Ostravel_GetOption(25), 0);
}

TEST_F(SettingsTest, CommandLineWinsOverTheFileAndLaterSettingsWinOverEarlierOnes) {
    WriteOptions("format = 2\nwindow_size = 2\ncasual_mode = 1\nfullscreen = 1\n");
    // With its 12-character start this setting is 312 characters long. It is refused as a whole,
    // and casual_mode keeps the 1 from the file.
    std::string tooLong = "casual_mode=" + std::string(300, '1');
    const char* settings[] = {"window_size=5", "window_size=6", "fullscreen=0", "noequals", tooLong.c_str(),
                              " randomizer = 1 "};
    args.settingCount = 0;
    // Only pointers are stored, so the strings, tooLong among them, have to live until the load is
    // done.
    for (const char* s : settings) args.settings[args.settingCount++] = s;
    PortKeepArgs(&args);
    std::string log = Load();
    EXPECT_EQ(Ostravel_GetOption(9), 6);
    EXPECT_EQ(Ostravel_GetOption(12), 0);
    EXPECT_EQ(Ostravel_GetOption(3), 1);
    EXPECT_EQ(Ostravel_GetOption(46), 1);
    // A setting that a later one overrides is still applied and logged in its turn.
    EXPECT_NE(log.find("command line: window_size = 5"), std::string::npos) << log;
    EXPECT_NE(log.find("command line: randomizer = 1"), std::string::npos) << log;
    // Settings are counted from 1, and the one without an equals sign counts too, which makes the
    // long one number 5.
    EXPECT_NE(log.find("setting 5 is longer than 255 characters: refused"), std::string::npos) << log;
    // The overrides are for this run: the file keeps its own text until a screen saves.
    EXPECT_NE(ReadText(path).find("window_size = 2"), std::string::npos);
    // A second load in the process reads the file only.
    Load();
    EXPECT_EQ(Ostravel_GetOption(9), 2);
}

TEST_F(SettingsTest, OversizedOrMissingFilesGiveTheDefaults) {
    // The good first line shows that a file over the limit is not read even in part, since
    // casual_mode stays 0.
    std::string big = "casual_mode = 1\n" + std::string(70000, '#');
    WriteOptions(big);
    std::string log = Load();
    EXPECT_EQ(Ostravel_GetOption(3), 0);
    EXPECT_NE(log.find("is larger than 65536 bytes: not read"), std::string::npos) << log;

    std::filesystem::remove(path);
    // Sets a value other than the default, so the load is seen to put defaults back when there is
    // no file.
    Ostravel_SetOption(3, 1);
    Load();
    EXPECT_EQ(Ostravel_GetOption(3), 0);

    const char* home = getenv("HOME");
    // Copied because the pointer from getenv may no longer be valid once the variable is unset.
    // After that, home only tells whether there was a value to restore.
    std::string savedHome = home ? home : "";
    unsetenv("MV8PC_USER_DIR");
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    // Without this the folder found earlier would still be used, and the save would not fail.
    Platform_ForgetUserDir();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ostravel_SaveSettings(), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no per-user folder: the options are not saved"),
              std::string::npos);
    // The environment belongs to the whole process, so later tests need this back.
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SettingsTest, BackspaceSelectFromOldFilesMovesToTab) {
    // Backspace on select with no control_rewind line marks the file as older than the rewind key.
    // Backspace is now the default for rewind, so select moves to Tab and the two do not share a
    // key.
    WriteOptions("format = 2\ncontrol_select = Backspace\n");
    std::string log = Load();
    EXPECT_STREQ(FakeBindings::Get(2, 0), "Tab");
    EXPECT_STREQ(FakeBindings::Get(12, 0), "Backspace");
    EXPECT_NE(log.find("from before v1.3.0"), std::string::npos) << log;

    // A control_rewind line, even one that says none, shows the file knows about rewind, so
    // Backspace on select is a real choice and stays.
    WriteOptions("format = 2\ncontrol_select = Backspace\ncontrol_rewind = none\n");
    Load();
    EXPECT_STREQ(FakeBindings::Get(2, 0), "Backspace");
}

TEST_F(SettingsTest, NewSeedsAreNonZeroAndDifferWithinOneProcess) {
    // Zero is kept for Random, so a new seed must not be 0. The two calls follow each other at
    // once, so a clock that counts seconds would not be enough to tell them apart.
    u32 a = Ostravel_NewRandoSeed();
    u32 b = Ostravel_NewRandoSeed();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
}

}  // namespace

/*
 * Checks how the program turns its command line into a PortArgs record, and how it reads a frame
 * limit. Most command lines are rows of one table run through a single parameterised test; the
 * separate tests cover a count limit, pointer identity and the kept record, which a row cannot
 * express. Where the parser runs, the words live in a vector of strings and argv holds pointers
 * into them, so the vector has to be complete before argv is built and has to outlive the record.
 * The parser reports success by 0 and failure by -1 with a message.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "port/startup.h"

namespace {

// One command line and the record it must give. When error is set, only the return value and the
// message are compared, and the fields after it are not looked at.
struct ArgCase {
    const char* what;
    std::vector<std::string> words;   // after argv[0]
    const char* error;                // null when the parse succeeds
    const char* image;
    const char* save;
    unsigned noSave;
    std::vector<std::string> settings;
};

// The two forms of an option do not behave alike, and the rows pin the differences. The word after
// --scale is its value even if it begins with a dash, so "-1" gives window_size=-1. --seed with an
// empty word fails, but --seed= succeeds with randomizer_seed= and no value, while --save= without
// a path fails. Flags end up as KEY=VALUE settings too, in the order given, and contradicting ones
// are both kept.
const ArgCase kArgCases[] = {
    {"nothing", {}, nullptr, nullptr, nullptr, 0, {}},
    {"image path", {"game.hlv"}, nullptr, "game.hlv", nullptr, 0, {}},
    {"a lone dash is a path", {"-"}, nullptr, "-", nullptr, 0, {}},
    {"double dash makes an option word a path", {"--", "--fullscreen"}, nullptr, "--fullscreen", nullptr, 0, {}},
    {"a word after the path after double dash", {"--", "--fullscreen", "x"}, "more than one ROM path", nullptr, nullptr, 0, {}},
    {"two paths", {"a.hlv", "b.hlv"}, "more than one ROM path", nullptr, nullptr, 0, {}},
    {"unknown option", {"--bogus"}, "unknown option", nullptr, nullptr, 0, {}},
    {"unknown short option", {"-x"}, "unknown option", nullptr, nullptr, 0, {}},
    {"set", {"--set", "a=1"}, nullptr, nullptr, nullptr, 0, {"a=1"}},
    {"set without a word", {"--set"}, "--set needs KEY=VALUE", nullptr, nullptr, 0, {}},
    {"set with an empty word", {"--set", ""}, "--set needs KEY=VALUE", nullptr, nullptr, 0, {}},
    {"set without an equals sign", {"--set", "abc"}, "--set needs KEY=VALUE", nullptr, nullptr, 0, {}},
    {"set= form", {"--set=a=2"}, nullptr, nullptr, nullptr, 0, {"a=2"}},
    {"set= without an equals sign", {"--set=abc"}, "--set= needs KEY=VALUE", nullptr, nullptr, 0, {}},
    {"scale", {"--scale", "3"}, nullptr, nullptr, nullptr, 0, {"window_size=3"}},
    {"scale value may begin with a dash", {"--scale", "-1"}, nullptr, nullptr, nullptr, 0, {"window_size=-1"}},
    {"scale as the last word", {"--scale"}, "--scale needs a number", nullptr, nullptr, 0, {}},
    {"scale= alone gives an empty value", {"--scale="}, nullptr, nullptr, nullptr, 0, {"window_size="}},
    {"scale= with a value", {"--scale=4"}, nullptr, nullptr, nullptr, 0, {"window_size=4"}},
    {"seed", {"--seed", "12345678"}, nullptr, nullptr, nullptr, 0, {"randomizer_seed=12345678"}},
    {"seed without a value", {"--seed", ""}, "--seed needs a seed", nullptr, nullptr, 0, {}},
    {"seed= alone", {"--seed="}, nullptr, nullptr, nullptr, 0, {"randomizer_seed="}},
    {"flags become settings", {"--fullscreen", "--windowed", "--randomizer"}, nullptr, nullptr, nullptr, 0,
     {"fullscreen=1", "fullscreen=0", "randomizer=1"}},
    {"save path", {"--save", "x.sav"}, nullptr, nullptr, "x.sav", 0, {}},
    {"save= path", {"--save=y.sav"}, nullptr, nullptr, "y.sav", 0, {}},
    {"later save wins", {"--save", "a.sav", "--save=b.sav"}, nullptr, nullptr, "b.sav", 0, {}},
    {"save without a path", {"--save"}, "--save needs a file path", nullptr, nullptr, 0, {}},
    {"save= without a path", {"--save="}, "--save= needs a file path", nullptr, nullptr, 0, {}},
    {"no-save", {"--no-save"}, nullptr, nullptr, nullptr, 1, {}},
    {"no-save then save fails after all words", {"--no-save", "--save", "p.sav", "rom.hlv"},
     "--save and --no-save together", nullptr, nullptr, 0, {}},
    {"an earlier error wins over save and no-save", {"--no-save", "--save", "p", "--bogus"}, "unknown option",
     nullptr, nullptr, 0, {}},
    {"console is accepted", {"--console", "r.hlv"}, nullptr, "r.hlv", nullptr, 0, {}},
    {"options around the path", {"--scale", "2", "r.hlv", "--set", "k=v"}, nullptr, "r.hlv", nullptr, 0,
     {"window_size=2", "k=v"}},
};

// Adds nothing to the gtest base; it is the name that ties the test body to the table.
class ParseArgsTable : public testing::TestWithParam<ArgCase> {};

TEST_P(ParseArgsTable, GivesTheExpectedRecordOrError) {
    const ArgCase& c = GetParam();
    std::vector<std::string> words = {"mv8pc"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    // data() gives the writable char* that argv needs. The vector must not grow after this loop,
    // because moving its strings could leave argv pointing at freed memory.
    for (std::string& w : words) argv.push_back(w.data());
    PortArgs args;
    const char* error = nullptr;
    int r = PortParseArgs((int)argv.size(), argv.data(), &args, &error);
    if (c.error) {
        ASSERT_EQ(r, -1);
        EXPECT_STREQ(error, c.error);
        return;
    }
    ASSERT_EQ(r, 0) << error;
    // EXPECT_STREQ takes two null pointers as equal and null as different from "", so a null in
    // the row demands that no path was stored.
    EXPECT_STREQ(args.imagePath, c.image);
    EXPECT_STREQ(args.savePath, c.save);
    EXPECT_EQ(args.noSave, c.noSave);
    // Ends the test on a wrong count, so that the loop does not read settings that were not
    // filled.
    ASSERT_EQ(args.settingCount, c.settings.size());
    for (size_t i = 0; i < c.settings.size(); i++) EXPECT_STREQ(args.settings[i], c.settings[i].c_str());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ParseArgsTable, testing::ValuesIn(kArgCases),
                         [](const testing::TestParamInfo<ArgCase>& info) {
                             // gtest allows only letters, digits and underscores here, and each
                             // name once. "save= path" becomes save__path and so stays apart from
                             // save_path; a new row's text must still be unique after this
                             // replacement.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return name;
                         });

// Gives 2n + 1 words: for n = 2 they are mv8pc, --set, k0=v, --set, k1=v.
std::vector<std::string> SetWords(int n) {
    std::vector<std::string> words = {"mv8pc"};
    for (int i = 0; i < n; i++) {
        words.push_back("--set");
        words.push_back("k" + std::to_string(i) + "=v");
    }
    return words;
}

TEST(CommandLine, ThirtyTwoSettingsFitAndTheThirtyThirdFails) {
    // Both sides of the limit: 65 words with 32 settings must pass, 67 words with 33 must be
    // refused.
    for (int n : {32, 33}) {
        std::vector<std::string> words = SetWords(n);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        PortArgs args;
        const char* error = nullptr;
        int r = PortParseArgs((int)argv.size(), argv.data(), &args, &error);
        if (n == 32) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(args.settingCount, 32u);
        } else {
            EXPECT_EQ(r, -1);
            EXPECT_STREQ(error, "too many settings on the command line");
        }
    }
}

TEST(CommandLine, UserSettingsPointAtTheArgumentAndBuiltOnesAreCutTo63Characters) {
    std::string user = "key=value";
    std::string longScale(100, '9');
    std::vector<std::string> words = {"mv8pc", "--set", user, "--scale", longScale};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    PortArgs args;
    const char* error = nullptr;
    ASSERT_EQ(PortParseArgs((int)argv.size(), argv.data(), &args, &error), 0);
    // Compares addresses, not text: the setting is the argument itself, so the argv strings must
    // live as long as the record is used.
    EXPECT_EQ(args.settings[0], argv[2]);
    // "window_size=" is 12 characters, so with 100 nines the text would be 112 long; 63 leaves the
    // key whole and 51 of the nines.
    EXPECT_EQ(strlen(args.settings[1]), 63u);
    EXPECT_EQ(std::string(args.settings[1]).rfind("window_size=", 0), 0u);
}

TEST(CommandLine, KeptArgumentsAnswerSettingQueries) {
    // Zeroed by hand, because AddArgSet is called here without the parser and has to append from a
    // count of 0.
    PortArgs args = {};
    const char* error = nullptr;
    // With a null format the word is stored as it stands; the next call puts its value into the
    // format.
    ASSERT_EQ(AddArgSet(&args, nullptr, "a=1", &error), 0);
    ASSERT_EQ(AddArgSet(&args, "window_size=%s", "5", &error), 0);
    PortKeepArgs(&args);
    EXPECT_EQ(PortArgSettingCount(), 2);
    EXPECT_STREQ(PortArgSetting(0), "a=1");
    EXPECT_STREQ(PortArgSetting(1), "window_size=5");
    // With two settings kept, 2 is the first index past the end; it and a negative index must give
    // null.
    EXPECT_EQ(PortArgSetting(2), nullptr);
    EXPECT_EQ(PortArgSetting(-1), nullptr);
}

struct LimitCase {
    const char* text;
    int result;
    // Compared only when result is 0.
    u32 value;
};

TEST(FrameLimit, ReadsDecimalHexAndOctalAndRefusesTheRest) {
    const LimitCase cases[] = {
        {"16", 0, 16},        {"0x10", 0, 16},  {"010", 0, 8},   {"0", 0, 0},
        {"4294967295", 0, 0xFFFFFFFFu},          {"4294967296", -1, 0},
        {"", -1, 0},          {"abc", -1, 0},   {"12x", -1, 0},  {"-1", -1, 0},
        {"0x", -1, 0},        {" 5", -1, 0},
    };
    for (const LimitCase& c : cases) {
        // A number that no row expects, so a parse that returns 0 without storing its result is
        // caught.
        u32 v = 12345;
        EXPECT_EQ(PortParseFrameLimit(c.text, &v), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace

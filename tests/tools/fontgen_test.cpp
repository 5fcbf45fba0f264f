// The glyph compiler: a set's pictures become the glyph tables, and a broken fonts.txt is
// refused with the line at fault.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "tests/support/run_program.h"

namespace {

// Compiles small fonts.txt texts with the glyph compiler and compares the generated source, or the
// error message, with what the text should give. The fixture has one folder per test: Run replaces
// fonts.txt there and starts the compiler, and Output reads back out.cpp. Since the runs of one
// test share that folder, a test that expects no output has to remove out.cpp between runs.
class Fontgen : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    ProgramRun Run(const std::string& fonts) {
        FILE* f = fopen((dir + "/fonts.txt").c_str(), "w");
        EXPECT_TRUE(f);
        // The file has to be closed before the compiler starts, as the text may sit in the
        // stream's buffer until then.
        fputs(fonts.c_str(), f);
        fclose(f);
        return RunProgram({MV8PC_FONTGEN, dir, dir + "/out.cpp"});
    }
    std::string Output() {
        FILE* f = fopen((dir + "/out.cpp").c_str(), "r");
        // A missing file and an empty one both give "", which is what the fault test compares
        // with.
        if (!f) return "";
        std::string text;
        // The variable is an int so that a byte 0xFF stays distinct from EOF.
        for (int c; (c = fgetc(f)) != EOF;) text += (char)c;
        fclose(f);
        return text;
    }
    std::string dir;
};

TEST_F(Fontgen, PicturesBecomeRowsAndTiles) {
    ProgramRun run = Run("glyph system 0x41 width=5  # A\n"
                         "|\n"
                         "|.3.1\n"
                         "debugtile 1\n"
                         "|2..F\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string out = Output();
    // A pixel takes two bits, the leftmost the lowest. In "|.3.1" pixel 1 gives 3 << 2 = 0x0C and
    // pixel 3 gives 1 << 6 = 0x40, together 0x4C. The bare "|" above it is a row of its own, hence
    // the leading zero word, and the 5 is the width.
    EXPECT_NE(out.find("kGlyph_system_41 = {nullptr, 0, 5, {0, 0}, {0x00000000, 0x0000004C, 0x00000000"),
              std::string::npos) << out.substr(0, 400);
    EXPECT_NE(out.find("    &kGlyph_system_41,\n"), std::string::npos);
    // Debug tile 1 begins at byte 32: pixel 0 = 2 (low nibble), pixel 3 = F.
    EXPECT_NE(out.find(" 2, 240, 0, 0,"), std::string::npos);
}

TEST_F(Fontgen, EachFaultIsReportedAtItsLine) {
    // The texts are std::string because the last one is put together at run time. The talk case
    // writes one code as 65 and as 0x41: duplicates are found by value, not by spelling.
    const struct { std::string fonts; const char* message; } cases[] = {
        {"glyph system 0x41 width=17\n", "fonts.txt:1: a glyph line is"},
        {"glyph bold 0x41 width=5\n", "fonts.txt:1: a glyph line is"},
        {"glyph special 3 width=7\n", "fonts.txt:1: special glyphs are 8 pixels wide"},
        {"glyph talk 65 width=5\nglyph talk 0x41 width=5\n", "fonts.txt:2: glyph talk 0x41 is given twice"},
        {"|.3\n", "fonts.txt:1: a picture row belongs under a glyph or debugtile line"},
        {"glyph system 1 width=1\n|4\n", "fonts.txt:2: pixel '4': a pixel is '.' or 1-3"},
        {"debugtile 2\n|123456789\n", "fonts.txt:2: a row has at most 8 pixels"},
        {"debugtile 64\n", "fonts.txt:1: a debug tile line is"},
        {"font system\n", "fonts.txt:1: 'font' is not a kind of record"},
        // Lines are read whole: the fault after a long one keeps its number.
        {"# " + std::string(600, 'x') + "\n" + "# " + std::string(600, 'y') + "\nfont\n",
         "fonts.txt:3: 'font' is not a kind of record"},
    };
    for (auto c : cases) {
        ProgramRun run = Run(c.fonts);
        EXPECT_EQ(run.exitCode, 1) << c.fonts;
        EXPECT_NE(run.err.find(dir + "/" + c.message), std::string::npos) << c.fonts << run.err;
        EXPECT_EQ(Output(), "") << "no output from a broken set: " << c.fonts;
        // A file left by one case would otherwise be read as the output of the next. When there is
        // none, remove merely fails and its result is not needed.
        std::remove((dir + "/out.cpp").c_str());
    }
}

TEST_F(Fontgen, TheSuppliedSetAndTheCampaignCompile) {
    for (const char* set : {"/data", "/tools/testcart/campaign"}) {
        // The set is read from the source tree and the generated file goes to the test's folder,
        // where the second set's output takes the place of the first's.
        ProgramRun run = RunProgram({MV8PC_FONTGEN, std::string(MV8PC_SOURCE_DIR) + set, dir + "/out.cpp"});
        EXPECT_EQ(run.exitCode, 0) << set << ": " << run.err;
        EXPECT_EQ(run.err, "") << set;
    }
}

// Lines of nothing but blanks, tabs and carriage returns are blank lines, also inside a
// record, and a row's trailing carriage return is no pixel.
TEST_F(Fontgen, LinesOfCarriageReturnsAreBlank) {
    // The last two texts have no newline at all, so they also cover a final line that just ends,
    // and a set without a single glyph.
    for (const char* fonts : {"glyph system 0x41 width=5\n \r \n|.3\r\n", "\r\t\nglyph system 0x41 width=5\n|.3\n\r\n",
                              "\r", " \r "}) {
        ProgramRun run = Run(fonts);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    ProgramRun run = Run("glyph system 0x41 width=5\r\n\r\t\n|.3\r\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The row "|.3" is 3 << 2 = 0x0C and comes first: had the blank line above it counted as a
    // row, a zero word would stand before it.
    EXPECT_NE(Output().find("kGlyph_system_41 = {nullptr, 0, 5, {0, 0}, {0x0000000C, 0x00000000"), std::string::npos);
}

}  // namespace

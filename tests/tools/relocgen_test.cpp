// The relocation generator as the build runs it: a text table in, the table source out, and
// every row the relocation pass could not use refused with its line.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/run_program.h"

namespace {

// The generator is built beside the test program.
std::string Relocgen() {
    std::string program = MV8PC_TEST_PROGRAM;
    // Everything up to the last slash is kept, so /b/tests gives /b/relocgen; a path without a
    // slash leaves the bare name, since npos + 1 wraps to 0.
    return program.substr(0, program.rfind('/') + 1) + "relocgen";
}

// One table text and the result it has to give. The expected error starts at the colon before the
// line number, because the test puts the input's path in front of it.
struct GenCase {
    const char* what;
    std::string table;
    int exitCode;
    const char* said;  // on standard error ("" when it succeeds), after "<input>:"
};

TEST(Relocgen, RefusesRowsThePassCouldNotUseAndNamesTheirLine) {
    const std::string longSymbol(300, 's');
    // The image runs from 0x08000000 to 0x08FFFFFF, so 0x08FFFFFC is its last word and 0x09000000
    // the first one past it. In a RAM row the sum has to be the expected word: 0x0202BCB0 + 8 =
    // 0x0202BCB8 passes, while 0x0202BCB0 + 4 against 0x0202BCB0 does not.
    const GenCase cases[] = {
        {"rows at both ends of the image", "0x08000000 0x08000004 gData 0\n0x08FFFFFC 0x0 gData 4\n", 0, ""},
        {"a RAM row that changes nothing", "0x080D7934 0x0202BCB8 0x0202BCB0 8\n", 0, ""},
        {"a RAM row whose sum is not its word", "# header\n0x080D7934 0x0202BCB0 0x0202BCB0 4\n", 1,
         ":2: a RAM row's TARGET + ADDEND must be its EXPECTED word"},
        {"a row past the image", "0x08000000 0x0 gData 0\n0x09000000 0x0 gData 0\n", 1,
         ":2: LOCATION lies outside the 16 MiB image"},
        {"a row below the image", "0x07FFFFFC 0x0 gData 0\n", 1, ":1: LOCATION lies outside the 16 MiB image"},
        {"outside rows marked as such", "0x07FFFFFC 0x0 gData 0 outside\n0x09000000 0x0 gData 0 outside\n", 0, ""},
        {"an inside row marked outside", "0x08000000 0x0 gData 0 outside\n", 1, ":1: a row marked 'outside' lies inside"},
        // Long lines are one line each, and the lines after them keep their numbers.
        {"a long comment", "0x08000000 0x0 gData 0 # " + std::string(600, 'x') + "\n0x08000004 zz gData 0\n", 1,
         ":2: EXPECTED is not a number"},
        {"a long symbol", "0x08000000 0x0 " + longSymbol + " 0\n", 0, ""},
    };
    // The cases share this folder: each writes its table over the last one, and the output is
    // removed at the end of each round.
    std::string dir = MakeTempDir();
    for (const GenCase& c : cases) {
        // Names the case in any failure reported during this round of the loop.
        SCOPED_TRACE(c.what);
        std::string in = dir + "/relocs.txt", out = dir + "/relocs.cpp";
        WriteBytes(in, std::vector<unsigned char>(c.table.begin(), c.table.end()));
        ProgramRun run = RunProgram({Relocgen(), in, out});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode) {
            EXPECT_EQ(run.err.rfind(in + c.said, 0), 0u) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        // No output of one case may be there for the next, nor for the run after the loop, whose
        // source is read back.
        std::remove(out.c_str());
    }
    std::string in = dir + "/relocs.txt", out = dir + "/relocs.cpp";
    std::string table = "0x08000000 0x0 " + longSymbol + " 0\n0x080D7934 0x0202BCB8 0x0202BCB0 8 # RAM\n";
    WriteBytes(in, std::vector<unsigned char>(table.begin(), table.end()));
    // Reading the source makes sense only after a successful run, so a failure ends the test here.
    ASSERT_EQ(RunProgram({Relocgen(), in, out}).exitCode, 0);
    std::vector<unsigned char> bytes = ReadBytes(out);
    std::string source(bytes.begin(), bytes.end());
    // The symbol needs a declaration for its address to be taken in the table. The closing
    // brackets in the searched text show that all 300 characters were written.
    EXPECT_NE(source.find("extern \"C\" char " + longSymbol + "[];"), std::string::npos) << source;
    EXPECT_NE(source.find("{0x08000000u, 0x00000000u, (u32)(uintptr_t)" + longSymbol + ", 0u},"), std::string::npos);
    // A RAM row carries its target as a plain number, where the row above has a symbol's address.
    // The comment after it in the table leaves no trace.
    EXPECT_NE(source.find("{0x080D7934u, 0x0202BCB8u, 0x0202BCB0u, 8u},"), std::string::npos);
    EXPECT_NE(source.find("gPortRomRelocCount = 2u;"), std::string::npos);
}

TEST(Relocgen, AFolderNamedAsTheTableIsRefused) {
    const std::string dir = MakeTempDir();
    // On Linux a folder can be opened for reading and fails only when read, so without a check of
    // its own it could pass for an empty table.
    ProgramRun run = RunProgram({Relocgen(), dir, dir + "/relocs.cpp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "relocgen: " + dir + " is a folder, not a file\n");
    EXPECT_TRUE(ReadBytes(dir + "/relocs.cpp").empty());
}

}  // namespace

// The message compiler as the build runs it: the supplied set and the campaign pass, the
// text syntax gives the bytes its header says, and faulty files are refused with the line.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/run_program.h"

namespace {

// The compiler is built beside the test program.
std::string Msgcomp() {
    std::string program = MV8PC_TEST_PROGRAM;
    // Keeps the folder with its slash and changes the name, so /b/tests gives /b/msgcomp. Without
    // a slash rfind gives npos, npos + 1 wraps to 0, and the bare name is left.
    return program.substr(0, program.rfind('/') + 1) + "msgcomp";
}

// A folder with a messages.txt of the given text.
struct MessageFile {
    explicit MessageFile(const std::string& text) : dir(MakeTempDir()) {
        // The text is handed over byte for byte, so carriage returns and bytes such as 0xC3 reach
        // the compiler as the case wrote them.
        WriteBytes(dir + "/messages.txt", std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::string dir;
};

TEST(Msgcomp, TheSuppliedSetAndTheCampaignPass) {
    for (const char* dir : {"/data", "/tools/testcart/campaign"}) {
        ProgramRun run = RunProgram({Msgcomp(), "--check", std::string(MV8PC_SOURCE_DIR) + dir});
        EXPECT_EQ(run.exitCode, 0) << dir << ": " << run.err;
        // The error stream has to be empty as well, so a mere warning about either set fails the
        // test.
        EXPECT_EQ(run.err, "") << dir;
    }
}

TEST(Msgcomp, TheTextSyntaxGivesItsBytes) {
    struct Case {
        const char* file;
        const char* dump;
    };
    // A dump line is the id in decimal and then the bytes in hex: 0x10 becomes 16, and "Hi"
    // becomes 48 69. A continuation joins on without a separator and keeps a space after its plus
    // sign, so a, +b and "+ c" give 61 62 20 63. "[[" stands for one bracket, and a lone "]" for
    // itself. The last case shows that messages come out in order of id, not of the file.
    const Case cases[] = {
        {"0x10 Hi\n", "16 48 69\n"},
        {"7\n", "7\n"},
        {"# comment\n\n3 a#b\n", "3 61 23 62\n"},
        {"1 a\n+b\n+ c\r\n", "1 61 62 20 63\n"},
        {"2 [nl][clear][waitA][pause8][pause16][pause32][pause64][fill]\n", "2 01 02 03 04 05 06 07 1F\n"},
        {"2 [name0][name1][name2][name3][tact][item]\n", "2 80 12 80 13 80 14 80 15 80 20 80 22\n"},
        {"2 [10 00 05][[x]\n", "2 10 00 05 5B 78 5D\n"},
        {"3403 z\n0 y\n", "0 79\n3403 7A\n"},
    };
    for (const Case& c : cases) {
        MessageFile f(c.file);
        ProgramRun run = RunProgram({Msgcomp(), "--dump", f.dir});
        EXPECT_EQ(run.exitCode, 0) << c.file << run.err;
        // The whole output is compared, so an extra line or byte fails the case.
        EXPECT_EQ(run.out, c.dump) << c.file;
    }
}

TEST(Msgcomp, FaultyFilesAreRefusedWithTheirLine) {
    struct Case {
        std::string file;
        const char* said;   // after "<dir>/messages.txt"
    };
    const Case cases[] = {
        {"3404 x\n", ":1: '3404' is no message id (0-3403)"},
        {"\n-1 x\n", ":2: '-1' is no message id"},
        {"012 x\n", ":1: '012' is no message id"},
        {"5 a\n5 b\n", ":2: message 5 is given twice (first on line 1)"},
        {"+x\n", ":1: a continuation line with no message before it"},
        {"1 caf\xC3\xA9\n", ":1: byte 0xC3 outside printable ASCII (write it as [C3])"},
        {"1 [bogus]\n", ":1: unknown code [bogus]"},
        {"1 [1 2]\n", ":1: unknown code [1 2]"},
        {"1 [80\n", ":1: '[' without its ']'"},
        {"1 a \n", ":1: trailing space (write [20])"},
        {"1 [10 05 00]\n", ":1: message 1: a 00 byte must be followed by one that is not 00"},
        {"1 [00 00]\n", ":1: message 1: a 00 byte must be followed by one that is not 00"},
        {"9 " + std::string(1365, 'x') + "\n", ":1: message 9 is 1365 bytes long (at most 1364)"},
        {"5 A[10]\n", ":1: message 5 ends inside its [10] code (it takes 2 argument bytes)"},
        {"# x\n5 A[10 05]\n", ":2: message 5 ends inside its [10] code"},
        {"6 [10 80 10]A[80]\n", ":1: message 6 ends inside its [80] code (it takes 1 argument byte)"},
        {"7 B\n+[80 20][80]\n", ":1: message 7 ends inside its [80] code"},
    };
    for (const Case& c : cases) {
        MessageFile f(c.file);
        ProgramRun run = RunProgram({Msgcomp(), "--check", f.dir});
        EXPECT_EQ(run.exitCode, 1) << c.said;
        // The error stream has to begin with this text, so no other complaint may come before it.
        // What follows the given part is left open.
        EXPECT_EQ(run.err.rfind(f.dir + "/messages.txt" + c.said, 0), 0u) << run.err;
    }
    // The longest message a decoded message may be passes.
    MessageFile longest("9 " + std::string(1364, 'x') + "\n");
    // Together with the case of 1365 bytes above, this fixes the limit from both sides; the id and
    // the space after it do not count.
    EXPECT_EQ(RunProgram({Msgcomp(), "--check", longest.dir}).exitCode, 0);
}

}  // namespace

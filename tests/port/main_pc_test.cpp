// The program as a user starts it: the test program with the test cartridge and with
// images that are wrong in one way each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>
#include "port/memmap.h"
#include "tests/support/run_program.h"

namespace {

// Gives a test a temporary folder for the images it makes up. Image() writes the bytes there and
// returns the full path, which the tests also need because the program's messages quote it.
class ProgramStart : public testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    std::string Image(const char* name, const std::vector<unsigned char>& bytes) {
        std::string path = dir + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    std::string dir;
};

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

TEST_F(ProgramStart, TheTestCartridgeLoadsAndIsRelocated) {
    // The limit of one frame makes the program end by itself after it has gone through loading,
    // relocation and the start of the game code.
    ProgramRun run = RunTestProgram({MV8PC_TEST_CART}, {"MV8PC_FRAMES=1"});
    for (const char* region : {"[mem] EWRAM 0x02000000 +0x0040000 reserved", "[mem] IWRAM 0x03000000 +0x0008000 reserved",
                               "[mem] IO    0x04000000 +0x0001000 reserved", "[mem] PLTT  0x05000000 +0x0001000 reserved",
                               "[mem] VRAM  0x06000000 +0x0018000 reserved", "[mem] OAM   0x07000000 +0x0001000 reserved",
                               "[mem] ROM   0x08000000 +0x2000000 reserved", "[mem] SRAM  0x0E000000 +0x0010000 reserved"})
        EXPECT_TRUE(Has(run.out, region)) << region << "\n" << run.out;
    // The digest comes from PortRomSha1(), so the expected line follows the value the program was
    // built with. 16777216 bytes are 16 MiB, half of the ROM region reserved above.
    EXPECT_TRUE(Has(run.out, std::string("[mem] ROM '") + MV8PC_TEST_CART +
                                 "' loaded, 16777216 bytes, header MORVANDELL2E/HMVE OK, SHA-1 " + PortRomSha1() +
                                 " OK\n"))
        << run.out;
    // A table row names the word it expects to find. Where the image holds something else, the
    // word is kept and the row counts among the three left alone.
    EXPECT_TRUE(Has(run.out, "[reloc] ROM word at 0x080D7938 is not 0x08700000, left alone\n")) << run.out;
    // Besides the rule rows (one already right, three left alone) every row of the test table
    // points a word of the image at host code or data.
    EXPECT_TRUE(Has(run.out, "[reloc] " + std::to_string(gPortRomRelocCount) + " ROM pointer words in the table: " +
                                 std::to_string(gPortRomRelocCount - 4) +
                                 " now point at host code or data, 1 already right, 3 left alone (ROM mismatch)\n"))
        << run.out;
    // Pointers of 4 bytes are what lets a host address fit in a 32-bit word of the image.
    EXPECT_TRUE(Has(run.out, "[port] mv8pc D1-a spike, sizeof(void*)=4, frame limit 1\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "[port] gMainCallback at 0x2024cb8, gBmSt at 0x202bcb0, gProcTreeRootArray at 0x2026a70"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "[port] calling HlxMain\n")) << run.out;
}

TEST_F(ProgramStart, TheExitReportCountsFramesAndMainLoopSteps) {
    // The limit may be written in hexadecimal: 0x10 has to come back as 16 frames in the exit
    // report.
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART}, {"MV8PC_FRAMES=0x10"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // Counted rather than searched for, since the line must not come again on the later 15 frames.
    EXPECT_EQ(CountLines(run.out, "[port] *** first OnMain call reached (frame 0, gMainCallback="), 1) << run.out;
    EXPECT_TRUE(Has(run.out, "[port] exit 0: frames=16 OnMain calls=16 distinct stubs hit=")) << run.out;
    EXPECT_TRUE(Has(run.out, "[state] VRAM non-zero bytes=")) << run.out;
    // The text runs across the line break, so it matches only if at least one proc is listed right
    // under the heading.
    EXPECT_TRUE(Has(run.out, "[state] live procs:\n[state]   proc 0x")) << run.out;
}

TEST_F(ProgramStart, RefusedImagesLogTheirReasonAndExitWithOne) {
    std::vector<unsigned char> good = ReadBytes(MV8PC_TEST_CART);
    std::vector<unsigned char> changed = good;
    // One flipped bit far behind the header leaves header and size right, so only the digest can
    // tell.
    changed[0x200000] ^= 0x40;
    std::vector<unsigned char> shortImage(good.begin(), good.begin() + 4096);
    // Wrong in size and in header: the expected message is the header's, so the size is not what
    // gets reported for a file that is another cartridge.
    std::vector<unsigned char> badBoth(good.begin(), good.begin() + 4096);
    badBoth[0xA0] = 'Q';
    // One byte more than the 32 MiB region (33554432 + 1). The message says "33554432 bytes or
    // more", so it does not depend on the file's exact length.
    std::vector<unsigned char> huge(33554433, 0);
    // The first 0x100 bytes cover the 192-byte header, which makes the size the only fault to
    // report.
    std::copy(good.begin(), good.begin() + 0x100, huge.begin());

    struct Case {
        const char* file;
        const std::vector<unsigned char>* bytes;
        std::string line;
    } cases[] = {
        {"changed.hlv", &changed,
         "' has the MV8 (USA) header and size, but not the original ROM's contents: its SHA-1 is "},
        {"short.hlv", &shortImage,
         "' has the MV8 (USA) header but is 4096 bytes, not 16,777,216 (16 MiB): an incomplete or damaged copy"},
        {"both.hlv", &badBoth, "' is not MV8 (USA): header mismatch\n"},
        {"huge.hlv", &huge, "' has the MV8 (USA) header but is 33554432 bytes or more, not 16,777,216 (16 MiB)"},
    };
    for (const Case& c : cases) {
        std::string path = Image(c.file, *c.bytes);
        ProgramRun run = RunTestProgram({path});
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_TRUE(Has(run.out, "'" + path + c.line)) << c.file << "\n" << run.out;
        // A refused image must stop the start before any of its words are replaced.
        EXPECT_FALSE(Has(run.out, "[reloc]")) << c.file;
    }
    ProgramRun missing = RunTestProgram({dir + "/none.hlv"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Has(missing.out, "[mem] cannot open ROM '" + dir + "/none.hlv': No such file or directory\n"))
        << missing.out;
}

TEST_F(ProgramStart, AnImageThatIsNoPlainFileIsRefusedAtOnce) {
    std::string folder = dir + "/folder.hlv", fifo = dir + "/fifo.hlv";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder, "it is a folder, not a file"},
        // Nothing ever writes to the pipe: opening it the usual way would wait for ever.
        {fifo, "it is not a plain file (a pipe, a device or a socket)"},
    };
    for (const auto& c : cases) {
        // Started through timeout, so a program stuck in opening the pipe is ended after 20
        // seconds and fails on its exit code instead of hanging the whole test run.
        ProgramRun run = RunProgram({"/usr/bin/timeout", "20", MV8PC_TEST_PROGRAM, c.path});
        EXPECT_EQ(run.exitCode, 1) << c.path << "\n" << run.out;
        EXPECT_TRUE(Has(run.out, "[mem] cannot open ROM '" + c.path + "': " + c.reason + "\n")) << run.out;
        // The kind of file decides before any contents are judged, so the header message must not
        // show up as well.
        EXPECT_FALSE(Has(run.out, "header mismatch")) << run.out;
    }
}

// A run killed while it wrote the options file left "ostravel-options.txt.tmp.<id>" in the
// per-user folder: the next start removes it, even without a save file.
TEST_F(ProgramStart, TheOptionsFileTemporaryOfAnEndedRunIsRemoved) {
    // Makes a process id that has just stopped being in use. The child leaves with _exit so that
    // it does not flush output or run exit handlers inherited from the test program.
    pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process id and would look like a
    // running process.
    waitpid(child, nullptr, 0);
    std::string user = dir + "/user";
    ASSERT_EQ(mkdir(user.c_str(), 0755), 0);
    std::string ended = user + "/ostravel-options.txt.tmp." + std::to_string((long)child);
    // This test's own process is alive during the run, so a file with its id may still be in use
    // and has to stay.
    std::string running = user + "/ostravel-options.txt.tmp." + std::to_string((long)getpid());
    WriteBytes(ended, {'x'});
    WriteBytes(running, {'x'});
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART}, {"MV8PC_FRAMES=1", "MV8PC_USER_DIR=" + user});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "[ostravel] removed '" + ended + "', left by a write that process ")) << run.out;
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST_F(ProgramStart, CommandLineErrorsPrintTheUsageAndExitWithOne) {
    ProgramRun run = RunTestProgram({"--scale"});
    EXPECT_EQ(run.exitCode, 1);
    std::string program = MV8PC_TEST_PROGRAM;
    // Compared as a whole, so a new option must be added to this usage text too.
    EXPECT_EQ(run.err, program + ": --scale needs a number\nusage: " + program +
                           " [--save PATH | --no-save] [--console] [--set KEY=VALUE]... [--scale N] [--fullscreen | "
                           "--windowed] [--seed X] [--randomizer] [ROM]\n");
    EXPECT_FALSE(Has(run.out, "[mem]")) << "nothing is set up before the command line is read";
}

TEST_F(ProgramStart, ABadFrameLimitIsNamedAndIgnored) {
    // The missing image ends the run, so the test does not have to rely on a frame limit that was
    // just thrown away.
    ProgramRun run = RunTestProgram({dir + "/none.hlv"}, {"MV8PC_FRAMES=lots"});
    EXPECT_TRUE(Has(run.out, "[port] MV8PC_FRAMES='lots' is not a number; ignored\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "frame limit 0\n")) << run.out;
}

TEST_F(ProgramStart, TheNullProbeSwitchStopsTheStart) {
    // A switch that this build cannot honour ends the start with a message and exit code 1; it is
    // not skipped silently as the bad frame limit is.
    ProgramRun run = RunTestProgram({MV8PC_TEST_CART}, {"MV8PC_NULLPROBE=1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run.out, "[nullprobe] MV8PC_NULLPROBE is only supported by the Linux i386 build\n")) << run.out;
}

}  // namespace

// The scripts a newcomer runs first, run as they are: the test campaign's script, the run
// script with no image (which shows the test campaign instead) and with a missing one, and
// the test script refusing a build setting. They build the test's own build folder (already
// up to date) and run the programs on SDL's dummy drivers; where the host itself has no
// toolchain the scripts would enter the build root, so the tests run only where it has one
// (as inside the root, where the suite runs).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "port/startup.h"
#include "tests/support/run_program.h"

namespace {

const std::string kSource = MV8PC_SOURCE_DIR;

std::string BuildDir() {
    const std::string program = MV8PC_TEST_PROGRAM;
    return program.substr(0, program.rfind('/'));
}

bool HostHasToolchain() {
    return RunProgram({"/bin/bash", "-c", ". \"$1/tools/buildroot-common.sh\" && host_has_toolchain", "bash", kSource})
               .exitCode == 0;
}

// Runs the script with ARGS in the folder DIR, on the test's build folder, for some fifteen
// hundred frames without waiting for real time, pressing A and Start now and then (through the
// notice, past the developer logo, the opening and the monologue, and through the chapter's
// opening scene).
ProgramRun RunScript(const std::string& dir, const std::string& script, const std::vector<std::string>& args,
                     std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {"/usr/bin/env", "--chdir=" + dir, "/bin/bash", kSource + "/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    env.insert(env.end(), {"MV8PC_BUILD_DIR=" + BuildDir(), "MV8PC_JOBS=1", "MV8PC_FRAMES=1500", "MV8PC_PACE=0",
                           "MV8PC_AUTOPRESS=0x009,8,0,2", "MV8PC_USER_DIR=" + MakeTempDir()});
    return RunProgram(argv, env);
}

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

const char kNoImageLine[] =
    "run: no cartridge image was given and there is no baserom.hlv here, so the built-in test campaign of the "
    "project's own making is shown instead; to play your own image: tools/run.sh PATH, after setting its digest with "
    "tools/build.sh -DMV8PC_ROM_SHA1=<40 hex digits> (README.md, 'Building for your image')\n";

class Scripts : public testing::Test {
protected:
    void SetUp() override {
        if (!HostHasToolchain()) GTEST_SKIP() << "the scripts would enter the build root from here";
    }
};

TEST_F(Scripts, TheTestCampaignScriptStartsTheTestChapter) {
    ProgramRun run = RunScript(MakeTempDir(), "tools/run-test-campaign.sh", {});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_TRUE(Has(run.out, "testcart.hlv' loaded")) << run.out;
    EXPECT_TRUE(Has(run.out, "[save] no save file (--no-save)")) << run.out;
    EXPECT_TRUE(Has(run.out, "[bmap] turn 1, player phase\n")) << run.out;
}

TEST_F(Scripts, RunWithoutAnImageShowsTheTestCampaignAfterOneLine) {
    ProgramRun run = RunScript(MakeTempDir(), "tools/run.sh", {"--scale", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(CountLines(run.err, kNoImageLine), 1) << run.err;
    EXPECT_TRUE(Has(run.out, "testcart.hlv' loaded")) << run.out;
    EXPECT_TRUE(Has(run.out, "(scale 2)")) << "the arguments go to the program: " << run.out;
    EXPECT_TRUE(Has(run.out, "[bmap] turn 1, player phase\n")) << run.out;
}

// With an image named (found or not), a baserom.hlv in the folder, or the demo turned off, the
// program itself runs and refuses what it cannot open, with its own message and status 1.
TEST_F(Scripts, RunWithAnImageOrWithoutTheDemoRunsTheProgram) {
    const std::string dir = MakeTempDir();
    const struct {
        const char* what;
        std::vector<std::string> args, env;
        const char* image;   // in the program's message
    } cases[] = {
        {"a missing image", {"--no-save", dir + "/missing.hlv"}, {}, "missing.hlv"},
        {"an image after --", {"--", "--no-demo"}, {}, "--no-demo"},
        {"--no-demo", {"--no-demo"}, {}, "baserom.hlv"},
        {"MV8PC_NO_DEMO=1", {}, {"MV8PC_NO_DEMO=1"}, "baserom.hlv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = RunScript(dir, "tools/run.sh", c.args, c.env);
        EXPECT_EQ(run.exitCode, 1) << run.err << run.out;
        EXPECT_TRUE(Has(run.out, "[mem] cannot open ROM '")) << run.out;
        EXPECT_TRUE(Has(run.out, std::string(c.image) + "': No such file or directory")) << run.out;
        EXPECT_FALSE(Has(run.err, "run: no cartridge image")) << run.err;
    }
    // A baserom.hlv here is the program's to judge (this one is too short).
    WriteBytes(dir + "/baserom.hlv", {1, 2, 3});
    ProgramRun run = RunScript(dir, "tools/run.sh", {});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_FALSE(Has(run.err, "run: no cartridge image")) << run.err;
    EXPECT_TRUE(Has(run.out, "baserom.hlv")) << run.out;
}

// The build and the suite it would start are stand-ins here, which only say that they ran.
TEST_F(Scripts, TheTestScriptRefusesABuildSettingAndSaysWhereItGoes) {
    const std::string stubs = MakeTempDir();
    for (const char* tool : {"cmake", "ctest"}) {
        const std::string text = std::string("#!/bin/sh\necho ") + tool + " ran\nexit 99\n";
        WriteBytes(stubs + "/" + tool, std::vector<unsigned char>(text.begin(), text.end()));
        chmod((stubs + "/" + tool).c_str(), 0755);
    }
    const std::string path = "PATH=" + stubs + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    for (std::vector<std::string> args : {std::vector<std::string>{"-DMV8PC_SANITIZE=address"},
                                          {"-R", "Unit", "-D", "MV8PC_SANITIZE=address"},
                                          {"-DCMAKE_BUILD_TYPE=Debug"}}) {
        ProgramRun run = RunScript(MakeTempDir(), "tools/test.sh", args, {path});
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_TRUE(Has(run.err, "is a build setting, which the tests do not take")) << run.err;
        EXPECT_TRUE(Has(run.err, "MV8PC_BUILD_DIR=build-asan tools/build.sh -DMV8PC_SANITIZE=address")) << run.err;
        EXPECT_EQ(run.out, "") << "nothing is built or run";
    }
}

// The content tools run through the build-root script as the README says: the test campaign
// passes the check, a faulty set is refused at its line.
TEST_F(Scripts, TheContentCheckRunsThroughTheBuildRootScript) {
    const std::string inroot = kSource + "/tools/inroot.sh", contentgen = BuildDir() + "/contentgen";
    ProgramRun good = RunProgram({inroot, contentgen, "--check", kSource + "/tools/testcart/campaign"});
    EXPECT_EQ(good.exitCode, 0) << good.err << good.out;
    const std::string bad = MakeTempDir();
    for (const char* file : {"characters.txt", "classes.txt", "items.txt", "units.txt", "monsters.txt", "chapters.txt"})
        WriteBytes(bad + "/" + file, {});
    const std::string line = "class 0x01 nosuchfield=1\n";
    WriteBytes(bad + "/classes.txt", std::vector<unsigned char>(line.begin(), line.end()));
    ProgramRun faulty = RunProgram({inroot, contentgen, "--check", bad});
    EXPECT_NE(faulty.exitCode, 0) << faulty.err << faulty.out;
    EXPECT_TRUE(Has(faulty.err + faulty.out, "classes.txt:1:")) << faulty.err << faulty.out;
}

// An item whose preparations price (1.5 times its cost) passes 65,535 is named, and the set is
// still taken; one just below is not.
TEST_F(Scripts, ContentgenNamesACostTooHighForSixteenBitPrices) {
    const std::string inroot = kSource + "/tools/inroot.sh", contentgen = BuildDir() + "/contentgen";
    const std::string dir = MakeTempDir();
    for (const char* file : {"characters.txt", "classes.txt", "items.txt", "units.txt", "monsters.txt", "chapters.txt"})
        WriteBytes(dir + "/" + file, {});
    const std::string items = "item 0x01 attributes=0x8 maxUses=1 costPerUse=43690\n"
                              "item 0x02 attributes=0 maxUses=2 costPerUse=21846\n";
    WriteBytes(dir + "/items.txt", std::vector<unsigned char>(items.begin(), items.end()));
    ProgramRun run = RunProgram({inroot, contentgen, "--check", dir});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_FALSE(Has(run.err, "item 0x01 costs")) << run.err;
    EXPECT_TRUE(Has(run.err, "items.txt:2: warning: item 0x02 costs 43692")) << run.err;
}

// The scripts' reading of the program's command line (tools/run-common.sh) finds the image
// and the save choice the program's own parser finds.
TEST(RunScriptsCommandLine, TheImageAndTheSaveChoiceAreTheProgramsOwn) {
    const std::vector<std::vector<std::string>> lines = {
        {}, {"game.hlv"}, {"--save", "x.sav", "game.hlv"}, {"--set", "a=b", "g"}, {"--scale", "2"},
        {"--scale=2", "g"}, {"--seed", "5", "--randomizer", "g"}, {"--", "--save"}, {"-"},
        {"--no-save", "--fullscreen"}, {"--save=s", "--", "-x"}, {"--console", "g"}, {"--set=a=b"},
        {"--windowed", "--", "--", }, {"--save", "--", "g"},
    };
    for (const std::vector<std::string>& line : lines) {
        std::string shown;
        for (const std::string& w : line) shown += " '" + w + "'";
        SCOPED_TRACE(shown);
        std::vector<std::string> argv = {"/bin/bash", "-c",
                                         ". \"$0\" && read_command_line \"$@\" && printf '%s|%s' \"$IMAGE_ARG\" \"$SAVE_CHOSEN\"",
                                         kSource + "/tools/run-common.sh"};
        argv.insert(argv.end(), line.begin(), line.end());
        ProgramRun script = RunProgram(argv);
        ASSERT_EQ(script.exitCode, 0) << script.err;

        std::vector<std::string> words = {"mv8pc"};
        words.insert(words.end(), line.begin(), line.end());
        std::vector<char*> args;
        for (std::string& w : words) args.push_back(w.data());
        PortArgs parsed = {};
        const char* error = nullptr;
        ASSERT_EQ(PortParseArgs((int)args.size(), args.data(), &parsed, &error), 0) << error;
        const bool saveChosen = parsed.savePath || parsed.noSave;
        EXPECT_EQ(script.out, std::string(parsed.imagePath ? parsed.imagePath : "") + "|" + (saveChosen ? "1" : "0"));
    }
}

}  // namespace

// The chapter intro in the test program: the full intro without a key (the twin lights, the
// name banner over the fog, the map faded in), and the skip path two presses take. Frames
// count from the intro's first frame (kChapterIntroStart). MV8PC_DUMP_FRAMES with
// MV8PC_DUMP_DIR writes the frames out to look at before pinning again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int IntroFrame(int f) { return uitest::kChapterIntroStart + f; }

struct Checkpoint {
    int frame;   // from the intro's first frame
    u32 hash;
    const char* what;
};

struct IntroRun {
    std::string dir;
    ProgramRun program;
};

IntroRun RunIntro(const std::string& keys, int lastFrame, const Checkpoint* checkpoints, size_t count) {
    IntroRun r{MakeTempDir(), {}};
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(IntroFrame(lastFrame)), "MV8PC_PACE=0"};
    if (count) {
        env.push_back("MV8PC_DUMP_FRAMES=" + std::to_string(IntroFrame(checkpoints[0].frame)) + "-" +
                      std::to_string(IntroFrame(checkpoints[count - 1].frame)));
        env.push_back("MV8PC_DUMP_DIR=" + r.dir);
    }
    std::string script = uitest::StartKeys() + keys;
    if (!script.empty()) env.push_back("MV8PC_KEYSCRIPT=" + script);
    r.program = RunTestProgram({"--no-save", MV8PC_TEST_CART}, env);
    return r;
}

std::string DumpName(const std::string& dir, int frame) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", IntroFrame(frame));
    return dir + name;
}

void ExpectCheckpoints(const IntroRun& r, const Checkpoint* checkpoints, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const Checkpoint& c = checkpoints[i];
        int lit = 0;
        u32 hash = FrameDumpHash(DumpName(r.dir, c.frame), &lit);
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
}

int LitPixels(const IntroRun& r, int frame) {
    int lit = 0;
    FrameDumpHash(DumpName(r.dir, frame), &lit);
    return lit;
}

// Without a key: lights, burst, banner, fog, then the map fades in and the opening begins.
const Checkpoint kFullIntro[] = {
    {100, 0xB97EF4AD, "the twin lights sweeping over the dark screen"},
    {380, 0x9E318AEA, "the name banner over the drifting fog"},
    {598, 0x97046F33, "the map faded in"},
};
constexpr int kBannerCropX = 0, kBannerCropY = 56, kBannerCropW = 240, kBannerCropH = 48;

TEST(ChapterIntroProgram, RunsInFullWithoutAKey) {
    IntroRun r = RunIntro("", uitest::kChapterIntroFrames + 10, kFullIntro, std::size(kFullIntro));
    EXPECT_EQ(r.program.exitCode, 0) << r.program.out;
    EXPECT_NE(r.program.out.find("[opening] chapter 0 intro: " + std::to_string(uitest::kChapterIntroFrames) + " frames, in full\n"), std::string::npos)
        << r.program.out;
    ExpectCheckpoints(r, kFullIntro, std::size(kFullIntro));
    EXPECT_LT(LitPixels(r, 100), 240 * 160 / 8) << "two lights on black";
    EXPECT_GT(LitPixels(r, 598), 240 * 160 / 2) << "the map";
    // The banner and the fog behind it, as a picture (MV8PC_GOLDEN_WRITE=1 writes it anew
    // after a look): the name strip inside its frame across the middle of the screen.
    const std::vector<unsigned char> got =
        CropFrameDump(ReadBytes(DumpName(r.dir, 380)), kBannerCropX, kBannerCropY, kBannerCropW, kBannerCropH);
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/opening/golden/intro_banner.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, got);
    EXPECT_EQ(got, ReadBytes(ref));
    system(("rm -rf " + r.dir).c_str());
}

// Two presses during the fog: the first ends the hold, the second skips: the screen fades to
// black, stays black for 60 frames, and the map fades in fast.
constexpr int kFirstPress = 300, kSecondPress = 310;
const Checkpoint kSkipped[] = {
    {kSecondPress + 40, 0x6AD58DC5, "black during the wait"},
    {kSecondPress + 110, 0x97046F33, "the map after the fast fade"},
};

TEST(ChapterIntroProgram, TwoPressesDuringTheFogSkipToTheMap) {
    const std::string keys = std::to_string(IntroFrame(kFirstPress)) + ":0x001," +
                             std::to_string(IntroFrame(kSecondPress)) + ":0x001";
    IntroRun r = RunIntro(keys, kSecondPress + 130, kSkipped, std::size(kSkipped));
    EXPECT_EQ(r.program.exitCode, 0) << r.program.out;
    EXPECT_NE(r.program.out.find("[opening] chapter 0 intro: "), std::string::npos) << r.program.out;
    EXPECT_NE(r.program.out.find(" frames, skipped\n"), std::string::npos) << r.program.out;
    ExpectCheckpoints(r, kSkipped, std::size(kSkipped));
    EXPECT_EQ(LitPixels(r, kSecondPress + 40), 0);
    EXPECT_GT(LitPixels(r, kSecondPress + 110), 240 * 160 / 2);
    system(("rm -rf " + r.dir).c_str());
}

// One press only hastens the fog and the hold; a press after the lights are gone changes
// nothing.
TEST(ChapterIntroProgram, OnePressHastensAndALatePressIsIgnored) {
    IntroRun one = RunIntro(std::to_string(IntroFrame(kFirstPress)) + ":0x001", uitest::kChapterIntroFrames, nullptr, 0);
    EXPECT_NE(one.program.out.find(" frames, hastened\n"), std::string::npos) << one.program.out;
    EXPECT_EQ(one.program.out.find(" frames, skipped\n"), std::string::npos);
    system(("rm -rf " + one.dir).c_str());
    IntroRun late = RunIntro(std::to_string(IntroFrame(200)) + ":0x001," + std::to_string(IntroFrame(560)) + ":0x001",
                        uitest::kChapterIntroFrames + 10, nullptr, 0);
    EXPECT_EQ(late.program.out.find(" frames, skipped\n"), std::string::npos) << late.program.out;
    system(("rm -rf " + late.dir).c_str());
}

}  // namespace

namespace {

// MV8PC_TEST_CHAPTER: a new game starts in the chapter given, on its node; a value that names
// no chapter is reported and the game starts as its own.
TEST(TestStartChapter, ANewGameStartsInTheChapterGiven) {
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"4", "[gamectrl] a new game starts in chapter 4 (node 21)\n"},
        {"99", "[test] MV8PC_TEST_CHAPTER=99 is no chapter (0-78): the game's own start\n"},
        {"2x", "[test] MV8PC_TEST_CHAPTER=2x is no chapter (0-78): the game's own start\n"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                        {"MV8PC_FRAMES=" + std::to_string(IntroFrame(uitest::kChapterIntroFrames + 20)),
                                         "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + uitest::StartKeys(),
                                         std::string("MV8PC_TEST_CHAPTER=") + c.value});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << c.value << ": " << run.out;
        const bool moved = std::string(c.value) == "4";
        EXPECT_NE(run.out.find(moved ? "[opening] chapter 4 intro: " : "[opening] chapter 0 intro: "), std::string::npos)
            << run.out;
    }
    ProgramRun plain = RunTestProgram({"--no-save", MV8PC_TEST_CART}, {"MV8PC_FRAMES=20", "MV8PC_PACE=0"});
    EXPECT_EQ(plain.out.find("[gamectrl] a new game starts"), std::string::npos);
}

}  // namespace

// The test program from power-on through the title: its intro, A to skip it, A again to the
// save menu and the test chapter; and a run left idle on the title, which times out into the
// demo path.
#include <gtest/gtest.h>
#include <string>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

using uitest::kTitleSkip;
using uitest::kTitleStart;
using uitest::kTitleTake;

// The pictures were checked by eye (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out).
constexpr int kLightsFrame = kTitleStart + 30;   // the rotating lights, the orb in their middle
constexpr u32 kLightsHash = 0xE27045B5;
constexpr int kStillFrame = kTitleSkip + 30;     // the still title after the skip
constexpr u32 kStillHash = 0x751C06F5;

u32 HashOf(const std::string& dir, int frame, int* lit) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    return FrameDumpHash(dir + name, lit);
}

TEST(TitleProgram, TheIntroRunsASkipsItAndAAgainGoesOnToTheChapter) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(300)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::OpeningKeys(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(kLightsFrame) + "-" + std::to_string(kStillFrame),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    int lit = 0;
    EXPECT_EQ(HashOf(dir, kLightsFrame, &lit), kLightsHash) << std::hex << HashOf(dir, kLightsFrame, &lit);
    EXPECT_GT(lit, 240 * 160 / 2) << "the lights fill the screen";
    EXPECT_EQ(HashOf(dir, kStillFrame, &lit), kStillHash) << std::hex << HashOf(dir, kStillFrame, &lit);
    EXPECT_GT(lit, 240 * 160 / 2);
    // A at the still title: the save menu's stand-in, then the chapter.
    const size_t save = run.out.find("StartSaveMenu");
    ASSERT_NE(save, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(first call, frame " + std::to_string(kTitleTake + 19) + ")", save), std::string::npos)
        << run.out.substr(save, 120);
    EXPECT_NE(run.out.find("[bmap] turn 1, player phase"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("StartClassReel"), std::string::npos) << "no demo";
    for (const char* built : {"StartTitleScreen", "TitleScreenRunning"})
        EXPECT_EQ(run.out.find(built), std::string::npos) << built;
    system(("rm -rf " + dir).c_str());
}

TEST(TitleProgram, LeftIdleTheTitleTimesOutIntoTheDemo) {
    // The intro (about 233 frames) and 815 idle frames; then the title fades out.
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART}, {"MV8PC_FRAMES=1150", "MV8PC_PACE=0"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("StartClassReel"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("StartSaveMenu"), std::string::npos) << run.out;
}

}  // namespace

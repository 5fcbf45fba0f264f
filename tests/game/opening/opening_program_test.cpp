// The test program from power-on through the boot screens, the whole opening, the title, the
// save menu's New Game and the monologue, on the test cartridge. The pictures were checked by eye; MV8PC_DUMP_FRAMES with
// MV8PC_DUMP_DIR writes them out to look at before pinning again.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The screens' first frames in a run whose only keys are the press that ends the notice's wait
// and those the cases add.
constexpr int kNoticeFirstFrame = 1;
constexpr int kNoticePress = 150;
constexpr int kPublisherLogoFirstFrame = 221;
constexpr int kDeveloperLogoFirstFrame = 381;
constexpr int kOpeningFirstFrame = 572;
// The opening played out, the title with its intro: A skips the intro, A again leaves the
// still title. Then the save menu: A on New Game, then A on the first slot.
constexpr int kTitleFirstFrame = 3003;
constexpr int kTitleSkip = kTitleFirstFrame + 38;
constexpr int kTitleTake = kTitleSkip + 60;
constexpr int kSaveMenuFirstFrame = kTitleTake + 19;
constexpr int kSaveMenuNewGameKey = kSaveMenuFirstFrame + 37;
// The difficulty screen: Down and A on the second difficulty.
constexpr int kDifficultyDownKey = kSaveMenuNewGameKey + 48;
constexpr int kDifficultyTakeKey = kDifficultyDownKey + 16;
constexpr int kSaveMenuSlotKey = kSaveMenuFirstFrame + 191;
constexpr int kMonologueFirstFrame = kSaveMenuSlotKey + 2;

struct Checkpoint {
    int frame;
    u32 hash;
    const char* what;
};
const Checkpoint kCheckpoints[] = {
    {kNoticeFirstFrame + 29, 0xCA65C5C5, "the notice faded in: its text on BG1 alone"},
    {kNoticeFirstFrame + 139, 0x558C5DC5, "the notice's wait: the prompt band pulsing over the text"},
    {kPublisherLogoFirstFrame + 69, 0xEF6C25C5, "the publisher logo: a blue block in the middle"},
    {kDeveloperLogoFirstFrame + 59, 0x73123DC5, "the developer logo: three green blocks, one in each of its banks"},
    {kOpeningFirstFrame + 28, 0xE3536DC5, "the opening's grey ramp: the map's bank on its way to white"},
    {kOpeningFirstFrame + 108, 0x32F695C5, "the map emerging from white under the fog's checkerboard"},
    {kOpeningFirstFrame + 278, 0x880D4F7D, "the fog thinning away over the map's stripes"},
    {kOpeningFirstFrame + 458, 0xCC2413C5, "the first lord's name: the close-up's silhouette from the left, the figure "
                                           "(a silhouette once the split reached the bottom) blended over the background "
                                           "at the right, the split lines at (232, 136), the name at (152, 136)"},
    {kOpeningFirstFrame + 628, 0xBCDBAEC5, "the second lord's name, mirrored: the figure at the left, the close-up's "
                                           "silhouette from the right, the lines and the name at (8, 136)"},
    {kOpeningFirstFrame + 797, 0x724FC8C5, "the first featured character mid-fly: its picture's columns in colour on BG0 from "
                                     "the right, its silhouette drifting on BG1"},
    {kOpeningFirstFrame + 1908, 0xE37F7BC5, "the demon eyes over the dimmed scrolling background"},
    {kOpeningFirstFrame + 2179, 0xE7A8BB85, "face group 7: two faces slid in from above and below in their windows, two in "
                                      "the opened rectangles at the sides"},
    {kOpeningFirstFrame + 2409, 0x43B759C5, "the white-out"},
    {kMonologueFirstFrame + 1276, 0xD7819945, "the monologue's title slide over the mural"},
};

// The hash of one frame of a run with these keys (and its lit pixels).
u32 FrameOfRun(const std::string& keys, int frame, int* lit) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(frame + 1), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(frame), "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    u32 hash = FrameDumpHash(dir + name, lit);
    system(("rm -rf " + dir).c_str());
    return hash;
}

TEST(OpeningProgram, BootScreensPrologueAndMonologueFromPowerOn) {
    const int monologueSkip = kMonologueFirstFrame + 1300;
    const std::string keys = std::to_string(kNoticePress) + ":0x001," + std::to_string(kTitleSkip) + ":0x001," +
                             std::to_string(kTitleTake) + ":0x001," + std::to_string(kSaveMenuNewGameKey) + ":0x001," +
                             std::to_string(kDifficultyDownKey) + ":0x080," + std::to_string(kDifficultyTakeKey) +
                             ":0x001," + std::to_string(kSaveMenuSlotKey) + ":0x001," + std::to_string(monologueSkip) + ":0x008";
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(monologueSkip + 600), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + keys});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[opening] the opening ends, next action 3\n"), std::string::npos) << run.out;
    // Start cut the monologue short on the title slide.
    EXPECT_NE(run.out.find("[opening] Start: the monologue is cut short on slide 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[opening] the monologue ends\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] ProcScr_GameEarlyStartUI"), std::string::npos);
    EXPECT_EQ(run.out.find("[stub] StartIntroMonologue"), std::string::npos);
    for (const Checkpoint& c : kCheckpoints) {
        int lit = 0;
        u32 hash = FrameOfRun(keys, c.frame, &lit);
        EXPECT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
}

TEST(OpeningProgram, APressDuringTheOpeningGoesToThePlainTitleInBlack) {
    const int press = kOpeningFirstFrame + 400;
    const std::string keys = std::to_string(kNoticePress) + ":0x001," + std::to_string(press) + ":0x001";
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(press + 4), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[opening] the opening ends, next action 2\n"), std::string::npos) << run.out;
    // The game reads the press a frame after the key script gives it, the clean-up runs the
    // frame after that, and the next picture is black.
    int lit = -1;
    FrameOfRun(keys, press + 2, &lit);
    EXPECT_GT(lit, 0) << "still the scene";
    FrameOfRun(keys, press + 3, &lit);
    EXPECT_EQ(lit, 0);
}

}  // namespace

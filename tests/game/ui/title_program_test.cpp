// The test program from power-on through the title: its intro, A to skip it, A again to the
// save menu and the test chapter; and a run left idle on the title, which times out into the
// demo path.
#include <gtest/gtest.h>
#include <string>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

// The title with its intro comes after the opening played out (only the notice's wait cut
// short): it starts at kTitleStart; A at kTitleSkip (in the rotating lights) skips to the
// still title, A at kTitleTake leaves it for the save menu.
constexpr int kNoticePress = uitest::kBootNoticePress;
constexpr int kTitleStart = 3003;
constexpr int kTitleSkip = kTitleStart + 38;
constexpr int kTitleTake = kTitleSkip + 60;
constexpr int kSaveMenuStart = kTitleTake + 19;

// The pictures were checked by eye (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out).
constexpr int kLightsFrame = kTitleStart + 30;   // the rotating lights, the orb in their middle
constexpr u32 kLightsHash = 0xD94E4F2C;
constexpr int kStillFrame = kTitleSkip + 30;     // the still title after the skip
constexpr u32 kStillHash = 0x751C06F5;

// The player's first turn, after the title: the cursor off the lord, A (the map menu), Down
// twice to Guide (its label green: a topic is unread), A (the guide), A (the topics), A (the
// topic's text), B three times (out of the guide), then A again (the map menu: the label no
// longer green).
constexpr int kGuideMenuFrame = uitest::kFirstTurnKeys + 60;
constexpr u32 kGuideMenuHash = 0x2727D60E;
constexpr int kGuideTextFrame = uitest::kFirstTurnKeys + 145;
constexpr u32 kGuideTextHash = 0xA7C414CB;
constexpr int kGuideReadFrame = uitest::kFirstTurnKeys + 290;
constexpr u32 kGuideReadHash = 0x4B346F1D;

u32 HashOf(const std::string& dir, int frame, int* lit) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    return FrameDumpHash(dir + name, lit);
}

// The intro's keys, to the save menu.
ProgramRun RunIntro(const std::string& dir, int from, int to) {
    const std::string keys = std::to_string(kNoticePress) + ":0x001," + std::to_string(kTitleSkip) + ":0x001," +
                             std::to_string(kTitleTake) + ":0x001";
    return RunTestProgram({"--no-save", MV8PC_TEST_CART},
                          {"MV8PC_FRAMES=" + std::to_string(kSaveMenuStart + 10), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                           "MV8PC_DUMP_FRAMES=" + std::to_string(from) + "-" + std::to_string(to), "MV8PC_DUMP_DIR=" + dir});
}

// The chapter's start keys (the opening skipped: the title without its intro) and the turn's.
ProgramRun RunDumping(const std::string& dir, int from, int to) {
    const std::string keys = uitest::TurnKeys({{0, 0x010}, {16, 0x001}, {36, 0x080}, {52, 0x080}, {68, 0x001}, {111, 0x001},
                                               {131, 0x001}, {151, 0x002}, {171, 0x002}, {191, 0x002}, {271, 0x001}});
    return RunTestProgram({"--no-save", MV8PC_TEST_CART},
                          {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(kGuideReadFrame + 1)), "MV8PC_PACE=0",
                           "MV8PC_KEYSCRIPT=" + keys,
                           "MV8PC_DUMP_FRAMES=" + std::to_string(from) + "-" + std::to_string(to), "MV8PC_DUMP_DIR=" + dir});
}

TEST(TitleProgram, TheIntroRunsASkipsItAAgainGoesOnToTheChapterWhereTheGuideIsRead) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunIntro(dir, kLightsFrame, kStillFrame);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    int lit = 0;
    EXPECT_EQ(HashOf(dir, kLightsFrame, &lit), kLightsHash) << std::hex << HashOf(dir, kLightsFrame, &lit);
    EXPECT_GT(lit, 240 * 160 / 2) << "the lights fill the screen";
    EXPECT_EQ(HashOf(dir, kStillFrame, &lit), kStillHash) << std::hex << HashOf(dir, kStillFrame, &lit);
    EXPECT_GT(lit, 240 * 160 / 2);
    // A at the still title: the save menu (its Extras labels asked for), then the chapter.
    const size_t save = run.out.find("Ostravel_ExtrasLabel");
    ASSERT_NE(save, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(first call, frame " + std::to_string(kSaveMenuStart) + ")", save), std::string::npos)
        << run.out.substr(save, 120);
    EXPECT_EQ(run.out.find("[classreel] the reel starts"), std::string::npos) << "no demo";
    for (const char* built : {"StartTitleScreen", "TitleScreenRunning", "IsGuideLocked", "BmGuideTextShowGreenOrNormal",
                              "ProcScr_E_Guide1"})
        EXPECT_EQ(run.out.find(built), std::string::npos) << built;
    system(("rm -rf " + dir).c_str());

    // The chapter from the plain title, its guide frames dumped.
    dir = MakeTempDir();
    run = RunDumping(dir, uitest::ChapterFrame(kGuideMenuFrame), uitest::ChapterFrame(kGuideReadFrame));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[bmap] turn 1, player phase"), std::string::npos) << run.out;
    const struct { int frame; u32 hash; const char* what; } steps[] = {
        {kGuideMenuFrame, kGuideMenuHash, "the map menu, Guide green"},
        {kGuideTextFrame, kGuideTextHash, "the guide: the first topic's text"},
        {kGuideReadFrame, kGuideReadHash, "the map menu again, Guide no longer green"},
    };
    for (auto s : steps) {
        const u32 hash = HashOf(dir, uitest::ChapterFrame(s.frame), &lit);
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
        EXPECT_GT(lit, 240 * 160 / 2) << s.what;
    }
    system(("rm -rf " + dir).c_str());
}

TEST(TitleProgram, LeftIdleTheTitleTimesOutIntoTheDemo) {
    // The opening played out, the intro (about 233 frames) and 815 idle frames; then the title
    // fades out.
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(kTitleStart + 1150), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + std::to_string(kNoticePress) + ":0x001"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[classreel] the reel starts"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("SaveMenuInitSaveSlotData"), std::string::npos) << run.out;
}

}  // namespace

// The guide in the test program: from the map menu's Guide (the first turn's event unlocks a
// topic), Select sorts by chapter group: the categories redrawn first, the topics the frame
// after (the texts' pixels show in the frame they are drawn, the maps' changes at the next
// upload: the name, then the cleared rows, then the topic); Select again back to the topic
// groups; B leaves. The pictures were looked at.
#include <gtest/gtest.h>
#include <string>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

// After the first turn's keys begin: the cursor off the lord, A (the map menu), Down twice to
// Guide, A (the guide, faded in by frame 100).
constexpr int kSelectKey = 120, kSelectBackKey = 160, kLeaveKey = 200;
struct Step {
    int frame;
    u32 hash;
    const char* what;
};
constexpr Step kSteps[] = {
    {kSelectKey - 2, 0x50D64E4A, "the guide by topic group: Basics, its topic, its bar"},
    {kSelectKey + 1, 0x97EB13D0, "Select: the chapter group's name"},
    {kSelectKey + 2, 0x27D45449, "the topic list and the bar cleared"},
    {kSelectKey + 3, 0x2E3055EC, "the chapter group's topic"},
    {kSelectBackKey + 3, 0x11798D0F, "Select again: by topic group"},
};

TEST(GuideProgram, SelectRedrawsTheCategoriesThenTheTopics) {
    const std::string dir = MakeTempDir();
    const std::string keys = uitest::TurnKeys({{0, 0x010}, {16, 0x001}, {36, 0x080}, {52, 0x080}, {68, 0x001},
                                               {kSelectKey, 0x004}, {kSelectBackKey, 0x004}, {kLeaveKey, 0x002}});
    const int from = uitest::ChapterFrame(uitest::kFirstTurnKeys + kSteps[0].frame);
    const int to = uitest::ChapterFrame(uitest::kFirstTurnKeys + kLeaveKey + 80);
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(to + 1), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(from) + "-" + std::to_string(to),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const Step& step : kSteps) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(uitest::kFirstTurnKeys + step.frame));
        int lit = 0;
        const u32 hash = FrameDumpHash(dir + name, &lit);
        EXPECT_EQ(hash, step.hash) << step.what << std::hex << ": 0x" << hash;
    }
    system(("rm -rf " + dir).c_str());
}

}  // namespace

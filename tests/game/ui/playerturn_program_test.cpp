// The test program plays the player's turn from a key script: a frame hash per step.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

struct Step {
    int frame;
    u32 hash;
    const char* what;
};
// The pictures were checked by eye (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out).
constexpr Step kSteps[] = {
    {523, 0xA5C91608, "the phase banner crosses the map"},
    {608, 0x1F5554DB, "the cursor on the Rider"},
    {625, 0x52515ABE, "A: the Rider's reach"},
    {683, 0xF640D91B, "moved next to the Pick: the unit-action menu"},
    {708, 0x9FCAA387, "Rescue: the target selection on the Pick"},
    {748, 0xDCADB27E, "the rescue done: the canto range"},
    {783, 0xAAD512FA, "the canto move taken: the menu with Wait"},
    {858, 0xA2CDFED4, "the map menu on an empty square"},
};
constexpr int kFrames = 986;

std::vector<u32> RunSteps(std::string* log) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(kFrames)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::PlayerTurnKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(uitest::ChapterFrame(kSteps[0].frame)) + "-" +
                                         std::to_string(uitest::ChapterFrame(kSteps[std::size(kSteps) - 1].frame)),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    *log = run.out;
    std::vector<u32> hashes;
    for (const Step& s : kSteps) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(s.frame));
        int lit = 0;
        hashes.push_back(FrameDumpHash(dir + name, &lit));
        EXPECT_GT(lit, 240 * 160 / 2) << s.what;
    }
    system(("rm -rf " + dir).c_str());
    return hashes;
}

TEST(PlayerTurnProgram, TheRiderRescuesThePickTakesItsCantoWaitsAndTheTurnEnds) {
    std::string log;
    const std::vector<u32> hashes = RunSteps(&log);
    for (size_t i = 0; i < hashes.size(); i++)
        EXPECT_EQ(hashes[i], kSteps[i].hash) << kSteps[i].what << std::hex << ": 0x" << hashes[i];
    const size_t enemy = log.find("[bmap] turn 1, enemy phase");
    EXPECT_NE(enemy, std::string::npos) << log;
    // The same keys give the same frames.
    std::string again;
    EXPECT_EQ(RunSteps(&again), hashes);
}

}  // namespace

// The test program's class reel: from power-on, A ends the notice's wait and the opening, the
// title left idle times out into the demo turn, and the reel shows the test campaign's set 0,
// whose second class casts the fire tome's reel spell. The pictures were checked by eye;
// MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR
// writes them out to look at before pinning again.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kNoticePress = 150;
constexpr int kOpeningPress = 600;
// The reel's first frame in a run with those two presses (the plain title's 815 idle frames
// and its fade out come between).
constexpr int kClassReelFirstFrame = 1456;

struct Checkpoint {
    int frame;
    u32 hash;
    const char* what;
};
const Checkpoint kCheckpoints[] = {
    {kClassReelFirstFrame + 108, 0x88DCA6FA, "the name intro: \"Knight\" (K, n, then four X), the flare, the plate and the "
                                             "weapon icon"},
    {kClassReelFirstFrame + 396, 0x8AF7D707, "the panel: the statistics with their pips, the label text and the "
                                             "description, the window open"},
    // The second class casts (its reel script's mode 2: the animation's command 14 starts the
    // fire tome's reel spell): the spell's red background blended over the whole panel, then
    // its sprite beside the caster after the background's two maps.
    {kClassReelFirstFrame + 1136, 0xBB40D1E3, "the second class's cast: the fire's background over the panel"},
    {kClassReelFirstFrame + 1164, 0x1C866302, "the fire's sprite (green) left of the caster, the background gone"},
};

std::string Keys() { return std::to_string(kNoticePress) + ":0x001," + std::to_string(kOpeningPress) + ":0x001"; }

std::vector<std::string> Env(int frames) {
    return {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + Keys()};
}

TEST(ClassReelProgram, TheDemoTurnShowsSetZeroAndGoesBackToTheDemoLoop) {
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART}, Env(kClassReelFirstFrame + 1500));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[classreel] the reel starts with class set 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[classreel] the reel ends after 2 classes, next action 1\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartClassReel "), std::string::npos);
    // Both classes' animation row is on the cartridge and plays its scripts.
    for (const char* bad : {"[banim] no battle animation", "[banim] battle animation", "[anim] "})
        EXPECT_EQ(run.out.find(bad), std::string::npos) << bad << "\n" << run.out;
    for (const Checkpoint& c : kCheckpoints) {
        std::string dir = MakeTempDir();
        std::vector<std::string> env = Env(c.frame + 1);
        env.push_back("MV8PC_DUMP_FRAMES=" + std::to_string(c.frame));
        env.push_back("MV8PC_DUMP_DIR=" + dir);
        ProgramRun shot = RunTestProgram({"--no-save", MV8PC_TEST_CART}, env);
        EXPECT_EQ(shot.exitCode, 0) << shot.out;
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", c.frame);
        int lit = 0;
        u32 hash = FrameDumpHash(dir + name, &lit);
        system(("rm -rf " + dir).c_str());
        EXPECT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
}

}  // namespace

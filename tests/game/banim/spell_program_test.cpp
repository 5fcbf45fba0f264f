// The spell runs of the test program: a new game started in test chapter 9
// (MV8PC_TEST_CHAPTER=9), whose opening has its caster strike a soldier with the fire tome as
// a scripted battle played as the battle scene. The caster's row (tools/testcart/cart_spellrun.h)
// waits on its struck side for the hit, so the scene lasts until the spell has finished. The
// frames are pinned after a look (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes the PPMs).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Chapter 9 begins with no world-map stop of its own, so its opening's battle scene starts
// kSpellSceneStart frames after power-on (the same start keys as every run).
constexpr int kSpellSceneStart = 2009;
constexpr int SceneFrame(int f) { return kSpellSceneStart + f; }
constexpr int kRunFrames = SceneFrame(400);

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};
constexpr Shot kShots[] = {
    {SceneFrame(91), 0xF82DB940, "the fire tome's background over the scene while the flame rises"},
    {SceneFrame(141), 0x79B96DA5, "after the hit: the soldier's gauge down from 26 to 22, the caster in its raised pose"},
    {SceneFrame(231), 0x34506F0F, "the map again after the scene"},
};

TEST(SpellProgram, TheCastersFireTomeHitPlaysInTheSceneUntilTheSpellHasFinished) {
    const std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(kRunFrames), "MV8PC_PACE=0", "MV8PC_TEST_CHAPTER=9",
                                     "MV8PC_KEYSCRIPT=" + uitest::StartKeys(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(SceneFrame(0)) + "-" + std::to_string(kRunFrames),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 9"), std::string::npos) << log;
    // The soldier (left) takes the fire tome's 4; the scene gives the lock back and the map's
    // turn follows.
    const size_t start = log.find("[banim] the HP shown: left 26 22; right 18\n[banim] the battle scene starts");
    ASSERT_NE(start, std::string::npos) << log;
    const size_t over = log.find("[banim] the battle scene is over: the game lock back at 1\n", start);
    ASSERT_NE(over, std::string::npos) << log;
    EXPECT_LT(over, log.find("[bmap] turn 1, player phase", start)) << log;
    // The spell runs as built, on its own stand-ins: no empty effect, no missing picture, no sprite
    // script that runs away, and the scene never waits for ever.
    for (const char* bad : {"[banim] spell animation", "spell map at", "does not unpack", "runs without waiting",
                            "[banim] the battle scene has waited", "cannot be loaded"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    // The scene lasts until the spell's finish (frame 85 of the fire tome at close range): the
    // frames from the cast to the map differ from the scene's standing frame throughout.
    for (const Shot& s : kShots) {
        int lit = 0;
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", s.frame);
        const u32 hash = FrameDumpHash(dir + name, &lit);
        EXPECT_GT(lit, 0) << s.what;
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
    }
    system(("rm -rf " + dir).c_str());
}

}  // namespace

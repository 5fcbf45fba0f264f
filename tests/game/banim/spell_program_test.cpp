// The spell runs of the test program: a new game started in test chapter 9
// (MV8PC_TEST_CHAPTER=9), whose opening has its caster strike a soldier with the fire tome as
// a scripted battle played as the battle scene; in the enemy phase the soldier attacks and the
// caster answers with the tome and levels up in the scene. The caster's row (tools/testcart/cart_spellrun.h)
// waits on its struck side for the hit, so the scene lasts until the spell has finished. The
// frames are pinned after a look (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes the PPMs).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Chapter 9 begins with no world-map stop of its own, so its opening's battle scene starts
// kSpellSceneStart frames after power-on (the same start keys as every run). Once the player's
// turn has begun, the cursor goes Right off the caster, A opens the map menu, Up reaches End
// and A ends the turn; in the enemy phase the soldier attacks the caster (its scene from
// kEnemySceneStart), who strikes back with the fire tome and levels up (99 experience).
constexpr int kSpellSceneStart = 2009;
constexpr int kEndTurnKeys = 2420;
constexpr int kEnemySceneStart = 2470;
constexpr int SceneFrame(int f) { return kSpellSceneStart + f; }
constexpr int EnemyFrame(int f) { return kEnemySceneStart + f; }
constexpr int kRunFrames = EnemyFrame(1400);

std::string Keys() {
    std::string keys = uitest::StartKeys();
    for (auto [at, bits] : {std::pair{0, 0x010}, {16, 0x001}, {32, 0x040}, {48, 0x001}})
        keys += std::to_string(kEndTurnKeys + at) + ":" + std::to_string(bits) + ",";
    keys.pop_back();
    return keys;
}

ProgramRun RunChapter9(const std::string& dir, int frames, int dump) {
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_TEST_CHAPTER=9",
                                    "MV8PC_KEYSCRIPT=" + Keys(), "MV8PC_DUMP_DIR=" + dir};
    if (dump >= 0) env.push_back("MV8PC_DUMP_FRAMES=" + std::to_string(dump));
    return RunTestProgram({"--no-save", MV8PC_TEST_CART}, env);
}

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};
constexpr Shot kShots[] = {
    {SceneFrame(91), 0x8695266B, "the fire tome's background over the scene while the flame rises"},
    {SceneFrame(141), 0x79B96DA5, "after the hit: the soldier's gauge down from 26 to 22, the caster in its raised pose"},
    {SceneFrame(231), 0x34506F0F, "the map again after the scene"},
    {EnemyFrame(266), 0x6F57928B, "the caster's answer: the fire tome's background in the soldier's attack"},
    {EnemyFrame(650), 0x8D7551F5, "the level-up screen: the class, level 2 and the first gains"},
    {EnemyFrame(746), 0x048B8B19, "the level-up screen after the last gain"},
};

TEST(SpellProgram, TheCastersFireTomePlaysInTheSceneUntilTheSpellHasFinishedAndItsCounterLevelsItUp) {
    const std::string dir = MakeTempDir();
    ProgramRun run = RunChapter9(dir, kRunFrames, -1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 9"), std::string::npos) << log;
    // The opening's battle: the soldier (left) takes the fire tome's 4; the scene gives the lock
    // back and the player's turn follows.
    const size_t start = log.find("[banim] the HP shown: left 26 22; right 18\n[banim] the battle scene starts");
    ASSERT_NE(start, std::string::npos) << log;
    const size_t over = log.find("[banim] the battle scene is over: the game lock back at 1\n", start);
    ASSERT_NE(over, std::string::npos) << log;
    const size_t turn = log.find("[bmap] turn 1, player phase", start);
    EXPECT_LT(over, turn) << log;
    // The enemy phase: the soldier's sword (the struck caster waits for the melee hit) and the
    // caster's fire tome back; the scene ends with the level-up and gives the lock back.
    const size_t enemy = log.find("[banim] battle scene: unit 0x81 against 0x01 with item 0x01\n"
                                  "[banim] the HP shown: left 22 17; right 18 13\n",
                                  turn);
    ASSERT_NE(enemy, std::string::npos) << log;
    EXPECT_NE(log.find("[banim] the battle scene is over: the game lock back at 0\n", enemy), std::string::npos) << log;
    EXPECT_NE(log.find("[bmap] turn 2, player phase", enemy), std::string::npos) << log;
    // The spells run as built, on their own stand-ins: no empty effect, no missing picture, no
    // sprite script that runs away, and the scene never waits for ever.
    for (const char* bad : {"[banim] spell animation", "runs without waiting", "[banim] the battle scene has waited",
                            "cannot be loaded", "[stub] NewEkrLevelup", "[stub] StartSpellAnim"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    for (const Shot& s : kShots) {
        ProgramRun shot = RunChapter9(dir, s.frame + 1, s.frame);
        ASSERT_EQ(shot.exitCode, 0) << shot.out;
        int lit = 0;
        const u32 hash = TakeDumpedFrameHash(dir, s.frame, &lit);
        EXPECT_GT(lit, 0) << s.what;
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
    }
    system(("rm -rf " + dir).c_str());
}

}  // namespace

// The spell runs of the test program: a new game started in test chapter 9
// (MV8PC_TEST_CHAPTER=9), whose opening plays scripted battles as the battle scene: the caster's
// fire tome on a soldier, the soldier's sword back, an ally's healing staff on the caster, its
// sleep staff on the soldier, and two tomes whose spell rows start nothing (an index outside the
// table and the empty row). In the enemy phase the soldier attacks the caster, who kills it with
// the tome at 95 experience: the experience window wraps, the level-up screen and the rank-up
// popup follow. The caster's row (tools/testcart/cart_spellrun.h) waits on its struck side for
// the hit, so a scene lasts until its spell has finished. The frames are pinned after a look
// (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes the PPMs).
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/support/program_shots.h"

namespace {

// Chapter 9 begins with no world-map stop of its own, so its opening's first battle scene starts
// kSpellSceneStart frames after power-on (the same start keys as every run); the fire tome's
// effect starts kFireStart frames after power-on (its frame 0). The staves' effects start at
// kHealStart and kSleepStart. Once the player's turn has begun, the cursor goes Right off the
// caster, A opens the map menu, Up reaches End and A ends the turn; in the enemy phase the
// soldier attacks the caster (its scene from kEnemySceneStart), who strikes back with the fire
// tome, kills it and levels up (95 experience).
constexpr int kSpellSceneStart = 2009;
constexpr int kFireStart = kSpellSceneStart + 84;
constexpr int kHealStart = 2694;
constexpr int kSleepStart = 3074;
constexpr int kOpeningOver = 4233;
constexpr int kEndTurnKeys = 4453;
constexpr int kEnemySceneStart = 4649;
constexpr int kExpWindowOpen = 4951;     // the window fully open, the bar about to count from 95
constexpr int kLevelUpNewLevel = 5198;   // the level-up window in place, the new level drawn
constexpr int kLastGain = 5297;          // the fifth and last gain
constexpr int kPopupShown = 5465;
constexpr int SceneFrame(int f) { return kSpellSceneStart + f; }
constexpr int FireFrame(int f) { return kFireStart + f; }
constexpr int EnemyFrame(int f) { return kEnemySceneStart + f; }
constexpr int kRunFrames = EnemyFrame(1400);

TestRun Chapter9() {
    std::string keys = uitest::StartKeys();
    AddKeys(&keys, {{kEndTurnKeys, 0x010}, {kEndTurnKeys + 16, 0x001}, {kEndTurnKeys + 32, 0x040}, {kEndTurnKeys + 48, 0x001}});
    keys.pop_back();
    return {keys, 9};
}

constexpr Shot kShots[] = {
    {FireFrame(6), 0x7545939B, "the cast darkening held, the fire's background under the flame sprite"},
    {FireFrame(20), 0xD00C5BE0, "the fire's background grown, the flame sprite over the caster"},
    {FireFrame(55), 0x64210159, "the hit on its frame 52: the soldier flashing white over the hit background"},
    {FireFrame(85), 0x94A658CF, "the finish: the background gone, the darkening lifting, the soldier's gauge at 5"},
    {kHealStart + 176, 0x61ED7AE2, "the healing staff: the caster's bar rising from 15 (17 of 18)"},
    {kSleepStart + 226, 0xA735F9D5, "the sleep staff's background pulsing over the soldier"},
    {kSleepStart + 394, 0x63CE2BE6, "the sleep staff's blue status pulse on the soldier (blue over its red)"},
    {kOpeningOver + 10, 0x9AE62D8B, "the map again after the empty effects' scenes"},
    {EnemyFrame(130), 0xD96E39D5, "the caster's answer: the fire tome's background in the soldier's attack"},
    {kExpWindowOpen, 0xBD419C04, "the experience window open, the bar at 95"},
    {kExpWindowOpen + 10, 0xF6A51172, "the bar wrapped from 99 to 0"},
    {kLevelUpNewLevel + 3, 0xA722BE50, "the level-up screen: portrait, class, level 2 highlighted"},
    {kLastGain + 24, 0x6A23C340, "the level-up screen after the last gain"},
    {kPopupShown + 10, 0x27B7FD06, "the rank-up popup over the scene, the caster under it"},
    {EnemyFrame(960), 0xA6E7B47B, "the map after the enemy phase's scene"},
};

// The crops: the experience window's bar after the wrap, the level-up window after the last
// gain, the rank-up popup (tests/game/banim/golden; MV8PC_GOLDEN_WRITE=1 writes them again).
constexpr Crop kCrops[] = {
    {kExpWindowOpen + 10, 0, 128, 240, 32, "spell_exp_wrapped.ppm"},
    {kLastGain + 24, 0, 32, 240, 120, "spell_levelup_gains.ppm"},
    {kPopupShown + 10, 24, 40, 192, 48, "spell_rankup_popup.ppm"},
};

TEST(SpellProgram, TheOpeningsTomeStavesAndEmptyRowsPlayAndTheCastersKillLevelsItUpWithItsPopup) {
    const std::string dir = MakeTempDir();
    ProgramRun run = RunFrames(Chapter9(), kRunFrames, dir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 9"), std::string::npos) << log;
    // The opening's six battles in turn, each scene ending with the lock given back: the fire
    // tome (the soldier, left, takes 4), the soldier's sword back (3), the healing staff (the
    // caster, left, rises by 3), the sleep staff, the two tomes of the empty effect; then the
    // player's turn.
    size_t at = 0;
    for (const char* hp : {"left 9 5; right 18", "left 5; right 18 15", "left 15 18; right 20", "left 5 5; right 20",
                           "left 5 4; right 15", "left 4 3; right 15"}) {
        const size_t scene = log.find(std::string("[banim] the HP shown: ") + hp + "\n[banim] the battle scene starts", at);
        ASSERT_NE(scene, std::string::npos) << hp << "\n" << log;
        at = log.find("[banim] the battle scene is over: the game lock back at 1\n", scene);
        ASSERT_NE(at, std::string::npos) << hp << "\n" << log;
    }
    const size_t turn = log.find("[bmap] turn 1, player phase", at);
    ASSERT_NE(turn, std::string::npos) << log;
    // An index outside the table and the empty row each play the empty effect and say so once.
    for (const char* line : {"[banim] spell animation 100 is outside the table: the empty effect plays\n",
                             "[banim] spell animation 17 (StartSpellAnimEckesachsRanged_Null) starts nothing yet"}) {
        const size_t first = log.find(line);
        EXPECT_LT(first, turn) << line << "\n" << log;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line;
    }
    // The enemy phase: the soldier's sword (the struck caster waits for the melee hit) and the
    // caster's fire tome back, which kills it; the scene ends after the level-up and the popup
    // and gives the lock back.
    const size_t enemy = log.find("[banim] battle scene: unit 0x81 against 0x01 with item 0x01\n"
                                  "[banim] the HP shown: left 3 0; right 15 10\n",
                                  turn);
    ASSERT_NE(enemy, std::string::npos) << log;
    EXPECT_NE(log.find("[banim] the battle scene is over: the game lock back at 0\n", enemy), std::string::npos) << log;
    EXPECT_NE(log.find("[bmap] turn 2, player phase", enemy), std::string::npos) << log;
    // The spells run as built, on their own stand-ins: no other empty effect, no missing picture
    // or text, no sprite script that runs away, and the scene never waits for ever.
    size_t empties = 0;
    for (size_t k = log.find("[banim] spell animation"); k != std::string::npos; k = log.find("[banim] spell animation", k + 1))
        empties++;
    EXPECT_EQ(empties, 2u) << log;
    for (const char* bad : {"runs without waiting",
                            "[banim] the battle scene has waited", "cannot be loaded", "does not unpack",
                            "[msg] message", "hit list has no end", "watchdog", "[stub] NewEkrLevelup",
                            "[stub] StartSpellAnim", "[stub] NewEkrPopup", "[stub] DidBattleUnitBreakWeapon"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    ExpectShotsOfRuns(Chapter9(), dir, kShots, kCrops, "tests/game/banim/golden");
    system(("rm -rf " + dir).c_str());
}

}  // namespace

// The battle scene's variants in the test program: a new game started in test chapter 12
// (MV8PC_TEST_CHAPTER=12), whose opening promotes its cadet to a marshal (the off-map promotion:
// the 572-frame change of class, the level-up of the promotion and the new weapon type's popup)
// and sets the marshal against a boss of class 0x66 twice: the boss rises on BG3 and survives,
// then rises again and falls (its face shatters, its body dissolves); last, three armoured units
// make a triangle attack on a raider, a warder's blow plays a skill round, and a unit of class 0x3C
// changes into a dragon for its blow and back after it; last, an undead dragon's body lands on BG3
// and fights an armoured unit. The frames are pinned
// after a look (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes the PPMs; MV8PC_TEST_PICTURES keeps
// the hashed ones).
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/game/banim/scene_peaks.h"
#include "tests/support/program_shots.h"

namespace {

// Chapter 12 begins with no world-map stop of its own (the start keys of every run); the
// frames count from power-on. The change of class starts on kClasschgStart (its frame n is
// kClasschgStart + n); the first boss's body rises until kBossRisen (the last of its 121 rise
// frames); the second boss falls on kBossFalls (the first of the 100 white-out frames before
// the 515 of its shattering), and its dissolve has finished by kDissolveDone.
constexpr int kClasschgStart = 2052;
constexpr int ClasschgFrame(int n) { return kClasschgStart + n; }
constexpr int kLevelUpFirst = 2700, kLevelUpLast = 2900, kNewWeaponPopup = 3040;
constexpr int kBossRisen = 3313;
constexpr int kBossFight = 3400;
constexpr int kBossFalls = 3852;
constexpr int kBossFaceShatters = 4250;
constexpr int kDissolveDone = 4371;
// The triangle attack: the striker below the raider, its partners left of it and above it; the
// partners' sprites close in on the striker from kTriangleStart on.
constexpr int kTriangleStart = 4613;
// The skill round: the warder's blow calls the skill's background on kSkillStart; the units
// stand frozen behind it while it grows and holds.
constexpr int kSkillStart = 4882;
// The transforming dragon (class 0x3C with its stone, on the right): its change into the
// dragon's colours from kDragonChange on (after its dodge pose), the dragon's form from
// kDragonForm, the change back from kDragonChangeBack, its end pose as the scene closes.
constexpr int kDragonChange = 5194, kDragonForm = 5219, kDragonChangeBack = 5355, kDragonEndPose = 5390;
// The undead dragon (class 0x65, on the left): its body lands on BG3 with the quake from
// kZombieLands, stands, takes the armoured unit's blow and strikes back; its exit clears BG3.
constexpr int kZombieLands = 5549;
constexpr int kRunFrames = 6000;

TestRun Chapter12() {
    std::string keys = uitest::StartKeys();
    keys.pop_back();
    return {keys, 12};
}

constexpr Shot kShots[] = {
    {ClasschgFrame(100), 0x08E7EF2C, "the change of class: the old cadet (right) on the flagstone platform under the blue background"},
    {ClasschgFrame(148), 0x43B759C5, "the change of class, frame 148: the first white-out"},
    {ClasschgFrame(330), 0x43B759C5, "the change of class, frame 330: the last white frame before the marshal appears"},
    {ClasschgFrame(420), 0x82681754, "the marshal (left) glowing before the background returns"},
    {kLevelUpFirst, 0xBEAD5291, "the promotion's level-up: Marshal, level 1, the figures before the gains"},
    {kLevelUpLast, 0x420F07C5, "the promotion's level-up after the last gain"},
    {kNewWeaponPopup, 0x3CBC9584, "the popup of the new weapon type"},
    {kBossRisen, 0xBE541B1D, "the boss's body risen on BG3 (the last rise frame), the marshal before it"},
    {kBossFight, 0x1169D0E9, "the fight: the boss's own figure on the left, the marshal struck"},
    {kBossFaceShatters, 0x5FF8F94C, "the fallen boss's cracked face"},
    {kDissolveDone, 0x43B759C5, "the dissolve finished under the white-out"},
    {kTriangleStart + 7, 0x72598B55, "the triangle attack: both partners (black, no colours of their own) closing in on the striker"},
    {kSkillStart + 30, 0xAFB772B8, "the skill round: the golden background growing (its white rim), both units frozen behind it"},
    {kSkillStart + 49, 0xAEDE3F40, "the skill round: the background over the whole field, the units still frozen"},
    {kDragonChange + 6, 0x58DEDB1C, "the unit of class 0x3C changing (row 196's teal), before its blow"},
    {kDragonForm + 21, 0x9A72BD53, "the dragon's form (row 195's orange) facing the raider"},
    {kDragonForm + 81, 0xC1C0E404, "the dragon's blow landed: the raider at 12"},
    {kDragonChangeBack + 10, 0x6A4F2213, "the change back (row 197's teal)"},
    {kDragonEndPose, 0xDDBA5003, "the end pose (row 198's grey) as the scene closes"},
    {kZombieLands + 7, 0x2F488293, "the undead dragon's body landed on BG3 (left), the scene shaken down"},
    {kZombieLands + 51, 0x5B445783, "the body standing behind its own figure, the armoured unit before it"},
    {kZombieLands + 91, 0xC68DF31B, "the armoured unit's blow on the undead dragon (the yellow hit), its gauge at 2"},
};
constexpr Crop kCrops[] = {
    {kLevelUpLast, 8, 48, 224, 96, "variants_promotion_levelup.ppm"},   // the level-up window
    {kBossRisen, 40, 40, 160, 72, "variants_boss_risen.ppm"},           // the boss's body on BG3
    {kDragonForm + 21, 64, 48, 112, 48, "variants_dragon_form.ppm"},    // the raider and the dragon
};

TEST(VariantsProgram, ThePromotionChangesClassLevelsUpAndTheBossRisesFightsAndDissolves) {
    const std::string dir = MakeTempDir();
    ProgramRun run = RunFrames(Chapter12(), kRunFrames, dir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 12"), std::string::npos) << log;
    // The promotion (off the map: no gauge figures), then the two fights against the boss: it
    // survives the first (20 to 15, the marshal 24 to 21), falls in the second; the player's
    // turn follows.
    const size_t promotion = log.find("[banim] the off-map promotion scene is over");
    ASSERT_NE(promotion, std::string::npos) << log;
    const size_t first = log.find("[banim] the HP shown: left 20 15; right 24 21\n", promotion);
    ASSERT_NE(first, std::string::npos) << log;
    const size_t second = log.find("[banim] the HP shown: left 15 0; right 21\n", first);
    ASSERT_NE(second, std::string::npos) << log;
    // The triangle attack: its first blow is sure and critical (the raider 16 to 0).
    const size_t triangle = log.find("[banim] the HP shown: left 16 0; right 20\n", second);
    ASSERT_NE(triangle, std::string::npos) << log;
    // The skill round: the warder's blow of 3 (the raider 16 to 13).
    const size_t skill = log.find("[banim] the HP shown: left 16 13; right 19\n", triangle);
    ASSERT_NE(skill, std::string::npos) << log;
    // The transforming dragon's blow of 4 (the raider 16 to 12).
    const size_t dragon = log.find("[banim] the HP shown: left 16 12; right 20\n", skill);
    ASSERT_NE(dragon, std::string::npos) << log;
    // The undead dragon struck for 2 (4 to 2), its counter for 2 (20 to 18).
    const size_t zombie = log.find("[banim] the HP shown: left 4 2; right 20 18\n", dragon);
    ASSERT_NE(zombie, std::string::npos) << log;
    const size_t turn = log.find("[bmap] turn 1, player phase", zombie);
    EXPECT_NE(turn, std::string::npos) << log;
    // The promotion, the two boss fights, the triangle attack, the skill round and the two
    // dragons.
    ExpectScenePeaksWithinThePools(log, 7);
    for (const char* bad : {"[stub] NewEkr", "[stub] EkrDK", "[stub] NewEfx", "cannot be loaded", "[banim] the battle scene has waited", "no cartridge place for",
                            "watchdog", "[fault]"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    ExpectShotsOfRuns(Chapter12(), dir, kShots, kCrops, "tests/game/banim/golden");
    system(("rm -rf " + dir).c_str());
}

}  // namespace

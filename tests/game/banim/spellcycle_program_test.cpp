// The spell cycle of the test program: a new game started in test chapter 13
// (MV8PC_TEST_CHAPTER=13), whose opening plays one scripted battle as the battle scene for each
// remaining spell member, the caster's tome cycled through their items: the anima, light and dark
// tomes, the monsters' attacks and the legendary spells on the target beside the caster (distance
// type 0), the gaze (the task pool's other worst case), the drain after the target has struck
// the caster, three members again on the target two squares off (distance type 1), the items
// of the rows that start nothing, the ice tome doubled (its 32 flakes twice in one scene) and two
// dodged spells (the struck side dodges once the spell's blow comes). The battle scene logs each spell's hit and finish frames
// (counted from its start), the frame its last sub-effect ended and its peak of tasks and
// sprites. Each member's hit frame is pinned after a look (MV8PC_DUMP_FRAMES with
// MV8PC_DUMP_DIR writes the PPMs; MV8PC_TEST_PICTURES keeps the hashed ones), and a crop of it
// around the struck unit is kept in tests/game/banim/golden (MV8PC_GOLDEN_WRITE writes them).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/support/program_shots.h"

namespace {

// One battle of the cycle, in the order the opening plays them: the spell row, the distance
// type, the hit and finish frames the member's table tests list (from its start), the program
// frame of the hit (its picture is the frame the hit lands in) and that picture's hash.
struct Battle {
    int row, distance, hit, finish;
    int programHit;
    u32 hash;
    const char* what;
};
constexpr Battle kCycle[] = {
    {28, 0, 66, 72, 2159, 0xAC68784B, "the wind tome: its sprite by the soldier"},
    {26, 0, 94, 200, 2467, 0x6AD58DC5, "the thunder tome: the hit falls in its blackout"},
    {27, 0, 88, 161, 2843, 0x01D70C1C, "the ice tome: its background and the falling flakes"},
    {53, 0, 146, 167, 3244, 0x14B45D28, "the holy wind: its dark background"},
    {55, 0, 144, 245, 3602, 0x39D5ABD0, "the light tome: the hit between its backgrounds"},
    {36, 0, 226, 270, 4116, 0x2E24AC52, "the eclipse: its purple background"},
    {37, 0, 238, 300, 4580, 0xCC25B063, "the wolf: its dark background"},
    {29, 0, 131, 164, 4955, 0x90F3D9B4, "the dark rain: darkened"},
    {63, 0, 263, 358, 5433, 0x724FA420, "the light fall: its background shaken"},
    {31, 0, 26, 48, 5796, 0xF6BA8878, "the bolt: its background over the scene"},
    {32, 0, 94, 113, 6104, 0xAAA24483, "the purge: its background and the falling rays"},
    {34, 0, 75, 100, 6394, 0x43B759C5, "the divine ray: its white flash"},
    {52, 0, 135, 190, 6754, 0xC5E359A0, "the moon: the ripple at the edge, its circling sprites"},
    {65, 0, 302, 353, 7293, 0xF504B194, "the sigil: its background and the rocks"},
    {70, 0, 302, 384, 7828, 0x0DB1F6D5, "the long dark cast: its dark background"},
    {68, 0, 235, 299, 8327, 0xD6C9AAC8, "the shadow shot: its dark background"},
    {62, 0, 72, 236, 8664, 0xFA7E18B5, "the stone: its dark background"},
    {71, 0, 15, 130, 9025, 0x55853DFB, "the foul breath: its background, its sprite by the soldier"},
    {66, 0, 291, 311, 9613, 0x6529A693, "the gaze: darkened"},
    {0, 0, 1, 10, 9828, 0xD7983A53, "the target's sword on the caster (no spell: the empty effect of row 0)"},
    {30, 0, 65, 130, 10095, 0x4BCCF33A, "the drain: its background, the caster at 12"},
    {55, 1, 160, 261, 10565, 0x70432F37, "the light tome at distance type 1"},
    {36, 1, 242, 286, 11095, 0xDEFFAFFC, "the eclipse at distance type 1"},
    {63, 1, 279, 374, 11600, 0x83EFC54F, "the light fall at distance type 1"},
    {24, 0, 1, 10, 11938, 0x3AED53CE, "a row that starts nothing (item 0xBE)"},
    {33, 0, 1, 10, 12141, 0x91BC6A36, "a row that starts nothing (item 0xBF)"},
    {35, 0, 1, 10, 12344, 0xCC62C9FA, "a row that starts nothing (item 0xC9)"},
    {54, 0, 1, 10, 12547, 0x7C87E79E, "a row that starts nothing (item 0xCA)"},
    {56, 0, 1, 10, 12750, 0xD8978DA6, "a row that starts nothing (item 0xCB)"},
    {57, 0, 1, 10, 12953, 0x6DC8000A, "a row that starts nothing (item 0x97)"},
    {27, 0, 88, 161, 13243, 0x6C536651, "the ice tome doubled: its first cast, the flakes falling"},
    {27, 0, 88, 161, 13422, 0x64B92802, "the ice tome doubled: the soldier's round (the caster's row casts the scene's spell), the caster at 14"},
    {27, 0, 88, 161, 13601, 0x1F5222D0, "the ice tome doubled: its second cast on the soldier, at 27 before it"},
    {53, 0, 110, 111, 13966, 0x15AE93CD, "the holy wind dodged: it ends without its second half"},
    {65, 0, 302, 308, 14493, 0x87586F63, "the sigil dodged: it ends without its closing background"},
};
constexpr size_t kFirstRepeat = 30;   // the doubled ice tome and the dodges: no crops of their own
constexpr int kScenes = (int)std::size(kCycle) - 2;   // the doubled ice tome's three rounds play in one scene
constexpr int kRunFrames = 15000;   // the last battle is over, the player's turn has begun

TestRun Chapter13() { return {uitest::StartKeys(), 13}; }

// What the scene logs when a spell is all over.
struct Logged {
    int row = -1, hit = 0, programHit = 0, finish = 0, over = 0, subEffects = -1, mark = -1, tasks = 0, taskMax = 0,
        sprites = 0, spriteMax = 0;
};
std::vector<Logged> SpellsLogged(const std::string& log) {
    std::vector<Logged> out;
    const std::string key = "[banim] spell row ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        Logged l;
        if (sscanf(log.c_str() + at,
                   "[banim] spell row %d: the hit on frame %d (program frame %d), the finish on frame %d, all "
                   "over on frame %d (sub-effects %d, spell mark %d; at most %d of %d tasks and %d of %d sprites)",
                   &l.row, &l.hit, &l.programHit, &l.finish, &l.over, &l.subEffects, &l.mark, &l.tasks, &l.taskMax,
                   &l.sprites, &l.spriteMax) == 11)
            out.push_back(l);
    }
    return out;
}

TEST(SpellCycleProgram, EveryMemberHitsAndFinishesOnItsFramesAndLeavesTheSceneClean) {
    const std::string dir = MakeTempDir();
    ProgramRun run = RunFrames(Chapter13(), kRunFrames, dir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    ASSERT_NE(log.find("[gamectrl] a new game starts in chapter 13"), std::string::npos) << log;
    const std::vector<Logged> spells = SpellsLogged(log);
    ASSERT_EQ(spells.size(), std::size(kCycle)) << log;
    for (size_t i = 0; i < spells.size(); i++) {
        const Battle& b = kCycle[i];
        const Logged& l = spells[i];
        SCOPED_TRACE(testing::Message() << b.what << " (row " << b.row << ", distance type " << b.distance << ")");
        EXPECT_EQ(l.row, b.row);
        EXPECT_EQ(l.hit, b.hit);
        EXPECT_EQ(l.finish, b.finish);
        EXPECT_EQ(l.programHit, b.programHit);
        EXPECT_GE(l.over, l.finish);
        EXPECT_EQ(l.subEffects, 0);
        EXPECT_EQ(l.mark, 0);
        EXPECT_LE(l.tasks, l.taskMax);
        EXPECT_LE(l.sprites, l.spriteMax);
    }
    // The pool's worst cases inside a full scene (the daemon, the gauge, the info window, both
    // status tasks, the weapon icons, the colour cycle, the map's tasks): the ice tome's 32 flakes
    // and the gaze.
    for (size_t i = 0; i < spells.size(); i++)
        if (spells[i].row == 27 || spells[i].row == 66) {
            printf("[ pool     ] spell row %d: at most %d of %d tasks, %d of %d sprites\n", spells[i].row,
                   spells[i].tasks, spells[i].taskMax, spells[i].sprites, spells[i].spriteMax);
            EXPECT_LE(spells[i].tasks, 64);
            EXPECT_LE(spells[i].sprites, 50);
        }
    // The drain: the target's gauge falls by 3, then the caster's rises by 3 from 12.
    EXPECT_NE(log.find("[banim] the HP shown: left 37 34; right 12 15\n"), std::string::npos) << log;
    // The rows that start nothing play the empty effect, each said once.
    for (int row : {24, 33, 35, 54, 56, 57})
        EXPECT_EQ(CountLines(log, "[banim] spell animation " + std::to_string(row) + " (StartSpellAnim"), 1) << row;
    // Every battle gives the lock back; nothing waits for ever, runs away or is missing.
    EXPECT_EQ(CountLines(log, "[banim] the battle scene is over: the game lock back at 1\n"), kScenes);
    // The doubled ice tome: two hits on the target, the sword's one on the caster between.
    EXPECT_NE(log.find("[banim] the HP shown: left 28 27 26; right 15 14\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[bmap] turn 1, player phase"), std::string::npos);
    for (const char* bad : {"before it was over", "the scene ended on its frame", "[stub] StartSpellAnim",
                            "[stub] StartSubSpell", "watchdog", "[banim] the battle scene has waited",
                            "runs without waiting", "cannot be loaded", "no cartridge place", "[proc] no free proc"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    system(("rm -rf " + dir).c_str());
}

// The hit frames' pictures, a part of the cycle a test (each picture a run from power-on): the
// hash of the whole frame, and a crop of the struck unit and the spell around it (the target's
// side, 80 x 48 from (72, 48)) compared with its kept copy. The thunder tome's hit falls in its
// blackout (the whole screen dark): it is hashed, its crop not kept; of the rows that start nothing
// the first one's crop is kept, and none of the repeated members'.
void CheckHitPictures(size_t first, size_t last) {
    const std::string dir = MakeTempDir();
    for (size_t i = first; i < last && i < std::size(kCycle); i++) {
        const Battle& b = kCycle[i];
        SCOPED_TRACE(testing::Message() << b.what << " (row " << b.row << ", distance type " << b.distance << ")");
        std::vector<unsigned char> ppm;
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(Chapter13(), dir, {b.programHit, b.hash, b.what, b.row == 26}, nullptr, &ppm));
        const bool keep = b.row != 26 && b.row != 0 && (b.hit > 1 || b.row == 24) && i < kFirstRepeat;
        if (keep)
            ExpectCropKept(ppm, 72, 48, 80, 48, "tests/game/banim/golden/spellcycle_row" + std::to_string(b.row) + "_type" +
                                                     std::to_string(b.distance) + ".ppm");
    }
    system(("rm -rf " + dir).c_str());
}

TEST(SpellCycleProgram, TheHitFramesOfTheAnimaAndLightAndDarkTomes) { CheckHitPictures(0, 10); }
TEST(SpellCycleProgram, TheHitFramesOfTheLongerSpells) { CheckHitPictures(10, 15); }
TEST(SpellCycleProgram, TheHitFramesOfTheMonsterSpells) { CheckHitPictures(15, 20); }
TEST(SpellCycleProgram, TheHitFramesOfTheDrainAndTheFarTarget) { CheckHitPictures(20, 24); }
TEST(SpellCycleProgram, TheHitFramesOfTheEmptyRows) { CheckHitPictures(24, 30); }
TEST(SpellCycleProgram, TheHitFramesOfTheDoubledIceTomeAndTheDodges) { CheckHitPictures(30, 35); }

}  // namespace

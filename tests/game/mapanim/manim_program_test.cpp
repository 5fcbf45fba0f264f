// The test program on the test cartridge: the opening's second scripted battle (the first
// plays as the battle scene) plays on the chapter map. Checkpoints of its frames (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out to
// look at before pinning again; MV8PC_GOLDEN_WRITE=1 writes the box's picture anew).
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

struct Checkpoint {
    int frame;
    u32 hash;
    const char* what;
};
// The battle starts at frame uitest::kOpeningMapBattle (the lord against the first soldier
// again, both with the HP the scene's battle left).
constexpr Checkpoint kCheckpoints[] = {
    {5, 0xFB732C32, "both map sprites stand facing each other, no box yet"},
    {12, 0x100F2F35, "the box rolling out: window 0 opening around its rows"},
    {19, 0x9AEAF4F2, "the box whole after its roll-out: names, HP numbers and bars"},
    {31, 0x7A18EBC6, "the lord stepped in, the soldier's HP counting down with the hit flash"},
    {93, 0x0D7FC0AC, "the counter counted: the lord's HP down on the box"},
};
// The box (actor 1's part at x 4, actor 0's at x 14, rows 9 to 13) in the battle's frame 31.
constexpr int kBoxFrame = 31, kBoxX = 32, kBoxY = 72, kBoxW = 176, kBoxH = 40;
constexpr int BattleFrame(int f) { return uitest::ChapterFrame(uitest::kOpeningMapBattle + f); }

TEST(ManimProgram, TheOpeningsScriptedBattlePlaysOnTheMap) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(BattleFrame(133)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::OpeningKeys(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(BattleFrame(0)) + "-" +
                                         std::to_string(BattleFrame(93)),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[manim] map battle: unit 0x01 against 0x81"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[manim] Img_"), std::string::npos) << "every graphic is on the test cartridge";
    for (const Checkpoint& c : kCheckpoints) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", BattleFrame(c.frame));
        int lit = 0;
        const u32 hash = FrameDumpHash(dir + name, &lit);
        ASSERT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", BattleFrame(kBoxFrame));
    const std::vector<unsigned char> box = CropFrameDump(ReadBytes(dir + name), kBoxX, kBoxY, kBoxW, kBoxH);
    ASSERT_FALSE(box.empty());
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/mapanim/golden/battle_box.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, box);
    EXPECT_EQ(box, ReadBytes(ref));
}

// The enemy phase after the player ends the first turn at once: the Guard beside the lord
// attacks it (the Guard does not move), the lord strikes back twice; the lord at 95 experience
// fills its bar past 100 and levels up. The battle starts at frame 828.
constexpr Checkpoint kEnemyCheckpoints[] = {
    {836, 0x45FBFEC0, "the Guard (a soldier) and the lord stand facing each other, no box yet"},
    {844, 0x8B5A2A11, "the box rolling out"},
    {852, 0xB2B0DC83, "the box whole: the lord's and the Guard's names, HP numbers and bars"},
    {862, 0x1F40B561, "the Guard stepped in: the lord's HP counting down with the hit flash"},
    {1016, 0x8D3EE665, "the lord's experience bar filling from 95"},
    {1036, 0x90F40E94, "the bar past 100: 5 and the level-up next"},
    {1203, 0x40F95CDF, "the level-up window scrolled in: class, level 1 and the figures"},
    {1273, 0x30D5D422, "the level-up window: level 2 and the labels of the figures that grew"},
};
// The level-up window in frame 1273.
constexpr int kLevelUpFrame = 1273, kLevelUpX = 0, kLevelUpY = 40, kLevelUpW = 240, kLevelUpH = 120;

TEST(ManimProgram, TheEnemyPhasesFirstAttackFillsTheLordsExperienceAndLevelsItUp) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(1283)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::EndTurnKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(uitest::ChapterFrame(826)) + "-" +
                                         std::to_string(uitest::ChapterFrame(1273)),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t enemy = run.out.find("[bmap] turn 1, enemy phase");
    ASSERT_NE(enemy, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[manim] map battle: unit 0x84 against 0x01", enemy), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("has no command"), std::string::npos) << "every computer unit has its scripts";
    EXPECT_EQ(run.out.find("[manim] Img_"), std::string::npos) << "every graphic is on the test cartridge";
    for (const Checkpoint& c : kEnemyCheckpoints) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(c.frame));
        int lit = 0;
        const u32 hash = FrameDumpHash(dir + name, &lit);
        ASSERT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(kLevelUpFrame));
    const std::vector<unsigned char> window =
        CropFrameDump(ReadBytes(dir + name), kLevelUpX, kLevelUpY, kLevelUpW, kLevelUpH);
    ASSERT_FALSE(window.empty());
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/mapanim/golden/levelup_window.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, window);
    EXPECT_EQ(window, ReadBytes(ref));
    system(("rm -rf " + dir).c_str());
}

// The lord uses its Vulnerary in the first turn (A, A on its square, Down to Item, A, Down
// twice to the Vulnerary, A, A on Use): the heal glow on the lord and its HP counting up from
// 15 to 18.
inline std::string HealKeyScript() {
    return uitest::TurnKeys({{0, 0x001}, {16, 0x001}, {48, 0x080}, {64, 0x001}, {96, 0x080}, {112, 0x080},
                             {128, 0x001}, {160, 0x001}});
}
constexpr Checkpoint kHealCheckpoints[] = {
    {822, 0xB6074E07, "the heal glow rising on the lord, its HP 15 on the box"},
    {842, 0x96E8C0B9, "the heal glow whole"},
    {852, 0xA8E840BD, "the lord's HP counting up under the glow"},
    {872, 0x01E5971C, "the glow fading, the HP at 18"},
};

// Turn 2 of the player phase (after the enemy's battle scene, whose defeated unit fades out): the
// phantom is loaded hidden below the lord, the summon graphic
// plays from frame 2135 and the phantom shows at its step 12 (frame 2183).
constexpr Checkpoint kSummonCheckpoints[] = {
    {2160, 0x489D9FC6, "the summon graphic, the phantom not shown yet"},
    {2186, 0x3C904F9A, "the graphic's step 12: the phantom shows under it"},
    {2210, 0xC796A24A, "the graphic ended: the phantom stands on the map"},
};

// Runs the program with the keys to the last checkpoint and checks each one's frame.
template <size_t N>
std::string RunToCheckpoints(const std::string& keys, const Checkpoint (&checkpoints)[N]) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(checkpoints[N - 1].frame + 2)),
                                     "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(uitest::ChapterFrame(checkpoints[0].frame)) + "-" +
                                         std::to_string(uitest::ChapterFrame(checkpoints[N - 1].frame)),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const Checkpoint& c : checkpoints) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(c.frame));
        int lit = 0;
        const u32 hash = FrameDumpHash(dir + name, &lit);
        EXPECT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
    system(("rm -rf " + dir).c_str());
    return run.out;
}

TEST(ManimProgram, TheLordsVulneraryShowsTheHealGlowAndCountsItsHpUp) {
    const std::string log = RunToCheckpoints(HealKeyScript(), kHealCheckpoints);
    EXPECT_NE(log.find("[manim] map battle: unit 0x01 alone with item 0x6C"), std::string::npos) << log;
    EXPECT_EQ(log.find("[manim] Img_"), std::string::npos) << "every graphic is on the test cartridge";
}

TEST(ManimProgram, AnEventBringsAUnitWithTheSummonGraphic) {
    const std::string log = RunToCheckpoints(uitest::EndTurnKeyScript(), kSummonCheckpoints);
    EXPECT_NE(log.find("[event] turn 2: the trigger of flag 30 fires"), std::string::npos) << log;
    EXPECT_EQ(log.find("[manim] Img_"), std::string::npos) << "every graphic is on the test cartridge";
}

}  // namespace

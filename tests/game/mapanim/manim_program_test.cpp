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
    {5, 0x32220698, "both map sprites stand facing each other, no box yet"},
    {12, 0x4C385551, "the box rolling out: window 0 opening around its rows"},
    {19, 0x160CC8E6, "the box whole after its roll-out: names, HP numbers and bars"},
    {31, 0x0AE53853, "the lord stepped in, the soldier's HP counting down with the hit flash"},
    {93, 0xD5B27E30, "the counter counted: the lord's HP down on the box"},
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

}  // namespace

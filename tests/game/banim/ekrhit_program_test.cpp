// The test program on the test cartridge: the Blade's close fight of the player's turn as the
// battle scene. Its brave sword's first strike misses (the soldier dodges, MISS), the second
// takes the soldier from 9 to 0: the soldier turns white, the
// screen flashes white, the platforms, units and gauges shake, the gauge runs down to 0 (its
// colours cycling), then the soldier blinks six times and fades out. Checkpoints of its frames (MV8PC_TEST_PICTURES keeps the hashed frames
// to look at before pinning again).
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

// Chapter frames of the player's turn (uitest::PlayerTurnKeyScript).
struct Checkpoint {
    int frame;
    u32 hash;
    const char* what;
};
constexpr int kHit = 944;   // the blow lands (after the first strike's miss)
constexpr Checkpoint kCheckpoints[] = {
    {kHit, 0x5103B880, "the blow: the soldier white, the gauge at 9 starting down"},
    {kHit + 1, 0x43B759C5, "the normal hit's white flash (4 frames)"},
    {kHit + 5, 0xB3142D72, "the quake's fifth step: platforms, units and gauges moved by (-3, -3), the hit's burst over the soldier"},
    {kHit + 31, 0x54A82253, "the bar's last frame: the gauge at 0"},
    {kHit + 36, 0x075F1FA7, "the blink: the soldier hidden"},
    {kHit + 94, 0xA05C4514, "the fade half-way: the soldier seen through"},
    {kHit + 116, 0xC20092E3, "the fade over: the soldier gone"},
};
struct Crop {
    int frame, x, y, w, h;
    const char* file;
};
constexpr Crop kCrops[] = {
    {kHit + 94, 72, 48, 48, 48, "ekr_dead_fade.ppm"},   // the soldier half faded
    {kHit + 31, 0, 120, 120, 40, "ekr_bar_empty.ppm"},  // the soldier's gauge at 0
};

std::string Dump(const std::string& dir, int frame) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(frame));
    return dir + name;
}

TEST(EkrHitProgram, TheBladesBlowShakesRunsTheGaugeDownAndTheSoldierBlinksAndFades) {
    const std::string dir = MakeTempDir();
    const int first = uitest::ChapterFrame(kHit);
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(first + 120), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::PlayerTurnKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(first) + "-" + std::to_string(first + 116),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    ASSERT_NE(log.find("[banim] the HP shown: left 9 0; right 17"), std::string::npos) << log;
    for (const char* built : {"NewEfxHitQuake", "NewEfxDead", "NewEfxDeadEvent", "NewEfxDamageMojiEffect",
                              "NewEfxFarAttackWithDistance", "NewEfxNormalEffect", "NewEfxPierceCritical",
                              "NewEfxFlashBgWhite", "NewEfxHpBarColorChange", "NewEfxWeaponIcon"})
        EXPECT_EQ(log.find(std::string("[stub] ") + built + " "), std::string::npos) << built;
    EXPECT_EQ(log.find("[banim] the battle scene has waited"), std::string::npos) << log;
    for (const Checkpoint& c : kCheckpoints) {
        int lit = 0;
        const u32 hash = FrameDumpHash(Dump(dir, c.frame), &lit);
        ASSERT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
    for (const Crop& c : kCrops) {
        const std::vector<unsigned char> crop = CropFrameDump(ReadBytes(Dump(dir, c.frame)), c.x, c.y, c.w, c.h);
        const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/banim/golden/" + c.file;
        if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, crop);
        EXPECT_EQ(crop, ReadBytes(ref)) << c.file;
    }
    system(("rm -rf " + dir).c_str());
}

}  // namespace

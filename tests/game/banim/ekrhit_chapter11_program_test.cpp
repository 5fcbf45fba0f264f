// The battle hit runs of the test program: a new game started in test chapter 11
// (MV8PC_TEST_CHAPTER=11), whose opening plays five scripted battles as the battle scene. The
// lord strikes the soldier for 5 (its gauge runs down one point every 2 frames while the scene
// shakes and the soldier and the gauge flash) and takes its counter for 3; the lord misses
// (EventScr_T00_BattleMiss: the dodge and the MISS text); the lord fells the soldier
// (EventScr_T00_BattleKill: its last words, the blink and the fade, and the soldier gone from the
// map); the archer shoots the other soldier from two squares (the arrow and the camera's slide);
// the lord's poisoning blow leaves that soldier pulsing purple as it strikes back. The frames
// are pinned after a look (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes the PPMs).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/game/banim/scene_peaks.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Chapter 11 begins with no world-map stop of its own, so its opening's first battle scene
// starts kHitSceneStart frames after power-on (the same start keys as every run). A at
// kQuoteKey moves the defeat quote on.
constexpr int kHitSceneStart = 2009;
constexpr int SceneFrame(int f) { return kHitSceneStart + f; }
constexpr int kQuoteKey = SceneFrame(671);
constexpr int kRunFrames = SceneFrame(1400);

std::string Keys() { return uitest::StartKeys() + std::to_string(kQuoteKey) + ":1"; }

ProgramRun RunChapter11(const std::string& dir, int frames, const std::string& dump) {
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_TEST_CHAPTER=11",
                                    "MV8PC_KEYSCRIPT=" + Keys(), "MV8PC_DUMP_DIR=" + dir};
    if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
    return RunTestProgram({"--no-save", MV8PC_TEST_CART}, env);
}

std::string Dump(const std::string& dir, int frame) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    return dir + name;
}

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};
// Each group is dumped by one run.
const std::vector<std::vector<Shot>> kShots = {
    {
        {SceneFrame(86), 0x4FDC2360, "the lord's blow lands: the soldier white, its gauge at 16"},
        {SceneFrame(91), 0xA6C86617, "the lord's blow: the scene shaken, the soldier white in the hit's light, its gauge flashing at 14"},
        {SceneFrame(96), 0x8A2162B6, "the bar's last frame: the soldier's gauge at 11, 2 frames a point from 16"},
        {SceneFrame(142), 0x9881634E, "the counter: the lord shaken and white, its gauge flashing at 16"},
        {SceneFrame(143), 0xE539F1B3, "the counter's bar at its end: the lord's gauge at 15"},
    },
    {
        {SceneFrame(343), 0xF0098D3D, "the miss: the soldier in its dodge"},
        {SceneFrame(361), 0xB5AA8E9D, "the miss: MISS over the soldier, its gauge kept at 11"},
    },
    {
        {SceneFrame(641), 0x7A72A009, "the finishing blow: the soldier's last words"},
        {SceneFrame(691), 0x2AF399DA, "the blink: the soldier hidden, its gauge at 0"},
        {SceneFrame(747), 0x50C029B5, "the fade half-way: the soldier seen through"},
        {SceneFrame(811), 0x01D45B27, "after the fade: the map with the lord, the other soldier and the archer, the fallen soldier gone"},
    },
    {
        {SceneFrame(910), 0xF7144E64, "the bow: the arrow flying to the soldier"},
        {SceneFrame(917), 0x07DBEC2F, "the camera half-way in its slide to the soldier, the scene shaken"},
    },
    {
        {SceneFrame(1169), 0x479C9D1F, "the poisoned soldier pulsing purple as it strikes back"},
    },
};
struct Crop {
    int frame, x, y, w, h;
    const char* file;
};
constexpr Crop kCrops[] = {
    {SceneFrame(96), 0, 120, 120, 40, "ekr_hit_bar_end.ppm"},       // the soldier's gauge at 11
    {SceneFrame(361), 40, 32, 80, 64, "ekr_hit_miss.ppm"},          // MISS over the soldier
    {SceneFrame(811), 0, 16, 96, 64, "ekr_hit_map_after.ppm"},      // the map without the fallen soldier
    {SceneFrame(910), 0, 32, 240, 80, "ekr_hit_arrow.ppm"},         // the arrow between the two
    {SceneFrame(1169), 40, 40, 80, 56, "ekr_hit_poisoned.ppm"},     // the purple soldier
};

TEST(EkrHitChapter11Program, TheLordsBlowsTheMissTheKillTheArrowAndThePoisonPlayInTheScene) {
    const std::string dir = MakeTempDir();
    ProgramRun run = RunChapter11(dir, kRunFrames, "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 11"), std::string::npos) << log;
    // The five battles in turn, each shown as the scene and giving the lock back.
    size_t at = 0;
    for (const char* hp : {"left 16 11; right 18 15", "left 11; right 15", "left 11 0; right 15", "left 16 12; right 16",
                           "left 12 9; right 15 13"}) {
        at = log.find(std::string("[banim] the HP shown: ") + hp + "\n[banim] the battle scene starts", at);
        ASSERT_NE(at, std::string::npos) << hp << "\n" << log;
        at = log.find("[banim] the battle scene is over: the game lock back at 1\n", at);
        ASSERT_NE(at, std::string::npos) << hp << "\n" << log;
    }
    EXPECT_NE(log.find("[bmap] turn 1, player phase", at), std::string::npos) << log;
    ExpectScenePeaksWithinThePools(log, 5);
    // The hit effects run as built: no stand-in of theirs, no missing picture, no scene that
    // waits for ever, no watchdog.
    for (const char* built :
         {"NewEfxHitQuake", "NewEfxQuake", "NewEfxDead", "NewEfxDeadEvent", "NewEfxDamageMojiEffect", "NewEfxAvoid",
          "NewEfxFarAttackWithDistance", "NewEfxNormalEffect", "NewEfxPierceCritical", "NewEfxFlashBgWhite",
          "NewEfxHpBar", "NewEfxHpBarColorChange", "NewEfxWeaponIcon", "NewEfxStatusUnit", "EfxPalWhiteInOut",
          "StartBattleAnimHitEffectsDefault", "EfxSpdQuakeNop", "CheckEkrHitDone", "StartSpellAnimation"})
        EXPECT_EQ(log.find(std::string("[stub] ") + built + " "), std::string::npos) << built;
    for (const char* bad : {"[banim] spell animation", "runs without waiting", "[banim] the battle scene has waited",
                            "cannot be loaded", "is not a picture", "watchdog"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    for (const std::vector<Shot>& group : kShots) {
        const int first = group.front().frame, last = group.back().frame;
        ProgramRun shot = RunChapter11(dir, last + 1, std::to_string(first) + "-" + std::to_string(last));
        ASSERT_EQ(shot.exitCode, 0) << shot.out;
        for (const Shot& s : group) {
            int lit = 0;
            const u32 hash = FrameDumpHash(Dump(dir, s.frame), &lit);
            EXPECT_GT(lit, 0) << s.what;
            EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
        }
        for (const Crop& c : kCrops) {
            if (c.frame < first || c.frame > last) continue;
            const std::vector<unsigned char> crop = CropFrameDump(ReadBytes(Dump(dir, c.frame)), c.x, c.y, c.w, c.h);
            const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/banim/golden/" + c.file;
            if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, crop);
            EXPECT_EQ(crop, ReadBytes(ref)) << c.file;
        }
        system(("rm -f " + dir + "/frame*.ppm").c_str());
    }
    system(("rm -rf " + dir).c_str());
}

}  // namespace

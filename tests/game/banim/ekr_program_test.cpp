// The test program on the test cartridge: the opening's scripted battle (the lord strikes for
// 5, the soldier for 3) plays as the battle scene, then the map takes over again. Checkpoints
// of its frames (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out to look at before
// pinning again).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "port/sound_types.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Frames counted from the scene battle's first frame.
struct Checkpoint {
    int frame;
    u32 hash;
    const char* what;
};
constexpr Checkpoint kCheckpoints[] = {
    {16, 0x548B1155, "the window closed on the two units, their platforms on the way (the opening's frame 16)"},
    {28, 0x2D0B7F44, "the zoom's last frame: the lord at its battle place, names and gauges in"},
    {29, 0xF1CEDE40, "the scene's first state: the lord where the zoom left it, only its platform in view"},
    {33, 0x0B78B1E2, "names, weapons, the gauges' figures, the starting HP 19 and 18 with their bars"},
    {227, 0xD498A66B, "the first map frame after the ending: the map's units back"},
};
// Pictures of the scene kept beside the test (MV8PC_GOLDEN_WRITE=1 writes them anew after a
// look): frame, crop, file.
struct Crop {
    int frame, x, y, w, h;
    const char* file;
};
constexpr Crop kCrops[] = {
    {16, 0, 40, 240, 80, "ekr_platforms_travel.ppm"},      // the two platforms leaving the units' tiles
    {28, 140, 40, 64, 72, "ekr_zoom_end.ppm"},             // the lord at the zoom's end
    {29, 140, 40, 64, 72, "ekr_first_state.ppm"},          // the lord standing in the scene's first state
    {33, 0, 0, 240, 32, "ekr_names.ppm"},                  // names and weapons
    {33, 0, 120, 240, 40, "ekr_gauges.ppm"},               // the gauges: figures, HP 19 and 18, bars
    {227, 96, 32, 96, 64, "ekr_map_after.ppm"},            // the map's units back
};

// The lord (the right side, shown first at long range) stands at x 172 with its feet at y 88:
// its body's blue pixels there, their left column and top row.
struct Figure {
    int pixels = 0, left = 240, top = 160;
};
Figure BlueFigure(const std::vector<unsigned char>& ppm) {
    Figure f;
    const size_t at = FrameDumpPixels(ppm);
    if (!at) return f;
    for (int y = 48; y < 96; y++)
        for (int x = 148; x < 196; x++) {
            const unsigned char* p = &ppm[at + 3 * (size_t)(y * 240 + x)];
            if (p[2] < 200 || p[0] > 100) continue;
            f.pixels++;
            f.left = std::min(f.left, x);
            f.top = std::min(f.top, y);
        }
    return f;
}

std::string Dump(const std::string& dir, int sceneFrame) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(uitest::kOpeningSceneBattle + sceneFrame));
    return dir + name;
}

TEST(EkrProgram, TheOpeningsScriptedBattlePlaysAsTheScene) {
    std::string dir = MakeTempDir();
    const int first = uitest::ChapterFrame(uitest::kOpeningSceneBattle);
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(uitest::kFirstTurnKeys)),
                                     "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + uitest::OpeningKeys(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(first) + "-" + std::to_string(uitest::ChapterFrame(uitest::kOpeningSceneBattle + 230)),
                                     "MV8PC_DUMP_DIR=" + dir, "MV8PC_AUDIO_LOG=1"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    // The routines the scene is made of run as built ones, and no state waited for ever.
    for (const char* built : {"BeginAnimsOnBattleAnimations", "PrepareBattleGraphicsForMapBattle", "SetBanimLinkArenaFlag",
                              "IsBattleDeamonActive", "EfxPlaySEwithCmdCtrl"})
        EXPECT_EQ(log.find(std::string("[stub] ") + built + " "), std::string::npos) << built;
    EXPECT_EQ(log.find("[banim] the battle scene has waited"), std::string::npos) << log;
    EXPECT_EQ(log.find("[banim] the platform travel's scripts are not in the asset table"), std::string::npos) << log;
    // The soldier (left) falls from 19 to 14 under the lord's strike for 5; the lord (right)
    // from 18 to 15 under the soldier's for 3.
    const size_t start = log.find("[banim] the HP shown: left 19 14; right 18 15\n[banim] the battle scene starts: the game lock raised to 2");
    ASSERT_NE(start, std::string::npos) << log;
    // Song 25 on the first player (the song table's row for 25 names its header), then the
    // map's song (the scene's song 10) again.
    const std::vector<unsigned char> cart = ReadBytes(MV8PC_TEST_CART);
    ASSERT_GT(cart.size(), kSongTableAddr - 0x08000000 + 25 * 8 + 4);
    u32 header = 0;
    for (int i = 0; i < 4; i++) header |= (u32)cart[kSongTableAddr - 0x08000000 + 25 * 8 + i] << (8 * i);
    char started[64];
    snprintf(started, sizeof started, "player 0 starts song 0x%03X (header %p)", 0xFFFFFFFFu, (const void*)(uintptr_t)header);
    const size_t song = log.find("[banim] battle song 25\n", start);
    const size_t played = log.find(started, start);
    const size_t mapSong = log.find("[banim] the map's song 10 again\n", start);
    EXPECT_NE(song, std::string::npos) << log;
    EXPECT_NE(played, std::string::npos) << started << "\n" << log;
    EXPECT_LT(song, played);
    EXPECT_LT(played, mapSong);
    // The scene gives back the lock it took, and the opening's script goes on: the battle again
    // on the map, flag 24 and its end, then the player's first turn.
    const size_t over = log.find("[banim] the battle scene is over: the game lock back at 1\n", start);
    EXPECT_LT(mapSong, over);
    EXPECT_NE(over, std::string::npos) << log;
    const size_t onMap = log.find("[manim] map battle", start);
    EXPECT_LT(over, onMap) << "the scene's battle did not play on the map; the second one does";
    EXPECT_NE(onMap, std::string::npos) << log;
    EXPECT_LT(onMap, log.find("[bmap] turn 1, player phase")) << log;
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
    // The zoom ends where the scene's first frame draws the unit (its blue body): the zoom's
    // affine copy of the mirrored frame stands one pixel to the right of the mirrored sprite,
    // as the hardware mirrors an affine sprite about its centre.
    const Figure zoomed = BlueFigure(ReadBytes(Dump(dir, 28)));
    const Figure standing = BlueFigure(ReadBytes(Dump(dir, 29)));
    EXPECT_EQ(standing.pixels, 16 * 24);
    EXPECT_EQ(zoomed.pixels, standing.pixels);
    EXPECT_EQ(zoomed.left, standing.left + 1);
    EXPECT_EQ(standing.left, 172 - 8);
    EXPECT_EQ(zoomed.top, standing.top);
    system(("rm -rf " + dir).c_str());
}

}  // namespace

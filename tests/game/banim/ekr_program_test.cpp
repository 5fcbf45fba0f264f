// The test program on the test cartridge: the opening's scripted battle (the lord strikes for
// 5, the soldier for 3) plays as the battle scene, then the map takes over again. Checkpoints
// of its frames (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out to look at before
// pinning again).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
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
    {16, 0x98B4E04D, "the window closed on the two units (the opening's frame 16)"},
    {28, 0x2D0B7F44, "the zoom's last frame: the lord at its battle place, names and gauges in"},
    {29, 0x260B8400, "the scene's first state: the lord where the zoom left it"},
    {33, 0x51E21B16, "names, weapons, the gauges' figures, the starting HP 19 and 18 with their bars"},
    {227, 0xD498A66B, "the first map frame after the ending: the map's units back"},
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
                                    {"MV8PC_FRAMES=" + std::to_string(first + 240), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::OpeningKeys(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(first) + "-" + std::to_string(first + 230),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The routines the scene is made of run as built ones, and no state waited for ever.
    for (const char* built : {"BeginAnimsOnBattleAnimations", "PrepareBattleGraphicsForMapBattle", "SetBanimLinkArenaFlag",
                              "IsBattleDeamonActive", "EfxPlaySEwithCmdCtrl"})
        EXPECT_EQ(run.out.find(std::string("[stub] ") + built + " "), std::string::npos) << built;
    EXPECT_EQ(run.out.find("[banim] the battle scene has waited"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[manim] map battle"), std::string::npos) << "the battle did not play on the map";
    for (const Checkpoint& c : kCheckpoints) {
        int lit = 0;
        const u32 hash = FrameDumpHash(Dump(dir, c.frame), &lit);
        ASSERT_GT(lit, 0) << c.what;
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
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
}

}  // namespace

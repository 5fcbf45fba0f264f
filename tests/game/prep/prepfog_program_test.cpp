// The preparation map under fog in the test program: a new game started in test chapter 16
// (MV8PC_TEST_CHAPTER=16), chapter 4's preparations on a map of fog vision 2. B leaves the base
// menu for the map; Formation; the Pick (on (1, 5)) goes to the free deployment tile (9, 8). When
// it has landed the map cross-fades over 17 frames from the old fog (its sight around (1, 5)) to
// the new one (the fog lifted around (9, 8), back over its old place); then the deployment tiles
// show again. Pinned by frame hashes and crops after a look (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR
// write the PPMs; MV8PC_GOLDEN_WRITE=1 writes the crops in tests/game/prep/golden again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program_shots.h"
#include "tools/testcart/testcart.h"

namespace {

// Frames from the new game's slot key on.
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
// The base menu has come (the chapter's intro and opening played): B, the map and its menu.
constexpr int kBaseMenuB = 832;
// Down and A on Formation; once the map has brightened, Left, Down, Down and A on the Pick.
constexpr int kFormationDown = 932, kFormationA = 952;
constexpr int kToPick[] = {1052, 1067, 1082}, kPickA = 1102;
// Eight times Right, three times Down (the camera follows), A on (9, 8).
constexpr int kRight0 = 1152, kRightStep = 12, kRights = 8;
constexpr int kDowns[] = {1252, 1264, 1276}, kMoveA = 1302;
// The Pick has landed on its last arc frame; the cross-fade's 17 steps follow.
constexpr int kLanded = 1328, kFadeMid = 1336, kFadeDone = 1344;

// The brightness (r + g + b) of a pixel of a dump.
int Brightness(const std::vector<unsigned char>& ppm, int x, int y) {
    const size_t header = FrameDumpPixels(ppm);
    if (!header) return -1;
    const unsigned char* p = &ppm[header + 3 * (size_t)(y * 240 + x)];
    return p[0] + p[1] + p[2];
}

// A pixel of a dump back in 15-bit colour.
u16 Colour(const std::vector<unsigned char>& ppm, int x, int y) {
    const size_t header = FrameDumpPixels(ppm);
    if (!header) return 0xFFFF;
    const unsigned char* p = &ppm[header + 3 * (size_t)(y * 240 + x)];
    return (u16)((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
}

std::string Keys() {
    std::string keys = NewGameKeys({{Frame(kBaseMenuB), 0x002}, {Frame(kFormationDown), 0x080}, {Frame(kFormationA), 0x001}});
    for (int f : kToPick) AddKeys(&keys, {{Frame(f), f == kToPick[0] ? 0x020 : 0x080}});
    AddKeys(&keys, {{Frame(kPickA), 0x001}});
    for (int i = 0; i < kRights; i++) AddKeys(&keys, {{Frame(kRight0 + kRightStep * i), 0x010}});
    for (int f : kDowns) AddKeys(&keys, {{Frame(f), 0x080}});
    AddKeys(&keys, {{Frame(kMoveA), 0x001}});
    return keys;
}

TEST(PrepFogProgram, AFormationMoveUnderFogCrossFadesTheMapFromTheOldSightToTheNew) {
    const Shot shots[] = {   // frames from the slot's key
        {kMoveA - 5, 0x887C237E, "Formation: the cursor on the free tile (9, 8) in the fog, the subtitle running"},
        {kMoveA + 20, 0x496E0A67, "the Pick in its arc: the old fog (sight around (1, 5))"},
        {kLanded, 0x7680A2C1, "landed on (9, 8): still the old picture"},
        {kFadeMid, 0x79FFD6D7, "the cross-fade half-way: old and new fog blended"},
        {kFadeDone, 0xB27F2CB9, "the cross-fade done: the fog lifted around (9, 8), back over (1, 5)"},
        {kFadeDone + 8, 0x1E811009, "after it the deployment tiles show again, the cursor on the Pick, the side windows open"},
    };
    // The camera is one row down: (9, 8) is at (144, 112) on the screen, (1, 5) at (16, 64).
    const Crop crops[] = {
        {kFadeMid, 96, 64, 112, 96, "prepfog_mid_new_sight.ppm"},
        {kFadeMid, 0, 32, 96, 96, "prepfog_mid_old_sight.ppm"},
        {kFadeDone, 96, 64, 112, 96, "prepfog_done_new_sight.ppm"},
        {kFadeDone, 0, 32, 96, 96, "prepfog_done_old_sight.ppm"},
    };
    const std::string dir = MakeTempDir();
    ProgramRun run = RunFrames({Keys(), 16}, Frame(kFadeDone + 20), dir,
                               std::to_string(Frame(kMoveA - 5)) + "-" + std::to_string(Frame(kFadeDone + 8)));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[gamectrl] a new game starts in chapter 16 (node 14)"), std::string::npos) << run.out;
    // A grass pixel of (12, 7), which the Pick sees from (9, 8), and one of (1, 5), which nobody
    // sees once it has gone: landed, half-way and done.
    struct { int frame, newSight, oldSight; u16 colour; } seen[3] = {{kLanded, 0, 0, 0}, {kFadeMid, 0, 0, 0}, {kFadeDone, 0, 0, 0}};
    for (const Shot& s : shots) {
        const std::vector<unsigned char> ppm = ExpectDumpedShot(dir, {Frame(s.frame), s.hash, s.what});
        for (const Crop& c : crops)
            if (c.frame == s.frame)
                ExpectCropKept(ppm, c.x, c.y, c.w, c.h, std::string("tests/game/prep/golden/") + c.file);
        for (auto& b : seen)
            if (b.frame == s.frame)
                b.newSight = Brightness(ppm, 200, 100), b.oldSight = Brightness(ppm, 20, 70), b.colour = Colour(ppm, 200, 100);
    }
    EXPECT_GT(seen[0].newSight, 0);
    EXPECT_LT(seen[0].newSight, seen[1].newSight) << "the fog lifts from (12, 7) over the fade";
    EXPECT_LT(seen[1].newSight, seen[2].newSight);
    EXPECT_GT(seen[0].oldSight, seen[1].oldSight) << "and closes over (1, 5)";
    EXPECT_GT(seen[1].oldSight, seen[2].oldSight);
    // Its grass (colour 1) from the fogged squares' palette to the map's own, at full brightness:
    // the map is not left darkened after its menu.
    EXPECT_EQ(seen[0].colour, TestMapFoggedColour(1));
    EXPECT_EQ(seen[2].colour, kTestMapPalette[1]);
    system(("rm -rf " + dir).c_str());
}

}  // namespace

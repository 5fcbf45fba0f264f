// The test program on the test cartridge: the opening's scripted battle plays on the chapter
// map. Checkpoints of its frames (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out to
// look at before pinning again; MV8PC_GOLDEN_WRITE=1 writes the box's picture anew).
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The frame's pixels (the PPM after its header).
std::vector<unsigned char> Pixels(const std::vector<unsigned char>& ppm) {
    const size_t header = std::string(ppm.begin(), ppm.begin() + (ppm.size() < 20 ? ppm.size() : 20)).find("255\n");
    if (header == std::string::npos || ppm.size() < header + 4 + 240 * 160 * 3) return {};
    return std::vector<unsigned char>(ppm.begin() + (long)header + 4, ppm.begin() + (long)header + 4 + 240 * 160 * 3);
}

unsigned FrameHash(const std::vector<unsigned char>& pixels) {
    unsigned h = 2166136261u;
    for (unsigned char c : pixels) h = (h ^ c) * 16777619u;
    return h;
}

struct Checkpoint {
    int frame;
    unsigned hash;
    const char* what;
};
// The battle starts at frame 107 (the lord against the first soldier).
constexpr Checkpoint kCheckpoints[] = {
    {112, 0xA53D430F, "both map sprites stand facing each other, no box yet"},
    {119, 0xA16DE81A, "the box rolling out: window 0 opening around its rows"},
    {126, 0xA042BFF1, "the box whole after its roll-out: names, HP numbers and bars"},
    {138, 0xEC29B427, "the lord stepped in, the soldier's HP counting down with the hit flash"},
    {200, 0x1A769044, "the counter counted: the lord's HP down on the box"},
};
// The box (actor 1's part at x 4, actor 0's at x 14, rows 9 to 13) in frame 138.
constexpr int kBoxFrame = 138, kBoxX = 32, kBoxY = 72, kBoxW = 176, kBoxH = 40;

TEST(ManimProgram, TheOpeningsScriptedBattlePlaysOnTheMap) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=240", "MV8PC_PACE=0", "MV8PC_AUTOPRESS=0x001,8,0,2",
                                     "MV8PC_DUMP_FRAMES=100-200", "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[manim] map battle: unit 0x01 against 0x81"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[manim] Img_"), std::string::npos) << "every graphic is on the test cartridge";
    for (const Checkpoint& c : kCheckpoints) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", c.frame);
        std::vector<unsigned char> pixels = Pixels(ReadBytes(dir + name));
        ASSERT_FALSE(pixels.empty()) << c.what;
        EXPECT_EQ(FrameHash(pixels), c.hash) << c.what << std::hex << ": 0x" << FrameHash(pixels);
    }
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", kBoxFrame);
    std::vector<unsigned char> pixels = Pixels(ReadBytes(dir + name));
    ASSERT_FALSE(pixels.empty());
    const std::string head = "P6\n" + std::to_string(kBoxW) + " " + std::to_string(kBoxH) + "\n255\n";
    std::vector<unsigned char> box(head.begin(), head.end());
    for (int y = kBoxY; y < kBoxY + kBoxH; y++)
        box.insert(box.end(), pixels.begin() + 3 * (y * 240 + kBoxX), pixels.begin() + 3 * (y * 240 + kBoxX + kBoxW));
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/mapanim/golden/battle_box.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, box);
    EXPECT_EQ(box, ReadBytes(ref));
}

}  // namespace

// A new game's world map in the test program: after New Game and the monologue (Start cuts it
// short) the world map fades in on chapter 0's place with the lord standing on it, is held, and
// fades out; chapter 0's intro follows, whole, and then the chapter. The frames count from the
// world map's first frame (uitest::kWorldMapStart). Pinned by frame hashes after a look
// (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs).
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/support/program_shots.h"

namespace {

constexpr int MapFrame(int f) { return uitest::kWorldMapStart + f; }

TEST(WorldMapProgram, ANewGamePassesTheWorldMapWithTheLordOnChapterZerosPlaceBeforeTheChapter) {
    const std::string dir = MakeTempDir();
    const TestRun run{uitest::StartKeys()};
    const Shot shots[] = {
        {MapFrame(6), 0x6AD58DC5, "the world map still black", true},
        {MapFrame(50), 0x0AA2C3E8, "faded in: node 0's icon and the lord on it, the camera on them"},
        {MapFrame(250), 0xC833B94C, "held: the lord in another step of his stand"},
        {MapFrame(580), 0x2CD5B802, "fading out"},
    };
    for (const Shot& s : shots) ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(run, dir, s));
    // The chapter's intro follows, whole, as it did when the world map passed at once (it is
    // logged when it has handed over to the chapter).
    ProgramRun chapter = RunFrames(run, uitest::kChapterStart + 10);
    ASSERT_EQ(chapter.exitCode, 0) << chapter.out;
    for (const char* line : {"[worldmap] the chapter intro of node 0: chapter 0\n",
                             "[worldmap] the world map ends after 602 frames (chapter 0)\n",
                             "[opening] chapter 0 intro: 600 frames, in full\n"})
        EXPECT_NE(chapter.out.find(line), std::string::npos) << line << chapter.out;
}

}  // namespace

// The world map between two chapters in the test program: a new game started in chapter 2
// (MV8PC_TEST_CHAPTER=2) plays it to its end (the picture's text answered, B at the save
// question); the world map then opens with the lord on node 2, chapter 1's beginning event
// scrolls the camera, fades road 1 in over 30 frames, makes node 1 appear as the story place and
// prints its text in the bar; L puts the cursor on node 1 and A starts chapter 1's intro with its
// own title, with no walk. Pinned by frame hashes after a look (MV8PC_DUMP_FRAMES /
// MV8PC_DUMP_DIR write the PPMs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program_shots.h"

namespace {

// Frames from the new game's slot key on.
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
// Chapter 2's text: A turns to the choice, A answers it; B leaves the save question after the
// chapter without saving.
constexpr int kChoiceKey = 848, kYesKey = 1048, kNoSaveKey = 1422;
// The world map's first light, and the player's keys once the beginning event is over.
constexpr int kWorldMapFirst = 1451, kStoryPlaceKey = 1872, kTakeKey = 1892;
// Chapter 1's title shows; its intro ends (and is logged) by kIntroEnd.
constexpr int kTitle = 2272, kIntroEnd = 2700;

std::string Keys() {
    return NewGameKeys({{Frame(kChoiceKey), 0x001}, {Frame(kYesKey), 0x001}, {Frame(kNoSaveKey), 0x002},
                        {Frame(kStoryPlaceKey), 0x200}, {Frame(kTakeKey), 0x001}});
}

TEST(WorldMapAfterChapterProgram, ChapterTwoEndsTheRoadAndThePlaceAppearAndATakesChapterOne) {
    const Shot shots[] = {   // frames from the slot's key
        {kWorldMapFirst + 16, 0x47CBCE9C, "faded in: node 2's icon with the lord standing on it"},
        {kWorldMapFirst + 63, 0xCAA8617C, "the camera scrolled, road 1 fading in (mid-blend)"},
        {kWorldMapFirst + 111, 0xD7107058, "node 1 has appeared as the story place"},
        {kWorldMapFirst + 281, 0xB2059954, "node 1's text typed out in the bar"},
        {kStoryPlaceKey + 5, 0x9C7D48FA, "L: the cursor on node 1, its name in the panel"},
        {kTitle, 0xAF5BDBF0, "chapter 1's own title"},
    };
    const std::string dir = MakeTempDir();
    const int first = Frame(kWorldMapFirst - 1), last = Frame(kTitle);
    ProgramRun run = RunFrames({Keys(), 2}, Frame(kIntroEnd), dir, std::to_string(first) + "-" + std::to_string(last));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    int lit = 0;
    TakeDumpedFrameHash(dir, first, &lit);
    EXPECT_EQ(lit, 0) << "black before the world map";
    TakeDumpedFrameHash(dir, Frame(kWorldMapFirst), &lit);
    EXPECT_GT(lit, 0) << "the world map's first frame";
    for (const Shot& s : shots) ExpectDumpedShot(dir, {Frame(s.frame), s.hash, s.what});
    EXPECT_NE(run.out.find("[gamectrl] a new game starts in chapter 2 (node 2)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[worldmap] the chapter intro of node 1: chapter 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[worldmap] GmData: the lord on node 2, open roads {1}, story nodes shown {1}\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[opening] chapter 1 intro: "), std::string::npos) << run.out;
    system(("rm -rf " + dir).c_str());
}

}  // namespace

// The world map's story step in the test program: a new game started before chapter 6
// (MV8PC_TEST_CHAPTER=6) opens on the world map, whose beginning event fades it in at its
// corner, slides the camera onto the lord's place, draws the road to the next place and shows
// that place appearing as the story place, a portrait fading in and out with a place marker;
// the player takes the map (the minimap comes), L puts the cursor on the story place and A takes
// it: the chapter's intro event walks the lord there along the road and chapter 6 begins with
// its title. Pinned by frame hashes after a look
// (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs).
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Frames from the new game's slot key on (the world map opens 76 frames later).
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
// The beginning event's portrait and place marker take kPortraitFrames after the place appears.
constexpr int kPortraitFrames = 62;
constexpr int kStoryPlaceKey = 372 + kPortraitFrames, kTakeKey = 392 + kPortraitFrames;

std::string Keys() {
    std::string keys;
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001},
                               {uitest::kSaveMenuNewGameKey, 0x001}, {uitest::kDifficultyDownKey, 0x080},
                               {uitest::kDifficultyTakeKey, 0x001}, {uitest::kSaveMenuSlotKey, 0x001},
                               {Frame(kStoryPlaceKey), 0x200}, {Frame(kTakeKey), 0x001}})
        keys += std::to_string(frame) + ":" + std::to_string(bits) + ",";
    return keys;
}

ProgramRun RunStoryStep(const std::string& dir, int frames, const std::string& dump) {
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_TEST_CHAPTER=6",
                                    "MV8PC_KEYSCRIPT=" + Keys(), "MV8PC_DUMP_DIR=" + dir};
    if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
    return RunTestProgram({"--save", dir + "/game.sav", MV8PC_TEST_CART}, env);
}

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};

TEST(WorldMapProgram, TheStoryStepDrawsTheRoadShowsThePlaceAndTheLordWalksToTheChapter) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {Frame(92), 0x1CB67139, "faded in at the map's corner, the lord's place"},
        {Frame(142), 0x58AADEF8, "the camera on the lord's place, the road being drawn"},
        {Frame(202), 0x833B0C12, "the next place has appeared with the story marker"},
        {Frame(210), 0xA1F76ED3, "the portrait fading in, the place marker"},
        {Frame(222), 0xB697BEB7, "the portrait whole"},
        {Frame(254), 0x183C65C8, "the portrait fading out, the marker gone"},
        {Frame(262), 0xE5076E52, "the portrait gone"},
        {Frame(272 + kPortraitFrames), 0x67184512, "the player's map: the minimap"},
        {Frame(377 + kPortraitFrames), 0x726337AD, "L: the cursor on the story place"},
        {Frame(432 + kPortraitFrames), 0xE9CDCF5B, "A: the lord walking to it, the interface gone"},
        {Frame(772 + kPortraitFrames), 0xC23D8B6C, "chapter 6's title"},
        {Frame(1262 + kPortraitFrames), 0x21467CFC, "chapter 6's map"},
    };
    for (const Shot& s : shots) {
        ProgramRun shot = RunStoryStep(dir, s.frame + 1, std::to_string(s.frame));
        ASSERT_EQ(shot.exitCode, 0) << shot.out;
        int lit = 0;
        const u32 hash = TakeDumpedFrameHash(dir, s.frame, &lit);
        EXPECT_GT(lit, 0) << s.what;
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
        if (&s == &shots[std::size(shots) - 1]) {
            EXPECT_NE(shot.out.find("a new game starts before chapter 6, on node 9"), std::string::npos) << shot.out;
            EXPECT_NE(shot.out.find("the chapter intro of node 8: chapter 6"), std::string::npos) << shot.out;
        }
        std::remove((dir + "/game.sav").c_str());
    }
}

}  // namespace

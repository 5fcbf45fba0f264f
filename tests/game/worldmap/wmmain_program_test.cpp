// The world map's story step in the test program: a new game started before chapter 6
// (MV8PC_TEST_CHAPTER=6) opens on the world map, whose beginning event fades it in at its
// corner, slides the camera onto the lord's place, draws the road to the next place and shows
// that place appearing as the story place, a portrait fading in and out with a place marker;
// the player takes the map (the minimap comes), L puts the cursor on the story place and A takes
// it: the chapter's intro event walks the lord there along the road and chapter 6 begins with
// its title. Its opening opens every test road and place, puts the lord on node 0, completes the
// story and ends the chapter: after the save question (B) the world map comes back without a
// story place, three monsters arrive, the node menu of the lord's place holds only the items
// command, a walk towards node 4 stops on node 1 before the monster on node 3, and the walk onto
// node 3 confronts it and starts its skirmish, chapter 10. (The test set gives the map sprites'
// own palettes no colours: the encounter mark, the clash, the menu's hand and the cursor show
// black.) Pinned by frame hashes after a look
// (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs).
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_shots.h"

namespace {

// Frames from the new game's slot key on (the world map opens 76 frames later).
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
// The beginning event's portrait and place marker take kPortraitFrames after the place appears.
constexpr int kPortraitFrames = 62;
constexpr int kStoryPlaceKey = 372 + kPortraitFrames, kTakeKey = 392 + kPortraitFrames;
// After chapter 6's opening: B at the save question; on the world map A and B on the lord's
// place (node 0), four cells down to node 4 and A, then (the walk stopped on node 1) two cells
// right and five down to node 3 and A.
constexpr int kNoSaveKey = 1472, kNodeMenuKey = 1672, kMenuCloseKey = 1732, kToNode4Keys = 1772, kWalkKey = 1842;
constexpr int kToNode3Keys = 2072, kSkirmishKey = 2192;
constexpr int kA = 0x001, kB = 0x002, kRight = 0x010, kDown = 0x080;

// The run, its save file in `dir`.
TestRun StoryStep(const std::string& dir) {
    std::string keys = NewGameKeys({{Frame(kStoryPlaceKey), 0x200}, {Frame(kTakeKey), 0x001}, {Frame(kNoSaveKey), kB},
                                    {Frame(kNodeMenuKey), kA}, {Frame(kMenuCloseKey), kB}});
    auto press = [&](int f, int bits) { AddKeys(&keys, {{Frame(f), bits}}); };
    for (int i = 0; i < 4; i++) press(kToNode4Keys + 15 * i, kDown);
    press(kWalkKey, kA);
    for (int i = 0; i < 2; i++) press(kToNode3Keys + 15 * i, kRight);
    for (int i = 0; i < 5; i++) press(kToNode3Keys + 30 + 15 * i, kDown);
    press(kSkirmishKey, kA);
    return {keys, 6, dir + "/game.sav"};
}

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
        {Frame(432 + kPortraitFrames), 0x4F81AB6D, "A: the lord walking to it facing right, the interface gone"},
        {Frame(772 + kPortraitFrames), 0xC23D8B6C, "chapter 6's title"},
        {Frame(1112), 0x21467CFC, "chapter 6's map"},
    };
    for (const Shot& s : shots) {
        ProgramRun shot;
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(StoryStep(dir), dir, s, &shot));
        if (&s == &shots[std::size(shots) - 1]) {
            EXPECT_NE(shot.out.find("a new game starts before chapter 6, on node 9"), std::string::npos) << shot.out;
            EXPECT_NE(shot.out.find("the chapter intro of node 8: chapter 6"), std::string::npos) << shot.out;
        }
        std::remove((dir + "/game.sav").c_str());
    }
}

// The world map after the completed story: every frame counted from the slot's key.
TEST(WorldMapProgram, AfterTheStoryMonstersArriveTheMenuOpensAWalkStopsBeforeOneAndItsSkirmishStarts) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {Frame(1138), 0xBA9B7F80, "chapter 6's opening: the lord, before the chapter ends"},
        {Frame(1538), 0x5BD6FE05, "the world map again: the monsters arrived (node 3's on screen)"},
        {Frame(1692), 0x96065741, "A on the lord's place: the node menu, the items command only"},
        {Frame(1912), 0x3D2FC3AE, "A on node 4: the lord walking road 0, facing left"},
        {Frame(1946), 0x99D08F47, "the walk stopped on node 1, before the monster on node 3: the encounter mark"},
        {Frame(1962), 0xEEFE20A8, "the mark shrunk to its size"},
        {Frame(2002), 0x633FAFDE, "the mark gone, the cursor on the lord's place again"},
        {Frame(2372), 0x4166BA65, "A on node 3: the lord and the monster confront each other"},
        {Frame(2380), 0x991CE471, "the clash over the two figures"},
        {Frame(2722), 0x2B1AC643, "chapter 10's intro (the skirmish title has no picture in the test set)"},
    };
    for (const Shot& s : shots) {
        ProgramRun shot;
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(StoryStep(dir), dir, s, &shot));
        if (&s == &shots[std::size(shots) - 1]) {
            for (const char* line : {"[worldmap] the story is complete\n",
                                     "[worldmap] the monsters stand on nodes 6 5 3 (sound 786)\n",
                                     // Road 0's spline, between its two waypoints (the figure
                                     // stands 6 pixels below the road).
                                     "[worldmap] slot 0 half-way along its road: (119, 85) after 26 of 52 frames\n",
                                     "[worldmap] a skirmish on node 3: chapter 10, monster slot 6\n",
                                     "[worldmap] the skirmish of chapter 10: battle map kind 2\n"})
                EXPECT_NE(shot.out.find(line), std::string::npos) << line << shot.out;
            // The walk towards node 4 stopped on node 1: its second leg was road 2, not road 3.
            EXPECT_EQ(shot.out.find("chapter intro of node 4"), std::string::npos);
        }
        std::remove((dir + "/game.sav").c_str());
    }
}

}  // namespace

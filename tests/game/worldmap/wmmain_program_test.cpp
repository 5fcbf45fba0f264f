// The world map in the test program. The story step: a new game started before chapter 6
// (MV8PC_TEST_CHAPTER=6) opens on the world map, whose beginning event fades it in at its
// corner, slides the camera onto the lord's place, draws the road to the next place and shows
// that place appearing as the story place, a portrait fading in and out with a place marker;
// the player takes the map (the minimap comes), L puts the cursor on the story place and A takes
// it: the chapter's intro event walks the lord there along the road and chapter 6 begins with
// its title. The monsters: a new game in chapter 5 (MV8PC_TEST_CHAPTER=5), whose opening opens
// every test road and place, puts the lord on node 0, completes the story and ends the chapter:
// after the save question (B) the world map comes without a story place, three monsters arrive,
// the node menu of the lord's place holds only the items command, a walk towards node 4 stops on
// node 1 before the monster on node 3, and the walk onto node 3 confronts it and starts its
// skirmish, chapter 10, with the skirmish title (a walk onto node 5's monster in its place starts
// chapter 15 with that place's title). The node icons, the encounter mark, the clash and the node
// menu (in its window frame) show in the test set's colours; the menu's hand is the node sheet's
// (white, pointing at the items command) and the cursor its four flashing corner brackets round
// the lord's place.
// Pinned by frame hashes after a look (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs).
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
constexpr int kA = 0x001, kB = 0x002, kRight = 0x010, kDown = 0x080;

// The run, its save file in `dir`.
TestRun StoryStep(const std::string& dir) {
    return {NewGameKeys({{Frame(kStoryPlaceKey), 0x200}, {Frame(kTakeKey), 0x001}}), 6, dir + "/game.sav"};
}

// Chapter 5's run, counted from the save question after its opening (kNoSaveKey, B): on the world
// map A and B on the lord's place (node 0), four cells down to node 4 and A, then (the walk
// stopped on node 1) two cells right and five down to node 3 and A.
constexpr int kNoSaveKey = 1016;
constexpr int AfterChapter(int f) { return Frame(kNoSaveKey + f); }
constexpr int kNodeMenuKey = 200, kMenuCloseKey = 260, kToNode4Keys = 300, kWalkKey = 370;
constexpr int kToNode3Keys = 600, kSkirmishKey = 720;

// The keys through chapter 5's save question and the node menu of the lord's place.
std::string NodeMenuKeys() {
    std::string keys = NewGameKeys({{Frame(kNoSaveKey), kB}});
    AddKeys(&keys, {{AfterChapter(kNodeMenuKey), kA}, {AfterChapter(kMenuCloseKey), kB}});
    return keys;
}

TestRun MonstersRun(const std::string& dir) {
    std::string keys = NodeMenuKeys();
    auto press = [&](int f, int bits) { AddKeys(&keys, {{AfterChapter(f), bits}}); };
    for (int i = 0; i < 4; i++) press(kToNode4Keys + 15 * i, kDown);
    press(kWalkKey, kA);
    for (int i = 0; i < 2; i++) press(kToNode3Keys + 15 * i, kRight);
    for (int i = 0; i < 5; i++) press(kToNode3Keys + 30 + 15 * i, kDown);
    press(kSkirmishKey, kA);
    return {keys, 5, dir + "/game.sav"};
}

TEST(WorldMapProgram, TheStoryStepDrawsTheRoadShowsThePlaceAndTheLordWalksToTheChapter) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {Frame(92), 0x99C79425, "faded in at the map's corner, the lord's place"},
        {Frame(142), 0x840A0870, "the camera on the lord's place, the road being drawn"},
        {Frame(202), 0xA7F14F09, "the next place has appeared with the story marker"},
        {Frame(210), 0xECF2EF30, "the portrait fading in, the place marker"},
        {Frame(222), 0x0338DF67, "the portrait whole"},
        {Frame(254), 0x9060698F, "the portrait fading out, the marker gone"},
        {Frame(262), 0x142C80A9, "the portrait gone"},
        {Frame(272 + kPortraitFrames), 0x9FE792F6, "the player's map: the minimap"},
        {Frame(377 + kPortraitFrames), 0xFC17A299, "L: the cursor on the story place"},
        {Frame(432 + kPortraitFrames), 0xF464A91D, "A: the lord walking to it facing right, the interface gone"},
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

// The world map after chapter 5's completed story.
TEST(WorldMapProgram, AfterTheStoryMonstersArriveTheMenuOpensAWalkStopsBeforeOneAndItsSkirmishStarts) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {AfterChapter(-334), 0xE8C57D0D, "chapter 5's opening: the lord, before the chapter ends"},
        {AfterChapter(66), 0x56732AA0, "the world map: the monsters arrived (node 3's on screen)"},
        {AfterChapter(220), 0x7D16B69B, "A on the lord's place: the node menu, the items command only"},
        {AfterChapter(440), 0xBEA8BFB0, "A on node 4: the lord walking road 0, facing left"},
        {AfterChapter(474), 0x18673243, "the walk stopped on node 1, before the monster on node 3: the encounter mark"},
        {AfterChapter(490), 0xD4B5BEAB, "the mark shrunk to its size"},
        {AfterChapter(530), 0xFEFDE842, "the mark gone (the cursor, in the tiles under the lord's figure, was overwritten by his walk)"},
        {AfterChapter(900), 0xBB886951, "A on node 3: the lord and the monster confront each other"},
        {AfterChapter(908), 0xE2895F4D, "the clash over the two figures"},
        {AfterChapter(1250), 0x1B6A81A6, "chapter 10's intro: the skirmish title"},
    };
    for (const Shot& s : shots) {
        ProgramRun shot;
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(MonstersRun(dir), dir, s, &shot));
        if (&s == &shots[std::size(shots) - 1]) {
            for (const char* line : {"[gamectrl] a new game starts in chapter 5 (node 10)\n",
                                     "[worldmap] the story is complete\n",
                                     "[worldmap] the monsters stand on nodes 6 5 3 (sound 786)\n",
                                     // Road 0's spline, between its two waypoints (the figure
                                     // stands 6 pixels below the road).
                                     "[worldmap] slot 0 half-way along its road: (119, 85) after 26 of 52 frames\n",
                                     "[worldmap] a skirmish on node 3: chapter 10, monster slot 6\n",
                                     "[worldmap] the skirmish of chapter 10: battle map kind 2\n"})
                EXPECT_NE(shot.out.find(line), std::string::npos) << line << shot.out;
            // The walk towards node 4 stopped on node 1: its second leg was road 2, not road 3.
            EXPECT_EQ(shot.out.find("chapter intro of node 4"), std::string::npos);
            // The skirmish title has its picture; the map's sprite colours and sheets are all given.
            for (const char* symbol : {"chap_title_70", "Pal_GmapNodes", "gPal_MapSprite", "Img_WorldMapMiscSprites",
                                       "Img_GmapCastleNodes"})
                EXPECT_EQ(shot.out.find(std::string(symbol) + ": the asset table gives no place"), std::string::npos)
                    << symbol;
        }
        std::remove((dir + "/game.sav").c_str());
    }
}

// After the node menu, six cells down from the lord's place (node 0) to node 5 and A: the lord
// walks road 4 onto the monster there, which starts the second skirmish chapter, 15, with the
// title of its place.
TEST(WorldMapProgram, AWalkOntoAnotherMonsterStartsChapterFifteenWithItsPlacesTitle) {
    const std::string dir = MakeTempDir();
    constexpr int kToNode5Keys = kToNode4Keys, kNode5Key = kToNode4Keys + 100;
    std::string keys = NodeMenuKeys();
    auto press = [&](int f, int bits) { AddKeys(&keys, {{AfterChapter(f), bits}}); };
    for (int i = 0; i < 6; i++) press(kToNode5Keys + 15 * i, kDown);
    press(kNode5Key, kA);
    const TestRun run{keys, 5, dir + "/game.sav"};
    const Shot shots[] = {
        {AfterChapter(kNode5Key + 40), 0xEB017528, "A on node 5: the lord walking road 4"},
        {AfterChapter(kNode5Key + 218), 0x9F734519, "the lord and node 5's monster confront each other"},
        {AfterChapter(kNode5Key + 224), 0xC45C0783, "the clash over the two figures"},
        {AfterChapter(kNode5Key + 560), 0x37B61BA9, "chapter 15's intro: the title of node 5's skirmish"},
    };
    for (const Shot& s : shots) {
        ProgramRun shot;
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(run, dir, s, &shot));
        if (&s == &shots[std::size(shots) - 1]) {
            for (const char* line : {"[worldmap] slot 0 half-way along its road: (152, 141) after 38 of 76 frames\n",
                                     "[worldmap] a skirmish on node 5: chapter 15, monster slot 5\n",
                                     "[worldmap] the skirmish of chapter 15: battle map kind 2\n"})
                EXPECT_NE(shot.out.find(line), std::string::npos) << line << shot.out;
            EXPECT_EQ(shot.out.find("chap_title_71: the asset table gives no place"), std::string::npos);
        }
        std::remove((dir + "/game.sav").c_str());
    }
}

}  // namespace

// The pictures were checked by eye (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out).
// The test program trades and shops from key scripts in the test chapter's first turn: a frame
// hash per step, and the inventories and gold the screens leave (their log lines).
#include <gtest/gtest.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

constexpr int kA = 0x001, kB = 0x002, kRight = 0x010, kLeft = 0x020, kUp = 0x040, kDown = 0x080, kR = 0x100;

struct Step {
    int frame;   // after the first turn's keys begin
    u32 hash;
    const char* what;
};

struct Played {
    std::string log;
    std::vector<u32> hashes;
};

Played Play(const std::string& keys, const Step* steps, size_t count, int frames,
            std::vector<unsigned char>* crop = nullptr, int cropFrame = 0) {
    std::string dir = MakeTempDir();
    std::filesystem::create_directory(dir + "/user");
    const int first = uitest::ChapterFrame(uitest::kFirstTurnKeys + steps[0].frame);
    const int last = uitest::ChapterFrame(uitest::kFirstTurnKeys + steps[count - 1].frame);
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_USER_DIR=" + dir + "/user",
                                     "MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(uitest::kFirstTurnKeys + frames)),
                                     "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(first) + "-" + std::to_string(last),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    Played result{run.out, {}};
    for (size_t i = 0; i < count; i++) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(uitest::kFirstTurnKeys + steps[i].frame));
        int lit = 0;
        result.hashes.push_back(FrameDumpHash(dir + name, &lit));
    }
    if (crop) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(uitest::kFirstTurnKeys + cropFrame));
        *crop = CropFrameDump(ReadBytes(dir + name), 0, 0, 240, 128);
    }
    system(("rm -rf " + dir).c_str());
    return result;
}

// The Lord (cursor on it at the turn's start) moves right, beside the Rider; Trade is the
// menu's third command and the Rider the only partner; in the trade menu Down twice to the
// Lord's second Vulnerary, A (the hand goes to the Rider's first empty slot), A (given), B;
// then Wait, the third command again.
constexpr Step kTradeSteps[] = {
    {124, 0x44CFEB95, "beside the Rider: Talk, Item, Trade, Wait"},
    {220, 0x525785DF, "the Vulnerary picked, the Rider's empty slot offered"},
    {240, 0xA5D5EA47, "given: the Rider holds it"},
    {330, 0x71E95AB3, "after the trade: Talk, Item, Wait"},
};

TEST(ShopProgram, TheLordGivesTheRiderOneVulneraryAndWaits) {
    const std::string keys = uitest::TurnKeys({{0, kA},      {16, kRight}, {32, kA},     {130, kDown}, {138, kDown},
                                               {146, kA},    {170, kA},    {200, kDown}, {208, kDown}, {216, kA},
                                               {232, kA},    {248, kB},    {300, kDown}, {308, kDown}, {316, kA}});
    const Played run = Play(keys, kTradeSteps, std::size(kTradeSteps), 400);
    for (size_t i = 0; i < run.hashes.size(); i++)
        EXPECT_EQ(run.hashes[i], kTradeSteps[i].hash) << kTradeSteps[i].what << std::hex << ": 0x" << run.hashes[i];
    // Iron Sword, Lord Blade and the opening's Vulnerary stay; the Rider's lances and the
    // Vulnerary with its three uses.
    EXPECT_NE(run.log.find("[trade] unit 0x01 items 2E01 1404 036C 0000 0000"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("[trade] unit 0x02 items 2D14 1015 036C 0000 0000"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("StartTradeMenu"), std::string::npos) << "no pending trade menu";
}

// The cursor from the Lord onto the Pick (Left, Down, Down), A and A on its own square: the
// armory's square. A on Armory; Right and A on Sell; A on the Iron Sword and A on Yes; A on
// the Lockpick (now the first row) and Yes; the Pick has nothing left, so the Buy/Sell choice
// comes again: A on Buy, Down to the Iron Lance, A and Yes; B leaves the list, B the choice.
constexpr Step kShopSteps[] = {
    {455, 0xE1FB0A45, "Sell: the sell list with its prices"},
    {555, 0xFF7A8339, "A on the Iron Sword: its 230 asked with yes and no"},
    {905, 0x88E787E2, "sold out: the Buy/Sell choice again, gold 380"},
    {1115, 0x689E97FE, "A on the Iron Lance: its 360 asked"},
    {1195, 0xBBB24970, "bought: gold 20"},
};

TEST(ShopProgram, ThePickSellsBothItemsAndBuysAnIronLance) {
    const std::string keys = uitest::TurnKeys({{0, kLeft},   {8, kDown},   {16, kDown},  {32, kA},    {48, kA},
                                               {110, kA},    {320, kRight}, {330, kA},   {460, kA},   {560, kA},
                                               {680, kA},    {790, kA},    {910, kA},    {1000, kDown}, {1010, kA},
                                               {1120, kA},   {1200, kB},   {1310, kB}});
    const Played run = Play(keys, kShopSteps, std::size(kShopSteps), 1500);
    for (size_t i = 0; i < run.hashes.size(); i++)
        EXPECT_EQ(run.hashes[i], kShopSteps[i].hash) << kShopSteps[i].what << std::hex << ": 0x" << run.hashes[i];
    // Gold 0 + 230 + 150 - 360; the Pick holds only the lance.
    EXPECT_NE(run.log.find("[shop] closed: gold 20, unit 0x03 items 2D14 0000 0000 0000 0000"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("StartArmoryScreenOrphaned"), std::string::npos) << "no pending shop";
}

// Off the Lord (Right), A on the empty square: the map menu, A on Unit: the list by name. Up
// into the header, Right twice to the level column, A: the highest levels first (the Rider,
// then the Pick and the Blade in their order, then the Lord); Down back to the list, R: the
// stat screen of the Rider; B back to the list, B to the map.
constexpr Step kUnitListSteps[] = {
    {70, 0xCA80FF00, "Unit: the list sorted by name"},
    {125, 0x53402301, "A on the level column: sorted by level"},
    {200, 0x74F869BB, "R: the Rider's stat screen"},
    {335, 0x1D9B92BF, "B: the list again, still by level"},
    {450, 0xA57E5CB4, "B: the map"},
};

TEST(ShopProgram, TheUnitListSortsByLevelOpensTheStatScreenAndCloses) {
    const std::string keys = uitest::TurnKeys({{0, kRight}, {16, kA},   {40, kA},    {80, kUp}, {96, kRight},
                                               {104, kRight}, {120, kA}, {140, kDown}, {160, kR}, {260, kB},
                                               {340, kB}});
    std::vector<unsigned char> crop;
    const Played run = Play(keys, kUnitListSteps, std::size(kUnitListSteps), 470, &crop, 125);
    for (size_t i = 0; i < run.hashes.size(); i++)
        EXPECT_EQ(run.hashes[i], kUnitListSteps[i].hash) << kUnitListSteps[i].what << std::hex << ": 0x" << run.hashes[i];
    // The sorted table as a picture (MV8PC_GOLDEN_WRITE=1 writes it anew after a look).
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/ui/golden/unitlist_by_level.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, crop);
    EXPECT_EQ(crop, ReadBytes(ref)) << "the list sorted by level";
    EXPECT_EQ(run.log.find("StartUnitListScreenField"), std::string::npos) << "no pending unit list";
}

// The unit list by name, Right: page 1's columns leave to the left and page 2's come in from
// the right, the names and the hand staying; B: the map.
constexpr Step kUnitListPageSteps[] = {
    {70, 0xCA80FF00, "Unit: page 1"},
    {83, 0x2718B75D, "Right: page 1's columns on their way out"},
    {90, 0xF5348B6B, "page 2's columns coming in"},
    {110, 0x3AE22E43, "page 2"},
};

TEST(ShopProgram, TheUnitListSlidesToItsNextPage) {
    const std::string keys = uitest::TurnKeys({{0, kRight}, {16, kA}, {40, kA}, {80, kRight}, {130, kB}});
    const Played run = Play(keys, kUnitListPageSteps, std::size(kUnitListPageSteps), 250);
    for (size_t i = 0; i < run.hashes.size(); i++)
        EXPECT_EQ(run.hashes[i], kUnitListPageSteps[i].hash) << kUnitListPageSteps[i].what << std::hex << ": 0x" << run.hashes[i];
}

// Off the Lord, A: the map menu; Down three times to Options, A. Down four times to the unit
// window, Right twice (off); Down seven times to the sound effects (the list scrolls), Right
// (off); B.
constexpr Step kOptionsSteps[] = {
    {199, 0xE7AE793F, "Options: the first six rows"},
    {280, 0x1069DE60, "the unit window off"},
    {395, 0x4F2B408F, "scrolled to the sound effects, off"},
    {480, 0x7FCFE3E1, "B: the map"},
};

TEST(ShopProgram, TheOptionsTurnTheUnitWindowAndTheSoundEffectsOff) {
    const std::string keys = uitest::TurnKeys({{0, kRight}, {16, kA},    {32, kDown},  {40, kDown},  {48, kDown},
                                               {64, kA},    {200, kDown}, {210, kDown}, {220, kDown}, {230, kDown},
                                               {250, kRight}, {266, kRight}, {290, kDown}, {300, kDown}, {310, kDown},
                                               {320, kDown}, {330, kDown}, {340, kDown}, {350, kDown}, {380, kRight},
                                               {400, kB}});
    const Played run = Play(keys, kOptionsSteps, std::size(kOptionsSteps), 500);
    for (size_t i = 0; i < run.hashes.size(); i++)
        EXPECT_EQ(run.hashes[i], kOptionsSteps[i].hash) << kOptionsSteps[i].what << std::hex << ": 0x" << run.hashes[i];
    const size_t at = run.log.find("[config] left: option bytes ");
    ASSERT_NE(at, std::string::npos) << run.log;
    unsigned b40 = 0, b41 = 0, b42 = 0;
    ASSERT_EQ(sscanf(run.log.c_str() + at, "[config] left: option bytes %x %x %x", &b40, &b41, &b42), 3);
    EXPECT_EQ((b40 >> 2) & 3, 2u) << "the unit window off";
    EXPECT_TRUE(b41 & 0x02) << "the sound effects off";
    EXPECT_EQ(run.log.find("ProcScr_Config_Field"), std::string::npos) << "no pending options screen";
}

// Off the Lord, A: the map menu; Down to Status, A: the leader's panel; Right: the Warden as
// the boss; B back to the map. (The play time reads 0:00:50, the new game's world map
// included.)
constexpr Step kStatusSteps[] = {
    {110, 0x36363408, "Status: the counts and the Lord's panel"},
    {140, 0xFE601C83, "Right: the Warden in the boss panel"},
    {280, 0xA57E5CB4, "B: the map"},
};

TEST(ShopProgram, TheStatusScreenShowsTheWardenAsTheBoss) {
    const std::string keys = uitest::TurnKeys({{0, kRight}, {16, kA}, {32, kDown}, {48, kA}, {120, kRight}, {160, kB}});
    const Played run = Play(keys, kStatusSteps, std::size(kStatusSteps), 300);
    for (size_t i = 0; i < run.hashes.size(); i++)
        EXPECT_EQ(run.hashes[i], kStatusSteps[i].hash) << kStatusSteps[i].what << std::hex << ": 0x" << run.hashes[i];
    EXPECT_NE(run.log.find("[status] closed: panel 1, go to unit 0"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("StartChapterStatusScreen"), std::string::npos) << "no pending status screen";
}

}  // namespace

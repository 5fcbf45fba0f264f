// The items screen in the test program: a new game started in the preparations chapter
// (MV8PC_TEST_CHAPTER=4) on an empty save file, driven by a recorded key file
// (prepitems_chapter4.keys). From the base menu Items opens the roster grid; the Lord gives all
// three of his items to the convoy, takes the staff back from the supply's staff page and
// trades it to the Pick; from the list he takes the convoy's sword; the Pick uses the HP
// booster, visits the armory, gives his sword to the convoy and takes the lance back from the
// supply's lance page; the game is saved from the base menu and Start begins the chapter. A
// second run continues that file (prepitems_second_run.keys): the Pick takes the convoy's sword
// and Start begins the chapter, whose suspend save is read back. The
// steps are pinned by frame hashes (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs to look
// at), the grid, the item panel, the funds and the stat panel by crops (tests/game/prep/golden;
// MV8PC_GOLDEN_WRITE writes them again), and the file is read back with the game's readers:
// every unit's items and the convoy as the player left them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/game/prep/prep_program_run.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The key file's first line is this frame: the one after the slot key of the new game.
constexpr int kKeyFileStart = preprun::kKeyFileStart;
// Frames counted from the key file's first line.
constexpr int At(int keyLine) { return kKeyFileStart + keyLine; }

std::string KeyFile(const std::string& dir) { return preprun::NewGameKeyFile(dir, "prepitems_chapter4.keys"); }

// The second run, on the file the first one wrote: the boot screens, the opening and the title,
// then the recorded keys of tests/game/prep/prepitems_second_run.keys (recorded from the save
// menu's frame 3): Continue on slot 0 through the world map into the preparations, the Pick
// takes the convoy's sword, Start.
constexpr int kSecondShift = uitest::kSaveMenuStart - 3;
constexpr int Second(int recorded) { return kSecondShift + recorded; }
std::string SecondRunKeyFile(const std::string& dir) {
    std::vector<u16> masks(kSecondShift, 0);
    preprun::AppendRecordedKeys(&masks, std::string(MV8PC_SOURCE_DIR) + "/tests/game/prep/prepitems_second_run.keys");
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001}})
        for (int f = frame; f <= frame + 1; f++) masks[f] |= (u16)bits;
    return preprun::WriteKeyFile(dir + "/prepitems_second_run.keys", masks);
}

using preprun::LoadSaveFile;
using preprun::Shot;

TEST(PrepItemsProgram, TheItemsScreenGivesAllTakesFromTheSupplyAndTheSaveHoldsTheItems) {
    std::string dir = MakeTempDir();
    std::string save = dir + "/game.sav";
    const std::vector<Shot> shots = {
        {At(848), 0xD2E05097, "Items: the grid, the Lord's three items"},
        {At(936), 0x8F7BDAAA, "Give all: the Lord holds nothing"},
        {At(1054), 0x844A92E8, "Supply, Take: the sword page"},
        {At(1126), 0x2CECA6D8, "the switch to the staff page, the list cleared mid-slide"},
        {At(1214), 0xCDB5B20A, "the staff taken: two items left in the convoy"},
        {At(1450), 0xBFA01BE3, "Trade with the Pick"},
        {At(1504), 0xA22D1EE5, "the Heal moved over to the Pick"},
        {At(1736), 0x943ACF6A, "List: the convoy's sword, the title"},
        {At(1800), 0x257B24F6, "the sword taken by the Lord: two swords left"},
        {At(2112), 0x2AB79E5C, "Use: the booster's question box, Yes chosen"},
        {At(2140), 0xF5FC3EFA, "the booster applied: its popup and label"},
        {At(2242), 0xCD53CF87, "the booster used up: the Pick holds the sword and the Heal, B fading the screen out"},
        {At(2270), 0xE62CE024, "back on the items screen's commands"},
        {At(2440), 0x145A9EA6, "Armory: the welcome, Buy and Sell, the goods, the down arrow"},
        {At(2880), 0x5F3BC4FC, "Supply, Take after giving the sword: the lance page, the help box the first switch opens"},
        {At(2970), 0x26F9DC21, "the lance taken: the Pick holds the Heal and the lance"},
        {At(4026), 0x142A0E26, "back on the base menu after saving"},
        {At(4210), 0x6770F159, "Start: the chapter's first player phase, its goal window"},
    };
    const std::string keys = KeyFile(dir);
    auto Run = [&](int frames, const std::string& dump) { return preprun::RunChapter4(save, keys, dir, frames, dump); };
    preprun::ExpectShotsFromEmptyFile(shots, save, dir, Run);
    // The crops: the grid, the Lord's item panel and the funds; the Pick's stat panel after the
    // booster.
    const std::vector<preprun::Crop> crops = {
        {At(848), 0, 0, 240, 32, "items_grid.ppm"},
        {At(848), 0, 72, 120, 56, "items_panel.ppm"},
        {At(848), 160, 128, 64, 24, "items_funds.ppm"},
        {At(2140), 128, 8, 112, 80, "use_stat_panel.ppm"},
    };
    preprun::ExpectCropsOfRuns(crops, dir, [&] { std::remove(save.c_str()); }, Run);
    std::remove(save.c_str());
    ProgramRun run = Run(At(4330), "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[gamectrl] a new game starts in chapter 4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[bmap] turn 1, player phase"), std::string::npos) << "Start began the chapter";
    EXPECT_NE(run.out.find("[shop] closed: gold 0, unit 0x03"), std::string::npos) << "the armory visited";
    EXPECT_EQ(run.out.find("[stub] StartPrepItemScreen"), std::string::npos);

    // Read back: slot 0 holds chapter 4 saved from the preparations, with the items as moved.
    ASSERT_NO_FATAL_FAILURE(preprun::ExpectPreparationsSave(save, false));
    auto Item = [](int id, int uses) { return (u16)(id | uses << 8); };
    const struct { int charId; std::vector<u16> items; } owners[] = {
        {1, {Item(0x01, 46)}},                        // gave all, took the staff, traded it, took a sword
        {2, {Item(0x14, 45)}},                        // untouched
        {3, {Item(0x4B, 30), Item(0x14, 45)}},        // the booster used, the Heal traded in, the sword
                                                      // given, the lance taken
        {0x0B, {Item(0x01, 46)}},
        {0x0C, {}},
    };
    for (const auto& o : owners) {
        Unit* unit = GetUnitFromCharIdAndFaction(o.charId, 0);
        ASSERT_NE(unit, nullptr) << o.charId;
        std::vector<u16> items;
        for (u16 item : unit->items)
            if (item) items.push_back(item);
        EXPECT_EQ(items, o.items) << "character " << o.charId;
    }
    Unit* pick = GetUnitFromCharIdAndFaction(3, 0);
    EXPECT_EQ(pick->maxHP, pick->pClassData->baseHP + pick->pCharacterData->baseHP + 7) << "the booster's 7 HP";
    // The convoy: the Pick's sword, the one item left.
    const u16* convoy = GetConvoyItemArray();
    EXPECT_EQ(convoy[0], Item(0x01, 46));
    EXPECT_EQ(convoy[1], 0);
    const std::vector<unsigned char> afterFirst = ReadBytes(save);

    // The second run continues that game: its items screen shows the saved inventories and the
    // convoy, the Pick takes the sword, and Start begins the chapter with it.
    const std::string keys2 = SecondRunKeyFile(dir);
    auto Run2 = [&](int frames, const std::string& dump) {
        std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_KEYFILE=" + keys2,
                                        "MV8PC_DUMP_DIR=" + dir};
        if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
        return RunTestProgram({"--save", save, MV8PC_TEST_CART}, env);
    };
    const std::vector<Shot> shots2 = {
        {Second(1768), 0xB86F20BD, "the continued game's grid: the Lord's sword as saved"},
        {Second(1918), 0xCA0173D1, "Supply: the convoy's sword beside Give and Take"},
        {Second(2018), 0x2094CF01, "the sword taken: the Pick holds three items, the convoy none"},
        {Second(2368), 0x71F6253F, "Start: the chapter's first player phase"},
    };
    for (const Shot& s : shots2) {
        WriteBytes(save, afterFirst);
        preprun::ExpectShot(Run2(s.frame + 1, std::to_string(s.frame)), dir, s);
    }
    WriteBytes(save, afterFirst);
    ProgramRun second = Run2(Second(2550), "");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_NE(second.out.find("[bmap] turn 1, player phase"), std::string::npos) << second.out;
    // Read back: the new phase's suspend save holds the Pick with the sword and an empty convoy.
    ASSERT_TRUE(LoadSaveFile(save));
    ASSERT_TRUE(IsValidSuspendSave(kSuspendBlock));
    ReadSuspendSave(kSuspendBlock);
    Unit* taker = GetUnitFromCharIdAndFaction(3, 0);
    ASSERT_NE(taker, nullptr);
    std::vector<u16> items;
    for (u16 item : taker->items)
        if (item) items.push_back(item);
    EXPECT_EQ(items, (std::vector<u16>{Item(0x4B, 30), Item(0x14, 45), Item(0x01, 46)}));
    EXPECT_EQ(GetConvoyItemArray()[0], 0);
}

}  // namespace

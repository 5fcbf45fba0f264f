// The items screen on a prepared save in the test program (MV8PC_TEST_CHAPTER=4). A new game is
// saved on the preparations' base menu (prepitems_base_save.keys); the test then reads that slot
// back and writes it again with the game's own writers, holding gold 1,000 and five units: the
// Lord with three items, the Rider with five, the Pick with the HP booster (item 93), the Blade
// at level 12 with item 183 and the dancer with a single item; the convoy holds eight items over
// the sword, lance, staff, anima and item pages, among them one sword at 30 and at 12 uses.
// Continue on that file (prepitems_prepared_save.keys) opens the base menu; Items shows the grid;
// the Lord gives all three items; Supply: Take, the switch to the staff page, the staff taken;
// Trade moves his last item to the Pick; List swaps a convoy sword in; the Pick uses the
// booster; Save on slot 0, then Start. The steps are pinned by frame hashes (MV8PC_DUMP_FRAMES /
// MV8PC_DUMP_DIR write the PPMs to look at), the grid, the item panel, the funds and the stat
// panel by crops (tests/game/prep/golden; MV8PC_GOLDEN_WRITE writes them again), and the file
// is read back with the game's readers: the convoy's contents and order and every inventory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

constexpr int kKeyFileStart = preprun::kKeyFileStart;
// The base file: written once the base menu's Save has closed.
constexpr int kBaseFrames = kKeyFileStart + 1700;

// The run on the prepared save: the boot screens, the opening and the title, then the recorded
// keys of tests/game/prep/prepitems_prepared_save.keys (recorded from the save menu's frame 3).
constexpr int kShift = uitest::kSaveMenuStart - 3;
constexpr int At(int recorded) { return kShift + recorded; }
std::string PreparedRunKeyFile(const std::string& dir) {
    std::vector<u16> masks(kShift, 0);
    preprun::AppendRecordedKeys(&masks, std::string(MV8PC_SOURCE_DIR) + "/tests/game/prep/prepitems_prepared_save.keys");
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001}})
        for (int f = frame; f <= frame + 1; f++) masks[f] |= (u16)bits;
    return preprun::WriteKeyFile(dir + "/prepitems_prepared_save.keys", masks);
}

constexpr u16 Item(int id, int uses) { return (u16)(id | uses << 8); }

// The prepared party (level 0: as saved) and convoy, in the order they are written.
const struct {
    int charId, level;
    std::vector<u16> items;
} kParty[] = {
    {1, 0, {Item(0x01, 46), Item(0x14, 45), Item(0x4B, 30)}},                                     // Lord
    {2, 0, {Item(0x14, 45), Item(0x15, 16), Item(0x1F, 45), Item(0x6C, 3), Item(0x6B, 15)}},      // Rider
    {3, 0, {Item(0x01, 46), Item(0x5D, 1)}},                                                      // Pick: the booster
    {0x0B, 12, {Item(0xB7, 1)}},                                                                  // Blade
    {0x0C, 0, {Item(0x6C, 3)}},                                                                   // dancer
};
const u16 kConvoy[] = {Item(0x6C, 3),  Item(0x01, 30), Item(0x38, 40), Item(0x14, 45),
                       Item(0x01, 12), Item(0x4C, 20), Item(0x15, 16), Item(0x6B, 15)};

int sPickMaxHP;

// Slot 0 of the save file at `path` read, prepared and written again; the file holds the result.
void PrepareSave(const std::string& path) {
    ASSERT_TRUE(preprun::LoadSaveFile(path));
    ASSERT_TRUE(IsSaveValid(0));
    ReadGameSave(0);
    SetPartyGoldAmount(1000);
    for (const auto& p : kParty) {
        Unit* unit = GetUnitFromCharIdAndFaction(p.charId, 0);
        ASSERT_NE(unit, nullptr) << p.charId;
        if (p.level) unit->level = (u8)p.level;
        if (p.charId == 3) sPickMaxHP = unit->maxHP;
        for (int i = 0; i < 5; i++) unit->items[i] = i < (int)p.items.size() ? p.items[i] : 0;
    }
    ClearSupplyItems();
    std::memcpy(GetConvoyItemArray(), kConvoy, sizeof kConvoy);
    WriteGameSave(0);
    const u8* sram = HlvPtr<u8>(HLV_SRAM_BASE);
    WriteBytes(path, std::vector<unsigned char>(sram, sram + kSramSize));
}

std::vector<u16> Items(const Unit* unit) {
    std::vector<u16> items;
    for (u16 item : unit->items)
        if (item) items.push_back(item);
    return items;
}

using preprun::Shot;

TEST(PrepItemsProgram, OnAPreparedSaveTheItemsScreenMovesItemsAndTheSaveHoldsThem) {
    std::string dir = MakeTempDir();
    std::string save = dir + "/game.sav";
    const std::string baseKeys = preprun::NewGameKeyFile(dir, "prepitems_base_save.keys");
    ProgramRun base = preprun::RunChapter4(save, baseKeys, dir, kBaseFrames, "");
    ASSERT_EQ(base.exitCode, 0) << base.out;
    ASSERT_NO_FATAL_FAILURE(PrepareSave(save));
    const std::vector<unsigned char> prepared = ReadBytes(save);
    // MV8PC_PREPARED_SAVE=FILE keeps a copy of the prepared file (to run the program on by hand).
    if (getenv("MV8PC_PREPARED_SAVE")) WriteBytes(getenv("MV8PC_PREPARED_SAVE"), prepared);
    // Read back, the file holds the prepared game.
    ASSERT_TRUE(preprun::LoadSaveFile(save));
    ReadGameSave(0);
    EXPECT_EQ(GetPartyGoldAmount(), 1000);
    std::vector<u16> convoyWritten(std::begin(kConvoy), std::end(kConvoy));
    convoyWritten.push_back(0);
    EXPECT_EQ(std::vector<u16>(GetConvoyItemArray(), GetConvoyItemArray() + 9), convoyWritten);
    for (const auto& p : kParty) EXPECT_EQ(Items(GetUnitFromCharIdAndFaction(p.charId, 0)), p.items) << p.charId;

    const std::string keys = PreparedRunKeyFile(dir);
    auto Run = [&](int frames, const std::string& dump) {
        WriteBytes(save, prepared);
        std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_KEYFILE=" + keys,
                                        "MV8PC_DUMP_DIR=" + dir};
        if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
        return RunTestProgram({"--save", save, MV8PC_TEST_CART}, env);
    };
    const std::vector<Shot> shots = {
        {At(1568), 0xC750D2F3, "Continue: the base menu"},
        {At(1698), 0x4CD41688, "Items: the grid, the Lord's three items, funds 1,000"},
        {At(1786), 0xF647CBEE, "Give all: the Lord holds nothing"},
        {At(1904), 0xC14A1FA, "Supply, Take: the sword page, 12 uses before 30"},
        {At(1978), 0x1917D5C9, "the switch to the staff page, the list cleared mid-slide"},
        {At(2064), 0xCFAEC4D0, "the Heal taken: the convoy's other staff left"},
        {At(2238), 0x86267155, "Trade with the Pick"},
        {At(2354), 0x7394931B, "the Heal, the Lord's last item, moved over to the Pick"},
        {At(2532), 0xB1CD5613, "List: the sword page, the convoy's swords and the Pick's"},
        {At(2650), 0x376421CF, "the convoy's sword at 12 uses taken by the Lord"},
        {At(2938), 0xD8B52AE8, "Use: the booster's question box, Yes chosen"},
        {At(2968), 0xAD3C9539, "the booster applied: its popup and label"},
        {At(3734), 0x35EBE4E, "Save: the slot's question, Save chosen"},
        {At(4107), 0x142A0E26, "back on the base menu after saving"},
        {At(4567), 0x2A8CF7C3, "Start: the chapter's first player phase"},
    };
    for (const Shot& s : shots) preprun::ExpectShot(Run(s.frame + 1, std::to_string(s.frame)), dir, s);
    // The crops: the grid, the Lord's item panel and the funds; the Pick's stat panel after the
    // booster.
    const std::vector<preprun::Crop> crops = {
        {At(1698), 0, 0, 240, 32, "prepared_items_grid.ppm"},
        {At(1698), 0, 72, 120, 56, "prepared_items_panel.ppm"},
        {At(1698), 160, 128, 64, 24, "prepared_items_funds.ppm"},
        {At(2968), 128, 8, 112, 80, "prepared_use_stat_panel.ppm"},
    };
    preprun::ExpectCropsOfRuns(crops, dir, [] {}, Run);

    ProgramRun run = Run(At(4600), "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[bmap] turn 1, player phase"), std::string::npos) << "Start began the chapter";
    EXPECT_EQ(run.out.find("[stub] StartPrepItemScreen"), std::string::npos);

    // Read back: slot 0 holds chapter 4 saved from the preparations, with the items as moved.
    ASSERT_NO_FATAL_FAILURE(preprun::ExpectPreparationsSave(save, true));
    EXPECT_EQ(GetPartyGoldAmount(), 1000);
    const struct { int charId; std::vector<u16> items; } owners[] = {
        {1, {Item(0x01, 12)}},                                  // gave all, took and traded the Heal, took a sword
        {2, kParty[1].items},                                   // untouched
        {3, {Item(0x01, 46), Item(0x4B, 30)}},                  // the booster used, the Heal traded in
        {0x0B, {Item(0xB7, 1)}},
        {0x0C, {Item(0x6C, 3)}},
    };
    for (const auto& o : owners) {
        Unit* unit = GetUnitFromCharIdAndFaction(o.charId, 0);
        ASSERT_NE(unit, nullptr) << o.charId;
        EXPECT_EQ(Items(unit), o.items) << "character " << o.charId;
    }
    EXPECT_EQ(GetUnitFromCharIdAndFaction(0x0B, 0)->level, 12);
    EXPECT_EQ(GetUnitFromCharIdAndFaction(3, 0)->maxHP, sPickMaxHP + 7) << "the booster's 7 HP";
    // The convoy in list order (a take sorts it): the Lord's three items went in, the Heal and
    // the sword at 12 uses came out.
    const std::vector<u16> convoy = {Item(0x01, 30), Item(0x01, 46), Item(0x4C, 20), Item(0x6C, 3), Item(0x38, 40),
                                     Item(0x14, 45), Item(0x15, 16), Item(0x6B, 15), Item(0x14, 45)};
    std::vector<u16> held;
    for (const u16* c = GetConvoyItemArray(); held.size() < 100 && *c; c++) held.push_back(*c);
    EXPECT_EQ(held, convoy);
}

}  // namespace

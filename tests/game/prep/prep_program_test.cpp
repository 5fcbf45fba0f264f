// The preparations in the test program: a new game started in the preparations chapter
// (MV8PC_TEST_CHAPTER=4) on an empty save file, driven by a recorded key file
// (prep_chapter4.keys): its opening opens the base menu, three of the five units are picked (the
// forced Lord refused), two change places in Formation, the game is saved from the map's menu
// and Start begins the chapter. A second run on that file copies the slot, erases the copy and
// continues the saved game into its preparations. The steps are pinned by frame hashes
// (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs to look at), and the file is read back with
// the game's readers. Crops of the base menu (tests/game/prep/golden; MV8PC_GOLDEN_WRITE writes
// them again) keep its goal strip and menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/game/prep/prep_program_run.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The key file's first line is this frame: the one after the slot key of the new game. Its
// frames below are given as recorded, counted from kRecordedStart.
constexpr int kKeyFileStart = preprun::kKeyFileStart;
constexpr int kRecordedStart = 754;
constexpr int At(int recorded) { return kKeyFileStart + recorded - kRecordedStart; }

std::string KeyFile(const std::string& dir) { return preprun::NewGameKeyFile(dir, "prep_chapter4.keys"); }

// The second run: the boot screens, the opening and the title, then the save menu's recorded
// keys of tests/game/save/savemenu_second_run.keys (recorded from the menu's frame 3) up to its
// Yes: Copy 0 -> 1, Erase 1, Continue on slot 0 (the box warns that the suspend save will be
// lost), Yes; the game continues on the world map (a save from the preparations of a story
// chapter goes through it): A at kSecondWorldMapKey on the lord's node takes its chapter, whose
// intro plays; then A at kSecondPickKey on the continued preparations' base menu (Pick Units).
constexpr int kSecondShift = uitest::kSaveMenuStart - 3;
constexpr int kSecondYes = kSecondShift + 540;
constexpr int kSecondWorldMapKey = kSecondShift + 1298;
constexpr int kSecondPickKey = kSecondWorldMapKey + 770;
std::string SecondRunKeyFile(const std::string& dir) {
    std::vector<u16> masks(kSecondShift, 0);
    preprun::AppendRecordedKeys(&masks, std::string(MV8PC_SOURCE_DIR) + "/tests/game/save/savemenu_second_run.keys");
    masks.resize(kSecondYes + 2);
    masks.resize(kSecondPickKey + 2, 0);
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001}, {kSecondWorldMapKey, 0x001},
                               {kSecondPickKey, 0x001}})
        for (int f = frame; f <= frame + 1; f++) masks[f] |= (u16)bits;
    return preprun::WriteKeyFile(dir + "/prep_second_run.keys", masks);
}

using preprun::LoadSaveFile;
using preprun::Shot;

TEST(PrepProgram, ThePreparationsChapterPicksSwapsSavesAndStartsThenItsSaveIsCopiedErasedAndContinued) {
    std::string dir = MakeTempDir();
    std::string save = dir + "/game.sav";
    const std::vector<Shot> shots = {
        {uitest::kSaveMenuStart + 27, 0x0660CC6D, "an empty file: New Game and Extras"},
        {uitest::kSaveMenuSlotKey + 4, 0x11500965, "the slot list: slot 0 written, its box flips"},
        {At(1520), 0xFE0530F5, "the opening played: the base menu with the preparations banner, the chapter banner (CHAPTER 0 5 X for number 11) and the Start and B buttons, the information sprite"},
        {At(1612), 0x024B4160, "the pick screen: the Lord refused; the left panel with his level, experience and items, the goal strip, the help prompt and both buttons"},
        {At(1940), 0x1ADDD0A9, "Formation: the cursor on the Lord, refused; nothing of the menu's frame left"},
        {At(1994), 0x81BACE37, "Formation: the formation cursor over a tile the Lord may not take (the closed mark)"},
        {At(2020), 0xA2A52F8A, "Formation: the formation cursor (breathing corners) on the Blade's tile, the marker over the start tile, the subtitle running"},
        {At(2035), 0x40AFB7AC, "the swap in mid-arc, the marker over each unit in flight"},
        {At(2090), 0x9065AB6D, "the swap done: the free map's side windows (the Blade's unit window, the terrain window, the menu button top right)"},
        {At(2600), 0x72C6B733, "the yes/no of slot 0"},
        {At(2990), 0x17827B7E, "back on the map's menu after saving"},
        {At(3199), 0x8F46FD8B, "Start: the player's phase (the menu and its hand gone), the goal window with the chapter's goal sliding in"},
    };
    const std::string keys = KeyFile(dir);
    auto Run = [&](int frames, const std::string& dump) { return preprun::RunChapter4(save, keys, dir, frames, dump); };
    // Each shot from a run of its own, then the whole run, whose file is read back.
    preprun::ExpectShotsFromEmptyFile(shots, save, dir, Run);
    // The crop of the base menu: the banner's place and the chapter goal's strip (top right),
    // the menu and its help text.
    // The pick screen's left panel (the Lord's level, experience and items) and its goal strip
    // and buttons; the formation cursor's two looks.
    const std::vector<preprun::Crop> crops = {
        {At(1520), 128, 0, 112, 48, "base_menu_banner_goal.ppm"},
        {At(1520), 0, 40, 176, 112, "base_menu_menu.ppm"},
        {At(1520), 16, 136, 152, 20, "base_menu_buttons.ppm"},
        {At(1520), 56, 12, 72, 24, "base_menu_preparations_banner.ppm"},
        {At(1612), 0, 0, 112, 104, "pick_screen_panel.ppm"},
        {At(1612), 0, 124, 200, 36, "pick_screen_goal_buttons.ppm"},
        {At(1994), 0, 40, 112, 72, "formation_cursor_closed.ppm"},
        {At(2020), 0, 40, 112, 72, "formation_cursor_valid.ppm"},
    };
    preprun::ExpectCropsOfRuns(crops, dir, [&] { std::remove(save.c_str()); }, Run);
    std::remove(save.c_str());
    ProgramRun run = Run(At(3200), "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[gamectrl] a new game starts in chapter 4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[bmap] turn 1, player phase"), std::string::npos) << run.out;
    for (const char* replaced : {"[stub] gProcScr_SALLYCURSOR", "[stub] StartSaveMenu", "[stub] Make6C_SaveMenuPostChapter",
                                 "[stub] GetPlayerLeaderPid"})
        EXPECT_EQ(run.out.find(replaced), std::string::npos) << replaced;

    // Read back: slot 0 holds chapter 4 saved from the preparations, with the picks.
    ASSERT_NO_FATAL_FAILURE(preprun::ExpectPreparationsSave(save, true));
    EXPECT_FALSE(IsSaveValid(1));
    // Without the swap the Pick stands on (1, 5) and the Blade on (3, 4).
    const struct { int charId; bool deployed; int x, y; } picks[] = {
        {1, true, 2, 3}, {2, false, -1, 4}, {3, true, 3, 4}, {0x0B, true, 1, 5}, {0x0C, false, -1, 7}};
    for (const auto& p : picks) {
        Unit* unit = GetUnitFromCharIdAndFaction(p.charId, 0);
        ASSERT_NE(unit, nullptr) << p.charId;
        EXPECT_EQ(!(unit->state & US_NOT_DEPLOYED), p.deployed) << "character " << p.charId;
        if (!p.deployed) continue;
        EXPECT_EQ(unit->xPos, p.x) << "character " << p.charId;
        EXPECT_EQ(unit->yPos, p.y) << "character " << p.charId;
    }
    const std::vector<unsigned char> afterFirst = ReadBytes(save);

    // A second run on that file: Resume, Continue, Copy, Erase, New Game and Extras; Copy 0 -> 1
    // and Erase 1; Continue warns (message 2178) and Yes goes on in the preparations, whose pick
    // screen shows the saved picks.
    const std::string keys2 = SecondRunKeyFile(dir);
    auto Run2 = [&](int frames, const std::string& dump) {
        std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_KEYFILE=" + keys2,
                                        "MV8PC_DUMP_DIR=" + dir};
        if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
        return RunTestProgram({"--save", save, MV8PC_TEST_CART}, env);
    };
    const std::vector<Shot> shots2 = {
        {uitest::kSaveMenuStart + 27, 0x2BDA88BD, "a game and a suspend save: six options"},
        {kSecondYes, 0x3D1204FE, "Continue warns that the suspended game will be lost; Yes chosen"},
        {kSecondPickKey + 70, 0x93F78A8E, "the continued preparations' pick screen: the Lord, the Pick and the Blade picked"},
    };
    for (const Shot& s : shots2) {
        WriteBytes(save, afterFirst);
        ProgramRun shot = Run2(s.frame + 1, std::to_string(s.frame));
        preprun::ExpectShot(shot, dir, s);
    }
    // Cut after the copy: slot 1 holds slot 0's game.
    WriteBytes(save, afterFirst);
    ASSERT_EQ(Run2(kSecondShift + 190, "").exitCode, 0);
    ASSERT_TRUE(LoadSaveFile(save));
    ASSERT_TRUE(IsSaveValid(1));
    PlaySt a, b;
    ReadGameSavePlaySt(0, &a);
    ReadGameSavePlaySt(1, &b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // The whole second run: slot 1 erased again, the suspend save given up for slot 0's game.
    WriteBytes(save, afterFirst);
    ProgramRun second = Run2(kSecondPickKey + 71, "");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(second.out.find("[bmap] turn 1"), std::string::npos) << "still in the preparations";
    ASSERT_TRUE(LoadSaveFile(save));
    EXPECT_TRUE(IsSaveValid(0));
    EXPECT_FALSE(IsSaveValid(1)) << "copied, then erased";
    EXPECT_FALSE(IsValidSuspendSave(kSuspendBlock)) << "Continue gave the suspend save up";
}

// The pick screen's left panel follows the hand: the dancer's head (the test art's second
// portrait), name, level and experience, and no items; Up puts the Pick's name, level,
// experience and items there (no head in the test art).
TEST(PrepProgram, ThePickScreensPanelFollowsTheHand) {
    std::string dir = MakeTempDir();
    std::string save = dir + "/game.sav";
    const std::string keys = preprun::NewGameKeyFile(dir, "prep_pick_panel.keys");
    auto Run = [&](int frames, const std::string& dump) { return preprun::RunChapter4(save, keys, dir, frames, dump); };
    constexpr int kDancer = kKeyFileStart + 910, kPick = kKeyFileStart + 955;
    const std::vector<Shot> shots = {
        {kDancer, 0xD3566D0F, "the dancer hovered: her head, level 1, nothing carried"},
        {kPick, 0x2187BA6B, "the Pick hovered: level 2, the sword and the robe"},
    };
    preprun::ExpectShotsFromEmptyFile(shots, save, dir, Run);
    const std::vector<preprun::Crop> crops = {
        {kDancer, 0, 0, 112, 104, "pick_screen_panel_dancer.ppm"},
        {kPick, 0, 0, 112, 104, "pick_screen_panel_pick.ppm"},
    };
    preprun::ExpectCropsOfRuns(crops, dir, [&] { std::remove(save.c_str()); }, Run);
}

}  // namespace

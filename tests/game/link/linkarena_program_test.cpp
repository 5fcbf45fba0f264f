// The link arena in the test program: MV8PC_TEST_GAME_ACTION=6 makes the save menu's first
// result open it (once), B leaves it for the save menu; another value is refused and the new
// game starts as usual.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/unit.h"
#include "game/save/arenasave.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/support/temp_dir.h"

#include "tests/game/ui/keyscripts.h"
#include "tests/support/run_program.h"

namespace {

constexpr int kLeaveKey = uitest::kSaveMenuSlotKey + 240;

TEST(LinkArenaProgram, TheSaveMenusResultOpensItAndBLeaves) {
    std::string keys;
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001},
                               {uitest::kSaveMenuNewGameKey, 0x001}, {uitest::kDifficultyDownKey, 0x080},
                               {uitest::kDifficultyTakeKey, 0x001}, {uitest::kSaveMenuSlotKey, 0x001},
                               {kLeaveKey, 0x002}})
        keys += std::to_string(frame) + ":" + std::to_string(bits) + ",";
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(kLeaveKey + 200), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + keys, "MV8PC_TEST_GAME_ACTION=6"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    size_t taken = run.out.find("[gamectrl] the save menu's result becomes game action 6 (the link arena)\n");
    size_t opens = run.out.find("[link] the link arena opens");
    size_t closes = run.out.find("[link] the link arena closes\n");
    ASSERT_NE(taken, std::string::npos) << run.out;
    ASSERT_NE(opens, std::string::npos) << run.out;
    ASSERT_NE(closes, std::string::npos) << run.out;
    EXPECT_LT(opens, closes);
    EXPECT_EQ(run.out.find("[opening] chapter 0 intro: "), std::string::npos) << "no new game";
    EXPECT_EQ(run.out.find("[stub] StartLinkArenaMainMenu"), std::string::npos);
}

// A save file holding only fresh records and two multi-arena teams of one Lord each (an Iron
// Sword, 20 HP).
std::string WriteTwoTeamSave() {
    std::string path = MakeTempDir() + "/game.sav";
    u8* sram = HlvPtr<u8>(HLV_SRAM_BASE);
    std::memset(sram, 0xFF, kSramSize);
    gBoolSramWorking = 1;
    SramInit();
    InitGlobalSaveInfodata();
    WriteNewMultiArenaSave();
    Unit units[5] = {};
    units[0].pCharacterData = GetCharacterData(1);
    units[0].pClassData = GetClassData(1);
    units[0].level = 3;
    units[0].maxHP = units[0].curHP = 20;
    units[0].pow = 6;
    units[0].ranks[0] = 31;
    units[0].items[0] = (u16)(1 | 40 << 8);
    WriteMultiArenaSaveTeam(0, units, "First");
    WriteMultiArenaSaveTeam(1, units, "Second");
    WriteBytes(path, std::vector<unsigned char>(sram, sram + kSramSize));
    std::memset(sram, 0xFF, kSramSize);
    gBoolSramWorking = 0;
    return path;
}

// Practice on the two saved teams: one attack by keys, the computer's answer that fells the
// player's Lord, the winner's bonus, the menu again, and B leaves the link arena.
TEST(LinkArenaProgram, APracticeBattle) {
    std::string save = WriteTwoTeamSave();
    const int menu = uitest::kSaveMenuSlotKey;
    std::string keys;
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001},
                               {uitest::kSaveMenuNewGameKey, 0x001}, {uitest::kDifficultyDownKey, 0x080},
                               {uitest::kDifficultyTakeKey, 0x001}, {uitest::kSaveMenuSlotKey, 0x001},
                               {menu + 200, 0x080}, {menu + 230, 0x001}, {menu + 400, 0x001}, {menu + 460, 0x001},
                               {menu + 520, 0x001}, {menu + 580, 0x001}, {menu + 1800, 0x002}})
        keys += std::to_string(frame) + ":" + std::to_string(bits) + ",";
    ProgramRun run = RunTestProgram({"--save", save, MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(menu + 2000), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + keys, "MV8PC_TEST_GAME_ACTION=6"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> steps = {"[link] practice: 2 teams (slots 0 1 ",
                                      "[link] the arena battle begins: 2 sides, 1 1 0 0 units\n",
                                      "[link] side 0's phase\n",
                                      "[link] unit 1 attacks unit 65: ",
                                      "[link] side 1's phase\n",
                                      "[link] unit 65 attacks unit 1: HP 9 -> 9, 9 -> 0, ",
                                      "[link] the winner: side 1\n",
                                      "[link] the arena battle ends: outcome 0, scores 10 70 0 0\n",
                                      "[link] practice: the battle is over (first place: side 1)\n",
                                      "[link] the link arena closes\n"};
    size_t at = 0;
    for (const std::string& step : steps) {
        size_t found = run.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << run.out;
        at = found + step.size();
    }
    EXPECT_EQ(run.out.find("[stub] ProcScr_SIOPRA"), std::string::npos);
}

TEST(LinkArenaProgram, AnotherActionIsRefused) {
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(uitest::kSaveMenuSlotKey + 400), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::StartKeys(), "MV8PC_TEST_GAME_ACTION=3"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[test] MV8PC_TEST_GAME_ACTION=3 is not taken (6: the link arena)\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("[link] the link arena opens"), std::string::npos);
}

}  // namespace

// The link arena in the test program: MV8PC_TEST_GAME_ACTION=6 makes the save menu's first
// result open it (once), B leaves it for the save menu; another value is refused and the new
// game starts as usual.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "game/bmap/unit.h"
#include "game/save/arenasave.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/support/program_shots.h"

namespace {

// The keys of a run from power-on: the save menu's first result opens the link arena, then
// `after` (frames counted from the save menu's slot key).
std::string ArenaKeys(std::initializer_list<std::pair<int, int>> after) {
    std::string keys = NewGameKeys();
    for (auto [frame, bits] : after) AddKeys(&keys, {{uitest::kSaveMenuSlotKey + frame, bits}});
    return keys;
}

// A run whose save menu's first result opens the link arena (MV8PC_TEST_GAME_ACTION=6).
TestRun ArenaRun(const std::string& keys, const std::string& save = "") {
    return {keys, -1, save, {"MV8PC_TEST_GAME_ACTION=6"}};
}

constexpr int kLeaveKey = 240;   // from the save menu's slot key

TEST(LinkArenaProgram, TheSaveMenusResultOpensItAndBLeaves) {
    ProgramRun run = RunFrames(ArenaRun(ArenaKeys({{kLeaveKey, 0x002}})), uitest::kSaveMenuSlotKey + kLeaveKey + 200);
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
// Sword, 20 HP; or `hp`).
std::string WriteTwoTeamSave(int hp = 20) {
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
    units[0].maxHP = units[0].curHP = (s8)hp;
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
    const std::string keys = ArenaKeys({{200, 0x080}, {230, 0x001}, {400, 0x001}, {460, 0x001}, {520, 0x001},
                                        {580, 0x001}, {1800, 0x002}});
    ProgramRun run = RunFrames(ArenaRun(keys, save), menu + 2000);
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

// Practice, one attack of each side, then Start and Yes give the battle up: outcome 1, the menu
// again, and B leaves with the link-arena flag cleared; game control goes on to the save menu.
// Frames are counted from the save menu's slot key; the pinned ones were looked at (set
// MV8PC_TEST_PICTURES to a folder to keep the dumps).
constexpr int kPracticeKey = 230, kAttackerKey = 400, kSurrenderKey = 1700, kYesKey = kSurrenderKey + 40,
              kLeaveMenuKey = kSurrenderKey + 300;
std::string SurrenderRunKeys() {
    return ArenaKeys({{200, 0x080}, {kPracticeKey, 0x001}, {kAttackerKey, 0x001}, {kAttackerKey + 60, 0x001},
                      {kAttackerKey + 120, 0x001}, {kAttackerKey + 180, 0x001}, {kSurrenderKey, 0x008},
                      {kYesKey, 0x001}, {kLeaveMenuKey, 0x002}});
}

TEST(LinkArenaProgram, PracticeThenSurrender) {
    const std::string save = WriteTwoTeamSave(40);
    const std::string keys = SurrenderRunKeys();
    ProgramRun run = RunFrames(ArenaRun(keys, save), uitest::kSaveMenuSlotKey + kLeaveMenuKey + 200);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> steps = {"[link] practice: 2 teams (slots 0 1 ",
                                      "[link] side 0's phase\n",
                                      "[link] unit 1 attacks unit 65: HP 40 -> 29, 40 -> 29, points 10 and 10\n",
                                      "[link] side 1's phase\n",
                                      "[link] unit 65 attacks unit 1: HP 29 -> 18, 29 -> 18, points 10 and 10\n",
                                      "[link] side 0's phase\n",
                                      "[link] the arena battle ends: outcome 1, scores 20 20 0 0\n",
                                      "[link] practice: the battle was given up (outcome 1)\n",
                                      "[link] the link arena closes\n",
                                      "[link] the link-arena flag is cleared\n",
                                      "name savemenu\n"};
    size_t at = 0;
    for (const std::string& step : steps) {
        size_t found = run.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << run.out;
        at = found + step.size();
    }
    EXPECT_EQ(run.out.find("[link] the winner"), std::string::npos) << "given up: no bonus stage";
    EXPECT_EQ(run.out.find("[stub] StartLinkArenaMainMenu"), std::string::npos);

    const std::string dir = MakeTempDir();
    const Shot shots[] = {   // frames from the save menu's slot key
        {97, 0xCB71F7B8, "the menu's rows slide in"},
        {122, 0xE78CD20C, "the menu at rest with the help of its first row"},
        {614, 0x676FB9B3, "the combatants reappear at the centre in the warp's sparkle"},
        {872, 0xFAC23D9E, "the points banner zooms in over the numbers rising from the combatants"},
        {938, 0xCA68B2CD, "the numbers fly into the boxes"},
        {962, 0x946A9EB8, "both sides' points counted into their boxes"},
        {1232, 0xAA6498BD, "the computer's attack"},
        {kYesKey - 2, 0x29680FF8, "the surrender prompt, the hand on Yes under the question"},
        {kLeaveMenuKey - 168, 0x0A1883A5, "the menu again after the surrender"},
    };
    for (const Shot& shot : shots)   // each run on a save file of its own
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(ArenaRun(keys, WriteTwoTeamSave(40)), dir,
                                                {uitest::kSaveMenuSlotKey + shot.frame, shot.hash, shot.what}));
}

TEST(LinkArenaProgram, AnotherActionIsRefused) {
    ProgramRun run = RunFrames({uitest::StartKeys(), -1, "", {"MV8PC_TEST_GAME_ACTION=3"}}, uitest::kSaveMenuSlotKey + 400);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[test] MV8PC_TEST_GAME_ACTION=3 is not taken (6: the link arena)\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("[link] the link arena opens"), std::string::npos);
}

}  // namespace

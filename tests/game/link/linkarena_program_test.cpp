// The link arena in the test program: MV8PC_TEST_GAME_ACTION=6 makes the save menu's first
// result open it (once), B leaves it for the save menu; another value is refused and the new
// game starts as usual.
#include <gtest/gtest.h>

#include <string>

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

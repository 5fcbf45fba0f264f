// The arena run of the test program: a new game started in test chapter 8
// (MV8PC_TEST_CHAPTER=8), whose opening puts the duelist beside the arena square and gives the
// party 3,000 gold. The duelist steps onto the arena, takes the Arena command, pays the wager,
// fells the opponent with its first blow in the battle scene and is paid twice the wager on the
// results screen. The frames are pinned after a look (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR
// writes the PPMs).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "tests/support/program_shots.h"

namespace {

// Chapter 8 has no monologue and no world-map stop, so its player phase takes keys from
// kArenaTurnKeys after power-on (the same start keys as every run): L puts the cursor on the
// duelist (the cursor starts on the lord, who is not here), A shows its reach, Right onto the
// arena square and A moves it there; A on Arena (the menu's first command), then A every 20
// frames through the greeting, the wager (its yes), the instructions and the last words. The
// fight needs no key; the results screen closes by itself.
constexpr int kArenaTurnKeys = 2260;
constexpr int TurnFrame(int f) { return kArenaTurnKeys + f; }
constexpr int kRunFrames = TurnFrame(1000);

std::string Keys() {
    std::string keys = uitest::StartKeys();
    AddKeys(&keys, {{TurnFrame(0), 0x200}, {TurnFrame(20), 0x001}, {TurnFrame(36), 0x010}, {TurnFrame(60), 0x001}});
    for (int at = 120; at <= 640; at += 20) AddKeys(&keys, {{TurnFrame(at), 0x001}});
    keys.pop_back();
    return keys;
}

constexpr Shot kShots[] = {
    {TurnFrame(110), 0x7EC4EB9E, "the duelist on the arena square: Arena, Item, Wait"},
    {TurnFrame(200), 0xEC30146A, "the wager screen: the master's face, the wager being named, the party's 3,000 gold"},
    {TurnFrame(340), 0xF1122B97, "the fight in the battle scene: both at full HP (17 and 6)"},
    {TurnFrame(640), 0x9789CD24, "the opponent's gauge at 0"},
    {TurnFrame(740), 0xFABE27A2, "the results screen: \"You win 1500 gold!\", the gold 3,750"},
    {TurnFrame(820), 0xE6314E53, "the map again after the results, before the duelist's sprite is back"},
};

TEST(ArenaProgram, TheDuelistWinsTheArenaFightAndIsPaidTwiceTheWager) {
    const std::string dir = MakeTempDir();
    const int first = kShots[0].frame, last = kShots[std::size(kShots) - 1].frame;
    ProgramRun run = RunFrames({Keys(), 8}, kRunFrames, dir, std::to_string(first) + "-" + std::to_string(last));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 8"), std::string::npos) << log;
    // The gold before, the wager taken, the fight as the battle scene, then the payout.
    const size_t gift = log.find("[popup] 3000 gold got: the party's gold 0 -> 3000");
    ASSERT_NE(gift, std::string::npos) << log;
    int wager = 0, afterWager = 0;
    const size_t paid = log.find("[arena] wager ", gift);
    ASSERT_NE(paid, std::string::npos) << log;
    ASSERT_EQ(sscanf(log.c_str() + paid, "[arena] wager %d paid: gold %d", &wager, &afterWager), 2) << log;
    EXPECT_GT(wager, 0);
    EXPECT_EQ(afterWager, 3000 - wager);
    const size_t scene = log.find("[banim] battle scene: unit 0x01", paid);
    ASSERT_NE(scene, std::string::npos) << "the fight plays as the battle scene\n" << log;
    EXPECT_NE(log.find("[banim] the arena scene is over", scene), std::string::npos) << log;
    char results[96];
    snprintf(results, sizeof results, "[arena] results: result 1, wager %d, gold %d", wager, 3000 - wager + 2 * wager);
    EXPECT_NE(log.find(results, scene), std::string::npos) << results << "\n" << log;
    EXPECT_NE(log.find("[bmap] turn 1, enemy phase", scene), std::string::npos) << "the turn goes on\n" << log;
    for (const char* bad : {"has no payout", "[event] game over", "StartArenaScreen", "StartArenaResultsScreen"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    for (const Shot& s : kShots) ExpectDumpedShot(dir, s);
    system(("rm -rf " + dir).c_str());
}

}  // namespace

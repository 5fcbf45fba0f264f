// The arena run of the test program: a new game started in test chapter 8
// (MV8PC_TEST_CHAPTER=8), whose opening puts the duelist beside the arena square and gives the
// party 3,000 gold. The duelist steps onto the arena, takes the Arena command and pays the
// wager; the match plays in the battle scene exchange after exchange (each side strikes once
// in each) until the third fells the opponent, and ends with one fade to black; the results
// screen pays twice the wager. The frames are pinned after a look (MV8PC_DUMP_FRAMES with
// MV8PC_DUMP_DIR writes the PPMs), and the unit's record is read back from the suspend save
// that the enemy phase writes.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/save/suspend.h"
#include "tests/game/prep/prep_program_run.h"
#include "tests/support/program_shots.h"

namespace {

// Chapter 8 has no monologue and no world-map stop, so its player phase takes keys from
// kArenaTurnKeys after power-on (the same start keys as every run): L puts the cursor on the
// duelist (the cursor starts on the lord, who is not here), A shows its reach, Right onto the
// arena square and A moves it there; A on Arena (the menu's first command), then A every 20
// frames through the greeting, the wager (its yes), the instructions and the last words. The
// match needs no key; the results screen closes by itself.
constexpr int kArenaTurnKeys = 2260;
constexpr int TurnFrame(int f) { return kArenaTurnKeys + f; }
constexpr int kRunFrames = TurnFrame(1240);
// The battle scene: lit from the first frame of its fade from black to the last before its
// fade to black ends.
constexpr int kSceneLit = TurnFrame(285), kSceneBlack = TurnFrame(889);
constexpr int kDuelist = 0x34;

// `stop`, when given, is the frame of a B press in the battle scene.
std::string Keys(int stop = 0) {
    std::string keys = uitest::StartKeys();
    AddKeys(&keys, {{TurnFrame(0), 0x200}, {TurnFrame(20), 0x001}, {TurnFrame(36), 0x010}, {TurnFrame(60), 0x001}});
    for (int at = 120; at <= 260; at += 20) AddKeys(&keys, {{TurnFrame(at), 0x001}});
    if (stop) AddKeys(&keys, {{stop, 0x002}});
    keys.pop_back();
    return keys;
}

// One fade to black, at the match's end: every frame of the scene before `black` is lit.
void ExpectSceneLitUntil(const std::string& dir, int black) {
    for (int f = kSceneLit; f < black; f++) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", f);
        int lit = 0;
        FrameDumpHash(dir + name, &lit);
        ASSERT_GT(lit, 0) << "frame " << f << " of the scene is black";
    }
}

// The duelist's own record, from the suspend save of the enemy phase, and the party's gold.
Unit* ReadBackDuelist(const std::string& save, int* gold) {
    if (!preprun::LoadSaveFile(save) || !IsValidSuspendSave(kSuspendBlock)) return nullptr;
    PlaySt st;
    ReadSuspendSavePlaySt(kSuspendBlock, &st);
    *gold = st.partyGold;
    ReadSuspendSave(kSuspendBlock);
    return GetUnitFromCharIdAndFaction(kDuelist, 0);
}

// The wager named in the log after the gift, and the gold left once it was paid.
void ReadWager(const std::string& log, int* wager, size_t* paid) {
    const size_t gift = log.find("[popup] 3000 gold got: the party's gold 0 -> 3000");
    ASSERT_NE(gift, std::string::npos) << log;
    int afterWager = 0;
    *paid = log.find("[arena] wager ", gift);
    ASSERT_NE(*paid, std::string::npos) << log;
    ASSERT_EQ(sscanf(log.c_str() + *paid, "[arena] wager %d paid: gold %d", wager, &afterWager), 2) << log;
    EXPECT_GT(*wager, 0);
    EXPECT_EQ(afterWager, 3000 - *wager);
}

constexpr Shot kShots[] = {
    {TurnFrame(110), 0x7EC4EB9E, "the duelist on the arena square: Arena, Item, Wait"},
    {TurnFrame(200), 0x8AB386A1,
     "the wager screen: the master's face, the wager being named, the party's 3,000 gold; no map sprite over it"},
    {TurnFrame(281), 0x6AD58DC5, "black between the arena screen and the battle scene: the map does not show", true},
    {TurnFrame(292), 0x1041B932, "the scene fading in from black: both at full HP (19 and 30)"},
    {TurnFrame(452), 0x45D5FFCD, "the first exchange over: 12 and 23"},
    {TurnFrame(560), 0x512F1A3A, "the second exchange over: 5 and 16"},
    {TurnFrame(624), 0xAAD77F52, "the third exchange: the duelist's blow, the opponent's gauge at 0"},
    {TurnFrame(880), 0xC0F3B35E, "the one fade to black, half way"},
    {kSceneBlack, 0x6AD58DC5, "the fade's end: black", true},
    {TurnFrame(1000), 0x15E6CDC5, "the results screen: \"You win 1440 gold!\", the gold 3,720"},
    {TurnFrame(1040), 0x3F9D0053, "the map again after the results, before the duelist's sprite is back"},
};

// The gauges after each exchange: both HP numbers and bars.
constexpr Crop kCrops[] = {
    {TurnFrame(452), 0, 112, 240, 48, "arena_first_exchange_gauges.ppm"},
    {TurnFrame(624), 0, 112, 240, 48, "arena_third_exchange_gauges.ppm"},
};

TEST(ArenaProgram, AMatchOfThreeExchangesEndsWithOneFadeAndTheResultIsStored) {
    const std::string dir = MakeTempDir();
    const std::string save = dir + "/arena.sav";
    const int first = kShots[0].frame, last = kShots[std::size(kShots) - 1].frame;
    ProgramRun run = RunFrames({Keys(), 8, save}, kRunFrames, dir, std::to_string(first) + "-" + std::to_string(last));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    EXPECT_NE(log.find("[gamectrl] a new game starts in chapter 8"), std::string::npos) << log;
    // The gold before, the wager taken, the match as the battle scene, then the payout.
    int wager = 0;
    size_t paid = 0;
    ASSERT_NO_FATAL_FAILURE(ReadWager(log, &wager, &paid));
    const size_t scene = log.find("[banim] battle scene: unit 0x01", paid);
    ASSERT_NE(scene, std::string::npos) << "the match plays as the battle scene\n" << log;
    const size_t over = log.find("[banim] the arena scene is over", scene);
    ASSERT_NE(over, std::string::npos) << log;
    char results[96];
    snprintf(results, sizeof results, "[arena] results: result 1, wager %d, gold %d", wager, 3000 - wager + 2 * wager);
    const size_t result = log.find(results, over);
    EXPECT_NE(result, std::string::npos) << results << "\n" << log;
    // Three exchanges, all inside the scene; none is fought again after it.
    size_t at = paid;
    for (const char* exchange : {"[arena] exchange: the unit's HP 23, the opponent's 12",
                                 "[arena] exchange: the unit's HP 16, the opponent's 5",
                                 "[arena] exchange: the unit's HP 16, the opponent's 0"}) {
        at = log.find(exchange, at);
        ASSERT_LT(at, over) << exchange << "\n" << log;
    }
    EXPECT_EQ(CountLines(log, "[arena] exchange:"), 3) << log;
    EXPECT_NE(log.find("[bmap] turn 1, enemy phase", over), std::string::npos) << "the turn goes on\n" << log;
    for (const char* bad : {"has no payout", "[event] game over", "StartArenaScreen", "StartArenaResultsScreen",
                            "watchdog", "[stub] Arena", "[stub] BeginAnimsOnBattle", "[stub] ExecBattleAnim",
                            "[stub] Ekr", "[stub] NewEkr", "[stub] Efx", "[stub] NewEfx", "[banim] no cartridge place"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;

    ASSERT_NO_FATAL_FAILURE(ExpectSceneLitUntil(dir, kSceneBlack));
    for (const Shot& s : kShots) {
        const std::vector<unsigned char> ppm = ExpectDumpedShot(dir, s);
        ExpectCropsKept(ppm, s.frame, kCrops, "tests/game/ui/golden");
    }

    // The duelist's own record: the HP the two blows it took left, the experience of the kill,
    // one arena match counted; the party's gold with twice the wager paid.
    int gold = 0;
    Unit* duelist = ReadBackDuelist(save, &gold);
    ASSERT_NE(duelist, nullptr);
    EXPECT_EQ(gold, 3000 + wager);
    EXPECT_EQ(duelist->curHP, 16);
    EXPECT_EQ(duelist->maxHP, 30);
    EXPECT_EQ(duelist->level, 1);
    EXPECT_EQ(duelist->exp, 33);
    EXPECT_EQ((duelist->state >> 17) & 7, 1u) << "one arena match";
    system(("rm -rf " + dir).c_str());
}

// B during the first exchange stops the match once that exchange is over: one fade to black,
// result 4, the wager lost; the duelist keeps the HP the exchange left it and gains nothing.
constexpr int kStopKey = TurnFrame(400);
constexpr int kStopBlack = TurnFrame(497);
constexpr Shot kStopShots[] = {
    {TurnFrame(485), 0x24C142D7, "the fade to black after the stopped exchange, half way: 12 and 23"},
    {kStopBlack, 0x6AD58DC5, "its end: black", true},
    {TurnFrame(555), 0x0625451A, "the results screen: \"The fight is over.\", the gold 2,280"},
};

TEST(ArenaProgram, BStopsTheMatchAfterTheExchangeAndTheWagerIsLost) {
    const std::string dir = MakeTempDir();
    const std::string save = dir + "/arena.sav";
    ProgramRun run = RunFrames({Keys(kStopKey), 8, save}, kRunFrames, dir,
                               std::to_string(kSceneLit) + "-" + std::to_string(kStopShots[2].frame));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& log = run.out;
    int wager = 0;
    size_t paid = 0;
    ASSERT_NO_FATAL_FAILURE(ReadWager(log, &wager, &paid));
    const size_t over = log.find("[banim] the arena scene is over", paid);
    ASSERT_NE(over, std::string::npos) << log;
    EXPECT_EQ(CountLines(log, "[arena] exchange:"), 1) << log;
    EXPECT_NE(log.find("[arena] exchange: the unit's HP 23, the opponent's 12", paid), std::string::npos) << log;
    char results[96];
    snprintf(results, sizeof results, "[arena] results: result 4, wager %d, gold %d", wager, 3000 - wager);
    EXPECT_NE(log.find(results, over), std::string::npos) << results << "\n" << log;
    EXPECT_NE(log.find("[bmap] turn 1, enemy phase", over), std::string::npos) << log;
    ASSERT_NO_FATAL_FAILURE(ExpectSceneLitUntil(dir, kStopBlack));
    for (const Shot& s : kStopShots) ExpectDumpedShot(dir, s);
    int gold = 0;
    Unit* duelist = ReadBackDuelist(save, &gold);
    ASSERT_NE(duelist, nullptr);
    EXPECT_EQ(gold, 3000 - wager);
    EXPECT_EQ(duelist->curHP, 23);
    EXPECT_EQ(duelist->exp, 0);
    system(("rm -rf " + dir).c_str());
}

}  // namespace

// The class choice in the test program: a new game started in chapter 14 (MV8PC_TEST_CHAPTER=14),
// whose opening has the Lord (level 12) use the Hero Crest in its item slot 2. The choice screen
// shows the class's two promotions; Down slides the second in, A asks, Yes promotes: the Lord
// becomes that class at level 1, the crest loses its use, and the chapter's map goes on; its
// turn 1 moves on to chapter 7 (tests/game/opening/ending_program_test.cpp goes on from there). The
// steps are pinned by frame hashes (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs to look at;
// MV8PC_TEST_PICTURES keeps them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_shots.h"

namespace {

// Frames from the new game's slot key on: the chapter's intro, its opening and the choice
// screen, faded in and at rest by kChoiceShown.
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
constexpr int kChoiceShown = 812, kDownKey = 822, kAskKey = 922, kYesKey = 972, kEndFrame = 1400;

// The run: Down, A and Yes on the choice screen.
TestRun Choice() { return {NewGameKeys({{Frame(kDownKey), 0x080}, {Frame(kAskKey), 0x001}, {Frame(kYesKey), 0x001}}), 14}; }

TEST(PromoProgram, TheCrestOpensTheChoiceAndYesPromotesToTheChosenClass) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {Frame(kChoiceShown), 0x4172BE0F, "the choice screen: the two classes, the first chosen"},
        {Frame(kDownKey + 6), 0x30A2B8EA, "Down: the second class, its animation sliding in"},
        {Frame(kAskKey + 12), 0x650A88AF, "A asks: Yes and No"},
        {Frame(1022), 0x2F6C0230, "the map goes on: the party, the Lord in its new class"},
        {Frame(1052), 0xAA1F8F65, "turn 1 moves on to chapter 7: its title card"},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectShotsOfRuns(Choice(), dir, shots));
    ProgramRun run = RunFrames(Choice(), Frame(kEndFrame), dir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> steps = {
        "[gamectrl] a new game starts in chapter 14",
        "[promo] character 1 promoted to class 36 (level 1)\n",   // the second class, level 1
        "[promo] item 100 in slot 2: 1 uses, now 0\n",            // the crest's one use spent
        "[bmap] turn 1, player phase\n",
        "[rank] chapter 14: ",   // its record and ranks under its own number
    };
    size_t at = 0;
    for (const std::string& step : steps) {
        const size_t found = run.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << run.out;
        at = found + step.size();
    }
    EXPECT_EQ(run.out.find("[stub] StartBmPromotion"), std::string::npos);
    EXPECT_EQ(run.out.find("no promotion"), std::string::npos);
}

}  // namespace

// The end of a route in the test program: a new game started in chapter 14
// (MV8PC_TEST_CHAPTER=14), whose opening promotes the Lord by the class choice, lets the thief
// fall and moves on to chapter 7 (its title card), whose turn-1 trigger moves on to chapter 56
// (no intro, no save menu), whose opening ends the route. The route's ending scene runs on that
// chapter's map: the staff reel, the turn record and the character endings, then the fin screen
// shows at once (no chapter plays again); A on it sets the game-end flag in the save file and the title follows. That
// route's end saved and prepared with the Lord and the Rider at an A support, Continue plays
// the ending again with their paired card. The steps are pinned by frame hashes
// (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs to look at).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/unit.h"
#include "game/opening/rank.h"
#include "game/save/gamesave.h"
#include "game/save/savebits.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/support/program_shots.h"

namespace {

// The frames from the new game's slot key on: chapter 14's class choice (Down, A, Yes: the
// second class), its title card of chapter 7, whose opening ends the route; the save menu after
// it comes: A on slot 0, Left and A save (the question's Save); A closes the closing line; the
// staff reel, the turn record and the character endings then run without a key, and A leaves
// the fin screen. The route's end comes kRouteShift frames later than a route ended at once.
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
constexpr int kChoiceDownKey = 822, kChoiceAskKey = 922, kChoiceYesKey = 972;
constexpr int kRouteShift = 563;
constexpr int kSlotKey = kRouteShift + 822, kSaveLeftKey = kRouteShift + 982, kSaveYesKey = kRouteShift + 1002,
              kClosingLineKey = kRouteShift + 1372;
constexpr int kFinKey = kRouteShift + 14822, kEndFrame = kRouteShift + 15400;   // the title by then

// A run of the route, its save file in `dir`.
TestRun Route(const std::string& dir) {
    return {NewGameKeys({{Frame(kChoiceDownKey), 0x080}, {Frame(kChoiceAskKey), 0x001}, {Frame(kChoiceYesKey), 0x001},
                         {Frame(kSlotKey), 0x001}, {Frame(kSaveLeftKey), 0x020}, {Frame(kSaveYesKey), 0x001},
                         {Frame(kClosingLineKey), 0x001}, {Frame(kFinKey), 0x001}}),
            14, dir + "/game.sav"};
}

TEST(EndingProgram, TheRoutesLastChapterPlaysItsEndingAndTheFinScreenSetsTheGameEndFlagThenTheTitle) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {Frame(kRouteShift + 1672), 0x34645B05, "the staff reel's first page rising into view"},
        {Frame(kRouteShift + 2045), 0xB72F75A6, "the first picture cross-fading in over the reel, half way"},
        {Frame(kRouteShift + 2150), 0x361F2B5A, "the picture held, the reel paused"},
        {Frame(kRouteShift + 12272), 0x6892601D, "the turn record: chapters 14 and 7 by name, one turn each, and the total"},
        {Frame(kRouteShift + 12772), 0xFCCD3D89, "the Lord's card typing its text"},
        {Frame(kRouteShift + 13172), 0x6DFAD952, "the Rider's card typing its text"},
        {Frame(kRouteShift + 13572), 0x7177B17C, "the thief's card: grey, typing its defeat text"},
        {Frame(kRouteShift + 14060), 0x5DA32BC5, "the fin screen, right after the last card (no chapter plays again)"},
        {Frame(kRouteShift + 14772), 0x5DA32BC5, "the fin screen"},
        {Frame(kRouteShift + 15372), 0x751C06F5, "A on the fin screen: the title follows"},
    };
    const TestRun route = Route(dir);
    const std::string& save = route.save;
    for (const Shot& s : shots) {
        std::remove(save.c_str());
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(route, dir, s));
    }
    std::remove(save.c_str());
    ProgramRun run = RunFrames(route, Frame(kEndFrame), dir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[gamectrl] a new game starts in chapter 14"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartFinScreen"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartEnding"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartCharacterEndings"), std::string::npos) << run.out;
    // Chapter 7 plays once: its turn-1 trigger fires once and the ending's map (chapter 56's,
    // which has no intro) plays no turn: two turns in the run, chapter 14's and chapter 7's.
    auto count = [&](const char* line) {
        int n = 0;
        for (size_t at = run.out.find(line); at != std::string::npos; at = run.out.find(line, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("[event] turn 1: the trigger of flag 45 fires"), 1) << run.out;
    EXPECT_EQ(count("[bmap] turn 1, player phase"), 2) << run.out;
    EXPECT_EQ(count("[opening] chapter 7 intro"), 0) << run.out;

    // The file read back: the fin screen's end set the game-end flag.
    std::vector<unsigned char> bytes = ReadBytes(save);
    ASSERT_EQ(bytes.size(), kSramSize);
    std::memcpy(HlvPtr<u8>(HLV_SRAM_BASE), bytes.data(), kSramSize);
    SramInit();
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_EQ(info.endFlag & 1, 1);

    // The rank record of the finished run: one valid entry, its five ranks (tactics, survival,
    // funds, experience, combat: 3 bits each from bit 4) and the overall rank (bits 1-3) that
    // they give.
    int valid = 0;
    for (int mode = 0; mode < 3; mode++)
        for (int hard = 0; hard < 2; hard++) {
            GameRankEntry e;
            if (!ReadGameRankSaveData(&e, mode, hard) || !GetSaveBits(e.bits, 0, 1)) continue;
            valid++;
            int ranks[5];
            for (int i = 0; i < 5; i++) {
                ranks[i] = (int)GetSaveBits(e.bits, 4 + 3 * i, 3);
                EXPECT_LE(ranks[i], 4) << "rank " << i;
            }
            EXPECT_EQ((int)GetSaveBits(e.bits, 1, 3), GetOverallRank(ranks[0], ranks[1], ranks[2], ranks[3], ranks[4]));
            EXPECT_EQ((int)GetSaveBits(e.bits, 19, 2), mode);
        }
    EXPECT_EQ(valid, 1) << "the run's rank record";
}

// The Lord and the Rider at an A support: the route's end saved (the save menu after chapter
// 7, slot 0) and then prepared, that saved game read in and written again by the game with
// the Lord's support with the Rider (his first partner) at its A level. Continue on that slot
// plays the ending again: the Lord and the Rider share one card, the fallen thief has his grey
// card with his defeat text.
constexpr int kSavedFrame = kRouteShift + 1300;   // the save written, the closing line showing
constexpr int kSupportA = 241;
// From the save menu of the prepared file: A on Continue, A on slot 0; A closes the ending's
// closing line, and the ending runs on as in the route's run: Continued(f) is the frame of the
// continued run at the route run's Frame(f).
constexpr int kContinueKey = uitest::kSaveMenuNewGameKey, kContinueSlotKey = kContinueKey + 30;
constexpr int kContinueClosingLineKey = 1000;
constexpr int Continued(int f) { return kContinueClosingLineKey + Frame(f) - Frame(kClosingLineKey); }

void PrepareAtASupport(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), kSramSize);
    std::memcpy(HlvPtr<u8>(HLV_SRAM_BASE), bytes.data(), kSramSize);
    SramInit();
    gSuspendSaveIdOffset = kNoSuspendSlot;
    ASSERT_TRUE(IsSaveValid(0));
    ReadGameSave(0);
    Unit* lord = GetUnitFromCharIdAndFaction(1, 0);
    ASSERT_NE(lord, nullptr);
    ASSERT_NE(GetUnitFromCharIdAndFaction(2, 0), nullptr);
    lord->supports[0] = kSupportA;
    WriteGameSave(0);
    const u8* sram = HlvPtr<u8>(HLV_SRAM_BASE);
    WriteBytes(path, std::vector<unsigned char>(sram, sram + kSramSize));
    // Read back, the saved Lord holds the A support.
    ReadGameSave(0);
    EXPECT_EQ(GetUnitFromCharIdAndFaction(1, 0)->supports[0], kSupportA);
}

TEST(EndingProgram, AContinuedFinishedRouteShowsThePairedCardOfAnASupportAndTheFallenThiefsGreyCard) {
    const std::string dir = MakeTempDir();
    const TestRun route = Route(dir);
    ProgramRun saved = RunFrames(route, Frame(kSavedFrame), dir);
    ASSERT_EQ(saved.exitCode, 0) << saved.out;
    ASSERT_NO_FATAL_FAILURE(PrepareAtASupport(route.save));
    if (getenv("MV8PC_PREPARED_SAVE")) WriteBytes(getenv("MV8PC_PREPARED_SAVE"), ReadBytes(route.save));
    const std::vector<unsigned char> prepared = ReadBytes(route.save);
    std::string keys;
    AddKeys(&keys, {{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008}, {uitest::kOpeningSkip, 0x001},
                    {uitest::kTitleTake, 0x001}, {kContinueKey, 0x001}, {kContinueSlotKey, 0x001},
                    {kContinueClosingLineKey, 0x001}});
    const TestRun continued{keys, 14, route.save};
    const Shot shots[] = {
        {Continued(kRouteShift + 12872), 0x7FF75E1E, "one card for the Lord and the Rider, typing their text"},
        {Continued(kRouteShift + 13272), 0x4014302D, "the thief's grey card next, his defeat text typed"},
    };
    for (const Shot& s : shots) {
        WriteBytes(route.save, prepared);
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(continued, dir, s));
    }
    WriteBytes(route.save, prepared);
    // Run on well past the cards: the ending's map (the saved chapter 56's) plays no intro and no
    // turn, and no chapter is played again before the fin screen.
    ProgramRun run = RunFrames(continued, Continued(kRouteShift + 14600), dir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("a new game starts"), std::string::npos) << "the saved game goes on" << run.out;
    EXPECT_EQ(run.out.find("[stub] StartEnding"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartCharacterEndings"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[bmap] turn"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(" intro: "), std::string::npos) << run.out;
}

}  // namespace

// The end of a route in the test program: a new game started in the ending chapter
// (MV8PC_TEST_CHAPTER=5), whose opening loads the party and ends the route. The route's ending
// scene runs the staff reel, the turn record and the character endings, then the fin screen
// shows; A on it sets the game-end flag in the save file and the title follows. The steps are
// pinned by frame hashes (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write the PPMs to look at).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The chapter's frames from the new game's slot key on: the chapter ends the route at once and
// the save menu after it comes; A on slot 0, Left and A save (the question's Save); A closes
// the closing line; the staff reel, the turn record and the character endings then run without
// a key, and A leaves the fin screen.
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }
constexpr int kSlotKey = 822, kSaveLeftKey = 982, kSaveYesKey = 1002, kClosingLineKey = 1372;
constexpr int kFinKey = 14822, kEndFrame = 15400;   // the title by then

std::string Keys() {
    std::string keys;
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001},
                               {uitest::kSaveMenuNewGameKey, 0x001}, {uitest::kDifficultyDownKey, 0x080},
                               {uitest::kDifficultyTakeKey, 0x001}, {uitest::kSaveMenuSlotKey, 0x001},
                               {Frame(kSlotKey), 0x001}, {Frame(kSaveLeftKey), 0x020}, {Frame(kSaveYesKey), 0x001},
                               {Frame(kClosingLineKey), 0x001}, {Frame(kFinKey), 0x001}})
        keys += std::to_string(frame) + ":" + std::to_string(bits) + ",";
    return keys;
}

ProgramRun RunEnding(const std::string& dir, int frames, const std::string& dump) {
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_TEST_CHAPTER=5",
                                    "MV8PC_KEYSCRIPT=" + Keys(), "MV8PC_DUMP_DIR=" + dir};
    if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
    return RunTestProgram({"--save", dir + "/game.sav", MV8PC_TEST_CART}, env);
}

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};

TEST(EndingProgram, TheEndingChapterPlaysTheRoutesEndingAndTheFinScreenSetsTheGameEndFlagThenTheTitle) {
    const std::string dir = MakeTempDir();
    const Shot shots[] = {
        {Frame(1422), 0x43B759C5, "the staff reel's first page"},
        {Frame(1672), 0x4A496BE5, "the reel running on"},
        {Frame(12272), 0xD9538EE0, "the turn record: the total"},
        {Frame(12772), 0x7580487F, "the Lord's card with its text"},
        {Frame(13172), 0x26051DD7, "the Rider's card with its text"},
        {Frame(13572), 0x19E0B64B, "the thief's card"},
        {Frame(14772), 0x5DA32BC5, "the fin screen"},
        {Frame(15372), 0x751C06F5, "A on the fin screen: the title follows"},
    };
    const std::string save = dir + "/game.sav";
    for (const Shot& s : shots) {
        std::remove(save.c_str());
        ProgramRun shot = RunEnding(dir, s.frame + 1, std::to_string(s.frame));
        ASSERT_EQ(shot.exitCode, 0) << shot.out;
        int lit = 0;
        const u32 hash = TakeDumpedFrameHash(dir, s.frame, &lit);
        EXPECT_GT(lit, 0) << s.what;
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
    }
    std::remove(save.c_str());
    ProgramRun run = RunEnding(dir, Frame(kEndFrame), "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[gamectrl] a new game starts in chapter 5"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartFinScreen"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartEnding"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[stub] StartCharacterEndings"), std::string::npos) << run.out;

    // The file read back: the fin screen's end set the game-end flag.
    std::vector<unsigned char> bytes = ReadBytes(save);
    ASSERT_EQ(bytes.size(), kSramSize);
    std::memcpy(HlvPtr<u8>(HLV_SRAM_BASE), bytes.data(), kSramSize);
    SramInit();
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_EQ(info.endFlag & 1, 1);
}

}  // namespace

// The save menu in the test program, driven by recorded key files: a new game written from an
// empty save file, then a second run that copies and erases a slot and continues the game.
// The menu's states are pinned by frame hashes (MV8PC_DUMP_FRAMES / MV8PC_DUMP_DIR write
// the PPMs to look at), and the file is read back with the game's own readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/playst.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The key files were recorded from the save menu, which opened on their frame 3, with the
// chapter starting on their frame 185 right after the new game was written (the first file's
// chapter keys are taken from the chapter tests' own script instead). The boot screens,
// the skipped opening and the title now come first (their keys from uitest::StartKeys), and the
// monologue, skipped by Start, comes between the new game and the chapter: a run takes the
// recorded menu keys kShift frames later and, for a file that goes on into the chapter, its
// chapter keys from the chapter's own start on.
constexpr int kRecordedMenuStart = 3, kRecordedChapterStart = 185;
// A on New Game in the first run's file (its frames 40 and 41).
constexpr int kRecordedNewGameKey = 40;
constexpr int kMenuOnly = 1 << 30;
// A file of menu keys only: Start on this recorded frame cuts short the monologue that
// Continue on the new game's slot shows.
constexpr int kContinuedMonologueSkip = 650;
constexpr int kShift = uitest::kSaveMenuStart - kRecordedMenuStart;

std::string KeyFile(const char* name, int chapterStart, const std::string& dir) {
    std::vector<u16> recorded;
    FILE* in = fopen((std::string(MV8PC_SOURCE_DIR) + "/tests/game/save/" + name).c_str(), "r");
    char line[128];
    while (in && fgets(line, sizeof line, in)) {
        unsigned mask = 0, count = 1;
        if (line[0] == '#' || sscanf(line, "%x*%u", &mask, &count) < 1) continue;
        recorded.insert(recorded.end(), count, (u16)mask);
    }
    if (in) fclose(in);
    std::vector<u16> masks(kShift, 0);
    for (size_t f = 0; f < recorded.size() && f < (size_t)chapterStart; f++) {
        masks.push_back(recorded[f]);
        // The difficulty screen came later than these files: it follows A on New Game, and the
        // menu keys after it come uitest::kDifficultyFrames later.
        if (chapterStart != kMenuOnly && (int)f == kRecordedNewGameKey + 1)
            masks.insert(masks.end(), uitest::kDifficultyFrames, 0);
    }
    // The chapter's own keys (the opening answered, the first turn ended) are the chapter tests'
    // key script from the chapter's start on, each held two frames as the key script holds it.
    if (recorded.size() > (size_t)chapterStart) {
        const std::string script = uitest::EndTurnKeyScript();
        unsigned frame = 0;
        int mask = 0, used = 0;
        for (const char* p = script.c_str(); sscanf(p, "%u:%i%n", &frame, &mask, &used) == 2; p += used + (p[used] == ',')) {
            if (frame < (unsigned)uitest::kChapterStart) continue;
            if (masks.size() < frame + 2) masks.resize(frame + 2, 0);
            masks[frame] |= (u16)mask;
            masks[frame + 1] |= (u16)mask;
        }
    }
    std::vector<std::pair<int, int>> keys = {{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                                             {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001}};
    keys.push_back({chapterStart != kMenuOnly ? uitest::kMonologueSkip : kShift + kContinuedMonologueSkip, 0x008});
    if (chapterStart != kMenuOnly) {
        keys.push_back({uitest::kDifficultyDownKey, 0x080});
        keys.push_back({uitest::kDifficultyTakeKey, 0x001});
    }
    for (auto [frame, bits] : keys)
        for (int f = frame; f <= frame + 1 && f < (int)masks.size(); f++) masks[f] |= (u16)bits;
    const std::string path = dir + "/" + name;
    FILE* out = fopen(path.c_str(), "w");
    for (u16 mask : masks) fprintf(out, "%03X\n", mask);
    fclose(out);
    return path;
}

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};

// Runs the program on `save` with a key file, dumping the shots' frames; checks their hashes.
ProgramRun RunWithKeys(const std::string& save, const char* keys, int chapterStart, int frames,
                       const std::vector<Shot>& shots) {
    std::string dir = MakeTempDir();
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0",
                                    "MV8PC_KEYFILE=" + KeyFile(keys, chapterStart, dir), "MV8PC_DUMP_DIR=" + dir};
    if (!shots.empty())
        env.push_back("MV8PC_DUMP_FRAMES=" + std::to_string(shots.front().frame) + "-" +
                      std::to_string(shots.back().frame));
    ProgramRun run = RunTestProgram({"--save", save, MV8PC_TEST_CART}, env);
    for (const Shot& s : shots) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", s.frame);
        int lit = 0;
        u32 hash = FrameDumpHash(dir + name, &lit);
        EXPECT_GT(lit, 0) << s.what;
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
    }
    return run;
}

// The save file copied into save memory, for the game's readers.
bool LoadSaveFile(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    if (bytes.size() != kSramSize) return false;
    std::memcpy(HlvPtr<u8>(HLV_SRAM_BASE), bytes.data(), kSramSize);
    SramInit();
    gSuspendSaveIdOffset = kNoSuspendSlot;
    return true;
}

constexpr int kMenuShown = uitest::kSaveMenuStart + 27;

TEST(SaveMenuProgram, NewGameFromAnEmptyFileThenCopyEraseAndContinue) {
    std::string dir = MakeTempDir();
    std::string save = dir + "/game.sav";

    // First run: New Game on slot 0, the chapter's opening and first turn (its phases write
    // suspend saves).
    ProgramRun first = RunWithKeys(save, "savemenu_first_run.keys", kRecordedChapterStart, uitest::ChapterFrame(uitest::kFirstTurnKeys + 100),
                                   {{kMenuShown, 0x0660CC6D, "an empty file: New Game and Extras"},
                                    {uitest::kSaveMenuSlotKey + 4, 0x11500965, "the slot list: slot 0 written, its box flips"}});
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out.find("[stub] StartSaveMenu"), std::string::npos);
    EXPECT_EQ(first.out.find("[stub] Make6C_SaveMenuPostChapter"), std::string::npos);
    EXPECT_NE(first.out.find("[bmap] turn 1, enemy phase"), std::string::npos) << first.out;
    ASSERT_TRUE(LoadSaveFile(save));
    EXPECT_TRUE(IsSaveValid(0));
    EXPECT_FALSE(IsSaveValid(1));
    EXPECT_FALSE(IsSaveValid(2));
    ASSERT_TRUE(IsValidSuspendSave(kSuspendBlock)) << "the phases wrote a suspend save";
    PlaySt suspended;
    ReadSuspendSavePlaySt(kSuspendBlock, &suspended);
    EXPECT_EQ(GetPlayStSaveSlot(&suspended), 0);
    std::vector<unsigned char> afterFirst = ReadBytes(save);

    // Second run, cut after the copy: slot 1 holds slot 0's game.
    ProgramRun copied = RunWithKeys(save, "savemenu_second_run.keys", kMenuOnly, kShift + 190, {});
    ASSERT_EQ(copied.exitCode, 0) << copied.out;
    ASSERT_TRUE(LoadSaveFile(save));
    ASSERT_TRUE(IsSaveValid(1));
    PlaySt a, b;
    ReadGameSavePlaySt(0, &a);
    ReadGameSavePlaySt(1, &b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_TRUE(IsValidSuspendSave(kSuspendBlock));

    // The whole second run on the first run's file: Resume, Continue, Copy, Erase, New Game
    // and Extras; copy 0 -> 1, erase 1, Continue asks (the suspend save would be lost), Yes.
    WriteBytes(save, afterFirst);
    ProgramRun second = RunWithKeys(save, "savemenu_second_run.keys", kMenuOnly, kShift + 700,
                                    {{kMenuShown, 0x2BDA88BD, "a game and a suspend save: six options"},
                                     {kShift + 525, 0x4BA34A00, "Continue asks: the warning and Yes chosen"}});
    ASSERT_EQ(second.exitCode, 0) << second.out;
    // The game goes on to its chapter: its monologue first, which Start cuts short.
    EXPECT_NE(second.out.find("[opening] Start: the monologue is cut short"), std::string::npos) << second.out;
    ASSERT_TRUE(LoadSaveFile(save));
    EXPECT_TRUE(IsSaveValid(0));
    EXPECT_FALSE(IsSaveValid(1)) << "copied, then erased";
    EXPECT_FALSE(IsSaveValid(2));
}

}  // namespace

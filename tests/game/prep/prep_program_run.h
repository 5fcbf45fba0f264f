// What the preparations' program runs share: the key file of a new game in the preparations
// chapter, the pinned frames, and the save file read back with the game's readers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

namespace preprun {

// A recorded key file's first line is this frame: the one after the slot key of the new game.
constexpr int kKeyFileStart = uitest::kSaveMenuSlotKey + 2;

// A recorded key file's "MASK*COUNT" lines ('#' starts a comment) added to `masks`.
inline void AppendRecordedKeys(std::vector<u16>* masks, const std::string& path) {
    FILE* in = fopen(path.c_str(), "r");
    char line[128];
    while (in && fgets(line, sizeof line, in)) {
        unsigned mask = 0, count = 1;
        if (line[0] == '#' || sscanf(line, "%x*%u", &mask, &count) < 1) continue;
        masks->insert(masks->end(), count, (u16)mask);
    }
    if (in) fclose(in);
}

// One mask a frame, as MV8PC_KEYFILE reads it.
inline std::string WriteKeyFile(const std::string& path, const std::vector<u16>& masks) {
    FILE* out = fopen(path.c_str(), "w");
    for (u16 mask : masks) fprintf(out, "%03X\n", mask);
    fclose(out);
    return path;
}

// The boot screens, the opening, the title, the save menu and its difficulty screen up to the
// new game's slot (the chapter then starts without the monologue), then the recorded keys of
// tests/game/prep/<name> ("MASK*COUNT" lines, '#' comments), written out one mask a frame.
inline std::string NewGameKeyFile(const std::string& dir, const std::string& name) {
    std::vector<u16> masks(kKeyFileStart, 0);
    for (auto [frame, bits] : {std::pair{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008},
                               {uitest::kOpeningSkip, 0x001}, {uitest::kTitleTake, 0x001},
                               {uitest::kSaveMenuNewGameKey, 0x001}, {uitest::kDifficultyDownKey, 0x080},
                               {uitest::kDifficultyTakeKey, 0x001}, {uitest::kSaveMenuSlotKey, 0x001}})
        for (int f = frame; f <= frame + 1; f++) masks[f] |= (u16)bits;
    AppendRecordedKeys(&masks, std::string(MV8PC_SOURCE_DIR) + "/tests/game/prep/" + name);
    return WriteKeyFile(dir + "/" + name, masks);
}

// The program's test run in chapter 4 on `save`, with `keys`, for `frames` frames; `dump` names
// the frames dumped into `dir` (none when empty).
inline ProgramRun RunChapter4(const std::string& save, const std::string& keys, const std::string& dir, int frames,
                              const std::string& dump) {
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0", "MV8PC_TEST_CHAPTER=4",
                                    "MV8PC_KEYFILE=" + keys, "MV8PC_DUMP_DIR=" + dir};
    if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
    return RunTestProgram({"--save", save, MV8PC_TEST_CART}, env);
}

struct Shot {
    int frame;
    u32 hash;
    const char* what;
};

// A run that stopped after the shot's frame, dumped into `dir`: the frame is lit and pinned.
inline void ExpectShot(const ProgramRun& run, const std::string& dir, const Shot& s) {
    ASSERT_EQ(run.exitCode, 0) << run.out;
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", s.frame);
    int lit = 0;
    u32 hash = FrameDumpHash(dir + name, &lit);
    EXPECT_GT(lit, 0) << s.what;
    EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
    std::remove((dir + name).c_str());
}

// Each shot from a run of its own that stops there (the program dumps one range of frames),
// each on an empty file.
template <class RunFn>
void ExpectShotsFromEmptyFile(const std::vector<Shot>& shots, const std::string& save, const std::string& dir,
                              RunFn run) {
    for (const Shot& s : shots) {
        std::remove(save.c_str());
        ExpectShot(run(s.frame + 1, std::to_string(s.frame)), dir, s);
    }
    std::remove(save.c_str());
}

// A rectangle of a pinned frame and the file in tests/game/prep/golden that keeps it.
struct Crop {
    int frame, x, y, w, h;
    const char* file;
};

// Each crop from a run of its own that stops on its frame (after `fresh` has set the save file
// up), against its kept copy (MV8PC_GOLDEN_WRITE=1 writes the copies again).
template <class FreshFn, class RunFn>
void ExpectCropsOfRuns(const std::vector<Crop>& crops, const std::string& dir, FreshFn fresh, RunFn run) {
    for (const Crop& c : crops) {
        fresh();
        ASSERT_EQ(run(c.frame + 1, std::to_string(c.frame)).exitCode, 0);
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", c.frame);
        const std::vector<unsigned char> crop = CropFrameDump(ReadBytes(dir + name), c.x, c.y, c.w, c.h);
        const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/prep/golden/" + c.file;
        if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, crop);
        EXPECT_FALSE(crop.empty()) << c.file;
        EXPECT_EQ(crop, ReadBytes(ref)) << c.file;
        std::remove((dir + name).c_str());
    }
}

inline bool LoadSaveFile(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    if (bytes.size() != kSramSize) return false;
    std::memcpy(HlvPtr<u8>(HLV_SRAM_BASE), bytes.data(), kSramSize);
    SramInit();
    gSuspendSaveIdOffset = kNoSuspendSlot;
    return true;
}

// The save file read back: slot 0 holds chapter 4 saved from the preparations (and, when
// `suspended`, the player's phase wrote a suspend save); its game is read in.
inline void ExpectPreparationsSave(const std::string& path, bool suspended) {
    ASSERT_TRUE(LoadSaveFile(path));
    ASSERT_TRUE(IsSaveValid(0));
    PlaySt st;
    ReadGameSavePlaySt(0, &st);
    EXPECT_EQ(st.chapterIndex, 4);
    EXPECT_EQ(st.modeBits & 0x0E, 2) << "saved from the preparations";
    if (suspended) {
        EXPECT_TRUE(IsValidSuspendSave(kSuspendBlock)) << "the player's phase wrote a suspend save";
    }
    ReadGameSave(0);
}

}  // namespace preprun

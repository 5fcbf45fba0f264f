// Runs of the test program from power-on (MV8PC_PACE=0, a key script, a test chapter) and the
// checks of the frames they dump: a shot is a frame, the hash pinned for it after a look and
// what it shows; a crop is a rectangle of a shot kept as a PPM of its own under tests/
// (MV8PC_GOLDEN_WRITE=1 writes the kept copies again).
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// Key presses (frame from power-on, key bits) added to a key script as "FRAME:BITS,".
inline void AddKeys(std::string* keys, std::initializer_list<std::pair<int, int>> presses) {
    for (auto [frame, bits] : presses) *keys += std::to_string(frame) + ":" + std::to_string(bits) + ",";
}

// The keys from power-on through the save menu's slot key (a new game on the first slot, the
// second difficulty), then `after`. What follows the slot key is the run's own: unlike
// uitest::StartKeys(), no Start cuts the monologue short.
inline std::string NewGameKeys(std::initializer_list<std::pair<int, int>> after = {}) {
    std::string keys;
    AddKeys(&keys, {{uitest::kBootNoticePress, 0x001}, {uitest::kBootLogoSkip, 0x008}, {uitest::kOpeningSkip, 0x001},
                    {uitest::kTitleTake, 0x001}, {uitest::kSaveMenuNewGameKey, 0x001},
                    {uitest::kDifficultyDownKey, 0x080}, {uitest::kDifficultyTakeKey, 0x001},
                    {uitest::kSaveMenuSlotKey, 0x001}});
    AddKeys(&keys, after);
    return keys;
}

// A run of the test program: its key script, its test chapter (MV8PC_TEST_CHAPTER; none below
// 0), its save file (--save; --no-save when empty) and more "NAME=VALUE" settings.
struct TestRun {
    std::string keys;
    int chapter = -1;
    std::string save = "";
    std::vector<std::string> env = {};
};

// Runs it for `frames` frames, dumping into `dir` (when given) the frames `dump` names
// (MV8PC_DUMP_FRAMES: "F" or "F-L"; none when empty).
inline ProgramRun RunFrames(const TestRun& run, int frames, const std::string& dir = "", const std::string& dump = "") {
    std::vector<std::string> env = {"MV8PC_FRAMES=" + std::to_string(frames), "MV8PC_PACE=0"};
    if (run.chapter >= 0) env.push_back("MV8PC_TEST_CHAPTER=" + std::to_string(run.chapter));
    env.push_back("MV8PC_KEYSCRIPT=" + run.keys);
    if (!dir.empty()) env.push_back("MV8PC_DUMP_DIR=" + dir);
    if (!dump.empty()) env.push_back("MV8PC_DUMP_FRAMES=" + dump);
    env.insert(env.end(), run.env.begin(), run.env.end());
    if (run.save.empty()) return RunTestProgram({"--no-save", MV8PC_TEST_CART}, env);
    return RunTestProgram({"--save", run.save, MV8PC_TEST_CART}, env);
}

// A pinned frame; a dark one (the whole screen black) is hashed but need not be lit.
struct Shot {
    int frame;
    u32 hash;
    const char* what;
    bool dark = false;
};

// The shot dumped into `dir`: lit, of the hash pinned; its dump is removed and its bytes
// returned (for crops).
inline std::vector<unsigned char> ExpectDumpedShot(const std::string& dir, const Shot& s) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", s.frame);
    std::vector<unsigned char> ppm = ReadBytes(dir + name);
    int lit = 0;
    const u32 hash = TakeDumpedFrameHash(dir, s.frame, &lit);
    if (!s.dark) {
        EXPECT_GT(lit, 0) << s.what << " (frame " << s.frame << ")";
    }
    EXPECT_EQ(hash, s.hash) << s.what << " (frame " << s.frame << "): 0x" << std::hex << hash;
    return ppm;
}

// The run up to the shot's frame with that frame dumped (a fatal failure when the run fails),
// the shot checked; `out` gets the run and `ppm` the dump's bytes.
inline void ExpectShotOfRun(const TestRun& run, const std::string& dir, const Shot& s, ProgramRun* out = nullptr,
                            std::vector<unsigned char>* ppm = nullptr) {
    ProgramRun shot = RunFrames(run, s.frame + 1, dir, std::to_string(s.frame));
    ASSERT_EQ(shot.exitCode, 0) << s.what << "\n" << shot.out;
    std::vector<unsigned char> bytes = ExpectDumpedShot(dir, s);
    if (out) *out = std::move(shot);
    if (ppm) *ppm = std::move(bytes);
}

// A rectangle of a shot and the file under tests/ that keeps it.
struct Crop {
    int frame, x, y, w, h;
    const char* file;
};

// The rectangle of a dump against its kept copy at `ref` (a path from the source folder).
inline void ExpectCropKept(const std::vector<unsigned char>& ppm, int x, int y, int w, int h, const std::string& ref) {
    const std::vector<unsigned char> crop = CropFrameDump(ppm, x, y, w, h);
    const std::string path = std::string(MV8PC_SOURCE_DIR) + "/" + ref;
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(path, crop);
    EXPECT_FALSE(crop.empty()) << ref;
    EXPECT_EQ(crop, ReadBytes(path)) << ref;
}

// Every crop of the dump of frame `frame`, kept in the folder `folder` (from the source folder).
template <size_t N>
void ExpectCropsKept(const std::vector<unsigned char>& ppm, int frame, const Crop (&crops)[N], const std::string& folder) {
    for (const Crop& c : crops)
        if (c.frame == frame) ExpectCropKept(ppm, c.x, c.y, c.w, c.h, folder + "/" + c.file);
}

// Every shot, each a run of its own from power-on (up to the first that fails to run).
template <size_t N>
void ExpectShotsOfRuns(const TestRun& run, const std::string& dir, const Shot (&shots)[N]) {
    for (const Shot& s : shots) ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(run, dir, s));
}
// The same, with the crops of each shot's frame (kept in `folder`) checked with it; every crop
// needs a shot of its frame.
template <size_t N, size_t M>
void ExpectShotsOfRuns(const TestRun& run, const std::string& dir, const Shot (&shots)[N], const Crop (&crops)[M],
                       const std::string& folder) {
    for (const Crop& c : crops) {
        bool shot = false;
        for (const Shot& s : shots) shot = shot || s.frame == c.frame;
        EXPECT_TRUE(shot) << c.file << ": no shot of frame " << c.frame;
    }
    for (const Shot& s : shots) {
        std::vector<unsigned char> ppm;
        ASSERT_NO_FATAL_FAILURE(ExpectShotOfRun(run, dir, s, nullptr, &ppm));
        ExpectCropsKept(ppm, s.frame, crops, folder);
    }
}

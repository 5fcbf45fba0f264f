// The test chapters of a chapter's end and of a game over, played in the test program from a
// new game (MV8PC_TEST_CHAPTER): chapter 2 opens on picture 0 with its text (a name box, a
// wait, a yes/no choice) and, answered, ends with its ranks taken; in chapter 3 the lord falls
// on the first turn, the game-over screen fades in over its fog, a press ends it and the title
// follows. MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes the frames out to look at before
// pinning again.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Power-on to a new game: the keys of the start up to the save menu's slot (the chapters
// below have no monologue, so the start's Start that cuts it short is not pressed: it would
// skip the picture's text). Frames below count from the slot's key.
std::string NewGameKeys() {
    std::string keys;
    for (int frame : {uitest::kBootNoticePress, uitest::kOpeningSkip, uitest::kTitleTake, uitest::kSaveMenuNewGameKey,
                      uitest::kDifficultyTakeKey, uitest::kSaveMenuSlotKey})
        keys += std::to_string(frame) + ":1,";
    keys += std::to_string(uitest::kBootLogoSkip) + ":8,";
    keys += std::to_string(uitest::kDifficultyDownKey) + ":128,";
    return keys;
}
constexpr int Frame(int f) { return uitest::kSaveMenuSlotKey + f; }

struct Checkpoint {
    int frame;   // from the slot's key
    u32 hash;
    const char* what;
};

struct ChapterRun {
    std::string dir;
    ProgramRun program;
};

ChapterRun RunChapter(int chapter, const std::string& keys, int lastFrame, int firstDump, int lastDump) {
    ChapterRun r{MakeTempDir(), {}};
    r.program = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                               {"MV8PC_FRAMES=" + std::to_string(lastFrame), "MV8PC_PACE=0",
                                "MV8PC_KEYSCRIPT=" + NewGameKeys() + keys,
                                "MV8PC_TEST_CHAPTER=" + std::to_string(chapter),
                                "MV8PC_DUMP_FRAMES=" + std::to_string(firstDump) + "-" + std::to_string(lastDump),
                                "MV8PC_DUMP_DIR=" + r.dir});
    return r;
}

std::string DumpName(const std::string& dir, int frame) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    return dir + name;
}

void ExpectCheckpoints(const ChapterRun& r, const Checkpoint* checkpoints, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const Checkpoint& c = checkpoints[i];
        int lit = 0;
        u32 hash = FrameDumpHash(DumpName(r.dir, Frame(c.frame)), &lit);
        EXPECT_EQ(hash, c.hash) << c.what << std::hex << ": 0x" << hash;
    }
}

// The pictures were checked by eye.

// Chapter 2: its intro ends dark and its opening fades picture 0 in with the text, which is
// typed out and waits for A; A turns to the choice; A again answers yes, the turn that follows
// keeps the chapter's time and turns and ends the chapter.
constexpr int kTextTyped = 840, kChoiceKey = 848, kYesKey = 1048;
const Checkpoint kPicture[] = {
    {kTextTyped, 0xF8554061, "picture 0, the name box and the first page, waiting for A"},
    {kChoiceKey + 100, 0x5CEBDDEE, "the second page with the yes/no choice"},
};

TEST(ChapterEndProgram, ThePictureTextAnsweredEndsTheChapterWithItsRanks) {
    const std::string keys = std::to_string(Frame(kChoiceKey)) + ":1," + std::to_string(Frame(kYesKey)) + ":1";
    ChapterRun r = RunChapter(2, keys, Frame(kYesKey + 300), Frame(kTextTyped), Frame(kChoiceKey + 100));
    EXPECT_EQ(r.program.exitCode, 0) << r.program.out;
    EXPECT_NE(r.program.out.find("[gamectrl] a new game starts in chapter 2 (node 2)\n"), std::string::npos);
    ExpectCheckpoints(r, kPicture, std::size(kPicture));
    // No turn over, no unit lost, no gold, no battle, no experience: the chapter's ranks, on a
    // story map.
    EXPECT_NE(r.program.out.find("[rank] chapter 2: tactics 4, survival 4, funds 0, combat 4, experience 0; "),
              std::string::npos)
        << r.program.out;
    EXPECT_NE(r.program.out.find(", map kind 0\n"), std::string::npos);
    EXPECT_EQ(r.program.out.find("Img_CgTextNameBox"), std::string::npos) << "the name box's art is in the set";
    system(("rm -rf " + r.dir).c_str());
}

// Chapter 3: the first turn's event fades the lord out and kills him; the game over follows.
// The screen's first light shows kGameOverStart frames after the slot's key, it waits for a key
// once faded in, and the title follows it.
constexpr int kLordFalls = 682, kGameOverStart = 842, kGameOverKey = 1152, kAfterTitle = 1252;
const Checkpoint kGameOver[] = {
    {kLordFalls, 0x566C5DCD, "the lord on the map, the turn's event about to begin"},
    {kGameOverStart + 60, 0x27A4C439, "the game-over screen: its text over the fog layers"},
};

TEST(ChapterEndProgram, TheLordFallsTheGameOverScreenFadesInAndThePressReturnsToTheTitle) {
    ChapterRun r = RunChapter(3, std::to_string(Frame(kGameOverKey)) + ":1", Frame(kAfterTitle) + 1, Frame(kLordFalls),
                       Frame(kAfterTitle));
    EXPECT_EQ(r.program.exitCode, 0) << r.program.out;
    EXPECT_NE(r.program.out.find("[event] turn 1: the trigger of flag 42 fires\n"), std::string::npos) << r.program.out;
    ExpectCheckpoints(r, kGameOver, std::size(kGameOver));
    int lit = 0;
    FrameDumpHash(DumpName(r.dir, Frame(kGameOverStart - 2)), &lit);
    EXPECT_EQ(lit, 0) << "black before the screen";
    FrameDumpHash(DumpName(r.dir, Frame(kGameOverStart)), &lit);
    EXPECT_GT(lit, 0) << "the screen's text fading in";
    EXPECT_NE(r.program.out.find("[opening] game over screen ended\n"), std::string::npos) << r.program.out;
    // The title, as the start shows it after the skipped opening.
    ChapterRun title{MakeTempDir(), {}};
    title.program = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                   {"MV8PC_FRAMES=" + std::to_string(uitest::kTitleStart + 33), "MV8PC_PACE=0",
                                    "MV8PC_KEYSCRIPT=" + NewGameKeys(),
                                    "MV8PC_DUMP_FRAMES=" + std::to_string(uitest::kTitleStart + 32) + "-" +
                                        std::to_string(uitest::kTitleStart + 32),
                                    "MV8PC_DUMP_DIR=" + title.dir});
    EXPECT_EQ(FrameDumpHash(DumpName(r.dir, Frame(kAfterTitle)), &lit),
              FrameDumpHash(DumpName(title.dir, uitest::kTitleStart + 32), &lit))
        << "the title after the game over";
    system(("rm -rf " + r.dir + " " + title.dir).c_str());
}

}  // namespace

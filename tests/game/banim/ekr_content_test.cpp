// The battle scene's content keys: the classes' animation lists and the tileset rows of the
// test campaign as the program reads them, and contentgen's checks of faulty lines.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "game/banim/ekrround.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/unit.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads the tables through the same lookups the program uses. A list has no stored length: a zero
// key closes it, which is why entry 2 is checked as well as the two real ones.
TEST(EkrContent, TheCampaignsListsAndRows) {
    const BattleAnimDef* list = static_cast<const BattleAnimDef*>(GetClassData(0x01)->battleAnims);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].key, 0x100);
    EXPECT_EQ(list[0].index, 2) << "animation 1, stored + 1";
    EXPECT_EQ(list[1].key, 0x103) << "bows";
    EXPECT_EQ(list[1].index, 2);
    EXPECT_EQ(list[2].key, 0) << "the list's end";
    EXPECT_EQ(GetClassData(0x05)->battleAnims, nullptr) << "a class without a list";
    // Row 0 as given; rows not given copy it.
    EXPECT_EQ(BanimTerrainGround[0][13], 3);
    // Row 7 must show the same 3 as row 0 above, the value it takes over by being left out of the
    // campaign.
    EXPECT_EQ(BanimTerrainGround[7][13], 3);
    EXPECT_EQ(BanimTerrainGround[0][2], 0);
}

// Gives each test its own copy of the test campaign, so that faulty lines never reach the source
// tree. The copy is not recursive: it takes the files directly in the campaign folder.
class EkrContentSet : public testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir() + "/set";
        std::filesystem::copy(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign", dir_);
    }
    std::string dir_;
};

// Each case adds one faulty line to a fresh copy and expects exit code 1 with the file and the
// message on the error output. The range cases sit just past their limits: row 21 after 20,
// terrain 68 after 67.
TEST_F(EkrContentSet, FaultsAreReportedAtTheirLines) {
    struct {
        const char* what;
        const char* file;
        const char* lines;
        const char* message;
    } const kCases[] = {
        {"an entry without its animation", "classes.txt", "battleanims Broken entries=0x100\n", "an entry is KEY:ANIM"},
        {"a zero key", "classes.txt", "battleanims Zero entries=0:1\n", "keys are 1-65535"},
        {"a list the set does not give", "classes.txt", "class 0x05 battleAnims=@Nowhere\n", "the set has no battle-animation list Nowhere"},
        {"a tileset row past 20", "chapters.txt", "tileset 21 ground=1:1\n", "tileset takes a row number 0-20"},
        {"a terrain past the row", "chapters.txt", "tileset 3 ground=68:1\n", "terrains are 0-67"},
        {"a row given twice", "chapters.txt", "tileset 0 ground=1:1\n", "tileset 0 is given twice"},
        {"a tileset elsewhere", "classes.txt", "tileset 2 ground=1:1\n", "tileset records belong in chapters.txt"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The old copy has to go first: copying onto files that exist is an error by default, and
        // the previous case's faulty line would remain.
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign", dir_);
        // Appending keeps the campaign's own lines, and the repeated tileset 0 depends on that.
        // The stream is a temporary, closed at the end of the statement, so the line is on disk
        // before contentgen starts.
        std::ofstream(dir_ + "/" + c.file, std::ios::app) << c.lines;
        ProgramRun run = RunProgram({MV8PC_CONTENTGEN, "--check", dir_});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(dir_ + "/" + c.file + ":"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A set whose rows leave out the default one.
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign", dir_);
    std::string chapters;
    {
        // The block closes the reader before the same file is opened again below and emptied for
        // writing.
        std::ifstream in(dir_ + "/chapters.txt");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("tileset 0", 0) != 0) chapters += line + "\n";
    }
    // Row 4 is within 0-20 and well formed, so what is left to report is the absence of row 0,
    // which the other rows copy from.
    std::ofstream(dir_ + "/chapters.txt") << chapters << "tileset 4 ground=1:1\n";
    ProgramRun run = RunProgram({MV8PC_CONTENTGEN, "--check", dir_});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tileset rows need the default row"), std::string::npos) << run.err;
}

}  // namespace

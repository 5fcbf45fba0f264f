// The tests' temporary folders are gone once a test ends, a failed one included, and the
// folders of its death tests' children with them.
#include "tests/support/temp_dir.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

const char kChildVariable[] = "MV8PC_TEST_TEMP_CHILD";

// A fixture that makes a folder of its own before the test, as many do.
class TestTempDirs : public testing::Test {
protected:
    void SetUp() override { fixtureDir = MakeTempDir(); }
    std::string fixtureDir;
};

// Run again as a child test program (in a temporary folder of the parent's), the test
// makes folders, has a death test make one, and fails; the parent then finds none of them.
TEST_F(TestTempDirs, AFailedTestLeavesNoFolder) {
    if (getenv(kChildVariable)) {
        std::string bodyDir = MakeTempDir();
        EXPECT_EXIT(
            {
                MakeTempDir();
                _exit(0);
            },
            testing::ExitedWithCode(0), "");
        printf("made %s\nmade %s\n", fixtureDir.c_str(), bodyDir.c_str());
        ASSERT_TRUE(false) << "the child's failure";
        return;
    }
    const std::string tmp = MakeTempDir();
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    // The child makes a folder of its own in TMPDIR, not in this program's folder.
    ProgramRun run = RunProgram({"/proc/self/exe", std::string("--gtest_filter=") + self->test_suite_name() + "." +
                                                       self->name()},
                                {std::string(kChildVariable) + "=1", "TMPDIR=" + tmp, "MV8PC_TEST_TMPDIR="});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("the child's failure"), std::string::npos) << run.out;

    std::istringstream lines(run.out);
    int made = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("made ", 0) != 0) continue;
        made++;
        EXPECT_FALSE(fs::exists(line.substr(5))) << line;
    }
    EXPECT_EQ(made, 2) << run.out;
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
}

}  // namespace

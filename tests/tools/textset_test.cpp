// What the content-set compilers report alike: a set without the tool's file is refused with
// the file named, and a broken file ends with the count of its errors (one or more).
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "tests/support/run_program.h"

namespace {

struct Tool {
    const char* program;
    const char* file;
    const char* broken;       // a file with two faults, on lines 1 and 2
    const char* brokenOnce;   // a file with one fault
    const char* countIn;      // what the count line names after "N errors in "
};

const Tool kTools[] = {
    {MV8PC_EVENTGEN, "events.txt", "frobnicate\nfrobnicate\n", "frobnicate\n", "the event scripts of "},
    {MV8PC_QUOTEGEN, "quotes.txt", "nonsense 1\nnonsense 2\n", "nonsense 1\n", "the quote tables of "},
    {MV8PC_FONTGEN, "fonts.txt", "font a\nfont b\n", "font a\n", ""},
};

void WriteSetFile(const std::string& path, const char* text) {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f) << path;
    fputs(text, f);
    fclose(f);
}

// The run for the set DIR: `--check DIR` where the tool has it, else DIR OUT.
ProgramRun RunOn(const Tool& tool, const std::string& dir) {
    if (std::string(tool.file) == "fonts.txt") return RunProgram({tool.program, dir, dir + "/out.cpp"});
    return RunProgram({tool.program, "--check", dir});
}

std::string ToolName(const Tool& tool) {
    const std::string path = tool.program;
    return path.substr(path.find_last_of('/') + 1);
}

TEST(ContentSetTools, AMissingFileIsRefusedWithItsName) {
    for (const Tool& tool : kTools) {
        const std::string dir = MakeTempDir();
        ProgramRun run = RunOn(tool, dir);
        EXPECT_EQ(run.exitCode, 1) << tool.file;
        const std::string want = dir + "/" + tool.file + ": missing (every content set holds " + tool.file + ")\n";
        EXPECT_NE(run.err.find(want), std::string::npos) << run.err;
    }
}

TEST(ContentSetTools, EveryFaultIsReportedAtItsLineAndCounted) {
    for (const Tool& tool : kTools) {
        const std::string dir = MakeTempDir();
        const std::string path = dir + "/" + tool.file;
        const std::string where = std::string(tool.countIn) + (tool.countIn[0] ? dir : path);
        WriteSetFile(path, tool.broken);
        ProgramRun run = RunOn(tool, dir);
        EXPECT_EQ(run.exitCode, 1) << tool.file;
        EXPECT_NE(run.err.find(path + ":1: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(path + ":2: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(ToolName(tool) + ": 2 errors in " + where + "\n"), std::string::npos) << run.err;

        WriteSetFile(path, tool.brokenOnce);
        run = RunOn(tool, dir);
        EXPECT_EQ(run.exitCode, 1) << tool.file;
        EXPECT_NE(run.err.find(ToolName(tool) + ": 1 error in " + where + "\n"), std::string::npos) << run.err;
    }
}

}  // namespace

// What the content-set compilers report alike: a set without the tool's file, or with a folder
// in its place, is refused with the file named; a broken file ends with the count of its
// errors (one or more); and hostile files (blank lines of carriage returns, lines of any
// length, bytes that are not text) are read line by line, each fault at its line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include <vector>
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

// Every compiler of a set's text files, with a line that is a fault and the other files a set
// needs beside its own (made empty).
struct SetTool {
    const char* program;
    const char* file;
    const char* fault;
    std::vector<const char*> others;
    const char* check;   // the check switch, or null when the tool only compiles (DIR OUT)
};

std::string Msgcomp() {
    const std::string program = MV8PC_TEST_PROGRAM;
    return program.substr(0, program.rfind('/') + 1) + "msgcomp";
}

TEST(ContentSetTools, HostileFilesAreReadLineByLineAndEachFaultIsReportedAtItsLine) {
    const std::string msgcomp = Msgcomp();
    const SetTool tools[] = {
        {MV8PC_EVENTGEN, "events.txt", "frobnicate", {}, "--check"},
        {MV8PC_QUOTEGEN, "quotes.txt", "nonsense 1", {}, "--check"},
        {MV8PC_FONTGEN, "fonts.txt", "font a", {}, nullptr},
        {msgcomp.c_str(), "messages.txt", "bogus", {}, "--check"},
        {MV8PC_CONTENTGEN, "characters.txt", "frobnicate",
         {"classes.txt", "items.txt", "units.txt", "monsters.txt", "chapters.txt"}, "--check"},
    };
    const std::string longLine = "# " + std::string(5000, 'x');
    const struct {
        const char* what;
        std::string text;        // the file; "/" for a folder in its place
        int exitCode;
        const char* said;        // after the file's path ("" when nothing is said)
    } cases[] = {
        {"an empty file (a set with nothing in it)", "", 0, ""},
        {"lines of carriage returns", "\r\n\r\n\r", 0, ""},
        {"a comment far longer than any buffer", longLine + "\n" + longLine + "\n", 0, ""},
        {"a fault after a long line keeps its line number", longLine + "\n@FAULT\n", 1, ":2: "},
        {"a NUL byte", std::string("# text\nab\0cd\n", 13), 1, ":2: "},
        {"binary junk", std::string("\x7F\xFF\x01\x02\n", 5), 1, ":1: "},
        {"a folder in place of the file", "/", 1, ": a folder, not a file"},
    };
    for (const SetTool& tool : tools) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tool.file) + ": " + c.what);
            const std::string dir = MakeTempDir(), path = dir + "/" + tool.file;
            for (const char* other : tool.others) WriteSetFile(dir + "/" + other, "");
            std::string text = c.text;
            if (size_t at = text.find("@FAULT"); at != std::string::npos) text.replace(at, 6, tool.fault);
            if (text == "/") {
                ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
            } else {
                WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
            }
            ProgramRun run = tool.check ? RunProgram({tool.program, tool.check, dir})
                                        : RunProgram({tool.program, dir, dir + "/out.cpp"});
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
            if (*c.said) {
                EXPECT_EQ(run.err.rfind(path + c.said, 0), 0u) << run.err;
            } else {
                EXPECT_EQ(run.err, "");
            }
        }
    }
}

// The source a compiler writes holds a name of any length whole (a piece of it is never cut
// at a buffer's end, which would leave a source that does not compile).
TEST(ContentSetTools, TheSourceWrittenHoldsLongNamesWhole) {
    const std::string script = "EventScr_" + std::string(600, 'Q'), list = std::string(2000, 'U');
    auto source = [](const std::string& path) {
        std::vector<unsigned char> bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };

    const std::string quotes = MakeTempDir();
    WriteSetFile(quotes + "/quotes.txt", ("battle 1 2 255 3 0 @" + script + "\n").c_str());
    WriteSetFile(quotes + "/events.txt", ("extern " + script + "\n").c_str());
    ProgramRun run = RunProgram({MV8PC_QUOTEGEN, quotes, quotes + "/out.cpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(source(quotes + "/out.cpp").find("extern const u16 " + script + "[];\n"), std::string::npos);
    EXPECT_NE(source(quotes + "/out.cpp").find(", 0, " + script + "},\n"), std::string::npos);

    // The test campaign with one more unit list, of a long name.
    const std::string set = MakeTempDir();
    for (const char* file : {"characters.txt", "classes.txt", "items.txt", "units.txt", "monsters.txt", "chapters.txt"}) {
        std::vector<unsigned char> bytes = ReadBytes(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign/" + file);
        if (std::string(file) == "units.txt") {
            const std::string more = "units " + list + " char=1 allegiance=0 level=1 x=2 y=3\n";
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        WriteBytes(set + "/" + file, bytes);
    }
    run = RunProgram({MV8PC_CONTENTGEN, set, set + "/out.cpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(source(set + "/out.cpp").find("UnitList_" + list), std::string::npos);
}

}  // namespace

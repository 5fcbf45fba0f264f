// The event-script compiler as the build runs it: the supplied set and the campaign pass the
// checker, and faulty scripts are refused with the line at fault.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/run_program.h"

namespace {

struct EventFile {
    explicit EventFile(const std::string& text) : dir(MakeTempDir()) {
        WriteBytes(dir + "/events.txt", std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::string dir;
};

TEST(Eventgen, TheSuppliedSetAndTheCampaignPass) {
    for (const char* dir : {"/data", "/tools/testcart/campaign"}) {
        ProgramRun run = RunProgram({MV8PC_EVENTGEN, "--check", std::string(MV8PC_SOURCE_DIR) + dir});
        EXPECT_EQ(run.exitCode, 0) << dir << ": " << run.err;
        EXPECT_EQ(run.err, "") << dir;
    }
}

TEST(Eventgen, EachFaultIsReportedAtItsLine) {
    std::string pushes = "script A\n";
    for (int i = 0; i < 31; i++) pushes += "    push 4\n";
    pushes += "    end\n";
    const struct {
        const char* what;
        const char* text;
        const char* message;   // after "DIR/events.txt:"
    } cases[] = {
        {"missing label", "script A\n    goto 3\n    end\n", "2: script A: label 3 is named but the script holds none"},
        {"no end", "script A\n    flag_set 1\n", "1: script A: the last command is not an end command (0x01)"},
        {"opcode without handler", "script A\n    cmd 0x50 0 1\n    end\n", "2: script A: opcode 0x50 has no handler"},
        {"wrong length", "script A\n    cmd 0x01 0 0 0 0\n    end\n", "2: script A: Event01_End takes 2 words, not 4"},
        {"odd length", "script A\n    cmd 0x2F 0 1 2\n    end\n", "2: a command of 3 words cannot be encoded"},
        {"31 pushes", pushes.c_str(), "32: script A: push 31"},
        {"slot out of range", "script A\n    slot 14 1\n    end\n", "2: slot 14 is not 0-13"},
        {"unknown command", "script A\n    jump 1\n    end\n", "2: 'jump' is not a command"},
        {"command before a script", "end\n", "1: a command before the first script line"},
        {"script given twice", "script A\n    end\nscript A\n    end\n", "3: A is given twice"},
        {"reference without @", "script A\n    call B\n    end\n", "2: call takes a reference (@NAME)"},
        {"unknown trigger entry", "list L\n    turn 1 @S 1 0 0\n    visit 2 @S 1 1 0x11\n", "3: 'visit' is not a trigger entry"},
        {"flag beyond 16 bits", "list L\n    talk 70000 @S 0 2\n", "2: flag 70000 does not fit 16 bits"},
        {"record slot", "chapterinfo I turns=@L\n", "1: 'turns=@L' is not SLOT=VALUE with a slot of the chapter record"},
    };
    for (const auto& c : cases) {
        EventFile f(c.text);
        ProgramRun run = RunProgram({MV8PC_EVENTGEN, "--check", f.dir});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(f.dir + "/events.txt:" + c.message), std::string::npos) << c.what << ": " << run.err;
    }
}

}  // namespace

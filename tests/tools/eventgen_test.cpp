// The event-script compiler as the build runs it: the supplied set and the campaign pass the
// checker, and faulty scripts are refused with the line at fault.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/run_program.h"

namespace {

// Runs the event-script compiler as a child process and judges it by its exit status and output
// streams. EventFile puts a text into events.txt in a fresh folder as it is constructed, so the
// set is on disk before RunProgram starts the compiler on that folder. The tests pass --check with
// a folder, and the last one also runs the compiler with an output path and reads the generated
// C++ back. Further files of a set, such as units.txt, have to be written between making the
// EventFile and the first run.
struct EventFile {
    explicit EventFile(const std::string& text) : dir(MakeTempDir()) {
        WriteBytes(dir + "/events.txt", std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::string dir;
};

// Both sets are read where they lie in the source tree, so a change to their scripts can fail this
// test without any change to the compiler.
TEST(Eventgen, TheSuppliedSetAndTheCampaignPass) {
    for (const char* dir : {"/data", "/tools/testcart/campaign"}) {
        ProgramRun run = RunProgram({MV8PC_EVENTGEN, "--check", std::string(MV8PC_SOURCE_DIR) + dir});
        EXPECT_EQ(run.exitCode, 0) << dir << ": " << run.err;
        // A warning fails the test too: status 0 is not enough, the error stream has to be empty.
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
        // A command takes its own words and no more.
        {"a flag too many", "script A\n    flag_set 5 6\n    end\n", "2: flag_set: '6' is one word too many"},
        {"an end with a word", "script A\n    end 1\n", "2: end: '1' is one word too many"},
        {"a word after the switches", "script A\n    wait 5 skippable x\n    end\n", "2: wait: 'x' is one word too many"},
        {"a trigger entry's word too many", "script S\n    end\nlist L\n    turn 1 @S 1 0 0 9\n",
         "4: turn: '9' is one word too many"},
        // Every @NAME names something: the file's own, a unit list of the set, or an extern name.
        {"an undefined script", "script A\n    call @Nowhere\n    end\n",
         "2: @Nowhere: the set has no script, list or record of that name, and no extern line names it"},
        {"an undefined trigger script", "list L\n    turn 1 @Nowhere 1 0 0\n", "2: @Nowhere: the set has no script"},
        {"an undefined record slot", "chapterinfo I turn=@Nowhere\n", "1: @Nowhere: the set has no script"},
        {"an undefined routine", "script A\n    asm @Routine\n    end\n", "2: @Routine: the set has no script"},
        {"an undefined unit list", "script A\n    cmd 0x2C 0 0 @UnitList_None\n    end\n", "2: @UnitList_None: the set"},
        {"an extern line of no name", "extern 5x\n", "1: extern: '5x' is not a name"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the files of one case out of the next.
        EventFile f(c.text);
        ProgramRun run = RunProgram({MV8PC_EVENTGEN, "--check", f.dir});
        // Status 1 exactly: a compiler that ends with some other nonzero status fails the case as
        // well.
        EXPECT_EQ(run.exitCode, 1) << c.what;
        // Path, line number and message are sought as one string, so the right message at a wrong
        // line does not pass: "4: turn" is not found in "events.txt:14: turn".
        EXPECT_NE(run.err.find(f.dir + "/events.txt:" + c.message), std::string::npos) << c.what << ": " << run.err;
    }
}

// Lines are read whole: a comment longer than any buffer stays a comment, and the lines
// after it keep their numbers.
TEST(Eventgen, LongLinesAreReadWhole) {
    // With 1030 blanks the comment line is 1041 characters long. A reader that took lines in
    // pieces of 1023 would meet "flag_set 5" at the start of a new piece, past the # that hides
    // it.
    const std::string blanks(1030, ' ');
    EventFile comment("script A\n#" + blanks + "flag_set 5\n    end\n");
    ProgramRun run = RunProgram({MV8PC_EVENTGEN, "--check", comment.dir});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The 2 words are those of the end command alone; a flag_set that slipped out of the comment
    // would raise the count.
    EXPECT_EQ(run.out, "eventgen: " + comment.dir + ": 1 scripts, 2 words: ok\n") << "the comment's tail is no command";

    EventFile numbering("script A\n    end" + blanks + blanks + "\n    frobnicate\n");
    run = RunProgram({MV8PC_EVENTGEN, "--check", numbering.dir});
    EXPECT_EQ(run.exitCode, 1);
    // rfind with position 0 matches nowhere but at the start, so this message has to be the first
    // thing on the error stream.
    EXPECT_EQ(run.err.rfind(numbering.dir + "/events.txt:3: 'frobnicate' is not a command\n", 0), 0u) << run.err;
}

// The names an extern line gives, the set's unit lists and the common scripts resolve; the
// source written holds names of any length whole.
TEST(Eventgen, ReferencesResolveAndLongNamesAreWrittenWhole) {
    // The name is 609 characters long, 9 for the prefix and 600 for the rest.
    const std::string name = "EventScr_" + std::string(600, 'L');
    // The references resolve in different ways: ShopItems_X and Routine_Y through the extern line,
    // UnitList_Foes through units.txt, the long name through this file's own script, and
    // EventScr_OpenChest with no line in this set that gives it.
    EventFile f("extern ShopItems_X Routine_Y\n"
                "script " + name + "\n    asm @Routine_Y\n    cmd 0x2C 0 0 @UnitList_Foes\n    call @EventScr_OpenChest\n"
                "    end\n"
                "list L\n    shop 0 @ShopItems_X 15 6 0x16\n    turn 1 @" + name + " 1 0 0\n");
    const std::string units = "units Foes char=1\n";
    // This has to be there before the check, or @UnitList_Foes would be refused like
    // @UnitList_None in the table of faults. The unit group is called Foes there and UnitList_Foes
    // in a reference.
    WriteBytes(f.dir + "/units.txt", std::vector<unsigned char>(units.begin(), units.end()));
    ProgramRun run = RunProgram({MV8PC_EVENTGEN, "--check", f.dir});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    const std::string out = f.dir + "/events.cpp";
    run = RunProgram({MV8PC_EVENTGEN, f.dir, out});
    // Without a successful run there is no source to search, so the test stops here.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<unsigned char> bytes = ReadBytes(out);
    const std::string source(bytes.begin(), bytes.end());
    // The long name is looked for in its declaration, its definition, a table entry with its name
    // as a string, and the trigger list's reference. Each searched text includes the character
    // after the name, so a name cut short at any of these places is noticed.
    EXPECT_NE(source.find("extern const u16 " + name + "[];\n"), std::string::npos);
    EXPECT_NE(source.find("const u16 " + name + "["), std::string::npos);
    EXPECT_NE(source.find("    {\"" + name + "\", " + name + ", "), std::string::npos);
    EXPECT_NE(source.find("(u32)(uintptr_t)" + name + ","), std::string::npos);
}

}  // namespace

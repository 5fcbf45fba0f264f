// The quote-table compiler as the build runs it: the supplied set and the campaign pass, and
// faulty rows are refused with the line at fault.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "tests/support/run_program.h"

namespace {

// Checks quote tables by running the compiler with --check on folders the tests fill. QuoteFile
// writes quotes.txt as it is constructed; where a case needs scripts, events.txt is added to the
// same folder before the compiler starts. Status and error stream then decide the case.
struct QuoteFile {
    explicit QuoteFile(const std::string& text) : dir(MakeTempDir()) {
        WriteBytes(dir + "/quotes.txt", std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::string dir;
};

TEST(Quotegen, TheSuppliedSetAndTheCampaignPass) {
    for (const char* dir : {"/data", "/tools/testcart/campaign"}) {
        ProgramRun run = RunProgram({MV8PC_QUOTEGEN, "--check", std::string(MV8PC_SOURCE_DIR) + dir});
        EXPECT_EQ(run.exitCode, 0) << dir << ": " << run.err;
        EXPECT_EQ(run.err, "") << dir;
    }
}

TEST(Quotegen, EachFaultIsReportedAtItsLine) {
    const struct {
        const char* what;
        const char* text;
        const char* message;   // after "DIR/quotes.txt:"
    } cases[] = {
        {"unknown row", "# a comment\nquote 1 2 255 3 0x780\n", "2: 'quote' is not battle, defeat, support or deploy"},
        {"too few numbers", "battle 1 2 255 3\n", "1: battle takes 5 numbers and an optional @SCRIPT"},
        {"a script where none is taken", "deploy 1 255 0 @S\n", "1: deploy takes 3 numbers"},
        {"the end marker as a character", "defeat 0xFFFF 255 255 3 0x783\n", "1: defeat: '0xFFFF' is not a number from 0 to 65534"},
        {"a chapter beyond a byte", "battle 1 2 256 3 0x780\n", "1: battle: '256' is not a number from 0 to 255"},
        {"a song code beyond 5 bits", "support 1 2 1 2 3 0 32 0\n", "1: support: '32' is not a number from 0 to 31"},
        {"not a reference", "battle 1 2 255 3 0 S\n", "1: battle: 'S' is not @SCRIPT"},
        {"anyone against anyone", "battle 0 0 255 3 0x780\n", "1: battle: a quote for any attacker against any defender never plays"},
        {"neither message nor script", "battle 1 2 255 3 0\n", "1: battle: a quote needs a message or a script"},
    };
    for (const auto& c : cases) {
        QuoteFile f(c.text);
        ProgramRun run = RunProgram({MV8PC_QUOTEGEN, "--check", f.dir});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        // Folder, line and message are sought as one string, so a fault reported at another line
        // does not pass.
        EXPECT_NE(run.err.find(f.dir + "/quotes.txt:" + c.message), std::string::npos) << c.what << ": " << run.err;
    }
    // A quote's script is the set's: a script of its events.txt, a common script, or a name of
    // the program that an extern line there gives.
    const struct {
        const char* quotes;
        // Without an events.txt a common script still resolves, as EventScr_SuspendPrompt does.
        // The prefix alone is not enough: EventScr_Nowhere is refused.
        const char* events;   // null: no events.txt
        const char* said;     // "" when the set passes
    } scripts[] = {
        {"battle 1 2 255 3 0 @EventScr_Nowhere\n", nullptr,
         "1: @EventScr_Nowhere: the set's events.txt has no script of that name, and no extern line names it"},
        {"# a comment\ndefeat 1 255 255 3 0 @Other\n", "script Mine\n    end\n", "2: @Other: the set's events.txt"},
        {"battle 1 2 255 3 0 @Mine\n", "script Mine\n    end\n", ""},
        {"battle 1 2 255 3 0 @Theirs\n", "extern Theirs\n", ""},
        {"defeat 1 255 255 3 0 @EventScr_SuspendPrompt\n", nullptr, ""},
    };
    for (const auto& c : scripts) {
        QuoteFile f(c.quotes);
        // strlen leaves out the terminating zero, so the file holds the text alone. It has to be
        // written before the run, since the check looks the names up in it.
        if (c.events) WriteBytes(f.dir + "/events.txt", std::vector<unsigned char>(c.events, c.events + strlen(c.events)));
        ProgramRun run = RunProgram({MV8PC_QUOTEGEN, "--check", f.dir});
        // The first character of an empty text is the terminating zero, so "" asks for status 0
        // and any other text for 1.
        EXPECT_EQ(run.exitCode, *c.said ? 1 : 0) << c.quotes << run.err;
        if (*c.said) EXPECT_NE(run.err.find(f.dir + "/quotes.txt:" + c.said), std::string::npos) << run.err;
    }
    // An empty folder is refused: unlike events.txt, which a set may do without, quotes.txt has to
    // be there.
    ProgramRun missing = RunProgram({MV8PC_QUOTEGEN, "--check", MakeTempDir()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("quotes.txt: missing"), std::string::npos) << missing.err;
}

}  // namespace

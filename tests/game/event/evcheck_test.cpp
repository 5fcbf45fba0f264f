// Building, checking and listing event scripts: the builder's encoding and its refusals, the
// checker on sound and malformed scripts, the lister, and every script of the test campaign.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/event/evbuild.h"
#include "game/event/evcheck.h"
#include "game/event/event.h"
#include "game/event/evscr.h"

namespace {

// Runs one build function on a fresh script and hands back its words. The error check is an
// EXPECT, so a refused build is reported here and the caller's comparison still runs. The
// parameter is a plain function pointer, so the lambdas in the tables can't capture anything.
std::vector<u16> Words(void (*build)(EvScript&)) {
    EvScript s;
    build(s);
    EXPECT_EQ(s.error, "");
    return s.words;
}

// The encoding of the commands the builder emits, word for word.
TEST(EventScriptBuilder, EncodesCommandsWithTheirLengths) {
    static int marker;
    // A script holds an address as two 16-bit words, so only the low 32 bits of the pointer take
    // part in the comparison.
    const u32 p = (u32)(uintptr_t)&marker;
    // The command word packs the opcode in its high byte, the length in words in bits 4-7 and the
    // sub-code in bits 0-3. "Any command" has three arguments plus the command word, so length 4
    // and sub-code 1 give 0x2F41. 32-bit values go low half first: 0x00050004 becomes 4, 5.
    const struct {
        const char* what;
        void (*build)(EvScript&);
        std::vector<u16> words;
    } cases[] = {
        {"end", [](EvScript& s) { EvEnd(s); }, {0x0120, 0}},
        {"end all", [](EvScript& s) { EvEndAll(s); }, {0x0121, 0}},
        {"set flag", [](EvScript& s) { EvSetFlag(s, 3); }, {0x0229, 3}},
        {"clear engine bit", [](EvScript& s) { EvClearEngineBit(s, 7); }, {0x0220, 7}},
        {"slot", [](EvScript& s) { EvSetSlot(s, 0xB, 0x00050004); }, {0x0540, 0xB, 4, 5}},
        {"operation", [](EvScript& s) { EvSlotOperation(s, EVOP_MOD, 4, 5, 6); }, {0x0624, 0x654}},
        {"branch", [](EvScript& s) { EvBranch(s, EVBR_GT, 2, 4, 5); }, {0x0C43, 2, 4, 5}},
        {"label", [](EvScript& s) { EvLabel(s, 9); }, {kEventLabelWord, 9}},
        {"skippable fast wait", [](EvScript& s) { EvWait(s, 30, true, true); }, {0x0E23, 30}},
        {"counter set", [](EvScript& s) { EvCounter(s, EVCNT_SET, 5, 9); }, {0x0F21, 0x905}},
        {"hit", [](EvScript& s) { EvPushHit(s, EvHitEntry(true, 12, 0x0102)); }, {0x0540, 1, 0x0C01, 0x0102, 0x0721, 0}},
        {"query", [](EvScript& s) { EvQuery(s, 9); }, {0x1929, 0}},
        {"any command", [](EvScript& s) { EvEmit(s, 0x2F, 1, {1, EvPosition(3, 4), 0}); }, {0x2F41, 1, 0x0403, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Words(c.build), c.words) << c.what;

    // The address follows a zero word, low half first, so it fills words 2 and 3.
    EvScript s;
    EvCall(s, &marker);
    EXPECT_EQ(s.words, (std::vector<u16>{0x0A40, 0, (u16)p, (u16)(p >> 16)}));
    // A script given by name has no address yet; the builder records a fixup at word 2, where the
    // low half belongs, along with the symbol to resolve.
    EvScript named;
    EvCall(named, "EventScr_Other");
    ASSERT_EQ(named.fixups.size(), 1u);
    EXPECT_EQ(named.fixups[0].word, 2u);
    EXPECT_EQ(named.fixups[0].symbol, "EventScr_Other");
}

TEST(EventScriptBuilder, RefusesWhatCannotBeEncoded) {
    // The length counts the command word too: two arguments make 3 words, which is odd, and
    // fifteen make 16, which no longer fits the four length bits.
    const struct {
        const char* what;
        void (*build)(EvScript&);
    } cases[] = {
        {"odd length", [](EvScript& s) { EvEmit(s, 0x2F, 0, {1, 2}); }},
        {"too long", [](EvScript& s) { EvEmit(s, 0x80, 0, std::vector<u16>(15)); }},
        {"slot 14", [](EvScript& s) { EvSetSlot(s, 14, 1); }},
        {"wait of 0", [](EvScript& s) { EvWait(s, 0); }},
        {"counter 8", [](EvScript& s) { EvCounter(s, EVCNT_INC, 8); }},
        {"text-bit mode 5", [](EvScript& s) { EvModifyEngineBits(s, 5); }},
        {"argument beyond 16 bits", [](EvScript& s) { EvSetFlag(s, 70000); }},
    };
    for (const auto& c : cases) {
        EvScript s;
        c.build(s);
        // Any error text passes; the wording is not pinned.
        EXPECT_NE(s.error, "") << c.what;
    }
}

TEST(EventScriptBuilder, TriggerListEntriesHaveTheirKindsLengths) {
    static int script, items;
    const u32 sp = (u32)(uintptr_t)&script, ip = (u32)(uintptr_t)&items;
    EvList l;
    // Each entry opens with the flag in the high half and the kind in the low half, so flag 7 with
    // kind 2 is 0x00070002. The turn range packs the first turn in the low byte and the last in
    // the next: 3 and 255 give 0xFF03.
    EvListTurn(l, 7, &script, 3, 255, EVL_PHASE_PLAYER);
    EvListTalk(l, 8, &script, 0, 2, 0, 0);
    EvListChest(l, 9, 0x77, 300, 4, 5);
    EvListShop(l, 0, &items, 6, 7, 0x16);
    EvListOnFlag(l, EVL_FLAG_F, 10, "EventScr_X", 12);
    EvListEndEntry(l);
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.words, (std::vector<u32>{
                           0x00070002, sp, 0x0000FF03,            // turns 3-255, player phase
                           0x00080003, sp, 0x0200, 0,            // any talker to character 2
                           0x00090007, 0x012C0077, 0x00140504,   // gold 300 at (4, 5)
                           0x0000000A, ip, 0x00160706,           // armory at (6, 7)
                           0x000A000F, 0, 0, 12,                  // flag 12 set
                           0, 0,
                       }));
    ASSERT_EQ(l.fixups.size(), 1u);
    // The entries before the flag entry take 3 + 4 + 3 + 3 = 13 words, so it starts at word 13.
    // Its script is the third word, not the second as in the turn and talk entries.
    EXPECT_EQ(l.fixups[0].word, 15u);

    // Slot i becomes word i, so the named script in the last slot must leave its fixup at word 19.
    EvChapterInfo info;
    info.slots[0] = EvRef(&script);
    info.slots[19] = EvRef("EventScr_End");
    std::vector<EvFixup> fixups;
    std::vector<u32> words = EvChapterInfoWords(info, &fixups);
    ASSERT_EQ(words.size(), 20u);
    EXPECT_EQ(words[0], sp);
    ASSERT_EQ(fixups.size(), 1u);
    EXPECT_EQ(fixups[0].word, 19u);
}

// The checker: sound scripts pass; each malformed one is named with the word at fault.
TEST(EventScriptChecker, FindsEachFault) {
    const struct {
        const char* what;
        std::vector<u16> words;
        // The number that opens a problem is the word index of the command at fault: in the length
        // case a sound four-word command comes first, so the fault is at 0004.
        const char* problem;   // empty: sound
    } cases[] = {
        {"sound", {0x0820, 1, 0x0920, 1, 0x0120, 0}, ""},
        {"label after the end", {0x0920, 2, 0x0120, 0, 0x0820, 2, 0x0120, 0}, ""},
        {"opcode 0x50", {0x5020, 0, 0x0120, 0}, "0000: opcode 0x50 has no handler"},
        {"opcode 0xD0", {0xD020, 0, 0x0120, 0}, "0000: opcode 0xD0 has no handler"},
        {"length 0", {0x0100, 0x0120, 0}, "0000: Event01_End has length 0"},
        {"length against the table", {0x0540, 1, 0, 0, 0x0140, 0, 0, 0}, "0004: Event01_End takes 2 words, not 4"},
        {"runs past the end", {0x0120, 0, 0x0540, 1}, "0002: Event05_SetSlot is 4 words long; the script ends after 2"},
        {"missing label", {0x0C40, 3, 4, 5, 0x0120, 0}, "0000: label 3 is named but the script holds none"},
        {"no end", {0x0229, 3}, "0000: the last command is not an end command (0x01)"},
        {"empty", {}, "0000: the script is empty"},
    };
    for (const auto& c : cases) {
        std::vector<EvProblem> problems = EvCheckScript(c.words.data(), c.words.size());
        std::string text = EvProblemsText(problems);
        // A sound script must give no problem text at all, while a malformed one only has to
        // include the expected problem and may report others beside it.
        if (!*c.problem)
            EXPECT_EQ(text, "") << c.what << "\n" << EvDisassemble(c.words.data(), c.words.size());
        else
            EXPECT_NE(text.find(c.problem), std::string::npos) << c.what << ": " << text;
    }

    // The limit is on the depth, not on the number of push commands: 30 pushes, one pop and one
    // more push make 31 commands but a depth of 30.
    EvScript pushes;
    for (int i = 0; i < 30; i++) EvPush(pushes, 4);
    EvPop(pushes, 5);
    EvPush(pushes, 4);   // 30 again: allowed
    EvEnd(pushes);
    EXPECT_EQ(EvProblemsText(EvCheckScript(pushes.words.data(), pushes.words.size())), "");
    // Inserted before the two-word end command, so the script still closes with an end and the
    // depth is the fault under test.
    pushes.words.insert(pushes.words.end() - 2, {0x0720, 4});   // a 31st
    EXPECT_NE(EvProblemsText(EvCheckScript(pushes.words.data(), pushes.words.size())).find("push 31"),
              std::string::npos);
}

TEST(EventScriptLister, OneLinePerCommand) {
    // The commands take 2, 4 and 2 words, then comes a pair whose opcode is unknown. The lister
    // still shows that pair, but the script length stops at 8, before it.
    const std::vector<u16> words = {0x0229, 3, 0x0A40, 0, 0x1234, 0x0800, 0x0120, 0, 0x7720, 0};
    EXPECT_EQ(EvDisassemble(words.data(), words.size()),
              "0000  0229 0003                      Event02_EvBitAndIdMod\n"
              "0002  0A40 0000 1234 0800            Event0A_Call\n"
              "0006  0120 0000                      Event01_End\n"
              "0008  7720 0000  (not a command)\n");
    EXPECT_EQ(EvScriptLength(words.data(), words.size()), 8u);
}

// Every script the test campaign supplies passes the checker (the content tool checked them
// when it compiled them; this sees what the program holds).
TEST(EventScriptChecker, TheCampaignScriptsAreSound) {
    // Without this an empty table would pass, since the loop below would check nothing.
    ASSERT_GT(gContentEventScriptCount, 0);
    // The walk stops at the entry with a null name, not at the count.
    for (const ContentEventScript* s = gContentEventScripts; s->name; s++) {
        std::vector<EvProblem> problems = EvCheckScript(s->words, s->count);
        EXPECT_TRUE(problems.empty()) << s->name << "\n" << EvProblemsText(problems) << EvDisassemble(s->words, s->count);
    }
    const u16* closing[] = {EventScr_MapSceneEpilogue, EventScr_MapSceneRestore, EventScr_MapSceneChapterMove};
    for (int i = 0; i < 3; i++) {
        const u16* s = closing[i];
        // These scripts are paired by index with their word limits, so both arrays must keep the
        // same order. The limit bounds the search for the script's real length, and the checker
        // then sees only that many words.
        size_t n = EvScriptLength(s, kEventClosingScriptWords[i]);
        EXPECT_GT(n, 0u);
        EXPECT_EQ(EvProblemsText(EvCheckScript(s, n)), "") << EvDisassemble(s, n);
    }
}

}  // namespace

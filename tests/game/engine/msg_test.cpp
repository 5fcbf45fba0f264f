// Messages over the test campaign's texts: every message decodes to what its file says, the
// one-id cache, ids past the table, the decoder's output bound, trailing filler, the name
// codes with their bounded areas, and the articles.
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "game/bmap/action.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/data/content.h"
#include "game/engine/msg.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"
#include "tests/support/msg_streams.h"
#include "tests/support/run_program.h"

namespace {

// The campaign's message ids (tools/testcart/campaign/messages.txt).
constexpr int kMsgLord = 0x100;
constexpr int kMsgIronSword = 0x120;
// These four ids serve the trailing-filler checks. A look-up of 0x201 or 0x202 must keep the 1F
// that is the argument of an 80 code, and 0x203 must come out as empty text.
constexpr int kMsgTwoFillers = 0x200;
constexpr int kMsgExtFiller = 0x201;
constexpr int kMsgExtFillerFiller = 0x202;
constexpr int kMsgOnlyFiller = 0x203;
constexpr int kMsgWelcome = 0x204;
constexpr int kMsgUnsealed = 0x215;
constexpr int kMsgGotItem = 0x216;
constexpr int kMsgFace = 0x217;
constexpr int kMsgLong = 0x218;
constexpr int kMsgManyTact = 0x219;
// An id the campaign gives no text for: a look-up must yield "" without reaching the decoder.
constexpr int kMsgNotGiven = 0x300;

int gDecodes;
// Stands in for the decoder behind DecodeStringRAMFunc and forwards to the real one. Only decodes
// made through that pointer are counted; a test that calls DecodeString directly leaves gDecodes
// alone.
void CountingDecode(const char* stream, char* dest) {
    gDecodes++;
    DecodeString(stream, dest);
}

// Takes an explicit length because the texts compared here can hold 00 bytes, at which a string
// built from a plain char pointer would stop.
std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

// Puts the shared message buffer, its cached id, the tactician's name and the play state that name
// codes read into a known state before each test, since they are globals that outlive a test.
class MsgTest : public testing::Test {
protected:
    void SetUp() override {
        LoadContentTables();
        StoreRoutinesToIRAM();
        // Must come after StoreRoutinesToIRAM, which TearDown calls again so that the counting
        // hook does not stay in place for later tests.
        DecodeStringRAMFunc = CountingDecode;
        gDecodes = 0;
        memset(sMsgString, 0, kMsgBufferSize);
        // Goes with the clearing of the buffer: if the id of an earlier test stayed active, a
        // look-up of the same id would be answered from the zeroed buffer.
        InvalidateActiveMsg();
        memset(gPlaySt.unsealedWeaponChar, 0, sizeof gPlaySt.unsealedWeaponChar);
        SetTacticianName("Tessa");
        gActionData.convoyItem = 0;
    }
    void TearDown() override {
        StoreRoutinesToIRAM();
        InvalidateActiveMsg();
    }
};

TEST_F(MsgTest, EveryCampaignMessageDecodesToTheTextItsFileGives) {
    std::string program = MV8PC_TEST_PROGRAM;
    // msgcomp is looked for in the directory of the test program. With no slash in the path, rfind
    // gives npos, npos + 1 wraps to 0 and the prefix is empty.
    ProgramRun run = RunProgram({program.substr(0, program.rfind('/') + 1) + "msgcomp", "--dump",
                                 std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<bool> given(kMsgCount);
    int count = 0;
    static char decoded[kMsgDecodedArea];
    while (std::getline(lines, line)) {
        // A line is a decimal id followed by the text's bytes in hex. The bytes are read as
        // unsigned numbers, because extraction into a char would take a single digit character.
        std::istringstream words(line);
        int id;
        words >> id;
        std::string expected;
        unsigned byte;
        while (words >> std::hex >> byte) expected.push_back((char)byte);
        ASSERT_TRUE(id >= 0 && id < kMsgCount && gMsgTable[id]) << line;
        // Refilled for every message, so that the 0 compared after the text is one the decoder
        // wrote and not a leftover.
        memset(decoded, 0x55, sizeof decoded);
        DecodeString(gMsgTable[id], decoded);
        EXPECT_EQ(Bytes(decoded, expected.size() + 1), expected + '\0') << "message " << id;
        given[id] = true;
        count++;
    }
    // Keeps the test from passing on an empty or shortened dump, where the loop above would check
    // little or nothing.
    EXPECT_GE(count, 40);
    // The other direction: an id the dump does not list must have a null table entry.
    for (int id = 0; id < kMsgCount; id++) {
        if (!given[id]) {
            EXPECT_EQ(gMsgTable[id], nullptr) << id;
        }
    }
    // The texts that the other tests rely on.
    DecodeString(gMsgTable[kMsgLong], decoded);
    EXPECT_EQ(strlen(decoded), 300u);
    DecodeString(gMsgTable[kMsgFace], decoded);
    // The second byte is 00, an argument and not the end, so strlen would report 1 here. The 32
    // bytes are 3 of code and argument, 11 of text, the 01, 16 of text and the 03.
    EXPECT_EQ(Bytes(decoded, 32), Bytes("\x10\x00\x05Stay close.\x01We move at dawn.\x03", 32));
}

TEST_F(MsgTest, TheTreeHasTwoByteLeavesAndItsRootLast) {
    EXPECT_EQ(gMsgHuffmanTableRoot, &gMsgHuffmanTable[gMsgHuffmanTableCount - 1]);
    EXPECT_NE(gMsgHuffmanTableRoot->child[1], kMsgHuffmanLeafMark);
    int pairs = 0, ends = 0;
    for (u32 i = 0; i < gMsgHuffmanTableCount; i++) {
        const MsgHuffmanNode& n = gMsgHuffmanTable[i];
        // The mark in child[1] makes a node a leaf, whose child[0] is then text. In any other node
        // both children are indices into the table and must lie inside it.
        if (n.child[1] != kMsgHuffmanLeafMark) {
            EXPECT_TRUE(n.child[0] < gMsgHuffmanTableCount && n.child[1] < gMsgHuffmanTableCount) << i;
            continue;
        }
        // A leaf holds up to two bytes: 0x6261 would count as a pair, 0x0061 is a single 'a', and
        // 0x0000 is the end leaf, of which there must be exactly one.
        pairs += (n.child[0] >> 8) != 0 && (n.child[0] & 0xFF) != 0;
        ends += n.child[0] == 0;
    }
    EXPECT_GT(pairs, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(MsgTest, TheDecoderWritesBothBytesOfAPairLeafAndEndsAtTheEndLeaf) {
    u16 pair = 0;
    // Takes the first pair leaf the tree has, so the test does not depend on which pairs the
    // campaign's texts produce. 0 means none found yet.
    for (u32 i = 0; i < gMsgHuffmanTableCount && !pair; i++) {
        const MsgHuffmanNode& n = gMsgHuffmanTable[i];
        if (n.child[1] == kMsgHuffmanLeafMark && (n.child[0] >> 8) && (n.child[0] & 0xFF)) pair = n.child[0];
    }
    ASSERT_NE(pair, 0);
    // The 'a' after the end leaf is there to show up in the output if decoding ran on.
    std::vector<char> stream = EncodeMsgLeaves({'a', pair, 'a', 0, 'a'});
    char out[8];
    memset(out, 0x55, sizeof out);
    DecodeString(stream.data(), out);
    // A pair is written low byte first. The closing 0x55 is the fill, which must survive behind
    // the terminator.
    const char expected[] = {'a', (char)(pair & 0xFF), (char)(pair >> 8), 'a', 0, 0x55};
    EXPECT_EQ(Bytes(out, 6), Bytes(expected, 6)) << "the end leaf writes the 0 and nothing follows";
}

TEST_F(MsgTest, AStreamWithoutItsEndStopsAtTheMessageArea) {
    // No end leaf is added, so only the decoder's own bound can stop it.
    std::vector<u16> leaves(3000, 'a');
    std::vector<char> stream = EncodeMsgLeaves(leaves);
    memset(sMsgString, 0x55, kMsgBufferSize);
    // A marker value that must still be there afterwards, as a check that the decode left the
    // active id alone.
    sActiveMsg = 0x1234;
    DecodeString(stream.data(), sMsgString);
    EXPECT_EQ(strlen(sMsgString), (size_t)kMsgDecodedArea - 1);
    EXPECT_EQ((u8)sMsgString[kMsgDecodedArea], 0x55) << "nothing past the decoded message's area";
    EXPECT_EQ((u8)sMsgString[kMsgBufferSize - 1], 0x55);
    EXPECT_EQ(sActiveMsg, 0x1234);
    // The bound counts the terminator: 4 bytes hold three letters and the 0.
    char small[4];
    DecodeStringBounded(stream.data(), small, sizeof small);
    EXPECT_EQ(Bytes(small, 4), Bytes("aaa", 4));
}

TEST_F(MsgTest, AMessageThatFillsTheAreaExactlyIsWholeAndOneByteMoreIsCut) {
    // The first length plus its 0 fills the area exactly; the second is one letter too long. Both
    // leave the same text behind, so only the logged "is cut" tells them apart.
    for (int length : {kMsgDecodedArea - 1, kMsgDecodedArea}) {
        SCOPED_TRACE(length);
        std::vector<u16> leaves(length, 'a');
        leaves.push_back(0);
        std::vector<char> stream = EncodeMsgLeaves(leaves);
        memset(sMsgString, 0x55, kMsgBufferSize);
        testing::internal::CaptureStdout();
        DecodeString(stream.data(), sMsgString);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(strlen(sMsgString), (size_t)kMsgDecodedArea - 1);
        EXPECT_EQ((u8)sMsgString[kMsgDecodedArea], 0x55);
        EXPECT_EQ(log.find("is cut") != std::string::npos, length == kMsgDecodedArea) << log;
    }
}

TEST_F(MsgTest, TheSameIdTwiceDecodesOnce) {
    char* text = GetStringFromIndex(kMsgLord);
    EXPECT_EQ(text, sMsgString);
    EXPECT_STREQ(text, "Lord");
    EXPECT_EQ(sActiveMsg, kMsgLord);
    GetStringFromIndex(kMsgLord);
    EXPECT_EQ(gDecodes, 1);
    EXPECT_STREQ(GetStringFromIndex(kMsgIronSword), "Iron Sword");
    EXPECT_STREQ(GetStringFromIndex(kMsgLord), "Lord");
    // Three decodes in five look-ups: Lord, Iron Sword, and Lord again, because the cache holds
    // one id and Iron Sword had replaced it.
    EXPECT_EQ(gDecodes, 3);
}

TEST_F(MsgTest, IdsFromTheFirstUncachedOneAreMadeOnEveryCall) {
    // The enhancement layer answers none of them yet: each call makes the empty text again.
    for (int id : {kMsgVirtualFirstUncached - 1, kMsgVirtualFirstUncached}) {
        GetStringFromIndex(id);
        // Marks the buffer between two look-ups of one id: the X survives if the second is
        // answered from the cache and becomes 0 if the text is made again.
        sMsgString[0] = 'X';
        GetStringFromIndex(id);
        EXPECT_EQ(sMsgString[0], id < kMsgVirtualFirstUncached ? 'X' : 0) << id;
    }
}

TEST_F(MsgTest, IdsPastTheTableAndMissingMessagesReadAsEmptyText) {
    char buffer[kMsgDecodedArea];
    for (int id : {-1, kMsgCount, 5000, kMsgNotGiven}) {
        // Old text is planted so that "" can only come from the look-up writing a terminator.
        strcpy(sMsgString, "stale");
        EXPECT_STREQ(GetStringFromIndex(id), "") << id;
        strcpy(buffer, "stale");
        EXPECT_STREQ(GetStringFromIndexInBuffer(id, buffer), "") << id;
    }
    EXPECT_EQ(gDecodes, 0);
}

TEST_F(MsgTest, TheCallersBufferLeavesTheSharedOneAndItsIdAlone) {
    GetStringFromIndex(kMsgLord);
    char buffer[kMsgDecodedArea];
    EXPECT_EQ(GetStringFromIndexInBuffer(kMsgTwoFillers, buffer), buffer);
    EXPECT_STREQ(buffer, "Hold the line!");
    EXPECT_STREQ(sMsgString, "Lord");
    EXPECT_EQ(sActiveMsg, kMsgLord);
    GetStringFromIndexInBuffer(kMsgTwoFillers, buffer);
    // One decode for Lord and one for each of the two calls with the caller's buffer.
    EXPECT_EQ(gDecodes, 3) << "no cache for the caller's buffer";
}

TEST_F(MsgTest, TrailingFillerIsCutButNotTheArgumentOfACode) {
    struct Case {
        std::string text, cut;
    };
    const Case cases[] = {
        {"ab\x1F\x1F", "ab"},
        {"ab\x80\x1F", "ab\x80\x1F"},
        {"ab\x80\x1F\x1F", "ab\x80\x1F"},
        {"\x1F\x1F\x1F", ""},
        {"", ""},
        {"a\x1F" "b", "a\x1F" "b"},
        {std::string("\x10\x1F\x1F" "b", 4), std::string("\x10\x1F\x1F" "b", 4)},
        // A 00 ends the walk even where a code's argument would be: the bytes past it are no
        // part of the text and stay as they are.
        {std::string("go\x10\x00\x05\x1F", 6), std::string("go\x10\x00\x05\x1F", 6)},
        {std::string("A\x10\x00\x1F\x1F", 5), std::string("A\x10\x00\x1F\x1F", 5)},
        {std::string("A\x10\x05\x00\x1F\x1F", 6), std::string("A\x10\x05\x00\x1F\x1F", 6)},
        {std::string("A\x1F\x80\x00\x1F", 5), std::string("A\x1F\x80\x00\x1F", 5)},
        {std::string("A\x1F\x80", 3), std::string("A\x1F\x80", 3)},
    };
    for (const Case& c : cases) {
        char text[16];
        memset(text, 0x1F, sizeof text);   // what lies past the text is filler too
        // The terminator goes in before the text is copied. The longest case has 6 bytes, so the 4
        // bytes checked behind the terminator still lie within the 16.
        text[c.text.size()] = 0;
        memcpy(text, c.text.data(), c.text.size());
        SetMsgTerminator(text);
        // Every filler cut must become 0, not just the first: "ab" with two fillers ends as "ab"
        // and two zeros.
        EXPECT_EQ(Bytes(text, c.text.size()), c.cut + std::string(c.text.size() - c.cut.size(), '\0'))
            << testing::PrintToString(c.text);
        EXPECT_EQ(Bytes(text + c.text.size() + 1, 4), "\x1F\x1F\x1F\x1F") << testing::PrintToString(c.text);
    }
    // The campaign's texts as a look-up gives them.
    EXPECT_STREQ(GetStringFromIndex(kMsgTwoFillers), "Hold the line!");
    EXPECT_STREQ(GetStringFromIndex(kMsgExtFiller), "Press on\x80\x1F");
    EXPECT_STREQ(GetStringFromIndex(kMsgExtFillerFiller), "Onward\x80\x1F");
    EXPECT_STREQ(GetStringFromIndex(kMsgOnlyFiller), "");
}

TEST_F(MsgTest, NameCodesAreReplacedByTheNamesTheyStandFor) {
    // Entry n is the character that code 80 12 + n names: 1 gives Lord for 80 12, and 0x68 gives
    // Warden for 80 15.
    const u8 unsealed[4] = {1, 2, 3, 0x68};
    memcpy(gPlaySt.unsealedWeaponChar, unsealed, 4);
    gActionData.convoyItem = 0x2E01;   // Iron Sword, 46 uses
    struct Case {
        int id;
        const char* expanded;
        const char* tactOnly;
    };
    const Case cases[] = {
        {kMsgWelcome, "Welcome, Tessa. Lord leads.", "Welcome, Tessa. \x80\x12 leads."},
        {kMsgUnsealed, "Lord, Rider, Pick and Warden stand ready.",
         "\x80\x12, \x80\x13, \x80\x14 and \x80\x15 stand ready."},
        {kMsgGotItem, "You got Iron Sword!\x80\x05", "You got \x80\x22!\x80\x05"},
    };
    for (const Case& c : cases) {
        // Copied into a string because the look-up returns sMsgString itself, the buffer the
        // expansions also work in.
        std::string text = GetStringFromIndex(c.id);
        EXPECT_EQ(StringInsertSpecialPrefixByCtrl(), sMsgString + kMsgExpandResult);
        EXPECT_STREQ(sMsgString + kMsgExpandResult, c.expanded) << c.id;
        EXPECT_EQ(sMsgString + kMsgExpandCopy, text) << "the copy it read";
        GetStringFromIndex(c.id);
        EXPECT_EQ(StrInsertTact(), sMsgString + kMsgTactResult);
        EXPECT_STREQ(sMsgString + kMsgTactResult, c.tactOnly) << c.id;
    }
    // A locked weapon class unsealed for nobody gives no name.
    gPlaySt.unsealedWeaponChar[0] = 0;
    GetStringFromIndex(kMsgWelcome);
    // The code vanishes but the spaces on both sides of it stay, hence two in a row.
    EXPECT_STREQ(StringInsertSpecialPrefixByCtrl(), "Welcome, Tessa.  leads.");
}

TEST_F(MsgTest, ExpansionsStayInsideTheirAreas) {
    SetTacticianName("Tactician");   // 100 codes: 900 bytes expanded
    GetStringFromIndex(kMsgManyTact);
    memset(sMsgString + kMsgExpandResultEnd, 0x55, kMsgBufferSize - kMsgExpandResultEnd);
    const char* all = StringInsertSpecialPrefixByCtrl();
    EXPECT_EQ(strlen(all), (size_t)(kMsgExpandResultEnd - kMsgExpandResult - 1));
    EXPECT_EQ(std::string(all, 18), "TacticianTactician");
    EXPECT_EQ((u8)sMsgString[kMsgExpandResultEnd], 0x55) << "the area after the result is untouched";

    EXPECT_EQ(strlen(StrInsertTact()), (size_t)kMsgTactAreaSize - 1);
    EXPECT_EQ(sActiveMsg, kMsgManyTact) << "nothing written past the buffer";

    // A text longer than the tactician areas: its copy is cut to them.
    const std::string longText = GetStringFromIndex(kMsgLong);
    const char* tact = StrInsertTact();
    // The 300-letter text is cut to the area less one byte for the terminator, in the result and
    // in the copy alike.
    EXPECT_EQ(std::string(tact), longText.substr(0, kMsgTactAreaSize - 1));
    EXPECT_EQ(std::string(sMsgString + kMsgTactCopy), longText.substr(0, kMsgTactAreaSize - 1));
    EXPECT_EQ(sActiveMsg, kMsgLong);
}

TEST_F(MsgTest, ArticlesFollowTheFirstLetter) {
    struct Case {
        const char* text;
        int capital;
        const char* article;
    };
    // The flag alone sets the article's case, whatever the text's own: "Eye" with 0 gives "an ".
    // Digits, signs, Y and empty text take "a".
    const Case cases[] = {
        {"iron", 0, "an "}, {"Umbrella", 1, "An "}, {"sword", 0, "a "}, {"Eye", 0, "an "},
        {"7 keys", 0, "a "}, {"+1 ring", 1, "A "}, {"", 0, "a "}, {"Yew", 1, "A "},
    };
    for (const Case& c : cases) EXPECT_STREQ(GetStrPrefix(c.text, c.capital), c.article) << c.text;

    char buffer[32] = "Iron Sword";
    InsertPrefix(buffer, nullptr, 0);
    EXPECT_STREQ(buffer, "an Iron Sword");
    // A given prefix goes in instead of an article; otherwise the text, which now starts with
    // "an", would get a second one.
    InsertPrefix(buffer, "Take ", 0);
    EXPECT_STREQ(buffer, "Take an Iron Sword");
}

TEST_F(MsgTest, AnArticleWrittenIntoTheSharedBufferIsNotKeptAsTheMessage) {
    InsertPrefix(GetStringFromIndex(kMsgIronSword), nullptr, 1);
    EXPECT_STREQ(sMsgString, "An Iron Sword");
    EXPECT_STREQ(GetStringFromIndex(kMsgIronSword), "Iron Sword");
    // InsertPrefix changed the shared buffer in place, so the second look-up has to decode again;
    // a cached answer would still read "An Iron Sword".
    EXPECT_EQ(gDecodes, 2);
}

}  // namespace

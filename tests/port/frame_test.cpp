// The frame scheduler: lines and their interrupts, the VBlank wait, DMA, and key injection,
// recording and replay.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "game/engine/display.h"
#include "port/frame.h"
#include "port/hlv_map.h"
#include "port/startup.h"
#include <unistd.h>
#include "tests/support/run_program.h"

namespace {

// Interrupt handlers append a letter and the current line here, so "C161 V160 " records both which
// handlers ran and in what order.
std::string gTrace;

void TraceIrq(const char* what) {
    gTrace += what;
    gTrace += std::to_string(REG_VCOUNT);
    gTrace += ' ';
}
// Setting bit 0 of gBiosIntrCheck is the acknowledgement that VBlankIntrWait looks for. Without it
// the wait runs on for four frames and logs a complaint.
void OnVBlankIrq() {
    TraceIrq("V");
    gBiosIntrCheck |= 1;
}
void OnVCountIrq() { TraceIrq("C"); }

// The handler only counts mismatches, and the test compares the totals once the frame is over.
u32 gHBlanks, gHBlankFlagMissing, gVBlankFlagWrong;
void OnHBlankIrq() {
    gHBlanks++;
    u16 ds = REG_DISPSTAT;
    u16 line = REG_VCOUNT;
    if (!(ds & 2)) gHBlankFlagMissing++;
    if (((ds & 1) != 0) != (line >= 160 && line <= 226)) gVBlankFlagWrong++;
}

// These are removed before and after each fixture test, so neither the caller's environment nor an
// earlier test can inject keys.
const char* const kSwitches[] = {"MV8PC_AUTOPRESS", "MV8PC_KEYSCRIPT", "MV8PC_KEYFILE", "MV8PC_KEYREC",
                                 "MV8PC_KEYLOG"};

// Gives each test the same start: no injected keys, no frame limit, frame count 0, three tracing
// handlers, and no interrupt enabled. The registers and counters are process-wide, so a test that
// needs an interrupt must turn on both its DISPSTAT bit and its IE bit.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kSwitches) unsetenv(name);
        // Drops key state left from earlier frames. A test can then set its switches with setenv,
        // and its first PortRunFrame picks them up.
        PortKeys_ResetForTest();
        savedLimit = gPortFrameLimit;
        // Zero means no limit, which the tests that run many frames depend on.
        gPortFrameLimit = 0;
        gPortFrameCount = 0;
        gTrace.clear();
        gHBlanks = gHBlankFlagMissing = gVBlankFlagWrong = 0;
        // The slot number equals the interrupt's bit in IE and IF: 0 for VBlank, 1 for HBlank and
        // 2 for the line match. The other slots stay null.
        for (int i = 0; i < 14; i++) gIRQHandlers[i] = nullptr;
        gIRQHandlers[0] = OnVBlankIrq;
        gIRQHandlers[1] = OnHBlankIrq;
        gIRQHandlers[2] = OnVCountIrq;
        REG_IF = 0;
        REG_IE = 0;
        // The master enable is on but IE is 0, so nothing is delivered until a test selects an
        // interrupt.
        REG_IME = 1;
        REG_DISPSTAT = 0;
        gBiosIntrCheck = 0;
    }
    void TearDown() override {
        PortKeys_ResetForTest();
        for (const char* name : kSwitches) unsetenv(name);
        gPortFrameLimit = savedLimit;
        REG_IME = 0;
        REG_IE = 0;
        REG_DISPSTAT = 0;
    }
    u32 savedLimit = 0;
};

struct MatchCase {
    int line;
    const char* trace;
};
// Runs the fixture once for each match line, with the whole expected trace as the parameter.
class FrameVCountTest : public FrameTest, public testing::WithParamInterface<MatchCase> {};

TEST_P(FrameVCountTest, TheVCountHandlerRunsAtTheMatchingLineBeforeTheVBlankHandler) {
    // The high byte is the line to match, and 0x0028 enables the VBlank request (bit 3) and the
    // match request (bit 5). IE 0x0005 lets the same two through.
    REG_DISPSTAT = (u16)((GetParam().line << 8) | 0x0028);
    REG_IE = 0x0005;
    PortRunFrame();
    EXPECT_EQ(gTrace, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Lines, FrameVCountTest,
                         testing::Values(MatchCase{160, "C160 V160 "}, MatchCase{161, "C161 V160 "},
                                         MatchCase{0, "C0 V160 "}, MatchCase{227, "C227 V160 "},
                                         MatchCase{228, "V160 "}, MatchCase{255, "V160 "}),
                         [](const testing::TestParamInfo<MatchCase>& i) { return "Line" + std::to_string(i.param.line); });

TEST_F(FrameTest, EveryLineHasAnHBlankWithTheStatusFlagsTrue) {
    // Bit 4 enables the HBlank request, which pairs with bit 1 of IE.
    REG_DISPSTAT = 0x0010;
    REG_IE = 0x0002;
    PortRunFrame();
    EXPECT_EQ(gHBlanks, 228u);
    EXPECT_EQ(gHBlankFlagMissing, 0u);
    EXPECT_EQ(gVBlankFlagWrong, 0u);
    EXPECT_EQ(REG_VCOUNT, 160);
    EXPECT_EQ(REG_DISPSTAT & 3, 1);  // the frame ends in the vertical blank, outside HBlank
}

// With IME at 0 the request is still recorded in IF. Once IME is on, PortIrqTakePending runs the
// handler and clears the bit. The trace reads V160 because the line has not moved since the frame
// ended.
TEST_F(FrameTest, NothingIsDeliveredWithoutTheMasterEnableAndAPendingRequestWaits) {
    REG_DISPSTAT = 0x0008;
    REG_IE = 0x0001;
    REG_IME = 0;
    PortRunFrame();
    EXPECT_EQ(gTrace, "");
    EXPECT_EQ(REG_IF & 1, 1);
    REG_IME = 1;
    PortIrqTakePending();
    EXPECT_EQ(gTrace, "V160 ");
    EXPECT_EQ(REG_IF & 1, 0);
}

TEST_F(FrameTest, VBlankIntrWaitRunsOneFrameWhenTheHandlerAcknowledges) {
    REG_DISPSTAT = 0x0008;
    REG_IE = 0x0001;
    VBlankIntrWait();
    EXPECT_EQ(gPortFrameCount, 1u);
}

// The fixture leaves DISPSTAT and IE at 0, so no handler ever acknowledges. The wait must give up
// after four frames instead of hanging.
TEST_F(FrameTest, VBlankIntrWaitWithTheVBlankIrqDisabledRunsFourFramesAndLogsOnce) {
    testing::internal::CaptureStdout();
    VBlankIntrWait();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gPortFrameCount, 4u);
    EXPECT_EQ(CountLines(log, "[frame] VBlankIntrWait: no VBlank IRQ acknowledged after 4 frames (IME=1 IE=0x0000"), 1)
        << log;
}

// ---- DMA ----

constexpr u32 kDmaSrc = HLV_EWRAM_BASE + 0x30000, kDmaDst = HLV_EWRAM_BASE;
// Bits of the 32-bit control word, whose low half is the unit count. Without kWords a unit is a
// halfword, and a source mode of 2 in bits 23 and 24 keeps the source address fixed.
constexpr u32 kEnable = 0x80000000u, kWords = 1u << 26, kSrcFixed = 2u << 23, kRepeat = 1u << 25;

struct DmaCountCase {
    int channel;
    // Units moved when the count field is 0: 0x10000 on channel 3 and 0x4000 on channel 0.
    u32 units;
};
class FrameDmaCountTest : public FrameTest, public testing::WithParamInterface<DmaCountCase> {};

TEST_P(FrameDmaCountTest, ACountOfZeroMeansTheChannelsLargestCount) {
    const DmaCountCase& c = GetParam();
    static const u16 kFill = 0xA55A;
    // The largest case writes 0x10000 halfwords, or 0x20000 bytes. The 4 extra bytes give
    // dst[c.units] a cleared halfword just past the end to check.
    memset(HlvPtr(kDmaDst), 0, 0x20004);
    PortDmaSet(c.channel, &kFill, HlvPtr(kDmaDst), kEnable | kSrcFixed);
    u16* dst = HlvPtr<u16>(kDmaDst);
    EXPECT_EQ(dst[0], kFill);
    EXPECT_EQ(dst[c.units - 1], kFill);
    EXPECT_EQ(dst[c.units], 0);
    // The control words of neighbouring channels are 12 bytes apart, so channel 3 is found 36
    // bytes after channel 0.
    EXPECT_EQ(HLV_REG32(REG_ADDR_DMA0CNT + 12 * c.channel) & kEnable, 0u);  // no repeat: enable cleared
}

INSTANTIATE_TEST_SUITE_P(Channels, FrameDmaCountTest, testing::Values(DmaCountCase{3, 0x10000}, DmaCountCase{0, 0x4000}),
                         [](const testing::TestParamInfo<DmaCountCase>& i) {
                             return "Channel" + std::to_string(i.param.channel);
                         });

TEST_F(FrameTest, AWordTransferFromAnOddAddressStartsAtTheWordBelow) {
    u32* src = HlvPtr<u32>(kDmaSrc);
    src[0] = 0x11111111, src[1] = 0x22222222;
    memset(HlvPtr(kDmaDst), 0, 16);
    // Both addresses are rounded down to a multiple of 4: kDmaSrc + 1 becomes kDmaSrc and kDmaDst
    // + 2 becomes kDmaDst. The two words therefore land in dst[0] and dst[1].
    PortDmaSet(3, HlvPtr(kDmaSrc + 1), HlvPtr(kDmaDst + 2), kEnable | kWords | 2);
    u32* dst = HlvPtr<u32>(kDmaDst);
    EXPECT_EQ(dst[0], 0x11111111u);
    EXPECT_EQ(dst[1], 0x22222222u);
    EXPECT_EQ(dst[2], 0u);
}

TEST_F(FrameTest, StepsRepeatAndTimedStartsFollowTheControlWord) {
    u16* src = HlvPtr<u16>(kDmaSrc);
    src[0] = 1, src[1] = 2, src[2] = 3;
    u16* dst = HlvPtr<u16>(kDmaDst);
    memset(dst, 0, 16);
    // Source decrementing from its third unit, destination fixed, repeat kept.
    PortDmaSet(1, &src[2], dst, kEnable | kRepeat | (1u << 23) | (2u << 21) | 3);
    // The units are read as 3, 2, 1 and all go to the same halfword, so the last one stays. The
    // repeat bit is why the enable bit is still set afterwards.
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 0);
    EXPECT_NE(HLV_REG32(REG_ADDR_DMA1CNT) & kEnable, 0u);
    // A start at VBlank is not performed; the registers stay written for the audio model.
    memset(dst, 0, 16);
    testing::internal::CaptureStdout();
    // Bit 28 selects the start at VBlank. Together with the enable bit it makes the upper half of
    // the control word 0x9000, the value in the log line.
    PortDmaSet(2, src, dst, kEnable | (1u << 28) | 4);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(HLV_REG32(REG_ADDR_DMA2SAD), kDmaSrc);
    EXPECT_EQ(HLV_REG32(REG_ADDR_DMA2CNT), kEnable | (1u << 28) | 4);
    EXPECT_NE(log.find("[dma] channel 2 timed start 0x9000 ignored (not modelled)"), std::string::npos) << log;
}

// ---- Key injection ----

TEST(FrameKeys, TheKeyScriptHoldsEachEntryInItsFrameAndTheNext) {
    PortKeyScript s;
    PortKeyScript_Parse("100:1,200:8", &s);
    ASSERT_EQ(s.count, 2);
    // Each entry covers exactly two frames: 100:1 holds on 100 and 101 and is released on 102.
    const u32 expected[][2] = {{99, 0}, {100, 1}, {101, 1}, {102, 0}, {199, 0}, {200, 8}, {201, 8}, {202, 0}};
    for (const auto& e : expected) EXPECT_EQ(PortKeyScript_MaskAt(&s, e[0]), e[1]) << "frame " << e[0];
}

// A played-out chapter takes hundreds of presses; a press the script has no room for, or one
// after an entry that does not read, is left out, and the log says so rather than the run
// going on without it.
TEST(FrameKeys, TheKeyScriptReadsUpToItsRoomAndSaysWhatItLeavesOut) {
    std::string text;
    // Writes one entry more than fits. The extra one has mask 0x200 instead of 1, and entries lie
    // 10 frames apart so that their two-frame holds do not overlap.
    for (int i = 0; i <= kKeyScriptMax; i++) text += std::to_string(10 * i) + ":0x" + (i == kKeyScriptMax ? "200" : "1") + ",";
    static PortKeyScript s;
    testing::internal::CaptureStdout();
    PortKeyScript_Parse(text.c_str(), &s);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.count, kKeyScriptMax);
    EXPECT_GE(kKeyScriptMax, 256);
    EXPECT_EQ(PortKeyScript_MaskAt(&s, 10 * (kKeyScriptMax - 1)), 1u);
    // The dropped entry must not be pressed at its frame, neither with its own mask nor with a
    // neighbour's.
    EXPECT_EQ(PortKeyScript_MaskAt(&s, 10 * kKeyScriptMax), 0u);
    EXPECT_NE(log.find("[keys] key script: more than " + std::to_string(kKeyScriptMax) + " entries; the rest (from '" +
                       std::to_string(10 * kKeyScriptMax) + ":0x200,') are left out"),
              std::string::npos)
        << log;
    testing::internal::CaptureStdout();
    // Parsing stops at the first entry it cannot read, so 9:2 is left out too although it is well
    // formed. The count also shows that parsing into a used script starts afresh.
    PortKeyScript_Parse("5:1,x:2,9:2", &s);
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.count, 1);
    EXPECT_NE(log.find("[keys] key script: entry 2 ('x:2,9:2') is not FRAME:MASK; it and the rest are left out"),
              std::string::npos)
        << log;
    testing::internal::CaptureStdout();
    PortKeyScript_Parse("7:010 8:0x10,\n", &s);  // octal, then an entry without its comma; a line end after it
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(log, "");
    EXPECT_EQ(PortKeyScript_MaskAt(&s, 7), 8u);
    // On frame 8 the first entry is in its second frame and the second entry in its first, so the
    // masks are combined: 8 | 0x10 = 0x18.
    EXPECT_EQ(PortKeyScript_MaskAt(&s, 8), 8u | 0x10u);
}

// The text is mask, period, first frame and an optional hold length, which is 2 when left out.
struct PressCase {
    const char* text;
    u32 frame;
    u32 mask;
};
class FrameAutoPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(FrameAutoPressTest, HoldsTheMaskForItsHoldFramesEveryPeriod) {
    PortAutoPress p;
    PortAutoPress_Parse(GetParam().text, &p);
    EXPECT_EQ(PortAutoPress_MaskAt(&p, GetParam().frame), GetParam().mask);
}

// For "0x1,10,5" frame 16 is 11 past the start, and 11 % 10 = 1 is below the hold of 2, so the key
// is down. With a hold of 1, frame 6 is already released. A text without a first frame, a period
// of 0 and an empty text press nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, FrameAutoPressTest,
    testing::Values(PressCase{"0x1,10,5", 4, 0}, PressCase{"0x1,10,5", 5, 1}, PressCase{"0x1,10,5", 6, 1},
                    PressCase{"0x1,10,5", 7, 0}, PressCase{"0x1,10,5", 16, 1}, PressCase{"8,10,5,1", 6, 0},
                    PressCase{"8,10,5,1", 15, 8}, PressCase{"0x1,10", 10, 0}, PressCase{"0x1,0,0", 0, 0},
                    PressCase{"", 0, 0}),
    [](const testing::TestParamInfo<PressCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique. The frame
        // number keeps apart cases that share a text.
        std::string name = std::string("switch_") + info.param.text + "_frame_" + std::to_string(info.param.frame);
        for (char& c : name)
            if (!isalnum((unsigned char)c)) c = '_';
        return name;
    });

std::string WriteTemp(const std::string& dir, const char* name, const std::string& text) {
    std::string path = dir + "/" + name;
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(FrameKeys, TheKeyFileGrammarCountsRepeatsSkipsAndComments) {
    std::string dir = MakeTempDir();
    // The repeat count stands behind 300 spaces. This line must yield a single entry, and its tail
    // must not be read as a line of its own, so 3FF follows directly.
    std::string longLine = "020" + std::string(300, ' ') + "*5\n";
    std::string path = WriteTemp(dir, "keys.txt",
                                 "001*3\n# only a comment\n002*0\n004\n008*\nzz not a mask\n010 # a note *9\n" +
                                     longLine + "3FF\n");
    PortKeyFile t{};
    ASSERT_EQ(PortKeyFile_Read(path.c_str(), &t), 0);
    // Masks are hexadecimal, one entry per frame. 002*0 adds nothing, 008* counts once, the
    // unreadable line is skipped, and *9 is ignored because it lies in a comment.
    const u16 expected[] = {1, 1, 1, 4, 8, 0x10, 0x20, 0x3FF};
    ASSERT_EQ(t.count, sizeof expected / sizeof expected[0]);
    for (u32 i = 0; i < t.count; i++) EXPECT_EQ(t.masks[i], expected[i]) << "entry " << i;
    EXPECT_EQ(PortKeyFile_MaskAt(&t, t.count), 0u);  // 0 past its end
    // PortKeyFile_Read allocates the table and the caller frees it.
    free(t.masks);
    PortKeyFile none{};
    EXPECT_EQ(PortKeyFile_Read((dir + "/missing").c_str(), &none), -1);
}

TEST(FrameKeys, ANegativeKeyFileCountIsRefusedNotReadAsBillionsOfFrames) {
    std::string dir = MakeTempDir();
    // A space or a plus sign before the count is accepted, giving 2 + 3 = 5 entries. A minus sign
    // drops its line, even in front of 0.
    std::string path = WriteTemp(dir, "keys.txt", "001*-1\n002* 2\n004*+3\n008*-0\n");
    PortKeyFile t{};
    testing::internal::CaptureStdout();
    ASSERT_EQ(PortKeyFile_Read(path.c_str(), &t), 0);
    std::string log = testing::internal::GetCapturedStdout();
    const u16 expected[] = {2, 2, 4, 4, 4};
    ASSERT_EQ(t.count, sizeof expected / sizeof expected[0]);
    for (u32 i = 0; i < t.count; i++) EXPECT_EQ(t.masks[i], expected[i]) << "entry " << i;
    EXPECT_NE(log.find("keys.txt' line 1: a negative count of frames: line skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("keys.txt' line 4: a negative count"), std::string::npos) << log;
    free(t.masks);
}

TEST(FrameKeys, AKeyFileCountBeyondTheLimitFillsTheTableOnce) {
    std::string dir = MakeTempDir();
    // The count has 20 digits and is too large for 64 bits. It is cut to the table size, which
    // leaves no room for the 002 line, so the last entry still holds 1.
    std::string path = WriteTemp(dir, "keys.txt", "001*99999999999999999999\n002\n");
    PortKeyFile t{};
    ASSERT_EQ(PortKeyFile_Read(path.c_str(), &t), 0);
    EXPECT_EQ(t.count, kKeyFileMax);
    EXPECT_EQ(PortKeyFile_MaskAt(&t, kKeyFileMax - 1), 1u);
    free(t.masks);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(FrameTest, ARecordingOfIdleFramesIsOneRunAndReplaysAsAKeyFile) {
    std::string dir = MakeTempDir();
    std::string path = dir + "/rec.txt";
    setenv("MV8PC_KEYREC", path.c_str(), 1);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100; i++) PortRunFrame();
    // The 100 equal frames form one open run. Closing the recording writes it out, so this has to
    // come before the file is read.
    PortKeyRec_Close();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[keys] recording the keys to '" + path + "'"), std::string::npos) << log;
    EXPECT_EQ(ReadText(path), "# MV8PC_KEYREC: the keys each OnMain read, from frame 0\n000*100\n");
    PortKeyFile t{};
    ASSERT_EQ(PortKeyFile_Read(path.c_str(), &t), 0);
    EXPECT_EQ(t.count, 100u);
    free(t.masks);
}

TEST_F(FrameTest, ARecordedRunReplaysTheSameKeysFrameByFrame) {
    std::string dir = MakeTempDir();
    std::string path = dir + "/rec.txt";
    setenv("MV8PC_KEYREC", path.c_str(), 1);
    // The holds overlap on frame 4, which reads 1 | 0x200 = 0x201. The twelve frames therefore
    // become 3 idle, 001, 201, 200, 3 idle, two of 008 and 1 idle.
    setenv("MV8PC_KEYSCRIPT", "3:1,4:0x200,9:8", 1);
    std::vector<u16> recorded;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 12; i++) {
        PortRunFrame();
        recorded.push_back((u16)REG_KEYINPUT);
    }
    // Ends the recording so that the file is complete, and forgets the parsed script. The switches
    // changed below then take effect at the next frame.
    PortKeys_ResetForTest();
    EXPECT_EQ(ReadText(path), "# MV8PC_KEYREC: the keys each OnMain read, from frame 0\n000*3\n001\n201\n200\n000*3\n008*2\n000\n");
    unsetenv("MV8PC_KEYREC");
    unsetenv("MV8PC_KEYSCRIPT");
    setenv("MV8PC_KEYFILE", path.c_str(), 1);
    // The key file is indexed by frame number, so the replay has to start again at frame 0 to line
    // up with the recording.
    gPortFrameCount = 0;
    std::vector<u16> replayed;
    for (int i = 0; i < 12; i++) {
        PortRunFrame();
        replayed.push_back((u16)REG_KEYINPUT);
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[keys] key file '" + path + "': 12 ticks"), std::string::npos) << log;
    EXPECT_EQ(replayed, recorded);
}

TEST_F(FrameTest, InjectedKeysReachTheKeyRegisterAndTheKeyLog) {
    // Entry 1 is held on frames 1 and 2, the second and third call, and released on the fourth.
    // The log numbers the same calls from 1, so the press appears at frame 2 and the release at
    // frame 4.
    setenv("MV8PC_KEYSCRIPT", "1:0x101", 1);
    setenv("MV8PC_KEYLOG", "1", 1);
    testing::internal::CaptureStdout();
    PortRunFrame();
    EXPECT_EQ(REG_KEYINPUT, 0x3FF);
    PortRunFrame();
    // Pressed keys read as 0, so mask 0x101 turns 0x3FF into 0x2FE.
    EXPECT_EQ(REG_KEYINPUT, 0x3FF & ~0x101);
    PortRunFrame();
    PortRunFrame();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[keys] key script: 1 presses, the last at frame 1"), std::string::npos) << log;
    EXPECT_NE(log.find("[keys] frame 2: REG_KEYINPUT 0x2FE (held 0x101, live 0x000)"), std::string::npos) << log;
    EXPECT_NE(log.find("[keys] frame 4: REG_KEYINPUT 0x3FF (held 0x000, live 0x000)"), std::string::npos) << log;
}

// The loop has no exit of its own, so only the frame limit can end the child. Its stdout goes to
// stderr, where the death test looks for the messages.
TEST_F(FrameTest, TheFrameLimitEndsTheRunWithExitCodeZero) {
    gPortFrameLimit = 3;
    EXPECT_EXIT(
        {
            dup2(2, 1);
            for (;;) PortRunFrame();
        },
        testing::ExitedWithCode(0), "frame limit 3 reached(.|\n)*exit 0: frames=3");
}

// Shows that the variable is read as hexadecimal. The space after "frames=16" keeps a count such
// as 160 from matching.
TEST(FrameProgram, AFrameLimitOf0x10StopsTheTestProgramAfter16FramesWithExitCodeZero) {
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART}, {"MV8PC_FRAMES=0x10"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(CountLines(run.out, "[frame] frame limit 16 reached"), 1) << run.out;
    EXPECT_EQ(CountLines(run.out, "[port] exit 0: frames=16 "), 1) << run.out;
    EXPECT_EQ(CountLines(run.out, "no VBlank IRQ acknowledged"), 0) << run.out;
}

}  // namespace

namespace {

TEST_F(FrameTest, AnOverfullTileQueueIsReportedAtTheVerticalBlank) {
    gFrameTmRegisterConfig.count = 33;
    testing::internal::CaptureStdout();
    PortRunFrame();
    std::string log = testing::internal::GetCapturedStdout();
    // The fixture does not reset this count, so it is cleared here before later frames would
    // report it again.
    gFrameTmRegisterConfig.count = 0;
    EXPECT_EQ(CountLines(log, "[frame] frame 0: tile queue holds 33 entries (limit 32)"), 1) << log;
}

TEST(FrameProgram, AWallClockLimitEndsAnUnthrottledRunWithExitCodeZero) {
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=0", "MV8PC_PACE=0", "MV8PC_SECONDS=0.2"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // A frame is 228 lines of 1232 cycles, or 280896 cycles at 16777216 Hz. That is
    // 16742706.298828125 ns, and the fraction is exactly 153/512.
    EXPECT_EQ(CountLines(run.out, "[pace] unthrottled, 16742706 + 153/512 ns per frame (59.7275 Hz), wall-clock limit set"), 1)
        << run.out;
    EXPECT_EQ(CountLines(run.out, "[pace] wall-clock limit of 0.200 s reached"), 1) << run.out;
}

}  // namespace

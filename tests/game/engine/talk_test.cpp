// The dialogue engine on the test campaign's conversations, driven by key scripts: faces,
// pauses, A-waits, number inserts, choices, the line ring; and the codes that end a talk.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "game/engine/face.h"
#include "game/engine/msg.h"
#include "game/engine/talk.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

constexpr int kMsgConversation = 0x400, kMsgThreeLines = 0x401, kMsgBuyNo = 0x403;

class TalkTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InvalidateActiveMsg();
        ResetFaces();
        gPlaySt.chapterStateBits2 = 2 << 5;   // fast text: one character a frame
        InitTalk(0x80, 2, 1);
    }
    void TearDown() override {
        EndTalk();
        ResetFaces();
        InvalidateActiveMsg();
        UiTest::TearDown();
    }
    // A frame of tree 3 (the talk) and tree 5 (the faces).
    static void TalkFrame(u16 held) {
        ClearSprites();
        Frame(held);
        Proc_Run(gProcTreeRootArray[5]);
    }
    // Runs frames with nothing held until the talk ends or waits for a task of this script.
    static int RunUntil(const ProcCmd* waitScript, int limit = 600) {
        for (int n = 0; n < limit; n++) {
            if (!IsTalkActive()) return n;
            if (waitScript && Proc_Find(waitScript)) return n;
            TalkFrame(0);
        }
        return limit;
    }
    static void PressInTalk(u16 keys) {
        TalkFrame(0);
        TalkFrame(keys);
    }
};

TEST_F(TalkTest, ConversationEndsWithTheChosenAnswerAndTheLineRing) {
    SetTalkNumber(250);
    StartTalkMsg(1, 1, kMsgConversation);
    // The first face, "Hello.", the pause, then the A-wait.
    RunUntil(gProcScr_TalkWaitForInput);
    ASSERT_TRUE(Proc_Find(gProcScr_TalkWaitForInput));
    EXPECT_NE(sTalkState->faces[0], nullptr);
    EXPECT_EQ(sTalkState->lineActive, 0);
    PressInTalk(A_BUTTON);
    // The second face, the number and the choice with "yes" current.
    RunUntil(gProcScr_TalkChoice);
    ASSERT_TRUE(Proc_Find(gProcScr_TalkChoice));
    EXPECT_NE(sTalkState->faces[7], nullptr);
    EXPECT_EQ(sTalkState->activeFaceSlot, 7);
    EXPECT_STREQ(sTalkState->numberStr, "250");
    TalkFrame(0);
    for (int i = 0; i < 10; i++) TalkFrame(0);   // the choice's opening sleep
    TalkFrame(DPAD_RIGHT);                        // to "no"
    TalkFrame(0);
    TalkFrame(DPAD_LEFT);                         // back to "yes"
    PressInTalk(A_BUTTON);
    RunUntil(nullptr);
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(GetTalkChoiceResult(), 1);
    EXPECT_EQ(sTalkState->lineActive, 1);
    EXPECT_EQ(sTalkState->topLine, 0);
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 103"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 106"), 1);
}

TEST_F(TalkTest, BLeavesNoAnswer) {
    SetTalkChoiceResult(2);
    StartTalkMsg(1, 1, kMsgBuyNo);
    RunUntil(gProcScr_TalkChoice);
    for (int i = 0; i < 10; i++) TalkFrame(0);
    PressInTalk(B_BUTTON);
    RunUntil(nullptr);
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(GetTalkChoiceResult(), 0);
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 107"), 1);
}

TEST_F(TalkTest, ThreeLinesInATwoLineTalkScrollOnce) {
    StartTalkMsg(1, 1, kMsgThreeLines);
    int scrolls = 0;
    for (int n = 0; n < 600 && IsTalkActive(); n++) {
        if (Proc_Find(gProcScr_TalkShift) && !scrolls) scrolls = 1;
        const u8 top = sTalkState->topLine;
        TalkFrame(0);
        if (sTalkState->topLine != top) scrolls += 10;
    }
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(scrolls, 11);   // one shift task, one turn of the ring
    EXPECT_EQ(sTalkState->topLine, 1);
    EXPECT_EQ(sTalkState->lineActive, 1);
}

// Hand-made strings: the codes whose argument bytes meet the message's end, codes on no
// active face, and instant mode's pauses.
struct CodeCase {
    const char* name;
    const char* text;
    bool endsAtOnce;   // the talk ends in its first step
};

TEST_F(TalkTest, CodesCutShortByTheEndAndCodesWithoutAFace) {
    static const CodeCase kCases[] = {
        {"load face with a 0 argument", "\x08\x10\x01", true},
        {"0x80 at the end", "A\x80", false},
        {"0x81 at the end", "A\x81", false},
        {"unknown 0x80 code", "\x80\x7F" "A", true},
        {"faces codes with no face active", "\x11\x80\x0A\x80\x16\x80\x1D" "A", false},
    };
    for (const CodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StartTalk(1, 1, c.text);
        TalkFrame(0);   // the talk's opening sleep
        TalkFrame(0);
        const int frames = RunUntil(nullptr, 200);
        EXPECT_FALSE(IsTalkActive());
        if (c.endsAtOnce) EXPECT_EQ(frames, 0);
        EXPECT_EQ(sTalkState->faces[0], nullptr);
        EndTalk();
    }
}

TEST_F(TalkTest, InstantModeSkipsPausesAndStartOfTextNewLineCountsNoLine) {
    StartTalk(1, 1, "\x01" "A\x04\x81\x40" "B");
    TalkFrame(0);
    sTalkState->instantPrint = 1;
    TalkFrame(0);
    EXPECT_FALSE(Proc_Find(gProcScr_TalkPause));
    RunUntil(nullptr, 20);
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(sTalkState->lineActive, 0);
}

}  // namespace

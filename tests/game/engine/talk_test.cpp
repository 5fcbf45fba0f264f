// The dialogue engine on the test campaign's conversations, driven by key scripts: faces,
// pauses, A-waits, number inserts, choices, the line ring; and the codes that end a talk.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "game/bmap/bmstart.h"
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
        ClearAllTalkFlags();
        memset(gBG1TilemapBuffer, 0, 0x800);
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
    EXPECT_EQ(sTalkState->lineActive, 0) << "the second face's bubble opened empty";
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

Text* LineTextOf(int line) { return &sTalkText[(line + sTalkState->topLine) % sTalkState->lines]; }

// The width of a byte in a glyph table ('?' for a byte without a glyph).
int GlyphWidth(const Glyph* const* glyphs, u8 c) { return (glyphs[c] ? glyphs[c] : glyphs['?'])->width; }
int TalkWidth(const std::string& s) {
    int w = 0;
    for (char c : s) w += GlyphWidth(TextGlyphs_Talk, (u8)c);
    return w;
}

// A string that inserts itself (the tactician name or the extra string holding its own insert
// code, or each other's) is typed once, its insert code skipped: the talk ends.
TEST_F(TalkTest, AStringThatInsertsItselfIsNotExpandedAgain) {
    struct Case {
        const char* name;
        const char* tactician;
        const char* extra;
        const char* text;
        const char* typed;
    };
    static const Case kCases[] = {
        {"the tactician name holds 80 20", "Z\x80\x20", "", "A\x80\x20" "B", "AZB"},
        {"the extra string holds 80 06", "", "Y\x80\x06" "y", "A\x80\x06" "B", "AYyB"},
        {"each holds the other's code", "T\x80\x06", "E\x80\x20", "\x80\x20\x80\x06", "TE"},
        {"the number inside the extra string", "", "\x80\x05", "A\x80\x06" "B", "AB"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetTacticianName(c.tactician);
        SetTalkUnkStr(c.extra);
        SetTalkLines(2);
        StartTalk(1, 1, c.text);
        SetTalkFlag(TALK_FLAG_NOBUBBLE);
        EXPECT_LT(RunUntil(nullptr, 100), 100);
        EXPECT_FALSE(IsTalkActive());
        EXPECT_EQ(Text_GetCursor(&sTalkText[0]), TalkWidth(c.typed));
        EndTalk();
    }
    SetTacticianName("");
}

// The bubble is as wide as the text in the talk font, with a tile of room on each side: the
// text and the A arrow stay inside it.
TEST_F(TalkTest, TheBubbleIsMeasuredInTheTalkFontAndHoldsItsTextAndArrow) {
    const std::string line(16, '?');
    const std::string text = "\x08\x10\x01\x01" + line + "\x03";
    const int width = (TalkWidth(line) + 7) / 8 + 2;
    StartTalk(1, 1, text.c_str());
    RunUntil(gProcScr_TalkWaitForInput);
    ASSERT_TRUE(Proc_Find(gProcScr_TalkWaitForInput));
    EXPECT_EQ(sTalkState->bubbleWidth, width);
    TalkFrame(0);
    // The bubble's rows on BG1: from column 1, bubbleWidth tiles, 2 x lines + 2 rows.
    const u16 fill = gBG1TilemapBuffer[2 * 32 + 1];
    ASSERT_NE(fill, 0);
    for (int row = 1; row < 1 + 2 * 2 + 2; row++) {
        int tiles = 0;
        for (int col = 0; col < 32; col++) tiles += gBG1TilemapBuffer[row * 32 + col] != 0;
        EXPECT_EQ(tiles, width) << "row " << row;
    }
    // The text ends inside it, and so does the arrow after it.
    const int textEnd = 8 * 2 + Text_GetCursor(&sTalkText[0]);
    EXPECT_LE(textEnd, 8 * (1 + width - 1));
    const int arrowCol = 2 + (Text_GetCursor(&sTalkText[0]) + 7) / 8;
    EXPECT_LT(arrowCol, 1 + width);
}

// The number of lines is clamped to 1-3: the lines that fit before the choice result.
TEST_F(TalkTest, TheNumberOfLinesIsClampedToThoseThatFit) {
    const int kCases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {200, 3}};
    for (const auto& c : kCases) {
        SetTalkLines(c[0]);
        EXPECT_EQ(sTalkState->lines, c[1]) << c[0];
    }
    SetTalkLines(9);
    SetTalkChoiceResult(2);
    StartTalk(1, 1, "A\x01" "B\x01" "C\x01" "D\x01" "E");
    SetTalkFlag(TALK_FLAG_NOBUBBLE);
    RunUntil(nullptr);
    EXPECT_FALSE(IsTalkActive());
    EXPECT_LT(sTalkState->topLine, 3);
    EXPECT_EQ(GetTalkChoiceResult(), 2) << "nothing written past the three lines";
}

// A face loaded by one talk speaks in the next: a later talk's face codes reach it (the
// event's face clear is such a talk), and a face that ended meanwhile is forgotten.
TEST_F(TalkTest, FacesStayFromOneTalkToTheNext) {
    StartTalk(1, 1, "\x08\x10\x01\x01");
    RunUntil(nullptr);
    ASSERT_FALSE(IsTalkActive());
    FaceProc* face = sTalkState->faces[0];
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetFace(face->slot), face);
    StartTalk(1, 1, "\x08\x11\x01");
    RunUntil(nullptr);
    for (int i = 0; i < 30; i++) TalkFrame(0);
    EXPECT_EQ(sTalkState->faces[0], nullptr);
    for (int slot = 0; slot < kFaceSlotCount; slot++) EXPECT_EQ(GetFace(slot), nullptr) << "faded out and ended";

    StartTalk(1, 1, "\x0B\x10\x01\x01");
    RunUntil(nullptr);
    ASSERT_NE(sTalkState->faces[3], nullptr);
    ResetFaces();   // outside the talk
    EXPECT_EQ(FaceExists(), 0);
    StartTalk(1, 1, "\x0B" "A\x80\x16\x11" "B");
    RunUntil(nullptr, 100);
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(sTalkState->faces[3], nullptr);
}

// Two faces of a conversation, one on each half, stand side by side on the screen facing each
// other, whichever positions they take; the opening's pair shows both.
TEST_F(TalkTest, AFaceOfTheLeftHalfAndOneOfTheRightStandApartFacingEachOther) {
    for (int left = 0; left < 4; left++)
        for (int right = 4; right < 8; right++) {
            const int xl = gTalkFacePositions[left], xr = gTalkFacePositions[right];
            EXPECT_GE(xl - 32, 0) << left;
            EXPECT_LE(xr + 32, 240) << right;
            EXPECT_LE(xl + 32, xr - 32) << left << " and " << right << " overlap";
        }
    StartTalk(1, 1, "\x09\x10\x01\x01\x0E\x10\x01\x01\x09" "A");
    RunUntil(nullptr);
    FaceProc* l = sTalkState->faces[1];
    FaceProc* r = sTalkState->faces[6];
    ASSERT_TRUE(l && r);
    EXPECT_EQ(l->xPos, gTalkFacePositions[1]);
    EXPECT_EQ(r->xPos, gTalkFacePositions[6]);
    EXPECT_TRUE(l->dispBits & FACE_DISP_FLIPPED) << "the left face looks right";
    EXPECT_FALSE(r->dispBits & FACE_DISP_FLIPPED) << "the right face looks left";
    // Both are put as sprites, each its own 64 px.
    TalkFrame(0);
    int lefts = 0, rights = 0;
    for (SpriteNode* node = sSpriteLayers[5].next; node && node->object; node = node->next) {
        lefts += node->attr2 == l->attr2Base;
        rights += node->attr2 == r->attr2Base;
    }
    EXPECT_EQ(lefts, 1);
    EXPECT_EQ(rights, 1);
}

// When the other face speaks, its bubble opens empty and measured for its own text: the text
// of the one before is not left in it.
TEST_F(TalkTest, TheNextSpeakersBubbleOpensEmptyAndMeasuredForItsText) {
    StartTalk(1, 1, "\x09\x10\x01\x01\x0E\x10\x01\x01\x09" "AAAAAAAAAAAA\x03\x01\x0E" "B\x03");
    RunUntil(gProcScr_TalkWaitForInput);
    EXPECT_EQ(sTalkState->bubbleWidth, (TalkWidth("AAAAAAAAAAAA") + 7) / 8 + 2);
    PressInTalk(A_BUTTON);
    RunUntil(gProcScr_TalkWaitForInput);
    ASSERT_TRUE(Proc_Find(gProcScr_TalkWaitForInput));
    EXPECT_EQ(sTalkState->bubbleFace, 6);
    EXPECT_EQ(sTalkState->bubbleWidth, (TalkWidth("B") + 7) / 8 + 2);
    EXPECT_EQ(sTalkState->lineActive, 0);
    EXPECT_EQ(Text_GetCursor(LineTextOf(0)), TalkWidth("B"));
    EXPECT_EQ(Text_GetCursor(LineTextOf(1)), 0);
    // Nothing of the first text is left in the line's tiles past the B.
    const Text* line = LineTextOf(0);
    for (int chr = 1; chr < 12; chr++) {
        const u8* tiles = HlvPtr<u8>(sTalkFont.vramBase + 64 * (u32)(line->firstChr + chr));
        for (int i = 0; i < 64; i++) ASSERT_EQ(tiles[i], 0) << "chr " << chr;
    }
}

// A portrait whose row is empty shows no face; the talk goes on.
TEST_F(TalkTest, AnEmptyPortraitRowShowsNoFaceAndTheTalkGoesOn) {
    StartTalk(1, 1, "\x08\x10\x05\x01" "AB");
    SetTalkFlag(TALK_FLAG_NOBUBBLE);
    RunUntil(nullptr, 100);
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(sTalkState->faces[0], nullptr);
    EXPECT_EQ(Text_GetCursor(&sTalkText[0]), TalkWidth("AB"));
}

// Talk flag 0x20: the lines are sprite-text lines in object VRAM, put as sprites at the
// box's line places while the talk runs; no bubble and nothing on BG0.
TEST_F(TalkTest, SpriteTextIsDrawnIntoObjectTilesAndPutAsSprites) {
    constexpr int kChr = 0x200, kPal = 2;
    InitSpriteTalk(kChr, 2, kPal);
    memset(gBG0TilemapBuffer, 0, 0x800);
    memset(gBG1TilemapBuffer, 0, 0x800);
    StartTalk(1, 14, "AB\x01" "C\x03");
    SetTalkFlag(TALK_FLAG_SPRITE);
    RunUntil(gProcScr_TalkWaitForInput);
    ASSERT_TRUE(Proc_Find(gProcScr_TalkWaitForInput));
    TalkFrame(0);
    for (int i = 0; i < 0x400; i++) {
        ASSERT_EQ(gBG0TilemapBuffer[i], 0) << i;
        ASSERT_EQ(gBG1TilemapBuffer[i], 0) << i;
    }
    // Ink in the first line's first tile and the second line's.
    auto inked = [](u32 tile) {
        const u8* p = HlvPtr<u8>(kObjVramBase + tile * 32);
        for (int i = 0; i < 32; i++)
            if (p[i]) return true;
        return false;
    };
    EXPECT_TRUE(inked(kChr + sTalkText[0].firstChr) || inked(kChr + sTalkText[0].firstChr + 32));
    EXPECT_TRUE(inked(kChr + sTalkText[1].firstChr) || inked(kChr + sTalkText[1].firstChr + 32));
    std::vector<std::pair<int, int>> places;
    for (SpriteNode* node = sSpriteLayers[kTalkSpriteLayer].next; node && node->object; node = node->next) {
        places.push_back({node->x, node->y});
        EXPECT_EQ(node->attr2 >> 12, kPal);
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{16, 120}, {16, 136}}));
    PressInTalk(A_BUTTON);
    RunUntil(nullptr);
    EXPECT_FALSE(IsTalkActive());
    InitTalk(0x80, 2, 1);
}

}  // namespace

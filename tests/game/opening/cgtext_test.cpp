// Picture text: the name a text starts with (copied byte by byte), the box size from a text,
// and the box over the test chapter's frames: typing, the name box, A at a wait, the yes/no
// choice, closing; a box without a bubble closes at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/talk.h"
#include "game/opening/cgtext.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/render.h"
#include "tests/game/bmap/bmmain_fixture.h"
#include "tools/testcart/cart_talk.h"

namespace {

TEST(CgTextName, ByteByByteUpToTheNewline) {
    char name[32];
    const struct {
        const char* text;
        const char* name;
        const char* rest;
    } cases[] = {
        {"\x80\x23" "Ada\x01" "Hi", "Ada", "Hi"},     // newline on an odd byte
        {"\x80\x23" "Bo\x01" "Hi", "Bo", "Hi"},       // and on an even one
        {"\x80\x23" "\x01" "Hi", "", "Hi"},
        {"\x80\x23" "Ada", "Ada", ""},                 // no newline: to the end
    };
    for (const auto& c : cases) {
        const char* rest = GetCgTextName(c.text, name);
        ASSERT_NE(rest, nullptr) << c.name;
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(rest, c.rest);
    }
    std::string longName = std::string("\x80\x23") + std::string(40, 'x') + "\x01" "after";
    const char* rest = GetCgTextName(longName.c_str(), name);
    EXPECT_EQ(std::strlen(name), 31u) << "at most 31 bytes";
    EXPECT_STREQ(rest, "after");
    EXPECT_EQ(GetCgTextName("plain", name), nullptr);
    EXPECT_EQ(GetCgTextName(nullptr, name), nullptr);
}

TEST(CgTextSize, LinesPagesAndChoices) {
    int w = 0, h = 0;
    GetCgTextBoxDimensions("", &w, &h);
    EXPECT_EQ(h, 2) << "one line";
    GetCgTextBoxDimensions("a\x01" "b\x01" "c", &w, &h);
    EXPECT_EQ(h, 6);
    GetCgTextBoxDimensions("a\x01" "b\x02\x01" "c", &w, &h);
    EXPECT_EQ(h, 4) << "a new page starts its height again";
    GetCgTextBoxDimensions("a\x18", &w, &h);
    EXPECT_EQ(h, 4) << "a choice adds a line";
    int plain = 0, waiting = 0;
    GetCgTextBoxDimensions("abcdefgh", &plain, &h);
    GetCgTextBoxDimensions("abcdefgh\x03", &waiting, &h);
    EXPECT_EQ(waiting, plain + 1) << "a wait code counts 8 pixels";
}

class CgTextBoxTest : public bmaptest::BattleMapTest {
protected:
    static void Frames(int n, u16 held = 0) {
        for (int i = 0; i < n; i++) {
            REG_KEYINPUT = (u16)(~held & 0x3FF);
            OnMain();
        }
    }
    static bool SpriteLinesHaveInk(int line) {
        const u8* base = HlvPtr<u8>(gCgTextSt.font.vramBase) + 32 * 64 * line;
        for (int i = 0; i < 32 * 64; i++)
            if (base[i]) return true;
        return false;
    }
};

TEST_F(CgTextBoxTest, TypesTheTextWaitsAsksAndCloses) {
    const char* dump = getenv("MV8PC_GOLDEN_DUMP");
    if (dump) {
        gRenderEnabled = 1;
        RenderInit();
    }
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    Frames(150);
    LockGame();   // as the event that shows the picture holds the map: the player's turn takes no key
    ASSERT_NE(StartCgText(3, 18, 20, 4, 0xA00, nullptr, -1, nullptr), nullptr);
    EXPECT_TRUE(CgTextExists());
    Frames(120);
    EXPECT_TRUE(GetCgTextFlagsNow() & CGTEXT_NAME_BOX) << "the name box";
    EXPECT_TRUE(SpriteLinesHaveInk(0)) << "the first line typed";
    EXPECT_TRUE(SpriteLinesHaveInk(1)) << "the second line typed";
    EXPECT_TRUE(CgTextExists()) << "waiting for A";
    // MV8PC_GOLDEN_DUMP=DIR writes the picture out to look at.
    if (dump) RenderDumpPpm555((std::string(dump) + "/cgtext_wait.ppm").c_str(), gRenderFrame555);
    Frames(2, A_BUTTON);
    Frames(120);
    EXPECT_TRUE(CgTextExists()) << "the choice waits";
    EXPECT_TRUE(SpriteLinesHaveInk(1)) << "the choice's labels in the box's second line";
    Frames(2, A_BUTTON);   // yes
    Frames(60);
    EXPECT_EQ(GetTalkChoiceResult(), 1);
    EXPECT_FALSE(CgTextExists()) << "closed after its fade";
}

// The name box's art goes to its own tiles beside the name's line, which keeps the name (the
// test chapter's picture run shows the lines in front of the bubble).
TEST_F(CgTextBoxTest, TheNameBoxKeepsTheNameAndTheLinesShowInFrontOfTheBubble) {
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    LockGame();
    ASSERT_NE(StartCgText(3, 18, 20, 4, 0xA00, nullptr, -1, nullptr), nullptr);
    Frames(60);
    ASSERT_TRUE(GetCgTextFlagsNow() & CGTEXT_NAME_BOX);
    auto ink = [](u32 address, int tiles) {
        for (int i = 0; i < 32 * tiles; i++)
            if (HlvPtr<u8>(address)[i]) return true;
        return false;
    };
    EXPECT_TRUE(ink(0x06017900, 8)) << "the name box's top row (OBJ tiles 0x3C8-0x3CF)";
    EXPECT_TRUE(ink(0x06017900 + 32 * 32, 8)) << "its bottom row (0x3E8-0x3EF)";
    EXPECT_TRUE(ink(0x06017800, 6)) << "the name, drawn before the box's art, is still there";
    EndCgText();
}

// With the face-fade flag the speaker's portrait fades out as the box closes, and is gone;
// without it the portrait stays.
TEST_F(CgTextBoxTest, TheFaceFadeFlagTakesTheSpeakersPortraitAwayWithTheBox) {
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    LockGame();
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade);
        ASSERT_NE(StartFace(0, kTestCartPortraitTiles, 120, 40, 0), nullptr);
        gCgTextSpeakerFace = 0;
        ASSERT_NE(StartCgText(3, 18, -1, -1, 0xA01, nullptr, -1, nullptr), nullptr);
        SetCgTextFlags(CGTEXT_NO_FADE_IN | (fade ? CGTEXT_FADE_FACE : 0));
        for (int i = 0; i < 300 && CgTextExists(); i++) Frames(1);
        EXPECT_FALSE(CgTextExists());
        Frames(20);
        EXPECT_EQ(GetFace(0) == nullptr, fade);
        EndFaceById(0);
        Frames(2);
    }
}

TEST_F(CgTextBoxTest, WithoutABoxItClosesAtOnce) {
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    ASSERT_NE(StartCgText(3, 18, -1, -1, 0xA01, nullptr, -1, nullptr), nullptr);
    SetCgTextFlags(CGTEXT_NO_BOX);
    Frames(60);
    EXPECT_FALSE(CgTextExists());
    // Ending a box from outside.
    ASSERT_NE(StartCgText(3, 18, 20, 4, 0xA01, nullptr, -1, nullptr), nullptr);
    Frames(10);
    EndCgText();
    EXPECT_FALSE(CgTextExists());
}

}  // namespace

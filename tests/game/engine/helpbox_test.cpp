// Help boxes: the size and place a page kind and a point give, the frame's width clamp on the
// sprite side, and the help text at the fastest text speed.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "game/engine/helpbox.h"
#include "game/engine/msg.h"
#include "game/engine/talk.h"
#include "game/engine/uiwidget.h"
#include "port/hlv_map.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

// The first row of numbers is the input and the second the expected rectangle. The expected values
// are written as sums, so the rounding, the clamp and the offset of 8 can each be seen.
struct RectCase {
    const char* name;
    int kind, textW, textH, pointX, pointY;
    int x, y, w, h;
};

// For the first row, 20 px of text round up to a width of 32, x is 100 - 24 + 8 = 84 and y is 40 +
// 16 + 8 = 64. Near the right side the box is held back so that x is at most 224 - w + 8: the
// weapon page at point 120 lands on 72. With the point at y 130 the height is taken off instead,
// giving 130 - 16 - 16 + 8 = 106.
TEST(HelpBoxRect, SizeAndPlaceByKindAndPoint) {
    static const RectCase kCases[] = {
        {"20-px plain text: a 32-px box below the point", HB_EXTINFO_NONE, 20, 16, 100, 40, 100 - 24 + 8, 64, 32, 16},
        {"200-px plain text rounds up to 224", HB_EXTINFO_NONE, 200, 16, 100, 40, 0 + 8, 64, 224, 16},
        {"a point at y 130 opens above", HB_EXTINFO_NONE, 20, 16, 100, 130, 100 - 24 + 8, 130 - 16 - 16 + 8, 32, 16},
        {"weapon page: 160 wide, 32 taller, kept on screen", HB_EXTINFO_WEAPON, 40, 16, 120, 20, 224 - 160 + 8, 44, 160, 48},
        {"staff page: at least 96 wide, 16 taller", HB_EXTINFO_STAFF, 40, 16, 200, 20, 224 - 96 + 8, 44, 96, 32},
    };
    for (const RectCase& c : kCases) {
        SCOPED_TRACE(c.name);
        int x, y, w, h;
        GetHelpBoxAltRect(c.kind, c.textW, c.textH, c.pointX, c.pointY, &x, &y, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

class HelpBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // One test fills the message buffer by hand and marks it as the current message. Dropping
        // the mark here and again in TearDown keeps that text from answering a look-up in another
        // test.
        InvalidateActiveMsg();
        LoadHelpBoxGfx(nullptr, -1);
    }
    void TearDown() override {
        // The box's text is cleared while the base fixture still stands, so UiTest::TearDown has
        // to come last, in the reverse order of SetUp.
        ClearHelpBoxText();
        InvalidateActiveMsg();
        UiTest::TearDown();
    }
    static int SpritesPut() {
        int n = 0;
        for (int layer = 0; layer < 16; layer++)
            for (SpriteNode* node = sSpriteLayers[layer].next; node; node = node->next) n++;
        return n;
    }
};

// The right side pieces stand at x + w: a 200-px box is drawn 192 wide.
TEST_F(HelpBoxTest, FrameWidthIsClampedOnTheSpriteSide) {
    // The loop below takes the largest x of whatever is on layer 0, so no older sprite may be left
    // there. Unclamped, the right pieces would stand at 16 + 200 = 216; clamped they stand at 208.
    ClearSprites();
    DisplayHelpBoxObj(16, 40, 200, 16, 1);
    int rightmost = 0;
    for (SpriteNode* node = sSpriteLayers[0].next; node; node = node->next)
        if (node->x > rightmost) rightmost = node->x;
    EXPECT_EQ(rightmost, 16 + 192);
}

TEST_F(HelpBoxTest, TheFastestTextSpeedFillsTheBoxInOneFrame) {
    // The text speed is kept from bit 5 up, so speed 3 is 3 << 5 = 0x60. The assignment replaces
    // the whole byte and clears the other options in it.
    gPlaySt.chapterStateBits2 = 3 << 5;
    StartHelpBoxTextInit(0, 0x404);
    Frame(0);
    // The typing proc being gone after one frame shows the text is finished. The cursor check
    // below is needed too, since a text that drew nothing would also leave no proc.
    EXPECT_FALSE(Proc_Find(gProcScr_HelpBoxTextScroll));
    EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[0]), 0);
}

TEST_F(HelpBoxTest, TheSlowestTextSpeedTypesOneCharacterEveryOtherFrame) {
    gPlaySt.chapterStateBits2 = 0;
    StartHelpBoxTextInit(0, 0x404);
    Frames(6, 0);
    EXPECT_TRUE(Proc_Find(gProcScr_HelpBoxTextScroll));
    u32 w;
    GetCharTextLen("F", &w);
    // Six frames at one character every other frame give at most three characters, and the limit
    // allows 8 px for each, so 24.
    EXPECT_LE(Text_GetCursor(&gHelpBoxSt.text[0]), 24);
    EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[0]), 0);
}

// The 4bpp values found in a sprite-text line's tiles from pixel x0 to x1 (both halves).
std::vector<int> LineValues(int line, int x0, int x1) {
    // A flag for each of the 16 values a 4bpp pixel can have: seen[v] becomes 1 if v occurs in the
    // span, and stays 0 if not.
    std::vector<int> seen(16);
    // firstChr counts tiles, and a 4bpp tile takes 32 bytes.
    const u32 base = kHelpBoxDefaultVram + 32 * (u32)gHelpBoxSt.text[line].firstChr;
    // The lower half of the text lies 1024 bytes on, which is 32 tiles of 32 bytes, one row down
    // in the sprite tile sheet.
    for (int half = 0; half < 2; half++)
        for (int x = x0; x < x1; x++)
            for (int row = 0; row < 8; row++) {
                // A tile row is 4 bytes with two pixels to a byte. For x = 11 and row = 2 the tile
                // is 11 / 8 = 1, so 32 bytes on, and the byte in it is 2 * 4 + 3 / 2 = 9.
                const u8 b = HlvPtr<u8>(base + 1024 * half + 32 * (u32)(x / 8))[row * 4 + (x % 8) / 2];
                // The left pixel of a pair is in the low four bits and the right one in the high
                // four, so an odd x reads b >> 4.
                seen[(x & 1) ? b >> 4 : b & 15] = 1;
            }
    return seen;
}

TEST_F(HelpBoxTest, TheWeaponTypeNameIsALabelInColour8) {
    gPlaySt.chapterStateBits2 = 3 << 5;
    // The campaign has no weapon-type names: the sword's (message 1285) is put in the message
    // buffer as its last look-up.
    strcpy(sMsgString, "AB");
    sActiveMsg = 1285;
    StartHelpBoxTextInit(0x01 | 46 << 8, 0x404);   // the Iron Sword
    const std::vector<int> seen = LineValues(0, 0, 24);
    EXPECT_TRUE(seen[7]) << "the label colour's shadow (colour 8: 7)";
    EXPECT_FALSE(seen[5]) << "not the value colour's (colour 7: 5)";
}

TEST_F(HelpBoxTest, TheSaveSlotPageShowsThePlaceAndTheLeadersLevel) {
    gPlaySt.chapterStateBits2 = 3 << 5;
    struct Case {
        int place, level;
        bool placeInk, levelInk;
    };
    // The campaign has no texts for messages 1336 and 1333 (the place and level stand-ins).
    static const Case kCases[] = {{0x100, 5, true, true}, {0, 0, false, false}, {0x100, -1, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.place);
        SetHelpBoxSaveSlotInfo(c.place, c.level);
        StartHelpBoxTextInit(kHelpBoxSaveSlotItem, 0x404);
        // Value 15 stands for drawn text here. The place is looked for in columns 26 to 45 and the
        // level in 112 to 123, so each can be missing without hiding the other.
        EXPECT_EQ(LineValues(0, 26, 26 + 20)[15], c.placeInk);
        EXPECT_EQ(LineValues(0, 112, 124)[15], c.levelInk);
        // Without this, ink from one case would still be in the tiles when the next case expects
        // none.
        ClearHelpBoxText();
    }
    // The slot's values are set apart from the page that shows them, so they are put back to no
    // place and no level for later tests.
    SetHelpBoxSaveSlotInfo(0, -1);
}

// The box dialogue's codes and configuration bits, one case each: a text of the case's own
// in a box at (16, 24), frames with the case's keys, then what the player would see.
struct BoxCase {
    const char* name;
    const char* text;
    u16 config;
    int speed;               // the text-speed option
    std::vector<u16> keys;   // held in the frames after the start, one a frame
    std::function<void(const std::vector<std::string>& log)> check;
    // Last and with a default, so that a row names it only when it wants the effects off.
    bool effectsOff = false;   // the sound-effects option off
};

// The cartridge has interface songs 102-107 only: for these tests the box dialogue's songs
// 110, 741 and 743 play as 102, 103 and 104 (their rows copied), and are noted so.
class BoxDialogueTest : public HelpBoxTest {
protected:
    void SetUp() override {
        HelpBoxTest::SetUp();
        SongTableRow* rows = HlvPtr<SongTableRow>(kSongTableAddr);
        for (int i = 0; i < 3; i++) {
            // The row must be saved before the next line overwrites it, because TearDown copies it
            // back into the cartridge's table, which outlives the test.
            saved[i] = rows[kSongs[i]];
            rows[kSongs[i]] = rows[kTestCartUiSongs[i]];
        }
    }
    void TearDown() override {
        SongTableRow* rows = HlvPtr<SongTableRow>(kSongTableAddr);
        for (int i = 0; i < 3; i++) rows[kSongs[i]] = saved[i];
        HelpBoxTest::TearDown();
    }
    static constexpr int kSongs[3] = {110, 741, 743};
    SongTableRow saved[3];
    // Gives null once the box has closed, so only a check that expects an open box may read
    // through it.
    static BoxDialogueProc* Box() { return reinterpret_cast<BoxDialogueProc*>(Proc_Find(gProcScr_BoxDialogue)); }
    // Finds the arrow by its tile, as layer 0 also holds the box's frame. A node without an object
    // ends the walk just as a null does, and x and y are written only when the arrow is found.
    static bool ArrowShown(int* x, int* y) {
        for (SpriteNode* node = sSpriteLayers[0].next; node && node->object; node = node->next)
            if (node->attr2 == gHelpBoxSt.oam2Base + kHelpBoxArrowTile) {
                *x = node->x, *y = node->y;
                return true;
            }
        return false;
    }
};

// Builds a key script: n frames without keys, then the given ones. Idle(2, {A_BUTTON}) runs three
// frames and holds A in the third.
std::vector<u16> Idle(int n, std::vector<u16> then = {}) {
    std::vector<u16> keys(n, 0);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}
int Count(const std::vector<std::string>& log, const std::string& what) { return (int)std::count(log.begin(), log.end(), what); }

// Each row's check is a lambda of its own, so a failed ASSERT in it leaves only that lambda and
// the rows after it still run.
TEST_F(BoxDialogueTest, EachCodeAndConfigurationBitDoesWhatThePlayerSees) {
    const BoxCase kCases[] = {
        {"characters in colour 6, sound 110 for each", "ABC", 0, 1, Idle(6),
         [](const std::vector<std::string>& log) {
             EXPECT_EQ(Text_GetColor(&gHelpBoxSt.text[0]), 6);
             EXPECT_EQ(Count(log, "sound 102"), 3);
         }},
        {"the sound of a character after a code in the same step", "\x80\x25" "A", 0, 2, Idle(1),
         [](const std::vector<std::string>& log) { EXPECT_EQ(Count(log, "sound 102"), 1); }},
        {"no sound with the sound effects off", "ABC", 0, 1, Idle(6),
         [](const std::vector<std::string>& log) { EXPECT_EQ(Count(log, "sound 102"), 0); }, true},
        {"bit 0x01: colour 1", "AB", BOXDIALOGUE_COLOR_1, 1, Idle(4),
         [](const std::vector<std::string>&) { EXPECT_EQ(Text_GetColor(&gHelpBoxSt.text[0]), 1); }},
        {"80 21: the highlight colour 10", "A\x80\x21" "B", 0, 1, Idle(4),
         [](const std::vector<std::string>&) { EXPECT_EQ(Text_GetColor(&gHelpBoxSt.text[0]), 10); }},
        {"bit 0x10: sound 741 a character, 743 at the close", "AB", BOXDIALOGUE_ALT, 1, Idle(30),
         [](const std::vector<std::string>& log) {
             EXPECT_EQ(Count(log, "sound 103"), 2);
             EXPECT_EQ(Count(log, "sound 104"), 1);
             EXPECT_EQ(Count(log, "sound 102"), 0);
             EXPECT_FALSE(IsBoxDialogueActive());
         }},
        {"the end closes the box", "AB", 0, 1, Idle(30),
         [](const std::vector<std::string>&) { EXPECT_FALSE(IsBoxDialogueActive()); }},
        {"bit 0x02: the box stays at the end", "AB", BOXDIALOGUE_KEEP_OPEN, 1, Idle(40, {B_BUTTON}),
         [](const std::vector<std::string>&) {
             EXPECT_TRUE(IsBoxDialogueActive());
             EXPECT_FALSE(Proc_Find(gProcScr_TalkBoxIdle));
         }},
        {"B closes the box while it prints", "ABCDEFGHIJ", 0, 1, Idle(2, {0, B_BUTTON, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         [](const std::vector<std::string>&) { EXPECT_FALSE(IsBoxDialogueActive()); }},
        {"bit 0x80: B does not close it", "ABCDEFGHIJ", BOXDIALOGUE_NO_CLOSE, 1, Idle(2, {0, B_BUTTON, 0, 0}),
         [](const std::vector<std::string>&) {
             ASSERT_TRUE(IsBoxDialogueActive());
             EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[0]), 0);
         }},
        {"a fresh A prints the rest of the step at once", "ABCDEFGHIJKL", 0, 1, Idle(2, {A_BUTTON}),
         [](const std::vector<std::string>&) {
             u32 w;
             GetCharTextLen("A", &w);
             // Only three frames have run, with A in the last. A cursor beyond eight widths of A
             // therefore cannot come from typing at speed 1.
             EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[0]), 8 * (int)w);
         }},
        {"bit 0x08: keys do not skip", "ABCDEFGHIJKL", BOXDIALOGUE_NO_SKIP, 1, Idle(2, {A_BUTTON}),
         [](const std::vector<std::string>&) {
             u32 w;
             GetCharTextLen("A", &w);
             // The same three frames as in the row above, but now the text must stay within four
             // characters of 8 px, as plain typing does.
             EXPECT_LE(Text_GetCursor(&gHelpBoxSt.text[0]), 4 * 8);
         }},
        {"03: the A arrow at the end of the line, until A", "AB\x03" "C", 0, 1, Idle(8),
         [](const std::vector<std::string>&) {
             int x = 0, y = 0;
             ASSERT_TRUE(ArrowShown(&x, &y));
             // The arrow stands where the next character would go: the box's x of 16 plus the
             // width printed so far. Its y is half a 16-px line below the box's top at 24.
             EXPECT_EQ(x, 16 + Text_GetCursor(&gHelpBoxSt.text[0]));
             EXPECT_EQ(y, 24 + 8);
             EXPECT_EQ(Box()->waiting, 1);
         }},
        {"03, then A: on to the next character", "AB\x03" "C", 0, 1, Idle(8, {A_BUTTON, 0, 0}),
         [](const std::vector<std::string>&) {
             int x, y;
             EXPECT_FALSE(ArrowShown(&x, &y));
             EXPECT_EQ(Count(UiLog(), "x"), 0);
         }},
        {"04-07: pauses of 8, 16, 32, 64 frames", "A\x07" "B", 0, 1, Idle(40),
         [](const std::vector<std::string>&) { EXPECT_EQ(Box()->cursor[0], 'B') << "still in the 64-frame pause"; }},
        {"04: an 8-frame pause", "A\x04" "B", 0, 1, Idle(14),
         [](const std::vector<std::string>&) { EXPECT_EQ(Box()->cursor[0], 0); }},
        {"01: the next line", "A\x01" "B", 0, 1, Idle(5),
         [](const std::vector<std::string>&) {
             EXPECT_EQ(Box()->line, 1);
             // Every line has its own cursor, so a value above 0 here shows that B went to the
             // second line and not behind the A.
             EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[1]), 0);
         }},
        {"02: a new page from the first line", "A\x01" "B\x02" "C", 0, 1, Idle(8),
         [](const std::vector<std::string>&) {
             EXPECT_EQ(Box()->line, 0);
             // The second line held the B of the first page. Its cursor back at 0 shows that a new
             // page clears the old lines besides returning to the first.
             EXPECT_EQ(Text_GetCursor(&gHelpBoxSt.text[1]), 0);
         }},
        {"12: a new size for the next part", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x12" "B", 0, 1, Idle(40),
         [](const std::vector<std::string>&) { EXPECT_EQ(Box()->w, 32); }},
        {"80 25 is skipped", "A\x80\x25" "B", 0, 1, Idle(6),
         [](const std::vector<std::string>&) {
             u32 a, b;
             GetCharTextLen("A", &a);
             GetCharTextLen("B", &b);
             // The sum of the two letters' widths is exact, so neither byte of the code may be
             // printed or take up room.
             EXPECT_EQ(Text_GetCursor(&gHelpBoxSt.text[0]), (int)(a + b));
         }},
        {"80 04: the text ends after the prompt", "A\x80\x04" "B", 0, 1, Idle(6, {A_BUTTON, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         [](const std::vector<std::string>&) { EXPECT_FALSE(IsBoxDialogueActive()); }},
        {"18: yes/no with the hand on the box's line, yes first", "Sure?\x18", 0, 1, Idle(14),
         [](const std::vector<std::string>&) {
             ASSERT_TRUE(Proc_Find(gProcScr_TalkChoice));
             // The first 16 is the box's x and the second the gap between the end of the question
             // and the hand.
             EXPECT_EQ(GetUiHandPrevDisplayX(), 16 + 16 + GetStringTextLen("Sure?"));
             EXPECT_EQ(GetUiHandPrevDisplayY(), 24);
         }},
        {"19: no first, 40 px on", "A\x01" "Sure?\x19", 0, 1, Idle(16),
         [](const std::vector<std::string>&) {
             ASSERT_TRUE(Proc_Find(gProcScr_TalkChoice));
             EXPECT_EQ(GetUiHandPrevDisplayX(), 16 + 16 + GetStringTextLen("Sure?") + 40);
             // The question is on the second line here, so the hand is one 16-px line lower than
             // in the row above.
             EXPECT_EQ(GetUiHandPrevDisplayY(), 24 + 16);
         }},
    };
    for (const BoxCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The parent's SetUp is called on purpose. BoxDialogueTest::SetUp would save the song rows
        // a second time, now already replaced, and TearDown could no longer restore the real ones.
        HelpBoxTest::SetUp();
        gPlaySt.chapterStateBits2 = (u8)(c.speed << 5);
        if (c.effectsOff) gPlaySt.config |= 0x02;   // the sound-effects option off
        SetDialogueBoxConfig(c.config);
        StartBoxDialogueExt(16, 24, 0x404, nullptr, -1, nullptr);
        // The box is started with message -1 and gets its text here, before its first frame. Both
        // pointers must be set: the cursor is where the reading goes on. The texts are literals,
        // so they outlive the box.
        Box()->string = Box()->cursor = c.text;
        for (u16 keys : c.keys) {
            // Sprites are dropped before each frame, so ArrowShown sees only what the last frame
            // drew and not an arrow from earlier.
            ClearSprites();
            Frame(keys);
        }
        // The check runs before the box is ended by force, so a closed box or a closing sound can
        // only come from the dialogue itself.
        c.check(TakeLog());
        EndAllBoxDialogue();
        // The yes/no rows stop with the prompt still open, and it would otherwise be left to the
        // next row.
        Proc_EndEach(gProcScr_TalkChoice);
    }
}

}  // namespace

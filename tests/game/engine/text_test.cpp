/*
 * Draws strings, numbers and special characters into emulated video memory, then reads the 4bpp
 * pixels back as hex-digit pictures and compares them with literal pictures or with a second text
 * drawn by simpler calls. Most tests take chrs with InitText, draw, and look at the result through
 * Chrs. The active font, its next free chr, the special-character list, the palette buffer and the
 * proc trees are global, so the fixture resets them before each of its tests. Expected tile
 * numbers and addresses rest on a chr being two stacked tiles of 32 bytes.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kFontVram = 0x06001000;   // the default font's chr 0
// The tile number of chr 0: 0x1000 bytes into VRAM at 32 bytes a tile. Chr n shows as tile 128 +
// 2n with tile 129 + 2n below it.
constexpr u16 kFontTile = 128;

// The 4bpp pixels of `columns` chrs of a BG font from chr `chr`: 16 lines of 8 x columns
// characters, '.' for 0, else the pixel's hex digit.
std::string Chrs(int chr, int columns, u32 vramBase = kFontVram) {
    std::string picture;
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < columns; column++) {
            // A chr is 64 bytes and a pixel row is one word, so rows 8-15 run on into the lower
            // tile with no special case. The neighbouring column is 64 bytes further on.
            const u32 word = *HlvPtr<u32>(vramBase + 64 * (chr + column) + 4 * row);
            for (int px = 0; px < 8; px++) {
                // The lowest nibble is the leftmost pixel: the word 0x00000220 reads as
                // ".22.....".
                const int v = (word >> (4 * px)) & 15;
                picture += v ? "0123456789ABCDEF"[v] : '.';
            }
        }
        // With the line breaks a one-column picture has 9 characters a row. Tests that cut out a
        // row rely on this, and on the last row having no break.
        if (row < 15) picture += '\n';
    }
    return picture;
}

// 16 rows: the ink on rows 4-10, the other rows all `fill`.
std::string Picture(const char* const (&ink)[7], int columns, char fill = '.') {
    // Must have the same length as an ink row, 8 characters a column, or comparing with Chrs fails
    // on the shape alone.
    const std::string blank(8 * columns, fill);
    std::string picture;
    for (int row = 0; row < 16; row++) {
        picture += row >= 4 && row <= 10 ? std::string(ink[row - 4]) : blank;
        if (row < 15) picture += '\n';
    }
    return picture;
}

class TextTest : public testing::Test {
protected:
    // The order matters: the glyph drawer's slot is filled and VRAM and palette are emptied before
    // ResetText sets up the default font. Tests then count on the first InitText getting chr 0.
    void SetUp() override {
        StoreRoutinesToIRAM();
        memset(HlvPtr<void>(HLV_VRAM_BASE), 0, HLV_VRAM_SIZE);
        memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
        Proc_Init();
        SetLang(1);
        ResetText();
    }
    // Fills whole chrs, 16 words each, with one pattern, so that a later check can tell untouched
    // pixels from cleared ones.
    void FillChrs(int chr, int count, u32 word) {
        u32* p = HlvPtr<u32>(kFontVram + 64 * chr);
        for (int i = 0; i < 16 * count; i++) p[i] = word;
    }
    Text text{};
};

// ---- Colour tables ----

TEST(TextColorLut, EachTableMapsTheFourPixelsOfAByteByItsRule) {
    // The two lowest bits of a byte are pixel 0, and pixel 0 lands in the lowest nibble of the
    // entry. For gold, 0b00011011 holds the pixels 3, 2, 1, 0, which become C, B, A, 0, so the
    // entry reads 0x0ABC.
    const struct { int colour; u8 byte; u16 entry; } cases[] = {
        {TEXT_COLOR_SYSTEM_WHITE, 0b11100100, 0x3210},   // pixels 0, 1, 2, 3
        {TEXT_COLOR_SYSTEM_GRAY, 0b11100100, 0x6540},
        {TEXT_COLOR_SYSTEM_GOLD, 0b00011011, 0x0ABC},
        {TEXT_COLOR_0030, 0b11100100, 0x0300},
        {TEXT_COLOR_4DEF, 0, 0x4444},
        {TEXT_COLOR_47CF, 0b11100100, 0xFC74},
        {TEXT_COLOR_MASK, 0, 0xFFFF},
        {TEXT_COLOR_MASK, 0b01000000, 0x0FFF},
        {TEXT_COLOR_4DEF_KEEPZERO, 0, 0x0000},
        {TEXT_COLOR_4DEF_KEEPZERO, 0b00000001, 0x444D},
        {TEXT_COLOR_4567_KEEPZERO, 0, 0x0000},
        {TEXT_COLOR_4567_KEEPZERO, 0b11000000, 0x7444},
    };
    // The cast prints the byte as a number; a u8 would go to the stream as a character.
    for (auto c : cases) EXPECT_EQ(s2bppTo4bppLutTable[c.colour][c.byte], c.entry) << c.colour << " " << (int)c.byte;
}

// Every entry of all thirteen tables against the rule of its table: each of the byte's four
// 2bpp pixels mapped to its 4bpp colour, the keep-zero tables giving 0 for an all-zero byte.
TEST(TextColorLut, AllThirteenTablesFollowTheirRuleForEveryByte) {
    // A row is a table, and a column is the 4bpp colour for the pixel values 0 to 3. The last two
    // rows repeat rows 6 and 10, because those tables differ only in the all-zero byte.
    static const u8 kRules[TEXT_COLOR_COUNT][4] = {
        {0, 1, 2, 3},   {0, 4, 5, 6},     {0, 7, 8, 9},    {0, 10, 11, 12}, {0, 13, 14, 15},
        {0, 0, 3, 0},   {4, 13, 14, 15},  {4, 5, 6, 15},   {4, 7, 12, 15},  {15, 0, 0, 0},
        {4, 5, 6, 7},   {4, 13, 14, 15},  {4, 5, 6, 7},
    };
    for (int colour = 0; colour < TEXT_COLOR_COUNT; colour++) {
        const bool keepZero = colour == TEXT_COLOR_4DEF_KEEPZERO || colour == TEXT_COLOR_4567_KEEPZERO;
        for (int byte = 0; byte < 256; byte++) {
            u16 expected = 0;
            for (int k = 0; k < 4; k++) expected |= (u16)(kRules[colour][(byte >> (2 * k)) & 3] << (4 * k));
            // Only a wholly empty byte becomes 0. Byte 1 in table 11 still gives 0x444D, with its
            // three empty pixels painted 4.
            if (keepZero && byte == 0) expected = 0;
            ASSERT_EQ(s2bppTo4bppLutTable[colour][byte], expected) << "table " << colour << ", byte " << byte;
        }
    }
}

// ---- Glyphs into BG tiles ----

TEST_F(TextTest, StringsDrawIntoTheTilesAtAnyPixel) {
    // A glyph is widened four pixels at a time, after it has been shifted to its sub-pixel place.
    // That shows in the table 11 case: B starts at pixel 5, yet the 4s begin at pixel 4 and stop
    // after pixel 11, the edges of its two groups. Table 9 turns empty pixels into F and ink into
    // 0, so there even the rows without ink are F.
    const struct {
        const char* what;
        const char* string;
        int x, colour, cursor;
        char fill;   // the rows without ink
        const char* ink[7];
    } cases[] = {
        {"two glyphs across a column edge, table 0", "AB", 0, TEXT_COLOR_SYSTEM_WHITE, 10, '.',
         {".331.3331...............",
          "31.3131.31..............",
          "31.3131.31..............",
          "333313331...............",
          "31.3131.31..............",
          "31.3131.31..............",
          "31.313331..............."}},
        {"table 11 leaves all-empty pixel groups at 0", "B", 5, TEXT_COLOR_4DEF_KEEPZERO, 10, '.',
         {"....4FFFD444............",
          "....4FD4FD44............",
          "....4FD4FD44............",
          "....4FFFD444............",
          "....4FD4FD44............",
          "....4FD4FD44............",
          "....4FFFD444............"}},
        {"table 9 at sub-pixel 5 writes all three columns", "A", 5, TEXT_COLOR_MASK, 10, 'F',
         {"FFFFFF...FFFFFFFFFFFFFFF",
          "FFFFF..F..FFFFFFFFFFFFFF",
          "FFFFF..F..FFFFFFFFFFFFFF",
          "FFFFF.....FFFFFFFFFFFFFF",
          "FFFFF..F..FFFFFFFFFFFFFF",
          "FFFFF..F..FFFFFFFFFFFFFF",
          "FFFFF..F..FFFFFFFFFFFFFF"}},
    };
    for (const auto& c : cases) {
        // Drawing ORs into the tiles, so ink of the case before has to go. ResetText hands out chr
        // 0 again, which is where the picture is read.
        memset(HlvPtr<void>(kFontVram), 0, 64 * 8);
        ResetText();
        InitText(&text, 4);
        Text_SetParams(&text, c.x, c.colour);
        Text_DrawString(&text, c.string);
        // A and B are 5 pixels wide each: two from 0, or one from 5, leave the cursor at 10.
        EXPECT_EQ(text.x, c.cursor) << c.what;
        EXPECT_EQ(Chrs(0, 3), Picture(c.ink, 3, c.fill)) << c.what;
    }
}

TEST_F(TextTest, AGlyphAtZeroLeavesTheColumnsItDoesNotReach) {
    InitText(&text, 4);
    // The fill comes after InitText and covers the two columns to the right of the glyph. The
    // digit is 7 pixels wide, so from x 0 it fits in chr 0 and both must keep their 1s.
    FillChrs(1, 2, 0x11111111);
    Text_DrawString(&text, "0");
    const std::string after = Chrs(1, 2);
    // Line breaks are let through because Chrs puts them between the rows.
    for (char c : after) EXPECT_TRUE(c == '1' || c == '\n');
}

// Colour 2 as the ground tells the two drawers apart. ORing the shade 1 into 2 gives 3, so the top
// row of A, ".331", becomes "2333"; the other drawer replaces the pixels under ink and gives
// "2331". Pixels without ink stay 2 in both.
TEST_F(TextTest, DrawingOrsIntoTheTileAndOverDrawingReplacesUnderInk) {
    const char* const ored[7] = {"23332222", "33233222", "33233222", "33333222", "33233222", "33233222", "33233222"};
    const char* const over[7] = {"23312222", "31231222", "31231222", "33331222", "31231222", "31231222", "31231222"};
    InitText(&text, 2);
    FillChrs(0, 2, 0x22222222);
    Text_DrawString(&text, "A");
    EXPECT_EQ(Chrs(0, 1), Picture(ored, 1, '2'));

    // The first A has changed the tiles and moved the cursor to 5, so both are put back before the
    // second drawer is tried at the same place.
    FillChrs(0, 2, 0x22222222);
    SetTextDrawNoClear();
    Text_SetCursor(&text, 0);
    Text_DrawString(&text, "A");
    EXPECT_EQ(Chrs(0, 1), Picture(over, 1, '2'));
    // The choice of drawer is kept in the active font, so it holds for later drawing with that
    // font and not just for one text.
    EXPECT_EQ(gDefaultFont.drawGlyph, DrawTextGlyphNoClear);
}

TEST_F(TextTest, StringEndsAtALineBreakOrZero) {
    InitText(&text, 4);
    // An octal escape takes at most three digits, so this is A, the byte 1, then B. The cursor at
    // 5 shows that only A was drawn.
    Text_DrawString(&text, "A\001B");
    EXPECT_EQ(text.x, 5);
    Text another{};
    InitText(&another, 4);
    Text_DrawString(&another, "A");
    // The pictures are read relative to each text's own first chr, so the two strips can be
    // compared although they lie at different places in VRAM.
    EXPECT_EQ(Chrs(0, 4), Chrs(another.firstChr, 4)) << "only the A";

    Text_SetCursor(&text, 17);
    Text_DrawString(&text, "");
    EXPECT_EQ(text.x, 17);
}

// The byte 0x7F has no glyph in this set. Drawing and measuring must fall back in the same way, or
// centred text would be off by the difference in width.
TEST_F(TextTest, ByteWithoutGlyphDrawsAndMeasuresAsQuestionMark) {
    Text unknown{}, question{};
    InitText(&unknown, 2);
    InitText(&question, 2);
    Text_DrawString(&unknown, "\x7F");
    Text_DrawString(&question, "?");
    EXPECT_EQ(unknown.x, 6);
    EXPECT_EQ(Chrs(unknown.firstChr, 2), Chrs(question.firstChr, 2));
    EXPECT_EQ(GetStringTextLen("\x7F\x7F"), 12);
    u32 width = 0;
    const char* s = "\x7F";
    // The return value is the next character and the width comes back through the pointer, so a
    // caller can walk a string with it.
    EXPECT_EQ(GetCharTextLen(s, &width), s + 1);
    EXPECT_EQ(width, 6u);
}

TEST_F(TextTest, MeasuresWithTheActiveGlyphSet) {
    // The sums are the glyph widths in the order of the string, 40 for set 0 and 41 for set 1. In
    // the third string the byte 0x1F adds no width and the byte 1 ends the measuring, which leaves
    // 5 + 5. That literal is split because a hex escape would otherwise take the B in as a digit.
    const struct { int set; const char* string; int length; } cases[] = {
        {0, "AB 035?", 5 + 5 + 3 + 7 + 7 + 7 + 6},
        {1, "AB 035?", 6 + 6 + 4 + 6 + 6 + 6 + 7},
        {0, "A\x1F" "B\001AAAA", 10},
        {0, "", 0},
    };
    for (auto c : cases) {
        SetTextFontGlyphs(c.set);
        EXPECT_EQ(GetStringTextLen(c.string), c.length) << c.set << " " << c.string;
    }
    SetTextFontGlyphs(0);
    // AB is 10 wide: (40 - 10) / 2 is 15. A string wider than its space gets a negative start,
    // -2.5 cut to -2.
    EXPECT_EQ(GetStringTextCenteredPos(40, "AB"), 15);
    EXPECT_EQ(GetStringTextCenteredPos(5, "AB"), -2) << "truncated toward zero";
    const char* s = "AB\001C";
    // The pointer is to the line break itself, not to the character after it.
    EXPECT_EQ(GetStringLineEnd(s), s + 2);
    EXPECT_EQ(Text_DrawCharacter(&text, s), s + 1);
}

TEST_F(TextTest, TextBoxMeasuresTheCurrentMessageLineByLine) {
    // The first message has lines of 10, 15 and 7 pixels, so it is 15 wide and 3 x 16 high; its
    // last escape ends after three digits and the 0 is a character of its own. In the second, the
    // empty line ends the measuring, so the 20 pixels of BBBB do not count.
    const struct { const char* message; int widest, height; } cases[] = {
        {"AB\001AAB\0010", 15, 48},
        {"A\001\001BBBB", 5, 16},
        {"", 0, 0},
    };
    for (auto c : cases) {
        strcpy(sMsgString, c.message);
        // Starting from -1 shows that both results are written even for the empty message.
        int widest = -1, height = -1;
        GetStringTextBox(sMsgString, &widest, &height);
        EXPECT_EQ(widest, c.widest) << c.message;
        EXPECT_EQ(height, c.height) << c.message;
    }
}

// ---- Text lines ----

TEST_F(TextTest, TextsTakeChrsUpwardsAndPutTheirStripIntoATileMap) {
    // A double-buffered text takes twice its width: 3 + 2 + 2 x 4 chrs make 13.
    Text first{}, second{}, db{};
    InitText(&first, 3);
    InitText(&second, 2);
    InitTextDb(&db, 4);
    EXPECT_EQ(first.firstChr, 0);
    EXPECT_EQ(second.firstChr, 3);
    EXPECT_EQ(db.firstChr, 5);
    EXPECT_EQ(gDefaultFont.nextChr, 13);

    u16 map[64] = {};
    PutText(&second, map);
    // The second text begins at chr 3, so its top tile is 128 + 6. Each column adds 2, and the
    // lower tile is one map row, 32 cells, further on.
    EXPECT_EQ(map[0], kFontTile + 6);
    EXPECT_EQ(map[1], kFontTile + 8);
    EXPECT_EQ(map[32], kFontTile + 7);
    EXPECT_EQ(map[33], kFontTile + 9);
    EXPECT_EQ(map[2], 0);
    PutBlankText(&second, map);
    // ORed together, the four cells are 0 only if each of them is.
    EXPECT_EQ(map[0] | map[1] | map[32] | map[33], 0);

    // A double-buffered text shows one side and draws into the other.
    for (int call = 0; call < 3; call++) {
        // PutText shows the current side and then flips it. Calls 0 and 2 show chr 5 and call 1
        // shows chr 9, the first one plus the width of 4.
        EXPECT_EQ(db.side, call & 1);
        PutText(&db, map);
        EXPECT_EQ(map[0], kFontTile + 2 * (5 + 4 * (call & 1))) << call;
    }
    db.side = 1;
    Text_SetParams(&db, 0, 0);
    Text_DrawString(&db, "A");
    // Side 1 starts at chr 9. Chr 5 belongs to side 0 and is still empty, so equal pictures would
    // mean that the wrong side was drawn.
    EXPECT_NE(Chrs(9, 1), Chrs(5, 1)) << "side 1 begins width chrs further on";
}

TEST_F(TextTest, ClearTextEmptiesOnlyItsOwnSide) {
    Text db{};
    InitTextDb(&db, 2);
    // Side 0 is chrs 0-1 and side 1 is chrs 2-3. The fifth filled chr lies past the text and shows
    // whether clearing runs too far.
    FillChrs(0, 5, 0x12345678);
    db.side = 1;
    Text_SetParams(&db, 9, 3);
    ClearText(&db);
    EXPECT_EQ(db.x, 0);
    EXPECT_EQ(db.colour, 0);
    // The four words straddle both edges of side 1: the last of chr 1, the first of chr 2, the
    // last of chr 3 and the first of chr 4. Only the two inside may be 0.
    EXPECT_EQ(*HlvPtr<u32>(kFontVram + 64 * 1 + 60), 0x12345678u);
    EXPECT_EQ(*HlvPtr<u32>(kFontVram + 64 * 2), 0u);
    EXPECT_EQ(*HlvPtr<u32>(kFontVram + 64 * 4 - 4), 0u);
    EXPECT_EQ(*HlvPtr<u32>(kFontVram + 64 * 4), 0x12345678u);

    FillChrs(0, 5, 0x12345678);
    // The arguments are a column and a count, both within the current side. Column 1 of side 1 is
    // chr 3, so chr 2 keeps its pattern up to its last word.
    ClearTextPart(&db, 1, 1);
    EXPECT_EQ(*HlvPtr<u32>(kFontVram + 64 * 3 - 4), 0x12345678u);
    EXPECT_EQ(*HlvPtr<u32>(kFontVram + 64 * 3), 0u);
}

TEST_F(TextTest, PutDrawTextWithoutATextTakesATemporaryStrip) {
    Text kept{};
    // These two chrs push the temporary strip to chr 2, so that a strip wrongly put at chr 0 would
    // be seen.
    InitText(&kept, 2);
    u16 map[64] = {};
    PutDrawText(nullptr, map, TEXT_COLOR_SYSTEM_BLUE, 3, 4, "A");
    EXPECT_EQ(gDefaultFont.nextChr, 6) << "the temporary strip's chrs stay used";
    EXPECT_EQ(map[0], kFontTile + 4);
    // Cell 35 is the lower tile of column 3: chr 2 + 3 is 5, and 2 x 5 + 1 is 11.
    EXPECT_EQ(map[35], kFontTile + 11);
    Text expected{};
    InitText(&expected, 4);
    Text_InsertDrawString(&expected, 3, TEXT_COLOR_SYSTEM_BLUE, "A");
    EXPECT_EQ(Chrs(2, 4), Chrs(expected.firstChr, 4));
    // Guards against both strips being equal because both are empty. Colour 9 is what pixel value
    // 3 becomes in the blue table.
    EXPECT_NE(Chrs(2, 4).find('9'), std::string::npos) << "blue ink";
}

TEST_F(TextTest, TextInitInfoListEndsAtANullText) {
    Text a{}, b{};
    // The width beside the null text is not allocated: the next free chr is 3 + 5, not 15.
    const TextInitInfo list[] = {{&a, 3}, {&b, 5}, {nullptr, 7}};
    InitTextInitInfo(list);
    EXPECT_EQ(b.firstChr, 3);
    EXPECT_EQ(gDefaultFont.nextChr, 8);
}

// ---- Numbers in texts ----

TEST_F(TextTest, NumbersDrawTheirDigitsEightPixelsApart) {
    // The right-aligned routine puts the last digit at the cursor and steps 8 to the left for each
    // digit, so 305 from 40 ends at 40 - 24 = 16. A left-aligned 35 goes from 10 by 18 to 26. Zero
    // takes a path of its own in both, and its cursor also moves by the 7 pixels of the glyph.
    const struct {
        const char* what;
        void (*draw)(Text*, int);
        int x, n;
        const char* digits;
        int at[3];    // the cursor each digit is drawn at
        int cursor;   // after the number
    } cases[] = {
        {"right-aligned 305", Text_DrawNumber, 40, 305, "305", {24, 32, 40}, 16},
        {"right-aligned 0: one 0, the cursor after it", Text_DrawNumber, 40, 0, "0", {40}, 47},
        {"left-aligned 35", Text_DrawNumberOrSpace, 10, 35, "35", {10, 18}, 26},
        {"left-aligned 0", Text_DrawNumberOrSpace, 10, 0, "0", {10}, 10 + 7 + 8},
    };
    for (const auto& c : cases) {
        ResetText();
        Text number{}, reference{};
        InitText(&number, 8);
        InitText(&reference, 8);
        Text_SetCursor(&number, c.x);
        c.draw(&number, c.n);
        EXPECT_EQ(number.x, c.cursor) << c.what;
        // The reference gets one digit at a time at its listed cursor, so the check rests on
        // single-character drawing and not on another number routine.
        for (int i = 0; c.digits[i]; i++) {
            Text_SetCursor(&reference, c.at[i]);
            Text_DrawCharacter(&reference, &c.digits[i]);
        }
        EXPECT_EQ(Chrs(number.firstChr, 8), Chrs(reference.firstChr, 8)) << c.what;
    }
}

TEST_F(TextTest, NumberOrBlankDrawsTheBlankMarkEightPixelsBack) {
    // Both -1 and 255 stand for no value. The mark is drawn from 8 pixels left of the given x, 16
    // instead of 24, while a real number such as 35 keeps its last digit at 24.
    for (int n : {-1, 255}) {
        Text number{}, reference{};
        InitText(&number, 6);
        InitText(&reference, 6);
        Text_InsertDrawNumberOrBlank(&number, 24, TEXT_COLOR_SYSTEM_BLUE, n);
        Text_InsertDrawString(&reference, 16, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(1333));
        EXPECT_EQ(Chrs(number.firstChr, 6), Chrs(reference.firstChr, 6)) << n;
        EXPECT_EQ(number.x, reference.x) << n;
    }
    Text number{}, reference{};
    InitText(&number, 6);
    InitText(&reference, 6);
    Text_InsertDrawNumberOrBlank(&number, 24, 0, 35);
    Text_SetCursor(&reference, 24);
    Text_DrawNumber(&reference, 35);
    EXPECT_EQ(Chrs(number.firstChr, 6), Chrs(reference.firstChr, 6));
}

// ---- Special characters ----

TEST_F(TextTest, SpecialCharacterIsDrawnOncePerColourAndWritten) {
    Text line{};
    InitText(&line, 2);
    FillChrs(2, 2, 0x55555555);   // what a chr held before is replaced, not ored
    u16 map[64] = {};
    PutSpecialChar(map, TEXT_COLOR_SYSTEM_BLUE, 3);
    EXPECT_EQ(map[0], kFontTile + 4);
    EXPECT_EQ(map[32], kFontTile + 5);
    const std::string picture = Chrs(2, 1);
    // Nine characters make a row, so 5 * 9 is the start of row 5. The unused rows 0 and 15 are
    // checked as well, since the old 5s have to be gone from the whole chr.
    EXPECT_EQ(picture.substr(5 * 9, 8), ".999....");
    EXPECT_EQ(picture.substr(6 * 9, 8), "9...9...");
    EXPECT_EQ(picture.substr(8 * 9, 8), "..99....");
    EXPECT_EQ(picture.substr(0, 8), "........");
    EXPECT_EQ(picture.substr(15 * 9, 8), "........");

    u16 again[64] = {};
    PutSpecialChar(again, TEXT_COLOR_SYSTEM_BLUE, 3);
    EXPECT_EQ(again[0], map[0]) << "the same pair reuses its chr";
    PutSpecialChar(again, TEXT_COLOR_SYSTEM_WHITE, 3);
    EXPECT_EQ(again[0], kFontTile + 6) << "another colour is another chr";
    EXPECT_EQ(Chrs(3, 1).substr(5 * 9, 8), ".333....");
    // Three calls have used only two chrs: 2 for the line and one for each colour.
    EXPECT_EQ(gDefaultFont.nextChr, 4);

    // The nothing id blanks both cells without taking a chr or a list entry.
    PutSpecialChar(again, TEXT_COLOR_SYSTEM_BLUE, TEXT_SPECIAL_NOTHING);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[32], 0);
    EXPECT_EQ(gDefaultFont.nextChr, 4);
}

TEST_F(TextTest, ResettingTheFontEmptiesTheSpecialCharacterList) {
    u16 map[64] = {};
    PutSpecialChar(map, 0, 5);
    // The list and the next free chr have to be reset together. An entry left over would lead to a
    // chr that is about to be given to something else.
    ResetTextFont();
    EXPECT_EQ(sSpecialCharStList[0].colour, -1);
    EXPECT_EQ(gDefaultFont.nextChr, 0);
    // The new character gets chr 0, the one the old pair had.
    PutSpecialChar(map, 0, 7);
    EXPECT_EQ(map[0], kFontTile);
}

// The chr shown by a map cell, or -1 for a blank cell.
int ChrOf(const u16* cell) { return cell[0] ? (cell[0] - kFontTile) / 2 : -1; }
// Looks a chr up in the list, whose end is an entry with a negative colour. A chr belongs to one
// pair, so the first match settles the id.
int IdOfChr(int chr) {
    for (int i = 0; sSpecialCharStList[i].colour >= 0; i++)
        if (sSpecialCharStList[i].chr == chr) return sSpecialCharStList[i].id;
    return -1;
}

TEST_F(TextTest, NumbersInTileMaps) {
    struct Case {
        const char* what;
        void (*put)(u16* cell);
        int ids[5];   // ids at cells 1..5 of the map (-1 blank)
    };
    // The lambdas get cell 4, where the last digit of a number goes, with higher digits to its
    // left. Small digits are the ids from 10 up, so 42 gives 14 and 12. The two-digit form keeps
    // just the last two digits: 123 gives 2 and 3. The bonus form runs to the right from its sign,
    // 21, so those cases start one or two cells earlier to end at cell 4 too.
    const Case cases[] = {
        {"305", [](u16* c) { PutNumber(c, 0, 305); }, {-1, 3, 0, 5, -1}},
        {"0", [](u16* c) { PutNumber(c, 0, 0); }, {-1, -1, -1, 0, -1}},
        {"small 42", [](u16* c) { PutNumberSmall(c, 0, 42); }, {-1, -1, 14, 12, -1}},
        {"blank -3", [](u16* c) { PutNumberOrBlank(c, 0, -3); }, {-1, -1, 20, 20, -1}},
        {"blank 255", [](u16* c) { PutNumberOrBlank(c, 0, 255); }, {-1, -1, 20, 20, -1}},
        {"blank 7", [](u16* c) { PutNumberOrBlank(c, 0, 7); }, {-1, -1, -1, 7, -1}},
        {"two-chr 100", [](u16* c) { PutNumberTwoChr(c, 0, 100); }, {-1, -1, 40, 41, -1}},
        {"two-chr 99", [](u16* c) { PutNumberTwoChr(c, 0, 99); }, {-1, -1, 9, 9, -1}},
        {"two-chr 255", [](u16* c) { PutNumberTwoChr(c, 0, 255); }, {-1, -1, 20, 20, -1}},
        {"2 digits 7", [](u16* c) { PutNumber2Digit(c, 0, 7); }, {-1, -1, 0, 7, -1}},
        {"2 digits 123", [](u16* c) { PutNumber2Digit(c, 0, 123); }, {-1, -1, 2, 3, -1}},
        {"two", [](u16* c) { PutTwoSpecialChar(c, 0, 21, 22); }, {-1, -1, -1, 21, 22}},
        {"bonus 0", [](u16* c) { PutNumberBonus(0, c); }, {-1, -1, -1, -1, -1}},
        {"bonus 5", [](u16* c) { PutNumberBonus(5, c - 1); }, {-1, -1, 21, 15, -1}},
        {"bonus 12", [](u16* c) { PutNumberBonus(12, c - 2); }, {-1, 21, 11, 12, -1}},
    };
    for (const Case& c : cases) {
        // Without the reset the list would grow from case to case, and chrs would no longer start
        // at 0.
        ResetText();
        u16 map[64] = {};
        c.put(&map[4]);
        for (int cell = 1; cell <= 5; cell++) {
            const int chr = ChrOf(&map[cell]);
            EXPECT_EQ(chr < 0 ? -1 : IdOfChr(chr), c.ids[cell - 1]) << c.what << " cell " << cell;
            // The lower cell must follow the upper one, as the next tile or as a blank.
            EXPECT_EQ(map[cell + 32], chr < 0 ? 0 : map[cell] + 1) << c.what;
        }
        // Cell 0 lies left of even the longest number here, so it shows a routine that writes too
        // far.
        EXPECT_EQ(map[0], 0) << c.what;
    }
}

TEST_F(TextTest, BonusIsGreenPlusAndSmallDigits) {
    u16 map[64] = {};
    // The sign is drawn first and takes list entry 0 and chr 0; the digit follows in entry 1 and
    // chr 1.
    PutNumberBonus(5, map);
    EXPECT_EQ(sSpecialCharStList[0].colour, TEXT_COLOR_SYSTEM_GREEN);
    EXPECT_EQ(sSpecialCharStList[1].colour, TEXT_COLOR_SYSTEM_GREEN);
    EXPECT_NE(Chrs(1, 1).find('E'), std::string::npos) << "small-digit shade 2 in colour table 0DEF";
}

TEST_F(TextTest, TimeShowsColonsByBlinkPhaseOrRequest) {
    // 1:02:37 and a half second: the blink phase of 3,757.5 s is 1.
    const u32 frames = ((1 * 60 + 2) * 60 + 37) * 60 + 30;
    u16 hours, minutes, seconds;
    ASSERT_EQ(FormatTime(frames, &hours, &minutes, &seconds), 1);
    // The cells from 0 on: hour digits in 1 and 2, a colon in 3, minutes in 4 and 5, a colon in 6,
    // and small second digits in 7 and 8. A single-digit hour leaves cell 1 blank, but the minutes
    // keep their leading 0.
    const int hidden[9] = {-1, -1, 1, -1, 0, 2, -1, 13, 17};
    const int shown[9] = {-1, -1, 1, 32, 0, 2, 32, 13, 17};
    for (int showColons : {0, 1}) {
        ResetText();
        u16 map[64] = {};
        PutTime(map, 0, frames, showColons);
        for (int cell = 0; cell < 9; cell++) {
            const int chr = ChrOf(&map[cell]);
            EXPECT_EQ(chr < 0 ? -1 : IdOfChr(chr), (showColons ? shown : hidden)[cell]) << showColons << " " << cell;
        }
    }
    ResetText();
    u16 map[64] = {};
    // Half a second earlier the phase is 0, and the colons show although they were not requested.
    PutTime(map, 0, frames - 30, 0);
    EXPECT_EQ(IdOfChr(ChrOf(&map[3])), 32) << "blink phase 0 shows them";
}

TEST_F(TextTest, SpecialCharacterListHoldsSixtyThreePairsAndItsEndMark) {
    // The list is 64 entries of 4 bytes, 256 in all, so this word is the first one that a write
    // beyond it would hit.
    const u32 after = *HlvPtr<u32>(0x02028E78 + 256);   // the word past the list
    u16 map[64] = {};
    // The remainder and quotient by 13 give 63 different pairs, with colours 0-12 and ids 0-4. A
    // repeated pair would reuse its chr and leave the list short.
    for (int i = 0; i < 63; i++) PutSpecialChar(map, i % 13, i / 13);
    EXPECT_EQ(gDefaultFont.nextChr, 63);
    EXPECT_EQ(sSpecialCharStList[63].colour, -1) << "the last entry keeps the end mark";

    testing::internal::CaptureStdout();
    // A value that is not 0 shows that the full list blanks the cells and does not simply leave
    // them alone.
    map[0] = 0xBEEF;
    map[32] = 0xBEEF;
    // Id 9 is not among the pairs made above, so both calls need a new entry. Two failures are
    // needed to see that the message comes once.
    PutSpecialChar(map, 0, 9);
    PutSpecialChar(map, 1, 9);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(map[0], 0) << "the 64th pair is blank";
    EXPECT_EQ(map[32], 0);
    EXPECT_EQ(gDefaultFont.nextChr, 63);
    EXPECT_EQ(sSpecialCharStList[63].colour, -1);
    EXPECT_EQ(*HlvPtr<u32>(0x02028E78 + 256), after) << "nothing past the list is written";
    EXPECT_NE(log.find("[text] special-character list full"), std::string::npos);
    EXPECT_EQ(log.find("[text]"), log.rfind("[text]")) << "logged once";

    // The last pair, colour 10 with id 4, was the 63rd drawn and so has chr 62.
    PutSpecialChar(map, 62 % 13, 62 / 13);
    EXPECT_EQ(ChrOf(map), 62) << "pairs already drawn are still found";
}

// ---- Number string ----

TEST_F(TextTest, NumberStringIsRightAlignedInEightCharacters) {
    const struct { int n; const char* text; bool dashes; } cases[] = {
        {0, "       0", false},   {305, "     305", false}, {12345678, "12345678", false},
        {-1, "      ::", true},   {255, "      ::", true},   {254, "     254", true},
    };
    for (auto c : cases) {
        // The x's show that the routine writes the leading spaces and the ending zero itself.
        memset(gNumberStr, 'x', sizeof gNumberStr);
        if (c.dashes)
            StoreNumberStringOrDashesToSmallBuffer(c.n);
        else
            StoreNumberStringToSmallBuffer(c.n);
        // Nine characters are compared so that the zero after the eight digits is checked too.
        EXPECT_EQ(std::string(gNumberStr, 9), std::string(c.text, 9)) << c.n;
    }
}

// ---- Fonts ----

TEST_F(TextTest, FontSetUpLoadsItsPaletteAndGlyphs) {
    Font font{};
    // The palette bank sits in the top four bits of a map cell, hence 3 * 4096 in the tile base.
    // Its 16 colours begin at 3 x 16 = 48 in the palette buffer.
    InitTextFont(&font, HlvPtr<void>(0x06004000), 0x200, 3);
    EXPECT_EQ(gActiveFont, &font);
    EXPECT_EQ(font.vramBase, 0x06004000u);
    EXPECT_EQ(font.tileBase, 0x200 + 3 * 4096);
    EXPECT_EQ(font.paletteBank, 3);
    EXPECT_EQ(font.mode, 1);
    EXPECT_EQ(font.glyphs, TextGlyphs_System);
    EXPECT_EQ(font.drawGlyph, DrawTextGlyph);
    EXPECT_EQ(font.getDrawDest, GetTextDrawDest);
    EXPECT_EQ(gPaletteBuffer[48], 0) << "colour 0 cleared";
    for (int k = 1; k < 16; k++) EXPECT_EQ(gPaletteBuffer[48 + k], TestCartPalTextColour(k)) << k;

    // Takes no font: it changes the glyph set and the colours of whichever font is active, here
    // the local one with bank 3.
    InitTalkTextFont();
    EXPECT_EQ(font.glyphs, TextGlyphs_Talk);
    EXPECT_EQ(gPaletteBuffer[49], TestCartPalTalkTextColour(1));
    SetTextFontGlyphs(0);
    EXPECT_EQ(font.glyphs, TextGlyphs_System);
    SetTextFontGlyphs(2);
    EXPECT_EQ(font.glyphs, TextGlyphs_Talk);

    // Null selects the default font. The local font has to stop being active before it goes out of
    // scope, as the active font is held by pointer.
    SetTextFont(nullptr);
    EXPECT_EQ(gActiveFont, &gDefaultFont);
    InitTextFont(nullptr, HlvPtr<void>(0x06002000), 256, 1);
    EXPECT_EQ(gDefaultFont.tileBase, 256 + 4096);
}

TEST_F(TextTest, AllocationFollowsTheActiveFont) {
    Font other{};
    // Setting up a font also makes it the active one, so the chrs of the line are counted in it
    // and the glyph goes to its own VRAM. The default font stays at 0.
    InitTextFont(&other, HlvPtr<void>(0x06004000), 0x200, 0);
    Text line{};
    InitText(&line, 3);
    Text_DrawString(&line, "A");
    EXPECT_EQ(other.nextChr, 3);
    EXPECT_EQ(gDefaultFont.nextChr, 0);
    EXPECT_NE(Chrs(0, 1, 0x06004000), Chrs(0, 1));
}

TEST_F(TextTest, SpriteTextDrawsHalvesThirtyTwoTilesApart) {
    Font sprite{};
    SetTextFontGlyphs(0);
    // Remembered here and put into the sprite font below, so that the pixels of A are those of set
    // 0 as in the background tests.
    const Glyph* const* glyphs = gActiveFont->glyphs;
    InitSpriteTextFont(&sprite, HlvPtr<void>(0x06012000), 0x25);
    EXPECT_EQ(sprite.paletteBank, 0x15);
    EXPECT_EQ(sprite.tileBase, (0x06012000 >> 5) & 0xFFF);
    EXPECT_EQ(sprite.drawGlyph, DrawSpriteTextGlyph);
    EXPECT_EQ(sprite.getDrawDest, GetSpriteTextDrawDest);
    sprite.glyphs = glyphs;

    Text line{}, second{};
    InitSpriteText(&line);
    InitSpriteText(&second);
    EXPECT_EQ(line.width, 32);
    // A sprite text is 32 tiles wide and two halves high, so the next one starts 64 tiles, or 2048
    // bytes, further on. Chrs here are single tiles of 32 bytes.
    EXPECT_EQ(second.firstChr, 64);
    SpriteText_DrawBackground(&second);
    EXPECT_EQ(*HlvPtr<u32>(0x06012000 + 32 * 64), 0x44444444u);
    // The background covers 27 of the 32 tiles of a half, 27 x 32 = 864 bytes. The rest of the
    // half stays 0, and the lower half begins at 1024.
    EXPECT_EQ(*HlvPtr<u32>(0x06012000 + 32 * 64 + 864 - 4), 0x44444444u);
    EXPECT_EQ(*HlvPtr<u32>(0x06012000 + 32 * 64 + 864), 0u);
    EXPECT_EQ(*HlvPtr<u32>(0x06012000 + 32 * 64 + 1024), 0x44444444u);

    Text_SetCursor(&line, 8);
    Text_DrawString(&line, "A");
    const u32 tile = 0x06012000 + 32;   // x 8: the second tile
    EXPECT_EQ(*HlvPtr<u32>(tile + 4 * 4), 0x00001330u) << "row 4 in the top tile";
    // Row 10 is row 2 of the lower tile. Read from the lowest nibble, the word is "31.31", the
    // foot of the same A as in the background pictures.
    EXPECT_EQ(*HlvPtr<u32>(tile + 1024 + 4 * 2), 0x00013013u) << "row 10 in the bottom half";
    EXPECT_EQ(line.x, 13);
    SpriteText_Clear(&line);
    EXPECT_EQ(*HlvPtr<u32>(tile + 4 * 4), 0u);
    EXPECT_EQ(line.x, 0);
    SpriteText_DrawBackgroundExt(&line, 0x12121212);
    // This fill reaches the last word of the line's 2048 bytes. The word after it belongs to the
    // second text and must keep its 4s.
    EXPECT_EQ(*HlvPtr<u32>(0x06012000 + 2048 - 4), 0x12121212u);
    EXPECT_EQ(*HlvPtr<u32>(0x06012000 + 2048), 0x44444444u);
}

TEST_F(TextTest, FontInTheHandheldView) {
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 0), 0x06001000u);
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 6), 0x0858C7ECu) << "glyphs, offset rounded down";
    // Offsets 8 and 12 give code addresses; their lowest bit is set, which marks Thumb code on
    // ARM. Offset 8 is the glyph drawer and changes with SetTextDrawNoClear below.
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 8), 0x08004219u);
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 12), 0x080041E9u);
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 16), 128u | 0u << 16);
    SetTextDrawNoClear();
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 8), 0x08004269u);
    SetTextFontGlyphs(1);
    EXPECT_EQ(PortFontHlvWord(&gDefaultFont, 4), 0x0858F6F4u);

    Font odd = gDefaultFont;
    odd.glyphs = TextGlyphs_Special;
    testing::internal::CaptureStdout();
    // A glyph set without a known address gives the low 32 bits of the host pointer instead. It is
    // asked for twice to see that the message is logged once.
    EXPECT_EQ(PortFontHlvWord(&odd, 4), (u32)(uintptr_t)TextGlyphs_Special);
    EXPECT_EQ(PortFontHlvWord(&odd, 4), (u32)(uintptr_t)TextGlyphs_Special);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("has no HLV address here"), std::string::npos);
    EXPECT_EQ(log.find("[font]"), log.rfind("[font]"));
}

// ---- Tasks ----

TEST_F(TextTest, PrintTaskDrawsCountCharactersEveryDelayFrames) {
    Text line{};
    InitText(&line, 6);
    Proc* print = StartTextPrint(&line, "AB\004A", 2, 2, nullptr);
    EXPECT_EQ(line.printing, 1);
    // Two characters are drawn on every second frame. Frame 0 draws AB, 5 + 5; frame 2 takes the
    // byte 4, a skip of 6 that counts as a character, and the last A, which makes 21.
    const int cursor[] = {10, 10, 21, 21};
    for (int frame = 0; frame < 4; frame++) {
        Proc_Run(gProcTreeRootArray[3]);
        EXPECT_EQ(line.x, cursor[frame]) << frame;
        EXPECT_EQ(line.printing, 1) << frame;
    }
    // The end of the string is noticed only at the next turn, so the text still counts as printing
    // for the two frames after its last glyph.
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(line.printing, 0);
    EXPECT_EQ(print->script, nullptr) << "ended at the string's end";

    Text expected{};
    InitText(&expected, 6);
    Text_DrawString(&expected, "AB");
    Text_Skip(&expected, 6);
    Text_DrawString(&expected, "A");
    EXPECT_EQ(Chrs(line.firstChr, 6), Chrs(expected.firstChr, 6));
}

TEST_F(TextTest, GreenTextCyclesColourFourteenWithTheClock) {
    StartGreenText(nullptr);
    StartGreenText(nullptr);
    EXPECT_EQ(CountProcs(ProcScr_GreenTextColor), 1) << "a second one ends itself";
    // The colour changes every 4 ticks and there are 16 of them. The clocks give the colours 0, 1,
    // 15 and, after 64 ticks, 0 again.
    for (u32 clock : {0u, 4u, 63u, 64u}) {
        SetGameTime(clock);
        Proc_Run(gProcTreeRootArray[3]);
        EXPECT_EQ(gPaletteBuffer[14], TestCartPalGreenTextColour((clock >> 2) & 15)) << clock;
    }
    EndGreenText();
    EXPECT_EQ(CountProcs(ProcScr_GreenTextColor), 0);
}

// ---- Debug font ----

TEST_F(TextTest, DebugFontOnABackground) {
    SetupDebugFontForBG(2, 0);
    EXPECT_EQ(GetBackgroundTileDataOffset(2), 0u);
    EXPECT_EQ(gDebugTextSt.vramOffset, 0x5800u);
    EXPECT_EQ(gDebugTextSt.bg, 2);
    // 0x5800 / 32 is 0x2C0, the tile base that the map cells are compared with below.
    EXPECT_EQ(gDebugTextSt.tileIndex, 0x5800 / 32);
    EXPECT_EQ(gPaletteBuffer[2], 0x7FFF);
    // The glyph tiles are looked for in VRAM only after this flush; the sprite set-up in the next
    // test is read without one.
    FlushTiles();
    EXPECT_EQ(memcmp(HlvPtr<void>(0x06005800), debug_font_4bpp, sizeof debug_font_4bpp), 0);
    // Tile 33 ('A'): ink in colour 2.
    EXPECT_EQ(*HlvPtr<u32>(0x06005800 + 33 * 32 + 0), 0x00000220u);

    u16* map = BG_GetMapBuffer(2);
    PrintDebugStringToBG(map + 33, "Ab?");
    // The tile is the character code less 32: A is 33, b is folded to B at 34, and ? is 31.
    EXPECT_EQ(map[33], 0x2C0 + 33);
    EXPECT_EQ(map[34], 0x2C0 + 34) << "lower case shows as upper case";
    EXPECT_EQ(map[35], 0x2C0 + 31);
    EXPECT_EQ(map[36], 0);
}

TEST_F(TextTest, DebugFontForSprites) {
    // With -1 as the offset the tiles are expected at 0x3000 in object VRAM. Object palettes
    // follow the 16 background ones in the buffer, so bank 4 is bank 20 there.
    SetupDebugFontForOBJ(-1, 4);
    EXPECT_EQ(memcmp(HlvPtr<void>(0x06013000), debug_font_4bpp, sizeof debug_font_4bpp), 0);
    EXPECT_EQ(gPaletteBuffer[20 * 16 + 1], 0x7C00);
    EXPECT_EQ(gPaletteBuffer[20 * 16 + 2], 0x7FFF);
    EXPECT_EQ(gDebugOam2Chr, 0x3000u >> 5);
    EXPECT_EQ(gDebugOam2Pal, 4u << 12);
}

// ---- The RAM-routine slot ----

TEST_F(TextTest, GlyphDrawerIsCalledThroughItsSlot) {
    // A lambda that captures nothing can be stored as a plain function pointer, so the counter has
    // to be static and is set to 0 by hand.
    static int calls;
    calls = 0;
    DrawGlyphRAMFunc = [](const u16* table, void* dest, const u32* rows, int subpixel) {
        calls++;
        DrawGlyph(table, dest, rows, subpixel);
    };
    InitText(&text, 2);
    Text_DrawString(&text, "AB");
    EXPECT_EQ(calls, 2);
    // The slot is global. Putting the normal drawer back keeps later drawing from going through
    // the counting one.
    StoreRoutinesToIRAM();
}

}  // namespace

// The text and font engine: glyphs drawn in software into 4bpp character tiles, the text
// lines that own strips of them, special characters, numbers and the debug font.
#include "game/engine/text.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/ramfunc.h"

// ---- Colour tables ----

namespace {

// Each 2-bit pixel value v of the byte becomes the nibble map[v].
constexpr TextColorLut MakeLut(u8 v0, u8 v1, u8 v2, u8 v3, bool keepZero = false) {
    // Pixel k of the byte sits in bits 2k and 2k+1 and lands in nibble k, so the order of pixels
    // is kept. With the map 0, 4, 5, 6 the byte 0x1B (pixels 3, 2, 1, 0) becomes 0x0456.
    const u8 map[4] = {v0, v1, v2, v3};
    TextColorLut lut{};
    for (int byte = 0; byte < 256; byte++) {
        u16 entry = 0;
        for (int k = 0; k < 4; k++) entry |= (u16)(map[(byte >> (2 * k)) & 3] << (4 * k));
        // Only a byte of four zero pixels is kept at 0. A mixed byte still turns its zero pixels
        // into v0: with 4, 13, 14, 15 the byte 0x01 gives 0x444D, while 0x00 gives 0.
        lut.entries[byte] = keepZero && byte == 0 ? 0 : entry;
    }
    return lut;
}

}  // namespace

const TextColorLut TextColorLut_0123 = MakeLut(0, 1, 2, 3);
const TextColorLut TextColorLut_0456 = MakeLut(0, 4, 5, 6);
const TextColorLut TextColorLut_0789 = MakeLut(0, 7, 8, 9);
const TextColorLut TextColorLut_0ABC = MakeLut(0, 10, 11, 12);
const TextColorLut TextColorLut_0DEF = MakeLut(0, 13, 14, 15);
const TextColorLut TextColorLut_0030 = MakeLut(0, 0, 3, 0);
const TextColorLut TextColorLut_4DEF = MakeLut(4, 13, 14, 15);
const TextColorLut TextColorLut_456F = MakeLut(4, 5, 6, 15);
const TextColorLut TextColorLut_47CF = MakeLut(4, 7, 12, 15);
// Gives 15 where a glyph pixel is 0 and 0 where it is set, so ANDing with it cuts a hole of the
// glyph's shape into what is already drawn.
const TextColorLut TextColorLut_InverseMask = MakeLut(15, 0, 0, 0);
const TextColorLut TextColorLut_4567 = MakeLut(4, 5, 6, 7);
const TextColorLut TextColorLut_4DEF_KeepZero = MakeLut(4, 13, 14, 15, true);
const TextColorLut TextColorLut_4567_KeepZero = MakeLut(4, 5, 6, 7, true);

// Indexed by Text::colour without a range check, so the order must match the TEXT_COLOR_ values
// and a colour must stay below TEXT_COLOR_COUNT.
const u16* const s2bppTo4bppLutTable[TEXT_COLOR_COUNT] = {
    TextColorLut_0123.entries, TextColorLut_0456.entries, TextColorLut_0789.entries,
    TextColorLut_0ABC.entries, TextColorLut_0DEF.entries, TextColorLut_0030.entries,
    TextColorLut_4DEF.entries, TextColorLut_456F.entries, TextColorLut_47CF.entries,
    TextColorLut_InverseMask.entries, TextColorLut_4567.entries, TextColorLut_4DEF_KeepZero.entries,
    TextColorLut_4567_KeepZero.entries,
};

// ---- Glyph drawing ----

namespace {

constexpr u32 kBgChrBytes = 64;       // a BG chr: two 8x8 4bpp tiles, one above the other
constexpr u32 kObjTileBytes = 32;
constexpr u32 kObjLowerHalf = 1024;   // a sprite line's bottom half lies 32 tiles further on
constexpr int kGlyphRows = 16;
constexpr u8 kGlyphFallback = '?';

// Turns two neighbouring bytes of 2bpp pixels into the 32-bit row of one 4bpp tile, 8 pixels wide.
// `byte` is 0, 2 or 4 for the first, second or third column.
inline u32 LutWord(const u16* lut, u64 pixels, int byte) {
    return lut[(pixels >> (8 * byte)) & 0xFF] | (u32)lut[(pixels >> (8 * byte + 8)) & 0xFF] << 16;
}

// One glyph row, shifted right by `subpixel` pixels, into the same row of three chr columns.
template <bool kMasked>
inline void PutGlyphRow(const u16* lut, u32 row, int subpixel, u32* col0, u32* col1, u32* col2) {
    // A row is 32 bits and a shift of 7 pixels adds 14, so 46 bits are needed: too many for a u32,
    // but within the 48 bits that three columns cover.
    const u64 pixels = (u64)row << (2 * subpixel);
    u32* cols[3] = {col0, col1, col2};
    // All three columns are read and written back even when the glyph does not reach the last one,
    // so the memory behind them must belong to the drawing.
    for (int c = 0; c < 3; c++) {
        // The mask has to come before the OR. Without it the new colour's bits would mix with
        // those of the old pixel, for instance 9 over 4 giving 13.
        if (kMasked) *cols[c] &= LutWord(TextColorLut_InverseMask.entries, pixels, 2 * c);
        *cols[c] |= LutWord(lut, pixels, 2 * c);
    }
}

inline const u16* TextLut(const Text* text) { return s2bppTo4bppLutTable[text->colour]; }

// Offsets count from the active font, not from a font stored in the Text. The font a Text was set
// up with must therefore be active again whenever it is drawn, cleared or put.
inline u8* FontAddress(u32 offset) { return HlvPtr<u8>(gActiveFont->vramBase + offset); }

void FillWords(void* dest, u32 value, u32 bytes) {
    u32* p = static_cast<u32*>(dest);
    for (u32 i = 0; i < bytes / 4; i++) p[i] = value;
}

// The glyph of a byte: '?' for a byte without one (null only in a font with no '?').
const Glyph* GlyphOf(u8 c) {
    const Glyph* const* glyphs = gActiveFont->glyphs;
    if (!glyphs) return nullptr;
    return glyphs[c] ? glyphs[c] : glyphs[kGlyphFallback];
}

// Byte 1 separates lines within a message and byte 0 ends it. Drawing and measuring stop at
// either.
inline bool EndsLine(char c) { return c == 0 || c == 1; }

}  // namespace

void DrawGlyph(const u16* colorTable, void* dest, const u32* rows, int subpixel) {
    // The columns are 16 words apart because a BG chr is 64 bytes: rows 0-7 fill its upper tile
    // and rows 8-15 the tile right after it.
    u32* col0 = static_cast<u32*>(dest);
    for (int r = 0; r < kGlyphRows; r++)
        PutGlyphRow<false>(colorTable, rows[r], subpixel, col0 + r, col0 + 16 + r, col0 + 32 + r);
}

u8* GetTextDrawDest(Text* text) {
    // With side 1, width 10, x 19 and firstChr 20 this is chr 10 + 2 + 20 = 32, byte 2048. The
    // remaining 3 pixels (x & 7) are left to the glyph drawer as its shift.
    return FontAddress(kBgChrBytes * (text->side * text->width + text->x / 8 + text->firstChr));
}

u8* GetSpriteTextDrawDest(Text* text) {
    // Counts in single 32-byte tiles, since a sprite line keeps its lower half 1024 bytes further
    // on instead of directly below each upper tile.
    return FontAddress(kObjTileBytes * (text->side * text->width + text->x / 8 + text->firstChr));
}

void DrawTextGlyph(Text* text, const Glyph* glyph) {
    u8* dest = gActiveFont->getDrawDest(text);
    DrawGlyphRam(TextLut(text), dest, glyph->rows, text->x & 7);
    // The cursor moves only after the destination and shift were taken from it. It is a u8, so it
    // wraps to the left edge past 255.
    text->x += glyph->width;
}

// Clears the glyph's own pixels before drawing them, so text can go over other text or a picture.
// The plain drawer only ORs and needs a blank or matching background.
void DrawTextGlyphNoClear(Text* text, const Glyph* glyph) {
    u32* col0 = reinterpret_cast<u32*>(gActiveFont->getDrawDest(text));
    const u16* lut = TextLut(text);
    for (int r = 0; r < kGlyphRows; r++)
        PutGlyphRow<true>(lut, glyph->rows[r], text->x & 7, col0 + r, col0 + 16 + r, col0 + 32 + r);
    text->x += glyph->width;
}

void DrawSpriteTextGlyph(Text* text, const Glyph* glyph) {
    u8* dest = gActiveFont->getDrawDest(text);
    const u16* lut = TextLut(text);
    for (int r = 0; r < kGlyphRows; r++) {
        // Rows 0-7 go to bytes 0-28 of the upper tile, and rows 8-15 start at byte 1024 in the
        // lower one. The next column is 8 words on, one tile.
        u32* row = reinterpret_cast<u32*>(dest + (r < 8 ? 4 * r : kObjLowerHalf + 4 * (r - 8)));
        PutGlyphRow<false>(lut, glyph->rows[r], text->x & 7, row, row + kObjTileBytes / 4, row + 2 * kObjTileBytes / 4);
    }
    text->x += glyph->width;
}

void SpriteText_DrawBackgroundExt(Text* text, u32 fillWord) {
    text->x = 0;
    FillWords(GetSpriteTextDrawDest(text), fillWord, 2048);
}

static void SpriteTextFill(Text* text, u32 fillWord) {
    if (!text->width) return;
    text->x = 0;
    u8* dest = GetSpriteTextDrawDest(text);
    // Covers 27 tiles (216 pixels) of each half whatever the Text's width is; the last five tiles
    // of a 32-tile half keep their contents.
    FillWords(dest, fillWord, 27 * kObjTileBytes);
    FillWords(dest + kObjLowerHalf, fillWord, 27 * kObjTileBytes);
}

// Fills with colour 4. The values 4-7 and 12-15 all contain bit 2, so ORing a glyph from a table
// such as 4DEF or 4567 over this background yields exactly the table's colours.
void SpriteText_DrawBackground(Text* text) { SpriteTextFill(text, 0x44444444); }
void SpriteText_Clear(Text* text) { SpriteTextFill(text, 0); }

// ---- Text mode and fonts ----

void SetLang(int language) { gLanguageMode = (u8)language; }
int GetLang() { return gLanguageMode; }

static void ClearSpecialCharList() { sSpecialCharStList[0].colour = -1; }

void ResetText() {
    InitTextFont(&gDefaultFont, HlvPtr<void>(0x06001000), 128, 0);
    // The font's chr counter restarts at 0, so remembered special characters would point at chrs
    // that new Texts are about to claim.
    ClearSpecialCharList();
}

void InitTextFont(Font* font, void* vramAddress, int tileIndex, int paletteBank) {
    if (!font) font = &gDefaultFont;
    font->vramBase = (u32)(uintptr_t)vramAddress;
    font->getDrawDest = GetTextDrawDest;
    font->paletteBank = (u16)paletteBank;
    // The palette bank sits in bits 12-15 of a map entry: tile 128 with bank 2 gives 0x2080.
    font->tileBase = (u16)(tileIndex + paletteBank * 4096);
    font->nextChr = 0;
    font->mode = gLanguageMode;
    // Must precede InitSystemTextFont, which loads the palette and sets the glyphs through the
    // active font.
    gActiveFont = font;
    InitSystemTextFont();
}

static void LoadFontPalette(u32 paletteAddress, const Glyph* const* glyphs) {
    const int bank = gActiveFont->paletteBank;
    CopyToPaletteBuffer(HlvPtr<const void>(paletteAddress), bank * 32, 32);
    // Runs after the copy, which also writes this entry, so that colour 0 of the bank is 0
    // whatever the source palette holds.
    gPaletteBuffer[bank * 16] = 0;
    // Also undoes SetTextDrawNoClear, so choose that mode after loading a font palette.
    gActiveFont->drawGlyph = DrawTextGlyph;
    gActiveFont->glyphs = glyphs;
}

void InitSystemTextFont() { LoadFontPalette(kPalTextAddress, TextGlyphs_System); }
void InitTalkTextFont() { LoadFontPalette(kPalTalkTextAddress, TextGlyphs_Talk); }

void SetTextFont(Font* font) { gActiveFont = font ? font : &gDefaultFont; }
// Swaps the glyph table only; palette and glyph drawer stay as they are. Any set other than 0
// selects the talk glyphs.
void SetTextFontGlyphs(int set) { gActiveFont->glyphs = set == 0 ? TextGlyphs_System : TextGlyphs_Talk; }
void SetTextDrawNoClear() { gActiveFont->drawGlyph = DrawTextGlyphNoClear; }

void ResetTextFont() {
    gActiveFont->nextChr = 0;
    ClearSpecialCharList();
}

void InitSpriteTextFont(Font* font, void* vramAddress, int paletteBank) {
    const u32 vram = (u32)(uintptr_t)vramAddress;
    font->vramBase = vram;
    font->getDrawDest = GetSpriteTextDrawDest;
    // Sprite palettes follow the 16 BG banks in the palette buffer, so sprite bank 3 is stored as
    // 19.
    font->paletteBank = (u16)((paletteBank & 15) | 16);
    font->tileBase = (u16)((vram >> 5) & 0xFFF);
    font->nextChr = 0;
    font->mode = gLanguageMode;
    gActiveFont = font;
    // The glyph table and the palette are not set here. While glyphs is null, GlyphOf finds
    // nothing and text drawn with this font stays invisible.
    font->drawGlyph = DrawSpriteTextGlyph;
}

// ---- Texts ----

static void StartText(Text* text, int width, int doubleBuffered) {
    // Takes the next free chr, but the caller must advance nextChr by what the Text occupies, or
    // the next Text would share its tiles. x and colour are also left to the caller.
    text->firstChr = gActiveFont->nextChr;
    text->width = (u8)width;
    text->doubleBuffered = (u8)doubleBuffered;
    text->side = 0;
    text->printing = 0;
}

void InitText(Text* text, int width) {
    StartText(text, width, 0);
    gActiveFont->nextChr += width;
    ClearText(text);
}

void InitTextDb(Text* text, int width) {
    StartText(text, width, 1);
    // Claims two strips, one per side. Unlike InitText it neither clears them nor sets x and
    // colour, so call ClearText before the first drawing.
    gActiveFont->nextChr += 2 * width;
}

void InitTextInitInfo(const TextInitInfo* list) {
    for (; list->text; list++) InitText(list->text, (int)list->width);
}

void InitSpriteText(Text* text) {
    StartText(text, 32, 0);
    text->x = 0;
    text->colour = 0;
    // In a sprite font a chr is one 32-byte tile, so a line takes 32 for the upper half and 32 for
    // the lower. The pixels are not cleared here.
    gActiveFont->nextChr += 64;
}

void ClearTextPart(Text* text, int firstColumn, int count) {
    // Clears only the side being drawn. The column range is not clipped to the Text's width, so a
    // larger count would wipe the chrs of its neighbour.
    FillWords(FontAddress(kBgChrBytes * (text->side * text->width + text->firstChr + firstColumn)), 0,
              kBgChrBytes * count);
}

void ClearText(Text* text) {
    text->x = 0;
    text->colour = 0;
    ClearTextPart(text, 0, text->width);
}

void Text_SetCursor(Text* text, int x) { text->x = (u8)x; }
int Text_GetCursor(Text* text) { return text->x; }
void Text_Skip(Text* text, int n) { text->x += n; }
void Text_SetColor(Text* text, int colour) { text->colour = (u8)colour; }
int Text_GetColor(Text* text) { return text->colour; }

void Text_SetParams(Text* text, int x, int colour) {
    text->x = (u8)x;
    text->colour = (u8)colour;
}

void PutText(Text* text, u16* tileMap) {
    // Each chr is two tiles, the upper one even and the lower one next to it. With tileBase
    // 0x2080, firstChr 3 and width 2 the map gets 0x2086, 0x2088 and, one row (32 entries) below,
    // 0x2087, 0x2089.
    const u16 first = (u16)(gActiveFont->tileBase + 2 * (text->side * text->width + text->firstChr));
    for (int i = 0; i < text->width; i++) {
        tileMap[i] = (u16)(first + 2 * i);
        tileMap[i + 32] = (u16)(first + 2 * i + 1);
    }
    // The map now shows the side just drawn, so later drawing goes to the other one. That side
    // still holds its older text until ClearText.
    if (text->doubleBuffered) text->side ^= 1;
}

void PutBlankText(Text* text, u16* tileMap) {
    for (int i = 0; i < text->width; i++) tileMap[i] = tileMap[i + 32] = 0;
}

const char* Text_DrawCharacter(Text* text, const char* p) {
    // A byte without any glyph draws nothing but is still consumed, so a string loop always moves
    // on.
    if (const Glyph* glyph = GlyphOf((u8)*p)) gActiveFont->drawGlyph(text, glyph);
    return p + 1;
}

void Text_DrawString(Text* text, const char* string) {
    while (!EndsLine(*string)) string = Text_DrawCharacter(text, string);
}

const char* GetCharTextLen(const char* p, u32* width) {
    const Glyph* glyph = GlyphOf((u8)*p);
    *width = glyph ? glyph->width : 0;
    return p + 1;
}

int GetStringTextLen(const char* string) {
    int length = 0;
    while (!EndsLine(*string)) {
        u32 width;
        string = GetCharTextLen(string, &width);
        length += (int)width;
    }
    return length;
}

// Negative when the string is wider than the space: 80 against 90 pixels gives -5, which a u8
// cursor would turn into 251.
int GetStringTextCenteredPos(int width, const char* string) { return (width - GetStringTextLen(string)) / 2; }

const char* GetStringLineEnd(const char* string) {
    while (!EndsLine(*string)) string++;
    return string;
}

void GetStringTextBox(const char*, int* widest, int* height) {
    const char* line = StringInsertSpecialPrefixByCtrl();
    *widest = 0;
    *height = 0;
    while (*line) {
        const int width = GetStringTextLen(line);
        if (width > *widest) *widest = width;
        *height += 16;
        line = GetStringLineEnd(line);
        // A line break directly before the end or before another break ends the count, so "AB", 1,
        // "CD", 1, 0 measures two lines, 32 pixels high.
        if (*line == 0 || EndsLine(line[1])) break;
        line++;
    }
}

void PutDrawText(Text* text, u16* tileMap, int colour, int x, int width, const char* string) {
    Text temporary;
    if (!text) {
        text = &temporary;
        // The temporary Text vanishes on return, but its chrs stay claimed because the map refers
        // to them. They become free only when the font's counter is reset. `width` matters only in
        // this case; a given Text is not cleared first.
        InitText(text, width);
    }
    Text_SetParams(text, x, colour);
    Text_DrawString(text, string);
    PutText(text, tileMap);
}

void Text_InsertDrawString(Text* text, int x, int colour, const char* string) {
    Text_SetParams(text, x, colour);
    Text_DrawString(text, string);
}

void Text_InsertDrawNumberOrBlank(Text* text, int x, int colour, int n) {
    Text_SetParams(text, x, colour);
    Text_DrawNumberOrBlank(text, n);
}

// ---- Numbers in Texts ----

static void DrawDigit(Text* text, int digit) {
    // No terminator is needed, since Text_DrawCharacter reads a single byte.
    const char c = (char)('0' + digit);
    Text_DrawCharacter(text, &c);
}

// A negative number shows its digits without a sign.
static u32 Magnitude(int n) { return n < 0 ? 0u - (u32)n : (u32)n; }

void Text_DrawNumber(Text* text, int n) {
    u32 value = Magnitude(n);
    // The loop below would draw nothing for 0. Here the cursor ends to the right of the digit,
    // while after other numbers it ends to the left.
    if (value == 0) {
        DrawDigit(text, 0);
        return;
    }
    for (; value; value /= 10) {
        DrawDigit(text, (int)(value % 10));
        // Digits are drawn from the last to the first, so the cursor must start at the place of
        // the last one. Drawing advances by the glyph's width; a 7-pixel digit then nets 8 pixels
        // to the left.
        text->x -= 15;
    }
}

void Text_DrawNumberOrBlank(Text* text, int n) {
    if (n == -1 || n == 255) {
        text->x -= 8;
        Text_DrawString(text, GetStringFromIndex(1333));
        return;
    }
    Text_DrawNumber(text, n);
}

void Text_DrawNumberOrSpace(Text* text, int n) {
    const int x0 = text->x;
    if (n == 0) {
        DrawDigit(text, 0);
        text->x += 8;
        return;
    }
    int digits = 0;
    for (u32 value = Magnitude(n); value; value /= 10) digits++;
    // Left-aligns by starting at the last digit's place. For 250 at x 40 the digits go to 56, 48
    // and 40, and the cursor is then set to 64, behind the number.
    text->x = (u8)(x0 + 8 * (digits - 1));
    Text_DrawNumber(text, n);
    text->x = (u8)(x0 + 8 * digits);
}

// ---- Green text ----

static void GreenText_OnLoop(Proc*) {
    const u16* colours = HlvPtr<const u16>(kPalGreenTextColorsAddress);
    // The colour changes every 4 clock ticks and repeats after 64. Entry 14 is what the green
    // table (0DEF) gives for pixel value 2, so only that shade of text in palette bank 0 pulses.
    gPaletteBuffer[14] = colours[(GetGameClock() >> 2) & 15];
    EnablePaletteSync();
}

const ProcCmd ProcScr_GreenTextColor[] = {
    PROC_CMD(PROC_OP_END_IF_DUPLICATE, 0, nullptr),
    PROC_REPEAT(GreenText_OnLoop),
    PROC_END,
};

void StartGreenText(Proc* parent) { Proc_Start(ProcScr_GreenTextColor, parent ? parent : PROC_TREE(3)); }
void EndGreenText() { Proc_EndEach(ProcScr_GreenTextColor); }

// ---- Text printing ----

constexpr char kPrintSkipCode = 4;   // moves the cursor instead of drawing
constexpr int kPrintSkipPixels = 6;

const ProcCmd ProcScr_TextPrint[] = {
    PROC_REPEAT(TextPrint_OnLoop),
    PROC_END,
};

Proc* StartTextPrint(Text* text, const char* string, int delay, int count, Proc* parent) {
    Proc* proc = Proc_Start(ProcScr_TextPrint, parent ? parent : PROC_TREE(3));
    TextPrintProc* print = reinterpret_cast<TextPrintProc*>(proc);
    // Only the pointers are kept, so the Text and the string must outlive the task.
    print->text = text;
    print->string = string;
    print->delay = (u8)delay;
    print->timer = 0;
    // Must be 1 to 127 once stored as s8. With 0 or less the printing loop never runs, so the end
    // of the string is never reached and the task stays alive.
    print->count = (s8)count;
    text->printing = 1;
    return proc;
}

void TextPrint_OnLoop(Proc* proc) {
    TextPrintProc* print = reinterpret_cast<TextPrintProc*>(proc);
    // Computed as an int so that the starting 0 becomes -1 and prints at once; the stored u8 would
    // read 255. A delay of 4 then prints on every fourth call, and 0 and 1 both print on every
    // call.
    const int timer = print->timer - 1;
    print->timer = (u8)timer;
    if (timer > 0) return;
    print->timer = print->delay;
    for (int i = 0; i < print->count; i++) {
        const char c = *print->string;
        // The end is noticed only when its byte is read, so a string of exactly `count` characters
        // finishes one step after its last character appeared.
        if (EndsLine(c)) {
            print->text->printing = 0;
            Proc_End(proc);
            return;
        }
        if (c == kPrintSkipCode) {
            // The skip code uses up one of the step's characters, like a drawn glyph.
            print->text->x += kPrintSkipPixels;
            print->string++;
        } else {
            print->string = Text_DrawCharacter(print->text, print->string);
        }
    }
}

// ---- Special characters ----

// The list keeps its last entry for the end mark: 63 pairs at most.
constexpr int kSpecialCharPairMax = kSpecialCharListSize - 1;

// Draws the picture of a special character into a chr: the first 8 pixels of each row.
static void DrawSpecialCharPicture(int chr, int colour, int id) {
    u32* dest = reinterpret_cast<u32*>(FontAddress(kBgChrBytes * chr));
    const Glyph* picture = TextGlyphs_Special[id & 0xFF];
    const u16* lut = s2bppTo4bppLutTable[colour];
    // Assigns instead of ORing, so the chr needs no clearing beforehand; a missing picture leaves
    // it blank.
    for (int r = 0; r < kGlyphRows; r++) dest[r] = picture ? LutWord(lut, picture->rows[r], 0) : 0;
}

// Looks up the chr holding this colour and id, and draws the picture only on first use. Later
// calls cost a search but no chr.
int GetSpecialCharChr(int colour, int id) {
    int i = 0;
    for (; sSpecialCharStList[i].colour >= 0; i++) {
        if (sSpecialCharStList[i].colour == colour && sSpecialCharStList[i].id == id) return sSpecialCharStList[i].chr;
        if (i + 1 == kSpecialCharPairMax) {
            // A 64th pair would put the end mark past the list; such a character stays blank.
            PORT_LOG_LIMITED(1, "[text] special-character list full (%d pairs): colour %d id %d left blank\n",
                             kSpecialCharPairMax, colour, id);
            return -1;
        }
    }
    SpecialCharSt* entry = &sSpecialCharStList[i];
    entry->colour = (s8)colour;
    entry->id = (u8)id;
    entry->chr = gActiveFont->nextChr++;
    // The new pair has overwritten the old end mark, so the mark must be set again behind it or
    // the search would run on into stale entries.
    sSpecialCharStList[i + 1].colour = -1;
    DrawSpecialCharPicture(entry->chr, colour, id);
    return entry->chr;
}

void PutSpecialChar(u16* tileMap, int colour, int id) {
    const int chr = id == TEXT_SPECIAL_NOTHING ? -1 : GetSpecialCharChr(colour, id);
    if (chr < 0) {
        tileMap[0] = tileMap[32] = 0;
        return;
    }
    tileMap[0] = (u16)(gActiveFont->tileBase + 2 * chr);
    tileMap[32] = (u16)(gActiveFont->tileBase + 2 * chr + 1);
}

void PutTwoSpecialChar(u16* tileMap, int colour, int id1, int id2) {
    PutSpecialChar(tileMap, colour, id1);
    PutSpecialChar(tileMap + 1, colour, id2);
}

// Digits of n with ids firstId + digit, the last digit at the entry, going left.
static void PutDigits(u16* tileMap, int colour, int n, int firstId) {
    // Works leftwards from the given entry: 307 at entry 10 puts 7 at 10, 0 at 9 and 3 at 8.
    // Entries further left are not blanked, so a shorter number leaves old digits standing.
    u32 value = Magnitude(n);
    do {
        PutSpecialChar(tileMap--, colour, firstId + (int)(value % 10));
        value /= 10;
    } while (value);
}

void PutNumber(u16* tileMap, int colour, int n) { PutDigits(tileMap, colour, n, TEXT_SPECIAL_DIGIT_0); }
void PutNumberSmall(u16* tileMap, int colour, int n) { PutDigits(tileMap, colour, n, TEXT_SPECIAL_SMALL_DIGIT_0); }

void PutNumberOrBlank(u16* tileMap, int colour, int n) {
    if (n < 0 || n == 255) {
        PutTwoSpecialChar(tileMap - 1, colour, TEXT_SPECIAL_DASH, TEXT_SPECIAL_DASH);
        return;
    }
    PutNumber(tileMap, colour, n);
}

void PutNumberTwoChr(u16* tileMap, int colour, int n) {
    // Exactly 100 has two narrow pictures so that it fits the space of a two-digit number.
    if (n == 100) {
        PutTwoSpecialChar(tileMap - 1, colour, TEXT_SPECIAL_100_LEFT, TEXT_SPECIAL_100_RIGHT);
        return;
    }
    PutNumberOrBlank(tileMap, colour, n);
}

void PutNumberBonus(int n, u16* tileMap) {
    if (n == 0) return;
    PutSpecialChar(tileMap, TEXT_COLOR_SYSTEM_GREEN, TEXT_SPECIAL_PLUS);
    // Keeps the number right behind the plus: 7 ends at entry 1, 12 at entry 2. It fits 1 to 99,
    // as a third digit would land on the plus.
    PutNumberSmall(tileMap + (n < 10 ? 1 : 2), TEXT_COLOR_SYSTEM_GREEN, n);
}

void PutNumber2Digit(u16* tileMap, int colour, int n) {
    // The remainder serves directly as the id because the digit ids start at 0, so n must not be
    // negative. The leading zero stays: 5 shows as 05, and 123 as 23.
    PutSpecialChar(tileMap, colour, n % 10);
    PutSpecialChar(tileMap - 1, colour, n / 10 % 10);
}

void PutTime(u16* tileMap, int colour, u32 frames, int showColons) {
    u16 hours, minutes, seconds;
    const int blink = FormatTime(frames, &hours, &minutes, &seconds);
    const int colon = blink == 0 || showColons ? TEXT_SPECIAL_COLON : TEXT_SPECIAL_NOTHING;
    // The hours end at entry 2, with room for three digits. Colons stand at 3 and 6, minutes at
    // 4-5, and the seconds in small digits at 7-8.
    PutNumber(tileMap + 2, colour, hours);
    PutSpecialChar(tileMap + 3, colour, colon);
    PutNumber2Digit(tileMap + 5, colour, minutes);
    PutSpecialChar(tileMap + 6, colour, colon);
    PutSpecialChar(tileMap + 7, colour, TEXT_SPECIAL_SMALL_DIGIT_0 + seconds / 10);
    PutSpecialChar(tileMap + 8, colour, TEXT_SPECIAL_SMALL_DIGIT_0 + seconds % 10);
}

// ---- Number string ----

constexpr int kNumberStrLength = 8;

static void BlankNumberString() {
    memset(gNumberStr, ' ', kNumberStrLength);
    gNumberStr[kNumberStrLength] = 0;
}

void StoreNumberStringToSmallBuffer(int n) {
    BlankNumberString();
    u32 value = Magnitude(n);
    // Fills from the right, so 250 becomes five spaces and "250". Digits beyond the eighth are
    // dropped.
    int i = kNumberStrLength - 1;
    do {
        gNumberStr[i--] = (char)('0' + value % 10);
        value /= 10;
    } while (value && i >= 0);
}

void StoreNumberStringOrDashesToSmallBuffer(int n) {
    if (n == -1 || n == 255) {
        BlankNumberString();
        gNumberStr[6] = gNumberStr[7] = ':';
        return;
    }
    StoreNumberStringToSmallBuffer(n);
}

// ---- Debug font ----

constexpr int kDebugFontBgDefaultOffset = 0x5800;
constexpr int kDebugFontObjDefaultOffset = 0x3000;

void SetupDebugFontForBG(int bg, int vramOffset) {
    // 0 selects the default here, whereas SetupDebugFontForOBJ uses a negative offset for that and
    // accepts 0 as a real place.
    if (vramOffset == 0) vramOffset = kDebugFontBgDefaultOffset;
    SetBackgroundTileDataOffset(bg, 0);
    SetBackgroundScreenSize(bg, 0);
    RegisterDataMove(debug_font_4bpp, HlvPtr<void>(HLV_VRAM_BASE + (vramOffset & 0x1FFFF)), sizeof debug_font_4bpp);
    gPaletteBuffer[0] = 0;
    gPaletteBuffer[2] = 0x7FFF;
    EnablePaletteSync();
    BG_Fill(BG_GetMapBuffer(bg), 0);
    gDebugTextSt.vramOffset = (u32)vramOffset;
    gDebugTextSt.bg = (u16)bg;
    gDebugTextSt.tileIndex = (u16)GetTileIndex(bg, (u32)vramOffset);
}

void PrintDebugStringToBG(u16* tileMap, const char* string) {
    for (; *string; string++) {
        // Tiles start at the space character. Letters above 0x60 share the capitals' tiles: 'a'
        // (0x61) and 'A' (0x41) both give tile 0x21.
        const int c = (u8)*string;
        *tileMap++ = (u16)(gDebugTextSt.tileIndex + (c <= 0x60 ? c - 0x20 : c - 0x40));
    }
    BG_EnableSyncByMask(1 << gDebugTextSt.bg);
}

void SetupDebugFontForOBJ(int vramOffset, int paletteBank) {
    if (vramOffset < 0) vramOffset = kDebugFontObjDefaultOffset;
    memcpy(HlvPtr<void>(HLV_VRAM_BASE + 0x10000 + vramOffset), debug_font_4bpp, sizeof debug_font_4bpp);
    u16* colours = &gPaletteBuffer[(16 + paletteBank) * 16];
    colours[0] = 0;
    colours[1] = 0x7C00;
    colours[2] = 0x7FFF;
    EnablePaletteSync();
    // Kept ready for sprite attributes: offset 0x3000 is tile 0x180, and the palette bank moves to
    // bits 12-15.
    gDebugOam2Chr = (u32)vramOffset >> 5;
    gDebugOam2Pal = (u32)paletteBank << 12;
}

// ---- The handheld view of a Font ----

namespace {

struct FontHlvTwin {
    u32 host;
    u32 hlv;
};

}  // namespace

u32 PortFontHlvPointer(u32 word) {
    // Pairs the host address of each table or routine a Font may point to with its handheld
    // address. Another glyph table or drawer used in a Font needs its own row here.
    const FontHlvTwin twins[] = {
        {(u32)(uintptr_t)TextGlyphs_System, 0x0858C7EC},
        {(u32)(uintptr_t)TextGlyphs_Talk, 0x0858F6F4},
        {(u32)(uintptr_t)DrawTextGlyph, 0x08004219},
        {(u32)(uintptr_t)DrawTextGlyphNoClear, 0x08004269},
        {(u32)(uintptr_t)DrawSpriteTextGlyph, 0x08004701},
        {(u32)(uintptr_t)GetTextDrawDest, 0x080041E9},
        {(u32)(uintptr_t)GetSpriteTextDrawDest, 0x080046E1},
    };
    for (const FontHlvTwin& twin : twins)
        if (twin.host == word) return twin.hlv;
    // Null and values that already are handheld addresses, such as vramBase, pass through
    // silently. Other unknown words are returned unchanged with a log line.
    if (word && !PortMemInHlvMap(word))
        PORT_LOG_LIMITED(1, "[font] PortFontHlvWord: host address 0x%08X in a Font has no HLV address here; given "
                            "as it is (first time)\n", word);
    return word;
}

u32 PortFontHlvWord(const Font* font, u32 offset) {
    // Rounds down to a whole word, so offset 10 reads the drawGlyph word at 8. The offset must lie
    // within the 24 bytes of a Font.
    offset &= ~3u;
    u32 word;
    memcpy(&word, reinterpret_cast<const u8*>(font) + offset, sizeof word);
    // Only the first four words hold addresses. The later ones are packed small numbers, which
    // must not be translated even if they happen to equal a host address.
    return offset < 16 ? PortFontHlvPointer(word) : word;
}

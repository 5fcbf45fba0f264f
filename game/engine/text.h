// The text and font engine: proportional glyphs drawn in software into 4bpp character tiles,
// text lines (Texts) that own strips of those tiles, the special characters (small pictures
// drawn once per colour), numbers, the text-print and green-text tasks, and the debug font.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Text;

// One glyph: 16 rows of 16 pixels of 2 bits, pixel 0 (leftmost) in bits 0-1 of its row.
struct Glyph {
    const Glyph* next;   // unused in one-byte text
    u8 firstByte;        // unused in one-byte text
    u8 width;            // advance in pixels
    u8 pad[2];
    u32 rows[16];
};
static_assert(sizeof(Glyph) == 72);
static_assert(offsetof(Glyph, width) == 5 && offsetof(Glyph, rows) == 8);

typedef void (*TextDrawGlyphFunc)(Text* text, const Glyph* glyph);
typedef u8* (*TextDrawDestFunc)(Text* text);

struct Font {
    u32 vramBase;                 // VRAM address of chr 0
    const Glyph* const* glyphs;   // 256 glyph pointers, by character byte
    TextDrawGlyphFunc drawGlyph;
    TextDrawDestFunc getDrawDest;
    u16 tileBase;                 // tile-map entry of chr 0 (with the palette bank)
    u16 nextChr;                  // next free chr; only counts up
    u16 paletteBank;              // BG banks 0-15, sprite fonts 16 + bank
    u8 mode;                      // text mode (1: one byte per character)
    u8 pad;
};
static_assert(sizeof(Font) == 24);
static_assert(offsetof(Font, glyphs) == 4 && offsetof(Font, drawGlyph) == 8 && offsetof(Font, getDrawDest) == 12);
static_assert(offsetof(Font, tileBase) == 16 && offsetof(Font, nextChr) == 18);
static_assert(offsetof(Font, paletteBank) == 20 && offsetof(Font, mode) == 22);

// One line of text, drawn into its own strip of chrs (columns 8 px wide, 16 px high).
struct Text {
    u16 firstChr;
    u8 x;               // cursor in pixels from the strip's left edge
    u8 colour;          // colour table index 0-12
    u8 width;           // in chrs
    u8 doubleBuffered;  // 1: the strip has two sides
    u8 side;            // the side being drawn; side s begins at firstChr + s * width
    u8 printing;        // 1 while the text-print task draws into it
};
static_assert(sizeof(Text) == 8);
static_assert(offsetof(Text, x) == 2 && offsetof(Text, width) == 4 && offsetof(Text, printing) == 7);

struct TextInitInfo {
    Text* text;   // null ends a list
    u32 width;
};
static_assert(sizeof(TextInitInfo) == 8);

struct SpecialCharSt {
    s8 colour;    // negative ends the list
    u8 id;
    u16 chr;
};
static_assert(sizeof(SpecialCharSt) == 4);
constexpr int kSpecialCharListSize = 64;

// The loaded debug font: BG, VRAM offset and tile index.
struct DebugTextSt {
    u32 vramOffset;
    u16 bg;
    u16 tileIndex;
};
static_assert(sizeof(DebugTextSt) == 8);

// The task record of the text printer.
struct TextPrintProc {
    u8 header[41];      // the scheduler's part of the record
    u8 pad[3];
    Text* text;
    const char* string;
    u8 delay;
    u8 timer;
    s8 count;           // characters per step
};
static_assert(offsetof(TextPrintProc, text) == 44 && offsetof(TextPrintProc, string) == 48);
static_assert(offsetof(TextPrintProc, delay) == 52 && offsetof(TextPrintProc, count) == 54);
static_assert(sizeof(TextPrintProc) <= 108);

// Colour indices of system text (the first colour tables).
enum : int {
    TEXT_COLOR_SYSTEM_WHITE = 0,
    TEXT_COLOR_SYSTEM_GRAY = 1,
    TEXT_COLOR_SYSTEM_BLUE = 2,
    TEXT_COLOR_SYSTEM_GOLD = 3,
    TEXT_COLOR_SYSTEM_GREEN = 4,
    TEXT_COLOR_0030 = 5,
    TEXT_COLOR_4DEF = 6,
    TEXT_COLOR_456F = 7,
    TEXT_COLOR_47CF = 8,
    TEXT_COLOR_MASK = 9,   // the over-drawing mask, not a colour for Texts
    TEXT_COLOR_4567 = 10,
    TEXT_COLOR_4DEF_KEEPZERO = 11,
    TEXT_COLOR_4567_KEEPZERO = 12,
    TEXT_COLOR_COUNT = 13,
};

// Special-character ids.
enum : int {
    TEXT_SPECIAL_DIGIT_0 = 0,         // 0-9
    TEXT_SPECIAL_SMALL_DIGIT_0 = 10,  // 10-19
    TEXT_SPECIAL_DASH = 20,
    TEXT_SPECIAL_PLUS = 21,
    TEXT_SPECIAL_SLASH = 22,
    TEXT_SPECIAL_RANK_FIRST = 24,     // 24-31
    TEXT_SPECIAL_COLON = 32,
    TEXT_SPECIAL_100_LEFT = 40,
    TEXT_SPECIAL_100_RIGHT = 41,
    TEXT_SPECIAL_NOTHING = 255,
};

// ---- Program data: glyph tables, colour tables, palettes, the debug font ----
extern "C" const Glyph* const TextGlyphs_System[256];
extern "C" const Glyph* const TextGlyphs_Talk[256];
extern "C" const Glyph* const TextGlyphs_Special[256];
extern "C" const u8 debug_font_4bpp[2048];
// A colour table: for each byte of four 2bpp pixels, the four 4bpp pixels.
struct TextColorLut {
    u16 entries[256];
};
static_assert(sizeof(TextColorLut) == 512);
extern const TextColorLut TextColorLut_0123;
extern const TextColorLut TextColorLut_0456;
extern const TextColorLut TextColorLut_0789;
extern const TextColorLut TextColorLut_0ABC;
extern const TextColorLut TextColorLut_0DEF;
extern const TextColorLut TextColorLut_0030;
extern const TextColorLut TextColorLut_4DEF;
extern const TextColorLut TextColorLut_456F;
extern const TextColorLut TextColorLut_47CF;
extern const TextColorLut TextColorLut_InverseMask;
extern const TextColorLut TextColorLut_4567;
extern const TextColorLut TextColorLut_4DEF_KeepZero;
extern const TextColorLut TextColorLut_4567_KeepZero;
extern const u16* const s2bppTo4bppLutTable[TEXT_COLOR_COUNT];

// Cartridge addresses of the text palettes.
constexpr u32 kPalTextAddress = 0x0859EF00;
constexpr u32 kPalTalkTextAddress = 0x0859EF20;
constexpr u32 kPalGreenTextColorsAddress = 0x0859EFC0;

extern const ProcCmd ProcScr_GreenTextColor[];
extern const ProcCmd ProcScr_TextPrint[];

// ---- Text mode ----
void SetLang(int language);
int GetLang();

// ---- Fonts ----
void ResetText();
void InitTextFont(Font* font, void* vramAddress, int tileIndex, int paletteBank);
void InitSystemTextFont();
void InitTalkTextFont();
void SetTextFont(Font* font);
void SetTextFontGlyphs(int set);
void SetTextDrawNoClear();
void ResetTextFont();
void InitSpriteTextFont(Font* font, void* vramAddress, int paletteBank);

// ---- Texts (on the active font) ----
void InitText(Text* text, int width);
void InitTextDb(Text* text, int width);
void InitTextInitInfo(const TextInitInfo* list);
void InitSpriteText(Text* text);
void ClearText(Text* text);
void ClearTextPart(Text* text, int firstColumn, int count);
void Text_SetCursor(Text* text, int x);
int Text_GetCursor(Text* text);
void Text_Skip(Text* text, int n);
void Text_SetColor(Text* text, int colour);
int Text_GetColor(Text* text);
void Text_SetParams(Text* text, int x, int colour);
void PutText(Text* text, u16* tileMap);
void PutBlankText(Text* text, u16* tileMap);
void Text_DrawString(Text* text, const char* string);
const char* Text_DrawCharacter(Text* text, const char* p);
int GetStringTextLen(const char* string);
const char* GetCharTextLen(const char* p, u32* width);
int GetStringTextCenteredPos(int width, const char* string);
const char* GetStringLineEnd(const char* string);
// The widest line (pixels) and the height (16 a line) of the current message with its name
// codes expanded; `string` is that message as the caller fetched it.
void GetStringTextBox(const char* string, int* widest, int* height);
void PutDrawText(Text* text, u16* tileMap, int colour, int x, int width, const char* string);
void Text_InsertDrawString(Text* text, int x, int colour, const char* string);
void Text_InsertDrawNumberOrBlank(Text* text, int x, int colour, int n);
void Text_DrawNumber(Text* text, int n);
void Text_DrawNumberOrBlank(Text* text, int n);
void Text_DrawNumberOrSpace(Text* text, int n);

// ---- Glyph routines ----
u8* GetTextDrawDest(Text* text);
u8* GetSpriteTextDrawDest(Text* text);
void DrawTextGlyph(Text* text, const Glyph* glyph);
void DrawTextGlyphNoClear(Text* text, const Glyph* glyph);
void DrawSpriteTextGlyph(Text* text, const Glyph* glyph);
// DrawGlyph (the RAM-routine slot's glyph drawer) is declared in port/ramfunc.h.
void SpriteText_DrawBackground(Text* text);
void SpriteText_Clear(Text* text);
void SpriteText_DrawBackgroundExt(Text* text, u32 fillWord);

// ---- Green text and text printing ----
void StartGreenText(Proc* parent);
void EndGreenText();
// Starts printing string into text, count characters every delay frames (parent null: tree 3).
Proc* StartTextPrint(Text* text, const char* string, int delay, int count, Proc* parent);
void TextPrint_OnLoop(Proc* proc);

// ---- Special characters and numbers in tile maps ----
int GetSpecialCharChr(int colour, int id);
void PutSpecialChar(u16* tileMap, int colour, int id);
void PutTwoSpecialChar(u16* tileMap, int colour, int id1, int id2);
void PutNumber(u16* tileMap, int colour, int n);
void PutNumberSmall(u16* tileMap, int colour, int n);
// Digits ending at the entry; n < 0 or 255 puts two dashes.
void PutNumberOrBlank(u16* tileMap, int colour, int n);
void PutNumberTwoChr(u16* tileMap, int colour, int n);
void PutNumberBonus(int n, u16* tileMap);
void PutNumber2Digit(u16* tileMap, int colour, int n);
void PutTime(u16* tileMap, int colour, u32 frames, int showColons);
void StoreNumberStringToSmallBuffer(int n);
void StoreNumberStringOrDashesToSmallBuffer(int n);

// ---- Debug font ----
void SetupDebugFontForBG(int bg, int vramOffset);
void PrintDebugStringToBG(u16* tileMap, const char* string);
void SetupDebugFontForOBJ(int vramOffset, int paletteBank);

// ---- The handheld view of a Font ----
u32 PortFontHlvWord(const Font* font, u32 offset);
u32 PortFontHlvPointer(u32 word);

// ---- Icons (the icon slots of the help-box engine; pending until it is built) ----
// The 2 x 2 tile entries of an icon (base = its slot tile + attr); a negative id writes zeros.
void DrawIcon(u16* mapCell, int iconId, int attr);

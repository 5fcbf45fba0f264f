// Chapter titles and intros: the chapter-title graphics the intro, the save menu and the
// banners draw, and the intro every battle-map chapter opens with.
#pragma once
#include "port/types.h"

struct Proc;
struct PlaySt;

constexpr int kChapterTitleRows = 88;
constexpr int kChapterTitleNoPlayState = 84;
constexpr int kChapterTitleCompleted = 85;
constexpr int kChapterTitleExtraMap = 87;
constexpr int kChapterTitleSkirmishFirst = 70;

// Palette flags of a title banner.
enum ChapterTitlePaletteFlag {
    CHAPTER_TITLE_OUTLINE = 0x01,
    CHAPTER_TITLE_DIMMED = 0x02,
    CHAPTER_TITLE_HARD = 0x04,
    CHAPTER_TITLE_INTRO = 0x08,
    CHAPTER_TITLE_MODE1 = 0x10,
    CHAPTER_TITLE_MODE2 = 0x20,
    CHAPTER_TITLE_MODE3 = 0x40,
    CHAPTER_TITLE_PLAIN = 0x80,
};

// Copies the title palette the flags pick into palette bank `bank` (0-31) of the buffer.
void PutChapterTitlePalette(int flags, int bank);
// The palette (in palettes from the first of the outline set) the flags pick.
int GetChapterTitlePaletteIndex(int flags);
// Unpacks the title's name image (a 32 x 2-tile strip) at the BG tile; ids past the table
// are drawn as 84 (logged).
void PutChapterTitleGfx(int tileOffset, int titleId);
void _PutChapterTitleGfx(int tileOffset, int titleId);
// The cartridge image a title id names (its symbol through the table's shared rows), or null.
const void* GetChapterTitleImage(int titleId);
// Unpacks the banner background at the BG tile.
void PutChapterTitleBG(int tileOffset);
// Lays the name strip (64 entries) or the banner (128 entries) from the map position on.
void PutChapterTitleNameTsa(u16* map, int palette);
void PutChapterTitleNameTsaExt(u16* map, int palette);
void PutChapterTitleBgTsa(u16* map, int palette);
// Title ids for a saved play state (null: none) and for the running one with its skirmishes.
int GetChapterTitleExtra(const PlaySt* playSt);
int GetChapterTitleWM(const PlaySt* playSt);

void ChapterIntro_SetTimer(s16 value, struct Proc* intro);
void ChapterIntro_SetSkipTarget(s16 label, struct Proc* intro);

struct ProcCmd;
// The chapter intro, and the one that shows only the title; run blocking by the battle-map
// main proc.
extern const ProcCmd gProcScr_ChapterIntro[];
extern const ProcCmd gProcScr_ChapterIntroTitleOnly[];
// Its user area.
struct ChapterIntroProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;       // 0x2C
    u16 skipLabel;   // 0x2E: where the key listener sends the intro (0: not now)
    u16 fasten;      // 0x30: set by the first press
    s16 pathIndex;   // 0x32: the light steps' counters
    s16 segStep;
    s16 scale;
    s16 durCounter;
    s16 segDuration;
    s16 fogAlpha;
};
static_assert(sizeof(ChapterIntroProc) <= 108 && offsetof(ChapterIntroProc, timer) == 0x2C);

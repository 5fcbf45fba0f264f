// The preparation screens' command menu (up to eight entries with an id, a label, a help
// message, a grey flag and a select callback; B, Start and end callbacks), and the chapter
// banner's digits of the base menu.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

typedef void (*PrepMenuSelectFunc)(struct Proc* parent);
typedef int (*PrepMenuKeyFunc)(struct Proc* parent);   // true: accepted
typedef void (*PrepMenuEndFunc)(struct Proc* parent);

constexpr int kPrepMenuMaxEntries = 8;

struct PrepMenuEntryProc {
    u8 header[41];
    u8 pad29[3];
    PrepMenuSelectFunc onSelect;   // 0x2C
    u32 helpMsg;                   // 0x30: 0 = none
    u32 labelMsg;                  // 0x34
    u8 grey;                       // 0x38: bit 0
    u8 id;                         // 0x39
    u8 pad3A[2];
    Text text;                     // 0x3C: 7 tiles
};
static_assert(offsetof(PrepMenuEntryProc, onSelect) == 0x2C && offsetof(PrepMenuEntryProc, text) == 0x3C);
static_assert(sizeof(PrepMenuEntryProc) <= sizeof(Proc));

struct PrepMenuProc {
    u8 header[41];
    u8 helpOpen;                   // 0x29
    u8 hand;                       // 0x2A
    u8 count;                      // 0x2B
    struct Proc* parent;           // 0x2C
    s16 column, row;               // 0x30
    PrepMenuEntryProc* entries[kPrepMenuMaxEntries];   // 0x34
    PrepMenuKeyFunc onB;           // 0x54
    PrepMenuKeyFunc onStart;       // 0x58
    PrepMenuEndFunc onEnd;         // 0x5C
};
static_assert(offsetof(PrepMenuProc, entries) == 0x34 && offsetof(PrepMenuProc, onEnd) == 0x5C);
static_assert(sizeof(PrepMenuProc) <= sizeof(Proc));

extern const ProcCmd ProcScr_PrepMenu[];
extern const ProcCmd ProcScr_PrepScreenMenuDummyItem[];

void StartPrepScreenMenu(struct Proc* parent);
// 1 when the entry was set; 0 when the menu is full (eight entries) or there is none.
int SetPrepScreenMenuItem(int id, PrepMenuSelectFunc onSelect, int grey, int labelMsg, int helpMsg);
void SetPrepScreenMenuOnBPress(PrepMenuKeyFunc fn);
void SetPrepScreenMenuOnStartPress(PrepMenuKeyFunc fn);
void SetPrepScreenMenuOnEnd(PrepMenuEndFunc fn);
void SetPrepScreenMenuSelectedItem(int id);
int GetActivePrepMenuItemIndex();
void DrawPrepScreenMenuFrameAt(int column, int row);
void SetPrepScreenMenuPosition(int column, int row);
void ResetPrepMenuScreen();
void EndPrepScreenMenu();
void EnablePrepScreenMenu();
void ShowPrepScreenMenuFrozenHand();
int PrepScreenMenuExists();
PrepMenuProc* FindPrepScreenMenu();
// Where the hand stands for entry i of a menu at (column, row).
int PrepMenuHandX(int column);
int PrepMenuHandY(int row, int entry);

// The chapter banner's pieces for a preparation number byte n: the digit sprite entries
// (0-9 digits, 10 the X, 11 the zero digit) and their x offsets from the banner; the X only
// for odd n. Kind 1 and 2 banners, or kind 3 (shifted).
struct PrepBannerPieces {
    int bannerX;
    int tens, tensX;
    int ones, onesX;
    int hasX, xX;
};
PrepBannerPieces GetPrepChapterBannerPieces(int n, int kind);
// The banner kind of a chapter index (0 none, 1 chapter, 2 tower, 3 ruins, 4 extra map).
int GetPrepBannerKind(int chapter);

// Whether the world-map node of the chapter holds an active skirmish spawn.

// ---- The base menu's sprites ----
struct PrepSpriteDrawProc {
    u8 header[41];
    u8 number;         // 0x29: the chapter's preparation number byte
    u8 bannerKind;     // 0x2A
    u8 startSteady;    // 0x2B
    u8 bSteady;        // 0x2C
    u8 pad2D;
    u16 frame;         // 0x2E
    struct APHandle* bannerAnim;   // 0x30: the preparations banner's animation
};
static_assert(offsetof(PrepSpriteDrawProc, frame) == 0x2E && offsetof(PrepSpriteDrawProc, bannerAnim) == 0x30 &&
              sizeof(PrepSpriteDrawProc) <= sizeof(Proc));
// The chapter goal's sprite-text strip: object tiles from this offset, in this palette, shown by
// the sprite drawing task as three 32 x 16 sprites at (128, 24), (160, 24), (192, 24).
constexpr int kPrepGoalStripVram = 0x5800, kPrepGoalStripPalette = 11;
// The menu sprites' graphics (the chapter banners, digits and the Start/B buttons) in object
// VRAM, under one palette: the sprites' tiles count from kPrepMenuSpritesVram.
constexpr int kPrepMenuSpritesVram = 0x4800, kPrepMenuSpritesPalette = 9;
constexpr u16 kPrepMenuSpritesAttr = kPrepMenuSpritesPalette << 12 | 0x0C00 | kPrepMenuSpritesVram / 32;
// Unpacks the menu sprites' graphics and their palette (a symbol missing from
// the asset table is logged once and shows nothing).
void LoadPrepMenuSprites();
// The preparations' graphics by symbol; a symbol missing from the asset table is logged once
// and gives null.
const void* PrepAsset(const char* symbol);
// The Start or B button sprite at (x, y).
void PutPrepStartButton(int x, int y);
void PutPrepBButton(int x, int y);
// The information sprite at (x, y) (the base menu's, over its description).
void PutPrepInformationSprite(int x, int y);
// The chapter goal's three 32 x 16 strip sprites from (x, y), drawn from object tiles at
// `vramOffset` in `palette`.
void PutPrepGoalStrip(int x, int y, int vramOffset, int palette);
extern const ProcCmd ProcScr_PrepScreenSpriteDraw[];
void StartPrepScreenSpriteDraw(struct Proc* baseMenu);
void EndPrepScreenSpriteDraw();
void PrepSpriteDraw_BlinkButtonStart();
void PrepSpriteDraw_BlinkButtonB();
// Whether a button shows this frame: steady, or every other 4 frames once it blinks.
int PrepSpriteDraw_ButtonShown(int steady, int frame);
// The chapter record's preparation number byte.
int GetChapterPrepNumber(int chapter);

// ---- The trainee promotion manager: one trainee's automatic promotion ----
void NewPrepScreenTraineePromotionManager();
int PrepScreenTraineePromotionManagerExists();
void StartTraineePromoScreen(struct Proc* parent);

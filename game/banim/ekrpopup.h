// The end-of-battle popups: a window for each player side whose weapon rank rose or whose
// weapon broke, or after a promotion one for each weapon type newly usable.
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "port/types.h"

// The popup text area's tiles in the cartridge image.
constexpr u32 kRomImgEkrPopupTextArea = 0x08803BD0;

struct EkrPopupProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;        // 0x2C
    s16 duration;       // 0x2E
    s32 fields[4];      // 0x30: left rank-up, left broken, right rank-up, right broken items;
                        //       or the first and second new weapon types (-1 none)
    struct Anim* icon;  // 0x40
    s32 step;           // 0x44: which of the script's windows is next
};
static_assert(offsetof(EkrPopupProc, counter) == 0x2C && offsetof(EkrPopupProc, fields) == 0x30 &&
              offsetof(EkrPopupProc, icon) == 0x40 && sizeof(EkrPopupProc) <= 108);

extern const ProcCmd ProcScr_ekrPopup[];
extern const ProcCmd ProcScr_ekrPopup2[];

enum { POPUP_KIND_RANK_UP = 0, POPUP_KIND_BROKEN = 1, POPUP_KIND_NEW_TYPE = 2 };

void NewEkrPopup();
int CheckEkrPopupEnded();
void DeleteAnimsOnPopup();
// The window of a kind for an item (kinds 0, 1) or a weapon type (kind 2), in BG1.
void DrawBattlePopup(Proc* proc, int kind, int value);
// Middle columns of the window for a text and gap of these widths, at most 22 (the frame
// map's own middle).
int BattlePopupMiddleColumns(int textWidth, int gap);
void MakeBattlePopupTileMapFromTSA(u16* destination, int width);
void EfxPlaySound5AVol100();
void EfxPlaySound5CVol100();

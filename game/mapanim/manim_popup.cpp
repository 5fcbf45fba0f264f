// The two map popups that end a map battle: a weapon that broke and a weapon rank that rose.
#include "game/mapanim/manim_popup.h"
#include <cstring>
#include "game/bmap/item.h"
#include "game/engine/display.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/mapanim/manim_lib.h"
#include "port/hlv_globals.h"

namespace {

enum : int {
    kSongBroke = 92,
    kSongRankUp = 90,
    kMsgWeaponBroke = 3,     // after the item's name
    kMsgRankUpBefore = 1,
    kMsgRankUpAfter = 2,
    kPopupRow = 8,
};

ManimPopupProc* AsPopup(Proc* proc) { return reinterpret_cast<ManimPopupProc*>(proc); }

}  // namespace

static void ManimPopup_Draw(Proc* proc) {
    ManimPopupProc* p = AsPopup(proc);
    char line[160];
    if (p->kind == 0) {
        strncpy(line, GetItemNameWithArticle(p->value, 1), sizeof line - 1);
        line[sizeof line - 1] = 0;
        size_t n = strlen(line);
        if (n + 1 < sizeof line) {
            line[n] = ' ';
            strncpy(line + n + 1, GetStringFromIndex(kMsgWeaponBroke), sizeof line - n - 2);
        }
    } else {
        strncpy(line, GetStringFromIndex(kMsgRankUpBefore), sizeof line - 1);
        line[sizeof line - 1] = 0;
        size_t n = strlen(line);
        strncpy(line + n, GetStringFromIndex(kMsgRankUpAfter), sizeof line - n - 1);
    }
    line[sizeof line - 1] = 0;
    int width = GetStringTextLen(line) / 8 + 3;
    if (width > 28) width = 28;
    p->w = (u8)width;
    p->x = (u8)((30 - width) / 2);
    p->y = kPopupRow;
    DrawUiFrame2(p->x, p->y, width, 4, 0);
    if (gActiveFont) PutDrawText(nullptr, &gBG0TilemapBuffer[(p->y + 1) * 32 + p->x + 1], 0, 0, width - 2, line);
    BG_EnableSyncByMask(3);
    PlaySeUnlessOff(p->kind == 0 ? kSongBroke : kSongRankUp);
    p->clock = 0;
}

static void ManimPopup_Wait(Proc* proc) {
    if (++AsPopup(proc)->clock >= kManimPopupFrames) Proc_Break(proc);
}

static void ManimPopup_Clear(Proc* proc) {
    ManimPopupProc* p = AsPopup(proc);
    ClearUiFrame(gBG0TilemapBuffer, p->x, p->y, p->w, 4);
    ClearUiFrame(gBG1TilemapBuffer, p->x, p->y, p->w, 4);
    BG_EnableSyncByMask(3);
}

const ProcCmd ProcScr_ManimPopup[] = {
    PROC_YIELD,   // drawn once its starter has said what it shows
    PROC_CALL(ManimPopup_Draw),
    PROC_REPEAT(ManimPopup_Wait),
    PROC_CALL(ManimPopup_Clear),
    PROC_END,
};

static void StartManimPopup(int kind, int value, Proc* parent) {
    Proc* proc = parent ? Proc_StartBlocking(ProcScr_ManimPopup, parent) : Proc_Start(ProcScr_ManimPopup, PROC_TREE(3));
    if (!proc) return;
    AsPopup(proc)->kind = (u8)kind;
    AsPopup(proc)->value = (u16)value;
}

void NewPopup_WeaponBroke(int item, Proc* parent) { StartManimPopup(0, item, parent); }
void NewPopup_WRankIncrease(int weaponType, Proc* parent) { StartManimPopup(1, weaponType, parent); }

// The end-of-battle popups: the windows' schedule, their text and icon, and the window map.
#include "game/banim/ekrpopup.h"
#include <cstring>
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrsound.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/item.h"
#include "game/engine/ais.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/icon.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/mapanim/manim_lib.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs the end-of-battle popups as a proc that steps through timed windows. NewEkrPopup decides
// what there is to show, stores it in the proc's fields and picks one of two loops, which open
// each window with DrawBattlePopup and close it with ClosePopupWindow. Progress is shared through
// gpProcEkrPopup and gEkrPopupEnded: a caller starts the popups, polls CheckEkrPopupEnded, then
// calls DeleteAnimsOnPopup. With nothing to show, the end flag is set at once and no proc is left
// behind.
constexpr int kPopupFrameWidth = 26;
// The 26 frame columns less two border columns on each side.
constexpr int kPopupMaxMiddle = 22;

static EkrPopupProc* Pop(Proc* proc) { return reinterpret_cast<EkrPopupProc*>(proc); }

void EfxPlaySound5AVol100() { EfxPlaySE(90, 256); }
void EfxPlaySound5CVol100() { EfxPlaySE(92, 256); }

int BattlePopupMiddleColumns(int textWidth, int gap) {
    // Rounds up to whole tiles: 84 pixels of text and a gap of 16 give 107 / 8 = 13 columns.
    int g = (textWidth + gap + 7) / 8;
    if (g > kPopupMaxMiddle) {
        PORT_LOG_LIMITED(1, "ekrpopup: a %d-pixel text is wider than the window; kept to %d columns", textWidth + gap,
                         kPopupMaxMiddle);
        g = kPopupMaxMiddle;
    }
    return g;
}

// Source rows are 26 entries apart, while the screen map has 32 to a row. Adding 0x1100 selects
// palette 1 and moves the tile number up by 256, matching the graphics at 0x06002000 and the
// colours at entry 16 of the palette buffer.
void MakeBattlePopupTileMapFromTSA(u16* destination, int width) {
    const u16* frame = reinterpret_cast<const u16*>(gEkrTsaBuffer);
    for (int row = 0; row < 4; row++) {
        const u16* src = frame + row * kPopupFrameWidth;
        u16* dst = destination + row * 32;
        int x = 0;
        dst[x++] = (u16)(src[0] + 0x1100);
        dst[x++] = (u16)(src[1] + 0x1100);
        for (int i = 0; i < width; i++) dst[x++] = (u16)(src[2 + i] + 0x1100);
        // The right border comes from fixed columns 24 and 25, so a narrower window drops middle
        // columns and keeps both edges whole.
        dst[x++] = (u16)(src[24] + 0x1100);
        dst[x++] = (u16)(src[25] + 0x1100);
    }
}

// A graphic the game names by symbol; null (logged once each) when the table gives none.
static const void* PopupAsset(const char* symbol) {
    const void* p = FindContentAsset(symbol);
    if (!p) PortLog("ekrpopup: no cartridge place for %s; nothing shown", symbol);
    return p;
}

void DrawBattlePopup(Proc* proc, int kind, int value) {
    static bool sMissingLogged;
    const void* img = FindContentAsset("Img_EkrPopup");
    const void* tsa = FindContentAsset("Tsa_EkrPopup");
    const void* pal = FindContentAsset("Pal_EkrPopup");
    const void* script = FindContentAsset("AnimScr_EkrPopup");
    // The icon script is not required here: without it the window still appears, just with no
    // icon. On this early return the caller's sound and wait still run.
    if (!img || !tsa || !pal) {
        if (!sMissingLogged) {
            sMissingLogged = true;
            if (!img) PopupAsset("Img_EkrPopup");
            if (!tsa) PopupAsset("Tsa_EkrPopup");
            if (!pal) PopupAsset("Pal_EkrPopup");
        }
        return;
    }
    Decompress(img, HlvPtr<void>(0x06002000));
    Decompress(tsa, gEkrTsaBuffer);
    InitTextFont(&gBanimFont, HlvPtr<void>(0x06002100), 264, 1);
    SetTextDrawNoClear();
    memcpy(gPaletteBuffer + 16, pal, 32);

    // The second text is decoded into a buffer of its own: the shared message buffer still
    // holds the first one.
    char secondText[1365];
    const char* first = nullptr;
    const char* second = nullptr;
    int gap = 16, iconId = -1;
    if (kind == POPUP_KIND_RANK_UP) {
        first = GetStringFromIndex(1);
        second = GetStringFromIndexInBuffer(2, secondText);
        // Here value is an item, so its type has to be looked up; for a newly usable type, value
        // is already the type.
        iconId = 112 + GetItemType(value);
    } else if (kind == POPUP_KIND_BROKEN) {
        first = GetItemNameWithArticle(value, 1);
        second = GetStringFromIndexInBuffer(3, secondText);
        // Four pixels more than the default gap; the icon is placed two pixels in.
        gap = 20;
        iconId = GetItemIconId(value);
    } else {
        first = GetStringFromIndex(13);
        iconId = 112 + value;
    }
    int firstWidth = GetStringTextLen(first);
    int w = firstWidth + (second ? GetStringTextLen(second) : 0);
    int g = BattlePopupMiddleColumns(w, gap);
    // Centres the text in the rounded-up width: 84 + 16 = 100 pixels round up to 104, so drawing
    // starts 2 pixels in.
    int start = (((w + gap + 7) & ~7) - w - gap) / 2;
    if (start < 0) start = 0;

    // This writes to the same tiles the font draws into, so it has to come before the strings or
    // it would cover them.
    Decompress(HlvPtr<const void>(kRomImgEkrPopupTextArea), HlvPtr<void>(0x06002100));
    Text text;
    InitText(&text, g);
    Text_SetColor(&text, kind == POPUP_KIND_BROKEN ? 1 : 0);
    Text_SetCursor(&text, start);
    Text_DrawString(&text, first);
    if (second) {
        Text_SetCursor(&text, start + firstWidth + gap);
        Text_DrawString(&text, second);
    }

    memset(gBG1TilemapBuffer, 0, sizeof gBG1TilemapBuffer);
    MakeBattlePopupTileMapFromTSA(gBG1TilemapBuffer, g);
    BG_EnableSyncByMask(2);
    // Negative scroll moves the layer right and down. With 13 middle columns it is 52 pixels: the
    // window is 17 * 8 = 136 wide, which leaves 52 on either side of the 240-pixel screen.
    BG_SetPosition(1, -((kPopupFrameWidth - g) * 8 / 2), -48);

    LoadIconObjectGraphics(iconId, 64);
    LoadIconPalette(0, 18);
    Anim* icon = script ? AnimCreate(script, 150) : nullptr;
    if (icon) {
        // Tile 64, priority 1, object palette 2: the tile passed to LoadIconObjectGraphics, and
        // palette 18 counted past the 16 background ones.
        icon->oam2Base = 0x2440;
        // Follows the window's own offset; the final 16 is the two left border columns. With 13
        // middle columns, start 2 and a 40-pixel first text, a rank-up icon lands at 2 + 52 + 40 +
        // 16 = 110.
        icon->xPosition = (s16)(start + (kPopupFrameWidth - g) * 4 + firstWidth + (kind == POPUP_KIND_BROKEN ? 2 : 0) + 16);
        icon->yPosition = 56;
    }
    Pop(proc)->icon = icon;
    EnablePaletteSync();
    SetDefaultColorEffects();
    gLCDControlBuffer.dispcnt = (u16)(gLCDControlBuffer.dispcnt & ~0xE000);  // windows off
}

// ---- The schedule ----

// The window shown now goes: its icon and BG1.
static void ClosePopupWindow(EkrPopupProc* p) {
    if (p->icon) AnimDelete(p->icon);
    // Cleared so that a later close cannot delete the same anim twice.
    p->icon = nullptr;
    SpellFx_ClearBG1();
}

static void ekrPopup_End(EkrPopupProc* p) {
    gEkrPopupEnded = 1;
    Sound_SetSEVolume(256);
    // The proc stays alive but idle, so gpProcEkrPopup remains valid until DeleteAnimsOnPopup.
    p->step = -1;
}

// Steps of "ekrPopup": 0 the first wait, 1-4 the windows (left rank, right rank, left broken,
// right broken), 5 the last wait; a window not recorded costs no frame.
static const struct {
    // field indexes EkrPopupProc::fields, which is grouped by side; the table's order instead puts
    // both rank-ups before both breaks.
    int field, kind, sound, frames;
} kPopupWindows[4] = {{0, POPUP_KIND_RANK_UP, 90, 97}, {2, POPUP_KIND_RANK_UP, 90, 97}, {1, POPUP_KIND_BROKEN, 92, 109},
                      {3, POPUP_KIND_BROKEN, 92, 109}};

static void ekrPopup_Loop(Proc* proc) {
    EkrPopupProc* p = Pop(proc);
    if (p->step < 0) return;
    if (++p->counter < p->duration) return;
    if (p->step >= 1 && p->step <= 4) ClosePopupWindow(p);
    if (p->step == 5) {
        ekrPopup_End(p);
        return;
    }
    // Skips empty windows within one call. If just the right side's weapon broke, step goes from 0
    // straight to 4; once that window closes it becomes 5 and the last wait starts.
    for (p->step++; p->step <= 4; p->step++) {
        const auto& w = kPopupWindows[p->step - 1];
        if (p->fields[w.field] == 0) continue;
        DrawBattlePopup(proc, w.kind, p->fields[w.field]);
        EfxPlaySE(w.sound, 256);
        p->counter = 0;
        p->duration = (s16)w.frames;
        return;
    }
    p->counter = 0;
    p->duration = 17;
}

const ProcCmd ProcScr_ekrPopup[] = {
    PROC_NAME("ekrPopup"),
    PROC_REPEAT(ekrPopup_Loop),
    PROC_END,
};

// Steps of "ekrPopup2": 0 the first wait, 1 the first type, 2 the wait between, 3 the second
// type, 4 the last wait.
static void ekrPopup2_Loop(Proc* proc) {
    EkrPopupProc* p = Pop(proc);
    if (p->step < 0) return;
    if (++p->counter < p->duration) return;
    p->counter = 0;
    switch (p->step) {
    case 0:
        // Needs no check: the proc is kept only when at least one type was found.
        DrawBattlePopup(proc, POPUP_KIND_NEW_TYPE, p->fields[0]);
        EfxPlaySE(90, 256);
        p->duration = 97;
        p->step = 1;
        return;
    case 1:
        ClosePopupWindow(p);
        p->duration = 20;
        p->step = 2;
        return;
    case 2:
        // The test is for a negative value because type 0 is a real type.
        if (p->fields[1] >= 0) {
            DrawBattlePopup(proc, POPUP_KIND_NEW_TYPE, p->fields[1]);
            EfxPlaySE(90, 256);
            p->duration = 97;
            p->step = 3;
            return;
        }
        p->duration = 17;
        p->step = 4;
        return;
    case 3:
        ClosePopupWindow(p);
        p->duration = 17;
        p->step = 4;
        return;
    default:
        ekrPopup_End(p);
        return;
    }
}

const ProcCmd ProcScr_ekrPopup2[] = {
    PROC_NAME("ekrPopup2"),
    PROC_REPEAT(ekrPopup2_Loop),
    PROC_END,
};

void NewEkrPopup() {
    gEkrPopupEnded = 0;
    BattleUnit* left = gpEkrBattleUnitLeft;
    BattleUnit* right = gpEkrBattleUnitRight;
    if (gEkrDistanceType == 4) {
        Proc* proc = Proc_Start(ProcScr_ekrPopup2, PROC_TREE(3));
        gpProcEkrPopup = proc;
        EkrPopupProc* p = Pop(proc);
        p->counter = 0;
        p->duration = 17;
        p->step = 0;
        p->icon = nullptr;
        p->fields[0] = p->fields[1] = -1;
        int found = 0;
        for (int i = 0; i < 8 && left && right; i++) {
            // Compares the right unit, as it was before promotion, with the left one after it. The
            // first two types in index order are kept and further ones are dropped.
            if (right->unit.ranks[i] == 0 && left->unit.ranks[i] != 0 && found < 2) p->fields[found++] = i;
        }
        if (found) {
            // Lowered only when a window will be shown, since ekrPopup_End is what raises it
            // again.
            Sound_SetSEVolume(128);
        } else {
            gEkrPopupEnded = 1;
            Proc_End(proc);
            // Cleared so that DeleteAnimsOnPopup does not end a proc that is already gone.
            gpProcEkrPopup = nullptr;
        }
        return;
    }
    Proc* proc = Proc_Start(ProcScr_ekrPopup, PROC_TREE(3));
    gpProcEkrPopup = proc;
    EkrPopupProc* p = Pop(proc);
    p->counter = 0;
    p->duration = 17;
    p->step = 0;
    p->icon = nullptr;
    for (s32& f : p->fields) f = 0;
    BattleUnit* sides[2] = {left, right};
    bool any = false;
    for (int s = 0; s < 2; s++) {
        BattleUnit* bu = sides[s];
        // Only a side whose faction palette is 0 gets windows.
        if (!bu || gBanimFactionPal[s] != 0) continue;
        // Index 2 * s is the rank-up and 2 * s + 1 the break, so the right side's break is field
        // 3; 0 means no window.
        if (HasBattleUnitGainedWeaponLevel(bu)) p->fields[2 * s] = bu->weaponBefore;
        if (DidBattleUnitBreakWeapon(bu)) p->fields[2 * s + 1] = bu->weaponBefore;
        any = any || p->fields[2 * s] || p->fields[2 * s + 1];
    }
    if (!any) {
        gEkrPopupEnded = 1;
        Proc_End(proc);
        gpProcEkrPopup = nullptr;
        return;
    }
    Sound_SetSEVolume(128);
}

int CheckEkrPopupEnded() { return gEkrPopupEnded == 1; }

void DeleteAnimsOnPopup() {
    if (gpProcEkrPopup) Proc_End(gpProcEkrPopup);
    gpProcEkrPopup = nullptr;
}

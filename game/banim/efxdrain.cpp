// The long dark cast and the drain spell.
#include "game/banim/efxdrain.h"
#include <algorithm>
#include <cstring>
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"

namespace {

// ---- The long dark cast's backgrounds ----

constexpr u16 kFramesNaglfarBg1[] = {0, 60, 0xFFFF, 0};
constexpr u32 kRomTsaNaglfarBg1A = 0x087013C0;
constexpr u32 kRomImgNaglfarBg1A = 0x08700404;
constexpr u32 kRomPalNaglfarBg1A = 0x087013A0;

// Maps 0-14 for 4 frames, map 15 for 26: 86 frames.
constexpr u16 kFramesNaglfarBg2[] = {0, 4, 1, 4, 2,  4, 3,  4, 4,  4, 5,  4, 6,  4, 7,  4,  8, 4,
                                     9, 4, 10, 4, 11, 4, 12, 4, 13, 4, 14, 4, 15, 26, 0xFFFF, 0};
// This background has a palette for each map: 16 palettes of 32 bytes in a row, so map 15 uses
// 0x08710DB8 + 15 * 32 = 0x08710F98. The third and fourth leave that list empty and name one
// palette for the whole run.
const EfxBgDesc kNaglfarBg2 = {
    kFramesNaglfarBg2, EfxListNamed("TsaArray_NaglfarBg2", 16), EfxListNamed("ImgArray_NaglfarBg2", 16),
    EfxListStride(0x08710DB8, 32, 16), 0, 1, EFXBG_SHIFT_NONE, 0, 0, 1, 0, 0,
};
// Maps 0-3 six times, 3 frames each: 72 frames.
constexpr u16 kFramesNaglfarBg3[] = {0, 3, 1, 3, 2, 3, 3, 3, 0, 3, 1, 3, 2, 3, 3, 3, 0, 3, 1, 3, 2, 3, 3, 3,
                                     0, 3, 1, 3, 2, 3, 3, 3, 0, 3, 1, 3, 2, 3, 3, 3, 0, 3, 1, 3, 2, 3, 3, 3, 0xFFFF, 0};
constexpr u32 kNaglfarBg3Maps[4] = {0x08719804, 0x08719CA4, 0x0871A134, 0x0871A5D0};
constexpr u32 kNaglfarBg3Images[4] = {0x08713558, 0x08714E64, 0x08716710, 0x08717E78};
const EfxBgDesc kNaglfarBg3 = {
    kFramesNaglfarBg3, EfxListOf(kNaglfarBg3Maps, 4), EfxListOf(kNaglfarBg3Images, 4), {}, 0x087197E4, 1, EFXBG_SHIFT_NONE, 0, 0, 1, 0, 0,
};
// Maps 0-4 back and forth, 2 frames each: 38 frames.
constexpr u16 kFramesNaglfarBg4[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 3, 2, 2, 2, 1, 2, 0, 2, 1,
                                     2, 2, 2, 3, 2, 4, 2, 3, 2, 2, 2, 1, 2, 0, 2, 1, 2, 2, 2, 0xFFFF, 0};
const EfxBgDesc kNaglfarBg4 = {
    kFramesNaglfarBg4, EfxListNamed("TsaArray_NaglfarBg4", 5), EfxListNamed("ImgArray_NaglfarBg4", 5), {},
    0x08720D84, 1, EFXBG_SHIFT_NONE, 0, 0, 1, 0, 0,
};

// ---- Its sprites ----

constexpr u32 kRomNaglfarObj2Scripts[2][2] = {{0x08700098, 0x087003EC}, {0x087000A4, 0x087003F8}};  // [kind][side]
constexpr u32 kRomPalNaglfarSpritesB = 0x086FFD3C;
constexpr u32 kRomImgNaglfarSpritesB = 0x086FF5EC;
constexpr u32 kRomNaglfarRockScripts = 0x086FF4A8;
constexpr u32 kRomPalNaglfarSpritesA = 0x086FF3A4;
// Indexed by set, rock, and then x and y. These are screen positions, not offsets from a fighter;
// a row's dx and dy are added on top.
constexpr s16 kNaglfarRockPlaces[2][5][2] = {{{64, 128}, {32, 72}, {72, 24}, {112, 16}, {144, 32}},
                                             {{176, 16}, {216, 64}, {208, 104}, {136, 120}, {96, 112}}};

// The ring's rocks: from frame `first`, every 2 frames (the first row's second rock 3 frames
// after its first), five rocks of one set with one shift.
struct RockRow {
    s16 first, set, dx, dy;
};
// A row's fifth rock comes before the next row starts, as with 13 to 21 and then 23, so a frame
// makes at most one rock. The last row ends at 63 + 8 = 71, inside the ring's 76 frames. A first
// of 2 also selects the uneven timing in the loop, so changing that number changes the spacing
// too.
constexpr RockRow kRockRows[7] = {{2, 0, 0, 0}, {13, 1, 0, 0}, {23, 0, 8, 8}, {33, 1, -16, -8},
                                  {43, 0, 18, 18}, {53, 1, -24, 0}, {63, 0, 12, 12}};

// ---- The drain spell's backgrounds ----

constexpr u32 kRomPalNosferatuBg = 0x08636640;
// One list of 51 serves three tables: entry 0 for the opening background, 1 to 27 for the first
// stage and 28 to 50 for the second. The second stage can so keep the descriptor and change just
// the table.
constexpr EfxCartList kNosferatuMaps = EfxListNamed("TsaArray_NosferatuBg", 51);
constexpr EfxCartList kNosferatuImages = EfxListNamed("ImgArray_NosferatuBg", 51);
constexpr u16 kFramesResireBg2[] = {0, 45, 0xFFFF, 0};
const EfxBgDesc kResireBg2 = {
    kFramesResireBg2, kNosferatuMaps, kNosferatuImages, {}, kRomPalNosferatuBg, 0, EFXBG_SHIFT_OVER, 0, 0, 1, 0, 0,
};
// The first stage: map 1 for 3, 2-6 for 2, 7-27 for 1 (34 frames); the second 28-50 for 1.
constexpr u16 kFramesResireBgA[] = {1,  3, 2,  2, 3,  2, 4,  2, 5,  2, 6,  2, 7,  1, 8,  1, 9,  1, 10, 1, 11, 1, 12, 1, 13, 1,
                                    14, 1, 15, 1, 16, 1, 17, 1, 18, 1, 19, 1, 20, 1, 21, 1, 22, 1, 23, 1, 24, 1, 25, 1, 26, 1,
                                    27, 1, 0xFFFF, 0};
constexpr u16 kFramesResireBgB[] = {28, 1, 29, 1, 30, 1, 31, 1, 32, 1, 33, 1, 34, 1, 35, 1, 36, 1, 37, 1, 38, 1, 39,
                                    1,  40, 1, 41, 1, 42, 1, 43, 1, 44, 1, 45, 1, 46, 1, 47, 1, 48, 1, 49, 1, 50, 1, 0xFFFF, 0};
const EfxBgDesc kResireBg = {
    kFramesResireBgA, kNosferatuMaps, kNosferatuImages, {}, kRomPalNosferatuBg, 0, EFXBG_SHIFT_OVER, 0, 0, 1, 0, 0,
};

// Bits 13 to 15 of the display control: the two windows and the sprite window.
constexpr u16 kWindowBits = 0xE000;

// ---- The long dark cast ----

void efxNaglfar_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* t = EfxOtherSide(caster);
    // The camera's move time. The stages after frame 1 are counted from it, so a longer move
    // delays them all alike.
    int d = EfxGetCamMovDuration();
    int f = ++p->timer;
    if (f == 1) {
        NewEfxFarAttackWithDistance(caster, -1);
        return;
    }
    if (f == d + 26) {
        // These 62 frames cover the first background's 60.
        NewEfxRestWINH_(t, 62, 1);
        NewEfxTwobaiRST(t, 62);
        StartSubSpell_efxNaglfarBG(t);
        NewEfxALPHA(t, 0, 30, 0, 16, 0);
        StartSubSpell_efxNaglfarOBJ2(t, 5, 0);
        PlaySFX(943, 256, EfxAnimX(t), 1);
    }
    if (f == d + 50 || f == d + 66) NewEfxFlashBgWhite(t, 2);
    if (f == d + 55) StartSubSpell_efxNaglfarOBJ2(t, 4, 1);
    if (f == d + 56) NewEfxALPHA(t, 0, 30, 16, 0, 0);
    if (f == d + 70) {
        // The scene needs about 31 frames to go black, so BG2 and BG3 are off a little after d +
        // 100, before the second background comes at d + 110.
        StartSubSpell_efxNaglfarBlack(t, 0, 30);
        StartSubSpell_efxNaglfarOBJ2(t, 4, 1);
    }
    if (f == d + 110) {
        NewEfxRestWINH_(t, 104, 1);
        NewEfxTwobaiRST(t, 104);
        // Its 86 frames run to d + 196, when the layers are switched on again.
        StartSubSpell_efxNaglfarBG2(t);
    }
    if (f == d + 166) NewEfxWhiteOUT(t, 0, 30);
    // The white-out begun at d + 166 has had its 30 frames, so the layers that the fade to black
    // switched off return behind white.
    if (f == d + 196) {
        gLCDControlBuffer.dispcnt |= 0x1F00;  // every layer and the sprites on again
        NewEfxWhiteIN(t, 30, 0);
    }
    if (f == d + 226) {
        // The quake and the ring of rocks last 76 frames, from d + 226 to the hit at d + 302. The
        // third background's 72 frames end just before it.
        StartSpellThing_MagicQuake(t, 76, 10);
        StartSubSpell_efxNaglfarBG3(t);
        NewEfxWhiteIN(t, 0, 20);
        StartSubSpell_efxNaglfarOBJRockGyre(t, 76);
    }
    if (f == d + 302) {
        EfxDeliverSpellHit(t, p->flag);
        if (p->flag) {
            // The timer is raised before the tests, so the next call sees d + 315 and the sprite
            // at d + 314 is passed over. A value one lower would still show it.
            p->timer = (s16)(d + 314);  // a miss skips the last sprite: the finish comes 12 frames sooner
            return;
        }
        NewEfxRestWINH_(t, 66, 1);
        NewEfxTwobaiRST(t, 66);
        StartSubSpell_efxNaglfarBG4(t);
        NewEfxALPHA(t, 14, 32, 16, 0, 0);
        PlaySFX(944, 256, EfxAnimX(t), 1);
    }
    if (f == d + 314) StartSubSpell_efxNaglfarOBJ2(t, 5, 0);
    if (f == d + 384) EfxFinishSpell(proc, true);
}

// The first background scrolls 4 pixels a frame (x at 0x32), holds included.
void efxNaglfarBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // At 4 pixels a frame, the table's 60 frames make 240, so the scroll goes round once and is
    // back at 0.
    p->values[1] = (s16)((p->values[1] + 4) % 240);
    BG_SetPosition(1, p->values[1], 0);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // The full 32 columns are written, two more than the screen shows, because the scroll
        // brings the others into view. With one table entry this happens once.
        if (const void* map = EfxCart(kRomTsaNaglfarBg1A)) SpellFx_WriteBgMapExt(p->anim, map, 32, 20);
        if (const void* image = EfxCart(kRomImgNaglfarBg1A)) SpellFx_RegisterBgGfx(image, 8192);
    } else if (i == -1) {
        EfxEndSpellBg(proc, true);
    }
}

// The later backgrounds keep BG1 at (0, 0).
void efxNaglfarBGn_Loop(Proc* proc) {
    // Set again on each call, so that a scroll left on BG1 by another effect cannot shift these
    // maps.
    BG_SetPosition(1, 0, 0);
    EfxTableBg_Loop(proc);
}

// ---- The fade of the scene to black ----
// Counter at 0x2C, duration at 0x30.

void ShowBlackened(void (*darken)(u16*, int), int level) {
    // Each call starts from a fresh copy of the palette, so the level counts from the true
    // colours. Darkening the work copy again and again would add up and could not be faded back.
    memcpy(gEfxPal, gPaletteBuffer, sizeof gEfxPal);
    darken(gEfxPal, level);
    EfxShowWorkPalette();
}

// Darkens background palettes 4 to 15, and palettes 23 and 25, which are sprite palettes 7 and 9
// since the sprites' sixteen follow the first sixteen. Background palettes 0 to 3 keep their
// colours.
void DarkenScene(u16* pal, int level) {
    EfxPalBlackInOut(pal, 4, 12, level);
    EfxPalBlackInOut(pal, 23, 1, level);
    EfxPalBlackInOut(pal, 25, 1, level);
}

// Shows the work palette once at level 0, before the fade proper, and clears the timer for it.
void efxNaglfarBlack_Loop_A(Proc* proc) {
    ShowBlackened(DarkenScene, 0);
    Efx(proc)->timer = 0;
    Proc_Break(proc);
}

void efxNaglfarBlack_Loop_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The level goes from 0 at timer 0 to 16 at the full duration. The loop ends when the timer
    // passes the duration, so 30 takes 31 calls and level 16 is shown.
    ShowBlackened(DarkenScene, Interpolate(INTERPOLATE_LINEAR, 0, 16, p->timer, p->values[0]));
    if (++p->timer > p->values[0]) {
        // The next loop counts the same duration from zero again.
        p->timer = 0;
        // BG2 and BG3 off, BG0, BG1 and the sprites on; the window bits kept.
        gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & 0xF3FF) | 0x1300);
        Proc_Break(proc);
    }
}

void DarkenSceneKeepUnits(u16* pal, int level) {
    // The background palettes stay at 16, fully black, whatever the level; the two sprite palettes
    // alone follow it. As the level falls, the units return before a black scene.
    EfxPalBlackInOut(pal, 4, 12, 16);
    EfxPalBlackInOut(pal, 23, 1, level);
    EfxPalBlackInOut(pal, 25, 1, level);
}

void efxNaglfarBlack_Loop_C(Proc* proc) {
    EfxProc* p = Efx(proc);
    ShowBlackened(DarkenSceneKeepUnits, Interpolate(INTERPOLATE_LINEAR, 16, 0, p->timer, p->values[0]));
    if (++p->timer > p->values[0]) Proc_Break(proc);
}

void efxNaglfarBlack_Loop_D(Proc* proc) {
    // The real colours come back with the palette sync, but BG2 and BG3 stay off until the main
    // task sets the layer bits at d + 196, so the scene is not seen yet.
    EnablePaletteSync();
    Proc_Break(proc);
}

// ---- Sprites ----

void efxNaglfarOBJRockGyre_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The count picks a row and i the rock in it, with -1 for no rock. On count 9 the first row
    // gives (9 - 3) / 2 = 3; on count 37 the row starting at 33 gives (37 - 33) / 2 = 2.
    int c = ++p->timer;
    for (const RockRow& row : kRockRows) {
        // The first row's rocks come on frames 2, 5, 7, 9, 11; the others' on odd frames.
        int i = row.first == 2 ? (c == 2 ? 0 : c >= 5 && c <= 11 && (c & 1) ? (c - 3) / 2 : -1)
                               : (c >= row.first && c <= row.first + 8 && ((c - row.first) & 1) == 0 ? (c - row.first) / 2 : -1);
        if (i >= 0) StartSubSpell_efxNaglfarOBJ(static_cast<Anim*>(p->child2), 2, row.dx, row.dy, row.set, i);
    }
    if (c == p->limit) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// ---- The drain spell ----

void efxResire_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* t = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    int f = EfxSpellMainFrame(p);
    if (f == d + 1) {
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(t, 0, 10, 0, 16, 0);
        NewEfxALPHA(t, 35, 20, 16, 0, 0);
        StartSubSpell_efxResireBG2(t);
        PlaySFX(292, 256, EfxAnimX(t), 1);
    }
    if (f == d + 15) {
        // The row scroll runs 42 frames and the second task steers it for 30. That order matters:
        // the second task writes into the first one's fields, so the scroll has to outlive it.
        StartSubSpell_efxResireRST(t, NewefxRestRST(t, 42, 15, 0, 2), 30);
        NewEfxRestWINH(t, 43, gLCDControlBuffer.bgoffset[1].x, 0);
    }
    if (f == d + 60) {
        // The miss flag goes along because this background outlasts the main task's part after a
        // hit: it waits for the gauges and plays a second stage.
        StartSubSpell_efxResireBG(t, p->flag);
        PlaySFX(293, 256, EfxAnimX(t), 1);
    }
    if (f == d + 65) {
        if (t) t->state3 |= 9;
        // The hit comes five frames into the first stage. The second stage later waits on
        // gEfxHpBarResireFlag.
        StartBattleAnimResireHitEffects(t, p->flag);
        if (!p->flag) EfxPlayHittedSFX(t);
    }
    // The first background asks for the fade-back once the caster's gauge has run.
    if (f == d + 130) EfxFinishSpell(proc, false);
}

// Gives back the background's count, restores the colours and reports the end of the cast. It runs
// once per spell, from whichever stage turns out to be the last.
void ResireBgEnd(Proc* proc) {
    gEfxBgSemaphore--;
    SetDefaultColorEffects_();
    RegisterEfxSpellCastEnd();
    Proc_Break(proc);
}

// The first stage over the target.
void efxResireBG_Loop_A(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        EfxTableBg_Draw(p, i);
        return;
    }
    if (i != -1) return;
    // BG1 is emptied here so that the last map does not stay on screen during the wait for the
    // gauges.
    SpellFx_ClearBG1();
    if (p->flag) {
        ResireBgEnd(proc);
        // Proc_Break by itself would just move on to the next loop of the script; Proc_End stops
        // the task, so a miss gets no second stage.
        Proc_End(proc);
        return;
    }
    p->timer = 0;
    // The shortest wait for the next loop, which also uses this value when the camera does not
    // have to move.
    p->limit = 1;
    Proc_Break(proc);
}

// The wait for the drain's gauges: the target's bar first, then the caster's may run.
void efxResireBG_Loop_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (gEfxHpBarResireFlag == 2) {  // a drain without damage
        ResireBgEnd(proc);
        Proc_End(proc);
        return;
    }
    // Held at the limit, so a long wait for the gauges cannot overflow the 16-bit timer.
    p->timer = (s16)std::min(p->timer + 1, (int)p->limit);
    if (gEfxHpBarResireFlag == 1 && p->timer >= p->limit) {
        p->timer = 0;
        // The cursor and timer go back to 0 together with the change of table; otherwise the
        // stepping would begin at the place where the first table ended.
        p->cursor = 0;
        p->table = kFramesResireBgB;
        if (gEkrDistanceType != 0) {
            // The limit changes its meaning here, from the shortest gauge wait to the camera's
            // travel time. At distance type 0 it stays 1 and the next loop passes almost at once.
            p->limit = (s16)EfxGetCamMovDuration();
            NewEfxFarAttackWithDistance(p->anim, -1);  // the camera back toward the caster
        }
        Proc_Break(proc);
    }
}

void efxResireBG_Loop_C(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Waits until the timer passes the limit, so a limit of 1 goes on at the second call.
    if (++p->timer <= p->limit) return;
    EfxPlaceSpellBg(p->anim, EFXBG_SHIFT_ACROSS);  // over the caster
    // The wait used the timer, so it is cleared before the last loop steps the table with it.
    p->timer = 0;
    PlaySFX(294, 256, EfxAnimX(EfxOtherSide(p->anim)), 1);
    Proc_Break(proc);
}

void efxResireBG_Loop_D(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        EfxTableBg_Draw(p, i);
    } else if (i == -1) {
        SpellFx_ClearBG1();
        // This is the last loop of the script, so the break inside ResireBgEnd leads straight to
        // the script's end and no Proc_End is needed.
        ResireBgEnd(proc);
    }
}

void efxResireRST_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // In the row scroll's task tsaClose holds a plain number, not an address, which is why the
    // value goes through intptr_t. It rises from 0 to 128 and must not be read through as a
    // pointer.
    if (Proc* scroll = static_cast<Proc*>(p->child2))
        Efx(scroll)->tsaClose = reinterpret_cast<const void*>((intptr_t)Interpolate(INTERPOLATE_RSQUARE, 0, 128, p->timer, p->limit));
    if (++p->timer > p->limit) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxNaglfar[] = {PROC_NAME("efxNaglfar"), PROC_REPEAT(efxNaglfar_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxNaglfarBG[] = {PROC_NAME("efxNaglfarBG"), PROC_REPEAT(efxNaglfarBG_Loop), PROC_END};
const ProcCmd ProcScr_efxNaglfarBG2[] = {PROC_NAME("efxNaglfarBG2"), PROC_REPEAT(efxNaglfarBGn_Loop), PROC_END};
const ProcCmd ProcScr_efxNaglfarBG3[] = {PROC_NAME("efxNaglfarBG3"), PROC_REPEAT(efxNaglfarBGn_Loop), PROC_END};
const ProcCmd ProcScr_efxNaglfarBG4[] = {PROC_NAME("efxNaglfarBG4"), PROC_REPEAT(efxNaglfarBGn_Loop), PROC_END};
// The four loops run in order, each leaving by Proc_Break: show the work palette, darken, bring
// the units back, and return to the normal palette.
const ProcCmd ProcScr_efxNaglfarBlack[] = {
    PROC_NAME("efxNaglfarBlack"),         PROC_REPEAT(efxNaglfarBlack_Loop_A), PROC_REPEAT(efxNaglfarBlack_Loop_B),
    PROC_REPEAT(efxNaglfarBlack_Loop_C), PROC_REPEAT(efxNaglfarBlack_Loop_D), PROC_END,
};
const ProcCmd ProcScr_efxNaglfarOBJ[] = {PROC_NAME("efxNaglfarOBJ"), PROC_REPEAT(EfxTimedSprite_Loop), PROC_END};
const ProcCmd ProcScr_efxNaglfarOBJ2[] = {PROC_NAME("efxNaglfarOBJ2"), PROC_REPEAT(EfxTimedSprite_Loop), PROC_END};
const ProcCmd ProcScr_efxNaglfarOBJRockGyre[] = {PROC_NAME("efxNaglfarOBJRockGyre"), PROC_REPEAT(efxNaglfarOBJRockGyre_Loop),
                                                 PROC_END};
const ProcCmd ProcScr_efxResire[] = {PROC_NAME("efxResire"), PROC_REPEAT(efxResire_Loop_Main), PROC_END};
// First stage, gauge wait, camera wait, second stage. A miss leaves after the first loop and a
// drain without damage in the second.
const ProcCmd ProcScr_efxResireBG[] = {
    PROC_NAME("efxResireBG"),       PROC_REPEAT(efxResireBG_Loop_A), PROC_REPEAT(efxResireBG_Loop_B),
    PROC_REPEAT(efxResireBG_Loop_C), PROC_REPEAT(efxResireBG_Loop_D), PROC_END,
};
const ProcCmd ProcScr_efxResireBG2[] = {PROC_NAME("efxResireBG2"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
const ProcCmd ProcScr_efxResireRST[] = {PROC_NAME("efxResireRST"), PROC_REPEAT(efxResireRST_Loop), PROC_END};

void StartSpellAnimNaglfar(Anim* caster) { EfxStartSpellMain(ProcScr_efxNaglfar, caster, true); }
void StartSpellAnimNosferatu(Anim* caster) { EfxStartSpellMain(ProcScr_efxResire, caster, true); }

void StartSubSpell_efxNaglfarBG(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxNaglfarBG, anim);
    p->table = kFramesNaglfarBg1;
    // The scroll position must start at 0 for its single round to end there.
    p->values[1] = 0;
    if (const void* pal = EfxCart(kRomPalNaglfarBg1A)) SpellFx_RegisterBgPal(pal, 32);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxNaglfarBG2(Anim* anim) { NewEfxTableBg(ProcScr_efxNaglfarBG2, &kNaglfarBg2, anim); }
void StartSubSpell_efxNaglfarBG3(Anim* anim) { NewEfxTableBg(ProcScr_efxNaglfarBG3, &kNaglfarBg3, anim); }
void StartSubSpell_efxNaglfarBG4(Anim* anim) { NewEfxTableBg(ProcScr_efxNaglfarBG4, &kNaglfarBg4, anim); }

// The duration is that of one fade, and the task does two, down and up. The middle parameter is
// ignored. Unlike the rocks' task, this one does not touch gEfxBgSemaphore at its start or end.
void StartSubSpell_efxNaglfarBlack(Anim* anim, int, int duration) {
    EfxProc* p = Efx(Proc_Start(ProcScr_efxNaglfarBlack, PROC_TREE(0)));
    p->anim = anim;
    p->timer = 0;
    p->values[0] = (s16)duration;
}

void StartSubSpell_efxNaglfarOBJ2(Anim* anim, int life, int kind) {
    // Side 1 takes the second script of the pair; a missing anim counts as side 0.
    int side = anim && GetAnimPosition(anim) == 1 ? 1 : 0;
    Proc* proc = NewEfxTimedSprite(ProcScr_efxNaglfarOBJ2, anim, kRomNaglfarObj2Scripts[kind & 1][side], life);
    EfxProc* p = Efx(proc);
    // Moves the sprite 24 pixels down from where it was made. No sprite, no move; the task still
    // runs out its life.
    if (Anim* sprite = static_cast<Anim*>(p->child)) sprite->yPosition = (s16)(sprite->yPosition + 24);
    p->anim = EfxOtherSide(anim);
    EfxLoadSpellSprites(kRomPalNaglfarSpritesB, kRomImgNaglfarSpritesB);
}

void StartSubSpell_efxNaglfarOBJRockGyre(Anim* anim, int life) {
    // Started by hand, so the count is taken here; the loop gives it back on the frame that equals
    // the life.
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxNaglfarOBJRockGyre, PROC_TREE(3)));
    p->anim = anim;
    p->child2 = EfxOtherSide(anim);  // the rocks are made on the caster
    p->timer = 0;
    p->limit = (s16)life;
}

void StartSubSpell_efxNaglfarOBJ(Anim* anim, int life, int dx, int dy, int set, int i) {
    // The scripts lie 8 bytes apart, so rock 4 starts at 0x086FF4A8 + 32 = 0x086FF4C8.
    Proc* proc = NewEfxTimedSprite(ProcScr_efxNaglfarOBJ, anim, kRomNaglfarRockScripts + 8u * (u32)i, life);
    EfxProc* p = Efx(proc);
    // A set or index outside the tables leaves the sprite where it was made. Otherwise the place
    // is absolute: set 1, rock 0 with shifts -16 and -8 gives x 160 and y 8.
    if (Anim* sprite = static_cast<Anim*>(p->child); sprite && (set == 0 || set == 1) && i >= 0 && i < 5) {
        sprite->xPosition = (s16)(dx + kNaglfarRockPlaces[set][i][0]);
        sprite->yPosition = (s16)(dy + kNaglfarRockPlaces[set][i][1]);
    }
    p->anim = EfxOtherSide(anim);
    if (const void* pal = EfxCart(kRomPalNaglfarSpritesA)) SpellFx_RegisterObjPal(pal, 32);
    if (const void* image = FindContentAsset("Img_NaglfarSprites_A")) SpellFx_RegisterObjGfx(image, 4096);
    else EfxLogMissingAsset("Img_NaglfarSprites_A");
}

void StartSubSpell_efxResireBG2(Anim* anim) {
    NewEfxTableBg(ProcScr_efxResireBG2, &kResireBg2, anim);
    // With the window bits cleared, no window masks the opening picture.
    gLCDControlBuffer.dispcnt &= (u16)~kWindowBits;
}

void StartSubSpell_efxResireBG(Anim* anim, int miss) {
    Proc* proc = NewEfxTableBg(ProcScr_efxResireBG, &kResireBg, anim);
    // Read when the first stage ends, where a miss stops the background.
    Efx(proc)->flag = (u8)miss;
}

// Keeps a bare pointer to the row scroll's task, which has to live longer than the duration. A
// null one is skipped in the loop.
Proc* StartSubSpell_efxResireRST(Anim* anim, Proc* rowScroll, int duration) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxResireRST, anim);
    EfxProc* p = Efx(proc);
    p->limit = (s16)duration;
    p->child2 = rowScroll;
    return proc;
}

// The dark moon spell: the rippling moon and its collapse, the circling sprites, the second
// background with its palette cycle, and the closing background.
#include "game/banim/efxmoonripple.h"
#include <algorithm>
#include <array>
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"

// Plays the dark moon spell from one main task, which starts each stage at a frame counted from
// the end of the camera's slide. A first background ripples and collapses while eight sprites
// spiral out, circle and close in; a second one scrolls with cycling colours until the hit, and a
// closing one follows. Helper tasks steer others by writing into their records: one fades the
// wave's amplitude, another raises the collapse's scale and then ends that task. Counted tasks
// raise gEfxBgSemaphore once and lower it once.
constexpr std::array<s16, 96> gLunaBgScrollOffsets = [] {
    std::array<s16, 96> out{};
    for (int i = 16; i < 112; i++) out[i - 16] = (s16)(i < 64 ? -256 * (63 - i) / 47 : 256 * (i - 64) / 47);
    return out;
}();

namespace {

constexpr u32 kRomTsaLunaBg1A = 0x0872974C;
constexpr u32 kRomImgLunaBg1 = 0x08728C5C;
constexpr u32 kRomPalLunaBg1 = 0x0872972C;
constexpr u32 kRomTsaLunaBg2 = 0x0872A1BC;
constexpr u32 kRomImgLunaBg2 = 0x0872987C;
constexpr u32 kRomPalLunaBg2 = 0x08729FDC;
constexpr u32 kRomPalLunaBg3 = 0x0872CE60;
constexpr u32 kRomAnimScrEfxLuna1 = 0x0872DFEC;
constexpr u32 kRomAnimScrEfxLuna4 = 0x0872E24C;
constexpr u32 kRomAnimScrEfxLuna2 = 0x0872E024;
constexpr u32 kRomImgLunaSprites = 0x0872DA04;
constexpr u32 kRomPalLunaSprites = 0x0872DE04;

constexpr u16 kFramesLunaBg[] = {0, 60, 0xFFFF, 0};
constexpr u32 kLunaBg1Maps[1] = {kRomTsaLunaBg1A};
constexpr u32 kLunaBg1Images[1] = {kRomImgLunaBg1};
const EfxBgDesc kLunaBg = {
    kFramesLunaBg, EfxListOf(kLunaBg1Maps, 1), EfxListOf(kLunaBg1Images, 1), {}, kRomPalLunaBg1, 0, EFXBG_SHIFT_NONE, 0, 0, 1, 0, 0,
};

// Palettes 0-14 for 4 frames each, again from the first: a 60-frame cycle.
constexpr std::array<u16, 2 * 15 + 2> kFramesLunaBgCol = [] {
    std::array<u16, 32> out{};
    for (int i = 0; i < 15; i++) out[2 * i] = (u16)i, out[2 * i + 1] = 4;
    // 0xFFFE sends the table back to its start where 0xFFFF would end it, so the task that plays
    // it must count its own length.
    out[30] = 0xFFFE;
    return out;
}();

// The closing background: maps 0-2 for 2, 3-10 for 3, 11 for 2 (32 frames); images A (maps
// 0-5), B (6-8), C (9-11).
constexpr u16 kFramesLunaBg3[] = {0, 2, 1, 2, 2, 2, 3, 3, 4, 3, 5, 3, 6, 3, 7, 3, 8, 3, 9, 3, 10, 3, 11, 2, 0xFFFF, 0};
constexpr u32 kLunaBg3Images[12] = {0x0872A360, 0x0872A360, 0x0872A360, 0x0872A360, 0x0872A360, 0x0872A360,
                                    0x0872B5BC, 0x0872B5BC, 0x0872B5BC, 0x0872C290, 0x0872C290, 0x0872C290};
const EfxBgDesc kLunaBg3 = {
    kFramesLunaBg3, EfxListNamed("TsaArray_LunaBg3", 12), EfxListOf(kLunaBg3Images, 12), {},
    kRomPalLunaBg3, 1, EFXBG_SHIFT_ACROSS, 0, 0, 1, 0, 0,
};

// Bits 13-15 of the display control register: window 0, window 1 and the sprite window.
constexpr u16 kWindowBits = 0xE000;

// ---- Main task ----

void efxLuna_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    // Raises the counter and, on frame 1, starts the camera's slide, so that needs no step here.
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) {
        StartSubSpell_efxLunaBG(target);
        gLCDControlBuffer.dispcnt &= (u16)~kWindowBits;  // the spell layer blends over the whole screen
        // Sets the blend to where the ramp on the next line begins, so the background fades in
        // from nothing over 10 frames.
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(target, 0, 10, 0, 16, 0);
        Proc* wave = NewefxRestRST(target, 20, 15, 256, 2);
        // Takes the wave task just made, with the same duration of 20, so that its amplitude can
        // be lowered while it runs.
        StartSubSpell_efxLunaRST(target, wave, 20);
        NewEfxRestWINH(target, 20, gLCDControlBuffer.bgoffset[1].x, 0);
        PlaySFX(701, 256, 120, 1);
    }
    if (t == d + 41) {
        StartSubSpell_efxLunaSCR();
        NewEfxRestWINH_(target, 21, 1);
        // The sprites' three phases last 21, 61 and 11 runs, which brings them to their end about
        // when the hit lands at d + 135.
        StartSubSpell_efxLunaOBJ(target);
        NewEfxALPHA(target, 0, 25, 16, 0, 0);
    }
    if (t == d + 55) PlaySFX(702, 256, EfxAnimX(target), 0);
    if (t == d + 70) {
        StartSubSpell_efxLunaBG2(target, 65);
        StartSubSpell_efxLunaBGCOL(target, 65);
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(target, 0, 10, 0, 16, 0);
        // A gentler wave than the first, with half the amplitude. No fading task is tied to it.
        NewefxRestRST(target, 65, 2, 128, 1);
        NewEfxRestWINH_(target, 68, 0);
    }
    if (t == d + 135) {
        NewEfxFlashBgWhite(target, 5);
        EfxDeliverSpellHit(target, p->flag);
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    if (t == d + 140) {
        // The second background's loop has been raising BG1's y, so the scroll is put back to 0
        // before the closing background is set up.
        BG_SetPosition(1, 0, 0);
        StartSubSpell_efxLunaBG3(caster);
    }
    if (t == d + 190) EfxFinishSpell(proc, true);
}

// ---- The wave's fading amplitude ----

void efxLunaRST_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Proc* wave = static_cast<Proc*>(p->child2);
    int k = p->timer;
    // The wave may already have ended, and its record may then belong to another task. The name
    // check keeps this write out of a stranger's fields. The field holds a plain number here, not
    // a pointer.
    if (EfxProcRuns(wave, "efxRestRST"))
        Efx(wave)->tsaClose = reinterpret_cast<const void*>((intptr_t)Interpolate(INTERPOLATE_RSQUARE, 128, 0, k, p->limit));
    p->timer = (s16)++k;
    // Runs for k = 0 to limit, 21 times for a limit of 20, so the last write is the full 0.
    if (k > p->limit) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// ---- The collapse ----

s16* HiddenBg1List() { return gEkrBg1ScrollFlip == 0 ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1; }

// Has no end of its own; efxLunaSCR2_Loop ends it. The whole list is rewritten on each run because
// the lists swap, and the hidden one may hold older offsets.
void efxLunaSCR_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    s16* list = HiddenBg1List();
    for (int line = 0; line < 160; line++) list[line] = (s16)EfxLunaCollapseOffset(line, p->cursor);
}

void efxLunaSCR2_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Proc* collapse = static_cast<Proc*>(p->child);
    int k = p->timer;
    // The scale is 12-bit fixed point, so it climbs from 0 to four times the table: at k = 10 of
    // 20 it is 0x2000, twice the table.
    if (collapse) Efx(collapse)->cursor = Interpolate(INTERPOLATE_LINEAR, 0, 0x4000, k, p->limit);
    p->timer = (s16)++k;
    if (k > p->limit) {
        if (collapse) Proc_End(collapse);
        Proc_Break(proc);
    }
}

// ---- The circling sprites ----
// Radius step at 0x2C, run count at 0x2E, angle at 0x30, centre at 0x32 (x) and 0x3A (y), the
// sprite's number at 0x44.

Anim* LunaSprite(EfxProc* p) { return static_cast<Anim*>(p->child); }

void PlaceCircling(EfxProc* p, int r) {
    Anim* sprite = LunaSprite(p);
    if (!sprite) return;
    // The angle is a 16-bit turn kept in a signed field. The cast makes it unsigned before the
    // shift, so 0xAAA8 gives index 170 and not a negative one.
    int a = (u16)p->values[0] >> 8;
    // Sine values use 4096 for 1, hence the shift by 12. At angle 0 the sprite sits r pixels below
    // the centre.
    sprite->xPosition = (s16)(p->values[1] + ((SinLookup(a) * r) >> 12));
    sprite->yPosition = (s16)(p->values[5] + ((CosLookup(a) * r) >> 12));
}

void RestartSprite(EfxProc* p, u32 script) {
    // Both counters are cleared before the null test, because the next phase counts from 0 whether
    // or not there is a sprite.
    p->timer = 0;
    p->limit = 0;
    Anim* sprite = LunaSprite(p);
    const void* scr = EfxCart(script);
    if (!sprite || !scr) return;
    sprite->pScrStart = sprite->pScrCurrent = static_cast<const u32*>(scr);
    sprite->timer = 0;
}

void efxLunaOBJ_Start(Proc* proc) {
    EfxProc* p = Efx(proc);
    // These tasks are begun with a plain Proc_Start, so the count is raised here and lowered at
    // the end of the spiral inward.
    gEfxBgSemaphore++;
    p->timer = 0;
    p->limit = 0;
    // 0x2AAA is a sixth of a full turn, so sprite 1 starts about 60 degrees on from sprite 0.
    p->values[0] = (s16)(u16)(p->cursor * 0x2AAA);
    const void* scr = EfxCart(kRomAnimScrEfxLuna1);
    Anim* sprite = p->anim && scr ? EfxCreateFrontAnim(p->anim, scr, scr, scr, scr) : nullptr;
    p->child = sprite;
    if (sprite) {
        sprite->timer = 0;
        // Puts 2 in the priority bits (10 and 11) and keeps the tile and palette bits.
        sprite->oam2Base = (u16)((sprite->oam2Base & ~0x0C00) | 0x0800);
        sprite->xPosition = sprite->yPosition = 256;  // parked off screen
    }
    // The centre is read once, so the circle does not follow later movement of the target.
    p->values[1] = (s16)EfxAnimX(p->anim);
    p->values[5] = p->anim ? p->anim->yPosition : 0;
    Proc_Break(proc);
}

void efxLunaOBJ_SpiralOut(Proc* proc) {
    EfxProc* p = Efx(proc);
    int r = Interpolate(INTERPOLATE_RSQUARE, 0, 50, p->timer, 20);
    p->values[0] = (s16)(p->values[0] + 0x200);
    PlaceCircling(p, r);
    // The step stops at 20, so the interpolation is never asked to go past its end.
    p->timer = (s16)std::min(p->timer + 1, 20);
    // Counts runs apart from the radius step. Over 21 runs the angle advances 42 of 256 parts, as
    // each adds 0x200.
    if (++p->limit == 21) {
        RestartSprite(p, kRomAnimScrEfxLuna4);
        Proc_Break(proc);
    }
}

void efxLunaOBJ_Circle(Proc* proc) {
    EfxProc* p = Efx(proc);
    p->values[0] = (s16)(p->values[0] + 0x200);
    PlaceCircling(p, 50);
    if (++p->limit == 61) {
        RestartSprite(p, kRomAnimScrEfxLuna2);
        Proc_Break(proc);
    }
}

void efxLunaOBJ_SpiralIn(Proc* proc) {
    EfxProc* p = Efx(proc);
    int r = Interpolate(INTERPOLATE_SQUARE, 50, 0, p->timer, 10);
    // Turns twice as fast as the two phases before it while the radius shrinks from 50 to 0.
    p->values[0] = (s16)(p->values[0] + 0x400);
    PlaceCircling(p, r);
    p->timer = (s16)std::min(p->timer + 1, 10);
    if (++p->limit == 11) {
        gEfxBgSemaphore--;
        if (p->child) AnimDelete(LunaSprite(p));
        p->child = nullptr;
        Proc_Break(proc);
    }
}

// ---- The second background and its palette cycle ----

void efxLunaBG2_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    gLCDControlBuffer.bgoffset[1].y++;
    // The cleanup is hooked to the task's end by the script, so breaking is enough here. A limit
    // of 65 gives 66 runs.
    if (++p->timer > p->limit) Proc_Break(proc);
}

void efxLunaBG2_OnEnd(Proc*) {
    SpellFx_ClearBG1();
    gEfxBgSemaphore--;
    SetDefaultColorEffects_();
}

void efxLunaBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxTableBgCol_Loop(proc);
    // This count stops the cycle, since the frame table repeats without end. With a length of 65
    // the 60-frame table has begun its second round.
    if (++p->values[0] > p->values[1]) Proc_Break(proc);
}

void efxLunaBGCOL_OnEnd(Proc*) { gEfxBgSemaphore--; }

}  // namespace

int EfxLunaCollapseOffset(int line, int scale) {
    if (line < 16 || line >= 112) return 0;
    int v = (gLunaBgScrollOffsets[line - 16] * scale) >> 12;  // floor
    return line < 64 ? std::max(v, line - 112) : std::min(v, 112 - line);
}

const ProcCmd ProcScr_efxLuna[] = {PROC_NAME("efxLuna"), PROC_REPEAT(efxLuna_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxLunaBG[] = {PROC_NAME("efxLunaBG"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
const ProcCmd ProcScr_efxLunaBG2[] = {PROC_NAME("efxLunaBG2"), PROC_ONEND(efxLunaBG2_OnEnd), PROC_REPEAT(efxLunaBG2_Loop), PROC_END};
const ProcCmd ProcScr_efxLunaBGCOL[] = {PROC_NAME("efxLunaBGCOL"), PROC_MARK(10), PROC_ONEND(efxLunaBGCOL_OnEnd),
                                        PROC_REPEAT(efxLunaBGCOL_Loop), PROC_END};
const ProcCmd ProcScr_efxLunaBG3[] = {PROC_NAME("efxLunaBG3"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
// The four phases run in this order, each repeating until it breaks. The first breaks on its first
// run, so it acts as a one-time setup.
const ProcCmd ProcScr_efxLunaOBJ[] = {PROC_NAME("efxLunaOBJ"),       PROC_REPEAT(efxLunaOBJ_Start),   PROC_REPEAT(efxLunaOBJ_SpiralOut),
                                      PROC_REPEAT(efxLunaOBJ_Circle), PROC_REPEAT(efxLunaOBJ_SpiralIn), PROC_END};
const ProcCmd ProcScr_efxLunaRST[] = {PROC_NAME("efxLunaRST"), PROC_REPEAT(efxLunaRST_Loop), PROC_END};
const ProcCmd ProcScr_efxLunaSCR[] = {PROC_NAME("efxLunaSCR"), PROC_REPEAT(efxLunaSCR_Loop), PROC_END};
const ProcCmd ProcScr_efxLunaSCR2[] = {PROC_NAME("efxLunaSCR2"), PROC_REPEAT(efxLunaSCR2_Loop), PROC_END};

void StartSpellAnimLuna(Anim* caster) { EfxStartSpellMain(ProcScr_efxLuna, caster, true); }

void StartSubSpell_efxLunaBG(Anim* anim) {
    NewEfxTableBg(ProcScr_efxLunaBG, &kLunaBg, anim);
}

Proc* StartSubSpell_efxLunaRST(Anim* anim, Proc* wave, int duration) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxLunaRST, anim);
    EfxProc* p = Efx(proc);
    p->limit = (s16)duration;
    p->child2 = wave;
    return proc;
}

Proc* StartSubSpell_efxLunaSCR() {
    Proc* proc = Proc_Start(ProcScr_efxLunaSCR, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->timer = 0;
    p->limit = 0;
    p->cursor = 0;
    // Started after the scale is cleared, and given this task so that it can drive it and end it.
    StartSubSpell_efxLunaSCR2(proc);
    return proc;
}

Proc* StartSubSpell_efxLunaSCR2(Proc* collapse) {
    Proc* proc = Proc_Start(ProcScr_efxLunaSCR2, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->child = collapse;
    p->timer = 0;
    p->limit = 20;
    return proc;
}

void StartSubSpell_efxLunaOBJ(Anim* anim) {
    for (int n = 0; n < 8; n++) {
        EfxProc* p = Efx(Proc_Start(ProcScr_efxLunaOBJ, PROC_TREE(3)));
        p->anim = anim;
        // The sprite's number, from which its first phase works out the starting angle.
        p->cursor = n;
    }
    EfxLoadSpellSprites(kRomPalLunaSprites, kRomImgLunaSprites);
}

void StartSubSpell_efxLunaBG2(Anim* anim, int duration) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxLunaBG2, anim));
    p->limit = (s16)duration;
    if (const void* image = EfxCart(kRomImgLunaBg2)) SpellFx_RegisterBgGfx(image, 8192);
    if (const void* pal = EfxCart(kRomPalLunaBg2)) SpellFx_RegisterBgPal(pal, 32);
    // Must come before the map is written, or it would wipe it.
    SpellFx_ClearBG1();
    // 32 rows are written although the screen shows 20, because the loop scrolls this background
    // vertically.
    if (const void* map = EfxCart(kRomTsaLunaBg2); map && anim) SpellFx_WriteBgMapExt(anim, map, 30, 32);
    SpellFx_SetSomeColorEffect();
    EfxPlaceSpellBg(anim, EFXBG_SHIFT_OVER);
    gLCDControlBuffer.dispcnt &= (u16)~kWindowBits;
}

void StartSubSpell_efxLunaBGCOL(Anim* anim, int duration) {
    // Loads the first palette at once, before the cycle's task has had a run.
    if (const void* pal = EfxCart(kRomPalLunaBg2)) SpellFx_RegisterBgPal(pal, 32);
    Proc* proc = NewEfxTableBgCol(ProcScr_efxLunaBGCOL, kFramesLunaBgCol.data(), kRomPalLunaBg2, anim);
    EfxProc* p = Efx(proc);
    p->values[0] = 0;               // runs
    p->values[1] = (s16)duration;   // length
}

void StartSubSpell_efxLunaBG3(Anim* anim) { NewEfxTableBg(ProcScr_efxLunaBG3, &kLunaBg3, anim); }

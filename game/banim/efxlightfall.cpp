// The light-fall tome: a side wash of particles, a first background on the target, a second
// on the caster, a third that changes image and palette with its maps, a fall of particles, a
// fade to white under a long flash, then the quake, a fourth background running upward, the
// hit with rising particles and three short flashes.
#include "game/banim/efxlightfall.h"
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/efxtomekit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrquake.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// Runs one spell as a timeline: a main loop starts short-lived helper procs at set frames, and
// they do the drawing. The backgrounds take turns on layer 1, so their frame tables and start
// frames have to agree. An emitter walks a fixed list and starts one proc per particle, which owns
// its sprite until it deletes it. The emitter, particle and fade loops each lower gEfxBgSemaphore
// by one as they break, so every way out of them has to keep that count balanced. Start functions
// take an anim that several of them swap for the opposite side, so check which side a call
// expects.
static const void* CartData(u32 address) { return HlvPtr<const void>(address); }

// Kept as plain integers because they are cartridge addresses; CartData turns each into a readable
// pointer at the point of use.
constexpr u32 kRomImgIvaldiBg1 = 0x086937C0;
constexpr u32 kRomPalIvaldiBg1 = 0x086945C4;
constexpr u32 kRomImgIvaldiBg2 = 0x08695B10;
constexpr u32 kRomPalIvaldiBg2 = 0x08696840;
constexpr u32 kRomPalArrayIvaldiBg3 = 0x0869E810;
constexpr u32 kRomTsaIvaldiBg4 = 0x086A1D00;
constexpr u32 kRomImgIvaldiBg4 = 0x086A06A8;
constexpr u32 kRomPalIvaldiBg4 = 0x086A1CE0;
constexpr u32 kRomPalIvaldiParticles = 0x08692B10;
constexpr u32 kRomImgIvaldiParticles = 0x086926E0;
// The small particles' scripts by type (0-3), for a caster on the left and on the right.
constexpr u32 kRomAnimScrIvaldL[4] = {0x086936C4, 0x086936F0, 0x0869371C, 0x08693760};
constexpr u32 kRomAnimScrIvaldR[4] = {0x0869307C, 0x086930A8, 0x086930D4, 0x08693118};
constexpr u32 kRomAnimScrIvald2R = 0x0869316C;
constexpr u32 kRomAnimScrIvald2L = 0x08693160;

// Pairs of map index and frames shown, closed by 0xFFFF. This one plays maps 11 down to 0 at 2
// frames each, 24 in all, so a start at d + 20 is over well before the second background at d +
// 73.
static const u16 kFramesIvaldiBG1[] = {11, 2, 10, 2, 9, 2, 8, 2, 7, 2, 6, 2, 5, 2, 4, 2, 3, 2, 2, 2, 1, 2, 0, 2, 0xFFFF, 0};
// Map 0 returns between the others with shorter and shorter holds (20, 10, 5). The total is 43
// frames, so from d + 73 it ends near d + 116, just ahead of the third background at d + 118.
// Lengthening an entry would make the two overlap on layer 1.
static const u16 kFramesIvaldiBG2[] = {1, 2, 0, 20, 2, 2, 0, 10, 3, 2, 0, 5, 4, 2, 0xFFFF, 0};
// The indices also pick the image and the palette, so none may go past 10, the last entry of
// PalArray_IvaldiBg3.
static const u16 kFramesIvaldiBG3[] = {0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 5, 5, 6, 55, 7, 4, 8, 2, 9, 2, 10, 2, 0xFFFF, 0};
static const u16 kFramesIvaldiBG4[] = {0, 120, 0xFFFF, 0};
static const u32 TsaArray_IvaldiBg4[] = {kRomTsaIvaldiBg4};
// One palette for each of the third background's 11 maps.
static const u32 PalArray_IvaldiBg3[11] = {
    kRomPalArrayIvaldiBg3 + 0 * 32, kRomPalArrayIvaldiBg3 + 1 * 32, kRomPalArrayIvaldiBg3 + 2 * 32, kRomPalArrayIvaldiBg3 + 3 * 32,
    kRomPalArrayIvaldiBg3 + 4 * 32, kRomPalArrayIvaldiBg3 + 5 * 32, kRomPalArrayIvaldiBg3 + 6 * 32, kRomPalArrayIvaldiBg3 + 7 * 32,
    kRomPalArrayIvaldiBg3 + 8 * 32, kRomPalArrayIvaldiBg3 + 9 * 32, kRomPalArrayIvaldiBg3 + 10 * 32,
};

// Every start frame is an offset from the camera move's duration d, so a longer move delays the
// whole spell without changing its inner timing: with d = 16 the side wash starts at t = 27. The
// tests are for equality, so each step relies on t passing through its exact value.
static void efxIvaldi_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int d = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) PrepareSomeIvaldiParticleGraphics();
    // The target is passed here, but the emitter stores the opposite anim, the caster, and each
    // particle swaps again and so draws for the target.
    if (t == d + 11) StartSpellOBJ_IvaldiSideWash(target, 26);
    if (t == d + 20) {
        EfxTomeSound(979, caster);
        StartSpellBG_IvaldiBG1(target);
    }
    if (t == d + 73) {
        EfxTomeSound(980, caster);
        StartSpellBG_IvaldiBG2(target);
    }
    if (t == d + 118) StartSpellBG_IvaldiBG3(target);
    if (t == d + 124) StartSpellOBJ_IvaldiFall(target, 70);
    // The two blend masks share no layer: the two flagged in A are left out of B. The 60-frame
    // flash started here runs to d + 258, the frame on which the quake and the fourth background
    // begin.
    if (t == d + 198) {
        SetBlendTargetA(1, 1, 0, 0, 0);
        SetBlendTargetB(0, 0, 1, 1, 1);
        StartSubSpell_efxIvaldiWOUT(target, 60, 30);
    }
    if (t == d + 258) {
        StartSpellThing_MagicQuake(target, 120, 10);
        StartSpellBG_IvaldiBG4(target);
    }
    if (t == d + 263) {
        StartSubSpell_efxIvaldiOBJUprise(target, 92);
        EfxTomeHit(target, p->flag, true);
    }
    if (t == d + 278 || t == d + 340 || t == d + 352) NewEfxFlashBgWhite(target, 2);
    if (t == d + 358) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxIvaldi[] = {
    PROC_NAME("efxIvaldi"),
    PROC_REPEAT(efxIvaldi_Loop_Main),
    PROC_END,
};

void StartSpellAnimIvaldi(Anim* caster) { EfxTomeStart(ProcScr_efxIvaldi, caster); }

// ---- Backgrounds ----

const ProcCmd ProcScr_efxIvaldiBG1[] = {
    PROC_NAME("efxIvaldiBG1"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};
const ProcCmd ProcScr_efxIvaldiBG2[] = {
    PROC_NAME("efxIvaldiBG2"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};
const ProcCmd ProcScr_efxIvaldiBG3[] = {
    PROC_NAME("efxIvaldiBG3"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

// Common start for the backgrounds that keep one image and palette throughout, hence the null
// image table. The same map list serves both battle distances.
static void StartIvaldiBG(const ProcCmd* script, Anim* anim, const u16* table, const char* maps, u32 image, u32 palette) {
    const u32* tsa = EfxTomeNamedLut(maps);
    StartEfxTomeBg(script, anim, table, tsa, tsa, nullptr, kTomeBgOriginEachFrame);
    SpellFx_RegisterBgGfx(CartData(image), 8192);
    SpellFx_RegisterBgPal(CartData(palette), 32);
    BG_SetPosition(1, 0, 0);
    SpellFx_SetSomeColorEffect();
}

void StartSpellBG_IvaldiBG1(Anim* anim) {
    StartIvaldiBG(ProcScr_efxIvaldiBG1, anim, kFramesIvaldiBG1, "TsaArray_IvaldiBg1", kRomImgIvaldiBg1, kRomPalIvaldiBg1);
}

// Swaps sides before starting, so a call with the target puts this background on the caster.
void StartSpellBG_IvaldiBG2(Anim* anim) {
    StartIvaldiBG(ProcScr_efxIvaldiBG2, GetAnimAnotherSide(anim), kFramesIvaldiBG2, "TsaArray_IvaldiBg2", kRomImgIvaldiBg2,
                  kRomPalIvaldiBg2);
}

// Clears the layer and resets the colour effects first, then loads no image or palette itself: the
// flags make the loop fetch both for each map. The palette array therefore has to be attached to
// the proc before its loop first runs.
void StartSpellBG_IvaldiBG3(Anim* anim) {
    SpellFx_ClearBG1();
    SetDefaultColorEffects_();
    const u32* tsa = EfxTomeNamedLut("TsaArray_IvaldiBg3");
    Proc* proc = StartEfxTomeBg(ProcScr_efxIvaldiBG3, anim, kFramesIvaldiBG3, tsa, tsa, EfxTomeNamedLut("ImgArray_IvaldiBg3"),
                                kTomeBgOriginEachFrame | kTomeBgImagePerEntry | kTomeBgImageAfterMap | kTomeBgPalettePerEntry);
    EfxTomeSetPaletteArray(proc, PalArray_IvaldiBg3);
    BG_SetPosition(1, 0, 0);
    SpellFx_SetSomeColorEffect();
}

// The fourth background: its 256-line map runs upward 24 lines a frame, written once.
enum { kBg4X = 0x34, kBg4Y = 0x3C };

static void efxIvaldiBG4_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Wraps at 256, the map's height in lines, so the scroll has no seam and the value stays
    // small: 0, 24, ... 240, then 264 becomes 8. The first pass already shows 24.
    EfxField16(p, kBg4Y) = (s16)((EfxField16(p, kBg4Y) + 24) % 256);
    int i = EfxStepFrames(p);
    BG_SetPosition(1, EfxField16(p, kBg4X), EfxField16(p, kBg4Y));
    BG_EnableSyncByMask(2);
    // An index of 0 or more asks for a map to be drawn and -1 marks the end of the table; any
    // other value means the frame only scrolls.
    if (i >= 0) {
        const void* map = EfxTomeLut(static_cast<const u32*>(gEkrDistanceType == 0 ? p->tsaClose : p->tsaOther), i);
        if (map) {
            LZ77UnCompWram(map, gEkrTsaBuffer);
            // 30 columns cover the 240-pixel screen width, and 32 rows fill the full 256 lines
            // that the scroll passes through.
            EfxTomeCopyMap(gEkrTsaBuffer, 30, 32, p->anim);
        }
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxIvaldiBG4[] = {
    PROC_NAME("efxIvaldiBG4"),
    PROC_REPEAT(efxIvaldiBG4_Loop),
    PROC_END,
};

// Has its own loop because of the scroll, so it fills in the proc by hand. Only the vertical field
// changes later; the horizontal one stays at 0.
void StartSpellBG_IvaldiBG4(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxIvaldiBG4, anim);
    p->table = kFramesIvaldiBG4;
    p->tsaClose = p->tsaOther = TsaArray_IvaldiBg4;
    EfxField16(p, kBg4X) = EfxField16(p, kBg4Y) = 0;
    SpellFx_RegisterBgGfx(CartData(kRomImgIvaldiBg4), 8192);
    SpellFx_RegisterBgPal(CartData(kRomPalIvaldiBg4), 32);
    BG_SetPosition(1, 0, 0);
    SpellFx_SetSomeColorEffect();
}

// ---- Particles ----

void PrepareSomeIvaldiParticleGraphics() {
    // Called early by the main loop and again at each emitter start, so an emitter does not depend
    // on graphics loaded before it.
    SpellFx_RegisterObjPal(CartData(kRomPalIvaldiParticles), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgIvaldiParticles), 4096);
}

struct IvaldiParticle {
    s16 x, y, kind;  // kind: the small particle's type, or the rising particle's flag
};
static const IvaldiParticle kSideWash[] = {{104, 95, 1}, {120, 36, 1}, {100, 10, 1}, {94, 54, 0},
                                           {100, 48, 1}, {104, 102, 0}, {96, 16, 1}, {128, 80, 1}};
static const IvaldiParticle kFall[] = {{152, 84, 3}, {48, 84, 3},  {188, 106, 3}, {104, 103, 2}, {36, 102, 2}, {176, 97, 3},
                                       {56, 100, 3}, {158, 103, 2}, {66, 92, 3},  {230, 92, 3},  {104, 108, 3}};
static const IvaldiParticle kUprise[] = {{200, 112, 1}, {67, 91, 1},  {13, 89, 1},   {203, 76, 1},  {223, 2, 1},   {14, 111, 1},
                                         {224, 108, 1}, {368, 112, 1}, {58, 45, 0},   {127, 66, 0},  {163, 20, 0},  {167, 62, 0},
                                         {56, 96, 0},   {128, 66, 0},  {56, 112, 0},  {168, 112, 0}, {164, 112, 0}, {65, 120, 0}};

// An emitter: from its frame `first`, every `every` frames a particle of its list.
struct IvaldiEmitter {
    // The count is written by hand and is the only bound on reading the list, so it has to change
    // together with the list's length.
    const IvaldiParticle* list;
    int count, first, every, particleLife;
    bool rising;
};
// The order matters: the start functions pass 0, 1 and 2 as indices into this table.
static const IvaldiEmitter kEmitters[3] = {
    {kSideWash, 8, 3, 3, 26, false},
    {kFall, 11, 7, 6, 64, false},
    {kUprise, 18, 5, 5, 64, true},
};

// Timer values start at 1 because the increment comes before the tests. The side wash emits at 3,
// 6, ... 24, its 8 particles fitting a life of 26; the fall at 7, 13, ... 67 within 70; the rise
// at 5, 10, ... 90 within 92. A shorter life would cut off the end of the list.
static void IvaldiEmitter_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const IvaldiEmitter& e = kEmitters[p->variant];
    int t = ++p->timer;
    if (t >= e.first && (t - e.first) % e.every == 0 && p->cursor < e.count) {
        // Given the caster, the particle draws for the target.
        const IvaldiParticle& at = e.list[p->cursor++];
        if (e.rising) StartSubSpell_efxIvaldiOBJ2(p->anim, e.particleLife, at.x, at.y, at.kind);
        else StartSubSpell_efxIvaldiOBJ1(p->anim, e.particleLife, at.x, at.y, at.kind);
    }
    // Tests for equality, so a life has to be at least 1. Particles already started run on after
    // the emitter ends, as each has its own proc and limit.
    if (t == p->limit) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxIvaldiOBJSideWash[] = {
    PROC_NAME("efxIvaldiOBJSideWash"),
    PROC_REPEAT(IvaldiEmitter_Loop),
    PROC_END,
};
const ProcCmd ProcScr_efxIvaldiOBJFall[] = {
    PROC_NAME("efxIvaldiOBJFall"),
    PROC_REPEAT(IvaldiEmitter_Loop),
    PROC_END,
};
const ProcCmd ProcScr_efxIvaldiOBJUprise[] = {
    PROC_NAME("efxIvaldiOBJUprise"),
    PROC_REPEAT(IvaldiEmitter_Loop),
    PROC_END,
};

static void StartIvaldiEmitter(const ProcCmd* script, int kind, Anim* anim, int life) {
    PrepareSomeIvaldiParticleGraphics();
    EfxProc* p = StartEfxSubProc(script, GetAnimAnotherSide(anim));
    p->limit = (s16)life;
    p->variant = (u8)kind;
}

void StartSpellOBJ_IvaldiSideWash(Anim* anim, int life) { StartIvaldiEmitter(ProcScr_efxIvaldiOBJSideWash, 0, anim, life); }
void StartSpellOBJ_IvaldiFall(Anim* anim, int life) { StartIvaldiEmitter(ProcScr_efxIvaldiOBJFall, 1, anim, life); }
void StartSubSpell_efxIvaldiOBJUprise(Anim* anim, int life) { StartIvaldiEmitter(ProcScr_efxIvaldiOBJUprise, 2, anim, life); }

// A particle: its sprite (drawn for the anim's other side, the target) at a screen place with
// sprite priority 1, deleted when its life is over; the rising one moves up 16 a frame.
static void IvaldiParticle_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* sprite = static_cast<Anim*>(p->child);
    // A start at y = 120 is at -8 after 8 passes, so a rising particle leaves the top of the
    // screen long before its 64 frames are over.
    if (p->variant && sprite) sprite->yPosition = (s16)(sprite->yPosition - 16);
    if (++p->timer == p->limit) {
        gEfxBgSemaphore--;
        if (sprite) AnimDelete(sprite);
        p->child = nullptr;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxIvaldiOBJ1[] = {
    PROC_NAME("efxIvaldiOBJ1"),
    PROC_REPEAT(IvaldiParticle_Loop),
    PROC_END,
};
const ProcCmd ProcScr_efxIvaldiOBJ2[] = {
    PROC_NAME("efxIvaldiOBJ2"),
    PROC_REPEAT(IvaldiParticle_Loop),
    PROC_END,
};

// Takes one semaphore count, which the particle loop gives back. Without a target or a sprite the
// proc still runs for its full life, so the count stays balanced. The returned sprite may be null
// and belongs to the proc, so callers must not delete it.
static Anim* StartIvaldiParticle(const ProcCmd* script, Anim* anim, int life, int x, int y, u32 spriteScript, bool rising) {
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(script, PROC_TREE(3)));
    Anim* target = GetAnimAnotherSide(anim);
    p->anim = target;
    p->timer = 0;
    p->limit = (s16)life;
    p->variant = rising ? 1 : 0;
    const void* s = CartData(spriteScript);
    Anim* sprite = target ? EfxCreateFrontAnim(target, s, s, s, s) : nullptr;
    if (sprite) {
        sprite->xPosition = (s16)x;
        sprite->yPosition = (s16)y;
        // Both priority bits are cleared before 1 is set; with the OR alone, a sprite at priority
        // 2 would end up at 3.
        sprite->oam2Base = (u16)((sprite->oam2Base & ~0x0C00) | 0x0400);
    }
    p->child = sprite;
    return sprite;
}

Anim* StartSubSpell_efxIvaldiOBJ1(Anim* anim, int life, int x, int y, int type) {
    // Maps any type onto the four scripts: 0 to 2 stay as they are, 3 to 5 share entry 3, and
    // everything else falls back to 0, so 4 gives 3 and 7 gives 0.
    int k = type >= 3 && type <= 5 ? 3 : type >= 0 && type <= 2 ? type : 0;
    // The side tested is that of the anim passed in, which is the caster when an emitter calls; a
    // null anim counts as right.
    bool left = anim && GetAnimPosition(anim) == 0;
    return StartIvaldiParticle(ProcScr_efxIvaldiOBJ1, anim, life, x, y, left ? kRomAnimScrIvaldL[k] : kRomAnimScrIvaldR[k], false);
}

// The script depends on the flag alone, not on the side the caster stands on.
Anim* StartSubSpell_efxIvaldiOBJ2(Anim* anim, int life, int x, int y, int flag) {
    return StartIvaldiParticle(ProcScr_efxIvaldiOBJ2, anim, life, x, y, flag == 1 ? kRomAnimScrIvald2R : kRomAnimScrIvald2L, true);
}

// ---- The fade to white ----

static void efxIvaldiWOUT_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // With a limit of 30, timer 0 gives level 0, 15 gives 8 and 30 gives 16.
    int level = Interpolate(INTERPOLATE_LINEAR, 0, 16, p->timer, p->limit);
    // Starts from a fresh copy of the palette on each pass, so the whitening does not build up on
    // itself and gPaletteBuffer keeps its true colours.
    memcpy(gEfxPal, gPaletteBuffer, sizeof gEfxPal);
    EfxPalWhiteInOut(gEfxPal, 0, 32, level);
    // Using > instead of == lets the pass with timer equal to limit run, which is the one that
    // reaches the full level 16; a duration of 30 therefore takes 31 passes.
    if (++p->timer > p->limit) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxIvaldiWOUT[] = {
    PROC_NAME("efxIvaldiWOUT"),
    PROC_REPEAT(efxIvaldiWOUT_Loop),
    PROC_END,
};

// The two lengths are independent: the fade takes its own duration while the flash lasts
// flashFrames, here 30 against 60.
void StartSubSpell_efxIvaldiWOUT(Anim* anim, int flashFrames, int duration) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxIvaldiWOUT, anim));
    p->limit = (s16)duration;
    NewEfxFlashBgWhite(anim, flashFrames);
}

// The anima tomes: the wind tome (a gust sprite, a white flash and a two-map background on the
// target), the thunder tome (a long storm background, a blackout at VBlank, a white fade and
// a bolt sprite), the ice tome (a tornado, 32 snowflakes, a burst) and the holy wind (a sliding
// background, a squeeze of the background toward its middle rows, two still backgrounds).
#include "game/banim/efxanima.h"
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

static const u32* Cart(u32 address) { return HlvPtr<const u32>(address); }
// The kRom constants are plain cart addresses, not pointers, so a use in this code goes through
// this function or Cart, which differ only in the pointer type. The tome kit's starters are the
// exception: they take the palette's address as a number.
static const void* CartData(u32 address) { return HlvPtr<const void>(address); }

// ---- The wind tome ----

constexpr u32 kRomImgAircaliburBg = 0x08621960;
constexpr u32 kRomTsaAircaliburBgA = 0x08622FEC;
constexpr u32 kRomTsaAircaliburBgB = 0x08623174;
constexpr u32 kRomPalAircaliburBg = 0x08622F2C;
constexpr u32 kRomAnimScrAlacaliburLeftFront = 0x086267D8;
constexpr u32 kRomAnimScrAlacaliburRightFront = 0x08625094;
constexpr u32 kRomAnimScrAlacaliburLeftBack = 0x0862688C;
constexpr u32 kRomAnimScrAlacaliburRightBack = 0x08625148;
constexpr u32 kRomPalAircaliburSprites = 0x08623A9C;
constexpr u32 kRomImgAircaliburSprites = 0x086234D8;

// One image serves both maps. The frame list below picks map 0 or 1 by its index.
static const u32 TsaArray_AircaliburBg[] = {kRomTsaAircaliburBgA, kRomTsaAircaliburBgB};
// Frame lists are pairs of entry index and duration, closed by 0xFFFF. Here map 0 stays for 2
// frames and map 1 for 9, 11 in all. The colour list below also adds up to 11 (1+1+1+1+5+2), so a
// change to one needs the same change to the other.
static const u16 kFramesAlacaliburBG[] = {0, 2, 1, 9, 0xFFFF, 0};
static const u16 kFramesAlacaliburBGCOL[] = {2, 1, 3, 1, 4, 1, 5, 1, 0, 5, 1, 2, 0xFFFF, 0};

// Runs once a frame and fires each step when the counter equals its frame, so a step happens
// exactly once. The gust starts at frame 1 and the camera's travel time goes into b, which the
// later steps hang on. With distance type 0 and no camera travel b is 58: flash at 58, background
// at 64, hit at 66, finish at 72. Other distance types come 8 frames earlier.
static void Loop_efxAlacalibur(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int t = ++p->timer;
    int b = (gEkrDistanceType == 0 ? 58 : 50) + EfxGetCamMovDuration();
    if (t == 1) {
        StartSubSpell_efxAlacaliburOBJ(caster);
        EfxTomeSound(264, caster);
        NewEfxFarAttackWithDistance(caster, -1);
    }
    if (t == b) NewEfxFlashBgWhite(caster, 6);
    // The background comes in 6 frames after the flash began, the length given to the flash, so
    // the change happens under white.
    if (t == b + 6) {
        StartSubSpell_efxAlacaliburBG(target);
        StartSubSpell_efxAlacaliburBGCOL(target);
        // The 6 and 5 add up to the 11 frames of the background's list.
        NewEfxALPHA(target, 6, 5, 16, 0, 0);
        EfxTomeSound(265, target);
    }
    if (t == b + 8) EfxTomeHit(target, p->flag, true);
    if (t == b + 14) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxAlacalibur[] = {
    PROC_NAME("efxAlacalibur"),
    PROC_REPEAT(Loop_efxAlacalibur),
    PROC_END,
};

void StartSpellAnimAircalibur(Anim* caster) { EfxTomeStart(ProcScr_efxAlacalibur, caster); }

const ProcCmd ProcScr_efxAlacaliburBG[] = {
    PROC_NAME("efxAlacaliburBG"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxAlacaliburBG(Anim* anim) {
    // The same map array fills both map arguments, and there is no image array: the image is
    // loaded once below and only the map changes from frame to frame.
    StartEfxTomeBg(ProcScr_efxAlacaliburBG, anim, kFramesAlacaliburBG, TsaArray_AircaliburBg, TsaArray_AircaliburBg, nullptr,
                   kTomeBgMap32x20);
    SpellFx_RegisterBgGfx(CartData(kRomImgAircaliburBg), 8192);
    SpellFx_SetSomeColorEffect();
    BG_SetPosition(1, EfxTomeHitBgX(anim), 0);
}

const ProcCmd ProcScr_efxAlacaliburBGCOL[] = {
    PROC_NAME("efxAlacaliburBGCOL"),
    PROC_MARK(10),
    PROC_REPEAT(EfxTomeBgColLoop),
    PROC_END,
};

void StartSubSpell_efxAlacaliburBGCOL(Anim* anim) {
    StartEfxTomeBgCol(ProcScr_efxAlacaliburBGCOL, anim, kFramesAlacaliburBGCOL, kRomPalAircaliburBg);
}

const ProcCmd ProcScr_efxAlacaliburOBJ[] = {
    PROC_NAME("efxAlacaliburOBJ"),
    PROC_REPEAT(EfxTomeSpriteLoop),
    PROC_END,
};

void StartSubSpell_efxAlacaliburOBJ(Anim* anim) {
    Anim* sprite = EfxCreateFrontAnim(anim, CartData(kRomAnimScrAlacaliburLeftFront), CartData(kRomAnimScrAlacaliburRightFront),
                                      CartData(kRomAnimScrAlacaliburLeftBack), CartData(kRomAnimScrAlacaliburRightBack));
    // Moves the gust 72 pixels right for a caster at position 0 and 72 left otherwise. A null
    // sprite skips only the move; the graphics and the task are still set up.
    if (sprite) sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(anim) == 0 ? 72 : -72));
    SpellFx_RegisterObjPal(CartData(kRomPalAircaliburSprites), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgAircaliburSprites), 4096);
    StartEfxTomeSprite(ProcScr_efxAlacaliburOBJ, anim, sprite, 96, true);
}

// ---- The thunder tome ----

constexpr u32 kRomPalBoltingBg = 0x08608838;
constexpr u32 kRomAnimScrThunderstormOBJ = 0x0860A5D4;
constexpr u32 kRomPalBoltingSprites = 0x085F3F40;
constexpr u32 kRomImgBoltingSprites = 0x085F3AA8;

// 17 entries, 139 frames in all. Entry 9 comes back between the short ones, and the last two
// entries hold for 38 frames each.
static const u16 kFramesThunderstormBG[] = {0, 2, 1, 2, 2, 2, 3, 2, 7, 8, 4, 3, 9, 8, 7, 1,  9,  8,
                                            5, 2, 9, 8, 8, 1, 9, 8, 6, 2, 9, 6, 9, 38, 10, 38, 0xFFFF, 0};

// Every step is offset by the camera's travel time c, so nothing starts before the camera has
// arrived. The storm's background and its colour task start together, and the colour task then
// keeps its own time; a shift of the steps here has to be matched by the waits in its script.
static void Loop_efxThunderstorm(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int c = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == c + 1) {
        EfxTomeSound(281, target);
        StartSubSpell_efxThunderstormBG(target);
        StartSubSpell_efxThunderstormCOLOR(target);
    }
    // Darkening takes 3 frames (0 to 2) and the hold 4 (0 to 3), so the blackout covers 7 frames
    // from c + 89. The bolt and the hit at c + 94 fall inside it.
    if (t == c + 89) StartSubSpell_efxThunderstormDARK(target, 2, 3);
    if (t == c + 94) {
        StartSubSpell_efxThunderstormOBJ(target);
        EfxTomeHit(target, p->flag, true);
    }
    if (t == c + 200) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxThunderstorm[] = {
    PROC_NAME("efxThunderstorm"),
    PROC_REPEAT(Loop_efxThunderstorm),
    PROC_END,
};

void StartSpellAnimBolting(Anim* caster) { EfxTomeStart(ProcScr_efxThunderstorm, caster); }

const ProcCmd ProcScr_efxThunderstormBG[] = {
    PROC_NAME("efxThunderstormBG"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxThunderstormBG(Anim* anim) {
    // With kTomeBgEndKeepsBg1 the background is left for the colour task to remove:
    // efxThunderstormColor_Loop_C clears it once its blend has reached 0.
    StartEfxTomeNamedBg(ProcScr_efxThunderstormBG, anim, kFramesThunderstormBG, "TsaArray_BoltingBg", "ImgArray_BoltingBg",
                        kTomeBgImagePerEntry | kTomeBgEndKeepsBg1, kRomPalBoltingBg);
}

// The bolt: made on the task's first frame, deleted 100 frames later.
static void efxThunderstormOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const void* script = CartData(kRomAnimScrThunderstormOBJ);
    // The same script goes in for both sides and both layers, so the bolt looks the same whichever
    // side is hit. Proc_Break below lets this step run only once, and the sprite stays in p->child
    // for the script's last step to end.
    p->child = EfxCreateFrontAnim(p->anim, script, script, script, script);
    SpellFx_RegisterObjPal(CartData(kRomPalBoltingSprites), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgBoltingSprites), 4096);
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxThunderstormOBJ[] = {
    PROC_NAME("efxThunderstormOBJ"),
    PROC_REPEAT(efxThunderstormOBJ_Loop),
    PROC_SLEEP(100),
    PROC_REPEAT(EfxEndSprite),
    PROC_END,
};

void StartSubSpell_efxThunderstormOBJ(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxThunderstormOBJ, anim));
    // There is no sprite until the task's first run creates it.
    p->child = nullptr;
}

// The white fade: after the storm's first 94 frames a white flash of 38 frames whose white
// fades back to the real colours over 6 frames, then the background's blend fades out.
static void efxThunderstormColor_Loop_A(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxTomeSound(282, p->anim);
    NewEfxFlashBgWhite(p->anim, 38);
    // Resets the counter for the next step, which with a limit of 5 runs for counts 0 to 5, that
    // is 6 frames.
    p->timer = 0;
    p->limit = 5;
    Proc_Break(proc);
}

static void efxThunderstormColor_Loop_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    int level = Interpolate(INTERPOLATE_LINEAR, 16, 0, p->timer, p->limit);
    // Starts from the real palette again on each frame, because the whitening changes gEfxPal in
    // place. Without this copy the levels would pile up and the colours could not come back. The
    // blackout below leaves the copy out for just that effect.
    memcpy(gEfxPal, gPaletteBuffer, sizeof gEfxPal);
    // 32 palettes of 16 colours are the whole palette memory, backgrounds and sprites. The level
    // goes from 16 at count 0 to 0 at count 5.
    EfxPalWhiteInOut(gEfxPal, 0, 32, level);
    // The old count is compared, so the step still runs at timer == limit and the fade reaches its
    // exact end value before the task moves on. The other timed steps here count the same way: a
    // limit of n gives n + 1 frames.
    if (p->timer++ == p->limit) {
        p->timer = 0;
        p->limit = 10;
        Proc_Break(proc);
    }
}

static void efxThunderstormColor_Loop_C(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Only the first weight falls, from 16 to 0 over 11 frames. The second stays at 16, so what
    // lies behind keeps its full brightness while the storm fades away.
    SetBlendConfig(BLEND_ALPHA, Interpolate(INTERPOLATE_LINEAR, 16, 0, p->timer, p->limit), 16, 0);
    if (p->timer++ == p->limit) {
        // BG1 is cleared only now that its weight is 0, so it does not vanish visibly. The default
        // colour effects come after that, since they end the blend which hides it. The semaphore
        // gives back the count held for this task.
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxThunderstormCOLOR[] = {
    PROC_NAME("efxThunderstormCOLOR"),
    PROC_SLEEP(94),
    PROC_REPEAT(efxThunderstormColor_Loop_A),
    PROC_SLEEP(3),
    PROC_REPEAT(efxThunderstormColor_Loop_B),
    PROC_SLEEP(20),
    PROC_REPEAT(efxThunderstormColor_Loop_C),
    PROC_END,
};

void StartSubSpell_efxThunderstormCOLOR(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxThunderstormCOLOR, anim));
    p->limit = 5;
}

// The blackout, at VBlank: the work palette darkened in place (so the levels add up to black)
// and shown straight, then held.
static void ShowWorkPalette() {
    // Writes palette memory directly and then turns the normal sync off, so that a pending copy of
    // gPaletteBuffer does not put the real colours back over the dark ones.
    memcpy(HlvPtr<void>(HLV_PLTT_BASE), gEfxPal, sizeof gEfxPal);
    DisablePaletteSync();
}

static void efxThunderstormDark_Loop_A(Proc* proc) {
    EfxProc* p = Efx(proc);
    // With darken = 2 the levels are 0, 8 and 16. Each one works on the result of the frame
    // before, so gEfxPal must not be refilled between these steps.
    EfxPalBlackInOut(gEfxPal, 0, 32, Interpolate(INTERPOLATE_LINEAR, 0, 16, p->timer, p->limit));
    ShowWorkPalette();
    if (p->timer++ == p->limit) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

static void efxThunderstormDark_Loop_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The dark palette is written again on every held frame, as other code may have asked for a
    // palette sync in the meantime.
    ShowWorkPalette();
    if (p->timer++ == p->values[0]) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxThunderstormDARK[] = {
    PROC_NAME("efxThunderstormDARK"),
    PROC_REPEAT(efxThunderstormDark_Loop_A),
    PROC_REPEAT(efxThunderstormDark_Loop_B),
    PROC_END,
};

// Raises the semaphore by hand because the task is started with Proc_Start;
// efxThunderstormDark_Loop_B lowers it again. The palette is copied once, before the first
// darkening, so later changes to gPaletteBuffer do not show during the blackout. The white fade
// uses the same gEfxPal, and the two must not overlap: the fade's script waits 94 frames and then
// 3 more, by which time the 7 frames of blackout are over.
void StartSubSpell_efxThunderstormDARK(Anim* anim, int darken, int hold) {
    gEfxBgSemaphore++;
    memcpy(gEfxPal, gPaletteBuffer, sizeof gEfxPal);
    EfxProc* p = Efx(Proc_Start(ProcScr_efxThunderstormDARK, PROC_TREE(0)));
    p->anim = anim;
    p->timer = 0;
    p->limit = (s16)darken;
    p->values[0] = (s16)hold;
}

// ---- The ice tome ----

constexpr u32 kRomPalFimbulvetrBgTornado = 0x08617F04;
constexpr u32 kRomPalFimbulvetrBg = 0x086101DC;
constexpr u32 kRomAnimScrFimbulvetrOBJ1 = 0x0861ACB8;
constexpr u32 kRomPalHealSpritesSparkles = 0x08670528;
constexpr u32 kRomImgFimbulvetrSpritesSnow = 0x08618BBC;
constexpr u32 kRomAnimScrFimbulvetrOBJ2 = 0x0861AD24;
constexpr u32 kRomAnimScrFimbulvetrOBJ2FallTypeA = 0x0861AD84;
constexpr u32 kRomAnimScrFimbulvetrOBJ2FallTypeB = 0x0861AD8C;

// Entries 0, 1, 2 go round eight times and 3, 4, 5 close the tornado: 27 entries of 3 frames, 81
// in all. Started at c + 1, it runs out at c + 82, where the main loop starts the white flash.
static const u16 kFramesFimbulvetrBGTR[] = {0, 3, 1, 3, 2, 3, 0, 3, 1, 3, 2, 3, 0, 3, 1, 3, 2, 3, 0, 3, 1, 3, 2, 3,
                                            0, 3, 1, 3, 2, 3, 0, 3, 1, 3, 2, 3, 0, 3, 1, 3, 2, 3, 0, 3, 1, 3, 2, 3,
                                            3, 3, 4, 3, 5, 3, 0xFFFF, 0};
// Ten entries of 1 frame and a last one held for 30, 40 frames in all.
static const u16 kFramesFimbulvetrBG[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 30, 0xFFFF, 0};

static void Loop_efxFimbulvetr(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int c = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == c + 1) {
        StartSubSpell_efxFimbulvetrBGTR(target);
        StartSubSpell_efxFimbulvetrOBJ2(target);
        // Sets the tornado's weight to 0 in the same frame it is started, so it does not show at
        // full strength before the fade-in takes over.
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(target, 0, 16, 0, 16, 0);
        EfxTomeSound(290, target);
    }
    if (t == c + 82) NewEfxFlashBgWhite(caster, 4);
    // The burst starts 3 frames into the 4-frame flash, which hides the change from tornado to
    // burst. The hit follows 3 frames later.
    if (t == c + 85) {
        StartSubSpell_efxFimbulvetrBG(target);
        StartSubSpell_efxFimbulvetrOBJ(target);
        // 24 and 16 add up to the 40 frames of the burst's frame list.
        NewEfxALPHA(target, 24, 16, 16, 0, 0);
        EfxTomeSound(291, target);
    }
    if (t == c + 88) EfxTomeHit(target, p->flag, true);
    if (t == c + 161) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxFimbulvetr[] = {
    PROC_NAME("efxFimbulvetr"),
    PROC_REPEAT(Loop_efxFimbulvetr),
    PROC_END,
};

void StartSpellAnimFimbulvetr(Anim* caster) { EfxTomeStart(ProcScr_efxFimbulvetr, caster); }

const ProcCmd ProcScr_efxFimbulvetrBGTR[] = {
    PROC_NAME("efxFimbulvetrBGTR"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxFimbulvetrBGTR(Anim* anim) {
    StartEfxTomeNamedBg(ProcScr_efxFimbulvetrBGTR, anim, kFramesFimbulvetrBGTR, "TsaArray_FimbulvetrBg_Tornado",
                        "ImgArray_FimbulvetrBg_Tornado", kTomeBgImagePerEntry | kTomeBgImageAfterMap,
                        kRomPalFimbulvetrBgTornado);
    // Distance type 0 keeps the scroll position as it is; the other types move the tornado onto
    // the target.
    if (gEkrDistanceType != 0) BG_SetPosition(1, EfxTomeHitBgX(anim), 0);
}

const ProcCmd ProcScr_efxFimbulvetrBG[] = {
    PROC_NAME("efxFimbulvetrBG"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxFimbulvetrBG(Anim* anim) {
    StartEfxTomeNamedBg(ProcScr_efxFimbulvetrBG, anim, kFramesFimbulvetrBG, "TsaArray_FimbulvetrBg", "ImgArray_FimbulvetrBg",
                        kTomeBgImagePerEntry | kTomeBgImageAfterMap | kTomeBgHitXEachFrame, kRomPalFimbulvetrBg);
}

const ProcCmd ProcScr_efxFimbulvetrOBJ[] = {
    PROC_NAME("efxFimbulvetrOBJ"),
    PROC_REPEAT(EfxTomeSpriteLoop),
    PROC_END,
};

// The flakes and the burst sprite use the same palette and image, so both starters load them from
// here.
static void RegisterSnowGraphics() {
    SpellFx_RegisterObjPal(CartData(kRomPalHealSpritesSparkles), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgFimbulvetrSpritesSnow), 4096);
}

void StartSubSpell_efxFimbulvetrOBJ(Anim* anim) {
    const void* script = CartData(kRomAnimScrFimbulvetrOBJ1);
    Anim* sprite = EfxCreateFrontAnim(anim, script, script, script, script);
    // The shift is 24 pixels to the right whichever side the target is on.
    if (sprite) sprite->xPosition = (s16)(sprite->xPosition + 24);
    RegisterSnowGraphics();
    StartEfxTomeSprite(ProcScr_efxFimbulvetrOBJ, anim, sprite, 52, false);
}

// The snow: one task on its first frame throws 32 flakes and ends.
static void efxFimbulvetrOBJ2_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Each flake is a counted task of its own with its own end, so the line below gives back only
    // the count of this thrower. The number passed on decides the flake's kind.
    for (int n = 0; n < 32; n++) StartSubSpell_efxFimbulvetrOBJ2Fall(p->anim, n);
    gEfxBgSemaphore--;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxFimbulvetrOBJ2[] = {
    PROC_NAME("efxFimbulvetrOBJ2"),
    PROC_REPEAT(efxFimbulvetrOBJ2_Loop),
    PROC_END,
};

void StartSubSpell_efxFimbulvetrOBJ2(Anim* anim) {
    StartEfxCountedTask(ProcScr_efxFimbulvetrOBJ2, anim);
    RegisterSnowGraphics();
}

// Two flakes on one sprite: flake A at (0x32, 0x3A) moving by (0x34, 0x3C), flake B at
// (0x36, 0x3E) falling by 0x38 + 0x40; 8.8 fixed point, wrapping round the screen.
enum { kFlakeAX = 0x32, kFlakeAVX = 0x34, kFlakeBX = 0x36, kFlakeBVX = 0x38, kFlakeAY = 0x3A, kFlakeAVY = 0x3C,
       kFlakeBY = 0x3E, kFlakeBVY = 0x40 };

// Moves and shows one flake per frame, A on even counts and B on odd ones, so one sprite stands
// for two flakes and 32 tasks give 64. Each flake moves on every second frame, 50 times in the 100
// frames of its life.
static void efxFimbulvetrOBJ2Fall_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* sprite = static_cast<Anim*>(p->child);
    // The count goes up before the test, so the flake is shown for counts 1 to 100 and removed at
    // 101.
    if (++p->timer > p->limit) {
        if (sprite) AnimDelete(sprite);
        p->child = nullptr;
        gEfxBgSemaphore--;
        Proc_Break(proc);
        return;
    }
    // A flake whose sprite could not be created still counts down to its end, so its semaphore
    // count is given back like the others.
    if (!sprite) return;
    const u32* script = Cart(p->flag ? kRomAnimScrFimbulvetrOBJ2FallTypeB : kRomAnimScrFimbulvetrOBJ2FallTypeA);
    // Puts the script back to its start on every frame, so the sprite never runs on to a later
    // script step and only its position changes.
    sprite->pScrStart = sprite->pScrCurrent = script;
    sprite->timer = 0;
    if ((p->timer & 1) == 0) {
        // The sum is cut to 16 bits, which gives the wrap at 256 pixels: X 0xFE00 plus speed
        // 0x0700 becomes 0x0500, pixel 5.
        EfxField16(p, kFlakeAX) = (s16)(EfxField16(p, kFlakeAX) + EfxField16(p, kFlakeAVX));
        EfxField16(p, kFlakeAY) = (s16)(EfxField16(p, kFlakeAY) + EfxField16(p, kFlakeAVY));
        // The cast to u16 comes before the shift so that a position of 0x8000 or more gives a
        // pixel of 128 to 255 and not a negative one.
        sprite->xPosition = (s16)((u16)EfxField16(p, kFlakeAX) >> 8);
        sprite->yPosition = (s16)((u16)EfxField16(p, kFlakeAY) >> 8);
    } else {
        EfxField16(p, kFlakeBY) = (s16)(EfxField16(p, kFlakeBY) + EfxField16(p, kFlakeBVX) + EfxField16(p, kFlakeBVY));
        sprite->xPosition = (s16)((u16)EfxField16(p, kFlakeBX) >> 8);
        sprite->yPosition = (s16)((u16)EfxField16(p, kFlakeBY) >> 8);
    }
}

const ProcCmd ProcScr_efxFimbulvetrOBJ2Fall[] = {
    PROC_NAME("efxFimbulvetrOBJ2Fall"),
    PROC_REPEAT(efxFimbulvetrOBJ2Fall_Loop),
    PROC_END,
};

void StartSubSpell_efxFimbulvetrOBJ2Fall(Anim* anim, int number) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxFimbulvetrOBJ2Fall, anim));
    p->limit = 100;
    // Numbers 6 and 7 of each eight are the second kind, so 8 of the 32 flakes are. The kind picks
    // both the script and the base speed.
    int kind = number % 8 == 6 || number % 8 == 7 ? 1 : 0;
    p->flag = (u8)kind;
    Anim* sprite = AnimCreate(CartData(kRomAnimScrFimbulvetrOBJ2), 120);
    if (sprite) {
        sprite->oam2Base = 0x2840;
        // Parks the new sprite at 256, 256, outside the 240 by 160 screen, until the task's first
        // run places it.
        sprite->xPosition = sprite->yPosition = 256;
    }
    p->child = sprite;
    // In 8.8 fixed point these are 10 and 7 pixels per move.
    int base = kind ? 0xA00 : 0x700;
    // The draws in this order; the cosmetic generator, not the game's random numbers.
    EfxField16(p, kFlakeAX) = (s16)BanimSpawnRandB(0xFFFF);
    EfxField16(p, kFlakeAY) = (s16)BanimSpawnRandB(0xFFFF);
    // The mask adds 0 to just under 2 pixels to the base, so the first kind gets 7 to just under 9
    // pixels per move.
    EfxField16(p, kFlakeAVX) = (s16)((BanimSpawnRandB(0xFFFF) & 0x1FF) + base);
    // The range is -0x100 to 0x2FF: from 1 pixel up to just under 3 pixels down per move.
    EfxField16(p, kFlakeAVY) = (s16)((BanimSpawnRandB(0xFF0F) & 0x3FF) - 0x100);
    EfxField16(p, kFlakeBX) = (s16)BanimSpawnRandB(0xFF0F);
    EfxField16(p, kFlakeBY) = (s16)BanimSpawnRandB(0xFF0F);
    EfxField16(p, kFlakeBVX) = (s16)((BanimSpawnRandB(0xFF0F) & 0x1FF) + base);
    // Flake B falls by the sum of its two speeds. For the first kind that is 0x600 to 0xBFE, so it
    // moves down at least 6 pixels each time and never rises.
    EfxField16(p, kFlakeBVY) = (s16)((BanimSpawnRandB(0xFF0F) & 0x3FF) - 0x100);
}

// ---- The holy wind ----

constexpr u32 kRomPalEfxExcaliburBG0 = 0x08724424;
constexpr u32 kRomImgExcaliburBg1 = 0x0872E25C;
constexpr u32 kRomTsaExcaliburBg1 = 0x0872E7EC;
constexpr u32 kRomPalExcaliburBg1 = 0x0872E64C;
constexpr u32 kRomImgExcaliburBg2 = 0x0872E998;
constexpr u32 kRomTsaExcaliburBg2Left = 0x0872FA84;
constexpr u32 kRomTsaExcaliburBg2Right = 0x0872FEB8;
constexpr u32 kRomPalExcaliburBg2 = 0x0872FA04;
constexpr u32 kRomImgShineBg1 = 0x08725DCC;
constexpr u32 kRomTsaShineBg1Left = 0x087270B4;
constexpr u32 kRomTsaShineBg1Right = 0x08727510;
constexpr u32 kRomPalExcaliburBg3 = 0x087302A4;
constexpr u32 kRomAnimScrEfxExcalibur = 0x087312BC;
constexpr u32 kRomPalExcaliburSprites = 0x08730780;
constexpr u32 kRomImgExcaliburSprites = 0x08730324;

static const u16 kFramesExcaliburBG0[] = {0, 60, 0xFFFF, 0};
// 48 frames in all, as long as the sliding background is shown (41) and slides out (7).
static const u16 kFramesExcaliburBGCOL[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 20, 6, 2, 7, 2, 8, 2, 9, 6, 10, 2, 11, 2, 12, 2, 0xFFFF, 0};
// 12 frames, shared by both still backgrounds, which stay for 13.
static const u16 kFramesExcaliburBGCOL23[] = {0, 6, 1, 2, 2, 2, 3, 2, 0xFFFF, 0};

// A straight line from -256 (row 0) to 0 (row 63), and from 0 (row 64) to 256 (row 127).
struct ExcaliburOffsets {
    s16 v[128];
    constexpr ExcaliburOffsets() : v() {
        for (int k = 0; k < 64; k++) {
            v[k] = (s16)-((63 - k) * 256 / 63);
            v[64 + k] = (s16)(k * 256 / 63);
        }
    }
};
static constexpr ExcaliburOffsets kExcaliburOffsets{};
// The table other code can link to. Its values are compile-time constants, so it is filled before
// any start-up code runs. The sixteen R8 groups of eight must add up to 128.
const s16 gExcaliburBgScrollOffsets[128] = {
#define R8(k) kExcaliburOffsets.v[k], kExcaliburOffsets.v[k + 1], kExcaliburOffsets.v[k + 2], kExcaliburOffsets.v[k + 3], \
              kExcaliburOffsets.v[k + 4], kExcaliburOffsets.v[k + 5], kExcaliburOffsets.v[k + 6], kExcaliburOffsets.v[k + 7]
    R8(0),  R8(8),  R8(16), R8(24), R8(32), R8(40), R8(48), R8(56),
    R8(64), R8(72), R8(80), R8(88), R8(96), R8(104), R8(112), R8(120),
#undef R8
};

// The first background fades in and out, the squeeze brings in the sliding one, and then the spell
// splits: a dodge ends at c + 111, while a hit goes on with the sprite and the two still
// backgrounds until c + 167.
static void Loop_efxExcalibur(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int c = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == c + 1) {
        NewEfxALPHA(target, 0, 20, 0, 16, 0);
        StartSubSpell_efxExcaliburBG0(target);
        EfxTomeSound(949, target);
    }
    if (t == c + 41) NewEfxALPHA(target, 0, 20, 16, 0, 0);
    if (t == c + 63) {
        // The squeeze starts one frame before the background it acts on. The window effect beside
        // it is given the same 15, so change both together.
        StartSubSpell_efxExcaliburSCR(15);
        NewEfxRestWINH_(target, 15, 1);
    }
    if (t == c + 64) {
        StartSubSpell_efxExcaliburBG(target);
        StartSubSpell_efxExcaliburBGCOL(target);
        EfxTomeSound(703, target);
    }
    if (t == c + 108) EfxTomeSound(704, caster);
    if (p->flag) {
        // A dodge: the hit without the second half.
        if (t == c + 110) EfxTomeHit(target, p->flag, false);
        if (t == c + 111) EfxFinishSpell(proc, true);
        // Leaves before the steps below, so a dodge starts none of the second half.
        return;
    }
    if (t == c + 113) {
        StartSubSpell_efxExcaliburOBJ(target);
        StartSubSpell_efxExcaliburBG2(target);
        StartSubSpell_efxExcaliburBGCOL2(target);
    }
    // The 5-frame flash from here is over at c + 151, just before the second still background
    // replaces the first at c + 152.
    if (t == c + 146) {
        NewEfxFlashBgWhite(target, 5);
        EfxTomeHit(target, p->flag, true);
    }
    if (t == c + 152) {
        StartSubSpell_efxExcaliburBG3(target);
        StartSubSpell_efxExcaliburBGCOL3(target);
    }
    if (t == c + 167) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxExcalibur[] = {
    PROC_NAME("efxExcalibur"),
    PROC_REPEAT(Loop_efxExcalibur),
    PROC_END,
};

void StartSpellAnimExcalibur(Anim* caster) { EfxTomeStart(ProcScr_efxExcalibur, caster); }

const ProcCmd ProcScr_efxExcaliburBG0[] = {
    PROC_NAME("efxExcaliburBG0"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxExcaliburBG0(Anim* anim) {
    StartEfxTomeNamedBg(ProcScr_efxExcaliburBG0, anim, kFramesExcaliburBG0, "TsaArray_efxExcaliburBG0",
                        "ImgArray_efxExcaliburBG0",
                        kTomeBgImagePerEntry | kTomeBgImageAfterMap | kTomeBgMap32x20 | kTomeBgSlideX16 | kTomeBgEndByProcEnd,
                        kRomPalEfxExcaliburBG0);
}

// The sliding background: shown 41 frames, slid out by 128 pixels over 6, held 13.
static void efxExcaliburBG_Loop_A(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Written again on each of the 41 frames from gEkrTsaBuffer, which therefore must keep this
    // map until the step ends.
    EfxTomeCopyMap(gEkrTsaBuffer, 32, 32, p->anim);
    if (p->timer++ == p->limit) {
        p->timer = 0;
        p->limit = 6;
        p->values[1] = 0;
        // A positive scroll offset moves the picture left. A target at position 1 gets -128, so
        // the picture leaves to the right; otherwise it leaves to the left.
        p->values[2] = (s16)(GetAnimPosition(p->anim) == 1 ? -128 : 128);
        Proc_Break(proc);
    }
}

static void efxExcaliburBG_Loop_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    // A negative offset wraps in the cast: -128 becomes 0xFF80. The scroll register uses the low 9
    // bits, 0x180, which on a 512-pixel wrap is the same place.
    gLCDControlBuffer.bgoffset[1].x = (u16)Interpolate(INTERPOLATE_LINEAR, p->values[1], p->values[2], p->timer, p->limit);
    if (p->timer++ == p->limit) {
        p->timer = 0;
        p->limit = 12;
        Proc_Break(proc);
    }
}

static void efxExcaliburBG_Loop_C(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->timer++ == p->limit) Proc_Break(proc);
}

// The end of a still background (also when it is ended from outside).
static void EndStillBg(Proc*) {
    SpellFx_ClearBG1();
    gEfxBgSemaphore--;
    SetDefaultColorEffects_();
}

const ProcCmd ProcScr_efxExcaliburBG[] = {
    PROC_NAME("efxExcaliburBG"),
    PROC_ONEND(EndStillBg),
    PROC_REPEAT(efxExcaliburBG_Loop_A),
    PROC_REPEAT(efxExcaliburBG_Loop_B),
    PROC_REPEAT(efxExcaliburBG_Loop_C),
    PROC_END,
};

void StartSubSpell_efxExcaliburBG(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxExcaliburBG, anim));
    p->limit = 40;
    SpellFx_RegisterBgGfx(CartData(kRomImgExcaliburBg1), 8192);
    SpellFx_ClearBG1();
    // Only unpacks the map into the shared buffer. efxExcaliburBG_Loop_A puts it on the screen,
    // turned for the side of its anim.
    LZ77UnCompWram(CartData(kRomTsaExcaliburBg1), gEkrTsaBuffer);
    SpellFx_SetSomeColorEffect();
    EfxTomeWindowsOff();
}

static void efxExcaliburBGCOL_OnEnd(Proc*) { gEfxBgSemaphore--; }

static void efxExcaliburBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // An index of 0 or more means a new entry is due, and its palette of 16 colours (32 bytes) is
    // loaded: entry 5 lies 160 bytes in. -1 is the end of the list; on other values the palette
    // stays.
    int i = EfxStepFrames(p);
    if (i >= 0) SpellFx_RegisterBgPal(HlvPtr<const u8>(kRomPalExcaliburBg1) + 32 * i, 32);
    else if (i == -1) Proc_Break(proc);
}

const ProcCmd ProcScr_efxExcaliburBGCOL[] = {
    PROC_NAME("efxExcaliburBGCOL"),
    PROC_MARK(10),
    PROC_ONEND(efxExcaliburBGCOL_OnEnd),
    PROC_REPEAT(efxExcaliburBGCOL_Loop),
    PROC_END,
};

void StartSubSpell_efxExcaliburBGCOL(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxExcaliburBGCOL, anim);
    p->table = kFramesExcaliburBGCOL;
    // Loads palette 0 at once, so the background has its colours before the task first runs.
    SpellFx_RegisterBgPal(CartData(kRomPalExcaliburBg1), 32);
}

// Gives the vertical shift for one screen row: the table's offset times the strength, where 4096
// is 1.0. Rows outside 0 to 127 are not moved, so the bottom 32 lines stay still. At strength
// 16384 row 0 gives -1024, limited to -128; at 1024 row 32 gives -125 / 4, rounded down to -32.
int ExcaliburSqueezeLine(int row, int strength) {
    if (row < 0 || row >= 128) return 0;
    int v = (s16)((gExcaliburBgScrollOffsets[row] * strength) >> 12);
    if (v != 0) {
        // The limits grow weaker toward the middle: row 0 may move by -128, row 63 by -65. In the
        // lower half row plus shift never goes past 128.
        if (row < 64 && v < row - 128) v = row - 128;
        if (row >= 64 && v > 128 - row) v = 128 - row;
    }
    return v;
}

static void efxExcaliburSCR_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The flag picks one of two sets of line offsets. The list and the table must be chosen by the
    // same test so that both belong to the same set.
    s16* list = gEkrBg1ScrollFlip ? gpBg1ScrollOffsetList1 : gpBg1ScrollOffsetList2;
    s16* table = gEkrBg1ScrollFlip ? gpBg2ScrollOffsetTable1 : gpBg2ScrollOffsetTable2;
    // Fills all 160 screen lines, with the same shift for BG1 and BG2, so the two layers are
    // squeezed together.
    for (int row = 0; row < 160; row++) list[row] = table[row] = (s16)ExcaliburSqueezeLine(row, p->cursor);
}

const ProcCmd ProcScr_efxExcaliburSCR[] = {
    PROC_NAME("efxExcaliburSCR"),
    PROC_REPEAT(efxExcaliburSCR_Loop),
    PROC_END,
};

// Starts two tasks: this one writes the line offsets and the second one drives its strength
// through cursor. Cursor starts at 0, no shift, until the second task has run. The second task
// also ends this one, so the returned pointer is good only for the duration of the squeeze.
Proc* StartSubSpell_efxExcaliburSCR(int duration) {
    Proc* scr = Proc_Start(ProcScr_efxExcaliburSCR, PROC_TREE(3));
    EfxProc* p = Efx(scr);
    p->timer = 0;
    p->cursor = 0;
    StartSubSpell_efxExcaliburSCR2(scr, duration);
    return scr;
}

// The squeeze relaxes from 4.0 to 0 over the duration, then ends.
static void efxExcaliburSCR2_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The anim field holds the squeeze task here, not an anim, so nothing that reads p->anim as an
    // Anim may be used on this task. The squeeze task must also stay alive until this one ends it.
    Proc* scr = reinterpret_cast<Proc*>(p->anim);
    // 16384 is 4.0 in the 4.12 format of ExcaliburSqueezeLine. With a duration of 15 the strength
    // takes 16 frames to reach 0.
    Efx(scr)->cursor = Interpolate(INTERPOLATE_RSQUARE, 16384, 0, p->timer, p->limit);
    if (p->timer++ == p->limit) {
        Proc_End(scr);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxExcaliburSCR2[] = {
    PROC_NAME("efxExcaliburSCR2"),
    PROC_REPEAT(efxExcaliburSCR2_Loop),
    PROC_END,
};

Proc* StartSubSpell_efxExcaliburSCR2(Proc* scr, int duration) {
    Proc* proc = Proc_Start(ProcScr_efxExcaliburSCR2, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->anim = reinterpret_cast<Anim*>(scr);
    p->timer = 0;
    p->limit = (s16)duration;
    return proc;
}

// A still background: one map (by distance type) for 13 frames.
static void efxExcaliburBG2_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->timer++ == p->limit) Proc_Break(proc);
}

const ProcCmd ProcScr_efxExcaliburBG2[] = {
    PROC_NAME("efxExcaliburBG2"),
    PROC_ONEND(EndStillBg),
    PROC_REPEAT(efxExcaliburBG2_Loop),
    PROC_END,
};

const ProcCmd ProcScr_efxExcaliburBG3[] = {
    PROC_NAME("efxExcaliburBG3"),
    PROC_ONEND(EndStillBg),
    PROC_REPEAT(efxExcaliburBG2_Loop),
    PROC_END,
};

// Shared start of both still backgrounds, which differ only in script, image and maps. BG1 is
// cleared before the map is written, as the other way round would wipe the new map.
static void StartStillBg(const ProcCmd* script, Anim* anim, u32 image, u32 close, u32 other) {
    EfxProc* p = Efx(StartEfxCountedTask(script, anim));
    p->limit = 12;
    SpellFx_RegisterBgGfx(CartData(image), 8192);
    SpellFx_ClearBG1();
    SpellFx_WriteBgMap(anim, CartData(close), CartData(other));
    SpellFx_SetSomeColorEffect();
    // The sliding background leaves the scroll at 128 or -128, so it has to go back to 0 for this
    // one to stand in its place.
    BG_SetPosition(1, 0, 0);
    EfxTomeWindowsOff();
}

void StartSubSpell_efxExcaliburBG2(Anim* anim) {
    StartStillBg(ProcScr_efxExcaliburBG2, anim, kRomImgExcaliburBg2, kRomTsaExcaliburBg2Left, kRomTsaExcaliburBg2Right);
}

void StartSubSpell_efxExcaliburBG3(Anim* anim) {
    StartStillBg(ProcScr_efxExcaliburBG3, anim, kRomImgShineBg1, kRomTsaShineBg1Left, kRomTsaShineBg1Right);
}

const ProcCmd ProcScr_efxExcaliburBGCOL2[] = {
    PROC_NAME("efxExcaliburBGCOL2"),
    PROC_MARK(10),
    PROC_REPEAT(EfxTomeBgColLoop),
    PROC_END,
};

const ProcCmd ProcScr_efxExcaliburBGCOL3[] = {
    PROC_NAME("efxExcaliburBGCOL3"),
    PROC_MARK(10),
    PROC_REPEAT(EfxTomeBgColLoop),
    PROC_END,
};

void StartSubSpell_efxExcaliburBGCOL2(Anim* anim) {
    StartEfxTomeBgCol(ProcScr_efxExcaliburBGCOL2, anim, kFramesExcaliburBGCOL23, kRomPalExcaliburBg2);
}

void StartSubSpell_efxExcaliburBGCOL3(Anim* anim) {
    StartEfxTomeBgCol(ProcScr_efxExcaliburBGCOL3, anim, kFramesExcaliburBGCOL23, kRomPalExcaliburBg3);
}

const ProcCmd ProcScr_efxExcaliburOBJ[] = {
    PROC_NAME("efxExcaliburOBJ"),
    PROC_REPEAT(EfxTomeSpriteLoop),
    PROC_END,
};

void StartSubSpell_efxExcaliburOBJ(Anim* anim) {
    const void* script = CartData(kRomAnimScrEfxExcalibur);
    Anim* sprite = EfxCreateFrontAnim(anim, script, script, script, script);
    // Puts the sprite exactly on its anim, in place of the position it was created with. A missing
    // sprite or anim leaves the position alone.
    if (sprite && anim) {
        sprite->xPosition = anim->xPosition;
        sprite->yPosition = anim->yPosition;
    }
    SpellFx_RegisterObjPal(CartData(kRomPalExcaliburSprites), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgExcaliburSprites), 4096);
    // Lasts 40 frames from c + 113, so the sprite is still there for the hit at c + 146.
    StartEfxTomeSprite(ProcScr_efxExcaliburOBJ, anim, sprite, 40, true);
}

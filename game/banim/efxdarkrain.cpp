// The dark rain tome: the main task's key frames mix fixed frames (the first background, the
// caster's sprite, the camera) with frames after the camera's slide (the target's sprite, the
// second background, the hit and the finish).
#include "game/banim/efxdarkrain.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/efxtomekit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrquake.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

static const void* CartData(u32 address) { return HlvPtr<const void>(address); }

constexpr u32 kRomPalMistyrainBg = 0x0862A2D0;
constexpr u32 kRomPalMistyrainBg2 = 0x0862A2F0;
constexpr u32 kRomPalFluxAnimSprites = 0x0862D424;
constexpr u32 kRomAnimScrMistyRainObj[3] = {0x0862D6A8, 0x0862D82C, 0x0862DCE0};
constexpr u32 kRomImgFluxAnimSprites[3] = {0x0862C82C, 0x0862CC2C, 0x0862D06C};  // orb, tendrils, sigil
constexpr u32 kRomAnimScrMistyRainObj4 = 0x0862DC24;
constexpr u32 kRomAnimScrMistyRainObj5 = 0x0862DC58;

// One image for each of the 41 maps.
static const u32 ImgArray_MistyRain[41] = {
    0x08626944, 0x08626944, 0x08626944, 0x08627514, 0x08627514, 0x08627514, 0x08628224, 0x08628224, 0x08628224,
    0x08628224, 0x08628224, 0x08628224, 0x08629480, 0x08629480, 0x08629480, 0x08629480, 0x08629480, 0x08629480,
    0x08629B04, 0x08629B04, 0x08629B04, 0x08629B04, 0x0862A060, 0x0862A060, 0x0862A060, 0x0862A060, 0x0862A060,
    0x0862A060, 0x0862A060, 0x08628224, 0x08628224, 0x08628224, 0x08628224, 0x08628224, 0x08628224, 0x08627514,
    0x08627514, 0x08627514, 0x08626944, 0x08626944, 0x08626944,
};
// Twelve maps for 2 frames each, so the first background lasts 24 frames.
static const u16 kFramesMistyrainBG[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 2, 7, 2, 8, 2, 9, 2, 10, 2, 11, 2, 0xFFFF, 0};
// Map 12 for 6 frames, then maps 13-40 for 2 each.
struct MistyrainBG2Frames {
    // Room for 29 pairs and the end pair. Map 40 lands at v[56] and v[57], and the end mark
    // follows at v[58]. The whole table lasts 6 + 28 * 2 = 62 frames.
    u16 v[2 * 29 + 2];
    constexpr MistyrainBG2Frames() : v() {
        v[0] = 12, v[1] = 6;
        for (int i = 13; i <= 40; i++) v[2 * (i - 12)] = (u16)i, v[2 * (i - 12) + 1] = 2;
        v[58] = 0xFFFF;
    }
};
static constexpr MistyrainBG2Frames kFramesMistyrainBG2{};

static void efxMistyRain_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    // Asked again on each frame, so the key frames below hold only while the answer stays the
    // same. With a slide of 30 frames, the hit comes on frame 161 and the finish on frame 194.
    int d = EfxGetCamMovDuration();
    int t = ++p->timer;
    if (t == 1) {
        EfxTomeSound(266, caster);
        StartSubSpell_efxMistyrainBG(target);
    }
    if (t == 16) StartSubSpell_efxMistyRainOBJ(caster);
    if (t == 74) NewEfxFarAttackWithDistance(caster, -1);
    // The task is kept because it has no end of its own and must be stopped from here.
    if (t == d + 75) p->child2 = StartSubSpell_efxMistyrainOBJ2(target);
    if (t == d + 94) {
        EfxTomeSound(737, target);
        StartSubSpell_efxMistyrainBG2(caster);
    }
    // Ending the task runs its PROC_ONEND step, which lowers the count and deletes the sprite. The
    // pointer is cleared so that an ended task is not used again.
    if (t == d + 114 && p->child2) {
        Proc_End(static_cast<Proc*>(p->child2));
        p->child2 = nullptr;
    }
    if (t == d + 131) {
        NewEfxFlashBgWhite(caster, 6);
        EfxTomeHit(target, p->flag, true);
    }
    if (t == d + 164) EfxFinishSpell(proc, true);
}

const ProcCmd gProcScr_efxMistyrain[] = {
    PROC_NAME("efxMistyrain"),
    PROC_REPEAT(efxMistyRain_Loop_Main),
    PROC_END,
};

void StartSpellAnimFlux(Anim* caster) { Efx(EfxTomeStart(gProcScr_efxMistyrain, caster))->child2 = nullptr; }

const ProcCmd ProcScr_efxMistyrainBG[] = {
    PROC_NAME("efxMistyrainBG"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

// Drawn about the anim at range: x 232 for an anim on the left, 24 on the right.
static void StartMistyrainBG(Anim* anim, const u16* table, u32 palette) {
    StartEfxTomePalBg(ProcScr_efxMistyrainBG, anim, table, EfxTomeNamedLut("TsaArray_MistyRain"), ImgArray_MistyRain,
                      kTomeBgImagePerEntry, palette);
    // As a scroll offset, 232 equals -24 and moves the picture 24 pixels right, so an anim on the
    // left gets it shifted toward the other side. The main task passes the target for the first
    // background and the caster for the second.
    if (gEkrDistanceType != 0) BG_SetPosition(1, anim && GetAnimPosition(anim) == 0 ? 232 : 24, 0);
}

void StartSubSpell_efxMistyrainBG(Anim* anim) {
    StartMistyrainBG(anim, kFramesMistyrainBG, kRomPalMistyrainBg);
    bool left = anim && GetAnimPosition(anim) == 0;
    // Added to the position already in the buffer, so it has to follow StartMistyrainBG. At range
    // x goes from 232 to 236, or from 24 to 20, and y goes up by 8.
    gLCDControlBuffer.bgoffset[1].x = (u16)(gLCDControlBuffer.bgoffset[1].x + (left ? 4 : -4));
    gLCDControlBuffer.bgoffset[1].y = (u16)(gLCDControlBuffer.bgoffset[1].y + 8);
}

void StartSubSpell_efxMistyrainBG2(Anim* anim) {
    StartMistyrainBG(anim, kFramesMistyrainBG2.v, kRomPalMistyrainBg2);
    SetBlendConfig(BLEND_ALPHA, 10, 7, 0);
}

// The sprite tasks' end: the count lowered, the sprite deleted.
static void efxMistyRainObj_OnEnd(Proc* proc) {
    // Both sprite tasks use this, whether their script runs out or the main task ends them early,
    // so the count raised at the start is lowered on either path.
    EfxProc* p = Efx(proc);
    gEfxBgSemaphore--;
    EfxDropSprite(p);
}

static void SetSpriteScript(EfxProc* p, u32 script) {
    Anim* sprite = static_cast<Anim*>(p->child);
    if (!sprite) return;
    sprite->pScrStart = sprite->pScrCurrent = HlvPtr<const u32>(script);
    sprite->timer = 0;
}

// Each step gives the sprite a new script together with the image it draws from, then breaks at
// once. The sleeps in the script, 32, 11 and 22 frames, decide how long each picture stays.
static void MistyRainObjStep(Proc* proc, int step) {
    SetSpriteScript(Efx(proc), kRomAnimScrMistyRainObj[step]);
    SpellFx_RegisterObjPal(CartData(kRomPalFluxAnimSprites), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgFluxAnimSprites[step]), 4096);
    Proc_Break(proc);
}

static void efxMistyRainObj_Step1(Proc* proc) { MistyRainObjStep(proc, 0); }
static void efxMistyRainObj_Step2(Proc* proc) { MistyRainObjStep(proc, 1); }
static void efxMistyRainObj_Step3(Proc* proc) { MistyRainObjStep(proc, 2); }

const ProcCmd ProcScr_efxMistyrainOBJ[] = {
    PROC_NAME("efxMistyrainOBJ"),
    PROC_ONEND(efxMistyRainObj_OnEnd),
    PROC_REPEAT(efxMistyRainObj_Step1),
    PROC_SLEEP(32),
    PROC_REPEAT(efxMistyRainObj_Step2),
    PROC_SLEEP(11),
    PROC_REPEAT(efxMistyRainObj_Step3),
    PROC_SLEEP(22),
    PROC_END,
};

static EfxProc* StartMistyRainSprite(const ProcCmd* script, Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(script, anim));
    // The sprite starts on the common script and gets its real one from the task's first step. It
    // may be null, and the steps allow for that.
    p->child = EfxCreateFrontAnim(anim, AnimScr_Common, AnimScr_Common, AnimScr_Common, AnimScr_Common);
    return p;
}

void StartSubSpell_efxMistyRainOBJ(Anim* anim) { StartMistyRainSprite(ProcScr_efxMistyrainOBJ, anim); }

// The target's sprite: its script restarted every 40 frames until the main task ends it.
static void efxMistyRainObj2_StepA(Proc* proc) {
    // No image or palette is loaded for this sprite. It depends on what the caster's sprite steps
    // loaded earlier in the spell.
    EfxProc* p = Efx(proc);
    SetSpriteScript(p, kRomAnimScrMistyRainObj4);
    if (p->child) {
        static_cast<Anim*>(p->child)->drawLayerPriority = 20;
        // Needed after the priority change, as the drawing order is not updated by the assignment
        // itself.
        AnimSort();
    }
    // Starting at 39 makes the next step switch scripts on its very first run, right after the
    // 14-frame sleep. From then on the timer restarts at 0, so the switch comes on every 40th run.
    p->timer = 39;
    Proc_Break(proc);
}

static void efxMistyRainObj2_StepB(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->timer++ == 39) {
        SetSpriteScript(p, kRomAnimScrMistyRainObj5);
        p->timer = 0;
    }
}

const ProcCmd ProcScr_efxMistyrainOBJ2[] = {
    PROC_NAME("efxMistyrainOBJ2"),
    PROC_ONEND(efxMistyRainObj_OnEnd),
    PROC_REPEAT(efxMistyRainObj2_StepA),
    PROC_SLEEP(14),
    PROC_REPEAT(efxMistyRainObj2_StepB),
    PROC_END,
};

Proc* StartSubSpell_efxMistyrainOBJ2(Anim* anim) {
    EfxProc* p = StartMistyRainSprite(ProcScr_efxMistyrainOBJ2, anim);
    // Raises the sprite 4 pixels, since a smaller y is higher on the screen.
    if (p->child) static_cast<Anim*>(p->child)->yPosition -= 4;
    return reinterpret_cast<Proc*>(p);
}

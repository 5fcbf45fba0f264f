// The light tome (three backgrounds from one map set, a still flash background, a palette
// step and a double-height close over a last background), the eclipse (a moon background in
// three stages, six orbs, a swirl and a wave) and the wolf (sigils drifting under a palette
// cycle and a wave, a sprite, a burst of 51 maps, the anima hit background and eight shards).
#include "game/banim/efxlightdark.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/efxtomekit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// Plays three spells, each from a main task that counts frames and starts its backgrounds,
// sprites, sounds and hit at set times. The sub-tasks share BG1, the sprite image area and the
// palettes, so one has to be done before the next loads its own; the frame tables and lives are
// sized for that. Counted tasks hold gEfxBgSemaphore until they end. Times are mostly offset by
// the camera move, c, and EfxFinishSpell closes the main task.
static const void* CartData(u32 address) { return HlvPtr<const void>(address); }

const s16 gEclipseAnimSpriteCoordinates[6][2] = {{96, 56}, {48, 104}, {160, 64}, {88, 136}, {160, 136}, {192, 96}};
const s32 gFenrirSpriteAngles[8] = {184, 85, 66, 119, 158, 39, 135, 210};

// ---- The light tome ----

constexpr u32 kRomImgAuraBg1 = 0x087327C4;
constexpr u32 kRomPalAuraBg1 = 0x0873313C;
constexpr u32 kRomImgShineBg1 = 0x08725DCC;
constexpr u32 kRomTsaShineBg1Left = 0x087270B4;
constexpr u32 kRomTsaShineBg1Right = 0x08727510;
constexpr u32 kRomPalOuraBGCOL = 0x08726FF4;
constexpr u32 kRomPalAuraBg3 = 0x0874394C;

static const u16 kFramesOuraBG_A[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 0xFFFF, 0};
// These entries last 70 frames, so a start at t = 14 is over by about t = 84, ahead of the third
// table at c + 93. Map 11 opens both tables.
static const u16 kFramesOuraBG_B[] = {11, 30, 12, 3, 13, 3, 14, 3, 15, 3, 16, 20, 17, 3, 18, 1, 19, 1, 20, 1, 21, 1, 22, 1, 0xFFFF, 0};
static const u16 kFramesOuraBG_C[] = {11, 10, 23, 3, 24, 3, 25, 3, 26, 3, 27, 20, 0xFFFF, 0};
// Steps the palette from 3 down to 0 in 5 frames, within the 6 calls that the still background
// stays up.
static const u16 kFramesOuraBGCOL[] = {3, 2, 2, 1, 1, 1, 0, 1, 0xFFFF, 0};
// Maps 0-11 play once and 8-11 four times more, 28 entries of 2 frames or 56 frames. The 44 and 12
// given to NewEfxALPHA at the same start add up to the same 56.
static const u16 kFramesOuraBG3[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6,  2, 7,  2, 8, 2, 9, 2, 10, 2, 11, 2, 8, 2, 9, 2,
                                     10, 2, 11, 2, 8, 2, 9, 2, 10, 2, 11, 2, 8, 2, 9, 2, 10, 2, 11, 2, 8, 2, 9, 2, 10, 2, 11, 2,
                                     0xFFFF, 0};

static void Loop_efxOura(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    // Steps after t = 83, where the far attack starts, are pushed back by c. They are tested with
    // ==, so c has to stay the same through the spell; a change midway could skip a step or run it
    // twice.
    int c = EfxGetCamMovDuration();
    int t = ++p->timer;
    if (t == 1) {
        StartSubSpell_efxOuraBG_A(target);
        EfxTomeSound(705, caster);
    }
    if (t == 14) StartSubSpell_efxOuraBG_B(target);
    if (t == 44) EfxTomeSound(706, caster);
    if (t == 83) {
        NewEfxFarAttackWithDistance(caster, -1);
        NewEfxFlashBgWhite(target, 10);
    }
    if (t == c + 93) StartSubSpell_efxOuraBG_C(target);
    if (t == c + 103) EfxTomeSound(707, target);
    if (t == c + 125) NewEfxALPHA(target, 0, 10, 16, 0, 0);
    // The still background lasts 6 calls and clears BG1 as it ends, so it is gone before the hit
    // at c + 144 and the last background at c + 154. A longer life could wipe that one.
    if (t == c + 137) {
        StartSubSpell_efxOuraBG2(target);
        StartSubSpell_efxOuraBGCOL(target);
    }
    if (t == c + 144) {
        NewEfxFlashBgWhite(target, 10);
        EfxTomeHit(target, p->flag, true);
    }
    if (t == c + 154) {
        NewEfxRestWINH_(caster, 95, 1);
        NewEfxTwobaiRST(caster, 66);
        StartSubSpell_efxOuraBG3(target);
        NewEfxALPHA(target, 44, 12, 16, 0, 0);
    }
    if (t == c + 245) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxOura[] = {
    PROC_NAME("efxOura"),
    PROC_REPEAT(Loop_efxOura),
    PROC_END,
};

void StartSpellAnimAura(Anim* caster) { EfxTomeStart(ProcScr_efxOura, caster); }

const ProcCmd ProcScr_efxOuraBG[] = {
    PROC_NAME("efxOuraBG"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

// One script, three tables: the first drawn about the anim at close range, the second about
// the other side at range, the third about the anim at range.
static void StartOuraBG(Anim* anim, const u16* table) {
    // The same map array is passed for both sides and no image array, since one image loaded below
    // serves all 28 maps.
    const u32* maps = EfxTomeNamedLut("TsaArray_AuraBg1");
    StartEfxTomeBg(ProcScr_efxOuraBG, anim, table, maps, maps, nullptr, 0);
    SpellFx_RegisterBgGfx(CartData(kRomImgAuraBg1), 8192);
    SpellFx_RegisterBgPal(CartData(kRomPalAuraBg1), 32);
    SpellFx_SetSomeColorEffect();
    BG_SetPosition(1, 0, 0);
}

void StartSubSpell_efxOuraBG_A(Anim* anim) {
    StartOuraBG(anim, kFramesOuraBG_A);
    // StartOuraBG puts BG1 back at 0, so a shifted position has to be set after it, here and in
    // the two stages below.
    if (gEkrDistanceType == 0) BG_SetPosition(1, EfxTomeHitBgX(anim), 0);
}

void StartSubSpell_efxOuraBG_B(Anim* anim) {
    StartOuraBG(anim, kFramesOuraBG_B);
    // Picks the opposite of the hit side's offset: 232 becomes 24 and anything else 232. On a
    // background 256 pixels wide, 232 is the same as -24.
    if (gEkrDistanceType != 0) BG_SetPosition(1, EfxTomeHitBgX(anim) == 232 ? 24 : 232, 0);
}

void StartSubSpell_efxOuraBG_C(Anim* anim) {
    StartOuraBG(anim, kFramesOuraBG_C);
    if (gEkrDistanceType != 0) BG_SetPosition(1, EfxTomeHitBgX(anim), 0);
}

// A still background: counted, shown until its counter exceeds its life, cleared at its end.
static void StillBg_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The test follows the increment, so a limit of 5 lasts 6 calls and 100 lasts 101.
    if (++p->timer > p->limit) Proc_Break(proc);
}

static void StillBg_OnEnd(Proc*) {
    // Also the end handler of the wolf's sigils. It clears all of BG1, so a background that
    // follows must start after this has run.
    SpellFx_ClearBG1();
    gEfxBgSemaphore--;
    SetDefaultColorEffects_();
}

const ProcCmd ProcScr_efxOuraBG2[] = {
    PROC_NAME("efxOuraBG2"),
    PROC_ONEND(StillBg_OnEnd),
    PROC_REPEAT(StillBg_Loop),
    PROC_END,
};

void StartSubSpell_efxOuraBG2(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxOuraBG2, anim));
    p->limit = 5;
    SpellFx_RegisterBgGfx(CartData(kRomImgShineBg1), 8192);
    // The clear comes before the map is written, or it would wipe the new map.
    SpellFx_ClearBG1();
    SpellFx_WriteBgMap(anim, CartData(kRomTsaShineBg1Left), CartData(kRomTsaShineBg1Right));
    SpellFx_SetSomeColorEffect();
    BG_SetPosition(1, 0, 0);
    EfxTomeWindowsOff();
}

const ProcCmd ProcScr_efxOuraBGCOL[] = {
    PROC_NAME("efxOuraBGCOL"),
    PROC_MARK(10),
    PROC_REPEAT(EfxTomeBgColLoop),
    PROC_END,
};

void StartSubSpell_efxOuraBGCOL(Anim* anim) { StartEfxTomeBgCol(ProcScr_efxOuraBGCOL, anim, kFramesOuraBGCOL, kRomPalOuraBGCOL, 3); }

const ProcCmd ProcScr_efxOuraBG3[] = {
    PROC_NAME("efxOuraBG3"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxOuraBG3(Anim* anim) {
    StartEfxTomeNamedBg(ProcScr_efxOuraBG3, anim, kFramesOuraBG3, "TsaArray_AuraBg3", "ImgArray_AuraBg3", kTomeBgImagePerEntry,
                        kRomPalAuraBg3);
    BG_SetPosition(1, 0, 0);
}

// ---- The eclipse ----

constexpr u32 kRomPalNosferatuBg = 0x08636640;
constexpr u32 kRomPalEclipseBgB = 0x0864E790;
constexpr u32 kRomPalEclipseBgC = 0x0864E7B0;
constexpr u32 kRomAnimScrHazymoonOBJ2[3] = {0x086517DC, 0x08651AE4, 0x08651DE0};
constexpr u32 kRomImgEclipseSprites[3] = {0x086508DC, 0x08650DA8, 0x08651240};
constexpr u32 kRomPalEclipseSprites = 0x0865163C;
constexpr u32 kRomPalFluxAnimSprites = 0x0862D424;
constexpr u32 kRomImgFluxAnimSpritesOrb = 0x0862C82C;
constexpr u32 kRomAnimScrHazymoonOBJ3RND = 0x0862D6E0;

static const u16 kFramesHazymoonBG_A[] = {0, 100, 0xFFFF, 0};
// Maps 10-13 swell and shrink three times after the opening, then the table runs back down to map
// 1. It lasts 106 frames, so a start at c + 120 ends at c + 226, the frame of the hit.
static const u16 kFramesHazymoonBG_B[] = {1,  1, 2,  1, 3,  1, 4,  1, 5,  2, 6,  2, 7,  2, 8,  3, 9,  3, 10, 3, 11, 3, 12, 4, 13, 5,
                                          12, 4, 11, 3, 10, 3, 11, 3, 12, 4, 13, 5, 12, 4, 11, 3, 10, 3, 11, 3, 12, 4, 13, 5,
                                          12, 4, 11, 3, 10, 3, 11, 3, 12, 4, 13, 5, 9,  1, 8,  1, 7,  1, 6,  1, 5,  1, 4,  1,
                                          3,  1, 2,  1, 1,  1, 0xFFFF, 0};
// Lasts 31 frames from c + 236, which leaves a few frames before the spell finishes at c + 270.
static const u16 kFramesHazymoonBG_C[] = {14, 3, 15, 3, 16, 3, 17, 3, 18, 3, 19, 2, 20, 2, 21, 2, 22, 2, 23, 2, 24, 2, 25, 2, 26, 2, 0xFFFF, 0};

static void Loop_efxHazymoon(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int c = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == c + 1) {
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(target, 0, 15, 0, 16, 0);
        NewEfxALPHA(target, 80, 15, 16, 0, 0);
        StartSubSpell_efxHazymoonBG_A(caster);
        StartSubSpell_efxHazymoonOBJ3(caster);
        PlaySFX(312, 256, 120, 0);
    }
    if (t == c + 70) {
        StartSubSpell_efxResireRST(target, NewefxRestRST(target, 42, 15, 0, 2), 30);
        NewEfxRestWINH_(target, 43, 0);
    }
    if (t == c + 120) StartSubSpell_efxHazymoonBG_B(target);
    if (t == c + 125) EfxTomeSound(313, target);
    // The swirl loads its image where the orbs had theirs. The last orb appears about 40 frames
    // after c + 1 and lives 44, so the orbs are gone well before this.
    if (t == c + 151) StartSubSpell_efxHazymoonOBJ2(caster);
    if (t == c + 226) {
        EfxTomeSound(738, target);
        NewEfxFlashBgWhite(target, 10);
        EfxTomeHit(target, p->flag, true);
    }
    if (t == c + 236) {
        StartSubSpell_efxHazymoonBG_C(target);
        NewEfxALPHA(target, 16, 10, 16, 0, 0);
    }
    if (t == c + 270) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxHazymoon[] = {
    PROC_NAME("efxHazymoon"),
    PROC_REPEAT(Loop_efxHazymoon),
    PROC_END,
};

void StartSpellAnimEclipse(Anim* caster) { EfxTomeStart(ProcScr_efxHazymoon, caster); }

const ProcCmd ProcScr_efxHazymoonBG[] = {
    PROC_NAME("efxHazymoonBG"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

static void StartHazymoonBG(Anim* anim, const u16* table, u32 palette) {
    // The three stages share one map array and one image array and differ in table and palette.
    StartEfxTomeNamedBg(ProcScr_efxHazymoonBG, anim, table, "TsaArray_EclipseBg", "ImgArray_EclipseBg", kTomeBgChangedImageOnly,
                        palette);
}

void StartSubSpell_efxHazymoonBG_A(Anim* anim) {
    StartHazymoonBG(anim, kFramesHazymoonBG_A, kRomPalNosferatuBg);
    EfxTomeWindowsOff();
}

void StartSubSpell_efxHazymoonBG_B(Anim* anim) {
    StartHazymoonBG(anim, kFramesHazymoonBG_B, kRomPalEclipseBgB);
    SetBlendConfig(BLEND_ALPHA, 12, 6, 0);
}

void StartSubSpell_efxHazymoonBG_C(Anim* anim) { StartHazymoonBG(anim, kFramesHazymoonBG_C, kRomPalEclipseBgC); }

// The swirl: a sprite on the other side through three phases of 10 frames, twice.
static void HazymoonOBJ2_Phase(Proc* proc, int phase) {
    EfxProc* p = Efx(proc);
    Anim* sprite = static_cast<Anim*>(p->child);
    // A timer of 0 marks the first call of a phase. The set-up points the sprite at the new
    // script's start, clears its old count and loads the phase's image over the last one.
    if (p->timer == 0) {
        if (sprite) {
            sprite->pScrStart = sprite->pScrCurrent = HlvPtr<const u32>(kRomAnimScrHazymoonOBJ2[phase]);
            sprite->timer = 0;
        }
        SpellFx_RegisterObjGfx(CartData(kRomImgEclipseSprites[phase]), 4096);
        SpellFx_RegisterObjPal(CartData(kRomPalEclipseSprites), 32);
        p->limit = 10;
    }
    if (++p->timer == p->limit) {
        // Back to 0 so that the next phase does its own set-up. Six phases of 10 calls make the
        // swirl last 60.
        p->timer = 0;
        Proc_Break(proc);
    }
}

static void efxHazymoonOBJ2_Loop_A(Proc* proc) { HazymoonOBJ2_Phase(proc, 0); }
static void efxHazymoonOBJ2_Loop_B(Proc* proc) { HazymoonOBJ2_Phase(proc, 1); }
static void efxHazymoonOBJ2_Loop_C(Proc* proc) { HazymoonOBJ2_Phase(proc, 2); }

// The end of a sprite task that made its sprite: the sprite deleted, the count lowered.
static void DeleteSpriteOnEnd(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxDropSprite(p);
    gEfxBgSemaphore--;
}

const ProcCmd ProcScr_efxHazymoonOBJ2[] = {
    PROC_NAME("efxHazymoonOBJ2"),
    PROC_ONEND(DeleteSpriteOnEnd),
    PROC_REPEAT(efxHazymoonOBJ2_Loop_A),
    PROC_REPEAT(efxHazymoonOBJ2_Loop_B),
    PROC_REPEAT(efxHazymoonOBJ2_Loop_C),
    PROC_REPEAT(efxHazymoonOBJ2_Loop_A),
    PROC_REPEAT(efxHazymoonOBJ2_Loop_B),
    PROC_REPEAT(efxHazymoonOBJ2_Loop_C),
    PROC_END,
};

void StartSubSpell_efxHazymoonOBJ2(Anim* anim) {
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxHazymoonOBJ2, PROC_TREE(3)));
    Anim* other = GetAnimAnotherSide(anim);
    p->anim = anim;
    p->timer = 0;
    // The common script is a stand-by, as the first phase replaces it. With no other side there is
    // no sprite, but the task still runs its time and lowers the count.
    Anim* sprite = other ? EfxCreateFrontAnim(other, AnimScr_Common, AnimScr_Common, AnimScr_Common, AnimScr_Common) : nullptr;
    if (sprite) {
        // Clears the two priority bits, 10 and 11, and sets priority 1, leaving tile and palette
        // bank as they were.
        sprite->oam2Base = (u16)((sprite->oam2Base & ~0x0C00) | 0x0400);
        sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(other) == 1 ? 8 : -8));
        sprite->yPosition = (s16)(sprite->yPosition - 16);
    }
    p->child = sprite;
}

// A burst of pieces: one every `period` frames (a power of two) until `count` are out, each
// given the anim and its number; then the count is lowered and the task ends. The kind is kept
// at 0x48, the pieces out at 0x2E, the next number at 0x44.
struct BurstKind {
    void (*piece)(Anim* anim, int number);
    // The timer is masked with period - 1, which is why period must be a power of two: 8 gives a
    // piece every 8 calls, while 6 would mask with 5 and give one every 2. Count must be at least
    // 1.
    u8 period, count;
};

static void Burst_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const BurstKind* kind = static_cast<const BurstKind*>(p->table);
    if (p->timer == 0) {
        kind->piece(p->anim, p->cursor++);
        // The task ends in the call that makes the last piece, without waiting out another period.
        // Six orbs at period 8 are therefore out by call 41.
        if (++p->limit == kind->count) {
            gEfxBgSemaphore--;
            Proc_Break(proc);
            return;
        }
    }
    p->timer = (s16)((p->timer + 1) & (kind->period - 1));
}

static void StartBurst(const ProcCmd* script, Anim* anim, const BurstKind* kind) {
    EfxProc* p = StartEfxSubProc(script, anim);
    p->limit = 0;
    // The task keeps just the pointer, so the kind must outlive it; both kinds are static. The
    // table field holds no frame pairs here.
    p->table = kind;
}

// The orbs: one at each of the six places, eight frames apart.
static void HazymoonOrb(Anim* anim, int number) {
    const s16* at = gEclipseAnimSpriteCoordinates[number % 6];
    StartSubSpell_efxHazymoonOBJ3RND(anim, at[0], at[1]);
}
static const BurstKind kHazymoonOrbs = {HazymoonOrb, 8, 6};

const ProcCmd ProcScr_efxHazymoonOBJ3[] = {
    PROC_NAME("efxHazymoonOBJ3"),
    PROC_REPEAT(Burst_Loop),
    PROC_END,
};

void StartSubSpell_efxHazymoonOBJ3(Anim* anim) {
    StartBurst(ProcScr_efxHazymoonOBJ3, anim, &kHazymoonOrbs);
    // One palette and one image serve all six orbs, so the single orbs load nothing.
    SpellFx_RegisterObjPal(CartData(kRomPalFluxAnimSprites), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgFluxAnimSpritesOrb), 4096);
}

const ProcCmd ProcScr_efxHazymoonOBJ3RND[] = {
    PROC_NAME("efxHazymoonOBJ3RND"),
    PROC_ONEND(DeleteSpriteOnEnd),
    PROC_SLEEP(44),
    PROC_END,
};

void StartSubSpell_efxHazymoonOBJ3RND(Anim* anim, int x, int y) {
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxHazymoonOBJ3RND, PROC_TREE(3)));
    p->anim = anim;
    const void* script = CartData(kRomAnimScrHazymoonOBJ3RND);
    Anim* sprite = EfxCreateFrontAnim(anim, script, script, script, script);
    if (sprite) {
        // The place is a fixed point on the screen and replaces whatever position the sprite was
        // created with.
        sprite->xPosition = (s16)x;
        sprite->yPosition = (s16)y;
    }
    p->child = sprite;
}

// ---- The wolf ----

constexpr u32 kRomImgFenrirBgSigils = 0x08651DF4;
constexpr u32 kRomTsaFenrirBgSigils = 0x08652734;
constexpr u32 kRomPalEfxFenrirBGCOL = 0x08652554;
constexpr u32 kRomAnimScrEfxFenrir3 = 0x0865C7D4;
constexpr u32 kRomPalFenrirSpritesA = 0x0865BAB8;
constexpr u32 kRomImgFenrirSprites = 0x0865AF3C;
constexpr u32 kRomPalFenrirBg = 0x086568F4;
constexpr u32 kRomPalEfxFenrirBG2B = 0x08656914;
constexpr u32 kRomPalFenrirSpritesB = 0x0865BAD8;
constexpr u32 kRomAnimScrEfxFenrir1 = 0x0865C77C;
constexpr u32 kRomAnimScrEfxFenrir2 = 0x0865C7A8;

// Fifteen palettes of 4 frames, round again.
static const u16 kFramesFenrirBGCOL[] = {0, 4, 1, 4, 2,  4, 3,  4, 4,  4, 5,  4, 6,  4, 7, 4,
                                         8, 4, 9, 4, 10, 4, 11, 4, 12, 4, 13, 4, 14, 4, 0xFFFE, 0};
// The burst: maps 0-47, then 35-47 once more, of 2 frames each, then 48-50 of one.
struct FenrirBurstFrames {
    u16 v[2 * 64 + 2];
    constexpr FenrirBurstFrames() : v() {
        // The loops write 48, 13 and 3 pairs, 64 in all, and the end mark fills the last two of
        // the 130 values; a change to a loop needs a matching array size. The burst lasts 96 + 26
        // + 3 = 125 frames, from c + 110 to c + 235, just before the hit.
        int n = 0;
        for (int i = 0; i < 48; i++) v[n++] = (u16)i, v[n++] = 2;
        for (int i = 35; i < 48; i++) v[n++] = (u16)i, v[n++] = 2;
        for (int i = 48; i < 51; i++) v[n++] = (u16)i, v[n++] = 1;
        v[n++] = 0xFFFF;
        v[n++] = 0;
    }
};
static constexpr FenrirBurstFrames kFramesFenrirBG2_A{};

static void Loop_efxFenrir(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int c = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == c + 1) {
        // The sigils and their palette cycle are started together with the same life, 101 calls.
        // Both end before the burst takes over BG1 at c + 110.
        StartSubSpell_efxFenrirBG(target, 100);
        StartSubSpell_efxFenrirBGCOL(target, 100);
        NewefxRestRST(target, 100, 2, 256, 1);
        NewEfxRestWINH_(target, 105, 0);
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(target, 0, 15, 0, 16, 0);
        NewEfxALPHA(target, 70, 15, 16, 0, 0);
        PlaySFX(304, 256, 120, 0);
    }
    if (t == c + 40) {
        StartSubSpell_efxFenrirOBJ(target, 74);
        EfxTomeSound(305, target);
    }
    if (t == c + 110) StartSubSpell_efxFenrirBG2_A(target);
    // Sounds at c + 111, c + 125 and so on to c + 209, eight times in all.
    if (t >= c + 111 && t <= c + 209 && (t - c - 111) % 14 == 0) EfxTomeSound(306, target);
    if (t == c + 238) {
        NewEfxFlashBgWhite(target, 10);
        StartSubSpell_efxFenrirOBJ2(target);
        if (target) target->state3 |= 9;
        StartBattleAnimHitEffectsDefault(target, p->flag);
        EfxTomeSound(307, target);
        // The flag decides the sound: the hit sound plays only when it is zero, while the hit
        // effects are started either way with the flag passed on.
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    if (t == c + 248) {
        StartSubSpell_efxFenrirBG2_B(target);
        NewEfxALPHA(target, 18, 8, 16, 0, 0);
    }
    if (t == c + 300) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxFenrir[] = {
    PROC_NAME("efxFenrir"),
    PROC_REPEAT(Loop_efxFenrir),
    PROC_END,
};

void StartSpellAnimFenrir(Anim* caster) { EfxTomeStart(ProcScr_efxFenrir, caster); }

// The sigils drift down and to the right a pixel a frame for 101 frames.
static void efxFenrirBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // An offset names the map point at the screen's top left corner, so raising y slides the
    // picture up and lowering x slides it right. An x of 0 wraps to 65535, which still scrolls as
    // -1.
    gLCDControlBuffer.bgoffset[1].y = (u16)(gLCDControlBuffer.bgoffset[1].y + 1);
    gLCDControlBuffer.bgoffset[1].x = (u16)(gLCDControlBuffer.bgoffset[1].x - 1);
    if (++p->timer > p->limit) Proc_Break(proc);
}

const ProcCmd ProcScr_efxFenrirBG[] = {
    PROC_NAME("efxFenrirBG"),
    PROC_ONEND(StillBg_OnEnd),
    PROC_REPEAT(efxFenrirBG_Loop),
    PROC_END,
};

void StartSubSpell_efxFenrirBG(Anim* anim, int life) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxFenrirBG, anim));
    p->limit = (s16)life;
    SpellFx_RegisterBgGfx(CartData(kRomImgFenrirBgSigils), 8192);
    // The map is packed, so it is expanded into the shared gEkrTsaBuffer before the copy to BG1.
    // The sigils' colours come from StartSubSpell_efxFenrirBGCOL, as no palette is loaded here.
    LZ77UnCompWram(CartData(kRomTsaFenrirBgSigils), gEkrTsaBuffer);
    EfxTomeCopyMap(gEkrTsaBuffer, 32, 32, nullptr);  // never mirrored
    SpellFx_SetSomeColorEffect();
    EfxTomeWindowsOff();
}

static void efxFenrirBGCOL_OnEnd(Proc*) { gEfxBgSemaphore--; }

// The palette cycle keeps restarting until its life has run.
static void efxFenrirBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) SpellFx_RegisterBgPal(HlvPtr<const u8>(kRomPalEfxFenrirBGCOL) + 32 * i, 32);
    // Here limit is the running count and values[0] the life, the other way round from the still
    // backgrounds. The 60-frame table restarts by itself, so this test is what ends the task.
    if (++p->limit > p->values[0]) Proc_Break(proc);
}

const ProcCmd ProcScr_efxFenrirBGCOL[] = {
    PROC_NAME("efxFenrirBGCOL"),
    PROC_MARK(10),
    PROC_ONEND(efxFenrirBGCOL_OnEnd),
    PROC_REPEAT(efxFenrirBGCOL_Loop),
    PROC_END,
};

void StartSubSpell_efxFenrirBGCOL(Anim* anim, int life) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxFenrirBGCOL, anim);
    p->limit = 0;
    p->values[0] = (s16)life;
    p->table = kFramesFenrirBGCOL;
    SpellFx_RegisterBgPal(CartData(kRomPalEfxFenrirBGCOL), 32);
}

const ProcCmd ProcScr_efxFenrirOBJ[] = {
    PROC_NAME("efxFenrirOBJ"),
    PROC_REPEAT(EfxTomeSpriteLoop),
    PROC_END,
};

void StartSubSpell_efxFenrirOBJ(Anim* anim, int life) {
    const void* script = CartData(kRomAnimScrEfxFenrir3);
    Anim* sprite = EfxCreateFrontAnim(anim, script, script, script, script);
    SpellFx_RegisterObjPal(CartData(kRomPalFenrirSpritesA), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgFenrirSprites), 4096);
    StartEfxTomeSprite(ProcScr_efxFenrirOBJ, anim, sprite, life + 1, false);
}

const ProcCmd ProcScr_efxFenrirBG2[] = {
    PROC_NAME("efxFenrirBG2"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

static void StartFenrirBG2(Anim* anim, const u16* table, const u32* maps, const u32* images, u32 palette) {
    StartEfxTomePalBg(ProcScr_efxFenrirBG2, anim, table, maps, images, kTomeBgChangedImageOnly | kTomeBgEdgeStripAtRange,
                      palette);
    BG_SetPosition(1, 0, 0);
    // At range this replaces the zero position just set, so the burst lies over the side that is
    // hit.
    if (gEkrDistanceType != 0) BG_SetPosition(1, EfxTomeHitBgX(anim), 0);
}

void StartSubSpell_efxFenrirBG2_A(Anim* anim) {
    StartFenrirBG2(anim, kFramesFenrirBG2_A.v, EfxTomeNamedLut("TsaArray_FenrirBg"), EfxTomeNamedLut("ImgArray_FenrirBg"),
                   kRomPalFenrirBg);
}

void StartSubSpell_efxFenrirBG2_B(Anim* anim) {
    StartFenrirBG2(anim, FrameConfig_AnimaHitBG, EfxTomeNamedLut("TsaLut_AnimaHitBG"), EfxTomeNamedLut("ImgLut_AnimaHitBG"),
                   kRomPalEfxFenrirBG2B);
}

// The shards: eight, two frames apart.
static const BurstKind kFenrirShards = {StartSubSpell_efxFenrirOBJ2Chiri, 2, 8};

const ProcCmd ProcScr_efxFenrirOBJ2[] = {
    PROC_NAME("efxFenrirOBJ2"),
    PROC_REPEAT(Burst_Loop),
    PROC_END,
};

void StartSubSpell_efxFenrirOBJ2(Anim* anim) {
    StartBurst(ProcScr_efxFenrirOBJ2, anim, &kFenrirShards);
    SpellFx_RegisterObjPal(CartData(kRomPalFenrirSpritesB), 32);
    SpellFx_RegisterObjGfx(CartData(kRomImgFenrirSprites), 4096);
}

// A shard flies out from the anim along its direction to a radius of 300 over 30 frames.
static void efxFenrirOBJ2Chiri_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* sprite = static_cast<Anim*>(p->child);
    // The radius grows by 10 a call: 0 at timer 0, 150 at 15 and 300 at 30.
    int r = Interpolate(INTERPOLATE_LINEAR, 0, 300, p->timer, p->limit);
    int angle = p->cursor;
    if (sprite) {
        // The lookups count 4096 as one, hence the shift. Sine drives x and cosine y, so angle 0
        // heads straight down the screen. The start point is kept apart because adding to the
        // sprite's own position would pile up the distances.
        sprite->xPosition = (s16)(p->values[1] + ((r * SinLookup(angle)) >> 12));
        sprite->yPosition = (s16)(EfxField16(p, 0x3A) + ((r * CosLookup(angle)) >> 12));
    }
    // The script has no end handler, so the sprite and the count are released here. The call that
    // reaches radius 300 also deletes the sprite.
    if (++p->timer > p->limit) {
        if (sprite) AnimDelete(sprite);
        p->child = nullptr;
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxFenrirOBJ2Chiri[] = {
    PROC_NAME("efxFenrirOBJ2Chiri"),
    PROC_REPEAT(efxFenrirOBJ2Chiri_Loop),
    PROC_END,
};

void StartSubSpell_efxFenrirOBJ2Chiri(Anim* anim, int number) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxFenrirOBJ2Chiri, anim));
    p->limit = 30;
    p->cursor = gFenrirSpriteAngles[number & 7];
    Anim* sprite = AnimCreate(CartData(number & 1 ? kRomAnimScrEfxFenrir2 : kRomAnimScrEfxFenrir1), 120);
    if (sprite) {
        // Tile 0x40, priority 2 and palette bank 2 in the sprite's attribute word.
        sprite->oam2Base = 0x2840;
        sprite->xPosition = anim ? anim->xPosition : 0;
        sprite->yPosition = anim ? anim->yPosition : 0;
    }
    // If no sprite could be made the start point is 0 and the task still runs its 31 calls, so
    // that the count raised at its start is lowered.
    p->values[1] = sprite ? sprite->xPosition : 0;
    EfxField16(p, 0x3A) = sprite ? sprite->yPosition : 0;
    p->child = sprite;
}

// The staves. No staff deals damage: the healing staves give the target the handshake of a
// delivered hit on frame 55 and later start its rising bar; the area staves touch no target;
// the status cure delivers a status hit and, on a petrified unit, frees it on the map at once.
#include "game/banim/efxstaff.h"
#include <array>
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"


// One unpacked map: 30 columns x 20 rows x 2 bytes = 1,200 bytes. It is also the step between maps
// stored back to back, so map 1 starts at byte 1,200.
constexpr int kUncompMapBytes = 30 * 20 * 2;
constexpr int kStatusPetrify = 11;

// Defined with the hit effects.
void StartBattleAnimStatusChgHitEffects(Anim* anim, int miss);

static int XOf(const Anim* anim) { return anim ? anim->xPosition : 0; }
// Replaces bits 10 and 11 only and keeps the rest of the word: priority 1 gives 0x0400 there,
// priority 2 gives 0x0800. A null anim is ignored, which lets callers pass a side that has no
// extra anim.
static void SetPriorityBits(Anim* anim, int priority) {
    if (anim) anim->oam2Base = (u16)((anim->oam2Base & ~0x0C00) | (priority & 3) << 10);
}

// A sub-effect counted in the semaphore, on a frame table from its first entry.
static EfxProc* StartFrameTask(const ProcCmd* script, Anim* anim, const u16* table) {
    // The table may be null at this point, as StartLiveBG passes it, provided the caller sets one
    // before the first step reads it.
    EfxProc* p = StartEfxSubProc(script, anim);
    p->table = table;
    return p;
}

// Shared start of the staves. It does not set the task's flag; the starters whose loop reads it
// (Fortify, Latona, Restore) write it on the returned task.
static EfxProc* StartStaffMain(const ProcCmd* script, Anim* caster) {
    SpellFx_Begin();
    NewEfxSpellCast();
    SpellFx_ClearBG1Position();
    EfxProc* p = Efx(Proc_Start(script, PROC_TREE(3)));
    p->anim = caster;
    p->timer = 0;
    return p;
}

// ---- The healing staves ----

// One healing staff's schedule: its kind, its two sounds, whether a camera slide comes before
// the second stage, and its key frames (before the camera's length is added).
struct HealStaff {
    // Picks the maps, image and palettes of both stages in StartLiveBG and StartLiveBGCOL.
    int kind;
    int firstSound, secondSound;
    // When set, the slide's length is added to second, bar and finish. The other key frames,
    // secondSparkle among them, are not shifted.
    bool camera;
    // Adds the travelling sparkle in two parts and moves the camera slide from frame 113 to
    // secondSparkle.
    bool reblow;
    int secondSparkle;  // frame of the travelling sparkle's second part (0 none)
    // The second stage, the rising bar and the end of the spell, in that order. The finish must
    // come last because it ends the task that checks the other two.
    int second, bar, finish;
};
static const HealStaff kHeal = {0, 270, 271, false, false, 0, 113, 166, 181};
// If the slide took 20 frames, the second stage would start on frame 134, the bar on 186 and the
// finish on 201. Heal, without a slide, uses its numbers as they stand.
static const HealStaff kMend = {1, 272, 273, true, false, 0, 114, 166, 181};
static const HealStaff kRecover = {2, 274, 275, true, false, 0, 114, 166, 181};
static const HealStaff kPhysic = {0, 270, 271, true, true, 151, 161, 211, 221};

// One schedule for the four healing staves. The counter is raised before the checks, so the first
// call sees frame 1. Each stage only launches sub-effects, which then run as their own tasks
// beside this one.
static void HealLoop(Proc* proc, const HealStaff& s) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    // Read again on each call, while the key frames are matched by equality. The duration
    // therefore has to stay the same during a spell, or a key frame could be passed over and its
    // stage never start.
    int d = s.camera ? EfxGetCamMovDuration() : 0;
    int t = ++p->timer;
    if (t == 1) {
        StartSubSpell_efxLiveOBJ(caster);
        if (s.reblow) StartSubSpell_efxReblowOBJ(caster, 0);
        PlaySFX(716, 256, XOf(caster), 1);
    }
    // The first sparkle, started on frame 1 with a limit of 51, is over by now. The blend weight
    // is set to 0 so that the background enters unseen. One ramp then raises it over 12 frames,
    // and a second, delayed by 35, lowers it over 25. That adds up to 60 frames, within the
    // background's 62.
    if (t == 52) {
        StartSubSpell_efxLiveBG_A(caster, s.kind);
        StartSubSpell_efxLiveBGCOL_A(caster, s.kind);
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        StartSubSpell_efxLiveALPHA(caster, 1, 12, 0);
        StartSubSpell_efxLiveALPHA(caster, 35, 25, 1);
        PlaySFX(s.firstSound, 256, XOf(caster), 1);
    }
    // Only the flags are set. EfxDeliverSpellHit would also start the default hit effects, which a
    // healing staff does not show.
    if (t == 55 && target) target->state3 |= 9;
    if (s.reblow && t == s.secondSparkle) {
        StartSubSpell_efxReblowOBJ(caster, 1);
        NewEfxFarAttackWithDistance(caster, -1);
    }
    // The slide starts here for Mend and Recover, and their second stage is due on d + 114, one
    // frame after the slide's length has passed. Physic slides on frame 151 instead and continues
    // on d + 161, ten frames after that length.
    if (!s.reblow && s.camera && t == 113) NewEfxFarAttackWithDistance(caster, -1);
    // The second stage is still started on the caster; the background and palette code turns that
    // into the target's side. Only its sound is placed at the target.
    if (t == d + s.second) {
        if (s.camera) SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        StartSubSpell_efxLiveBG_B(caster, s.kind);
        StartSubSpell_efxLiveBGCOL_B(caster, s.kind);
        StartSubSpell_efxLiveALPHA(caster, 1, 12, 0);
        StartSubSpell_efxLiveALPHA(caster, 29, 25, 1);
        PlaySFX(s.secondSound, 256, XOf(target), 1);
    }
    if (t == d + s.bar) NewEfxHpBarLive(target);
    if (t == d + s.finish) {
        // This flag is raised only if the target has a next round; the status cure raises it
        // without that check.
        if (target && GetAnimNextRoundType(target) != -1) target->state3 |= 2;
        EfxFinishSpell(proc, true);
    }
}

// A script step receives nothing but its task, so each staff has a small function that binds its
// schedule to HealLoop.
static void efxLive_Loop_Main(Proc* proc) { HealLoop(proc, kHeal); }
static void efxRelive_Loop_Main(Proc* proc) { HealLoop(proc, kMend); }
static void efxRecover_Loop_Main(Proc* proc) { HealLoop(proc, kRecover); }
static void efxReblow_Loop_Main(Proc* proc) { HealLoop(proc, kPhysic); }

const ProcCmd ProcScr_efxLive[] = {PROC_NAME("efxLive"), PROC_REPEAT(efxLive_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxRelive[] = {PROC_NAME("efxRelive"), PROC_REPEAT(efxRelive_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxRecover[] = {PROC_NAME("efxRecover"), PROC_REPEAT(efxRecover_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxReblow[] = {PROC_NAME("efxReblow"), PROC_REPEAT(efxReblow_Loop_Main), PROC_END};

void StartSpellAnimHeal(Anim* caster) { StartStaffMain(ProcScr_efxLive, caster); }
void StartSpellAnimMend(Anim* caster) { StartStaffMain(ProcScr_efxRelive, caster); }
void StartSpellAnimRecover(Anim* caster) { StartStaffMain(ProcScr_efxRecover, caster); }
void StartSpellAnimPhysic(Anim* caster) { StartStaffMain(ProcScr_efxReblow, caster); }

// ---- The area staves ----

static void efxReserve_Loop_Main(Proc* proc) {
    // The main task of both area staves; the flag only selects palettes. The backgrounds follow
    // each other without overlap: the first runs 4 x 32 = 128 frames from frame 52, the second 220
    // frames from 183, which leaves a pause before the finish on 453.
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    int t = ++p->timer;
    if (t == 1) {
        StartSubSpell_efxReserveOBJ(caster);
        PlaySFX(716, 256, XOf(caster), 1);
    }
    if (t == 52) {
        StartSubSpell_efxReserveBG(caster);
        StartSubSpell_efxReserveBGCOL(caster, p->flag);
    }
    if (t == 183) {
        PlaySFX(276, 256, 120, 0);
        StartSubSpell_efxReserveBG2(caster);
        StartSubSpell_efxReserveBGCOL2(caster, p->flag);
        // Must stay after StartSubSpell_efxReserveBG2, which sets the weight to 16. Resetting it
        // to 0 here lets the first ramp fade the background in; the second ramp, 180 + 40 = 220,
        // reaches 0 as the background's 220 frames run out.
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        StartSubSpell_efxLiveALPHA(caster, 1, 20, 0);
        StartSubSpell_efxLiveALPHA(caster, 180, 40, 1);
    }
    if (t == 453) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxReserve[] = {PROC_NAME("efxReserve"), PROC_REPEAT(efxReserve_Loop_Main), PROC_END};

// The flag is 0 for Fortify and 1 for Latona, and both palette tasks receive it as their variant.
void StartSpellAnimFortify(Anim* caster) { StartStaffMain(ProcScr_efxReserve, caster)->flag = 0; }
void StartSpellAnimLatona(Anim* caster) { StartStaffMain(ProcScr_efxReserve, caster)->flag = 1; }

// ---- The status cure ----

// The map unit of a petrified battle unit loses its stone and the map is rebuilt at once.
static void FreePetrifiedUnit(Anim* target) {
    BattleUnit* bu = GetAnimPosition(target) == 0 ? gpEkrBattleUnitLeft : gpEkrBattleUnitRight;
    if (!bu || (bu->unit.statusIndex & 0xF) != kStatusPetrify) return;
    SetUnitEfxDebuff(target, 0);
    Unit* unit = GetUnit(bu->unit.index);
    // An index without a unit, or a unit without character data, is left untouched; the maps and
    // sprites are still refreshed below.
    if (unit && unit->pCharacterData) unit->state &= ~(u32)(0x2 | 0x40 | 0x400);
    // The refreshes have to follow the state change, since they rebuild the map and its sprites
    // from the units as they are then.
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    EndAllMus();
}

// All key frames are counted from the end of the camera's duration d. The background starts on d +
// 1, the sprite on d + 80, the flash on d + 164, the cure itself on d + 200 and the finish on d +
// 300.
static void efxRest_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int d = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) {
        StartSubSpell_efxRestBG(target);
        // The rows form a chain. Their first numbers lie 31 apart (40, 71, 102, 133, 164), one
        // more than the 30 in the second column, and each row's third number repeats the fourth of
        // the row before. The values so go 16, 8, 16, 8, 16, 0 without a jump.
        static const s16 kRamps[5][4] = {{40, 30, 16, 8}, {71, 30, 8, 16}, {102, 30, 16, 8}, {133, 30, 8, 16}, {164, 60, 16, 0}};
        for (const auto& r : kRamps) NewEfxALPHA(target, r[0], r[1], r[2], r[3], 0);
        PlaySFX(253, 256, XOf(target), 1);
    }
    if (t == d + 80) StartSubSpell_efxRestOBJ(target);
    if (t == d + 164) NewEfxFlashUnit(target, 1, 5, 0);
    // The flash starts 36 frames before the status hit on d + 200.
    if (t == d + 200 && target) {
        target->state3 |= 9;
        StartBattleAnimStatusChgHitEffects(target, p->flag);
        // Freeing the unit comes after the hit effects have been started and before the last call,
        // which clears the shown status for the other ailments too.
        FreePetrifiedUnit(target);
        SetUnitEfxDebuff(target, 0);
    }
    if (t == d + 300) {
        if (target) target->state3 |= 2;
        EfxFinishSpell(proc, true);
    }
}

const ProcCmd ProcScr_efxRest[] = {PROC_NAME("efxRest"), PROC_REPEAT(efxRest_Loop_Main), PROC_END};

void StartSpellAnimRestore(Anim* caster) {
    EfxProc* p = StartStaffMain(ProcScr_efxRest, caster);
    // The miss flag is read once, at the start, from the round of the side opposite the caster,
    // and kept for the status hit on d + 200.
    p->flag = (u8)CheckRoundMiss(GetAnimRoundTypeAnotherSide(caster));
}

// ---- Sparkles ----

static void EfxLiveOBJ_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < p->limit) return;
    EfxEndSprite(proc);
}

const ProcCmd ProcScr_efxLiveOBJ[] = {PROC_NAME("efxLiveOBJ"), PROC_REPEAT(EfxLiveOBJ_Main), PROC_END};

// Shared by the healing and the area staves; the script passed in decides what happens once the
// limit is reached. Without an anim no sprite is made, but the task still counts and holds the
// semaphore.
static EfxProc* StartSparkle(const ProcCmd* script, Anim* anim, int limit) {
    EfxProc* p = Efx(StartEfxCountedTask(script, anim));
    p->limit = (s16)limit;
    const void* s = HlvPtr<const void>(kRomAnimScrEfxLiveOBJ1);
    p->child = anim ? EfxCreateFrontAnim(anim, s, s, s, s) : nullptr;
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalHealSpritesSparkles), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgHealSpritesSparkles), 4096);
    return p;
}

Proc* StartSubSpell_efxLiveOBJ(Anim* anim) {
    return reinterpret_cast<Proc*>(StartSparkle(ProcScr_efxLiveOBJ, anim, 51));
}

// After 51 frames the living sprite is switched to a second script instead of being replaced. Both
// script pointers must change together and the sprite's timer must be cleared, or it would go on
// from its old place or wait out the old step.
static void EfxReserveOBJ_A(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < p->limit) return;
    if (Anim* sprite = static_cast<Anim*>(p->child)) {
        const u32* script = HlvPtr<const u32>(kRomAnimScrEfxLiveOBJ2);
        sprite->pScrStart = sprite->pScrCurrent = script;
        sprite->timer = 0;
    }
    // The second step counts its own 52 frames from zero, so the task lasts about 51 + 52 = 103
    // frames.
    p->timer = 0;
    Proc_Break(proc);
}

static void EfxReserveOBJ_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < p->values[0]) return;
    EfxEndSprite(proc);
}

const ProcCmd ProcScr_efxReserveOBJ[] = {
    PROC_NAME("efxReserveOBJ"),
    PROC_REPEAT(EfxReserveOBJ_A),
    PROC_REPEAT(EfxReserveOBJ_B),
    PROC_END,
};

Proc* StartSubSpell_efxReserveOBJ(Anim* anim) {
    EfxProc* p = StartSparkle(ProcScr_efxReserveOBJ, anim, 51);
    p->values[0] = 52;
    return reinterpret_cast<Proc*>(p);
}

// Where the travelling sparkle shows: by variant and distance, x for an anim on the left
// and on the right.
static const struct {
    s16 y, xLeft, xRight;
} kReblowPlace[2][2] = {{{78, 128, 112}, {78, 104, 136}}, {{64, 140, 100}, {64, 164, 76}}};

// The sprite does not exist during the wait; it is made when the limit is reached. The counter is
// cleared first, because the next step measures the sprite's life with it.
static void EfxReblowOBJ_A(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < p->limit) return;
    p->timer = 0;
    Anim* anim = p->anim;
    int v = p->flag ? 1 : 0;
    const void* left = HlvPtr<const void>(v ? kRomAnimScrEfxReblowOBJLeft2 : kRomAnimScrEfxReblowOBJLeft1);
    const void* right = HlvPtr<const void>(v ? kRomAnimScrEfxReblowOBJRight2 : kRomAnimScrEfxReblowOBJRight1);
    Anim* sprite = anim ? EfxCreateFrontAnim(anim, left, right, left, right) : nullptr;
    if (sprite) {
        // The fixed place overrides the position the sprite was created with, so it does not
        // depend on where the anim stands.
        const auto& place = kReblowPlace[v][gEkrDistanceType == 0 ? 0 : 1];
        sprite->xPosition = GetAnimPosition(anim) == 0 ? place.xLeft : place.xRight;
        sprite->yPosition = place.y;
    }
    p->child = sprite;
    Proc_Break(proc);
}

static void EfxReblowOBJ_B(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < p->values[0]) return;
    EfxEndSprite(proc);
}

const ProcCmd ProcScr_efxReblowOBJ[] = {
    PROC_NAME("efxReblowOBJ"),
    PROC_REPEAT(EfxReblowOBJ_A),
    PROC_REPEAT(EfxReblowOBJ_B),
    PROC_END,
};

Proc* StartSubSpell_efxReblowOBJ(Anim* anim, int variant) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxReblowOBJ, anim);
    EfxProc* p = Efx(proc);
    p->flag = (u8)variant;
    // The limit is the wait before the sprite appears, values[0] its life afterwards: 43 + 68 =
    // 111 frames for the first part, 31 + 61 = 92 for the second. Physic's first part is thus over
    // before its second starts on frame 151.
    p->limit = (s16)(variant ? 31 : 43);
    p->values[0] = (s16)(variant ? 61 : 68);
    p->child = nullptr;
    return proc;
}

// ---- The healing staves' backgrounds and colours ----

static const u16 kFrameLiveBG_A[] = {0, 62, 0xFFFF, 0};
// Frame tables hold pairs of value and duration and close with 0xFFFF. The first stage shows map 0
// for 62 frames, the second map 1 for as long.
static const u16 kFrameLiveBG_B[] = {1, 62, 0xFFFF, 0};
// Adds up to the background's 62 frames: three values of 3, twelve of 4 and one of 5. Changing a
// duration here without the other table would let palette and background drift apart.
static const u16 kFrameLiveBGCOL0_A[] = {0, 3, 1, 3, 2, 3, 3, 4, 4, 4, 5, 4, 6, 4, 7, 4, 8, 4, 9, 4, 10, 4, 11, 4,
                                         12, 4, 13, 4, 14, 4, 15, 5, 0xFFFF, 0};
static const u16 kFrameLiveBGCOL0_B[] = {15, 5, 14, 4, 13, 4, 12, 4, 11, 4, 10, 4, 9, 4, 8, 4, 7, 4, 6, 4, 5, 4, 4, 4,
                                         3,  4, 2,  3, 1,  3, 0,  3, 0xFFFF, 0};
// Ends after 9 + 36 = 45 frames, earlier than the 62-frame background, which keeps palette 11 for
// the rest.
static const u16 kFrameLiveBGCOL1[] = {0, 3, 1, 3, 2, 3, 3, 4, 4, 4, 5, 4, 6, 4, 7, 4, 8, 4, 9, 4, 10, 4, 11, 4, 0xFFFF, 0};

static void Loop6C_efxLiveBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const u8* close = static_cast<const u8*>(p->tsaClose);
        const u8* other = static_cast<const u8*>(p->tsaOther);
        if (close && other) SpellFx_WriteBgMapUncomp(p->anim, close + kUncompMapBytes * i, other + kUncompMapBytes * i);
    } else if (i == -1) {
        // Only the second stage clears BG1. Heal starts that stage on frame 113, 61 frames after
        // the first, which lasts 62, so a clear by the first could wipe the map the second has
        // just drawn.
        if (p->flag == 0) {
            SpellFx_ClearBG1();
            SetDefaultColorEffects_();
        }
        BG_SetPosition(1, 0, 0);
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxLiveBG[] = {PROC_NAME("efxLiveBG"), PROC_REPEAT(Loop6C_efxLiveBG), PROC_END};

// Both stages share one loop; the flag tells it which stage it is. Kinds 1 and 2 use the same maps
// and image and differ only in the palettes that StartLiveBGCOL picks. The map pointers begin as
// null, which the loop checks before drawing.
static Proc* StartLiveBG(Anim* anim, int kind, bool first) {
    EfxProc* p = StartFrameTask(ProcScr_efxLiveBG, anim, nullptr);
    Proc* proc = reinterpret_cast<Proc*>(p);
    p->flag = first ? 1 : 0;
    p->tsaClose = p->tsaOther = nullptr;
    SpellFx_SetSomeColorEffect();
    if (kind == 0) {
        p->table = first ? kFrameLiveBG_A : kFrameLiveBG_B;
        p->tsaClose = p->tsaOther = HlvPtr<const void>(kRomTsaHealSpellBg);
        SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgHealSpellBg), 1024);
        if (gEkrDistanceType != 0) {
            bool right = anim && GetAnimPosition(anim) == 1;
            // The first stage sits over the caster, the second across from it. For a caster on the
            // left, first == right is false in the first stage and gives 24; in the second both
            // are false, so it gives 232. A null anim counts as left.
            BG_SetPosition(1, first == right ? 232 : 24, 0);
        }
    } else if (kind == 1 || kind == 2) {
        p->table = first ? kFrameLiveBG_A : kFrameLiveBG_B;
        p->tsaClose = HlvPtr<const void>(kRomTsaEfxLiveBGBL);
        p->tsaOther = HlvPtr<const void>(kRomTsaEfxLiveBGBR);
        SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgEfxLiveBGB), 5376);
    } else {
        // The staves pass kinds 0-2 only; another kind has no frames and ends at once.
        static const u16 kNone[] = {0xFFFF, 0};
        p->table = kNone;
    }
    return proc;
}

Proc* StartSubSpell_efxLiveBG_A(Anim* anim, int kind) { return StartLiveBG(anim, kind, true); }
Proc* StartSubSpell_efxLiveBG_B(Anim* anim, int kind) { return StartLiveBG(anim, kind, false); }

// The palette steps shared by the staves: each frame value picks the 32-byte palette at
// base + 32 x value for background bank 1.
static void Loop6C_efxStaffBGCOL(Proc* proc) {
    // Value 15 reads the palette at byte 480. At the end only the semaphore is lowered; the last
    // palette stays loaded, and clearing BG1 is left to the background's task.
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        SpellFx_RegisterBgPal(static_cast<const u8*>(p->tsaClose) + 32 * i, 32);
    } else if (i == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxLiveBGCOL[] = {PROC_NAME("efxLiveBGCOL"), PROC_MARK(10), PROC_REPEAT(Loop6C_efxStaffBGCOL), PROC_END};
const ProcCmd ProcScr_efxReserveBGCOL[] = {PROC_NAME("efxReserveBGCOL"), PROC_MARK(10), PROC_REPEAT(Loop6C_efxStaffBGCOL),
                                           PROC_END};
const ProcCmd ProcScr_efxReserveBGCOL2[] = {PROC_NAME("efxReserveBGCOL2"), PROC_MARK(10), PROC_REPEAT(Loop6C_efxStaffBGCOL),
                                            PROC_END};

static Proc* StartStaffBGCOL(const ProcCmd* script, Anim* anim, const u16* table, u32 base) {
    EfxProc* p = StartFrameTask(script, anim, table);
    // Stored as a converted pointer, which the loop adds to directly.
    p->tsaClose = HlvPtr<const void>(base);
    return reinterpret_cast<Proc*>(p);
}

// Only kind 0 runs its palettes backwards in the second stage. Kinds 1 and 2 play the same table
// in both stages, so the stage makes no difference to them.
static Proc* StartLiveBGCOL(Anim* anim, int kind, bool first) {
    switch (kind) {
    case 1: return StartStaffBGCOL(ProcScr_efxLiveBGCOL, anim, kFrameLiveBGCOL1, kRomPalEfxReliveBG);
    case 2: return StartStaffBGCOL(ProcScr_efxLiveBGCOL, anim, kFrameLiveBGCOL0_A, kRomPalEfxRecoverBG);
    default:
        return StartStaffBGCOL(ProcScr_efxLiveBGCOL, anim, first ? kFrameLiveBGCOL0_A : kFrameLiveBGCOL0_B, kRomPalHealSpellBg);
    }
}

Proc* StartSubSpell_efxLiveBGCOL_A(Anim* anim, int kind) { return StartLiveBGCOL(anim, kind, true); }
Proc* StartSubSpell_efxLiveBGCOL_B(Anim* anim, int kind) { return StartLiveBGCOL(anim, kind, false); }

// ---- Blend ramp ----

static void EfxLiveALPHA_Delay(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The test uses the value before lowering it: a delay of 1 passes on the first call, a delay
    // of 35 on the thirty-fifth. The counter is then cleared because the ramp uses it as its
    // position.
    if (p->timer-- > 1) return;
    p->timer = 0;
    Proc_Break(proc);
}

static void EfxLiveALPHA_Ramp(Proc* proc) {
    EfxProc* p = Efx(proc);
    int k = p->timer;
    // The ramp includes both ends, so the last weight is reached exactly. With a limit of 12
    // upwards, position 0 gives 0, 6 gives 8 and 12 gives 16; the call at 13 lowers the semaphore
    // and ends the task without touching the blend.
    if (k > p->limit) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
        return;
    }
    int weight = p->flag == 0 ? Interpolate(INTERPOLATE_LINEAR, 0, 16, k, p->limit)
                              : Interpolate(INTERPOLATE_LINEAR, 16, 0, k, p->limit);
    SetBlendConfig(BLEND_ALPHA, weight, 16, 0);
    p->timer++;
}

const ProcCmd ProcScr_efxLiveALPHA[] = {
    PROC_NAME("efxLiveALPHA"),
    PROC_REPEAT(EfxLiveALPHA_Delay),
    PROC_REPEAT(EfxLiveALPHA_Ramp),
    PROC_END,
};

Proc* StartSubSpell_efxLiveALPHA(Anim* anim, int delay, int duration, int direction) {
    // Raised by hand, since Proc_Start alone does not count the task; the ramp's end lowers it.
    // Ramps write the same blend setting, so those started together need delays that keep them
    // apart, as with 1 + 12 before 35.
    gEfxBgSemaphore++;
    Proc* proc = Proc_Start(ProcScr_efxLiveALPHA, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->anim = anim;
    p->timer = (s16)delay;
    p->limit = (s16)duration;
    p->flag = (u8)direction;
    return proc;
}

// ---- The area staves' backgrounds ----

static const u16 kFrameReserveBG[] = {0, 32, 1, 32, 2, 32, 3, 32, 0xFFFF, 0};
static const struct {
    s16 sound, x;
} kReserveBGSounds[4] = {{270, 160}, {271, 56}, {270, 128}, {271, 40}};

static void Loop6C_efxReserveBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    // The bound matches the four sounds below and the four frames of the table. The map is drawn
    // for the side opposite the caster.
    if (i >= 0 && i < 4) {
        const void* map = HlvPtr<const void>(kRomTsaEfxReserveBG[i]);
        SpellFx_WriteBgMap(GetAnimAnotherSide(p->anim), map, map);
        PlaySFX(kReserveBGSounds[i].sound, 256, kReserveBGSounds[i].x, 0);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxReserveBG[] = {PROC_NAME("efxReserveBG"), PROC_REPEAT(Loop6C_efxReserveBG), PROC_END};

Proc* StartSubSpell_efxReserveBG(Anim* anim) {
    EfxProc* p = StartFrameTask(ProcScr_efxReserveBG, anim, kFrameReserveBG);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgHealSpellBg), 1024);
    SpellFx_SetSomeColorEffect();
    return reinterpret_cast<Proc*>(p);
}

// Palettes 0-15 of 2 frames each, four times (128 frames); palettes 0-14 of 4 frames each for
// 55 entries (220 frames).
template <int Entries, int Cycle, int Frames>
constexpr std::array<u16, 2 * Entries + 2> CyclingFrames() {
    // The array starts zeroed, so the entry after the closing 0xFFFF is already 0. Values wrap at
    // Cycle: with 55 entries and a cycle of 15, entry 15 is palette 0 again and the last, entry
    // 54, is palette 9.
    std::array<u16, 2 * Entries + 2> table{};
    for (int e = 0; e < Entries; e++) {
        table[2 * e] = (u16)(e % Cycle);
        table[2 * e + 1] = (u16)Frames;
    }
    table[2 * Entries] = 0xFFFF;
    return table;
}
static constexpr auto kFrameReserveBGCOL = CyclingFrames<64, 16, 2>();
static constexpr auto kFrameReserveBGCOL2 = CyclingFrames<55, 15, 4>();

Proc* StartSubSpell_efxReserveBGCOL(Anim* anim, int variant) {
    return StartStaffBGCOL(ProcScr_efxReserveBGCOL, anim, kFrameReserveBGCOL.data(),
                           variant ? kRomPalEfxReserveBGLatona : kRomPalEfxReserveBGFortify);
}

Proc* StartSubSpell_efxReserveBGCOL2(Anim* anim, int variant) {
    return StartStaffBGCOL(ProcScr_efxReserveBGCOL2, anim, kFrameReserveBGCOL2.data(),
                           variant ? kRomPalEfxReserveBG2Latona : kRomPalHealSpellBg);
}

static const u16 kFrameReserveBG2[] = {0, 220, 0xFFFF, 0};

// The mask keeps the index at 0 or 1, one entry for each side. The result may be null, which
// SetPriorityBits accepts.
static Anim* SideExtraAnim(const Anim* anim) { return anim ? gEfxSideExtraAnim[GetAnimPosition(anim) & 1] : nullptr; }

static void Loop6C_efxReserveBG2(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The cape may have been made meanwhile.
    SetPriorityBits(SideExtraAnim(p->anim), 1);
    int i = EfxStepFrames(p);
    if (i == 0) {
        const void* map = HlvPtr<const void>(kRomTsaEfxReserveBG2);
        SpellFx_WriteBgMap(GetAnimAnotherSide(p->anim), map, map);
    } else if (i == -1) {
        // Puts back what the start changed: each background returns to the priority of its own
        // number, and the caster and its extra anim go back to priority 2.
        SpellFx_ClearBG1();
        gEfxBgSemaphore--;
        BG_SetPriority(0, 0);
        BG_SetPriority(1, 1);
        BG_SetPriority(2, 2);
        BG_SetPriority(3, 3);
        SetPriorityBits(p->anim, 2);
        SetPriorityBits(SideExtraAnim(p->anim), 2);
        SetDefaultColorEffects_();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxReserveBG2[] = {PROC_NAME("efxReserveBG2"), PROC_REPEAT(Loop6C_efxReserveBG2), PROC_END};

Proc* StartSubSpell_efxReserveBG2(Anim* anim) {
    Proc* proc = reinterpret_cast<Proc*>(StartFrameTask(ProcScr_efxReserveBG2, anim, kFrameReserveBG2));
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgEfxLiveBGB), 5376);
    // The spell layer goes behind BG2.
    BG_SetPriority(0, 0);
    BG_SetPriority(2, 1);
    BG_SetPriority(1, 2);
    BG_SetPriority(3, 3);
    // The caster and its extra anim get priority 1 below, level with BG2 and in front of BG1 at 2.
    // The extra anim is set again on each step, the caster only here.
    PutEfxTerrainToLowerLayer();
    SetPriorityBits(anim, 1);
    SetPriorityBits(SideExtraAnim(anim), 1);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    return proc;
}

// ---- The status cure's background and sprite ----

static const u16 kFrameRestBG[] = {0, 4,  1, 4,  2, 4,  3,  4, 4,  3, 5,  3, 6,   3,      7, 3,
                                   8, 3,  9, 2, 10, 2, 11, 2, 12, 250, 0xFFFF, 0};

static void Loop6C_efxRestBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0 && i < 13) {
        // The maps come from a pointer array on the cartridge, so each entry is checked before
        // use. The image is loaded for each new frame, even when the map was skipped.
        u32 entry = HlvPtr<const u32>(kRomTsaLutEfxRestBG)[i];
        if (entry >= 0x08000000 && entry < 0x0A000000) {
            const void* map = HlvPtr<const void>(entry);
            SpellFx_WriteBgMap(p->anim, map, map);
        }
        SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgLutEfxRestBG[i]), 8192);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxRestBG[] = {PROC_NAME("efxRestBG"), PROC_REPEAT(Loop6C_efxRestBG), PROC_END};

Proc* StartSubSpell_efxRestBG(Anim* target) {
    // The table adds up to 16 + 15 + 6 + 250 = 287 frames. Started on d + 1, the background ends
    // shortly before the main task finishes on d + 300.
    EfxProc* p = StartFrameTask(ProcScr_efxRestBG, target, kFrameRestBG);
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalMapAnimRestore), 32);
    SpellFx_SetSomeColorEffect();
    return reinterpret_cast<Proc*>(p);
}

// Lowering the count in the end callback, not in a step, ties it to the end of the task, which has
// no loop of its own and only sleeps for 80 frames.
static void EfxRestOBJ_End(Proc*) { gEfxBgSemaphore--; }

const ProcCmd ProcScr_efxRestOBJ[] = {
    PROC_NAME("efxRestOBJ"),
    PROC_ONEND(EfxRestOBJ_End),
    PROC_SLEEP(80),
    PROC_END,
};

Proc* StartSubSpell_efxRestOBJ(Anim* target) {
    gEfxBgSemaphore++;
    Proc* proc = Proc_Start(ProcScr_efxRestOBJ, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->anim = target;
    const void* s = HlvPtr<const void>(kRomAnimScrEfxRestOBJ);
    // The sprite's own script ends it.
    Anim* sprite = target ? EfxCreateFrontAnim(target, s, s, s, s) : nullptr;
    if (sprite) {
        // Moves the sprite 8 pixels outwards, to the right for a target on the right and to the
        // left for one on the left, and below that 8 pixels up. Both are offsets from the place it
        // was created at, so it follows where the target stands.
        sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(target) == 1 ? 8 : -8));
        sprite->yPosition = (s16)(sprite->yPosition - 8);
    }
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalSleepSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSleepSprites), 2048);
    return proc;
}

// The ballista's bolt, the blessed sword's ranged strike, the fire, ice and dark breaths and the
// dancers' rings. Their key frames are fixed (the sword's strike waits for the camera's slide);
// the ballista and the fire and dark breaths do not darken the scene, the rings deliver only
// the handshake bits, and the ballista's bolt starts the piercing critical even on a dodge.
#include "game/banim/efxweaponfx.h"
#include <array>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/efxshinesong.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Cartridge places of the members' graphics.
constexpr u32 kRomAnimScrShooterLeft = 0x085DCA5C;
constexpr u32 kRomAnimScrShooterRight = 0x085DCAF8;
constexpr u32 kRomAnimScrOathBrandRight = 0x085E12DC;
constexpr u32 kRomAnimScrOathBrandLeft = 0x085E067C;
constexpr u32 kRomPalFireBreathSprites = 0x085DE964;
// The sword's strike and the fire, ice and dark breaths all load these same sprite tiles; the
// sword and the fire breath share a palette too, while ice and dark have their own.
constexpr u32 kRomImgBreathSprites = 0x085DDC64;
constexpr u32 kRomAnimScrFirebreathRight = 0x085E35DC;
constexpr u32 kRomAnimScrFirebreathLeft = 0x085E2A24;
constexpr u32 kRomImgFireBreathBg = 0x087246D8;
constexpr u32 kRomTsaFireBreathBg = 0x08725AF0;
constexpr u32 kRomPalFireBreathBg = 0x08725AD0;
constexpr u32 kRomAnimScrIcebreathLeft = 0x085E4E3C;
constexpr u32 kRomAnimScrIcebreathRight = 0x085E420C;
constexpr u32 kRomPalIceBreathSprites = 0x085DFA28;
constexpr u32 kRomImgDarkBreathBg = 0x085E5AE4;
constexpr u32 kRomPalBoltingBg = 0x08608838;
constexpr u32 kRomAnimScrDarkBreathClose = 0x085E5A78;
constexpr u32 kRomAnimScrDarkBreathFar = 0x08723208;
constexpr u32 kRomPalDarkBreathSprites = 0x085DFA48;

// Equal to the length of the brightness table below, 53 x 2 + 6 = 112 frames, so the background
// and its palette steps cover the same time. Change the two together.
constexpr int kFireBreathBgLife = 112;

// The fire breath's brightness: runs of levels, 2 frames each, the last level held 6: 112
// frames.
constexpr auto kFrameConfigFirebreathBGCOL = [] {
    // Each pair is a first and last level, both included, counted up or down: {7, 3} gives 7, 6,
    // 5, 4, 3 and {5, 5} a single entry. The runs must add up to 54 levels, which the array size
    // relies on.
    constexpr int runs[][2] = {{0, 8}, {7, 3}, {4, 6}, {5, 0}, {1, 6}, {5, 5}, {6, 6}, {4, 0}, {1, 1}, {2, 2}, {1, 1}, {2, 8}, {7, 0}};
    std::array<u16, 2 * 54 + 2> t{};
    int n = 0;
    for (const auto& r : runs) {
        int step = r[1] >= r[0] ? 1 : -1;
        for (int level = r[0];; level += step) {
            t[n++] = (u16)level;
            t[n++] = 2;
            if (level == r[1]) break;
        }
    }
    // After the loops n is just past the last pair, so n - 1 is the last level's duration and n
    // the place of the end mark.
    t[n - 1] = 6;
    t[n] = 0xFFFF;
    return t;
}();
// Fails the build when the runs no longer give exactly 54 levels, so an edit to them also needs
// the new number in the array size and here.
static_assert(kFrameConfigFirebreathBGCOL[2 * 54] == 0xFFFF && kFrameConfigFirebreathBGCOL[2 * 53 + 1] == 6);

// Pairs of map entry and frames, closed by 0xFFFF. The steps add up to 12 + 15 x 2 + 10 = 52
// frames, and entries 0 to 11 of the map array are used.
constexpr u16 kFrameConfigDarkbreathBG[] = {11, 12, 0,  2, 1,  2, 2, 2, 1, 2, 3, 2, 4,  2, 5, 2, 6,  2,
                                            11, 2,  7,  2, 8,  2, 11, 2, 9, 2, 10, 2, 8, 2, 11, 10, 0xFFFF, 0};
// Palettes 0, 1, 2, 1 ten times, 2 frames each: 80 frames.
constexpr auto kFrameConfigDarkbreathBGCOL = [] {
    std::array<u16, 2 * 40 + 2> t{};
    constexpr u16 cycle[4] = {0, 1, 2, 1};
    for (int i = 0; i < 40; i++) {
        t[2 * i] = cycle[i % 4];
        t[2 * i + 1] = 2;
    }
    t[80] = 0xFFFF;
    return t;
}();

int XOf(const Anim* anim) { return anim ? anim->xPosition : 0; }
// A null anim counts as not on the left, so callers then take their right-hand value.
bool OnLeft(const Anim* anim) { return anim && GetAnimPosition(anim) == 0; }
void Sound(int id, const Anim* at) { PlaySFX(id, 256, XOf(at), 1); }

// What a member's loop needs for one frame: both anims, the frame number and the miss flag.
struct MemberFrame {
    Anim* caster;
    Anim* target;
    int t;
    int miss;
};

MemberFrame Step(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The timer is advanced here, before its value is handed out, so the first frame is 1. Call
    // Step once a frame: the loops test for exact frame numbers, and a second call would jump over
    // some of them.
    return {p->anim, GetAnimAnotherSide(p->anim), ++p->timer, p->flag};
}

// The end of a member; the darkening fades back only where the member started one.
void Finish(Proc* proc, bool darkened) {
    SpellFx_Finish();
    if (darkened) RegisterEfxSpellCastEnd();
    Proc_Break(proc);
}

// The bolt: the hit effects; when the target's HP changes, the piercing critical on a critical
// round (also on a dodge), else unless a dodge the normal hit's background and the hit sound.
void BoltHit(Anim* caster, Anim* target, int miss) {
    if (target) target->state3 |= 9;
    StartBattleAnimHitEffectsDefault(target, miss);
    // Type 2 leaves here, so a round that does not change the target's HP gets neither a critical
    // or normal effect nor the hit sound.
    if (!target || GetEfxHpChangeType(target) == 2) return;
    // The round is read from the caster, but the piercing critical is started on the target, while
    // the normal effect takes the caster.
    if (CheckRoundCrit(caster)) NewEfxPierceCritical(target);
    else if (!miss) NewEfxNormalEffect(caster);
    if (!miss) EfxPlayHittedSFX(target);
}

void Loop6C_efxShooter(Proc* proc) {
    MemberFrame f = Step(proc);
    if (f.t == 2) NewEfxFarAttackWithDistance(f.caster, -1);
    if (f.t == 34) Sound(311, f.caster);
    // The bolt is given a life of 10 frames, so the hit at frame 45 lands while it is still on
    // screen.
    if (f.t == 42) StartSubSpell_efxShooterOBJ(f.target);
    if (f.t == 45) BoltHit(f.caster, f.target, f.miss);
    if (f.t == 64) Finish(proc, false);
}

void Loop6C_efxHurtmut(Proc* proc) {
    MemberFrame f = Step(proc);
    // The key frames below are counted from the end of the camera's slide. With a slide of 24
    // frames the strike comes at 25, the fade at 52 and the finish at 79. The tests are for
    // equality, so the duration has to stay the same while the member runs.
    int c = EfxGetCamMovDuration();
    if (f.t == 1) NewEfxFarAttackWithDistance(f.caster, -1);
    if (f.t == c + 1) {
        Sound(269, f.target);
        StartSubSpell_efxHurtmutOBJ(f.target);
        NewEfxFlashBgWhite(f.caster, 6);
        EfxSpellHit(f.target, f.miss);
    }
    if (f.t == c + 28) NewEfxALPHA(f.target, 0, 14, 16, 0, 0);
    if (f.t == c + 55) Finish(proc, true);
}

void Loop6C_efxFirebreath(Proc* proc) {
    MemberFrame f = Step(proc);
    // All the pieces start together and are placed about the target. The longest of them, the
    // background and its brightness steps, last 112 frames, which leaves room before the finish at
    // 130.
    if (f.t == 1) {
        NewEfxFarAttackWithDistance(f.caster, -1);
        StartSpellThing_MagicQuake(f.caster, 90, 10);
        StartSubSpell_efxFirebreathOBJ(f.target);
        StartSubSpell_efxFirebreathBG(f.target);
        StartSubSpell_efxFirebreathBGCOL(f.target);
        NewEfxALPHA(f.target, 40, 15, 16, 0, 0);
        Sound(285, f.target);
    }
    if (f.t == 15) EfxSpellHit(f.target, f.miss);
    if (f.t == 130) Finish(proc, false);
}

void Loop6C_efxIcebreath(Proc* proc) {
    MemberFrame f = Step(proc);
    if (f.t == 1) {
        StartSpellThing_MagicQuake(f.caster, 90, 10);
        // The sprite belongs to the caster although the sound plays at the target's x. Its task
        // sleeps 52 frames and is over before the finish at 60.
        StartSubSpell_efxIcebreathOBJ(f.caster);
        Sound(286, f.target);
    }
    if (f.t == 4) EfxSpellHit(f.target, f.miss);
    if (f.t == 60) Finish(proc, true);
}

void Loop6C_efxDarkbreath(Proc* proc) {
    MemberFrame f = Step(proc);
    if (f.t == 1) {
        NewEfxFarAttackWithDistance(f.caster, -1);
        StartSpellThing_MagicQuake(f.caster, 90, 10);
        StartSubSpell_efxDarkbreathBG(f.caster);
        StartSubSpell_efxDarkbreathBGCOL(f.caster);
        StartSubSpell_efxDarkbreathOBJ(f.caster);
        Sound(287, f.target);
    }
    if (f.t == 4) EfxSpellHit(f.target, f.miss);
    // The finish does not wait for the sub-effects, whose own lengths are greater: 52 frames of
    // maps, 55 of sprite and 80 of palette steps.
    if (f.t == 48) Finish(proc, false);
}

// The rings: the song's blessing with the ring's palette on the other side's unit, its
// handshake bits at 125 with no hit effect, the second bit at the end.
void Loop6C_efxDancepara(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* unit = GetAnimAnotherSide(p->anim);
    int t = ++p->timer;
    // The cursor is not a table position in this task: StartRing puts the ring's number, 1 to 4,
    // in it, and it picks the palette of the blessing.
    if (t == 25) StartSongBlessing(unit, p->cursor);
    if (t == 125 && unit) unit->state3 |= 9;
    if (t == 165) {
        if (unit) unit->state3 |= 2;
        Finish(proc, false);
    }
}

// ---- Sub-effects ----

// A sprite on the anim with the script for its side (the same at every distance).
Anim* SideSprite(Anim* anim, u32 left, u32 right) {
    if (!anim) return nullptr;
    const void* l = HlvPtr<const void>(left);
    const void* r = HlvPtr<const void>(right);
    // The pair is passed twice, once for each distance group. Without an anim the result is null,
    // so callers check the sprite before they move it.
    return EfxCreateFrontAnim(anim, l, r, l, r);
}

void MoveX(Anim* sprite, int dx) {
    if (sprite) sprite->xPosition = (s16)(sprite->xPosition + dx);
}

// At ranged distances the flame stays 72 pixels in front of the target.
int FlameX(const Anim* target) { return XOf(target) + (OnLeft(target) ? 72 : -72); }

void EfxFirebreathOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Set again every frame, so the flame stays with the target when the target's x changes. Up
    // close the 16-pixel offset from the start function is left alone. It comes before
    // EfxObjLife_Loop because that call is what ends the task.
    if (gEkrDistanceType != 0 && p->child) static_cast<Anim*>(p->child)->xPosition = (s16)FlameX(p->anim);
    EfxObjLife_Loop(proc);
}

void EfxFirebreathBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The test is for equality, so the limit must be set to at least 1 by the start function or
    // the background would not end on time.
    if (++p->timer == p->limit) {
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// Each entry a brightness level of the one palette: brightened toward white, then to bank 1.
void EfxFirebreathBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int level = EfxStepFrames(p);
    if (level >= 0) {
        u16 colours[16];
        // Works on a fresh copy for each entry, because EfxPalWhiteInOut changes the colours in
        // place. Every level is thus reckoned from the original palette and does not add to the
        // one before.
        memcpy(colours, HlvPtr<const void>(kRomPalFireBreathBg), sizeof colours);
        EfxPalWhiteInOut(colours, 0, 1, level);
        SpellFx_RegisterBgPal(colours, 32);
    } else if (level == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

void EfxDarkbreathBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // The table gives 0, 1 or 2, so three palettes in a row are read, the last one 64 bytes
        // in.
        SpellFx_RegisterBgPal(HlvPtr<const u8>(kRomPalBoltingBg) + 32 * i, 32);
    } else if (i == -1) {
        // These steps run longest of the dark breath's pieces, 80 frames, so this reset of the
        // colour effects comes after the map table and the sprite are done.
        SetDefaultColorEffects_();
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// The dark breath's x from the caster: its offset toward the target.
int DarkBreathX(const EfxProc* p) { return XOf(p->anim) + (OnLeft(p->anim) ? p->values[1] : -p->values[1]); }

void EfxDarkbreathOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* sprite = static_cast<Anim*>(p->child);
    // The sprite is moved before the life is tested, since on the last frame it is deleted just
    // below.
    if (gEkrDistanceType != 0 && sprite) sprite->xPosition = (s16)DarkBreathX(p);
    if (++p->timer == p->limit) {
        if (sprite) AnimDelete(sprite);
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// The cleanup hangs on the task's end rather than on a frame count, so the script needs only a
// sleep and no loop.
void EfxIcebreathOBJ_End(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->child) AnimDelete(static_cast<Anim*>(p->child));
    gEfxBgSemaphore--;
}

// Stores the ring's number in the cursor right after the start; the loop reads it at frame 25, so
// it must be in place by then.
void StartRing(Anim* caster, int kind) { StartSpellMainProc(ProcScr_efxDancepara, caster, false)->cursor = kind; }

}  // namespace

// A member's script repeats its loop once a frame until Finish breaks out of it, and then runs
// into PROC_END.
const ProcCmd ProcScr_efxShooter[] = {PROC_NAME("efxShooter"), PROC_REPEAT(Loop6C_efxShooter), PROC_END};
const ProcCmd ProcScr_efxHurtmut[] = {PROC_NAME("efxHurtmut"), PROC_REPEAT(Loop6C_efxHurtmut), PROC_END};
const ProcCmd ProcScr_efxFirebreath[] = {PROC_NAME("efxFirebreath"), PROC_REPEAT(Loop6C_efxFirebreath), PROC_END};
const ProcCmd ProcScr_efxIcebreath[] = {PROC_NAME("efxIcebreath"), PROC_REPEAT(Loop6C_efxIcebreath), PROC_END};
const ProcCmd ProcScr_efxDarkbreath[] = {PROC_NAME("efxDarkbreath"), PROC_REPEAT(Loop6C_efxDarkbreath), PROC_END};
const ProcCmd ProcScr_efxDancepara[] = {PROC_NAME("efxDancepara"), PROC_REPEAT(Loop6C_efxDancepara), PROC_END};

const ProcCmd ProcScr_efxShooterOBJ[] = {PROC_NAME("efxShooterOBJ"), PROC_REPEAT(EfxObjLife_Loop), PROC_END};
const ProcCmd ProcScr_efxHurtmutOBJ[] = {PROC_NAME("efxHurtmutOBJ"), PROC_REPEAT(EfxObjLife_Loop), PROC_END};
const ProcCmd ProcScr_efxFirebreathOBJ[] = {PROC_NAME("efxFirebreathOBJ"), PROC_REPEAT(EfxFirebreathOBJ_Loop), PROC_END};
const ProcCmd ProcScr_efxFirebreathBG[] = {PROC_NAME("efxFirebreathBG"), PROC_REPEAT(EfxFirebreathBG_Loop), PROC_END};
const ProcCmd ProcScr_efxFirebreathBGCOL[] = {PROC_NAME("efxFirebreathBGCOL"), PROC_MARK(10),
                                              PROC_REPEAT(EfxFirebreathBGCOL_Loop), PROC_END};
// PROC_ONEND stands before the sleep so that the handler is already set while the 52 frames pass.
const ProcCmd ProcScr_efxIcebreathOBJ[] = {PROC_NAME("efxIcebreathOBJ"), PROC_ONEND(EfxIcebreathOBJ_End), PROC_SLEEP(52),
                                           PROC_END};
// Uses the fire background's loop, which works from the table and map arrays that
// StartSubSpell_efxDarkbreathBG puts in the record.
const ProcCmd ProcScr_efxDarkbreathBG[] = {PROC_NAME("efxDarkbreathBG"), PROC_REPEAT(Loop6C_efxFireBG), PROC_END};
const ProcCmd ProcScr_efxDarkbreathBGCOL[] = {PROC_NAME("efxDarkbreathBGCOL"), PROC_MARK(10),
                                              PROC_REPEAT(EfxDarkbreathBGCOL_Loop), PROC_END};
const ProcCmd ProcScr_efxDarkbreathOBJ[] = {PROC_NAME("efxDarkbreathOBJ"), PROC_REPEAT(EfxDarkbreathOBJ_Loop), PROC_END};

void StartSpellAnimBallista(Anim* caster) {
    StartSpellMainProc(ProcScr_efxShooter, caster, false);
    // The first of two sounds, played at the caster as the member starts; sound 311 follows from
    // the loop at frame 34.
    Sound(310, caster);
}
void StartSpellAnimOathBrand(Anim* caster) { StartSpellMainProc(ProcScr_efxHurtmut, caster, true); }
void StartSpellAnimFireBreath(Anim* caster) { StartSpellMainProc(ProcScr_efxFirebreath, caster, false); }
void StartSpellAnimIceBreath(Anim* caster) { StartSpellMainProc(ProcScr_efxIcebreath, caster, true); }
void StartSpellAnimDarkBreath(Anim* caster) { StartSpellMainProc(ProcScr_efxDarkbreath, caster, false); }
void StartSpellAnimRingOfMight(Anim* caster) { StartRing(caster, 1); }
void StartSpellAnimRingOfIre(Anim* caster) { StartRing(caster, 2); }
void StartSpellAnimRingOfGrace(Anim* caster) { StartRing(caster, 3); }
void StartSpellAnimRingOfLitany(Anim* caster) { StartRing(caster, 4); }

// The bolt uses no graphics of its own: it shows tiles of the battle units' sprite slots.
void StartSubSpell_efxShooterOBJ(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxShooterOBJ, anim);
    p->limit = 10;
    Anim* sprite = SideSprite(anim, kRomAnimScrShooterLeft, kRomAnimScrShooterRight);
    p->child = sprite;
    if (sprite) {
        sprite->yPosition = (s16)(sprite->yPosition + 16);
        // Keeps only bits 10 and 11, the priority, and replaces the palette bank and tile number:
        // bank 9 and tile 0x300 for a target on the left, bank 7 and tile 0x200 for one on the
        // right.
        sprite->oam2Base = (u16)((sprite->oam2Base & 0x0C00) | (OnLeft(anim) ? 0x9000 | 0x300 : 0x7000 | 0x200));
    }
}

void StartSubSpell_efxHurtmutOBJ(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxHurtmutOBJ, anim);
    // Started at slide + 1, the sprite's 52 frames are used up before the member's finish at slide
    // + 55.
    p->limit = 52;
    p->child = SideSprite(anim, kRomAnimScrOathBrandLeft, kRomAnimScrOathBrandRight);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalFireBreathSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgBreathSprites), 4096);
}

void StartSubSpell_efxFirebreathOBJ(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxFirebreathOBJ, anim);
    p->limit = 52;
    Anim* sprite = SideSprite(anim, kRomAnimScrFirebreathLeft, kRomAnimScrFirebreathRight);
    p->child = sprite;
    // The same 72 pixels as FlameX, so the flame does not jump when the loop first sets its place.
    if (gEkrDistanceType != 0) MoveX(sprite, OnLeft(anim) ? 72 : -72);
    else MoveX(sprite, OnLeft(anim) ? 16 : -16);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalFireBreathSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgBreathSprites), 4096);
}

void StartSubSpell_efxFirebreathBG(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxFirebreathBG, anim);
    p->limit = kFireBreathBgLife;
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgFireBreathBg), 8192);
    const void* map = HlvPtr<const void>(kRomTsaFireBreathBg);
    // One map serves both distances. No palette is loaded here: the first entry of the brightness
    // steps does that, so this background needs StartSubSpell_efxFirebreathBGCOL started with it.
    SpellFx_WriteBgMap(anim, map, map);
    SpellFx_ClearBG1Position();
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxFirebreathBGCOL(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxFirebreathBGCOL, anim);
    p->table = kFrameConfigFirebreathBGCOL.data();
}

void StartSubSpell_efxIcebreathOBJ(Anim* anim) {
    // No limit is set because the script's sleep decides how long this sprite lives.
    EfxProc* p = StartEfxSubProc(ProcScr_efxIcebreathOBJ, anim);
    Anim* sprite = SideSprite(anim, kRomAnimScrIcebreathLeft, kRomAnimScrIcebreathRight);
    p->child = sprite;
    // Moves the sprite 32 pixels from the caster toward the target, once; no loop updates it
    // afterwards.
    MoveX(sprite, OnLeft(anim) ? 32 : -32);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalIceBreathSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgBreathSprites), 4096);
}

void StartSubSpell_efxDarkbreathBG(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxDarkbreathBG, anim);
    p->table = kFrameConfigDarkbreathBG;
    // One map array for both distances, kept as a cartridge address in the pointer fields. The
    // palette comes from StartSubSpell_efxDarkbreathBGCOL.
    p->tsaClose = p->tsaOther = reinterpret_cast<const void*>((uintptr_t)NamedLut("TsaArray_DarkBreathBg"));
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgDarkBreathBg), 8192);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxDarkbreathBGCOL(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxDarkbreathBGCOL, anim);
    p->table = kFrameConfigDarkbreathBGCOL.data();
}

void StartSubSpell_efxDarkbreathOBJ(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxDarkbreathOBJ, anim);
    p->limit = 55;
    // Must be set before DarkBreathX is called below, which reads it, as the loop does on every
    // frame at range.
    p->values[1] = (s16)(gEkrDistanceType == 0 ? 20 : 44);   // 0x32: the x offset
    p->values[5] = -4;                                       // 0x3A: the y offset
    // The script depends on the distance alone, so the same one is passed for both sides.
    const void* script = HlvPtr<const void>(gEkrDistanceType == 0 ? kRomAnimScrDarkBreathClose : kRomAnimScrDarkBreathFar);
    Anim* sprite = anim ? EfxCreateFrontAnim(anim, script, script, script, script) : nullptr;
    p->child = sprite;
    if (sprite) {
        sprite->xPosition = (s16)DarkBreathX(p);
        // The height is set once, 4 pixels up, while the x is worked out again each frame at
        // range.
        sprite->yPosition = (s16)(sprite->yPosition + p->values[5]);
    }
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalDarkBreathSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgBreathSprites), 4096);
}

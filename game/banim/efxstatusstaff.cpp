// The status staves: silence, sleep, hammer, berserk and barrier. Each runs its own key frames
// after the camera's slide; the hit gives the status reaction (the dodge on a miss) and keeps
// the status value for the target's side unless it already holds one; the finish sets the
// target's second handshake bit. Berserk shows its background only inside the target's
// silhouette: the target's sprite becomes the object window and a clone draws the unit itself.
#include "game/banim/efxstatusstaff.h"
#include <array>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Cartridge places of the staves' graphics.
constexpr u32 kRomImgSilenceBg = 0x0867EEB4;
// One palette serves both halves of the silence staff: the background and the sprite load these
// same 32 bytes.
constexpr u32 kRomPalSilence = 0x08680DC0;
constexpr u32 kRomAnimScrEfxSilenceOBJ = 0x08680FFC;
constexpr u32 kRomImgSilenceSprites = 0x086808A0;
constexpr u32 kRomImgSleepBg = 0x086852D8;
constexpr u32 kRomPalSleepBg = 0x086861A4;
constexpr u32 kRomAnimScrEfxSleepOBJ1 = 0x0868C2E8;
constexpr u32 kRomAnimScrEfxSleepOBJ2 = 0x0868C168;
constexpr u32 kRomPalSleepSprites = 0x0868716C;
// Sleep, the hammer and barrier all draw their sprites from this image, and each loads a palette
// of its own to recolour it.
constexpr u32 kRomImgSleepSprites = 0x08686F84;
constexpr u32 kRomPalHammerneBg = 0x086810B8;
constexpr u32 kRomAnimScrEfxHammarneOBJ = 0x08684908;
constexpr u32 kRomPalHammerneSprites = 0x0868718C;
constexpr u32 kRomImgBerserkBg = 0x086849B8;
constexpr u32 kRomTsaBerserkBg = 0x08684AB8;   // 32 x 32 entries, not packed
constexpr u32 kRomPalBerserkBg = 0x0868C338;
constexpr u32 kRomImgBerserkSpritesA = 0x0868C358;
constexpr u32 kRomImgBerserkSpritesB = 0x0868C7F0;
constexpr u32 kRomPalBerserkSprites = 0x0868CC10;
// Berserk's sprite phases in the order they play, with the image each uses.
constexpr u32 kRomBerserkPhases[10][2] = {
    {0x0868D2B4, kRomImgBerserkSpritesA}, {0x0868D678, kRomImgBerserkSpritesB}, {0x0868D2C8, kRomImgBerserkSpritesA},
    {0x0868D684, kRomImgBerserkSpritesB}, {0x0868D2DC, kRomImgBerserkSpritesA}, {0x0868D690, kRomImgBerserkSpritesB},
    {0x0868D2F0, kRomImgBerserkSpritesA}, {0x0868D69C, kRomImgBerserkSpritesB}, {0x0868D304, kRomImgBerserkSpritesA},
    {0x0868D6A8, kRomImgBerserkSpritesB},
};
constexpr u32 kRomImgBarrierBg = 0x0868D6D0;
constexpr u32 kRomPalBarrierBg = 0x0868DF5C;
constexpr u32 kRomAnimScrEfxMshield1 = 0x08692524;
constexpr u32 kRomPalMshieldSprites = 0x0868E46C;
constexpr u32 kRomAnimScrEfxMshield2 = 0x08692674;

// The background, the clone and the two window helpers share this life, because the unit's own
// sprite is only a mask meanwhile: were the clone to end well before the background restores the
// sprite, the unit would vanish. The berserk sprite's script has to fill the same span: its sleeps
// add up to 64, and one frame for each of the ten phase steps makes 74. The hit at c + 74 is timed
// to match.
constexpr int kBerserkLife = 74;

// Pairs of map index and frames to hold it, closed by 0xFFFF. The holds add up to 85, so a start
// at c + 68 runs out near c + 153, just ahead of the finish at c + 158.
constexpr u16 kFrameConfigSilenceBG[] = {0, 2, 1,  1, 2,  1, 3,  1, 4,  1, 5,  1, 6,  4, 7,  1, 8,  5,
                                         9, 2, 10, 2, 11, 2, 12, 2, 13, 2, 14, 2, 15, 1, 16, 5, 17, 50, 0xFFFF, 0};
// Maps 0-15 for 4 frames each, four times over: 256 frames.
constexpr auto kFrameConfigSleepBG = [] {
    // 64 pairs and the closing pair; the array is zero-filled, so the entry after 0xFFFF stays 0.
    // Counted from the start at c + 130, the 256 frames reach past the finish at c + 370, which
    // does not wait for them.
    std::array<u16, 2 * 64 + 2> t{};
    for (int i = 0; i < 64; i++) {
        t[2 * i] = (u16)(i % 16);
        t[2 * i + 1] = 4;
    }
    t[128] = 0xFFFF;
    return t;
}();
// Thirteen maps, the first twelve over in 37 frames and the last held for 250: 287 in all, which
// from c + 1 ends shortly before the finish at c + 300.
constexpr u16 kFrameConfigHammarneBG[] = {0, 4, 1, 4, 2, 4, 3,  4, 4,  3, 5,  3, 6,   3,      7, 3,
                                          8, 3, 9, 2, 10, 2, 11, 2, 12, 250, 0xFFFF, 0};
// Maps 0-2 opening, 3 and 4 in turn 22 times, 2-0 closing: 189 frames.
constexpr auto kFrameConfigMshieldBG = [] {
    // Room for exactly 3 + 44 + 3 pairs and the closing pair; changing the repeat count below
    // means changing the 50 with it.
    std::array<u16, 2 * 50 + 2> t{};
    int n = 0;
    auto put = [&](int map, int frames) {
        t[n++] = (u16)map;
        t[n++] = (u16)frames;
    };
    for (int m = 0; m < 3; m++) put(m, 2);
    for (int k = 0; k < 22; k++) {
        put(3, 3);
        put(4, 5);
    }
    put(2, 3);
    put(1, 2);
    put(0, 2);
    t[n] = 0xFFFF;
    return t;
}();

// Every staff routine may be handed a null side, so a missing one counts as x 0 instead of being
// read.
int XOf(const Anim* anim) { return anim ? anim->xPosition : 0; }
void Sound(int id, const Anim* at) { PlaySFX(id, 256, XOf(at), 1); }
// Undoes AsPointer below. Cartridge addresses fit in 32 bits and survive the round trip, but a
// 64-bit host pointer would lose its upper half, so use this only on fields that were filled
// through AsPointer.
u32 AddressOf(const void* p) { return (u32)(uintptr_t)p; }
const void* AsPointer(u32 address) { return reinterpret_cast<const void*>((uintptr_t)address); }

// The status hit: the handshake, the reaction or the dodge, and the value kept unless the side
// already holds one (0: the staff keeps none).
void StatusHit(Anim* target, int miss, int value) {
    if (!target) return;
    // Sets bits 0 and 3 together; StatusFinish later sets bit 1. The bits are set on a miss as
    // well, so the target's side gets its signal either way.
    target->state3 |= 9;
    StartBattleAnimStatusChgHitEffects(target, miss);
    // The first status wins: a target already asleep that is hit by silence shows the reaction but
    // keeps sleep.
    if (value && !miss && GetUnitEfxDebuff(target) == 0) SetUnitEfxDebuff(target, value);
}

// Only the handshake depends on the target; the spell is closed and its end registered even when
// there is none. The break ends the script's repeat, after which the main proc runs out.
void StatusFinish(Proc* proc, Anim* target) {
    if (target) target->state3 |= 2;
    SpellFx_Finish();
    RegisterEfxSpellCastEnd();
    Proc_Break(proc);
}

// One frame's view of the main proc, taken by Step so that the five key-frame loops read the same
// values in the same way.
struct StaffFrame {
    Anim* caster;
    Anim* target;
    int t;   // the counter after its raise
    int c;   // the camera slide's frames
    int miss;
};

StaffFrame Step(Proc* proc) {
    // Call this once per frame and no more, since it raises the timer; a second call would jump
    // over key frames, which are tested for equality. The loops count on the first call giving t =
    // 1, and on the slide's length staying the same throughout the spell. With c = 24, for
    // example, the silence background starts at t = 92.
    EfxProc* p = Efx(proc);
    return {p->anim, GetAnimAnotherSide(p->anim), ++p->timer, EfxGetCamMovDuration(), p->flag};
}

void Loop6C_efxSilence(Proc* proc) {
    StaffFrame f = Step(proc);
    if (f.t == 1) {
        StartSubSpell_efxSilenceOBJ(f.caster);
        Sound(250, f.caster);
    }
    // The casting sprite's proc sleeps 40 frames from t = 1 and deletes the sprite at its end, so
    // the camera leaves the caster as the sprite goes.
    if (f.t == 41) NewEfxFarAttackWithDistance(f.caster, -1);
    if (f.t == f.c + 68) {
        StartSubSpell_efxSilenceBG(f.caster);
        Sound(251, f.target);
        NewEfxALPHA(f.caster, 66, 20, 16, 0, 0);
    }
    if (f.t == f.c + 134) {
        Sound(252, f.target);
        StopBGM1();   // the battle music stops, hit or miss
        StatusHit(f.target, f.miss, kEfxStatusSilence);
        // The white flash comes in the same frame as the reaction and covers the change; the
        // remaining 24 frames let it play out before the finish.
        NewEfxFlashBgWhite(f.caster, 10);
    }
    if (f.t == f.c + 158) StatusFinish(proc, f.target);
}

void Loop6C_efxSleep(Proc* proc) {
    StaffFrame f = Step(proc);
    if (f.t == 1) {
        StartSubSpell_efxSleepOBJ(f.caster);
        Sound(283, f.caster);
    }
    // The casting sprite's proc has slept its 80 frames by now. Later key frames add c, so they
    // wait until the slide has reached the target.
    if (f.t == 100) NewEfxFarAttackWithDistance(f.caster, -1);
    if (f.t == f.c + 130) {
        StartSubSpell_efxSleepOBJ2(f.target);
        StartSubSpell_efxSleepSE(f.target);
        StartSubSpell_efxSleepBG(f.caster);
        // Two fades queued together: in from 0 to 16 at once, and out from 16 to 0 after 230
        // frames.
        NewEfxALPHA(f.target, 0, 20, 0, 16, 0);
        NewEfxALPHA(f.target, 230, 20, 16, 0, 0);
    }
    // 200 frames after the target's sprite began, which is the length its proc sleeps.
    if (f.t == f.c + 330) StatusHit(f.target, f.miss, kEfxStatusSleep);
    if (f.t == f.c + 370) StatusFinish(proc, f.target);
}

void Loop6C_efxHammarne(Proc* proc) {
    StaffFrame f = Step(proc);
    if (f.t == 1) NewEfxFarAttackWithDistance(f.caster, -1);
    if (f.t == f.c + 1) {
        StartSubSpell_efxHammarneBG(f.target);
        // The glow pulses twice, then fades out.
        NewEfxALPHA(f.target, 40, 30, 16, 8, 0);
        NewEfxALPHA(f.target, 71, 30, 8, 16, 0);
        NewEfxALPHA(f.target, 102, 30, 16, 8, 0);
        NewEfxALPHA(f.target, 133, 30, 8, 16, 0);
        NewEfxALPHA(f.target, 164, 60, 16, 0, 0);
        Sound(259, f.target);
    }
    if (f.t == f.c + 80) StartSubSpell_efxHammarneOBJ(f.target);
    if (f.t == f.c + 164) NewEfxFlashUnit(f.target, 1, 5, 0);
    // The value 0 makes StatusHit play the reaction without touching a status the target may
    // already have.
    if (f.t == f.c + 200) StatusHit(f.target, f.miss, 0);
    if (f.t == f.c + 300) StatusFinish(proc, f.target);
}

void Loop6C_efxBerserk(Proc* proc) {
    StaffFrame f = Step(proc);
    if (f.t == 1) NewEfxFarAttackWithDistance(f.caster, -1);
    // All parts start in one frame because they depend on each other: the background turns the
    // target's sprite into a mask, and the clone has to draw the unit from then on.
    if (f.t == f.c + 1) {
        StartSubSpell_efxBerserkOBJ(f.target);
        StartSubSpell_efxBerserkBG(f.target, kBerserkLife);
        StartSubSpell_efxBerserkCLONE(f.target, kBerserkLife);
        NewefxRestRST(f.target, kBerserkLife, 10, 256, 1);
        NewEfxRestWINH_(f.target, kBerserkLife, 0);
        Sound(249, f.target);
    }
    if (f.t == f.c + 74) {
        NewEfxFlashBgWhite(f.target, 5);
        StatusHit(f.target, f.miss, kEfxStatusBerserk);
    }
    if (f.t == f.c + 90) StatusFinish(proc, f.target);
}

void Loop6C_efxMshield(Proc* proc) {
    StaffFrame f = Step(proc);
    if (f.t == 1) NewEfxFarAttackWithDistance(f.caster, -1);
    if (f.t == f.c + 1) {
        StartSubSpell_efxMshieldBG(f.caster);
        StartSubSpell_efxMshieldBGOBJ(f.target);
        StartSubSpell_efxMshieldBGOBJ2(f.target);
        Sound(258, f.target);
    }
    // The second sprite is started three times, at c + 1, c + 40 and c + 80. Each lives 110
    // frames, so the rounds overlap and the last ends near c + 190, together with the background.
    if (f.t == f.c + 40 || f.t == f.c + 80) StartSubSpell_efxMshieldBGOBJ2(f.target);
    if (f.t == f.c + 176) NewEfxFlashUnit(f.target, 1, 5, 0);
    // The main barrier sprite sleeps 220 frames from c + 1, so it is gone shortly before this
    // reaction.
    if (f.t == f.c + 225) StatusHit(f.target, f.miss, 0);
    if (f.t == f.c + 230) StatusFinish(proc, f.target);
}

// ---- Sub-effects ----

// A frame-table background on one image, its maps from the asset table's array.
void StartTableBg(const ProcCmd* script, Anim* anim, const u16* table, const char* maps, u32 image, u32 palette) {
    EfxProc* p = StartEfxSubProc(script, anim);
    // Only the pointer is kept, so the table must outlive the proc; the tables passed in this file
    // are all constants at namespace scope.
    p->table = table;
    // Both distance fields get the same array, so close and ranged battles show the same maps. The
    // value is a cartridge address dressed as a pointer and must not be read directly.
    p->tsaClose = p->tsaOther = AsPointer(NamedLut(maps));
    SpellFx_RegisterBgPal(HlvPtr<const void>(palette), 32);
    // 8192 bytes are 256 tiles of 32 bytes each, at 16 colours a tile.
    SpellFx_RegisterBgGfx(HlvPtr<const void>(image), 8192);
    SpellFx_SetSomeColorEffect();
}

// The silence and sleep pictures are drawn around the caster: at ranged distances under it.
void PlaceBg1ForCaster(const Anim* caster) {
    // A background 256 pixels wide wraps, so 232 is the same as -24: the picture moves 24 pixels
    // left for a caster in position 1 and 24 right otherwise, a null caster included. At distance
    // type 0 the position is left alone.
    if (gEkrDistanceType != 0) BG_SetPosition(1, caster && GetAnimPosition(caster) == 1 ? 24 : 232, 0);
}

// The hammer's background: each map with an image of its own (the map first).
void Loop6C_efxHammarneBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    // A result of 0 or more is a table entry that has just begun, and -1 is the end of the table;
    // on other negative results the picture simply stays.
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* map = CartLut(AddressOf(p->tsaClose), i);
        SpellFx_WriteBgMap(p->anim, map, map);
        // A null entry skips the load, so the map is then drawn with the tiles already registered.
        // Maps and images are read by the same index and have to stay in step.
        if (const void* image = CartLut(AddressOf(p->images), i)) SpellFx_RegisterBgGfx(image, 8192);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

// Sprite tasks that only sleep: one end routine deletes the sprite, the other leaves it to its
// own script.
void EfxObjEnd_DeleteAnim(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The child is null when the effect was started without an anim; the count still has to be
    // lowered.
    if (p->child) AnimDelete(static_cast<Anim*>(p->child));
    gEfxBgSemaphore--;
}
// Also serves tasks that own no sprite, such as the sleep sound and the berserk clone. A sprite
// left behind here has to end through its own script.
void EfxObjEnd_KeepAnim(Proc*) { gEfxBgSemaphore--; }

Anim* StartSleepingObj(const ProcCmd* script, Anim* anim, u32 animScript) {
    // The proc starts even without an anim, so its sleep and its end routine run as usual; only
    // the sprite is left out, and the caller gets null.
    EfxProc* p = StartEfxSubProc(script, anim);
    // The same script goes into all four slots, so the sprite looks alike whichever one is picked
    // for the side and distance.
    const void* s = HlvPtr<const void>(animScript);
    Anim* sprite = anim ? EfxCreateFrontAnim(anim, s, s, s, s) : nullptr;
    p->child = sprite;
    return sprite;
}

void EfxSleepSE_Call(Proc* proc) { Sound(284, Efx(proc)->anim); }

void Loop6C_efxBerserkBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Lowering the offset by one each frame makes the picture drift down a pixel; the cast lets 0
    // wrap to 65535, which the repeating background shows as one step further.
    BG_SetPosition(1, gLCDControlBuffer.bgoffset[1].x, (u16)(gLCDControlBuffer.bgoffset[1].y - 1));
    // The timer is raised before the test, so the life has to be at least 1. This branch undoes
    // what StartSubSpell_efxBerserkBG set up.
    if (++p->timer == p->limit) {
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        EkrDragonPalFxEnd();
        if (Anim* target = p->anim) {
            // Clears the object-window mode so the unit's sprite is drawn again, and gives it
            // priority 2. That is a fixed value, not one remembered from before the effect.
            target->oamBase &= ~0x800u;
            target->oam2Base = (u16)((target->oam2Base & ~0x0C00) | 0x0800);
        }
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// The unit drawn once more as an ordinary sprite of priority 2 while its own sprite is the
// window's mask.
void Loop6C_efxBerserkCLONE(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (Anim* target = p->anim) {
        // Built afresh each frame from the target's current position and sprite data, so it
        // follows the unit's animation. It lives on the stack and is gone after the display call.
        Anim clone;
        // The fields not copied below must be zero, or the display call could read leftover stack
        // contents.
        memset(&clone, 0, sizeof clone);
        clone.xPosition = target->xPosition;
        clone.yPosition = target->yPosition;
        clone.pSpriteData = target->pSpriteData;
        // The target has the mask mode and priority 1 during the effect; both are replaced in the
        // copy, or the clone would be another invisible mask.
        clone.oamBase = target->oamBase & ~0x800u;
        clone.oam2Base = (u16)((target->oam2Base & ~0x0C00) | 0x0800);
        AnimDisplay(&clone);
    }
    if (++p->timer == p->limit) Proc_Break(proc);
}

// One phase of berserk's sprite: its script from the start, its image and the palette.
void efxBerserkOBJ_Phase(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The counter moves on with each call, and the break at the end lets the script go on to its
    // next sleep, so each repeat in the script plays one phase. Phase 3, for instance, takes
    // script 0x0868D684 with the B image.
    int phase = p->values[0]++;
    if (phase < 10) {
        if (Anim* sprite = static_cast<Anim*>(p->child)) {
            // Start, current place and timer change together; a leftover timer would delay the new
            // script's first command.
            sprite->pScrStart = sprite->pScrCurrent = HlvPtr<const u32>(kRomBerserkPhases[phase][0]);
            sprite->timer = 0;
        }
        SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalBerserkSprites), 32);
        // The A and B images take turns in the same sprite tiles, so each phase has to load its
        // own again along with its script.
        SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomBerserkPhases[phase][1]), 4096);
    }
    Proc_Break(proc);
}

}  // namespace

// The main scripts repeat their loop each frame until StatusFinish breaks it.
const ProcCmd ProcScr_efxSilence[] = {PROC_NAME("efxSilence"), PROC_REPEAT(Loop6C_efxSilence), PROC_END};
const ProcCmd ProcScr_efxSleep[] = {PROC_NAME("efxSleep"), PROC_REPEAT(Loop6C_efxSleep), PROC_END};
const ProcCmd ProcScr_efxHammarne[] = {PROC_NAME("efxHammarne"), PROC_REPEAT(Loop6C_efxHammarne), PROC_END};
const ProcCmd ProcScr_efxBerserk[] = {PROC_NAME("efxBerserk"), PROC_REPEAT(Loop6C_efxBerserk), PROC_END};
const ProcCmd ProcScr_efxMshield[] = {PROC_NAME("efxMshield"), PROC_REPEAT(Loop6C_efxMshield), PROC_END};

const ProcCmd ProcScr_efxSilenceBG[] = {PROC_NAME("efxSilenceBG"), PROC_REPEAT(Loop6C_efxFireBG), PROC_END};
const ProcCmd ProcScr_efxSilenceOBJ[] = {PROC_NAME("efxSilenceOBJ"), PROC_ONEND(EfxObjEnd_DeleteAnim), PROC_SLEEP(40),
                                         PROC_END};
const ProcCmd ProcScr_efxSleepBG[] = {PROC_NAME("efxSleepBG"), PROC_REPEAT(Loop6C_efxFireBG), PROC_END};
const ProcCmd ProcScr_efxSleepOBJ[] = {PROC_NAME("efxSleepOBJ"), PROC_ONEND(EfxObjEnd_KeepAnim), PROC_SLEEP(80),
                                       PROC_END};
const ProcCmd ProcScr_efxSleepOBJ2[] = {PROC_NAME("efxSleepOBJ2"), PROC_ONEND(EfxObjEnd_KeepAnim), PROC_SLEEP(200),
                                        PROC_END};
// The sound plays three times, at about 1, 55 and 120 frames after the start.
const ProcCmd ProcScr_efxSleepSE[] = {
    PROC_NAME("efxSleepSE"), PROC_ONEND(EfxObjEnd_KeepAnim), PROC_SLEEP(1),    PROC_CALL(EfxSleepSE_Call),
    PROC_SLEEP(54),          PROC_CALL(EfxSleepSE_Call),     PROC_SLEEP(65),   PROC_CALL(EfxSleepSE_Call),
    PROC_END,
};
const ProcCmd ProcScr_efxHammarneBG[] = {PROC_NAME("efxHammarneBG"), PROC_REPEAT(Loop6C_efxHammarneBG), PROC_END};
const ProcCmd ProcScr_efxHammarneOBJ[] = {PROC_NAME("efxHammarneOBJ"), PROC_ONEND(EfxObjEnd_KeepAnim), PROC_SLEEP(80),
                                          PROC_END};
// No end routine here: the loop lowers gEfxBgSemaphore itself, and adding one would lower it
// twice. The clone's loop below does not, so that script needs its end routine.
const ProcCmd ProcScr_efxBerserkBG[] = {PROC_NAME("efxBerserkBG"), PROC_REPEAT(Loop6C_efxBerserkBG), PROC_END};
const ProcCmd ProcScr_efxBerserkCLONE[] = {PROC_NAME("efxBerserkCLONE"), PROC_ONEND(EfxObjEnd_KeepAnim),
                                           PROC_REPEAT(Loop6C_efxBerserkCLONE), PROC_END};
// Ten phases, 7 and 3 frames apart by turns, the last held 17: 74 frames.
const ProcCmd ProcScr_efxBerserkOBJ[] = {
    PROC_NAME("efxBerserkOBJ"),       PROC_ONEND(EfxObjEnd_DeleteAnim), PROC_REPEAT(efxBerserkOBJ_Phase),
    PROC_SLEEP(7),                    PROC_REPEAT(efxBerserkOBJ_Phase), PROC_SLEEP(3),
    PROC_REPEAT(efxBerserkOBJ_Phase), PROC_SLEEP(7),                    PROC_REPEAT(efxBerserkOBJ_Phase),
    PROC_SLEEP(3),                    PROC_REPEAT(efxBerserkOBJ_Phase), PROC_SLEEP(7),
    PROC_REPEAT(efxBerserkOBJ_Phase), PROC_SLEEP(3),                    PROC_REPEAT(efxBerserkOBJ_Phase),
    PROC_SLEEP(7),                    PROC_REPEAT(efxBerserkOBJ_Phase), PROC_SLEEP(3),
    PROC_REPEAT(efxBerserkOBJ_Phase), PROC_SLEEP(7),                    PROC_REPEAT(efxBerserkOBJ_Phase),
    PROC_SLEEP(17),                   PROC_END,
};
const ProcCmd ProcScr_efxMshieldBG[] = {PROC_NAME("efxMshieldBG"), PROC_REPEAT(Loop6C_efxFireBG), PROC_END};
const ProcCmd ProcScr_efxMshieldOBJ[] = {PROC_NAME("efxMshieldOBJ"), PROC_ONEND(EfxObjEnd_DeleteAnim), PROC_SLEEP(220),
                                         PROC_END};
const ProcCmd ProcScr_efxMshieldOBJ2[] = {PROC_NAME("efxMshieldOBJ2"), PROC_ONEND(EfxObjEnd_DeleteAnim),
                                          PROC_SLEEP(110), PROC_END};

void StartSpellAnimSilence(Anim* caster) { StartSpellMainProc(ProcScr_efxSilence, caster, true); }
void StartSpellAnimSleep(Anim* caster) { StartSpellMainProc(ProcScr_efxSleep, caster, true); }
void StartSpellAnimHammerne(Anim* caster) { StartSpellMainProc(ProcScr_efxHammarne, caster, true); }
void StartSpellAnimBerserk(Anim* caster) { StartSpellMainProc(ProcScr_efxBerserk, caster, true); }
void StartSpellAnimBarrier(Anim* caster) { StartSpellMainProc(ProcScr_efxMshield, caster, true); }

void StartSubSpell_efxSilenceBG(Anim* anim) {
    StartTableBg(ProcScr_efxSilenceBG, anim, kFrameConfigSilenceBG, "TsaArray_SilenceBg", kRomImgSilenceBg, kRomPalSilence);
    // Barrier uses the same table helper without this shift, so its picture stays where it is at
    // any distance.
    PlaceBg1ForCaster(anim);
}

void StartSubSpell_efxSilenceOBJ(Anim* anim) {
    StartSleepingObj(ProcScr_efxSilenceOBJ, anim, kRomAnimScrEfxSilenceOBJ);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalSilence), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSilenceSprites), 4096);
}

void StartSubSpell_efxSleepBG(Anim* anim) {
    StartTableBg(ProcScr_efxSleepBG, anim, kFrameConfigSleepBG.data(), "TsaArray_SleepBg", kRomImgSleepBg, kRomPalSleepBg);
    PlaceBg1ForCaster(anim);
}

void StartSubSpell_efxSleepOBJ(Anim* anim) {
    StartSleepingObj(ProcScr_efxSleepOBJ, anim, kRomAnimScrEfxSleepOBJ1);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalSleepSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSleepSprites), 2048);
}

void StartSubSpell_efxSleepOBJ2(Anim* anim) {
    // No palette or image is loaded here: the sprite uses those that StartSubSpell_efxSleepOBJ
    // registered on the first frame, so that one must come first. It is raised 8 pixels above its
    // usual place.
    if (Anim* sprite = StartSleepingObj(ProcScr_efxSleepOBJ2, anim, kRomAnimScrEfxSleepOBJ2))
        sprite->yPosition = (s16)(sprite->yPosition - 8);
}

void StartSubSpell_efxSleepSE(Anim* anim) { StartEfxSubProc(ProcScr_efxSleepSE, anim); }

void StartSubSpell_efxHammarneBG(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxHammarneBG, anim);
    p->table = kFrameConfigHammarneBG;
    p->tsaClose = p->tsaOther = AsPointer(NamedLut("TsaArray_HammerneBg"));
    // Each map has its own tiles, so the loop registers the image with each new frame and none is
    // loaded here.
    p->images = AsPointer(NamedLut("ImgArray_HammerneBg"));
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalHammerneBg), 32);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxHammarneOBJ(Anim* anim) {
    StartSleepingObj(ProcScr_efxHammarneOBJ, anim, kRomAnimScrEfxHammarneOBJ);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalHammerneSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSleepSprites), 2048);
}

void StartSubSpell_efxBerserkBG(Anim* anim, int life) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxBerserkBG, anim);
    p->limit = (s16)life;
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalBerserkBg), 32);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgBerserkBg), 8192);
    const u16* map = HlvPtr<const u16>(kRomTsaBerserkBg);
    // The raw map is moved to where the spell's graphics sit: 0x1000 adds one to the palette
    // number and 256 to the tile number. An entry 0x0003 becomes 0x1103, tile 259 in palette 1.
    for (int i = 0; i < 32 * 32; i++) gBG1TilemapBuffer[i] = (u16)(map[i] + 0x1000 + 256);
    // Mask 2 is bit 1, for BG1, whose buffer was just filled by hand.
    BG_EnableSyncByMask(2);
    SpellFx_SetSomeColorEffect();
    SetBlendConfig(1, 14, 8, 0);
    EkrDragonPalFxBegin();
    // Only the object window shows: inside it every layer but BG0, with the blend.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x6000) | 0x8000);
    // This byte holds the layers shown inside the object window. 0x3E is binary 111110: bit 0, for
    // BG0, is off, while BG1 to BG3, sprites and the blend are on.
    gLCDControlBuffer.winInOut[3] = 0x3E;
    SetBlendTargetA(0, 1, 0, 0, 0);
    // BG1 is blended over BG2, BG3 and the sprites; the clone is a sprite, so the unit shows
    // through the pattern.
    SetBlendTargetB(0, 0, 1, 1, 1);
    SetBlendBackdropB(1);
    if (anim) {
        anim->oamBase |= 0x800;   // attribute 0: the sprite is the window's mask
        // Priority 1 for the mask, while the clone is drawn at 2; the background's last frame sets
        // the target to 2 again.
        anim->oam2Base = (u16)((anim->oam2Base & ~0x0C00) | 0x0400);
    }
}

void StartSubSpell_efxBerserkCLONE(Anim* anim, int life) { StartEfxSubProc(ProcScr_efxBerserkCLONE, anim, 4)->limit = (s16)life; }

void StartSubSpell_efxBerserkOBJ(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxBerserkOBJ, anim);
    // The phase counter indexes kRomBerserkPhases and has to start at 0 for the ten steps to cover
    // the whole table.
    p->values[0] = 0;
    // The empty script holds the sprite until the first phase gives it its own.
    Anim* sprite = anim ? EfxCreateFrontAnim(anim, AnimScr_BanimEmpty, AnimScr_BanimEmpty, AnimScr_BanimEmpty,
                                             AnimScr_BanimEmpty)
                        : nullptr;
    // Priority 1 puts the berserk sprite in front of the clone's 2.
    if (sprite) sprite->oam2Base = (u16)((sprite->oam2Base & ~0x0C00) | 0x0400);
    p->child = sprite;
}

void StartSubSpell_efxMshieldBG(Anim* anim) {
    StartTableBg(ProcScr_efxMshieldBG, anim, kFrameConfigMshieldBG.data(), "TsaArray_BarrierBg", kRomImgBarrierBg,
                 kRomPalBarrierBg);
}

void StartSubSpell_efxMshieldBGOBJ(Anim* anim) {
    StartSleepingObj(ProcScr_efxMshieldOBJ, anim, kRomAnimScrEfxMshield1);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalMshieldSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSleepSprites), 2048);
}

// Loads no graphics of its own and relies on StartSubSpell_efxMshieldBGOBJ having registered the
// palette and image, so it has to be started after that one.
void StartSubSpell_efxMshieldBGOBJ2(Anim* anim) { StartSleepingObj(ProcScr_efxMshieldOBJ2, anim, kRomAnimScrEfxMshield2); }

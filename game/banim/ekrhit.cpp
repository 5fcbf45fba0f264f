// The battle scene's hit effects on the unit that takes a blow: the gauge running down, the
// dodge, the no-damage recoil, the unit and gauge flashes, and the hit wait.
#include "game/banim/ekrhit.h"
#include <cstring>
#include <initializer_list>
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/banim/ekrfxhelp.h"
#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/event/evquote.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// The palettes the flashes write.
constexpr u32 kRomPalEfxHpBarGreen = 0x08802B84;
constexpr u32 kRomPalEfxHpBarPurple = 0x08802C84;
constexpr u32 kRomPalBanimUnitFlashing = 0x08802D24;
constexpr int kSongDodge = 215;
constexpr int kItemNoDamageReaction = 0xB5;
constexpr int kRoundFlagNoHpEffect = 0x400;
constexpr int kRoundFlagStatus = 0x2000;
constexpr int kRoundFlagSwapSides = 0x8000;

// The HP effects' shared record.
struct EfxHpProc {
    // One layout for the damage, healing, drain, status, dodge and no-damage effects, so they can
    // share StartHpEffect and the closing camera steps.
    u8 header[41];
    // In the drain bar, that the struck unit fell and its death is still to be played; in the
    // no-damage effect, that the other side's HP entry is used up too.
    u8 deathPending;    // 0x29
    u8 pad2A[2];
    s16 subFrame;       // 0x2C
    s16 shown;          // 0x2E
    // Counts against `limit`, first for the drain's pause and then for the camera wait; each step
    // sets both anew.
    s16 counter;        // 0x30
    s16 limit;          // 0x32
    u8 pad34[0x14];
    s32 step;           // 0x48
    s32 before;         // 0x4C
    s32 after;          // 0x50
    s32 timer;          // 0x54
    s32 done;           // 0x58
    Anim* otherFront;   // 0x5C
    Anim* front;        // 0x60
    Anim* anim;         // 0x64
};
static_assert(offsetof(EfxHpProc, subFrame) == 0x2C && offsetof(EfxHpProc, step) == 0x48 &&
              offsetof(EfxHpProc, otherFront) == 0x5C && offsetof(EfxHpProc, anim) == 0x64 && sizeof(EfxHpProc) <= 108);
EfxHpProc* Hp(Proc* proc) { return reinterpret_cast<EfxHpProc*>(proc); }

// The flashes' record.
struct EfxFlashProc {
    // Shared by the unit and gauge flashes, which count `until` from different points.
    u8 header[41];
    u8 extra;           // 0x29
    u8 pad2A[2];
    s16 counter;        // 0x2C
    s16 delay;          // 0x2E
    s16 until;          // 0x30
    u8 pad32[2];
    Anim* anim;         // 0x34
};
static_assert(offsetof(EfxFlashProc, counter) == 0x2C && offsetof(EfxFlashProc, anim) == 0x34);
EfxFlashProc* Flash(Proc* proc) { return reinterpret_cast<EfxFlashProc*>(proc); }

// gAnims holds front and back per side: 0 and 1 for the left, 2 and 3 for the right.
Anim* FrontOf(int side) { return gAnims[2 * side]; }
Anim* BackOf(int side) { return gAnims[2 * side + 1]; }
const BattleUnit* UnitOf(int side) { return side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft; }

// Entry k of a side in the HP list.
int HpEntry(int side, int k) { return GetEfxHp(2 * k + side); }

// ---- End steps of every HP effect ----

void EfxHpBar_MoveCameraOnEnd(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    // The step repeats every frame, so the effect waits here until the background effects and the
    // spell have ended.
    if (gEfxBgSemaphore || gEfxSpellAnimExists) return;
    // Without a camera move the next step lasts a single frame.
    p->limit = 1;
    p->counter = 0;
    if (p->anim) {
        int next = GetAnimNextRoundTypeAnotherSide(p->anim);
        // With these round types of the other side the camera moves over, and the wait becomes 16
        // frames, or 20 at the farthest distance.
        if ((next >= 0 && next <= 3) || next == 9) {
            p->limit = gEkrDistanceType == EKR_DISTANCE_FARFAR ? 20 : 16;
            NewEfxFarAttackWithDistance(p->anim, -1);
        }
    }
    Proc_Break(proc);
}

void EfxHpBar_WaitCameraMove(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    p->counter++;
    // Four frames before the end BG2 is marked for upload. With a limit of 1 the value is -3 and
    // isn't met, as the counter starts from 1.
    if (p->counter == p->limit - 4) BG_EnableSyncByMask(4);
    if (p->counter < p->limit) return;
    // Given back as the very last act: CheckEkrHitDone and Busy hold other work until the count is
    // 0.
    gEkrHpBarCount--;
    Proc_End(proc);
}

// The defeated side: its quote when its character has one (never in the link arena), else the
// death sound of the arena and the fade.
void HandleDeath(int side) {
    Anim* front = FrontOf(side);
    Anim* back = BackOf(side);
    // A unit with a defeat quote is handed to NewEfxDeadEvent and stays valid here; otherwise the
    // side is marked invalid once its fade has been started.
    if (!gBanimLinkArenaFlag && CheckBattleDefeatTalk(gEkrPids[side])) {
        NewEfxDeadEvent(front, back);
        return;
    }
    PlayDeathSoundForArena();
    NewEfxDead(front, back);
    gBanimValid[side] = 0;
}

// One frame of a side's gauge moving to its target: one HP every `every` frames (heard at
// `soundX` when a sound is asked), the timer counted up to `timerEnd`. True on the first frame
// on which it is there and the timer stands at its end.
constexpr int kSongHealStep = 117;
// Going from 20 to 17 at one HP every 2 frames, the gauge changes on calls 2, 4 and 6, the timer
// reaches 30 on call 30, and call 31 returns true. A loss of 40 takes 80 calls, so there call 81
// returns true. The callers do their closing work on that one call and then break out of the step.
bool StepGaugeBar(EfxHpProc* p, int side, int every, int timerEnd, bool sound = false, int soundX = 0) {
    if (p->done && p->timer >= timerEnd) return true;
    if (!p->done) {
        if (++p->subFrame >= every) {
            p->subFrame = 0;
            p->shown = (s16)(p->shown + p->step);
            // ekrGaugeMain compares this value with its backup each frame and redraws the digits
            // and bars when it differs.
            gEkrGaugeHp[side] = p->shown;
            if (sound) PlaySFX(kSongHealStep, 256, soundX, 1);
        }
        // Checked on every frame and not just on a step, so a gauge that starts at its target is
        // done on the first call.
        if (p->shown == p->after) p->done = 1;
    }
    if (p->timer < timerEnd) p->timer++;
    return false;
}

// ---- Damage bar ----

void EfxHpBar_DeclineToDeath(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    int side = GetAnimPosition(p->anim);
    if (!StepGaugeBar(p, side, 2, 30)) return;
    // Moves on to the entry just reached, which the next effect on this side reads as its starting
    // HP.
    gEfxHpLutOff[side]++;
    gEkrHitNow[side] = 0;
    // Runs once the gauge has visibly reached 0 and before the camera steps.
    if (p->after == 0) HandleDeath(side);
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxHPBar[] = {
    PROC_NAME("efxHPBar"),
    PROC_REPEAT(EfxHpBar_DeclineToDeath),
    PROC_REPEAT(EfxHpBar_MoveCameraOnEnd),
    PROC_REPEAT(EfxHpBar_WaitCameraMove),
    PROC_END,
};

// Starts a script and fills the whole shared record. The HP runs from the side's current list
// entry to the one after it: with offset 2 the gauge goes from entry 2 to entry 3. The offset
// itself is moved by the effect's main step at its end, and by the status and dodge effects not at
// all, since they use up no entry.
EfxHpProc* StartHpEffect(const ProcCmd* script, Anim* anim) {
    EfxHpProc* p = Hp(Proc_Start(script, PROC_TREE(3)));
    int side = GetAnimPosition(anim);
    p->deathPending = 0;
    p->subFrame = 0;
    p->counter = 0;
    p->limit = 1;
    p->timer = 0;
    p->done = 0;
    p->anim = anim;
    p->front = FrontOf(side);
    p->otherFront = FrontOf(1 - side);
    p->before = HpEntry(side, gEfxHpLutOff[side]);
    p->after = HpEntry(side, gEfxHpLutOff[side] + 1);
    // Always 1 or -1, so the gauge can't jump over its target.
    p->step = p->after >= p->before ? 1 : -1;
    p->shown = (s16)p->before;
    return p;
}

// A request while another HP effect runs is dropped; the bar's offset then stays one entry
// behind, so the first drop is logged.
bool Busy(const char* what) {
    if (!gEkrHpBarCount) return false;
    PORT_LOG_LIMITED(1, "[banim] %s dropped: another HP effect runs\n", what);
    return true;
}

// ---- Drain bar ----

constexpr int kDrainedSideFrames = 84;
// The counter is raised before a test that lets 10 pass, which makes the pause 11 frames.
constexpr int kDrainPause = 10;

// The drained side's gauge first (one HP every 2 frames, at least 85 frames), its death held.
void EfxHpBarResire_WaitOnCurrentSide(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    int side = GetAnimPosition(p->anim);
    if (!StepGaugeBar(p, side, 2, kDrainedSideFrames)) return;
    gEfxHpLutOff[side]++;
    gEkrHitNow[side] = 0;
    // The death waits until the caster's gauge has run; EfxHpBarResire_DeclineToDeath acts on it.
    p->deathPending = p->after == 0 ? 1 : 0;
    p->counter = 0;
    p->limit = kDrainPause;
    // Marks that the struck side's gauge is finished. NewEfxHpBarResire sets the flag to 0, and a
    // drain without damage sets it to 2.
    gEfxHpBarResireFlag = 1;
    Proc_Break(proc);
}

// Eleven frames on, the caster's own entries: its gauge runs next.
void EfxHpBarResire_SetAnotherSide(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    if (++p->counter <= p->limit) return;
    int caster = 1 - GetAnimPosition(p->anim);
    // The record now describes the caster, while p->anim stays on the struck unit, so the next
    // step finds the caster as the other side.
    p->before = HpEntry(caster, gEfxHpLutOff[caster]);
    p->after = HpEntry(caster, gEfxHpLutOff[caster] + 1);
    p->step = p->after >= p->before ? 1 : -1;
    p->shown = (s16)p->before;
    // If the caster recovers nothing, no HP step and no sound follow, but the 30-frame timer still
    // runs.
    p->done = p->before == p->after ? 1 : 0;
    p->timer = 0;
    p->subFrame = 0;
    // 2 marks a side whose HP is being restored, 1 one that is being struck.
    gEkrHitNow[caster] = 2;
    Proc_Break(proc);
}

// The caster's gauge: one HP every 4 frames, each step heard at the caster; then the drained
// unit's death, if it fell.
void EfxHpBarResire_DeclineToDeath(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    int side = GetAnimPosition(p->anim), caster = 1 - side;
    Anim* c = FrontOf(caster);
    // Without a front anim for the caster the gauge still runs, just silently.
    if (!StepGaugeBar(p, caster, 4, 30, c != nullptr, c ? c->xPosition : 0)) return;
    gEfxHpLutOff[caster]++;
    gEkrHitNow[caster] = 0;
    if (p->deathPending) HandleDeath(side);
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxHPBarResire[] = {
    PROC_NAME("efxHPBarResire"),
    PROC_REPEAT(EfxHpBarResire_WaitOnCurrentSide),
    PROC_REPEAT(EfxHpBarResire_SetAnotherSide),
    PROC_REPEAT(EfxHpBarResire_DeclineToDeath),
    PROC_REPEAT(EfxHpBar_MoveCameraOnEnd),
    PROC_REPEAT(EfxHpBar_WaitCameraMove),
    PROC_END,
};

// ---- Status reaction ----

void EfxStatusCHGMain(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    // A fixed wait of 17 frames; the HP list isn't touched.
    if (++p->timer < 17) return;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxStatusCHG[] = {
    PROC_NAME("efxStatusCHG"),
    PROC_MARK(10),
    PROC_REPEAT(EfxStatusCHGMain),
    PROC_REPEAT(EfxHpBar_MoveCameraOnEnd),
    PROC_REPEAT(EfxHpBar_WaitCameraMove),
    PROC_END,
};

// ---- Dodge ----

void EfxAvoidMain(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    // Thirty frames for the dodge. The HP offset stays, so a miss uses up no entry.
    if (++p->timer < 30) return;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxAvoid[] = {
    PROC_NAME("efxAvoid"),
    PROC_REPEAT(EfxAvoidMain),
    PROC_REPEAT(EfxHpBar_MoveCameraOnEnd),
    PROC_REPEAT(EfxHpBar_WaitCameraMove),
    PROC_END,
};

// ---- No damage ----

void EfxNoDamageMain(Proc* proc) {
    EfxHpProc* p = Hp(proc);
    if (++p->timer < 8) return;
    int side = GetAnimPosition(p->anim);
    // The blow has an HP entry although the value is unchanged; without this step the next blow
    // would be read from the wrong place in the list.
    gEfxHpLutOff[side]++;
    // A drain without damage uses up the caster's entry as well.
    if (p->deathPending) gEfxHpLutOff[1 - side]++;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxNoDamage[] = {
    PROC_NAME("efxNoDamage"),
    PROC_REPEAT(EfxNoDamageMain),
    PROC_REPEAT(EfxHpBar_MoveCameraOnEnd),
    PROC_REPEAT(EfxHpBar_WaitCameraMove),
    PROC_END,
};

// The recoil: both anims of the side pushed back and forth about their home x.
struct EfxYureProc {
    u8 header[41];
    u8 pad29[3];
    s16 index;          // 0x2C
    u8 pad2E[0x2E];
    Anim* anim;         // 0x5C
    Anim* backAnim;     // 0x60
};
static_assert(offsetof(EfxYureProc, index) == 0x2C && offsetof(EfxYureProc, anim) == 0x5C && sizeof(EfxYureProc) <= 108);

void PlaceRecoil(EfxYureProc* p, int offset) {
    // The recoil leaves the anims where they are while the dragon status is set.
    if (GetBanimDragonStatusType() != 0) return;
    int side = GetAnimPosition(p->anim);
    // The offset is mirrored by side: 3 moves the left unit to home x + 3 and the right one to
    // home x - 3. Starting from the home position each time keeps the shifts from adding up, and
    // subtracting the background position follows the camera.
    int x = gEkrXPosReal[side] + (side ? -offset : offset) - gEkrBgPosition;
    for (Anim* a : {p->anim, p->backAnim})
        if (a) a->xPosition = (s16)x;
}

void EfxNoDamageYureMain(Proc* proc) {
    EfxYureProc* p = reinterpret_cast<EfxYureProc*>(proc);
    s16 offset = gEfxNoDmgBgShakeOff[p->index];
    // A negative entry ends the table, so no offset in it may be negative. The anims are put back
    // home before the task ends.
    if (offset < 0) {
        PlaceRecoil(p, 0);
        Proc_End(proc);
        return;
    }
    PlaceRecoil(p, offset);
    p->index++;
}

const ProcCmd ProcScr_efxNoDamageYure[] = {
    PROC_NAME("efxNoDamageYure"),
    PROC_REPEAT(EfxNoDamageYureMain),
    PROC_END,
};

// ---- Flashes ----

// The unit's own colours when the set-up left none to go back to: taken as the flash starts.
u16 sUnitPaletteSaved[2][16];

// Sprite palette 7 for the left unit and 9 for the right, counted from bank 16.
int UnitBank(int side) { return 16 + (side ? 9 : 7); }
int GaugeBank(int side) { return 16 + 11 + side; }

void EfxFlashUnitMain(Proc* proc) {
    EfxFlashProc* p = Flash(proc);
    p->counter++;
    // Both limits count from the start of the flash: a delay of 3 with an end of 8 shows the flash
    // colours on frames 3 to 8. With a delay of 0 they show on frames 1 to 8.
    if (p->counter >= p->delay) {
        int side = GetAnimPosition(p->anim);
        CopyToPaletteBuffer(HlvPtr<const void>(kRomPalBanimUnitFlashing), UnitBank(side) * 32, 32);
        EfxBgFlashingForDragon(p->anim);  // a boss body on BG3 flashes with its unit
    }
    if (p->counter >= p->until) Proc_Break(proc);
}

void EfxFlashUnitRestore(Proc* proc) {
    int side = GetAnimPosition(Flash(proc)->anim);
    // The set-up's backup comes first; the copy NewEfxFlashUnit took serves when there is none.
    const u16* saved = gpEfxUnitPaletteBackup[side] ? gpEfxUnitPaletteBackup[side] : sUnitPaletteSaved[side];
    CopyToPaletteBuffer(saved, UnitBank(side) * 32, 32);
    BanimSetFrontPaletteForDragon(Flash(proc)->anim);  // and takes its own colours back
    Proc_End(proc);
}

const ProcCmd ProcScr_efxFlashUnit[] = {
    PROC_NAME("efxFlashUnit"),
    PROC_MARK(10),
    PROC_REPEAT(EfxFlashUnitMain),
    PROC_REPEAT(EfxFlashUnitRestore),
    PROC_END,
};

const void* GaugeFlashPalette(int side) {
    return HlvPtr<const void>(gEkrGaugeHp[side] > 80 ? kRomPalEfxHpBarPurple : kRomPalEfxHpBarGreen);
}

void EfxFlashHPBarDelay(Proc* proc) {
    EfxFlashProc* p = Flash(proc);
    // A delay of 0 goes on at once. The counter is reset, so `until` counts from the end of the
    // delay here, unlike in the unit's flash.
    if (p->delay == 0 || ++p->counter >= p->delay) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

void EfxFlashHPBarMain(Proc* proc) {
    EfxFlashProc* p = Flash(proc);
    int side = GetAnimPosition(p->anim);
    CopyToPaletteBuffer(GaugeFlashPalette(side), GaugeBank(side) * 32, 32);
    if (++p->counter >= p->until) Proc_Break(proc);
}

void EfxFlashHPBarRestore(Proc* proc) {
    int side = GetAnimPosition(Flash(proc)->anim);
    // Chosen from the HP at this moment, since the gauge may have crossed 80 while it flashed.
    const u32 own = gEkrGaugeHp[side] > 80 ? kRomPalEfxHpBarPurple : kRomEkrHpBarPalettes + 32 * (gBanimFactionPal[side] & 3);
    CopyToPaletteBuffer(HlvPtr<const void>(own), GaugeBank(side) * 32, 32);
    Proc_End(proc);
}

const ProcCmd ProcScr_efxFlashHPBar[] = {
    PROC_NAME("efxFlashHPBar"),
    PROC_MARK(10),
    PROC_REPEAT(EfxFlashHPBarDelay),
    PROC_REPEAT(EfxFlashHPBarMain),
    PROC_REPEAT(EfxFlashHPBarRestore),
    PROC_END,
};

// ---- The MISS and no-damage texts ----

constexpr u32 kRomImgNoDamageMiss = 0x085BA0B8;
constexpr u32 kRomAnimScrNoDamage = 0x085C81A4;
constexpr u32 kRomAnimScrMiss = 0x085C8218;
// Must match the tile number 0x100 in the attribute that StartMojiObj passes on.
constexpr u32 kMojiVram = 0x06012000;   // sprite tile 256
constexpr u32 kMojiVramBytes = 0x2000;

struct EfxMojiProc {
    u8 header[41];
    u8 kind;            // 0x29
    u8 pad2A[2];
    s16 counter;        // 0x2C
    u8 pad2E[0x2A];
    EkrsubAnimeEmulatorProc* emulator;  // 0x58
    Anim* anim;         // 0x5C
};
static_assert(offsetof(EfxMojiProc, counter) == 0x2C && offsetof(EfxMojiProc, anim) == 0x5C && sizeof(EfxMojiProc) <= 108);
EfxMojiProc* Moji(Proc* proc) { return reinterpret_cast<EfxMojiProc*>(proc); }

void EfxDamageMojiEffectOBJ_Loop(Proc* proc) {
    EfxMojiProc* p = Moji(proc);
    // The text follows the unit sideways, through the recoil and camera moves; its height stays as
    // set at the start.
    if (p->emulator) p->emulator->x = p->anim->xPosition;
    if (++p->counter < 51) return;
    // The player was started in the mode that holds the last frame, so it doesn't end by itself
    // and has to be stopped after 51 frames.
    if (p->emulator) Proc_End(reinterpret_cast<Proc*>(p->emulator));
    p->emulator = nullptr;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxDamageMojiEffectOBJ[] = {
    PROC_NAME("efxDamageMojiEffectOBJ"),
    PROC_REPEAT(EfxDamageMojiEffectOBJ_Loop),
    PROC_END,
};

void StartMojiObj(Anim* anim, int kind) {
    EfxMojiProc* p = Moji(Proc_Start(ProcScr_efxDamageMojiEffectOBJ, PROC_TREE(3)));
    p->anim = anim;
    p->kind = (u8)kind;
    p->counter = 0;
    const u32 list = kind == 0 ? kRomAnimScrNoDamage : kRomAnimScrMiss;
    // The text stands 40 pixels above the anim's position. The attribute holds tile 256 with
    // sprite palette 6 on the left and 5 on the right, the banks NewEkrGauge loads for the
    // opposite side's figures.
    p->emulator = reinterpret_cast<EkrsubAnimeEmulatorProc*>(NewEkrsubAnimeEmulator(
        anim->xPosition, anim->yPosition - 40, HlvPtr<const u32>(list), 2, GetAnimPosition(anim) == 0 ? 0x6100 : 0x5100, 0,
        PROC_TREE(3)));
}

void EfxDamageMojiEffect_Loop(Proc* proc) {
    EfxMojiProc* p = Moji(proc);
    // The text object is started on the first frame as a task of its own and outlives this one,
    // which ends after 10 frames.
    if (++p->counter == 1) StartMojiObj(p->anim, p->kind);
    if (p->counter >= 10) Proc_Break(proc);
}

const ProcCmd ProcScr_efxDamageMojiEffect[] = {
    PROC_NAME("efxDamageMojiEffect"),
    PROC_REPEAT(EfxDamageMojiEffect_Loop),
    PROC_END,
};

// ---- Healing bar ----

// One HP every 4 frames, each step heard at the unit; no death.
void EfxHPBarLiveMain(Proc* proc) {
    // Shares StepGaugeBar with the damage bar but not HandleDeath, so an entry of 0 starts no
    // death here.
    EfxHpProc* p = Hp(proc);
    int side = GetAnimPosition(p->anim);
    if (!StepGaugeBar(p, side, 4, 30, true, p->anim->xPosition)) return;
    gEfxHpLutOff[side]++;
    gEkrHitNow[side] = 0;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxHPBarLive[] = {
    PROC_NAME("efxHPBarLive"),
    PROC_REPEAT(EfxHPBarLiveMain),
    PROC_REPEAT(EfxHpBar_MoveCameraOnEnd),
    PROC_REPEAT(EfxHpBar_WaitCameraMove),
    PROC_END,
};

}  // namespace

void NewEfxDamageMojiEffect(Anim* anim, int kind) {
    if (!anim) return;
    // The output is held to the 8 KiB from sprite tile 256 to the end of the tile numbers in use
    // here. A failure is logged and the text's tasks start all the same.
    if (!DecompressBounded(HlvPtr<const void>(kRomImgNoDamageMiss), HlvPtr<void>(kMojiVram), kMojiVramBytes))
        PORT_LOG_LIMITED(1, "[banim] the MISS and no-damage texts' image at 0x%08X is not a picture of 8 KiB or less\n",
                         kRomImgNoDamageMiss);
    EfxMojiProc* p = Moji(Proc_Start(ProcScr_efxDamageMojiEffect, PROC_TREE(3)));
    p->anim = anim;
    p->kind = (u8)kind;
    p->counter = 0;
    p->emulator = nullptr;
}

// Thirteen frames: out to 3 pixels on the fourth, back to 0 on the seventh, then still until the
// -1.
const s16 gEfxNoDmgBgShakeOff[] = {0, 1, 2, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, -1};

void NewEfxHpBar(Anim* anim) {
    // A round flagged as having no HP effect starts nothing and leaves the HP offset where it is.
    if (!anim || (GetAnimRoundFlags(anim) & kRoundFlagNoHpEffect)) return;
    if (Busy("an HP bar")) return;
    // Set before anything else starts, so that CheckEkrHitDone reports the hit as running from
    // this call on.
    gEkrHpBarCount = 1;
    StartHpEffect(ProcScr_efxHPBar, anim);
    gEkrHitNow[GetAnimPosition(anim)] = 1;
}

void NewEfxHpBarResire(Anim* anim) {
    if (!anim || Busy("a drain bar")) return;
    gEkrHpBarCount = 1;
    StartHpEffect(ProcScr_efxHPBarResire, anim);
    // Anything that waits for the struck side's gauge sees 0 until the first step of the drain
    // sets it to 1.
    gEfxHpBarResireFlag = 0;
    gEkrHitNow[GetAnimPosition(anim)] = 1;
}

Proc* NewEfxStatusCHG(Anim* anim) {
    // Callers get null when the reaction is refused, either for a missing anim or because another
    // HP effect runs.
    if (!anim || Busy("a status reaction")) return nullptr;
    gEkrHpBarCount = 1;
    return reinterpret_cast<Proc*>(StartHpEffect(ProcScr_efxStatusCHG, anim));
}

void NewEfxHpBarLive(Anim* anim) {
    if (!anim || Busy("a healing bar")) return;
    gEkrHpBarCount = 1;
    EfxHpProc* p = StartHpEffect(ProcScr_efxHPBarLive, anim);
    // With nothing to heal the gauge stands still and makes no sound, but the effect keeps its 30
    // frames.
    if (p->before == p->after) p->done = 1;
    gEkrHitNow[GetAnimPosition(anim)] = 2;
}

void NewEfxAvoid(Anim* anim) {
    if (!anim || Busy("a dodge")) return;
    gEkrHpBarCount = 1;
    EfxHpProc* p = StartHpEffect(ProcScr_efxAvoid, anim);
    // The text goes to the side's front anim where there is one, whichever anim was passed in.
    NewEfxDamageMojiEffect(p->front ? p->front : anim, 1);
    EfxPlaySE(kSongDodge, 256);
    Sx4PlayWithPostionCtrl(kSongDodge, anim->xPosition, 1);
}

void NewEfxNoDamage(Anim* anim, Anim* backAnim, int both) {
    if (!anim || (GetAnimRoundFlags(anim) & kRoundFlagNoHpEffect)) return;
    const BattleUnit* other = UnitOf(1 - GetAnimPosition(anim));
    // When the other side's weapon is this item, the whole reaction is left out: no count, text,
    // recoil or step of the HP offset.
    if (other && GetItemIndex(other->weaponBefore) == kItemNoDamageReaction) return;
    // Added to the count and not refused when another effect runs; each effect takes its own 1 off
    // at the end, so the hit wait lasts until the last one is done.
    gEkrHpBarCount++;
    EfxHpProc* p = StartHpEffect(ProcScr_efxNoDamage, anim);
    p->deathPending = (u8)(both == 1);
    NewEfxDamageMojiEffect(anim, 0);
    NewEfxNoDamageYure(anim, backAnim);
}

// Runs as a separate task without a place in the count, so the hit wait doesn't depend on the
// recoil.
void NewEfxNoDamageYure(Anim* anim, Anim* backAnim) {
    EfxYureProc* p = reinterpret_cast<EfxYureProc*>(Proc_Start(ProcScr_efxNoDamageYure, PROC_TREE(3)));
    p->index = 0;
    p->anim = anim;
    p->backAnim = backAnim;
}

void NewEfxFlashUnit(Anim* anim, int delay, int until, int extra) {
    if (!anim) return;
    int side = GetAnimPosition(anim);
    // Taken before the task starts, while the buffer still holds the colours from before this
    // flash.
    memcpy(sUnitPaletteSaved[side], &gPaletteBuffer[UnitBank(side) * 16], 32);
    EfxFlashProc* p = Flash(Proc_Start(ProcScr_efxFlashUnit, PROC_TREE(4)));
    p->anim = anim;
    p->counter = 0;
    p->delay = (s16)delay;
    p->until = (s16)until;
    p->extra = (u8)extra;
}

void NewEfxFlashHPBar(Anim* anim, int delay, int until) {
    if (!anim) return;
    EfxFlashProc* p = Flash(Proc_Start(ProcScr_efxFlashHPBar, PROC_TREE(4)));
    p->anim = anim;
    p->counter = 0;
    p->delay = (s16)delay;
    p->until = (s16)until;
}

// Both the HP effects and the spell have to be over before the hit counts as done.
int CheckEkrHitDone() { return gEkrHpBarCount == 0 && gEfxSpellAnimExists == 0 ? 1 : 0; }
// Any side other than 0 or 1 gives 0 and doesn't reach the array.
int CheckEkrHitNow(int side) { return side == 0 || side == 1 ? gEkrHitNow[side] : 0; }

// The entry point for an ordinary blow on the anim's side: 1 is a miss and starts the dodge, 0 is
// a hit, any other value does nothing. A hit becomes either the no-damage reaction or the gauge,
// quake and flashes.
void StartBattleAnimHitEffects(Anim* anim, int miss, int quakeNormal, int quakeCritical) {
    if (!anim) return;
    int s = GetAnimPosition(anim);
    Anim* S = FrontOf(s);
    Anim* T = FrontOf(1 - s);
    if (miss == 1) {
        NewEfxAvoid(S);
        return;
    }
    if (miss != 0) return;
    int flagsT = T ? GetAnimRoundFlags(T) : 0, flagsS = S ? GetAnimRoundFlags(S) : 0;
    // The debuff is set where there is none yet, so one already shown isn't overwritten.
    if ((flagsT & kRoundFlagStatus) && T && GetUnitEfxDebuff(T) == 0) SetUnitEfxDebuff(T, 1);
    if ((flagsS & kRoundFlagStatus) && S && GetUnitEfxDebuff(S) == 0) SetUnitEfxDebuff(S, 1);
    int v = s;
    // With the swap flag on either side the blow lands on the other one: for s = 0 the gauge,
    // quake and flashes go to side 1.
    if ((flagsT | flagsS) & kRoundFlagSwapSides) v = 1 - s;
    Anim* V = FrontOf(v);
    Anim* Vb = BackOf(v);
    Anim* O = FrontOf(1 - v);
    if (!V) return;
    // Equal neighbouring entries mean that the blow changed nothing. This has to be tested before
    // NewEfxHpBar, whose gauge would stand still.
    if (HpEntry(v, gEfxHpLutOff[v]) == HpEntry(v, gEfxHpLutOff[v] + 1)) {
        NewEfxNoDamage(V, Vb, 0);
        return;
    }
    NewEfxHpBar(V);
    // The stronger quake depends on the critical of the side opposite the one struck.
    NewEfxHitQuake(V, O, O && CheckRoundCrit(O) ? quakeCritical : quakeNormal);
    NewEfxFlashHPBar(V, 0, 5);
    NewEfxFlashUnit(V, 0, 8, 0);
}

void StartBattleAnimHitEffectsDefault(Anim* anim, int miss) { StartBattleAnimHitEffects(anim, miss, 3, 4); }

// The drain's counterpart of StartBattleAnimHitEffects, with the struck side's anim passed in. It
// knows no swapped sides and sets no debuff.
void StartBattleAnimResireHitEffects(Anim* anim, int miss) {
    if (!anim) return;
    int s = GetAnimPosition(anim);
    Anim* S = FrontOf(s);
    Anim* Sb = BackOf(s);
    Anim* O = FrontOf(1 - s);
    if (!S) return;
    if (miss == 1) {
        NewEfxAvoid(S);
        return;
    }
    if (miss != 0) return;
    if (HpEntry(s, gEfxHpLutOff[s]) == HpEntry(s, gEfxHpLutOff[s] + 1)) {
        // Tells a drain that took nothing from a finished one; the 1 passed below makes
        // NewEfxNoDamage use up the caster's entry too.
        gEfxHpBarResireFlag = 2;
        NewEfxNoDamage(S, Sb, 1);
        return;
    }
    NewEfxHpBarResire(S);
    NewEfxHitQuake(S, O, O && CheckRoundCrit(O) ? 4 : 3);
    NewEfxFlashHPBar(S, 0, 5);
    NewEfxFlashUnit(S, 0, 8, 0);
}

// A blow that changes a status and no HP: the plain wait on a hit, the dodge on a miss, and
// nothing for other values.
void StartBattleAnimStatusChgHitEffects(Anim* anim, int miss) {
    if (!anim) return;
    Anim* front = FrontOf(GetAnimPosition(anim));
    if (!front) return;
    if (miss == 0) NewEfxStatusCHG(front);
    else if (miss == 1) NewEfxAvoid(front);
}

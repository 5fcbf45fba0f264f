// The battle scene's camera slide between the two sides of a ranged battle.
#include "game/banim/ekrcamera.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrterrainfx.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"

namespace {

// Laid over a generic Proc, so the asserts below pin its size and offsets.
// NewEfxFarAttackWithDistanceProc fills it in and the script's steps use it: start to middle over
// `first` frames, then middle to end over `second`.
struct EfxFarAttackProc {
    u8 header[41];
    u8 side;        // 0x29: the side the slide was started for
    u8 pad2A[2];
    s16 counter;    // 0x2C
    s16 first;      // 0x2E: frames of the slide in
    s16 second;     // 0x30: frames of the slide out
    s16 start;      // 0x32
    s16 middle;     // 0x34
    s16 end;        // 0x36
};
static_assert(offsetof(EfxFarAttackProc, side) == 0x29 && offsetof(EfxFarAttackProc, counter) == 0x2C &&
              offsetof(EfxFarAttackProc, end) == 0x36 && sizeof(EfxFarAttackProc) <= sizeof(Proc));
EfxFarAttackProc* P(Proc* proc) { return reinterpret_cast<EfxFarAttackProc*>(proc); }

// Everything that follows the camera.
void ShowCamera(int position) {
    gEkrBgPosition = position;
    EkrPlaceAnimsForCamera(position);
    if (GetBanimDragonStatusType() != 0) EkrDragonTmCpyExt(position, 0);
    BanimSetBg2Position(position);
    if (gBaArenaFlag) EkrArena_ChangeBg3Offset(position);
}

void EfxFarAttack_Begin(Proc* proc) {
    EfxFarAttackProc* p = P(proc);
    gEkrBgPosition = p->start;
    EkrPlaceAnimsForCamera(p->start);
    if (GetBanimDragonStatusType() != 0) EkrDragonTmCpyExt(p->start, 0);
    BanimSetBg2Position(p->start);
    p->counter = 0;
    Proc_Break(proc);
}

void EfxFarAttack_SlideIn(Proc* proc) {
    EfxFarAttackProc* p = P(proc);
    ShowCamera(Interpolate(INTERPOLATE_SQUARE, p->start, p->middle, p->counter, p->first));
    if (++p->counter > p->first) {
        // The second half begins at 1 because its step 0 is the middle, which the last pass here
        // has just shown. With `first` = 5 this step shows 0 to 5 and the next one 1 to 5.
        p->counter = 1;
        Proc_Break(proc);
    }
}

void EfxFarAttack_SlideOut(Proc* proc) {
    EfxFarAttackProc* p = P(proc);
    ShowCamera(Interpolate(INTERPOLATE_RSQUARE, p->middle, p->end, p->counter, p->second));
    if (++p->counter > p->second) {
        // The side on show changes only after the last position has been drawn, in the same pass
        // that drops the flag for a running slide.
        gEkrInitPosReal = p->side == 0 ? 1 : 0;
        gEfxFarAttackExist = 0;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxFarAttack[] = {
    PROC_NAME("efxFarAttack"),
    PROC_REPEAT(EfxFarAttack_Begin),
    PROC_REPEAT(EfxFarAttack_SlideIn),
    PROC_REPEAT(EfxFarAttack_SlideOut),
    PROC_END,
};

}  // namespace

void EkrPlaceAnimsForCamera(int position) {
    for (int i = 0; i < 4; i++) {
        Anim* a = gAnims[i];
        // Anims 0 and 1 belong to side 0, 2 and 3 to side 1. The slide's offsets run between
        // -distance and 0, so an offset of -32 draws a unit 32 pixels to the right of its home.
        if (a) a->xPosition = (s16)(gEkrXPosReal[i / 2] - position);
    }
}

void BanimSetBg2Position(int position) {
    if (GetBanimDragonStatusType() == 2 || gBaArenaFlag) return;
    EkrTerrainfx_SetCamera(position);
}

Proc* NewEfxFarAttackWithDistanceProc(Anim* anim, int duration) {
    if (!anim) return nullptr;
    int distance;
    switch (gEkrDistanceType) {
    case EKR_DISTANCE_FAR: distance = 32; break;
    case EKR_DISTANCE_FARFAR: distance = 240; break;
    default: return nullptr;
    }
    EfxFarAttackProc* p = P(Proc_Start(ProcScr_efxFarAttack, PROC_TREE(3)));
    p->side = (u8)GetAnimPosition(anim);
    p->counter = 0;
    if (duration == -1) {
        p->first = p->second = (s16)(gEkrDistanceType == EKR_DISTANCE_FAR ? 5 : 7);
    } else {
        // An odd duration gives its spare frame to the second half: 9 becomes 4 and 5.
        p->first = (s16)(duration >> 1);
        p->second = (s16)(duration - p->first);
    }
    // A duration of 0 or 1 would leave a half without frames, so both halves get at least one.
    if (p->first <= 0) p->first = 1;
    if (p->second <= 0) p->second = 1;
    const int middle = -distance / 2;
    // At far range side 0 goes through -32, -16 and 0, and side 1 through 0, -16 and -32.
    p->start = (s16)(p->side == 0 ? -distance : 0);
    p->middle = (s16)middle;
    p->end = (s16)(p->side == 0 ? 0 : -distance);
    gEkrBgPosition = p->start;
    // Raised here and not in the first step, so the caller finds the slide announced as soon as
    // this returns.
    gEfxFarAttackExist = 1;
    return reinterpret_cast<Proc*>(p);
}

void NewEfxFarAttackWithDistance(Anim* anim, int duration) { NewEfxFarAttackWithDistanceProc(anim, duration); }

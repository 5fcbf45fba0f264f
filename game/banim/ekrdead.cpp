// The defeat of a unit in the battle scene: the quote's interlude, the blink and the fades.
#include "game/banim/ekrdead.h"
#include "game/banim/ekrbattle.h"
#include <initializer_list>
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdracozombie.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrending.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/event/evquote.h"
#include "port/hlv_globals.h"

namespace {

constexpr int kSongUnitFades = 214;

// One layout for five scripts: the driver efxDead, the quote's interlude, the blink and the two
// fades. All of them use `counter`; `blinks` belongs to the blink alone and `limit` to the driver
// alone.
struct EfxDeadProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;     // 0x2C
    s16 blinks;      // 0x2E
    s16 limit;       // 0x30
    u8 pad32[0x2A];
    Anim* anim;      // 0x5C
    Anim* backAnim;  // 0x60
};
static_assert(offsetof(EfxDeadProc, counter) == 0x2C && offsetof(EfxDeadProc, anim) == 0x5C &&
              offsetof(EfxDeadProc, backAnim) == 0x60 && sizeof(EfxDeadProc) <= sizeof(Proc));
EfxDeadProc* D(Proc* proc) { return reinterpret_cast<EfxDeadProc*>(proc); }

EfxDeadProc* StartDead(const ProcCmd* script, Anim* anim, Anim* backAnim) {
    EfxDeadProc* p = D(Proc_Start(script, PROC_TREE(3)));
    p->anim = anim;
    p->backAnim = backAnim;
    p->counter = 0;
    p->blinks = 0;
    p->limit = 0;
    return p;
}

void SetHidden(EfxDeadProc* p, bool hidden) {
    for (Anim* a : {p->anim, p->backAnim}) {
        if (!a) continue;
        if (hidden) a->state |= ANIM_STATE_HIDDEN;
        else a->state &= (u16)~ANIM_STATE_HIDDEN;
    }
}

// ---- Blink ----

void EfxDeadPika_Loop(Proc* proc) {
    EfxDeadProc* p = D(proc);
    // One blink is 6 hidden passes and 1 visible pass, and six of them take 42 passes. The task
    // ends on a visible pass, so it leaves the unit shown.
    if (++p->counter <= 6) {
        SetHidden(p, true);
        return;
    }
    SetHidden(p, false);
    p->counter = 0;
    if (++p->blinks >= 6) Proc_Break(proc);
}

const ProcCmd ProcScr_efxDeadPika[] = {
    PROC_NAME("efxDeadPika"),
    PROC_REPEAT(EfxDeadPika_Loop),
    PROC_END,
};

// ---- Unit fade ----

void EfxDeadAlpha_Loop(Proc* proc) {
    EfxDeadProc* p = D(proc);
    if (p->counter > 60) {
        // The unit is hidden before its sprite mode and the colour effects go back to normal;
        // otherwise it could return at full strength.
        SetHidden(p, true);
        for (Anim* a : {p->anim, p->backAnim})
            if (a) a->oamBase &= ~0x400u;
        SetDefaultColorEffects();
        Proc_Break(proc);
        return;
    }
    // 0x400 marks the sprites as semi-transparent. The hardware blends such sprites even with the
    // general effect off, which is why BLEND_OFF still gives a fade. The unit's weight falls from
    // 16 at count 0 through 8 at 30 to 0 at 60.
    for (Anim* a : {p->anim, p->backAnim})
        if (a) a->oamBase |= 0x400u;
    SetBlendConfig(BLEND_OFF, Interpolate(INTERPOLATE_LINEAR, 16, 0, p->counter, 60), 16, 0);
    p->counter++;
}

const ProcCmd ProcScr_efxDeadAlpha[] = {
    PROC_NAME("efxDeadAlpha"),
    PROC_REPEAT(EfxDeadAlpha_Loop),
    PROC_END,
};

// ---- Dragon fade ----

void EfxDeadDragonAlpha_Loop(Proc* proc) {
    EfxDeadProc* p = D(proc);
    if (p->counter > 60) {
        // The dragon fades as a picture on BG3, so the tile maps are cleared before the default
        // colour effects return; in the other order it could reappear at full strength.
        EfxTmFill(0);
        BG_Fill(gBG3TilemapBuffer, 0xF000);
        BG_EnableSyncByMask(8);
        SetDefaultColorEffects();
        Proc_Break(proc);
        return;
    }
    SetBlendConfig(BLEND_ALPHA, Interpolate(INTERPOLATE_LINEAR, 16, 0, p->counter, 60), 16, 0);
    p->counter++;
}

const ProcCmd ProcScr_efxDeadDragonAlpha[] = {
    PROC_NAME("efxDeadDragonAlpha"),
    PROC_REPEAT(EfxDeadDragonAlpha_Loop),
    PROC_END,
};

// ---- The fade's driver ----

void EfxDead_StartPika(Proc* proc) {
    EfxDeadProc* p = D(proc);
    if (gEfxBgSemaphore || gEfxSpellAnimExists) return;
    // Hit points are read only in dragon mode 1 for side 0; elsewhere h stays 1. With points left,
    // mode 1 gets the ordinary blink, and with 0 the unit is marked so that the next step chooses
    // the dragon fade.
    int h = 1;
    const int mode = GetBanimDragonStatusType();
    if (mode == 1 && p->anim && GetAnimPosition(p->anim) == 0) h = GetEfxHp(2 * gEfxHpLutOff[0]);
    if (mode == 2) SetEkrDragonDead(p->anim);
    else if (h != 0) NewEfxDeadPika(p->anim, p->backAnim);
    else SetEkrDragonSkipTransfer(p->anim);
    p->counter = 0;
    p->limit = 50;
    Proc_Break(proc);
}

void EfxDead_StartAlpha(Proc* proc) {
    EfxDeadProc* p = D(proc);
    p->counter++;
    // The fade starts on pass 30, except for a unit marked as a dead dragon, which gets neither
    // fade nor sound here and just waits for 50. The dragon fade's 61 steps fit inside its limit
    // of 100. The ordinary fade runs on past its limit of 50, so gEkrDeadExist at 0 does not mean
    // that it has finished.
    if (p->counter == 30 && !CheckEkrDragonDead(p->anim)) {
        if (CheckEkrDragonSkipTransfer(p->anim)) {
            NewEfxDeadDragonAlpha(p->anim, p->backAnim);
            p->limit = 100;
        } else {
            NewEfxDeadAlpha(p->anim, p->backAnim);
            p->limit = 50;
        }
        // With no anim the sound is placed at 120, the middle of the 240 pixel screen.
        const int x = p->anim ? p->anim->xPosition : 120;
        EfxPlaySE(kSongUnitFades, 256);
        Sx4PlayWithPostionCtrl(kSongUnitFades, x, 1);
    }
    if (p->counter < p->limit) return;
    // Takes back the count that NewEfxDeadProc added; the two must stay paired.
    gEkrHpBarCount--;
    gEkrDeadExist = 0;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxDead[] = {
    PROC_NAME("efxDead"),
    PROC_REPEAT(EfxDead_StartPika),
    PROC_REPEAT(EfxDead_StartAlpha),
    PROC_END,
};

// ---- The defeat quote's interlude ----

int SideOf(Anim* anim) { return anim ? GetAnimPosition(anim) : 0; }

void EfxDeadEvent_Init(Proc* proc) {
    EfxDeadProc* p = D(proc);
    const int side = SideOf(p->anim);
    // Waits until no spell is running and the opposite side's animation reports that it is done.
    if (gEfxBgSemaphore || gEfxSpellAnimExists || gBanimDoneFlag[1 - side] != 1) return;
    // Starting from 7 lets EfxDeadEvent_RemoveUI go ahead on its first pass. When a slide is
    // needed the count restarts at 0, and that step goes ahead on its eighth.
    p->counter = 7;
    if (gEkrDistanceType != EKR_DISTANCE_CLOSE && side != gEkrInitPosReal) {
        // The slide moves away from the anim it is given, so the opposite side's anim is passed to
        // bring the camera to the falling unit. When it ends, gEkrInitPosReal equals this side.
        NewEfxFarAttackWithDistance(gAnims[2 * (1 - side)], -1);
        p->counter = 0;
    }
    Proc_Break(proc);
}

void EfxDeadEvent_RemoveUI(Proc* proc) {
    EfxDeadProc* p = D(proc);
    if (++p->counter <= 7) return;
    NewEkrWindowAppear(1, 7);
    NewEkrNamewinAppear(1, 7, 0);
    Proc_Break(proc);
}

void EfxDeadEvent_CallEvent(Proc* proc) {
    EfxDeadProc* p = D(proc);
    if (!CheckEkrWindowAppearUnexist()) return;
    EkrBattleEventScreen();
    DisplayDefeatTalkForPid(gEkrPids[SideOf(p->anim)]);
    Proc_Break(proc);
}

void EfxDeadEvent_WaitEvent(Proc* proc) {
    EfxDeadProc* p = D(proc);
    if (BattleEventEngineExists()) return;
    PlayDeathSoundForArena();
    // The defeat itself starts only after the quote and runs as a task of its own.
    // gEkrDeadEventExist therefore covers the interlude, and gEkrDeadExist the defeat.
    NewEfxDeadProc(p->anim, p->backAnim);
    EfxPrepareScreenFx();
    gBanimValid[SideOf(p->anim)] = 0;
    EkrBattleAfterEventScreen();
    Proc_Break(proc);
}

void EfxDeadEvent_End(Proc* proc) {
    if (!CheckEkrWindowAppearUnexist()) return;
    gEkrDeadEventExist = 0;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxDeadEVTENT[] = {
    PROC_NAME("efxDeadEVTENT"),
    PROC_REPEAT(EfxDeadEvent_Init),
    PROC_REPEAT(EfxDeadEvent_RemoveUI),
    PROC_REPEAT(EfxDeadEvent_CallEvent),
    PROC_REPEAT(EfxDeadEvent_WaitEvent),
    PROC_REPEAT(EfxDeadEvent_End),
    PROC_END,
};

}  // namespace

Proc* NewEfxDeadPika(Anim* anim, Anim* backAnim) {
    return reinterpret_cast<Proc*>(StartDead(ProcScr_efxDeadPika, anim, backAnim));
}

Proc* NewEfxDeadAlpha(Anim* anim, Anim* backAnim) {
    for (Anim* a : {anim, backAnim})
        if (a) a->drawLayerPriority = 10;
    // The sort has to follow the new priorities, since it is what brings the anim list into their
    // order.
    AnimSort();
    SetBlendConfig(BLEND_OFF, 16, 16, 0);
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendBackdropA(0);
    SetBlendTargetB(0, 0, 1, 1, 0);
    SetBlendBackdropB(1);
    return reinterpret_cast<Proc*>(StartDead(ProcScr_efxDeadAlpha, anim, backAnim));
}

Proc* NewEfxDeadDragonAlpha(Anim* anim, Anim* backAnim) {
    EfxDeadProc* p = StartDead(ProcScr_efxDeadDragonAlpha, anim, backAnim);
    // The dragon is shown by the background during this fade, so the sprites are hidden from the
    // start.
    SetHidden(p, true);
    EfxDracoZombiePrepareTSA(0, 0, 1);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 0, 0, 1, 0);
    SetBlendTargetB(0, 0, 1, 0, 0);
    // Window 0 over the whole screen with every layer inside.
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 160;
    gLCDControlBuffer.winV[1] = 0;
    // Bit 5 of 0x3F allows colour effects inside the window; without it the blend would not show
    // there.
    gLCDControlBuffer.winInOut[0] = 0x3F;
    return reinterpret_cast<Proc*>(p);
}

Proc* NewEfxDeadProc(Anim* anim, Anim* backAnim) {
    // Count and flag are raised before the task runs, so a caller that checks them right away
    // already sees the defeat in progress.
    gEkrHpBarCount++;
    gEkrDeadExist = 1;
    EfxDeadProc* p = StartDead(ProcScr_efxDead, anim, backAnim);
    if (anim) DisableEfxStatusUnits(anim);
    return reinterpret_cast<Proc*>(p);
}

Proc* NewEfxDeadEventProc(Anim* anim, Anim* backAnim) {
    gEkrDeadEventExist = 1;
    return reinterpret_cast<Proc*>(StartDead(ProcScr_efxDeadEVTENT, anim, backAnim));
}

void NewEfxDead(Anim* anim, Anim* backAnim) { NewEfxDeadProc(anim, backAnim); }
void NewEfxDeadEvent(Anim* anim, Anim* backAnim) { NewEfxDeadEventProc(anim, backAnim); }

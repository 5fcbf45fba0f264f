// The world map's scripted moves, one task per move: wait, fade in, move, fade out.
#include "game/worldmap/gmautomu.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/worldmap/gmunit.h"

namespace {

// Moves one world-map figure by a timed script: a delay, an optional fade in, the move itself,
// then an optional fade out. The two start functions fill one GmapAutoMuProc through StartAutoMu,
// and the script's steps read everything back from it. Its kind decides both which move request is
// built and which resting place the end handler sets. Other code follows or cuts short a task by
// slot, with IsGmAutoMuActiveFor and EndGmAutoMuFor.
constexpr int kGmAutoMuMark = 8;
constexpr int kGmAutoMuFadeFrames = 30;
constexpr int kKindRoad = 0;
constexpr int kKindStraight = 1;
constexpr int kStandingFacing = 4;

GmapAutoMuProc* AutoMu(Proc* proc) { return reinterpret_cast<GmapAutoMuProc*>(proc); }

// A delay of 2 takes three calls: two count down and the third breaks out of the repeat. Zero or a
// negative delay breaks on the first call.
void GmAutoMu_WaitDelay(Proc* proc) {
    GmapAutoMuProc* p = AutoMu(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    Proc_Break(proc);
}

void GmAutoMu_FadeIn(Proc* proc) {
    GmapAutoMuProc* p = AutoMu(proc);
    if (p->flags & GM_AUTOMU_FADE_IN) GmMu_StartFadeIn(p->slot, kGmAutoMuFadeFrames);
}

// Serves both fades. If the flag was clear no fade was started here, so the step passes as soon as
// none exists; the check takes no slot.
void GmAutoMu_WaitFade(Proc* proc) {
    if (!GmMu_FadeExists()) Proc_Break(proc);
}

void GmAutoMu_StartMove(Proc* proc) {
    GmapAutoMuProc* p = AutoMu(proc);
    u8 steps = (p->flags & GM_AUTOMU_STEP_SOUNDS) ? 1 : 0;
    if (p->kind == kKindRoad) {
        GmMuMoveRequest request = {};
        request.slot = (u8)p->slot;
        request.aSpeeds = p->aSpeeds;
        request.stepSounds = steps;
        request.startFacing = -1;
        request.endFacing = kStandingFacing;
        request.fromNode = (u8)p->fromNode;
        request.toNode = (u8)p->toNode;
        // The task has already counted its own delay in GmAutoMu_WaitDelay, so passing it on would
        // make the move wait twice.
        request.delay = 0;
        request.duration = p->duration;
        GmMu_StartMoveBetweenNodes(&request);
    } else {
        GmMuStraightRequest request = {};
        request.slot = (u8)p->slot;
        request.easing = p->easing;
        request.aSpeeds = p->aSpeeds;
        request.stepSounds = steps;
        request.startFacing = -1;
        request.endFacing = kStandingFacing;
        request.startX = p->startX;
        request.startY = p->startY;
        request.endX = p->endX;
        request.endY = p->endY;
        request.delay = 0;
        request.duration = p->duration;
        GmMu_StartStraightMove(&request);
    }
}

void GmAutoMu_WaitMove(Proc* proc) {
    if (!GmMu_IsMoving(AutoMu(proc)->slot)) Proc_Break(proc);
}

void GmAutoMu_FadeOut(Proc* proc) {
    GmapAutoMuProc* p = AutoMu(proc);
    if (p->flags & GM_AUTOMU_FADE_OUT) GmMu_StartFadeOut(p->slot, kGmAutoMuFadeFrames);
}

// Also when the task is ended early: the figure is left where the whole move would leave it.
void GmAutoMu_OnEnd(Proc* proc) {
    GmapAutoMuProc* p = AutoMu(proc);
    // After a normal run the move is over and this is skipped. The place is set after the move is
    // finished, so it has the last word, and a task ended during its delay still puts the figure
    // at its goal.
    if (GmMu_IsMoving(p->slot)) GmMu_FinishMovement(p->slot);
    GmMu_EndFades();
    if (p->kind == kKindStraight) GmMu_SetPosition(p->slot, p->endX, p->endY);
    else GmMu_SetNode(p->slot, p->toNode);
    // The flag hides the figure even when the task ended before its fade out began.
    if (p->flags & GM_AUTOMU_FADE_OUT) HideGmUnit(p->slot);
}

Proc* StartAutoMu(int kind, int slot, int flags, Proc* parent) {
    // A parent is held until the whole move is over; without one the task runs on its own in tree
    // 3.
    Proc* proc = parent ? Proc_StartBlocking(ProcScr_GmapAutoMu, parent) : Proc_Start(ProcScr_GmapAutoMu, PROC_TREE(3));
    if (!proc) return nullptr;
    GmapAutoMuProc* p = AutoMu(proc);
    p->kind = (u8)kind;
    p->flags = (u8)flags;
    p->slot = (u16)slot;
    p->aSpeeds = 0;
    p->easing = 0;
    p->fromNode = p->toNode = 0;
    p->startX = p->startY = p->endX = p->endY = 0;
    p->delay = 0;
    p->duration = 0;
    return proc;
}

}  // namespace

// clang-format off
const ProcCmd ProcScr_GmapAutoMu[] = {
    PROC_MARK(kGmAutoMuMark),
    PROC_ONEND(GmAutoMu_OnEnd),
    PROC_REPEAT(GmAutoMu_WaitDelay),
    PROC_CALL(GmAutoMu_FadeIn),
    PROC_REPEAT(GmAutoMu_WaitFade),
    PROC_CALL(GmAutoMu_StartMove),
    PROC_REPEAT(GmAutoMu_WaitMove),
    PROC_CALL(GmAutoMu_FadeOut),
    PROC_REPEAT(GmAutoMu_WaitFade),
    PROC_END,
};
// clang-format on

Proc* StartGmapAutoMu_Type0(int slot, int fromNode, int toNode, int delay, int duration, int flags, Proc* parent) {
    Proc* proc = StartAutoMu(kKindRoad, slot, flags, parent);
    if (!proc) return nullptr;
    GmapAutoMuProc* p = AutoMu(proc);
    // The pixel fields keep the zeros from StartAutoMu; only the straight kind reads them.
    p->fromNode = (s16)fromNode;
    p->toNode = (s16)toNode;
    p->delay = (s16)delay;
    p->duration = (s16)duration;
    return proc;
}

Proc* StartGmapAutoMu_Type1(int slot, int easing, int startX, int startY, int endX, int endY, int delay, int duration,
                            int flags, Proc* parent) {
    Proc* proc = StartAutoMu(kKindStraight, slot, flags, parent);
    if (!proc) return nullptr;
    GmapAutoMuProc* p = AutoMu(proc);
    p->easing = (u8)easing;
    p->startX = (s16)startX;
    p->startY = (s16)startY;
    p->endX = (s16)endX;
    p->endY = (s16)endY;
    p->delay = (s16)delay;
    p->duration = (s16)duration;
    return proc;
}

void EndGmAutoMuFor(int slot) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapAutoMu);
    while (Proc* proc = Proc_FindNext(&it))
        if (slot < 0 || AutoMu(proc)->slot == slot) Proc_End(proc);
}

// A task counts from its start to its end, so this is also 1 during the delay and the fades, when
// the figure stands still.
int IsGmAutoMuActiveFor(int slot) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapAutoMu);
    while (Proc* proc = Proc_FindNext(&it))
        if (slot < 0 || AutoMu(proc)->slot == slot) return 1;
    return 0;
}

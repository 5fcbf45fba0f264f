// The phase banner at the start of each phase: the phase's title sliding through a band, a
// zooming emblem, squares that fill and empty the map and a darkened band, with the jingle.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd gProcScr_PhaseIntroText[];
extern const ProcCmd gProcScr_PhaseIntroUnk[];
extern const ProcCmd gProcScr_PhaseIntroSquares[];
extern const ProcCmd gProcScr_PhaseIntroBlendBox[];

// The banner's shared graphics and the title and palette of each phase.
enum : u32 {
    kImgPhaseChangeUnk = 0x0859F020, kImgPhaseChangeSquares = 0x085A06D8,
    kImgPhaseChangePlayer = 0x0859F3F8, kPalPhaseChangePlayer = 0x0859FA2C,
    kImgPhaseChangeEnemy = 0x0859FA4C, kPalPhaseChangeEnemy = 0x085A0068,
    kImgPhaseChangeOther = 0x085A0088, kPalPhaseChangeOther = 0x085A0698,
};
// The fill level (0-16, even) of the square at (x, y) at step t of the filling wave.
int GetPhaseIntroSquareLevel(int x, int y, int t, bool emptying);
// The task that runs the three children (the banner's own).
struct PhaseIntroProc {
    u8 header[41];
    u8 pad29[3];
    s16 clock;   // 0x2C: frames of a child's step
    s16 step;    // 0x2E
};
static_assert(sizeof(PhaseIntroProc) <= 108);

// The monsters' gaze attacks (spell rows 66, 67, 69): the evil eye, the crimson eye with its
// ring of eyes and burst of pieces, and the demon surge with its twister.
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

extern const ProcCmd ProcScr_efxEvilEye[];
extern const ProcCmd ProcScr_efxCrimsonEye[];
extern const ProcCmd ProcScr_efxGorgon[];
extern const ProcCmd ProcScr_efxCrimsonEyeOBJ[];
extern const ProcCmd ProcScr_efxCrimsonEyeOBJFinishPiece[];
extern const ProcCmd ProcScr_efxGorgonFadeBlack[];

struct EfxOffset8 {
    s8 dx, dy;
};
struct EfxPoint16 {
    s16 x, y;
};
extern const EfxOffset8 gCrimsonEyeOrbitOffsets[90];
extern const EfxPoint16 gCrimsonEyePieceTargets[32];

void StartSpellAnimEvilEye(struct Anim* caster);
void StartSpellAnimCrimsonEye(struct Anim* caster);
void StartSpellAnimDemonSurge(struct Anim* caster);

// The burst's target number and kind of piece n.
int CrimsonEyePieceTarget(int n);
int CrimsonEyePieceKind(int n);
// The ring's look at orbit angle a and radius factor s: offsets, draw priority, size (8.8).
struct CrimsonEyeOrbitPose {
    int dx, dy, priority, size;
};
CrimsonEyeOrbitPose CrimsonEyeOrbitAt(int angle, int s, int sizeFactor);
// An affine slot set to show its sprites at size s (8.8; 256 full size).
void EfxSetObjAffineSize(int slot, int size);

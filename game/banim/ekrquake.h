// The battle scene's screen quakes: the vector lists and the quake an animation command starts.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// One step of a quake; a list ends at x = kEfxQuakeEnd.
struct EfxQuakeVec {
    s16 x, y;
};
constexpr s16 kEfxQuakeEnd = 0x7FFF;

// The list a scripted quake of a type shakes by (0 and unknown types: the small one).
const EfxQuakeVec* GetEfxQuakeVecs(int type);
// Shakes the background and the units by the type's list; null (nothing shaken) while the
// camera slides or another scripted quake runs.
Proc* NewEfxQuakeProc(int type);

constexpr int kEfxQuakePureKinds = 16;
// Feeds the quake vector from kind's list every frame until its owner ends it: mode 0 laps the
// list, 1 rests at (0, 0) after it, any other holds its last step.
Proc* NewEfxQuakePure(int kind, int mode);

// Shakes the hit unit (both sides at close range), the background, the gauge and the info
// display by the type's list (3 a normal hit, 4 a critical, 5 the heavy form); at range the hit
// unit's platform shakes as a sprite. Null while another hit quake runs.
struct Anim;
Proc* NewEfxHitQuakeProc(struct Anim* hitAnim, struct Anim* otherAnim, int type);

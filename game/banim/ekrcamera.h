// The battle scene's camera: in ranged battles it slides between the two sides.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;

// Slides the camera toward the other side of `anim` (duration -1: 5 + 5 frames at range, 7 + 7
// at long range; else its halves); nothing at close range and in the one-sided layouts.
struct Proc* NewEfxFarAttackWithDistanceProc(struct Anim* anim, int duration);
// Shows the platforms' layer for a camera offset (nothing in the second dragon mode or the
// arena).
void BanimSetBg2Position(int position);
// Both anims of each side at their home x less the camera offset.
void EkrPlaceAnimsForCamera(int position);

// The sparkle drawn over a dance's target on the map.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

// Starts the sparkle as a blocking child at the action's target, when the battle is a dance.
void StartDanceringAnim(struct Proc* parent);
extern const ProcCmd ProcScr_DanceringAnim[];

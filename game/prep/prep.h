// Preparation screens and the preparation map phase: what the battle map calls of them.
#pragma once
#include "port/types.h"

// The character id of the player's leader.
int GetPlayerLeaderPid();
struct ProcCmd;
// The preparation screens' task (started blocking by the event that opens them).
extern const ProcCmd gProcScr_SALLYCURSOR[];

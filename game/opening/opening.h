// Boot screens, the opening, the class reel and the endings' screens.
#pragma once
#include "game/engine/proc.h"

extern const ProcCmd ProcScr_GameEarlyStartUI[];
extern const ProcCmd ProcScr_OpAnim[];
void StartClassReel(int set, struct Proc* parent);
void StartIntroMonologue(struct Proc* parent);
void StartFinScreen(struct Proc* parent);
#include "game/opening/gameover.h"
void ComputeChapterRankings();

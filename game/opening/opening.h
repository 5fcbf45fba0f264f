// Boot screens, the opening, the class reel and the endings' screens.
#pragma once
#include "game/engine/proc.h"

extern const ProcCmd ProcScr_GameEarlyStartUI[];
void StartClassReel(int set, struct Proc* parent);
void StartIntroMonologue(struct Proc* parent);
void StartFinScreen(struct Proc* parent);
// The game-over screen, as a blocking child of the parent.
void StartGameOverScreen(struct Proc* parent);
void ComputeChapterRankings();

// The dark burst background kept beside the empty dark tome rows: ten maps over 12 frames on
// BG1, which other spells start for their target.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd ProcScr_efxSuperdruidBG3[];
// Starts the background for the anim (count + 1; lowered once at its end).
void StartSubSpell_efxSuperdruidBG3(struct Anim* anim);

// The dark rain tome (spell row 29): a rain background on the target, then a second on the
// caster from the same maps, a caster sprite that changes its script in timed steps, and a
// looping sprite on the target that the main task ends.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd gProcScr_efxMistyrain[];
extern const ProcCmd ProcScr_efxMistyrainBG[];
extern const ProcCmd ProcScr_efxMistyrainOBJ2[];

void StartSpellAnimFlux(struct Anim* caster);
void StartSubSpell_efxMistyrainBG(struct Anim* anim);
void StartSubSpell_efxMistyrainBG2(struct Anim* anim);
void StartSubSpell_efxMistyRainOBJ(struct Anim* anim);
struct Proc* StartSubSpell_efxMistyrainOBJ2(struct Anim* anim);

// The thunder tome (spell row 25): a bolt on the target with its flashing background.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd ProcScr_efxThunder[];
extern const ProcCmd ProcScr_efxThunderBG[];

void StartSpellAnimThunder(struct Anim* caster);
void NewEfxThunderBG(struct Anim* anim);
void NewEfxThunderBGCOL(struct Anim* anim);
void NewEfxThunderOBJ(struct Anim* anim);

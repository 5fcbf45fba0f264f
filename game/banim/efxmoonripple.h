// The dark moon spell (row 52 of the spell table): a moon on the target that ripples with a
// fading wave, then collapses toward its middle lines through per-line vertical offsets while
// eight sprites circle the target; a second background scrolls and ripples with its palette
// cycling; a closing background over the caster.
#pragma once
#include <array>
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxLuna[];
extern const ProcCmd ProcScr_efxLunaBG[];
extern const ProcCmd ProcScr_efxLunaBG2[];
extern const ProcCmd ProcScr_efxLunaBGCOL[];
extern const ProcCmd ProcScr_efxLunaBG3[];
extern const ProcCmd ProcScr_efxLunaOBJ[];
extern const ProcCmd ProcScr_efxLunaRST[];
extern const ProcCmd ProcScr_efxLunaSCR[];
extern const ProcCmd ProcScr_efxLunaSCR2[];

// The collapse's factor of each screen line 16-111.
extern const std::array<s16, 96> gLunaBgScrollOffsets;

void StartSpellAnimLuna(struct Anim* caster);
void StartSubSpell_efxLunaBG(struct Anim* anim);
void StartSubSpell_efxLunaBG2(struct Anim* anim, int duration);
void StartSubSpell_efxLunaBGCOL(struct Anim* anim, int duration);
void StartSubSpell_efxLunaBG3(struct Anim* anim);
void StartSubSpell_efxLunaOBJ(struct Anim* anim);
Proc* StartSubSpell_efxLunaRST(struct Anim* anim, Proc* wave, int duration);
Proc* StartSubSpell_efxLunaSCR();
Proc* StartSubSpell_efxLunaSCR2(Proc* collapse);
// The collapse's offset of a screen line at a scale of 0 to 0x4000.
int EfxLunaCollapseOffset(int line, int scale);

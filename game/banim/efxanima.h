// The anima tomes (spell rows 28, 26, 27 and 53): the wind tome's gust, the thunder tome's
// storm with its blackout and white fade, the ice tome's tornado and 32 snowflakes, and the
// holy wind's squeeze and sliding background.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxAlacalibur[];
extern const ProcCmd ProcScr_efxThunderstorm[];
extern const ProcCmd ProcScr_efxFimbulvetr[];
extern const ProcCmd ProcScr_efxExcalibur[];
extern const ProcCmd ProcScr_efxFimbulvetrOBJ2Fall[];
extern const ProcCmd ProcScr_efxExcaliburSCR[];
extern const ProcCmd ProcScr_efxThunderstormDARK[];
extern const ProcCmd ProcScr_efxThunderstormCOLOR[];
extern const ProcCmd ProcScr_efxExcaliburBG[];
extern const ProcCmd ProcScr_efxExcaliburBG2[];
extern const ProcCmd ProcScr_efxExcaliburBG3[];
extern const ProcCmd ProcScr_efxExcaliburOBJ[];

// The start routines (given the caster).
void StartSpellAnimAircalibur(struct Anim* caster);
void StartSpellAnimBolting(struct Anim* caster);
void StartSpellAnimFimbulvetr(struct Anim* caster);
void StartSpellAnimExcalibur(struct Anim* caster);

// Sub-effects (given the anim they act for).
void StartSubSpell_efxAlacaliburBG(struct Anim* anim);
void StartSubSpell_efxAlacaliburBGCOL(struct Anim* anim);
void StartSubSpell_efxAlacaliburOBJ(struct Anim* anim);
void StartSubSpell_efxThunderstormBG(struct Anim* anim);
void StartSubSpell_efxThunderstormOBJ(struct Anim* anim);
void StartSubSpell_efxThunderstormCOLOR(struct Anim* anim);
void StartSubSpell_efxThunderstormDARK(struct Anim* anim, int darken, int hold);
void StartSubSpell_efxFimbulvetrBGTR(struct Anim* anim);
void StartSubSpell_efxFimbulvetrBG(struct Anim* anim);
void StartSubSpell_efxFimbulvetrOBJ(struct Anim* anim);
void StartSubSpell_efxFimbulvetrOBJ2(struct Anim* anim);
void StartSubSpell_efxFimbulvetrOBJ2Fall(struct Anim* anim, int number);
void StartSubSpell_efxExcaliburBG0(struct Anim* anim);
void StartSubSpell_efxExcaliburBG(struct Anim* anim);
void StartSubSpell_efxExcaliburBGCOL(struct Anim* anim);
void StartSubSpell_efxExcaliburBG2(struct Anim* anim);
void StartSubSpell_efxExcaliburBGCOL2(struct Anim* anim);
void StartSubSpell_efxExcaliburBG3(struct Anim* anim);
void StartSubSpell_efxExcaliburBGCOL3(struct Anim* anim);
void StartSubSpell_efxExcaliburOBJ(struct Anim* anim);
struct Proc* StartSubSpell_efxExcaliburSCR(int duration);
struct Proc* StartSubSpell_efxExcaliburSCR2(struct Proc* scr, int duration);

// The squeeze's line offsets: -256 .. 0 over rows 0-63, 0 .. 256 over rows 64-127.
extern const s16 gExcaliburBgScrollOffsets[128];
// One line of the squeeze at a strength (4.12 fixed point).
int ExcaliburSqueezeLine(int row, int strength);

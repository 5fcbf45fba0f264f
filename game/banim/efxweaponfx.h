// The spell-family members that are neither tomes nor staves (spell rows 16, 18-21, 58-61): the
// ballista's bolt, the blessed sword's ranged strike, the three breaths and the dancers' four
// rings, which bless an ally instead of striking.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd ProcScr_efxShooter[];
extern const ProcCmd ProcScr_efxHurtmut[];
extern const ProcCmd ProcScr_efxFirebreath[];
extern const ProcCmd ProcScr_efxIcebreath[];
extern const ProcCmd ProcScr_efxDarkbreath[];
extern const ProcCmd ProcScr_efxDancepara[];
extern const ProcCmd ProcScr_efxShooterOBJ[];
extern const ProcCmd ProcScr_efxFirebreathOBJ[];
extern const ProcCmd ProcScr_efxDarkbreathOBJ[];

void StartSpellAnimBallista(struct Anim* caster);
void StartSpellAnimOathBrand(struct Anim* caster);
void StartSpellAnimFireBreath(struct Anim* caster);
void StartSpellAnimIceBreath(struct Anim* caster);
void StartSpellAnimDarkBreath(struct Anim* caster);
void StartSpellAnimRingOfMight(struct Anim* caster);
void StartSpellAnimRingOfIre(struct Anim* caster);
void StartSpellAnimRingOfGrace(struct Anim* caster);
void StartSpellAnimRingOfLitany(struct Anim* caster);

void StartSubSpell_efxShooterOBJ(struct Anim* anim);
void StartSubSpell_efxHurtmutOBJ(struct Anim* anim);
void StartSubSpell_efxFirebreathOBJ(struct Anim* anim);
void StartSubSpell_efxFirebreathBG(struct Anim* anim);
void StartSubSpell_efxFirebreathBGCOL(struct Anim* anim);
void StartSubSpell_efxIcebreathOBJ(struct Anim* anim);
void StartSubSpell_efxDarkbreathBG(struct Anim* anim);
void StartSubSpell_efxDarkbreathBGCOL(struct Anim* anim);
void StartSubSpell_efxDarkbreathOBJ(struct Anim* anim);

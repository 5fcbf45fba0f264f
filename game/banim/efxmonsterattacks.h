// Three monster attacks of the spell table: the long shadow shot (row 68: a blinking sprite,
// two backgrounds, the last one double height, a fade of the scene to black, a quake and a
// finishing background), the petrifying stone (row 62) and the foul breath (row 71).
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxDarkLongMons[];
extern const ProcCmd ProcScr_efxDarkLongMonsOBJ[];
extern const ProcCmd ProcScr_efxDarkLongMonsBG02[];
extern const ProcCmd ProcScr_efxDarkLongMonsBG01[];
extern const ProcCmd ProcScr_efxDarkLongMonsFadeBlack[];
extern const ProcCmd ProcScr_efxStone[];
extern const ProcCmd ProcScr_efxStoneOBJ[];
extern const ProcCmd ProcScr_efxStoneBG[];
extern const ProcCmd ProcScr_efxDrzDrakbreath[];
extern const ProcCmd ProcScr_efxDrzDrakbreathOBJ[];

void StartSpellAnimShadowshot(struct Anim* caster);
void StartSpellAnimStone(struct Anim* caster);
void StartSpellAnimWretchedAir(struct Anim* caster);
void StartSubSpell_efxDarkLongMonsOBJ(struct Anim* anim);
void StartSubSpell_efxDarkLongMonsBG02(struct Anim* anim);
void StartSubSpell_efxDarkLongMonsBG01(struct Anim* anim);
void StartSubSpell_efxDarkLongMonsFadeBlack();
void StartSubSpell_efxStoneOBJ(struct Anim* anim, int life);
void StartSubSpell_efxStoneBG(struct Anim* anim);
void StartSubSpell_efxDrzDrakbreathOBJ(struct Anim* anim);
// The blinking sprite's y on its frame n of 188: off screen (224) on two frames of four at
// both ends, else 32; odd frames keep the last (-1).
int EfxShadowSpriteY(int n);

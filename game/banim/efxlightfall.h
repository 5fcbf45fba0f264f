// The light-fall tome (spell row 63): four backgrounds (one changing image and palette with
// every map, one running upward 24 lines a frame), three particle emitters at fixed screen
// places, a fade of the whole screen to white, a spell quake and three late flashes.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd ProcScr_efxIvaldi[];
extern const ProcCmd ProcScr_efxIvaldiBG4[];
extern const ProcCmd ProcScr_efxIvaldiOBJ1[];
extern const ProcCmd ProcScr_efxIvaldiOBJ2[];

void StartSpellAnimIvaldi(struct Anim* caster);
void StartSpellBG_IvaldiBG1(struct Anim* anim);
void StartSpellBG_IvaldiBG2(struct Anim* anim);
void StartSpellBG_IvaldiBG3(struct Anim* anim);
void StartSpellBG_IvaldiBG4(struct Anim* anim);
void StartSpellOBJ_IvaldiSideWash(struct Anim* anim, int life);
void StartSpellOBJ_IvaldiFall(struct Anim* anim, int life);
void StartSubSpell_efxIvaldiOBJUprise(struct Anim* anim, int life);
struct Anim* StartSubSpell_efxIvaldiOBJ1(struct Anim* anim, int life, int x, int y, int type);
struct Anim* StartSubSpell_efxIvaldiOBJ2(struct Anim* anim, int life, int x, int y, int flag);
void PrepareSomeIvaldiParticleGraphics();
void StartSubSpell_efxIvaldiWOUT(struct Anim* anim, int flashFrames, int duration);

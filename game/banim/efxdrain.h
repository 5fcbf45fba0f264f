// Two dark tomes of the spell table: the long dark cast (row 70: four backgrounds, the scene
// fading to black and to white, a quake and a ring of flickering rocks) and the drain spell
// (row 30), whose second background waits for the drain's gauges and is then drawn over the
// caster. Also the amplitude ramp of a wave row scroll that another dark tome borrows.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxNaglfar[];
extern const ProcCmd ProcScr_efxNaglfarBG[];
extern const ProcCmd ProcScr_efxNaglfarBG2[];
extern const ProcCmd ProcScr_efxNaglfarBG3[];
extern const ProcCmd ProcScr_efxNaglfarBG4[];
extern const ProcCmd ProcScr_efxNaglfarBlack[];
extern const ProcCmd ProcScr_efxNaglfarOBJ[];
extern const ProcCmd ProcScr_efxNaglfarOBJ2[];
extern const ProcCmd ProcScr_efxNaglfarOBJRockGyre[];
extern const ProcCmd ProcScr_efxResire[];
extern const ProcCmd ProcScr_efxResireBG[];
extern const ProcCmd ProcScr_efxResireBG2[];
extern const ProcCmd ProcScr_efxResireRST[];

void StartSpellAnimNaglfar(struct Anim* caster);
void StartSpellAnimNosferatu(struct Anim* caster);
void StartSubSpell_efxNaglfarBG(struct Anim* anim);
void StartSubSpell_efxNaglfarBG2(struct Anim* anim);
void StartSubSpell_efxNaglfarBG3(struct Anim* anim);
void StartSubSpell_efxNaglfarBG4(struct Anim* anim);
void StartSubSpell_efxNaglfarBlack(struct Anim* anim, int unused, int duration);
void StartSubSpell_efxNaglfarOBJ2(struct Anim* anim, int life, int kind);
void StartSubSpell_efxNaglfarOBJRockGyre(struct Anim* anim, int life);
void StartSubSpell_efxNaglfarOBJ(struct Anim* anim, int life, int dx, int dy, int set, int i);
void StartSubSpell_efxResireBG(struct Anim* anim, int miss);
void StartSubSpell_efxResireBG2(struct Anim* anim);
// Ramps the wave row scroll's amplitude from 0 up to 128 (ease-out) over `duration` frames.
Proc* StartSubSpell_efxResireRST(struct Anim* anim, Proc* rowScroll, int duration);

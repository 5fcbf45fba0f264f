// The demon king's spell (spell row 64): four backgrounds, a brightness wave, eye sprites, a rain
// of lightning after the hit and a fade of the whole screen to white.
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

extern const ProcCmd ProcScr_efxMaohFlash[];
extern const ProcCmd ProcScr_efxMaohFlashThunderOBJ2[];
extern const ProcCmd ProcScr_efxMaohFlashWOUT[];

void StartSpellAnimDemonLight(struct Anim* caster);
int EfxMaohFlashBaseX(int side);
void StartSubSpell_efxMaohFlashBG1(struct Anim* anim);
void StartSubSpell_efxMaohFlashBG2(struct Anim* anim);
void StartSubSpell_efxMaohFlashBG3(struct Anim* anim);
void StartSubSpell_efxMaohFlashBG4(struct Anim* anim);
void StartSubSpell_efxMaohFlashBGCOL(struct Anim* anim);
void StartSubSpell_efxMaohFlashEyeROBJ2(struct Anim* anim, int life, int x, int y);
void StartSubSpell_efxMaohFlashEyeLOBJ2(struct Anim* anim, int life, int x, int y);
void StartSubSpell_efxMaohFlashThunderOBJ(struct Anim* anim, int life);
void StartSubSpell_efxMaohFlashThunderOBJ2(struct Anim* anim, int life, int x, int y);
void StartSubSpell_efxMaohFlashWOUT(struct Anim* anim, int ignored, int length);
void efxMaohFlash_RegisterSpritesGfx();

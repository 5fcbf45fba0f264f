// The light tome and the two dark tomes (spell rows 55, 36 and 37): the aura's three
// backgrounds, flash and double-height close; the eclipse's moon backgrounds, orbs and swirl
// over a wave; the wolf's sigils, palette cycle, sprite, 51-map burst and eight shards.
#pragma once
#include "game/banim/efxdrain.h"
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxOura[];
extern const ProcCmd ProcScr_efxHazymoon[];
extern const ProcCmd ProcScr_efxFenrir[];
extern const ProcCmd ProcScr_efxOuraBG[];
extern const ProcCmd ProcScr_efxHazymoonBG[];
extern const ProcCmd ProcScr_efxFenrirBGCOL[];
extern const ProcCmd ProcScr_efxFenrirOBJ2Chiri[];
extern const ProcCmd ProcScr_efxHazymoonOBJ3RND[];

void StartSpellAnimAura(struct Anim* caster);
void StartSpellAnimEclipse(struct Anim* caster);
void StartSpellAnimFenrir(struct Anim* caster);

void StartSubSpell_efxOuraBG_A(struct Anim* anim);
void StartSubSpell_efxOuraBG_B(struct Anim* anim);
void StartSubSpell_efxOuraBG_C(struct Anim* anim);
void StartSubSpell_efxOuraBG2(struct Anim* anim);
void StartSubSpell_efxOuraBGCOL(struct Anim* anim);
void StartSubSpell_efxOuraBG3(struct Anim* anim);
void StartSubSpell_efxHazymoonBG_A(struct Anim* anim);
void StartSubSpell_efxHazymoonBG_B(struct Anim* anim);
void StartSubSpell_efxHazymoonBG_C(struct Anim* anim);
void StartSubSpell_efxHazymoonOBJ2(struct Anim* anim);
void StartSubSpell_efxHazymoonOBJ3(struct Anim* anim);
void StartSubSpell_efxHazymoonOBJ3RND(struct Anim* anim, int x, int y);
void StartSubSpell_efxFenrirBG(struct Anim* anim, int life);
void StartSubSpell_efxFenrirBGCOL(struct Anim* anim, int life);
void StartSubSpell_efxFenrirOBJ(struct Anim* anim, int life);
void StartSubSpell_efxFenrirBG2_A(struct Anim* anim);
void StartSubSpell_efxFenrirBG2_B(struct Anim* anim);
void StartSubSpell_efxFenrirOBJ2(struct Anim* anim);
void StartSubSpell_efxFenrirOBJ2Chiri(struct Anim* anim, int number);

// The drain spells' ramp of a row scroll's amplitude (game/banim/efxdrain.h), which the eclipse
// starts on its wave.

// Program data: the eclipse's six orb places and the shards' eight directions (256 a turn).
extern const s16 gEclipseAnimSpriteCoordinates[6][2];
extern const s32 gFenrirSpriteAngles[8];

// The battle scene's thrown weapons and arrows, and the empty effect every weapon without a
// spell animation gets (rows 0-13 of the spell-animation table).
#pragma once
#include "port/types.h"

struct Anim;

// The empty effect: the target's hit handshake on frame 1, the finish on frame 10.
void StartSpellAnimDummy(struct Anim* caster);
// The hand axe: the hit on frame 1 with the thrown axe, which at range comes back; the finish
// on frame 80.
void StartSpellAnimHandAxe(struct Anim* caster);
// The arrow (finish at the camera's slide + 10) and the javelins (finish at 16): the hit on
// frame 1 with the flying weapon's sprite.
void StartSpellAnimArrow(struct Anim* caster);
void StartSpellAnimJavelin(struct Anim* caster);
void StartSpellAnimJavelinCavalier(struct Anim* caster);
void StartSpellAnimJavelinSoldier(struct Anim* caster);
void StartSpellAnimJavelinPaladin(struct Anim* caster);
void StartSpellAnimJavelinPegasusKnight(struct Anim* caster);
void StartSpellAnimJavelinFalcon(struct Anim* caster);
void StartSpellAnimJavelinWyvernRider(struct Anim* caster);
void StartSpellAnimJavelinWyvernLord(struct Anim* caster);
void StartSpellAnimJavelinGenerial(struct Anim* caster);
void StartSpellAnimJavelinUnk(struct Anim* caster);
void StartSpellAnimJavelinPaladinF(struct Anim* caster);

// The flying sprites (their own tasks). The axe's flight ends (the thrown-weapon wait goes on)
// 35 frames after the throw close by; further, after 10 frames it turns back for 17.
void NewEfxTeonoOBJ(struct Anim* anim);
void NewEfxArrowOBJ(struct Anim* anim);
void NewEfxTeyariOBJ(struct Anim* anim, int type);

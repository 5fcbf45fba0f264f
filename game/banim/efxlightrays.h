// Three light tomes of the spell table: the short bolt (row 31: one image-changing background
// and a white flash), the pulsing purge (row 32: flashes, seven sprites one after another and
// sounds alternating between two ids) and the divine ray (row 34: a cast background and
// sprite, a short second background and a hit background).
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxLightning[];
extern const ProcCmd ProcScr_efxPurge[];
extern const ProcCmd ProcScr_efxDivine[];
extern const ProcCmd ProcScr_efxLightningBG[];
extern const ProcCmd ProcScr_efxPurgeBG[];
extern const ProcCmd ProcScr_efxPurgeOBJRND[];
extern const ProcCmd ProcScr_efxPurgeOBJ[];
extern const ProcCmd ProcScr_efxDivineBG[];
extern const ProcCmd ProcScr_efxDivineOBJ[];

// The places of the purge's seven sprites.
extern const s32 gPurgeAnimSpriteCoordinates[7][2];

void StartSpellAnimLightning(struct Anim* caster);
void StartSpellAnimPurge(struct Anim* caster);
void StartSpellAnimDivine(struct Anim* caster);
void StartSubSpell_efxLightningBG(struct Anim* anim);
void StartSubSpell_efxPurgeBG(struct Anim* anim);
void StartSubSpell_efxPurgeOBJRND(struct Anim* anim);
void StartSubSpell_efxPurgeOBJ(struct Anim* anim, int x, int y);
void StartSubSpell_efxDivineBG(struct Anim* anim);
void StartSubSpell_efxDivineBG_2(struct Anim* anim);
void StartSubSpell_efxDivineBG_3(struct Anim* anim);
void StartSubSpell_efxDivineOBJ(struct Anim* anim);
// Sound 255 or 254 by the purge's counter (bit 0), then the counter + 1.
void efxPurge_PlaySFX(int x, int flag);

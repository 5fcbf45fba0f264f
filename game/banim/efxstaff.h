// The healing and restoring staves of the battle scene (spell rows 38-44): the four healing
// staves with their sparkle, two background stages and the rising bar; the two area staves
// with their long background; the status cure, which also frees a petrified unit on the map.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd ProcScr_efxLive[];
extern const ProcCmd ProcScr_efxRelive[];
extern const ProcCmd ProcScr_efxRecover[];
extern const ProcCmd ProcScr_efxReblow[];
extern const ProcCmd ProcScr_efxReserve[];
extern const ProcCmd ProcScr_efxRest[];
extern const ProcCmd ProcScr_efxLiveBG[];
extern const ProcCmd ProcScr_efxLiveALPHA[];
extern const ProcCmd ProcScr_efxReserveBG2[];

void StartSpellAnimHeal(struct Anim* caster);
void StartSpellAnimMend(struct Anim* caster);
void StartSpellAnimRecover(struct Anim* caster);
void StartSpellAnimPhysic(struct Anim* caster);
void StartSpellAnimFortify(struct Anim* caster);
void StartSpellAnimLatona(struct Anim* caster);
void StartSpellAnimRestore(struct Anim* caster);

Proc* StartSubSpell_efxLiveOBJ(struct Anim* anim);
Proc* StartSubSpell_efxReserveOBJ(struct Anim* anim);
Proc* StartSubSpell_efxReblowOBJ(struct Anim* anim, int variant);
Proc* StartSubSpell_efxLiveBG_A(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveBG_B(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveBGCOL_A(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveBGCOL_B(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveALPHA(struct Anim* anim, int delay, int duration, int direction);
Proc* StartSubSpell_efxReserveBG(struct Anim* anim);
Proc* StartSubSpell_efxReserveBGCOL(struct Anim* anim, int variant);
Proc* StartSubSpell_efxReserveBG2(struct Anim* anim);
Proc* StartSubSpell_efxReserveBGCOL2(struct Anim* anim, int variant);
Proc* StartSubSpell_efxRestBG(struct Anim* target);
Proc* StartSubSpell_efxRestOBJ(struct Anim* target);

// The status staves shown in the battle scene (spell rows 45-49): silence, sleep, hammer
// (repair), berserk and barrier. Their hit is a status hit: the status reaction or the dodge, a
// status value kept for the target's side, and a second handshake bit at the finish.
#pragma once
#include "game/engine/proc.h"

struct Anim;

extern const ProcCmd ProcScr_efxSilence[];
extern const ProcCmd ProcScr_efxSleep[];
extern const ProcCmd ProcScr_efxHammarne[];
extern const ProcCmd ProcScr_efxBerserk[];
extern const ProcCmd ProcScr_efxMshield[];
extern const ProcCmd ProcScr_efxSleepSE[];
extern const ProcCmd ProcScr_efxBerserkBG[];
extern const ProcCmd ProcScr_efxBerserkCLONE[];
extern const ProcCmd ProcScr_efxMshieldOBJ2[];

// The status values the staves keep for the side they strike.
enum EfxStatusValue { kEfxStatusSleep = 2, kEfxStatusSilence = 3, kEfxStatusBerserk = 4 };

void StartSpellAnimSilence(struct Anim* caster);
void StartSpellAnimSleep(struct Anim* caster);
void StartSpellAnimHammerne(struct Anim* caster);
void StartSpellAnimBerserk(struct Anim* caster);
void StartSpellAnimBarrier(struct Anim* caster);

void StartSubSpell_efxSilenceBG(struct Anim* anim);
void StartSubSpell_efxSilenceOBJ(struct Anim* anim);
void StartSubSpell_efxSleepBG(struct Anim* anim);
void StartSubSpell_efxSleepOBJ(struct Anim* anim);
void StartSubSpell_efxSleepOBJ2(struct Anim* anim);
void StartSubSpell_efxSleepSE(struct Anim* anim);
void StartSubSpell_efxHammarneBG(struct Anim* anim);
void StartSubSpell_efxHammarneOBJ(struct Anim* anim);
void StartSubSpell_efxBerserkBG(struct Anim* anim, int life);
void StartSubSpell_efxBerserkCLONE(struct Anim* anim, int life);
void StartSubSpell_efxBerserkOBJ(struct Anim* anim);
void StartSubSpell_efxMshieldBG(struct Anim* anim);
void StartSubSpell_efxMshieldBGOBJ(struct Anim* anim);
void StartSubSpell_efxMshieldBGOBJ2(struct Anim* anim);

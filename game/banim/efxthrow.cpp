// The battle scene's thrown weapons, arrows and the empty effect.
#include "game/banim/efxthrow.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"

namespace {

constexpr int kSongArrow = 204;
constexpr int kSongJavelin = 202;

// The spell family's record as these effects use it.
struct EfxThrowProc {
    u8 header[41];
    u8 miss;          // 0x29
    u8 pad2A[2];
    s16 counter;      // 0x2C
    s16 type;         // 0x2E: the javelin's sprite type
    u8 pad30[0x2C];
    Anim* caster;     // 0x5C
};
static_assert(offsetof(EfxThrowProc, counter) == 0x2C && offsetof(EfxThrowProc, caster) == 0x5C && sizeof(EfxThrowProc) <= 108);
EfxThrowProc* Throw(Proc* proc) { return reinterpret_cast<EfxThrowProc*>(proc); }

// ---- The empty effect ----

void EfxDummymagicMain(Proc* proc) {
    EfxThrowProc* p = Throw(proc);
    Anim* target = GetAnimAnotherSide(p->caster);
    p->counter++;
    if (p->counter == 1 && target) target->state3 |= BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE;
    if (p->counter == 10) {
        if (target && GetAnimNextRoundType(target) != -1) target->state3 |= BANIM_FLAG_HIDDEN_UNTIL_NEXT;
        SpellFx_Finish();
        Proc_End(proc);
    }
}

const ProcCmd ProcScr_efxDummymagic[] = {
    PROC_NAME("efxDummymagic"),
    PROC_REPEAT(EfxDummymagicMain),
    PROC_END,
};

// ---- The weapon's hit ----

// The target takes the hit on the effect's first frame: the hit effects, the normal or
// critical hit background when its HP changes, and the hit sound unless it missed.
void DeliverHit(EfxThrowProc* p) {
    Anim* target = GetAnimAnotherSide(p->caster);
    if (!target) return;
    target->state3 |= BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE;
    StartBattleAnimHitEffectsDefault(target, p->miss);
    if (GetEfxHpChangeType(target) != 2) {
        if (CheckRoundCrit(p->caster) == 1) NewEfxPierceCritical(target);
        else if (!p->miss) NewEfxNormalEffect(p->caster);
    }
    if (!p->miss) EfxPlayHittedSFX(target);
}

void EfxArrowMain(Proc* proc) {
    EfxThrowProc* p = Throw(proc);
    p->counter++;
    if (p->counter == 1) {
        NewEfxFarAttackWithDistance(p->caster, -1);
        NewEfxArrowOBJ(p->caster);
        PlaySFX(kSongArrow, 256, p->caster->xPosition, 1);
        DeliverHit(p);
    }
    if (p->counter == EfxGetCamMovDuration() + 10) {
        SpellFx_Finish();
        Proc_End(proc);
    }
}

const ProcCmd ProcScr_efxArrow[] = {
    PROC_NAME("efxArrow"),
    PROC_REPEAT(EfxArrowMain),
    PROC_END,
};

void EfxTeyariMain(Proc* proc) {
    EfxThrowProc* p = Throw(proc);
    p->counter++;
    if (p->counter == 1) {
        NewEfxFarAttackWithDistance(p->caster, -1);
        PlaySFX(kSongJavelin, 256, p->caster->xPosition, 1);
        DeliverHit(p);
    }
    if (p->counter == 16) {
        SpellFx_Finish();
        Proc_End(proc);
    }
}

const ProcCmd ProcScr_efxTeyari[] = {
    PROC_NAME("efxTeyari"),
    PROC_REPEAT(EfxTeyariMain),
    PROC_END,
};

EfxThrowProc* Start(const ProcCmd* script, Anim* caster, bool withMiss) {
    SpellFx_Begin();
    SpellFx_ClearBG1Position();
    EfxThrowProc* p = Throw(Proc_Start(script, PROC_TREE(3)));
    p->caster = caster;
    p->counter = 0;
    p->miss = withMiss ? (u8)CheckRoundMiss(GetAnimRoundTypeAnotherSide(caster)) : 0;
    return p;
}

// A javelin: its flying sprite of the type (0 or 1) over the hit.
void StartJavelin(Anim* caster, int type) {
    EfxThrowProc* p = Start(ProcScr_efxTeyari, caster, true);
    p->type = (s16)type;
    NewEfxTeyariOBJ(caster, type);
}

}  // namespace

void StartSpellAnimDummy(Anim* caster) { Start(ProcScr_efxDummymagic, caster, false); }
void StartSpellAnimArrow(Anim* caster) { Start(ProcScr_efxArrow, caster, true); }
void StartSpellAnimJavelin(Anim* caster) { StartJavelin(caster, 0); }
void StartSpellAnimJavelinCavalier(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinSoldier(Anim* caster) { StartJavelin(caster, 0); }
void StartSpellAnimJavelinPaladin(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinPegasusKnight(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinFalcon(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinWyvernRider(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinWyvernLord(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinGenerial(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinUnk(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinPaladinF(Anim* caster) { StartJavelin(caster, 1); }

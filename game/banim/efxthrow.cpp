// The battle scene's thrown weapons, arrows and the empty effect.
#include "game/banim/efxthrow.h"
#include <cstddef>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

constexpr int kSongArrow = 204;
constexpr int kSongJavelin = 202;

// Cartridge places of the flying weapons' pictures and scripts.
constexpr u32 kRomAnimScrArrowCloseLeft = 0x085DA8E0;
constexpr u32 kRomAnimScrArrowCloseRight = 0x085DA854;
constexpr u32 kRomAnimScrArrowFarLeft = 0x085DA8F0;
constexpr u32 kRomAnimScrArrowFarRight = 0x085DA864;
constexpr u32 kRomPalTeonoOBJ = 0x085DA05C;
constexpr u32 kRomImgEfxArrowOBJ = 0x085DA7AC;
// By type: the script for a thrower on the left, on the right.
constexpr u32 kRomAnimScrEfxTeyariObj[2][2] = {{0x085DC498, 0x085DC244}, {0x085DC958, 0x085DC6F8}};

// The javelin of each class (spell rows 3-13): its sprite type, palette and picture.
struct JavelinRow {
    u8 type;
    u32 palette, image;
};
constexpr JavelinRow kJavelinRows[11] = {
    {0, 0x085DAB30, 0x085DA900},  // javelin
    {1, 0x085DAD6C, 0x085DAB50},  // cavalier
    {0, 0x085DAFA4, 0x085DAD8C},  // soldier
    {1, 0x085DB1E0, 0x085DAFC4},  // paladin
    {1, 0x085DB42C, 0x085DB200},  // pegasus knight
    {1, 0x085DB694, 0x085DB44C},  // falcon knight
    {1, 0x085DB8EC, 0x085DB6B4},  // wyvern rider
    {1, 0x085DBB70, 0x085DB90C},  // wyvern lord
    {1, 0x085DBE00, 0x085DBB90},  // general
    {1, 0x085DC050, 0x085DBE20},  // row 12
    {1, 0x085DB1E0, 0x085DAFC4},  // paladin (female): the paladin's javelin
};

const void* Rom(u32 address) { return HlvPtr<const void>(address); }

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

// A javelin of spell row 3 + i: its flying sprite over the hit, with the class's picture.
void StartJavelin(Anim* caster, int i) {
    const JavelinRow& row = kJavelinRows[i];
    EfxThrowProc* p = Start(ProcScr_efxTeyari, caster, true);
    p->type = row.type;
    NewEfxTeyariOBJ(caster, row.type);
    SpellFx_RegisterObjPal(Rom(row.palette), 32);
    SpellFx_RegisterObjGfx(Rom(row.image), 4096);
}

// ---- The flying sprites ----

// The sprite's life: on the frame after its last it is gone and the sub-effect count is down.
struct EfxThrowObjProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;  // 0x2C
    s16 life;     // 0x2E
    u8 pad30[0x2C];
    Anim* anim;   // 0x5C
    Anim* sprite; // 0x60
};
static_assert(offsetof(EfxThrowObjProc, counter) == 0x2C && offsetof(EfxThrowObjProc, anim) == 0x5C &&
              offsetof(EfxThrowObjProc, sprite) == 0x60 && sizeof(EfxThrowObjProc) <= 108);

void EfxThrowObjMain(Proc* proc) {
    EfxThrowObjProc* p = reinterpret_cast<EfxThrowObjProc*>(proc);
    if (++p->counter == p->life) {
        gEfxBgSemaphore--;
        if (p->sprite) AnimDelete(p->sprite);
        p->sprite = nullptr;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxArrowOBJ[] = {
    PROC_NAME("efxArrowOBJ"),
    PROC_REPEAT(EfxThrowObjMain),
    PROC_END,
};

const ProcCmd ProcScr_efxTeyariOBJ[] = {
    PROC_NAME("efxTeyariOBJ"),
    PROC_REPEAT(EfxThrowObjMain),
    PROC_END,
};

EfxThrowObjProc* StartThrowObj(const ProcCmd* script, Anim* anim, int life, Anim* sprite) {
    gEfxBgSemaphore++;
    EfxThrowObjProc* p = reinterpret_cast<EfxThrowObjProc*>(Proc_Start(script, PROC_TREE(3)));
    p->anim = anim;
    p->counter = 0;
    p->life = (s16)life;
    p->sprite = sprite;
    return p;
}

}  // namespace

void NewEfxArrowOBJ(Anim* anim) {
    Anim* sprite = EfxCreateFrontAnim(anim, Rom(kRomAnimScrArrowCloseLeft), Rom(kRomAnimScrArrowCloseRight),
                                      Rom(kRomAnimScrArrowFarLeft), Rom(kRomAnimScrArrowFarRight));
    StartThrowObj(ProcScr_efxArrowOBJ, anim, 4, sprite);
    SpellFx_RegisterObjPal(Rom(kRomPalTeonoOBJ), 32);
    SpellFx_RegisterObjGfx(Rom(kRomImgEfxArrowOBJ), 96);
}

void NewEfxTeyariOBJ(Anim* anim, int type) {
    const u32* scripts = kRomAnimScrEfxTeyariObj[type & 1];
    const void* script = Rom(scripts[GetAnimPosition(anim)]);
    Anim* sprite = EfxCreateFrontAnim(anim, script, script, script, script);
    if (sprite) sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(anim) == 0 ? 56 : -56));
    StartThrowObj(ProcScr_efxTeyariOBJ, anim, 12, sprite);
}

void StartSpellAnimDummy(Anim* caster) { Start(ProcScr_efxDummymagic, caster, false); }
void StartSpellAnimArrow(Anim* caster) { Start(ProcScr_efxArrow, caster, true); }
void StartSpellAnimJavelin(Anim* caster) { StartJavelin(caster, 0); }
void StartSpellAnimJavelinCavalier(Anim* caster) { StartJavelin(caster, 1); }
void StartSpellAnimJavelinSoldier(Anim* caster) { StartJavelin(caster, 2); }
void StartSpellAnimJavelinPaladin(Anim* caster) { StartJavelin(caster, 3); }
void StartSpellAnimJavelinPegasusKnight(Anim* caster) { StartJavelin(caster, 4); }
void StartSpellAnimJavelinFalcon(Anim* caster) { StartJavelin(caster, 5); }
void StartSpellAnimJavelinWyvernRider(Anim* caster) { StartJavelin(caster, 6); }
void StartSpellAnimJavelinWyvernLord(Anim* caster) { StartJavelin(caster, 7); }
void StartSpellAnimJavelinGenerial(Anim* caster) { StartJavelin(caster, 8); }
void StartSpellAnimJavelinUnk(Anim* caster) { StartJavelin(caster, 9); }
void StartSpellAnimJavelinPaladinF(Anim* caster) { StartJavelin(caster, 10); }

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
constexpr int kSongHandAxe = 205;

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

// The hand axe: its scripts (close, further, returning) for a thrower on the left and on the
// right, its palette (shared with the arrow) and picture.
constexpr u32 kRomAnimScrTeonoObjCloseLeft = 0x085DA6FC;
constexpr u32 kRomAnimScrTeonoObjCloseRight = 0x085DA364;
constexpr u32 kRomAnimScrTeonoObjFarLeft = 0x085DA758;
constexpr u32 kRomAnimScrTeonoObjFarRight = 0x085DA3C0;
constexpr u32 kRomAnimScrTeonoObj2Left = 0x085DA778;
constexpr u32 kRomAnimScrTeonoObj2Right = 0x085DA3E0;
constexpr u32 kRomImgTeonoOBJ = 0x085D9C5C;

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

// A thrown weapon's main task: on its first frame the camera's slide, its sprite and sound
// when it has them, and the hit; the end `end` frames in (after the camera's slide when
// `afterSlide`).
struct ThrowKind {
    void (*sprite)(Anim* caster);
    int sound;  // 0: none
    int end;
    bool afterSlide;
};
constexpr ThrowKind kTeono = {NewEfxTeonoOBJ, 0, 80, false};
constexpr ThrowKind kArrow = {NewEfxArrowOBJ, kSongArrow, 10, true};
constexpr ThrowKind kTeyari = {nullptr, kSongJavelin, 16, false};

void ThrowMain(Proc* proc, const ThrowKind& kind) {
    EfxThrowProc* p = Throw(proc);
    p->counter++;
    if (p->counter == 1) {
        NewEfxFarAttackWithDistance(p->caster, -1);
        if (kind.sprite) kind.sprite(p->caster);
        if (kind.sound) PlaySFX(kind.sound, 256, p->caster->xPosition, 1);
        DeliverHit(p);
    }
    if (p->counter == kind.end + (kind.afterSlide ? EfxGetCamMovDuration() : 0)) {
        SpellFx_Finish();
        Proc_End(proc);
    }
}

void EfxTeonoMain(Proc* proc) { ThrowMain(proc, kTeono); }

const ProcCmd ProcScr_efxTeono[] = {
    PROC_NAME("efxTeono"),
    PROC_REPEAT(EfxTeonoMain),
    PROC_END,
};

void EfxArrowMain(Proc* proc) { ThrowMain(proc, kArrow); }

const ProcCmd ProcScr_efxArrow[] = {
    PROC_NAME("efxArrow"),
    PROC_REPEAT(EfxArrowMain),
    PROC_END,
};

void EfxTeyariMain(Proc* proc) { ThrowMain(proc, kTeyari); }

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

// ---- The hand axe ----

// The axe's sprite task: its life, the sprite, its sound task.
struct EfxTeonoObjProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;  // 0x2C
    s16 life;     // 0x2E
    u8 pad30[0x2C];
    Anim* anim;   // 0x5C
    Anim* sprite; // 0x60
    Proc* sound;  // 0x64
};
static_assert(offsetof(EfxTeonoObjProc, life) == 0x2E && offsetof(EfxTeonoObjProc, sprite) == 0x60 &&
              offsetof(EfxTeonoObjProc, sound) == 0x64 && sizeof(EfxTeonoObjProc) <= 108);
EfxTeonoObjProc* Teono(Proc* proc) { return reinterpret_cast<EfxTeonoObjProc*>(proc); }

// The whirring sound: at the thrower at once, then every 8 frames where the axe is.
struct EfxTeonoSeProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;  // 0x2C
    s16 repeats;  // 0x2E
    u8 pad30[0x2C];
    Anim* anim;   // 0x5C
    Anim* sprite; // 0x60
};
static_assert(offsetof(EfxTeonoSeProc, counter) == 0x2C && offsetof(EfxTeonoSeProc, sprite) == 0x60 &&
              sizeof(EfxTeonoSeProc) <= 108);

void EfxTeonoSeMain(Proc* proc) {
    EfxTeonoSeProc* p = reinterpret_cast<EfxTeonoSeProc*>(proc);
    if (++p->counter < 8) return;
    p->counter = 0;
    if (p->repeats < 9) p->repeats++;
    int x = p->anim->xPosition;
    if (p->sprite) {
        int centre = GetProperAnimSoundLocation(p->sprite);
        x = p->sprite->xPosition + (centre == 0x7FFFFFFF ? 0 : centre);
    }
    PlaySFX(kSongHandAxe, 256, x, 1);
}

void EfxTeonoSeEnd(Proc*) { gEfxBgSemaphore--; }

const ProcCmd ProcScr_efxTeonoSE[] = {
    PROC_NAME("efxTeonoSE"),
    PROC_ONEND(EfxTeonoSeEnd),
    PROC_REPEAT(EfxTeonoSeMain),
    PROC_END,
};

Proc* NewEfxTeonoSE(Anim* anim, Anim* sprite) {
    gEfxBgSemaphore++;
    EfxTeonoSeProc* p = reinterpret_cast<EfxTeonoSeProc*>(Proc_Start(ProcScr_efxTeonoSE, PROC_TREE(3)));
    p->anim = anim;
    p->sprite = sprite;
    p->counter = 0;
    p->repeats = 0;
    PlaySFX(kSongHandAxe, 256, anim->xPosition, 1);
    return reinterpret_cast<Proc*>(p);
}

// The axe's sprite 72 pixels before the thrower, with its colours and picture and its sound.
EfxTeonoObjProc* StartTeonoObj(const ProcCmd* script, Anim* anim, Anim* sprite, int life) {
    gEfxBgSemaphore++;
    EfxTeonoObjProc* p = Teono(Proc_Start(script, PROC_TREE(3)));
    p->anim = anim;
    p->counter = 0;
    p->life = (s16)life;
    p->sprite = sprite;
    if (sprite) sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(anim) == 0 ? 72 : -72));
    p->sound = NewEfxTeonoSE(anim, sprite);
    SpellFx_RegisterObjPal(Rom(kRomPalTeonoOBJ), 32);
    SpellFx_RegisterObjGfx(Rom(kRomImgTeonoOBJ), 4096);
    return p;
}

// The sprite is gone and the sound stops.
void EndTeonoObj(EfxTeonoObjProc* p) {
    gEfxBgSemaphore--;
    if (p->sprite) AnimDelete(p->sprite);
    p->sprite = nullptr;
    if (p->sound) Proc_End(p->sound);
    p->sound = nullptr;
}

void NewEfxTeonoOBJ2(Anim* anim);

// At the end of its life, close by, the flight is over; further, the axe comes back.
void EfxTeonoObjMain(Proc* proc) {
    EfxTeonoObjProc* p = Teono(proc);
    if (++p->counter != p->life) return;
    EndTeonoObj(p);
    if (gEkrDistanceType == 0) {
        gEfxTeonoState = 1;
    } else {
        gEfxTeonoAux = 0;
        NewEfxTeonoOBJ2(p->anim);
    }
    Proc_Break(proc);
}

void EfxTeonoObjEnd(Proc* proc) { Proc_Break(proc); }

const ProcCmd ProcScr_efxTeonoOBJ[] = {
    PROC_NAME("efxTeonoOBJ"),
    PROC_REPEAT(EfxTeonoObjMain),
    PROC_REPEAT(EfxTeonoObjEnd),
    PROC_END,
};

void EfxTeonoObj2Main(Proc* proc) {
    EfxTeonoObjProc* p = Teono(proc);
    if (++p->counter == p->life) {
        EndTeonoObj(p);
        gEfxTeonoState = 1;
        Proc_Break(proc);
    }
}

// Its count starts on the frame after the turn: the wait ends 17 frames after it.
const ProcCmd ProcScr_efxTeonoOBJ2[] = {
    PROC_NAME("efxTeonoOBJ2"),
    PROC_SLEEP(1),
    PROC_REPEAT(EfxTeonoObj2Main),
    PROC_END,
};

void NewEfxTeonoOBJ2(Anim* anim) {
    const void* left = Rom(kRomAnimScrTeonoObj2Left);
    const void* right = Rom(kRomAnimScrTeonoObj2Right);
    StartTeonoObj(ProcScr_efxTeonoOBJ2, anim, EfxCreateFrontAnim(anim, left, right, left, right), 17);
}

}  // namespace

void NewEfxTeonoOBJ(Anim* anim) {
    Anim* sprite = EfxCreateFrontAnim(anim, Rom(kRomAnimScrTeonoObjCloseLeft), Rom(kRomAnimScrTeonoObjCloseRight),
                                      Rom(kRomAnimScrTeonoObjFarLeft), Rom(kRomAnimScrTeonoObjFarRight));
    StartTeonoObj(ProcScr_efxTeonoOBJ, anim, sprite, gEkrDistanceType == 0 ? 35 : 10);
}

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
void StartSpellAnimHandAxe(Anim* caster) { Start(ProcScr_efxTeono, caster, true); }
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

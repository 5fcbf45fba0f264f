// The battle scene's screen quakes: the vector lists and the quake an animation command starts.
#include "game/banim/ekrquake.h"
#include "game/banim/ekrdragon.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"

namespace {

constexpr EfxQuakeVec kEnd = {kEfxQuakeEnd, 0};

// The small shake.
const EfxQuakeVec kQuakeRow0[] = {{0, -1}, {0, 0}, {0, 1}, {0, 0}, {0, -1}, {0, 0}, {1, 1}, {0, -1}, kEnd};

// The even shake of amplitude a, eighteen steps.
#define EFX_QUAKE_P(a)                                                                              \
    {{a, a}, {0, 0}, {0, 0}, {0, 0}, {-(a), -(a)}, {0, 0}, {0, 0}, {a, a}, {0, 0}, {0, 0}, {-(a), -(a)}, \
     {0, 0}, {a, a}, {0, 0}, {-(a), -(a)}, {0, 0}, {a, a}, {-(a), -(a)}, kEnd}
const EfxQuakeVec kQuakeRow1[] = EFX_QUAKE_P(1);
const EfxQuakeVec kQuakeRow2[] = EFX_QUAKE_P(2);
const EfxQuakeVec kQuakeRow3[] = EFX_QUAKE_P(3);
const EfxQuakeVec kQuakeRow4[] = EFX_QUAKE_P(6);
#undef EFX_QUAKE_P

const EfxQuakeVec kQuakeRow5[] = {{9, 9},  {0, 0},   {0, 0},   {0, 0},   {-9, -9}, {0, 0}, {0, 0},   {9, 9},  {0, 0},
                                  {0, 0},  {-9, -9}, {0, 0},   {9, 9},   {0, 0},   {-6, -6}, {0, 0}, {6, 6},   {0, 0},
                                  {-6, -6}, {0, 0},  {6, 6},   {0, 0},   {6, 6},   {-6, -6}, {3, 3}, {-3, -3}, kEnd};

const EfxQuakeVec kQuakeVecsFade9[] = {
    {9, 9},   {0, 0}, {0, 0},   {0, 0}, {-9, -9}, {0, 0}, {0, 0},   {9, 9},   {0, 0}, {0, 0},   {-9, -9}, {0, 0},
    {9, 9},   {0, 0}, {-6, -6}, {0, 0}, {6, 6},   {0, 0}, {-6, -6}, {0, 0},   {6, 6}, {0, 0},   {6, 6},   {-6, -6},
    {0, 0},   {3, 3}, {0, 0},   {-3, -3}, {0, 0}, {2, 2}, {0, 0},   {-2, -2}, {0, 0}, {2, 2},   {0, 0},   {-2, -2},
    {0, 0},   {1, 1}, {0, 0},   {-1, -1}, {0, 0}, {1, 1}, {0, 0},   {-1, -1}, kEnd};

// The scripted quake's record.
struct EfxQuakeProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;                  // 0x2C
    u8 pad2E[6];
    s32 bg3Offset34;              // 0x34
    u8 pad38[4];
    s32 bg3Base;                  // 0x3C
    u8 pad40[4];
    const EfxQuakeVec* vecs;      // 0x44
    u8 pad48[0x14];
    Anim* left;                   // 0x5C
    Anim* right;                  // 0x60
};
static_assert(offsetof(EfxQuakeProc, counter) == 0x2C && offsetof(EfxQuakeProc, bg3Base) == 0x3C &&
              offsetof(EfxQuakeProc, vecs) == 0x44 && offsetof(EfxQuakeProc, left) == 0x5C &&
              offsetof(EfxQuakeProc, right) == 0x60 && sizeof(EfxQuakeProc) <= sizeof(Proc));
EfxQuakeProc* Quake(Proc* proc) { return reinterpret_cast<EfxQuakeProc*>(proc); }

// Both anims of a side at its home position moved by (dx, dy).
void PlaceSide(int side, int dx, int dy) {
    for (int i = 2 * side; i < 2 * side + 2; i++) {
        Anim* a = gAnims[i];
        if (!a) continue;
        a->xPosition = (s16)(gEkrXPosReal[side] + dx - gEkrBgPosition);
        a->yPosition = (s16)(gEkrYPosReal[side] - dy);
    }
}

void EfxQuake_Loop(Proc* proc) {
    EfxQuakeProc* p = Quake(proc);
    const bool dragon = GetBanimDragonStatusType() != 0;
    const EfxQuakeVec v = p->vecs[p->counter];
    if (v.x == kEfxQuakeEnd) {
        PlaceSide(0, 0, 0);
        PlaceSide(1, 0, 0);
        BG_SetPosition(2, 0, 0);
        if (dragon) {
            BG_SetPosition(3, p->bg3Base, p->bg3Base);
            gEkrBg2QuakeVec[0] = gEkrBg2QuakeVec[1] = 0;
        }
        gEfxQuakeExist = 0;
        Proc_Break(proc);
        return;
    }
    p->counter++;
    gEkrBg2QuakeVec[0] = v.x;
    gEkrBg2QuakeVec[1] = v.y;
    BG_SetPosition(2, v.x, v.y);
    if (dragon) BG_SetPosition(3, v.x + p->bg3Base, v.y + p->bg3Base);
    // The left side moves against the vector in a dragon battle: the dragon fills that side.
    const int leftDx = dragon ? -v.x : v.x;
    switch (gEkrDistanceType) {
    case 0:
        PlaceSide(0, leftDx, v.y);
        PlaceSide(1, v.x, v.y);
        break;
    case 1:
    case 2: PlaceSide(GetAnimPosition(p->left), GetAnimPosition(p->left) ? v.x : leftDx, v.y); break;
    default: break;
    }
}

const ProcCmd ProcScr_efxQuake[] = {
    PROC_NAME("efxQuake"),
    PROC_REPEAT(EfxQuake_Loop),
    PROC_END,
};

}  // namespace

const EfxQuakeVec* GetEfxQuakeVecs(int type) {
    switch (type) {
    case 1: return kQuakeRow1;
    case 2: return kQuakeRow2;
    case 3: return kQuakeRow3;
    case 4: return kQuakeRow4;
    case 5: return kQuakeRow5;
    case 6: return kQuakeVecsFade9;
    default: return kQuakeRow0;
    }
}

Proc* NewEfxQuakeProc(int type) {
    if (gEfxFarAttackExist || gEfxQuakeExist) return nullptr;
    gEfxQuakeExist = 1;
    EfxQuakeProc* p = Quake(Proc_Start(ProcScr_efxQuake, PROC_TREE(3)));
    p->left = gAnims[0];
    p->right = gAnims[2];
    p->vecs = GetEfxQuakeVecs(type);
    p->counter = 0;
    p->bg3Offset34 = 0;
    p->bg3Base = 0;
    return reinterpret_cast<Proc*>(p);
}

void NewEfxQuake(int type) { NewEfxQuakeProc(type); }

// The battle scene's screen quakes: the vector lists and the quake an animation command starts.
#include "game/banim/ekrquake.h"
#include <cstddef>
#include <cstring>
#include "game/banim/ekrcamera.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrterrainfx.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Shakes the battle scene by playing lists of offsets, one entry per run of a proc, until an end
// marker. There are three players: the pure quake just publishes the offset in gEkrBg2QuakeVec,
// the scripted quake also moves the backgrounds and anims, and the hit quake adds the gauge, the
// info display and the struck unit's platform. Offsets are measured from the home position rather
// than from the previous step, so nothing accumulates and the end step can put things back
// directly. The scripted and hit quakes each hold a global flag while running, which makes their
// starters return null for a second request.
constexpr EfxQuakeVec kEnd = {kEfxQuakeEnd, 0};

// The small shake.
const EfxQuakeVec kQuakeRow0[] = {{0, -1}, {0, 0}, {0, 1}, {0, 0}, {0, -1}, {0, 0}, {1, 1}, {0, -1}, kEnd};

// The even shake of amplitude a, eighteen steps.
#define EFX_QUAKE_P(a)                                                                              \
    {{a, a}, {0, 0}, {0, 0}, {0, 0}, {-(a), -(a)}, {0, 0}, {0, 0}, {a, a}, {0, 0}, {0, 0}, {-(a), -(a)}, \
     {0, 0}, {a, a}, {0, 0}, {-(a), -(a)}, {0, 0}, {a, a}, {-(a), -(a)}, kEnd}
// The gaps between jolts shrink from four steps to one, so the shake quickens while its height
// stays the same.
const EfxQuakeVec kQuakeRow1[] = EFX_QUAKE_P(1);
const EfxQuakeVec kQuakeRow2[] = EFX_QUAKE_P(2);
const EfxQuakeVec kQuakeRow3[] = EFX_QUAKE_P(3);
const EfxQuakeVec kQuakeRow4[] = EFX_QUAKE_P(6);
#undef EFX_QUAKE_P

// Twenty-six steps falling from 9 to 6 to 3, ending abruptly on (-3, -3); the end step does the
// return to rest.
const EfxQuakeVec kQuakeRow5[] = {{9, 9},  {0, 0},   {0, 0},   {0, 0},   {-9, -9}, {0, 0}, {0, 0},   {9, 9},  {0, 0},
                                  {0, 0},  {-9, -9}, {0, 0},   {9, 9},   {0, 0},   {-6, -6}, {0, 0}, {6, 6},   {0, 0},
                                  {-6, -6}, {0, 0},  {6, 6},   {0, 0},   {6, 6},   {-6, -6}, {3, 3}, {-3, -3}, kEnd};

// Begins with the same 24 steps as kQuakeRow5, then fades on through 3, 2 and 1, for 44 steps in
// total.
const EfxQuakeVec kQuakeVecsFade9[] = {
    {9, 9},   {0, 0}, {0, 0},   {0, 0}, {-9, -9}, {0, 0}, {0, 0},   {9, 9},   {0, 0}, {0, 0},   {-9, -9}, {0, 0},
    {9, 9},   {0, 0}, {-6, -6}, {0, 0}, {6, 6},   {0, 0}, {-6, -6}, {0, 0},   {6, 6}, {0, 0},   {6, 6},   {-6, -6},
    {0, 0},   {3, 3}, {0, 0},   {-3, -3}, {0, 0}, {2, 2}, {0, 0},   {-2, -2}, {0, 0}, {2, 2},   {0, 0},   {-2, -2},
    {0, 0},   {1, 1}, {0, 0},   {-1, -1}, {0, 0}, {1, 1}, {0, 0},   {-1, -1}, kEnd};

// A critical hit's shake.
const EfxQuakeVec kQuakeVecsCrit[] = {
    {6, 6},   {0, 0}, {0, 0},   {0, 0}, {-6, -6}, {0, 0}, {0, 0},   {6, 6}, {0, 0},   {0, 0}, {-6, -6}, {0, 0},
    {6, 6},   {0, 0}, {-6, -6}, {0, 0}, {-4, -4}, {0, 0}, {4, 4},   {0, 0}, {-4, -4}, {0, 0}, {4, 4},   {0, 0},
    {-4, -4}, {0, 0}, {2, 2},   {0, 0}, {-2, -2}, {0, 0}, {2, 2},   {0, 0}, {-2, -2}, {0, 0}, {1, 1},   {0, 0},
    {-1, -1}, kEnd};

// The heavy shake (the alternative form of a critical).
const EfxQuakeVec kQuakeVecsHeavy[] = {
    {10, 10}, {0, 0}, {0, 0},   {0, 0},   {-10, -10}, {0, 0}, {0, 0},   {0, 0}, {10, 10}, {0, 0},   {0, 0},   {0, 0},
    {-10, -10}, {0, 0}, {0, 0}, {0, 0},   {8, 8},     {0, 0}, {0, 0},   {-8, -8}, {0, 0}, {8, 8},   {0, 0},   {-8, -8},
    {0, 0},   {8, 8}, {0, 0},   {0, 0},   {-8, -8},   {0, 0}, {8, 8},   {0, 0}, {-8, -8}, {0, 0},   {-6, -6}, {0, 0},
    {6, 6},   {0, 0}, {-6, -6}, {0, 0},   {6, 6},     {0, 0}, {-6, -6}, {0, 0}, {-6, -6}, {0, 0},   {6, 6},   {0, 0},
    {-6, -6}, {0, 0}, {6, 6},   {0, 0},   {-6, -6},   {0, 0}, {4, 4},   {0, 0}, {-4, -4}, {0, 0},   {4, 4},   {0, 0},
    {-4, -4}, {0, 0}, {4, 4},   {0, 0},   {-4, -4},   {0, 0}, {4, 4},   {0, 0}, {-4, -4}, {0, 0},   {2, 2},   {0, 0},
    {-2, -2}, {2, 2}, {0, 0},   {-2, -2}, kEnd};

// The lists only the spell and dragon quakes use.
// Rows 6 and 10.
const EfxQuakeVec kQuakeRow6[] = {
    {3, 3}, {0, 0}, {-3, -3}, {0, 0}, kEnd};
// Row 7.
const EfxQuakeVec kQuakeRow7[] = {
    {8, 8}, {0, 0}, {-8, -8}, {0, 0}, {7, 7}, {0, 0}, {-7, -7}, {0, 0}, kEnd};
// Row 8.
const EfxQuakeVec kQuakeRow8[] = {
    {1, 1}, {0, 0}, {-1, -1}, {0, 0}, kEnd};
// Row 9.
const EfxQuakeVec kQuakeRow9[] = {
    {2, 2}, {0, 0}, {-2, -2}, {0, 0}, kEnd};
// Row 11: a vertical shake of changing height.
const EfxQuakeVec kQuakeRow11[] = {
    {0, 3}, {0, 0}, {0, -3}, {0, 0}, {0, 5}, {0, 0}, {0, -5}, {0, 0}, {0, 2}, {0, 0}, {0, -2}, {0, 0},
    {0, 4}, {0, 0}, {0, -4}, {0, 0}, {0, 3}, {0, 0}, {0, -3}, {0, 0}, {0, 5}, {0, 0}, {0, -5}, {0, 0},
    {0, 2}, {0, 0}, {0, -2}, {0, 0}, {0, 4}, {0, 0}, {0, -4}, {0, 0}, {0, 3}, {0, 0}, {0, -3}, {0, 0},
    {0, 2}, {0, 0}, {0, -2}, {0, 0}, {0, 1}, {0, 0}, {0, -1}, {0, 0}, {0, 0}, kEnd};
// Row 12.
const EfxQuakeVec kQuakeRow12[] = {
    {-1, -1}, {0, 0}, {1, 1}, {0, 0}, kEnd};
// Rows 13 and 14.
const EfxQuakeVec kQuakeRow13[] = {
    {2, 2}, {-1, -1}, {1, 1}, {-2, -2}, kEnd};
// Row 15: each height six laps, falling from 4 to 1.
const EfxQuakeVec kQuakeRow15[] = {
    {0, 4}, {0, 4}, {0, -4}, {0, -4}, {0, 4}, {0, 4}, {0, -4}, {0, -4}, {0, 4}, {0, 4}, {0, -4}, {0,
    -4}, {0, 4}, {0, 4}, {0, -4}, {0, -4}, {0, 4}, {0, 4}, {0, -4}, {0, -4}, {0, 4}, {0, 4}, {0, -4},
    {0, -4}, {0, 3}, {0, 3}, {0, -3}, {0, -3}, {0, 3}, {0, 3}, {0, -3}, {0, -3}, {0, 3}, {0, 3}, {0,
    -3}, {0, -3}, {0, 3}, {0, 3}, {0, -3}, {0, -3}, {0, 3}, {0, 3}, {0, -3}, {0, -3}, {0, 3}, {0, 3},
    {0, -3}, {0, -3}, {0, 2}, {0, 2}, {0, -2}, {0, -2}, {0, 2}, {0, 2}, {0, -2}, {0, -2}, {0, 2}, {0,
    2}, {0, -2}, {0, -2}, {0, 2}, {0, 2}, {0, -2}, {0, -2}, {0, 2}, {0, 2}, {0, -2}, {0, -2}, {0, 2},
    {0, 2}, {0, -2}, {0, -2}, {0, 1}, {0, 1}, {0, -1}, {0, -1}, {0, 1}, {0, 1}, {0, -1}, {0, -1}, {0,
    1}, {0, 1}, {0, -1}, {0, -1}, {0, 1}, {0, 1}, {0, -1}, {0, -1}, {0, 1}, {0, 1}, {0, -1}, {0, -1},
    {0, 1}, {0, 1}, {0, -1}, {0, -1}, kEnd};

// The pure quakes' lists by kind (the second word is unused).
struct EfxQuakePureRow {
    const EfxQuakeVec* vecs;
    u32 unused;
};
// Indexed by the kind given to NewEfxQuakePure. Kinds 6 and 10 share a list, as do 13 and 14. Each
// list needs a real step before its end marker, because a lap goes back to entry 0 without testing
// it.
const EfxQuakePureRow EfxQuakePureVecs[kEfxQuakePureKinds] = {
    {kQuakeRow0, 0},  {kQuakeRow1, 0},  {kQuakeRow2, 0},  {kQuakeRow3, 0},  {kQuakeRow4, 0},  {kQuakeRow5, 0},
    {kQuakeRow6, 0},  {kQuakeRow7, 0},  {kQuakeRow8, 0},  {kQuakeRow9, 0},  {kQuakeRow6, 0},  {kQuakeRow11, 0},
    {kQuakeRow12, 0}, {kQuakeRow13, 0}, {kQuakeRow13, 0}, {kQuakeRow15, 0},
};

// The pure quake's record.
struct EfxQuakePureProc {
    u8 header[41];
    u8 pad29;
    // What happens at the end marker: 0 laps, 1 rests, anything else holds.
    s16 mode;                     // 0x2A
    // Index of the next step in vecs.
    s16 counter;                  // 0x2C
    u8 pad2E[0x16];
    const EfxQuakeVec* vecs;      // 0x44
};
static_assert(offsetof(EfxQuakePureProc, mode) == 0x2A && offsetof(EfxQuakePureProc, counter) == 0x2C &&
              offsetof(EfxQuakePureProc, vecs) == 0x44 && sizeof(EfxQuakePureProc) <= sizeof(Proc));

// Only publishes the offset; moving a layer by it is left to whoever reads gEkrBg2QuakeVec.
void SetQuakeVec(EfxQuakeVec v) {
    gEkrBg2QuakeVec[0] = v.x;
    gEkrBg2QuakeVec[1] = v.y;
}

void EfxQuakePure_Loop(Proc* proc) {
    EfxQuakePureProc* p = reinterpret_cast<EfxQuakePureProc*>(proc);
    const EfxQuakeVec v = p->vecs[p->counter];
    // Only x is compared with the marker, so a real step must not use that value as its x.
    if (v.x != kEfxQuakeEnd) {
        SetQuakeVec(v);
        p->counter++;
        return;
    }
    // At the end of the list: mode 0 laps (its first step shows twice), mode 1 rests at
    // (0, 0), any other mode holds the last step.
    if (p->mode == 0) {
        // The next run reads entry 0 again, so a four-step list such as kind 8 repeats every five
        // runs.
        p->counter = 0;
        SetQuakeVec(p->vecs[0]);
    } else if (p->mode == 1) {
        // The counter stays on the marker, so later runs come back here instead of reading past
        // the list. The proc does not end itself; whoever started it must end it through the
        // returned pointer.
        SetQuakeVec({0, 0});
    }
}

const ProcCmd ProcScr_efxQuakePure[] = {
    PROC_NAME("efxQuakePure"),
    PROC_REPEAT(EfxQuakePure_Loop),
    PROC_END,
};

// The scripted quake's record.
struct EfxQuakeProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;                  // 0x2C
    u8 pad2E[6];
    s32 bg3Offset34;              // 0x34
    u8 pad38[4];
    // Added to both x and y of BG3 in dragon battles. It starts at 0, and a caller of
    // NewEfxQuakeProc can change it through the returned proc.
    s32 bg3Base;                  // 0x3C
    u8 pad40[4];
    const EfxQuakeVec* vecs;      // 0x44
    u8 pad48[0x14];
    // Taken from gAnims when the quake starts; its side is the one shaken at distance types 1 and
    // 2.
    Anim* left;                   // 0x5C
    Anim* right;                  // 0x60
};
static_assert(offsetof(EfxQuakeProc, counter) == 0x2C && offsetof(EfxQuakeProc, bg3Base) == 0x3C &&
              offsetof(EfxQuakeProc, vecs) == 0x44 && offsetof(EfxQuakeProc, left) == 0x5C &&
              offsetof(EfxQuakeProc, right) == 0x60 && sizeof(EfxQuakeProc) <= sizeof(Proc));
EfxQuakeProc* Quake(Proc* proc) { return reinterpret_cast<EfxQuakeProc*>(proc); }

// Both anims of a side at its home position moved by (dx, dy).
void PlaceSide(int side, int dx, int dy) {
    // A side owns two neighbouring slots: 0 and 1 for the left, 2 and 3 for the right. Either may
    // be empty.
    for (int i = 2 * side; i < 2 * side + 2; i++) {
        Anim* a = gAnims[i];
        if (!a) continue;
        a->xPosition = (s16)(gEkrXPosReal[side] + dx - gEkrBgPosition);
        // dy is subtracted so that a positive step raises the anims, just as a positive scroll
        // raises a background: with dy 6, a home y of 88 becomes 82.
        a->yPosition = (s16)(gEkrYPosReal[side] - dy);
    }
}

void EfxQuake_Loop(Proc* proc) {
    EfxQuakeProc* p = Quake(proc);
    const bool dragon = GetBanimDragonStatusType() != 0;
    const EfxQuakeVec v = p->vecs[p->counter];
    if (v.x == kEfxQuakeEnd) {
        // Both sides are put back whatever the distance type, including one that was not shaken.
        PlaceSide(0, 0, 0);
        PlaceSide(1, 0, 0);
        BG_SetPosition(2, 0, 0);
        if (dragon) {
            BG_SetPosition(3, p->bg3Base, p->bg3Base);
            gEkrBg2QuakeVec[0] = gEkrBg2QuakeVec[1] = 0;
        }
        // The one place in this loop that frees the flag, so the list has to run to its marker
        // before another scripted quake can start.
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
    // At distance type 0 both sides shake together; at 1 and 2 just the side of the stored left
    // anim does, and at other types the backgrounds move alone.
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


// ---- Hit quake ----

constexpr u32 kRomAnimScrEkrMainMiniRFar = 0x085C7338;   // the platform of a hit unit on the left
constexpr u32 kRomAnimScrEkrMainMiniLFar = 0x085C72AC;   // on the right
// Object tile 192, at 32 bytes a tile from 0x06010000; StartPlatformSprite's oam2Base values name
// the same tile.
constexpr u32 kPlatformSpriteVram = 0x06011800;

struct EfxHitQuakeProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;                  // 0x2C
    u8 pad2E[0x16];
    const EfxQuakeVec* vecs;      // 0x44
    u8 pad48[0x10];
    // Owned by this proc, which deletes it at the end marker. While it is set, BG2 stays still and
    // the sprite moves instead.
    Anim* platform;               // 0x58: the hit unit's platform as a sprite, or null
    Anim* hit;                    // 0x5C
    Anim* other;                  // 0x60
};
static_assert(offsetof(EfxHitQuakeProc, counter) == 0x2C && offsetof(EfxHitQuakeProc, vecs) == 0x44 &&
              offsetof(EfxHitQuakeProc, hit) == 0x5C && offsetof(EfxHitQuakeProc, other) == 0x60 &&
              sizeof(EfxHitQuakeProc) <= sizeof(Proc));

// Types 0 to 3 match GetEfxQuakeVecs, but 4 and 5 choose different lists here, so a type number
// cannot be carried from one quake to the other.
const EfxQuakeVec* HitQuakeVecs(int type) {
    switch (type) {
    case 1: return kQuakeRow1;
    case 2: return kQuakeRow2;
    case 3: return kQuakeRow3;
    case 4: return kQuakeVecsCrit;
    case 5: return kQuakeVecsHeavy;
    default: return kQuakeRow0;
    }
}

// Sides rest at 64 and 176 before the layout's base offset and the scroll. Changing the resting x
// here affects both the starting position and each shaken one.
int PlatformSpriteX(int side, int vx) { return (side ? 176 : 64) + vx + gEkrXPosBase[side] - gEkrBgPosition; }

// The gauge's layer and the info display shaken by v about BG0's base offset.
void ShakeGauge(int vx, int vy) {
    // The base offset is added on each call, so ShakeGauge(0, 0) returns the gauge to that base
    // rather than to the screen origin.
    const int x = gEkrBg0QuakeVec[0] + vx, y = gEkrBg0QuakeVec[1] + vy;
    BG_SetPosition(0, x, y);
    // Signs flip because a layer scrolled by +x moves left on screen, while these two calls take a
    // position.
    EkrGauge_Setxy323A(-x, -y);
    EkrDispUP_SetPositionSync(-x, -y);
}

void EfxHitQuake_Loop(Proc* proc) {
    EfxHitQuakeProc* p = reinterpret_cast<EfxHitQuakeProc*>(proc);
    const bool dragon = GetBanimDragonStatusType() != 0;
    const int hitSide = GetAnimPosition(p->hit);
    // Done once, on the first step; otherwise the still platform in BG2 would show behind the
    // shaking sprite.
    if (p->counter == 0 && p->platform) {
        // The platform's tiles leave BG2 while its sprite shakes.
        u16* map = BG_GetMapBuffer(2);
        // Rows 11 to 15, and the 15 columns of the struck side: for the right side, the first row
        // covers entries 367 to 381.
        for (int r = 11; r < 16; r++)
            for (int c = 0; c < 15; c++) map[r * 32 + (hitSide ? 15 : 0) + c] = 0;
        BG_EnableSyncByMask(4);
    }
    const EfxQuakeVec v = p->vecs[p->counter];
    if (v.x == kEfxQuakeEnd) {
        gEkrBg2QuakeVec[0] = gEkrBg2QuakeVec[1] = 0;
        if (gEkrDistanceType == EKR_DISTANCE_CLOSE) {
            BG_SetPosition(2, 0, 0);
            if (dragon) BG_SetPosition(3, 0, 0);
        } else if (gEkrDistanceType == EKR_DISTANCE_FAR || gEkrDistanceType == EKR_DISTANCE_FARFAR) {
            if (dragon) BG_SetPosition(3, 0, 0);
            // In the ranged layouts BG2 rests at the scene's scroll position, so resetting it to
            // (0, 0) would shift the view.
            BanimSetBg2Position(gEkrBgPosition);
        }
        if (p->platform) {
            AnimDelete(p->platform);
            p->platform = nullptr;
            // Puts back the platform tiles that the first step blanked, once the sprite standing
            // in for them is gone.
            EkrTerrainfx_PutTiles(2);
        }
        PlaceSide(0, 0, 0);
        PlaceSide(1, 0, 0);
        // Lets NewEfxHitQuakeProc accept the next hit; until this point it returns null.
        gEfxHitQuakeExist = 0;
        if (dragon) BG_SetPosition(3, 0, 0);
        ShakeGauge(0, 0);
        Proc_Break(proc);
        return;
    }
    p->counter++;
    gEkrBg2QuakeVec[0] = v.x;
    gEkrBg2QuakeVec[1] = v.y;
    if (p->platform) {
        // Recomputed from the resting place on each step, so the sprite keeps up if gEkrBgPosition
        // changes during the shake.
        p->platform->xPosition = (s16)PlatformSpriteX(hitSide, v.x);
        // 104 is the resting height set in StartPlatformSprite; subtracting v.y raises the
        // platform together with the anims.
        p->platform->yPosition = (s16)(104 - v.y);
    } else {
        // Without a platform sprite the whole layer shakes, both platforms included.
        BG_SetPosition(2, v.x, v.y);
    }
    ShakeGauge(v.x, v.y);
    if (dragon) BG_SetPosition(3, v.x, v.y);
    const int leftDx = dragon ? -v.x : v.x;
    switch (gEkrDistanceType) {
    case EKR_DISTANCE_CLOSE:
        PlaceSide(0, leftDx, v.y);
        PlaceSide(1, v.x, v.y);
        break;
    case EKR_DISTANCE_FAR:
    // In the ranged layouts only the struck side moves. The left side's x is reversed in a dragon
    // battle, as in EfxQuake_Loop.
    case EKR_DISTANCE_FARFAR: PlaceSide(hitSide, hitSide ? v.x : leftDx, v.y); break;
    default: break;
    }
}

const ProcCmd ProcScr_efxHitQuake[] = {
    PROC_NAME("efxHitQuake"),
    PROC_REPEAT(EfxHitQuake_Loop),
    PROC_END,
};

// The hit unit's platform as a sprite over its place (ranged layouts only); null when no
// sprite can be made (every anim is live), and then BG2 shakes as a whole.
Anim* StartPlatformSprite(int side) {
    // Null here is a normal result: at close range, in dragon battles and in the arena the caller
    // simply lets BG2 shake.
    if (gEkrDistanceType < 1 || gEkrDistanceType > 4 || GetBanimDragonStatusType() != 0 || gBaArenaFlag) return nullptr;
    Anim* a = AnimCreate(HlvPtr<const void>(side ? kRomAnimScrEkrMainMiniLFar : kRomAnimScrEkrMainMiniRFar), 5);
    if (!a) {
        PORT_LOG_LIMITED(1, "[banim] the hit quake's platform sprite: every anim is live; BG2 shakes instead\n");
        return nullptr;
    }
    a->xPosition = (s16)PlatformSpriteX(side, 0);
    a->yPosition = 104;
    // Both values use object palette 3 and tile 192 and differ just in priority, which follows the
    // terrain layer so that the sprite sits at the matching depth.
    a->oam2Base = gEfxTerrainLayerLow == 1 ? 0x34C0 : 0x3CC0;   // priority 1 or 3
    EkrTerrainfx_PutSpriteTiles(side, HlvPtr<void>(kPlatformSpriteVram), 3);
    return a;
}

}  // namespace

// For the scripted quake. An unknown type falls back to the small shake, so the result is not
// null.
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
    // Callers must handle null: a far attack in progress or a scripted quake already running
    // refuses the request.
    if (gEfxFarAttackExist || gEfxQuakeExist) return nullptr;
    gEfxQuakeExist = 1;
    EfxQuakeProc* p = Quake(Proc_Start(ProcScr_efxQuake, PROC_TREE(3)));
    // Slots 0 and 2 hold the first anim of the left and right sides.
    p->left = gAnims[0];
    p->right = gAnims[2];
    p->vecs = GetEfxQuakeVecs(type);
    p->counter = 0;
    p->bg3Offset34 = 0;
    p->bg3Base = 0;
    return reinterpret_cast<Proc*>(p);
}

void NewEfxQuake(int type) { NewEfxQuakeProc(type); }

Proc* NewEfxQuakePure(int kind, int mode) {
    // A kind outside the table shakes by the small list.
    if (kind < 0 || kind >= kEfxQuakePureKinds) kind = 0;
    // No flag is checked or set, so several pure quakes can run at once; they write the same
    // vector, and the last to run in a frame decides it.
    EfxQuakePureProc* p = reinterpret_cast<EfxQuakePureProc*>(Proc_Start(ProcScr_efxQuakePure, PROC_TREE(3)));
    p->vecs = EfxQuakePureVecs[kind].vecs;
    p->mode = (s16)mode;
    p->counter = 0;
    return reinterpret_cast<Proc*>(p);
}

void NewEfxHitQuake(Anim* hitAnim, Anim* otherAnim, int type) { NewEfxHitQuakeProc(hitAnim, otherAnim, type); }

Proc* NewEfxHitQuakeProc(Anim* hitAnim, Anim* otherAnim, int type) {
    // Uses its own flag, separate from gEfxQuakeExist, so a hit quake can start while a scripted
    // quake is running.
    if (!hitAnim || gEfxHitQuakeExist) return nullptr;
    gEfxHitQuakeExist = 1;
    EfxHitQuakeProc* p = reinterpret_cast<EfxHitQuakeProc*>(Proc_Start(ProcScr_efxHitQuake, PROC_TREE(3)));
    p->hit = hitAnim;
    p->other = otherAnim;
    p->counter = 0;
    p->vecs = HitQuakeVecs(type);
    // May be null, and the loop picks its way of shaking BG2 by that, so this has to be set before
    // the first step runs.
    p->platform = StartPlatformSprite(GetAnimPosition(hitAnim));
    // With a sprite doing the shaking the loop leaves BG2's scroll alone, so the layer is set to
    // its resting position once here.
    if (p->platform) BanimSetBg2Position(gEkrBgPosition);
    return reinterpret_cast<Proc*>(p);
}

// The speed quake's hook of animation command 61: empty, as the game has it.
void EfxSpdQuakeNop() {}

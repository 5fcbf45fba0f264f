// Scripted unit movement: the "E_MuCtr" controllers that walk a unit's map-unit sprite along
// waypoints, the waypoint buffers, and the placement of units at their final squares.
#include "game/bmap/muctrl.h"

#include <string.h>

#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/memmap.h"

// The nearest square to (x, y) the unit may stand on (the computer player's search).
void AiGetUnitClosestValidPosition(Unit* unit, int x, int y, int* outX, int* outY);

static MuCtrlProc* AsCtrl(Proc* proc) { return reinterpret_cast<MuCtrlProc*>(proc); }

static bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }

// ---- Waypoint buffers ----

REDA* CopyEventMoveREDAs(const REDA* redas, int count) {
    // A count of 17 or more gets no buffer, so the copy below cannot run past a 16-entry row.
    if (count < 1 || count > kEventRedaBufMax) return nullptr;
    for (int i = 0; i < kEventRedaBufCount; i++) {
        if (gEventREDAs.used & (1 << i)) continue;
        gEventREDAs.used |= (u8)(1 << i);
        memcpy(gEventREDAs.bufs[i], redas, count * sizeof(REDA));
        return gEventREDAs.bufs[i];
    }
    return nullptr;
}

void ClearEventMoveBuffer(const REDA* redas) {
    // The match is by address, so a list that lies elsewhere (a proc's own single record, or event
    // data read in place) frees nothing and may be passed here too.
    for (int i = 0; i < kEventRedaBufCount; i++)
        if (redas == gEventREDAs.bufs[i]) gEventREDAs.used &= (u8)~(1 << i);
}

// ---- Positions ----

void AdjustNewUnitPosition(Unit* unit, int* x, int* y, int flags) {
    // The neighbour flag wins over the nearest flag: this branch returns even when no neighbour is
    // free, and the target then stays as it was and no random number is drawn.
    if (flags & MUCTR_FLAG_NEIGHBOUR) {
        // The range map is spread from the target square with the unit's own movement costs, so
        // the test below keeps only neighbours that this unit can step to from there.
        GenerateExtendedMovementMapOnRange(*x, *y, GetUnitMovementCost(unit));
        int candX[8], candY[8], n = 0;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int cx = *x + dx, cy = *y + dy;
                if ((dx == 0 && dy == 0) || !InMap(cx, cy)) continue;
                // gBmMapOther holds the squares reserved by running controllers, so two units sent
                // to the same target do not pick the same neighbour.
                if (gBmMapUnit[cy][cx] || gBmMapOther[cy][cx] || gBmMapHidden[cy][cx]) continue;
                // Read as signed, 0x80 to 0xFF are negative and mean the square was not reached.
                if ((s8)gBmMapRange[cy][cx] < 0) continue;
                candX[n] = cx;
                candY[n] = cy;
                n++;
            }
        if (n) {
            int pick = NextRN_N(n);
            *x = candX[pick];
            *y = candY[pick];
        }
        return;
    }
    if ((flags & MUCTR_FLAG_NEAREST) && InMap(*x, *y) && gBmMapTerrain[*y][*x]) {
        // The results start as the target itself, so a search that writes nothing leaves the
        // position unchanged.
        int nx = *x, ny = *y;
        AiGetUnitClosestValidPosition(unit, *x, *y, &nx, &ny);
        *x = nx;
        *y = ny;
    }
}

void MuCtr_GenerateMoveScript(Unit* unit, int x, int y, int nearest) {
    if (!nearest) {
        GenerateExtendedMovementMap(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
        GenerateBestMovementScript(x, y, gWorkingMovementScript);
        return;
    }
    // Light runes are off only while the path is made. Every way out from here must pass the
    // matching enable call below.
    DisableAllLightRunes();
    // A target on terrain 0 counts as terrain 1 while the path is made. The mark ensures that only
    // a square changed here is set back to 0.
    bool marked = InMap(x, y) && !gBmMapTerrain[y][x];
    if (marked) gBmMapTerrain[y][x] = 1;
    GenerateExtendedMovementMap(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    GenerateBestMovementScript(x, y, gWorkingMovementScript);
    if (marked) gBmMapTerrain[y][x] = 0;
    EnableAllLightRunes();
}

static void RefreshMapAfterMove() {
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

void MoveUnit_(Unit* unit, int x, int y, int flags) {
    AdjustNewUnitPosition(unit, &x, &y, flags);
    unit->xPos = (s8)x;
    unit->yPos = (s8)y;
    UnitFinalizeMovement(unit);
    // A unit under a roof keeps its hidden bit, and the maps and standing sprites are not rebuilt
    // for it.
    if (!(unit->state & US_UNDER_A_ROOF)) {
        unit->state &= ~US_HIDDEN;
        RefreshMapAfterMove();
    }
}

void MoveUnitExt(Unit* unit, const REDA* redas, int n, int flags) {
    if (n < 1) return;
    const REDA* r = &redas[n - 1];
    MoveUnit_(unit, RedaX(r), RedaY(r), flags);
}

void GenUnitDefinitionFinalPosition(const UnitDefinition* def, int* x, int* y, int flag) {
    const u8* bytes = reinterpret_cast<const u8*>(def);
    int count = def->redaCount;
    if (count && def->redas) {
        // The last waypoint decides the position. Only its low 16 bits are loaded, which is enough
        // for both coordinates: 0x00C5 gives x = 5 and y = 3.
        u32 at = (u32)(uintptr_t)def->redas + (count - 1) * sizeof(REDA);
        u32 packed;
        if (at >= 0x08000000 && at < 0x0E000000)
            packed = PortHlvLoad16(at, 0, 0);   // waypoints in the cartridge image
        else
            packed = *reinterpret_cast<const u16*>((uintptr_t)at);
        *x = packed & 0x3F;
        *y = (packed >> 6) & 0x3F;
        // Bit 0x40 of byte 5 is bit 14 of the definition's packed position, above the 12
        // coordinate bits, so it can serve as the neighbour flag.
        int flags = (flag ? MUCTR_FLAG_NEAREST : 0) | ((bytes[5] & 0x40) ? MUCTR_FLAG_NEIGHBOUR : 0);
        Unit* unit = GetUnitFromCharId(def->charIndex);
        // Adjusting needs the unit's movement costs. When no unit with that character is found,
        // the bare waypoint is the answer.
        if (unit) AdjustNewUnitPosition(unit, x, y, flags);
        return;
    }
    u16 packed = (u16)(bytes[4] | bytes[5] << 8);
    *x = packed & 0x3F;
    *y = (packed >> 6) & 0x3F;
}

// ---- The controller ----

static u32 MuCtr_DelayMoveLoop(Proc* proc);
static u32 MuCtr_WaitForMoveLoop(Proc* proc);
static void MuCtr_OnEnd(Proc* proc);

// The first delay loop starts leg 0. From label 0 the proc waits for the walk to end, then for the
// next leg's delay and condition, and repeats. Both loop functions leave by jumping to label 1,
// and the end handler then places the unit, so the handler must work from any point of the move.
const ProcCmd ProcScr_MuCtrl[] = {
    PROC_NAME("E_MuCtr"),
    PROC_ONEND(MuCtr_OnEnd),
    PROC_YIELD,
    PROC_WHILE(MuCtr_DelayMoveLoop),
    PROC_LABEL(0),
    PROC_WHILE(MuCtr_WaitForMoveLoop),
    PROC_WHILE(MuCtr_DelayMoveLoop),
    PROC_GOTO(0),
    PROC_LABEL(1),
    PROC_END,
};

// Without a sprite this is false: the controller still goes through each waypoint and its delay,
// but has no walk to wait for.
static bool MuCtrlMaxSpeed(MuCtrlProc* p) { return p->mu && p->mu->maxSpeed; }

static void SetUnitOnMap(Unit* unit) {
    unit->state &= ~US_HIDDEN;
    if (InMap(unit->xPos, unit->yPos)) gBmMapUnit[unit->yPos][unit->xPos] = unit->index;
}

static void TakeUnitOffMap(Unit* unit) {
    HideUnitSprite(unit);
    unit->state |= US_HIDDEN;
    // The square is cleared only if it still holds this unit, so another unit that has come to
    // stand there is not wiped from the map.
    if (InMap(unit->xPos, unit->yPos) && gBmMapUnit[unit->yPos][unit->xPos] == unit->index)
        gBmMapUnit[unit->yPos][unit->xPos] = 0;
}

// The wait of the waypoint holds: no character named, or that character's controller is gone
// or past the step.
static bool MuCtr_WaitHolds(const REDA* r) {
    int pid = RedaWaitPid(r);
    gMuCtrWaitResult.pid = (u8)pid;
    gMuCtrWaitResult.step = (s8)r->waitStep;
    gMuCtrWaitResult.result = 1;
    if (!pid) return true;
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_MuCtrl);
    while (Proc* proc = Proc_FindNext(&it)) {
        MuCtrlProc* other = AsCtrl(proc);
        if (!other->unit || !other->unit->pCharacterData || UNIT_CHAR_ID(other->unit) != pid) continue;
        // With waitStep 2 the other controller blocks at index 0, 1 and 2 and lets go at 3. With
        // -1 it blocks for as long as it exists.
        if (r->waitStep == -1 || other->index <= r->waitStep) {
            gMuCtrWaitResult.result = 0;
            return false;
        }
    }
    return true;
}

static void MuCtr_StartLeg(MuCtrlProc* p) {
    const REDA* r = &p->redas[p->index];
    int tx, ty;
    bool last = p->index + 1 >= p->count;
    if (!last) {
        tx = RedaX(r);
        ty = RedaY(r);
        // Waypoints on the way are never moved to the nearest valid square, but the neighbour flag
        // still applies to them.
        AdjustNewUnitPosition(p->unit, &tx, &ty, p->flags & ~MUCTR_FLAG_NEAREST);
    } else {
        // The final square was settled and reserved at the start. Working it out again could draw
        // a different random neighbour.
        tx = p->finalX;
        ty = p->finalY;
    }
    // A leg to the square already reached makes no script. The wait loop then finds the sprite
    // idle and moves on to the next waypoint.
    if (tx == p->lastX && ty == p->lastY) return;

    int flagsNearest = last ? !(p->flags & MUCTR_FLAG_NEIGHBOUR) && (p->flags & MUCTR_FLAG_NEAREST) : 0;
    // The unit's own reservation is lifted while its path is made, then put back so that other
    // units still keep off the square.
    bool reserved = InMap(p->finalX, p->finalY) && gBmMapOther[p->finalY][p->finalX] == UNIT_CHAR_ID(p->unit);
    if (reserved) gBmMapOther[p->finalY][p->finalX] = 0;
    MuCtr_GenerateMoveScript(p->unit, tx, ty, flagsNearest);
    if (reserved) gBmMapOther[p->finalY][p->finalX] = (u8)UNIT_CHAR_ID(p->unit);

    if (p->mu) {
        ShowMu(p->mu);
        SetMuMoveScript(p->mu, gWorkingMovementScript);
        // The waypoint's speed has 6 bits (0 to 63), so 0x40 is free to carry the exact-speed
        // flag: speed 16 with the flag becomes 0x50.
        p->mu->speed = (u16)(((p->flags & MUCTR_FLAG_EXACT_SPEED) ? 0x40 : 0) | RedaSpeed(r));
        p->mu->cameraFollow = (p->flags & MUCTR_FLAG_CAMERA) ? 1 : 0;
    }
    // This comes after the path is made and also undoes the placing done while waiting between
    // legs. The unit's coordinates stay at the start of the leg until the walk ends.
    TakeUnitOffMap(p->unit);
    p->lastX = (u8)tx;
    p->lastY = (u8)ty;
}

static u32 MuCtr_DelayMoveLoop(Proc* proc) {
    MuCtrlProc* p = AsCtrl(proc);
    SortMus();
    // Once the sprite is set to maximum speed, the remaining waypoints are skipped and the end
    // handler puts the unit on its final square.
    if (MuCtrlMaxSpeed(p)) {
        Proc_Goto(proc, 1);
        return 0;
    }
    const REDA* r = &p->redas[p->index];
    if (MuCtr_WaitHolds(r)) {
        // The delay runs only while the wait condition holds. Holding A counts four a frame: a
        // delay of 10 goes 6, 2, -2 and ends on the third frame instead of the tenth. A delay of 0
        // starts the leg on the first pass.
        p->delay -= (gKeyStatusPtr->heldKeys & A_BUTTON) ? 4 : 1;
        if (p->delay <= 0) {
            MuCtr_StartLeg(p);
            return 0;
        }
    } else if (p->index > 0) {
        // Waiting between legs: the unit stands on the square it reached.
        SetUnitOnMap(p->unit);
        ShowUnitSprite(p->unit);
        if (p->mu) HideMu(p->mu);
    }
    return 1;
}

static u32 MuCtr_WaitForMoveLoop(Proc* proc) {
    MuCtrlProc* p = AsCtrl(proc);
    if (p->mu && IsMuActive(p->mu) && !p->mu->maxSpeed) return 1;
    // The reached square becomes the unit's position before the next leg, whose path is generated
    // from these coordinates.
    p->unit->xPos = (s8)p->lastX;
    p->unit->yPos = (s8)p->lastY;
    // Raising the index is also what releases controllers waiting for this step.
    p->index++;
    if (p->index >= p->count || MuCtrlMaxSpeed(p)) {
        Proc_Goto(proc, 1);
        return 0;
    }
    p->delay = p->redas[p->index].delay;
    return 0;
}

static void MuCtr_OnEnd(Proc* proc) {
    MuCtrlProc* p = AsCtrl(proc);
    Unit* unit = p->unit;
    // The reservation is dropped only if it is still this character's.
    if (InMap(p->finalX, p->finalY) && gBmMapOther[p->finalY][p->finalX] == UNIT_CHAR_ID(unit))
        gBmMapOther[p->finalY][p->finalX] = 0;
    if (MuCtrlMaxSpeed(p) && p->count) {
        // The final square was adjusted when the move began: adjusting it again would send a
        // unit with the neighbour flag one more square away from where it was reserved.
        MoveUnit_(unit, p->finalX, p->finalY, p->flags & ~(MUCTR_FLAG_NEAREST | MUCTR_FLAG_NEIGHBOUR));
    } else {
        unit->xPos = (s8)p->finalX;
        unit->yPos = (s8)p->finalY;
        UnitFinalizeMovement(unit);
        ShowUnitSprite(unit);
        SetUnitOnMap(unit);
        RefreshMapAfterMove();
    }
    EndMu(p->mu);
    p->mu = nullptr;
    // Sorting after the sprite has ended gives the remaining sprites their layers without it.
    SortMus();
    ClearEventMoveBuffer(p->redas);
}

static void MuCtr_InitDefinedMove(MuCtrlProc* p, Unit* unit, const REDA* redas, int count, int flags) {
    p->unit = unit;
    p->redas = redas;
    p->count = (u16)count;
    p->flags = (u16)flags;
    const REDA* last = &redas[count - 1];
    int fx = RedaX(last), fy = RedaY(last);
    // This is the one time the final square is adjusted with the full flags; later steps use the
    // stored result.
    AdjustNewUnitPosition(unit, &fx, &fy, flags);
    p->finalX = (u8)fx;
    p->finalY = (u8)fy;
    p->mu = StartMu(unit);
    if (p->mu) HideMu(p->mu);
    p->index = 0;
    p->delay = redas[0].delay;
    // Starting from the unit's own square makes a first waypoint on that square count as already
    // reached.
    p->lastX = (u8)unit->xPos;
    p->lastY = (u8)unit->yPos;

    TakeUnitOffMap(unit);
    // The start square is cleared before the final one is reserved. In the other order, a move
    // ending where it began would erase its own reservation.
    if (InMap(unit->xPos, unit->yPos)) gBmMapOther[unit->yPos][unit->xPos] = 0;
    if (InMap(fx, fy)) gBmMapOther[fy][fx] = (u8)UNIT_CHAR_ID(unit);
}

MuCtrlProc* MuCtr_StartDefinedMove(Unit* unit, const REDA* redas, int count, int flags) {
    // The count comes from event data: an empty list has no waypoint to walk to.
    if (count < 1 || !redas || !UNIT_IS_VALID(unit)) {
        static u32 sWarned;
        if (!sWarned++) PortLog("[muctrl] a scripted move with %d waypoints is refused\n", count);
        return nullptr;
    }
    MuCtrlProc* p = AsCtrl(Proc_Start(ProcScr_MuCtrl, PROC_TREE(5)));
    if (!p) return nullptr;
    const REDA* list = redas;
    if (count == 1) {
        // A single waypoint is copied into the proc because the caller's record may not outlive
        // the call: MuCtr_StartMoveTowards passes a local variable.
        p->single = redas[0];
        list = &p->single;
    } else if (REDA* copy = CopyEventMoveREDAs(redas, count)) {
        list = copy;
    }
    // Longer lists, and any list with every buffer taken, are read where they lie.
    MuCtr_InitDefinedMove(p, unit, list, count, flags);
    return p;
}

MuCtrlProc* MuCtr_StartMoveTowards(Unit* unit, int x, int y, int speed, int flags) {
    REDA r{};
    // The masks keep each value inside its field: x 10, y 4 and speed 16 pack to 0x1010A. The top
    // byte stays 0, which names no character, so this move never waits for another.
    r.word = (u32)(x & 0x3F) | (u32)(y & 0x3F) << 6 | (u32)(speed & 0x3F) << 12;
    r.waitStep = -1;
    r.delay = 0;
    return MuCtr_StartDefinedMove(unit, &r, 1, flags);
}

int MuCtrExists() { return Proc_Find(ProcScr_MuCtrl) ? 1 : 0; }

// The status value of the sides' status-flashing tasks. The scene's commands ask for it
// before the tasks exist too, so a side without a task reads 0 and keeps nothing.
#include "game/banim/ekrstatus.h"
#include "game/banim/ekrdragon.h"
#include <cstring>
#include "game/banim/ekrfxhelp.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"

// Tints a battling unit's palette to show its status. NewEfxStatusUnit starts one task for a side,
// notes it in gpProcEfxStatusUnits and prepares the grey fade; the task then redraws the side's
// palette bank each frame from a pulse of levels. Callers change, pause or end the task through
// that record. The untinted colours come from gpEfxUnitPaletteBackup, so this has to be filled
// before the task starts.
extern const ProcCmd ProcScr_efxStatusUnit[];

// The side's task, when the record still holds it (one ended or reused is no longer it).
static EfxStatusUnitProc* TaskOf(Anim* anim) {
    if (!anim) return nullptr;
    Proc* proc = gpProcEfxStatusUnits[GetAnimPosition(anim) & 1];
    if (!proc || proc->script != ProcScr_efxStatusUnit) return nullptr;
    return reinterpret_cast<EfxStatusUnitProc*>(proc);
}

int GetUnitEfxDebuff(Anim* anim) {
    EfxStatusUnitProc* task = TaskOf(anim);
    return task ? task->status : 0;
}

void SetUnitEfxDebuff(Anim* anim, int value) {
    EfxStatusUnitProc* task = TaskOf(anim);
    if (!task) return;
    task->status = value;
    // The task's loop returns early on status 0, so the last tint has to be taken off here.
    if (value == 0) EfxStatusUnitFlashing(anim, 0, 0, 0);
}

// The pulse: levels 0, 4, 8, 12, 16 and back, 74 frames, again and again.
static const u16 gFrameLut_EfxStatusUnit[] = {0, 20, 4, 6, 8, 5, 12, 6, 16, 20, 12, 6, 8, 5, 4, 6, 0xFFFE, 0};

// Banks 23 and 25 for sides 0 and 1, among the sprite banks that begin at 16; side 0 thus starts
// at colour 368 of gPaletteBuffer.
static int BankOf(int side) { return 16 + (side ? 9 : 7); }

// The grey fade's split colours of a side in the fade work area: the colours, their grey,
// the steps between (16 steps).
struct GreyFade {
    // 48 entries are 16 colours of three components each. One record takes 192 bytes and side 1's
    // follows side 0's.
    u8 normal[48];
    u8 grey[48];
    s16 steps[48];
};
static GreyFade* FadeOf(int side) { return reinterpret_cast<GreyFade*>(gFadeComponents + side * sizeof(GreyFade)); }
static_assert(2 * sizeof(GreyFade) <= 0x600);

void EfxStatusUnitFlashing(Anim* anim, int red, int green, int blue) {
    if (!anim) return;
    int side = GetAnimPosition(anim) & 1;
    // The tint works in place on gPaletteBuffer, so the plain colours go back first; otherwise
    // each call would tint the result of the one before.
    if (const u16* own = gpEfxUnitPaletteBackup[side]) memcpy(&gPaletteBuffer[BankOf(side) * 16], own, 32);
    EfxPalFlashingInOut(gPaletteBuffer, BankOf(side), 1, red, green, blue);
    // A boss body on BG3 takes the same tint as its unit.
    if (side == 0 && GetEkrDragonStatusUnk1()) {
        BanimSetFrontPaletteForDragon(anim);
        EfxPalFlashingInOut(gPaletteBuffer, 6, 1, red, green, blue);
    }
}

static void Tint(EfxStatusUnitProc* p) { EfxStatusUnitFlashing(p->anim, p->red, p->green, p->blue); }

static void EfxStatusUnitMain(Proc* proc) {
    EfxStatusUnitProc* p = reinterpret_cast<EfxStatusUnitProc*>(proc);
    if (p->status == 0 || p->disabled) return;
    // A new status starts its pulse from the beginning. Status 0 never gets this far, so clearing
    // a status and setting the same one again resumes the old pulse.
    if (p->status != p->lastStatus) {
        p->timer = 0;
        p->cursor = 0;
        p->lastStatus = p->status;
    }
    // A result of 0 or more is a new level; on other frames the stored colours are drawn again
    // below.
    int f = EfxAdvanceFrameLut(&p->timer, &p->cursor, static_cast<const u16*>(p->lut));
    bool tinted = false;
    if (f >= 0) {
        switch (p->status) {
        case 1: p->red = (s16)f, p->green = 0, p->blue = (s16)f, tinted = true; break;
        case 2: p->red = 0, p->green = 0, p->blue = (s16)f, tinted = true; break;
        case 4: p->red = (s16)f, p->green = 0, p->blue = 0, tinted = true; break;
        // Blue follows at about a quarter of the level: 16 gives 17 >> 2 = 4, and 8 gives 2.
        case 12: p->red = (s16)f, p->green = (s16)f, p->blue = (s16)((f + 1) >> 2), tinted = true; break;
        // No pulse here: the level is fixed at 16 of 16 steps, fully grey, and the second switch
        // draws it.
        case 11: case 13: p->red = p->green = p->blue = 16; break;
        default: p->red = p->green = p->blue = (s16)f; break;
        }
        if (tinted) Tint(p);
    }
    if (!tinted) {
        switch (p->status) {
        // Status 3 takes equal red, green and blue from the default case above and is drawn here;
        // a status listed in neither switch stores its level but draws nothing.
        case 1: case 2: case 3: case 4: case 12: Tint(p); break;
        case 11: case 13: {
            int side = GetAnimPosition(p->anim) & 1;
            GreyFade* fade = FadeOf(side);
            EfxDecodeSplitedPalette(&gPaletteBuffer[BankOf(side) * 16], fade->normal, fade->grey, fade->steps, 16, p->red, 16);
            RefreshEntityBmMaps();
            RefreshUnitSprites();
            EndAllMus();
            break;
        }
        default: break;
        }
    }
    EnablePaletteSync();
}

// Puts the plain colours back however the task ends. It still reads the anim's side, so the anim
// must outlive the task.
static void EfxStatusUnitEnd(Proc* proc) {
    EfxStatusUnitProc* p = reinterpret_cast<EfxStatusUnitProc*>(proc);
    if (!p->anim) return;
    int side = GetAnimPosition(p->anim) & 1;
    if (const u16* own = gpEfxUnitPaletteBackup[side]) memcpy(&gPaletteBuffer[BankOf(side) * 16], own, 32);
    EnablePaletteSync();
}

const ProcCmd ProcScr_efxStatusUnit[] = {
    PROC_NAME("efxStatusUnit"),
    PROC_MARK(10),
    PROC_ONEND(EfxStatusUnitEnd),
    PROC_REPEAT(EfxStatusUnitMain),
    PROC_END,
};

void NewEfxStatusUnit(Anim* anim) {
    if (!anim) return;
    int side = GetAnimPosition(anim) & 1;
    EfxStatusUnitProc* p = reinterpret_cast<EfxStatusUnitProc*>(Proc_Start(ProcScr_efxStatusUnit, PROC_TREE(3)));
    const BattleUnit* bu = side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
    p->disabled = 0;
    p->anim = anim;
    p->timer = p->cursor = 0;
    p->lut = gFrameLut_EfxStatusUnit;
    p->status = bu ? bu->unit.statusIndex : 0;
    p->lastStatus = 0;
    p->red = p->green = p->blue = 0;
    gpProcEfxStatusUnits[side] = reinterpret_cast<Proc*>(p);
    // The fade is worked out once from the backup as it is now; a later change to the backup
    // reaches the tints but not the grey.
    GreyFade* fade = FadeOf(side);
    static const u16 kNone[16] = {};
    const u16* own = gpEfxUnitPaletteBackup[side] ? gpEfxUnitPaletteBackup[side] : kNone;
    EfxSplitColor(own, fade->normal, 16);
    EfxSplitColorPetrify(own, fade->grey, 16);
    EfxSplitColorDelta(fade->normal, fade->grey, fade->steps, 16, 16);
}

void EndEfxStatusUnits(Anim* anim) {
    if (!anim) return;
    // Ending the task runs EfxStatusUnitEnd, which restores the palette. The record is cleared
    // even when it no longer held a task of this kind.
    if (EfxStatusUnitProc* task = TaskOf(anim)) Proc_End(reinterpret_cast<Proc*>(task));
    gpProcEfxStatusUnits[GetAnimPosition(anim) & 1] = nullptr;
}

void DeleteEach6C_efxStatusUnit() {
    Proc_EndEach(ProcScr_efxStatusUnit);
    gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
}
void EndEfxStatusUnit() { DeleteEach6C_efxStatusUnit(); }
void EndAllEfxStatusUnits() { DeleteEach6C_efxStatusUnit(); }

// Freezes the pulse without restoring the palette, so the last tint stays visible;
// EnableEfxStatusUnits goes on from the same point.
void DisableEfxStatusUnits(Anim* anim) {
    if (EfxStatusUnitProc* task = TaskOf(anim)) task->disabled = 1;
}
void EnableEfxStatusUnits(Anim* anim) {
    if (EfxStatusUnitProc* task = TaskOf(anim)) task->disabled = 0;
}

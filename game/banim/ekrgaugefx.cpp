// The gauges' colour cycle and the weapon icons' blink, for the whole battle scene.
#include "game/banim/ekrgaugefx.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/engine/display.h"
#include "game/engine/icon.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

constexpr u32 kRomPalEfxHpBarGlow = 0x08802BC4;     // one bright palette per faction colour
constexpr u32 kRomPalEfxHpBarPurple = 0x08802C84;   // five palettes

// The side's gauge palette among the sprite banks, which start at 16: 27 left, 28 right. Callers
// multiply by 32 for a byte offset or by 16 for a colour index.
int GaugeBank(int side) { return 16 + 11 + side; }

// Laid over the task's own memory, so it may not outgrow Proc; the assertion below checks this.
struct EfxHpBarColorProc {
    u8 header[41];
    u8 disabled;       // 0x29
    u8 pad2A[2];
    s16 timer1;        // 0x2C
    s16 cursor1;       // 0x2E
    s16 timer2;        // 0x30
    s16 cursor2;       // 0x32
    s16 step;          // 0x34: the blend step, 0-5
    s16 purple;        // 0x36: the purple palette, 0-4
};
static_assert(offsetof(EfxHpBarColorProc, disabled) == 0x29 && offsetof(EfxHpBarColorProc, purple) == 0x36 &&
              sizeof(EfxHpBarColorProc) <= sizeof(Proc));

// Per side the normal colours, the bright colours and the steps between them.
// NewEfxHpBarColorChange fills the three buffers once and the loop reads them every frame.
u8* SplitBase(int side) { return side ? gEfxSplitedColorBufD : gEfxSplitedColorBufA; }
u8* SplitBright(int side) { return side ? gEfxSplitedColorBufE : gEfxSplitedColorBufB; }
s16* SplitSteps(int side) { return side ? gEfxSplitedColorBufF : gEfxSplitedColorBufC; }

void EfxHpBarColorChange_Loop(Proc* proc) {
    EfxHpBarColorProc* p = reinterpret_cast<EfxHpBarColorProc*>(proc);
    // A negative result means the current entry still lasts, so the last step is kept.
    int v = EfxAdvanceFrameLut(&p->timer1, &p->cursor1, gFrameLut_EfxHpBarColorChange);
    if (v >= 0) p->step = (s16)v;
    v = EfxAdvanceFrameLut(&p->timer2, &p->cursor2, gFrameLut_EfxHpBarPurple);
    if (v >= 0) p->purple = (s16)v;
    // Tested after both tables have advanced: a disabled cycle keeps its time and goes on at the
    // step it would have reached.
    if (p->disabled) return;
    for (int side = 0; side < 2; side++) {
        // Chosen per side on every frame, so a gauge whose HP falls from 81 to 80 changes from the
        // purple palettes to the faction blend at once.
        if (gEkrGaugeHp[side] > 80) {
            CopyToPaletteBuffer(HlvPtr<const void>(kRomPalEfxHpBarPurple + 32 * p->purple), GaugeBank(side) * 32, 32);
            continue;
        }
        // Blends step of 5 of the way: a channel going from 10 to 20 stands at 14 on step 2 and at
        // exactly 20 on step 5.
        EfxDecodeSplitedPalette(&gPaletteBuffer[GaugeBank(side) * 16], SplitBase(side), SplitBright(side), SplitSteps(side),
                                16, p->step, 5);
    }
    EnablePaletteSync();
}

const ProcCmd ProcScr_efxHPBarColorChange[] = {
    PROC_NAME("efxHPBarColorChange"),
    PROC_MARK(10),
    PROC_REPEAT(EfxHpBarColorChange_Loop),
    PROC_END,
};

// ---- Weapon icons ----

struct EfxWeaponIconProc {
    // The assertion below ties the fields to their offsets and the record to the size of a task.
    u8 header[41];
    u8 pad29[3];
    s16 timer;         // 0x2C
    s16 cursor;        // 0x2E
    s16 level;         // 0x30
    u8 pad32[0x1E];
    s32 disabled;      // 0x50
    s32 leftBonus;     // 0x54
    s32 rightBonus;    // 0x58
};
static_assert(offsetof(EfxWeaponIconProc, disabled) == 0x50 && offsetof(EfxWeaponIconProc, rightBonus) == 0x58 &&
              sizeof(EfxWeaponIconProc) <= sizeof(Proc));

// Writes the icon palettes of the sides with a bonus at the given brightness, 0 natural and 16
// white; a side without one keeps its palette untouched.
void PutIconPalettes(const EfxWeaponIconProc* p, int level) {
    for (int side = 0; side < 2; side++) {
        if (!(side ? p->rightBonus : p->leftBonus)) continue;
        // Reloaded before each brightening, because the brightening works on the buffer itself and
        // would otherwise add up from frame to frame.
        LoadIconPalette(0, 16 + 13 + side);
        EfxPalWhiteInOut(gPaletteBuffer, 16 + 13 + side, 1, level);
    }
    EnablePaletteSync();
}

void EfxWeaponIcon_Loop(Proc* proc) {
    EfxWeaponIconProc* p = reinterpret_cast<EfxWeaponIconProc*>(proc);
    // Returns before the table advances, so a disabled blink stops where it is and resumes from
    // there.
    if (p->disabled) return;
    ResetIconGraphics();
    const int v = EfxAdvanceFrameLut(&p->timer, &p->cursor, gFrameLut_EfxWeaponIcon);
    if (v >= 0) p->level = (s16)v;
    PutIconPalettes(p, p->level);
}

// Runs when the task ends and writes level 0, so the icons don't stay brightened if the blink is
// stopped halfway.
void EfxWeaponIconEnd(Proc* proc) { PutIconPalettes(reinterpret_cast<EfxWeaponIconProc*>(proc), 0); }

const ProcCmd ProcScr_efxWeaponIcon[] = {
    PROC_NAME("efxWeaponIcon"),
    PROC_MARK(10),
    PROC_ONEND(EfxWeaponIconEnd),
    PROC_REPEAT(EfxWeaponIcon_Loop),
    PROC_END,
};

}  // namespace

// Up to step 5 in 8 frames, held for 10, down again in 8 and at rest for 10. The highest value
// must match the 5 steps used for the split palettes.
const u16 gFrameLut_EfxHpBarColorChange[] = {1, 2, 2, 2, 3, 2, 4, 2, 5, 10, 4, 2, 3, 2, 2, 2, 1, 2, 0, 10, 0xFFFE, 0};
// Five palettes forth and back, 10 frames each; the end palettes 0 and 4 come once per round, so
// neither is held twice as long.
const u16 gFrameLut_EfxHpBarPurple[] = {0, 10, 1, 10, 2, 10, 3, 10, 4, 10, 3, 10, 2, 10, 1, 10, 0xFFFE, 0};
// A quick rise and a slow fall: white is reached after 6 frames and lasts 2, the fade takes 15 and
// the rest 9.
const u16 gFrameLut_EfxWeaponIcon[] = {0, 1, 4, 2, 7, 1, 10, 1, 13, 1, 16, 2, 13, 3, 10, 3, 7, 4, 4, 5, 0, 9, 0xFFFE, 0};

// Starts the cycle and prepares both sides' blends. The faction palettes are read here, so they
// must be set first and a later change isn't picked up.
void NewEfxHpBarColorChange() {
    EfxHpBarColorProc* p = reinterpret_cast<EfxHpBarColorProc*>(Proc_Start(ProcScr_efxHPBarColorChange, PROC_TREE(3)));
    gpProcEfxHpBarColorChange = reinterpret_cast<Proc*>(p);
    p->disabled = 0;
    p->timer1 = p->cursor1 = p->timer2 = p->cursor2 = 0;
    p->step = p->purple = 0;
    for (int side = 0; side < 2; side++) {
        const int row = gBanimFactionPal[side] & 3;
        EfxSplitColor(HlvPtr<const u16>(kRomEkrHpBarPalettes + 32 * row), SplitBase(side), 16);
        EfxSplitColor(HlvPtr<const u16>(kRomPalEfxHpBarGlow + 32 * row), SplitBright(side), 16);
        // Needs both splits above to be finished, since it works out the difference between them.
        EfxSplitColorDelta(SplitBase(side), SplitBright(side), SplitSteps(side), 16, 5);
    }
}

void EndEfxHpBarColorChange() {
    if (gpProcEfxHpBarColorChange) Proc_End(gpProcEfxHpBarColorChange);
    gpProcEfxHpBarColorChange = nullptr;
}

// The gauge palettes keep the colours last written while disabled.
void DisableEfxHpBarColorChange() {
    if (gpProcEfxHpBarColorChange) reinterpret_cast<EfxHpBarColorProc*>(gpProcEfxHpBarColorChange)->disabled = 1;
}

void EnableEfxHpBarColorChange() {
    if (gpProcEfxHpBarColorChange) reinterpret_cast<EfxHpBarColorProc*>(gpProcEfxHpBarColorChange)->disabled = 0;
}

// Each bonus is tested for zero or not, so a negative one makes its side's icon blink as well.
void NewEfxWeaponIcon(int leftBonus, int rightBonus) {
    EfxWeaponIconProc* p = reinterpret_cast<EfxWeaponIconProc*>(Proc_Start(ProcScr_efxWeaponIcon, PROC_TREE(3)));
    gpProcEfxWeaponIcon = reinterpret_cast<Proc*>(p);
    p->timer = p->cursor = p->level = 0;
    p->disabled = 0;
    p->leftBonus = leftBonus;
    p->rightBonus = rightBonus;
}

void EndEfxWeaponIcon() {
    if (gpProcEfxWeaponIcon) Proc_End(gpProcEfxWeaponIcon);
    // Cleared so that the enable and disable calls do nothing once the task has ended.
    gpProcEfxWeaponIcon = nullptr;
}

void DisableEfxWeaponIcon() {
    if (gpProcEfxWeaponIcon) reinterpret_cast<EfxWeaponIconProc*>(gpProcEfxWeaponIcon)->disabled = 1;
}

void EnableEfxWeaponIcon() {
    if (gpProcEfxWeaponIcon) reinterpret_cast<EfxWeaponIconProc*>(gpProcEfxWeaponIcon)->disabled = 0;
}

// The spell animations' common frame: the darkening at the cast, the shared sub-effects
// (wave and double-height row scrolls, the per-line scroll driver, the blend ramp, the spell
// quake) and the fire tome and its stronger form.
#include "game/banim/efxmagic.h"
#include <cstring>
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/content_asset.h"
#include "port/log.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// One full wave in 256 steps, from -16 to 15. An index masked with 0xFF wraps without a jump.
const s8 gEfxWaveTable[256] = {
    0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 
    11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 15, 15, 15, 15, 15, 
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 
    14, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 9, 9, 
    9, 8, 8, 8, 7, 7, 7, 6, 6, 6, 5, 5, 5, 4, 4, 3, 3, 3, 2, 2, 1, 1, 1, 0, 0, 0, -1, -1, -2, -2, 
    -2, -3, -3, -4, -4, -4, -5, -5, -6, -6, -6, -7, -7, -7, -8, -8, -8, -9, -9, -9, -10, -10, -10, 
    -11, -11, -11, -12, -12, -12, -12, -13, -13, -13, -13, -14, -14, -14, -14, -14, -15, -15, -15, 
    -15, -15, -15, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, 
    -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -15, -15, -15, -15, -15, -15, 
    -14, -14, -14, -14, -14, -13, -13, -13, -13, -12, -12, -12, -12, -11, -11, -11, -10, -10, -10, 
    -9, -9, -9, -8, -8, -8, -7, -7, -7, -6, -6, -6, -5, -5, -4, -4, -4, -3, -3, -2, -2, -2, -1, -1
};

// These two carry plain integers through the task's pointer fields. A negative value survives: -1
// is widened with its sign by AsWord, and the (int) cast after Word gives -1 again.
static uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }
static const void* AsWord(intptr_t v) { return reinterpret_cast<const void*>(v); }

// ---- The darkening at the cast ----

static u16* DarkenedBanks() { return gPaletteBuffer + 6 * 16; }

// Each call starts again from the saved colours in gPal_Banim. Darkening the buffer's current
// contents instead would add up from frame to frame and could not be undone.
static void ShowDarkened(int level) {
    memcpy(DarkenedBanks(), gPal_Banim, sizeof gPal_Banim);
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, level);
    EnablePaletteSync();
}

static void EfxSpellCastFlashIN(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The timer runs 0 to 4 here, so the level goes from 0 on the first call to 8 on the fifth,
    // after which the loop ends.
    ShowDarkened(Interpolate(0, 0, 8, p->timer, 4));
    if (++p->timer == 5) Proc_Break(proc);
}

static void EfxSpellCastPause(Proc* proc) {
    EfxProc* p = Efx(proc);
    ShowDarkened(8);
    if (p->flag == 1) {
        // The fade-in leaves the timer at 5. The fade-out needs it at 0, because its end test is
        // == 5 and would be missed by a timer that starts there.
        p->timer = 0;
        Proc_Break(proc);
    }
}

static void EfxSpellCastFlashOUT(Proc* proc) {
    EfxProc* p = Efx(proc);
    ShowDarkened(Interpolate(0, 8, 0, p->timer, 4));
    if (++p->timer == 5) {
        // The pointer is cleared before the task ends, so a later cast does not end a finished
        // task and takes a fresh copy of the colours. The saved copy is then put back exactly.
        gpProcEfxSpellCast = nullptr;
        memcpy(DarkenedBanks(), gPal_Banim, sizeof gPal_Banim);
        EnablePaletteSync();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxSpellCast[] = {
    PROC_NAME("efxSpellCast"),
    PROC_MARK(10),
    PROC_REPEAT(EfxSpellCastFlashIN),
    PROC_REPEAT(EfxSpellCastPause),
    PROC_REPEAT(EfxSpellCastFlashOUT),
    PROC_END,
};

void NewEfxSpellCast() {
    // In this state nothing is darkened and no task is stored; RegisterEfxSpellCastEnd copes with
    // that through its null check.
    if (GetBanimDragonStatusType() != 0) return;
    Proc* proc = Proc_Start(ProcScr_efxSpellCast, PROC_TREE(4));
    EfxProc* p = Efx(proc);
    p->flag = 0;
    p->timer = 0;
    p->limit = 4;
    // A cast while one is darkened keeps the copy saved before the first one.
    if (gpProcEfxSpellCast)
        Proc_End(gpProcEfxSpellCast);
    else
        memcpy(gPal_Banim, DarkenedBanks(), sizeof gPal_Banim);
    gpProcEfxSpellCast = proc;
}

// Only sets a flag, which EfxSpellCastPause reads. A call during the fade-in is not lost: the
// fade-in completes first, then the pause sees the flag and lets the fade-out begin.
void RegisterEfxSpellCastEnd() {
    if (gpProcEfxSpellCast) Efx(gpProcEfxSpellCast)->flag = 1;
}

// ---- Wave row scroll ----

static s16* HiddenBg1List() { return gEkrBg1ScrollFlip == 0 ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1; }

// The count is lowered in the end hook and not in the main loop, so it is returned once whether
// the task runs out or is ended from outside.
static void efxRestRSTEnd(Proc*) { gEfxBgSemaphore--; }

static void efxRestRSTMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The list not on show is filled, so the HBlank handler does not read a half-written wave;
    // EfxRestWINHMain swaps the two lists.
    s16* list = HiddenBg1List();
    int base = gLCDControlBuffer.bgoffset[1].x;
    int step = (int)Word(p->table), amplitude = (int)Word(p->tsaClose), speed = (int)Word(p->tsaOther);
    int phase = p->limit & 0xFF;
    // The phase of the top line moves by speed each frame, which makes the wave travel. The s16
    // may wrap freely, since only the low 8 bits are used.
    p->limit = (s16)(p->limit + speed);
    for (int line = 0; line < 120; line++) {
        phase = (phase + step) & 0xFF;
        // Amplitude 256 gives the table's own height. With 128 the peak 15 becomes 15 * 128 >> 8 =
        // 7 and the trough -16 becomes -8.
        list[line] = (s16)(base + ((gEfxWaveTable[phase] * amplitude) >> 8));
    }
    // The test is ==, so the duration has to be at least 1.
    if (++p->timer == p->cursor) Proc_Break(proc);
}

const ProcCmd ProcScr_efxRestRST[] = {
    PROC_NAME("efxRestRST"),
    PROC_ONEND(efxRestRSTEnd),
    PROC_REPEAT(efxRestRSTMain),
    PROC_END,
};

// This task only writes scroll values. They reach the screen through the handler that
// NewEfxRestWINH installs, so the two have to run side by side.
Proc* NewefxRestRST(Anim* anim, int duration, int step, int amplitude, int speed) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxRestRST, anim);
    EfxProc* p = Efx(proc);
    p->limit = 0;
    p->cursor = duration;
    p->table = AsWord(step);
    p->tsaClose = AsWord(amplitude);
    p->tsaOther = AsWord(speed);
    return proc;
}

// ---- Double-height scroll ----

static void EfxTwobaiRSTMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer == p->cursor) Proc_Break(proc);
}

const ProcCmd ProcScr_efxTwobaiRST[] = {
    PROC_NAME("efxTwobaiRST"),
    PROC_REPEAT(EfxTwobaiRSTMain),
    PROC_END,
};

Proc* NewEfxTwobaiRST(Anim* anim, int duration) {
    for (int line = 0; line < 120; line++) gpBg1ScrollOffsetList1[line] = gpBg1ScrollOffsetList2[line] = (s16)-(line >> 1);
    // Started directly, so unlike most effects here it does not hold gEfxBgSemaphore.
    Proc* proc = Proc_Start(ProcScr_efxTwobaiRST, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->anim = anim;
    p->timer = 0;
    p->cursor = duration;
    return proc;
}

// ---- Per-line scroll driver ----

void EfxMagicHBlank_Bg1HOfs() {
    // Bit 0 of DISPSTAT is set during vertical blank. Returning then keeps the pointer from
    // stepping past the 160 entries of the visible lines.
    if (HLV_REG16(REG_ADDR_DISPSTAT) & 1) return;
    HLV_REG16(REG_ADDR_BG1HOFS) = (u16)*gpBg1ScrollOffset++;
}

void EfxMagicHBlank_Bg1VOfs() {
    if (HLV_REG16(REG_ADDR_DISPSTAT) & 1) return;
    HLV_REG16(REG_ADDR_BG1VOFS) = (u16)*gpBg1ScrollOffset++;
}

static void EfxRestWINHDummy(Proc* proc) { Proc_Break(proc); }

static void EfxRestWINHMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    int type = (int)Word(p->table);
    // The lists are swapped only when the main loop has finished its frame. Otherwise the list
    // already on show is used again, since the other one may be incomplete.
    if (gBmSt.mainLoopEnded != 0) {
        if (type == 2) {
            gEkrBg2ScrollFlip ^= 1;
            gpBg2ScrollOffsetStart = gEkrBg2ScrollFlip ? gpBg2ScrollOffsetTable2 : gpBg2ScrollOffsetTable1;
        }
        gEkrBg1ScrollFlip ^= 1;
        gpBg1ScrollOffsetStart = gEkrBg1ScrollFlip ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1;
    }
    // The HBlank handler steps the read pointer on with every line, so it has to be set back to
    // the list's start each frame.
    gpBg1ScrollOffset = gpBg1ScrollOffsetStart;
    gpBg2ScrollOffset = gpBg2ScrollOffsetStart;
    if (++p->timer == p->cursor) {
        // On the last frame the handler is taken out together with the count, so the scroll
        // registers are no longer written per line.
        gEfxBgSemaphore--;
        SetPrimaryHBlankHandler(nullptr);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxRestWINH[] = {
    PROC_NAME("efxRestWINH"),
    PROC_REPEAT(EfxRestWINHDummy),
    PROC_REPEAT(EfxRestWINHMain),
    PROC_END,
};

// Type 0 drives BG1 horizontally, types 1 and 2 vertically, and type 2 also sets up the pair of
// BG2 lists. With another type the lists are prepared but no handler is installed.
Proc* NewEfxRestWINH(Anim* anim, int duration, int fill, int type) {
    gEfxBgSemaphore++;
    if (type == 2) {
        for (int i = 0; i < 160; i++) gpBg2ScrollOffsetTable1[i] = gpBg2ScrollOffsetTable2[i] = (s16)fill;
        gEkrBg2ScrollFlip = 0;
        gpBg2ScrollOffsetStart = gpBg2ScrollOffset = gpBg2ScrollOffsetTable1;
    }
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = gpBg1ScrollOffsetList2[i] = (s16)fill;
    gEkrBg1ScrollFlip = 0;
    // The pointers are set before the handler goes in, because the handler reads through
    // gpBg1ScrollOffset as soon as a line ends.
    gpBg1ScrollOffsetStart = gpBg1ScrollOffset = gpBg1ScrollOffsetList1;
    if (type == 0)
        SetPrimaryHBlankHandler(EfxMagicHBlank_Bg1HOfs);
    else if (type == 1 || type == 2)
        SetPrimaryHBlankHandler(EfxMagicHBlank_Bg1VOfs);
    Proc* proc = Proc_Start(ProcScr_efxRestWINH, PROC_TREE(0));
    EfxProc* p = Efx(proc);
    p->anim = anim;
    p->timer = 0;
    p->cursor = duration;
    p->table = AsWord(type);
    return proc;
}

Proc* NewEfxRestWINH_(Anim* anim, int duration, int type) { return NewEfxRestWINH(anim, duration, 0, type); }

// ---- Blend ramp ----

static void EfxALPHAMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    p->timer++;
    int delay = p->limit, end = p->values[0];
    if (p->timer >= delay) {
        // With delay 3 and duration 10 the steps run 0 to 10 on frames 3 to 13. With delay 0 the
        // first call is already step 1, so the exact start value is not shown.
        int step = p->timer - delay, duration = end - delay;
        int v = Interpolate(0, p->cursor, (int)Word(p->table), step, duration);
        // Mode 0 ramps the first weight against a fixed 16, mode 1 ramps the brightness value, and
        // mode 2 also raises the second weight from 8 to 16. Another mode changes nothing but
        // still runs its time.
        switch ((int)Word(p->tsaClose)) {
        case 0: SetBlendConfig(1, v & 0xFF, 16, 0); break;
        case 1: SetBlendConfig(2, 0, 0, v); break;
        case 2: SetBlendConfig(1, v & 0xFF, Interpolate(0, 8, 16, step, duration), 0); break;
        default: break;
        }
    }
    if (p->timer >= end) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxALPHA[] = {
    PROC_NAME("efxALPHA"),
    PROC_REPEAT(EfxALPHAMain),
    PROC_END,
};

Proc* NewEfxALPHA(Anim* anim, int delay, int duration, int from, int to, int mode) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxALPHA, anim);
    EfxProc* p = Efx(proc);
    p->limit = (s16)delay;
    // The end frame is stored, not the duration: delay 3 and duration 10 give 13. EfxALPHAMain
    // takes the delay off again.
    p->values[0] = (s16)(delay + duration);
    p->cursor = from;
    p->table = AsWord(to);
    p->tsaClose = AsWord(mode);
    return proc;
}

// ---- Spell quake ----

static void PlaceScene(int vx, int vy) {
    int dragon = GetBanimDragonStatusType() != 0;
    BG_SetPosition(2, vx, vy);
    // BG0 carries a quake vector of its own, so the spell's offset is added to it. The gauge and
    // the upper display take the same sum negated, to stay aligned with BG0.
    BG_SetPosition(0, gEkrBg0QuakeVec[0] + vx, gEkrBg0QuakeVec[1] + vy);
    EkrGauge_Setxy323A(-(gEkrBg0QuakeVec[0] + vx), -(gEkrBg0QuakeVec[1] + vy));
    EkrDispUP_SetPositionSync(-(gEkrBg0QuakeVec[0] + vx), -(gEkrBg0QuakeVec[1] + vy));
    if (dragon) BG_SetPosition(3, vx, vy);
    // The left fighter's sign depends on the dragon state: an offset of 3 moves it by +3 normally
    // and by -3 with a dragon. The right fighter moves by +3 in both.
    int leftX = dragon ? gEkrXPosReal[0] - vx : gEkrXPosReal[0] + vx;
    SetEkrFrontAnimPostion(0, leftX - gEkrBgPosition, gEkrYPosReal[0] - vy);
    SetEkrFrontAnimPostion(1, gEkrXPosReal[1] + vx - gEkrBgPosition, gEkrYPosReal[1] - vy);
}

static void Loop6C_efxMagicQUAKE(Proc* proc) {
    EfxProc* p = Efx(proc);
    PlaceScene(gEkrBg2QuakeVec[0], gEkrBg2QuakeVec[1]);
    // The test is >, so a duration of 10 ends on call 11. That call first places the scene shaken
    // and then puts it all back at rest.
    if (++p->timer > p->limit) {
        gEfxBgSemaphore--;
        BG_SetPosition(2, 0, 0);
        // BG0, the gauge and the upper display return to BG0's own quake vector and not to 0, so
        // another shake in progress is not cut off.
        BG_SetPosition(0, gEkrBg0QuakeVec[0], gEkrBg0QuakeVec[1]);
        EkrGauge_Setxy323A(-gEkrBg0QuakeVec[0], -gEkrBg0QuakeVec[1]);
        EkrDispUP_SetPositionSync(-gEkrBg0QuakeVec[0], -gEkrBg0QuakeVec[1]);
        if (GetBanimDragonStatusType() != 0) BG_SetPosition(3, 0, 0);
        SetEkrFrontAnimPostion(0, gEkrXPosReal[0] - gEkrBgPosition, gEkrYPosReal[0]);
        SetEkrFrontAnimPostion(1, gEkrXPosReal[1] - gEkrBgPosition, gEkrYPosReal[1]);
        // The child is the shaking task started with this one; it is ended here so that it does
        // not outlive the quake.
        if (p->child) Proc_End(static_cast<Proc*>(p->child));
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxMagicQUAKE[] = {
    PROC_NAME("efxMagicQUAKE"),
    PROC_REPEAT(Loop6C_efxMagicQUAKE),
    PROC_END,
};

Proc* StartSpellThing_MagicQuake(Anim* anim, int duration, int kind) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxMagicQUAKE, anim);
    EfxProc* p = Efx(proc);
    p->child = NewEfxQuakePure(kind, 0);
    p->limit = (s16)duration;
    return proc;
}

// ---- The fire tome and its stronger form ----

// Cartridge places of the fire tomes' graphics.
constexpr u32 kRomImgFireSpellBg = 0x085F5638;
constexpr u32 kRomPalFireSpellBg = 0x085F6230;
constexpr u32 kRomTsaLutFireBgClose = 0x085F6250;
constexpr u32 kRomTsaLutFireBgOther = 0x085F6CDC;
constexpr u32 kRomImgFireSpellSprites = 0x085F7768;
constexpr u32 kRomPalFireSpellSprites = 0x085F7D64;
constexpr u32 kRomAnimScrFireObjRFront = 0x085F843C;
constexpr u32 kRomAnimScrFireObjLFront = 0x085F80B4;
constexpr u32 kRomAnimScrFireObjRBack = 0x085F8468;
constexpr u32 kRomAnimScrFireObjLBack = 0x085F80E0;
constexpr u32 kRomPalEfxFireHitBG = 0x0860108C;
constexpr u32 kRomImgEkrElfireBG = 0x08602B94;
constexpr u32 kRomTsaEkrElfireBG = 0x08603D50;
constexpr u32 kRomPalEkrElfireBG = 0x08603B50;
constexpr u32 kRomImgEfxElfireOBJ = 0x08603F98;
constexpr u32 kRomPalEfxElfireOBJ = 0x08604210;
constexpr u32 kRomAnimScrElfireObjLeft = 0x08605DF4;
constexpr u32 kRomAnimScrElfireObjRight = 0x08604FD4;

// Pairs of map and frame count, closed by 0xFFFF. This table lasts 3 + 8 * 2 + 3 * 3 = 28 frames.
static const u16 kFrameConfigFireBG[] = {0, 3, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 2, 7, 2, 8, 2, 9, 3, 10, 3, 11, 3, 0xFFFF, 0};
const u16 FrameConfig_AnimaHitBG[] = {0,  1, 1,  1, 2,  1, 3,  1, 4,  1, 5,  1, 6,  1, 7,  1, 8,  1, 9,  1, 10, 1,
                                             11, 1, 12, 1, 13, 1, 14, 1, 15, 1, 16, 1, 17, 1, 18, 2, 19, 2, 20, 4, 0xFFFF, 0};
// The entries are palette numbers, not maps. They add up to 38 frames, within the 40 that
// efxElfireBG_Loop keeps the background up.
static const u16 kFrameConfigElfireBGCOL[] = {0,  2, 1,  2, 2,  2, 3,  2, 4,  2, 5,  2, 6, 2, 4, 2, 6, 2, 4, 2, 6, 2, 7, 2,
                                              8,  1, 9,  1, 10, 1, 11, 1, 12, 1, 13, 2, 14, 2, 15, 3, 0, 2, 0xFFFF, 0};

// Entry i of a cartridge pointer array, or null when the array or the entry is not on the
// cartridge.
const void* CartLut(u32 address, int i) {
    if (address == 0) return nullptr;
    u32 entry = HlvPtr<const u32>(address)[i];
    // The range test also turns a 0 entry into null, so callers can skip a missing picture. The
    // index is not checked and has to lie within the array.
    return entry >= 0x08000000 && entry < 0x0A000000 ? HlvPtr<const void>(entry) : nullptr;
}

static int MissOf(Anim* caster) { return CheckRoundMiss(GetAnimRoundTypeAnotherSide(caster)); }

static int ScreenXOf(Anim* anim) { return anim ? anim->xPosition : 0; }

static void HitBgOffsetFor(Anim* target) {
    // 232 is 256 - 24, so on a 256-pixel map the two sides shift by the same amount in opposite
    // directions. At close range the position is left alone.
    if (gEkrDistanceType != 0) BG_SetPosition(1, GetAnimPosition(target) == 1 ? 232 : 24, 0);
}

static void Loop6C_efxFire(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    // The close and far forms share every step and differ only in the frames: camera 32 or 40, hit
    // 52 or 60, end 85 or 96.
    bool close = gEkrDistanceType == 0;
    int t = ++p->timer;
    if (t == 1) {
        NewEfxFireBG(caster);
        NewEfxFireOBJ(caster);
        PlaySFX(241, 256, ScreenXOf(caster), 1);
    }
    if (t == (close ? 32 : 40)) NewEfxFarAttackWithDistance(caster, -1);
    if (t == (close ? 52 : 60)) {
        if (target) target->state3 |= 9;
        StartBattleAnimHitEffectsDefault(target, p->flag);
        // A set flag means a miss: the default hit effects are still started with it, but neither
        // the hit graphics nor the hit sounds follow.
        if (!p->flag) {
            if (p->variant == 0) {
                PlaySFX(247, 256, ScreenXOf(target), 1);
                StartSubSpell_efxFireHITBG(target);
            } else {
                PlaySFX(248, 256, ScreenXOf(target), 1);
                StartSubSpell_efxElfireBG(target);
                StartSubSpell_efxElfireBGCOL(target);
                StartSubSpell_efxElfireOBJ(target);
            }
            EfxPlayHittedSFX(target);
        }
    }
    if (t == (close ? 85 : 96)) {
        SpellFx_Finish();
        RegisterEfxSpellCastEnd();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxFire[] = {
    PROC_NAME("efxFire"),
    PROC_REPEAT(Loop6C_efxFire),
    PROC_END,
};

// Miss or hit is decided here, once, and kept in flag for the whole spell. The variant is not set
// here, so a caller that needs it writes it to the returned task.
EfxProc* StartSpellMainProc(const ProcCmd* script, Anim* caster, bool darken) {
    SpellFx_Begin();
    if (darken) NewEfxSpellCast();
    SpellFx_ClearBG1Position();
    EfxProc* p = Efx(Proc_Start(script, PROC_TREE(3)));
    p->anim = caster;
    p->timer = 0;
    p->flag = (u8)MissOf(caster);
    return p;
}

int EfxSpellMainFrame(EfxProc* p) {
    int t = ++p->timer;
    // Starting the move on the first call is what lets a spell place its key frames at
    // EfxGetCamMovDuration() + n. A spell that moves the camera later has to count its timer
    // itself.
    if (t == 1) NewEfxFarAttackWithDistance(p->anim, -1);
    return t;
}

// Raises the semaphore for the new task, so the script passed in has to lower it exactly once when
// it ends. Only anim and timer are set; the caller fills in the rest.
Proc* StartEfxCountedTask(const ProcCmd* script, Anim* anim, int tree) {
    gEfxBgSemaphore++;
    Proc* proc = Proc_Start(script, PROC_TREE(tree));
    EfxProc* p = Efx(proc);
    p->anim = anim;
    p->timer = 0;
    return proc;
}

EfxProc* StartEfxSubProc(const ProcCmd* script, Anim* anim, int tree) {
    EfxProc* p = Efx(StartEfxCountedTask(script, anim, tree));
    // The cursor is the position in a frame table, so tasks that use EfxStepFrames have to start
    // from 0.
    p->cursor = 0;
    return p;
}

void EfxDropSprite(EfxProc* p) {
    if (p->child) AnimDelete(static_cast<Anim*>(p->child));
    // Clearing the pointer makes a second call harmless, as the sprite would otherwise be deleted
    // twice.
    p->child = nullptr;
}

void EfxEndSprite(Proc* proc) {
    EfxDropSprite(Efx(proc));
    gEfxBgSemaphore--;
    Proc_Break(proc);
}

void EfxSpellHit(Anim* target, int miss) {
    if (target) target->state3 |= 9;
    StartBattleAnimHitEffectsDefault(target, miss);
    if (!miss) EfxPlayHittedSFX(target);
}

void EfxObjLife_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // With limit 44 the sprite is removed on call 45. A task without a sprite counts the same time
    // and still returns its semaphore.
    if (++p->timer > p->limit) {
        if (p->child) AnimDelete(static_cast<Anim*>(p->child));
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// Setting the variant after the start is in time, because Loop6C_efxFire reads it only at the hit.
static void StartFireTome(Anim* caster, int variant) { StartSpellMainProc(ProcScr_efxFire, caster, true)->variant = (u8)variant; }

void StartSpellAnimFire(Anim* caster) { StartFireTome(caster, 0); }
void StartSpellAnimElfire(Anim* caster) { StartFireTome(caster, 1); }

// The end of a background sub-effect: BG1 cleared, the scene's colour effects back.
void EndBgSubEffect(Proc* proc) {
    SpellFx_ClearBG1();
    gEfxBgSemaphore--;
    SetDefaultColorEffects_();
    Proc_Break(proc);
}

// Returns the map to show when a new entry begins and -1 at the table's end; on another negative
// value the callers leave the picture as it is. The cursor goes through a local because the
// stepping function takes an s16 pointer.
int EfxStepFrames(EfxProc* p) {
    s16 cursor = (s16)p->cursor;
    int i = EfxAdvanceFrameLut(&p->timer, &cursor, static_cast<const u16*>(p->table));
    p->cursor = cursor;
    return i;
}

void Loop6C_efxFireBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // tsaClose and tsaOther hold cartridge addresses of pointer arrays, stored as numbers, so
        // CartLut has to resolve them for each map.
        SpellFx_WriteBgMap(p->anim, CartLut(Word(p->tsaClose), i), CartLut(Word(p->tsaOther), i));
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxFireBG[] = {
    PROC_NAME("efxFireBG"),
    PROC_REPEAT(Loop6C_efxFireBG),
    PROC_END,
};

void NewEfxFireBG(Anim* caster) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxFireBG, caster);
    p->table = kFrameConfigFireBG;
    p->tsaClose = AsWord(kRomTsaLutFireBgClose);
    p->tsaOther = AsWord(kRomTsaLutFireBgOther);
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalFireSpellBg), 32);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgFireSpellBg), 8192);
    SpellFx_SetSomeColorEffect();
}

static void EfxFireOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int t = ++p->timer;
    if (t == 37) PlaySFX(242, 256, ScreenXOf(p->anim), 1);
    // The sprite lives 50 calls and goes on the 51st; its second sound comes at 37, well before
    // that.
    if (t > 50) {
        if (p->child) AnimDelete(static_cast<Anim*>(p->child));
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxFireOBJ[] = {
    PROC_NAME("efxFireOBJ"),
    PROC_REPEAT(EfxFireOBJ_Loop),
    PROC_END,
};

void NewEfxFireOBJ(Anim* caster) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxFireOBJ, caster));
    Anim* sprite = EfxCreateFrontAnim(caster, HlvPtr<const void>(kRomAnimScrFireObjRFront),
                                      HlvPtr<const void>(kRomAnimScrFireObjLFront), HlvPtr<const void>(kRomAnimScrFireObjRBack),
                                      HlvPtr<const void>(kRomAnimScrFireObjLBack));
    p->child = sprite;
    // The offset is mirrored by side, 8 pixels across and 8 down. The colours and tiles are loaded
    // even when no sprite could be made.
    if (sprite) {
        sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(caster) == 0 ? -8 : 8));
        sprite->yPosition = (s16)(sprite->yPosition + 8);
    }
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalFireSpellSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgFireSpellSprites), 4096);
}

static void EfxFireHITBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* image = CartLut(Word(p->images), i);
        const void* map = CartLut(Word(p->tsaClose), i);
        // Image and map are checked separately. If NamedLut found no array, each frame gives null
        // and nothing is drawn, but the table still runs to its end and the semaphore is returned.
        if (image) SpellFx_RegisterBgGfx(image, 8192);
        if (map) SpellFx_WriteBgMap(p->anim, map, map);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxFireHITBG[] = {
    PROC_NAME("efxFireHITBG"),
    PROC_REPEAT(EfxFireHITBG_Loop),
    PROC_END,
};

// A pointer array the game names only by symbol; 0 (logged once) when the table gives none.
u32 NamedLut(const char* symbol) {
    u32 address = FindContentAssetAddress(symbol);
    if (address != 0) return address;
    // Each missing symbol is told once (the first few dozen of them).
    static const char* sTold[32];
    static int sToldCount;
    for (int i = 0; i < sToldCount; i++)
        if (strcmp(sTold[i], symbol) == 0) return 0;
    if (sToldCount < 32) {
        // Only the pointer is kept, so the symbol has to stay valid for the whole run, as a string
        // literal does. Once all 32 places are taken, further symbols still return 0 but are not
        // logged.
        sTold[sToldCount++] = symbol;
        PortLog("[banim] no cartridge place for %s; nothing shown\n", symbol);
    }
    return 0;
}

void StartSubSpell_efxFireHITBG(Anim* target) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxFireHITBG, target);
    p->table = FrameConfig_AnimaHitBG;
    p->tsaClose = p->tsaOther = AsWord(NamedLut("TsaLut_AnimaHitBG"));
    p->images = AsWord(NamedLut("ImgLut_AnimaHitBG"));
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxFireHitBG), 32);
    SpellFx_SetSomeColorEffect();
    HitBgOffsetFor(target);
}

static void efxElfireBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The background stands still for 40 frames while efxElfireBGCOL_Loop changes its colours.
    // Clearing BG1 is this task's job, not that of the colour task.
    if (++p->timer == 40) {
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxElfireBG[] = {
    PROC_NAME("efxElfireBG"),
    PROC_REPEAT(efxElfireBG_Loop),
    PROC_END,
};

void StartSubSpell_efxElfireBG(Anim* target) {
    StartEfxCountedTask(ProcScr_efxElfireBG, target);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgEkrElfireBG), 8192);
    const void* map = HlvPtr<const void>(kRomTsaEkrElfireBG);
    SpellFx_WriteBgMap(target, map, map);
    // The position is cleared first because HitBgOffsetFor below writes it only at a distance; at
    // close range an old offset would otherwise remain.
    SpellFx_ClearBG1Position();
    SpellFx_SetSomeColorEffect();
    if (gEkrDistanceType != 0) {
        HitBgOffsetFor(target);
        // The map is 32 tiles wide and the screen shows 30, so the shift brings columns 30 and 31
        // into view. These two columns are adjusted over 20 rows, after the map has been written.
        EfxTmAddPalAndTile(gBG1TilemapBuffer + 30, 2, 20, 1, 256);
    }
}

void efxElfireBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // A palette is 16 colours of 2 bytes, so entry 13 starts at byte 416. Here tsaClose is a
        // real pointer, unlike the address number the fire background keeps in it.
        SpellFx_RegisterBgPal(static_cast<const u8*>(p->tsaClose) + 32 * i, 32);
    } else if (i == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxElfireBGCOL[] = {
    PROC_NAME("efxElfireBGCOL"),
    PROC_MARK(10),
    PROC_REPEAT(efxElfireBGCOL_Loop),
    PROC_END,
};

void StartSubSpell_efxElfireBGCOL(Anim* target) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxElfireBGCOL, target);
    p->table = kFrameConfigElfireBGCOL;
    p->tsaClose = HlvPtr<const void>(kRomPalEkrElfireBG);
    // The first palette is loaded at once, so the background does not wait for the task's first
    // step to get its colours.
    SpellFx_RegisterBgPal(p->tsaClose, 32);
}

static void efxElfireOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer > 40) {
        if (p->child) AnimDelete(static_cast<Anim*>(p->child));
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxElfireOBJ[] = {
    PROC_NAME("efxElfireOBJ"),
    PROC_REPEAT(efxElfireOBJ_Loop),
    PROC_END,
};

void StartSubSpell_efxElfireOBJ(Anim* target) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxElfireOBJ, target));
    const void* script = HlvPtr<const void>(GetAnimPosition(target) == 0 ? kRomAnimScrElfireObjLeft : kRomAnimScrElfireObjRight);
    // The script is already chosen by side, so the same one goes into all four places.
    Anim* sprite = EfxCreateFrontAnim(target, script, script, script, script);
    p->child = sprite;
    if (sprite) {
        // Mirrored by side like the fire sprite: +8 for position 1, -8 for the other.
        sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(target) == 1 ? 8 : -8));
        sprite->oamBase |= 0x400;  // attribute 0: semi-transparent
    }
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalEfxElfireOBJ), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgEfxElfireOBJ), 2048);
}

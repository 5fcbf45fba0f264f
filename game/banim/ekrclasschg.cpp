// The promotion sequence of the battle scene and its parts: the two animated backgrounds, the
// three light sprites, the old unit's whitening and the new unit's glowing silhouette.
#include "game/banim/ekrclasschg.h"
#include <cstdio>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// ---- Cartridge places ----

constexpr u32 kRomClasschgObjImg = 0x08791D9C;     // 4,096 bytes, compressed
constexpr u32 kRomClasschgObjPal = 0x08792194;
constexpr u32 kRomClasschgObjGain = 0x08792928;
constexpr u32 kRomClasschgObjDrop = 0x08792958;
constexpr u32 kRomClasschgObjDiffusion = 0x08792988;
constexpr u32 kRomClasschgFinPal = 0x08791D7C;
constexpr u32 kRomClasschgFinImg = 0x086849B8;
constexpr u32 kRomClasschgFinTsa = 0x08684AB8;     // 32 x 32, not compressed

// The background's entries the program knows; the others come from the asset table by name.
constexpr u32 kRomClasschgBgTsaFirst = 0x087932EC;
constexpr u32 kRomClasschgBgTsaLast = 0x087A4E0C;
constexpr u32 kRomClasschgBgImgShared = 0x087929B8;   // entries 0-6
constexpr u32 kRomClasschgBgImgFirstOwn = 0x087939FC; // entry 7
constexpr u32 kRomClasschgBgImgLast = 0x087A44D8;

// Builds a name such as ClasschgBgTsa_05 and looks it up in the asset table. A result of 0 means
// the entry is unknown; Cart turns it into a null pointer, and the background step then leaves
// that part of the picture as it was.
static u32 NamedEntry(const char* kind, int i) {
    char symbol[32];
    snprintf(symbol, sizeof symbol, "ClasschgBg%s_%02d", kind, i);
    u32 address = FindContentAssetAddress(symbol);
    if (address == 0) PORT_LOG_LIMITED(2, "[banim] no cartridge place for %s: that promotion frame shows nothing\n", symbol);
    return address;
}

u32 ClasschgBgTsa(int i) {
    if (i < 0 || i >= kClasschgBgEntries) return 0;
    if (i == 0) return kRomClasschgBgTsaFirst;
    if (i == kClasschgBgEntries - 1) return kRomClasschgBgTsaLast;
    return NamedEntry("Tsa", i);
}

// Entries 0 to 6 share one image, 7 and 36 have fixed places, and 8 to 35 are looked up by name.
// An index outside 0 to 36 gives 0.
u32 ClasschgBgImg(int i) {
    if (i < 0 || i >= kClasschgBgEntries) return 0;
    if (i <= 6) return kRomClasschgBgImgShared;
    if (i == 7) return kRomClasschgBgImgFirstOwn;
    if (i == kClasschgBgEntries - 1) return kRomClasschgBgImgLast;
    return NamedEntry("Img", i);
}

u32 ClasschgBgPal(int i) {
    if (i < 0 || i >= kClasschgBgEntries) return 0;
    // One palette serves a run of entries: 0 to 6, 7 to 16, 17 to 31 and 32 to 36. Entry 20, for
    // instance, takes the third.
    return i <= 6 ? 0x087932CC : i <= 16 ? 0x087997F8 : i <= 31 ? 0x087A18D0 : 0x087A4A68;
}

// Accepts only addresses in the cartridge's range. The 0 of a failed lookup becomes null, so
// callers have to test the result before loading from it.
static const void* Cart(u32 address) {
    return address >= 0x08000000 && address < 0x0A000000 ? HlvPtr<const void>(address) : nullptr;
}

// ---- Frame tables ----

// clang-format off
const u16 ClasschgBgFrameLut1[] = {
    1, 2, 0, 40, 2, 2, 0, 20, 3, 2, 0, 8, 2, 2, 0, 2, 1, 2,
    7, 2, 8, 2, 9, 2, 10, 2, 11, 2, 12, 2, 13, 2, 14, 2, 15, 2, 16, 2,
    0xFFFF, 0,
};
// Pairs of an entry and the frames to hold it, closed by 0xFFFF. These add up to 62 frames, so the
// run started on frame 256 is over near 318, before efxClasschgFIN takes BG1 on 324. A table long
// enough to pass that point would have its closing clear wipe the silhouette's pattern. The first
// table holds 100 frames and, started on 40, ends near 140.
const u16 ClasschgBgFrameLut2[] = {
    17, 2, 18, 2, 19, 2, 20, 2, 21, 2, 22, 2, 23, 2, 24, 2, 25, 2, 26, 2, 27, 2, 28, 2, 29, 2, 30, 2, 31, 2,
    4, 2, 5, 2, 6, 2, 0, 2, 5, 2, 0, 2, 4, 2, 0, 2, 5, 2, 0, 2, 6, 2,
    32, 2, 33, 2, 34, 2, 35, 2, 36, 2,
    0xFFFF, 0,
};
// clang-format on

// ---- The backgrounds ----

static void EfxClasschgBgMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    // An entry number means a new picture is due and -1 means the table has ended; any other
    // negative value leaves the present picture up.
    int i = EfxStepFrames(p);
    if (i >= 0) {
        if (const void* image = Cart(ClasschgBgImg(i))) SpellFx_RegisterBgGfx(image, 8192);
        if (const void* palette = Cart(ClasschgBgPal(i))) SpellFx_RegisterBgPal(palette, 32);
        // The map is written for the side opposite the task's anim. That is why EkrClasschgMain
        // starts the first background with the new unit, to place it for the old one, and the
        // second the other way round.
        if (const void* map = Cart(ClasschgBgTsa(i))) SpellFx_WriteBgMap(GetAnimAnotherSide(p->anim), map, map);
    } else if (i == -1) {
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxClasschgBG[] = {
    PROC_NAME("efxClasschgBG"),
    PROC_REPEAT(EfxClasschgBgMain),
    PROC_END,
};

static void NewEkrClasschgBG(Anim* anim, const u16* frames) {
    EfxProc* p = Efx(Proc_Start(ProcScr_efxClasschgBG, PROC_TREE(3)));
    if (p) {
        p->anim = anim;
        p->timer = 0;
        p->cursor = 0;
        p->table = frames;
    }
    SpellFx_SetSomeColorEffect();
}

void NewEkrClasschgBG1(Anim* anim) { NewEkrClasschgBG(anim, ClasschgBgFrameLut1); }
void NewEkrClasschgBG2(Anim* anim) { NewEkrClasschgBG(anim, ClasschgBgFrameLut2); }

// ---- The light sprites ----

static void EfxClasschgOBJMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxDropSprite(p);
    Proc_Break(proc);
}

// The sleep is the sprite's lifetime: it stays up for 100 frames, then the next step drops it and
// ends the task. The other two scripts work the same way.
const ProcCmd ProcScr_efxClasschgOBJGain[] = {
    PROC_NAME("efxClasschgOBJGain"),
    PROC_SLEEP(100),
    PROC_REPEAT(EfxClasschgOBJMain),
    PROC_END,
};
const ProcCmd ProcScr_efxClasschgOBJDrop[] = {
    PROC_NAME("efxClasschgOBJDrop"),
    PROC_SLEEP(100),
    PROC_REPEAT(EfxClasschgOBJMain),
    PROC_END,
};
const ProcCmd ProcScr_efxClasschgOBJDiffusion[] = {
    PROC_NAME("efxClasschgOBJDiffusion"),
    PROC_SLEEP(100),
    PROC_REPEAT(EfxClasschgOBJMain),
    PROC_END,
};

// Loads the palette and image that the three light sprites share, then creates the sprite and
// hands it to the task through `child`. One animation script fills all four places, so whichever
// of them the helper picks, the picture is the same.
static void NewEfxClasschgOBJ(const ProcCmd* script, Anim* anim, u32 spriteScript) {
    EfxProc* p = Efx(Proc_Start(script, PROC_TREE(3)));
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomClasschgObjPal), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomClasschgObjImg), 4096);
    const void* s = HlvPtr<const void>(spriteScript);
    Anim* sprite = EfxCreateFrontAnim(anim, s, s, s, s);
    if (p) {
        p->anim = anim;
        p->child = sprite;
    } else if (sprite) {
        // Without a task nothing would drop the sprite later, so it is deleted at once.
        AnimDelete(sprite);
    }
}

void NewEfxClasschgOBJGain(Anim* anim) { NewEfxClasschgOBJ(ProcScr_efxClasschgOBJGain, anim, kRomClasschgObjGain); }
void NewEfxClasschgOBJDrop(Anim* anim) { NewEfxClasschgOBJ(ProcScr_efxClasschgOBJDrop, anim, kRomClasschgObjDrop); }
void NewEfxClasschgOBJDiffusion(Anim* anim, int otherSide) {
    Anim* on = otherSide ? GetAnimAnotherSide(anim) : anim;
    if (on) NewEfxClasschgOBJ(ProcScr_efxClasschgOBJDiffusion, on, kRomClasschgObjDiffusion);
}

// ---- The glowing silhouette and its visible copy ----

struct EfxClasschgSilhouetteProc {
    u8 header[41];
    u8 pad29[3];
    // Passes made so far. Both the silhouette and its visible copy count it up to `duration`.
    u16 timer;      // 0x2C
    u16 duration;   // 0x2E
    u8 pad30[0x2C];
    Anim* anim;     // 0x5C
};
static_assert(sizeof(EfxClasschgSilhouetteProc) <= 108 && offsetof(EfxClasschgSilhouetteProc, anim) == 0x5C);

static EfxClasschgSilhouetteProc* Sil(Proc* proc) { return reinterpret_cast<EfxClasschgSilhouetteProc*>(proc); }

constexpr u32 kOamObjWindow = 0x800;   // attribute 0: the sprite draws the object window

static void SetSpritePriority(Anim* anim, int priority) {
    // Priority is held in bits 10 and 11 of OAM attribute 2, and a lower number lies nearer the
    // viewer. Setting priority 1 on 0x5880 gives 0x5480; the tile and palette bits are kept.
    anim->oam2Base = (u16)((anim->oam2Base & ~0x0C00) | (priority & 3) << 10);
}

static void EfxClasschgFinMain(Proc* proc) {
    EfxClasschgSilhouetteProc* p = Sil(proc);
    // Scrolls the pattern by one line per frame. Below 0 the offset wraps to 0xFFFF, of which the
    // hardware uses the low nine bits, so the movement goes on smoothly.
    gLCDControlBuffer.bgoffset[1].y = (u16)(gLCDControlBuffer.bgoffset[1].y - 1);
    if (++p->timer != p->duration) return;
    SpellFx_ClearBG1();
    SetDefaultColorEffects_();
    if (p->anim) {
        // Takes back both marks that NewEfxClasschgFIN put on the sprite; left in window mode, the
        // unit itself would not be drawn.
        p->anim->oamBase &= ~kOamObjWindow;
        SetSpritePriority(p->anim, 2);
    }
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxClasschgFIN[] = {
    PROC_NAME("efxClasschgFIN"),
    PROC_REPEAT(EfxClasschgFinMain),
    PROC_END,
};

// Fills BG1 with the pattern and turns the unit's sprite into a window shape. A sprite in that
// mode is not drawn itself, which is why EkrClasschgMain starts NewEfxClasschgCLONE on the same
// frame and for the same duration.
void NewEfxClasschgFIN(Anim* anim, int duration) {
    EfxClasschgSilhouetteProc* p = Sil(Proc_Start(ProcScr_efxClasschgFIN, PROC_TREE(3)));
    if (!p) return;
    p->anim = anim;
    p->timer = 0;
    p->duration = (u16)duration;
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomClasschgFinPal), 32);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomClasschgFinImg), 8192);
    EfxTmCpyBG(HlvPtr<const u16>(kRomClasschgFinTsa), gBG1TilemapBuffer, 32, 32, 1, 256);
    BG_EnableSyncByMask(2);
    SpellFx_SetSomeColorEffect();
    // BG1 counts for 14/16 and the layer below for 8/16: a channel of 16 over one of 8 gives 14 +
    // 4 = 18. This follows the general colour effect call so that these weights are the last ones
    // set.
    SetBlendConfig(BLEND_ALPHA, 14, 8, 0);
    // Only the object window: everything but BG0 shows through it, with the colour effect.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x8000);
    gLCDControlBuffer.winInOut[3] = (u8)((gLCDControlBuffer.winInOut[3] & 0xC0) | 0x3E);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    SetBlendBackdropB(1);
    if (anim) {
        anim->oamBase |= kOamObjWindow;
        SetSpritePriority(anim, 1);
    }
}

// The unit drawn once more as a plain sprite, above the window's pattern.
static void EfxClasschgCloneMain(Proc* proc) {
    EfxClasschgSilhouetteProc* p = Sil(proc);
    if (Anim* anim = p->anim) {
        // Works on a copy because clearing the window bit on the real anim would lose the
        // silhouette. The copy lives for this pass only, so the unit has to be drawn again on each
        // frame.
        Anim copy = *anim;
        copy.oamBase &= ~kOamObjWindow;
        SetSpritePriority(&copy, 2);
        AnimDisplay(&copy);
    }
    if (++p->timer >= p->duration) Proc_Break(proc);
}

static void EfxClasschgCloneCallBack(Proc*) {}

const ProcCmd ProcScr_efxClasschgCLONE[] = {
    PROC_NAME("efxClasschgCLONE"),
    PROC_ONEND(EfxClasschgCloneCallBack),
    PROC_REPEAT(EfxClasschgCloneMain),
    PROC_END,
};

void NewEfxClasschgCLONE(Anim* anim, int duration) {
    EfxClasschgSilhouetteProc* p = Sil(Proc_Start(ProcScr_efxClasschgCLONE, PROC_TREE(4)));
    if (!p) return;
    p->anim = anim;
    p->timer = 0;
    p->duration = (u16)duration;
}

// ---- The unit's whitening ----

struct EfxWhiteInOutUnitProc {
    u8 header[41];
    u8 pad29[3];
    u16 timer;      // 0x2C
    u16 duration;   // 0x2E
    // Whitening levels for the first and last pass, between 0 (the unit's own colours) and 16
    // (white).
    s16 from;       // 0x30
    s16 to;         // 0x32
    u8 pad34[0x28];
    Anim* anim;     // 0x5C
};
static_assert(sizeof(EfxWhiteInOutUnitProc) <= 108 && offsetof(EfxWhiteInOutUnitProc, anim) == 0x5C);

static void EfxWhiteInOutUnitMain(Proc* proc) {
    EfxWhiteInOutUnitProc* p = reinterpret_cast<EfxWhiteInOutUnitProc*>(proc);
    int side = p->anim ? GetAnimPosition(p->anim) : 0;
    // Banks from 16 up are sprite palettes, so side 0 uses sprite palette 7 and side 1 uses 9.
    // Bank 23 begins at colour 23 * 16 = 368.
    int bank = 16 + (side ? 9 : 7);
    int level = Interpolate(0, p->from, p->to, p->timer, p->duration);
    // Each pass starts again from the saved colours. The whitening changes the buffer in place, so
    // without this reload every level would be applied on top of the one before. If there is no
    // backup, the buffer is used as it stands.
    if (const u16* backup = gpEfxUnitPaletteBackup[side]) memcpy(gPaletteBuffer + bank * 16, backup, 32);
    EfxPalWhiteInOut(gPaletteBuffer, bank, 1, level);
    EnablePaletteSync();
    // The timer runs from 0 to `duration` inclusive so that the final level is reached: 12 frames
    // take 13 passes. The palette is left at that level when the task ends.
    if (++p->timer > p->duration) Proc_Break(proc);
}

const ProcCmd ProcScr_efxWhiteInOutUnit[] = {
    PROC_NAME("efxWhiteInOutUnit"),
    PROC_REPEAT(EfxWhiteInOutUnitMain),
    PROC_END,
};

// Direction 0 takes the unit from its own colours to white; any other value takes it from white
// back to its colours.
void NewEfxWhiteInOutUnit(Anim* anim, int duration, int direction) {
    EfxWhiteInOutUnitProc* p = reinterpret_cast<EfxWhiteInOutUnitProc*>(Proc_Start(ProcScr_efxWhiteInOutUnit, PROC_TREE(4)));
    if (!p) return;
    p->anim = anim;
    p->timer = 0;
    p->duration = (u16)duration;
    p->from = (s16)(direction ? 16 : 0);
    p->to = (s16)(direction ? 0 : 16);
}

// ---- The sequence ----

static void WindowsOff() { gLCDControlBuffer.dispcnt &= (u16)~0xE000; }

static void AllBgOffsetsZero() {
    for (int bg = 0; bg < 4; bg++) BG_SetPosition(bg, 0, 0);
}

// The frames on which the sequence's light sounds play (318), with its three others.
static const u16 kClasschgSound318[] = {40, 82, 104, 114, 116, 118, 286, 288, 290, 294, 298, 302, 306};

// Returns 0 for a silent frame, which lets EkrClasschgMain skip the call. Frame 286 gives 318, 120
// gives 315 and 121 gives 0.
static int SoundOfFrame(int n) {
    for (u16 f : kClasschgSound318)
        if (f == n) return 318;
    switch (n) {
    case 120: return 315;
    case 256: return 997;
    case 308: return 998;
    default: return 0;
    }
}

static void EkrClasschgMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* anim = p->anim;
    Anim* other = GetAnimAnotherSide(anim);
    // Counted before the switch, so the first pass is frame 1 and the last is 572. `anim` is the
    // old class and `other` the new one.
    int n = ++p->timer;
    switch (n) {
    case 1:
        AllBgOffsetsZero();
        DisableEfxStatusUnits(anim);
        if (other) DisableEfxStatusUnits(other);
        WindowsOff();
        NewEfxClasschgOBJGain(anim);
        break;
    case 40: NewEkrClasschgBG1(other); break;
    case 135: NewEfxALPHA(anim, 0, 56, 16, 0, 0); break;
    // Twelve frames of whitening bring the old unit to full white at about the time frame 148
    // hides it.
    case 136: NewEfxWhiteInOutUnit(anim, 12, 0); break;
    case 140:
        NewEfxFlashBgWhite(anim, 10);
        BG_SetPosition(1, 0, 8);
        break;
    case 146: NewEfxClasschgOBJDiffusion(anim, 0); break;
    case 148: SetAnimStateHidden(1); break;
    case 186: SetSpritePriority(anim, 1); break;
    case 216: if (other) NewEfxClasschgOBJDrop(other); break;
    case 256:
        NewEkrClasschgBG2(anim);
        WindowsOff();
        // Comes after the background's start, which sets a colour effect of its own. The first
        // layer begins with weight 0 here, and the fade on the next line is given the same 0 and
        // 16 as its range.
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(anim, 0, 56, 0, 16, 0);
        AllBgOffsetsZero();
        break;
    case 286:
        // The new unit is revealed on the same frame as the white flash, which covers its sudden
        // appearance.
        SetAnimStateUnHidden(0);
        NewEfxFlashBgWhite(anim, 8);
        if (other) NewEfxFlashUnit(other, 0, 32, 0);
        break;
    case 314:
        if (other) SetSpritePriority(other, 1);
        // Closes the spell that NewEkrClassChg opened with NewEfxSpellCast, so the two calls have
        // to stay paired.
        RegisterEfxSpellCastEnd();
        NewEfxWhiteIN(other, 10, 70);
        break;
    case 324:
        // The silhouette, its copy and the two tasks for the background's movement are all given
        // 130 frames. The fade's 90 + 40 make the same 130, and its 14 is the weight that the
        // silhouette sets, so these numbers have to be changed together.
        NewEfxClasschgFIN(other, 130);
        NewEfxClasschgCLONE(other, 130);
        NewEfxALPHA(other, 90, 40, 14, 0, 2);
        NewefxRestRST(other, 130, 10, 256, 1);
        NewEfxRestWINH_(other, 130, 0);
        PlaySFX(317, 256, other ? other->xPosition : 0, 1);
        break;
    case 332: NewEfxClasschgOBJDiffusion(anim, 1); break;
    default: break;
    }
    // Sounds are looked up apart from the switch because many fall on frames without a visual
    // step, such as 82, while others, such as 286, share their frame with one.
    if (int song = SoundOfFrame(n)) PlaySFX(song, 256, anim->xPosition, 1);
    if (n == kClasschgFrames) Proc_Break(proc);
}

// Repeats without a break, so the task stays alive with its flag at 1. EkrClasschgFinished can
// then read it until EndEkrClasschg ends the task.
static void EkrClasschgRegisterDone(Proc* proc) { Efx(proc)->flag = 1; }

// Ending the sequence ends every status task (and forgets the sequence).
static void EkrClasschgOnEnd(Proc*) {
    gpProcEkrClasschg = nullptr;
    EndEfxStatusUnit();
}

const ProcCmd ProcScr_ekrClasschg[] = {
    PROC_NAME("ekrClasschg"),
    PROC_ONEND(EkrClasschgOnEnd),
    PROC_REPEAT(EkrClasschgMain),
    PROC_REPEAT(EkrClasschgRegisterDone),
    PROC_END,
};

void NewEkrClassChg(Anim* anim) {
    if (!anim) {
        PORT_LOG_LIMITED(1, "[banim] the promotion has no unit on the right: nothing is shown\n");
        return;
    }
    NewEfxSpellCast();
    EfxProc* p = Efx(Proc_Start(ProcScr_ekrClasschg, PROC_TREE(3)));
    // Stored before the null test: if the task could not start, the null kept here makes
    // EkrClasschgFinished answer 1 and the scene does not wait for it.
    gpProcEkrClasschg = reinterpret_cast<Proc*>(p);
    if (!p) return;
    p->anim = anim;
    p->timer = 0;
    p->flag = 0;
}

// With no sequence running (none could start) there is nothing to wait for.
int EkrClasschgFinished() { return gpProcEkrClasschg ? Efx(gpProcEkrClasschg)->flag == 1 : 1; }

void EndEkrClasschg() {
    // Ending the task also runs EkrClasschgOnEnd, so the status tasks end with it, even when the
    // sequence is cut short.
    if (gpProcEkrClasschg) Proc_End(gpProcEkrClasschg);
    gpProcEkrClasschg = nullptr;
}

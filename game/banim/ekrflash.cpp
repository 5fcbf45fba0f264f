// The battle scene's whole-screen palette flashes and white fades.
#include "game/banim/ekrflash.h"
#include <cstring>
#include "game/banim/ekrfxhelp.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// A view laid over a Proc slot, with its fields placed in the slot's user area. The asserts below
// hold the offsets and make sure that the view does not outgrow the slot, since a larger one would
// write into memory beyond the task.
struct EfxFlashBgProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;   // 0x2C
    s16 frames;    // 0x2E: the flash's length, or the fade's hold
    s16 fade;      // 0x30
    u8 pad32[0x2A];
    Anim* anim;    // 0x5C
};
static_assert(offsetof(EfxFlashBgProc, counter) == 0x2C && offsetof(EfxFlashBgProc, frames) == 0x2E &&
              offsetof(EfxFlashBgProc, fade) == 0x30 && offsetof(EfxFlashBgProc, anim) == 0x5C &&
              sizeof(EfxFlashBgProc) <= sizeof(Proc));
EfxFlashBgProc* F(Proc* proc) { return reinterpret_cast<EfxFlashBgProc*>(proc); }

// The work palette straight into palette memory; the game's upload waits meanwhile.
void WriteEfxPal() {
    // Copies 512 colours, background and sprite halves together. The upload is switched off again
    // on each call, so the game's own palette cannot replace the effect's in between.
    memcpy(HlvPtr<void>(HLV_PLTT_BASE), gEfxPal, sizeof(u16) * 512);
    SetPaletteUploadOff();
}

// Counts before it compares, so `frames` calls show the colour, and a length of 0 or less still
// shows it once.
void EfxFlashBgMain(Proc* proc) {
    EfxFlashBgProc* p = F(proc);
    WriteEfxPal();
    if (++p->counter >= p->frames) Proc_Break(proc);
}

// However the effect ends (also when the scene ends it), the game's palette comes back at
// the next VBlank.
void EfxFlashRestorePalSync(Proc* proc) {
    SetPaletteUploadOn();
    Proc_Break(proc);
}
void EfxFlashOnEnd(Proc*) { SetPaletteUploadOn(); }

}  // namespace

const ProcCmd ProcScr_efxFlashBG[] = {
    PROC_NAME("efxFlashBG"),
    PROC_MARK(10),
    PROC_ONEND(EfxFlashOnEnd),
    PROC_REPEAT(EfxFlashBgMain),
    PROC_REPEAT(EfxFlashRestorePalSync),
    PROC_END,
};

namespace {

// The colour is filled in once here and each later call only copies it. gEfxPal is the same work
// buffer that the white fades rebuild.
Proc* StartFlash(Anim* anim, int frames, u16 colour) {
    EfxFlashBgProc* p = F(Proc_Start(ProcScr_efxFlashBG, PROC_TREE(0)));
    p->anim = anim;
    p->counter = 0;
    p->frames = (s16)frames;
    for (u16& c : gEfxPal) c = colour;
    return reinterpret_cast<Proc*>(p);
}

// ---- White fades ----

void WriteWhitened(int level) {
    // Starts from a fresh copy of the game's palette on each call, so the level is absolute,
    // gPaletteBuffer stays untouched and changes the game makes during a fade show through.
    memcpy(gEfxPal, gPaletteBuffer, sizeof(u16) * 512);
    EfxPalWhiteInOut(gEfxPal, 0, 32, level);
    WriteEfxPal();
}

// Holds level From for frames + 1 calls, as the test is "greater than". The counter is then
// cleared because the fade step uses it as its position.
template <int From, int To>
void EfxWhiteHold(Proc* proc) {
    EfxFlashBgProc* p = F(proc);
    WriteWhitened(From);
    if (++p->counter > p->frames) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

// The counter runs from 0 to `fade` inclusive, so both end levels are written. A fade of 8 from 0
// to 16 writes 0, 2, 4 and so on up to 16 in nine calls.
template <int From, int To>
void EfxWhiteFade(Proc* proc) {
    EfxFlashBgProc* p = F(proc);
    WriteWhitened(Interpolate(INTERPOLATE_LINEAR, From, To, p->counter, p->fade));
    if (++p->counter > p->fade) Proc_Break(proc);
}

// The extra parentheses keep the comma between the template arguments from splitting the macro's
// argument.
const ProcCmd ProcScr_efxWhiteOUT[] = {
    PROC_NAME("efxWhiteOUT"),
    PROC_ONEND(EfxFlashOnEnd),
    PROC_REPEAT((EfxWhiteHold<0, 16>)),
    PROC_REPEAT((EfxWhiteFade<0, 16>)),
    PROC_REPEAT(EfxFlashRestorePalSync),
    PROC_END,
};

const ProcCmd ProcScr_efxWhiteIN[] = {
    PROC_NAME("efxWhiteIN"),
    PROC_ONEND(EfxFlashOnEnd),
    PROC_REPEAT((EfxWhiteHold<16, 0>)),
    PROC_REPEAT((EfxWhiteFade<16, 0>)),
    PROC_REPEAT(EfxFlashRestorePalSync),
    PROC_END,
};

Proc* StartWhite(const ProcCmd* script, Anim* anim, int hold, int fade) {
    EfxFlashBgProc* p = F(Proc_Start(script, PROC_TREE(0)));
    p->anim = anim;
    p->counter = 0;
    p->frames = (s16)hold;
    // At least 1, so that Interpolate is never given a length of zero.
    p->fade = (s16)(fade > 0 ? fade : 1);
    return reinterpret_cast<Proc*>(p);
}

}  // namespace

// Sets the five bits of each channel; the palette hardware ignores the top bit.
Proc* NewEfxFlashBgWhite(Anim* anim, int frames) { return StartFlash(anim, frames, 0xFFFF); }
Proc* NewEfxFlashBgBlack(Anim* anim, int frames) { return StartFlash(anim, frames, 0x0000); }
Proc* NewEfxWhiteOUT(Anim* anim, int hold, int fade) { return StartWhite(ProcScr_efxWhiteOUT, anim, hold, fade); }
Proc* NewEfxWhiteIN(Anim* anim, int hold, int fade) { return StartWhite(ProcScr_efxWhiteIN, anim, hold, fade); }

// Screen and palette fades, each a short proc.
#include "game/engine/fade.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

// ---- Blend fades ----

static BlendFadeProc* Blend(Proc* proc) { return reinterpret_cast<BlendFadeProc*>(proc); }

// Bit 5 of a window control byte lets colour effects act inside that window; without it a windowed
// area would keep its plain colours during a blend fade.
constexpr u8 kWinColorEffects = 0x20;

// Sets up either end of a blend fade: evy starts at 16 (solid colour) when fromFull, else at 0.
// The speed isn't touched here, as StartBlendFade stores it in the proc once the start call has
// returned.
static void BlendFadeInit(Proc* proc, int mode, bool fromFull) {
    for (u8& w : gLCDControlBuffer.winInOut) w |= kWinColorEffects;
    SetBlendConfig(mode, 0, 0, fromFull ? 16 : 0);
    // All four backgrounds and the objects are first targets, and the backdrop below, so no part
    // of the screen stays out of the fade.
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
    if (fromFull) {
        SetBlendTargetB(1, 1, 1, 1, 1);
        SetBlendBackdropB(1);
    }
    // The accumulator counts in sixteenths of an evy step, so 256 matches evy 16. The two must
    // agree at the start or the first loop call would make the brightness jump.
    Blend(proc)->accumulator = fromFull ? 256 : 0;
}

static void FadeToBlack_Init(Proc* proc) { BlendFadeInit(proc, BLEND_DARKEN, false); }
static void FadeFromBlack_Init(Proc* proc) { BlendFadeInit(proc, BLEND_DARKEN, true); }
static void FadeToWhite_Init(Proc* proc) { BlendFadeInit(proc, BLEND_BRIGHTEN, false); }
static void FadeFromWhite_Init(Proc* proc) { BlendFadeInit(proc, BLEND_BRIGHTEN, true); }

// Raises evy to 16. The end test comes first, so the full colour is written in one call and the
// proc ends in the next: speed 64 writes 4, 8, 12 and 16, and the fifth call ends it. The speed
// must be positive or evy never gets there.
static void BlendFadeIn_Loop(Proc* proc) {
    if (gLCDControlBuffer.evy == 16) {
        Proc_End(proc);
        return;
    }
    BlendFadeProc* p = Blend(proc);
    // The clamp makes evy land on exactly 16, which the end test compares for equality. At speed
    // 100 the accumulator runs 100, 200, 256; an unclamped 300 would give 18 and miss the test.
    p->accumulator = (s16)(p->accumulator + p->speed > 256 ? 256 : p->accumulator + p->speed);
    gLCDControlBuffer.evy = (u8)(p->accumulator / 16);
}

// Lowers evy to 0, ending one call after it gets there. The division rounds down, so evy is 0 as
// soon as the accumulator drops below 16: at speed 4 that is after 61 updates (256 - 244 = 12),
// not 64.
static void BlendFadeOut_Loop(Proc* proc) {
    if (gLCDControlBuffer.evy == 0) {
        Proc_End(proc);
        return;
    }
    BlendFadeProc* p = Blend(proc);
    p->accumulator = (s16)(p->accumulator - p->speed < 0 ? 0 : p->accumulator - p->speed);
    gLCDControlBuffer.evy = (u8)(p->accumulator / 16);
}

// Scripts that fade to a colour raise evy, those that fade from one lower it. Free and locking
// fades share these scripts, and FadeExists finds them by script.
const ProcCmd ProcScr_FadeToBlack[] = {
    PROC_CALL(FadeToBlack_Init), PROC_YIELD, PROC_REPEAT(BlendFadeIn_Loop), PROC_END,
};
const ProcCmd ProcScr_FadeFromBlack[] = {
    PROC_CALL(FadeFromBlack_Init), PROC_YIELD, PROC_REPEAT(BlendFadeOut_Loop), PROC_END,
};
const ProcCmd ProcScr_FadeToWhite[] = {
    PROC_CALL(FadeToWhite_Init), PROC_YIELD, PROC_REPEAT(BlendFadeIn_Loop), PROC_END,
};
const ProcCmd ProcScr_FadeFromWhite[] = {
    PROC_CALL(FadeFromWhite_Init), PROC_YIELD, PROC_REPEAT(BlendFadeOut_Loop), PROC_END,
};

// A free fade ignores parent and runs in tree 3; a blocking one is started on the parent, which
// therefore has to be given.
static void StartBlendFade(const ProcCmd* script, int speed, Proc* parent, bool blocking) {
    Proc* proc = blocking ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
    if (proc) Blend(proc)->speed = (s16)speed;
}

void StartFadeToBlack(int speed) { StartBlendFade(ProcScr_FadeToBlack, speed, nullptr, false); }
void StartFadeFromBlack(int speed) { StartBlendFade(ProcScr_FadeFromBlack, speed, nullptr, false); }
void StartLockingFadeToBlack(int speed, Proc* parent) { StartBlendFade(ProcScr_FadeToBlack, speed, parent, true); }
void StartLockingFadeFromBlack(int speed, Proc* parent) { StartBlendFade(ProcScr_FadeFromBlack, speed, parent, true); }
void StartLockingFadeToWhite(int speed, Proc* parent) { StartBlendFade(ProcScr_FadeToWhite, speed, parent, true); }
void StartLockingFadeFromWhite(int speed, Proc* parent) { StartBlendFade(ProcScr_FadeFromWhite, speed, parent, true); }

void StartSlowFadeToBlack() { StartFadeToBlack(FADE_SPEED_SLOW); }
void StartMidFadeToBlack() { StartFadeToBlack(FADE_SPEED_MID); }
void StartFastFadeToBlack() { StartFadeToBlack(FADE_SPEED_FAST); }
void StartSlowFadeFromBlack() { StartFadeFromBlack(FADE_SPEED_SLOW); }
void StartMidFadeFromBlack() { StartFadeFromBlack(FADE_SPEED_MID); }
void StartFastFadeFromBlack() { StartFadeFromBlack(FADE_SPEED_FAST); }
void StartSlowLockingFadeToBlack(Proc* parent) { StartLockingFadeToBlack(FADE_SPEED_SLOW, parent); }
void StartMidLockingFadeToBlack(Proc* parent) { StartLockingFadeToBlack(FADE_SPEED_MID, parent); }
void StartFastLockingFadeToBlack(Proc* parent) { StartLockingFadeToBlack(FADE_SPEED_FAST, parent); }
void StartSlowLockingFadeFromBlack(Proc* parent) { StartLockingFadeFromBlack(FADE_SPEED_SLOW, parent); }
void StartMidLockingFadeFromBlack(Proc* parent) { StartLockingFadeFromBlack(FADE_SPEED_MID, parent); }
void StartFastLockingFadeFromBlack(Proc* parent) { StartLockingFadeFromBlack(FADE_SPEED_FAST, parent); }
void StartSlowLockingFadeToWhite(Proc* parent) { StartLockingFadeToWhite(FADE_SPEED_SLOW, parent); }
void StartSlowLockingFadeFromWhite(Proc* parent) { StartLockingFadeFromWhite(FADE_SPEED_SLOW, parent); }

// Sees blend fades only: fade cores and palette fades run under other scripts and aren't counted.
int FadeExists() {
    return Proc_Find(ProcScr_FadeToBlack) || Proc_Find(ProcScr_FadeFromBlack) || Proc_Find(ProcScr_FadeToWhite) ||
           Proc_Find(ProcScr_FadeFromWhite);
}

// The first call already breaks out when no fade is there, so the fade has to be started before a
// script reaches this wait.
void WaitForFade(Proc* proc) {
    if (!FadeExists()) Proc_Break(proc);
}

// ---- Colour-fade cores ----

static FadeCoreProc* Core(Proc* proc) { return reinterpret_cast<FadeCoreProc*>(proc); }

// 512 is 32 palette ticks of 16 each, one for every level of a 5-bit colour channel.
constexpr s16 kFadeCoreEnd = 512;

// Nothing to do: StartFadeCore fills the fields itself after starting the proc.
static void FadeCore_Init(Proc*) {}

static void FadeCoreTickPalettes() {
    CALLARM_ColorFadeTick();
    // Colour 0 is the backdrop. It is cleared after the tick, so it stays black whatever the tick
    // computed, in white fades too.
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
}

// One frame of the core: a palette tick every 16 of speed, and always in the first frame.
static void FadeCore_Tick(Proc* proc) {
    FadeCoreProc* p = Core(proc);
    // Read before progress moves on, as it is 0 only in the first call.
    bool first = p->progress == 0;
    p->subStep = (s16)(p->subStep + p->speed);
    p->progress = (s16)(p->progress + p->speed);
    // At most one tick a call, even at speeds above 16; the larger colour step chosen in
    // StartFadeCore makes up for that. Speed 4 ticks in calls 1, 4, 8 and so on up to 128.
    if (p->subStep > 15) {
        p->subStep = (s16)(p->subStep - 16);
        FadeCoreTickPalettes();
    } else if (first) {
        FadeCoreTickPalettes();
    }
    // The last palette tick is done by now, so the callback sees the finished colours. It gets the
    // core's own proc, not the parent, and runs before that proc ends.
    if (p->progress >= kFadeCoreEnd) {
        if (p->callback) p->callback(proc);
        Proc_End(proc);
    }
}

static void FadeCore_Loop(Proc* proc) { FadeCore_Tick(proc); }

// The core's first frame is the one after its start; from then on it steps every frame.
const ProcCmd gProcScr_FadeCore[] = {
    PROC_MARK(kFadeCoreMark), PROC_CALL(FadeCore_Init), PROC_YIELD, PROC_REPEAT(FadeCore_Loop), PROC_END,
};

// Without a parent the core goes into tree 3. The blocking variant below has no such fallback and
// passes the parent on as it is.
static Proc* StartCoreChild(const ProcCmd* script, Proc* parent) { return Proc_Start(script, parent ? parent : PROC_TREE(3)); }
static Proc* StartCoreBlocking(const ProcCmd* script, Proc* parent) { return Proc_StartBlocking(script, parent); }

// The kind reads as three bits: bit 0 fades towards the colour instead of from it, bit 1 blocks
// the parent, bit 2 means white instead of black. Kind 6 (binary 110) is thus a blocking fade from
// white. The sign is +1 where colours get brighter and -1 where they get darker.
const FadeKind gFadeKindTable[8] = {
    {StartCoreChild, ColorFadeSetupFromBlack, +1},
    {StartCoreChild, ColorFadeSetupFromColorToBlack, -1},
    {StartCoreBlocking, ColorFadeSetupFromBlack, +1},
    {StartCoreBlocking, ColorFadeSetupFromColorToBlack, -1},
    {StartCoreChild, ColorFadeSetupFromWhite, -1},
    {StartCoreChild, ColorFadeSetupFromColorToWhite, +1},
    {StartCoreBlocking, ColorFadeSetupFromWhite, -1},
    {StartCoreBlocking, ColorFadeSetupFromColorToWhite, +1},
};

// Starts the core, then prepares the colour-fade work for it. Filling the fields after the start
// works because the script yields before its first tick. If no proc can be had, the palettes are
// left alone and null is returned. The speed must be positive for progress to reach 512.
Proc* StartFadeCore(int kind, int speed, Proc* parent, ProcFunc callback) {
    const FadeKind& k = gFadeKindTable[kind & 7];
    Proc* proc = k.start(gProcScr_FadeCore, parent);
    if (!proc) return nullptr;
    FadeCoreProc* p = Core(proc);
    p->speed = (s16)speed;
    p->callback = callback;
    p->subStep = 0;
    p->progress = 0;
    // The step per tick keeps the total near 32 levels: speed 64 runs 8 frames with step 4, speed
    // 16 runs 32 frames with step 1. Below 16 the step stays 1 and the ticks come less often.
    k.setup((s8)(k.sign * (speed < 16 ? 1 : speed / 16)));
    return proc;
}

// Cores ended here don't run their callbacks, as only FadeCore_Tick calls them.
void FadeCoreEndEach() { Proc_EndEach(gProcScr_FadeCore); }

// Acts on one running core, the one Proc_Find returns; it still fades to its end.
void RemoveFadeCoreCallBack() {
    Proc* proc = Proc_Find(gProcScr_FadeCore);
    if (proc) Core(proc)->callback = nullptr;
}

// Palettes 16 to 31 are the object palettes. The callback goes as well, since Fade_CommonCallBack
// would darken the objects and switch them off at the end. Call it after StartFadeCore, when there
// is a core to find.
void FadeCoreExcludeObjPals() {
    FadeCoreExcludePals(16, 16);
    RemoveFadeCoreCallBack();
}

void FadeCoreExcludePals(int first, int count) { ColorFadeSet(first, count, 0); }

// Hands the black screen over from the palettes to the blend registers: with evy at 16 everything
// stays black even if new palettes are loaded. StartFadeFromBlack begins at the same evy, so it
// can follow without a jump.
void Fade_CommonCallBack(Proc*) {
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    // Bits 8 to 12 switch on the four backgrounds and the objects; all are turned off here.
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
}

// The white counterpart keeps the layers switched on and leaves the palette buffer alone.
void Fade_WhiteCallBack(Proc*) {
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
}

// The digits in these names are hexadecimal: Speed10 passes 16 and Speed40 passes 64. The length
// is 512 / speed frames, so Speed04 takes 128 and Speed40 takes 8.
void FadeToBlackSpeed04(Proc* parent) { StartFadeCore(1, 4, parent, Fade_CommonCallBack); }
void FadeToBlackSpeed08(Proc* parent) { StartFadeCore(1, 8, parent, Fade_CommonCallBack); }
void FadeToBlackSpeed10(Proc* parent) { StartFadeCore(1, 16, parent, Fade_CommonCallBack); }
void FadeToBlackSpeed20(Proc* parent) { StartFadeCore(1, 32, parent, Fade_CommonCallBack); }
void FadeToBlackSpeed40(Proc* parent) { StartFadeCore(1, 64, parent, Fade_CommonCallBack); }
void FadeFromBlackSpeed08(Proc* parent) { StartFadeCore(0, 8, parent, nullptr); }
void FadeFromBlackSpeed10(Proc* parent) { StartFadeCore(0, 16, parent, nullptr); }
void FadeFromBlackSpeed20(Proc* parent) { StartFadeCore(0, 32, parent, nullptr); }
void FadeFromBlackSpeed40(Proc* parent) { StartFadeCore(0, 64, parent, nullptr); }
// Kind 3: the same fades to black as above, but blocking the parent.
void FadeWithCallBack_Speed04(Proc* parent) { StartFadeCore(3, 4, parent, Fade_CommonCallBack); }
void FadeWithCallBack_Speed08(Proc* parent) { StartFadeCore(3, 8, parent, Fade_CommonCallBack); }
void FadeWithCallBack_Speed10(Proc* parent) { StartFadeCore(3, 16, parent, Fade_CommonCallBack); }
void FadeWithCallBack_Speed20(Proc* parent) { StartFadeCore(3, 32, parent, Fade_CommonCallBack); }
void FadeWithCallBack_Speed40(Proc* parent) { StartFadeCore(3, 64, parent, Fade_CommonCallBack); }
void FadeWithCallBack_Speed40Ext(ProcFunc callback, Proc* parent) { StartFadeCore(3, 64, parent, callback); }
void FadeInBlackSpeed04(Proc* parent) { StartFadeCore(2, 4, parent, nullptr); }
void FadeInBlackSpeed08(Proc* parent) { StartFadeCore(2, 8, parent, nullptr); }
// The backgrounds come up from black while the objects keep their colours.
void FadeInBlackSpeed08Unk(Proc* parent) {
    StartFadeCore(2, 8, parent, nullptr);
    FadeCoreExcludeObjPals();
}
void FadeInBlackSpeed10(Proc* parent) { StartFadeCore(2, 16, parent, nullptr); }
void FadeInBlackSpeed20(Proc* parent) { StartFadeCore(2, 32, parent, nullptr); }
void FadeInBlackSpeed40(Proc* parent) { StartFadeCore(2, 64, parent, nullptr); }
void FadeFromWhiteSpeed04(Proc* parent) { StartFadeCore(4, 4, parent, nullptr); }
void FadeFromWhiteSpeed08(Proc* parent) { StartFadeCore(4, 8, parent, nullptr); }
void LockingFadeFromWhiteSpeed10(Proc* parent) { StartFadeCore(6, 16, parent, nullptr); }
void LockingFadeFromWhiteSpeed08(Proc* parent) { StartFadeCore(6, 8, parent, nullptr); }
// Ends with white in the palettes only, while the Speed08 one below also sets the blend to full
// white.
void LockingFadeToWhiteSpeed10(Proc* parent) { StartFadeCore(7, 16, parent, nullptr); }
void LockingFadeToWhiteSpeed08(Proc* parent) { StartFadeCore(7, 8, parent, Fade_WhiteCallBack); }

// ---- Palette fades ----

struct PalFadeProc {
    u8 header[41];
    u8 pad29[3];
    // Points to the palette's row in sPalFadeSt. Two fades on one palette share that row, so
    // starting the second also resets the first.
    PalFadeSt* st;   // 0x2C
};
static_assert(offsetof(PalFadeProc, st) == 44);

static PalFadeSt* PalFadeOf(Proc* proc) { return reinterpret_cast<PalFadeProc*>(proc)->st; }

// Blends the three 5-bit channels separately, so none can carry into its neighbour. From 16 to 0
// at step 4 of 16, a channel gives 12.
static u16 Lerp(u16 from, u16 to, int step, int last) {
    u16 out = 0;
    for (int k = 0; k < 3; k++) {
        int c = Interpolate(INTERPOLATE_LINEAR, from >> (5 * k) & 0x1F, to >> (5 * k) & 0x1F, step, last);
        out |= (u16)((c & 0x1F) << (5 * k));
    }
    return out;
}

// Writes steps 0 to lastStep inclusive and ends in the call after: with 8 frames there are nine
// writes. The stop test comes before the write, so the colours of stopStep itself are never
// written.
static void PalFade_Loop(Proc* proc) {
    PalFadeSt* st = PalFadeOf(proc);
    if (st->step > st->lastStep || st->step == st->stopStep) {
        Proc_End(proc);
        return;
    }
    for (int i = 0; i < 16; i++) st->dest[i] = Lerp(st->from[i], st->target[i], st->step, st->lastStep);
    EnablePaletteSync();
    st->step++;
}

const ProcCmd ProcScr_PalFade[] = {PROC_REPEAT(PalFade_Loop), PROC_END};

// Static because a running fade keeps only a pointer to its target colours.
static const u16 sBlackColors[16] = {};
static const u16 sWhiteColors[16] = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
                                     0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};

Proc* StartPalFade(const u16* target, int palette, int frames, Proc* parent) {
    PalFadeSt* st = &sPalFadeSt[palette & 31];
    u16* dest = gPaletteBuffer + 16 * (palette & 31);
    // Copies the colours now in the buffer, because the loop overwrites them in place and each
    // step is computed from the start colours.
    for (int i = 0; i < 16; i++) st->from[i] = dest[i];
    st->target = target;
    st->dest = dest;
    st->step = 0;
    st->lastStep = (u16)frames;
    // One past the last step, so by default the stop adds nothing to the normal end.
    st->stopStep = (u16)(frames + 1);
    Proc* proc = Proc_Start(ProcScr_PalFade, parent ? parent : PROC_TREE(3));
    reinterpret_cast<PalFadeProc*>(proc)->st = st;
    return proc;
}

Proc* StartPalFadeToBlack(int palette, int frames, Proc* parent) { return StartPalFade(sBlackColors, palette, frames, parent); }
Proc* StartPalFadeToWhite(int palette, int frames, Proc* parent) { return StartPalFade(sWhiteColors, palette, frames, parent); }

// The palettes keep whatever mix they had reached.
void EndPalFade() { Proc_EndEach(ProcScr_PalFade); }

void SetPalFadeStop(Proc* proc, int step) { PalFadeOf(proc)->stopStep = (u16)step; }

// Changes the buffer only and asks for no palette sync, which is left to the caller. The palette
// number isn't masked here, so it must be 0 to 31.
static void FillPal(int palette, u16 color) {
    for (int i = 0; i < 16; i++) gPaletteBuffer[16 * palette + i] = color;
}

void SetBlackPal(int palette) { FillPal(palette, 0); }
void SetWhitePal(int palette) { FillPal(palette, 0x7FFF); }
void SetAllBlackPals() {
    for (int p = 0; p < 32; p++) FillPal(p, 0);
}

// ---- Temporary lock ----

struct TemporaryLockProc {
    u8 header[41];
    u8 pad29[3];
    s32 frames;   // 0x2C
};

static void TemporaryLock_Loop(Proc* proc) {
    TemporaryLockProc* p = reinterpret_cast<TemporaryLockProc*>(proc);
    // Counts down before testing: 3 ends in the third call, and 0 or less ends in the first.
    if (--p->frames <= 0) Proc_End(proc);
}

static const ProcCmd sProcScr_TemporaryLock[] = {PROC_REPEAT(TemporaryLock_Loop), PROC_END};

Proc* StartTemporaryLock(Proc* parent, int frames) {
    Proc* proc = Proc_StartBlocking(sProcScr_TemporaryLock, parent);
    if (proc) reinterpret_cast<TemporaryLockProc*>(proc)->frames = frames;
    return proc;
}

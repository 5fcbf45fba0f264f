// Screen and palette fades: blend fades through the colour-effect registers, colour-fade
// cores over the colour-fade work buffer, and per-palette fades by interpolation.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// ---- Blend fades ----
extern const ProcCmd ProcScr_FadeToBlack[];
extern const ProcCmd ProcScr_FadeFromBlack[];
extern const ProcCmd ProcScr_FadeToWhite[];
extern const ProcCmd ProcScr_FadeFromWhite[];

// Laid over a generic proc: own fields start at 44, behind the 41 header bytes and padding, and
// the whole must fit in 108 bytes.
struct BlendFadeProc {
    u8 header[41];
    u8 pad29[3];
    // Added or subtracted each frame; 16 moves the blend level by one of its 16 steps.
    s16 speed;         // 0x2C
    s16 accumulator;   // 0x2E: 0-256
};
static_assert(offsetof(BlendFadeProc, speed) == 44 && sizeof(BlendFadeProc) <= 108);

// Per-frame speeds on the 0-256 scale: a fade to black takes 64, 16 or 4 updates.
enum { FADE_SPEED_SLOW = 4, FADE_SPEED_MID = 16, FADE_SPEED_FAST = 64 };

void StartFadeToBlack(int speed);
void StartFadeFromBlack(int speed);
// The locking variants block the given parent until the fade has ended; the others run on their
// own in tree 3.
void StartLockingFadeToBlack(int speed, struct Proc* parent);
void StartLockingFadeFromBlack(int speed, struct Proc* parent);
void StartLockingFadeToWhite(int speed, struct Proc* parent);
void StartLockingFadeFromWhite(int speed, struct Proc* parent);
void StartSlowFadeToBlack();
void StartMidFadeToBlack();
void StartFastFadeToBlack();
void StartSlowFadeFromBlack();
void StartMidFadeFromBlack();
void StartFastFadeFromBlack();
void StartSlowLockingFadeToBlack(struct Proc* parent);
void StartMidLockingFadeToBlack(struct Proc* parent);
void StartFastLockingFadeToBlack(struct Proc* parent);
void StartSlowLockingFadeFromBlack(struct Proc* parent);
void StartMidLockingFadeFromBlack(struct Proc* parent);
void StartFastLockingFadeFromBlack(struct Proc* parent);
void StartSlowLockingFadeToWhite(struct Proc* parent);
void StartSlowLockingFadeFromWhite(struct Proc* parent);
int FadeExists();
// As a repeat routine: lets the script go on once no blend fade exists.
void WaitForFade(struct Proc* proc);

// ---- Colour-fade cores ----
extern const ProcCmd gProcScr_FadeCore[];
constexpr int kFadeCoreMark = 10;

struct FadeCoreProc {
    u8 header[41];
    u8 pad29[3];
    // Called once, in the core's last frame; null for none.
    ProcFunc callback;   // 0x2C
    // Speed gathered towards the next palette tick, which costs 16.
    s16 subStep;         // 0x30
    s16 speed;           // 0x32
    s16 progress;        // 0x34: the core ends at 512
};
static_assert(offsetof(FadeCoreProc, callback) == 44 && offsetof(FadeCoreProc, progress) == 52);

// StartFadeCore calls start first and setup second, giving setup the step size multiplied by sign.
struct FadeKind {
    struct Proc* (*start)(const ProcCmd* script, struct Proc* parent);
    void (*setup)(s8 step);
    s8 sign;
};
extern const FadeKind gFadeKindTable[8];

// Only the low three bits of kind count. Null when the proc couldn't be started.
struct Proc* StartFadeCore(int kind, int speed, struct Proc* parent, ProcFunc callback);
void FadeCoreEndEach();
void RemoveFadeCoreCallBack();
void FadeCoreExcludeObjPals();
// Gives these palettes a fade step of 0. Numbers 0 to 15 are background palettes, 16 to 31 object
// palettes.
void FadeCoreExcludePals(int first, int count);
void Fade_CommonCallBack(struct Proc* proc);
void Fade_WhiteCallBack(struct Proc* proc);

// Not blocking; at the end the screen is held black by the blend and the layers are off.
void FadeToBlackSpeed04(struct Proc* parent);
void FadeToBlackSpeed08(struct Proc* parent);
void FadeToBlackSpeed10(struct Proc* parent);
void FadeToBlackSpeed20(struct Proc* parent);
void FadeToBlackSpeed40(struct Proc* parent);
void FadeFromBlackSpeed08(struct Proc* parent);
void FadeFromBlackSpeed10(struct Proc* parent);
void FadeFromBlackSpeed20(struct Proc* parent);
void FadeFromBlackSpeed40(struct Proc* parent);
void FadeWithCallBack_Speed04(struct Proc* parent);
void FadeWithCallBack_Speed08(struct Proc* parent);
void FadeWithCallBack_Speed10(struct Proc* parent);
void FadeWithCallBack_Speed20(struct Proc* parent);
void FadeWithCallBack_Speed40(struct Proc* parent);
// Blocks the parent like its neighbours, but the caller decides what happens at the end.
void FadeWithCallBack_Speed40Ext(ProcFunc callback, struct Proc* parent);
// Blocks the parent, unlike the FadeFromBlack group.
void FadeInBlackSpeed04(struct Proc* parent);
void FadeInBlackSpeed08(struct Proc* parent);
void FadeInBlackSpeed08Unk(struct Proc* parent);
void FadeInBlackSpeed10(struct Proc* parent);
void FadeInBlackSpeed20(struct Proc* parent);
void FadeInBlackSpeed40(struct Proc* parent);
void FadeFromWhiteSpeed04(struct Proc* parent);
void FadeFromWhiteSpeed08(struct Proc* parent);
void LockingFadeFromWhiteSpeed10(struct Proc* parent);
void LockingFadeFromWhiteSpeed08(struct Proc* parent);
void LockingFadeToWhiteSpeed10(struct Proc* parent);
void LockingFadeToWhiteSpeed08(struct Proc* parent);

// ---- Palette fades ----
struct PalFadeSt {
    u16 from[16];
    // Read again every frame, so the colours must stay valid until the fade ends.
    const u16* target;
    u16* dest;       // in gPaletteBuffer
    u16 step;
    u16 lastStep;
    // The fade ends on reaching this step, before writing it.
    u16 stopStep;
    u16 pad;
};
// These offsets need 4-byte pointers: 32 bytes of colours, two pointers up to 40, then four u16
// values.
static_assert(sizeof(PalFadeSt) == 48 && offsetof(PalFadeSt, target) == 32 && offsetof(PalFadeSt, step) == 40);
extern const ProcCmd ProcScr_PalFade[];

struct Proc* StartPalFadeToBlack(int palette, int frames, struct Proc* parent);
struct Proc* StartPalFadeToWhite(int palette, int frames, struct Proc* parent);
// palette wraps at 32, and a null parent means tree 3. The fade starts from the colours in
// gPaletteBuffer.
struct Proc* StartPalFade(const u16* target, int palette, int frames, struct Proc* parent);
void EndPalFade();
// Works only for a step still ahead, since the loop tests for equality: 5 leaves the colours of
// step 4, while a step already passed lets the fade run to its end. proc must be a running palette
// fade.
void SetPalFadeStop(struct Proc* proc, int step);
void SetBlackPal(int palette);
void SetWhitePal(int palette);
// Clears all 512 colours in the buffer; the caller has to request the palette sync.
void SetAllBlackPals();

// A blocking child that ends after the given number of frames.
struct Proc* StartTemporaryLock(struct Proc* parent, int frames);

// The SDL3 platform layer: window, audio device, input, clock and files.
#pragma once
#include "port/types.h"

int Platform_Init();
// 1 when a person is expected to be at the window (always, in this build).
int Platform_IsInteractive();
void Platform_Shutdown();

// ---- Window and frames ----
// Shows one RGBA8888 frame (rows of `width` 32-bit pixels, red in the top byte).
void Platform_PresentFrame(const u32* pixels, int width, int height);
// Text shown after the program's name in the window title (null or "" = none).
void Platform_SetTitleNote(const char* text);
// Display options: window scale (0 or less = chosen from the display), scaling mode
// (0 whole numbers, 1 letterbox, 2 stretch) with smoothing, picture width, fullscreen.
void Platform_SetWindowScale(int scale);
void Platform_SetScaling(int mode, int smoothing);
void Platform_SetWide(int width);
void Platform_SetFullscreen(int on);

// ---- Input ----
// Takes the pending events; 1 once the user asked to quit. Once per frame.
int Platform_PollEvents();
// The handheld buttons held this frame (KeyInputBits, bits 0-9). Right after the poll.
u16 Platform_ReadKeys();
// After a state load: what is down stays ignored until released; pads wait for a release.
void Platform_ReleaseKeys();
// Rebinding: the next key or pad button that goes down between two calls of
// Platform_CaptureInput is named in `name` (outIsPad 0 key, 1 pad) and the call returns 1.
void Platform_CaptureBegin();
int Platform_CaptureInput(int* outIsPad, char* name, int size);
void Platform_CaptureEnd();
// Whether a key (isPad 0) or pad control (1) name can be bound, and its canonical spelling
// (the name unchanged when it is not valid).
int Platform_BindingValid(int isPad, const char* name);
void Platform_CanonicalName(int isPad, const char* name, char* out, int size);

// ---- Audio device stream (16-bit signed frames) ----
// 1 with a stream (the device starts paused), 0 without audio.
int Platform_OpenAudio(int rate, int channels);
void Platform_QueueAudio(const s16* frames, int count);
// Frames waiting in the stream, as the pacing is to see them.
int Platform_AudioQueued();
void Platform_SetAudioRate(u32 rate);
void Platform_SetAudioRatio(float ratio);
void Platform_PauseAudio(int pause);
// What the stream is set to: its input rate, its speed ratio and whether its device is
// paused. 0 without a stream.
int Platform_AudioStreamState(u32* rate, float* ratio, int* paused);
// Ends what is queued smoothly and fades the next frames in (after a state load).
void Platform_AudioJoin();

// ---- Time and threads ----
// Nanoseconds on the fast-forward layer's clock.
u64 Platform_NowNs();
// Sleeps until the real time at which that clock reaches `deadlineNs`.
void Platform_SleepUntilNs(u64 deadlineNs);
// Runs function(argument) on a detached thread named "mv8pc-bg"; 1 when it was started.
int Platform_RunDetached(void (*function)(void*), void* argument);

// ---- Pieces of the layer that hold no SDL state (also used by the tests) ----
// 1 when an SDL version number (major x 1,000,000 + minor x 1,000 + patch) is 3.4.2 or
// later; an older one is logged and refused.
int Platform_SdlVersionOk(int version);

constexpr int kPlatformMaxScale = 10;
// The window scale: MV8PC_SCALE's text when it is 1..10 (a bad text is logged), else from
// the display's usable area (areaW <= 0 when it cannot be read).
int Platform_ChooseScale(const char* scaleEnv, int areaW, int areaH, int presentW);
// MV8PC_SCALE as a number 1..10, or 0 when unset or not valid.
int Platform_ScaleSwitch(const char* scaleEnv);
// The largest scale up to `scale` whose window fits the area (areaW <= 0: no limit).
int Platform_FitScale(int scale, int areaW, int areaH, int presentW);

// One MV8PC_TEST_HOLD_KEYS window: keys held from poll `first` until before poll `end`.
struct HoldWindow {
    u32 first;
    u32 end;
    u32 keys[4];   // scancodes
    u32 keyCount;
    u32 done;
};
static_assert(sizeof(HoldWindow) == 32);
static_assert(offsetof(HoldWindow, keys) == 8 && offsetof(HoldWindow, done) == 28);
constexpr int kHoldWindowMax = 16;
// Parses "first:Key+Key:length,..." into at most `max` windows; returns how many.
int Platform_ParseHoldKeys(const char* text, HoldWindow* out, int max);

enum TestMouseKind : u32 {
    TEST_MOUSE_MOVE = 0,
    TEST_MOUSE_DOWN,
    TEST_MOUSE_UP,
    TEST_MOUSE_CLICK,
    TEST_MOUSE_WHEEL,
    TEST_MOUSE_FOCUS,
    TEST_MOUSE_SIZE,
    TEST_MOUSE_FULLSCREEN,
};
// One line of an MV8PC_TEST_MOUSE script.
struct TestMouseEvent {
    u32 poll;
    u32 kind;     // TestMouseKind
    u32 button;   // 1 left, 2 middle, 3 right, 4 x1, 5 x2, 0 other
    float x;
    float y;
};
static_assert(sizeof(TestMouseEvent) == 20);
static_assert(offsetof(TestMouseEvent, button) == 8 && offsetof(TestMouseEvent, y) == 16);
constexpr int kTestMouseMax = 4096;
// Reads one script line ("#" starts a comment). 1 with an event, 0 for a blank line,
// -1 for a line not understood.
int Platform_ParseTestMouseLine(const char* line, TestMouseEvent* out);

// A fade-in armed after a join: frame i of the fade (0..255, counted across calls) is scaled
// by i / 256, so the first is silent; *fadeLeft counts the fade's frames still to come.
constexpr int kPlatformFadeInFrames = 256;
void Platform_FadeIn(s16* stereoFrames, int count, s32* fadeLeft);
// The frames that bring the last queued stereo frame down to silence.
constexpr int kPlatformJoinFrames = 64;
void Platform_JoinRamp(const s16 last[2], s16* outStereoFrames);

// Adds a wheel amount to the remainder and returns the whole steps taken out of it.
int Platform_WheelSteps(float* remainder, float amount);

// Pad control names: row n is bit n of a pad mask. Codes 0 and above are SDL gamepad
// buttons; the others below.
enum PadCode : int {
    PAD_CODE_UNBOUND = -1,
    PAD_CODE_A = -2,          // this pad's button printed A or Cross
    PAD_CODE_B = -3,          // this pad's button printed B or Circle
    PAD_CODE_ZL = -4,         // left trigger past half way
    PAD_CODE_ZR = -5,         // right trigger past half way
};
constexpr int kPadNameCount = 17;
// The pad code of a name (any case), PAD_CODE_UNBOUND for "" or an unknown name.
int Platform_PadCode(const char* name);

// The SDL3 platform layer: the only code that talks to SDL. It owns the window and the
// streaming texture of the picture, turns events, the keyboard, gamepads and the mouse into
// the handheld's key mask, owns the audio device stream, and offers the clock, the precise
// sleep and the background thread.
#include "port/platform_sdl.h"
#include <SDL3/SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "port/bindings.h"
#include "port/log.h"
#include "port/ostravel/ostravel_fastforward.h"
#include "port/ostravel/ostravel_mouse.h"
#include "port/ostravel/ostravel_savestate.h"

// Platform_Init opens the window, renderer and texture, and the sound device is opened apart by
// Platform_OpenAudio, so the program can run without sound. Platform_PollEvents drains the SDL
// queue and then adds one to sPolls, the clock that times scripted input, the focus click and the
// rebinding capture. Platform_ReadKeys then builds the key mask from a keyboard snapshot, less the
// keys held back, plus pads, sticks and mouse. Pictures go through Platform_PresentFrame, which
// takes just the width set by Platform_SetWide, and sound goes through Platform_QueueAudio in
// small pieces. A null window, renderer or stream handle means "not started", and the functions
// that need it return early.
static const char kProgramName[] = "MV8 PC port";
constexpr int kPictureH = 160;
// Platform_SetWide turns a width outside this range into kMinWide, not into the nearer end: 600
// becomes 240, not 512.
constexpr int kMinWide = 240, kMaxWide = 512;
// The key arrays are indexed by scancode, so a scancode from another source is compared with this
// size before it is used as an index.
constexpr int kKeyStates = 512;
constexpr int kTitleNoteSize = 4200;
// Leaves room for the program name (11 characters), " - " (3), a full note (4199) and the final
// NUL, 4214 bytes in all.
constexpr int kTitleSize = 4264;
constexpr int kAudioPiece = 256;        // frames per put
// About half of an SDL axis, which runs to 32767. The comparisons are strict, so a stick or
// trigger at exactly 16384 does not count yet.
constexpr s16 kStickThreshold = 0x4000;
// SDL packs a version as major * 1000000 + minor * 1000 + patch, so this is 3004002 and a plain
// integer comparison orders versions correctly.
constexpr int kMinSdlVersion = SDL_VERSIONNUM(3, 4, 2);

// One gamepad slot; a null handle is a free slot.
struct PadSlot {
    SDL_Gamepad* pad;
    SDL_JoystickID id;
    s32 aButton;   // the button printed A or Cross on this pad
    s32 bButton;   // the button printed B or Circle
};
// Four members of 4 bytes each. This holds with 32-bit pointers; a build with 64-bit pointers
// stops here.
static_assert(sizeof(PadSlot) == 16);
constexpr int kPadSlots = 4;

// The binding table as codes: one row per action, two keyboard scancodes (0 = unbound) and
// two pad codes (PAD_CODE_UNBOUND = unbound).
struct ResolvedBindings {
    // The Controls_Generation value the codes were resolved from. While it still matches,
    // ResolveBindings does nothing.
    u32 generation;
    u32 keys[CONTROL_ACTION_COUNT][2];
    s32 pads[CONTROL_ACTION_COUNT][2];
};
// 4 bytes of generation plus two tables of 8 bytes per action: 212 = 4 + 104 + 104, which is 13
// actions. Adding an action changes these sizes.
static_assert(sizeof(ResolvedBindings) == 212);
static_assert(offsetof(ResolvedBindings, keys) == 4 && offsetof(ResolvedBindings, pads) == 108);

// Ties a name used in bindings to the code PadCodeDown tests. A code is either an SDL button
// number or one of the PAD_CODE values that need their own test.
struct PadName {
    const char* name;
    s32 code;
};
// Row n is bit n of a pad mask.
static const PadName sPadNames[kPadNameCount] = {
    {"a", PAD_CODE_A},
    {"b", PAD_CODE_B},
    {"west", SDL_GAMEPAD_BUTTON_WEST},
    {"north", SDL_GAMEPAD_BUTTON_NORTH},
    {"back", SDL_GAMEPAD_BUTTON_BACK},
    {"start", SDL_GAMEPAD_BUTTON_START},
    {"guide", SDL_GAMEPAD_BUTTON_GUIDE},
    {"l", SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
    {"r", SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
    {"zl", PAD_CODE_ZL},
    {"zr", PAD_CODE_ZR},
    {"dpup", SDL_GAMEPAD_BUTTON_DPAD_UP},
    {"dpdown", SDL_GAMEPAD_BUTTON_DPAD_DOWN},
    {"dpleft", SDL_GAMEPAD_BUTTON_DPAD_LEFT},
    {"dpright", SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
    {"lstick", SDL_GAMEPAD_BUTTON_LEFT_STICK},
    {"rstick", SDL_GAMEPAD_BUTTON_RIGHT_STICK},
};

// ---- State (none of it travels in a save state) ----
static SDL_Window* sWindow;
static SDL_Renderer* sRenderer;
static SDL_Texture* sTexture;
static SDL_AudioStream* sAudio;
// Latched: once a quit or close event sets it, later calls of Platform_PollEvents keep returning
// it.
static s32 sQuit;
static s32 sFullscreen;
// The picture width in force. It can be set before the window exists, and Platform_Init then opens
// the window with it.
static s32 sPresentW = kMinWide;
// The whole-number scale of the last windowed size, after fitting to the display. A change of
// width starts from it.
static s32 sScale = 3;
static s32 sPresentation = SDL_LOGICAL_PRESENTATION_INTEGER_SCALE;
// Kept beside the presentation mode so that a texture made anew for another width gets the same
// filter as the old one.
static s32 sTexScale = SDL_SCALEMODE_NEAREST;
static PadSlot sPads[kPadSlots];
static ResolvedBindings sBound = {~0u, {}, {}};   // never resolved
static char sTitleNote[kTitleNoteSize];
// While set, pads give no keys. Platform_ReleaseKeys sets it, and the first read that finds the
// connected pads at rest clears it.
static s32 sPadWait;
// What was down at the last capture snapshot. A press counts for rebinding when it is down now and
// was not down here.
static u8 sCapPrevKeys[kKeyStates];
static u32 sCapPrevPad[kPadSlots];
static s32 sCapturing;
static s32 sFullscreenPadHeld;
static u32 sPolls;
static u32 sCapturePolled;
static u32 sFullscreenGeneration;
// A window scale waiting for the end of fullscreen; 0 means none is waiting.
static s32 sPendingScale;
// The keyboard as the last Platform_ReadKeys saw it, with scripted keys added and held-back keys
// removed.
static u8 sStateKeys[kKeyStates];
// Keys hidden from the program until they are released, so a key that served one purpose does not
// act again while it stays down.
static u8 sKeyHeldBack[kKeyStates];
static u32 sComboWas[2];   // S, L
static u32 sHintWas[2];
static HoldWindow sHold[kHoldWindowMax];
// -1 until MV8PC_TEST_HOLD_KEYS has been read; then the number of windows, which may be 0.
static s32 sHoldCount = -1;
// The last left and right samples put into the stream, where Platform_AudioJoin starts its ramp
// down.
static s16 sLastLr[2];
// Frames of fade-in still to be applied by Platform_QueueAudio; the count carries over from one
// piece to the next.
static s32 sFadeIn;
static u32 sFocusPoll;
static s32 sFocusSeen;
// Parts of a wheel step not yet spent, kept between events so that slow, fine scrolling still adds
// up to whole steps.
static float sWheelX;
static float sWheelY;
static TestMouseEvent* sTestMouse;
// -1 until the script has been looked for; 0 when there is none or it could not be read.
static s32 sTestMouseCount = -1;
static s32 sTestMouseNext;
static s32 sTestMousePicture;
// Window position of the last scripted move. Scripted wheel events carry no position of their own
// and use this one.
static float sTestMouseX;
static float sTestMouseY;
static s32 sPresentComplained;   // the one wrong-size or update failure logged this run
static s32 sPutComplained;

PORT_STATE_SESSION(sWindow)
PORT_STATE_SESSION(sRenderer)
PORT_STATE_SESSION(sTexture)
PORT_STATE_SESSION(sAudio)
PORT_STATE_SESSION(sQuit)
PORT_STATE_SESSION(sFullscreen)
PORT_STATE_SESSION(sPresentW)
PORT_STATE_SESSION(sScale)
PORT_STATE_SESSION(sPresentation)
PORT_STATE_SESSION(sTexScale)
PORT_STATE_SESSION(sPads)
PORT_STATE_SESSION(sBound)
PORT_STATE_SESSION(sTitleNote)
PORT_STATE_SESSION(sPadWait)
PORT_STATE_SESSION(sCapPrevKeys)
PORT_STATE_SESSION(sCapPrevPad)
PORT_STATE_SESSION(sCapturing)
PORT_STATE_SESSION(sFullscreenPadHeld)
PORT_STATE_SESSION(sPolls)
PORT_STATE_SESSION(sCapturePolled)
PORT_STATE_SESSION(sFullscreenGeneration)
PORT_STATE_SESSION(sPendingScale)
PORT_STATE_SESSION(sStateKeys)
PORT_STATE_SESSION(sKeyHeldBack)
PORT_STATE_SESSION(sComboWas)
PORT_STATE_SESSION(sHintWas)
PORT_STATE_SESSION(sHold)
PORT_STATE_SESSION(sHoldCount)
PORT_STATE_SESSION(sLastLr)
PORT_STATE_SESSION(sFadeIn)
PORT_STATE_SESSION(sFocusPoll)
PORT_STATE_SESSION(sFocusSeen)
PORT_STATE_SESSION(sWheelX)
PORT_STATE_SESSION(sWheelY)
PORT_STATE_SESSION(sTestMouse)
PORT_STATE_SESSION(sTestMouseCount)
PORT_STATE_SESSION(sTestMouseNext)
PORT_STATE_SESSION(sTestMousePicture)
PORT_STATE_SESSION(sTestMouseX)
PORT_STATE_SESSION(sTestMouseY)
PORT_STATE_SESSION(sPresentComplained)
PORT_STATE_SESSION(sPutComplained)

// ---- Pieces without SDL state ----

int Platform_ScaleSwitch(const char* scaleEnv) {
    if (!scaleEnv || !scaleEnv[0]) return 0;
    char* end;
    long value = strtol(scaleEnv, &end, 10);
    // The whole text must be a number in range. "2x" stops at the 'x' and gives 0, and a number
    // too large for a long is clamped by strtol and fails the upper limit.
    if (*end != 0 || value < 1 || value > kPlatformMaxScale) return 0;
    return (int)value;
}

// A usable switch wins. Otherwise this takes the largest of 3, 2 and 1 that fits the area: at a
// width of 240, scale 3 needs 720x480 and scale 2 needs 480x320. An unknown area gives 3.
int Platform_ChooseScale(const char* scaleEnv, int areaW, int areaH, int presentW) {
    int chosen = Platform_ScaleSwitch(scaleEnv);
    if (chosen) return chosen;
    if (scaleEnv) PortLog("[sdl] MV8PC_SCALE=%s ignored (1 to %d)\n", scaleEnv, kPlatformMaxScale);
    if (areaW <= 0 || areaH <= 0) return 3;
    if (areaW >= 3 * presentW && areaH >= 3 * kPictureH) return 3;
    if (areaW >= 2 * presentW && areaH >= 2 * kPictureH) return 2;
    return 1;
}

// Lowers the scale until the picture fits. With an area of 700x600 and a width of 240, scale 3
// needs 720 columns, so the result is 2. Scale 1 is returned even when it does not fit, and an
// area of 0 means unknown and skips the fitting.
int Platform_FitScale(int scale, int areaW, int areaH, int presentW) {
    if (scale > kPlatformMaxScale) scale = kPlatformMaxScale;
    if (scale < 1) scale = 1;
    if (areaW > 0 && areaH > 0)
        while (scale > 1 && (scale * presentW > areaW || scale * kPictureH > areaH)) scale--;
    return scale;
}

// Letter case does not matter. An unknown name gives the same code as an empty one, so a misspelt
// binding acts as unbound; PadNameRow is what tells the two apart from a valid name.
int Platform_PadCode(const char* name) {
    if (!name || !name[0]) return PAD_CODE_UNBOUND;
    for (int i = 0; i < kPadNameCount; i++)
        if (strcasecmp(sPadNames[i].name, name) == 0) return sPadNames[i].code;
    return PAD_CODE_UNBOUND;
}

// Gives the table row instead of the code. The row is what Platform_BindingValid and
// Platform_CanonicalName need, with -1 for a name not in the table.
static int PadNameRow(const char* name) {
    if (!name || !name[0]) return -1;
    for (int i = 0; i < kPadNameCount; i++)
        if (strcasecmp(sPadNames[i].name, name) == 0) return i;
    return -1;
}

// Adds the amount to the remainder, takes out the whole steps and keeps the rest. Two events of
// 0.6 give 0 steps, then 1 step with about 0.2 left over; negative amounts work the same way
// toward zero.
int Platform_WheelSteps(float* remainder, float amount) {
    *remainder += amount;
    int steps = (int)*remainder;   // toward zero
    *remainder -= (float)steps;
    return steps;
}

// The two short names are matched here because SDL's own names for these keys are "Left Ctrl" and
// "Right Ctrl".
static SDL_Scancode HoldKeyScancode(const char* name) {
    if (strcmp(name, "LCtrl") == 0) return SDL_SCANCODE_LCTRL;
    if (strcmp(name, "RCtrl") == 0) return SDL_SCANCODE_RCTRL;
    return SDL_GetScancodeFromName(name);
}

// Reads a decimal number at *p; false when there is none.
static bool ReadNumber(const char** p, u32* out) {
    // The first character must be a digit because strtoul itself would accept blanks and a sign,
    // and would wrap "-1" to a huge number. On failure *p is not moved.
    if (**p < '0' || **p > '9') return false;
    char* end;
    unsigned long value = strtoul(*p, &end, 10);
    *p = end;
    *out = (u32)value;
    return true;
}

// Reads entries of the form first:keys:length, separated by commas. "120:A+LCtrl:30,200:B:0" gives
// A and left Ctrl from poll 120 up to but not including 150, and B at poll 200 alone. A malformed
// entry ends the parse, and the windows read before it are kept.
int Platform_ParseHoldKeys(const char* text, HoldWindow* out, int max) {
    int count = 0;
    const char* p = text;
    while (p && *p && count < max) {
        HoldWindow w;
        memset(&w, 0, sizeof w);
        u32 length;
        if (!ReadNumber(&p, &w.first) || *p != ':') break;
        p++;
        // Key names up to the next ':', joined by '+'.
        const char* keysEnd = strchr(p, ':');
        if (!keysEnd) break;
        while (p < keysEnd) {
            const char* nameEnd = p;
            while (nameEnd < keysEnd && *nameEnd != '+') nameEnd++;
            char name[32];
            size_t n = (size_t)(nameEnd - p);
            bool tooLong = n >= sizeof name;
            // A name that does not fit is cut for the log line and then treated as unknown, so the
            // shortened text is not looked up as if it were a key.
            if (tooLong) n = sizeof name - 1;
            memcpy(name, p, n);
            name[n] = 0;
            SDL_Scancode sc = tooLong ? SDL_SCANCODE_UNKNOWN : HoldKeyScancode(name);
            // A bad name costs just that key; the other keys of the window still count.
            if (sc == SDL_SCANCODE_UNKNOWN || w.keyCount >= 4)
                PortLog("[sdl] MV8PC_TEST_HOLD_KEYS: key '%s' unknown (or more than 4)\n", name);
            else
                w.keys[w.keyCount++] = (u32)sc;
            // Steps over a '+', but stays on the ':' after the last name so that the loop ends
            // there.
            p = nameEnd < keysEnd ? nameEnd + 1 : nameEnd;
        }
        p = keysEnd + 1;
        if (!ReadNumber(&p, &length)) break;
        // The end is exclusive, and a length of 0 is taken as 1 so that the window covers at least
        // one poll.
        w.end = w.first + (length ? length : 1);
        // A window left without a usable key is dropped and takes no place in the output.
        if (w.keyCount) out[count++] = w;
        if (*p == ',') p++;
        else break;
    }
    return count;
}

static u32 MouseButtonWord(const char* word) {
    static const char* const kButtons[] = {"left", "middle", "right", "x1", "x2"};
    // The result follows SDL's button numbers: left 1, middle 2, right 3, x1 4, x2 5. An unknown
    // word gives 0, which MouseEventIn passes over.
    for (u32 i = 0; i < 5; i++)
        if (strcmp(word, kButtons[i]) == 0) return i + 1;
    return 0;
}

// Returns 1 with an event, 0 for a blank or comment line and -1 for a line not understood. "120
// click left 80 40" becomes poll 120, a click of button 1 at x 80, y 40. The output is cleared
// first, so fields a keyword does not use are 0.
int Platform_ParseTestMouseLine(const char* line, TestMouseEvent* out) {
    char text[256];
    // Works on a copy because the comment is cut off in place; text beyond 255 characters is
    // dropped.
    snprintf(text, sizeof text, "%s", line);
    char* hash = strchr(text, '#');
    if (hash) *hash = 0;
    char keyword[32], word[32];
    unsigned poll;
    int used = 0;
    memset(out, 0, sizeof *out);
    if (sscanf(text, " %u %31s %n", &poll, keyword, &used) < 2) {
        // Only blanks (or a comment) is no event; anything else is not understood.
        for (const char* c = text; *c; c++)
            if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return -1;
        return 0;
    }
    // %n stored how far the first two fields reached, and sscanf does not count it as a field. The
    // rest is then read according to the keyword.
    const char* rest = text + used;
    out->poll = poll;
    float a, b;
    int n;
    if (strcmp(keyword, "move") == 0) {
        if (sscanf(rest, "%f %f", &a, &b) != 2) return -1;
        out->kind = TEST_MOUSE_MOVE;
    } else if (strcmp(keyword, "down") == 0 || strcmp(keyword, "up") == 0 || strcmp(keyword, "click") == 0) {
        if (sscanf(rest, "%31s %f %f", word, &a, &b) != 3) return -1;
        // The three keywords differ in their first letter, so that letter is enough to choose the
        // kind.
        out->kind = keyword[0] == 'd' ? TEST_MOUSE_DOWN : keyword[0] == 'u' ? TEST_MOUSE_UP : TEST_MOUSE_CLICK;
        out->button = MouseButtonWord(word);
    } else if (strcmp(keyword, "wheel") == 0) {
        n = sscanf(rest, "%f %f", &b, &a);   // vertical, then an optional horizontal amount
        if (n < 1) return -1;
        if (n < 2) a = 0.0f;
        out->kind = TEST_MOUSE_WHEEL;
    } else if (strcmp(keyword, "focus") == 0) {
        a = b = 0.0f;
        out->kind = TEST_MOUSE_FOCUS;
    } else if (strcmp(keyword, "size") == 0) {
        if (sscanf(rest, "%f %f", &a, &b) != 2) return -1;
        out->kind = TEST_MOUSE_SIZE;
    } else if (strcmp(keyword, "fullscreen") == 0) {
        if (sscanf(rest, "%f", &a) != 1) return -1;
        b = 0.0f;
        out->kind = TEST_MOUSE_FULLSCREEN;
    } else {
        return -1;
    }
    out->x = a;
    out->y = b;
    return 1;
}

// ---- Window ----

static int DisplayArea(SDL_DisplayID display, int* w, int* h) {
    SDL_Rect area;
    // The usable bounds leave out desktop bars and docks. Callers ignore the return value and rely
    // on the 0x0 size, which the scale functions read as "unknown".
    if (!display || !SDL_GetDisplayUsableBounds(display, &area)) {
        *w = *h = 0;
        return 0;
    }
    *w = area.w;
    *h = area.h;
    return 1;
}

// Looks at the primary display because it also runs before a window exists. SDL's video part must
// already be started.
static int ChooseScaleNow() {
    int w, h;
    DisplayArea(SDL_GetPrimaryDisplay(), &w, &h);
    return Platform_ChooseScale(getenv("MV8PC_SCALE"), w, h, sPresentW);
}

// Resizes a window that is not fullscreen; callers put the scale into sPendingScale instead while
// it is. The scale may come out lower than asked when the display is too small.
static void ResizeWindow(int scale) {
    if (!sWindow) return;
    int w, h;
    DisplayArea(SDL_GetDisplayForWindow(sWindow), &w, &h);
    scale = Platform_FitScale(scale, w, h, sPresentW);
    // SDL does not apply a new size while the window is maximized, so the window is restored
    // first.
    if (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(sWindow);
    sScale = scale;
    SDL_SetWindowSize(sWindow, scale * sPresentW, scale * kPictureH);
    SDL_SetWindowPosition(sWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    PortLog("[sdl] window %dx%d (scale %d)\n", scale * sPresentW, scale * kPictureH, scale);
}

static void ApplyTitle() {
    // Without a window the note simply stays in sTitleNote, and Platform_Init applies it once the
    // window is open.
    if (!sWindow) return;
    char title[kTitleSize];
    if (sTitleNote[0]) snprintf(title, sizeof title, "%s - %s", kProgramName, sTitleNote);
    else snprintf(title, sizeof title, "%s", kProgramName);
    if (!SDL_SetWindowTitle(sWindow, title)) PortLog("[sdl] SDL_SetWindowTitle failed: %s\n", SDL_GetError());
}

// Makes SDL draw in picture pixels, sPresentW by 160, whatever the window size is. Mouse events
// are converted through the same mapping, so this must run again whenever the width or the mode
// changes.
static void ApplyPresentation() {
    if (!SDL_SetRenderLogicalPresentation(sRenderer, sPresentW, kPictureH,
                                          (SDL_RendererLogicalPresentation)sPresentation))
        PortLog("[sdl] SDL_SetRenderLogicalPresentation failed: %s\n", SDL_GetError());
}

static SDL_Texture* MakeTexture(int width) {
    // In this format a pixel is one 32-bit value with red in the top byte and alpha in the lowest,
    // so opaque red is 0xFF0000FF.
    SDL_Texture* texture =
        SDL_CreateTexture(sRenderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, width, kPictureH);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, (SDL_ScaleMode)sTexScale);
    // The picture replaces what is under it; the alpha in the pixels has no effect.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

// Asks the window itself, since the desktop can also change this state without going through
// ToggleFullscreen.
static bool WindowIsFullscreen() { return sWindow && (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_FULLSCREEN); }

static void ToggleFullscreen() {
    if (!sWindow) return;
    bool want = !WindowIsFullscreen();
    if (!SDL_SetWindowFullscreen(sWindow, want)) {
        PortLog("[sdl] fullscreen %s failed: %s\n", want ? "on" : "off", SDL_GetError());
        sFullscreen = WindowIsFullscreen();
        return;
    }
    sFullscreen = want;
    if (!want && sPendingScale) {
        // A fullscreen change can finish later than the call that asks for it. Waiting here keeps
        // the resize from reaching a window that is still fullscreen.
        SDL_SyncWindow(sWindow);
        ResizeWindow(sPendingScale);
        sPendingScale = 0;
    }
}

int Platform_SdlVersionOk(int version) {
    if (version >= kMinSdlVersion) return 1;
    PortLog("[sdl] SDL %d.%d.%d is too old: this program needs SDL 3.4.2 or later\n", version / 1000000,
            version / 1000 % 1000, version % 1000);
    return 0;
}

// The stream left open (paused and empty) by the last shutdown: closing its device waits for
// the device's thread to play two more buffers of silence after its last one (about 70 ms on
// the dummy driver), which a process that is ending need not wait for. A later start closes it
// and quits the library first.
static SDL_AudioStream* sAudioLeftOpen;
PORT_STATE_SESSION(sAudioLeftOpen)

int Platform_Init() {
    if (sAudioLeftOpen) {
        SDL_DestroyAudioStream(sAudioLeftOpen);
        sAudioLeftOpen = nullptr;
        SDL_Quit();
    }
    // The library found at run time may be older than the one the program was built with.
    int version = SDL_GetVersion();
    if (!Platform_SdlVersionOk(version)) return -1;
    // SDL wants the metadata before SDL_Init, so this must stay ahead of it.
    SDL_SetAppMetadata(kProgramName, nullptr, "mv8pc");
    // Sound is left out on purpose of this check: Platform_OpenAudio starts it later, and its
    // failure does not stop the window from opening.
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        PortLog("[sdl] SDL_Init failed: %s\n", SDL_GetError());
        return -1;
    }
    // Must follow SDL_Init, because the display size is known only once the video part runs.
    int scale = ChooseScaleNow();
    if (!SDL_CreateWindowAndRenderer(kProgramName, scale * sPresentW, scale * kPictureH, SDL_WINDOW_RESIZABLE,
                                     &sWindow, &sRenderer)) {
        PortLog("[sdl] cannot open the window: %s\n", SDL_GetError());
        sWindow = nullptr;
        sRenderer = nullptr;
        SDL_Quit();
        return -1;
    }
    sScale = scale;
    SDL_SetWindowMinimumSize(sWindow, sPresentW, kPictureH);
    if (sTitleNote[0]) ApplyTitle();
    ApplyPresentation();
    SDL_SetRenderVSync(sRenderer, 0);   // the pacing is the program's own
    sTexture = MakeTexture(sPresentW);
    if (!sTexture) {
        // Logged before the shutdown, since the cleanup calls SDL again and could replace the
        // error text.
        PortLog("[sdl] SDL_CreateTexture failed: %s\n", SDL_GetError());
        Platform_Shutdown();
        return -1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* renderer = SDL_GetRendererName(sRenderer);
    PortLog("[sdl] SDL %d.%d.%d, video driver %s, renderer %s, window %dx%d (scale %d)\n", version / 1000000,
            version / 1000 % 1000, version % 1000, driver ? driver : "?", renderer ? renderer : "?",
            scale * sPresentW, scale * kPictureH, scale);
    return 0;
}

int Platform_IsInteractive() { return 1; }

// Waits while the device plays the buffer it holds, the last sound that reached it (not while
// paused). What is still queued in the stream is dropped, as closing the stream always did.
static void DrainAudio() {
    SDL_AudioSpec out;
    int bufferFrames = 0;
    // A paused device plays nothing, so there is nothing to wait for. The order of the tests
    // matters: the fields of `out` are read only after the format query has filled them.
    if (SDL_AudioStreamDevicePaused(sAudio) ||
        !SDL_GetAudioDeviceFormat(SDL_GetAudioStreamDevice(sAudio), &out, &bufferFrames) || out.freq <= 0 ||
        bufferFrames <= 0)
        return;
    // The buffer's playing time: 1024 frames at 48000 Hz are about 21.3 ms, while 8192 frames
    // would be about 171 ms and are cut to 100 ms below.
    u64 ns = (u64)bufferFrames * 1000000000ull / (u64)out.freq;
    if (ns > 100000000ull) ns = 100000000ull;   // a tenth of a second at most, whatever the device says
    SDL_DelayPrecise(ns);
}

void Platform_Shutdown() {
    // The window handle marks a started platform, so a second call does nothing.
    if (!sWindow) return;
    if (sAudio) {
        // Comes before the pause, since a paused device would not play out its buffer.
        DrainAudio();
        SDL_PauseAudioStreamDevice(sAudio);
        SDL_ClearAudioStream(sAudio);
        sAudioLeftOpen = sAudio;
        sAudio = nullptr;
    }
    for (PadSlot& slot : sPads) {
        if (slot.pad) SDL_CloseGamepad(slot.pad);
        memset(&slot, 0, sizeof slot);
    }
    // The texture goes before its renderer: destroying the renderer frees its textures too, and
    // the handle would then be stale.
    if (sTexture) SDL_DestroyTexture(sTexture);
    if (sRenderer) SDL_DestroyRenderer(sRenderer);
    SDL_DestroyWindow(sWindow);
    sTexture = nullptr;
    sRenderer = nullptr;
    sWindow = nullptr;
    if (!sAudioLeftOpen) SDL_Quit();   // else at the next start, with the stream
}

void Platform_PresentFrame(const u32* pixels, int width, int height) {
    if (!sRenderer) return;
    if (!Ostravel_FastForwardPresent()) return;
    // The upload takes its row length from sPresentW, so a frame of another size would be read
    // with the wrong rows or past its end.
    if (!pixels || width != sPresentW || height != kPictureH) {
        if (!sPresentComplained) {
            sPresentComplained = 1;
            PortLog("[sdl] frame of %dx%d ignored (expected %dx%d)\n", width, height, sPresentW, kPictureH);
        }
        return;
    }
    // The row length is in bytes: 4 per pixel, so 960 for a width of 240.
    if (!SDL_UpdateTexture(sTexture, nullptr, pixels, sPresentW * 4)) {
        if (!sPresentComplained) {
            sPresentComplained = 1;
            PortLog("[sdl] SDL_UpdateTexture failed: %s\n", SDL_GetError());
        }
        return;
    }
    SDL_SetRenderDrawColor(sRenderer, 0, 0, 0, 255);
    // Clears the whole window, including the bars beside the picture that the texture does not
    // cover.
    SDL_RenderClear(sRenderer);
    SDL_RenderTexture(sRenderer, sTexture, nullptr, nullptr);
    SDL_RenderPresent(sRenderer);
}

void Platform_SetTitleNote(const char* text) {
    snprintf(sTitleNote, sizeof sTitleNote, "%s", text ? text : "");
    ApplyTitle();
}

void Platform_SetWindowScale(int scale) {
    if (!sWindow) return;
    // The environment switch wins over the options, so a scale asked for here is logged and
    // dropped while a valid switch is set.
    if (Platform_ScaleSwitch(getenv("MV8PC_SCALE"))) {
        PortLog("[sdl] window size %dx ignored: MV8PC_SCALE is set\n", scale);
        return;
    }
    // Zero or less asks for the automatic choice.
    if (scale <= 0) scale = ChooseScaleNow();
    // In fullscreen the scale is remembered for ToggleFullscreen to apply on the way out; a later
    // call replaces an earlier one.
    if (WindowIsFullscreen()) sPendingScale = scale;
    else ResizeWindow(scale);
}

void Platform_SetScaling(int mode, int smoothing) {
    if (!sRenderer || !sTexture) return;
    sPresentation = mode == 1   ? SDL_LOGICAL_PRESENTATION_LETTERBOX
                    : mode == 2 ? SDL_LOGICAL_PRESENTATION_STRETCH
                                : SDL_LOGICAL_PRESENTATION_INTEGER_SCALE;
    // Smoothing applies to the letterbox and stretch modes. Whole-number scaling stays on nearest
    // whatever `smoothing` says.
    sTexScale = mode != 0 && smoothing ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST;
    ApplyPresentation();
    SDL_SetTextureScaleMode(sTexture, (SDL_ScaleMode)sTexScale);
}

void Platform_SetWide(int width) {
    if (width < kMinWide || width > kMaxWide) width = kMinWide;
    if (width == sPresentW) return;
    if (!sWindow || !sRenderer) {
        sPresentW = width;
        return;
    }
    // The new texture is made before the old one is given up, so a failure leaves the old width
    // and picture working.
    SDL_Texture* texture = MakeTexture(width);
    if (!texture) {
        PortLog("[sdl] SDL_CreateTexture (%dx%d) failed: %s; the picture stays %d wide\n", width, kPictureH,
                SDL_GetError(), sPresentW);
        return;
    }
    if (sTexture) SDL_DestroyTexture(sTexture);
    sTexture = texture;
    sPresentW = width;
    ApplyPresentation();
    SDL_SetWindowMinimumSize(sWindow, sPresentW, kPictureH);
    PortLog("[sdl] picture %dx%d\n", sPresentW, kPictureH);
    if (!WindowIsFullscreen()) {
        // A fixed scale from the environment is tried again at the new width; otherwise the
        // current one is. ResizeWindow lowers either when it no longer fits.
        int fixed = Platform_ScaleSwitch(getenv("MV8PC_SCALE"));
        ResizeWindow(fixed ? fixed : sScale);
    } else if (!sPendingScale) {
        // In fullscreen the window's new size waits too. A scale already pending is kept, as
        // ResizeWindow multiplies it by the new width anyway.
        sPendingScale = sScale;
    }
}

void Platform_SetFullscreen(int on) {
    if (!sWindow) {
        sFullscreen = on != 0;
        return;
    }
    // Compares with the window's real state, so asking twice for the same thing does not toggle it
    // back.
    if ((on != 0) != WindowIsFullscreen()) ToggleFullscreen();
}

// ---- Input ----

static void ResolveBindings() {
    u32 generation = Controls_Generation();
    // Called at each poll and each key read, so names are looked up again only after the bindings
    // have changed.
    if (generation == sBound.generation) return;
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
        for (int s = 0; s < 2; s++) {
            const char* key = Controls_Get(a, kControlKeySlot + s);
            // An unbound slot and a name SDL does not know both give 0, which is why the code that
            // reads these entries tests for 0 first.
            sBound.keys[a][s] = key[0] ? (u32)SDL_GetScancodeFromName(key) : 0;
            sBound.pads[a][s] = Platform_PadCode(Controls_Get(a, kControlPadSlot + s));
        }
    sBound.generation = generation;
}

// Needs an open pad in the slot; the callers check that. A and B go through the slot, as their
// place differs from pad to pad, and the triggers are axes that count as pressed past the
// threshold.
static bool PadCodeDown(const PadSlot& slot, s32 code) {
    switch (code) {
    case PAD_CODE_UNBOUND: return false;
    case PAD_CODE_A: return SDL_GetGamepadButton(slot.pad, (SDL_GamepadButton)slot.aButton);
    case PAD_CODE_B: return SDL_GetGamepadButton(slot.pad, (SDL_GamepadButton)slot.bButton);
    case PAD_CODE_ZL: return SDL_GetGamepadAxis(slot.pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) > kStickThreshold;
    case PAD_CODE_ZR: return SDL_GetGamepadAxis(slot.pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > kStickThreshold;
    default: return code >= 0 && SDL_GetGamepadButton(slot.pad, (SDL_GamepadButton)code);
    }
}

static bool ActionPadDown(int action) {
    for (const PadSlot& slot : sPads) {
        if (!slot.pad) continue;
        if (PadCodeDown(slot, sBound.pads[action][0]) || PadCodeDown(slot, sBound.pads[action][1])) return true;
    }
    return false;
}

// Goes through the whole name table and not the bindings, so the capture also sees buttons that
// are not bound yet. "start" is row 5, so it sets bit 5 (0x20).
static u32 PadMask(const PadSlot& slot) {
    u32 mask = 0;
    if (!slot.pad) return 0;
    for (int row = 0; row < kPadNameCount; row++)
        if (PadCodeDown(slot, sPadNames[row].code)) mask |= 1u << row;
    return mask;
}

// The capture lapses when it is not asked for input for more than two polls: asked at poll 100, it
// still runs at 102 and not at 103. An abandoned capture therefore does not block the fullscreen
// control.
static bool CaptureRunning() { return sCapturing && sPolls - sCapturePolled <= 2; }

static void CopyKeyboard(u8* out) {
    int count = 0;
    const bool* state = SDL_GetKeyboardState(&count);
    // Cleared first, so keys beyond the count SDL reports, or a missing state, read as not
    // pressed.
    memset(out, 0, kKeyStates);
    if (!state) return;
    if (count > kKeyStates) count = kKeyStates;
    for (int i = 0; i < count; i++) out[i] = state[i] ? 1 : 0;
}

static void LoadTestMouse() {
    // Set before the first return, so a missing or unreadable script is tried once and not again
    // at each poll.
    sTestMouseCount = 0;
    const char* path = getenv("MV8PC_TEST_MOUSE");
    if (!path || !path[0]) return;
    FILE* file = fopen(path, "r");
    if (!file) {
        PortLog("[sdl] MV8PC_TEST_MOUSE '%s' not read\n", path);
        return;
    }
    sTestMouse = (TestMouseEvent*)calloc(kTestMouseMax, sizeof(TestMouseEvent));
    if (!sTestMouse) {
        fclose(file);
        PortLog("[sdl] MV8PC_TEST_MOUSE '%s' not read\n", path);
        return;
    }
    char line[256];
    // The limit counts lines, blank ones and comments included, which also keeps the events within
    // the allocated array.
    for (int lines = 0; lines < kTestMouseMax && fgets(line, sizeof line, file); lines++) {
        TestMouseEvent event;
        int got = Platform_ParseTestMouseLine(line, &event);
        if (got > 0) {
            sTestMouse[sTestMouseCount++] = event;
        } else if (got < 0) {
            size_t n = strlen(line);
            // The last line of a file, or one cut by the buffer, has no newline; one is added so
            // the log line ends properly. At 255 characters the last one gives way to make room.
            if (n == 0 || line[n - 1] != '\n') {
                if (n + 1 >= sizeof line) n = sizeof line - 2;
                line[n] = '\n';
                line[n + 1] = 0;
            }
            PortLog("[sdl] MV8PC_TEST_MOUSE: line not understood: %s", line);
        }
    }
    fclose(file);
    const char* picture = getenv("MV8PC_TEST_MOUSE_PICTURE");
    sTestMousePicture = picture && strtol(picture, nullptr, 0) != 0;
    PortLog("[sdl] MV8PC_TEST_MOUSE: %d events from %s%s\n", sTestMouseCount, path,
            sTestMousePicture ? " (picture pixels)" : "");
}

static void PushMouse(Uint32 type, u32 button, float x, float y) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    SDL_WindowID window = sWindow ? SDL_GetWindowID(sWindow) : 0;
    if (type == SDL_EVENT_MOUSE_MOTION) {
        event.motion.windowID = window;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = window;
        event.button.button = (Uint8)button;
        event.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    // Goes through SDL's queue, so a scripted event takes the same path through
    // Platform_PollEvents as a real one.
    SDL_PushEvent(&event);
}

static void InjectTestMouse() {
    if (sTestMouseCount < 0) LoadTestMouse();
    // Events run in file order once their poll is reached. A line with an earlier poll than the
    // one before it waits for that one: lines for 50 and then 20 both run at poll 50.
    while (sTestMouseNext < sTestMouseCount && sTestMouse[sTestMouseNext].poll <= sPolls) {
        const TestMouseEvent& e = sTestMouse[sTestMouseNext++];
        float x = e.x, y = e.y;
        bool positioned = e.kind == TEST_MOUSE_MOVE || e.kind == TEST_MOUSE_DOWN || e.kind == TEST_MOUSE_UP ||
                          e.kind == TEST_MOUSE_CLICK;
        // Adding 0.5 aims at the middle of the picture pixel. At scale 3 with no bars, pixel 10
        // goes to window position 31.5, comes back as 10.5 and is floored to 10 again.
        if (positioned && sTestMousePicture && sRenderer)
            SDL_RenderCoordinatesToWindow(sRenderer, x + 0.5f, y + 0.5f, &x, &y);
        SDL_Event event;
        SDL_zero(event);
        switch (e.kind) {
        case TEST_MOUSE_MOVE:
            sTestMouseX = x;
            sTestMouseY = y;
            PushMouse(SDL_EVENT_MOUSE_MOTION, 0, x, y);
            break;
        case TEST_MOUSE_DOWN:
        case TEST_MOUSE_UP:
        case TEST_MOUSE_CLICK:
            // A click is both halves, so each test leaves out just the one opposite kind.
            if (e.kind != TEST_MOUSE_UP) PushMouse(SDL_EVENT_MOUSE_BUTTON_DOWN, e.button, x, y);
            if (e.kind != TEST_MOUSE_DOWN) PushMouse(SDL_EVENT_MOUSE_BUTTON_UP, e.button, x, y);
            break;
        case TEST_MOUSE_WHEEL:
            event.type = SDL_EVENT_MOUSE_WHEEL;
            event.wheel.windowID = sWindow ? SDL_GetWindowID(sWindow) : 0;
            event.wheel.x = e.x;
            event.wheel.y = e.y;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            event.wheel.mouse_x = sTestMouseX;
            event.wheel.mouse_y = sTestMouseY;
            SDL_PushEvent(&event);
            break;
        case TEST_MOUSE_FOCUS:
            event.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
            event.window.windowID = sWindow ? SDL_GetWindowID(sWindow) : 0;
            SDL_PushEvent(&event);
            break;
        case TEST_MOUSE_SIZE: {
            int w = 0, h = 0;
            if (sWindow) {
                SDL_SetWindowSize(sWindow, (int)e.x, (int)e.y);
                // Waits for the resize to take effect, so the size read back and logged is the new
                // one.
                SDL_SyncWindow(sWindow);
                SDL_GetWindowSize(sWindow, &w, &h);
            }
            PortLog("[sdl] MV8PC_TEST_MOUSE: window size %dx%d asked (now %d wide)\n", (int)e.x, (int)e.y, w);
            break;
        }
        case TEST_MOUSE_FULLSCREEN: {
            Platform_SetFullscreen(e.x != 0.0f);
            int w = 0, h = 0;
            if (sWindow) SDL_GetWindowSize(sWindow, &w, &h);
            PortLog("[sdl] MV8PC_TEST_MOUSE: fullscreen %s, window %dx%d\n", e.x != 0.0f ? "on" : "off", w, h);
            break;
        }
        }
    }
}

static void PadAdded(SDL_JoystickID id) {
    // A pad that already has a slot is not opened a second time.
    for (const PadSlot& slot : sPads)
        if (slot.pad && slot.id == id) return;
    PadSlot* free = nullptr;
    for (PadSlot& slot : sPads)
        if (!slot.pad) {
            free = &slot;
            break;
        }
    if (!free) return;   // four pads at most
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    if (!pad) {
        PortLog("[sdl] gamepad %u: cannot open: %s\n", (unsigned)id, SDL_GetError());
        return;
    }
    // "a" and "b" follow what is printed on the pad, wherever the buttons sit.
    int a = -1, b = -1;
    // Buttons 0 to 3 are the four face buttons: south, east, west, north. A pad with A printed on
    // the east button gives a = 1 and b = 0, and one with Cross to the south and Circle to the
    // east gives a = 0 and b = 1.
    for (int button = 0; button < 4; button++) {
        SDL_GamepadButtonLabel label = SDL_GetGamepadButtonLabel(pad, (SDL_GamepadButton)button);
        if (a < 0 && (label == SDL_GAMEPAD_BUTTON_LABEL_A || label == SDL_GAMEPAD_BUTTON_LABEL_CROSS)) a = button;
        if (b < 0 && (label == SDL_GAMEPAD_BUTTON_LABEL_B || label == SDL_GAMEPAD_BUTTON_LABEL_CIRCLE)) b = button;
    }
    // When either label is missing both are replaced, so "a" and "b" cannot end up on the same
    // button.
    if (a < 0 || b < 0) {
        a = SDL_GAMEPAD_BUTTON_SOUTH;
        b = SDL_GAMEPAD_BUTTON_EAST;
    }
    free->pad = pad;
    free->id = id;
    free->aButton = a;
    free->bButton = b;
    const char* name = SDL_GetGamepadName(pad);
    PortLog("[sdl] gamepad %u connected: %s\n", (unsigned)id, name ? name : "?");
}

static void PadRemoved(SDL_JoystickID id) {
    // Other pads keep their slots, since the capture compares pad masks slot by slot. A pad that
    // found no free slot matches nothing here.
    for (PadSlot& slot : sPads)
        if (slot.pad && slot.id == id) {
            SDL_CloseGamepad(slot.pad);
            memset(&slot, 0, sizeof slot);
            PortLog("[sdl] gamepad %u disconnected\n", (unsigned)id);
        }
}

static void MouseEventIn(SDL_Event* event) {
    if (!sRenderer || !Ostravel_MouseOn()) return;
    // Changes the event in place from window to picture coordinates. Positions over the bars fall
    // outside the picture, and floorf keeps them there: -0.4 becomes -1, where a plain cast would
    // give pixel 0.
    SDL_ConvertEventToRenderCoordinates(sRenderer, event);
    switch (event->type) {
    case SDL_EVENT_MOUSE_MOTION:
        Ostravel_MouseEvent(OSTRAVEL_MOUSE_MOTION, 0, (int)floorf(event->motion.x), (int)floorf(event->motion.y), 0,
                            sPresentW);
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN: {
        int button = event->button.button;
        if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_MIDDLE && button != SDL_BUTTON_RIGHT) break;
        // A click in the same poll as the focus event, or in the next, served to activate the
        // window. sFocusSeen keeps the starting value 0 of sFocusPoll from swallowing clicks in
        // the first two polls.
        if (sFocusSeen && (sPolls == sFocusPoll || sPolls == sFocusPoll + 1)) {
            PortLog("[sdl] mouse: the click that focused the window ignored\n");
            break;
        }
        Ostravel_MouseEvent(OSTRAVEL_MOUSE_CLICK, button, (int)floorf(event->button.x),
                            (int)floorf(event->button.y), 0, sPresentW);
        break;
    }
    case SDL_EVENT_MOUSE_WHEEL: {
        // SDL marks a wheel whose direction the system has reversed; the sign turns it back.
        float sign = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = (int)floorf(event->wheel.mouse_x), y = (int)floorf(event->wheel.mouse_y);
        int vertical = Platform_WheelSteps(&sWheelY, sign * event->wheel.y);
        int horizontal = Platform_WheelSteps(&sWheelX, sign * event->wheel.x);
        if (vertical) Ostravel_MouseEvent(OSTRAVEL_MOUSE_WHEEL_V, 0, x, y, vertical, sPresentW);
        if (horizontal) Ostravel_MouseEvent(OSTRAVEL_MOUSE_WHEEL_H, 0, x, y, horizontal, sPresentW);
        break;
    }
    }
}

int Platform_PollEvents() {
    // Before the queue is drained, so scripted events are handled in the poll they were due at.
    InjectTestMouse();
    // Before the events, as the fullscreen key below is compared with the resolved codes.
    ResolveBindings();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_EVENT_QUIT:
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
            sQuit = 1;
            break;
        case SDL_EVENT_WINDOW_FOCUS_GAINED:
            sFocusPoll = sPolls;
            sFocusSeen = 1;
            break;
        case SDL_EVENT_KEY_DOWN: {
            u32 sc = (u32)event.key.scancode;
            // Key repeat would flip the window back and forth while the key is held, and a key
            // being captured for a binding must not act. The test for 0 keeps an unknown key from
            // matching an unbound slot.
            if (!event.key.repeat && !CaptureRunning() && sc != 0 &&
                (sc == sBound.keys[CONTROL_FULLSCREEN][0] || sc == sBound.keys[CONTROL_FULLSCREEN][1]))
                ToggleFullscreen();
            break;
        }
        case SDL_EVENT_MOUSE_MOTION:
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_WHEEL:
            MouseEventIn(&event);
            break;
        // SDL also sends this event for pads that were connected before the start, so no separate
        // search is needed.
        case SDL_EVENT_GAMEPAD_ADDED:
            PadAdded(event.gdevice.which);
            break;
        case SDL_EVENT_GAMEPAD_REMOVED:
            PadRemoved(event.gdevice.which);
            break;
        default:
            break;
        }
    }
    // Counted after the events: they compare with the old number, while the Platform_ReadKeys that
    // follows sees the new one.
    sPolls++;

    u32 generation = Controls_Generation();
    int held = ActionPadDown(CONTROL_FULLSCREEN);
    // Toggles on the press, not while held. When the bindings have just changed, the button may
    // still be down from being bound to this action, so that poll only records it and a fresh
    // press is needed.
    if (held && !sFullscreenPadHeld && !CaptureRunning() && generation == sFullscreenGeneration)
        ToggleFullscreen();
    sFullscreenPadHeld = held;
    sFullscreenGeneration = generation;
    return sQuit;
}

static void LoadHoldKeys() {
    const char* text = getenv("MV8PC_TEST_HOLD_KEYS");
    sHoldCount = text ? Platform_ParseHoldKeys(text, sHold, kHoldWindowMax) : 0;
    if (sHoldCount > 0) PortLog("[sdl] MV8PC_TEST_HOLD_KEYS: %d key windows\n", sHoldCount);
}

static bool PadHoldsAnything(const PadSlot& slot) {
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
        if (PadCodeDown(slot, sBound.pads[a][0]) || PadCodeDown(slot, sBound.pads[a][1])) return true;
    int x = SDL_GetGamepadAxis(slot.pad, SDL_GAMEPAD_AXIS_LEFTX);
    int y = SDL_GetGamepadAxis(slot.pad, SDL_GAMEPAD_AXIS_LEFTY);
    return abs(x) > kStickThreshold || abs(y) > kStickThreshold;
}

// Ctrl+S and Ctrl+L: save-state keys when save states are on, a hint when they are off.
static void SaveStateKeys() {
    static const SDL_Scancode kKeys[2] = {SDL_SCANCODE_S, SDL_SCANCODE_L};
    bool ctrl = sStateKeys[SDL_SCANCODE_LCTRL] || sStateKeys[SDL_SCANCODE_RCTRL];
    // Letting go of Ctrl resets both memories, so the next combination counts as a new press.
    if (!ctrl) {
        memset(sComboWas, 0, sizeof sComboWas);
        memset(sHintWas, 0, sizeof sHintWas);
        return;
    }
    bool on = PortState_KeysOn() != 0;
    for (int i = 0; i < 2; i++) {
        SDL_Scancode sc = kKeys[i];
        u32 down = sStateKeys[sc] ? 1 : 0;
        if (on) {
            // Sent once per press, with 1 for S and 2 for L.
            if (down && !sComboWas[i]) PortState_Request(i + 1);
            // Without this, letting go of Ctrl before the letter would hand the still pressed
            // letter to the program as an ordinary key.
            if (down) sKeyHeldBack[sc] = 1;
            sComboWas[i] = down;
            sStateKeys[sc] = 0;
        } else {
            if (down && !sHintWas[i]) PortState_OffHint(i + 1);
            sHintWas[i] = down;
        }
    }
}

static bool ActionHeld(int action) {
    for (int s = 0; s < 2; s++) {
        u32 sc = sBound.keys[action][s];
        if (sc && sc < (u32)kKeyStates && sStateKeys[sc]) return true;
    }
    // Only pads wait for rest; keys are covered one by one by sKeyHeldBack.
    return !sPadWait && ActionPadDown(action);
}

u16 Platform_ReadKeys() {
    ResolveBindings();
    if (sHoldCount < 0) LoadHoldKeys();

    CopyKeyboard(sStateKeys);
    for (int i = 0; i < sHoldCount; i++) {
        HoldWindow& w = sHold[i];
        if (w.done) continue;
        if (sPolls >= w.end) {
            w.done = 1;
            continue;
        }
        if (sPolls >= w.first)
            for (u32 k = 0; k < w.keyCount; k++)
                if (w.keys[k] < (u32)kKeyStates) sStateKeys[w.keys[k]] = 1;
    }

    // Pads come back into use when none of them holds a bound button or a tilted left stick in the
    // same read.
    if (sPadWait) {
        bool holding = false;
        for (const PadSlot& slot : sPads)
            if (slot.pad && PadHoldsAnything(slot)) holding = true;
        if (!holding) sPadWait = 0;
    }

    // A key is freed from being held back as soon as it reads as up.
    for (int sc = 0; sc < kKeyStates; sc++)
        if (!sStateKeys[sc]) sKeyHeldBack[sc] = 0;
    // Must see the keys before the held-back ones are removed below. Otherwise a held S would look
    // released here and Ctrl+S would be requested again.
    SaveStateKeys();
    for (int sc = 0; sc < kKeyStates; sc++)
        if (sKeyHeldBack[sc]) sStateKeys[sc] = 0;

    u16 keys = 0;
    // For these actions the action number is also the bit number in the key mask.
    for (int a = CONTROL_A; a <= CONTROL_L; a++)
        if (ActionHeld(a)) keys |= (u16)(1u << a);
    if (!sPadWait)
        for (const PadSlot& slot : sPads) {
            if (!slot.pad) continue;
            int x = SDL_GetGamepadAxis(slot.pad, SDL_GAMEPAD_AXIS_LEFTX);
            int y = SDL_GetGamepadAxis(slot.pad, SDL_GAMEPAD_AXIS_LEFTY);
            if (x > kStickThreshold) keys |= KEY_DPAD_RIGHT;
            else if (x < -kStickThreshold) keys |= KEY_DPAD_LEFT;
            if (y > kStickThreshold) keys |= KEY_DPAD_DOWN;
            else if (y < -kStickThreshold) keys |= KEY_DPAD_UP;
        }
    keys |= Ostravel_MouseKeys(keys);

    Ostravel_RewindKey(ActionHeld(CONTROL_REWIND));
    int queued = 0;
    if (sAudio) {
        int bytes = SDL_GetAudioStreamQueued(sAudio);
        // A frame is 4 bytes, two 16-bit samples: 4096 queued bytes are 1024 frames. A failed
        // query gives -1 and counts as 0.
        queued = bytes > 0 ? bytes / 4 : 0;
    }
    // The fast-forward call stands first in the condition so that it also runs when there is no
    // sound.
    if (Ostravel_FastForwardFrame(ActionHeld(CONTROL_FAST_FORWARD), queued, SDL_GetTicksNS()) && sAudio)
        SDL_SetAudioStreamFrequencyRatio(sAudio, Ostravel_FastForwardAudioRatio(0.0f));
    int silent = 0;
    if (Ostravel_FastForwardTakeFlush(&silent) && sAudio) {
        SDL_ClearAudioStream(sAudio);
        static const s16 kSilence[kAudioPiece * 2] = {};
        // The silence is put in pieces of up to 256 frames: 600 frames go as 256, 256 and 88.
        while (silent > 0) {
            int n = silent < kAudioPiece ? silent : kAudioPiece;
            SDL_PutAudioStreamData(sAudio, kSilence, n * 4);
            silent -= n;
        }
    }

    // Opposite directions cancel each other. This comes last because the two may have come from
    // different sources, such as a key and a stick.
    if ((keys & KEY_DPAD_RIGHT) && (keys & KEY_DPAD_LEFT)) keys &= (u16)~(KEY_DPAD_RIGHT | KEY_DPAD_LEFT);
    if ((keys & KEY_DPAD_UP) && (keys & KEY_DPAD_DOWN)) keys &= (u16)~(KEY_DPAD_UP | KEY_DPAD_DOWN);
    return keys & KEY_BUTTONS_ALL;
}

void Platform_ReleaseKeys() {
    u8 now[kKeyStates];
    CopyKeyboard(now);
    for (int sc = 0; sc < kKeyStates; sc++)
        if (now[sc] || sStateKeys[sc]) sKeyHeldBack[sc] = 1;
    sPadWait = 1;
    Ostravel_MouseReset();
}

// ---- Rebinding capture ----

static void CaptureSnapshot() {
    // The baseline for the next comparison: what is already down does not count until it is let go
    // and pressed again.
    CopyKeyboard(sCapPrevKeys);
    for (int i = 0; i < kPadSlots; i++) sCapPrevPad[i] = PadMask(sPads[i]);
}

void Platform_CaptureBegin() {
    CaptureSnapshot();
    sCapturing = 1;
    sCapturePolled = sPolls;
}

// Every key SDL names can be bound: the options file quotes a name with a '|' of its own.
static bool NameUsable(const char* name) { return name && name[0]; }

int Platform_CaptureInput(int* outIsPad, char* name, int size) {
    sCapturePolled = sPolls;
    int found = 0;
    u8 now[kKeyStates];
    CopyKeyboard(now);
    for (int sc = 1; sc < kKeyStates && !found; sc++) {
        if (!now[sc] || sCapPrevKeys[sc]) continue;
        const char* keyName = SDL_GetScancodeName((SDL_Scancode)sc);
        // Bindings are kept by name, so a key is taken only if its name leads back to the same
        // scancode; otherwise another key would end up bound.
        if (!NameUsable(keyName) || SDL_GetScancodeFromName(keyName) != (SDL_Scancode)sc) continue;
        if (name && size > 0) snprintf(name, (size_t)size, "%s", keyName);
        if (outIsPad) *outIsPad = 0;
        found = 1;
    }
    for (int i = 0; i < kPadSlots && !found; i++) {
        // Buttons down now that were not down at the last snapshot. Keys were searched first, so a
        // key wins over a button pressed at the same time, and among buttons the lowest table row
        // wins.
        u32 pressed = PadMask(sPads[i]) & ~sCapPrevPad[i];
        for (int row = 0; row < kPadNameCount && !found; row++) {
            if (!(pressed & (1u << row))) continue;
            if (name && size > 0) snprintf(name, (size_t)size, "%s", sPadNames[row].name);
            if (outIsPad) *outIsPad = 1;
            found = 1;
        }
    }
    if (found) sCapturing = 0;
    // Taken at each call, found or not, so the same press is not reported twice.
    CaptureSnapshot();
    return found;
}

void Platform_CaptureEnd() { sCapturing = 0; }

int Platform_BindingValid(int isPad, const char* name) {
    if (!NameUsable(name)) return 0;
    if (isPad) return PadNameRow(name) >= 0;
    return SDL_GetScancodeFromName(name) != SDL_SCANCODE_UNKNOWN;
}

// Gives a valid name in the table's or SDL's own spelling, so "ZL" becomes "zl". A name that is
// not valid is copied as it is, and null becomes an empty string.
void Platform_CanonicalName(int isPad, const char* name, char* out, int size) {
    if (!out || size <= 0) return;
    const char* canonical = name ? name : "";
    if (Platform_BindingValid(isPad, name)) {
        if (isPad) canonical = sPadNames[PadNameRow(name)].name;
        else canonical = SDL_GetScancodeName(SDL_GetScancodeFromName(name));
    }
    snprintf(out, (size_t)size, "%s", canonical);
}

// ---- Audio ----

static void SDLCALL StreamRequested(void*, SDL_AudioStream*, int additional, int) {
    // SDL may call this from its audio thread. `additional` is the number of bytes the stream
    // still lacks for the current request.
    Ostravel_FastForwardStreamShort(additional);
}

int Platform_OpenAudio(int rate, int channels) {
    // A stream that is already open keeps its format; the arguments are not looked at.
    if (sAudio) return 1;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        PortLog("[sdl] no audio: SDL_InitSubSystem(AUDIO) failed: %s\n", SDL_GetError());
        return 0;
    }
    SDL_AudioSpec in = {SDL_AUDIO_S16LE, channels, rate};
    // Without a callback the program pushes the data itself. SDL opens such a stream paused, so
    // nothing is heard until Platform_PauseAudio(0).
    sAudio = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &in, nullptr, nullptr);
    if (!sAudio) {
        PortLog("[sdl] no audio: cannot open the playback device: %s\n", SDL_GetError());
        return 0;
    }
    SDL_AudioDeviceID device = SDL_GetAudioStreamDevice(sAudio);
    const char* deviceName = SDL_GetAudioDeviceName(device);
    SDL_AudioSpec out;
    int bufferFrames = 0;
    // These values serve the log line alone, so a failed query just shows zeros.
    if (!SDL_GetAudioDeviceFormat(device, &out, &bufferFrames)) {
        SDL_zero(out);
        bufferFrames = 0;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    PortLog("[sdl] audio driver %s, device \"%s\" (%d Hz, %d channels, %d-frame buffer); stream in: %d Hz, %d "
            "channels, s16\n",
            driver ? driver : "?", deviceName ? deviceName : "?", out.freq, out.channels, bufferFrames, rate,
            channels);
    if (getenv("MV8PC_FF_CHECK")) SDL_SetAudioStreamGetCallback(sAudio, StreamRequested, nullptr);
    return 1;
}

static void PutFrames(const s16* frames, int count) {
    // SDL copies the samples during the call, so callers may pass buffers on their stack. The size
    // is 4 bytes per stereo frame.
    if (!SDL_PutAudioStreamData(sAudio, frames, count * 4) && !sPutComplained) {
        sPutComplained = 1;
        PortLog("[sdl] SDL_PutAudioStreamData failed: %s\n", SDL_GetError());
    }
}

// Scales the samples up from silence. The count left belongs to the caller and goes down by one
// per frame, so the ramp carries on across calls; the last faded frame is one step below full
// level.
void Platform_FadeIn(s16* frames, int count, s32* fadeLeft) {
    for (int i = 0; i < count && *fadeLeft > 0; i++, (*fadeLeft)--) {
        int step = kPlatformFadeInFrames - *fadeLeft;   // 0 for the first faded frame
        frames[i * 2] = (s16)(frames[i * 2] * step / kPlatformFadeInFrames);
        frames[i * 2 + 1] = (s16)(frames[i * 2 + 1] * step / kPlatformFadeInFrames);
    }
}

// Starts one step below the last samples and ends at exactly 0, both channels in equal steps.
void Platform_JoinRamp(const s16 last[2], s16* out) {
    for (int i = 0; i < kPlatformJoinFrames; i++) {
        out[i * 2] = (s16)(last[0] * (kPlatformJoinFrames - 1 - i) / kPlatformJoinFrames);
        out[i * 2 + 1] = (s16)(last[1] * (kPlatformJoinFrames - 1 - i) / kPlatformJoinFrames);
    }
}

void Platform_QueueAudio(const s16* frames, int count) {
    if (!sAudio || !frames) return;
    s16 scratch[kAudioPiece * 2];
    // A count of zero or less does not enter the loop, so n is at least 1 and the index of the
    // last frame below is valid.
    for (int done = 0; done < count;) {
        int n = count - done < kAudioPiece ? count - done : kAudioPiece;
        const s16* piece = frames + done * 2;
        if (Ostravel_FastForwardGain(piece, scratch, n)) piece = scratch;
        if (sFadeIn > 0) {
            // The caller's samples are const, so the fade works on a copy unless the gain step has
            // already made one.
            if (piece != scratch) memcpy(scratch, piece, (size_t)n * 4);
            piece = scratch;
            Platform_FadeIn(scratch, n, &sFadeIn);
        }
        PutFrames(piece, n);
        // Taken after gain and fade, so a later ramp starts from the level that was really sent.
        sLastLr[0] = piece[(n - 1) * 2];
        sLastLr[1] = piece[(n - 1) * 2 + 1];
        done += n;
    }
}

int Platform_AudioQueued() {
    int frames = 0;
    if (sAudio) {
        int bytes = SDL_GetAudioStreamQueued(sAudio);
        frames = bytes > 0 ? bytes / 4 : 0;
    }
    return Ostravel_FastForwardQueued(frames);
}

void Platform_SetAudioRate(u32 rate) {
    if (!sAudio) return;
    SDL_AudioSpec in = {SDL_AUDIO_S16LE, 2, (int)rate};
    // Changes the input side and leaves the device side as it is; SDL converts between the two.
    if (!SDL_SetAudioStreamFormat(sAudio, &in, nullptr))
        PortLog("[sdl] audio: cannot take %u Hz: %s\n", rate, SDL_GetError());
}

void Platform_SetAudioRatio(float ratio) {
    if (!sAudio) return;
    SDL_SetAudioStreamFrequencyRatio(sAudio, Ostravel_FastForwardAudioRatio(ratio));
}

void Platform_PauseAudio(int pause) {
    if (!sAudio) return;
    if (pause) SDL_PauseAudioStreamDevice(sAudio);
    else SDL_ResumeAudioStreamDevice(sAudio);
}

int Platform_AudioStreamState(u32* rate, float* ratio, int* paused) {
    SDL_AudioSpec in;
    // On 0 the three outputs are left untouched.
    if (!sAudio || !SDL_GetAudioStreamFormat(sAudio, &in, nullptr)) return 0;
    *rate = (u32)in.freq;
    *ratio = SDL_GetAudioStreamFrequencyRatio(sAudio);
    *paused = SDL_AudioStreamDevicePaused(sAudio) ? 1 : 0;
    return 1;
}

void Platform_AudioJoin() {
    if (!sAudio) return;
    s16 ramp[kPlatformJoinFrames * 2];
    Platform_JoinRamp(sLastLr, ramp);
    PutFrames(ramp, kPlatformJoinFrames);
    // The ramp has ended at 0, so a second join right after this one starts from silence. The
    // fade-in is set last and applies to the sound queued next.
    sLastLr[0] = sLastLr[1] = 0;
    sFadeIn = kPlatformFadeInFrames;
}

// ---- Time and threads ----

u64 Platform_NowNs() { return Ostravel_FastForwardClock(SDL_GetTicksNS()); }

void Platform_SleepUntilNs(u64 deadlineNs) {
    // The deadline is on the clock of Platform_NowNs, which fast-forward may alter, so it is
    // turned into real time before it is compared with SDL's clock.
    u64 real = Ostravel_FastForwardRealTime(deadlineNs);
    u64 now = SDL_GetTicksNS();
    // The values are unsigned: without the test, a deadline already past would wrap to an enormous
    // wait.
    if (real > now) SDL_DelayPrecise(real - now);
}

// Carries the function and its argument to the new thread on the heap, since the caller's stack
// frame may be gone before the thread starts.
struct DetachedRun {
    void (*function)(void*);
    void* argument;
};
static_assert(sizeof(DetachedRun) == 8);

static int SDLCALL DetachedBody(void* data) {
    // Copied and freed before the call, so the block is released even if the function runs until
    // the process ends.
    DetachedRun run = *(DetachedRun*)data;
    free(data);
    run.function(run.argument);
    return 0;
}

// Returns 1 once the thread has started, not when it is done. Nothing waits for it, so whatever
// the argument points to must stay valid until the function has finished with it.
int Platform_RunDetached(void (*function)(void*), void* argument) {
    if (!function) return 0;
    DetachedRun* run = (DetachedRun*)malloc(sizeof(DetachedRun));
    if (!run) return 0;
    run->function = function;
    run->argument = argument;
    SDL_Thread* thread = SDL_CreateThread(DetachedBody, "mv8pc-bg", run);
    if (!thread) {
        // No thread took over the block, so it is still this function's to free.
        free(run);
        return 0;
    }
    SDL_DetachThread(thread);
    return 1;
}

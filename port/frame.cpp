// The frame scheduler. A frame begins inside the vertical blank (lines 161-227), renders
// lines 0-159 and ends with the start of the next vertical blank at line 160, where the
// game's VBlank handler copies the new frame's buffers to the hardware. Around the lines come
// presentation, the save-file check, the frame limit, pacing, events and the key register.
#include "port/frame.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/engine/display.h"
#include "port/audio.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/render.h"
#include "port/savefile_pc.h"
#include "port/startup.h"
#include "port/updater.h"
#include "port/ostravel/ostravel_savestate.h"

constexpr u32 kKeyMask = 0x3FF;
constexpr u32 kTileQueueLimit = 32;
constexpr int kPictureWidth = 240, kPictureHeight = 160;

enum : u16 {
    DISPSTAT_VBLANK = 0x0001,
    DISPSTAT_HBLANK = 0x0002,
    DISPSTAT_VCOUNT_MATCH = 0x0004,
    DISPSTAT_VBLANK_IRQ = 0x0008,
    DISPSTAT_HBLANK_IRQ = 0x0010,
    DISPSTAT_VCOUNT_IRQ = 0x0020,
};
enum : u16 { IRQ_VBLANK = 0x0001, IRQ_HBLANK = 0x0002, IRQ_VCOUNT = 0x0004, IRQ_ALL = 0x3FFF };

// ---- Interrupts ----

void SetDispstatFlags(int line, int inHBlank) {
    u16 ds = REG_DISPSTAT & (u16)~(DISPSTAT_VBLANK | DISPSTAT_HBLANK | DISPSTAT_VCOUNT_MATCH);
    if (line >= 160 && line <= 226) ds |= DISPSTAT_VBLANK;
    if (inHBlank) ds |= DISPSTAT_HBLANK;
    // The line to match is the high byte of DISPSTAT, which the game sets.
    if (line == (REG_DISPSTAT >> 8)) ds |= DISPSTAT_VCOUNT_MATCH;
    REG_DISPSTAT = ds;
}

void TakePending() {
    // Handlers may request, enable or deliver interrupts themselves: everything is read anew.
    while (REG_IME & 1) {
        // The lowest bit goes first: with 0x0005 pending, VBlank is delivered before VCount.
        u16 pending = REG_IE & REG_IF & IRQ_ALL;
        if (!pending) return;
        int bit = __builtin_ctz(pending);
        // Acknowledged before the call, so a request for the same source made inside the handler
        // is kept and delivered on a later pass. A source without a handler is cleared too;
        // otherwise this loop would never end.
        REG_IF = REG_IF & (u16)~(1u << bit);
        IrqHandler handler = gIRQHandlers[bit];
        if (handler) {
            gPortIrqDepth++;
            handler();
            gPortIrqDepth--;
        }
    }
}

void PortIrqTakePending() { TakePending(); }

static void Request(u16 bit) { REG_IF = REG_IF | bit; }

// Order within a line: the VCount interrupt, then the VBlank work or the drawing, then HBlank. An
// HBlank handler therefore runs after its own line is drawn, and its register changes show from
// the next line on.
void Line(int n) {
    REG_VCOUNT = (u16)n;
    SetDispstatFlags(n, 0);
    u16 ds = REG_DISPSTAT;
    if ((ds & DISPSTAT_VCOUNT_MATCH) && (ds & DISPSTAT_VCOUNT_IRQ)) {
        Request(IRQ_VCOUNT);
        TakePending();
        SetDispstatFlags(n, 0);
    }
    if (n == kVisibleLines) {
        if (gFrameTmRegisterConfig.count > kTileQueueLimit) {
            PORT_LOG_LIMITED(8, "[frame] frame %u: tile queue holds %d entries (limit %u)\n", gPortFrameCount,
                             (int)gFrameTmRegisterConfig.count, kTileQueueLimit);
        }
        // The two audio calls enclose the game's VBlank handler and are made even when its
        // interrupt is disabled.
        PortAudio_PreVBlank();
        if (ds & DISPSTAT_VBLANK_IRQ) {
            Request(IRQ_VBLANK);
            TakePending();
            SetDispstatFlags(kVisibleLines, 0);
        }
        PortAudio_OnVBlank();
    } else if (n == 0) {
        RenderBeginFrame();
        RenderLine(0);
    } else if (n < kVisibleLines) {
        RenderLine(n);
        if (n == kVisibleLines - 1) RenderEndFrame();
    }
    SetDispstatFlags(n, 1);
    // Read afresh, because the handlers above may have switched the HBlank interrupt. It is raised
    // on blanked lines as well as visible ones.
    if (REG_DISPSTAT & DISPSTAT_HBLANK_IRQ) {
        Request(IRQ_HBLANK);
        TakePending();
    }
    SetDispstatFlags(n, 0);
}

// ---- DMA ----

void PortDmaSet(int channel, const void* source, void* destination, u32 control) {
    // Each channel has three 4-byte registers, so channel 3 starts 36 bytes after channel 0. A
    // control of 0x84000010 then copies 16 units of 4 bytes, 64 bytes in all, before this returns.
    u32 base = REG_ADDR_DMA0SAD + 12u * (u32)channel;
    u32 src = (u32)(uintptr_t)source, dst = (u32)(uintptr_t)destination;
    HLV_REG32(base) = src;
    HLV_REG32(base + 4) = dst;
    HLV_REG32(base + 8) = control;
    if (!(control & 0x80000000u)) return;

    u32 unit = (control & (1u << 26)) ? 4 : 2;
    static const int kSourceStep[4] = {1, -1, 0, 0};
    // Destination mode 3 is increment with reload; within a single transfer it steps like a plain
    // increment.
    static const int kDestStep[4] = {1, -1, 0, 1};
    int srcStep = kSourceStep[(control >> 23) & 3] * (int)unit;
    int dstStep = kDestStep[(control >> 21) & 3] * (int)unit;

    // Bits 28-29 choose the start time, and 0 means at once. A timed channel keeps its enable bit
    // set.
    if ((control >> 28) & 3) {
        // Sound FIFO feeds and the like: the audio model reads the registers instead.
        PORT_LOG_LIMITED(4, "[dma] channel %d timed start 0x%04X ignored (not modelled)\n", channel, control >> 16);
        return;
    }
    u32 count = control & 0xFFFF;
    // A zero count stands for the channel's maximum, not for an empty transfer.
    if (count == 0) count = channel == 3 ? 0x10000 : 0x4000;
    // Addresses are rounded down to the unit: 0x02000003 becomes 0x02000000 for words and
    // 0x02000002 for halfwords.
    src &= ~(unit - 1);
    dst &= ~(unit - 1);
    for (u32 i = 0; i < count; i++) {
        if (unit == 4) *HlvPtr<u32>(dst) = *HlvPtr<const u32>(src);
        else *HlvPtr<u16>(dst) = *HlvPtr<const u16>(src);
        src += (u32)srcStep;
        dst += (u32)dstStep;
    }
    // Without the repeat bit the enable bit drops, so a game that polls the register sees the
    // transfer as finished.
    if (!(control & (1u << 25))) HLV_REG32(base + 8) = control & ~0x80000000u;
}

// ---- Key injection: parsing ----

void PortAutoPress_Parse(const char* text, PortAutoPress* out) {
    memset(out, 0, sizeof *out);
    int mask = 0;
    u32 period = 0, start = 0, hold = 2;
    // A zero period must stay off, since PortAutoPress_MaskAt divides by it. The hold may be
    // missing and is then 2.
    if (!text || sscanf(text, "%i,%u,%u,%u", &mask, &period, &start, &hold) < 3 || period == 0) return;
    *out = PortAutoPress{(u32)mask, period, start, hold, 1};
}

// With "0x1,60,100" the mask is held in frames 100, 101, 160, 161 and so on. A hold as long as the
// period never lets go.
u32 PortAutoPress_MaskAt(const PortAutoPress* p, u32 frame) {
    if (!p->on || frame < p->start) return 0;
    return (frame - p->start) % p->period < p->hold ? p->mask : 0;
}

void PortKeyScript_Parse(const char* text, PortKeyScript* out) {
    out->count = 0;
    if (!text) return;
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
        if (!*p) return;
        u32 frame;
        int mask, used = 0;
        // The count returned by sscanf leaves out %n, so 2 means both numbers were read; "used"
        // then tells how far to advance.
        if (sscanf(p, "%u:%i%n", &frame, &mask, &used) != 2 || used == 0) {
            PortLog("[keys] key script: entry %d ('%.24s') is not FRAME:MASK; it and the rest are left out\n",
                    out->count + 1, p);
            return;
        }
        // Tested after the entry has been read, so a script of exactly kKeyScriptMax entries gives
        // no warning.
        if (out->count == kKeyScriptMax) {
            PortLog("[keys] key script: more than %d entries; the rest (from '%.24s') are left out\n", kKeyScriptMax, p);
            return;
        }
        out->frame[out->count] = frame;
        out->mask[out->count] = (u32)mask;
        out->count++;
        p += used;
        if (*p == ',') p++;
    }
}

u32 PortKeyScript_MaskAt(const PortKeyScript* s, u32 frame) {
    u32 mask = 0;
    // Entries need no order, and overlapping ones combine: 10:1 and 11:2 give mask 3 in frame 11.
    for (int i = 0; i < s->count; i++) {
        // Held in its frame and the one after it, so a game that polls every other frame sees it.
        if (frame == s->frame[i] || frame == s->frame[i] + 1) mask |= s->mask[i];
    }
    return mask;
}

// Room starts at 4096 masks and doubles up to kKeyFileMax. If realloc fails, the old block stays
// valid and keeps its masks; false tells the reader to stop.
static bool KeyFileAppend(PortKeyFile* t, u16 mask) {
    if (t->count == t->capacity) {
        if (t->capacity >= kKeyFileMax) return false;
        u32 grown = t->capacity ? t->capacity * 2 : 4096;
        if (grown > kKeyFileMax) grown = kKeyFileMax;
        u16* masks = (u16*)realloc(t->masks, grown * sizeof(u16));
        if (!masks) return false;
        t->masks = masks;
        t->capacity = grown;
    }
    t->masks[t->count++] = mask;
    return true;
}

// The repeat count after a '*': decimal digits (a count beyond the table's limit fills the
// table), 1 when none follow, or -1 for a negative number, which would otherwise wrap
// around into billions of frames.
static long long KeyFileCount(const char* text) {
    while (*text == ' ' || *text == '\t') text++;
    if (*text == '-') return -1;
    if (*text == '+') text++;
    if (!isdigit((unsigned char)*text)) return 1;
    long long n = 0;
    for (; isdigit((unsigned char)*text); text++)
        if ((n = n * 10 + (*text - '0')) > kKeyFileMax) n = kKeyFileMax + 1;
    return n;
}

// Each appended mask is one frame, so "001*30" adds thirty frames and "001*0" adds none. A full
// table or failed allocation ends the reading but still returns 0, with the masks so far kept.
int PortKeyFile_Read(const char* path, PortKeyFile* t) {
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char line[256];
    bool full = false;
    for (u32 lineNo = 1; !full && fgets(line, sizeof line, f); lineNo++) {
        size_t len = strlen(line);
        if (len == sizeof line - 1 && line[len - 1] != '\n') {
            // Only the first 255 characters of a longer line count.
            int c;
            // The rest is consumed here; otherwise fgets would return it next as a line with a
            // mask of its own.
            while ((c = fgetc(f)) != EOF && c != '\n') {
            }
        }
        char* hash = strchr(line, '#');
        if (hash) *hash = 0;
        unsigned mask;
        int used = 0;
        // Masks are hexadecimal, with or without 0x. Blank and comment-only lines fail to read and
        // take up no frame.
        if (sscanf(line, "%x%n", &mask, &used) != 1) continue;
        long long count = 1;
        const char* star = strchr(line + used, '*');
        if (star && (count = KeyFileCount(star + 1)) < 0) {
            PORT_LOG_LIMITED(8, "[keys] key file '%s' line %u: a negative count of frames: line skipped\n", path,
                             lineNo);
            continue;
        }
        for (long long i = 0; i < count; i++) {
            if (!KeyFileAppend(t, (u16)mask)) {
                full = true;
                break;
            }
        }
    }
    fclose(f);
    return 0;
}

u32 PortKeyFile_MaskAt(const PortKeyFile* t, u32 frame) { return frame < t->count ? t->masks[frame] : 0; }

// ---- Key injection: the run's state ----

static PortAutoPress sPress;
static PortKeyScript sScript;
static PortKeyFile sKeyFile;
static int sInjectRead;
static u32 sAutoHeld;
static FILE* sKeyRecFile;
static int sKeyRecRead;
static u32 sKeyRecMask;
static u32 sKeyRecCount;
// -1 until the environment is read, then 0 or 1; users test for > 0.
static int sKeyLog = -1;
static u32 sLoggedHeld;
PORT_STATE_SESSION(sPress)
PORT_STATE_SESSION(sScript)
PORT_STATE_SESSION(sKeyFile)
PORT_STATE_SESSION(sInjectRead)
PORT_STATE_SESSION(sAutoHeld)
PORT_STATE_SESSION(sKeyRecFile)
PORT_STATE_SESSION(sKeyRecRead)
PORT_STATE_SESSION(sKeyRecMask)
PORT_STATE_SESSION(sKeyRecCount)
PORT_STATE_SESSION(sKeyLog)
PORT_STATE_SESSION(sLoggedHeld)

static void ReadInjection() {
    // Set first, so this runs once until PortKeys_ResetForTest clears it; a second run would
    // append the key file to itself.
    sInjectRead = 1;
    PortAutoPress_Parse(getenv("MV8PC_AUTOPRESS"), &sPress);
    if (sPress.on) {
        PortLog("[keys] auto-press 0x%03X every %u frames from frame %u, held %u frames\n", sPress.mask,
                sPress.period, sPress.start, sPress.hold);
    }
    PortKeyScript_Parse(getenv("MV8PC_KEYSCRIPT"), &sScript);
    if (sScript.count > 0) {
        PortLog("[keys] key script: %d presses, the last at frame %u\n", sScript.count,
                sScript.frame[sScript.count - 1]);
    }
    const char* path = getenv("MV8PC_KEYFILE");
    if (path) {
        if (PortKeyFile_Read(path, &sKeyFile) == 0) PortLog("[keys] key file '%s': %u ticks\n", path, sKeyFile.count);
        else PortLog("[keys] key file '%s' not read\n", path);
    }
    const char* log = getenv("MV8PC_KEYLOG");
    // Base 0 accepts decimal, octal and 0x numbers; text that is no number counts as 0 and leaves
    // the log off.
    sKeyLog = log && strtol(log, nullptr, 0) != 0;
}

u32 PortKeys_Injected() { return sAutoHeld; }

// Three equal frames of 0x001 become "001*3", the form PortKeyFile_Read takes back. The caller
// must start or clear the run afterwards, as the count is left alone.
static void KeyRecWriteRun() {
    if (!sKeyRecFile || sKeyRecCount == 0) return;
    if (sKeyRecCount == 1) fprintf(sKeyRecFile, "%03X\n", sKeyRecMask);
    else fprintf(sKeyRecFile, "%03X*%u\n", sKeyRecMask, sKeyRecCount);
    fflush(sKeyRecFile);
}

static void KeyRecFrame(u32 held) {
    if (!sKeyRecRead) {
        // Set even when the file cannot be opened, so a failure is reported once and not tried
        // again in every frame.
        sKeyRecRead = 1;
        const char* path = getenv("MV8PC_KEYREC");
        if (path) {
            sKeyRecFile = fopen(path, "w");
            if (sKeyRecFile) {
                fprintf(sKeyRecFile, "# MV8PC_KEYREC: the keys each OnMain read, from frame %u\n", gPortFrameCount - 1);
                fflush(sKeyRecFile);
                PortLog("[keys] recording the keys to '%s'\n", path);
            } else {
                PortLog("[keys] MV8PC_KEYREC '%s' cannot be written\n", path);
            }
        }
    }
    if (!sKeyRecFile) return;
    if (sKeyRecCount > 0 && held == sKeyRecMask) {
        sKeyRecCount++;
        return;
    }
    // The keys changed: the finished run goes to disk, and the new one stays in memory until it
    // ends or the file is closed.
    KeyRecWriteRun();
    sKeyRecMask = held;
    sKeyRecCount = 1;
}

void PortKeyRec_Close() {
    if (!sKeyRecFile) return;
    KeyRecWriteRun();
    fclose(sKeyRecFile);
    sKeyRecFile = nullptr;
    sKeyRecCount = 0;
}

void PortKeys_ResetForTest() {
    // Closing comes first because it writes the last run from the state cleared below.
    PortKeyRec_Close();
    free(sKeyFile.masks);
    // The pointer must go along with the counts, since the next read passes it to realloc.
    sKeyFile = PortKeyFile{};
    sPress = PortAutoPress{};
    sScript.count = 0;
    sInjectRead = 0;
    sAutoHeld = 0;
    sKeyRecRead = 0;
    sKeyLog = -1;
    sLoggedHeld = 0;
}

// ---- The frame ----

static void SetKeyInput(u32 held) { REG_KEYINPUT = (u16)(~held & kKeyMask); }

// Keys set at the end of one call are what the game reads before the next. The injected mask is
// computed once, before the counter moves, and used again at the end.
void PortRunFrame() {
    if (!sInjectRead) ReadInjection();

    if (sKeyLog > 0 && gKeyStatusPtr->newKeys) {
        PortLog("[keys] frame %u: the game read newKeys 0x%03X (heldKeys 0x%03X)\n", gPortFrameCount,
                gKeyStatusPtr->newKeys, gKeyStatusPtr->heldKeys);
    }

    u32 frame = gPortFrameCount;
    sAutoHeld = PortAutoPress_MaskAt(&sPress, frame) | PortKeyScript_MaskAt(&sScript, frame) |
                PortKeyFile_MaskAt(&sKeyFile, frame);
    // While the lines run, interrupt handlers see only the injected keys; live ones are added
    // after the events.
    SetKeyInput(sAutoHeld);

    for (int n = kVisibleLines + 1; n < kFrameLines; n++) Line(n);
    for (int n = 0; n <= kVisibleLines; n++) Line(n);

    Ostravel_UpdateFrame();

    if (gRenderWideOn) {
        PortState_ToastRgba(gRenderWideRgba, kRenderWideWidth, gRenderWideOff);
        Platform_PresentFrame(gRenderWideRgba, kRenderWideWidth, kPictureHeight);
    } else {
        PortState_ToastRgba(gRenderFrameRgba, kPictureWidth, 0);
        Platform_PresentFrame(gRenderFrameRgba, kPictureWidth, kPictureHeight);
    }

    // Advanced before the limit test, so a limit of 1 exits after frame 0 has been presented; a
    // limit of 0 means none.
    gPortFrameCount++;
    PortSave_Frame();

    if (gPortFrameLimit && gPortFrameCount >= gPortFrameLimit) {
        PortLog("[frame] frame limit %u reached\n", gPortFrameLimit);
        PortExit(PORT_EXIT_OK);
    }

    PortPaceFrame();

    if (Platform_PollEvents()) {
        PortLog("[frame] quit requested at frame %u\n", gPortFrameCount);
        PortExit(PORT_EXIT_OK);
    }

    // Read after the pacing wait and the event poll, close to when the game will use them.
    u32 live = Platform_ReadKeys() & kKeyMask;
    u32 held = live | sAutoHeld;
    SetKeyInput(held);

    KeyRecFrame(held);

    // Logged on changes only. The counter has already moved on, so the number is one above the
    // frame the injected mask was computed for.
    if (sKeyLog > 0 && held != sLoggedHeld) {
        PortLog("[keys] frame %u: REG_KEYINPUT 0x%03X (held 0x%03X, live 0x%03X)\n", gPortFrameCount,
                (u32)REG_KEYINPUT, held, live);
    }
    sLoggedHeld = held;
}

void VBlankIntrWait() {
    if (*(const u8*)&gBmSt) PortState_Point();
    // Cleared first, so an acknowledgement from an earlier frame cannot end this wait.
    gBiosIntrCheck &= ~1u;
    for (int i = 0; i < 4; i++) {
        PortRunFrame();
        if (gBiosIntrCheck & 1) return;
    }
    // Giving up returns to the game instead of hanging when its interrupts are off.
    PortLog("[frame] VBlankIntrWait: no VBlank IRQ acknowledged after 4 frames (IME=%u IE=0x%04X DISPSTAT=0x%04X)\n",
            (u32)REG_IME, (u32)REG_IE, (u32)REG_DISPSTAT);
}

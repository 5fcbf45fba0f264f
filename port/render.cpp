// The renderer driver: per-line calls from the frame scheduler, the finished frame with its
// hash and RGBA copy, the optional 284-pixel frame, and the PPM frame dumps.
#include "port/render.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/render_bg.h"
#include "port/render_obj.h"
#include "port/render_wide.h"
#include "port/startup.h"

u16 gRenderFrame555[160 * 240];
u32 gRenderFrameRgba[160 * 240];
u32 gRenderFramesDone;
u16 gRenderWide555[160 * kRenderWideWidth];
u32 gRenderWideRgba[160 * kRenderWideWidth];
u32 gRenderWideOn;
// Column where the 240-pixel frame starts inside the wide one; 22 centres it, as (284 - 240) / 2.
s32 gRenderWideOff = 22;
u32 gRenderEnabled = 1;

static u32 sRgbaLut[32768];
static u32 sLutReady;
static u32 sWideEverOn;
static u32 sDumpOn, sDumpFirst, sDumpLast;
static const char* sDumpDir = ".";
static const char* sWideDumpDir;
static FILE* sWideLog;
static RenderMem sMem;
static RenderLayers sLayers;
// Dumps work on this copy, so what is drawn into it for the dump never reaches the live frame or
// its hash.
static u16 sDumpFrame[160 * 240];
// The RGBA frame is written as the lines are drawn: whole when lines 0..159 came once each,
// in order (the next line expected, or -1 once one came out of order).
static s32 sLineNext;
// The frame hash is worked out only when asked for (nothing reads it every frame), then kept
// until the next frame ends.
static u32 sFrameHash;
static u32 sFrameHashValid;

PORT_STATE_SESSION(gRenderFrame555)
PORT_STATE_SESSION(gRenderFrameRgba)
PORT_STATE_SESSION(sFrameHash)
PORT_STATE_SESSION(sFrameHashValid)
PORT_STATE_SESSION(gRenderFramesDone)
PORT_STATE_SESSION(gRenderWide555)
PORT_STATE_SESSION(gRenderWideRgba)
PORT_STATE_SESSION(gRenderWideOn)
PORT_STATE_SESSION(gRenderWideOff)
PORT_STATE_SESSION(gRenderEnabled)
PORT_STATE_SESSION(sRgbaLut)
PORT_STATE_SESSION(sLutReady)
PORT_STATE_SESSION(sWideEverOn)
PORT_STATE_SESSION(sDumpOn)
PORT_STATE_SESSION(sDumpFirst)
PORT_STATE_SESSION(sDumpLast)
PORT_STATE_SESSION(sDumpDir)
PORT_STATE_SESSION(sWideDumpDir)
PORT_STATE_SESSION(sWideLog)
PORT_STATE_SESSION(sMem)
PORT_STATE_SESSION(sLayers)
PORT_STATE_SESSION(sDumpFrame)
PORT_STATE_SESSION(sLineNext)

static void BuildLut() {
    for (u32 c = 0; c < 32768; c++) {
        const u32 r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        // Repeating the top three bits at the bottom spreads 0..31 over the full 0..255: 31
        // becomes 255 and 16 becomes 132. Red lands in the highest byte and alpha in the lowest,
        // so 0x001F gives 0xFF0000FF.
        sRgbaLut[c] = ((r << 3) | (r >> 2)) << 24 | ((g << 3) | (g >> 2)) << 16 | ((b << 3) | (b >> 2)) << 8 | 0xFF;
    }
    sLutReady = 1;
}

void RenderPixelsToRgba8888(const u16* pixels, u32* out, int count) {
    if (!sLutReady) BuildLut();
    // Bit 15 carries no colour; masking it keeps the index inside the 32768 entries.
    for (int i = 0; i < count; i++) out[i] = sRgbaLut[pixels[i] & 0x7FFF];
}

const u32* RenderRgbaTable() {
    if (!sLutReady) BuildLut();
    return sRgbaLut;
}

void RenderFrameToRgba8888(const u16* frame555, u32* out) { RenderPixelsToRgba8888(frame555, out, 240 * 160); }

constexpr u32 kFnvBasis = 0x811C9DC5u;

u32 RenderHashFrame555(const u16* frame) { return RenderHashPixels(kFnvBasis, frame, 240 * 160); }

u32 RenderFrameHash() {
    // RenderEndFrame clears the flag, so a kept hash goes on describing the last finished frame
    // while new lines are being drawn.
    if (!sFrameHashValid) {
        sFrameHash = RenderHashFrame555(gRenderFrame555);
        sFrameHashValid = 1;
    }
    return sFrameHash;
}

int RenderDumpPpm555Size(const char* path, const u16* pixels, int width, int height) {
    if (!path || !pixels || width <= 0 || height <= 0) return -1;
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    u8 row[3 * kRenderWideWidth];
    for (int y = 0; y < height; y++) {
        // The row buffer holds one wide line, so a broader image goes out in pieces: 300 pixels
        // are written as 284 and then 16.
        for (int x0 = 0; x0 < width; x0 += kRenderWideWidth) {
            const int n = width - x0 < kRenderWideWidth ? width - x0 : kRenderWideWidth;
            for (int i = 0; i < n; i++) {
                const u16 c = pixels[y * width + x0 + i];
                for (int ch = 0; ch < 3; ch++) {
                    const u32 v = (c >> (5 * ch)) & 31;
                    row[3 * i + ch] = (u8)((v << 3) | (v >> 2));
                }
            }
            fwrite(row, 3, (size_t)n, f);
        }
    }
    // The error flag has to be read before fclose releases the file; fclose can fail as well, when
    // it flushes the last bytes.
    const bool failed = ferror(f) != 0;
    if (fclose(f) != 0 || failed) return -1;
    return 0;
}

int RenderDumpPpm555(const char* path, const u16* frame) { return RenderDumpPpm555Size(path, frame, 240, 160); }

static void FrameTrip(int index, int line, u32 detail) {
    PortLog("[render] tripwire T%d first hit: frame %u, line %d, detail 0x%X\n", index, gPortFrameCount, line, detail);
}

static void ReadDumpSettings() {
    sDumpOn = 0;
    sDumpDir = ".";
    // Read before the early returns below, yet wide dumps still need a valid MV8PC_DUMP_FRAMES,
    // because DumpFrame checks sDumpOn first.
    const char* wide = getenv("MV8PC_DUMP_WIDE");
    sWideDumpDir = (wide && *wide) ? wide : nullptr;
    const char* frames = getenv("MV8PC_DUMP_FRAMES");
    if (!frames || !*frames) return;
    unsigned first = 0, last = 0;
    const int n = sscanf(frames, "%u-%u", &first, &last);
    if (n < 1) {
        PortLog("[render] MV8PC_DUMP_FRAMES=%s is not a frame number or range: no frames dumped\n", frames);
        return;
    }
    // A single number dumps just that frame; "120-180" includes both ends.
    if (n == 1) last = first;
    sDumpOn = 1;
    sDumpFirst = first;
    sDumpLast = last;
    const char* dir = getenv("MV8PC_DUMP_DIR");
    if (dir && *dir) sDumpDir = dir;
}

void RenderInit() {
    const char* render = getenv("MV8PC_RENDER");
    // Only the exact text "0" turns drawing off; unset or anything else leaves it on.
    gRenderEnabled = (render && strcmp(render, "0") == 0) ? 0 : 1;

    gRenderBlendMode = 0;
    const char* blend = getenv("MV8PC_BLEND");
    if (blend && strcmp(blend, "mhlv8") == 0)
        gRenderBlendMode = 1;
    else if (blend && *blend && strcmp(blend, "hw") != 0)
        PortLog("[render] MV8PC_BLEND=%s not known (hw or mhlv8): using hw\n", blend);

    const char* clip = getenv("MV8PC_MHLV_BGCLIP");
    gRenderMhlvBgClip = (clip && strcmp(clip, "1") == 0) ? 1 : 0;

    ReadDumpSettings();

    gRenderFxTripHook = FrameTrip;
    RenderFxTripReset();
    RenderBgInit();
    RenderChooseVectors();
    BuildLut();
    sMem.vram = HlvPtr<const u8>(HLV_VRAM_BASE);
    sMem.pltt = HlvPtr<const u16>(HLV_PLTT_BASE);
    sMem.oam = HlvPtr<const u16>(HLV_OAM_BASE);
    memset(gRenderFrame555, 0, sizeof gRenderFrame555);
    memset(gRenderWide555, 0, sizeof gRenderWide555);
    // Converted rather than zeroed, because black in RGBA still has alpha 0xFF.
    RenderFrameToRgba8888(gRenderFrame555, gRenderFrameRgba);
    RenderPixelsToRgba8888(gRenderWide555, gRenderWideRgba, 160 * kRenderWideWidth);
    sFrameHashValid = 0;
    gRenderFramesDone = 0;
    // No line matches -1, so RGBA rows count as incomplete until RenderBeginFrame sets 0.
    sLineNext = -1;

    PortLog("[render] renderer %s, blend math %s%s%s\n", gRenderEnabled ? "on" : "off (MV8PC_RENDER=0)",
            gRenderBlendMode ? "mHLV 8-bit (checkpoint compares only)" : "HLV hardware 5-bit",
            gRenderMhlvBgClip ? ", text BGs cut at window segments as mHLV does (checkpoint compares only)" : "",
            sDumpOn ? ", dumping frames" : "");
    if (sWideDumpDir)
        PortLog("[render] MV8PC_DUMP_WIDE: widescreen frames to %s (with Widescreen on, MV8PC_DUMP_FRAMES' range)\n",
                sWideDumpDir);
}

void RenderSetWide(int on) {
    // Reduced to 0 or 1 so that a repeated request with another nonzero value isn't taken for a
    // change and doesn't reset the wide renderer.
    const u32 want = on ? 1 : 0;
    if (want == gRenderWideOn) return;
    if (want && !sWideEverOn) {
        sWideEverOn = 1;
        memset(gRenderWide555, 0, sizeof gRenderWide555);
        memset(gRenderWideRgba, 0, sizeof gRenderWideRgba);
    }
    gRenderWideOn = want;
    PortLog("[render] widescreen %s (%dx%d)\n", want ? "on" : "off", want ? kRenderWideWidth : 240, 160);
    RenderWideReset();
}

void RenderBeginFrame() {
    if (!gRenderEnabled) return;
    sLineNext = 0;
    RenderBgBeginFrame();
    if (gRenderWideOn) RenderWideBeginFrame();
}

void RenderLine(int line) {
    if (!gRenderEnabled || line < 0 || line >= kRenderHeight) return;
    RenderRegs regs;
    // One snapshot per line serves all the stages below, so they agree on the registers, and a
    // change made between lines shows from the next line on.
    RenderSnapshotRegs(&regs);
    u16* row = gRenderFrame555 + line * kRenderWidth;
    u32* rgba = gRenderFrameRgba + line * kRenderWidth;
    sLineNext = line == sLineNext ? line + 1 : -1;
    // Forced blank: the display shows white and no layer is drawn.
    if (regs.dispcnt & 0x80) {
        for (int x = 0; x < kRenderWidth; x++) row[x] = 0x7FFF;
        RenderPixelsToRgba8888(row, rgba, kRenderWidth);
    } else {
        // Sprites and windows first, so the BG lines skip what the windows hide.
        u32 shown[6];
        RenderObjWindowLine(line, &regs, &sMem, shown);
        // A null list makes no claim about hidden pixels, for when skipping is switched off.
        RenderBgLineChunks(line, &regs, &sLayers, gRenderSkipHidden ? shown : nullptr);
        RenderFxLine(line, &regs, &sLayers, row, rgba);
    }
    if (gRenderWideOn) RenderWideLine(line, &regs);
}

static void BuildWideFrame() {
    // Clamped to 0..44 so the 240 pixels and both margins stay inside the row.
    s32 off = gRenderWideOff;
    if (off < 0) off = 0;
    if (off > kRenderWideWidth - 240) off = kRenderWideWidth - 240;
    for (int y = 0; y < kRenderHeight; y++) {
        u16* row = gRenderWide555 + y * kRenderWideWidth;
        // The wide buffer persists between frames, so a line without wide pixels needs its margins
        // blacked or older ones would remain. At offset 22 these are columns 0..21 and 262..283.
        if (!RenderWideLineDone(y)) {
            memset(row, 0, (size_t)off * 2);
            memset(row + off + 240, 0, (size_t)(kRenderWideWidth - 240 - off) * 2);
        }
        // The middle always comes from the normal frame, whatever the wide renderer put there.
        memcpy(row + off, gRenderFrame555 + y * kRenderWidth, 240 * 2);
    }
    RenderPixelsToRgba8888(gRenderWide555, gRenderWideRgba, 160 * kRenderWideWidth);
}

static void DumpFrame() {
    const u32 frame = gPortFrameCount;
    if (!sDumpOn || frame < sDumpFirst || frame > sDumpLast) return;
    // A directory given by the state code takes precedence over MV8PC_DUMP_DIR, for the normal
    // frame only; wide frames keep their own directory.
    const char* dir = PortState_DumpDir();
    if (!dir) dir = sDumpDir;
    memcpy(sDumpFrame, gRenderFrame555, sizeof sDumpFrame);
    PortState_ToastDump555(sDumpFrame);
    char path[4096];
    snprintf(path, sizeof path, "%s/frame%06u.ppm", dir, frame);
    if (RenderDumpPpm555(path, sDumpFrame) != 0) PortLog("[render] cannot write %s\n", path);
    if (!gRenderWideOn || !sWideDumpDir) return;
    snprintf(path, sizeof path, "%s/frame%06u.ppm", sWideDumpDir, frame);
    if (RenderDumpPpm555Size(path, gRenderWide555, kRenderWideWidth, kRenderHeight) != 0)
        PortLog("[render] cannot write %s\n", path);
    // Opened once for appending and then kept; if opening fails, the next dumped frame tries
    // again.
    if (!sWideLog) {
        snprintf(path, sizeof path, "%s/wide.log", sWideDumpDir);
        sWideLog = fopen(path, "a");
        if (!sWideLog) return;
    }
    int latchOk = 0;
    const char* reason = "";
    const int off = RenderWideFrameOff(&latchOk, &reason);
    char extra[64];
    RenderWideLogExtra(extra, sizeof extra);
    // Each log line holds the frame number, the offset, the latch result, 1 if a reason was given
    // or 0 if not, and the extra text.
    fprintf(sWideLog, "%u %d %d %d%s\n", frame, off, latchOk, reason && *reason ? 1 : 0, extra);
    // Flushed per line because the file stays open, so entries survive an abrupt exit.
    fflush(sWideLog);
}

void RenderEndFrame() {
    if (!gRenderEnabled) return;
    // Reaching 160 means every line came once and in order, with its RGBA row already written;
    // otherwise the whole frame is converted again.
    if (sLineNext != kRenderHeight) RenderFrameToRgba8888(gRenderFrame555, gRenderFrameRgba);
    sLineNext = -1;
    sFrameHashValid = 0;
    gRenderFramesDone++;
    // Has to precede DumpFrame, which writes the wide frame to disk.
    if (gRenderWideOn) BuildWideFrame();
    DumpFrame();
}

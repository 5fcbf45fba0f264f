// The world map's text bar.
#include "game/worldmap/gmmuentry.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/spline.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Slides a text bar in from the top and bottom of the screen by giving BG0 its own vertical offset
// on each scanline, with one palette colour darkening down the screen. A show or hide request
// stores start and end heights and jumps the task to Bar_Slide, which returns to Bar_Wait when
// done. Both write the tables through WriteTables, on channels 1 and 2 of the scanline effects,
// next to the horizon fade on channel 0. The handler from SetWorldMapHblank must be installed for
// any of it to show.
constexpr int kMark = 8;
constexpr int kOffsetChannel = 1;
constexpr int kColourChannel = 2;
// Colour 10 of background palette 2: entry 42, two bytes each, so 84 bytes into palette RAM.
constexpr u32 kColourAddress = 0x05000000 + (2 * 16 + 10) * 2;
constexpr int kLabelWait = 0;
constexpr int kLabelShow = 1;
constexpr int kLabelHide = 2;

GmapMuEntryProc* Bar(Proc* proc) { return reinterpret_cast<GmapMuEntryProc*>(proc); }
// With no task running the result is null, which the callers test for.
GmapMuEntryProc* FindBar() { return Bar(Proc_Find(gProcScr_GmapMuEntry2)); }

// The tables follow the bars while any line of them shows; with both bars gone BG0 keeps its
// own offset.
void WriteTables(GmapMuEntryProc* bar) {
    if (bar->top <= 0 && bar->bottom <= 0) {
        SetWorldMapHblankDest(kOffsetChannel, 0);
        SetWorldMapHblankDest(kColourChannel, 0);
        return;
    }
    u16* offsets = GetWorldMapHblankBuffer(kOffsetChannel, 1);
    u16* colours = GetWorldMapHblankBuffer(kColourChannel, 1);
    // All 160 lines are rewritten, since the back set still holds the bars of an earlier frame.
    for (int line = 0; line < kWmScanlineLines; line++) {
        offsets[line] = (u16)GmMuEntryLineOffset(line, bar->top, bar->bottom);
        colours[line] = GmMuEntryLineColour(line);
    }
    SetWorldMapHblankDest(kOffsetChannel, REG_ADDR_BG0VOFS);
    SetWorldMapHblankDest(kColourChannel, kColourAddress);
    WmHblankTablesOn();
    FlipWorldMapHblankBuffer();
}

void Bar_Init(Proc* proc) {
    GmapMuEntryProc* bar = Bar(proc);
    bar->busy = 0;
    bar->top = bar->topStart = bar->topEnd = 0;
    bar->bottom = bar->bottomStart = bar->bottomEnd = 0;
    bar->progress = 0;
    bar->duration = 0;
    bar->easing = 0;
    bar->fadeIn = 0;
}

// Standing bars are written on each frame too, which also turns the tables on again after the end
// of the horizon fade has cleared the common bit.
void Bar_Wait(Proc* proc) { WriteTables(Bar(proc)); }

void Bar_Slide(Proc* proc) {
    GmapMuEntryProc* bar = Bar(proc);
    int frames = bar->duration / 4096;
    bar->progress++;
    if (bar->progress > frames) bar->progress = (s16)frames;
    s32 t = _DivArm1(bar->progress, frames, bar->easing);
    bar->top = (s16)(bar->topStart + (bar->topEnd - bar->topStart) * t / 4096);
    bar->bottom = (s16)(bar->bottomStart + (bar->bottomEnd - bar->bottomStart) * t / 4096);
    if (bar->fadeIn) {
        // BG0 gains what the layers behind it lose: at t = 2048 both weights are 8, and at 4096
        // they are 16 and 0.
        int eva = t * 16 / 4096;
        SetBlendConfig(1, eva, 16 - eva, 0);
        SetBlendTargetA(1, 0, 0, 0, 0);
        SetBlendTargetB(0, 1, 1, 1, 1);
    }
    WriteTables(bar);
    // Clearing busy is what lets the next request in.
    if (bar->progress >= frames) {
        bar->busy = 0;
        bar->fadeIn = 0;
        Proc_Break(proc);
    }
}

// Just the two channels are released; the on-bit stays, as the fade may still be using channel 0.
void Bar_OnEnd(Proc*) {
    SetWorldMapHblankDest(kOffsetChannel, 0);
    SetWorldMapHblankDest(kColourChannel, 0);
}

int Request(int duration, int easing, int label) {
    GmapMuEntryProc* bar = FindBar();
    if (!bar) {
        PORT_LOG_LIMITED(4, "[worldmap] text bar request with no text bar; ignored\n");
        return 1;
    }
    // A request during a slide is refused with 1, not queued; 0 means accepted.
    if (bar->busy) return 1;
    bool show = label == kLabelShow;
    bar->busy = 1;
    // The slide starts from the present heights, so it needs no knowledge of which request came
    // before.
    bar->topStart = bar->top;
    bar->bottomStart = bar->bottom;
    bar->topEnd = (s16)(show ? kGmMuTopLines : 0);
    bar->bottomEnd = (s16)(show ? kGmMuBottomLines : 0);
    bar->progress = 0;
    // The limit of 0x7FFF frames keeps the product within 32 bits and the frame count within the
    // 16-bit progress.
    bar->duration = (duration < 0 ? 0 : duration > 0x7FFF ? 0x7FFF : duration) * 4096;
    bar->easing = (s16)(easing < 0 ? 0 : easing > 8 ? 8 : easing);
    bar->fadeIn = show ? 1 : 0;
    Proc_Goto(reinterpret_cast<Proc*>(bar), label);
    return 0;
}

}  // namespace

// Show and hide run the same slide; they differ by the end heights and the fade flag that Request
// has stored.
const ProcCmd gProcScr_GmapMuEntry2[] = {
    PROC_NAME("Gmap Text Bar"),
    PROC_MARK(kMark),
    PROC_ONEND(Bar_OnEnd),
    PROC_CALL(Bar_Init),
    PROC_LABEL(kLabelWait),
    PROC_REPEAT(Bar_Wait),
    PROC_LABEL(kLabelShow),
    PROC_REPEAT(Bar_Slide),
    PROC_GOTO(kLabelWait),
    PROC_LABEL(kLabelHide),
    PROC_REPEAT(Bar_Slide),
    PROC_GOTO(kLabelWait),
    PROC_END,
};

void StartGmapMuEntry(Proc* parent) { Proc_Start(gProcScr_GmapMuEntry2, parent ? parent : PROC_TREE(3)); }

void EndGmMuEntry() { Proc_EndEach(gProcScr_GmapMuEntry2); }

int GmMuEntryStartShow(int duration, int easing) { return Request(duration, easing, kLabelShow); }

int GmMuEntryStartHide(int duration, int easing) { return Request(duration, easing, kLabelHide); }

int GetGmMuEntryFlag() {
    GmapMuEntryProc* bar = FindBar();
    return bar && bar->busy ? 1 : 0;
}

int GmMuEntryLineOffset(int line, int top, int bottom) {
    if (line < top) return 16 - top;
    if (line >= kWmScanlineLines - bottom) return bottom + 200;
    // Each line between the bars shows the same row, 64.
    return 64 - line;
}

// Each of the colour's three parts darkens by one step every 8 lines down the screen.
u16 GmMuEntryLineColour(int line) {
    int step = line / 8;
    int r = (kGmMuGradientStart & 31) - step;
    int g = ((kGmMuGradientStart >> 5) & 31) - step;
    int b = ((kGmMuGradientStart >> 10) & 31) - step;
    // A part that would go below 0 stops there, as a negative value would spill into the other
    // parts' bits.
    return (u16)((r < 0 ? 0 : r) | (g < 0 ? 0 : g) << 5 | (b < 0 ? 0 : b) << 10);
}

// The map animations' scanline effects.
#include "game/mapanim/manim_scanline.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// Entry 0 is the buffer the HBlank handlers show, entry 1 the one being drawn. The updates fill
// the back buffer and then swap, which keeps half-drawn circles off the screen.
static u16* Front() { return gManimScanlineBufs[0]; }
static u16* Back() { return gManimScanlineBufs[1]; }

void InitScanlineBuf(u16* buffer) {
    // Only the first 160 halfwords are reset; the second half, used by the gradient, keeps its
    // contents.
    for (int k = 0; k < kManimScanlineLines; k++) buffer[k] = kManimScanlineEmpty;
}

void InitScanline() {
    InitScanlineBuf(gManimScanlineBufA);
    InitScanlineBuf(gManimScanlineBufA + kManimScanlineBufSize);
    gManimScanlineBufs[0] = gManimScanlineBufA;
    gManimScanlineBufs[1] = gManimScanlineBufA + kManimScanlineBufSize;
    gManimActiveScanlineBuf = gManimScanlineBufA;
}

// The handlers go on reading gManimActiveScanlineBuf until the visible lines are over, so a swap
// in mid-screen does not tear the picture.
void SwapScanlineBufs() {
    u16* t = gManimScanlineBufs[0];
    gManimScanlineBufs[0] = gManimScanlineBufs[1];
    gManimScanlineBufs[1] = t;
}

static int ClampEdge(int x) { return x < 0 ? 0 : x > 240 ? 240 : x; }

void SetScanlineBufWinL(u16* buffer, int line, int x) {
    if (line < 0 || line >= kManimScanlineLines) return;
    // The high byte is the left edge and the low byte the right, as in the hardware's window
    // register. Lines off the screen are dropped and edges clamped, so a circle may hang over a
    // border.
    buffer[line] = (u16)((buffer[line] & 0x00FF) | ClampEdge(x) << 8);
}

void SetScanlineBufWinR(u16* buffer, int line, int x) {
    if (line < 0 || line >= kManimScanlineLines) return;
    buffer[line] = (u16)((buffer[line] & 0xFF00) | ClampEdge(x));
}

// Walks one eighth of the circle in whole numbers, d deciding when y steps in, and mirrors it onto
// the rest. Radius 2 visits (0,2), (1,2) and (2,2). While y stays, its rows are written again with
// a growing x, so the widest edge remains. A negative radius leaves the buffer as it is.
static void CircleWalk(u16* buffer, int cx, int cy, int r, bool evenOnly) {
    if (r < 0) return;
    int x = 0, y = r, d = r;
    while (x <= y) {
        // One test serves both mirrored rows, since cy + x and cy - x have the same parity.
        bool outer = !evenOnly || ((cy + x) & 1) == 0;
        bool inner = !evenOnly || ((cy + y) & 1) == 0;
        if (outer) {
            SetScanlineBufWinR(buffer, cy + x, cx + y);
            SetScanlineBufWinR(buffer, cy - x, cx + y);
            SetScanlineBufWinL(buffer, cy + x, cx - y);
            SetScanlineBufWinL(buffer, cy - x, cx - y);
        }
        if (inner) {
            SetScanlineBufWinR(buffer, cy + y, cx + x);
            SetScanlineBufWinR(buffer, cy - y, cx + x);
            SetScanlineBufWinL(buffer, cy + y, cx - x);
            SetScanlineBufWinL(buffer, cy - y, cx - x);
        }
        d += 1 - 2 * x;
        if (d < 0) {
            y -= 1;
            d += 2 * y;
        }
        x += 1;
    }
}

void MapAnimScanlineCore(u16* buffer, int cx, int cy, int r) { CircleWalk(buffer, cx, cy, r, false); }
void MapAnimScanlineCoreEvenLines(u16* buffer, int cx, int cy, int r) { CircleWalk(buffer, cx, cy, r, true); }

void UpdateMapAnimScanline(int x, int y, int radius) {
    if (!Back()) InitScanline();
    // The back buffer still holds an older circle, whose rows would show beyond a smaller new one.
    InitScanlineBuf(Back());
    MapAnimScanlineCore(Back(), x, y, radius);
    SwapScanlineBufs();
}

void UpdateMapAnimScanlineEvenLines(int x, int y, int radius) {
    if (!Back()) InitScanline();
    InitScanlineBuf(Back());
    MapAnimScanlineCoreEvenLines(Back(), x, y, radius);
    SwapScanlineBufs();
}

void ManimSetWindow0(int left, int top, int right, int bottom) {
    gLCDControlBuffer.winH[0] = (u8)right;
    gLCDControlBuffer.winH[1] = (u8)left;
    gLCDControlBuffer.winV[0] = (u8)bottom;
    gLCDControlBuffer.winV[1] = (u8)top;
}

void ManimWindowsOff() { gLCDControlBuffer.dispcnt &= (u16)~0xE000; }

// The buffers are set up here too: an effect may open the window with no box before it.
void SetupMapAnimScanlineWindow() {
    InitScanline();
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xC000) | 0x2000);
    ManimSetWindow0(0, 0, 240, 160);
    // These masks hide the layers inside the window and show them outside. An effect that wants
    // BG2 inside calls SetDefaultMapAnimScreenConf afterwards, which replaces both masks.
    gLCDControlBuffer.winInOut[0] &= (u8)~0x1F;
    gLCDControlBuffer.winInOut[2] |= 0x1F;
    SetPrimaryHBlankHandler(OnHBlank_WinHScanlines);
}

void MapAnimResetHBlank() { SetPrimaryHBlankHandler(nullptr); }

void PrepareGradientScanlineBuf(u16* half, int first, int last, int colour, int dark) {
    int steps = last - first;
    for (int line = 0; line < kManimScanlineLines; line++) {
        int c;
        if (line < first) {
            c = colour;
        } else if (line <= last) {
            // Each 5-bit channel is interpolated on its own. When first equals last, steps is 0
            // and the line takes the dark colour without a division.
            int k = line - first;
            c = 0;
            for (int shift = 0; shift < 15; shift += 5)
                c |= (steps > 0 ? Interpolate(INTERPOLATE_LINEAR, (colour >> shift) & 31, (dark >> shift) & 31, k, steps)
                                : (dark >> shift) & 31) << shift;
        } else {
            c = dark;
        }
        half[line] = (u16)c;
    }
}

void StartManimFrameGradientScanlineEffect(int first, int last, int colourA, int colourB) {
    if (!Back()) InitScanline();
    // Halves each channel; the mask drops the bit shifted in from the channel above, so 0x7FFF
    // becomes 0x3DEF, 15 in each.
    PrepareGradientScanlineBuf(Back(), first, last, colourA, (colourA >> 1) & 0x3DEF);
    PrepareGradientScanlineBuf(Back() + kManimScanlineLines, first, last, colourB, (colourB >> 1) & 0x3DEF);
    SwapScanlineBufs();
    SetPrimaryHBlankHandler(OnHBlank_ManimFrameGradient);
}

// The line the next value is for; at the end of the visible lines the front buffer is taken.
static int NextLine() {
    if (!gManimActiveScanlineBuf) InitScanline();
    int vcount = REG_VCOUNT;
    if (vcount < kManimScanlineLines) return vcount + 1;
    gManimActiveScanlineBuf = Front();
    return 0;
}

static void PutWin0H(u16 value) { *reinterpret_cast<volatile u16*>(REG_ADDR_WIN0H) = value; }

void OnHBlank_WinHScanlines() {
    int line = NextLine();
    PutWin0H(gManimActiveScanlineBuf[line]);
}

void OnHBlank_ManimFrameGradient() {
    int line = NextLine();
    // Index 160 would read the first entry of the second colour's half.
    if (line >= kManimScanlineLines) line = kManimScanlineLines - 1;
    *reinterpret_cast<volatile u16*>(HLV_PLTT_BASE + 0x22) = gManimActiveScanlineBuf[line];
    *reinterpret_cast<volatile u16*>(HLV_PLTT_BASE + 0x42) = gManimActiveScanlineBuf[kManimScanlineLines + line];
}

void WorldFlushHBlank() {
    if (!gManimActiveScanlineBuf) InitScanline();
    int vcount = REG_VCOUNT;
    if (vcount >= 159) {
        gManimActiveScanlineBuf = Front();
        PutWin0H(gManimActiveScanlineBuf[0]);
    } else if (vcount & 1) {
        // Odd lines set the value for the even line below, which then stands for two lines. Odd
        // entries are not read, which suits the buffers of the even-lines circle.
        PutWin0H(gManimActiveScanlineBuf[vcount + 1]);
    }
}

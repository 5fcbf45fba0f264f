// The map animations' scanline effects: two line buffers shown in turn, a circular window
// around a point, the same on every second line, and the colour gradient of the information
// box's frame, fed to the display by HBlank handlers.
#pragma once
#include "port/types.h"

constexpr int kManimScanlineLines = 160;
constexpr int kManimScanlineBufSize = 320;   // halfwords in each buffer
constexpr u16 kManimScanlineEmpty = 0xF0F0;  // left 240, right 240: nothing inside the window

void InitScanline();
void InitScanlineBuf(u16* buffer);
void SwapScanlineBufs();
void SetupMapAnimScanlineWindow();
void UpdateMapAnimScanline(int x, int y, int radius);
void UpdateMapAnimScanlineEvenLines(int x, int y, int radius);
void MapAnimResetHBlank();
void StartManimFrameGradientScanlineEffect(int first, int last, int colourA, int colourB);

void MapAnimScanlineCore(u16* buffer, int cx, int cy, int r);
void MapAnimScanlineCoreEvenLines(u16* buffer, int cx, int cy, int r);
void SetScanlineBufWinL(u16* buffer, int line, int x);
void SetScanlineBufWinR(u16* buffer, int line, int x);
void PrepareGradientScanlineBuf(u16* half, int first, int last, int colour, int dark);

void OnHBlank_WinHScanlines();
void OnHBlank_ManimFrameGradient();
void WorldFlushHBlank();

// Window 0's edges in the display-register buffer, and all windows switched off.
void ManimSetWindow0(int left, int top, int right, int bottom);
void ManimWindowsOff();

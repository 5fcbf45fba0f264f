// The scanline renderer.
#pragma once
#include "port/types.h"

void RenderInit();

constexpr int kRenderWideWidth = 284;

extern "C" {
extern u32 gRenderFrameRgba[160 * 240];   // the composed picture, RGBA8888
extern u32 gRenderWideRgba[160 * kRenderWideWidth];
extern u32 gRenderWideOn;                 // 1 while the 284-pixel frame is built
extern s32 gRenderWideOff;                // x of the 240-pixel picture in the wide frame (0..44)
}

// From the frame scheduler: line 0, every visible line 0..159, after line 159.
void RenderBeginFrame();
void RenderLine(int line);
void RenderEndFrame();

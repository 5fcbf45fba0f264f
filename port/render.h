// The scanline renderer.
#pragma once
#include "port/types.h"

void RenderInit();

constexpr int kRenderWidth = 240, kRenderWideWidth = 284, kRenderHeight = 160;

// Called by the frame scheduler: at line 0, for each visible line, after line 159.
void RenderBeginFrame();
void RenderLine(int line);
void RenderEndFrame();

// The composed pictures, the widescreen switch and the centre's left edge in the wide one.
extern u32 gRenderFrameRgba[kRenderWidth * kRenderHeight];
extern u32 gRenderWideRgba[kRenderWideWidth * kRenderHeight];
extern int gRenderWideOn;
extern int gRenderWideOff;

// The widescreen side strips the driver asks for while the 284-pixel frame is on.
#pragma once
#include "port/render_bg.h"

void RenderWideReset();
void RenderWideBeginFrame();
void RenderWideLine(int line, const RenderRegs* regs);
// 1 when the strips of that line were drawn into gRenderWide555.
int RenderWideLineDone(int line);

// Pushed by game code (no-ops returning 0 while widescreen is off).
// 1 when a span of `width` pixels starting at x reaches a side strip.
int PortWide_ReachesSide(int x, int width);
// Lists a sprite for the side strips; 1 when it was listed.
int PortWide_PushObj(int x, int y, const u16* object, int attributes);
// From the game's VBlank handler after the display buffers were flushed.
void PortWide_VBlankLatch();

// The widescreen side strips the driver asks for while the 284-pixel frame is on.
#pragma once
#include "port/render_bg.h"

void RenderWideReset();
void RenderWideBeginFrame();
void RenderWideLine(int line, const RenderRegs* regs);
// 1 when the strips of that line were drawn into gRenderWide555.
int RenderWideLineDone(int line);

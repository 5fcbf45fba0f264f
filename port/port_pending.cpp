// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include "port/render_bg.h"
#include "port/render_wide.h"
#include "port/stub.h"

// Without the side strips the wide frame's margins stay black.
void RenderWideReset() { PORT_PENDING("RenderWideReset", 0); }
void RenderWideBeginFrame() { PORT_PENDING("RenderWideBeginFrame", 0); }
void RenderWideLine(int, const RenderRegs*) { PORT_PENDING("RenderWideLine", 0); }
int RenderWideLineDone(int) { PORT_PENDING("RenderWideLineDone", 0); return 0; }


// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include <cstdio>
#include "port/audio.h"
#include "port/bios.h"
#include "port/frame.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/psg.h"
#include "port/ramfunc.h"
#include "port/render.h"
#include "port/render_bg.h"
#include "port/render_wide.h"
#include "port/savefile_pc.h"
#include "port/sound_driver.h"
#include "port/startup.h"
#include "port/stub.h"
#include "port/platform_update.h"
#include "port/updater.h"





// The mHLV-style cut of text BGs at window segments (checkpoint compares only) is not built:
// the BG lines stay as drawn.
void RenderBgMhlvCut(int, const RenderRegs*, RenderLayers*) { PORT_PENDING("RenderBgMhlvCut", 0); }

// Without the side strips the wide frame's margins stay black.
void RenderWideReset() { PORT_PENDING("RenderWideReset", 0); }
void RenderWideBeginFrame() { PORT_PENDING("RenderWideBeginFrame", 0); }
void RenderWideLine(int, const RenderRegs*) { PORT_PENDING("RenderWideLine", 0); }
int RenderWideLineDone(int) { PORT_PENDING("RenderWideLineDone", 0); return 0; }


// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include "port/audio.h"
#include "port/frame.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/psg.h"
#include "port/render.h"
#include "port/render_bg.h"
#include "port/render_wide.h"
#include "port/savefile_pc.h"
#include "port/stub.h"
#include "port/updater.h"

// Sound registers keep their zero power-on values until the PSG model exists.
void PortPsg_ResetIo() { PORT_PENDING("PortPsg_ResetIo", 0); }

// Without the save-file layer nothing is written: the run has no save file.
int PortSave_Init(const char*, const char*, int) { PORT_PENDING("PortSave_Init", 0); return 0; }
void PortSave_Flush() { PORT_PENDING("PortSave_Flush", 0); }
void PortSave_SetSaveBase(const char*) { PORT_PENDING("PortSave_SetSaveBase", 0); }

int Platform_Init() { PORT_PENDING("Platform_Init", 0); return 0; }
int Platform_IsInteractive() { PORT_PENDING("Platform_IsInteractive", 0); return 1; }
void Platform_Shutdown() { PORT_PENDING("Platform_Shutdown", 0); }

void PortPaceInit(int) { PORT_PENDING("PortPaceInit", 0); }
void PortPaceReport() { PORT_PENDING("PortPaceReport", 0); }

void PortAudio_Init() { PORT_PENDING("PortAudio_Init", 0); }
void PortAudio_Report() { PORT_PENDING("PortAudio_Report", 0); }

// The mHLV-style cut of text BGs at window segments (checkpoint compares only) is not built:
// the BG lines stay as drawn.
void RenderBgMhlvCut(int, const RenderRegs*, RenderLayers*) { PORT_PENDING("RenderBgMhlvCut", 0); }

// Without the side strips the wide frame's margins stay black.
void RenderWideReset() { PORT_PENDING("RenderWideReset", 0); }
void RenderWideBeginFrame() { PORT_PENDING("RenderWideBeginFrame", 0); }
void RenderWideLine(int, const RenderRegs*) { PORT_PENDING("RenderWideLine", 0); }
int RenderWideLineDone(int) { PORT_PENDING("RenderWideLineDone", 0); return 0; }

void PortKeyRec_Close() { PORT_PENDING("PortKeyRec_Close", 0); }

void PortWin32WaitForUpdater() { PORT_PENDING("PortWin32WaitForUpdater", 0); }

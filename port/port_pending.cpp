// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include "port/audio.h"
#include "port/bios.h"
#include "port/frame.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/psg.h"
#include "port/ramfunc.h"
#include "port/render.h"
#include "port/savefile_pc.h"
#include "port/sound_driver.h"
#include "port/startup.h"
#include "port/stub.h"
#include "port/platform_update.h"
#include "port/updater.h"

// Sound registers keep their zero power-on values until the PSG model exists.
void PortPsg_ResetIo() { PORT_PENDING("PortPsg_ResetIo", 0); }

// Without the save-file layer nothing is written: the run has no save file.
int PortSave_Init(const char*, const char*, int) { PORT_PENDING("PortSave_Init", 0); return 0; }
void PortSave_Flush() { PORT_PENDING("PortSave_Flush", 0); }
void PortSave_SetSaveBase(const char*) { PORT_PENDING("PortSave_SetSaveBase", 0); }
void PortSave_Frame() { PORT_PENDING("PortSave_Frame", 0); }

// BIOS calls: copies and fills do nothing yet; a soft reset goes straight back to main.
void CpuSet(const void*, void*, u32) { PORT_PENDING("CpuSet", 0); }
void CpuFastSet(const void*, void*, u32) { PORT_PENDING("CpuFastSet", 0); }
void RegisterRamReset(u32) { PORT_PENDING("RegisterRamReset", 0); }
void SoftReset(u32) {
    PORT_PENDING("SoftReset", 0);
    PortSoftReset();
}

void StoreRoutinesToIRAM() { PORT_PENDING("StoreRoutinesToIRAM", 0); }

void sx4SoundInit() { PORT_PENDING("sx4SoundInit", 0); }


void PortAudio_Init() { PORT_PENDING("PortAudio_Init", 0); }
void PortAudio_Report() { PORT_PENDING("PortAudio_Report", 0); }
void PortAudio_PreVBlank() { PORT_PENDING("PortAudio_PreVBlank", 0); }
void PortAudio_OnVBlank() { PORT_PENDING("PortAudio_OnVBlank", 0); }

void RenderInit() { PORT_PENDING("RenderInit", 0); }
void RenderBeginFrame() { PORT_PENDING("RenderBeginFrame", 0); }
void RenderLine(int) { PORT_PENDING("RenderLine", 0); }
void RenderEndFrame() { PORT_PENDING("RenderEndFrame", 0); }
// The renderer's pictures stay black and narrow until it draws them.
u32 gRenderFrameRgba[160 * 240];
u32 gRenderWideRgba[160 * kRenderWideWidth];
u32 gRenderWideOn;
s32 gRenderWideOff = 22;


// The options layer, the title screen and the key status are not built yet: the updater
// sees its option off, no title screen and no key, and shows nothing.
static int UpdatesOnPending() { PORT_PENDING("Ostravel_GetOption(updates)", 0); return 0; }
static int OnTitleScreenPending() { PORT_PENDING("Proc_Find(gProcScr_TitleScreen)", 0); return 0; }
static int SelectPressedPending() { PORT_PENDING("gKeyStatusPtr->newKeys", 0); return 0; }
static void ToastPending(const char*, int, int) { PORT_PENDING("PortState_ToastText", 0); }
UpdateHooks gUpdateHooks = {UpdatesOnPending, OnTitleScreenPending, SelectPressedPending, ToastPending};

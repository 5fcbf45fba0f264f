// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include "port/audio.h"
#include "port/frame.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/psg.h"
#include "port/render.h"
#include "port/savefile_pc.h"
#include "port/stub.h"
#include "port/platform_update.h"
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

void RenderInit() { PORT_PENDING("RenderInit", 0); }

void PortKeyRec_Close() { PORT_PENDING("PortKeyRec_Close", 0); }

// No background thread without the platform layer: the updater's check ends unanswered.
int Platform_RunDetached(void (*)(void*), void*) { PORT_PENDING("Platform_RunDetached", 0); return 0; }

// The options layer, the title screen and the key status are not built yet: the updater
// sees its option off, no title screen and no key, and shows nothing.
static int UpdatesOnPending() { PORT_PENDING("Ostravel_GetOption(updates)", 0); return 0; }
static int OnTitleScreenPending() { PORT_PENDING("Proc_Find(gProcScr_TitleScreen)", 0); return 0; }
static int SelectPressedPending() { PORT_PENDING("gKeyStatusPtr->newKeys", 0); return 0; }
static void ToastPending(const char*, int, int) { PORT_PENDING("PortState_ToastText", 0); }
UpdateHooks gUpdateHooks = {UpdatesOnPending, OnTitleScreenPending, SelectPressedPending, ToastPending};

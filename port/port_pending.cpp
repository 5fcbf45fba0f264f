// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include "port/frame.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/render.h"
#include "port/savefile_pc.h"
#include "port/stub.h"
#include "port/updater.h"

// Without the save-file layer nothing is written: the run has no save file.
int PortSave_Init(const char*, const char*, int) { PORT_PENDING("PortSave_Init", 0); return 0; }
void PortSave_Flush() { PORT_PENDING("PortSave_Flush", 0); }
void PortSave_SetSaveBase(const char*) { PORT_PENDING("PortSave_SetSaveBase", 0); }

int Platform_Init() { PORT_PENDING("Platform_Init", 0); return 0; }
int Platform_IsInteractive() { PORT_PENDING("Platform_IsInteractive", 0); return 1; }
void Platform_Shutdown() { PORT_PENDING("Platform_Shutdown", 0); }
// Without the audio stream no device opens and the game runs silent.
int Platform_OpenAudio(u32, int) { PORT_PENDING("Platform_OpenAudio", 0); return 0; }
void Platform_SetAudioRate(u32) { PORT_PENDING("Platform_SetAudioRate", 0); }
u32 Platform_AudioQueued() { PORT_PENDING("Platform_AudioQueued", 0); return 0; }
void Platform_PauseAudio(int) { PORT_PENDING("Platform_PauseAudio", 0); }
void Platform_QueueAudio(const s16*, u32) { PORT_PENDING("Platform_QueueAudio", 0); }
void Platform_SetAudioRatio(double) { PORT_PENDING("Platform_SetAudioRatio", 0); }

void PortPaceInit(int) { PORT_PENDING("PortPaceInit", 0); }
void PortPaceReport() { PORT_PENDING("PortPaceReport", 0); }

void RenderInit() { PORT_PENDING("RenderInit", 0); }

void PortKeyRec_Close() { PORT_PENDING("PortKeyRec_Close", 0); }

void PortWin32WaitForUpdater() { PORT_PENDING("PortWin32WaitForUpdater", 0); }

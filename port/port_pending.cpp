// Port-layer routines that built code calls but that are not written yet. Each logs its
// first call and gives its caller the neutral result. This file lists what is pending.
#include <cstdio>
#include "port/audio.h"
#include "port/controls.h"
#include "port/frame.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/psg.h"
#include "port/render.h"
#include "port/savefile_pc.h"
#include "port/stub.h"
#include "port/updater.h"

// Sound registers keep their zero power-on values until the PSG model exists.
void PortPsg_ResetIo() { PORT_PENDING("PortPsg_ResetIo", 0); }

int Platform_Init() { PORT_PENDING("Platform_Init", 0); return 0; }
int Platform_IsInteractive() { PORT_PENDING("Platform_IsInteractive", 0); return 1; }
void Platform_Shutdown() { PORT_PENDING("Platform_Shutdown", 0); }
u64 Platform_NowNs() { PORT_PENDING("Platform_NowNs", 0); return 0; }
void Platform_SetTitleNote(const char*) { PORT_PENDING("Platform_SetTitleNote", 0); }
int Platform_BindingValid(int, const char*) { PORT_PENDING("Platform_BindingValid", 0); return 0; }
void Platform_CanonicalName(int, const char* name, char* out, size_t size) {
    PORT_PENDING("Platform_CanonicalName", 0);
    if (size) snprintf(out, size, "%s", name ? name : "");
}

// Without the binding table every action stays unbound.
const char* Controls_Get(int, int) { PORT_PENDING("Controls_Get", 0); return ""; }
const char* Controls_Default(int, int) { PORT_PENDING("Controls_Default", 0); return ""; }
int Controls_Load(int, int, const char*) { PORT_PENDING("Controls_Load", 0); return 0; }
int Controls_Tidy(int* removed, int* restored) {
    PORT_PENDING("Controls_Tidy", 0);
    if (removed) *removed = 0;
    if (restored) *restored = 0;
    return 0;
}
void Controls_ResetDefaults() { PORT_PENDING("Controls_ResetDefaults", 0); }
const char* Controls_SettingsKey(int) { PORT_PENDING("Controls_SettingsKey", 0); return nullptr; }
u32 Controls_Generation() { PORT_PENDING("Controls_Generation", 0); return 0; }

void PortPaceInit(int) { PORT_PENDING("PortPaceInit", 0); }
void PortPaceReport() { PORT_PENDING("PortPaceReport", 0); }

void PortAudio_Init() { PORT_PENDING("PortAudio_Init", 0); }
void PortAudio_Report() { PORT_PENDING("PortAudio_Report", 0); }

void RenderInit() { PORT_PENDING("RenderInit", 0); }

void PortKeyRec_Close() { PORT_PENDING("PortKeyRec_Close", 0); }

void PortWin32WaitForUpdater() { PORT_PENDING("PortWin32WaitForUpdater", 0); }

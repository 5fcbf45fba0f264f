// Enhancement-layer routines that built code calls but that are not written yet. Each logs
// its first call and gives its caller the game's own value, as the option being off would.
#include "port/stub.h"
#include "port/updater.h"
#include "port/ostravel/ostravel_fastforward.h"
#include "port/ostravel/ostravel_mouse.h"
#include "port/ostravel/ostravel_settings.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_savestate.h"

// With no options loaded every option keeps its default; the randomizer stays off.
void Ostravel_LoadSettings() { PORT_PENDING("Ostravel_LoadSettings", 0); }
void Ostravel_RandoBoot() { PORT_PENDING("Ostravel_RandoBoot", 0); }

// No save states yet: nothing is taken or restored, and there is no notice to draw.
void PortState_Point() { PORT_PENDING("PortState_Point", 0); }
void PortState_ToastRgba(u32*, int, int) { PORT_PENDING("PortState_ToastRgba", 0); }

// Fast-forward off: normal speed, real time, nothing scaled, every frame shown.
float Ostravel_FastForwardAudioRatio(float ratio) {
    PORT_PENDING("Ostravel_FastForwardAudioRatio", 0);
    return ratio > 0.0f ? ratio : 1.0f;
}
u64 Ostravel_FastForwardClock(u64 realNs) { PORT_PENDING("Ostravel_FastForwardClock", 0); return realNs; }
int Ostravel_FastForwardFrame(int, int, u64) { PORT_PENDING("Ostravel_FastForwardFrame", 0); return 0; }
int Ostravel_FastForwardGain(const s16*, s16*, int) { PORT_PENDING("Ostravel_FastForwardGain", 0); return 0; }
int Ostravel_FastForwardPresent() { PORT_PENDING("Ostravel_FastForwardPresent", 0); return 1; }
int Ostravel_FastForwardQueued(int frames) { PORT_PENDING("Ostravel_FastForwardQueued", 0); return frames; }
u64 Ostravel_FastForwardRealTime(u64 virtualNs) { PORT_PENDING("Ostravel_FastForwardRealTime", 0); return virtualNs; }
int Ostravel_FastForwardStreamShort(int bytes) { PORT_PENDING("Ostravel_FastForwardStreamShort", 0); return bytes; }
int Ostravel_FastForwardTakeFlush(int*) { PORT_PENDING("Ostravel_FastForwardTakeFlush", 0); return 0; }
void Ostravel_RewindKey(int) { PORT_PENDING("Ostravel_RewindKey", 0); }

// Mouse controls off: no events taken, no keys added.
void Ostravel_MouseEvent(int, int, int, int, int, int) { PORT_PENDING("Ostravel_MouseEvent", 0); }
u16 Ostravel_MouseKeys(u16) { PORT_PENDING("Ostravel_MouseKeys", 0); return 0; }
int Ostravel_MouseOn() { PORT_PENDING("Ostravel_MouseOn", 0); return 0; }
void Ostravel_MouseReset() { PORT_PENDING("Ostravel_MouseReset", 0); }

// Save states off: Ctrl+S and Ctrl+L reach the game.
int PortState_KeysOn() { PORT_PENDING("PortState_KeysOn", 0); return 0; }
void PortState_Request(int) { PORT_PENDING("PortState_Request", 0); }
void PortState_OffHint(int) { PORT_PENDING("PortState_OffHint", 0); }

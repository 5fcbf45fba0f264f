// Enhancement-layer routines that built code calls but that are not written yet. Each logs
// its first call and gives its caller the neutral result. This file lists what is pending.
#include "port/stub.h"
#include "port/updater.h"
#include "port/ostravel/ostravel_settings.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_savestate.h"

// With no options loaded every option keeps its default; the randomizer stays off.
void Ostravel_LoadSettings() { PORT_PENDING("Ostravel_LoadSettings", 0); }
void Ostravel_RandoBoot() { PORT_PENDING("Ostravel_RandoBoot", 0); }

// No save states yet: nothing is taken or restored, and there is no notice to draw.
void PortState_Point() { PORT_PENDING("PortState_Point", 0); }
void PortState_ToastRgba(u32*, int, int) { PORT_PENDING("PortState_ToastRgba", 0); }

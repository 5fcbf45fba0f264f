// Enhancement-layer routines that built code calls but that are not written yet. Each logs
// its first call and gives its caller the neutral result.
#include "port/ostravel/ostravel_savestate.h"
#include "port/stub.h"

// No state was loaded: frame dumps go to the renderer's own folder.
const char* PortState_DumpDir() { PORT_PENDING("PortState_DumpDir", 0); return nullptr; }
// No save-state toast is showing.
void PortState_ToastDump555(u16*) { PORT_PENDING("PortState_ToastDump555", 0); }

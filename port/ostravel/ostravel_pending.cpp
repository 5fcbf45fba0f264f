// Enhancement-layer routines that built code calls but that are not written yet. Each logs
// its first call and leaves the game's own course alone.
#include "port/stub.h"
#include "port/ostravel/ostravel_display.h"
#include "port/ostravel/ostravel_savemark.h"

// The window keeps the platform's own size and mode until the display options are applied.
void Ostravel_ApplyDisplay(int) { PORT_PENDING("Ostravel_ApplyDisplay", 0); }

// Without a save mark the save file is read and written alone.
void Ostravel_SaveMarkLoad(const char*, int) { PORT_PENDING("Ostravel_SaveMarkLoad", 0); }
void Ostravel_SaveMarkSetWritePath(const char*) { PORT_PENDING("Ostravel_SaveMarkSetWritePath", 0); }
void Ostravel_SaveMarkWritten(const char*) { PORT_PENDING("Ostravel_SaveMarkWritten", 0); }

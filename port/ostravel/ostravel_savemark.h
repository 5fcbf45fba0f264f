// The save mark: the sidecar file beside the save file that records, per save slot, the
// options and randomizer run the slot was written with.
#pragma once
#include "port/types.h"

// Reads and pairs the save mark of the save file just loaded.
void Ostravel_SaveMarkLoad(const char* loadedPath, int loadedFromOther);
// Remembers the save file's write path for later save-mark writes.
void Ostravel_SaveMarkSetWritePath(const char* writePath);
// Writes the save mark; called just before each save-file write.
void Ostravel_SaveMarkWritten(const char* writePath);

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
// The save-mark block of a save block (0-4) follows the game's block writes, reads, copies
// and erasures.
void Ostravel_SaveBlockWritten(int block);
void Ostravel_SaveBlockRead(int block);
void Ostravel_SaveBlockCopied(int fromBlock, int toBlock);
void Ostravel_SaveBlockCleared(int block);

// The save file that holds the handheld's save memory.
#pragma once
#include "port/types.h"

// Opens (or decides against) the save file for the image; 0, or -1 after a log line.
int PortSave_Init(const char* imagePath, const char* savePath, int noSave);
// Writes pending save-memory changes to the file.
void PortSave_Flush();
// Makes the default save name from this path instead of the image's.
void PortSave_SetSaveBase(const char* path);
// Once per frame: writes save memory to the file when it changed.
void PortSave_Frame();

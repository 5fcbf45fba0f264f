// The save file that holds the handheld's save memory: chosen at start-up, loaded, watched
// every frame and written atomically as soon as the game changes save memory. A file that
// another program (or another running copy) changed is never written over.
#pragma once
#include "port/types.h"
#include "port/platform_files.h"

constexpr u32 kSaveFileSize = 32768;       // the save memory the game uses
constexpr u32 kSaveDumpSize = 65536;       // a whole-chip dump, accepted for loading
constexpr int kSavePathSize = 4096;
constexpr u32 kSaveRetryFrames = 60;

// Opens (or decides against) the save file for the image; 0, or -1 after a log line.
int PortSave_Init(const char* imagePath, const char* savePath, int noSave);
// Once per frame: writes the file when save memory changed.
void PortSave_Frame();
// Before the game wipes or rewrites save memory that holds saves: keeps the save file as it is
// on disk in a new copy beside it ("<save>.bak", or "<save>.<date>-<time>.bak" when that name
// is taken; an existing copy is never replaced) and logs the reason and where the copy is.
// Nothing when no file is in use, none existed, it is blank, or this run already kept these
// bytes. -1 when no copy could be made: the file is then left as it is on disk and this run
// writes it no more (SAVE_NO_COPY).
int PortSave_Backup(const char* reason);
// At exit: writes pending save-memory changes and reports trouble.
void PortSave_Flush();
// Makes the default save name from this path instead of the image's.
void PortSave_SetSaveBase(const char* path);
// The default save file for an image: "<base without its extension>.sav", where an
// extension is a '.' in the file name (the last part of the path, after '/' and, with
// `backslash`, '\\') that is not its first character.
void PortSave_DefaultPath(const char* base, char* out, size_t size, int backslash = kHostBackslashPaths);
// Once per frame: writes save memory to the file when it changed.
void PortSave_Frame();

// The state, for the report and for tests.
enum PortSaveNotSaving { SAVE_SAVING = 0, SAVE_IN_USE = 1, SAVE_CHANGED_OUTSIDE = 2, SAVE_NO_COPY = 3 };
struct PortSaveStatus {
    u32 on;          // a save file is in use
    u32 notSaving;   // PortSaveNotSaving
    u32 writes;
    u32 failures;
    u32 retryLeft;   // frames until the next try after a failure
    const char* writePath;
};
void PortSave_GetStatus(PortSaveStatus* out);
// The window-title note as it was last set ("" for none).
const char* PortSave_TitleNote();
// Forgets everything (the lock included), so PortSave_Init can run again in one process.
void PortSave_Reset();

// FNV-1a, 64 bits.
u64 PortSave_Hash(const void* data, size_t size);

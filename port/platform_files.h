// Files of the platform layer: whole-file load, durable atomic save, the per-user folder,
// and the file identity, stamp and lock operations the save file relies on. POSIX and C
// stdio, or the Windows host's helpers: none of this needs a window or SDL.
#pragma once
#include "port/types.h"

// Loads a whole file into a new buffer (one NUL byte follows the data, not counted in the
// size). Null when the file cannot be opened or read; errno tells why.
void* Platform_LoadFile(const char* path, size_t* outSize);
void Platform_FreeFile(void* buffer);

// Writes data to tempPath, flushes it, syncs it to the disk, renames it over path and syncs
// the folder, so a crash at any moment leaves either the old file or the new one whole.
// 0 on success; -1 with the temporary file removed (and errno kept) on failure.
int Platform_SaveFileAtomic(const char* path, const char* tempPath, const void* data, size_t size);

// The per-user folder with a trailing "/" (looked up once), or null when none is known.
const char* Platform_UserDir();
// Creates the per-user folder (and its parents); 0 or -1 after a log line.
int Platform_MakeUserDir();
// Forgets the folder looked up, so the next Platform_UserDir reads the environment again.
void Platform_ForgetUserDir();

// Link target: 0 when path is not a symbolic link (or does not exist), 1 with the file it
// finally names written to buf, -1 with errno on failure (ENAMETOOLONG when it does not fit).
int Platform_FinalPath(const char* path, char* buf, size_t size);
// Size and modification time (nanoseconds): 0 found, 1 missing, -1 error (errno).
int Platform_FileStamp(const char* path, u64* size, u64* timeNs);
// 1 when both paths name one file, 0 when they differ, -1 when that cannot be told.
int Platform_SameFile(const char* a, const char* b);
// Takes an exclusive lock on the lock file path (created when missing) and keeps it until
// the process ends or Platform_UnlockFiles: 1 taken, 0 held by another holder, -1 error.
int Platform_LockFile(const char* path);
// Drops every lock taken (a restart of the save file inside one process, tests).
void Platform_UnlockFiles();
// 1 when the existing file may be opened for writing, 0 when not (errno says why).
int Platform_MayWrite(const char* path);
// 1 when a scratch file can be made (and removed again) at tempPath; 0 otherwise (errno).
int Platform_CanMakeFile(const char* tempPath);
// The absolute path of an existing file (links followed on hosts that have them); 0 or -1.
int Platform_AbsolutePath(const char* path, char* buf, size_t size);

// Whether '\\' separates folders in this host's paths, as '/' does everywhere.
#ifdef _WIN32
constexpr int kHostBackslashPaths = 1;
#else
constexpr int kHostBackslashPaths = 0;
#endif
// The file name in a path: what follows its last separator ('/', and '\\' when `backslash`).
const char* Platform_FileName(const char* path, int backslash = kHostBackslashPaths);

// Removes the temporary files that writes of path cut short left beside it:
// "<path>.tmp.<process id>", plain files only, whose process has ended (or has this
// process's id: call it before this process writes path). Logs each one with `tag`;
// returns how many were removed.
int Platform_RemoveStaleTemps(const char* path, const char* tag);
// The local time now as "YYYYMMDD-HHMMSS" (a file-name stamp); 0 when the clock cannot say.
int Platform_LocalTimeStamp(char* buf, size_t size);

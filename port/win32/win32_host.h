// The Windows host: start-up wrapper, POSIX-style shims, file and child-process helpers,
// dialogs and log. Declared without windows.h so portable code may call them.
#pragma once
#include "port/types.h"

// ---- Region bookkeeping of the Windows entry (read by the mmap shim) ----
struct HlvReservation {
    u32 base;
    u32 size;
    u32 reserved;    // reserved by the entry before anything else could take it
    u32 committed;   // committed since by mmap
};
static_assert(sizeof(HlvReservation) == 16);
constexpr int kHlvReservationMax = 16;
extern HlvReservation sHlv[kHlvReservationMax];
extern u32 sHlvCount;

// ---- Crash reports and addresses ----
// Who owns an address, as text; returns the length written.
int PortWin32DescribeAddress(u32 address, char* buffer, u32 size);
// The program's own image: base and end (filled on first use).
u32 PortWin32ImageLo();
u32 PortWin32ImageHi();

// ---- Time ----
struct PortTimespec {
    s64 seconds;
    s32 nanoseconds;
};
int PortWin32ClockGetTime(int clock, PortTimespec* out);
int PortWin32ClockNanosleep(int clock, int flags, const PortTimespec* time);

// ---- Files and folders ----
int PortWin32Fsync(int descriptor);
int PortWin32Rename(const char* from, const char* to);
int PortWin32FinalPath(const char* path, char* buffer, u32 size);
int PortWin32FileStamp(const char* path, u64* size, u64* time);
int PortWin32SameFile(const char* a, const char* b);
int PortWin32LockFile(const char* path);
int PortWin32RoamingDir(char* buffer, u32 size);
int PortExePath(char* buffer, u32 size);
int PortWin32SystemDir(char* buffer, u32 size);
// A Windows error code as an errno value.
int PortWin32Errno(u32 windowsError);

// ---- Hidden child processes ----
// Runs a command line without a window, its standard output on a pipe. The whole call,
// reading included, ends by `timeoutMs`: a child still running then is terminated and the
// run fails. Returns 1 when the command ran, ended with 0 and printed something.
constexpr u32 kRunHiddenDefaultMs = 15000;
constexpr u32 kRunHiddenCommandMax = 1401;
int PortWin32RunHidden(const char* commandLine, char* output, u32 size, u32 timeoutMs = kRunHiddenDefaultMs);
// The same run with an output buffer that grows (from `initial` bytes, doubling up to `max`).
// Returns 1 when the child ran to its end in time; `exitCode`, `data` (malloc'd, caller frees)
// and `length` tell what it did. 0 when it could not be run, timed out, or printed too much.
int PortWin32RunHiddenGrow(const char* commandLine, u32 timeoutMs, u32 initial, u32 max, u8** data, u32* length,
                           u32* exitCode);

// ---- Dialogs, log and image finding ----
void PortWinGui_Start(int* argc, char** argv);
int FindRomNextToExe(char* path, u32 size, const char** place);
int PortWinGui_FindRom(char* chosen, u32 size, const char* proposal);
int PortWinGui_NoRom();
void PortWinGui_StartFailed(int code);
int PortWinGui_BoxesOn();

// ---- Updater host steps ----
int PortWin32UpdateTempDir(char* buffer, u32 size);
int PortWin32InstallUpdate(const char* archive, const char* folder, const char* folderName);
void PortWin32RestartGame();
void PortWin32UpdateCleanup();

// Clock, file, folder and hidden-child helpers of the Windows host, in the POSIX manner:
// 0 or a count for success, -1 with errno set, unless a line says otherwise.
#include <windows.h>
#include <io.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "port/win32/win32_host.h"
#include "port/ostravel/ostravel_savestate.h"

// Performance counter ticks per second. 0 means not asked yet, and the first clock call fills it
// in.
static s64 freq;
// Created by the first sleep and kept for later ones.
static HANDLE timer;
PORT_STATE_SESSION(freq)
PORT_STATE_SESSION(timer)

int PortWin32Errno(u32 e) {
    // Takes a GetLastError value. Codes without a case of their own become EIO, so a caller always
    // gets a nonzero errno.
    switch (e) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return EBUSY;
    // Not supported: the C library's ENOSYS (40), which the save file's lock takes as a
    // file system without locks.
    case ERROR_INVALID_FUNCTION: case ERROR_NOT_SUPPORTED: return ENOSYS;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

// Lets a function set errno and return -1 in one statement.
static int Fail(int error) {
    errno = error;
    return -1;
}

// UTF-8 to UTF-16 into a fixed buffer; false when it does not fit.
static bool Wide(const char* text, wchar_t* out, int count) {
    // The length -1 converts the terminator as well, so `count` has to include room for it.
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, out, count) > 0;
}
static bool Utf8(const wchar_t* text, char* out, u32 size) {
    return WideCharToMultiByte(CP_UTF8, 0, text, -1, out, (int)size, nullptr, nullptr) > 0;
}

// ---- Clock ----

int PortWin32ClockGetTime(int clock, PortTimespec* out) {
    // Clock 1 is the one served here, by the performance counter; its zero point is not a calendar
    // date.
    if (clock != 1) return Fail(EINVAL);
    if (!freq) {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        freq = f.QuadPart;
    }
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    // Whole seconds and remainder are scaled apart, because ticks times a billion would overflow
    // 64 bits after about 15 minutes at 10 MHz. At that rate 25,000,003 ticks give 2 s plus
    // 5,000,003 * 100 ns, or 2,500,000,300 ns.
    s64 ns = (c.QuadPart / freq) * 1000000000LL + (c.QuadPart % freq) * 1000000000LL / freq;
    out->seconds = ns / 1000000000LL;
    out->nanoseconds = (s32)(ns % 1000000000LL);
    return 0;
}

static s64 NowNs() {
    PortTimespec t;
    PortWin32ClockGetTime(1, &t);
    return t.seconds * 1000000000LL + t.nanoseconds;
}

// Returns the error number itself and leaves errno alone, unlike most functions here.
int PortWin32ClockNanosleep(int clock, int flags, const PortTimespec* time) {
    if (clock != 1) return EINVAL;
    s64 t = time->seconds * 1000000000LL + time->nanoseconds;
    // With bit 0 of flags set, `time` is a point on the clock; otherwise it is a duration from
    // now. Both become one fixed deadline, so waking early does not add up to drift.
    s64 deadline = (flags & 1) ? t : NowNs() + t;
    if (!timer) {
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
        timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        // Where the system refuses the high-resolution kind, an ordinary timer takes its place. If
        // that fails too, the loop below gets by on yielding.
        if (!timer) timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }
    for (;;) {
        s64 left = deadline - NowNs();
        if (left <= 0) return 0;
        // Sleeps on the timer until about 1 ms before the deadline and yields through the rest,
        // since a timer may wake late. With 5 ms left, due is -40000, a 4 ms wait.
        if (left > 2000000 && timer) {
            LARGE_INTEGER due;
            due.QuadPart = -((left - 1000000) / 100);   // relative, in 100 ns units
            if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
                WaitForSingleObject(timer, INFINITE);
                continue;
            }
        }
        // Also reached when the timer could not be set, so the wait still ends on time at the cost
        // of processor use.
        SwitchToThread();
    }
}

// ---- Files and folders ----

int PortWin32Fsync(int descriptor) {
    // The handle belongs to the C library's descriptor and must not be closed here. Data still in
    // a FILE buffer is not covered; the caller has to fflush first.
    HANDLE h = (HANDLE)_get_osfhandle(descriptor);
    if (h == INVALID_HANDLE_VALUE) return Fail(EINVAL);
    if (!FlushFileBuffers(h)) return Fail(PortWin32Errno(GetLastError()));
    return 0;
}

int PortWin32Rename(const char* from, const char* to) {
    wchar_t a[1040], b[1040];
    if (!Wide(from, a, 1040) || !Wide(to, b, 1040)) return Fail(ENAMETOOLONG);
    // Replaces an existing target, as POSIX rename does, and write-through holds the return until
    // the move is on disk. A failed move is reported as EACCES whatever its cause.
    if (!MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return Fail(EACCES);
    return 0;
}

static HANDLE OpenForInfo(const wchar_t* path) {
    // Access 0 asks for metadata only, and full sharing keeps the open from disturbing other users
    // of the file. The backup flag is what allows a folder to be opened.
    return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Returns 1 with the resolved path in `buffer`, or 0 with the buffer untouched when the path is
// missing or is not a link of any kind.
int PortWin32FinalPath(const char* path, char* buffer, u32 size) {
    wchar_t w[1040];
    if (!Wide(path, w, 1040)) return Fail(ENAMETOOLONG);
    DWORD attributes = GetFileAttributesW(w);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
    HANDLE h = OpenForInfo(w);
    if (h == INVALID_HANDLE_VALUE) return Fail(ENOENT);
    wchar_t target[1040];
    DWORD n = GetFinalPathNameByHandleW(h, target, 1040, 0);
    CloseHandle(h);
    // On a short buffer the call returns the size it needed, so a value of 1040 or more means
    // target holds no usable path.
    if (n == 0 || n >= 1040) return Fail(ENAMETOOLONG);
    const wchar_t* t = target;
    wchar_t unc[1040];
    // Turns the long form back into an ordinary path: \\?\UNC\server\share becomes \\server\share,
    // and \\?\C:\saves becomes C:\saves.
    if (wcsncmp(t, L"\\\\?\\UNC\\", 8) == 0) {
        _snwprintf(unc, 1040, L"\\\\%ls", t + 8);
        // _snwprintf writes no terminator when the text fills the buffer.
        unc[1039] = 0;
        t = unc;
    } else if (wcsncmp(t, L"\\\\?\\", 4) == 0) {
        t += 4;
    }
    if (!Utf8(t, buffer, size)) return Fail(ENAMETOOLONG);
    return 1;
}

// Returns 0 with size and last write time, 1 when the file does not exist, and -1 for other
// errors. The time is the raw Windows count of 100 ns units, good for comparing stamps.
int PortWin32FileStamp(const char* path, u64* size, u64* time) {
    wchar_t w[1040];
    if (!Wide(path, w, 1040)) return Fail(ENAMETOOLONG);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(w, GetFileExInfoStandard, &data)) {
        DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return 1;
        return Fail(PortWin32Errno(e));
    }
    *size = ((u64)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    *time = ((u64)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    return 0;
}

// Compares volume and file index instead of names, so two spellings or hard links of one file give
// 1. Different files give 0; -1 means one of them could not be examined.
int PortWin32SameFile(const char* a, const char* b) {
    wchar_t wa[1040], wb[1040];
    if (!Wide(a, wa, 1040) || !Wide(b, wb, 1040)) return -1;
    BY_HANDLE_FILE_INFORMATION ia, ib;
    HANDLE ha = OpenForInfo(wa);
    if (ha == INVALID_HANDLE_VALUE) return -1;
    BOOL okA = GetFileInformationByHandle(ha, &ia);
    CloseHandle(ha);
    HANDLE hb = OpenForInfo(wb);
    if (hb == INVALID_HANDLE_VALUE) return -1;
    BOOL okB = GetFileInformationByHandle(hb, &ib);
    CloseHandle(hb);
    if (!okA || !okB) return -1;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

// Returns 1 when this process now holds the lock, 0 when another holder has it, and -1 with errno
// set when locking failed. The file is created if missing.
int PortWin32LockFile(const char* path) {
    wchar_t w[1040];
    if (!Wide(path, w, 1040)) return Fail(ENAMETOOLONG);
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(w, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A write-protected file can still be locked through a read handle. OPEN_EXISTING, because
    // this second try must not create anything.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileW(w, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (e == ERROR_SHARING_VIOLATION) return 0;
        return Fail(PortWin32Errno(e));
    }
    OVERLAPPED at;
    memset(&at, 0, sizeof at);
    // Locks the first byte without waiting. On success the handle is left open on purpose: closing
    // it would release the lock, which therefore lasts until the process ends.
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 1;  // kept open
    // Fetched before CloseHandle, which may change the last error.
    DWORD e = GetLastError();
    CloseHandle(h);
    if (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return 0;
    return Fail(PortWin32Errno(e));
}

int PortWin32RoamingDir(char* buffer, u32 size) {
    wchar_t w[MAX_PATH + 1] = L"";
    typedef HRESULT(WINAPI * FolderPath)(HWND, int, HANDLE, DWORD, LPWSTR);
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    // Looked up at run time, so a missing library or function leads to the environment variable
    // instead of a failed program start.
    FolderPath fn = shell ? (FolderPath)(void*)GetProcAddress(shell, "SHGetFolderPathW") : nullptr;
    if (!fn || fn(nullptr, 26, nullptr, 0, w) != S_OK || !w[0]) {
        DWORD n = GetEnvironmentVariableW(L"APPDATA", w, MAX_PATH + 1);
        // A result above 260 is the size that would have been needed, so w was not filled.
        if (n == 0 || n > 260) return -1;
    }
    return Utf8(w, buffer, size) ? 0 : -1;
}

// Returns 1 for success and 0 for failure, unlike its neighbours that use 0 and -1.
int PortExePath(char* buffer, u32 size) {
    wchar_t w[1040];
    DWORD n = GetModuleFileNameW(nullptr, w, 1040);
    // A full count means the path was cut off, and a cut path is not returned.
    if (n == 0 || n >= 1040) return 0;
    return Utf8(w, buffer, size) ? 1 : 0;
}

int PortWin32SystemDir(char* buffer, u32 size) {
    wchar_t w[MAX_PATH];
    UINT n = GetSystemDirectoryW(w, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return -1;
    return Utf8(w, buffer, size) ? 0 : -1;
}

// ---- Hidden child processes ----

namespace {
// Collects a child's output, either in the caller's fixed buffer or in a heap block that doubles
// up to `max`. `length` never exceeds `capacity`.
struct Sink {
    u8* data;
    u32 length;
    u32 capacity;
    u32 max;        // growth limit; equal to capacity for a fixed buffer
    bool grows;
    bool overflow;  // more output than `max`
};
}

// Makes room for at least one more byte; false when the sink is full for good.
static bool Room(Sink* s) {
    if (s->length < s->capacity) return true;
    if (!s->grows || s->capacity >= s->max) return false;
    // Doubling stops at the limit: from 4096 with a max of 10000 the sizes are 8192 and then
    // 10000.
    u32 next = s->capacity * 2 > s->max ? s->max : s->capacity * 2;
    u8* p = static_cast<u8*>(realloc(s->data, next));
    // The old block stays in s->data and still belongs to the sink, so the caller can free it as
    // usual.
    if (!p) return false;
    s->data = p;
    s->capacity = next;
    return true;
}

// Runs the command with its output into `sink`, all within one deadline. Returns 1 when
// the child ended in time (its exit code in `exitCode`), 0 otherwise.
static int RunWithDeadline(const char* commandLine, u32 timeoutMs, Sink* sink, u32* exitCode) {
    // Long enough for the download's command line (up to 1,400 bytes: curl, a temporary
    // path and a 511-character address).
    wchar_t cmd[kRunHiddenCommandMax];
    // Counting bytes is sufficient, as UTF-16 never needs more units than UTF-8 has bytes. The
    // copy must be writable because CreateProcessW may modify its command line.
    if (strlen(commandLine) >= kRunHiddenCommandMax || !Wide(commandLine, cmd, kRunHiddenCommandMax)) return 0;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return 0;
    // The pipe was created with both ends inheritable; the child needs just the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOEXW si;
    memset(&si, 0, sizeof si);
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.StartupInfo.wShowWindow = SW_HIDE;
    si.StartupInfo.hStdOutput = writeEnd;
    // Only the pipe goes to the child, not whatever else this process holds inheritable.
    SIZE_T listSize = 0;
    // This first call only reports the size needed for one attribute.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    LPPROC_THREAD_ATTRIBUTE_LIST list = (LPPROC_THREAD_ATTRIBUTE_LIST)malloc(listSize);
    DWORD flags = CREATE_NO_WINDOW;
    if (list && InitializeProcThreadAttributeList(list, 1, 0, &listSize) &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &writeEnd, sizeof writeEnd, nullptr,
                                  nullptr)) {
        si.lpAttributeList = list;
        si.StartupInfo.cb = sizeof(STARTUPINFOEXW);
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    } else {
        // Without the list the child starts all the same, but cb must then give the size of the
        // plain structure.
        si.StartupInfo.cb = sizeof(STARTUPINFOW);
    }
    PROCESS_INFORMATION pi;
    BOOL started = CreateProcessW(nullptr, cmd, nullptr, nullptr, TRUE, flags, nullptr, nullptr, &si.StartupInfo, &pi);
    if (si.lpAttributeList) DeleteProcThreadAttributeList(list);
    free(list);
    // The parent's copy has to go, or the pipe would still have a writer after the child ended and
    // never report itself closed.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return 0;
    }
    CloseHandle(pi.hThread);

    // The deadline holds for reading too: a child that hangs with its output open, or never
    // stops printing, is terminated when it passes, instead of blocking this thread.
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    bool ended = false, timedOut = false;
    for (;;) {
        DWORD avail = 0;
        // Peeking does not block, so the deadline keeps being checked while the child is silent.
        bool pipeOpen = PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr) != 0;
        if (pipeOpen && avail) {
            if (Room(sink)) {
                DWORD want = sink->capacity - sink->length, got = 0;
                // Asking for no more than what is waiting keeps ReadFile from blocking.
                if (want > avail) want = avail;
                if (ReadFile(readEnd, sink->data + sink->length, want, &got, nullptr)) sink->length += got;
            } else if (sink->grows) {
                sink->overflow = true;
                break;
            } else {
                // A fixed buffer keeps the first bytes; the rest is read and dropped, so the
                // child is never left blocked on a full pipe.
                char drop[4096];
                DWORD got = 0;
                ReadFile(readEnd, drop, avail < sizeof drop ? avail : (DWORD)sizeof drop, &got, nullptr);
            }
            // Needed here as well, because a child that prints without pause never reaches the
            // deadline test further down.
            if (GetTickCount64() >= deadline) {
                timedOut = true;
                break;
            }
            continue;
        }
        if (ended) break;  // the child ended and everything it printed is read
        if (!pipeOpen) break;  // every writer closed the pipe; the child is ending or gone
        // The 5 ms wait also paces the polling. After the child ends the loop goes round again,
        // since its last output may still be in the pipe.
        if (WaitForSingleObject(pi.hProcess, 5) == WAIT_OBJECT_0) ended = true;  // drain what is left, then stop
        else if (GetTickCount64() >= deadline) {
            timedOut = true;
            break;
        }
    }
    // The child closed its output before ending, so it gets whatever time remains to exit by
    // itself.
    if (!ended && !timedOut && !sink->overflow) {
        ULONGLONG now = GetTickCount64();
        ended = WaitForSingleObject(pi.hProcess, (DWORD)(deadline > now ? deadline - now : 0)) == WAIT_OBJECT_0;
    }
    int result = 0;
    if (ended) {
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        *exitCode = code;
        // Output that outgrew the sink counts as failure even if the child ended normally, so a
        // caller never takes a cut result for a complete one.
        result = sink->overflow ? 0 : 1;
    } else {
        // Reached on a timeout or an overflow. The short wait gives the child time to be gone, and
        // to let go of its files, before the caller continues.
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 1000);
    }
    CloseHandle(pi.hProcess);
    CloseHandle(readEnd);
    return result;
}

int PortWin32RunHidden(const char* commandLine, char* output, u32 size, u32 timeoutMs) {
    if (!output || size == 0) return 0;
    output[0] = 0;
    // One byte is held back for the terminator. With size 1 nothing can be stored, so the result
    // is 0.
    Sink sink = {reinterpret_cast<u8*>(output), 0, size - 1, size - 1, false, false};
    u32 code = 1;
    int ran = RunWithDeadline(commandLine, timeoutMs, &sink, &code);
    output[sink.length] = 0;
    // Success takes three things: an end in time, exit code 0 and some output. After a failure the
    // buffer may hold partial text, still terminated.
    return ran && code == 0 && sink.length > 0;
}

int PortWin32RunHiddenGrow(const char* commandLine, u32 timeoutMs, u32 initial, u32 max, u8** data, u32* length,
                           u32* exitCode) {
    // Starts with `initial` bytes and may grow to `max`; output beyond that makes the run fail
    // instead of being dropped.
    Sink sink = {static_cast<u8*>(malloc(initial)), 0, initial, max, true, false};
    *data = nullptr;
    *length = 0;
    if (!sink.data) return 0;
    int ran = RunWithDeadline(commandLine, timeoutMs, &sink, exitCode);
    // Timeout, overflow and a failed start all end here with *data null, so the caller has nothing
    // to free.
    if (!ran) {
        free(sink.data);
        return 0;
    }
    *data = sink.data;
    *length = sink.length;
    // The block now belongs to the caller, who frees it. It is not terminated, so *length gives
    // its end, and a nonzero *exitCode still returns 1.
    return 1;
}

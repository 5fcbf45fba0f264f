// The updater's Windows steps: the download folder, the system's curl and tar run hidden,
// putting the new executable and SDL3.dll in place (the old ones kept as .old), starting
// the new game, and waiting for the old one.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "port/log.h"
#include "port/platform_update.h"
#include "port/updater.h"
#include "port/win32/win32_host.h"

// Each helper gets its own deadline: the query and the download as long as curl's own
// limit plus a margin, the extraction of one member 15 s.
constexpr u32 kQueryMs = 15000;
constexpr u32 kDownloadMs = 630000;
constexpr u32 kTarMs = 15000;

// count is in wchar_t and must leave room for the terminator; a text that does not fit gives
// false.
static bool Wide(const char* text, wchar_t* out, int count) {
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, out, count) > 0;
}

// Builds the full path in the system folder, so a program of the same name in the current folder
// or on PATH is not run instead. A path that would be cut counts as a failure.
static bool ToolPath(const char* tool, char* out, u32 size) {
    char system[MAX_PATH * 3];
    if (PortWin32SystemDir(system, sizeof system) != 0) return false;
    int n = snprintf(out, size, "%s\\%s", system, tool);
    return n > 0 && (u32)n < size;
}

// ---- Platform services ----

int Platform_HttpsGet(const char* url, const char* userAgent, char* out, u32 size) {
    if (!out || size == 0) return 0;
    // Emptied first, so a failure before curl starts leaves an empty string rather than old text.
    out[0] = 0;
    char curl[MAX_PATH * 3 + 16], cmd[512];
    if (!ToolPath("curl.exe", curl, sizeof curl) || !Platform_HttpsGetCommand(curl, url, userAgent, cmd, sizeof cmd))
        return 0;
    return PortWin32RunHidden(cmd, out, size, kQueryMs);
}

int Platform_HttpsDownload(const char* url, const char* path) {
    char curl[MAX_PATH * 3 + 16], cmd[1400], said[256];
    if (!ToolPath("curl.exe", curl, sizeof curl) || !Platform_HttpsDownloadCommand(curl, url, path, cmd, sizeof cmd))
        return 0;
    // curl must both run in time and print exactly "ok"; any other output, even with a line break
    // added, counts as a failed download.
    return PortWin32RunHidden(cmd, said, sizeof said, kDownloadMs) && strcmp(said, "ok") == 0;
}

int Platform_CanInstallUpdates() { return 1; }
// The host functions return 0 for success and the Platform ones nonzero, so the comparison turns
// the result round.
int Platform_UpdateTempDir(char* buffer, u32 size) { return PortWin32UpdateTempDir(buffer, size) == 0; }
int Platform_InstallUpdate(const char* archive, const char* folder, const char* folderName) {
    return PortWin32InstallUpdate(archive, folder, folderName) == 0;
}
void Platform_RestartGame() { PortWin32RestartGame(); }
void Platform_UpdateCleanup() { PortWin32UpdateCleanup(); }

// ---- Host steps ----

int PortWin32UpdateTempDir(char* buffer, u32 size) {
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    // The temp path ends in a backslash. At most 259 characters plus the 13 of the folder name
    // make 272, which fits the 292 of folder; update.zip brings it to 282, within the 308 of old.
    if (n == 0 || n > 259) return -1;
    wchar_t folder[MAX_PATH + 32];
    _snwprintf(folder, MAX_PATH + 32, L"%lsmv8pc-update\\", temp);
    folder[MAX_PATH + 31] = 0;
    // The result is ignored because the folder usually exists already; the attributes tell whether
    // it is there and is a folder, not a file of that name.
    CreateDirectoryW(folder, nullptr);
    DWORD a = GetFileAttributesW(folder);
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    wchar_t old[MAX_PATH + 48];
    _snwprintf(old, MAX_PATH + 48, L"%lsupdate.zip", folder);
    old[MAX_PATH + 47] = 0;
    // An archive left by an earlier run must not be taken for the new one.
    DeleteFileW(old);
    return WideCharToMultiByte(CP_UTF8, 0, folder, -1, buffer, (int)size, nullptr, nullptr) > 0 ? 0 : -1;
}

// Also false when the file does not exist. PortWin32UpdateCleanup relies on that to log only real
// deletions.
static bool DeleteUtf8(const char* path) {
    wchar_t w[1100];
    return Wide(path, w, 1100) && DeleteFileW(w);
}

static bool RenameUtf8(const char* from, const char* to) {
    wchar_t a[1100], b[1100];
    // Replaces an existing target and returns only once the move is on disk.
    return Wide(from, a, 1100) && Wide(to, b, 1100) && MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// One archive member into one file, through the system's tar.
static bool Extract(const char* tar, const char* archive, const char* member, const char* target, u32 minimum) {
    char cmd[1024];
    // -O makes tar write the member to its output, which is caught in memory, so the archive's own
    // paths create no files. The names stand in quotes, so none may hold a quote itself;
    // PortWin32InstallUpdate checks this.
    int n = snprintf(cmd, sizeof cmd, "\"%s\" -xOf \"%s\" \"%s\"", tar, archive, member);
    if (n <= 0 || n >= (int)sizeof cmd) {
        PortLog("[update] tar could not give %s\n", member);
        return false;
    }
    u8* data = nullptr;
    u32 length = 0, code = 1;
    if (!PortWin32RunHiddenGrow(cmd, kTarMs, 1u << 20, 64u << 20, &data, &length, &code)) {
        PortLog("[update] tar could not give %s\n", member);
        return false;
    }
    // The minimum catches an empty or cut member that tar reported as a success: with 100000, a
    // DLL of 99999 bytes is refused. From here on each way out frees data.
    if (code != 0 || length < minimum) {
        PortLog("[update] tar gave %s with exit %lu, %lu bytes: not used\n", member, (unsigned long)code,
                (unsigned long)length);
        free(data);
        return false;
    }
    wchar_t w[1100];
    HANDLE h = Wide(target, w, 1100)
                   ? CreateFileW(w, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                   : INVALID_HANDLE_VALUE;
    bool ok = h != INVALID_HANDLE_VALUE;
    for (u32 at = 0; ok && at < length;) {
        // Written in pieces of at most 16 MiB: 40 MiB goes out as 16, 16 and 8. A short write
        // counts as a failure.
        DWORD piece = length - at > (16u << 20) ? (16u << 20) : length - at, wrote = 0;
        ok = WriteFile(h, data + at, piece, &wrote, nullptr) && wrote == piece;
        at += wrote;
    }
    // The contents must be on disk before the caller renames the file into place.
    if (ok) ok = FlushFileBuffers(h) != 0;
    // Read before CloseHandle and DeleteUtf8, which can overwrite the last error.
    DWORD error = ok ? 0 : GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    free(data);
    if (!ok) {
        DeleteUtf8(target);
        PortLog("[update] cannot write %s (error %lu)\n", target, error);
    }
    return ok;
}

static bool ExeFolder(char* exe, u32 size, char* folder, u32 folderSize) {
    if (!PortExePath(exe, size)) return false;
    const char* slash = strrchr(exe, '\\');
    if (!slash || (u32)(slash - exe) >= folderSize) return false;
    memcpy(folder, exe, (size_t)(slash - exe));
    folder[slash - exe] = 0;
    return true;
}

int PortWin32InstallUpdate(const char* archive, const char* folder, const char* folderName) {
    char exe[2080], dir[2080], system[MAX_PATH * 3], tar[MAX_PATH * 3 + 16];
    if (!ExeFolder(exe, sizeof exe, dir, sizeof dir) || PortWin32SystemDir(system, sizeof system) != 0) return -1;
    // The name becomes part of the member path and of a quoted command line, so separators, quotes
    // and ".." are refused. At 100 characters, "/mv8pc-sdl.exe" makes it 114, which fits member.
    if (!folderName || strpbrk(folderName, "\\/\"") || strstr(folderName, "..") || strlen(folderName) > 100) return -1;
    if (!archive || strchr(archive, '"')) return -1;
    snprintf(tar, sizeof tar, "%s\\tar.exe", system);

    char exeNew[2100], exeOld[2100], dll[2100], dllNew[2100], dllOld[2100], member[160];
    snprintf(exeNew, sizeof exeNew, "%s.new", exe);
    snprintf(exeOld, sizeof exeOld, "%s.old", exe);
    snprintf(dll, sizeof dll, "%s\\SDL3.dll", dir);
    snprintf(dllNew, sizeof dllNew, "%s\\SDL3.dll.new", dir);
    snprintf(dllOld, sizeof dllOld, "%s\\SDL3.dll.old", dir);

    snprintf(member, sizeof member, "%s/mv8pc-sdl.exe", folderName);
    // Both files are unpacked beside the exe before anything is renamed, so a bad archive leaves
    // the installed game as it was.
    if (!Extract(tar, archive, member, exeNew, 1000000)) return -1;
    snprintf(member, sizeof member, "%s/SDL3.dll", folderName);
    if (!Extract(tar, archive, member, dllNew, 100000)) {
        DeleteUtf8(exeNew);
        return -1;
    }

    DeleteUtf8(exeOld);
    DeleteUtf8(dllOld);
    // The renames, in order; a failure undoes the done ones in reverse.
    struct Step {
        const char* from;
        const char* to;
    };
    // Windows lets a running exe be renamed but not overwritten, so the old files move aside first
    // and the new ones then take the free names.
    const Step steps[] = {{exe, exeOld}, {dll, dllOld}, {exeNew, exe}, {dllNew, dll}};
    int done = 0;
    // done counts the renames that worked and so is also the index of the one that failed.
    for (; done < 4; done++) {
        if (!RenameUtf8(steps[done].from, steps[done].to)) break;
    }
    if (done == 4) {
        PortLog("[update] %s and SDL3.dll replaced (the old ones kept as .old until the next start)\n", exe);
        return 0;
    }
    PortLog("[update] cannot rename %s (error %lu)\n", steps[done].from, GetLastError());
    // Example: if the last rename fails, done is 3; the new exe goes back to .new, which frees the
    // name, then the old DLL and the old exe return. With done 1 only the exe is put back. The new
    // DLL is never in place here, so it needs no undo.
    if (done > 2 && !RenameUtf8(exe, exeNew))
        PortLog("[update] cannot move the new exe aside (error %lu)\n", GetLastError());
    if (done > 1 && !RenameUtf8(dllOld, dll))
        PortLog("[update] PUT BACK FAILED: rename %s to SDL3.dll yourself (error %lu)\n", dllOld, GetLastError());
    if (done > 0 && !RenameUtf8(exeOld, exe))
        PortLog("[update] PUT BACK FAILED: rename %s to mv8pc-sdl.exe yourself (error %lu)\n", exeOld, GetLastError());
    DeleteUtf8(exeNew);
    DeleteUtf8(dllNew);
    return -1;
}

void PortWin32RestartGame() {
    const wchar_t* line = GetCommandLineW();
    if (wcslen(line) > 8191) return;
    // CreateProcessW may write into its command line, so it gets a copy.
    wchar_t* cmd = _wcsdup(line);
    wchar_t exe[1040];
    DWORD n = GetModuleFileNameW(nullptr, exe, 1040);
    if (!cmd || n == 0 || n >= 1040) {
        free(cmd);
        return;
    }
    char id[16];
    snprintf(id, sizeof id, "%lu", GetCurrentProcessId());
    // The child inherits the environment, and PortWin32WaitForUpdater there reads this process id.
    // This function does not end the process; the caller still has to.
    SetEnvironmentVariableA("MV8PC_UPDATED", id);
    STARTUPINFOW si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (CreateProcessW(exe, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        char path[2080];
        WideCharToMultiByte(CP_UTF8, 0, exe, -1, path, sizeof path, nullptr, nullptr);
        PortLog("[update] cannot start %s again (error %lu): start it yourself\n", path, GetLastError());
    }
    free(cmd);
}

// Must come before PortWin32UpdateCleanup: Windows will not delete the .old exe while the old game
// still runs from it.
void PortWin32WaitForUpdater() {
    const char* text = getenv("MV8PC_UPDATED");
    if (!text) return;
    char* end = nullptr;
    unsigned long id = strtoul(text, &end, 10);
    // Refuses an empty text, trailing characters, zero, and this process's own id, which would
    // mean waiting for itself until the timeout.
    if (!*text || *end || id == 0 || id == GetCurrentProcessId()) return;
    HANDLE old = OpenProcess(SYNCHRONIZE, FALSE, (DWORD)id);
    // The old process has usually ended by now if it cannot be opened, so there is nothing to wait
    // for.
    if (!old) return;
    if (WaitForSingleObject(old, 20000) == WAIT_TIMEOUT)
        PortLog("[update] the game that installed this one has not ended after 20 s\n");
    CloseHandle(old);
}

void PortWin32UpdateCleanup() {
    char exe[2080], dir[2080];
    if (!ExeFolder(exe, sizeof exe, dir, sizeof dir)) return;
    char paths[4][2100];
    snprintf(paths[0], sizeof paths[0], "%s.old", exe);
    snprintf(paths[1], sizeof paths[1], "%s\\SDL3.dll.old", dir);
    snprintf(paths[2], sizeof paths[2], "%s.new", exe);
    snprintf(paths[3], sizeof paths[3], "%s\\SDL3.dll.new", dir);
    // Missing files fail quietly. The .new ones are left over only when an install was cut short.
    for (const char* p : paths)
        if (DeleteUtf8(p)) PortLog("[update] deleted %s\n", p);
}

#include "port/platform_files.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#include <direct.h>
#include <io.h>
#include "port/win32/win32_host.h"
#else
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#endif
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"

constexpr size_t kUserDirSize = 4096;

static char sUserDir[kUserDirSize];
static char* sDir;
static u32 sAsked;
static int sLockFds[8];
static u32 sLockCount;
PORT_STATE_SESSION(sUserDir)
PORT_STATE_SESSION(sDir)
PORT_STATE_SESSION(sAsked)
PORT_STATE_SESSION(sLockFds)
PORT_STATE_SESSION(sLockCount)

// ---- Whole files ----

void* Platform_LoadFile(const char* path, size_t* outSize) {
    if (outSize) *outSize = 0;
    if (!path) {
        errno = EINVAL;
        return nullptr;
    }
#ifdef _WIN32
    // Only a plain file is read (a folder or a device name is refused before opening).
    struct stat st;
    errno = 0;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || (u64)st.st_size >= SIZE_MAX / 2) {
        if (!errno) errno = EISDIR;
        return nullptr;
    }
    int fd = open(path, O_RDONLY | O_BINARY);
    if (fd < 0) return nullptr;
#else
    // Opened without waiting, so a path that names a pipe or a device cannot hang the
    // program; only a plain file is read.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    errno = 0;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (u64)st.st_size >= SIZE_MAX / 2) {
        int e = errno ? errno : EISDIR;
        close(fd);
        errno = e;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    size_t size = (size_t)st.st_size;
    char* buf = (char*)malloc(size + 1);
    if (!buf) {
        fclose(f);
        errno = ENOMEM;
        return nullptr;
    }
    size_t got = size ? fread(buf, 1, size, f) : 0;
    // A file that grew or shrank while it was read is taken as it was read.
    if (got != size) {
        int e = ferror(f) ? (errno ? errno : EIO) : 0;
        if (e) {
            free(buf);
            fclose(f);
            errno = e;
            return nullptr;
        }
    }
    fclose(f);
    buf[got] = 0;
    if (outSize) *outSize = got;
    return buf;
}

void Platform_FreeFile(void* buffer) { free(buffer); }

#ifdef _WIN32
// The rename is written through (MOVEFILE_WRITE_THROUGH) and the folder entry with it.
static int SyncFolderOf(const char*) { return 0; }
static int SyncFile(FILE* f) { return PortWin32Fsync(_fileno(f)); }
static int ReplaceWith(const char* from, const char* to) { return PortWin32Rename(from, to); }
// A file that may be written has no permission bits to keep.
static FILE* OpenTemp(const char*, const char* tempPath) { return fopen(tempPath, "wb"); }
#else
// Syncs the folder holding path, so the rename itself survives a crash.
static int SyncFolderOf(const char* path) {
    char dir[PATH_MAX];
    const char* slash = strrchr(path, '/');
    if (!slash) {
        strcpy(dir, ".");
    } else {
        size_t n = (size_t)(slash - path);
        if (n == 0) n = 1;  // the root folder
        if (n >= sizeof dir) return -1;
        memcpy(dir, path, n);
        dir[n] = 0;
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int r = fsync(fd);
    // Some file systems cannot sync a folder; the data itself is on the disk by now.
    if (r != 0 && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)) r = 0;
    close(fd);
    return r;
}

static int SyncFile(FILE* f) { return fsync(fileno(f)); }
static int ReplaceWith(const char* from, const char* to) { return rename(from, to); }

// The temporary file takes the permissions of the file it replaces, so a file the user
// keeps private (0600) stays so after the rename; a new file gets the usual ones.
static FILE* OpenTemp(const char* path, const char* tempPath) {
    struct stat old;
    bool keep = stat(path, &old) == 0 && S_ISREG(old.st_mode);
    int fd = open(tempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat now;
    // Only a plain file of ours is changed, never what a name there may lead to.
    bool refused = keep && fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && fchmod(fd, old.st_mode & 07777) != 0;
    FILE* f = refused ? nullptr : fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        close(fd);
        unlink(tempPath);
        errno = e;
    }
    return f;
}
#endif

int Platform_SaveFileAtomic(const char* path, const char* tempPath, const void* data, size_t size) {
    if (!path || !tempPath || (!data && size)) {
        errno = EINVAL;
        return -1;
    }
    FILE* f = OpenTemp(path, tempPath);
    if (!f) return -1;
    int e = 0;
    if (size && fwrite(data, 1, size, f) != size) e = errno ? errno : EIO;
    if (!e && fflush(f) != 0) e = errno ? errno : EIO;
    // The bytes must be on the disk before the rename makes them the file: otherwise a
    // crash right after it can leave an empty file where the good one was.
    if (!e && SyncFile(f) != 0) e = errno ? errno : EIO;
    if (fclose(f) != 0 && !e) e = errno ? errno : EIO;
    if (!e && ReplaceWith(tempPath, path) != 0) e = errno ? errno : EIO;
    if (e) {
        remove(tempPath);  // only ever the file this call made
        errno = e;
        return -1;
    }
    SyncFolderOf(path);
    return 0;
}

// ---- The per-user folder ----

#ifdef _WIN32
constexpr char kDirSeparator = '\\';
#else
constexpr char kDirSeparator = '/';
#endif

// Copies a folder with a trailing separator into sUserDir; false when it does not fit.
static bool TakeDir(const char* a, const char* b) {
    int n = snprintf(sUserDir, sizeof sUserDir, "%s%s", a, b);
    if (n <= 0 || (size_t)n + 1 >= sizeof sUserDir) return false;
    if (sUserDir[n - 1] != '/' && sUserDir[n - 1] != kDirSeparator) {
        sUserDir[n] = kDirSeparator;
        sUserDir[n + 1] = 0;
    }
    return true;
}

// MV8PC_USER_DIR wins. Otherwise this follows the XDG base-directory convention of Linux
// desktops for an application's own data: $XDG_DATA_HOME/mv8pc/ when that variable holds
// an absolute path, else ~/.local/share/mv8pc/ (the convention's default).
const char* Platform_UserDir() {
    if (sAsked) return sDir;
    sAsked = 1;
    sDir = nullptr;
    const char* env = getenv("MV8PC_USER_DIR");
    if (env && *env) {
        if (TakeDir(env, "")) {
            sDir = sUserDir;
            PortLog("[sdl] per-user folder from MV8PC_USER_DIR: %s\n", sDir);
            return sDir;
        }
        PortLog("[sdl] MV8PC_USER_DIR is too long: ignored\n");
    }
#ifdef _WIN32
    char roaming[kUserDirSize];
    if (PortWin32RoamingDir(roaming, sizeof roaming) == 0 && TakeDir(roaming, "\\mv8pc\\")) {
        sDir = sUserDir;
        return sDir;
    }
    PortLog("[sdl] no per-user folder: the Roaming application data folder is not known\n");
    return nullptr;
}
#else
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/' && TakeDir(xdg, xdg[strlen(xdg) - 1] == '/' ? "mv8pc" : "/mv8pc")) {
        sDir = sUserDir;
        return sDir;
    }
    const char* home = getenv("HOME");
    if (home && home[0] == '/' && TakeDir(home, home[strlen(home) - 1] == '/' ? ".local/share/mv8pc" : "/.local/share/mv8pc")) {
        sDir = sUserDir;
        return sDir;
    }
    PortLog("[sdl] no per-user folder: neither XDG_DATA_HOME nor HOME is set\n");
    return nullptr;
}
#endif

void Platform_ForgetUserDir() {
    sAsked = 0;
    sDir = nullptr;
}

int Platform_MakeUserDir() {
    const char* dir = Platform_UserDir();
    if (!dir) return -1;
    char path[kUserDirSize];
    snprintf(path, sizeof path, "%s", dir);
    // Every folder along the path, the last one included.
    for (char* p = path + 1; *p; p++) {
        if (*p != '/' && *p != kDirSeparator) continue;
        char separator = *p;
        *p = 0;
#ifdef _WIN32
        // A drive ("C:") is not a folder to make.
        bool made = (p - path == 2 && path[1] == ':') || _mkdir(path) == 0;
#else
        bool made = mkdir(path, 0755) == 0;
#endif
        if (!made && errno != EEXIST) {
            PortLog("[sdl] cannot make the per-user folder '%s': %s\n", dir, strerror(errno));
            return -1;
        }
        *p = separator;
    }
    return 0;
}

// ---- Identity, stamps, locks ----

#ifdef _WIN32
int Platform_FinalPath(const char* path, char* buf, size_t size) {
    int r = PortWin32FinalPath(path, buf, (u32)size);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int Platform_FileStamp(const char* path, u64* size, u64* timeNs) {
    u64 s = 0, t = 0;
    int r = PortWin32FileStamp(path, &s, &t);
    if (r == 0) {
        if (size) *size = s;
        if (timeNs) *timeNs = t;
        return 0;
    }
    return r == 1 ? 1 : -1;
}

int Platform_SameFile(const char* a, const char* b) { return PortWin32SameFile(a, b); }

int Platform_LockFile(const char* path) {
    int r = PortWin32LockFile(path);
    return r > 0 ? 1 : r == 0 ? 0 : -1;
}

// The host keeps its lock handles until the process ends.
void Platform_UnlockFiles() {}

int Platform_MayWrite(const char* path) { return _access(path, 2) == 0 ? 1 : 0; }

int Platform_CanMakeFile(const char* tempPath) {
    int fd = _open(tempPath, _O_WRONLY | _O_CREAT | _O_EXCL, 0644);
    if (fd < 0) return 0;
    _close(fd);
    _unlink(tempPath);
    return 1;
}

int Platform_AbsolutePath(const char* path, char* buf, size_t size) { return _fullpath(buf, path, size) ? 0 : -1; }
#else

int Platform_FinalPath(const char* path, char* buf, size_t size) {
    struct stat st;
    if (lstat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    if (!S_ISLNK(st.st_mode)) return 0;
    char resolved[PATH_MAX];
    if (!realpath(path, resolved)) {
        // A dangling link still names the file it will make: follow it by hand.
        if (errno != ENOENT) return -1;
        char target[PATH_MAX];
        ssize_t n = readlink(path, target, sizeof target - 1);
        if (n < 0) return -1;
        target[n] = 0;
        if (target[0] == '/' || !strrchr(path, '/')) {
            snprintf(resolved, sizeof resolved, "%s", target);
        } else {
            int dirLen = (int)(strrchr(path, '/') - path) + 1;
            if (snprintf(resolved, sizeof resolved, "%.*s%s", dirLen, path, target) >= (int)sizeof resolved) {
                errno = ENAMETOOLONG;
                return -1;
            }
        }
    }
    if (strlen(resolved) + 1 > size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(buf, resolved);
    return 1;
}

int Platform_FileStamp(const char* path, u64* size, u64* timeNs) {
    struct stat st;
    if (stat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 1 : -1;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (size) *size = (u64)st.st_size;
    if (timeNs) *timeNs = (u64)st.st_mtim.tv_sec * 1000000000ull + (u64)st.st_mtim.tv_nsec;
    return 0;
}

int Platform_SameFile(const char* a, const char* b) {
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return -1;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? 1 : 0;
}

int Platform_LockFile(const char* path) {
    if (sLockCount >= sizeof sLockFds / sizeof sLockFds[0]) {
        errno = EMFILE;
        return -1;
    }
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) {
        // An existing lock file that may only be read still locks; when there is none, the
        // reason is the first one (the folder may not be written), not the retry's.
        fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) errno = EACCES;
    }
    if (fd < 0) return -1;
    // A lock of the open file itself (not of the process), so a second holder inside this
    // process is refused as well as another program.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        close(fd);
        if (e == EWOULDBLOCK) return 0;
        errno = e;
        return -1;
    }
    sLockFds[sLockCount++] = fd;
    return 1;
}

void Platform_UnlockFiles() {
    for (u32 i = 0; i < sLockCount; i++) close(sLockFds[i]);
    sLockCount = 0;
}

int Platform_MayWrite(const char* path) { return access(path, W_OK) == 0 ? 1 : 0; }

int Platform_CanMakeFile(const char* tempPath) {
    int fd = open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    close(fd);
    unlink(tempPath);
    return 1;
}

int Platform_AbsolutePath(const char* path, char* buf, size_t size) {
    char resolved[PATH_MAX];
    if (!realpath(path, resolved)) return -1;
    if (strlen(resolved) + 1 > size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(buf, resolved);
    return 0;
}
#endif

// ---- Paths and left-over temporary files ----

const char* Platform_FileName(const char* path, int backslash) {
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || (backslash && (*p == '\\' || *p == ':'))) name = p + 1;  // "C:name" too
    return name;
}

// The process id in "<name>.tmp.<id>", or 0 when the entry is not such a name.
static long TempOwner(const char* entry, const char* name) {
    size_t n = strlen(name);
    if (strncmp(entry, name, n) != 0 || strncmp(entry + n, ".tmp.", 5) != 0) return 0;
    const char* d = entry + n + 5;
    if (*d < '1' || *d > '9' || strlen(d) > 9) return 0;
    long id = 0;
    for (; *d; d++) {
        if (*d < '0' || *d > '9') return 0;
        id = id * 10 + (*d - '0');
    }
    return id;
}

static bool ProcessRunning(long id);
static bool RemovePlainFile(const char* path);

// One entry of the folder of `path`: removed when it is a temporary file of path whose
// process has ended, or of this one (an earlier process that had its id). 1 when removed.
static int RemoveIfStale(const char* path, const char* entry, const char* tag) {
    const char* name = Platform_FileName(path);
    long id = TempOwner(entry, name);
    if (id == 0 || (id != (long)getpid() && ProcessRunning(id))) return 0;
    char full[4200];
    int n = snprintf(full, sizeof full, "%.*s%s", (int)(name - path), path, entry);
    if (n <= 0 || n >= (int)sizeof full || !RemovePlainFile(full)) return 0;
    PortLog("%s removed '%s', left by a write that process %ld did not finish (it has ended)\n", tag, full, id);
    return 1;
}

#ifdef _WIN32
static bool ProcessRunning(long id) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)id);
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;  // refused: it is there
    DWORD code = 0;
    bool running = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

static bool RemovePlainFile(const char* path) {
    wchar_t w[1100];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, w, 1100) <= 0) return false;
    DWORD a = GetFileAttributesW(w);
    return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           DeleteFileW(w);
}

int Platform_RemoveStaleTemps(const char* path, const char* tag) {
    char withStar[1100];
    wchar_t pattern[1100];
    if (!path || !*path || snprintf(withStar, sizeof withStar, "%s.tmp.*", path) >= (int)sizeof withStar ||
        MultiByteToWideChar(CP_UTF8, 0, withStar, -1, pattern, 1100) <= 0)
        return 0;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        char entry[800];
        if (WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, entry, sizeof entry, nullptr, nullptr) > 0)
            removed += RemoveIfStale(path, entry, tag);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return removed;
}
#else
// A process of another user is running too (the signal is refused, not missing).
static bool ProcessRunning(long id) { return kill((pid_t)id, 0) == 0 || errno == EPERM; }

static bool RemovePlainFile(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISREG(st.st_mode) && unlink(path) == 0;
}

int Platform_RemoveStaleTemps(const char* path, const char* tag) {
    if (!path || !*path) return 0;
    int dirLen = (int)(Platform_FileName(path) - path);
    char dir[PATH_MAX];
    if (snprintf(dir, sizeof dir, "%.*s", dirLen ? dirLen : 1, dirLen ? path : ".") >= (int)sizeof dir) return 0;
    DIR* d = opendir(dir);
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = readdir(d)) removed += RemoveIfStale(path, e->d_name, tag);
    closedir(d);
    return removed;
}
#endif

int Platform_LocalTimeStamp(char* buf, size_t size) {
    time_t now = time(nullptr);
    struct tm local;
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) return 0;
#else
    if (!localtime_r(&now, &local)) return 0;
#endif
    return strftime(buf, size, "%Y%m%d-%H%M%S", &local) ? 1 : 0;
}

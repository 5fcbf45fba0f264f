#include "port/platform_files.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include "port/win32/win32_host.h"
#else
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
#endif

int Platform_SaveFileAtomic(const char* path, const char* tempPath, const void* data, size_t size) {
    if (!path || !tempPath || (!data && size)) {
        errno = EINVAL;
        return -1;
    }
    FILE* f = fopen(tempPath, "wb");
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
    if (fd < 0 && errno == EACCES) fd = open(path, O_RDONLY | O_CLOEXEC);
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

// The updater's HTTPS helpers: the command lines for the system's curl. Every piece of
// outside text is checked before it is put between quotes, and curl reads the address as
// it is (--globoff: no braces or brackets expanded into other addresses).
#include "port/platform_update.h"
#include <cstdio>
#include <cstring>
#include "port/updater.h"

static bool HasQuote(const char* text) { return strchr(text, '"') != nullptr; }

int Platform_HttpsGetCommand(const char* curl, const char* url, const char* userAgent, char* out, u32 size) {
    if (!curl || !url || !userAgent || HasQuote(curl) || HasQuote(url) || HasQuote(userAgent)) return 0;
    if (strncmp(url, "https://", 8) != 0) return 0;
    if (size > 512) size = 512;
    int n = snprintf(out, size,
                     "\"%s\" -fsSL --globoff --max-time 8 -A \"%s\" -H \"Accept: application/vnd.github+json\" \"%s\"",
                     curl, userAgent, url);
    return n > 0 && (u32)n < size;
}

int Platform_HttpsDownloadCommand(const char* curl, const char* url, const char* path, char* out, u32 size) {
    if (!curl || !url || !path || HasQuote(curl) || HasQuote(url) || HasQuote(path)) return 0;
    if (strncmp(url, "https://", 8) != 0 && strncmp(url, "file://", 7) != 0) return 0;
    if (size > 1400) size = 1400;
    int n = snprintf(out, size, "\"%s\" -fsSL --globoff --max-time 600 -A \"mv8pc-update\" -o \"%s\" -w ok \"%s\"",
                     curl, path, url);
    return n > 0 && (u32)n < size;
}

#ifndef _WIN32
// The Linux build neither asks for releases nor installs them; it names none.
int Platform_HttpsGet(const char*, const char*, char* out, u32 size) {
    if (out && size) out[0] = 0;
    return 0;
}
int Platform_HttpsDownload(const char*, const char*) { return 0; }
int Platform_CanInstallUpdates() { return 0; }
int Platform_UpdateTempDir(char*, u32) { return 0; }
int Platform_InstallUpdate(const char*, const char*, const char*) { return 0; }
void Platform_RestartGame() {}
void Platform_UpdateCleanup() {}
void PortWin32WaitForUpdater() {}
#endif

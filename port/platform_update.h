// The platform layer's services for the self-updater: HTTPS through the system's curl, run
// hidden, and the host's install steps. All return 1 for success and 0 for failure.
#pragma once
#include "port/types.h"

int Platform_HttpsGet(const char* url, const char* userAgent, char* out, u32 size);
int Platform_HttpsDownload(const char* url, const char* destinationPath);
int Platform_CanInstallUpdates();
int Platform_UpdateTempDir(char* buffer, u32 size);
int Platform_InstallUpdate(const char* archive, const char* folder, const char* folderName);
void Platform_RestartGame();
void Platform_UpdateCleanup();
// A detached background thread named "mv8pc-bg" running fn(arg); 1 when it started.
int Platform_RunDetached(void (*fn)(void*), void* arg);

// The command lines of the two helpers, built into `out` (1 when they could be built; every
// piece of outside text is checked first).
int Platform_HttpsGetCommand(const char* curl, const char* url, const char* userAgent, char* out, u32 size);
int Platform_HttpsDownloadCommand(const char* curl, const char* url, const char* path, char* out, u32 size);

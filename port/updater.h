// The self-updater: once per run a background thread asks for the latest release; the
// title screen names a newer one and, when it carries a Windows archive with a digest,
// Select downloads, checks and installs it and the game starts again.
#pragma once
#include "port/types.h"

// Waits for an update installation that a previous run left finishing.
void PortWin32WaitForUpdater();
// Starts the check once per run (the options layer calls it when it applies the display
// settings).
void Ostravel_UpdateCheck();
// Once per emulated frame.
void Ostravel_UpdateFrame();

// This build's own version.
extern const char kPortBuildVersion[];

// "v1.34.1" -> 1034001; a missing "v" is fine, patch defaults to 0; -1 when unreadable or
// when a part is above 999.
s32 VersionNumber(const char* text);

// The facts read from a release answer.
struct UpdateRelease {
    char tag[32];
    char zipUrl[512];    // empty when no usable Windows archive
    char digest[65];     // 64 lower-case hex digits, empty when none is listed
};
static_assert(sizeof(UpdateRelease) == 609);

// Finds "key": "value" from `*at` on. Returns 1 with the value in `out` and `*at` moved past
// its closing quote; 0 when the key is missing, the value is unterminated, holds a
// backslash, or does not fit in `size` - 1 characters.
int JsonString(const char* text, const char** at, const char* key, char* out, u32 size);
// Reads a release answer; 1 when a tag was found. `allowFile`: test answers may point at
// file:// addresses.
int PortUpdate_ParseAnswer(const char* json, int allowFile, UpdateRelease* out);
// Whether an address may be handed to the download helper.
int PortUpdate_UrlAcceptable(const char* url, int allowFile);
// Whether a release tag may become part of a folder name and a command line.
int PortUpdate_TagAcceptable(const char* tag);

// What the updater reads from the game and the options layer, and its on-screen notice.
// Tests put their own functions here.
struct UpdateHooks {
    int (*updatesOn)();                                     // the option `updates`
    int (*onTitleScreen)();                                 // the title screen is running
    int (*selectPressed)();                                 // Select newly pressed this frame
    void (*toast)(const char* text, int style, int frames); // an on-screen notice
};
extern UpdateHooks gUpdateHooks;

// Check and install states, as the frame update sees them.
enum UpdateCheckState { UPDATE_NOT_STARTED = 0, UPDATE_ASKING = 1, UPDATE_ANSWERED = 2, UPDATE_NO_ANSWER = 3 };
enum UpdateInstallState { UPDATE_INSTALL_NONE = 0, UPDATE_INSTALLING = 1, UPDATE_INSTALLED = 2, UPDATE_INSTALL_FAILED = 3 };
u32 PortUpdate_CheckState();
u32 PortUpdate_InstallState();
// The ask steps on the calling thread (the check, without its thread).
void PortUpdate_AskNow();
// The install steps (download, digest, put in place) on the calling thread; 1 when installed.
int PortUpdate_InstallNow();
// Forgets the run's check (tests only).
void PortUpdate_ResetForTest();

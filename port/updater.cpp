/*
 * Compares the latest published release with this build and, when the player asks for it, replaces
 * the program with the newer one, keeping the network and disk work off the frame loop.
 * Ostravel_UpdateCheck starts a detached thread that fetches the answer, parses it and publishes
 * tag, address and digest. Ostravel_UpdateFrame polls two state words, shows notices through
 * gUpdateHooks and starts a second detached thread for the install. That thread reads the buffers
 * the first one filled, so it may start only after an answer was published. The restart itself
 * happens in the frame function, on the title screen.
 */
#include "port/updater.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "port/log.h"
#include "port/platform_update.h"
#include "port/sha256.h"
#include "port/startup.h"
#include "game/bmap/title_screen.h"
#include "game/engine/display.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_savestate.h"

// What the updater needs of the game and of the enhancement layer.
static int UpdatesOn() { return Ostravel_GetOption(21) != 0; }
// Reads newKeys, so holding Select from an earlier screen does not start an install.
static int SelectPressed() { return (gKeyStatusPtr->newKeys & SELECT_BUTTON) != 0; }
// The updater reaches the game through this table alone, so a test can swap in its own functions
// and drive the frame logic without a running game.
UpdateHooks gUpdateHooks = {UpdatesOn, TitleScreenRunning, SelectPressed, PortState_ToastText};

// Must stay readable by VersionNumber: an unreadable build version gives -1, and
// Ostravel_UpdateFrame then treats no release as newer.
const char kPortBuildVersion[] = "v1.34.1";

// The release service of the program's own repository.
static const char kLatestReleaseUrl[] = "https://api.github.com/repos/mv8pc/mv8-pc-port/releases/latest";
// Ends in a slash, so the prefix comparison in PortUpdate_UrlAcceptable pins host, owner and
// repository as whole names.
static const char kDownloadPrefix[] = "https://github.com/mv8pc/mv8-pc-port/releases/download/";

// The background thread writes its buffers first and publishes the state word last
// (release); the main thread reads the state word (acquire) before it looks at a buffer.
static std::atomic<u32> sState;
// Written from both sides in turn: the main thread sets INSTALLING before the install thread
// exists, that thread stores the result, and the main thread clears a failure after showing it.
static std::atomic<u32> sInstall;
static char sTag[32];
static char sZipUrl[512];
static char sDigest[65];
static char sFail[64];
// Run-once flags and a frame counter. sDone ends the frame work for an answer that is dealt with,
// while sOffered and sToldLater only keep log lines and a notice from repeating.
static u32 sStarted, sDone, sOffered, sDoneFrames, sToldLater, sCleaned;
PORT_STATE_SESSION(sState)
PORT_STATE_SESSION(sInstall)
PORT_STATE_SESSION(sTag)
PORT_STATE_SESSION(sZipUrl)
PORT_STATE_SESSION(sDigest)
PORT_STATE_SESSION(sFail)
PORT_STATE_SESSION(sStarted)
PORT_STATE_SESSION(sDone)
PORT_STATE_SESSION(sOffered)
PORT_STATE_SESSION(sDoneFrames)
PORT_STATE_SESSION(sToldLater)
PORT_STATE_SESSION(sCleaned)

constexpr u32 kAnswerMax = 131072;
// One byte more than the read limit, so a test file that fills the limit can still be terminated.
static char sAnswer[kAnswerMax + 1];
constexpr u32 kRestartFrames = 90;
constexpr int kLongNotice = 480;

u32 PortUpdate_CheckState() { return sState.load(std::memory_order_acquire); }
u32 PortUpdate_InstallState() { return sInstall.load(std::memory_order_acquire); }

// ---- Reading versions and answers ----

static int ReadPart(const char** p) {
    // Reads one run of digits and moves the caller's pointer past it. A part needs at least one
    // digit, so "1..2" fails at the empty middle.
    if (**p < '0' || **p > '9') return -1;
    int v = 0;
    while (**p >= '0' && **p <= '9') {
        v = v * 10 + (**p - '0');
        // Three digits at most keep a part from spilling into the next one in VersionNumber's sum,
        // and keep v far from overflow on a long digit run.
        if (v > 999) return -1;
        ++*p;
    }
    return v;
}

s32 VersionNumber(const char* text) {
    if (!text) return -1;
    const char* p = text;
    if (*p == 'v' || *p == 'V') p++;
    int major = ReadPart(&p);
    // The minor part is required: "v1" stops here because no dot follows the major number.
    if (major < 0 || *p++ != '.') return -1;
    int minor = ReadPart(&p);
    if (minor < 0) return -1;
    int patch = 0;
    if (*p == '.') {
        p++;
        patch = ReadPart(&p);
        if (patch < 0) return -1;
    }
    // Trailing text makes the whole version unreadable: "v1.35.0-rc1" gives -1, which never counts
    // as newer than this build.
    if (*p) return -1;
    // Weights of a thousand make plain integer comparison order versions correctly: 1.9.0 gives
    // 1009000, below 1034001 for 1.34.1. The largest result, 999999999, fits in an s32.
    return major * 1000000 + minor * 1000 + patch;
}

static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A plain text search that ignores nesting: the first quoted match after the start point is the
// one tried. `at` must not be null, but may point to a null pointer, which means the start of the
// text.
int JsonString(const char* text, const char** at, const char* key, char* out, u32 size) {
    char quoted[64];
    int n = snprintf(quoted, sizeof quoted, "\"%s\"", key);
    // The quoted key has to fit whole, which limits keys to 61 characters. A cut key could match
    // something else.
    if (n <= 0 || n >= (int)sizeof quoted || size == 0) return 0;
    const char* p = strstr(*at ? *at : text, quoted);
    if (!p) return 0;
    p += n;
    while (Blank(*p)) p++;
    if (*p++ != ':') return 0;
    while (Blank(*p)) p++;
    if (*p++ != '"') return 0;
    const char* end = strchr(p, '"');
    if (!end) return 0;
    size_t len = (size_t)(end - p);
    // Equal length is refused too, since the terminator needs a byte. Escapes are not decoded, so
    // a value with a backslash is turned down, not returned half read. `out` and `*at` stay
    // untouched on failure.
    if (len >= size || memchr(p, '\\', len)) return 0;
    memcpy(out, p, len);
    out[len] = 0;
    *at = end + 1;
    return 1;
}

static bool EndsWith(const char* text, const char* tail) {
    size_t a = strlen(text), b = strlen(tail);
    // The length test comes first, so the pointer never moves in front of a text shorter than the
    // tail.
    return a >= b && strcmp(text + a - b, tail) == 0;
}

int PortUpdate_TagAcceptable(const char* tag) {
    // 31 characters is what sTag holds with its terminator. Two dots in a row are refused because
    // the tag ends up in a folder name.
    if (!tag || !*tag || strlen(tag) > 31 || strstr(tag, "..")) return 0;
    for (const char* p = tag; *p; p++) {
        char c = *p;
        // A list of what is allowed, so spaces, quotes, slashes and percent signs fall out without
        // being named.
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
                  c == '_' || c == '+';
        if (!ok) return 0;
    }
    return 1;
}

int PortUpdate_UrlAcceptable(const char* url, int allowFile) {
    // Braces and brackets would be curl's own address patterns.
    if (!url || !*url || strstr(url, "..") || strpbrk(url, "%?#\\\"{}[]")) return 0;
    // Read as unsigned, so bytes of non-ASCII text compare as 0x80 and above and meet the upper
    // limit.
    for (const unsigned char* p = (const unsigned char*)url; *p; p++)
        if (*p <= ' ' || *p >= 0x7F) return 0;   // nothing that could end or split a quoted argument
    // The ".." test above matters here: without it an address could begin with the prefix and
    // still climb out of the repository's path.
    if (strncmp(url, kDownloadPrefix, strlen(kDownloadPrefix)) == 0) return 1;
    return allowFile && strncmp(url, "file://", 7) == 0;
}

static bool HexDigits(const char* text, size_t count) {
    for (size_t i = 0; i < count; i++) {
        char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// ---- Walking the answer's objects ----
// Just enough of JSON to keep each asset's keys to that asset: strings (with their escapes)
// are stepped over whole, and nested objects and arrays by their depth.

static const char* SkipBlanks(const char* p) {
    while (Blank(*p)) p++;
    return p;
}

// Past the string that starts at p (a '"'); null when it does not end.
static const char* SkipString(const char* p) {
    // Starts one past the opening quote, which would otherwise be taken for the closing one.
    for (p++; *p; p++) {
        if (*p == '\\') {
            // Steps over the escaped character, so the quote in \" does not end the string. A text
            // that stops right after the backslash has no end.
            if (!*++p) return nullptr;
        } else if (*p == '"') {
            return p + 1;
        }
    }
    return nullptr;
}

// Past the value that starts at p; null when it does not end.
static const char* SkipValue(const char* p) {
    if (*p == '"') return SkipString(p);
    // Numbers, true, false and null run up to the comma or bracket that follows, and the result
    // points at that character, not past it.
    if (*p != '{' && *p != '[') {
        while (*p && *p != ',' && *p != '}' && *p != ']') p++;
        return *p ? p : nullptr;
    }
    int depth = 0;
    while (*p) {
        // Brackets inside strings must not count, or a release note containing "}" would close the
        // object early.
        if (*p == '"') {
            p = SkipString(p);
            if (!p) return nullptr;
            continue;
        }
        // Depth rises and falls for both bracket kinds alike. In {"a":[1]} it goes 1, 2, 1, 0, and
        // the value ends at the 0.
        if (*p == '{' || *p == '[') depth++;
        else if ((*p == '}' || *p == ']') && --depth == 0) return p + 1;
        p++;
    }
    return nullptr;
}

// The value of `key` among the members of the object at obj (a '{'), not those of the
// objects inside it; null when it has none.
static const char* Member(const char* obj, const char* key) {
    // Walks key by key and skips each value whole, which is what keeps a nested object's "name"
    // from being mistaken for the asset's own.
    size_t keyLength = strlen(key);
    const char* p = SkipBlanks(obj + 1);
    while (*p == '"') {
        const char* keyEnd = SkipString(p);
        if (!keyEnd) return nullptr;
        const char* colon = SkipBlanks(keyEnd);
        if (*colon != ':') return nullptr;
        const char* value = SkipBlanks(colon + 1);
        // The span from p to keyEnd includes both quotes, hence the 2: "name" spans 6 for a key of
        // 4. Comparing lengths first stops a key from matching a longer one that begins the same
        // way.
        if ((size_t)(keyEnd - p) == keyLength + 2 && memcmp(p + 1, key, keyLength) == 0) return value;
        p = SkipValue(value);
        if (!p) return nullptr;
        p = SkipBlanks(p);
        // No comma means the closing brace or malformed text; either way there are no more members
        // to look at.
        if (*p != ',') return nullptr;
        p = SkipBlanks(p + 1);
    }
    return nullptr;
}

// A member's string value (no backslash, shorter than size); false otherwise.
static bool MemberString(const char* obj, const char* key, char* out, u32 size) {
    const char* v = Member(obj, key);
    if (!v || *v != '"') return false;
    // The first quote may be an escaped one, but then its backslash lies inside the measured span
    // and the check below refuses the value.
    const char* end = strchr(v + 1, '"');
    size_t n = end ? (size_t)(end - v - 1) : 0;
    if (!end || n >= size || memchr(v + 1, '\\', n)) return false;
    memcpy(out, v + 1, n);
    out[n] = 0;
    return true;
}

// The Windows archive of one asset: its address and digest, each only when usable.
static bool TakeWindowsAsset(const char* asset, int allowFile, UpdateRelease* out) {
    // Returns true as soon as the name matches, even when digest or address turn out unusable. The
    // search then stops, and the empty fields make the frame update name the release without
    // offering it.
    char name[128];
    if (!MemberString(asset, "name", name, sizeof name) || strlen(name) < 12 || !EndsWith(name, "-windows.zip"))
        return false;
    // Holds the 7-character prefix, 64 digits and the terminator with room to spare. A longer
    // digest does not fit and counts as absent.
    char digest[80];
    if (MemberString(asset, "digest", digest, sizeof digest) && strncmp(digest, "sha256:", 7) == 0 &&
        strlen(digest + 7) == 64 && HexDigits(digest + 7, 64)) {
        // Lower case throughout, because PortUpdate_InstallNow compares digests with strcmp.
        for (int i = 0; i < 64; i++) {
            char c = digest[7 + i];
            out->digest[i] = c >= 'A' && c <= 'F' ? (char)(c - 'A' + 'a') : c;
        }
        out->digest[64] = 0;
    }
    char url[512];
    // The tag becomes part of a folder name and a command line when the archive is
    // installed: a release whose tag cannot is named, never offered.
    if (MemberString(asset, "browser_download_url", url, sizeof url) && PortUpdate_UrlAcceptable(url, allowFile) &&
        PortUpdate_TagAcceptable(out->tag))
        snprintf(out->zipUrl, sizeof out->zipUrl, "%s", url);
    return true;
}

int PortUpdate_ParseAnswer(const char* json, int allowFile, UpdateRelease* out) {
    // Zeroed first, so a field that is never filled reads as an empty string, the sign for "not
    // available".
    memset(out, 0, sizeof *out);
    const char* at = json;
    // The tag has to be read before the assets: TakeWindowsAsset checks out->tag before it accepts
    // an address.
    if (!JsonString(json, &at, "tag_name", out->tag, sizeof out->tag)) return 0;

    // The Windows archive: the first asset whose name ends in "-windows.zip"; its address
    // and digest are that asset's own, wherever they stand in it.
    const char* root = SkipBlanks(json);
    const char* assets = *root == '{' ? Member(root, "assets") : nullptr;
    // A release without an asset list is still an answer, as its tag is enough to tell the player
    // about it.
    if (!assets || *assets != '[') return 1;
    const char* p = SkipBlanks(assets + 1);
    while (*p == '{') {
        if (TakeWindowsAsset(p, allowFile, out)) break;
        // Skips the rejected asset with everything nested in it. Malformed text ends the walk and
        // keeps the tag.
        p = SkipValue(p);
        if (!p) break;
        p = SkipBlanks(p);
        if (*p != ',') break;
        p = SkipBlanks(p + 1);
    }
    return 1;
}

// ---- The ask thread ----

static void Publish(const UpdateRelease& r, u32 state) {
    // The three copies must stay ahead of the store, whose release order makes them visible to a
    // thread that loads the new state with acquire.
    memcpy(sTag, r.tag, sizeof sTag);
    memcpy(sZipUrl, r.zipUrl, sizeof sZipUrl);
    memcpy(sDigest, r.digest, sizeof sDigest);
    sState.store(state, std::memory_order_release);
}

void PortUpdate_AskNow() {
    sStarted = 1;   // already so when the check started this as its thread
    UpdateRelease r;
    memset(&r, 0, sizeof r);
    // A test tag alone leaves address and digest empty, so this path leads to the release being
    // named, not offered. An empty variable acts as a failed request.
    if (const char* tag = getenv("MV8PC_TEST_UPDATE_TAG")) {
        snprintf(r.tag, sizeof r.tag, "%s", tag);
        return Publish(r, r.tag[0] ? UPDATE_ANSWERED : UPDATE_NO_ANSWER);
    }
    if (const char* file = getenv("MV8PC_TEST_UPDATE_JSON")) {
        FILE* f = fopen(file, "rb");
        size_t n = f ? fread(sAnswer, 1, kAnswerMax, f) : 0;
        if (f) fclose(f);
        sAnswer[n] = 0;
        // A read that fills the limit may have been cut short, so it counts as no answer.
        bool fits = n < kAnswerMax;
        return Publish(r, fits && n > 0 && PortUpdate_ParseAnswer(sAnswer, 1, &r) ? UPDATE_ANSWERED : UPDATE_NO_ANSWER);
    }
    if (!Platform_HttpsGet(kLatestReleaseUrl, "mv8pc-update-check", sAnswer, sizeof sAnswer))
        return Publish(r, UPDATE_NO_ANSWER);
    // The parser fills r while the arguments are evaluated. Publish takes r by reference, so it
    // copies the filled record.
    Publish(r, PortUpdate_ParseAnswer(sAnswer, 0, &r) ? UPDATE_ANSWERED : UPDATE_NO_ANSWER);
}

static void AskThread(void*) { PortUpdate_AskNow(); }

void Ostravel_UpdateCheck() {
    // Stands before the option test, so leftovers of an earlier install are cleared once per run
    // even with updates switched off.
    if (!sCleaned) {
        sCleaned = 1;
        Platform_UpdateCleanup();
        if (getenv("MV8PC_UPDATED")) PortLog("[update] this run follows an install (%s)\n", kPortBuildVersion);
    }
    // sStarted stays 0 while the option is off, so turning it on later in the run still starts the
    // check at the next call.
    if (sStarted || !gUpdateHooks.updatesOn()) return;
    // A run with MV8PC_FRAMES set does not use the network unless one of the test variables asks
    // for the check.
    if (getenv("MV8PC_FRAMES") && !getenv("MV8PC_TEST_UPDATE_TAG") && !getenv("MV8PC_TEST_UPDATE_JSON") &&
        !getenv("MV8PC_TEST_UPDATE_REAL"))
        return;
    sStarted = 1;
    // Set before the thread starts; storing it afterwards could overwrite an answer that was
    // already published.
    sState.store(UPDATE_ASKING, std::memory_order_release);
    if (!Platform_RunDetached(AskThread, nullptr)) sState.store(UPDATE_NO_ANSWER, std::memory_order_release);
}

// ---- The install ----

static void InstallFailed(const char* why) {
    // The reason is written before the state, since the main thread reads sFail once it sees the
    // failure.
    snprintf(sFail, sizeof sFail, "%s", why);
    sInstall.store(UPDATE_INSTALL_FAILED, std::memory_order_release);
}

static u8* LoadWhole(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    u8* data = nullptr;
    size_t used = 0, cap = 0;
    for (;;) {
        // Doubles from 1 MiB, so the size need not be known beforehand. On failure realloc leaves
        // the old block alive, which is why it is freed here.
        if (used == cap) {
            size_t next = cap ? cap * 2 : 1 << 20;
            u8* p = static_cast<u8*>(realloc(data, next));
            if (!p) {
                free(data);
                fclose(f);
                return nullptr;
            }
            data = p;
            cap = next;
        }
        size_t n = fread(data + used, 1, cap - used, f);
        // End of file and a read error both stop here. A file cut short by an error then fails the
        // digest comparison.
        if (n == 0) break;
        used += n;
    }
    fclose(f);
    *size = used;
    // The caller frees the block. An empty file gives a valid block with size 0, not null.
    return data;
}

// Reads sTag, sZipUrl and sDigest, so an answer must have been published first. The comma
// expressions record the reason through InstallFailed and then return 0.
int PortUpdate_InstallNow() {
    // The tag names the folder inside the archive: one that cannot is refused before
    // anything is downloaded.
    if (!PortUpdate_TagAcceptable(sTag)) return InstallFailed("the release tag is not a plain name"), 0;
    char folder[300];
    if (!Platform_UpdateTempDir(folder, sizeof folder)) return InstallFailed("no folder for the download"), 0;
    char archive[320];
    // The file name is appended directly, so the folder has to come back with its trailing
    // separator.
    snprintf(archive, sizeof archive, "%supdate.zip", folder);
    PortLog("[update] downloading %s\n", sZipUrl);
    if (!Platform_HttpsDownload(sZipUrl, archive)) return InstallFailed("the download failed"), 0;
    size_t size = 0;
    u8* data = LoadWhole(archive, &size);
    if (!data || size < 1024) {
        free(data);
        return InstallFailed("the download is empty"), 0;
    }
    char digest[65];
    Sha256HexOf(data, size, digest);
    free(data);
    // Compared before anything is unpacked or replaced. An empty sDigest matches nothing and also
    // ends in refusal.
    if (strcmp(digest, sDigest) != 0) {
        PortLog("[update] the zip's SHA-256 %s is not GitHub's %s: not installed\n", digest, sDigest);
        return InstallFailed("the download did not check out"), 0;
    }
    PortLog("[update] %lu bytes, SHA-256 %s as GitHub gives it\n", (unsigned long)size, digest);
    char folderName[128];
    // For tag v1.35.0 this gives MV8-PC-Port-v1.35.0-Windows, the folder the archive must contain.
    snprintf(folderName, sizeof folderName, "MV8-PC-Port-%s-Windows", sTag);
    if (!Platform_InstallUpdate(archive, folder, folderName))
        return InstallFailed("could not put the new files in place"), 0;
    sInstall.store(UPDATE_INSTALLED, std::memory_order_release);
    return 1;
}

static void InstallThread(void*) { PortUpdate_InstallNow(); }

// ---- Each frame ----

static void Notice(const char* format, const char* tag, int style, int frames) {
    // Longer text is cut to 95 characters. Callers pass 2 frames for a notice they renew on every
    // frame, so it disappears soon after they stop.
    char text[96];
    snprintf(text, sizeof text, format, tag);
    gUpdateHooks.toast(text, style, frames);
}

// The install state is looked at before the check state, so the offer below is not reached while
// an install runs or has finished.
void Ostravel_UpdateFrame() {
    if (!sStarted) return;
    u32 install = sInstall.load(std::memory_order_acquire);
    if (install == UPDATE_INSTALLING) return Notice("Installing %s...", sTag, 0, 2);
    if (install == UPDATE_INSTALLED) {
        if (!gUpdateHooks.onTitleScreen()) {
            if (!sToldLater) {
                sToldLater = 1;
                PortLog("[update] %s installed while a game is on: it starts next time\n", sTag);
                Notice("%s installed: starts next time", sTag, 0, kLongNotice);
            }
            // Leaving the title screen restarts the countdown, so a later return shows the restart
            // notice for its full time.
            sDoneFrames = 0;
            return;
        }
        if (sDoneFrames++ == 0) PortLog("[update] %s installed: starting it\n", sTag);
        Notice("%s installed: restarting", sTag, 0, 2);
        // Reached on the 90th title screen frame in a row, which leaves the player time to read
        // the notice.
        if (sDoneFrames == kRestartFrames) {
            Platform_RestartGame();
            PortExit(0);
        }
        return;
    }
    if (install == UPDATE_INSTALL_FAILED) {
        PortLog("[update] not installed: %s; the game is as it was\n", sFail);
        Notice("Update failed: %s", sFail, 1, kLongNotice);
        // Relaxed is enough: no buffer is handed over with this store. sDone then prevents a
        // second offer in this run.
        sInstall.store(UPDATE_INSTALL_NONE, std::memory_order_relaxed);
        sDone = 1;
        return;
    }
    if (sDone) return;
    u32 state = sState.load(std::memory_order_acquire);
    if (state != UPDATE_ANSWERED && state != UPDATE_NO_ANSWER) return;
    if (state == UPDATE_NO_ANSWER) {
        PortLog("[update] no answer from GitHub (no network, or no curl): nothing shown\n");
        sDone = 1;
        return;
    }
    s32 latest = VersionNumber(sTag), ours = VersionNumber(kPortBuildVersion);
    // An unreadable tag gives -1 and lands here too, as -1 is below any readable build version.
    if (ours < 0 || latest <= ours) {
        PortLog("[update] latest release %s, this build %s: nothing newer\n", sTag, kPortBuildVersion);
        sDone = 1;
        return;
    }
    // Returns without setting sDone, so the notice waits until the title screen is up and the
    // option is on.
    if (!gUpdateHooks.updatesOn() || !gUpdateHooks.onTitleScreen()) return;
    bool canInstall = Platform_CanInstallUpdates() != 0;
    // MV8PC_UPDATED marks a run that follows an install. Offering again there could loop if the
    // installed build still reports an old version.
    if (canInstall && sZipUrl[0] && sDigest[0] && !getenv("MV8PC_UPDATED")) {
        if (!sOffered) {
            sOffered = 1;
            PortLog("[update] latest release %s, this build %s: offered on the title screen (Select installs)\n", sTag,
                    kPortBuildVersion);
        }
        Notice("%s is out: Select installs it", sTag, 0, 2);
        if (gUpdateHooks.selectPressed()) {
            PortLog("[update] Select on the title screen: installing %s\n", sTag);
            // Stored before the thread starts, so the thread's result cannot be overwritten, and
            // the next frame returns early instead of taking a second Select.
            sInstall.store(UPDATE_INSTALLING, std::memory_order_release);
            if (!Platform_RunDetached(InstallThread, nullptr)) InstallFailed("no thread for the download");
        }
        return;
    }
    PortLog("[update] latest release %s, this build %s: named on the title screen%s\n", sTag, kPortBuildVersion,
            canInstall ? " (no Windows zip with a digest, or just installed: no install offered)" : "");
    Notice("%s is out (GitHub releases)", sTag, 0, kLongNotice);
    sDone = 1;
}

void PortUpdate_ResetForTest() {
    // Clearing the first byte empties a buffer, because the code reads them as strings or tests
    // that byte.
    sState.store(0);
    sInstall.store(0);
    sTag[0] = sZipUrl[0] = sDigest[0] = sFail[0] = 0;
    sStarted = sDone = sOffered = sDoneFrames = sToldLater = sCleaned = 0;
}

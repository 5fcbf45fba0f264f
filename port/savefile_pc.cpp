/*
 * Mirrors the game's SRAM, a block at a fixed memory address, in a file on disk. Start-up picks a
 * path, takes a lock and loads the file into SRAM; after that a per-frame call compares SRAM with
 * sFileImage, the bytes last loaded or written, and rewrites the file when they differ. Before a
 * write the file on disk is checked against sStamp, so another program's changes are not written
 * over. Failures either start a countdown to another try or set sNoSaving, which ends writing for
 * the run. The frame, flush and backup calls do nothing until PortSave_Init has set sOn.
 */
#include "port/savefile_pc.h"
#include <chrono>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/platform_files.h"
#include "port/platform_sdl.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_savemark.h"
#include "port/ostravel/ostravel_savestate.h"

// Size of paths made by adding a suffix to the write path. The code that builds them refuses one
// that does not fit, since a cut-off name could be some other file.
constexpr int kDerivedPathSize = 4200;
constexpr int kFailNoteSize = 4224;
constexpr int kInfoNoteSize = 8256;
// After this many failures in a row RetryLater stops logging; a write that works starts the count
// again.
constexpr u32 kFailLinesInARow = 3;

// What this run believes is on disk at sWritePath. Write compares it with the real file before
// replacing it: size and hash decide, and the time only leads to a log line.
struct SaveStamp {
    u32 seen;     // the file existed when loaded, or this run wrote it
    u32 trusted;  // size and hash may be relied on
    u64 size;
    u64 time;
    // Covers the whole file, so for a 65,536-byte dump it includes the second half, which is never
    // copied to SRAM.
    u64 hash;
};

// Set as the last step of loading in PortSave_Init, so a refused or failed start leaves it 0.
static u32 sOn;
// The path as chosen, which may be a link; used for messages and for deriving the other paths.
static char sPath[kSavePathSize];
// Where the writes go: the target when sPath is a link, else the same text as sPath. The lock name
// comes from it, so two copies that reach one file through different links meet at the same lock.
static char sWritePath[kSavePathSize];
// Carries the process id, so two running copies do not share a temporary file.
static char sTmpPath[kDerivedPathSize];
static char sLockPath[kDerivedPathSize];
// When not empty, takes the place of the ROM path as the stem of the default save name.
// PortSave_Init is its only reader, so it has to be set before that call.
static char sSaveBase[kSavePathSize];
// The SRAM bytes as last loaded or written. A difference from SRAM is what makes a write due, so
// it may change only when the file and SRAM are known to agree or at start-up.
static u8 sFileImage[kSaveFileSize];
// Scratch space for HashFile. A 32,768-byte save fits in one read; a 65,536-byte dump takes two,
// of 32,769 and 32,767 bytes.
static u8 sCheckBuf[kSaveFileSize + 1];
static SaveStamp sStamp;
static u32 sLock;       // 0 none yet, 1 held, 2 held by another copy
// The errno of the last failed lock attempt, kept so that the same error is not logged again
// before each write.
static int sLockErr;
// Once non-zero it stays so until PortSave_Reset, and no more writes or copies are made.
static u32 sNoSaving;   // PortSaveNotSaving
// sFailures counts over the whole run, sFailRun since the last write that worked, and sRetryLeft
// is in frames.
static u32 sWrites, sFailures, sFailRun, sRetryLeft;
// Each of these lets its log line appear once per run.
static u32 sGoneLogged, sTouchedLogged;
static char sFailNote[kFailNoteSize];
static u32 sTitleFailed;  // the fail note is showing
static char sTitleNote[kInfoNoteSize];
static u32 sCopyKept;      // a copy of the file was kept this run
static u64 sCopyHash;      // of the bytes it holds
static char sCopyPath[kDerivedPathSize];
PORT_STATE_SESSION(sOn)
PORT_STATE_SESSION(sPath)
PORT_STATE_SESSION(sWritePath)
PORT_STATE_SESSION(sTmpPath)
PORT_STATE_SESSION(sLockPath)
PORT_STATE_SESSION(sSaveBase)
PORT_STATE_SESSION(sFileImage)
PORT_STATE_SESSION(sCheckBuf)
PORT_STATE_SESSION(sStamp)
PORT_STATE_SESSION(sLock)
PORT_STATE_SESSION(sLockErr)
PORT_STATE_SESSION(sNoSaving)
PORT_STATE_SESSION(sWrites)
PORT_STATE_SESSION(sFailures)
PORT_STATE_SESSION(sFailRun)
PORT_STATE_SESSION(sRetryLeft)
PORT_STATE_SESSION(sGoneLogged)
PORT_STATE_SESSION(sTouchedLogged)
PORT_STATE_SESSION(sFailNote)
PORT_STATE_SESSION(sTitleFailed)
PORT_STATE_SESSION(sTitleNote)
PORT_STATE_SESSION(sCopyKept)
PORT_STATE_SESSION(sCopyHash)
PORT_STATE_SESSION(sCopyPath)

static u8* SaveMemory() { return (u8*)(uintptr_t)HLV_SRAM_BASE; }

// The standard 64-bit FNV-1a start value and multiplier.
constexpr u64 kFnvBasis = 0xCBF29CE484222325ull, kFnvPrime = 0x100000001B3ull;

// Takes the running hash as input, so hashing a file in pieces gives the same value as hashing it
// in one go. HashFile depends on this to match PortSave_Hash.
static u64 HashMore(u64 h, const void* data, size_t size) {
    const u8* p = (const u8*)data;
    for (size_t i = 0; i < size; i++) {
        h ^= p[i];
        h *= kFnvPrime;
    }
    return h;
}

u64 PortSave_Hash(const void* data, size_t size) { return HashMore(kFnvBasis, data, size); }

// ---- Title ----

static char sTitleText[kFailNoteSize + kInfoNoteSize + 4];
PORT_STATE_SESSION(sTitleText)

static void ApplyTitle() {
    const char* fail = sTitleFailed ? sFailNote : "";
    // The failure comes first, and the " - " appears only when both notes have text: "SAVE FAILED:
    // x" and "save file y" give "SAVE FAILED: x - save file y".
    snprintf(sTitleText, sizeof sTitleText, "%s%s%s", fail, *fail && *sTitleNote ? " - " : "", sTitleNote);
    Platform_SetTitleNote(*sTitleText ? sTitleText : nullptr);
}

// Replaces the whole information note, including whatever AddInfoNote put at its end.
__attribute__((format(printf, 1, 2))) static void SetInfoNote(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(sTitleNote, sizeof sTitleNote, format, args);
    va_end(args);
    ApplyTitle();
}

static void AddInfoNote(const char* text) {
    size_t n = strlen(sTitleNote);
    // The note is always terminated within its array, so n is at most the size less one and at
    // least one byte is left. When the note is full the added text is cut.
    snprintf(sTitleNote + n, sizeof sTitleNote - n, "%s", text);
    ApplyTitle();
}

static void SetFailNote(const char* reason, const char* path) {
    snprintf(sFailNote, sizeof sFailNote, "SAVE FAILED: %s %s", reason, path);
    sTitleFailed = 1;
    ApplyTitle();
}

static void ClearFailNote() {
    // Write calls this after each success, so the title is left alone when no failure is showing.
    if (!sTitleFailed) return;
    sTitleFailed = 0;
    sFailNote[0] = 0;
    ApplyTitle();
}

// ---- Paths ----

// The write, temporary and lock paths for sPath; false after a log line when the link
// cannot be followed or a path does not fit.
static bool MakeWritePaths() {
    // Negative means the link could not be followed, 0 that sPath is not a link, positive that
    // sWritePath now holds the target.
    int r = Platform_FinalPath(sPath, sWritePath, sizeof sWritePath);
    if (r < 0) {
        PortLog("[save] cannot follow the save file '%s' to the file it names: %s\n", sPath, strerror(errno));
        return false;
    }
    if (r == 0) snprintf(sWritePath, sizeof sWritePath, "%s", sPath);
    int a = snprintf(sTmpPath, sizeof sTmpPath, "%s.tmp.%ld", sWritePath, (long)getpid());
    int b = snprintf(sLockPath, sizeof sLockPath, "%s.lock", sWritePath);
    // snprintf returns the length it needed, so a result equal to the array size already means the
    // last character was lost.
    if (a < 0 || a >= (int)sizeof sTmpPath || b < 0 || b >= (int)sizeof sLockPath) {
        PortLog("[save] the save file path is too long\n");
        return false;
    }
    if (r > 0)
        PortLog("[save] save file '%s' is a link to '%s': the writes go there, through '%s'\n", sPath, sWritePath,
                Platform_FileName(sTmpPath));
    return true;
}

// Swaps the extension for ".sav": "games/rom.hlv" gives "games/rom.sav". The dot is searched for
// in the file name only, so one in a folder name is not taken for an extension.
void PortSave_DefaultPath(const char* base, char* out, size_t size, int backslash) {
    const char* name = Platform_FileName(base, backslash);
    const char* dot = strrchr(name, '.');
    // A dot that starts the name is not an extension: ".rom" becomes ".rom.sav", not ".sav".
    int keep = dot && dot != name ? (int)(dot - base) : (int)strlen(base);
    snprintf(out, size, "%.*s.sav", keep, base);
    // A base that already ends in ".sav" would name itself, so "a.sav" gives "a.sav.sav" and the
    // base file is not the save file.
    if (strcmp(out, base) == 0) snprintf(out, size, "%s.sav", base);
}

// The order matters: Exists tests a range that leaves out the first and last values.
enum FileKind { KIND_MISSING = 0, KIND_EMPTY = 1, KIND_SAVE = 2, KIND_OTHER_SIZE = 3, KIND_ERROR = 4 };

// Judges a file by its size alone, without reading it. Callers print errno after KIND_ERROR.
static int Examine(const char* path, u64* size) {
    *size = 0;
    int r = Platform_FileStamp(path, size, nullptr);
    if (r == 1) return KIND_MISSING;
    if (r != 0) return KIND_ERROR;
    if (*size == 0) return KIND_EMPTY;
    return *size == kSaveFileSize || *size == kSaveDumpSize ? KIND_SAVE : KIND_OTHER_SIZE;
}

static bool Exists(int kind) { return kind >= KIND_EMPTY && kind <= KIND_OTHER_SIZE; }

// ---- Lock ----

static void TakeLock() {
    // Does nothing once the lock is held or known to be taken. An attempt that failed for another
    // reason leaves sLock at 0, so the next call, made at the start of each Write, tries again.
    if (sLock != 0 || sNoSaving) return;
    int r = Platform_LockFile(sLockPath);
    if (r > 0) {
        sLock = 1;
        PortLog("[save] lock '%s' taken: no other copy of the game writes '%s' while this one runs\n", sLockPath,
                sWritePath);
        return;
    }
    if (r == 0) {
        // This is final for the run: even if the other copy closes, its file may by then differ
        // from what this copy loaded. Loading still goes on.
        sLock = 2;
        sNoSaving = SAVE_IN_USE;
        PortLog("[save] save in use by another copy: another running copy of the game holds '%s', so this copy "
                "never writes '%s' (its in-game saves are not kept; close the other copy, then start this one "
                "again to save)\n",
                sLockPath, sWritePath);
        AddInfoNote("; not saving: in use by another copy");
        return;
    }
    // Kept at once, because the logging below may change errno.
    int e = errno;
    if (e == sLockErr) return;
    sLockErr = e;
    // Both branches only choose the wording. Neither sets sNoSaving, so writes go on without a
    // lock.
    if (e == EINVAL || e == ENOLCK || e == ENOSYS || e == ENOTSUP || e == EOPNOTSUPP)
        PortLog("[save] no lock on '%s' (%s): this file system has no locks, so the writes go on without one; the "
                "check before each write still keeps another program's changes\n",
                sLockPath, strerror(e));
    else
        PortLog("[save] no lock on '%s' (%s): tried again before each write\n", sLockPath, strerror(e));
}

// ---- Load ----

// Size, time and hash of what is at path now; the hash only when it was read whole.
static void StampFromDisk(const char* path) {
    // Used after the per-user or ROM-folder candidate was loaded in place of the save file: the
    // stamp must then describe the file that will be written, not the one that was read.
    u64 size = 0, time = 0;
    int r = Platform_FileStamp(path, &size, &time);
    memset(&sStamp, 0, sizeof sStamp);
    // Leaves seen at 0, so a file that turns up here later counts as another program's and is not
    // written over.
    if (r == 1) return;
    sStamp.seen = 1;
    // Seen but not trusted: Write cannot show that such a file is unchanged, so it refuses to
    // replace it.
    if (r != 0 || size > kSaveDumpSize) return;
    size_t got = 0;
    void* data = Platform_LoadFile(path, &got);
    if (!data) return;
    sStamp.size = got;
    sStamp.time = time;
    sStamp.hash = PortSave_Hash(data, got);
    sStamp.trusted = 1;
    Platform_FreeFile(data);
}

// A file of another size is not a save, however large it is: it is neither loaded nor
// written over.
static void RefuseSize(const char* path, u64 size, bool strict) {
    if (strict)
        PortLog("[save] '%s' is %lu bytes; an MV8 save is 32,768 (or a 65,536-byte dump). Stopping, so it is "
                "not written over (--save PATH for another file, --no-save for none)\n",
                path, (unsigned long)size);
    else
        PortLog("[save] '%s' is %lu bytes, not an MV8 save: it is not loaded, and never written\n", path,
                (unsigned long)size);
}

// Strict is for the save file itself: a missing one is fine, and any other failure stops start-up.
// Without strict the file is only a candidate, and a missing one is a failure too. On success
// sStamp describes the loaded file.
static bool Load(const char* path, bool strict) {
    u64 time = 0, statSize = 0;
    // Asked before reading, so a file of the wrong size is refused without loading it, however
    // large.
    int stampResult = Platform_FileStamp(strict ? sWritePath : path, &statSize, &time);
    memset(&sStamp, 0, sizeof sStamp);
    if (stampResult == 0 && statSize != 0 && statSize != kSaveFileSize && statSize != kSaveDumpSize) {
        RefuseSize(path, statSize, strict);
        return false;
    }
    size_t size = 0;
    // Cleared so that a failure that sets no errno is logged without a misleading reason.
    errno = 0;
    u8* data = (u8*)Platform_LoadFile(path, &size);
    if (!data) {
        int e = errno;
        // SRAM is left as it was and the stamp stays unseen, which lets the first write create the
        // file.
        if (strict && (e == ENOENT || stampResult == 1)) {
            PortLog("[save] save file '%s': none yet; it is written when the game first writes SRAM\n", path);
            return true;
        }
        PortLog("[save] cannot read %s'%s'%s%s; %s\n", strict ? "the save file " : "", path, e ? ": " : "",
                e ? strerror(e) : "", strict ? "stopping, so it is not written over" : "it is not loaded, and never written");
        return false;
    }
    // Checked again on the bytes really read: the file may have changed since the first look, and
    // that look may have failed.
    if (size != 0 && size != kSaveFileSize && size != kSaveDumpSize) {
        RefuseSize(path, size, strict);
        Platform_FreeFile(data);
        return false;
    }
    sStamp.seen = 1;
    sStamp.trusted = 1;
    sStamp.size = size;
    sStamp.time = time;
    sStamp.hash = PortSave_Hash(data, size);
    // The empty file is stamped as seen and trusted with size 0, so the first write may replace
    // it. SRAM is not touched.
    if (size == 0) {
        PortLog("[save] save file '%s': empty, so blank SRAM\n", path);
    } else {
        // Both accepted sizes are at least this long; from a 65,536-byte dump the first 32,768
        // bytes are taken.
        memcpy(SaveMemory(), data, kSaveFileSize);
        PortLog("[save] save file '%s': loaded (%lu bytes%s%s)\n", path, (unsigned long)size,
                size == kSaveDumpSize ? "; its first 32 KiB, the rest is not MV8's SRAM" : "",
                size == kSaveDumpSize && strict ? "; the next write makes it a 32 KiB file" : "");
    }
    Platform_FreeFile(data);
    return true;
}

// ---- Start-up ----

static const char* NoSaveReason(const char* imagePath, const char* savePath, int noSave, const char** chosen) {
    *chosen = nullptr;
    // The order sets the priority: --no-save beats a given path, and a given path beats the
    // environment and also works in a headless run.
    if (noSave) return "--no-save";
    if (savePath) {
        *chosen = savePath;
        return nullptr;
    }
    if (Platform_IsInteractive()) {
        const char* env = getenv("MV8PC_SAVE");
        if (env && *env) {
            if (strcmp(env, "none") == 0) return "MV8PC_SAVE=none";
            *chosen = env;
            return nullptr;
        }
        // A null reason with no chosen path tells PortSave_Init to build the default one.
        return nullptr;
    }
    return "headless build; --save PATH keeps one";
}

// Where the default save file goes and what is done with the other candidate. Sets
// *loadOther when the other candidate is the one to load; false when start-up must fail.
static bool ChooseDefault(char* other, size_t otherSize, bool* loadOther) {
    *loadOther = false;
    other[0] = 0;
    // Tries the very name a write would use, so the answer holds for the folder the save file is
    // really in.
    bool canWrite = Platform_CanMakeFile(sTmpPath);
    int makeErr = canWrite ? 0 : errno;
    const char* userDir = Platform_UserDir();
    if (!userDir) {
        if (canWrite) {
            PortLog("[save] no per-user folder (see above), so no save file is looked for there\n");
        } else {
            PortLog("[save] SAVE FAILED: cannot make files in the ROM's folder (next to '%s': %s) and there is no "
                    "per-user folder (see above), so the game's saves are not kept while that folder cannot be "
                    "written; '%s' is loaded if it is there\n",
                    sPath, strerror(makeErr), sPath);
            SetFailNote("no per-user folder, cannot make files next to", sPath);
        }
        // Start-up goes on: the file can still be loaded and played, and later writes are tried
        // again in case the folder becomes writable.
        return true;
    }
    char inUserDir[kSavePathSize];
    int n = snprintf(inUserDir, sizeof inUserDir, "%s%s", userDir, Platform_FileName(sPath));
    if (n < 0 || n >= (int)sizeof inUserDir) return true;  // no such candidate
    // PortSave_Init cleans up only beside the final write path, so the per-user folder is done
    // here.
    Platform_RemoveStaleTemps(inUserDir, "[save]");
    const char* where;
    if (canWrite) {
        snprintf(other, otherSize, "%s", inUserDir);
        where = "in the per-user folder";
    } else {
        // The old path has to be copied out before sPath is overwritten on the way to the per-user
        // folder.
        snprintf(other, otherSize, "%s", sPath);
        where = "next to the ROM";
        snprintf(sPath, sizeof sPath, "%s", inUserDir);
        PortLog("[save] cannot make files in the ROM's folder (next to '%s': %s), so the save file is '%s' (the "
                "per-user folder) for this run\n",
                other, strerror(makeErr), sPath);
        SetInfoNote("save file %s", sPath);
        Platform_MakeUserDir();
        // sPath has changed, so the write, temporary and lock paths are rebuilt before the new
        // folder is tried.
        if (!MakeWritePaths()) return false;
        if (!Platform_CanMakeFile(sTmpPath)) {
            PortLog("[save] SAVE FAILED: cannot make files in '%s' either (%s): the game's saves are not kept while "
                    "it cannot be written\n",
                    userDir, strerror(errno));
            SetFailNote("cannot write", sWritePath);
        }
    }
    u64 saveSize = 0, otherSize64 = 0;
    int saveKind = Examine(sWritePath, &saveSize);
    int otherKind = Examine(other, &otherSize64);
    if (otherKind == KIND_MISSING) return true;
    if (Exists(otherKind) && Exists(saveKind)) {
        int same = Platform_SameFile(sWritePath, other);
        // When the system cannot say whether the two are one file, their absolute paths are
        // compared as text instead.
        if (same < 0) {
            char a[kSavePathSize], b[kSavePathSize];
            same = Platform_AbsolutePath(sWritePath, a, sizeof a) == 0 && Platform_AbsolutePath(other, b, sizeof b) == 0 &&
                   strcmp(a, b) == 0;
        }
        // One file under two names leaves nothing to choose; the normal load reads it.
        if (same) return true;
    }
    // The other file is used only when the save file holds nothing. With no save beside the ROM
    // and a 32,768-byte one in the per-user folder, that one is loaded and the writes go beside
    // the ROM. Once such a write is made, the next run finds both and uses the one beside the ROM.
    if ((saveKind == KIND_MISSING || saveKind == KIND_EMPTY) && otherKind == KIND_SAVE) {
        PortLog("[save] '%s' %s: loading '%s' (%s); the writes go to '%s', and '%s' is never written\n", sPath,
                saveKind == KIND_MISSING ? "does not exist yet" : "is empty (0 bytes, no save in it)", other, where,
                sPath, other);
        SetInfoNote("save file %s (loaded from %s)", sPath, other);
        *loadOther = true;
    } else if (saveKind == KIND_SAVE && otherKind == KIND_SAVE) {
        // The place decides, not the age: the file that will be written wins even if the other is
        // newer.
        PortLog("[save] two save files: using '%s'; the other, '%s' (%s), is not loaded and never written (to play "
                "it, remove '%s': the next run loads the other one)\n",
                sPath, other, where, sPath);
        SetInfoNote("two save files: using %s, other at %s", sPath, other);
    } else if (otherKind == KIND_OTHER_SIZE) {
        PortLog("[save] '%s' (%s) is %llu bytes, not an MV8 save (32,768 or 65,536): it is not loaded, and never "
                "written; the save file is '%s'\n",
                other, where, (unsigned long long)otherSize64, sPath);
        SetInfoNote("not loaded: %s (%llu bytes, not an MV8 save)", other, (unsigned long long)otherSize64);
    } else if (otherKind == KIND_ERROR) {
        PortLog("[save] could not check '%s' (%s): %s; it is not loaded, and never written; the save file is '%s'\n",
                other, where, strerror(errno), sPath);
        SetInfoNote("could not check %s", other);
    }
    // Other pairs need nothing here: an empty other file has nothing to load, and a save file of
    // the wrong size is refused later by Load.
    return true;
}

// Returns 0 when the game may start, which includes running with no save file, and -1 when it must
// stop. With no save file sOn stays 0.
int PortSave_Init(const char* imagePath, const char* savePath, int noSave) {
    const char* chosen = nullptr;
    const char* reason = NoSaveReason(imagePath, savePath, noSave, &chosen);
    if (reason) {
        PortLog("[save] no save file (%s)\n", reason);
        return 0;
    }
    bool isDefault = !chosen;
    char defaultPath[kSavePathSize + 8];
    if (isDefault) {
        PortSave_DefaultPath(*sSaveBase ? sSaveBase : (imagePath ? imagePath : "baserom.hlv"), defaultPath,
                             sizeof defaultPath);
        chosen = defaultPath;
    }
    // Equal length is refused too, as the closing zero needs a byte.
    if (strlen(chosen) >= (size_t)kSavePathSize) {
        PortLog("[save] the save file path is too long\n");
        return -1;
    }
    // The same text, or another name for the same file (a link): never write over the ROM.
    if (imagePath && (strcmp(chosen, imagePath) == 0 || Platform_SameFile(chosen, imagePath) == 1)) {
        PortLog("[save] the save file cannot be the ROM ('%s')\n", chosen);
        return -1;
    }
    snprintf(sPath, sizeof sPath, "%s", chosen);
    if (!MakeWritePaths()) return -1;
    Platform_RemoveStaleTemps(sWritePath, "[save]");

    char other[kSavePathSize];
    other[0] = 0;
    bool loadOther = false;
    // Only the default path has a second candidate; a path the user gave is used as it stands.
    if (isDefault && !ChooseDefault(other, sizeof other, &loadOther)) return -1;

    // A lock file this start made goes again when the start fails: a refused path leaves
    // nothing behind.
    bool lockFileWasThere = Platform_FileStamp(sLockPath, nullptr, nullptr) != 1;
    // Taken before the load, so another copy that respects the lock cannot write between the load
    // and the first write. When it is held elsewhere, the load goes on and only the writing is
    // off.
    TakeLock();
    const char* loaded = sWritePath;
    bool loadedOk = false;
    if (loadOther) {
        if (Load(other, false)) {
            // Load stamped the other file. Without this, the first Write would compare the save
            // file with the wrong size and hash and stop as if another program had changed it.
            StampFromDisk(sWritePath);
            loaded = other;
            loadedOk = true;
        } else {
            SetInfoNote("could not check %s", other);
            loadOther = false;
        }
    }
    if (!loadedOk && !Load(sWritePath, true)) {
        if (sLock == 1) {
            // Removed while the lock is still held; after unlocking, another copy could lock the
            // file just before its name went away.
            if (!lockFileWasThere) remove(sLockPath);
            Platform_UnlockFiles();
            sLock = 0;
        }
        return -1;
    }
    u64 size;
    // Only a warning at this point. Write asks again each time, so making the file writable during
    // the run is enough.
    if (Platform_FileStamp(sWritePath, &size, nullptr) == 0 && !Platform_MayWrite(sWritePath)) {
        PortLog("[save] SAVE FAILED: '%s' may not be written (%s): it is loaded, but the game's saves do not "
                "replace it (as mHLV, which leaves a .sav it cannot open for writing alone); make it writable to "
                "keep them\n",
                sWritePath, strerror(errno));
        SetFailNote("read-only file", sWritePath);
    }
    // Taken from SRAM rather than from the file, so whatever start-up left there counts as saved.
    // With no file yet, or with the other candidate loaded, nothing is written until the game
    // changes a byte.
    memcpy(sFileImage, SaveMemory(), kSaveFileSize);
    sOn = 1;
    Ostravel_SaveMarkLoad(loaded, loadOther ? 1 : 0);
    Ostravel_SaveMarkSetWritePath(sWritePath);
    return 0;
}

// Null clears the base, so the default name comes from the ROM path again.
void PortSave_SetSaveBase(const char* path) { snprintf(sSaveBase, sizeof sSaveBase, "%s", path ? path : ""); }

// ---- Writing ----

// Reads the file back whole, in pieces, for its size and hash.
static bool HashFile(const char* path, u64* size, u64* hash) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    u64 h = kFnvBasis, n = 0;
    size_t got;
    while ((got = fread(sCheckBuf, 1, sizeof sCheckBuf, f)) > 0) {
        h = HashMore(h, sCheckBuf, got);
        n += got;
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool ok = !ferror(f);
    fclose(f);
    // fclose may have changed errno, and the caller prints it.
    if (!ok) errno = EIO;
    *size = n;
    *hash = h;
    return ok;
}

// A steady clock, so a change of the system time does not upset the logged duration.
static double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A failure that is tried again later: counted, logged while few in a row, noted in the title.
__attribute__((format(printf, 2, 3))) static void RetryLater(const char* note, const char* format, ...) {
    sFailures++;
    sFailRun++;
    if (sFailRun <= kFailLinesInARow) {
        char line[kSavePathSize * 3];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        PortLog("[save] %s; trying again in %u frames%s\n", line, kSaveRetryFrames,
                sFailRun == kFailLinesInARow ? " (no more of these lines until a write works)" : "");
    }
    // PortSave_Frame counts this down once a call and writes when it reaches 0, so the next try
    // comes kSaveRetryFrames frames later.
    sRetryLeft = kSaveRetryFrames;
    // The first note stays until a write works, even when a later failure has another cause.
    if (!sTitleFailed) SetFailNote(note, sWritePath);
}

// Another program changed the file: this run writes nothing more.
static void StopChangedOutside() {
    sFailures++;
    sNoSaving = SAVE_CHANGED_OUTSIDE;
    AddInfoNote("; not saving: changed by another program");
}

// Callers have already found SRAM and sFileImage to differ. Each early return leaves sFileImage
// alone, so the change stays pending.
static void Write() {
    // This call can itself turn saving off, so sNoSaving is tested after it.
    TakeLock();
    if (sNoSaving) return;
    u32 frame = gPortFrameCount;
    u32 changed = 0;
    const u8* mem = SaveMemory();
    // Only for the log line; all of SRAM is written however few bytes changed.
    for (u32 i = 0; i < kSaveFileSize; i++) changed += mem[i] != sFileImage[i];
    double start = NowMs();

    u64 size = 0, time = 0;
    int stamp = Platform_FileStamp(sWritePath, &size, &time);
    // Replacing a file through a temporary one usually needs rights on the folder only, so a
    // read-only file has to be looked for explicitly.
    if (stamp == 0 && !Platform_MayWrite(sWritePath)) {
        RetryLater("read-only file", "frame %u: '%s' may not be written (%s), so it is not replaced", frame, sWritePath,
                   strerror(errno));
        return;
    }
    if (stamp < 0) {
        RetryLater("cannot write", "frame %u: cannot look at '%s' (%s) to check it before writing, so it is not replaced",
                   frame, sWritePath, strerror(errno));
        return;
    }
    // A missing file never stops the write, as there are no bytes to lose; the log line is only
    // for one that this run had seen.
    if (stamp == 1) {
        if (sStamp.seen && !sGoneLogged) {
            sGoneLogged = 1;
            PortLog("[save] frame %u: '%s' was removed while the game ran; it is written again\n", frame, sWritePath);
        }
    } else if (!sStamp.seen) {
        PortLog("[save] frame %u: SAVE FAILED: '%s' was made by another program while the game ran (%llu bytes); it "
                "is not written over, so it stays as that program left it, and this copy writes nothing more (its "
                "saves from now on are not kept)\n",
                frame, sWritePath, (unsigned long long)size);
        StopChangedOutside();
        return;
    } else {
        // The bytes decide, not the time: a file touched but not changed is still ours.
        bool same = sStamp.trusted && size == sStamp.size;
        // A different size already proves a change, so the file is read and hashed only when the
        // sizes agree.
        if (same) {
            u64 got = 0, hash = 0;
            if (!HashFile(sWritePath, &got, &hash)) {
                RetryLater("cannot write",
                           "frame %u: cannot look at '%s' (%s) to check it before writing, so it is not replaced",
                           frame, sWritePath, strerror(errno));
                return;
            }
            // The size is compared again with the bytes read, in case the file changed after it
            // was looked at.
            same = got == size && hash == sStamp.hash;
        }
        if (!same) {
            PortLog("[save] frame %u: SAVE FAILED: '%s' was changed by another program since this copy %s it (%llu "
                    "bytes, now %llu%s); it is not written over, so that program's saves stay, and this copy writes "
                    "nothing more (its saves from now on are not kept)\n",
                    frame, sWritePath, sWrites ? "last wrote" : "loaded", (unsigned long long)sStamp.size,
                    (unsigned long long)size, size == sStamp.size ? ", other bytes" : "");
            StopChangedOutside();
            return;
        }
        if (time != sStamp.time && !sTouchedLogged) {
            sTouchedLogged = 1;
            PortLog("[save] frame %u: '%s' has a new time but the same bytes as this run last saw: written\n", frame,
                    sWritePath);
        }
    }

    Ostravel_SaveMarkWritten(sWritePath);
    if (Platform_SaveFileAtomic(sWritePath, sTmpPath, mem, kSaveFileSize) != 0) {
        // The reason tells a full disk from a refused permission.
        RetryLater("cannot write", "frame %u: cannot write '%s' (through '%s': %s)", frame, sWritePath,
                   Platform_FileName(sTmpPath), strerror(errno));
        return;
    }
    // Updated only after the write worked; doing it earlier would hide a failed write from
    // Pending.
    memcpy(sFileImage, mem, kSaveFileSize);
    sStamp.seen = 1;
    sStamp.trusted = 1;
    sStamp.size = kSaveFileSize;
    sStamp.hash = PortSave_Hash(sFileImage, kSaveFileSize);
    u64 newSize = 0, newTime = 0;
    // When the new file cannot be looked at, or already has another size, the time is stored as 0.
    // At worst that causes the one "new time" line, since time never blocks a write.
    if (Platform_FileStamp(sWritePath, &newSize, &newTime) != 0 || newSize != kSaveFileSize) newTime = 0;
    sStamp.time = newTime;
    sWrites++;
    PortLog("[save] frame %u: wrote '%s' (%u bytes changed, %.1f ms)%s\n", frame, sWritePath, changed,
            NowMs() - start, sFailRun ? " after failed writes" : "");
    ClearFailNote();
    sFailRun = 0;
    sRetryLeft = 0;
}

// A name for a new copy that no file has yet: "<save>.bak", else "<save>.<date>-<time>.bak",
// else that with "-2", "-3" ... An existing copy is never replaced.
static bool NewCopyName(char* bak, size_t size) {
    int n = snprintf(bak, size, "%s.bak", sWritePath);
    if (n < 0 || n >= (int)size) return false;
    u64 fileSize = 0, fileTime = 0;
    // Only a clear "missing" frees the name; an error in looking counts as taken, and the next
    // name is tried.
    if (Platform_FileStamp(bak, &fileSize, &fileTime) == 1) return true;
    char stamp[32];
    if (!Platform_LocalTimeStamp(stamp, sizeof stamp)) return false;
    // The first round has no number and the later ones run from "-2" to "-999".
    for (int i = 1; i < 1000; i++) {
        n = i == 1 ? snprintf(bak, size, "%s.%s.bak", sWritePath, stamp)
                   : snprintf(bak, size, "%s.%s-%d.bak", sWritePath, stamp, i);
        if (n < 0 || n >= (int)size) return false;
        if (Platform_FileStamp(bak, &fileSize, &fileTime) == 1) return true;
    }
    // PortSave_Backup reads this to say that the names ran out rather than that the path is too
    // long.
    errno = EEXIST;
    return false;
}

// No copy could be kept: the file stays as it is on disk and this run writes nothing more.
static void StopNoCopy(const char* why) {
    sFailures++;
    sNoSaving = SAVE_NO_COPY;
    PortLog("[save] SAVING IS OFF: no copy of '%s' could be kept (%s), so it is left as it is on disk; the game "
            "goes on without its saves and keeps nothing in the file until it is moved away or its folder can be "
            "written\n",
            sWritePath, why);
    AddInfoNote("; not saving: no copy of the save file could be kept");
}

// Copies sFileImage, not SRAM, so the copy holds the last saved state even if the game has changed
// SRAM since. Returns -1 when no copy could be kept, which also ends writing for the run, and 0
// otherwise, including when none was needed.
int PortSave_Backup(const char* reason) {
    if (!sOn || !sStamp.seen) return 0;
    if (sNoSaving) return sNoSaving == SAVE_NO_COPY ? -1 : 0;
    u32 i = 0;
    while (i < kSaveFileSize && sFileImage[i] == 0xFF) i++;
    // An image that is 0xFF throughout counts as blank, so no copy is made.
    if (i == kSaveFileSize) return 0;
    u64 hash = PortSave_Hash(sFileImage, kSaveFileSize);
    // The same bytes are copied once per run; after a write with other contents a new copy gets a
    // new name.
    if (sCopyKept && sCopyHash == hash) {
        PortLog("[save] %s; the copy of '%s' kept before is '%s'\n", reason, sWritePath, sCopyPath);
        return 0;
    }
    char bak[kDerivedPathSize], tmp[kDerivedPathSize + 16];
    if (!NewCopyName(bak, sizeof bak)) {
        StopNoCopy(errno == EEXIST ? "every name for it is taken" : "the save file path is too long for its copy");
        return -1;
    }
    // The copy has its own temporary name, apart from the one normal writes use.
    int b = snprintf(tmp, sizeof tmp, "%s.tmp.%ld", bak, (long)getpid());
    if (b < 0 || b >= (int)sizeof tmp) {
        StopNoCopy("the save file path is too long for its copy");
        return -1;
    }
    if (Platform_SaveFileAtomic(bak, tmp, sFileImage, kSaveFileSize) != 0) {
        char why[kDerivedPathSize + 64];
        snprintf(why, sizeof why, "'%s': %s", bak, strerror(errno));
        StopNoCopy(why);
        return -1;
    }
    sCopyKept = 1;
    sCopyHash = hash;
    snprintf(sCopyPath, sizeof sCopyPath, "%s", bak);
    PortLog("[save] %s; a copy of '%s' as it was is kept in '%s'\n", reason, sWritePath, bak);
    return 0;
}

// Compares all of SRAM, so the game needs to report nothing when it writes there.
static bool Pending() { return memcmp(SaveMemory(), sFileImage, kSaveFileSize) != 0; }

void PortSave_Frame() {
    if (!sOn) return;
    if (sRetryLeft) sRetryLeft--;
    if (sNoSaving) return;
    // The countdown is tested first, so SRAM is not compared while a retry is waiting.
    if (sRetryLeft == 0 && Pending()) Write();
}

void PortSave_Flush() {
    if (!sOn) return;
    // Ignores the countdown: this may be the last chance, so a waiting change is tried at once.
    if (!sNoSaving && Pending()) Write();
    // Looked at again because the write above may have failed; the final message depends on it.
    bool pending = Pending();
    // Logs nothing when no write failed, nothing is pending and saving is still on.
    if (sFailures == 0 && !pending && !sNoSaving) return;
    PortLog("[save] '%s': %u writes, %u failed%s%s\n", sWritePath, sWrites, sFailures,
            sNoSaving == SAVE_IN_USE ? "; not saving: in use by another copy"
            : sNoSaving == SAVE_CHANGED_OUTSIDE ? "; not saving: changed by another program"
            : sNoSaving == SAVE_NO_COPY         ? "; not saving: no copy of the file could be kept"
                                                : "",
            pending ? "; THE LAST SRAM CHANGES ARE NOT IN THE FILE" : "");
}

// ---- Status ----

void PortSave_GetStatus(PortSaveStatus* out) {
    out->on = sOn;
    out->notSaving = sNoSaving;
    out->writes = sWrites;
    out->failures = sFailures;
    out->retryLeft = sRetryLeft;
    // Points at the static array, not a copy, so the text changes when the paths are rebuilt or
    // reset.
    out->writePath = sWritePath;
}

// Gives an empty string, not null, when there is no note; the text changes with each ApplyTitle.
const char* PortSave_TitleNote() { return sTitleText; }

// Writes nothing, so pending changes are dropped unless PortSave_Flush ran first. sFileImage keeps
// its old bytes, which are not used while sOn is 0 and are refilled by the next start. The saved
// base is cleared too and has to be set again.
void PortSave_Reset() {
    Platform_UnlockFiles();
    sOn = 0;
    sPath[0] = sWritePath[0] = sTmpPath[0] = sLockPath[0] = sSaveBase[0] = 0;
    memset(&sStamp, 0, sizeof sStamp);
    sLock = 0;
    sLockErr = 0;
    sNoSaving = 0;
    sWrites = sFailures = sFailRun = sRetryLeft = 0;
    sGoneLogged = sTouchedLogged = 0;
    sFailNote[0] = sTitleNote[0] = sTitleText[0] = 0;
    sTitleFailed = 0;
    sCopyKept = 0;
    sCopyHash = 0;
    sCopyPath[0] = 0;
    ApplyTitle();   // and no note of this save file left in the title
}

/*
 * Turns the command line into a PortArgs record, counts main-loop steps, and carries out soft
 * resets and the end of the process. Parsing fills a caller's record, and PortKeepArgs then copies
 * it into the static one that the setting getters read. A soft reset needs two earlier steps:
 * setjmp on PortResetPoint, then PortArmSoftReset. PortExit flushes and reports before it ends
 * through __wrap_exit, while a reset that was not armed ends through __wrap__exit.
 */
#include "port/startup.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "port/audio.h"
#include "port/frame.h"
#include "port/hlv_map.h"
#include "port/hostos.h"
#include "port/log.h"
#include "port/pace.h"
#include "port/platform_sdl.h"
#include "port/savefile_pc.h"
#include "port/stub.h"
#include "port/ostravel/ostravel_savestate.h"

extern "C" {
u32 gPortFrameCount;
u32 gPortOnMainCalls;
u32 gPortIrqDepth;
u32 gPortFrameLimit = 60;
}
PORT_STATE_SESSION(gPortFrameLimit)

static PortArgs sKeptArgs;
// Rows belong to slot numbers, not to a PortArgs record, so parsing a second command line
// overwrites formatted texts that an earlier record still points to.
static char sArgSetBuf[kPortArgSettingMax][64];
static u32 sDropBiosWrites = 1;
static jmp_buf sResetJmp;
static u32 sResetArmed;
PORT_STATE_SESSION(sKeptArgs)
PORT_STATE_SESSION(sArgSetBuf)
PORT_STATE_SESSION(sDropBiosWrites)
PORT_STATE_SESSION(sResetJmp)
PORT_STATE_SESSION(sResetArmed)

// ---- Command line ----

int AddArgSet(PortArgs* args, const char* format, const char* text, const char** error) {
    // Checked before a slot is taken, so a refused call leaves the record unchanged; slots 0 to 31
    // can be filled.
    if (args->settingCount >= kPortArgSettingMax) {
        *error = "too many settings on the command line";
        return -1;
    }
    u32 slot = args->settingCount++;
    // Without a format only the pointer is stored, so the text must live as long as the record.
    // The callers pass argv words or string literals.
    if (!format) {
        args->settings[slot] = text;  // the user's own text, not copied
        return 0;
    }
    // The row holds 63 characters and the terminator; after "randomizer_seed=" (16 characters) 47
    // remain for the value.
    snprintf(sArgSetBuf[slot], sizeof sArgSetBuf[slot], format, text ? text : "");
    args->settings[slot] = sArgSetBuf[slot];
    return 0;
}

// The result points into word itself. An exact match gives an empty string, not null: "--set=a=1"
// gives "a=1" and "--set=" gives "".
static const char* AfterPrefix(const char* word, const char* prefix) {
    size_t n = strlen(prefix);
    return strncmp(word, prefix, n) == 0 ? word + n : nullptr;
}

// Options that take a value, in their "--name VALUE" and "--name=VALUE" forms.
struct ValueOption {
    const char* name;        // "--scale"
    const char* format;      // setting built from the value, or null for the save path
    const char* needs;       // error for "--name" without a value
    const char* needsEq;     // error for "--name=" without a value, or null when empty is fine
};
// "--scale 3" becomes "window_size=3". A null needsEq lets "--seed=" through as "randomizer_seed="
// with nothing after it.
static const ValueOption kValueOptions[] = {
    {"--scale", "window_size=%s", "--scale needs a number", nullptr},
    {"--seed", "randomizer_seed=%s", "--seed needs a seed", nullptr},
    {"--save", nullptr, "--save needs a file path", "--save= needs a file path"},
};

// Options that stand alone and become a fixed setting.
struct FlagOption {
    const char* name;
    const char* setting;
};
// Repeats do not replace each other: "--fullscreen --windowed" stores fullscreen=1 and then
// fullscreen=0 in two slots.
static const FlagOption kFlagOptions[] = {
    {"--fullscreen", "fullscreen=1"},
    {"--windowed", "fullscreen=0"},
    {"--randomizer", "randomizer=1"},
};

// The save path takes no setting slot, and a later --save replaces an earlier one.
static int TakeValue(PortArgs* out, const ValueOption& opt, const char* value, const char** error) {
    if (opt.format) return AddArgSet(out, opt.format, value, error);
    out->savePath = value;
    return 0;
}

// One option word (and, for "--name VALUE", the word after it). Returns 1 when the word was
// an option, 0 when it is not one, -1 on error.
static int ParseOption(int argc, char** argv, int* i, PortArgs* out, const char** error) {
    const char* word = argv[*i];
    const char* rest;
    if (strcmp(word, "--set") == 0) {
        const char* next = *i + 1 < argc ? argv[*i + 1] : nullptr;
        if (!next || !*next || !strchr(next, '=')) {
            *error = "--set needs KEY=VALUE";
            return -1;
        }
        // Consumes the value word. With "--set a=1 game", i goes from 1 to 2 here and the caller's
        // loop moves on to 3.
        ++*i;
        return AddArgSet(out, nullptr, next, error) == 0 ? 1 : -1;
    }
    if ((rest = AfterPrefix(word, "--set="))) {
        if (!strchr(rest, '=')) {
            *error = "--set= needs KEY=VALUE";
            return -1;
        }
        return AddArgSet(out, nullptr, rest, error) == 0 ? 1 : -1;
    }
    for (const ValueOption& opt : kValueOptions) {
        if (strcmp(word, opt.name) == 0) {
            const char* next = *i + 1 < argc ? argv[*i + 1] : nullptr;
            // Only a missing or empty word is refused; a leading dash is accepted, so "--seed -5"
            // gives "randomizer_seed=-5".
            if (!next || !*next) {
                *error = opt.needs;
                return -1;
            }
            ++*i;
            return TakeValue(out, opt, next, error) == 0 ? 1 : -1;
        }
        size_t n = strlen(opt.name);
        // Requiring "=" right after the name keeps "--scaled=2" from matching "--scale".
        if (strncmp(word, opt.name, n) == 0 && word[n] == '=') {
            rest = word + n + 1;
            if (!*rest && opt.needsEq) {
                *error = opt.needsEq;
                return -1;
            }
            return TakeValue(out, opt, rest, error) == 0 ? 1 : -1;
        }
    }
    for (const FlagOption& opt : kFlagOptions)
        if (strcmp(word, opt.name) == 0) return AddArgSet(out, nullptr, opt.setting, error) == 0 ? 1 : -1;
    if (strcmp(word, "--no-save") == 0) {
        out->noSave = 1;
        return 1;
    }
    // The log already goes to standard output here; the Windows host strips this word
    // before main sees it, and on other hosts it has nothing left to do.
    if (strcmp(word, "--console") == 0) return 1;
    // A lone "-" is not treated as an option and goes back to the caller as a path.
    if (word[0] == '-' && word[1] != 0) {
        *error = "unknown option";
        return -1;
    }
    return 0;
}

int PortParseArgs(int argc, char** argv, PortArgs* out, const char** error) {
    // The null paths and zero count set here are what the duplicate-path test and AddArgSet rely
    // on.
    memset(out, 0, sizeof *out);
    bool onlyPaths = false;
    for (int i = 1; i < argc; i++) {
        if (!onlyPaths) {
            // Later words skip option parsing, so a path may begin with a dash; a second "--"
            // would itself be a path.
            if (strcmp(argv[i], "--") == 0) {
                onlyPaths = true;
                continue;
            }
            int r = ParseOption(argc, argv, &i, out, error);
            if (r < 0) return -1;
            if (r > 0) continue;
        }
        if (out->imagePath) {
            *error = "more than one ROM path";
            return -1;
        }
        out->imagePath = argv[i];
    }
    // Tested after the loop because the two options may come in either order.
    if (out->savePath && out->noSave) {
        *error = "--save and --no-save together";
        return -1;
    }
    return 0;
}

// Copies the pointers, not the texts, so argv and sArgSetBuf must stay intact while settings are
// read.
void PortKeepArgs(const PortArgs* args) { sKeptArgs = *args; }
const PortArgs* PortKeptArgs() { return &sKeptArgs; }
int PortArgSettingCount() { return (int)sKeptArgs.settingCount; }
const char* PortArgSetting(int index) {
    return index >= 0 && index < (int)sKeptArgs.settingCount ? sKeptArgs.settings[index] : nullptr;
}

int PortParseFrameLimit(const char* text, u32* out) {
    // strtoull would accept a sign and wrap "-1" to a huge value, so signs are refused first.
    if (!text || !*text || *text == '-' || *text == '+' || *text == ' ') return -1;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = strtoull(text, &end, 0);
    // Trailing text such as "60fps" fails, and so does a value above 32 bits; out is then left
    // untouched. "60", "0x3C" and "074" each give 60.
    if (errno != 0 || *end != 0 || v > 0xFFFFFFFFull) return -1;
    *out = (u32)v;
    return 0;
}

void PortSetDropBiosWrites(int on) { sDropBiosWrites = on ? 1 : 0; }
int PortDropBiosWrites() { return (int)sDropBiosWrites; }

// ---- The game's main-loop step ----

extern "C" void __wrap_OnMain() {
    // Counted before the step runs, so the message appears even if the first step does not return.
    if (gPortOnMainCalls++ == 0)
        PortLog("[port] *** first OnMain call reached (frame %u, gMainCallback=%p) ***\n", gPortFrameCount,
                (void*)gMainCallback);
    OnMain();
}

// ---- Orderly exit ----

// Named by its script, not by the record's name word (see Proc_ScriptName).
static void LogLiveProc(Proc* proc) {
    const char* name = Proc_ScriptName(proc->script);
    PortLog("[state]   proc %p script %p name %s\n", (void*)proc, (const void*)proc->script, name ? name : "(no name)");
}

void PortExit(int code) {
    // Comes before the reports, which read video memory and walk the procs, so trouble there
    // cannot hold back the flush.
    PortSave_Flush();
    PortKeyRec_Close();
    PortLog("[port] exit %d: frames=%u OnMain calls=%u distinct stubs hit=%u\n", code, gPortFrameCount,
            gPortOnMainCalls, PortStubsHit());
    PortPaceReport();
    PortAudio_Report();

    const u8* vram = HlvPtr(HLV_VRAM_BASE);
    u32 vramNonZero = 0, fnv = 0x811C9DC5;
    for (u32 i = 0; i < HLV_VRAM_SIZE; i++) {
        vramNonZero += vram[i] != 0;
        // XOR before multiply is what makes this FNV-1a; the product wraps at 32 bits by design.
        // Equal contents give equal hashes, so two runs can be compared from their logs.
        fnv = (fnv ^ vram[i]) * 16777619u;
    }
    const u16* pltt = HlvPtr<u16>(HLV_PLTT_BASE);
    u32 plttNonZero = 0;
    // 0x400 bytes hold 512 colours of 16 bits each.
    for (u32 i = 0; i < 0x400 / 2; i++) plttNonZero += pltt[i] != 0;
    PortLog("[state] gGameClock=%u DISPCNT=0x%04X gMainCallback=%p\n", GetGameClock(), (u32)REG_DISPCNT,
            (void*)gMainCallback);
    PortLog("[state] VRAM non-zero bytes=%u (FNV-1a 0x%08X), PLTT non-zero entries=%u\n", vramNonZero, fnv,
            plttNonZero);
    PortLog("[state] live procs:\n");
    Proc_ForAll(LogLiveProc);
    Platform_Shutdown();
    __wrap_exit(code);
}

// ---- Soft reset ----

jmp_buf& PortResetPoint() { return sResetJmp; }
// Call this after setjmp has filled the buffer, from a function that is still running at reset
// time; jumping into a returned frame is undefined.
void PortArmSoftReset() { sResetArmed = 1; }

void PortSoftReset() {
    if (!sResetArmed) {
        PortLog("[port] soft reset asked for before the start-up point was saved\n");
        __wrap__exit(PORT_EXIT_FAULT);
    }
    // The 1 makes setjmp return non-zero, which tells a reset from the first pass. The flag stays
    // set, so further resets work.
    longjmp(sResetJmp, 1);
}

// ---- Process end ----

// Message boxes belong to the Windows host; elsewhere the log says everything.
#ifndef _WIN32
void Stopped(int) {}
#endif

// With the linker's --wrap option, calls to exit reach __wrap_exit, and __real_exit names the
// library's own function.
extern "C" [[noreturn]] void __real_exit(int code);
extern "C" [[noreturn]] void __real__exit(int code);

extern "C" void __wrap_exit(int code) {
    Stopped(code);
    __real_exit(code);
}

extern "C" void __wrap__exit(int code) {
    Stopped(code);
    // _exit does not write out stdio buffers, so the last lines printed could be lost without
    // this.
    fflush(stdout);
    __real__exit(code);
}

// ---- Null probe ----

int PortNullProbe_Init() {
    const char* v = getenv("MV8PC_NULLPROBE");
    // Unset, empty and "0" count as off and return 0; another value, such as "1", logs the refusal
    // and returns -1.
    if (v && *v && strcmp(v, "0") != 0) {
        PortLog("[nullprobe] MV8PC_NULLPROBE is only supported by the Linux i386 build\n");
        return -1;
    }
    return 0;
}
int PortNullProbe_Enabled() { return 0; }
int PortNullProbe_OnFault(int, void*, void*) { return 0; }
int PortNullProbe_OnDivFault(void*) { return 0; }
void PortNullProbe_NoteDroppedWrite(u32, u32) {}
void PortNullProbe_Dump() {}

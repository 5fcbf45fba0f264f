// Test hooks of the Windows test program, run once the test cartridge passed its checks
// (the fault handlers are installed by then). Switches:
//   MV8PC_TEST_FAULT=bios-write | null-call | div-zero
//   MV8PC_TEST_HIDDEN_RUN=1      hidden runs of a child that hangs, prints nothing, prints, fails,
//                                prints more than the buffer holds
//   MV8PC_TEST_FILE_HELPERS=DIR  the file helpers on files made in DIR
//   MV8PC_TEST_UPDATE_INSTALL=1  the release named by MV8PC_TEST_UPDATE_JSON is installed here
//   MV8PC_TEST_UPDATE_FLOW=1     the updater runs as in play: the option on, the title screen
//                                up, Select pressed on frame 5; notices are logged
//   MV8PC_TEST_SRAM=TEXT         on frame 5 (windowless program only) what the save memory's
//                                unused area holds is logged, then TEXT is written there, so
//                                the save file changes in a place the game's own saves leave be
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/save/sram.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/startup.h"
#include "port/updater.h"
#include "port/win32/win32_host.h"

// Writes of several measured shapes into the BIOS area; 42 comes out only when every skip
// landed on the next instruction.
__attribute__((noinline)) static u32 BiosWrites() {
    u32 result;
    asm volatile(
        "movl $0x10, %%eax\n\t"
        "movl $7, %%ecx\n\t"
        "movl %%ecx, (%%eax)\n\t"
        "movw $0x1234, 4(%%eax)\n\t"
        "incl 0x20(%%eax)\n\t"
        "movb $1, 0x300\n\t"
        "movl $42, %%edx\n\t"
        "movl %%edx, %0\n\t"
        : "=r"(result)
        :
        : "eax", "ecx", "edx", "memory", "cc");
    return result;
}

static void RunFault(const char* what) {
    if (strcmp(what, "bios-write") == 0) {
        u32 v = BiosWrites();
        PortLog("[test] went on after the BIOS writes: %u\n", v);
    } else if (strcmp(what, "null-call") == 0) {
        void (*volatile nothing)() = nullptr;
        nothing();
    } else if (strcmp(what, "div-zero") == 0) {
        volatile int one = 1, zero = 0;
        PortLog("[test] %d\n", one / zero);
    }
}

// Hidden runs of the curl stand-in (copied as mv8pc-hang.exe): one that never ends, one that
// ends well but prints nothing, one that prints, one that fails.
static void RunHidden() {
    char system[MAX_PATH * 3];
    if (PortWin32SystemDir(system, sizeof system) != 0) return;
    char self[MAX_PATH * 3 + 32];
    snprintf(self, sizeof self, "file:///%s\\mv8pc-hang.exe", system);
    struct Case {
        const char* name;
        const char* arguments;
    };
    char quiet[1024], speaking[1024];
    snprintf(quiet, sizeof quiet, "-o NUL \"%s\"", self);
    snprintf(speaking, sizeof speaking, "-o NUL -w ok \"%s\"", self);
    const Case cases[] = {
        {"hanging", "--hang"}, {"quiet", quiet}, {"speaking", speaking}, {"failing", "file:///Z:/nowhere/at/all"}};
    for (const Case& c : cases) {
        char cmd[1024], out[64];
        snprintf(cmd, sizeof cmd, "\"%s\\mv8pc-hang.exe\" %s", system, c.arguments);
        ULONGLONG start = GetTickCount64();
        int ok = PortWin32RunHidden(cmd, out, sizeof out, 2000);
        PortLog("[test] hidden run, %s child: result %d, output '%s', after %u ms\n", c.name, ok, out,
                (u32)(GetTickCount64() - start));
    }
    // An answer just longer than the updater's buffer: the child prints it all and ends
    // while the last bytes still wait in the pipe.
    static char sAnswer[131073];
    char text[MAX_PATH + 32], cmd[1024];
    DWORD n = GetTempPathA(MAX_PATH, text);
    if (n == 0 || n >= MAX_PATH) return;
    strcat(text, "mv8pc-overlong.txt");
    FILE* f = fopen(text, "wb");
    if (!f) return;
    for (u32 i = 0; i < sizeof sAnswer + 1000; i++) fputc('a' + (char)(i % 26), f);
    fclose(f);
    snprintf(cmd, sizeof cmd, "\"%s\\mv8pc-hang.exe\" \"file:///%s\"", system, text);
    ULONGLONG start = GetTickCount64();
    int ok = PortWin32RunHidden(cmd, sAnswer, sizeof sAnswer, 2000);
    PortLog("[test] hidden run, overlong child: result %d, %u bytes kept, after %u ms\n", ok, (u32)strlen(sAnswer),
            (u32)(GetTickCount64() - start));
    DeleteFileA(text);
}

// The file helpers on a folder of their own.
static void RunFileHelpers(const char* dir) {
    char a[600], b[600], missing[600];
    snprintf(a, sizeof a, "%s\\a.txt", dir);
    snprintf(b, sizeof b, "%s\\b.txt", dir);
    snprintf(missing, sizeof missing, "%s\\missing.txt", dir);
    CreateDirectoryA(dir, nullptr);
    FILE* f = fopen(a, "wb");
    if (f) fputs("12345", f), fclose(f);
    f = fopen(b, "wb");
    if (f) fputs("x", f), fclose(f);
    u64 size = 0, time = 0;
    int stamp = PortWin32FileStamp(a, &size, &time);
    u32 stampSize = (u32)size;
    int stampMissing = PortWin32FileStamp(missing, &size, &time);
    PortLog("[test] file stamp %d (size %u, time set %d), missing %d\n", stamp, stampSize, time != 0, stampMissing);
    PortLog("[test] same file: a/a %d, a/b %d, a/missing %d\n", PortWin32SameFile(a, a), PortWin32SameFile(a, b),
            PortWin32SameFile(a, missing));
    char target[600];
    PortLog("[test] final path of a plain file %d\n", PortWin32FinalPath(a, target, sizeof target));
    int first = PortWin32LockFile(a), second = PortWin32LockFile(a);
    SetFileAttributesA(b, FILE_ATTRIBUTE_READONLY);
    int readOnly = PortWin32LockFile(b);
    PortLog("[test] lock: first %d, again %d, read-only file %d\n", first, second, readOnly);
    char c[600];
    snprintf(c, sizeof c, "%s\\c.txt", dir);
    f = fopen(c, "wb");
    if (f) fputs("new", f), fclose(f);
    int renamed = PortWin32Rename(c, missing);
    f = fopen(missing, "rb");
    char got[8] = "";
    if (f) fgets(got, sizeof got, f), fclose(f);
    PortLog("[test] rename %d, the target holds '%s'\n", renamed, got);
    PortLog("[test] error numbers: 1 -> %d, 50 -> %d\n", PortWin32Errno(ERROR_INVALID_FUNCTION),
            PortWin32Errno(ERROR_NOT_SUPPORTED));
}

static void RunInstall() {
    PortUpdate_AskNow();
    PortLog("[test] update check state %u\n", PortUpdate_CheckState());
    int ok = PortUpdate_InstallNow();
    PortLog("[test] update install %s (state %u)\n", ok ? "done" : "failed", PortUpdate_InstallState());
    __wrap_exit(ok ? 0 : 4);
}

static u32 sFlowFrames;
static int FlowOn() { return 1; }
static int FlowTitle() { return 1; }
static int FlowSelect() { return ++sFlowFrames == 5; }
// Each notice is logged when its text changes.
static void FlowToast(const char* text, int style, int frames) {
    static char sLast[128];
    if (strcmp(text, sLast) == 0) return;
    snprintf(sLast, sizeof sLast, "%s", text);
    PortLog("[test] notice '%s' (style %d, %d frames)\n", text, style, frames);
}

static void AfterLoad(const char*) {
    if (const char* f = getenv("MV8PC_TEST_FAULT")) RunFault(f);
    if (getenv("MV8PC_TEST_HIDDEN_RUN")) RunHidden();
    if (const char* dir = getenv("MV8PC_TEST_FILE_HELPERS")) RunFileHelpers(dir);
    if (getenv("MV8PC_TEST_UPDATE_INSTALL")) RunInstall();
    if (getenv("MV8PC_TEST_UPDATE_FLOW")) {
        gUpdateHooks = {FlowOn, FlowTitle, FlowSelect, FlowToast};
        Ostravel_UpdateCheck();
    }
}

// Called by the windowless platform once per frame, before the frame is counted.
void WinTest_Frame() {
    static const char* sText = getenv("MV8PC_TEST_SRAM");
    if (!sText || gPortFrameCount != 5) return;
    char* sram = reinterpret_cast<char*>(static_cast<uintptr_t>(HLV_SRAM_BASE + kSramOffFree));
    char before[17];
    u32 n = 0;
    for (; n < 16 && sram[n] >= 0x20 && sram[n] < 0x7F; n++) before[n] = sram[n];
    before[n] = 0;
    PortLog("[test] frame %u: the save memory's unused area held '%s'; '%s' written there\n", gPortFrameCount, before, sText);
    memcpy(sram, sText, strlen(sText) + 1);
}

__attribute__((constructor)) static void InstallTestHooks() { gPortAfterRomLoad = AfterLoad; }

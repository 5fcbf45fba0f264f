// Test hooks of the Windows test program, run once the test cartridge passed its checks
// (the fault handlers are installed by then). Switches:
//   MV8PC_TEST_FAULT=bios-write | null-call | div-zero
//   MV8PC_TEST_HIDDEN_HANG=1     a hidden child that never ends (the curl stand-in, copied as
//                                mv8pc-hang.exe) must not outlast its deadline
//   MV8PC_TEST_UPDATE_INSTALL=1  the release named by MV8PC_TEST_UPDATE_JSON is installed here
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

static void RunHang() {
    char system[MAX_PATH * 3], cmd[1024];
    if (PortWin32SystemDir(system, sizeof system) != 0) return;
    snprintf(cmd, sizeof cmd, "\"%s\\mv8pc-hang.exe\" --hang", system);
    char out[64];
    ULONGLONG start = GetTickCount64();
    int ok = PortWin32RunHidden(cmd, out, sizeof out, 2000);
    PortLog("[test] hidden run of a hanging child: result %d after %u ms\n", ok, (u32)(GetTickCount64() - start));
}

static void RunInstall() {
    PortUpdate_AskNow();
    PortLog("[test] update check state %u\n", PortUpdate_CheckState());
    int ok = PortUpdate_InstallNow();
    PortLog("[test] update install %s (state %u)\n", ok ? "done" : "failed", PortUpdate_InstallState());
    __wrap_exit(ok ? 0 : 4);
}

static void AfterLoad(const char*) {
    if (const char* f = getenv("MV8PC_TEST_FAULT")) RunFault(f);
    if (getenv("MV8PC_TEST_HIDDEN_HANG")) RunHang();
    if (getenv("MV8PC_TEST_UPDATE_INSTALL")) RunInstall();
}

__attribute__((constructor)) static void InstallTestHooks() { gPortAfterRomLoad = AfterLoad; }

// The Windows process entry: the handheld's regions are reserved before anything else can
// take their addresses; when one is taken already (a DLL injected early, say), the program
// starts itself again suspended, reserves the regions in the new process, and lets it run.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "port/log.h"
#include "port/memmap.h"
#include "port/savefile_pc.h"
#include "port/startup.h"
#include "port/win32/win32_host.h"
#include "port/ostravel/ostravel_savestate.h"

// Control enters at __wrap_main, which fills this table before the GUI or the game starts; mmap
// later commits the rows by base address. The first process and its replacement talk through two
// environment variables, one marking the second start and one carrying the conflict text for its
// log. The first process then only waits and passes on the exit code. After the reservations, an
// image is looked for if none was named and added to the arguments, and __real_main runs the game.
HlvReservation sHlv[kHlvReservationMax];
u32 sHlvCount;
// Nonzero in the restarted process. It keeps that process from restarting once more if a region is
// still taken.
static u32 sHlvSecondStart;
// Describes the first region that could not be reserved; empty means that all were, so it also
// serves as the flag for a restart.
static char sHlvConflict[700];
PORT_STATE_SESSION(sHlv)
PORT_STATE_SESSION(sHlvCount)
PORT_STATE_SESSION(sHlvSecondStart)
PORT_STATE_SESSION(sHlvConflict)

extern "C" int __real_main(int argc, char** argv);

// The C runtime keeps its own copy of the environment, which getenv reads, while new processes
// inherit the Windows one; the name has to go from both.
static void Unsetenv(const char* name) {
    SetEnvironmentVariableA(name, nullptr);
    char entry[64];
    snprintf(entry, sizeof entry, "%s=", name);
    _putenv(entry);
}

// The parent made one allocation per region, so the reservation must begin exactly at the base and
// cover the whole size. Anything else at that address is not the parent's.
static bool ReservedByParent(const HlvReservation& r) {
    MEMORY_BASIC_INFORMATION mbi;
    if (!VirtualQuery((LPCVOID)(uintptr_t)r.base, &mbi, sizeof mbi)) return false;
    return mbi.State == MEM_RESERVE && (u32)(uintptr_t)mbi.BaseAddress == r.base &&
           (u32)(uintptr_t)mbi.AllocationBase == r.base && mbi.RegionSize >= r.size;
}

static void ReserveRegions() {
    sHlvCount = 0;
    for (int i = 0; i < kHlvReservationMax; i++) {
        const char* name;
        u32 base, size;
        if (!PortMemRegion(i, &name, &base, &size)) break;
        HlvReservation& r = sHlv[i];
        r = {base, size, 0, 0};
        sHlvCount = (u32)i + 1;
        // The parent's reservation would make VirtualAlloc fail, so it is recognised and kept
        // instead.
        if (sHlvSecondStart && ReservedByParent(r)) {
            r.reserved = 1;
            continue;
        }
        // Reserving takes only the address range; memory is committed later by mmap.
        void* got = VirtualAlloc((LPVOID)(uintptr_t)base, size, MEM_RESERVE, PAGE_NOACCESS);
        if (got == (LPVOID)(uintptr_t)base) {
            r.reserved = 1;
            continue;
        }
        if (got) VirtualFree(got, 0, MEM_RELEASE);
        // Only the first conflict is described, but the loop goes on and reserves the remaining
        // regions.
        if (!sHlvConflict[0]) {
            char owner[600];
            PortWin32DescribeAddress(base, owner, sizeof owner);
            snprintf(sHlvConflict, sizeof sHlvConflict, "%s 0x%08X is used by %s", name, base, owner);
        }
    }
}

static void MakeInheritable(HANDLE h) {
    if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

// Starts this program again with the regions reserved in the new process first. Returns
// only when that could not be done; otherwise ends this process with the child's code.
static void StartAgainReserved(bool keepIwramTaken) {
    wchar_t exe[1040];
    DWORD n = GetModuleFileNameW(nullptr, exe, 1040);
    if (n == 0 || n >= 1040) return;
    const wchar_t* line = GetCommandLineW();
    if (wcslen(line) > 32767) return;
    wchar_t* cmd = _wcsdup(line);
    if (!cmd) return;
    // Comes before the standard handles are read below, so that those of the attached console can
    // be passed on.
    if (wcsstr(cmd, L"--console")) AttachConsole(ATTACH_PARENT_PROCESS);

    STARTUPINFOW si;
    // Starts from this process's own startup data, so the new window opens the way this one was
    // asked to.
    GetStartupInfoW(&si);
    if (!(si.dwFlags & 0x600)) {
        HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE),
               err = GetStdHandle(STD_ERROR_HANDLE);
        MakeInheritable(in);
        MakeInheritable(out);
        MakeInheritable(err);
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = out;
        si.hStdError = err;
    }
    // Set only for the moment the child copies the environment, then removed, so that this process
    // and later children do not look like a second start.
    SetEnvironmentVariableA("MV8PC_HLV_RESERVED", "1");
    SetEnvironmentVariableA("MV8PC_HLV_CONFLICT", sHlvConflict);
    PROCESS_INFORMATION pi;
    // Suspended, the new process has not yet run its own code, so the regions can be reserved
    // there first. Inheritance is on for the standard handles.
    BOOL started = CreateProcessW(exe, cmd, nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("MV8PC_HLV_RESERVED", nullptr);
    SetEnvironmentVariableA("MV8PC_HLV_CONFLICT", nullptr);
    free(cmd);
    if (!started) return;

    for (u32 i = 0; i < sHlvCount; i++) {
        // Leaves this region free so that the child can occupy it itself, which tests a second
        // start that still meets a conflict.
        if (keepIwramTaken && sHlv[i].base == HLV_IWRAM_BASE) continue;
        void* want = (void*)(uintptr_t)sHlv[i].base;
        // One refused region makes the restart pointless: the child is ended before it runs, and
        // the caller goes on in this process.
        if (VirtualAllocEx(pi.hProcess, want, sHlv[i].size, MEM_RESERVE, PAGE_NOACCESS) != want) {
            TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            return;
        }
    }
    // The child ends with this process, however this one ends.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
        memset(&limits, 0, sizeof limits);
        limits.BasicLimitInformation.LimitFlags = 0x3000;   // kill on close, silent breakaway
        if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
            !AssignProcessToJobObject(job, pi.hProcess)) {
            // The job is a convenience; without it the child still runs.
            CloseHandle(job);
            job = nullptr;
        }
    }
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    // This process stays alive so that whoever started it sees one program and its exit code. The
    // job handle stays open on purpose, since closing it would end the child.
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    if (!GetExitCodeProcess(pi.hProcess, &code)) code = 1;
    ExitProcess(code);
}

static bool FileExists(const char* path) {
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Points into path, so it lives as long as path does. Either separator counts, and a path that
// ends in one gives an empty name.
static const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

// Finds the image when none was named. Returns 0 to go on (with *argvOut maybe extended),
// or the exit code to return.
static int FindImage(int* argc, char*** argvOut, char* found, u32 size) {
    PortArgs args;
    const char* error = nullptr;
    // A failed parse, a named image, or baserom.hlv in the current folder leaves the arguments as
    // they are.
    if (PortParseArgs(*argc, *argvOut, &args, &error) != 0 || args.imagePath || FileExists("baserom.hlv")) return 0;

    const char* place = "";
    const char* note = "";
    int kind = FindRomNextToExe(found, size, &place);
    if (kind != 1) {
        char nearMiss[1040];
        // Copied because the dialog call below gets found as its output buffer.
        snprintf(nearMiss, sizeof nearMiss, "%s", kind == 2 ? found : "");
        if (PortWinGui_FindRom(found, size, kind == 2 ? nearMiss : nullptr)) {
            place = "chosen in the Open dialog (or remembered from that choice)";
        } else if (kind == 2) {
            // With nothing chosen, the near miss is used after all, and the log line says so.
            snprintf(found, size, "%s", nearMiss);
            note = ": it has the MV8 (USA) header, but no file there is the original ROM (see below)";
        } else {
            return PortWinGui_NoRom();
        }
    }
    PortLog("[win32] no ROM path given and no baserom.hlv here: using '%s' (%s)%s\n", found, place, note);
    if (strcmp(place, "next to the exe") != 0) {
        char exe[2080];
        if (PortExePath(exe, sizeof exe)) {
            char* slash = strrchr(exe, '\\');
            if (slash) *slash = 0;
            char base[2080 + 260];
            // Example: D:\roms\game.hlv with the exe in C:\MV8 gives C:\MV8\game.hlv as the save
            // base.
            snprintf(base, sizeof base, "%s\\%s", exe, FileNameOf(found));
            PortSave_SetSaveBase(base);
            PortLog("[win32] the save is kept as for '%s' (next to the exe, where it always was)\n", base);
        }
    }
    // One slot for the added path and one for the closing null: argc 1 needs 3. The array is not
    // freed, because argv points to it until the program ends.
    char** extended = static_cast<char**>(malloc(sizeof(char*) * (size_t)(*argc + 2)));
    if (!extended) return PortWinGui_NoRom();
    for (int i = 0; i < *argc; i++) extended[i] = (*argvOut)[i];
    extended[*argc] = found;
    extended[*argc + 1] = nullptr;
    *argvOut = extended;
    ++*argc;
    return 0;
}

// The linker's wrap option sends calls of main here and makes the program's own main available as
// __real_main.
extern "C" int __wrap_main(int argc, char** argv) {
    const char* second = getenv("MV8PC_HLV_RESERVED");
    sHlvSecondStart = second && strcmp(second, "1") == 0;
    // Removed at once, so that a game started from this one, after an update for instance, does
    // not take itself for a second start.
    Unsetenv("MV8PC_HLV_RESERVED");

    const char* taken = getenv("MV8PC_TEST_HLV_TAKEN");
    bool takeBoth = taken && strcmp(taken, "2") == 0;
    // Occupies the region on purpose to test the conflict path: "1" does so in the first start
    // only, "2" in both.
    if ((taken && strcmp(taken, "1") == 0 && !sHlvSecondStart) || takeBoth)
        VirtualAlloc((LPVOID)(uintptr_t)HLV_IWRAM_BASE, 0x10000, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);

    ReserveRegions();
    // Returns only if the restart failed; the game then goes on here with what could be reserved.
    if (sHlvConflict[0] && !sHlvSecondStart) StartAgainReserved(takeBoth);

    PortWinGui_Start(&argc, argv);
    // The manifest (port/win32/gui) makes UTF-8 the code page of the command line, the
    // environment and every file name; a Windows that predates it keeps its own code page.
    if (GetACP() != CP_UTF8)
        PortLog("[win32] this Windows reads file names in code page %u, not UTF-8 (that needs Windows 10 version "
                "1903 or later): a ROM or save whose path has letters outside that code page cannot be opened\n",
                GetACP());

    if (sHlvSecondStart) {
        const char* first = getenv("MV8PC_HLV_CONFLICT");
        PortLog("[win32] started again with the HLV memory reserved first (the first start found %s)\n",
                first && *first ? first : "it taken");
        Unsetenv("MV8PC_HLV_CONFLICT");
    } else if (sHlvConflict[0]) {
        PortLog("[win32] %s, and starting again with it reserved first failed\n", sHlvConflict);
    }

    // Static because a pointer to it is placed in argv, which the game reads after FindImage
    // returns.
    static char found[2080];
    int stop = FindImage(&argc, &argv, found, sizeof found);
    if (stop) return stop;

    int code = __real_main(argc, argv);
    if (code != 0) PortWinGui_StartFailed(code);
    return code;
}

// Windows exceptions as the four signals the core's fault handler expects, the crash
// back-trace, and who owns an address.
#include <windows.h>
#include <psapi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <io.h>
#include <signal.h>
#include <ucontext.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "port/memmap.h"
#include "port/win32/win32_host.h"
#include "port/ostravel/ostravel_savestate.h"

// Windows reports a fault as an exception; two hooks, both installed by the first sigaction call
// that sets an action, turn its code into a signal number and pass it to Dispatch. Dispatch calls
// the handler stored in sActions with a ucontext_t built from the Windows CONTEXT, then copies
// registers back so that execution goes on where the handler left them. While the handler runs,
// sFaultContext lets backtrace walk the stack of the faulting code. The image bounds cached by
// FindImage decide whose code faulted and which stack words can be return addresses.
constexpr int kSignalMax = 31;
// One row per signal number. SA_SIGINFO in flags decides which of the two pointers is called.
struct SignalAction {
    void (*plain)(int);
    void (*info)(int, siginfo_t*, void*);
    u32 mask;
    u32 flags;
};
// Two 4-byte pointers and two u32 make 16, so this holds in a 32-bit build, which the u32
// addresses used throughout rely on.
static_assert(sizeof(SignalAction) == 16);

// Indexed directly by signal number, hence the extra element; row 0 stays unused because sigaction
// refuses signal 0.
static SignalAction sActions[kSignalMax + 1];
static u32 sHandlersInstalled;
static LONG sInDispatch;   // read and written with interlocked calls
// Set only while a handler runs, and null otherwise. It points at the CONTEXT Windows passed in,
// so it must not be kept after Dispatch returns.
static CONTEXT* sFaultContext;
static u32 sImageLo, sImageHi, sTextLo, sTextHi, sLinkStamp;
static char sExeName[64] = "mv8pc.exe";
PORT_STATE_SESSION(sActions)
PORT_STATE_SESSION(sHandlersInstalled)
PORT_STATE_SESSION(sInDispatch)
PORT_STATE_SESSION(sFaultContext)
PORT_STATE_SESSION(sImageLo)
PORT_STATE_SESSION(sImageHi)
PORT_STATE_SESSION(sTextLo)
PORT_STATE_SESSION(sTextHi)
PORT_STATE_SESSION(sLinkStamp)
PORT_STATE_SESSION(sExeName)

static void FindImage() {
    // A nonzero sImageLo means the headers were read already, so callers can ask for the bounds
    // freely and later calls cost one test.
    if (sImageLo) return;
    const u8* base = reinterpret_cast<const u8*>(GetModuleHandleW(nullptr));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    sImageLo = (u32)(uintptr_t)base;
    sImageHi = sImageLo + nt->OptionalHeader.SizeOfImage;
    sLinkStamp = nt->FileHeader.TimeDateStamp;
    const IMAGE_SECTION_HEADER* sec = IMAGE_FIRST_SECTION(nt);
    for (u32 i = 0; i < nt->FileHeader.NumberOfSections; i++) {
        // Only the first executable section counts as text; FollowsCall rejects return addresses
        // outside it.
        if (sec[i].Characteristics & IMAGE_SCN_MEM_EXECUTE) {
            sTextLo = sImageLo + sec[i].VirtualAddress;
            sTextHi = sTextLo + sec[i].Misc.VirtualSize;
            break;
        }
    }
}

u32 PortWin32ImageLo() { FindImage(); return sImageLo; }
u32 PortWin32ImageHi() { FindImage(); return sImageHi; }

static int SignalFromException(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return SIGSEGV;
    case EXCEPTION_IN_PAGE_ERROR: case EXCEPTION_DATATYPE_MISALIGNMENT: return SIGBUS;
    case EXCEPTION_ILLEGAL_INSTRUCTION: case EXCEPTION_PRIV_INSTRUCTION: return SIGILL;
    default: break;
    }
    // These are the arithmetic exceptions, floating point and integer alike: an integer division
    // by zero, 0xC0000094, becomes SIGFPE too. Array bounds, 0xC000008C, lies just below the range
    // and was handled above.
    if (code >= 0xC000008D && code <= 0xC0000095) return SIGFPE;
    return 0;
}

static bool HasHandler(int signal) {
    if (signal <= 0 || signal > kSignalMax) return false;
    const SignalAction& a = sActions[signal];
    if (a.flags & SA_SIGINFO) return a.info != nullptr;
    uintptr_t p = (uintptr_t)a.plain;
    // 0 and 1 are the values of SIG_DFL and SIG_IGN, not functions. Such a signal counts as having
    // no handler, and the exception goes on to Windows.
    return p > 1;
}

// Only these two exceptions carry the access kind in ExceptionInformation[0] and the address
// touched in [1]. For others Dispatch reports the address of the instruction instead.
static bool HasDataAddress(const EXCEPTION_RECORD* r) {
    return (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION || r->ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
           r->NumberParameters >= 2;
}

static LONG Dispatch(int signal, EXCEPTION_POINTERS* ep) {
    EXCEPTION_RECORD* r = ep->ExceptionRecord;
    CONTEXT* c = ep->ContextRecord;
    siginfo_t info;
    memset(&info, 0, sizeof info);
    info.si_signo = signal;
    info.si_addr = HasDataAddress(r) ? (void*)r->ExceptionInformation[1] : r->ExceptionAddress;

    ucontext_t uc;
    memset(&uc, 0, sizeof uc);
    greg_t* g = uc.uc_mcontext.gregs;
    g[REG_GS] = (greg_t)c->SegGs; g[REG_FS] = (greg_t)c->SegFs; g[REG_ES] = (greg_t)c->SegEs;
    g[REG_DS] = (greg_t)c->SegDs; g[REG_EDI] = (greg_t)c->Edi; g[REG_ESI] = (greg_t)c->Esi;
    g[REG_EBP] = (greg_t)c->Ebp; g[REG_ESP] = (greg_t)c->Esp; g[REG_EBX] = (greg_t)c->Ebx;
    g[REG_EDX] = (greg_t)c->Edx; g[REG_ECX] = (greg_t)c->Ecx; g[REG_EAX] = (greg_t)c->Eax;
    // Trap numbers as an x86 kernel would report them: 14 page fault, 6 invalid opcode, 17
    // alignment check.
    g[REG_TRAPNO] = signal == SIGSEGV ? 14 : signal == SIGILL ? 6 : signal == SIGBUS ? 17 : 0;
    if (HasDataAddress(r)) {
        ULONG_PTR kind = r->ExceptionInformation[0];
        // Rebuilds the x86 page-fault error code from the Windows access kind. Bit 2 (value 4) is
        // user mode, value 2 a write, 0x10 an instruction fetch: a write (kind 1) gives 4 + 2 = 6,
        // an execute fault (kind 8) gives 0x14, a read 4.
        g[REG_ERR] = kind == 1 ? 6 : kind == 8 ? 0x14 : 4;
    }
    g[REG_EIP] = (greg_t)c->Eip; g[REG_CS] = (greg_t)c->SegCs; g[REG_EFL] = (greg_t)c->EFlags;
    g[REG_UESP] = (greg_t)c->Esp; g[REG_SS] = (greg_t)c->SegSs;

    // From here both hooks pass exceptions on, so a fault inside the handler goes to Windows
    // instead of entering the handler again.
    InterlockedExchange(&sInDispatch, 1);
    sFaultContext = c;
    const SignalAction& a = sActions[signal];
    if (a.flags & SA_SIGINFO) a.info(signal, &info, &uc);
    else a.plain(signal);
    sFaultContext = nullptr;
    InterlockedExchange(&sInDispatch, 0);

    // A handler resumes elsewhere by changing these registers; if it changes nothing, the faulting
    // instruction runs again. The stack pointer is taken from REG_ESP, so a change to REG_UESP has
    // no effect, and segment registers are not copied back.
    c->Edi = (DWORD)g[REG_EDI]; c->Esi = (DWORD)g[REG_ESI]; c->Ebp = (DWORD)g[REG_EBP];
    c->Esp = (DWORD)g[REG_ESP]; c->Ebx = (DWORD)g[REG_EBX]; c->Edx = (DWORD)g[REG_EDX];
    c->Ecx = (DWORD)g[REG_ECX]; c->Eax = (DWORD)g[REG_EAX]; c->Eip = (DWORD)g[REG_EIP];
    c->EFlags = (DWORD)g[REG_EFL];
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Compares with sImageLo, so FindImage must have run first. The flag leaves the module's reference
// count alone, so there is no handle to free.
static bool InsideOtherModule(u32 address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            (LPCSTR)(uintptr_t)address, &module))
        return false;
    return (u32)(uintptr_t)module != sImageLo;
}

// Runs before frame-based handlers, so it must claim only faults that belong to the game. Code in
// the exe is claimed, code in another DLL is left to that DLL's own handlers, and code in no
// module at all needs the further tests below.
static LONG CALLBACK PortVectoredHandler(EXCEPTION_POINTERS* ep) {
    EXCEPTION_RECORD* r = ep->ExceptionRecord;
    int signal = SignalFromException(r->ExceptionCode);
    if (!signal || !HasHandler(signal) || InterlockedCompareExchange(&sInDispatch, 0, 0)) return EXCEPTION_CONTINUE_SEARCH;
    FindImage();
    u32 eip = (u32)(uintptr_t)r->ExceptionAddress;
    if (eip >= sImageLo && eip < sImageHi) return Dispatch(signal, ep);
    if (InsideOtherModule(eip)) return EXCEPTION_CONTINUE_SEARCH;
    // An execute fault is a failed instruction fetch: either the kind says so, or the address
    // touched is the instruction's own address.
    bool executeFault = r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r->NumberParameters >= 2 &&
                        (r->ExceptionInformation[0] == 8 || r->ExceptionInformation[1] == (ULONG_PTR)eip);
    // A call through a null pointer arrives here with eip 0, which lies in no module, and is
    // dispatched. A data fault in unknown code above 0xFFFF and outside the map is not.
    if (eip <= 0xFFFF || PortMemInHlvMap(eip) || executeFault) return Dispatch(signal, ep);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The last chance, once no other handler took the exception. It has no module test, so a fault
// inside a DLL that the vectored hook passed on reaches the game's handler here.
static LONG WINAPI PortUnhandledFilter(EXCEPTION_POINTERS* ep) {
    int signal = SignalFromException(ep->ExceptionRecord->ExceptionCode);
    if (!signal || !HasHandler(signal) || InterlockedCompareExchange(&sInDispatch, 0, 0)) return EXCEPTION_CONTINUE_SEARCH;
    FindImage();
    return Dispatch(signal, ep);
}

extern "C" int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
    if (signal < 1 || signal > kSignalMax) {
        errno = EINVAL;
        return -1;
    }
    SignalAction& row = sActions[signal];
    // Filled before the row changes, so the caller gets the previous action. With a null action
    // the call is a plain query.
    if (old) {
        memset(old, 0, sizeof *old);
        old->sa_handler = row.plain;
        old->sa_sigaction = row.info;
        old->sa_mask = row.mask;
        old->sa_flags = (int)row.flags;
    }
    if (action) {
        row.plain = action->sa_handler;
        row.info = action->sa_sigaction;
        row.mask = (u32)action->sa_mask;
        row.flags = (u32)action->sa_flags;
        if (!sHandlersInstalled) {
            // Installed once for all signals; later calls only change the rows that the hooks look
            // up. The 1 puts the hook at the front of the vectored chain.
            sHandlersInstalled = 1;
            AddVectoredExceptionHandler(1, PortVectoredHandler);
            SetUnhandledExceptionFilter(PortUnhandledFilter);
        }
    }
    return 0;
}

extern "C" int sigemptyset(sigset_t* set) {
    *set = 0;
    return 0;
}

extern "C" char* strsignal(int signal) {
    // Shared by all calls: the next call overwrites the text returned by the last one.
    static char sBuf[32];
    const char* name = nullptr;
    switch (signal) {
    case 2: name = "Interrupt"; break;
    case 4: name = "Illegal instruction"; break;
    case 7: name = "Bus error"; break;
    case 8: name = "Floating point exception"; break;
    case 11: name = "Segmentation fault"; break;
    case 15: name = "Terminated"; break;
    // The Windows C runtime defines SIGABRT as 22, not 6 as on Linux.
    case 22: name = "Aborted"; break;
    default: break;
    }
    if (name) snprintf(sBuf, sizeof sBuf, "%s", name);
    else snprintf(sBuf, sizeof sBuf, "Unknown signal %d", signal);
    return sBuf;
}

// ---- Back-trace ----

static bool Readable(u32 address, u32 length) {
    MEMORY_BASIC_INFORMATION mbi;
    if (!VirtualQuery((LPCVOID)(uintptr_t)address, &mbi, sizeof mbi) || mbi.State != MEM_COMMIT) return false;
    // Reading a guard page would raise an exception and use up the guard, so it counts as
    // unreadable.
    if (mbi.Protect & (PAGE_NOACCESS | PAGE_GUARD)) return false;
    // The range must end within the one region VirtualQuery described; a range that runs on into
    // the next region is refused even if that is readable.
    return address + length <= (u32)(uintptr_t)mbi.BaseAddress + mbi.RegionSize;
}

// True when the bytes before `ret` end in a call instruction.
static bool FollowsCall(u32 ret) {
    // Seven bytes is the longest call form tested below, so all of them must lie in the text
    // section.
    if (ret < sTextLo + 7 || ret >= sTextHi || !Readable(ret - 7, 7)) return false;
    const u8* p = reinterpret_cast<const u8*>((uintptr_t)ret);
    if (p[-5] == 0xE8) return true;                                   // call rel32
    if (p[-2] == 0xFF && (p[-1] & 0xF8) == 0xD0) return true;         // call reg
    // The indirect forms are FF followed by a ModRM byte: the 0xF8 mask keeps the mode and the
    // opcode digit, which is 2 for a call, and the low three bits pick the register. Register 4
    // means a SIB byte follows, which makes the instruction one byte longer. So call [eax+8] is FF
    // 50 08 and matches at p[-3], while call [esp+8] is FF 54 24 08 and matches at p[-4].
    if (p[-2] == 0xFF && (p[-1] & 0xF8) == 0x10 && (p[-1] & 7) != 4 && (p[-1] & 7) != 5) return true;  // [reg]
    if (p[-3] == 0xFF && (p[-2] & 0xF8) == 0x10 && (p[-2] & 7) == 4) return true;                        // [sib]
    if (p[-3] == 0xFF && (p[-2] & 0xF8) == 0x50 && (p[-2] & 7) != 4) return true;  // [reg+disp8]
    if (p[-4] == 0xFF && (p[-3] & 0xF8) == 0x50 && (p[-3] & 7) == 4) return true;  // [sib+disp8]
    if (p[-6] == 0xFF && (p[-5] & 0xF8) == 0x90 && (p[-5] & 7) != 4) return true;  // [reg+disp32]
    if (p[-7] == 0xFF && (p[-6] & 0xF8) == 0x90 && (p[-6] & 7) == 4) return true;  // [sib+disp32]
    if (p[-6] == 0xFF && p[-5] == 0x15) return true;                                // [abs32]
    return false;
}

extern "C" int backtrace(void** frames, int max) {
    if (max <= 0) return 0;
    CONTEXT* c = sFaultContext;
    // Outside a fault the current call stack is captured instead.
    if (!c) return (int)RtlCaptureStackBackTrace(0, (DWORD)max, frames, nullptr);
    FindImage();
    int n = 0;
    frames[n++] = (void*)(uintptr_t)c->Eip;
    NT_TIB* tib = reinterpret_cast<NT_TIB*>(NtCurrentTeb());
    u32 top = (u32)(uintptr_t)tib->StackBase;
    // Frame pointers are not followed: each aligned word from the faulting ESP up to the stack
    // base is tried as a return address. Old return addresses still lying on the stack can
    // therefore show up as extra frames. The handler runs on the faulting thread, so its TIB gives
    // the right stack.
    for (u32 sp = c->Esp & ~3u; sp + 4 <= top && n < max; sp += 4) {
        if (!Readable(sp, 4)) break;
        u32 word = *reinterpret_cast<const u32*>((uintptr_t)sp);
        if (FollowsCall(word)) frames[n++] = (void*)(uintptr_t)word;
    }
    return n;
}

extern "C" void backtrace_symbols_fd(void* const* frames, int count, int descriptor) {
    FindImage();
    char line[160];
    int n = snprintf(line, sizeof line, "[fault] %s, link time stamp 0x%08X, image 0x%08X-0x%08X\n", sExeName,
                     sLinkStamp, sImageLo, sImageHi);
    if (n > 0 && n < (int)sizeof line) _write(descriptor, line, (unsigned)n);
    for (int i = 0; i < count; i++) {
        u32 a = (u32)(uintptr_t)frames[i];
        // The offset stays the same wherever the image is loaded: 0x00401234 in an image at
        // 0x00400000 prints as +0x1234. A line that does not fit the buffer is left out, not cut.
        if (a >= sImageLo && a < sImageHi) n = snprintf(line, sizeof line, "%s(+0x%X) [0x%08X]\n", sExeName, a - sImageLo, a);
        else n = snprintf(line, sizeof line, "[0x%08X]\n", a);
        if (n > 0 && n < (int)sizeof line) _write(descriptor, line, (unsigned)n);
    }
}

// ---- Who owns an address ----

int PortWin32DescribeAddress(u32 address, char* buffer, u32 size) {
    if (!buffer || size == 0) return 0;
    MEMORY_BASIC_INFORMATION mbi;
    int n;
    if (!VirtualQuery((LPCVOID)(uintptr_t)address, &mbi, sizeof mbi)) {
        n = snprintf(buffer, size, "something unknown (error %lu)", GetLastError());
    } else if (mbi.State == MEM_FREE) {
        n = snprintf(buffer, size, "nothing now (free)");
    } else {
        const char* kind = mbi.Type == MEM_IMAGE ? "a program file (DLL)" : mbi.Type == MEM_MAPPED ? "a mapped file" : "memory";
        char name[MAX_PATH] = "";
        // For an image the allocation base is also its module handle.
        if (mbi.Type == MEM_IMAGE) GetModuleFileNameA((HMODULE)mbi.AllocationBase, name, sizeof name);
        if (!name[0]) {
            typedef DWORD(WINAPI * MappedName)(HANDLE, LPVOID, LPSTR, DWORD);
            HMODULE k32 = GetModuleHandleA("kernel32.dll");
            // Looked up at run time, so the program still starts where kernel32 lacks the
            // function. It also covers mapped files and images that are not loaded as modules; for
            // plain memory it fails and the name stays empty.
            MappedName fn = k32 ? (MappedName)(void*)GetProcAddress(k32, "K32GetMappedFileNameA") : nullptr;
            if (fn && !fn(GetCurrentProcess(), (LPVOID)(uintptr_t)address, name, sizeof name)) name[0] = 0;
        }
        n = snprintf(buffer, size, "%s%s%s (allocated at 0x%08X, %s)", kind, name[0] ? " " : "", name,
                     (u32)(uintptr_t)mbi.AllocationBase, mbi.State == MEM_RESERVE ? "reserved" : "in use");
    }
    if (n < 0) n = 0;
    // snprintf returns the length the whole text would need, so a cut text is reported as what was
    // stored: size 16 and n 40 give 15.
    return n < (int)size ? n : (int)size - 1;
}

// ---- Before main ----

__attribute__((constructor)) static void PortWin32Init() {
    // Text mode would turn each line feed into a carriage return and line feed; binary mode writes
    // the bytes unchanged.
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    FindImage();
    wchar_t path[1040];
    DWORD len = GetModuleFileNameW(nullptr, path, 1040);
    if (len == 0 || len >= 1040) return;
    const wchar_t* slash = wcsrchr(path, L'\\');
    const wchar_t* name = slash ? slash + 1 : path;
    char utf8[64];
    int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr);
    // n includes the terminator. A name that needs more than 64 bytes fails to convert, and the
    // default name stays.
    if (n > 0 && n <= 64) memcpy(sExeName, utf8, (size_t)n);
}

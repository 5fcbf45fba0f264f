// The platform of the windowless Windows test program (mv8pc-test-nosdl.exe): no window, no
// sound, no input, so the Windows checks run under Wine without an SDL3.dll. Time and the
// background thread come from the Windows host itself.
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include "port/log.h"
#include "port/platform_sdl.h"
#include "port/win32/win32_host.h"

// The test hooks' frame step (win_test_hooks.cpp).
void WinTest_Frame();

int Platform_Init() {
    PortLog("[test] platform without SDL3: no window, no sound, no input\n");
    return 0;
}
int Platform_IsInteractive() { return 1; }
void Platform_Shutdown() {}
// The pixels are dropped; the call serves as the per-frame tick that drives the test hooks.
void Platform_PresentFrame(const u32*, int, int) { WinTest_Frame(); }
void Platform_SetTitleNote(const char*) {}
void Platform_SetWindowScale(int) {}
void Platform_SetScaling(int, int) {}
void Platform_SetWide(int) {}
void Platform_SetFullscreen(int) {}

int Platform_PollEvents() { return 0; }
u16 Platform_ReadKeys() { return 0; }
void Platform_ReleaseKeys() {}
void Platform_CaptureBegin() {}
int Platform_CaptureInput(int*, char*, int) { return 0; }
void Platform_CaptureEnd() {}
// Any non-empty name passes, whatever the first argument; null or empty gives 0.
int Platform_BindingValid(int, const char* name) { return name && *name; }
// The name is copied unchanged, null as empty text. strncpy adds no terminator when the name fills
// the space, so the last byte is set by hand: size 4 turns "Return" into "Ret".
void Platform_CanonicalName(int, const char* name, char* out, int size) {
    if (size > 0) {
        strncpy(out, name ? name : "", (size_t)size - 1);
        out[size - 1] = 0;
    }
}

int Platform_OpenAudio(int, int) { return 0; }
void Platform_QueueAudio(const s16*, int) {}
int Platform_AudioQueued() { return 0; }
void Platform_SetAudioRate(u32) {}
void Platform_SetAudioRatio(float) {}
void Platform_PauseAudio(int) {}
void Platform_AudioJoin() {}

u64 Platform_NowNs() {
    PortTimespec t;
    PortWin32ClockGetTime(1, &t);
    return (u64)t.seconds * 1000000000ull + (u64)t.nanoseconds;
}

// The deadline counts on the same clock 1 that Platform_NowNs reads; 2,500,000,000 splits into 2 s
// and 500,000,000 ns.
void Platform_SleepUntilNs(u64 deadlineNs) {
    PortTimespec t = {(s64)(deadlineNs / 1000000000ull), (s32)(deadlineNs % 1000000000ull)};
    PortWin32ClockNanosleep(1, 1, &t);
}

namespace {
// CreateThread hands its thread a single pointer, so function and argument travel together in one
// heap block.
struct Detached {
    void (*function)(void*);
    void* argument;
};
}

static DWORD WINAPI RunDetachedBody(LPVOID p) {
    // Copied out first, so the block is already freed however long the job runs.
    Detached job = *static_cast<Detached*>(p);
    free(p);
    job.function(job.argument);
    return 0;
}

int Platform_RunDetached(void (*function)(void*), void* argument) {
    Detached* job = static_cast<Detached*>(malloc(sizeof(Detached)));
    if (!job) return 0;
    job->function = function;
    job->argument = argument;
    // Once this succeeds the new thread owns the block and may have freed it; only the failure
    // path may still touch it.
    HANDLE h = CreateThread(nullptr, 0, RunDetachedBody, job, 0, nullptr);
    if (!h) {
        free(job);
        return 0;
    }
    // Closing the handle does not stop the thread, but nothing can wait for it afterwards.
    CloseHandle(h);
    return 1;
}

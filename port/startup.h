// The program's process life: command line, counters, orderly exit and soft reset.
#pragma once
#include <csetjmp>
#include "port/types.h"

constexpr int kPortArgSettingMax = 32;

// The parsed command line.
struct PortArgs {
    const char* imagePath;                     // or null
    const char* savePath;                      // or null
    u32 noSave;                                // 0 or 1
    const char* settings[kPortArgSettingMax];  // "KEY=VALUE" texts
    u32 settingCount;
};
static_assert(sizeof(PortArgs) == 36 * 4);
static_assert(offsetof(PortArgs, settings) == 12 && offsetof(PortArgs, settingCount) == 140);

int PortParseArgs(int argc, char** argv, PortArgs* out, const char** error);
int AddArgSet(PortArgs* args, const char* format, const char* text, const char** error);
// Keeps the parsed record for PortArgSetting (main calls it after a successful parse).
void PortKeepArgs(const PortArgs* args);
const PortArgs* PortKeptArgs();
int PortArgSettingCount();
const char* PortArgSetting(int index);

// Reads a frame-limit text: decimal, hexadecimal after 0x, octal after a leading 0.
// Returns 0 and the value, or -1 when the text is not such a number.
int PortParseFrameLimit(const char* text, u32* out);

extern "C" {
extern u32 gPortFrameCount;    // frames run
extern u32 gPortOnMainCalls;   // calls of the game's main-loop step
extern u32 gPortIrqDepth;      // interrupt nesting
extern u32 gPortFrameLimit;    // 0 = no limit
}

// Whether writes into the handheld's BIOS area are skipped (1) or fatal (0).
void PortSetDropBiosWrites(int on);
int PortDropBiosWrites();

enum PortExitCode { PORT_EXIT_OK = 0, PORT_EXIT_STARTUP = 1, PORT_EXIT_ENTRY_RETURNED = 2, PORT_EXIT_FAULT = 3 };

// The orderly end: flushes the save file, reports, shuts the platform down. Never returns.
[[noreturn]] void PortExit(int code);
// Returns to the start-up context that main saved. Never returns.
[[noreturn]] void PortSoftReset();
// The start-up context main saves with setjmp; PortSoftReset comes back to it.
jmp_buf& PortResetPoint();
void PortArmSoftReset();

// Stands in front of the game's main-loop step OnMain: counts and announces its first call.
extern "C" void __wrap_OnMain();

// The two ends of the process: every exit and _exit of the program lands here.
extern "C" [[noreturn]] void __wrap_exit(int code);
extern "C" [[noreturn]] void __wrap__exit(int code);
// Before the process ends: an error box with the last log lines on hosts that show boxes.
void Stopped(int code);

// Null-pointer probing is not part of this build: the hooks answer "not handled".
int PortNullProbe_Init();
int PortNullProbe_Enabled();
int PortNullProbe_OnFault(int signal, void* info, void* context);
int PortNullProbe_OnDivFault(void* context);
void PortNullProbe_NoteDroppedWrite(u32 address, u32 eip);
void PortNullProbe_Dump();

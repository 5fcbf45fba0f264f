// Session ranges: variables of the port and enhancement layers that save states neither
// capture nor overwrite. Each variable registers itself from a static constructor before
// main, in whatever order the runtime runs them.
#pragma once
#include "port/types.h"

struct SessionRange {
    u32 start;
    u32 end;           // start + size
    const char* name;
};
static_assert(sizeof(SessionRange) == 12);
static_assert(offsetof(SessionRange, end) == 4 && offsetof(SessionRange, name) == 8);

constexpr int kSessionRangeMax = 512;

// Appends {address, address + size, name}; a size of 0 adds nothing. Past the table's 512
// rows the call is only counted. Returns the number of registered ranges. Safe before main:
// it touches only zero-initialised static storage, allocates nothing and logs nothing.
extern "C" int PortState_Exclude(const void* address, u32 size, const char* name);

// Number of registrations that did not fit in the table (0 normally).
int PortState_SessionOverflow();
// The table as registered (in registration order) and its row count.
const SessionRange* PortState_SessionRanges(int* count);
// The ranges as saves and loads use them: sorted by start, with ranges that overlap or touch
// merged into one (named after its lowest). Merged again after any later registration.
const SessionRange* PortState_MergedRanges(int* count);

// One piece of memory a state holds: a handheld region or a group of the program's own data.
struct StatePart {
    u32 address;
    u32 length;
    const char* name;
    u32 host;          // 0 handheld memory, 1 the program's own data
};
static_assert(sizeof(StatePart) == 16);
static_assert(offsetof(StatePart, name) == 8 && offsetof(StatePart, host) == 12);

constexpr int kStatePartCount = 9;
constexpr u32 kStateHostPartMax = 64u << 20;   // a longer host part means the markers are wrong

// Before the first save or load: builds the part table, registers the DMA source and
// destination registers, checks the table for overflow, merges the ranges, logs each range
// outside the saved memory and a summary. Returns 0 when save states are possible, -1 when
// they are off; later calls only return that result.
int PortState_Prepare();
// The part table (empty before PortState_Prepare).
const StatePart* PortState_Parts(int* count);
// Called once by main after its first log line: an overflow is logged and switches save
// states off for the run, so a later state load cannot overwrite a variable that was meant
// to be left alone. Returns 0 when save states stay possible, -1 when they are off.
int PortState_StartupCheck();
// 1 when save states were refused for this run.
int PortState_Refused();

// The frame-dump folder chosen for a test after a state load, or null.
const char* PortState_DumpDir();
// Draws the current save-state toast into a 240 x 160 BGR555 frame (before a frame dump).
void PortState_ToastDump555(u16* frame);

// One static constructor per variable: PORT_STATE_SESSION(sKeptArgs) defines
// PortStateSession_sKeptArgs, which registers sKeptArgs before main.
#define PORT_STATE_SESSION(var)                                                  \
    __attribute__((constructor)) static void PortStateSession_##var(void) {      \
        PortState_Exclude(&(var), sizeof(var), #var);                            \
    }

// The save-state keys: 1 when Ctrl+S / Ctrl+L are save-state keys (the save_states option).
int PortState_KeysOn();
// Asks for a save (1) or load (2) at the next program point of the frame.
void PortState_Request(int kind);
// Ctrl+S (1) or Ctrl+L (2) while save states are off: tells the player so.
void PortState_OffHint(int kind);
// The per-frame point at which pending save-state saves and loads are carried out.
void PortState_Point();
// Draws a pending on-screen notice into an RGBA picture before it is presented.
void PortState_ToastRgba(u32* rgba, int width, int xOffset);
// Shows an on-screen notice of the text for that many frames (style 1: a failure).
void PortState_ToastText(const char* text, int style, int frames);

// Session-range table of the save-state module.
#include "port/ostravel/ostravel_savestate.h"
#include "port/log.h"

// The module's own state. It lives in zero-initialised static storage, so registrations
// from static constructors that run before this file's own are safe.
static struct {
    SessionRange ranges[kSessionRangeMax];
    int count;        // rows in `ranges`
    int calls;        // registrations asked for, including those past the table
    int refused;      // save states off for this run
} S;

extern "C" int PortState_Exclude(const void* address, u32 size, const char* name) {
    if (S.calls == 0) {
        // The first registration puts the module's own state in the table.
        S.calls = 1;
        S.ranges[0] = {(u32)(uintptr_t)&S, (u32)(uintptr_t)&S + (u32)sizeof(S), "ostravel_savestate S"};
        S.count = 1;
    }
    if (size == 0) return S.count;
    S.calls++;
    if (S.count >= kSessionRangeMax) return S.count;
    u32 start = (u32)(uintptr_t)address;
    S.ranges[S.count++] = {start, start + size, name};
    return S.count;
}

int PortState_SessionOverflow() {
    int registered = S.calls > 0 ? S.calls : 0;
    return registered > S.count ? registered - S.count : 0;
}

const SessionRange* PortState_SessionRanges(int* count) {
    *count = S.count;
    return S.ranges;
}

int PortState_StartupCheck() {
    int past = PortState_SessionOverflow();
    if (past > 0) {
        PortLog("[savestate] %d session entries past the %d this file holds: save states are off\n", past,
                kSessionRangeMax);
        S.refused = 1;
    }
    return S.refused ? -1 : 0;
}

int PortState_Refused() { return S.refused; }

// Session-range table and part table of the save-state module.
#include "port/ostravel/ostravel_savestate.h"
#include "port/hlv_map.h"
#include "port/log.h"

// The edges of the program's own data, as the linker marks them: initialised data, then
// zero-initialised data. Both linkers keep every initialised variable in one group, so the
// second initialised-data group is empty in these builds.
#if defined(_WIN32)
extern "C" char gPortStateDataBegin[] __asm__("__data_start__");
extern "C" char gPortStateDataEnd[] __asm__("__data_end__");
extern "C" char gPortStateBssBegin[] __asm__("__bss_start__");
extern "C" char gPortStateBssEnd[] __asm__("__bss_end__");
#else
extern "C" char gPortStateDataBegin[] __asm__("__data_start");
extern "C" char gPortStateDataEnd[] __asm__("_edata");
extern "C" char gPortStateBssBegin[] __asm__("__bss_start");
extern "C" char gPortStateBssEnd[] __asm__("_end");
#endif

// The module's own state. It lives in zero-initialised static storage, so registrations
// from static constructors that run before this file's own are safe.
static struct {
    SessionRange ranges[kSessionRangeMax];   // as registered
    SessionRange merged[kSessionRangeMax];   // sorted and merged
    StatePart parts[kStatePartCount];
    int count;        // rows in `ranges`
    int calls;        // registrations asked for, including those past the table
    int mergedCount;  // rows in `merged`
    int mergedStale;  // a registration came after the last merge
    int partCount;
    int prepared;
    int overflowLogged;
    int refused;      // save states off for this run
} S;

extern "C" int PortState_Exclude(const void* address, u32 size, const char* name) {
    if (S.calls == 0) {
        // The first registration puts the module's own state in the table.
        S.calls = 1;
        S.ranges[0] = {(u32)(uintptr_t)&S, (u32)(uintptr_t)&S + (u32)sizeof(S), "ostravel_savestate S"};
        S.count = 1;
        S.mergedStale = 1;
    }
    if (size == 0) return S.count;
    S.calls++;
    if (S.count >= kSessionRangeMax) return S.count;
    u32 start = (u32)(uintptr_t)address;
    S.ranges[S.count++] = {start, start + size, name};
    S.mergedStale = 1;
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

static void MergeRanges() {
    SessionRange* m = S.merged;
    int n = S.count;
    for (int i = 0; i < n; i++) {
        // Insertion sort: the table is short and mostly in order already.
        SessionRange r = S.ranges[i];
        int j = i;
        for (; j > 0 && m[j - 1].start > r.start; j--) m[j] = m[j - 1];
        m[j] = r;
    }
    int out = 0;
    for (int i = 0; i < n; i++) {
        if (out > 0 && m[i].start <= m[out - 1].end) {
            if (m[i].end > m[out - 1].end) m[out - 1].end = m[i].end;
        } else {
            m[out++] = m[i];
        }
    }
    S.mergedCount = out;
    S.mergedStale = 0;
}

const SessionRange* PortState_MergedRanges(int* count) {
    if (S.mergedStale) MergeRanges();
    *count = S.mergedCount;
    return S.merged;
}

// Logs an overflow once and switches save states off for the run.
static void CheckOverflow() {
    int past = PortState_SessionOverflow();
    if (past <= 0) return;
    S.refused = 1;
    if (S.overflowLogged) return;
    S.overflowLogged = 1;
    PortLog("[savestate] %d session entries past the %d this file holds: save states are off\n", past,
            kSessionRangeMax);
}

int PortState_StartupCheck() {
    CheckOverflow();
    return S.refused ? -1 : 0;
}

int PortState_Refused() { return S.refused; }

static void AddPart(const char* name, u32 address, u32 length, u32 host) {
    S.parts[S.partCount++] = {address, length, name, host};
}

// A group of the program's own data between two markers; markers out of order, or a group
// too long to be one, switch save states off.
static void AddHostPart(const char* name, const char* begin, const char* end) {
    u32 from = (u32)(uintptr_t)begin, to = (u32)(uintptr_t)end;
    if (to < from || to - from > kStateHostPartMax) {
        PortLog("[savestate] the %s markers are out of order (0x%08X, 0x%08X): save states are off\n", name, from, to);
        S.refused = 1;
        to = from;
    }
    AddPart(name, from, to - from, 1);
}

static void BuildParts() {
    S.partCount = 0;
    AddPart("EWRAM", HLV_EWRAM_BASE, HLV_EWRAM_SIZE, 0);
    AddPart("IWRAM", HLV_IWRAM_BASE, HLV_IWRAM_SIZE, 0);
    AddPart("IO", HLV_IO_BASE, HLV_IO_SIZE, 0);
    AddPart("PLTT", HLV_PLTT_BASE, HLV_PLTT_SIZE, 0);
    AddPart("VRAM", HLV_VRAM_BASE, HLV_VRAM_SIZE, 0);
    AddPart("OAM", HLV_OAM_BASE, HLV_OAM_SIZE, 0);
    AddHostPart(".data", gPortStateDataBegin, gPortStateDataEnd);
    AddHostPart(".bss", gPortStateBssBegin, gPortStateBssEnd);
    AddHostPart(".data$", gPortStateDataEnd, gPortStateDataEnd);
}

const StatePart* PortState_Parts(int* count) {
    *count = S.partCount;
    return S.parts;
}

// The bytes of [start, end) that lie inside the saved parts (the parts never overlap).
static u32 BytesSaved(u32 start, u32 end) {
    u32 inside = 0;
    for (int i = 0; i < S.partCount; i++) {
        u32 from = S.parts[i].address, to = from + S.parts[i].length;
        if (start > from) from = start;
        if (end < to) to = end;
        if (from < to) inside += to - from;
    }
    return inside;
}

// The DMA channels' source and destination registers: what the port writes there is its own
// bookkeeping of a transfer, never a value a loaded state may bring back.
static const u32 kDmaPairs[] = {0x040000B0, 0x040000BC, 0x040000C8, 0x040000D4};

int PortState_Prepare() {
    if (S.prepared) return S.refused ? -1 : 0;
    S.prepared = 1;
    BuildParts();
    for (u32 address : kDmaPairs) PortState_Exclude((const void*)(uintptr_t)address, 8, "DMA source and destination");
    CheckOverflow();

    int count;
    const SessionRange* ranges = PortState_MergedRanges(&count);
    u32 leftOut = 0;
    for (int i = 0; i < count; i++) {
        u32 size = ranges[i].end - ranges[i].start;
        leftOut += size;
        if (BytesSaved(ranges[i].start, ranges[i].end) != size)
            PortLog("[savestate] session entry %s (0x%08X +0x%X) is outside the saved memory\n",
                    ranges[i].name ? ranges[i].name : "?", ranges[i].start, size);
    }
    u32 hostBytes = 0;
    int hostParts = 0;
    for (int i = 0; i < S.partCount; i++) {
        if (!S.parts[i].host) continue;
        hostBytes += S.parts[i].length;
        hostParts++;
    }
    PortLog("[savestate] save states: %u bytes of host data in %d parts, %d session ranges (%u bytes) left out%s\n",
            hostBytes, hostParts, count, leftOut, S.refused ? "; OFF" : "");
    return S.refused ? -1 : 0;
}

/*
 * Tests the table of memory ranges that save states leave out, from registration through the
 * sorted and joined copy to the preparation that reports on them. Rows come from static
 * constructors and from the tests themselves, and no test takes one out again. The checks
 * therefore compare with a count taken just before, or look rows up by name or address. Filling
 * the table up is done in a child process, so the other tests keep one with room in it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "port/ostravel/ostravel_savestate.h"

namespace {

// Searches the rows as registered, not the joined ones, and returns the first match. The name is
// tested for null first because a range may be registered without one, as the preparation test
// does.
const SessionRange* Find(const char* name) {
    int count;
    const SessionRange* rows = PortState_SessionRanges(&count);
    for (int i = 0; i < count; i++)
        if (rows[i].name && strcmp(rows[i].name, name) == 0) return &rows[i];
    return nullptr;
}

TEST(SessionRanges, EveryStaticConstructorRegisteredBeforeMain) {
    int count;
    const SessionRange* rows = PortState_SessionRanges(&count);
    ASSERT_GT(count, 1);
    // The language sets no order for static constructors of different files, so only row 0 is
    // checked by position and the others are found by name.
    EXPECT_STREQ(rows[0].name, "ostravel_savestate S");
    for (const char* name : {"sKeptArgs", "sArgSetBuf", "sDropBiosWrites", "sDroppedCount", "sDroppedSites",
                             "sResetJmp", "sStubsHit", "gPortAfterRomLoad", "sMapped", "sRomSize", "gPortFrameLimit"})
        EXPECT_NE(Find(name), nullptr) << name;
    const SessionRange* args = Find("sKeptArgs");
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->end - args->start, 144u);
    const SessionRange* buf = Find("sArgSetBuf");
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->end - buf->start, 2048u);
    EXPECT_EQ(PortState_SessionOverflow(), 0);
}

TEST(SessionRanges, ZeroSizeAddsNothing) {
    int before;
    PortState_SessionRanges(&before);
    static u32 nothing;
    // The return value is the number of rows after the call, so a zero size gives back the old
    // count and a real one gives one more.
    EXPECT_EQ(PortState_Exclude(&nothing, 0, "nothing"), before);
    static u32 something;
    EXPECT_EQ(PortState_Exclude(&something, 4, "something"), before + 1);
    const SessionRange* r = Find("something");
    ASSERT_NE(r, nullptr);
    // Ranges hold addresses as u32, so this table needs host addresses that fit in 32 bits.
    EXPECT_EQ(r->start, (u32)(uintptr_t)&something);
    EXPECT_EQ(r->end, r->start + 4);
}

// A range of the merged table holding `address`, or null.
const SessionRange* MergedAt(u32 address) {
    int count;
    const SessionRange* rows = PortState_MergedRanges(&count);
    // The end is one past the last byte. An address equal to it is a miss unless another range
    // starts there.
    for (int i = 0; i < count; i++)
        if (rows[i].start <= address && address < rows[i].end) return &rows[i];
    return nullptr;
}

TEST(SessionRanges, MergedTableIsSortedWithOverlappingAndTouchingRangesJoined) {
    static u8 block[64];
    const u32 base = (u32)(uintptr_t)block;
    struct Piece {
        int from, size;
        const char* name;
    };
    // Out of address order, as static constructors of several files register.
    const Piece pieces[] = {{30, 2, "alone"}, {4, 4, "touching"}, {0, 4, "first"},
                            {12, 8, "overlapping"}, {10, 4, "under"}, {40, 2, "inside"}, {38, 12, "around"}};
    for (const Piece& p : pieces) PortState_Exclude(&block[p.from], (u32)p.size, p.name);
    struct Want {
        int from, to;
        const char* name;
    };
    // Offsets in the block after joining: 0..4 and 4..8 touch and give 0..8, 10..14 and 12..20
    // overlap and give 10..20, and 40..42 vanishes inside 38..50. The name kept is that of the
    // piece with the lowest start, whichever was registered first.
    const Want before[] = {{0, 8, "first"}, {10, 20, "under"}, {30, 32, "alone"}, {38, 50, "around"}};
    for (const Want& w : before) {
        const SessionRange* r = MergedAt(base + (u32)w.from);
        ASSERT_NE(r, nullptr) << w.name;
        EXPECT_EQ(r->start, base + (u32)w.from) << w.name;
        EXPECT_EQ(r->end, base + (u32)w.to) << w.name;
        EXPECT_STREQ(r->name, w.name);
    }
    // Offsets 8 and 20 are the ends of two joined ranges and the first bytes of the gaps after
    // them.
    EXPECT_EQ(MergedAt(base + 8), nullptr);
    EXPECT_EQ(MergedAt(base + 20), nullptr);

    // A later registration that fills the gap joins three rows into one.
    PortState_Exclude(&block[20], 10, "late");
    // The new piece covers 20..30, so it touches the range ending at 20 and the one starting at
    // 30, and the result runs from 10 to 32.
    const SessionRange* joined = MergedAt(base + 10);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->start, base + 10);
    EXPECT_EQ(joined->end, base + 32);

    int count;
    const SessionRange* rows = PortState_MergedRanges(&count);
    // Strictly greater, because a start equal to the previous end would mean two touching ranges
    // were left unjoined.
    for (int i = 1; i < count; i++) EXPECT_GT(rows[i].start, rows[i - 1].end) << "row " << i;
    // The table as registered keeps every entry.
    EXPECT_NE(Find("touching"), nullptr);
    EXPECT_NE(Find("late"), nullptr);
}

TEST(SessionRanges, PreparationListsWhatLiesOutsideTheSavedMemoryAndSumsUp) {
    // Static, so it lies in a saved host section. The three ranges registered after it do not, and
    // each of them must get a line in the log.
    static u32 kept;
    PortState_Exclude(&kept, 4, "kept");
    std::vector<u8> heap(16);
    PortState_Exclude(heap.data(), 16, "on the heap");
    u8 onStack = 0;
    PortState_Exclude(&onStack, 1, nullptr);
    // EWRAM is 256 KB from 0x02000000 and ends at 0x02040000, so four of these eight bytes are
    // inside and four are past it. A range only partly in saved memory still counts as outside.
    PortState_Exclude(reinterpret_cast<void*>(0x0203FFFC), 8, "past EWRAM");

    testing::internal::CaptureStdout();
    EXPECT_EQ(PortState_Prepare(), 0);
    std::string out = testing::internal::GetCapturedStdout();

    auto outside = [](const char* name, const void* at, u32 size) {
        char line[160];
        snprintf(line, sizeof line, "[savestate] session entry %s (0x%08X +0x%X) is outside the saved memory\n", name,
                 (u32)(uintptr_t)at, size);
        return std::string(line);
    };
    EXPECT_NE(out.find(outside("on the heap", heap.data(), 16)), std::string::npos) << out;
    // A range registered with a null name is printed as a question mark.
    EXPECT_NE(out.find(outside("?", &onStack, 1)), std::string::npos) << out;
    EXPECT_NE(out.find(outside("past EWRAM", reinterpret_cast<void*>(0x0203FFFC), 8)), std::string::npos) << out;
    // Every variable the program itself registers lies in the saved memory.
    size_t lines = 0;
    for (size_t at = out.find("is outside"); at != std::string::npos; at = out.find("is outside", at + 1)) lines++;
    EXPECT_EQ(lines, 3u) << out;

    int partCount;
    const StatePart* parts = PortState_Parts(&partCount);
    ASSERT_EQ(partCount, kStatePartCount);
    const char* names[] = {"EWRAM", "IWRAM", "IO", "PLTT", "VRAM", "OAM", ".data", ".bss", ".data$"};
    // Summed over the three host sections only, because the summary line checked further down
    // reports host bytes without the console's own memory.
    u32 hostBytes = 0;
    for (int i = 0; i < partCount; i++) {
        EXPECT_STREQ(parts[i].name, names[i]);
        EXPECT_EQ(parts[i].host, i >= 6 ? 1u : 0u) << names[i];
        hostBytes += parts[i].host ? parts[i].length : 0;
    }
    // An initialised variable and a zero-initialised one lie in their host parts.
    static u32 initialised = 7;
    auto holds = [](const StatePart& p, const void* at) {
        return p.address <= (u32)(uintptr_t)at && (u32)(uintptr_t)at < p.address + p.length;
    };
    EXPECT_TRUE(holds(parts[6], &initialised));
    EXPECT_TRUE(holds(parts[7], &kept));

    // The DMA channels' source and destination registers are left out, 8 bytes each.
    for (u32 address : {0x040000B0u, 0x040000BCu, 0x040000C8u, 0x040000D4u}) {
        const SessionRange* r = MergedAt(address);
        ASSERT_NE(r, nullptr) << std::hex << address;
        // The channels are 12 bytes apart and 8 are left out, so 0x040000B0 ends at 0x040000B8 and
        // the next begins at 0x040000BC. The 4 bytes between keep the ranges from being joined.
        EXPECT_EQ(r->start, address);
        EXPECT_EQ(r->end, address + 8);
        EXPECT_STREQ(r->name, "DMA source and destination");
    }

    int count;
    const SessionRange* rows = PortState_MergedRanges(&count);
    u32 leftOut = 0;
    // Joined ranges do not overlap, so no byte is counted twice, and count is the number of joined
    // rows, not of registrations.
    for (int i = 0; i < count; i++) leftOut += rows[i].end - rows[i].start;
    char summary[200];
    snprintf(summary, sizeof summary,
             "[savestate] save states: %u bytes of host data in 3 parts, %d session ranges (%u bytes) left out\n",
             hostBytes, count, leftOut);
    // Only the tail of the output is compared, since the lines about outside ranges come before
    // the summary.
    EXPECT_TRUE(out.size() >= strlen(summary) && out.compare(out.size() - strlen(summary), std::string::npos, summary) == 0)
        << out;

    // Later calls only answer.
    testing::internal::CaptureStdout();
    EXPECT_EQ(PortState_Prepare(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The loop makes 530 minus count calls whatever number of rows is there at the start. With 100
// rows that is 430 calls, of which 412 fill the table to 512 and 18 are counted as past it.
TEST(SessionRanges, OverflowIsLoudAndSwitchesSaveStatesOff) {
    // The statement runs in a child process, and the pattern is matched against its stderr alone.
    // That is why the captured stdout is printed again there together with the results.
    EXPECT_EXIT(
        {
            static u8 block[600];
            int count;
            PortState_SessionRanges(&count);
            for (int i = 0; count + i < 530; i++) PortState_Exclude(&block[i], 1, "filler");
            PortState_SessionRanges(&count);
            int past = PortState_SessionOverflow();
            testing::internal::CaptureStdout();
            int r = PortState_StartupCheck();
            std::string out = testing::internal::GetCapturedStdout();
            // The preparation does not say it again, and its summary says save states are off.
            testing::internal::CaptureStdout();
            int prepared = PortState_Prepare();
            std::string summary = testing::internal::GetCapturedStdout();
            fprintf(stderr, "count=%d past=%d r=%d refused=%d %s| %d %s", count, past, r, PortState_Refused(),
                    out.c_str(), prepared, summary.c_str());
            exit(0);
        },
        testing::ExitedWithCode(0),
        "count=512 past=18 r=-1 refused=1 \\[savestate\\] 18 session entries past the 512 this file holds: save "
        "states are off\n\\| -1 \\[savestate\\] save states: [0-9]+ bytes of host data in 3 parts, [0-9]+ session "
        "ranges \\([0-9]+ bytes\\) left out; OFF\n$");
}

TEST(SessionRanges, StartupCheckPassesQuietlyWhenEverythingFits) {
    testing::internal::CaptureStdout();
    // Passes after the overflow test too, because the table was filled only in that test's child
    // process.
    EXPECT_EQ(PortState_StartupCheck(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(PortState_Refused(), 0);
}

}  // namespace

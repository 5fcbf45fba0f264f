/*
 * Checks the routines for sprite templates, palette fades, OAM clearing, checksums, tile maps and
 * save memory against results worked out by hand. Some are reached through function pointers,
 * which StoreRoutinesToIRAM and SetSramFastFunc fill and which must be set before use. The tests
 * work on the program's own globals, such as gOam, the fade tables and the pointers themselves, so
 * a test that swaps a pointer or overwrites neighbouring memory puts it back before it ends.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

TEST(RamFunc, SlotsHoldTheProgramsRoutinesAndEntriesCallThrough) {
    StoreRoutinesToIRAM();
    SetSramFastFunc();
    EXPECT_EQ(PutOamHiRAMFunc, PutOamHi);
    EXPECT_EQ(PutOamLoRAMFunc, PutOamLo);
    EXPECT_EQ(DrawGlyphRAMFunc, DrawGlyph);
    EXPECT_EQ(ReadSramFast, ReadSramFast_Core);
    EXPECT_EQ(VerifySramFast, VerifySramFast_Core);
    // A template is a record count followed by three attribute halfwords per record. The base is
    // added to the third, 5 + 0x100 = 0x105, and the cursor moves on by the four halfwords of one
    // OAM entry.
    u16 data[4] = {1, 0, 0, 5};
    gOamLoPutIt = gOam;
    CallARM_PushToPrimaryOAM(3, 4, data, 0x100);
    EXPECT_EQ(gOam[2], 0x105);
    EXPECT_EQ(gOamLoPutIt, gOam + 4);
}

TEST(RamFunc, PutOamAddsPositionWithinEachAttributeField) {
    // Sums must not carry into the neighbouring bits: y 0xF0 + 0x20 = 0x110 keeps 0x10, and x
    // 0x1F0 + 0x20 = 0x210 keeps 0x010 with the 0x4000 above it intact. In the last row -8 is
    // 0x1F8, and adding 4 gives 0x1FC.
    const struct { int x, y; u16 a0, a1; u16 want0, want1; } cases[] = {
        {0, 0xF0, 0x0020, 0, 0x0010, 0},        // y wraps inside its byte, high byte = (y | a0)
        {0, 0xF0, 0x4020, 0, 0x4010, 0},
        {0x1F0, 0, 0, 0x4020, 0, 0x4010},       // x wraps inside its 9 bits
        {-8 & 0x1FF, 10, 0x8000, 0x0004, 0x800A, 0x01FC},
    };
    for (auto c : cases) {
        u16 data[4] = {1, c.a0, c.a1, 0};
        u16 entry[4] = {0, 0, 0, 0xBEEF};
        void* cursor = entry;
        PutOamExt(&cursor, c.x, c.y, data, 0);
        EXPECT_EQ(entry[0], c.want0) << c.x << "," << c.y;
        EXPECT_EQ(entry[1], c.want1) << c.x << "," << c.y;
        EXPECT_EQ(entry[3], 0xBEEF) << "the fourth halfword holds affine data and is left alone";
    }
}

TEST(RamFunc, PutOamWritesEveryRecordAndAnEmptyTemplateNothing) {
    u16 data[7] = {2, 0, 0, 1, 0x10, 0x20, 2};
    u16 entries[12] = {};
    void* cursor = entries;
    PutOamExt(&cursor, 5, 6, data, 0x40);
    // Records are three halfwords apart in the template but four apart in OAM, so two of them move
    // the cursor by eight.
    EXPECT_EQ(cursor, entries + 8);
    EXPECT_EQ(entries[2], 0x41);
    EXPECT_EQ(entries[4], 0x16);
    EXPECT_EQ(entries[5], 0x25);
    EXPECT_EQ(entries[6], 0x42);
    u16 empty[1] = {0};
    PutOamExt(&cursor, 5, 6, empty, 0);
    EXPECT_EQ(cursor, entries + 8);
}

// A battle scene's gauge puts its sprites every frame; pushes that never meet the frame's OAM
// sync once walked past the table and over the save-memory routine words in fast RAM.
TEST(RamFunc, PutOamKeepsToTheSpriteTableAndLeavesTheFastRamAfterItAlone) {
    // The words after the table are fast RAM of their own, so they are reached by address, not
    // as elements past the table's end.
    u16* const end = HlvPtr<u16>(0x03003140 + 8 * 128);
    ASSERT_EQ((void*)(end - 4 * 128), (void*)gOam);
    // fromEnd counts entries of four halfwords back from the table's end; -5 puts the cursor 20
    // halfwords past it, still inside the 64 that are watched.
    const struct { int fromEnd; u16 records; int written; } cases[] = {
        {3, 2, 2},   // room for three: both
        {1, 2, 1},   // room for one: the first
        {0, 2, 0},   // the table full
        {-5, 1, 0},  // a cursor already past it
    };
    for (auto c : cases) {
        u16 data[1 + 3 * 2] = {c.records, 0, 0, 7, 0, 0, 7};
        // These halfwords belong to other code, so they are saved here and restored below. The
        // checks in between are EXPECT and not ASSERT, because leaving early would skip the
        // restore.
        u16 saved[64];
        memcpy(saved, end, sizeof saved);
        for (int i = 0; i < 64; i++) end[i] = 0xA5A5;
        // Clears the last three entries, so that a 7 found there later was written by this case.
        for (int i = 0; i < 4 * 3; i++) (end - 4 * 3)[i] = 0;
        void* cursor = end - 4 * c.fromEnd;
        PutOamExt(&cursor, 1, 2, data, 0);
        for (int i = 0; i < 64; i++) EXPECT_EQ(end[i], 0xA5A5) << "from end " << c.fromEnd << " word " << i;
        int got = 0;
        for (int k = 0; k < c.fromEnd && k < 3; k++) got += (end - 4 * c.fromEnd)[4 * k + 2] == 7;
        EXPECT_EQ(got, c.written) << "from end " << c.fromEnd;
        EXPECT_EQ(cursor, (void*)(end - 4 * c.fromEnd + 4 * c.written)) << "from end " << c.fromEnd;
        memcpy(end, saved, sizeof saved);
    }
}

TEST(RamFunc, ColorFadeTickStepsStoredComponentsAndClampsTheShownOnes) {
    // Components are stored 32 too high, which leaves room to run past both ends: 42 shows as 10,
    // 31 as 0, and 64 would be 32 and is held at 31. The stored byte itself wraps, 255 + 1 = 0.
    const struct { s8 step; u8 stored; u8 storedAfter; u16 shownRed; } cases[] = {
        {-1, 32, 31, 0}, {1, 63, 64, 31}, {2, 40, 42, 10}, {1, 255, 0, 0},
    };
    for (auto c : cases) {
        memset(gFadeComponentStep, 0, 32);
        gFadeComponentStep[3] = c.step;
        for (int i = 0; i < 16 * 3; i++) gFadeComponents[3 * 48 + i] = c.stored;
        gPaletteBuffer[2 * 16] = 0x1234;
        ColorFadeTick();
        EXPECT_EQ(gFadeComponents[3 * 48], c.storedAfter);
        EXPECT_EQ(gPaletteBuffer[3 * 16 + 5], c.shownRed | c.shownRed << 5 | c.shownRed << 10) << (int)c.step;
        EXPECT_EQ(gPaletteBuffer[2 * 16], 0x1234) << "a line with step 0 is untouched";
    }
    memset(gFadeComponentStep, 0, 32);
}

TEST(RamFunc, ClearOamHidesGroupsOfSixteenAndSkipsTheBiosArea) {
    u32 entries[2 * 40];
    memset(entries, 0x11, sizeof(entries));
    // 35 / 16 leaves two whole groups, entries 0 to 31. Just the first word of each is written;
    // its y of 160 lies below the screen.
    ClearOam(entries, 35);   // two groups
    EXPECT_EQ(entries[0], 0xA0u);
    EXPECT_EQ(entries[1], 0x11111111u);
    EXPECT_EQ(entries[2 * 31], 0xA0u);
    EXPECT_EQ(entries[2 * 32], 0x11111111u);
    ClearOam(HlvPtr(0x100), 128);   // nothing happens
}

TEST(RamFunc, Checksum32SumsAndXorsHalfwords) {
    const u16 a[3] = {1, 2, 3};
    EXPECT_EQ(Checksum32(a, 6), 0x00000006u);
    const u16 b[2] = {0xFFFF, 0x0002};
    // The low half is the sum cut to 16 bits, 0xFFFF + 2 = 0x0001, and the high half the exclusive
    // or, 0xFFFD.
    EXPECT_EQ(Checksum32(b, 4), 0xFFFD0001u);
    EXPECT_EQ(Checksum32(b, 1), 0xFFFFFFFFu) << "at least one halfword";
}

TEST(RamFunc, TileMapRectanglesUseRowsOf32) {
    u16 map[32 * 5] = {};
    // TmFillRect takes the last column and row, so 1 and 2 fill two columns by three rows;
    // TmCopyRect below takes plain counts.
    TmFillRect(map + 33, 1, 2, 7);
    EXPECT_EQ(map[33], 7);
    EXPECT_EQ(map[34], 7);
    EXPECT_EQ(map[35], 0);
    EXPECT_EQ(map[33 + 64], 7);
    EXPECT_EQ(map[33 + 96], 0);
    u16 dst[32 * 4] = {};
    TmCopyRect(map + 33, dst, 2, 3);
    EXPECT_EQ(dst[65], 7);
    TmCopyRect(map, dst + 2, 0, 3);
    EXPECT_EQ(dst[2], 0);
    // TSA: 2 x 2, the bottom row first.
    const u16 tsa[5] = {0x0101, 1, 2, 3, 4};
    u16 out[64] = {};
    TmApplyTsa(out, tsa, 0x1000);
    EXPECT_EQ(out[0], 0x1003);
    EXPECT_EQ(out[1], 0x1004);
    EXPECT_EQ(out[32], 0x1001);
    EXPECT_EQ(out[33], 0x1002);
}

u32 sVerifyCalls;
// Nonzero means a mismatch. The result grows with each call, so the 3 returned below shows that
// the last attempt's result is passed on.
u32 AlwaysDifferent(const void*, const void*, u32) { return ++sVerifyCalls; }

TEST(RamFunc, SaveMemoryWriteIsVerifiedAtMostThreeTimes) {
    SetSramFastFunc();
    u8* sram = HlvPtr(HLV_SRAM_BASE + 0x100);
    const u8 data[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(WriteAndVerifySramFast(data, sram, 5), 0u);
    u8 back[5];
    ReadSramFast(sram, back, 5);
    EXPECT_EQ(memcmp(back, data, 5), 0);
    sram[2] = 9;
    // The differing byte is at 0x102; the routine reports the address just after it.
    EXPECT_EQ(VerifySramFast(data, sram, 5), HLV_SRAM_BASE + 0x103);
    VerifySramFast = AlwaysDifferent;
    sVerifyCalls = 0;
    EXPECT_EQ(WriteAndVerifySramFast(data, sram, 5), 3u);
    EXPECT_EQ(sVerifyCalls, 3u);
    SetSramFastFunc();
}

}  // namespace

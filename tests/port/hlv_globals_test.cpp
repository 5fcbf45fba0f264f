/*
 * Checks the table of globals that sit at fixed handheld addresses. One test keeps each row inside
 * the handheld's RAM, another compares rows in pairs for shared bytes, and a third keeps an alias
 * inside the global it names. An overlap passes when a chain of aliasOf names links the two rows,
 * or when they belong to different groups of one shared area. The last test ties a few real
 * symbols to their addresses.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "port/hlv_map.h"

namespace {

// The whole range has to fit, not just its start: with EWRAM's 0x40000 bytes, 4 bytes at
// 0x0203FFFC fit (0x3FFFC + 4 = 0x40000) and 5 do not.
bool InRam(u32 address, u32 size) {
    auto inside = [&](u32 base, u32 length) { return address >= base && address - base + size <= length; };
    return inside(HLV_EWRAM_BASE, HLV_EWRAM_SIZE) || inside(HLV_IWRAM_BASE, HLV_IWRAM_SIZE);
}

TEST(FixedGlobals, LieInsideHandheldRam) {
    for (u32 i = 0; i < gHlvGlobalRowCount; i++) {
        const HlvGlobalRow& r = gHlvGlobalRows[i];
        EXPECT_GT(r.size, 0u) << r.name;
        EXPECT_TRUE(InRam(r.address, r.size)) << r.name;
    }
}

// Whether the row, or the global it overlays, and so on, is declared over the named global.
bool AliasChainReaches(const HlvGlobalRow& row, const char* name) {
    const char* of = row.aliasOf;
    // A chain without a loop is no longer than the table, so the depth limit matters only for
    // aliases that name each other in a circle: the walk then ends with false.
    for (u32 depth = 0; of && depth < gHlvGlobalRowCount; depth++) {
        if (strcmp(of, name) == 0) return true;
        const char* next = nullptr;
        for (u32 i = 0; i < gHlvGlobalRowCount; i++)
            if (strcmp(gHlvGlobalRows[i].name, of) == 0) next = gHlvGlobalRows[i].aliasOf;
        of = next;
    }
    return false;
}

const HlvGlobalRow* FindRow(const char* name) {
    for (u32 i = 0; i < gHlvGlobalRowCount; i++)
        if (strcmp(gHlvGlobalRows[i].name, name) == 0) return &gHlvGlobalRows[i];
    return nullptr;
}

// The group of a shared area that the row, or the global it overlays, and so on, belongs to
// (the area's own alias on the chain), or null.
const HlvGlobalRow* SharedAreaGroup(const HlvGlobalRow& row) {
    const HlvGlobalRow* at = &row;
    for (u32 depth = 0; at && at->aliasOf && depth < gHlvGlobalRowCount; depth++) {
        const HlvGlobalRow* of = FindRow(at->aliasOf);
        // With x over g and g over a shared area, both x and g give g: the last row before the
        // area stands for its whole group.
        if (of && of->sharedArea) return at;
        at = of;
    }
    return nullptr;
}

TEST(FixedGlobals, NoTwoOverlapUnlessDeclaredAliases) {
    for (u32 i = 0; i < gHlvGlobalRowCount; i++) {
        for (u32 j = i + 1; j < gHlvGlobalRowCount; j++) {
            const HlvGlobalRow& a = gHlvGlobalRows[i];
            const HlvGlobalRow& b = gHlvGlobalRows[j];
            // Ranges that only touch do not count: 4 bytes at 0x02000000 and a row at 0x02000004
            // share nothing.
            bool overlap = a.address < b.address + b.size && b.address < a.address + a.size;
            if (!overlap) continue;
            bool declared = AliasChainReaches(a, b.name) || AliasChainReaches(b, a.name);
            // Two groups of one shared area: used at different times.
            const HlvGlobalRow* ga = SharedAreaGroup(a);
            const HlvGlobalRow* gb = SharedAreaGroup(b);
            // Rows of the same group have ga == gb and get no excuse here; they still need an
            // alias chain between them.
            if (ga && gb && ga != gb && strcmp(ga->aliasOf, gb->aliasOf) == 0) declared = true;
            EXPECT_TRUE(declared) << a.name << " overlaps " << b.name;
        }
    }
}

TEST(FixedGlobals, AliasesNameAnExistingGlobalTheyLieInside) {
    for (u32 i = 0; i < gHlvGlobalRowCount; i++) {
        const HlvGlobalRow& a = gHlvGlobalRows[i];
        if (!a.aliasOf) continue;
        bool found = false;
        for (u32 j = 0; j < gHlvGlobalRowCount; j++) {
            const HlvGlobalRow& b = gHlvGlobalRows[j];
            if (strcmp(b.name, a.aliasOf) != 0) continue;
            found = true;
            EXPECT_TRUE(a.address >= b.address && a.address + a.size <= b.address + b.size) << a.name;
        }
        EXPECT_TRUE(found) << a.name << " aliases an unknown global " << a.aliasOf;
    }
}

TEST(FixedGlobals, SymbolsSitAtTheirHandheldAddresses) {
    EXPECT_EQ((u32)(uintptr_t)&gMainCallback, 0x02024CB8u);
    EXPECT_EQ((u32)(uintptr_t)gProcTreeRootArray, 0x02026A70u);
    EXPECT_EQ((u32)(uintptr_t)&gBmSt, 0x0202BCB0u);
    EXPECT_EQ((u32)(uintptr_t)gIRQHandlers, 0x030030F0u);
    EXPECT_EQ((u32)(uintptr_t)&gBiosIntrVector, HLV_ADDR_INTR_VECTOR);
    // Through the symbol and through the address is the same memory.
    gBiosIntrCheck = 0x1234;
    EXPECT_EQ(*HlvPtr<u32>(HLV_ADDR_INTR_CHECK), 0x1234u);
    gBiosIntrCheck = 0;
}

}  // namespace

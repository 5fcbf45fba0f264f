// Reads and writes through addresses that are not plain memory (mirrors, open bus, the
// BIOS area), with the results the handheld gives.
#include <cstring>
#include "port/memmap.h"

// Resolves handheld bus addresses by their top byte. The loads share BusWord, which folds mirrors
// onto one copy and yields the aligned word, then rotate or shift it to the width asked; the store
// has its own switch. Open-bus and BIOS values come from the caller.
static inline u32 Ror32(u32 v, u32 n) { n &= 31; return n ? (v >> n) | (v << (32 - n)) : v; }
static inline u32 Word(u32 address) { return *HlvPtr<u32>(address); }

static u32 BusWord(u32 address, u32 openBus, u32 biosWord) {
    if (address > 0x0FFFFFFF) return openBus;
    switch (address >> 24) {
    case 0x00: return address < HLV_BIOS_END ? biosWord : openBus;
    case 0x01: return openBus;
    case 0x02: return Word(HLV_EWRAM_BASE + (address & 0x3FFFC));
    case 0x03: return Word(HLV_IWRAM_BASE + (address & 0x7FFC));
    case 0x04: return (address & 0xFFFC00) ? openBus : Word(address & ~3u);
    case 0x05: return Word(HLV_PLTT_BASE + (address & 0x3FC));
    case 0x06: {
        u32 offset = address & 0x1FFFC;
        // The upper 32 KB of the 128 KB window repeat the block before them: offset 0x18004 reads
        // 0x10004.
        if (offset >= 0x18000) offset -= 0x8000;
        return Word(HLV_VRAM_BASE + offset);
    }
    case 0x07: return Word(HLV_OAM_BASE + (address & 0x3FC));
    case 0x0E:
    // One byte fills all four lanes: 0x5A reads as 0x5A5A5A5A.
    case 0x0F: return 0x01010101u * *HlvPtr(HLV_SRAM_BASE + (address & 0x7FFF));
    default: {  // 0x08 to 0x0D: the cartridge
        u32 offset = address & 0x1FFFFFC;
        if (offset < PortRomSize()) return PortRomHlvWord(HLV_ROM_BASE + offset);
        // Past the image, each halfword reads as half its own address: 0x09000004 gives
        // 0x00030002.
        u32 low = (address >> 1) & 0xFFFE;
        return low | (low + 1) << 16;
    }
    }
}

u32 PortHlvLoad32(u32 address, u32 openBus, u32 biosWord) {
    // A misaligned load rotates the aligned word: 0x44332211 read at offset 1 gives 0x11443322.
    return Ror32(BusWord(address, openBus, biosWord), 8 * (address & 3));
}

u32 PortHlvLoad16(u32 address, u32 openBus, u32 biosWord) {
    u32 half = BusWord(address, openBus, biosWord) >> (8 * (address & 2)) & 0xFFFF;
    // An odd address rotates the halfword across 32 bits: 0x2211 becomes 0x11000022.
    return (address & 1) ? Ror32(half, 8) : half;
}

u32 PortHlvLoad8(u32 address, u32 openBus, u32 biosWord) {
    return BusWord(address, openBus, biosWord) >> (8 * (address & 3)) & 0xFF;
}

void PortHlvStore8(u32 address, u8 value) {
    if (address > 0x0FFFFFFF) return;
    // Palette and video memory take a byte as a whole halfword: 0x12 written to 0x05000003 stores
    // 0x1212 at 0x05000002.
    u16 both = (u16)(value | value << 8);
    switch (address >> 24) {
    case 0x02: *HlvPtr(HLV_EWRAM_BASE + (address & 0x3FFFF)) = value; return;
    case 0x03: *HlvPtr(HLV_IWRAM_BASE + (address & 0x7FFF)) = value; return;
    case 0x04:
        if (!(address & 0xFFFC00)) *HlvPtr(address) = value;
        return;
    case 0x05: *HlvPtr<u16>(HLV_PLTT_BASE + (address & 0x3FE)) = both; return;
    case 0x06: {
        u32 offset = address & 0x1FFFF;
        // The limit depends on the video mode; byte writes at or above it are dropped.
        u32 limit = (HLV_REG16(REG_ADDR_DISPCNT) & 7) < 3 ? 0x10000 : 0x14000;
        if (offset < limit) *HlvPtr<u16>(HLV_VRAM_BASE + (address & 0x1FFFE)) = both;
        return;
    }
    case 0x0E:
    case 0x0F: *HlvPtr(HLV_SRAM_BASE + (address & 0x7FFF)) = value; return;
    default: return;  // BIOS, cartridge, OAM and unmapped areas ignore byte writes
    }
}

// The BIOS calls. The copies keep the handheld's refusal to read from the BIOS area; the
// decompressors read cartridge bytes, so they never read past the region the stream lies in
// nor write past the region of their destination, whatever the stream claims.
#include "port/bios.h"
#include <cmath>
#include <cstring>
#include "port/frame.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/psg.h"
#include "port/startup.h"

// Carries out the handheld's BIOS calls on the host: copies, decompression, resets, division,
// roots, arctangents and affine matrices. Addresses are handled as 32-bit numbers and HlvPtr turns
// them into pointers for access. The decoders share one path: Begin reads the header and bounds
// the output, Fetch and Next bound the input, and Put counts down what is left to write. A broken
// stream ends its decoder early with the output so far left in place, while a division by zero can
// run frames forever.
static inline u32 Addr(const void* p) { return (u32)(uintptr_t)p; }
static inline u32 CallerAddress(void* ra) { return (u32)(uintptr_t)ra; }

// ---- Copies ----

constexpr int kBiosCopySiteMax = 16;
static u32 sBiosCopySites[kBiosCopySiteMax];
static u32 sBiosCopySiteCount;
PORT_STATE_SESSION(sBiosCopySites)
PORT_STATE_SESSION(sBiosCopySiteCount)

// The handheld's BIOS refuses a source in its own area and an incrementing source that
// runs past the top of the address space; the first refusal of each calling site is logged.
static bool CopySourceRefused(const char* name, u32 src, u32 dst, u32 size, bool fill, u32 caller) {
    // The sum is taken in 64 bits so that it cannot wrap: 8 bytes from 0xFFFFFFFC end at
    // 0x100000003 and are refused. A fill reads a single unit, so only the BIOS limit applies to
    // it.
    bool refused = src < HLV_BIOS_END || (!fill && size != 0 && (u64)src + size - 1 > 0xFFFFFFFFull);
    if (!refused) return false;
    for (u32 i = 0; i < sBiosCopySiteCount; i++)
        if (sBiosCopySites[i] == caller) return true;
    // Once the table is full, refusals at new sites are no longer logged, but the copy is still
    // skipped.
    if (sBiosCopySiteCount < kBiosCopySiteMax) {
        sBiosCopySites[sBiosCopySiteCount++] = caller;
        PortLog("[bios-copy] %s from 0x%08X (0x%X bytes) to 0x%08X skipped, as the HLV BIOS does: the source is "
                "in the BIOS area (host caller 0x%08X, frame %u; first time at this site)\n",
                name, src, size, dst, caller, gPortFrameCount);
    }
    return true;
}

// Units are copied in ascending order, one read per unit. An overlapping copy to one unit above
// the source therefore repeats the first unit throughout, which memmove would not do.
template <typename Unit>
static void CopyUnits(u32 src, u32 dst, u32 count, bool fill) {
    // Misaligned addresses are rounded down: 0x02000003 becomes 0x02000002 for halfwords and
    // 0x02000000 for words.
    src &= ~(u32)(sizeof(Unit) - 1);
    dst &= ~(u32)(sizeof(Unit) - 1);
    volatile const Unit* s = HlvPtr<volatile const Unit>(src);
    Unit* d = HlvPtr<Unit>(dst);
    for (u32 i = 0; i < count; i++) {
        d[i] = *s;
        if (!fill) s++;
    }
}

static void CpuSetAt(const void* src, void* dst, u32 control, u32 caller) {
    u32 count = control & CPU_SET_COUNT_MASK;
    bool fill = (control & CPU_SET_FILL) != 0;
    bool wide = (control & CPU_SET_32BIT) != 0;
    u32 size = count * (wide ? 4 : 2);
    if (CopySourceRefused("CpuSet", Addr(src), Addr(dst), size, fill, caller)) return;
    if (wide) CopyUnits<u32>(Addr(src), Addr(dst), count, fill);
    else CopyUnits<u16>(Addr(src), Addr(dst), count, fill);
}

void CpuSet(const void* src, void* dst, u32 control) {
    // The return address is taken here, in the entry point, because a helper's own could lie in
    // this code and make different callers look like one site.
    CpuSetAt(src, dst, control, CallerAddress(__builtin_return_address(0)));
}

void CpuFastSet(const void* src, void* dst, u32 control) {
    // The count is in words and rounded up to a multiple of eight: 9 becomes 16, so 64 bytes are
    // written and the destination must have room for them.
    u32 count = ((control & CPU_SET_COUNT_MASK) + 7) & ~7u;
    bool fill = (control & CPU_SET_FILL) != 0;
    if (CopySourceRefused("CpuFastSet", Addr(src), Addr(dst), count * 4, fill,
                          CallerAddress(__builtin_return_address(0))))
        return;
    CopyUnits<u32>(Addr(src), Addr(dst), count, fill);
}

// ---- Decompression ----

u64 PortBiosRegionEnd(u32 address) {
    for (int i = 0; i < HLV_REGION_COUNT; i++) {
        const char* name;
        u32 base, size;
        if (!PortMemRegion(i, &name, &base, &size)) continue;
        // With a cartridge loaded, the bound is the end of its image and not the end of the whole
        // cartridge area.
        if (i == HLV_REGION_ROM && PortRomSize() != 0) size = PortRomSize();
        // Subtracting after the lower check avoids a 32-bit overflow of base + size.
        if (address >= base && address - base < size) return (u64)base + size;
    }
    // An address in no known region is bounded only by the top of the address space.
    return 0x100000000ull;
}

namespace {
// `at` is the next byte to read and `end` is exclusive, held in 64 bits because it can be
// 0x100000000. `failed` limits the message to one per stream.
struct StreamIn {
    u32 at;
    u64 end;
    const char* name;
    u32 start;
    bool failed;
};

// `start` stays fixed so that back references can be checked against what has been written.
struct StreamOut {
    u32 start;
    u32 at;
    u32 left;   // bytes still to write
};
}  // namespace

// Reads any address of the stream without moving `at`, which the Huffman tree walk needs. The
// check against `start` also catches an address that wrapped past 32 bits.
static bool Fetch(StreamIn* in, u32 address, u8* byte) {
    if ((u64)address >= in->end || address < in->start) {
        if (!in->failed)
            PORT_LOG_LIMITED(1, "[bios] %s: the stream at 0x%08X runs past the end of its memory region at 0x%08X; "
                                "decompression stops there\n",
                             in->name, in->start, (u32)in->end);
        in->failed = true;
        return false;
    }
    *byte = *HlvPtr<const u8>(address);
    return true;
}

static bool Next(StreamIn* in, u8* byte) {
    if (!Fetch(in, in->at, byte)) return false;
    in->at++;
    return true;
}

// Does not test `left` itself: callers must see that it is above zero, or it would wrap and the
// output would lose its bound.
static inline void Put(StreamOut* out, u8 byte) {
    *HlvPtr<u8>(out->at++) = byte;
    out->left--;
}

// Reads the header and fixes the output bound: the claimed size, cut at the end of the
// destination's region. Returns false when not even the header can be read.
static bool Begin(const char* name, const void* src, void* dst, StreamIn* in, StreamOut* out, u32* header) {
    // On success `at` stands just after the 4-byte header. Header bytes 10 00 01 00 give a size of
    // 0x100; the low byte is left for the decoder to judge.
    in->at = in->start = Addr(src);
    in->end = PortBiosRegionEnd(Addr(src));
    in->name = name;
    in->failed = false;
    u8 b[4];
    for (u8& x : b)
        if (!Next(in, &x)) return false;
    *header = b[0] | b[1] << 8 | b[2] << 16 | (u32)b[3] << 24;
    u32 size = *header >> 8;
    u64 room = PortBiosRegionEnd(Addr(dst)) - Addr(dst);
    if (size > room) {
        PORT_LOG_LIMITED(1, "[bios] %s: the stream at 0x%08X claims 0x%X bytes but its destination 0x%08X holds only "
                            "0x%X; output stops there\n",
                         name, in->start, size, Addr(dst), (u32)room);
        size = (u32)room;
    }
    out->start = out->at = Addr(dst);
    out->left = size;
    return true;
}

static void LZ77Decode(const char* name, const void* src, void* dst) {
    StreamIn in;
    StreamOut out;
    u32 header;
    if (!Begin(name, src, dst, &in, &out, &header)) return;
    while (out.left > 0) {
        u8 flags;
        if (!Next(&in, &flags)) return;
        // Flag bits are used from the top down: a clear bit means one literal byte, a set bit a
        // two-byte back reference.
        for (int bit = 7; bit >= 0 && out.left > 0; bit--) {
            u8 b0, b1;
            if (!(flags >> bit & 1)) {
                if (!Next(&in, &b0)) return;
                Put(&out, b0);
                continue;
            }
            if (!Next(&in, &b0) || !Next(&in, &b1)) return;
            // The bytes 0x20 0x03 mean length 5 and distance 4.
            u32 length = (b0 >> 4) + 3;
            u32 distance = ((b0 & 0x0F) << 8 | b1) + 1;
            if (distance > out.at - out.start) {
                PORT_LOG_LIMITED(1, "[bios] %s: the stream at 0x%08X refers back before the start of its output "
                                    "0x%08X; decompression stops there\n",
                                 name, in.start, out.start);
                return;
            }
            // Copied byte by byte because the source may overlap the output being written:
            // distance 1 repeats the last byte `length` times.
            for (; length > 0 && out.left > 0; length--) Put(&out, *HlvPtr<const u8>(out.at - distance));
        }
    }
}

static void RLDecode(const char* name, const void* src, void* dst) {
    StreamIn in;
    StreamOut out;
    u32 header;
    if (!Begin(name, src, dst, &in, &out, &header)) return;
    if (header < 256) return;
    while (out.left > 0) {
        u8 flag, b;
        if (!Next(&in, &flag)) return;
        // Flag 0x82 repeats the next byte 5 times; flag 0x02 copies the next 3 bytes as they are.
        if (flag & 0x80) {
            if (!Next(&in, &b)) return;
            for (u32 n = (flag & 0x7F) + 3u; n > 0 && out.left > 0; n--) Put(&out, b);
        } else {
            for (u32 n = (flag & 0x7F) + 1u; n > 0 && out.left > 0; n--) {
                if (!Next(&in, &b)) return;
                Put(&out, b);
            }
        }
    }
}

static void HuffDecode(const char* name, const void* src, void* dst) {
    StreamIn in;
    StreamOut out;
    u32 header;
    if (!Begin(name, src, dst, &in, &out, &header)) return;
    u32 unitBits = header & 0x0F;
    if (unitBits != 4 && unitBits != 8) {
        PORT_LOG_LIMITED(1, "[bios] %s: the stream at 0x%08X has data units of %u bits (4 or 8 are possible); "
                            "nothing is written\n",
                         name, in.start, unitBits);
        return;
    }
    u8 treeSize;
    if (!Fetch(&in, in.start + 4, &treeSize)) return;
    const u32 root = in.start + 5;
    // The size byte counts pairs of bytes, less one, and includes itself: a value of 3 puts the
    // bit stream 8 bytes after it, at start + 12.
    in.at = in.start + 4 + ((u32)treeSize + 1) * 2;
    u32 node = root;
    u8 nodeByte;
    if (!Fetch(&in, node, &nodeByte)) return;
    u32 word = 0, wordBits = 0;
    while (out.left > 0) {
        u8 w[4];
        for (u8& x : w)
            if (!Next(&in, &x)) return;
        u32 bits = w[0] | w[1] << 8 | w[2] << 16 | (u32)w[3] << 24;
        // The bits of each little-endian word are used from the highest down.
        for (int i = 31; i >= 0 && out.left > 0; i--) {
            u32 right = bits >> i & 1;
            // Children lie in pairs at even addresses. From a node at 0x02000005 with byte 0x01,
            // the left child is at 0x02000008 and the right one at 0x02000009.
            u32 child = (node & ~1u) + (nodeByte & 0x3F) * 2u + 2 + right;
            // Bit 7 marks the left child as data and bit 6 the right one.
            bool isData = (nodeByte & (right ? 0x40 : 0x80)) != 0;
            u8 childByte;
            if (!Fetch(&in, child, &childByte)) return;
            if (!isData) {
                node = child;
                nodeByte = childByte;
                continue;
            }
            // Units fill the word from its low end: the 4-bit units 1 and then 2 give 0x21.
            word |= (u32)(childByte & ((1u << unitBits) - 1)) << wordBits;
            wordBits += unitBits;
            node = root;
            if (!Fetch(&in, node, &nodeByte)) return;
            // Output is written in whole words, the last one cut to the bytes still due. If the
            // stream ends early, a partly filled word is dropped.
            if (wordBits == 32) {
                for (int k = 0; k < 4 && out.left > 0; k++) Put(&out, (u8)(word >> (8 * k)));
                word = wordBits = 0;
            }
        }
    }
}

// The variants of a call share one decoder and differ only in the name given to the log.
void LZ77UnComp(const void* src, void* dst) { LZ77Decode("LZ77UnComp", src, dst); }
void LZ77UnCompWram(const void* src, void* dst) { LZ77Decode("LZ77UnCompWram", src, dst); }
void LZ77UnCompVram(const void* src, void* dst) { LZ77Decode("LZ77UnCompVram", src, dst); }
void RLUnComp(const void* src, void* dst) { RLDecode("RLUnComp", src, dst); }
void RLUnCompWram(const void* src, void* dst) { RLDecode("RLUnCompWram", src, dst); }
void RLUnCompVram(const void* src, void* dst) { RLDecode("RLUnCompVram", src, dst); }
void HuffUnComp(const void* src, void* dst) { HuffDecode("HuffUnComp", src, dst); }

// ---- Resets ----

static void ClearRange(u32 start, u32 end) { memset(HlvPtr(start), 0, end - start); }

void RegisterRamReset(u32 flags) {
    if (flags & RESET_EWRAM) ClearRange(HLV_EWRAM_BASE, HLV_EWRAM_BASE + HLV_EWRAM_SIZE);
    // Leaves the top 0x200 bytes of the area alone; SoftReset clears those itself.
    if (flags & RESET_IWRAM) ClearRange(HLV_IWRAM_BASE, HLV_IWRAM_BASE + 0x7E00);
    if (flags & RESET_PALETTE) ClearRange(HLV_PLTT_BASE, HLV_PLTT_BASE + 0x400);
    if (flags & RESET_VRAM) ClearRange(HLV_VRAM_BASE, HLV_VRAM_BASE + HLV_VRAM_SIZE);
    if (flags & RESET_OAM) ClearRange(HLV_OAM_BASE, HLV_OAM_BASE + 0x400);
    if (flags & RESET_SIO_REGS) {
        // The key register lies inside the range cleared next, so its value is carried across.
        u16 keys = REG_KEYINPUT;
        ClearRange(0x04000120, 0x04000160);
        REG_KEYINPUT = keys;
    }
    if (flags & RESET_SOUND_REGS) {
        ClearRange(0x04000060, 0x040000B0);
        PortPsg_ResetIo();
    }
    if (flags & RESET_REGS) {
        ClearRange(0x04000000, 0x04000060);
        ClearRange(0x040000B0, 0x04000120);
        ClearRange(0x04000200, 0x04000210);
        // 0x0100 is 1.0 with eight fraction bits. With the other two terms cleared, this is the
        // identity matrix; all zeros would map the whole background to one point.
        REG_BG2PA = 0x0100;
        REG_BG2PD = 0x0100;
        REG_BG3PA = 0x0100;
        REG_BG3PD = 0x0100;
    }
    // Written whatever the flags are, even 0, and last, so that clearing the registers does not
    // undo it.
    REG_DISPCNT = 0x0080;
}

void SoftReset(u32 flags) {
    // Interrupts are switched off before the memory their handlers may use is cleared.
    REG_IME = 0;
    RegisterRamReset(flags);
    ClearRange(0x03007E00, 0x03008000);
    PortSoftReset();
}

void SoundBiasReset() {}
void SoundBiasSet() {}

// ---- Arithmetic ----

void PortBiosDivRegs(const char* name, s32 n, s32 d, u32 caller, s32* quotient, s32* remainder) {
    if (d == 0) {
        // Returns the quotient 1 for 0 and 1, and -1 for -1, with n itself as the remainder.
        if (n == 0 || n == 1 || n == -1) {
            *quotient = n == -1 ? -1 : 1;
            *remainder = n;
            return;
        }
        PortLog("[bios] %s: %d / 0 (host caller 0x%08X, frame %u). The HLV BIOS never returns from this division "
                "(only 0, 1 and -1 divided by 0 return), so the game stops here; frames and interrupts go on, as on "
                "the HLV.\n",
                name, n, caller, gPortFrameCount);
        for (;;) PortRunFrame();
    }
    // Magnitudes are taken unsigned, so the lowest s32 has one, and dividing it by -1 wraps back
    // to itself instead of trapping. The quotient rounds toward zero and the remainder takes the
    // sign of n: -7 / 2 gives -3 and -1.
    u32 un = n < 0 ? 0u - (u32)n : (u32)n;
    u32 ud = d < 0 ? 0u - (u32)d : (u32)d;
    u32 q = un / ud, r = un % ud;
    *quotient = (s32)(((n < 0) != (d < 0)) ? 0u - q : q);
    *remainder = (s32)(n < 0 ? 0u - r : r);
}

s32 Div(s32 n, s32 d) {
    s32 q, r;
    PortBiosDivRegs("Div", n, d, CallerAddress(__builtin_return_address(0)), &q, &r);
    return q;
}

s32 DivRem(s32 n, s32 d) {
    s32 q, r;
    PortBiosDivRegs("DivRem", n, d, CallerAddress(__builtin_return_address(0)), &q, &r);
    return r;
}

// Takes the divisor first, the reverse of Div.
s32 DivArm(s32 d, s32 n) {
    s32 q, r;
    PortBiosDivRegs("DivArm", n, d, CallerAddress(__builtin_return_address(0)), &q, &r);
    return q;
}

u16 Sqrt(u32 value) {
    // Starts at the highest power of four in 32 bits and finds one root bit per step. For 10, bit
    // 4 leaves 6 with root 4, then bit 1 leaves 1 with root 3. For 0 no bit is left and the root
    // is 0.
    u32 bit = 0x40000000;
    while (bit > value) bit >>= 2;
    u32 root = 0;
    for (; bit != 0; bit >>= 2) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return (u16)root;
}

// Evaluates a polynomial in -t squared, with 14 fraction bits. For t = 0x4000, which is 1.0, the
// sum ends at 32768 and the result is 0x2000, an eighth of a turn.
s32 ArcTan(s32 t) {
    static const s32 kCoefficients[7] = {912, 2332, 4022, 5802, 8321, 13905, 41721};
    s32 s = -((t * t) >> 14);
    s32 c = 169;
    for (s32 k : kCoefficients) c = ((c * s) >> 14) + k;
    return (t * c) >> 16;
}

// A full turn is 0x10000. The axes are answered first, which also keeps zero out of both
// divisions.
u16 ArcTan2(s16 x, s16 y) {
    if (y == 0) return x < 0 ? 0x8000 : 0;
    if (x == 0) return y > 0 ? 0x4000 : 0xC000;
    s32 ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    // Dividing the smaller side by the larger keeps the ratio within -0x4000 to 0x4000. For x = y
    // = 1 the result is 0x4000 - 0x2000 = 0x2000.
    if (ay >= ax) {
        s32 q = ((s32)x << 14) / y;
        return (u16)((y > 0 ? 0x4000 : 0xC000) - ArcTan(q));
    }
    s32 q = ((s32)y << 14) / x;
    s32 r = ArcTan(q);
    // Adds half a turn on the left side; on the right, a negative angle is brought into 0 to
    // 0xFFFF.
    if (x < 0) r += 0x8000;
    else if (y < 0) r += 0x10000;
    return (u16)r;
}

// A turn has 256 steps and 1.0 is 16384, reached at index 64. The mask lets callers add 64 for the
// cosine without wrapping the index themselves.
s16 BiosSine(u32 index) {
    static s16 sTable[256];
    static bool sFilled;
    if (!sFilled) {
        for (int i = 0; i < 256; i++) sTable[i] = (s16)std::trunc(16384.0 * std::sin(2.0 * 3.14159265358979323846 * i / 256.0));
        sFilled = true;
    }
    return sTable[index & 0xFF];
}

// Only the high byte of the angle counts. With both scales 0x100, angle 0 gives 0x100, 0, 0, 0x100
// and angle 0x4000 gives 0, -0x100, 0x100, 0.
static void AffineMatrix(s32 sx, s32 sy, u16 angle, s16* pa, s16* pb, s16* pc, s16* pd) {
    s32 sin = BiosSine(angle >> 8), cos = BiosSine((angle >> 8) + 64);
    *pa = (s16)((sx * cos) >> 14);
    *pb = (s16)(-((sx * sin) >> 14));
    *pc = (s16)((sy * sin) >> 14);
    *pd = (s16)((sy * cos) >> 14);
}

void BgAffineSet(const BgAffineSrcData* src, BgAffineDstData* dst, s32 count) {
    for (s32 i = 0; i < count; i++, src++, dst++) {
        AffineMatrix(src->sx, src->sy, src->alpha, &dst->pa, &dst->pb, &dst->pc, &dst->pd);
        // Uses the matrix entries as already rounded, so AffineMatrix must run first; the screen
        // point then maps to the texture point.
        dst->dx = src->texX - dst->pa * src->scrX - dst->pb * src->scrY;
        dst->dy = src->texY - dst->pc * src->scrX - dst->pd * src->scrY;
    }
}

void ObjAffineSet(const ObjAffineSrcData* src, void* dst, s32 count, s32 strideBytes) {
    u8* out = static_cast<u8*>(dst);
    // A stride of 2 packs a matrix into 8 bytes; a stride of 8 spreads its entries so that the
    // next matrix starts 32 bytes on.
    for (s32 i = 0; i < count; i++, src++, out += 4 * strideBytes) {
        s16 p[4];
        AffineMatrix(src->xScale, src->yScale, src->rotation, &p[0], &p[1], &p[2], &p[3]);
        for (int k = 0; k < 4; k++) memcpy(out + k * strideBytes, &p[k], 2);
    }
}

/*
 * Runs the port's BIOS calls against the emulated memory map and compares memory, return values
 * and log text with known results. The copy and decompression tests share two scratch areas in
 * work RAM: input goes to kSrc, kDst is prefilled with a marker, and bytes that still hold the
 * marker show where writing stopped. Tests of bad input also capture stdout and count the report
 * lines. The rest check division, roots, angles and affine matrices against tables, and then the
 * register and RAM reset.
 */
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <utility>
#include "port/bios.h"
#include "port/hlv_map.h"
#include "port/startup.h"
#include "tests/support/run_program.h"
#include "tests/support/streams.h"
#include "tools/testcart/testcart.h"

namespace {

// Scratch areas in EWRAM, clear of the game's globals.
u8* const kSrc = HlvPtr(0x02030000);
// The two areas are 0x4000 bytes apart, so a packed stream at kSrc must stay below 16 KiB or it
// runs into the output.
u8* const kDst = HlvPtr(0x02034000);
constexpr u32 kEwramEnd = HLV_EWRAM_BASE + HLV_EWRAM_SIZE;

// Works in blocks of 21 bytes: the first 7 repeat the block number and the next 14 are
// pseudo-random values from 0 to 7. For example, bytes 21 to 27 are all 1. The same n and seed
// give the same bytes, and for 1000 bytes no value exceeds 47, so the 0xEE marker cannot occur in
// the data.
Bytes Pattern(size_t n, unsigned seed) {
    Bytes b(n);
    unsigned x = seed;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        // Runs and repeats so that both packed forms of each format occur.
        b[i] = (i / 7) % 3 == 0 ? (unsigned char)(i / 21) : (unsigned char)(x >> 24 & 7);
    }
    return b;
}

void Place(u8* at, const Bytes& b) { memcpy(at, b.data(), b.size()); }

// ---- Copies ----

TEST(BiosCopy, CpuFastSetRoundsTheCountUpToEightWords) {
    // A count of 9 must copy 16 words, while 0 copies none instead of rounding up to 8. Source
    // words start at 0x1000, so a copied word is never mistaken for the zeros that d was cleared
    // to.
    const struct { u32 count; u32 copied; } cases[] = {{1, 8}, {8, 8}, {9, 16}, {0, 0}};
    for (auto c : cases) {
        u32* s = reinterpret_cast<u32*>(kSrc);
        u32* d = reinterpret_cast<u32*>(kDst);
        for (u32 i = 0; i < 32; i++) s[i] = 0x1000 + i, d[i] = 0;
        CpuFastSet(s, d, c.count);
        for (u32 i = 0; i < 32; i++) EXPECT_EQ(d[i], i < c.copied ? 0x1000 + i : 0u) << c.count << " word " << i;
    }
}

TEST(BiosCopy, CpuSetCopiesAndFillsInItsUnits) {
    u16* s = reinterpret_cast<u16*>(kSrc);
    u16* d = reinterpret_cast<u16*>(kDst);
    for (int i = 0; i < 8; i++) s[i] = (u16)(0x100 + i), d[i] = 0;
    CpuSet(s, d, 3);
    EXPECT_EQ(d[2], 0x102);
    EXPECT_EQ(d[3], 0);
    CpuSet(s + 1, d, CPU_SET_FILL | 4);   // the same source unit into each
    for (int i = 0; i < 4; i++) EXPECT_EQ(d[i], 0x101);
    // With the 32-bit flag a count of 2 moves 8 bytes. Word 1 held two fill values of 0x101 before
    // and must now hold s[2] and s[3].
    CpuSet(s, d, CPU_SET_32BIT | 2);
    EXPECT_EQ(reinterpret_cast<u32*>(d)[1], reinterpret_cast<u32*>(s)[1]);
    // Addresses are aligned down to the unit.
    memset(d, 0, 16);
    // kSrc + 1 falls back to s[0], which is 0x100, and kDst + 3 falls back to byte 2, which is
    // d[1].
    CpuSet(kSrc + 1, kDst + 3, 1);
    EXPECT_EQ(d[1], 0x100);
}

// Each N gives a separate function and so a separate call site. The noipa attribute keeps the
// compiler from inlining the identical bodies or folding them into one.
template <int N>
__attribute__((noipa)) void CopyFromBiosAreaAtSite(void* dst) {
    // The barrier after this call keeps it from becoming a tail jump, which would leave a return
    // address in the caller instead of in this instantiation.
    CpuSet(HlvPtr<const void>(0), dst, 4);
    asm volatile("" ::: "memory");
}

template <int... N>
void CopyFromBiosAreaAtSites(void* dst, std::integer_sequence<int, N...>) {
    (CopyFromBiosAreaAtSite<N>(dst), ...);
}

// Seventeen distinct sites run, then site 0 runs again, and 16 lines are expected: neither the
// seventeenth site nor the repeat adds one. Four halfwords make the 0x8 bytes named in the
// message.
TEST(BiosCopy, SourceInTheBiosAreaCopiesNothingAndLogsSixteenSitesOnce) {
    memset(kDst, 0x5A, 8);
    testing::internal::CaptureStdout();
    CopyFromBiosAreaAtSites(kDst, std::make_integer_sequence<int, 17>());
    CopyFromBiosAreaAtSite<0>(kDst);   // a site already reported
    std::string log = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 8; i++) EXPECT_EQ(kDst[i], 0x5A);
    EXPECT_EQ(CountLines(log, "[bios-copy] CpuSet from 0x00000000 (0x8 bytes) to 0x02034000 skipped"), 16);
}

TEST(BiosCopy, IncrementingSourcePastTheTopOfTheAddressSpaceCopiesNothing) {
    memset(kDst, 0x5A, 8);
    testing::internal::CaptureStdout();
    // Eight words are 32 bytes, but only 16 remain between 0xFFFFFFF0 and the top of the 32-bit
    // space, so the end of the source would wrap to a low address. The whole copy is dropped, not
    // just the part that wraps.
    CpuFastSet(HlvPtr<const void>(0xFFFFFFF0u), kDst, 8);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(kDst[0], 0x5A);
}

// ---- Decompression ----

struct CodecCase {
    const char* name;
    // Must produce a complete stream, header included, that the unpack function of the same row
    // accepts. Tests also compare this pointer to recognise the Huffman row.
    Bytes (*encode)(const Bytes&);
    void (*unpack)(const void*, void*);
};

// Fixes the unit width at 8 so that the Huffman encoder fits the one-argument encode pointer.
Bytes EncodeHuff8(const Bytes& d) { return EncodeHuff4(d, 8); }

const CodecCase kCodecs[] = {
    {"LZ77", EncodeLZ77, LZ77UnComp},
    {"LZ77 VRAM", EncodeLZ77, LZ77UnCompVram},
    {"run length", EncodeRL, RLUnCompWram},
    {"Huffman 8-bit units", EncodeHuff8, HuffUnComp},
};

TEST(BiosDecompress, RoundTripsEachFormat) {
    for (const CodecCase& c : kCodecs) {
        Bytes data = Pattern(1000, 7);
        // The mask leaves the Huffman encoder at most four symbols, 0 to 3; the other formats get
        // the full pattern.
        if (c.encode == EncodeHuff8)
            for (auto& b : data) b &= 3;
        Place(kSrc, c.encode(data));
        // Marks 100 bytes beyond the 1000 expected, so the check on byte 1000 catches an unpacker
        // that overruns its size.
        memset(kDst, 0xEE, 1100);
        c.unpack(kSrc, kDst);
        EXPECT_EQ(memcmp(kDst, data.data(), data.size()), 0) << c.name;
        EXPECT_EQ(kDst[data.size()], 0xEE) << c.name << ": wrote past the unpacked size";
    }
}

// The first unit goes to the low nibble of the first byte: 1 and 2 give 0x21, 3 and 0 give 0x03.
// Eight units fill exactly four bytes, so byte 4 must keep its marker.
TEST(BiosDecompress, HuffmanFourBitUnitsFillWordsFromTheLowEnd) {
    Bytes units = {1, 2, 3, 0, 2, 2, 1, 3};   // one 32-bit word
    Place(kSrc, EncodeHuff4(units, 4));
    memset(kDst, 0xEE, 8);
    HuffUnComp(kSrc, kDst);
    EXPECT_EQ(kDst[0], 0x21);
    EXPECT_EQ(kDst[1], 0x03);
    EXPECT_EQ(kDst[2], 0x22);
    EXPECT_EQ(kDst[3], 0x31);
    EXPECT_EQ(kDst[4], 0xEE);
}

// Flag byte 0x20 makes the third item the reference. Its bytes 0x50 0x01 mean length 5 + 3 = 8 and
// distance 1 + 1 = 2. After the two literals only five of those eight bytes fit into the size of
// 7.
TEST(BiosDecompress, LZ77StopsInsideABackReferenceAtTheSize) {
    // "ab" then a back-reference of 8 at distance 2; the header asks for 7 bytes.
    const Bytes stream = {0x10, 7, 0, 0, 0x20, 'a', 'b', 0x50, 0x01};
    Place(kSrc, stream);
    memset(kDst, 0xEE, 16);
    LZ77UnComp(kSrc, kDst);
    EXPECT_EQ(std::string((char*)kDst, 7), "abababa");
    EXPECT_EQ(kDst[7], 0xEE);
}

// The size is in the upper 24 bits of the header word, so a word of 0x30 means size zero. A valid
// run of 'x' follows, which would overwrite the marker if the size were not checked before the
// first block.
TEST(BiosDecompress, RunLengthHeaderBelow256WritesNothing) {
    const Bytes stream = {0x30, 0, 0, 0, 0x80, 'x'};
    Place(kSrc, stream);
    kDst[0] = 0xEE;
    RLUnComp(kSrc, kDst);
    EXPECT_EQ(kDst[0], 0xEE);
}

// The 16 bytes that fit are still written, and only the excess of the 64 is dropped. The second
// identical call must not repeat the message.
TEST(BiosDecompress, OversizedStreamStopsAtTheEndOfItsDestinationRegion) {
    Bytes data(64, 'z');
    Place(kSrc, EncodeRL(data));
    u8* nearEnd = HlvPtr(HLV_VRAM_BASE + HLV_VRAM_SIZE - 16);
    memset(nearEnd, 0, 16);
    testing::internal::CaptureStdout();
    RLUnCompVram(kSrc, nearEnd);   // 48 bytes would land past VRAM
    RLUnCompVram(kSrc, nearEnd);
    std::string log = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 16; i++) EXPECT_EQ(nearEnd[i], 'z');
    EXPECT_EQ(CountLines(log, "claims 0x40 bytes but its destination 0x06017FF0 holds only 0x10"), 1);
}

TEST(BiosDecompress, TruncatedStreamStopsAtTheEndOfItsSourceRegion) {
    testing::internal::CaptureStdout();
    // The cartridge's last 8 bytes hold a stream that claims 256 bytes.
    memset(kDst, 0xEE, 8);
    // Eight bytes hold a 4-byte header, one flag byte and three literals, so exactly "ABC" can
    // come out before the source ends.
    LZ77UnComp(HlvPtr<const void>(kTestCartTruncatedLZ77), kDst);
    EXPECT_EQ(std::string((char*)kDst, 3), "ABC");
    EXPECT_EQ(kDst[3], 0xEE);
    // The same in work RAM for each format: the output so far is kept, nothing more written.
    for (const CodecCase& c : kCodecs) {
        Bytes data = Pattern(200, 3);
        if (c.encode == EncodeHuff8)
            for (auto& b : data) b &= 3;
        Bytes stream = c.encode(data);
        // Keeps the header with its full size of 200 but drops the second half of the stream.
        // Placing the rest flush against the end of EWRAM makes the next source byte fall outside
        // the region.
        stream.resize(stream.size() / 2);
        u8* at = HlvPtr(kEwramEnd - (u32)stream.size());
        Place(at, stream);
        memset(kDst, 0xEE, 256);
        c.unpack(at, kDst);
        EXPECT_EQ(kDst[200], 0xEE) << c.name;
        EXPECT_EQ(kDst[0], data[0]) << c.name;
    }
    std::string log = testing::internal::GetCapturedStdout();
    // Five calls run out of source here, the cartridge stream and one for each codec, yet the
    // message is expected once.
    EXPECT_EQ(CountLines(log, "runs past the end of its memory region"), 1);
}

// Flag 0x80 makes the very first item a reference, and 0x50 0x04 gives length 8 at distance 4 + 1
// = 5. Following it would read bytes in front of kDst.
TEST(BiosDecompress, BackReferenceBeforeTheOutputStopsTheStream) {
    const Bytes stream = {0x10, 8, 0, 0, 0x80, 0x50, 0x04};   // distance 5 with no output yet
    Place(kSrc, stream);
    memset(kDst, 0xEE, 8);
    testing::internal::CaptureStdout();
    LZ77UnComp(kSrc, kDst);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(kDst[0], 0xEE);
}

// ---- Arithmetic ----

TEST(BiosDivision, QuotientTruncatesAndRemainderTakesTheNumeratorsSign) {
    // The rows with a zero divisor use numerators from -1 to 1, where the call does return: the
    // quotient is -1 for -1 and otherwise 1, and the remainder is the numerator. INT32_MIN / -1
    // must wrap to INT32_MIN, because the plain C++ division overflows.
    const struct { s32 n, d, q, r; } cases[] = {
        {7, -2, -3, 1}, {-7, 2, -3, -1}, {-7, -2, 3, -1}, {7, 2, 3, 1},
        {1, 0, 1, 1}, {-1, 0, -1, -1}, {0, 0, 1, 0}, {INT32_MIN, -1, INT32_MIN, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(Div(c.n, c.d), c.q) << c.n << " / " << c.d;
        EXPECT_EQ(DivRem(c.n, c.d), c.r) << c.n << " % " << c.d;
        // DivArm takes the divisor first, so the arguments are swapped to get the same quotient.
        EXPECT_EQ(DivArm(c.d, c.n), c.q) << c.n << " / " << c.d;
    }
}

// The child sends stdout to stderr because a death test matches only stderr. If Div came back, the
// child would leave with code 1 and the test would fail. The frame limit is changed only in the
// child.
TEST(BiosDivisionDeathTest, OtherNumeratorsByZeroNeverReturnWhileFramesGoOn) {
    // Only the frame limit ends the process: the division itself never comes back.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            gPortFrameLimit = 3;
            Div(2, 0);
            fprintf(stderr, "returned\n");
            syscall(SYS_exit_group, 1);
        },
        testing::ExitedWithCode(0), "\\[bios\\] Div: 2 / 0 .*never returns.*frame limit 3 reached");
}

TEST(BiosMath, SqrtIsTheFloorOfTheRoot) {
    // The rows sit on either side of a step: 99 gives 9 although its root is nearer 10, and
    // 0x3FFFFFFF, one below 32768 squared, gives 32767.
    const struct { u32 x; u16 root; } cases[] = {
        {0, 0}, {1, 1}, {3, 1}, {4, 2}, {99, 9}, {0x3FFFFFFF, 32767}, {0x40000000, 32768}, {0xFFFFFFFF, 65535},
    };
    for (auto c : cases) EXPECT_EQ(Sqrt(c.x), c.root) << c.x;
}

TEST(BiosMath, ArcTan2GivesTheAngleOfEachOctantAndAxis) {
    // A full turn is 0x10000, so 45 degrees is 0x2000. The tolerance of 2 does not wrap around:
    // for the angle 0, a result of 0xFFFF would fail.
    const struct { s16 x, y; u16 angle; } cases[] = {
        {1, 1, 0x2000}, {5, 0, 0}, {-5, 0, 0x8000}, {0, 5, 0x4000}, {0, -5, 0xC000},
        {-1, 1, 0x6000}, {-1, -1, 0xA000}, {1, -1, 0xE000},
    };
    // The argument is a tangent with 14 fraction bits, so 0x4000 is 1.0, or 45 degrees.
    EXPECT_EQ(ArcTan(0x4000), 0x2000);
    for (auto c : cases) EXPECT_NEAR(ArcTan2(c.x, c.y), c.angle, 2) << c.x << ", " << c.y;
    EXPECT_EQ(ArcTan2(1, 1), 0x2000);
}

// The index counts 256 steps to a turn and 16384 stands for 1.0. Entry 160 tells truncation from
// flooring, which would give -11586.
TEST(BiosMath, SineTableHasTheTruncatedQuarterValues) {
    EXPECT_EQ(BiosSine(0), 0);
    EXPECT_EQ(BiosSine(64), 16384);
    EXPECT_EQ(BiosSine(128), 0);
    EXPECT_EQ(BiosSine(192), -16384);
    EXPECT_EQ(BiosSine(32), 11585);    // 11585.2
    EXPECT_EQ(BiosSine(160), -11585);  // truncated toward zero
}

TEST(BiosAffine, BgAndObjMatricesFromScaleAndAngle) {
    BgAffineSrcData src = {0x1000, 0x2000, 10, 20, 0x100, 0x200, 0x4000, 0};   // a quarter turn
    BgAffineDstData dst;
    BgAffineSet(&src, &dst, 1);
    EXPECT_EQ(dst.pa, 0);
    EXPECT_EQ(dst.pb, -0x100);
    EXPECT_EQ(dst.pc, 0x200);
    EXPECT_EQ(dst.pd, 0);
    // The offset is the texture origin minus the matrix applied to the screen centre (10, 20).
    // Here pa and pd are 0, so dx only gets 0x100 * 20 added and dy only loses 0x200 * 10.
    EXPECT_EQ(dst.dx, 0x1000 + 0x100 * 20);
    EXPECT_EQ(dst.dy, 0x2000 - 0x200 * 10);

    ObjAffineSrcData objs[2] = {{0x100, 0x100, 0, 0}, {0x80, 0x80, 0x8000, 0}};
    s16 out[32] = {};
    // The first matrix lands at halfwords 0, 4, 8 and 12, the second at 16 to 28. The halfwords
    // between them must stay untouched, as out[1] shows; in sprite memory they hold other
    // attributes.
    ObjAffineSet(objs, out, 2, 8);   // stride 8 bytes: every fourth halfword
    EXPECT_EQ(out[0], 0x100);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[12], 0x100);
    EXPECT_EQ(out[16], -0x80);
    EXPECT_EQ(out[28], -0x80);
    EXPECT_EQ(out[1], 0);
}

// ---- Resets ----

TEST(BiosReset, RegisterRamResetClearsByFlagAndKeepsTheKeys) {
    u8* ewram = HlvPtr(0x02030000);
    u8* iwramTop = HlvPtr(0x03007E00);
    ewram[0] = 1;
    iwramTop[0] = 2;
    // Key bits are 0 while pressed, so 0x3FE is one key held. A reset that zeroed this register
    // would look like every key held down.
    REG_KEYINPUT = 0x3FE;
    HLV_REG16(0x04000128) = 0x1234;
    HLV_REG16(REG_ADDR_BLDCNT) = 0x55;
    RegisterRamReset(RESET_IWRAM | RESET_SIO_REGS);
    EXPECT_EQ(ewram[0], 1);
    // The top 0x200 bytes of IWRAM, from 0x03007E00, survive even though RESET_IWRAM is set.
    EXPECT_EQ(iwramTop[0], 2);
    EXPECT_EQ(REG_KEYINPUT, 0x3FE);
    EXPECT_EQ(HLV_REG16(0x04000128), 0);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BLDCNT), 0x55);
    // The display control register becomes 0x0080, forced blank, although this call did not pass
    // RESET_REGS.
    EXPECT_EQ(REG_DISPCNT, 0x0080);
    RegisterRamReset(RESET_EWRAM | RESET_REGS);
    EXPECT_EQ(ewram[0], 0);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BLDCNT), 0);
    // The affine scales restart at 0x100, which is 1.0, and not at zero like the blend register.
    EXPECT_EQ(REG_BG2PA, 0x100);
    EXPECT_EQ(REG_BG3PD, 0x100);
    // Puts back the state with no key pressed, as the register outlives this test.
    REG_KEYINPUT = 0x3FF;
}

}  // namespace

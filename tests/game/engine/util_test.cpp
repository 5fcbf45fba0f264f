/*
 * Checks the helpers for interpolation, fixed-point vectors and matrices, strings and
 * decompression against results worked out by hand, with most of the weight on rounding, 32-bit
 * wrapping and region limits. There is no fixture, so each test builds its own input. Vectors and
 * matrices have 12 fraction bits, which makes 4096 stand for 1.0. The tests that unpack data write
 * a stream into emulated memory at a handheld address, run the routine and compare the
 * destination, and they share a source address, so each must write its stream first.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_map.h"
#include "tests/support/streams.h"

namespace {

TEST(Interpolate, EveryModeAtItsEndsAndMidpoint) {
    // Halfway from 0 to 100 the powers give 25, 12.5 and 6.25, cut to 25, 12 and 6. The reversed
    // modes subtract the already cut value from the end, so the cubic one gives 100 - 12 = 88, not
    // 87.
    const struct { int mode; int mid; } cases[] = {
        {INTERPOLATE_LINEAR, 50}, {INTERPOLATE_SQUARE, 25}, {INTERPOLATE_CUBIC, 12}, {INTERPOLATE_POW4, 6},
        {INTERPOLATE_RSQUARE, 75}, {INTERPOLATE_RCUBIC, 88},
    };
    for (auto c : cases) {
        EXPECT_EQ(Interpolate(c.mode, 0, 100, 0, 10), 0) << c.mode;
        EXPECT_EQ(Interpolate(c.mode, 0, 100, 10, 10), 100) << c.mode;
        EXPECT_EQ(Interpolate(c.mode, 0, 100, 5, 10), c.mid) << c.mode;
        EXPECT_EQ(Interpolate(c.mode, 0, 100, 5, 0), 100) << c.mode << ": total 0 gives the end";
        EXPECT_EQ(Interpolate(c.mode, 100, 0, 0, 10), 100) << c.mode;
        EXPECT_EQ(Interpolate(c.mode, 100, 0, 10, 10), 0) << c.mode;
    }
    // A mode with no curve of its own yields 0, whatever the step.
    EXPECT_EQ(Interpolate(6, 0, 100, 5, 10), 0);
    // -7 * 1 / 2 is -3.5, which becomes -3; rounding down would give -4.
    EXPECT_EQ(Interpolate(INTERPOLATE_LINEAR, 0, -7, 1, 2), -3) << "truncates toward zero";
}

TEST(Vectors, RotationAndProducts) {
    Mat4x3 m;
    MatIdent(&m);
    // A full turn is 256 units, so 64 is a quarter turn and takes the first axis to minus the
    // second.
    MatRotC(&m, 64);   // s = 4096, c = 0
    Vec3 x = {4096, 0, 0}, out;
    VecMulMat(&x, &m, &out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, -4096);
    EXPECT_EQ(out.z, 0);
    // The rotation before this left 0 in m[4]. Finding 1.0 there shows that the call writes the
    // rotation part anew and doesn't multiply it onto the old one.
    MatRotA(&m, 0);
    EXPECT_EQ(m.m[4], 4096);
    MatRotB(&m, 128);
    EXPECT_EQ(m.m[0], -4096);
    EXPECT_EQ(m.m[4], 4096);

    Mat4x3 a, b;
    MatIdent(&a);
    a.t[0] = 100;
    MatIdent(&b);
    b.m[0] = 2 * 4096;
    b.t[1] = 8;
    // The second matrix is applied first and the first one after it. That is why the shift of 100
    // isn't doubled by b's scale; in the other order it would be 200.
    MatMulMat(&a, &b, &a);   // out is a: built in a temporary
    EXPECT_EQ(a.m[0], 2 * 4096);
    EXPECT_EQ(a.t[0], 100);
    EXPECT_EQ(a.t[1], 8);

    Vec3 i = {4096, 0, 0}, j = {0, 4096, 0}, k;
    VecCrossVec(&i, &j, &k);
    EXPECT_EQ(k.z, 4096);
    EXPECT_EQ(VecDotVec(&i, &i), 4096);
    EXPECT_EQ(Vec2CrossVec2(2, 3, 4, 5), 2 * 5 - 3 * 4);
}

// Products and sums too large for 32 bits wrap as the handheld's do, then shift as signed
// values (a UBSan build checks that no signed overflow is left behind).
TEST(Vectors, ProductsPast32BitsWrap) {
    const s32 big = 0x10000, half = 0x8000;   // big * big = 2^32, half * big = 2^31
    Vec3 a = {big, big, big}, b = {half, 0, big};
    // The sum has to wrap before the shift. In 64 bits the result would be 0x180000, but the
    // wrapped one is -0x80000.
    EXPECT_EQ(VecDotVec(&a, &b), (s32)0x80000000 >> 12);   // 2^31 + 2^32 wraps to -2^31
    Vec3 c;
    VecCrossVec(&a, &b, &c);   // (2^32, 2^31 - 2^32, 0 - 2^31) before the shift
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, (s32)0x80000000 >> 12);
    EXPECT_EQ(c.z, (s32)0x80000000 >> 12);
    EXPECT_EQ(Vec2CrossVec2(big, -big, big, big), 0);            // 2^32 + 2^32
    EXPECT_EQ(Vec2CrossVec2(INT32_MAX, INT32_MIN, 1, 1), -1);   // 0x7FFFFFFF - 0x80000000

    Mat4x3 m;
    MatIdent(&m);
    m.m[0] = big;   // 16.0 in the matrix's 12 fraction bits
    VecMulMat(&a, &m, &c);
    EXPECT_EQ(c.x, 0);   // 2^32 wraps to 0
    // This component is multiplied by 1.0 only: 2^16 * 2^12 = 2^28 fits, and the shift brings back
    // 0x10000.
    EXPECT_EQ(c.y, 4096 * 16);
    Mat4x3 t;
    MatIdent(&t);
    t.t[0] = INT32_MAX;
    t.t[1] = 0x40000000;
    Mat4x3 s;
    MatIdent(&s);
    s.t[0] = 1;         // INT32_MAX + 1 wraps
    s.t[1] = 1 << 20;   // times t's 1.0 (4096) is 2^32, which wraps to 0
    // Here the output is the second operand, where the earlier test reused the first, so neither
    // may be overwritten while it is still being read.
    MatMulMat(&t, &s, &s);
    EXPECT_EQ(s.t[0], INT32_MIN);
    EXPECT_EQ(s.t[1], 0x40000000);
}

TEST(Interpolate, EndsFarApartWrapAsTheHandheldsDo) {
    // to - from does not fit in 32 bits: the difference wraps and so does the result.
    EXPECT_EQ(Interpolate(INTERPOLATE_LINEAR, INT32_MIN, INT32_MAX, 1, 1), INT32_MAX);
    // The difference is 2^32 - 1, which wraps to -1. At step 0 nothing of it is added; at the full
    // step INT32_MIN - 1 wraps round to INT32_MAX, so both ends still come out exact.
    EXPECT_EQ(Interpolate(INTERPOLATE_LINEAR, INT32_MIN, INT32_MAX, 0, 1), INT32_MIN);
    EXPECT_EQ(Interpolate(INTERPOLATE_RSQUARE, INT32_MAX, INT32_MIN, 0, 1), INT32_MAX);
    // total - step wraps to -1, and both powers wrap to 1.
    EXPECT_EQ(Interpolate(INTERPOLATE_RSQUARE, 0, 100, INT32_MIN, INT32_MAX), 0);
}

TEST(Strings, CompareAndCopy) {
    // The result is 1 for equal strings and 0 otherwise, the opposite sense to strcmp.
    EXPECT_EQ(StringCompare("abc", "abc"), 1);
    EXPECT_EQ(StringCompare("abc", "abcd"), 0);
    EXPECT_EQ(StringCompare("", ""), 1);
    char buf[8];
    // The buffer starts without any zero byte, so the terminator found later must come from the
    // copy. The returned pointer stands on that terminator, where another copy could continue.
    memset(buf, 'x', sizeof(buf));
    char* end = CopyString(buf, "hey");
    EXPECT_EQ(end, buf + 3);
    EXPECT_EQ(*end, 0);
    EXPECT_STREQ(buf, "hey");
}

TEST(Decompress, PicksTheVariantByFormatAndDestination) {
    // The low byte of the header gives the format and the upper 24 bits the size. Video memory
    // ends just before 0x06018000, so that address gets the work-memory variant while 0x06010000
    // gets the video one, which avoids single-byte writes. An unknown format gives null.
    const u32 lz = 0x10 | 8 << 8, rl = 0x30 | 8 << 8, huff = 0x28 | 8 << 8, raw = 0x00 | 12 << 8;
    const struct { u32 header; u32 dst; DecompressFunc want; } cases[] = {
        {lz, 0x06010000, LZ77UnCompVram}, {lz, 0x02000000, LZ77UnCompWram},
        {rl, 0x06000000, RLUnCompVram}, {rl, 0x06018000, RLUnCompWram},
        {huff, 0x06000000, HuffUnComp}, {huff, 0x03000000, HuffUnComp},
        {raw, 0x06000000, UnpackRaw}, {raw, 0x02000000, UnpackRaw},
        {0x40, 0x02000000, nullptr},
    };
    for (auto c : cases) EXPECT_EQ(GetDecompressRoutine(&c.header, HlvPtr<void>(c.dst)), c.want) << std::hex << c.header;
}

TEST(Decompress, UnpacksEachFormatAndRawDataBehindItsHeader) {
    Bytes data;
    for (int i = 0; i < 96; i++) data.push_back((unsigned char)(i % 5 ? i : 0));
    u8* src = HlvPtr(0x02030000);
    u8* dst = HlvPtr(HLV_VRAM_BASE + 0x8000);
    for (Bytes stream : {EncodeLZ77(data), EncodeRL(data)}) {
        memcpy(src, stream.data(), stream.size());
        memset(dst, 0, 128);
        Decompress(src, dst);
        EXPECT_EQ(memcmp(dst, data.data(), data.size()), 0);
        EXPECT_EQ(GetDataSize(src), 96u);
    }
    // Raw: the size counts the header; 96 bytes (a multiple of 32) and 6 bytes.
    for (u32 n : {96u, 6u}) {
        // For 6 bytes the header holds a size of 10. The source still has the 96-byte round's data
        // behind those 6, so copying too much would show as a nonzero dst[6].
        u32 header = (n + 4) << 8;
        memcpy(src, &header, 4);
        memcpy(src + 4, data.data(), n);
        memset(dst, 0, 128);
        Decompress(src, dst);
        EXPECT_EQ(memcmp(dst, data.data(), n), 0) << n;
        EXPECT_EQ(dst[n], 0) << n;
    }
}

TEST(Decompress, RawDataClaimingMoreThanItsDestinationHoldsStopsAtTheRegionEnd) {
    u8* src = HlvPtr(0x02030000);
    // The claimed 0x1000 bytes include the 4 of the header, which leaves 0xFFC, while the
    // destination starts 32 bytes before the end of its region.
    u32 header = 0x1000 << 8;
    memcpy(src, &header, 4);
    memset(src + 4, 0x77, 64);
    u8* nearEnd = HlvPtr(HLV_IWRAM_BASE + HLV_IWRAM_SIZE - 32);
    u8 keep[32];
    memcpy(keep, nearEnd, 32);
    testing::internal::CaptureStdout();
    UnpackRaw(src, nearEnd);
    std::string log = testing::internal::GetCapturedStdout();
    // Read before the saved bytes are put back, as they overwrite the unpacked ones.
    EXPECT_EQ(nearEnd[31], 0x77);
    memcpy(nearEnd, keep, 32);   // the BIOS words live there
    EXPECT_NE(log.find("claims 0xFFC bytes but only 0x20 fit"), std::string::npos);
}

TEST(Decompress, ViaTheGenericBufferCopiesWholeWords) {
    Bytes data(64);
    for (int i = 0; i < 64; i++) data[i] = (unsigned char)(i * 3);
    Bytes stream = EncodeLZ77(data);
    u8* src = HlvPtr(0x02030000);
    memcpy(src, stream.data(), stream.size());
    u8* dst = HlvPtr(0x02034000);
    memset(dst, 0, 64);
    DecompressViaGenericBuf(src, dst);
    EXPECT_EQ(memcmp(dst, data.data(), 64), 0);
    // The data passes through the generic buffer and stays there, so a caller loses whatever that
    // buffer held before.
    EXPECT_EQ(memcmp(gGenericBuffer, data.data(), 64), 0);
}

}  // namespace

// Utility library. Divisions go through the BIOS division so that they truncate and treat
// zero exactly as the game always saw them do.
#include "game/engine/util.h"
#include <cstring>
#include "port/bios.h"
#include "port/hlv_map.h"
#include "port/log.h"

// ---- Vectors and matrices ----

// Sums of products wrap at 32 bits, as the handheld's multiply-accumulate does; the sum is
// then read as a signed value. Results are the plain ones whenever nothing overflows.
static s32 Dot3(s32 a0, s32 b0, s32 a1, s32 b1, s32 a2, s32 b2) {
    // The arithmetic is done unsigned because signed overflow is undefined in C++, while unsigned
    // wraps.
    return (s32)((u32)a0 * (u32)b0 + (u32)a1 * (u32)b1 + (u32)a2 * (u32)b2);
}
static s32 Cross2(s32 a0, s32 b0, s32 a1, s32 b1) { return (s32)((u32)a0 * (u32)b0 - (u32)a1 * (u32)b1); }
static s32 Add32(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }

// A full turn is 256 steps, so any angle, negative ones included, wraps into the table. The cosine
// reads a quarter turn (64 entries) further on, up to index 319.
s32 SinLookup(int angle) { return HlvPtr<const s16>(kRomSinLookup)[angle & 0xFF]; }
s32 CosLookup(int angle) { return HlvPtr<const s16>(kRomSinLookup)[(angle & 0xFF) + 64]; }

// Treats src as a row vector, so each result comes from one matrix column. The translation is not
// applied. Collecting in out first lets dst be src.
void VecMulMat(const Vec3* src, const Mat4x3* mat, Vec3* dst) {
    s32 out[3];
    for (int i = 0; i < 3; i++)
        out[i] = Dot3(src->x, mat->m[i], src->y, mat->m[i + 3], src->z, mat->m[i + 6]) >> 12;
    dst->x = out[0];
    dst->y = out[1];
    dst->z = out[2];
}

// Building in r lets out be the same matrix as a or b.
void MatMulMat(const Mat4x3* a, const Mat4x3* b, Mat4x3* out) {
    Mat4x3 r;
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++)
            r.m[row * 3 + col] =
                Dot3(a->m[row * 3], b->m[col], a->m[row * 3 + 1], b->m[3 + col], a->m[row * 3 + 2], b->m[6 + col]) >> 12;
    // b's translation passes through a's columns and is shifted back before a's is added, as
    // translations don't carry the 4096 scale.
    for (int j = 0; j < 3; j++)
        r.t[j] = Add32(Dot3(a->m[j], b->t[0], a->m[j + 3], b->t[1], a->m[j + 6], b->t[2]) >> 12, a->t[j]);
    *out = r;
}

void MatIdent(Mat4x3* mat) {
    memset(mat, 0, sizeof(*mat));
    // 4096 stands for 1.0, since products are shifted right by 12: 4096 * 4096 >> 12 is 4096
    // again.
    mat->m[0] = mat->m[4] = mat->m[8] = 4096;
}

void MatCopy(const Mat4x3* src, Mat4x3* dst) { *dst = *src; }

// Replaces only the nine rotation entries; the translation keeps whatever it held, so a new matrix
// needs it set separately.
static void SetRotation(Mat4x3* mat, const s32 (&m)[9]) { memcpy(mat->m, m, sizeof(m)); }

void MatRotA(Mat4x3* mat, int angle) {
    s32 s = SinLookup(angle), c = CosLookup(angle);
    SetRotation(mat, {4096, 0, 0, 0, c, -s, 0, s, c});
}

void MatRotB(Mat4x3* mat, int angle) {
    s32 s = SinLookup(angle), c = CosLookup(angle);
    SetRotation(mat, {c, 0, -s, 0, 4096, 0, s, 0, c});
}

void MatRotC(Mat4x3* mat, int angle) {
    s32 s = SinLookup(angle), c = CosLookup(angle);
    SetRotation(mat, {c, -s, 0, s, c, 0, 0, 0, 4096});
}

s32 VecDotVec(const Vec3* a, const Vec3* b) { return Dot3(a->x, b->x, a->y, b->y, a->z, b->z) >> 12; }

void VecCrossVec(const Vec3* a, const Vec3* b, Vec3* out) {
    Vec3 r = {Cross2(a->y, b->z, a->z, b->y) >> 12, Cross2(a->z, b->x, a->x, b->z) >> 12,
              Cross2(a->x, b->y, a->y, b->x) >> 12};
    *out = r;
}

// Unlike VecCrossVec, this returns the unshifted difference, so two inputs scaled by 4096 give a
// result scaled by 4096 squared.
s32 Vec2CrossVec2(s32 ax, s32 ay, s32 bx, s32 by) { return Cross2(ax, by, ay, bx); }

// ---- Interpolation ----

// Products wrap as 32-bit values do on the handheld; callers keep them in range.
static s32 Power(s32 v, int k) {
    u32 r = 1;
    for (int i = 0; i < k; i++) r *= (u32)v;
    return (s32)r;
}

int Interpolate(int mode, int from, int to, int step, int total) {
    // Also keeps a zero total from reaching the divisions below.
    if (total == 0) return to;
    u32 d = (u32)to - (u32)from;
    switch (mode) {
    case INTERPOLATE_LINEAR:
    case INTERPOLATE_SQUARE:
    case INTERPOLATE_CUBIC:
    case INTERPOLATE_POW4: {
        // The exponent comes from the mode's number, so the order of the constants matters.
        // Squared, 0 to 100 at step 5 of 10 gives 100 * 25 / 100 = 25.
        int k = mode + 1;
        return Add32(from, Div((s32)(d * (u32)Power(step, k)), Power(total, k)));
    }
    case INTERPOLATE_RSQUARE:
    case INTERPOLATE_RCUBIC: {
        // Measures back from the end by the steps left, so the motion starts fast and slows: the
        // same squared example gives 100 - 25 = 75.
        int k = mode - 2;
        s32 rest = (s32)((u32)total - (u32)step);
        return (s32)((u32)to - (u32)Div((s32)(d * (u32)Power(rest, k)), Power(total, k)));
    }
    default: return 0;
    }
}

// ---- Strings ----

int StringCompare(const char* a, const char* b) { return strcmp(a, b) == 0; }

// Returns the address of the terminator, so a further copy can append there.
char* CopyString(char* dst, const char* src) {
    while ((*dst = *src++) != 0) dst++;
    return dst;
}

// ---- Decompression ----

static const DecompressFunc sDecompressTable[8] = {
    UnpackRaw, UnpackRaw, LZ77UnCompVram, LZ77UnCompWram, HuffUnComp, HuffUnComp, RLUnCompVram, RLUnCompWram,
};

static bool InVram(const void* p) {
    u32 a = (u32)(uintptr_t)p;
    return a >= HLV_VRAM_BASE && a < HLV_VRAM_BASE + HLV_VRAM_SIZE;
}

// The first byte's upper four bits pick a pair of routines, the first for VRAM, which can't take
// single-byte writes. A first byte of 0x10 headed for VRAM gives entry 2.
DecompressFunc GetDecompressRoutine(const void* src, const void* dst) {
    int format = *static_cast<const u8*>(src) >> 4;
    if (format > BIOS_COMP_RL) return nullptr;
    return sDecompressTable[2 * format + (InVram(dst) ? 0 : 1)];
}

void Decompress(const void* src, void* dst) {
    DecompressFunc fn = GetDecompressRoutine(src, dst);
    if (!fn) {
        PORT_LOG_LIMITED(4, "[port] Decompress: the data at %p has format %u, which is none of raw, LZ77, Huffman or "
                            "run length; nothing is unpacked\n",
                         src, (unsigned)(*static_cast<const u8*>(src) >> 4));
        return;
    }
    fn(src, dst);
}

// The header's low byte holds the format and the upper 24 bits the size: 0x00080010 means 0x800
// bytes.
u32 GetDataSize(const void* src) { return *static_cast<const u32*>(src) >> 8; }

bool DecompressBounded(const void* src, void* dst, u32 max) {
    u32 size = GetDataSize(src);
    if (size > max) {
        PORT_LOG_LIMITED(8, "[port] DecompressBounded: the data at %p unpacks to %u bytes, above the %u its place holds; "
                            "nothing is unpacked\n",
                         src, (unsigned)size, (unsigned)max);
        return false;
    }
    Decompress(src, dst);
    return true;
}

// For raw data the header's size counts the 4 header bytes too, so 0x24 copies 32 bytes.
void UnpackRaw(const void* src, void* dst) {
    u32 size = GetDataSize(src);
    u32 bytes = size < 4 ? 0 : size - 4;
    // The size comes from the cartridge: the copy stays inside both memory regions.
    u32 from = (u32)(uintptr_t)src + 4, to = (u32)(uintptr_t)dst;
    u64 srcRoom = PortBiosRegionEnd(from) - from, dstRoom = PortBiosRegionEnd(to) - to;
    if (bytes > srcRoom || bytes > dstRoom) {
        u32 cut = (u32)(srcRoom < dstRoom ? srcRoom : dstRoom);
        PORT_LOG_LIMITED(1, "[port] UnpackRaw: the data at %p claims 0x%X bytes but only 0x%X fit; the copy stops there\n",
                         src, bytes, cut);
        // Rounded down to even because the CpuSet path copies halfwords.
        bytes = cut & ~1u;
    }
    // CpuFastSet moves blocks of 32 bytes and would overrun on other lengths.
    if (bytes % 32 == 0) CpuFastSet(HlvPtr<const void>(from), dst, bytes / 4);
    else CpuSet(HlvPtr<const void>(from), dst, bytes / 2);
}

// Takes LZ77 data only and overwrites gGenericBuffer, which must hold the whole unpacked size.
void DecompressViaGenericBuf(const void* src, void* dst) {
    LZ77UnCompWram(src, gGenericBuffer);
    CpuFastSet(gGenericBuffer, dst, GetDataSize(src) / 4);
}

// The shared utility library: fixed-point vectors and matrices, interpolation curves,
// string helpers and the decompression dispatcher.
#pragma once
#include "port/types.h"

// 1.0 = 4096 (12 fraction bits); products are shifted right by 12.
struct Vec3 {
    s32 x, y, z;
};
static_assert(sizeof(Vec3) == 12);

struct Mat4x3 {
    s32 m[9];   // 3 x 3 part in row order
    s32 t[3];   // translation
};
static_assert(sizeof(Mat4x3) == 48 && offsetof(Mat4x3, t) == 36);

// The cartridge's sine table: 4096 = 1.0, 256 steps a turn; the cosine of n is entry n + 64.
constexpr u32 kRomSinLookup = 0x080D751C;
s32 SinLookup(int angle);
s32 CosLookup(int angle);

void VecMulMat(const Vec3* src, const Mat4x3* mat, Vec3* dst);
void MatMulMat(const Mat4x3* a, const Mat4x3* b, Mat4x3* out);
void MatIdent(Mat4x3* mat);
void MatCopy(const Mat4x3* src, Mat4x3* dst);
void MatRotA(Mat4x3* mat, int angle);
void MatRotB(Mat4x3* mat, int angle);
void MatRotC(Mat4x3* mat, int angle);
s32 VecDotVec(const Vec3* a, const Vec3* b);
void VecCrossVec(const Vec3* a, const Vec3* b, Vec3* out);
s32 Vec2CrossVec2(s32 ax, s32 ay, s32 bx, s32 by);

enum InterpolateMode {
    INTERPOLATE_LINEAR = 0,
    INTERPOLATE_SQUARE = 1,
    INTERPOLATE_CUBIC = 2,
    INTERPOLATE_POW4 = 3,
    INTERPOLATE_RSQUARE = 4,
    INTERPOLATE_RCUBIC = 5,
};
int Interpolate(int mode, int from, int to, int step, int total);

int StringCompare(const char* a, const char* b);
char* CopyString(char* dst, const char* src);

typedef void (*DecompressFunc)(const void* src, void* dst);
// The routine Decompress picks for this header and destination, or null for a format the
// handheld does not have.
DecompressFunc GetDecompressRoutine(const void* src, const void* dst);
void Decompress(const void* src, void* dst);
// The same for a place of at most `max` bytes: data that would unpack to more is refused
// (logged, false) and nothing is written.
bool DecompressBounded(const void* src, void* dst, u32 max);
u32 GetDataSize(const void* src);
void UnpackRaw(const void* src, void* dst);
void DecompressViaGenericBuf(const void* src, void* dst);

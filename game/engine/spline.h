// Keyframe splines (tension/continuity/bias tangents, cubic Hermite segments), a trapezoidal
// ease, two eased-ratio helpers and quaternion-to-matrix conversion. 4096 = 1.0 throughout.
#pragma once
#include "port/types.h"

// Tension, continuity and bias of one key.
struct SplineKeyTcb {
    s16 tension;
    s16 continuity;
    s16 bias;
};
static_assert(sizeof(SplineKeyTcb) == 6);

struct Spline {
    s16 keyCount;             // 0x00
    s16 channelCount;         // 0x02: at most kSplineMaxChannels
    const s16* keyTimes;      // 0x04: in frames or ticks
    const s32* values;        // 0x08: keyCount x channelCount, one key's channels together
    const SplineKeyTcb* tcb;  // 0x0C: one per key; null takes the default (all 0: Catmull-Rom)
};
static_assert(sizeof(Spline) == 16 && offsetof(Spline, values) == 8 && offsetof(Spline, tcb) == 12);

constexpr int kSplineMaxChannels = 16;

// Results of Spline_FindSegment.
enum { SPLINE_IN_RANGE = 0, SPLINE_CLAMPED = -2 };

// time is key time x 4096 plus a fraction. Returns the segment index, -1 without keys.
int Spline_Eval(const Spline* spline, s32 time, s32* out);
// Finds the segment holding *time (clamping *time to the key range).
int Spline_FindSegment(const s16* keyTimes, int count, s32* time, int* segOut);
// Tangents at key i of one channel: mode 0 inner key, 1 first key, 2 last key.
s32 Spline_ComputeLeftTangents(const Spline* spline, int key, int channel, int mode);
s32 Spline_ComputeRightTangents(const Spline* spline, int key, int channel, int mode);
// a, b, c, d of the cubic between p0 and p1 with tangents t0 and t1.
void Spline_BuildCubicCoeffs(s32 p0, s32 p1, s32 t0, s32 t1, s32 coeffs[4]);
s32 Spline_EvalCubic(const s32 coeffs[4], s32 s);

// Splines of exactly 3 and 4 channels sharing key times, evaluated into a vector.
struct SplineSetup {
    Spline spline;
    s32 result[4];
};
static_assert(sizeof(SplineSetup) == 32);
void Spline_SetupSegment3(SplineSetup* setup, int keyCount, const s16* keyTimes, const s32* values, const SplineKeyTcb* tcb);
void Spline_SetupSegment4(SplineSetup* setup, int keyCount, const s16* keyTimes, const s32* values, const SplineKeyTcb* tcb);
void Spline_SetupChannels(Spline* spline, int keyCount, int channelCount, const s16* keyTimes, const s32* values,
                          const SplineKeyTcb* tcb);
int Spline_EvalIndirect(SplineSetup* setup, s32 time);
// Two splines at the same time (e.g. position and scale); returns the first one's segment.
int Spline_EvalTwoSplines(const Spline* a, const Spline* b, s32 time, s32* outA, s32* outB);

// A transform: position (3 channels), rotation quaternion (4), scale (3), made into a matrix.
struct SplineTransform {
    const Spline* position;   // null: origin
    const Spline* rotation;   // null: identity
    const Spline* scale;      // null: 1.0
};
static_assert(sizeof(SplineTransform) == 12);
// m: 3 x 4 row-major (rotation times scale, translation in column 3).
void Spline_EvalTransformChannels(const SplineTransform* transform, s32 time, s32 m[12]);

// Quaternion (x, y, z, w) to a row-major rotation matrix.
void Spline_QuaternionToMatrix4x4(const s32 q[4], s32 m[16]);
void Spline_QuaternionToMatrix3x3(const s32 q[4], s32 m[9]);

s32 Spline_EaseTrapezoid(s32 t, s32 accel, s32 decel);
// The progress (0-4096) at a frame of a move that speeds up over its first quarter and slows
// down over its last; 4096 from the last frame on.
s32 GetEaseInOutProgress(s32 frame, s32 duration);
s32 _DivArm1(s32 a, s32 b, int n);
s32 _DivArm2(s32 a, s32 b, int n);

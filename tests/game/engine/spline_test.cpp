// Keyframe splines, the trapezoidal ease, the eased ratios and the quaternion matrices.
#include <gtest/gtest.h>
#include "game/engine/spline.h"

namespace {

constexpr s32 kOne = 4096;

struct EvalCase {
    s32 time;       // key time x 4096 + fraction
    int segment;
    s32 value[2];
};

// Checks the returned segment and every channel. The output holds two values, so a spline passed
// here may have at most two channels.
void ExpectEval(const Spline& spline, std::initializer_list<EvalCase> cases) {
    for (const EvalCase& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        s32 out[2] = {-1, -1};
        EXPECT_EQ(Spline_Eval(&spline, c.time, out), c.segment);
        for (int ch = 0; ch < spline.channelCount; ch++) EXPECT_EQ(out[ch], c.value[ch]) << "channel " << ch;
    }
}

// With no keys there is nothing to write, so the caller's value of 7 must survive and only the
// result reports it.
TEST(Spline, NoKeysGivesMinusOne) {
    Spline spline{0, 1, nullptr, nullptr, nullptr};
    s32 out = 7;
    EXPECT_EQ(Spline_Eval(&spline, 0, &out), -1);
    EXPECT_EQ(out, 7);
}

TEST(Spline, OneKeyIsConstant) {
    const s16 times[] = {5};
    const s32 values[] = {1234, -9};
    Spline spline{1, 2, times, values, nullptr};
    ExpectEval(spline, {{0, 0, {1234, -9}}, {5 * kOne, 0, {1234, -9}}, {99 * kOne, 0, {1234, -9}}});
}

// Values are stored key by key, so key 0 is {0, 100} and key 1 is {40960, 100}. Time 5 lies
// halfway, giving 20480 in the first channel, while the second stays constant.
TEST(Spline, TwoKeysAreLinearAndClampAtBothEnds) {
    const s16 times[] = {0, 10};
    const s32 values[] = {0, 100, 40960, 100};
    Spline spline{2, 2, times, values, nullptr};
    ExpectEval(spline, {
                           {-3 * kOne, 0, {0, 100}},
                           {0, 0, {0, 100}},
                           {5 * kOne, 0, {20480, 100}},
                           {10 * kOne, 0, {40960, 100}},
                           {25 * kOne, 0, {40960, 100}},   // above the last key: the last segment's end
                       });
}

// Both inner tangents are 0, since the keys on either side of each inner key are equal. Halfway
// through segment 0 the end tangent of 4096 adds an eighth of itself: 2048 + 512 = 2560. In the
// last segment it is subtracted, giving 1536.
TEST(Spline, FourKeysPassThroughTheirKeysWithCatmullRomTangents) {
    const s16 times[] = {0, 1, 2, 3};
    const s32 values[] = {0, kOne, 0, kOne};
    Spline spline{4, 1, times, values, nullptr};
    ExpectEval(spline, {
                           {kOne / 2, 0, {2560}},
                           {kOne, 0, {kOne}},
                           {kOne + kOne / 2, 1, {2048}},
                           {2 * kOne, 1, {0}},
                           {2 * kOne + kOne / 2, 2, {1536}},
                           {3 * kOne, 2, {kOne}},
                           {50 * kOne, 2, {kOne}},
                       });
}

// A quarter into segment 1 the straight line gives 4096 + 1024 = 5120. With both tangents at 0 the
// curve has covered 3/16 - 2/64 = 0.15625 of the way, which is 640, so 4736.
TEST(Spline, TensionOfOneFlattensTheInnerTangents) {
    // Keys on a line: the default tangents keep it a line, tension 1 makes the segment ease.
    const s16 times[] = {0, 1, 2, 3};
    const s32 values[] = {0, kOne, 2 * kOne, 3 * kOne};
    const SplineKeyTcb tense[] = {{0, 0, 0}, {kOne, 0, 0}, {kOne, 0, 0}, {0, 0, 0}};
    Spline loose{4, 1, times, values, nullptr}, tight{4, 1, times, values, tense};
    EXPECT_EQ(Spline_ComputeLeftTangents(&loose, 1, 0, 0), kOne);
    EXPECT_EQ(Spline_ComputeLeftTangents(&tight, 1, 0, 0), 0);
    EXPECT_EQ(Spline_ComputeRightTangents(&tight, 2, 0, 0), 0);
    ExpectEval(loose, {{kOne + kOne / 4, 1, {5120}}});
    ExpectEval(tight, {{kOne + kOne / 4, 1, {4736}}});
}

// Key times are whole numbers, while the searched time carries 12 fraction bits. The time is also
// an output, pulled to the nearest end when it lies outside. A time exactly on the last key is in
// range and belongs to the last segment, as no segment starts there.
TEST(Spline, FindSegmentClampsOutsideTheKeys) {
    const s16 times[] = {2, 4, 8};
    struct {
        s32 time;
        int result, segment;
        s32 clamped;
    } const kCases[] = {
        {0, SPLINE_CLAMPED, 0, 2 * kOne},
        {2 * kOne, SPLINE_IN_RANGE, 0, 2 * kOne},
        {5 * kOne, SPLINE_IN_RANGE, 1, 5 * kOne},
        {8 * kOne, SPLINE_IN_RANGE, 1, 8 * kOne},
        {9 * kOne, SPLINE_CLAMPED, 1, 8 * kOne},
    };
    for (const auto& c : kCases) {
        s32 time = c.time;
        int seg = -1;
        EXPECT_EQ(Spline_FindSegment(times, 3, &time, &seg), c.result) << c.time;
        EXPECT_EQ(seg, c.segment) << c.time;
        EXPECT_EQ(time, c.clamped) << c.time;
    }
}

// The power is n + 1. For 1 of 2 with n = 1, the first form gives 1 - (1/2)^2 = 3/4, or 3072. The
// second eases at both ends: 1 of 4 gives 2 * (1/4)^2 = 1/8, or 512, and 3 of 4 gives the mirrored
// 3584.
TEST(Spline, EasedRatios) {
    struct {
        int which;
        s32 a, b;
        int n;
        s32 want;
    } const kCases[] = {
        {1, 1, 2, 1, 3072}, {1, 1, 4, 0, 1024}, {1, 3, 2, 1, 3072},   // past the end: mirrored
        {2, 1, 4, 1, 512},  {2, 3, 4, 1, 3584}, {2, 2, 4, 1, 2048}, {2, 1, 4, 0, 1024},
        // Divisors that would divide by zero.
        {1, 1, 0, 1, kOne}, {2, 0, 1, 1, 0},    {2, 1, 1, 2, kOne}, {2, 5, 0, 1, kOne},
    };
    for (const auto& c : kCases) {
        s32 got = c.which == 1 ? _DivArm1(c.a, c.b, c.n) : _DivArm2(c.a, c.b, c.n);
        EXPECT_EQ(got, c.want) << "_DivArm" << c.which << "(" << c.a << ", " << c.b << ", " << c.n << ")";
    }
}

// With a quarter each for speeding up and slowing down, the top speed is 1 / (1 - 1/4) = 4/3. At
// time 1/4 the distance is 1/6, or 682 after rounding down. Such rounding also makes the halfway
// value 2047 instead of 2048.
TEST(Spline, EaseTrapezoid) {
    struct {
        s32 t, accel, decel, want;
    } const kCases[] = {
        {2048, 1024, 1024, 2047}, {1024, 1024, 1024, 682}, {512, 1024, 1024, 170},
        {3584, 1024, 1024, 3926}, {1234, 0, 0, 1234},      {0, 1024, 1024, 0},
        {2048, 4096, 4096, 2048},   // scaled down to 2048 each: v = 2, no constant part
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Spline_EaseTrapezoid(c.t, c.accel, c.decel), c.want) << c.t << ", " << c.accel << ", " << c.decel;
}

TEST(Spline, QuaternionMatrices) {
    const s32 identity[4] = {0, 0, 0, kOne};
    s32 m[16];
    Spline_QuaternionToMatrix4x4(identity, m);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], i % 5 == 0 ? kOne : 0) << i;
    // A quarter turn about z.
    const s32 quarter[4] = {0, 0, 2896, 2896};
    s32 r[9];
    Spline_QuaternionToMatrix3x3(quarter, r);
    const s32 kWant[9] = {2, -4094, 0, 4094, 2, 0, 0, 0, kOne};
    for (int i = 0; i < 9; i++) EXPECT_EQ(r[i], kWant[i]) << i;
}

TEST(Spline, TransformChannelsScaleAndTranslate) {
    const s16 times[] = {0, 1};
    const s32 pos[] = {0, 0, 0, 4096, 8192, -4096};
    const s32 scale[] = {2 * kOne, kOne, kOne, 2 * kOne, kOne, kOne};
    Spline position{2, 3, times, pos, nullptr}, scaling{2, 3, times, scale, nullptr};
    SplineTransform transform{&position, nullptr, &scaling};
    s32 m[12];
    Spline_EvalTransformChannels(&transform, kOne / 2, m);
    // Three rows of four, with the translation in the last column: half of 4096, 8192 and -4096.
    // The null rotation leaves only the scale on the diagonal, and both scale keys are equal, so
    // it does not depend on the time.
    const s32 kWant[12] = {2 * kOne, 0, 0, 2048, 0, kOne, 0, 4096, 0, 0, kOne, -2048};
    for (int i = 0; i < 12; i++) EXPECT_EQ(m[i], kWant[i]) << i;
}

}  // namespace

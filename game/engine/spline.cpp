// Keyframe splines and the eased-ratio helpers, in 12-bit fixed point. Products are taken
// at 64 bits and divided back by 4096 with truncation; divisions go through the BIOS.
#include "game/engine/spline.h"
#include "port/bios.h"

// Evaluates keyframed multi-channel curves and turns progress ratios into eased ones, with 4096
// standing for 1.0. Spline_Eval clamps the time and finds its segment, then for each channel
// derives two end tangents, builds a cubic from them and evaluates it at the position within the
// segment. Spline_EvalTransformChannels runs up to three such curves and joins position, rotation
// and scale into a 3x4 matrix. The easing functions at the end use no spline data. Nothing is kept
// between calls: results go to the caller's buffers.
constexpr s32 kOne = 4096;

// The s64 parameters widen the operands before multiplying. Division truncates toward zero where a
// shift would round down: Mul(-1, 1) is 0, not -1.
static s32 Mul(s64 a, s64 b) { return (s32)(a * b / kOne); }
static s32 Abs(s32 v) { return v < 0 ? -v : v; }

// Every key without a table of its own: tension, continuity and bias 0 (Catmull-Rom).
static const SplineKeyTcb kDefaultTcb = {0, 0, 0};

static const SplineKeyTcb& KeyTcb(const Spline* spline, int key) {
    return spline->tcb ? spline->tcb[key] : kDefaultTcb;
}

static s32 KeyValue(const Spline* spline, int key, int channel) {
    return spline->values[key * spline->channelCount + channel];
}

// Key times are whole units while time carries 12 fraction bits. time is also an output, clamped
// to the key range. Needs at least one key, as keyTimes[0] is read first.
int Spline_FindSegment(const s16* keyTimes, int count, s32* time, int* segOut) {
    s32 first = keyTimes[0] * kOne, last = keyTimes[count - 1] * kOne;
    if (*time < first || count < 2) {
        *segOut = 0;
        *time = first;
        return SPLINE_CLAMPED;
    }
    if (*time > last) {
        // The last segment is the one that ends on the last key.
        *segOut = count - 2;
        *time = last;
        return SPLINE_CLAMPED;
    }
    for (int i = 0; i < count - 1; i++) {
        // Both ends are inclusive and the first match wins: with keys 0, 10, 20, time 10 * 4096
        // gives segment 0 at its end, not segment 1 at its start.
        if (keyTimes[i] * kOne <= *time && *time <= keyTimes[i + 1] * kOne) {
            *segOut = i;
            return SPLINE_IN_RANGE;
        }
    }
    *segOut = count - 2;   // key times out of order: the last segment
    return SPLINE_IN_RANGE;
}

// Weights of the two differences; the left tangent of a key starts the segment after it,
// the right tangent ends the segment before it.
static void Weights(const SplineKeyTcb& k, bool left, s32* a, s32* d) {
    // With all three parameters 0 both weights are 2048, so the tangent averages the differences
    // on either side of the key.
    s32 t = kOne - k.tension, c = k.continuity, b = k.bias;
    if (left) {
        *a = Mul(Mul(t, kOne + b), kOne + c) / 2;
        *d = Mul(Mul(t, kOne - c), kOne - b) / 2;
    } else {
        *a = Mul(Mul(t, kOne - b), kOne + c) / 2;
        *d = Mul(Mul(t, kOne - c), kOne + b) / 2;
    }
}

// Mode 1 reads only the following key and mode 2 only the preceding one, for the ends of the
// curve; mode 0 needs a neighbour on both sides.
static s32 Tangent(const Spline* spline, int key, int channel, int mode, bool left) {
    const SplineKeyTcb& k = KeyTcb(spline, key);
    s32 a, d;
    Weights(k, left, &a, &d);
    if (mode == 1) return Mul(a + d, KeyValue(spline, key + 1, channel) - KeyValue(spline, key, channel));
    if (mode == 2) return Mul(a + d, KeyValue(spline, key, channel) - KeyValue(spline, key - 1, channel));
    s32 t0 = spline->keyTimes[key - 1], t1 = spline->keyTimes[key], t2 = spline->keyTimes[key + 1];
    s32 l = 0;
    // Scales the tangent to the length of the segment it serves. Keys at 0, 10, 40 give the middle
    // key 6144 on the left and 2048 on the right; even spacing gives 4096. Coinciding times leave
    // 0 and avoid a zero divisor.
    if (t0 != t1 && t1 != t2 && t0 != t2) l = Div(2 * kOne * (left ? t2 - t1 : t1 - t0), t2 - t0);
    s32 absBias = Abs(k.bias);
    // Moves from l at bias 0 to exactly 4096 at a bias of plus or minus 4096, where spacing no
    // longer matters.
    s32 f = l + absBias - Mul(l, absBias);
    s32 prev = KeyValue(spline, key, channel) - KeyValue(spline, key - 1, channel);
    s32 next = KeyValue(spline, key + 1, channel) - KeyValue(spline, key, channel);
    return Mul(f, (s64)Mul(a, prev) + Mul(d, next));
}

s32 Spline_ComputeLeftTangents(const Spline* spline, int key, int channel, int mode) {
    return Tangent(spline, key, channel, mode, true);
}

s32 Spline_ComputeRightTangents(const Spline* spline, int key, int channel, int mode) {
    return Tangent(spline, key, channel, mode, false);
}

// Hermite form, highest power first: the cubic yields p0 at s = 0, and the four coefficients sum
// to p1 at s = 4096.
void Spline_BuildCubicCoeffs(s32 p0, s32 p1, s32 t0, s32 t1, s32 coeffs[4]) {
    coeffs[0] = 2 * p0 - 2 * p1 + t0 + t1;
    coeffs[1] = -3 * p0 + 3 * p1 - 2 * t0 - t1;
    coeffs[2] = t0;
    coeffs[3] = p0;
}

s32 Spline_EvalCubic(const s32 coeffs[4], s32 s) {
    s32 v = Mul(coeffs[0], s) + coeffs[1];
    v = Mul(v, s) + coeffs[2];
    return Mul(v, s) + coeffs[3];
}

// Returns the segment used, or -1 with out untouched when there are no keys. out must hold
// channelCount values.
int Spline_Eval(const Spline* spline, s32 time, s32* out) {
    int count = spline->keyCount;
    if (count <= 0) return -1;
    int channels = spline->channelCount;
    if (count == 1) {
        // One key gives no segment: the spline holds its value.
        for (int ch = 0; ch < channels; ch++) out[ch] = KeyValue(spline, 0, ch);
        return 0;
    }
    int seg;
    Spline_FindSegment(spline->keyTimes, count, &time, &seg);
    s32 span = spline->keyTimes[seg + 1] - spline->keyTimes[seg];
    // The numerator is already scaled by 4096, so dividing by whole units gives a 12-bit fraction:
    // keys 10 and 20 at time 15 give 20480 / 10 = 2048.
    s32 s = span > 0 ? Div(time - spline->keyTimes[seg] * kOne, span) : 0;
    for (int ch = 0; ch < channels; ch++) {
        // The first and last keys take the one-sided modes, which keeps key - 1 and key + 1 inside
        // the arrays; with two keys both apply.
        s32 t0 = Spline_ComputeLeftTangents(spline, seg, ch, seg == 0 ? 1 : 0);
        s32 t1 = Spline_ComputeRightTangents(spline, seg + 1, ch, seg + 1 == count - 1 ? 2 : 0);
        s32 coeffs[4];
        Spline_BuildCubicCoeffs(KeyValue(spline, seg, ch), KeyValue(spline, seg + 1, ch), t0, t1, coeffs);
        out[ch] = Spline_EvalCubic(coeffs, s);
    }
    return seg;
}

// Keeps the pointers without copying, so the arrays must outlive the spline. values holds all
// channels of key 0, then those of key 1, and so on.
void Spline_SetupChannels(Spline* spline, int keyCount, int channelCount, const s16* keyTimes, const s32* values,
                          const SplineKeyTcb* tcb) {
    spline->keyCount = (s16)keyCount;
    spline->channelCount = (s16)channelCount;
    spline->keyTimes = keyTimes;
    spline->values = values;
    spline->tcb = tcb;
}

void Spline_SetupSegment3(SplineSetup* setup, int keyCount, const s16* keyTimes, const s32* values, const SplineKeyTcb* tcb) {
    Spline_SetupChannels(&setup->spline, keyCount, 3, keyTimes, values, tcb);
    // A spline without keys leaves result unwritten, so these zeros are what the caller then
    // reads.
    for (s32& r : setup->result) r = 0;
}

void Spline_SetupSegment4(SplineSetup* setup, int keyCount, const s16* keyTimes, const s32* values, const SplineKeyTcb* tcb) {
    Spline_SetupChannels(&setup->spline, keyCount, 4, keyTimes, values, tcb);
    for (s32& r : setup->result) r = 0;
}

int Spline_EvalIndirect(SplineSetup* setup, s32 time) { return Spline_Eval(&setup->spline, time, setup->result); }

int Spline_EvalTwoSplines(const Spline* a, const Spline* b, s32 time, s32* outA, s32* outB) {
    int seg = Spline_Eval(a, time, outA);
    Spline_Eval(b, time, outB);
    return seg;
}

// Expects a unit quaternion in x, y, z, w order and does not normalise it; 0, 0, 0, 4096 gives the
// identity.
void Spline_QuaternionToMatrix3x3(const s32 q[4], s32 m[9]) {
    s32 x = q[0], y = q[1], z = q[2], w = q[3];
    s32 xx = Mul(x, x), yy = Mul(y, y), zz = Mul(z, z);
    s32 xy = Mul(x, y), xz = Mul(x, z), yz = Mul(y, z);
    s32 wx = Mul(w, x), wy = Mul(w, y), wz = Mul(w, z);
    m[0] = kOne - 2 * (yy + zz); m[1] = 2 * (xy - wz);         m[2] = 2 * (xz + wy);
    m[3] = 2 * (xy + wz);         m[4] = kOne - 2 * (xx + zz); m[5] = 2 * (yz - wx);
    m[6] = 2 * (xz - wy);         m[7] = 2 * (yz + wx);         m[8] = kOne - 2 * (xx + yy);
}

void Spline_QuaternionToMatrix4x4(const s32 q[4], s32 m[16]) {
    s32 r[9];
    Spline_QuaternionToMatrix3x3(q, r);
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 3; col++) m[row * 4 + col] = r[row * 3 + col];
        m[row * 4 + 3] = 0;
    }
    m[12] = m[13] = m[14] = 0;
    m[15] = kOne;
}

// The initial values form an identity transform and survive a null or keyless spline. Each spline
// may have at most kSplineMaxChannels channels, the size of the local buffers.
void Spline_EvalTransformChannels(const SplineTransform* transform, s32 time, s32 m[12]) {
    s32 pos[kSplineMaxChannels] = {0, 0, 0};
    s32 rot[kSplineMaxChannels] = {0, 0, 0, kOne};
    s32 scale[kSplineMaxChannels] = {kOne, kOne, kOne};
    if (transform->position) Spline_Eval(transform->position, time, pos);
    if (transform->rotation) Spline_Eval(transform->rotation, time, rot);
    if (transform->scale) Spline_Eval(transform->scale, time, scale);
    s32 r[9];
    Spline_QuaternionToMatrix3x3(rot, r);
    for (int row = 0; row < 3; row++) {
        // Scaling by column applies scale before rotation for column vectors.
        for (int col = 0; col < 3; col++) m[row * 4 + col] = Mul(r[row * 3 + col], scale[col]);
        m[row * 4 + 3] = pos[row];
    }
}

s32 Spline_EaseTrapezoid(s32 t, s32 accel, s32 decel) {
    s32 sum = accel + decel;
    if (sum == 0) return t;
    // Overlapping ramps shrink in proportion: 4096 and 4096 become 2048 each. The sum is taken
    // again because both divisions truncate.
    if (sum > kOne) {
        accel = Div(accel * kOne, sum);
        decel = Div(decel * kOne, sum);
        sum = accel + decel;
    }
    // Peak speed 2 / (2 - accel - decel), its half truncated first.
    s32 v = 2 * Div(kOne * kOne, 2 * kOne - sum);
    // With ramps of 1024, v is 5460, so t = 512 gives 682 * 512 / 2048 = 170.
    if (t < accel) return Div(Mul(v, t) * t, 2 * (accel ? accel : 1));
    if (t >= kOne - decel) {
        // Measured back from the end, so t = 4096 lands exactly on 4096 despite truncation.
        s32 rest = kOne - t;
        return kOne - Div(Mul(v, rest) * rest, 2 * (decel ? decel : 1));
    }
    return Mul(v, t - accel / 2);
}

// f^(n+1) / 4096^n.
static s32 Power(s32 f, int n) {
    s32 r = f;
    for (int i = 0; i < n; i++) r = Mul(r, f);
    return r;
}

// Eases out, with n = 0 linear. For a = 5, b = 10, n = 1 the remaining 2048 squares to 1024,
// giving 3072.
s32 _DivArm1(s32 a, s32 b, int n) {
    // The ratio divides by b: with no steps the motion is taken as complete.
    if (b <= 0) return kOne;
    s32 t = Div(a * kOne, b);
    if (n == 0) return t;
    // Uses the distance from the end, so a beyond b moves back down: 15 of 10 gives 3072 again for
    // n = 1.
    s32 f = t <= kOne ? kOne - t : t - kOne;
    return kOne - Power(f, n);
}

s32 _DivArm2(s32 a, s32 b, int n) {
    // The halves divide by b / 2: fewer than two steps jump straight from start to end.
    if (b < 2) return a < b ? 0 : kOne;
    if (n == 0) return Div(a * kOne, b);
    // An odd b makes the second half one step longer. With b = 8 and n = 1, a = 2 gives 512 and a
    // = 6 gives 3584.
    s32 half = b / 2;
    if (a < half) return Power(Div(a * kOne, half), n) / 2;
    s32 t = Div((a - half) * kOne, b - half);
    return kOne / 2 + (kOne - Power(kOne - t, n)) / 2;
}

// The early returns pin both ends and prevent a zero divisor. Ramps are a quarter each, so frame 5
// of 10 gives 2047. frame * 4096 must fit 32 bits, which holds below frame 524,288.
s32 GetEaseInOutProgress(s32 frame, s32 duration) {
    if (duration <= 0 || frame >= duration) return 4096;
    if (frame <= 0) return 0;
    return Spline_EaseTrapezoid(frame * 4096 / duration, 1024, 1024);
}

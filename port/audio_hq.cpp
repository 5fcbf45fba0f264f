// The high-quality re-render: PCM channels resampled with 4-point cubic interpolation and a
// volume ramp across the VBlank, the driver's reverb applied in floats, the PSG model's DAC
// samples box-filtered into the finer frames, and a soft clip at the output.
#include "port/audio_hq.h"
#include <cmath>
#include <cstring>
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/psg.h"

// The float work of this file runs on the SSE2 unit rather than the x87 stack: every PC
// this build targets has it, and the interpolation loop is several times faster there.
#pragma GCC target("sse2", "fpmath=sse")

namespace {
constexpr int kSlotSamples = 224;
constexpr float kHalfCyclesPerFrame = 627.0f;   // 1,254 cycles / 4, in half cycles

struct HqChannel {
    const SampleHeader* sample;
    float lastRight;
    float lastLeft;
    int wrapped;
};
}  // namespace

static float sSlot[kHqSlots][2 * kHqFrames];   // right lane, then left
static int sSlotNow = -1;
static int sSlotSamples = kSlotSamples;
static HqChannel sCh[kHqChannels];
static float sPsg[kHqFrames][2];                // left, right
static float sPsgW[kHqFrames];
static int sOn, sRow, sDump;
PORT_STATE_SESSION(sSlot)
PORT_STATE_SESSION(sSlotNow)
PORT_STATE_SESSION(sSlotSamples)
PORT_STATE_SESSION(sCh)
PORT_STATE_SESSION(sPsg)
PORT_STATE_SESSION(sPsgW)
PORT_STATE_SESSION(sOn)
PORT_STATE_SESSION(sRow)
PORT_STATE_SESSION(sDump)

void PortHq_Reset() {
    memset(sSlot, 0, sizeof(sSlot));
    memset(sCh, 0, sizeof(sCh));
}

static void Recompute() {
    int was = sOn;
    sOn = sRow || sDump;
    if (sOn && !was) PortHq_Reset();
}

void PortHq_SetRow(int on) { sRow = on != 0; Recompute(); }
void PortHq_SetDump(int on) { sDump = on != 0; Recompute(); }
int PortHq_Active() { return sOn; }
int PortHq_Playing() { return sRow; }

void PortHq_Frame(int slot, int samples, int reverb, int neighbour) {
    sSlotNow = -1;
    if (!sOn || slot < 0 || slot >= kHqSlots || neighbour < 0 || neighbour >= kHqSlots || samples != kSlotSamples)
        return;
    sSlotNow = slot;
    sSlotSamples = samples;
    float* cur = sSlot[slot];
    if (reverb == 0) {
        memset(cur, 0, sizeof(sSlot[slot]));
        return;
    }
    const float* nb = sSlot[neighbour];
    const float k = (float)reverb / 512.0f;
    for (int i = 0; i < kHqFrames; i++) {
        float v = k * (cur[i] + cur[kHqFrames + i] + nb[i] + nb[kHqFrames + i]);
        if (std::fabs(v) < 1e-6f) v = 0.0f;
        cur[i] = cur[kHqFrames + i] = v;
    }
}

static inline bool SampleValid(const SampleHeader* s) {
    return s && (s32)s->loopStart >= 0 && (s32)s->size > 0 && s->size >= s->loopStart;
}

void PortHq_Channel(int index, const SampleHeader* sample, const s8* readPos, u32 phase, u32 step, int fixed,
                    int looped, int envRight, int envLeft, int started) {
    if (!sOn || sSlotNow < 0 || index < 0 || index >= kHqChannels || !SampleValid(sample)) return;
    HqChannel& ch = sCh[index];
    if (started || ch.sample != sample) {
        ch.lastRight = (float)envRight;
        ch.lastLeft = (float)envLeft;
        ch.wrapped = 0;
    }
    ch.sample = sample;
    // Positions in source samples with 25 fraction bits: the mixer's 23-bit phase and a
    // quarter of its step per high-quality frame.
    constexpr int kFrac = 25;
    constexpr u64 kFracMask = (1ull << kFrac) - 1;
    const s8* data = sample->data;
    const s32 isize = (s32)sample->size, iloop = (s32)sample->loopStart;
    const bool loops = looped && isize > iloop;
    const u64 sizeFx = (u64)isize << kFrac, loopFx = (u64)iloop << kFrac, loopLenFx = (u64)(isize - iloop) << kFrac;
    u64 pos = ((u64)(readPos - data) << kFrac) + (fixed ? 0 : (u64)(phase & 0x7FFFFF) << 2);
    const u64 inc = fixed ? (1ull << (kFrac - 2)) : (u64)step;
    // One sample of the interpolation window: past the end into the loop (or silence for a
    // one-shot sample); before the loop start after wrapping from the loop's end.
    auto at = [&](s32 i) -> float {
        if (i >= isize) {
            if (!loops) return 0.0f;
            i = iloop + (i - iloop) % (isize - iloop);
        } else if (ch.wrapped && i < iloop) {
            i = isize - (iloop - i);
        } else if (i < 0) {
            return 0.0f;
        }
        return (float)data[i];
    };
    float* right = sSlot[sSlotNow];
    float* left = right + kHqFrames;
    const float dr = ((float)envRight - ch.lastRight) / kHqFrames, dl = ((float)envLeft - ch.lastLeft) / kHqFrames;
    float gr = ch.lastRight * (1.0f / 256.0f), gl = ch.lastLeft * (1.0f / 256.0f);
    const float sdr = dr * (1.0f / 256.0f), sdl = dl * (1.0f / 256.0f);
    const u32 incWhole = (u32)(inc >> kFrac), incFrac = (u32)inc & (u32)kFracMask;
    u32 lastM = ~0u;
    float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    int f = 0;
    while (f < kHqFrames) {
        if (pos >= sizeFx) {
            if (!loops) break;
            pos = loopFx + (pos - loopFx) % loopLenFx;
            ch.wrapped = 1;
            lastM = ~0u;
        }
        // Up to the sample's end the position runs on 32-bit parts: whole samples and the
        // fraction. The step is about a quarter of a source sample per frame: the window and
        // its polynomial coefficients change only when the whole part does.
        u32 m = (u32)(pos >> kFrac), frac = (u32)pos & (u32)kFracMask;
        for (; f < kHqFrames && m < (u32)isize; f++) {
            if (m != lastM) {
                lastM = m;
                const s32 im = (s32)m;
                float sm1, s0, s1, s2;
                if (im >= 1 && im + 2 < isize && (!ch.wrapped || im - 1 >= iloop)) {
                    sm1 = data[im - 1];
                    s0 = data[im];
                    s1 = data[im + 1];
                    s2 = data[im + 2];
                } else {
                    sm1 = at(im - 1);
                    s0 = at(im);
                    s1 = at(im + 1);
                    s2 = at(im + 2);
                }
                a0 = s0;
                a1 = 0.5f * (s1 - sm1);
                a2 = 0.5f * (2.0f * sm1 - 5.0f * s0 + 4.0f * s1 - s2);
                a3 = 0.5f * (3.0f * (s0 - s1) + s2 - sm1);
            }
            const float w = (float)(s32)frac * (1.0f / (float)(1u << kFrac));
            // Catmull-Rom: s0 + w/2 (s1 - s-1 + w (2 s-1 - 5 s0 + 4 s1 - s2 + w (3 (s0 - s1) + s2 - s-1))).
            const float v = a0 + w * (a1 + w * (a2 + w * a3));
            gr += sdr;
            gl += sdl;
            right[f] += v * gr;
            left[f] += v * gl;
            frac += incFrac;
            m += incWhole + (frac >> kFrac);
            frac &= (u32)kFracMask;
        }
        pos = (u64)m << kFrac | frac;
    }
    ch.lastRight = (float)envRight;
    ch.lastLeft = (float)envLeft;
}

const float* PortHq_LaneAt(u32 offset, u32 side) {
    if (!sOn) return nullptr;
    bool leftSide = offset >= side;
    if (leftSide) offset -= side;
    if (offset % kSlotSamples != 0 || offset >= (u32)kSlotSamples * kHqSlots) return nullptr;
    return sSlot[offset / kSlotSamples] + (leftSide ? kHqFrames : 0);
}

static void PsgTick(u32 end, u32 length, s32 left, s32 right) {
    // A VBlank's render spans 224 x 1,254 cycles: half cycles fit 32 bits. The sums stay
    // whole numbers below 2^24, so runs of samples add up exactly as single samples would.
    s32 hi = 2 * (s32)end, lo = hi - 2 * (s32)length;
    if (lo < 0) lo = 0;
    if (hi <= lo) return;
    const s32 span = 627;
    s32 f0 = (s32)((float)lo * (1.0f / (float)span));   // floor(lo / span), corrected below
    if (f0 * span > lo) f0--;
    else if ((f0 + 1) * span <= lo) f0++;
    for (s32 f = f0; f < kHqFrames && f * span < hi; f++) {
        s32 a = f * span > lo ? f * span : lo;
        s32 b = (f + 1) * span < hi ? (f + 1) * span : hi;
        if (b <= a) continue;
        float overlap = (float)(b - a);
        sPsg[f][0] += left * overlap;
        sPsg[f][1] += right * overlap;
        sPsgW[f] += overlap;
    }
}

void PortHq_PsgBegin() {
    if (sOn) {
        memset(sPsg, 0, sizeof(sPsg));
        memset(sPsgW, 0, sizeof(sPsgW));
        PortPsg_SetTickHook(PsgTick);
    } else {
        PortPsg_SetTickHook(nullptr);
    }
}

static inline float SoftClip(float x, float bias) {
    float u = x >= 0 ? 1023.0f - bias : bias;
    float k = 0.75f * u;
    if (u - k <= 0) return 0.0f;
    float ax = std::fabs(x);
    if (ax > k) {
        float a = (ax - k) / (u - k);
        ax = k + (u - k) * a / (a + 1.0f);
        return x < 0 ? -ax : ax;
    }
    return x;
}

// Rounds to the nearest (ties to even) without a change of the FPU's rounding control:
// adding 1.5 x 2^23 leaves the rounded value in the float's low mantissa bits.
static inline s16 ToS16(float x) {
    float v = x * 64.0f;
    if (v <= -32768.0f) return -32768;
    if (v >= 32767.0f) return 32767;
    volatile float shifted = v + 12582912.0f;
    float f = shifted;
    u32 bits;
    memcpy(&bits, &f, 4);
    return (s16)(s32)(bits - 0x4B400000u);
}

void PortHq_Render(const float* laneA, const float* laneB, s16* out, int count) {
    u16 cntH, bias;
    int on;
    PortPsg_DacRegs(&cntH, &bias, &on);
    const float gainA = (cntH & 4) ? 4.0f : 2.0f, gainB = (cntH & 8) ? 4.0f : 2.0f;
    const float biasLevel = (float)(bias & 0x3FE);
    float psgL = 0.0f, psgR = 0.0f;
    if (count > kHqFrames) count = kHqFrames;
    for (int i = 0; i < count; i++) {
        float a = (on && laneA) ? laneA[i] * gainA : 0.0f;
        float b = (on && laneB) ? laneB[i] * gainB : 0.0f;
        if (sPsgW[i] > 0) {
            psgL = sPsg[i][0] / sPsgW[i];
            psgR = sPsg[i][1] / sPsgW[i];
        }
        float l = ((cntH & 0x0200) ? a : 0.0f) + ((cntH & 0x2000) ? b : 0.0f) + psgL;
        float r = ((cntH & 0x0100) ? a : 0.0f) + ((cntH & 0x1000) ? b : 0.0f) + psgR;
        out[2 * i] = ToS16(SoftClip(l, biasLevel));
        out[2 * i + 1] = ToS16(SoftClip(r, biasLevel));
    }
}

// The high-quality re-render: PCM channels resampled with 4-point cubic interpolation and a
// volume ramp across the VBlank, the driver's reverb applied in floats, the PSG model's DAC
// samples box-filtered into the finer frames, and a soft clip at the output.
#include "port/audio_hq.h"
#include <cmath>
#include <cstring>
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/psg.h"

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
    const s8* data = sample->data;
    const double size = sample->size, loopStart = sample->loopStart;
    const bool loops = looped && sample->size > sample->loopStart;
    const double loopLen = size - loopStart;
    double pos = (double)(readPos - data) + (fixed ? 0.0 : phase / 8388608.0);
    const double inc = fixed ? 0.25 : step / 8388608.0 / 4.0;
    const s32 isize = (s32)sample->size, iloop = (s32)sample->loopStart;
    auto at = [&](s32 i) -> float {
        if (i >= isize) {
            if (!loops) return 0.0f;
            i = iloop + (i - iloop) % (isize - iloop);
        } else if (ch.wrapped && i < iloop) {
            i = isize - (iloop - i);   // before the loop after wrapping: from the loop's end
        } else if (i < 0) {
            return 0.0f;
        }
        return (float)data[i];
    };
    float* right = sSlot[sSlotNow];
    float* left = right + kHqFrames;
    const float dr = ((float)envRight - ch.lastRight) / kHqFrames, dl = ((float)envLeft - ch.lastLeft) / kHqFrames;
    for (int f = 0; f < kHqFrames; f++) {
        if (pos >= size) {
            if (!loops) break;
            pos = loopStart + std::fmod(pos - loopStart, loopLen);
            ch.wrapped = 1;
        }
        s32 m = (s32)pos;
        float w = (float)(pos - m);
        float sm1 = at(m - 1), s0 = at(m), s1 = at(m + 1), s2 = at(m + 2);
        float v = s0 + 0.5f * w * (s1 - sm1 + w * (2.0f * sm1 - 5.0f * s0 + 4.0f * s1 - s2 + w * (3.0f * (s0 - s1) + s2 - sm1)));
        right[f] += v * (ch.lastRight + (f + 1) * dr) / 256.0f;
        left[f] += v * (ch.lastLeft + (f + 1) * dl) / 256.0f;
        pos += inc;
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

static void PsgTick(u32 end, u32 period, s32 left, s32 right) {
    s64 hi = 2 * (s64)end, lo = hi - 2 * (s64)period;
    if (lo < 0) lo = 0;
    if (hi <= lo) return;
    const s64 span = 627;
    for (s64 f = lo / span; f < kHqFrames && f * span < hi; f++) {
        s64 a = f * span > lo ? f * span : lo;
        s64 b = (f + 1) * span < hi ? (f + 1) * span : hi;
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

static inline s16 ToS16(float x) {
    float v = std::nearbyint(x * 64.0f);
    if (v < -32768.0f) return -32768;
    if (v > 32767.0f) return 32767;
    return (s16)v;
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

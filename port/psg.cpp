// The PSG model. The driver writes the emulated sound registers; once per VBlank the audio
// path latches them into this model and renders 224 frames. Each channel runs from one
// timer expiry to the next, never cycle by cycle, and notes its level changes against the
// DAC's sample moments; the samples are then summed from those changes alone.
#include "port/psg.h"
#include <cstring>
#include "port/hlv_map.h"

namespace {

struct PsgEnvelope {
    u8 volume;
    u8 period;
    u8 counter;
    u8 up;
};
static_assert(sizeof(PsgEnvelope) == 4);

struct PsgSquare {
    u8 on;
    u8 lengthEnable;
    u8 duty;
    u8 pos;
    u16 length;
    u16 lastLengthReg;   // 256: none seen yet
    PsgEnvelope env;
    u32 freq;
    u32 timer;
};

struct PsgSweep {
    u8 nr10;
    u8 counter;
    u8 enabled;
    u8 pad;
    u32 shadow;
    u32 published;
};

struct PsgWave {
    u8 on;
    u8 lengthEnable;
    u8 nr30;
    u8 nr32;
    u16 length;
    u16 lastLengthReg;
    u32 freq;
    u32 timer;
    u32 pos;
    u8 banks[2][16];
    u8 lastRam[16];
};

struct PsgNoise {
    u8 on;
    u8 lengthEnable;
    u8 nr43;
    u8 out;
    u16 length;
    u16 lastLengthReg;
    PsgEnvelope env;
    u32 lfsr;
    u32 timer;
};

struct PsgModel {
    u8* base;
    u8 on;
    u8 fsStep;
    u8 nr50;
    u8 nr51;
    u32 fsLeft;
    u32 cycles;
    u16 cntH;
    u16 bias;
    PsgSquare sq[2];
    PsgSweep sweep;
    PsgWave wave;
    PsgNoise noise;
    PsgTickHook hook;
};

PsgModel sPsgModel;

const u8 sDutyPatterns[4] = {1, 3, 15, 63};
const u8 sCh1Regs[4] = {0x62, 0x63, 0x64, 0x65};
const u8 sCh2Regs[4] = {0x68, 0x69, 0x6C, 0x6D};

inline u32 SquarePeriod(u32 f) { return (2048 - f) * 16; }
inline u32 WavePeriod(u32 f) { return (2048 - f) * 8; }
inline u32 NoisePeriod(u8 nr43) {
    u32 code = nr43 & 7;
    return (code ? code * 32 : 16) << ((nr43 >> 4) + 1);
}

void ClearChannels(PsgModel& m) {
    memset(m.sq, 0, sizeof(m.sq));
    memset(&m.sweep, 0, sizeof(m.sweep));
    memset(&m.wave, 0, sizeof(m.wave));
    memset(&m.noise, 0, sizeof(m.noise));
    m.sq[0].lastLengthReg = m.sq[1].lastLengthReg = 256;
    m.wave.lastLengthReg = m.noise.lastLengthReg = 256;
}

// Several noise steps at once. Each step shifts the register right and, when the bit shifted
// out is 1, XORs the taps in at the top; for fewer steps than the taps lie above bit 0 the
// bits shifted out are the register's own low bits, so k steps are the shift by k XOR a
// value that depends on the low k bits only.
constexpr u32 kNoiseTaps15 = 0x6000, kNoiseTaps7 = 0x60;
struct NoiseChunkTable {
    u16 v[256];
};
constexpr NoiseChunkTable MakeNoiseChunk(u32 taps, int steps) {
    NoiseChunkTable t{};
    for (u32 low = 0; low < (1u << steps); low++) {
        u32 x = low;
        for (int k = 0; k < steps; k++) x = (x >> 1) ^ ((x & 1) ? taps : 0);
        t.v[low] = (u16)x;
    }
    return t;
}
constexpr NoiseChunkTable kNoise15By8 = MakeNoiseChunk(kNoiseTaps15, 8);
constexpr NoiseChunkTable kNoise7By4 = MakeNoiseChunk(kNoiseTaps7, 4);

// Runs n steps; returns the output bit (the bit shifted out last).
inline u32 NoiseSteps(u32* reg, u32 n, bool sevenBit, u32 out) {
    u32 x = *reg;
    if (sevenBit) {
        for (; n >= 4; n -= 4) {
            out = (x >> 3) & 1;
            x = (x >> 4) ^ kNoise7By4.v[x & 15];
        }
    } else {
        for (; n >= 8; n -= 8) {
            out = (x >> 7) & 1;
            x = (x >> 8) ^ kNoise15By8.v[x & 255];
        }
    }
    const u32 taps = sevenBit ? kNoiseTaps7 : kNoiseTaps15;
    for (; n; n--) {
        out = x & 1;
        x = (x >> 1) ^ (taps & (0u - out));
    }
    *reg = x;
    return out;
}

// A noise channel at volume 0 with a still envelope is silent until it is triggered again,
// and a trigger reloads its register: its steps need not be run. (The driver leaves the
// channel so between notes, at the fastest rate.)
inline bool NoiseSilent(const PsgNoise& z) { return z.env.volume == 0 && z.env.period == 0; }

inline PsgEnvelope EnvelopeFrom(u8 reg) { return {(u8)(reg >> 4), (u8)(reg & 7), (u8)(reg & 7), (u8)((reg >> 3) & 1)}; }

inline u32 SweepNext(const PsgSweep& s) {
    u32 delta = s.shadow >> (s.nr10 & 7);
    return (s.nr10 & 8) ? s.shadow - delta : s.shadow + delta;
}

void LatchSquare(PsgModel& m, int i, const u8* regs) {
    u8* io = m.base;
    PsgSquare& q = m.sq[i];
    u8 lenReg = io[regs[0]], envReg = io[regs[1]], ctrl = io[regs[3]];
    bool trigger = ctrl & 0x80;
    if (trigger) io[regs[3]] = ctrl & 0x7F;
    q.duty = lenReg >> 6;
    if (lenReg != q.lastLengthReg) {
        q.length = 64 - (lenReg & 63);
        q.lastLengthReg = lenReg;
    }
    q.lengthEnable = (ctrl >> 6) & 1;
    q.freq = (u32)(ctrl & 7) << 8 | io[regs[2]];
    if (envReg < 8) {
        q.on = 0;
        return;
    }
    if (!trigger) return;
    q.on = 1;
    if (q.length == 0) q.length = 64;
    q.timer = SquarePeriod(q.freq);
    q.env = EnvelopeFrom(envReg);
    if (i == 0) {
        PsgSweep& s = m.sweep;
        s.shadow = q.freq;
        s.published = q.freq;
        u8 period = (s.nr10 >> 4) & 7;
        s.counter = period ? period : 8;
        s.enabled = period || (s.nr10 & 7);
        if ((s.nr10 & 7) && SweepNext(s) >= 2048) q.on = 0;
    }
}

void LatchWave(PsgModel& m) {
    u8* io = m.base;
    PsgWave& w = m.wave;
    u8 ctrl = io[0x75];
    bool trigger = ctrl & 0x80;
    if (trigger) io[0x75] = ctrl & 0x7F;
    w.nr30 = io[0x70];
    w.nr32 = io[0x73];
    if (memcmp(io + 0x90, w.lastRam, 16) != 0) {
        memcpy(w.banks[(w.nr30 >> 6) & 1], io + 0x90, 16);
        memcpy(w.lastRam, io + 0x90, 16);
    }
    if (io[0x72] != w.lastLengthReg) {
        w.length = 256 - io[0x72];
        w.lastLengthReg = io[0x72];
    }
    w.lengthEnable = (ctrl >> 6) & 1;
    w.freq = (u32)(ctrl & 7) << 8 | io[0x74];
    if (!(w.nr30 & 0x80)) {
        w.on = 0;
        return;
    }
    if (!trigger) return;
    w.on = 1;
    if (w.length == 0) w.length = 256;
    w.pos = 0;
    w.timer = WavePeriod(w.freq);
}

void LatchNoise(PsgModel& m) {
    u8* io = m.base;
    PsgNoise& z = m.noise;
    u8 ctrl = io[0x7D];
    bool trigger = ctrl & 0x80;
    if (trigger) io[0x7D] = ctrl & 0x7F;
    z.nr43 = io[0x7C];
    if (io[0x78] != z.lastLengthReg) {
        z.length = 64 - (io[0x78] & 63);
        z.lastLengthReg = io[0x78];
    }
    z.lengthEnable = (ctrl >> 6) & 1;
    u8 envReg = io[0x79];
    if (envReg < 8) {
        z.on = 0;
        return;
    }
    if (!trigger) return;
    z.on = 1;
    if (z.length == 0) z.length = 64;
    z.lfsr = (z.nr43 & 8) ? 0x40 : 0x4000;
    z.out = 0;
    z.timer = NoisePeriod(z.nr43);
    z.env = EnvelopeFrom(envReg);
}

void Publish(PsgModel& m) {
    u8* io = m.base;
    if (m.on && m.sq[0].freq != m.sweep.published) {
        m.sweep.published = m.sq[0].freq;
        io[0x64] = (u8)m.sq[0].freq;
        io[0x65] = (u8)((io[0x65] & ~7) | ((m.sq[0].freq >> 8) & 7));
    }
    u8 bits = (u8)((m.sq[0].on ? 1 : 0) | (m.sq[1].on ? 2 : 0) | (m.wave.on ? 4 : 0) | (m.noise.on ? 8 : 0));
    io[0x84] = (u8)((io[0x84] & 0x80) | (m.on ? bits : 0));
}

inline void ClockLength(u16* length, u8 enable, u8* on) {
    if (enable && *length) {
        if (--*length == 0) *on = 0;
    }
}

inline void ClockEnvelope(PsgEnvelope& e) {
    if (e.period == 0) return;
    if (e.counter <= 1) {
        e.counter = e.period;
        if (e.up && e.volume < 15) e.volume++;
        else if (!e.up && e.volume > 0) e.volume--;
    } else {
        e.counter--;
    }
}

void ClockSweep(PsgModel& m) {
    PsgSquare& q = m.sq[0];
    PsgSweep& s = m.sweep;
    if (!q.on) return;
    if (s.counter >= 2) {
        s.counter--;
        return;
    }
    u8 period = (s.nr10 >> 4) & 7;
    s.counter = period ? period : 8;
    if (!s.enabled || !period) return;
    u32 next = SweepNext(s);
    if (next > 2047) {
        q.on = 0;
        return;
    }
    if (s.nr10 & 7) {
        s.shadow = next;
        q.freq = next;
        if (SweepNext(s) > 2047) q.on = 0;
    }
}

void FrameSequencerStep(PsgModel& m) {
    u8 step = m.fsStep;
    if ((step & 1) == 0) {
        ClockLength(&m.sq[0].length, m.sq[0].lengthEnable, &m.sq[0].on);
        ClockLength(&m.sq[1].length, m.sq[1].lengthEnable, &m.sq[1].on);
        ClockLength(&m.wave.length, m.wave.lengthEnable, &m.wave.on);
        ClockLength(&m.noise.length, m.noise.lengthEnable, &m.noise.on);
    }
    if (step == 2 || step == 6) ClockSweep(m);
    if (step == 7) {
        ClockEnvelope(m.sq[0].env);
        ClockEnvelope(m.sq[1].env);
        ClockEnvelope(m.noise.env);
    }
    m.fsStep = (step + 1) & 7;
}

inline int WaveLevel(const PsgModel& m) {
    const PsgWave& w = m.wave;
    if (!w.on) return 0;
    int bank = ((w.pos > 31 && (w.nr30 & 0x20)) ? 1 : 0) ^ ((w.nr30 >> 6) & 1);
    u8 byte = w.banks[bank][(w.pos & 31) >> 1];
    int nibble = (w.pos & 1) ? (byte & 15) : (byte >> 4);
    if (w.nr32 & 0x80) return (nibble * 3) >> 2;
    int code = w.nr32 >> 5;
    // Code 0 is silence: handled before the shift, which would otherwise be negative.
    if (code == 0) return 0;
    return nibble >> (code - 1);
}

// The duty and noise bits follow the waveform: they pick the volume by a mask, not a branch.
inline int SquareLevel(const PsgSquare& q) { return q.on ? q.env.volume & -((sDutyPatterns[q.duty] >> q.pos) & 1) : 0; }
inline int NoiseLevel(const PsgNoise& z) { return z.on ? z.env.volume & -(z.out & 1) : 0; }

int Level(const PsgModel& m, int channel) {
    switch (channel) {
    case 1:
    case 2: return SquareLevel(m.sq[channel - 1]);
    case 3: return WaveLevel(m);
    case 4: return NoiseLevel(m.noise);
    default: return 0;
    }
}

// The DAC sample moments of one render block and the level changes the channels make among
// them. Moments are cycle offsets from the block's start.
constexpr int kBlockFrames = 224;
constexpr u32 kBlockSamplesMax = kBlockFrames * kPsgCyclesPerFrame / 64 + 1;   // at the fastest DAC rate

struct PsgSamples {
    u32 first;       // moment of the first sample
    u32 period;      // DAC period, a power of two
    u32 shift;       // its log2
    s32 level[4];    // each channel's level as last noted
    s32 toL[4];      // all ones when the channel is panned to that side
    s32 toR[4];
    s32 volL;        // the PSG master volume of each side
    s32 volR;
    // Change of the summed left and right channel levels, times the side's volume, from
    // sample k on.
    s32 deltaL[kBlockSamplesMax + 1];
    s32 deltaR[kBlockSamplesMax + 1];
};

PsgSamples sSamples;

// Index of the first sample at or after moment `t`.
inline u32 SampleIndex(const PsgSamples& s, u32 t) { return t <= s.first ? 0 : (t - s.first + s.period - 1) >> s.shift; }

// A channel's level from moment `t` on; the first sample at or after `t` hears it. An
// unchanged level adds nothing: that costs less than a branch on the noise's random bits.
inline void NoteLevel(PsgSamples* s, int channel, u32 t, s32 level) {
    if (!s) return;
    const u32 k = SampleIndex(*s, t);
    const s32 d = level - s->level[channel];
    s->level[channel] = level;
    s->deltaL[k] += (d & s->toL[channel]) * s->volL;
    s->deltaR[k] += (d & s->toR[channel]) * s->volR;
}

// Of a timer's expiries from moment `t` on, those that no sample falls between: up to the
// first sample at or after `t` or up to `end`, whichever is sooner (all up to `end` when
// nothing samples). A timer slower than the DAC expires at most once between samples.
inline u32 ExpiriesTogether(const PsgSamples* s, u32 t, u32 period, u32 end) {
    if (s && period >= s->period) return 1;
    u32 until = end;
    if (s) {
        const u32 at = s->first + (SampleIndex(*s, t) << s->shift);
        if (at < until) until = at;
    }
    return 1 + (until - t) / period;
}

// Each channel runs over the moments (a, b], within which no sequencer step falls.
void RunSquare(PsgModel& m, int i, u32 a, u32 b, PsgSamples* s) {
    PsgSquare& q = m.sq[i];
    if (!q.on) return;
    const u32 period = SquarePeriod(q.freq);
    u32 t = a + q.timer;
    while (t <= b) {
        const u32 n = ExpiriesTogether(s, t, period, b);
        q.pos = (u8)((q.pos + n) & 7);
        NoteLevel(s, i, t, SquareLevel(q));
        t += n * period;
    }
    q.timer = t - b;
}

void RunWave(PsgModel& m, u32 a, u32 b, PsgSamples* s) {
    PsgWave& w = m.wave;
    if (!w.on) return;
    const u32 period = WavePeriod(w.freq), mask = (w.nr30 & 0x20) ? 63 : 31;
    u32 t = a + w.timer;
    while (t <= b) {
        const u32 n = ExpiriesTogether(s, t, period, b);
        w.pos = (w.pos + n) & mask;
        NoteLevel(s, 2, t, WaveLevel(m));
        t += n * period;
    }
    w.timer = t - b;
}

void RunNoise(PsgModel& m, u32 a, u32 b, PsgSamples* s) {
    PsgNoise& z = m.noise;
    if (!z.on) return;
    const u32 period = NoisePeriod(z.nr43);
    u32 t = a + z.timer;
    if (NoiseSilent(z)) {
        if (t <= b) t += ExpiriesTogether(nullptr, t, period, b) * period;
    } else {
        const bool sevenBit = z.nr43 & 8;
        while (t <= b) {
            const u32 n = ExpiriesTogether(s, t, period, b);
            z.out = (u8)NoiseSteps(&z.lfsr, n, sevenBit, z.out);
            NoteLevel(s, 3, t, NoiseLevel(z));
            t += n * period;
        }
    }
    z.timer = t - b;
}

// Runs the model over `cycles` from block moment `a`; level changes are noted in `s` when
// given.
void Run(PsgModel& m, u32 a, u32 cycles, PsgSamples* s) {
    m.cycles += cycles;
    if (!m.on) return;
    const u32 end = a + cycles;
    while (a < end) {
        const u32 b = end - a < m.fsLeft ? end : a + m.fsLeft;
        RunSquare(m, 0, a, b, s);
        RunSquare(m, 1, a, b, s);
        RunWave(m, a, b, s);
        RunNoise(m, a, b, s);
        m.fsLeft -= b - a;
        if (m.fsLeft == 0) {
            FrameSequencerStep(m);
            m.fsLeft = 0x8000;
            // Lengths, sweep and envelopes may have moved.
            for (int c = 0; c < 4; c++) NoteLevel(s, c, b, Level(m, c + 1));
        }
        a = b;
    }
}

// x / n for the DAC sample counts a 1,254-cycle frame holds at the four DAC rates (2-3,
// 4-5, 9-10, 19-20): constant divisors compile to multiplications. 0 when there is none.
inline s32 DivBySamples(s32 x, s32 n) {
    switch (n) {
    case 0: return 0;
    case 2: return x / 2;
    case 3: return x / 3;
    case 4: return x / 4;
    case 5: return x / 5;
    case 9: return x / 9;
    case 10: return x / 10;
    case 19: return x / 19;
    case 20: return x / 20;
    default: return x / n;
    }
}

// Renders `count` frames, at most one block, from the model's current moment.
void RenderBlock(PsgModel& m, const s8* fifoA, const s8* fifoB, s16* out, int count, u32 hookBase) {
    const int dacShift = m.bias >> 14;
    const u32 period = 512u >> dacShift;
    const s32 biasLevel = m.bias & 0x3FE;
    const s32 gainA = (m.cntH & 4) ? 4 : 2, gainB = (m.cntH & 8) ? 4 : 2;
    int p = m.cntH & 3;
    if (p == 3) p = 2;
    const int psgShift = 4 - p;
    const s32 volL = (((m.nr50 >> 4) & 7) + 1) * 8, volR = ((m.nr50 & 7) + 1) * 8;
    const s32 dacMask = ~((1 << (dacShift + 1)) - 1);
    const u8 nr51 = m.nr51;
    const PsgTickHook hook = m.hook;

    // The samples fall on the absolute multiples of the DAC period.
    PsgSamples& s = sSamples;
    s.period = period;
    s.shift = 9 - dacShift;
    s.first = ((m.cycles + period - 1) & ~(period - 1)) - m.cycles;
    const u32 length = (u32)count * kPsgCyclesPerFrame;
    const u32 samplesInBlock = SampleIndex(s, length);
    memset(s.deltaL, 0, (samplesInBlock + 1) * sizeof(s32));
    memset(s.deltaR, 0, (samplesInBlock + 1) * sizeof(s32));
    s.volL = volL;
    s.volR = volR;
    s32 levelL = 0, levelR = 0;   // the summed levels times the volume
    for (int c = 0; c < 4; c++) {
        s.toL[c] = -((nr51 >> (4 + c)) & 1);
        s.toR[c] = -((nr51 >> c) & 1);
        s.level[c] = Level(m, c + 1);
        levelL += (s.level[c] & s.toL[c]) * volL;
        levelR += (s.level[c] & s.toR[c]) * volR;
    }
    Run(m, 0, length, &s);

    s32 pl = levelL >> psgShift, pr = levelR >> psgShift;
    u32 k = 0, runStart = 0;
    for (int f = 0; f < count; f++) {
        s32 fl = 0, fr = 0;
        if (m.on) {
            s32 a = fifoA ? fifoA[f] * gainA : 0, b = fifoB ? fifoB[f] * gainB : 0;
            fl = ((m.cntH & 0x0200) ? a : 0) + ((m.cntH & 0x2000) ? b : 0);
            fr = ((m.cntH & 0x0100) ? a : 0) + ((m.cntH & 0x1000) ? b : 0);
        }
        const u32 kEnd = SampleIndex(s, (u32)(f + 1) * kPsgCyclesPerFrame);
        const s32 samples = (s32)(kEnd - k);
        s32 sumL = 0, sumR = 0;
        for (; k < kEnd; k++) {
            // The hook hears each run of samples with the same levels once.
            if (hook && (s.deltaL[k] | s.deltaR[k])) {
                if (k > runStart) hook(hookBase + s.first + ((k - 1) << s.shift), (k - runStart) << s.shift, pl, pr);
                runStart = k;
            }
            levelL += s.deltaL[k];
            levelR += s.deltaR[k];
            pl = levelL >> psgShift;
            pr = levelR >> psgShift;
            s32 dl = fl + biasLevel + pl, dr = fr + biasLevel + pr;
            dl = dl < 0 ? 0 : (dl > 1023 ? 1023 : dl);
            dr = dr < 0 ? 0 : (dr > 1023 ? 1023 : dr);
            sumL += (dl & dacMask) - biasLevel;
            sumR += (dr & dacMask) - biasLevel;
        }
        s32 ol = DivBySamples(sumL * 64, samples), orr = DivBySamples(sumR * 64, samples);
        out[2 * f] = (s16)(ol < -32768 ? -32768 : (ol > 32767 ? 32767 : ol));
        out[2 * f + 1] = (s16)(orr < -32768 ? -32768 : (orr > 32767 ? 32767 : orr));
    }
    if (hook && samplesInBlock > runStart)
        hook(hookBase + s.first + ((samplesInBlock - 1) << s.shift), (samplesInBlock - runStart) << s.shift, pl, pr);
}

}  // namespace

#include "port/ostravel/ostravel_savestate.h"
PORT_STATE_SESSION(sPsgModel)
PORT_STATE_SESSION(sSamples)

void PortPsg_ResetIo() {
    memset(HlvPtr(HLV_IO_BASE + 0x60), 0, 72);
    HLV_REG16(REG_ADDR_SOUNDBIAS) = 0x0200;
}

void PortPsg_Init(u8* base) {
    memset(&sPsgModel, 0, sizeof(sPsgModel));
    sPsgModel.base = base;
    ClearChannels(sPsgModel);
    sPsgModel.bias = 0x200;
    sPsgModel.fsLeft = 0x8000;
}

void PortPsg_Latch() {
    PsgModel& m = sPsgModel;
    if (!m.base) return;
    u8* io = m.base;
    if (!(io[0x84] & 0x80)) {
        m.on = 0;
        ClearChannels(m);
        memset(io + 0x60, 0, 0x82 - 0x60);
        Publish(m);
        return;
    }
    if (!m.on) {
        m.on = 1;
        m.fsLeft = 0x8000;
        m.fsStep = 0;
    }
    m.cntH = (u16)(io[0x82] | io[0x83] << 8);
    m.bias = (u16)(io[0x88] | io[0x89] << 8);
    m.sweep.nr10 = io[0x60];
    LatchSquare(m, 0, sCh1Regs);
    LatchSquare(m, 1, sCh2Regs);
    LatchWave(m);
    LatchNoise(m);
    m.nr50 = io[0x80];
    m.nr51 = io[0x81];
    Publish(m);
}

void PortPsg_Render(const s8* fifoA, const s8* fifoB, s16* out, int count) {
    PsgModel& m = sPsgModel;
    for (int done = 0; done < count; done += kBlockFrames) {
        const int n = count - done < kBlockFrames ? count - done : kBlockFrames;
        RenderBlock(m, fifoA ? fifoA + done : nullptr, fifoB ? fifoB + done : nullptr, out + 2 * done, n,
                    (u32)done * kPsgCyclesPerFrame);
    }
    if (m.base) Publish(m);
}

void PortPsg_SetTickHook(PsgTickHook fn) { sPsgModel.hook = fn; }

void PortPsg_DacRegs(u16* soundcntH, u16* bias, int* on) {
    *soundcntH = sPsgModel.cntH;
    *bias = sPsgModel.bias;
    *on = sPsgModel.on;
}

void PortPsg_Run(u32 cycles) { Run(sPsgModel, 0, cycles, nullptr); }
int PortPsg_ChannelOn(int channel) {
    switch (channel) {
    case 1: return sPsgModel.sq[0].on;
    case 2: return sPsgModel.sq[1].on;
    case 3: return sPsgModel.wave.on;
    case 4: return sPsgModel.noise.on;
    default: return 0;
    }
}
int PortPsg_ChannelLevel(int channel) { return Level(sPsgModel, channel); }

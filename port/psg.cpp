// The PSG model. The driver writes the emulated sound registers; once per VBlank the audio
// path latches them into this model and renders 224 frames. Timers are stepped in whole
// periods with the remainder carried, never cycle by cycle.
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
    // Cycles within which no timer expires and no sequencer step falls, and the cycles
    // skipped so far without touching the timers: most DAC samples change nothing.
    u32 quiet;
    u32 lazy;
    u8 levelDirty;    // bit per channel whose level may have changed
    s32 level[4];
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

// Runs a timer over `cycles`; returns how many times it expired. Most calls cover less than
// one period and need no division.
inline u32 RunTimer(u32* timer, u32 period, u32 cycles) {
    if (cycles < *timer) {
        *timer -= cycles;
        return 0;
    }
    u32 rest = cycles - *timer;
    if (rest < period) {
        *timer = period - rest;
        return 1;
    }
    *timer = period - rest % period;
    return 1 + rest / period;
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

// Advances the channels' timers by `cycles`, which lie before the next sequencer step.
__attribute__((always_inline)) inline void AdvanceTimers(PsgModel& m, u32 cycles) {
    for (PsgSquare& q : m.sq) {
        if (!q.on) continue;
        u32 n = RunTimer(&q.timer, SquarePeriod(q.freq), cycles);
        if (n) {
            q.pos = (u8)((q.pos + n) & 7);
            m.levelDirty |= (u8)(&q == &m.sq[0] ? 1 : 2);
        }
    }
    PsgWave& w = m.wave;
    if (w.on) {
        u32 n = RunTimer(&w.timer, WavePeriod(w.freq), cycles);
        if (n) {
            w.pos = (w.pos + n) & ((w.nr30 & 0x20) ? 63 : 31);
            m.levelDirty |= 4;
        }
    }
    PsgNoise& z = m.noise;
    if (z.on) {
        u32 n = RunTimer(&z.timer, NoisePeriod(z.nr43), cycles);
        if (n && !NoiseSilent(z)) {
            z.out = (u8)NoiseSteps(&z.lfsr, n, z.nr43 & 8, z.out);
            m.levelDirty |= 8;
        }
    }
}

__attribute__((always_inline)) inline u32 QuietCycles(const PsgModel& m) {
    u32 q = m.fsLeft;
    for (const PsgSquare& sq : m.sq)
        if (sq.on && sq.timer < q) q = sq.timer;
    if (m.wave.on && m.wave.timer < q) q = m.wave.timer;
    if (m.noise.on && !NoiseSilent(m.noise) && m.noise.timer < q) q = m.noise.timer;
    return q;
}

inline void Advance(PsgModel& m, u32 cycles) {
    m.cycles += cycles;
    if (!m.on) return;
    if (cycles < m.quiet) {
        m.quiet -= cycles;
        m.lazy += cycles;
        return;
    }
    cycles += m.lazy;
    m.lazy = 0;
    while (cycles) {
        u32 piece = cycles < m.fsLeft ? cycles : m.fsLeft;
        AdvanceTimers(m, piece);
        cycles -= piece;
        m.fsLeft -= piece;
        if (m.fsLeft == 0) {
            FrameSequencerStep(m);
            m.fsLeft = 0x8000;
            m.levelDirty = 0xF;   // lengths, sweep and envelopes may have moved
        }
    }
    m.quiet = QuietCycles(m);
}

// Applies the skipped cycles to the timers (none of them expires within them).
void Flush(PsgModel& m) {
    if (m.lazy) {
        AdvanceTimers(m, m.lazy);
        m.fsLeft -= m.lazy;
        m.lazy = 0;
    }
    m.quiet = 0;
    m.levelDirty = 0xF;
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

int Level(const PsgModel& m, int channel) {
    switch (channel) {
    case 1:
    case 2: {
        const PsgSquare& q = m.sq[channel - 1];
        return (q.on && ((sDutyPatterns[q.duty] >> q.pos) & 1)) ? q.env.volume : 0;
    }
    case 3: return WaveLevel(m);
    case 4: return (m.noise.on && m.noise.out) ? m.noise.env.volume : 0;
    default: return 0;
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

}  // namespace

#include "port/ostravel/ostravel_savestate.h"
PORT_STATE_SESSION(sPsgModel)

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
    Flush(m);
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
    const int dacShift = m.bias >> 14;
    const u32 period = 512u >> dacShift;
    const int periodShift = 9 - dacShift;
    const s32 biasLevel = m.bias & 0x3FE;
    const s32 gainA = (m.cntH & 4) ? 4 : 2, gainB = (m.cntH & 8) ? 4 : 2;
    int p = m.cntH & 3;
    if (p == 3) p = 2;
    const int psgShift = 4 - p;
    const s32 volL = (((m.nr50 >> 4) & 7) + 1) * 8, volR = ((m.nr50 & 7) + 1) * 8;
    const s32 dacMask = ~((1 << (dacShift + 1)) - 1);
    u32 renderStart = m.cycles;
    s32 pl = 0, pr = 0;
    m.levelDirty = 0xF;
    const u8 nr51 = m.nr51;
    // Per channel: all ones when panned to that side.
    const s32 toL[4] = {-((nr51 >> 4) & 1), -((nr51 >> 5) & 1), -((nr51 >> 6) & 1), -((nr51 >> 7) & 1)};
    const s32 toR[4] = {-(nr51 & 1), -((nr51 >> 1) & 1), -((nr51 >> 2) & 1), -((nr51 >> 3) & 1)};
    for (int f = 0; f < count; f++) {
        s32 fl = 0, fr = 0;
        if (m.on) {
            s32 a = fifoA ? fifoA[f] * gainA : 0, b = fifoB ? fifoB[f] * gainB : 0;
            fl = ((m.cntH & 0x0200) ? a : 0) + ((m.cntH & 0x2000) ? b : 0);
            fr = ((m.cntH & 0x0100) ? a : 0) + ((m.cntH & 0x1000) ? b : 0);
        }
        u32 frameEnd = m.cycles + kPsgCyclesPerFrame;
        u32 next = (m.cycles + period - 1) & ~(period - 1);
        s32 sumL = 0, sumR = 0, samples = 0;
        while ((s32)(frameEnd - next) > 0) {
            Advance(m, next - m.cycles);
            // A level changes only when its channel's timer expired or the sequencer stepped.
            if (m.levelDirty) {
                const u8 d = m.levelDirty;
                m.levelDirty = 0;
                s32* lv = m.level;
                if (d & 1) lv[0] = (m.sq[0].on && ((sDutyPatterns[m.sq[0].duty] >> m.sq[0].pos) & 1)) ? m.sq[0].env.volume : 0;
                if (d & 2) lv[1] = (m.sq[1].on && ((sDutyPatterns[m.sq[1].duty] >> m.sq[1].pos) & 1)) ? m.sq[1].env.volume : 0;
                if (d & 4) lv[2] = WaveLevel(m);
                if (d & 8) lv[3] = (m.noise.on && m.noise.out) ? m.noise.env.volume : 0;
                pl = (((lv[0] & toL[0]) + (lv[1] & toL[1]) + (lv[2] & toL[2]) + (lv[3] & toL[3])) * volL) >> psgShift;
                pr = (((lv[0] & toR[0]) + (lv[1] & toR[1]) + (lv[2] & toR[2]) + (lv[3] & toR[3])) * volR) >> psgShift;
            }
            // The samples up to the next timer expiry or sequencer step (or the frame's end)
            // all see these levels: they are summed as one run.
            u32 limit = frameEnd;
            if (m.on && (s32)(m.cycles + m.quiet - frameEnd) < 0) limit = m.cycles + m.quiet;
            s32 run = (s32)(limit - next) <= 0 ? 1 : (s32)((limit - next + period - 1) >> periodShift);
            next += (u32)run * period;
            if (m.hook) m.hook(next - period - renderStart, (u32)run * period, pl, pr);
            s32 dl = fl + biasLevel + pl, dr = fr + biasLevel + pr;
            dl = dl < 0 ? 0 : (dl > 1023 ? 1023 : dl);
            dr = dr < 0 ? 0 : (dr > 1023 ? 1023 : dr);
            sumL += run * ((dl & dacMask) - biasLevel);
            sumR += run * ((dr & dacMask) - biasLevel);
            samples += run;
        }
        Advance(m, frameEnd - m.cycles);
        s32 ol = DivBySamples(sumL * 64, samples), orr = DivBySamples(sumR * 64, samples);
        out[2 * f] = (s16)(ol < -32768 ? -32768 : (ol > 32767 ? 32767 : ol));
        out[2 * f + 1] = (s16)(orr < -32768 ? -32768 : (orr > 32767 ? 32767 : orr));
    }
    if (m.base) Publish(m);
}

void PortPsg_SetTickHook(PsgTickHook fn) { sPsgModel.hook = fn; }

void PortPsg_DacRegs(u16* soundcntH, u16* bias, int* on) {
    *soundcntH = sPsgModel.cntH;
    *bias = sPsgModel.bias;
    *on = sPsgModel.on;
}

void PortPsg_Run(u32 cycles) {
    Advance(sPsgModel, cycles);
    Flush(sPsgModel);
}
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

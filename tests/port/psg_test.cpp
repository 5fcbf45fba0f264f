// The PSG model: triggers, sweep, noise, wave volume, output stage.
#include <vector>
#include "tests/port/sound_fixture.h"

namespace {

// Registers are named by hardware offset: 0x62 to 0x65 is square one, 0x70 to 0x75 the wave
// channel, 0x78 to 0x7D noise. A write is a plain store, so the tests call PortPsg_Latch to have
// the model take it in.
volatile u8& Reg(u32 offset) { return SoundReg8(offset); }

// Tests that loop over cases call SetUp again by hand, so that no case inherits a running channel
// or a length counter from the one before.
class PsgTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSoundMachine();
        Reg(0x84) = 0x80;   // master on
        // 0x77 is full PSG volume on both sides, 0xFF sends all four channels to both, and the 2
        // in SOUNDCNT_H mixes the PSG at its full ratio.
        Reg(0x80) = 0x77;
        Reg(0x81) = 0xFF;
        HLV_REG16(REG_ADDR_SOUNDCNT_H) = 0x0002;
    }
};

}  // namespace

TEST_F(PsgTest, TriggerWithEnvelopeBelow8StaysOffAndClearsTheTrigger) {
    // Start volume and direction, the upper five bits, decide whether the channel can sound. 0x07
    // has only a pace and stays off; 0x08 is volume 0 rising, which counts as on although it
    // starts silent. The trigger bit must read back as 0 either way.
    for (u8 env : {0x00, 0x07, 0x08, 0xF0}) {
        SCOPED_TRACE((int)env);
        SetUp();
        Reg(0x62) = 0x80;
        Reg(0x63) = env;
        Reg(0x64) = 0x00;
        Reg(0x65) = 0x87;
        PortPsg_Latch();
        EXPECT_EQ(PortPsg_ChannelOn(1), env >= 8);
        EXPECT_EQ(Reg(0x65) & 0x80, 0);
    }
}

TEST_F(PsgTest, SweepOverflowAtTriggerTurnsSquareOneOff) {
    // The trigger computes frequency plus or minus (frequency >> shift) and turns the channel off
    // above 2047: 2047 + 15 = 2062 and 1500 + 750 = 2250 overflow, 1500 - 750 = 750 does not. Bit
    // 3 of nr10 selects the decrease, bits 0-2 the shift.
    struct { const char* name; u8 nr10; u16 freq; bool on; } cases[] = {
        {"shift 7 increase at 2047 overflows", 0x17, 2047, false},
        {"shift 1 increase at 1500 overflows", 0x11, 1500, false},
        {"shift 1 decrease at 1500 plays", 0x19, 1500, true},
        {"shift 0 never checks", 0x10, 2047, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Reg(0x60) = c.nr10;
        Reg(0x63) = 0xF0;
        Reg(0x64) = (u8)c.freq;
        Reg(0x65) = (u8)(0x80 | (c.freq >> 8));
        PortPsg_Latch();
        EXPECT_EQ(PortPsg_ChannelOn(1), c.on);
    }
}

TEST_F(PsgTest, SevenBitNoiseRepeatsEvery127Steps) {
    Reg(0x79) = 0xF0;
    Reg(0x7C) = 0x08;   // 7-bit, divisor code 0, shift 0: one step every 32 cycles
    Reg(0x7D) = 0x80;
    PortPsg_Latch();
    ASSERT_TRUE(PortPsg_ChannelOn(4));
    std::vector<int> bits;
    for (int i = 0; i < 127 * 3; i++) {
        PortPsg_Run(32);
        bits.push_back(PortPsg_ChannelLevel(4) ? 1 : 0);
    }
    for (size_t i = 0; i + 127 < bits.size(); i++) ASSERT_EQ(bits[i], bits[i + 127]) << i;
    // A constant output would also match itself 127 steps apart, so every shorter period has to
    // fail somewhere within the first 254 bits.
    for (int period = 1; period < 127; period++) {
        bool repeats = true;
        for (int i = 0; i + period < 254 && repeats; i++) repeats = bits[i] == bits[i + period];
        EXPECT_FALSE(repeats) << "repeats every " << period;
    }
}

TEST_F(PsgTest, NoiseStepsInOneRunMatchStepsOneByOne) {
    for (u8 nr43 : {0x00, 0x08, 0x21, 0x0B}) {
        SCOPED_TRACE((int)nr43);
        // Cycles per noise step, from divisor code and shift: 0x00 gives 16 << 1 = 32, 0x21 gives
        // 32 << 3 = 256, 0x0B gives 96 << 1 = 192.
        const u32 period = (nr43 & 7 ? (nr43 & 7) * 32u : 16u) << ((nr43 >> 4) + 1);
        std::vector<int> single, batched;
        for (int pass = 0; pass < 2; pass++) {
            SetUp();
            Reg(0x79) = 0xF0;
            Reg(0x7C) = nr43;
            Reg(0x7D) = 0x80;
            PortPsg_Latch();
            for (int i = 0; i < 200; i++) {
                if (pass == 0) {
                    // Both passes read the level at the same moments, after each 13 steps; only
                    // the number of PortPsg_Run calls differs.
                    for (int k = 0; k < 13; k++) PortPsg_Run(period);
                } else {
                    PortPsg_Run(13 * period);
                }
                (pass == 0 ? single : batched).push_back(PortPsg_ChannelLevel(4));
            }
        }
        EXPECT_EQ(single, batched);
    }
}

TEST_F(PsgTest, WaveVolumeCodes) {
    // The level is 12 scaled by the code in bits 5-6. Bit 7 takes precedence over the code: 0x80
    // has code 0 and still gives 12 * 3 / 4 = 9.
    struct { const char* name; u8 nr32; int level; } cases[] = {
        {"code 0 silent", 0x00, 0}, {"code 1 full", 0x20, 12}, {"code 2 half", 0x40, 6},
        {"code 3 quarter", 0x60, 3}, {"bit 7 three quarters", 0x80, 9},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int i = 0; i < 16; i++) Reg(0x90 + i) = 0xCC;   // every nibble 12
        Reg(0x70) = 0x80;
        Reg(0x73) = c.nr32;
        Reg(0x75) = 0x80;
        PortPsg_Latch();
        ASSERT_TRUE(PortPsg_ChannelOn(3));
        EXPECT_EQ(PortPsg_ChannelLevel(3), c.level);
    }
}

TEST_F(PsgTest, SameLengthValueReloadsOnceAndMasterOffResets) {
    Reg(0x62) = 0x3F;   // length 1
    Reg(0x63) = 0xF0;
    Reg(0x65) = 0xC0;   // trigger, length enabled
    PortPsg_Latch();
    ASSERT_TRUE(PortPsg_ChannelOn(1));
    // The sequencer steps every 0x8000 cycles and clocks the lengths on every other step, so two
    // steps hold exactly one length clock.
    PortPsg_Run(0x8000 * 2);   // the first length clock ends it
    EXPECT_FALSE(PortPsg_ChannelOn(1));
    // The same value again does not reload: the trigger plays the full 64 steps.
    Reg(0x62) = 0x3F;
    Reg(0x65) = 0xC0;
    PortPsg_Latch();
    PortPsg_Run(0x8000 * 2);
    EXPECT_TRUE(PortPsg_ChannelOn(1));
    // Master off and on: the shadow is forgotten and the value loads again.
    Reg(0x84) = 0;
    // This latch shows the model the master bit at 0. Without it the next latch would find 0x80
    // again, as if nothing had happened.
    PortPsg_Latch();
    Reg(0x84) = 0x80;
    Reg(0x62) = 0x3F;
    Reg(0x63) = 0xF0;
    Reg(0x65) = 0xC0;
    PortPsg_Latch();
    PortPsg_Run(0x8000 * 2);
    EXPECT_FALSE(PortPsg_ChannelOn(1));
}

TEST_F(PsgTest, MasterOffIsSilentEvenWithFifoSamples) {
    s8 fifo[224];
    memset(fifo, 100, sizeof(fifo));
    // Both FIFOs play at full volume, one on each side. The value stays in place when the master
    // bit goes off, so the silence below has to come from that bit.
    HLV_REG16(REG_ADDR_SOUNDCNT_H) = 0xA90E;
    PortPsg_Latch();
    s16 out[448];
    PortPsg_Render(fifo, fifo, out, 224);
    EXPECT_GT(out[100], 0);   // on: the FIFO is heard
    Reg(0x84) = 0;
    PortPsg_Latch();
    PortPsg_Render(fifo, fifo, out, 224);
    for (int i = 0; i < 448; i++) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(PsgTest, SquareOutputHasItsPitch) {
    // Frequency 1750: 131072 / 298 = 439.8 Hz. Count rising edges over one second.
    Reg(0x62) = 0x80;
    Reg(0x63) = 0xF0;
    Reg(0x64) = (u8)1750;
    Reg(0x65) = (u8)(0x80 | (1750 >> 8));
    Reg(0x81) = 0x11;
    PortPsg_Latch();
    std::vector<s16> out(2 * 13379);
    PortPsg_Render(nullptr, nullptr, out.data(), 13379);
    int edges = 0;
    // Compares the same side of neighbouring frames. One cycle lasts about 13379 / 439.8 = 30
    // frames, so it gives a single crossing from zero or below to above.
    for (int i = 1; i < 13379; i++) edges += out[2 * i - 2] <= 0 && out[2 * i] > 0;
    EXPECT_NEAR(edges, 440, 3);
}

// Each output frame is the mean of the channel's level at the DAC sample moments within
// it: the render is checked against the model stepped to every moment, for channels faster
// and slower than the DAC, with envelopes and lengths moving at the sequencer's steps.
TEST_F(PsgTest, RenderedFramesAreTheMeanOfTheLevelsAtEachDacSample) {
    struct Case {
        const char* name;
        u8 dacRate;   // SOUNDBIAS bits 14-15
        u8 regs[4][2];
    };
    const Case cases[] = {
        {"square far faster than the DAC", 1, {{0x62, 0x80}, {0x63, 0xF1}, {0x64, 0xFF}, {0x65, 0x87}}},
        {"square slower than the DAC, length ending", 0, {{0x62, 0xB0}, {0x63, 0xF0}, {0x64, 0x00}, {0x65, 0xC6}}},
        {"wave faster than the DAC", 2, {{0x70, 0x80}, {0x73, 0x20}, {0x74, 0xFC}, {0x75, 0x87}}},
        {"noise faster than the DAC, envelope falling", 3, {{0x79, 0xF1}, {0x7C, 0x00}, {0x7D, 0x80}, {0x78, 0x00}}},
        {"7-bit noise slower than the DAC", 1, {{0x79, 0xA0}, {0x7C, 0x2B}, {0x7D, 0x80}, {0x78, 0x00}}},
    };
    constexpr int kFrames = 300;   // more than one VBlank's worth
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs once before the render and once before the stepping, so both begin from the same
        // state.
        auto start = [&] {
            SetUp();
            for (int i = 0; i < 16; i++) Reg(0x90 + i) = (u8)(0x1F + 0x35 * i);
            HLV_REG16(REG_ADDR_SOUNDBIAS) = (u16)(c.dacRate << 14 | 0x200);
            for (auto& r : c.regs) Reg(r[0]) = r[1];
            PortPsg_Latch();
        };
        start();
        std::vector<s16> out(2 * kFrames);
        PortPsg_Render(nullptr, nullptr, out.data(), kFrames);

        start();
        const int channel = c.regs[0][0] < 0x68 ? 1 : (c.regs[0][0] < 0x78 ? 3 : 4);
        const u32 period = 512u >> c.dacRate;
        // now is the cycle the model has reached, moment the next DAC sample. Neither restarts
        // with a frame, so frames can hold different numbers of samples, and a moment exactly on a
        // boundary belongs to the later frame.
        u32 now = 0, moment = 0;
        for (int f = 0; f < kFrames; f++) {
            s32 sum = 0, samples = 0;
            for (; moment < (u32)(f + 1) * kPsgCyclesPerFrame; moment += period) {
                PortPsg_Run(moment - now);
                now = moment;
                // Full PSG volume on both sides: 16 DAC steps per level step, in 10-bit units.
                sum += PortPsg_ChannelLevel(channel) * 16;
                samples++;
            }
            // Times 64 turns 10-bit units into 16-bit output: a steady level 15 gives 15 * 16 * 64
            // = 15360. Multiplying before dividing keeps the fraction of the mean until the last
            // step.
            ASSERT_EQ(out[2 * f], sum * 64 / samples) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], out[2 * f]) << "frame " << f;
        }
    }
}

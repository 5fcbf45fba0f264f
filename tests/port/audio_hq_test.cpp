// The high-quality re-render: envelope ramps, the rate guard, PSG frames between DAC samples.
#include "tests/port/sound_fixture.h"

namespace {

// A looped sample of constant value: the interpolation returns it unchanged.
struct DcSample {
    alignas(4) u8 bytes[sizeof(SampleHeader) + 64];
    SampleHeader* header() { return reinterpret_cast<SampleHeader*>(bytes); }
};

class HqTest : public testing::Test {
protected:
    DcSample dc;
    void SetUp() override {
        ResetSoundMachine();
        SampleHeader* h = dc.header();
        h->status = 0x4000;
        h->size = 32;
        h->loopStart = 0;
        memset(h->data, 64, 40);
        PortHq_SetDump(1);
    }
    void TearDown() override { PortHq_SetDump(0); }
    void Channel(int slot, int env, int started, int samples = 224) {
        PortHq_Frame(slot, samples, 0, 0);
        PortHq_Channel(0, dc.header(), dc.header()->data, 0, 627u * 13379u, 1, 1, env, 0, started);
    }
    const float* Right(int slot) { return PortHq_LaneAt((u32)slot * 224, 1584); }
};

}  // namespace

TEST_F(HqTest, RestartJumpsToTheNewEnvelopeAndContinuingChannelRamps) {
    Channel(0, 256, 1);
    for (int f : {0, 447, 895}) EXPECT_FLOAT_EQ(Right(0)[f], 64.0f) << f;
    Channel(1, 0, 0);   // continuing: ramps from 256 down to 0 over the VBlank
    EXPECT_NEAR(Right(1)[0], 64.0f * (256.0f - 256.0f / 896) / 256, 1e-3);
    EXPECT_NEAR(Right(1)[447], 32.0f, 0.1);
    EXPECT_NEAR(Right(1)[895], 0.0f, 1e-3);
    Channel(2, 256, 0);
    Channel(3, 0, 1);   // restarted: no ramp
    for (int f : {0, 447, 895}) EXPECT_FLOAT_EQ(Right(3)[f], 0.0f) << f;
}

TEST_F(HqTest, RateOtherThan224StopsChannelRenderingAndKeepsTheLanes) {
    Channel(0, 256, 1);
    Channel(0, 0, 1, 264);
    EXPECT_FLOAT_EQ(Right(0)[100], 64.0f);
}

TEST_F(HqTest, LaneLookupTakesOnlyWholeSlices) {
    EXPECT_NE(PortHq_LaneAt(0, 1584), nullptr);
    EXPECT_NE(PortHq_LaneAt(1584 + 6 * 224, 1584), nullptr);
    EXPECT_EQ(PortHq_LaneAt(100, 1584), nullptr);
    PortHq_SetDump(0);
    EXPECT_EQ(PortHq_LaneAt(0, 1584), nullptr);
}

TEST_F(HqTest, ConstantPsgLevelGivesConstantFramesFromTheFirstDacSample) {
    // A wave channel of constant nibbles at the 32,768 Hz DAC rate: each DAC sample covers
    // about 1.6 high-quality frames; the frames before the first one hold 0.
    SoundReg8(0x84) = 0x80;
    SoundReg8(0x80) = 0x77;
    SoundReg8(0x81) = 0x44;
    HLV_REG16(REG_ADDR_SOUNDCNT_H) = 0x0002;
    for (int i = 0; i < 16; i++) SoundReg8(0x90 + i) = 0xFF;
    SoundReg8(0x70) = 0x80;
    SoundReg8(0x73) = 0x20;
    SoundReg8(0x75) = 0x80;
    PortPsg_Latch();
    PortHq_PsgBegin();
    s16 psg[448];
    PortPsg_Render(nullptr, nullptr, psg, 224);
    s16 out[2 * kHqFrames];
    PortHq_Render(nullptr, nullptr, out, kHqFrames);
    int first = 0;
    while (first < kHqFrames && out[2 * first] == 0) first++;
    ASSERT_LT(first, 8);
    for (int f = first; f < kHqFrames; f++) ASSERT_EQ(out[2 * f], out[2 * first]) << f;
    EXPECT_GT(out[2 * first], 0);
}

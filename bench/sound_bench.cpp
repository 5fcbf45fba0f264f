// Speed of the audio path: the handheld mixer with 12 busy channels plus the PSG model, and
// the high-quality re-render with 16 channels, each over one second of VBlanks. The
// "realtime" counter is seconds of audio made per second of work.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include "port/audio.h"
#include "port/audio_hq.h"
#include "port/memmap.h"
#include "port/psg.h"
#include "port/sound_driver.h"

namespace {

constexpr int kVBlanksPerSecond = 60;
// 60 VBlanks at 59.7275 a second last about 1.0046 seconds, slightly more than one.
constexpr double kAudioSecondsPerIteration = kVBlanksPerSecond / 59.7275;
constexpr u32 kSampleSize = 2048;

// A looped sample: its header followed by its data.
alignas(4) u8 sSampleBytes[sizeof(SampleHeader) + kSampleSize + 4];
// Two views of the same bytes, so the header's address is all a channel needs to find the data
// too.
struct {
    SampleHeader& header = *reinterpret_cast<SampleHeader*>(sSampleBytes);
    s8* data = reinterpret_cast<SampleHeader*>(sSampleBytes)->data;
} sSample;
u8 sWavePattern[16];

// The two sines peak at 90 + 20 = 110, which stays inside s8. The loop fills four bytes beyond the
// stated size, and sSampleBytes has four spare bytes for them. The wave pattern is a ramp of equal
// nibbles: byte 5 is 0x55.
void MakeSample() {
    sSample.header.status = 0x4000;
    sSample.header.frequency = 13379u * 1024u;
    sSample.header.loopStart = 256;
    sSample.header.size = kSampleSize;
    for (u32 i = 0; i < kSampleSize + 4; i++)
        sSample.data[i] = (s8)std::lround(90.0 * std::sin(2.0 * M_PI * i / 37.0) + 20.0 * std::sin(i * 0.9));
    for (int i = 0; i < 16; i++) sWavePattern[i] = (u8)(i * 0x11);
}

// The driver started with 12 PCM channels and every channel, PCM and PSG, holding a note.
void StartBusyDriver() {
    // This must come before the set-up calls, as clearing the range later would wipe whatever they
    // had stored in it.
    memset(HlvPtr(0x03005410), 0, 0x030067A0 - 0x03005410);
    PortPsg_ResetIo();
    PortPsg_Init(HlvPtr(HLV_IO_BASE));
    SoundInit(&gSoundInfo);
    MPlayExtender(gCgbChans);
    sx4SoundMode(0x94FC00);   // 12 channels, volume 15, rate index 4
    // The header has to be filled before the loop below, which hands it to MidiKeyToFreq.
    MakeSample();
    for (int i = 0; i < kPcmChannels; i++) {
        SoundChannel& c = gSoundInfo.chans[i];
        c.state = 0x80;
        c.type = (i % 4 == 3) ? 0x08 : 0;
        c.wav = &sSample.header;
        // The channels are spread from left to right: channel 0 has 60 right and 180 left, channel
        // 11 has 170 and 70, and the sum stays 240.
        c.volRight = (u8)(60 + 10 * i);
        c.volLeft = (u8)(180 - 10 * i);
        c.attack = 255;
        c.sustain = 255;
        c.frequency = MidiKeyToFreq(&sSample.header, (u8)(48 + 3 * i), 0);
    }
    for (int n = 1; n <= 4; n++) {
        CgbChannel& c = gCgbChans[n - 1];
        c.state = 0x80;
        c.voiceType = (u8)n;
        c.volRight = c.volLeft = 100;
        c.sustain = 15;
        // Only channel 3 takes a wave pattern; channels 1 and 2 get 2, and channel 4 gets 0.
        c.pattern = n == 3 ? (u32)(uintptr_t)sWavePattern : (n == 4 ? 0 : 2);
        c.freqValue = MidiKeyToCgbFreq((u8)n, (u8)(n == 4 ? 70 : 60 + 5 * n), 0);
    }
}

void BM_MixerAndPsg(benchmark::State& state) {
    StartBusyDriver();
    for (auto _ : state) {
        for (int v = 0; v < kVBlanksPerSecond; v++) {
            sx4SoundVSync();
            SoundMain();
            PortAudio_OnVBlank();
        }
        benchmark::DoNotOptimize(gSoundInfo.pcmBuffer[0]);
    }
    // This kind of counter is multiplied by the iterations and divided by the time, so an
    // iteration of 10 ms reads as about 100.
    state.counters["realtime"] =
        benchmark::Counter(kAudioSecondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerAndPsg)->Unit(benchmark::kMillisecond);

// The two halves of the standard path on their own.
void BM_MixerOnly(benchmark::State& state) {
    StartBusyDriver();
    for (auto _ : state) {
        for (int v = 0; v < kVBlanksPerSecond; v++) {
            sx4SoundVSync();
            SoundMain();
        }
        benchmark::DoNotOptimize(gSoundInfo.pcmBuffer[0]);
    }
    state.counters["realtime"] =
        benchmark::Counter(kAudioSecondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerOnly)->Unit(benchmark::kMillisecond);

void BM_PsgOnly(benchmark::State& state) {
    StartBusyDriver();
    SoundMain();   // the PSG driver writes the channels' registers once
    static s16 out[2 * 224];
    for (auto _ : state) {
        for (int v = 0; v < kVBlanksPerSecond; v++) {
            PortPsg_Latch();
            // SoundMain is not called in the loop, so every pass gets the same PCM buffer. 224
            // frames of two samples fill out exactly.
            PortPsg_Render(gSoundInfo.pcmBuffer, gSoundInfo.pcmBuffer + kPcmRingSide, out, 224);
        }
        benchmark::DoNotOptimize(out[0]);
    }
    state.counters["realtime"] =
        benchmark::Counter(kAudioSecondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PsgOnly)->Unit(benchmark::kMillisecond);

void BM_HighQuality16Channels(benchmark::State& state) {
    StartBusyDriver();
    PortHq_SetDump(1);
    static s16 out[2 * kHqFrames];
    u32 pos[kHqChannels] = {};
    // The step has 23 fraction bits: 627 * 13379 = 8388633 is just over 2^23, or about one sample
    // per output frame.
    const u32 step = 627u * 13379u;
    for (auto _ : state) {
        for (int v = 0; v < kVBlanksPerSecond; v++) {
            // Seven slots of 224 end at 1568, so a slot stays below 1584, where the second lane's
            // slots begin.
            int slot = v % 7;
            PortHq_Frame(slot, 224, 0, 0);
            for (int i = 0; i < kHqChannels; i++) {
                u32 p = pos[i] % kSampleSize;
                PortHq_Channel(i, &sSample.header, sSample.data + p, 0, step + 4096u * i, 0, 1, 120, 90,
                               v == 0);
                // Channel 0 moves on by 224 samples and channel 15, with its larger step, by 225,
                // the fraction being dropped. The product stays below 2^32, and the modulo above
                // brings the position back into the sample on the next VBlank.
                pos[i] = p + 224 * (step + 4096u * i) / (1u << 23);
            }
            PortPsg_Latch();
            PortHq_PsgBegin();
            static s16 psg[2 * 224];
            PortPsg_Render(nullptr, nullptr, psg, 224);
            PortHq_Render(PortHq_LaneAt(slot * 224, 1584), PortHq_LaneAt(1584 + slot * 224, 1584), out, kHqFrames);
        }
        benchmark::DoNotOptimize(out[0]);
    }
    // Turned off again so that the setting does not carry over into whatever runs next.
    PortHq_SetDump(0);
    state.counters["realtime"] =
        benchmark::Counter(kAudioSecondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HighQuality16Channels)->Unit(benchmark::kMillisecond);

}  // namespace

// Audio per VBlank and the output queue: takes the slice of the driver's PCM ring that the
// hardware would play during the coming frame, has the PSG model render it with the PSG
// channels, writes the debug dumps and the sound record, and keeps the platform's audio
// stream filled near its target by small changes of the playback ratio.
#pragma once
#include "port/types.h"

constexpr u32 kAudioRate = 13379;
constexpr u32 kAudioFramesPerVBlank = 224;
constexpr u32 kSoundRecordSize = 8236;

void PortAudio_Init();
void PortAudio_Report();
// At line 160: before the VBlank interrupt (the sound record) and after it (the audio).
void PortAudio_PreVBlank();
void PortAudio_OnVBlank();
u32 PortAudio_NextRecord();

void PortAudioOut_Init();
void PortAudioOut_Push(const s16* frames, u32 count);
void PortAudioOut_PushRate(const s16* frames, u32 count, u32 rate);
void PortAudioOut_Report();

// What the output queue needs of the platform's audio stream. The default is the platform
// layer's; tests put their own in its place.
struct PortAudioStream {
    int (*open)(u32 rate, int channels);
    void (*setRate)(u32 rate);
    u32 (*queued)();
    void (*pause)(int pause);
    void (*queue)(const s16* frames, u32 count);
    void (*setRatio)(double ratio);
};
void PortAudioOut_SetStream(const PortAudioStream* stream);   // null: the platform's

// The output queue's figures, for reports and checks.
struct PortAudioOutStats {
    u64 queued;
    u64 dropped;
    u32 underruns;
    u32 pushes;
    u32 ratioSets;
    int playing;
    int dropping;
    double ratio;
};
void PortAudioOut_Stats(PortAudioOutStats* out);

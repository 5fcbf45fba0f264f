// Fast-forward and rewind keys: the speed-up runs on a virtual clock that the platform's
// pacing, audio queue and presentation all go through.
#pragma once
#include "port/types.h"

// Remembers a platform ratio above 0 and returns the resampling ratio to use.
float Ostravel_FastForwardAudioRatio(float ratio);
// Virtual nanoseconds for a real time.
u64 Ostravel_FastForwardClock(u64 realNs);
// Once per frame; non-zero when the platform is to set a new resampling ratio.
int Ostravel_FastForwardFrame(int held, int queuedFrames, u64 nowNs);
// Non-zero when `destination` holds the scaled copy of the `count` stereo frames to use.
int Ostravel_FastForwardGain(const s16* source, s16* destination, int count);
// 1 when this frame is to be shown.
int Ostravel_FastForwardPresent();
// The audio queue length the pacing is to see.
int Ostravel_FastForwardQueued(int frames);
// The real time at which a virtual time is reached.
u64 Ostravel_FastForwardRealTime(u64 virtualNs);
// Counts the audio device's requests (the MV8PC_FF_CHECK switch); returns its argument.
int Ostravel_FastForwardStreamShort(int bytes);
// 1 once after a muted fast-forward ends, with the silent frames to queue after a clear.
int Ostravel_FastForwardTakeFlush(int* outFrames);
// Counts the frames the rewind key is held.
void Ostravel_RewindKey(int held);
// After each phase-start suspend save.
void Ostravel_RewindSnapshot();

// The SDL3 platform layer: window, audio device, input, clock and files.
#pragma once
#include "port/types.h"

int Platform_Init();
// 1 when a person is expected to be at the window (always, in this build).
int Platform_IsInteractive();
void Platform_Shutdown();

// Audio stream: stereo 16-bit signed frames. Open returns non-zero on success.
int Platform_OpenAudio(u32 rate, int channels);
void Platform_SetAudioRate(u32 rate);
u32 Platform_AudioQueued();
void Platform_PauseAudio(int pause);
void Platform_QueueAudio(const s16* frames, u32 count);
void Platform_SetAudioRatio(double ratio);

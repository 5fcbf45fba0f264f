// The SDL3 platform layer: window, audio device, input, clock and files.
#pragma once
#include "port/types.h"

int Platform_Init();
// 1 when a person is expected to be at the window (always, in this build).
int Platform_IsInteractive();
void Platform_Shutdown();
// Shows one RGBA8888 picture of `width` x `height` pixels.
void Platform_PresentFrame(const u32* pixels, int width, int height);
// 1 once the user asked to quit, else 0.
int Platform_PollEvents();
// The buttons held this frame (key-input bits 0-9, 1 = held).
u16 Platform_ReadKeys();
// Monotonic nanoseconds, and a sleep until such a time.
u64 Platform_NowNs();
void Platform_SleepUntilNs(u64 deadline);

// The SDL3 platform layer: window, audio device, input, clock and files.
#pragma once
#include "port/types.h"

int Platform_Init();
// 1 when a person is expected to be at the window (always, in this build).
int Platform_IsInteractive();
void Platform_Shutdown();

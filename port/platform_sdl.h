// The SDL3 platform layer: window, audio device, input, clock and files.
#pragma once
#include "port/types.h"

int Platform_Init();
// 1 when a person is expected to be at the window (always, in this build).
int Platform_IsInteractive();
void Platform_Shutdown();

// Monotonic clock in nanoseconds (on the fast-forward's virtual clock).
u64 Platform_NowNs();
// Text shown after the program's name in the window title (null or "" for none).
void Platform_SetTitleNote(const char* text);
// Whether a binding name can be bound: a key name (isPad 0) or a gamepad button name (1).
int Platform_BindingValid(int isPad, const char* name);
// The canonical spelling of a binding name, or the name as given when it is not valid.
void Platform_CanonicalName(int isPad, const char* name, char* out, size_t size);

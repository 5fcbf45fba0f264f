// The display options (window size, scaling, smoothing, fullscreen, widescreen) put into effect.
#pragma once
#include "port/types.h"

// The display options' indexes.
constexpr u32 kDisplayOptWindowSize = 9;    // 0 chosen from the display, else the scale
constexpr u32 kDisplayOptScaling = 10;      // 0 whole numbers, 1 letterbox, 2 stretch
constexpr u32 kDisplayOptSmoothing = 11;
constexpr u32 kDisplayOptFullscreen = 12;
constexpr u32 kDisplayOptWidescreen = 13;

// Applies display option `index` (9..13), or all of them for -1. The first call also starts
// the run's update check.
void Ostravel_ApplyDisplay(int index);
// Makes the next Ostravel_ApplyDisplay behave as the run's first (tests).
void Ostravel_ForgetDisplayApplied();

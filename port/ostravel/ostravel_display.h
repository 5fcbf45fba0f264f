// The display options (window size, scaling, smoothing, fullscreen, widescreen) put into effect.
#pragma once
#include "port/types.h"

// Applies display option `index` (9..13), or all of them for -1.
void Ostravel_ApplyDisplay(int index);

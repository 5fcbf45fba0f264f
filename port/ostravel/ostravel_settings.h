// The options file "ostravel-options.txt" in the per-user folder, the option-set files, the
// command-line overrides and the randomizer seed maker.
#pragma once
#include "port/types.h"

void Ostravel_LoadSettings();

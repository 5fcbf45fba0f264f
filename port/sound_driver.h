// The sound driver: songs, music players, mixer and sequencer.
#pragma once
#include "port/types.h"

void sx4SoundInit();

// Top-level game control, chapter data and the game clock.
#pragma once
#include "port/types.h"

u32 GetGameClock();

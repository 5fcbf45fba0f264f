// Top-level game control, chapter data and the game clock.
#pragma once
#include "port/types.h"

u32 GetGameClock();
// Installs the main callback and the VBlank handler and starts the game-control task.
void StartGame();

// The game's entry function and its interrupt table.
#pragma once
#include "port/types.h"

// Clears RAM, sets up the game's machinery and runs it forever.
void HlxMain();

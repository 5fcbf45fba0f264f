// PSG sound channels.
#pragma once
#include "port/types.h"

// Resets the sound registers to their power-on values.
void PortPsg_ResetIo();

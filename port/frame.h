// The frame scheduler: scanlines, interrupts, DMA and input injection.
#pragma once
#include "port/types.h"

// Closes the key recording file, if one is being written.
void PortKeyRec_Close();

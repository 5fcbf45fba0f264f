// The frame scheduler: scanlines, interrupts, DMA and input injection.
#pragma once
#include "port/types.h"

// Closes the key recording file, if one is being written.
void PortKeyRec_Close();
// Runs one whole frame: scanlines, interrupts, presentation, pacing and events.
void PortRunFrame();
// Delivers the pending enabled interrupts, for the game's interrupt set-up routines right
// after they change the enables.
void PortIrqTakePending();

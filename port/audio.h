// Audio per VBlank and the output queue.
#pragma once
#include "port/types.h"

void PortAudio_Init();
void PortAudio_Report();
// At line 160 of every frame, before and after the VBlank interrupt.
void PortAudio_PreVBlank();
void PortAudio_OnVBlank();

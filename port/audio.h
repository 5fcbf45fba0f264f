// Audio per VBlank and the output queue.
#pragma once
#include "port/types.h"

void PortAudio_Init();
void PortAudio_Report();

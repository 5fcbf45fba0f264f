// The battle map's frame handlers: the main pass and the VBlank handler.
#pragma once
#include "port/types.h"

void OnMain();
void OnVBlank();

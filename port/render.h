// The scanline renderer.
#pragma once
#include "port/types.h"

void RenderInit();

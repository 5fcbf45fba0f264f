// Sprite-animation players.
#pragma once
#include "port/types.h"

void AP_ClearAll();

// The enhancement layer's randomizer.
#pragma once
#include "port/types.h"

void Ostravel_RandoBoot();

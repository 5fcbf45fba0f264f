// The enhancement layer's options: the model, its files and its per-frame update.
#pragma once
#include "port/types.h"

void Ostravel_LoadSettings();

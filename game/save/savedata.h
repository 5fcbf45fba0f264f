// Save memory: its layout, blocks and checks.
#pragma once
#include "port/types.h"

void SramInit();
void EraseInvalidSaveData();
void EraseSramDataIfInvalid();

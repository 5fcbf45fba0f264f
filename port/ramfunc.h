// RAM-routine slots and fast routines.
#pragma once
#include "port/types.h"

void StoreRoutinesToIRAM();

// The enhancement layer's danger-zone display: the hooks target selection calls.
#pragma once
#include "port/types.h"

// Clears the display's shown and free-view flags (a target selection starts).
void Ostravel_DangerZoneReset();
// Every active frame of target selection.
void Ostravel_DangerZoneTargetSelect();

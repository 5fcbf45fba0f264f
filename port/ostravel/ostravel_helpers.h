// The enhancement layer's map helpers (growth display, map HP bars, casual mode): the hooks
// the battle map calls.
#pragma once
#include "port/types.h"

// At the end of each main pass.
void Ostravel_GrowthMainEnd();
// Right after the tilemap and palette upload of a VBlank.
void Ostravel_GrowthAfterBgSync();
// After the high sprite section's upload of a VBlank.
void Ostravel_MapHpBarsVBlank();
// First step of the chapter-end unit cleanup.
void Ostravel_CasualReviveFallen();
// Replaces the casual-mode fallen list (empty at New Game).
void Ostravel_CasualSetFallen(const u8* ids, int count);

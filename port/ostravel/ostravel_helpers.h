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
// From the standing sprites' per-frame step: the map HP bars and warnings of this frame.
void Ostravel_MapHpBarsCollect();
// First step of the chapter-end unit cleanup.
void Ostravel_CasualReviveFallen();
// When a ruins run starts: clears the floor select's part-way marker.
void Ostravel_RuinsFresh();
// From the chapter-move event command (its sub-code): records the floor select's progress.
void Ostravel_RuinsMove(int kind);
// At a cleared dungeon run: 1 when the floor select handled the record itself (a ruins run it
// started part-way), else 0.
int Ostravel_RuinsPartialRecords();
// Replaces the casual-mode fallen list (empty at New Game).
void Ostravel_CasualSetFallen(const u8* ids, int count);

// Standing map sprites: what the rules call of them.
#pragma once
#include "port/types.h"

// Rebuilds the standing-sprite list from the unit tables.
void RefreshUnitSprites();

struct Unit;
// The unit's standing sprite is not drawn.
void HideUnitSprite(Unit* unit);
// The faction palettes into object palettes 11-15.
void ApplyUnitSpritePalettes();
// Empties the standing-sprite slots.
void ResetUnitSprites();
// Per VBlank: the sprite sheet's frame at its change points; and the copy queued at once.
void SyncUnitSpriteSheet();
void ForceSyncUnitSpriteSheet();
// Per frame: the standing sprites into the sprite layers.
void PutUnitSpritesOam();

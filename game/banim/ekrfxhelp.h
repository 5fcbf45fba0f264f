// Small helpers of the battle scene's effects: palette darkening and greying, the HP and
// experience bar tile codes, and the scaled copy of a sprite frame.
#pragma once
#include "port/types.h"

void EfxPalBlackInOut(u16* palette, int firstBank, int banks, int level);
void EfxPalModifyPetrifyEffect(u16* palette, int firstBank, int banks);
void EfxChapterMapFadeOUT(int level);
// 11 codes of an HP bar row for hp of max (both 0..40); nothing written for max 0.
void EkrModifyHpBarfx(u16* out, int hp, int max);
// 13 codes of the experience bar for 0..100.
void EkrModifyBarfx(u16* out, int exp);
// A scaled copy of a frame's sprite data (8.8 inverse scales, 256 natural size): four
// affine entries, then each sprite made affine about the frame origin. `dst` holds
// 4 + the source's sprite count + 1 entries.
void BanimUpdateSpriteRotScale(const void* src, void* dst, int xScale, int yScale);
int GetAnimSpriteRotScaleX(u32 word);
int GetAnimSpriteRotScaleY(u32 word);
// Clears the BG1 tile map (the effects' layer) and marks it for upload.
void SpellFx_ClearBG1();

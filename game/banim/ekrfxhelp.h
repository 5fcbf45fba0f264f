// Small helpers of the battle scene's effects: palette darkening and greying, the HP and
// experience bar tile codes, and the scaled copy of a sprite frame.
#pragma once
#include "port/types.h"

void EfxPalBlackInOut(u16* palette, int firstBank, int banks, int level);
void EfxPalModifyPetrifyEffect(u16* palette, int firstBank, int banks);
// Each channel brightened toward white by the level of 16 (16 white), or by its own level.
void EfxPalWhiteInOut(u16* palette, int firstBank, int banks, int level);
void EfxPalFlashingInOut(u16* palette, int firstBank, int banks, int red, int green, int blue);

// A frame table: {u16 value, u16 frames} entries; 0xFFFF ends it, 0xFFFE starts it again,
// 0xFFFD repeats the entry before for ever, 0xFFFA-0xFFFC end the step with their code. The
// step gives the next value, or (sign-extended) -7 while the entry lasts, -1 at the end, -4
// to -6 for the step codes.
constexpr int kEfxFrameWait = -7;

// Split palettes: colours as red, green, blue bytes; their grey; per-channel steps (x 256)
// from one to the other over n steps; the colours at step i of n (exactly `to` at n).
void EfxSplitColor(const u16* colours, u8* out, int count);
void EfxSplitColorPetrify(const u16* colours, u8* out, int count);
void EfxSplitColorDelta(const u8* from, const u8* to, s16* steps, int count, int n);
void EfxDecodeSplitedPalette(u16* out, const u8* from, const u8* to, const s16* steps, int count, int i, int n);
int EfxAdvanceFrameLut(s16* timer, s16* cursor, const u16* lut);
void EfxChapterMapFadeOUT(int level);
// A cosmetic random number from -n to n (the effects' generator, not the game's numbers).
int BanimSpawnRandB(int n);
// 11 codes of an HP bar row for hp of max (both 0..40); nothing written for max 0.
void EkrModifyHpBarfx(u16* out, int hp, int max);
// 13 codes of the experience bar for 0..100.
void EkrModifyBarfx(u16* out, int exp);
// A scaled copy of a frame's sprite data (8.8 inverse scales, 256 natural size): four
// affine entries, then each sprite made affine about the frame origin. `dst` holds
// 4 + the source's sprite count + 1 entries.
void BanimUpdateSpriteRotScale(const void* src, void* dst, int xScale, int yScale, int dstEntries);
int GetAnimSpriteRotScaleX(u32 word);
int GetAnimSpriteRotScaleY(u32 word);
// Clears the BG1 tile map (the effects' layer) and marks it for upload.
void SpellFx_ClearBG1();
// A spell runs (the hit wait holds) from Begin to Finish; BG1 back at (0, 0).
void SpellFx_Begin();
void SpellFx_Finish();
void SpellFx_ClearBG1Position();
// Frames of the camera's slide between the sides: 24 at long range, 16 at range, else 0.
int EfxGetCamMovDuration();

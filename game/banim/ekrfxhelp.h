// Small helpers of the battle scene's effects: palette darkening and greying, the HP and
// experience bar tile codes, and the scaled copy of a sprite frame.
#pragma once
#include <cstddef>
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

// ---- Tile-map rectangles and block copies (rows 32 entries apart; -1 leaves a part alone) ----
// Each entry becomes (palette << 12) + tile.
void FillBGRect(u16* tilemap, int width, int height, int palette, int tile);
// Each entry's palette replaced (unless -1), then the tile offset added (unless -1).
void FillBGSafelyRect(u16* tilemap, int width, int height, int palette, int tileOffset);
// Each entry gets palette << 12 (unless -1) and the tile offset (unless -1) added.
void OffsetBGRect(u16* tilemap, int width, int height, int palette, int tileOffset);
// Same as OffsetBGRect; the spell effects' name for it.
void EfxTmAddPalAndTile(u16* tilemap, int width, int height, int palette, int tileOffset);
// Copies width x height entries, palette and tile offset added to each; a stride of -1 steps
// by the width (a packed block). The HFlip forms write each row right to left with the
// horizontal-flip bit toggled.
void EfxTmCpyExt(const u16* src, int srcStride, u16* dst, int dstStride, int width, int height, int palette, int tileOffset);
void EfxTmCpyExtHFlip(const u16* src, int srcStride, u16* dst, int dstStride, int width, int height, int palette, int tileOffset);
void EfxTmCpyBG(const u16* src, u16* dst, int width, int height, int palette, int tileOffset);
void EfxTmCpyBgHFlip(const u16* src, u16* dst, int width, int height, int palette, int tileOffset);
// A cosmetic random number from -n to n.
int BanimSpawnRandB(int n);

// ---- Sprite-frame player: plays a list of frame words outside the anim pool ----
struct Proc;
// Frame words as the anim scripts write them; a word with bits 24-29 equal to 4 pauses for
// its low 16 bits; bits 24-29 all 0 end the list: end mode 0 ends the task, 1 loops, 2 keeps
// the last frame.
struct EkrsubAnimeEmulatorProc {
    u8 header[44];
    s16 timer;         // 0x2C
    s16 index;         // 0x2E
    u8 endMode;        // 0x30
    u8 hidden;         // 0x31
    s16 x;             // 0x32
    s16 xOffset;       // 0x34
    s16 y;             // 0x36
    s16 yOffset;       // 0x38
    u16 pad3A;
    const u32* frames; // 0x3C
    const void* sprites;  // 0x40: the frame drawn, null before the first
    u32 oam2Base;      // 0x44
    u32 oamBase;       // 0x48
};
static_assert(offsetof(EkrsubAnimeEmulatorProc, timer) == 0x2C && offsetof(EkrsubAnimeEmulatorProc, endMode) == 0x30 &&
              offsetof(EkrsubAnimeEmulatorProc, frames) == 0x3C && offsetof(EkrsubAnimeEmulatorProc, oamBase) == 0x48 &&
              sizeof(EkrsubAnimeEmulatorProc) <= 108);
extern const struct ProcCmd ProcScr_ekrsubAnimeEmulator[];
struct Proc* NewEkrsubAnimeEmulator(int x, int y, const u32* frames, int endMode, int oam2Base, int oamBase, struct Proc* parent);

// ---- Spell graphics: BG1 layer (palette bank 1, tiles from 256) and sprite bank 2 ----
struct Anim;
// Blends BG1 over the other layers inside window 0 (the whole screen); BG1 hidden outside.
void SpellFx_SetSomeColorEffect();
void SetDefaultColorEffects_();
// Unpacks the image into the spell buffers and queues that many bytes to BG tile 256 (VRAM
// 0x06002000) or sprite tile 64 (0x06010800) for the next VBlank.
void SpellFx_RegisterBgGfx(const void* image, int bytes);
void SpellFx_RegisterObjGfx(const void* image, int bytes);
// Copies the colours into BG palette bank 1 or sprite palette bank 2.
void SpellFx_RegisterBgPal(const void* palette, int bytes);
void SpellFx_RegisterObjPal(const void* palette, int bytes);
// Writes a 30 x 20 map (the close one at distance type 0, else the other) into BG1 with
// palette 1 and tile 256, mirrored for an anim on the left side. The plain form takes packed
// maps, the others compressed ones; Ext takes one map of the given size.
void SpellFx_WriteBgMapUncomp(struct Anim* anim, const void* tsaClose, const void* tsaOther);
void SpellFx_WriteBgMap(struct Anim* anim, const void* tsaClose, const void* tsaOther);
void SpellFx_WriteBgMapExt(struct Anim* anim, const void* tsa, int width, int height);
// An effect anim on the script for the anim's side and the distance (left/right at close
// range, left/right further), at the anim's position with sprite base 0x2840 (palette 2,
// tile 64). The front one draws over the units (priority 120), the back one behind (20).
// Null, logged, when the anim pool is full or the script is missing.
struct Anim* EfxCreateFrontAnim(struct Anim* anim, const void* leftClose, const void* rightClose, const void* leftOther,
                                const void* rightOther);
struct Anim* EfxCreateBackAnim(struct Anim* anim, const void* leftClose, const void* rightClose, const void* leftOther,
                               const void* rightOther);
// Copies `count` colours into bank 1 of the palette (colours 16 on) from the source list,
// starting at `start` and wrapping at `sourceCount`; returns where the next call starts.
int EfxCyclePalette(const u16* source, u16* palette, int start, int sourceCount, int count);
// Moves both anims of a side.
void SetEkrFrontAnimPostion(int side, int x, int y);
// The battle background strip (gTmA_Banim, 726 words) and the battle tile-map buffer
// (gTmB_Banim, 2,376 words) filled with a 32-bit value (two tile-map entries).
void EfxTmFillA(u32 value);
void EfxTmFill(u32 value);
// The battle platforms' sprites drawn at the lower priority from now on (gEfxTerrainLayerLow).
void PutEfxTerrainToLowerLayer();

// The game's fast routines and the RAM-routine slots in IWRAM through which it calls them:
// sprite-entry writers, the palette fade step, sprite clearing, the save-data checksum,
// tile-map rectangles and the save-memory copies.
#pragma once
#include "port/types.h"

// A sprite template: a 16-bit count, then count records {attribute 0, attribute 1, attribute 2}
// added to the position and attribute base each time it is put.
struct OamTemplateRecord {
    u16 attr0;
    u16 attr1;
    u16 attr2;
};
static_assert(sizeof(OamTemplateRecord) == 6);

typedef void (*PutOamFunc)(int x, int y, const u16* data, int attrBase);
typedef void (*DrawGlyphFunc)(const u16* colorTable, void* dest, const u32* rows, int subpixel);
typedef void (*DecodeStringFunc)(const char* stream, char* dest);
typedef void (*MapFloodCoreStepFunc)(int connexion, int dx, int dy);
typedef void (*MapFloodCoreFunc)(void);
typedef void (*SramReadFunc)(const void* src, void* dest, u32 length);
typedef u32 (*SramVerifyFunc)(const void* data, const void* sram, u32 length);

// Fills the RAM-routine slots (start-up).
void StoreRoutinesToIRAM();
// Fills the save-memory read and verify slots.
void SetSramFastFunc();

void PutOamExt(void** cursor, int x, int y, const u16* data, int attrBase);
void PutOamHi(int x, int y, const u16* data, int attrBase);
void PutOamLo(int x, int y, const u16* data, int attrBase);
void ColorFadeTick();
void ClearOam(void* buffer, int count);
u32 Checksum32(const void* data, int size);
void TmFillRect(u16* map, int widthMinus1, int heightMinus1, int value);
void TmCopyRect(const u16* src, u16* dst, int width, int height);
void TmApplyTsa(u16* map, const void* tsa, u16 tileBase);
void ReadSramFast_Core(const void* src, void* dest, u32 length);
void WriteSramFast(const void* src, void* dest, u32 length);
u32 VerifySramFast_Core(const void* data, const void* sram, u32 length);
u32 WriteAndVerifySramFast(const void* src, void* dest, u32 length);

// Entries through the slots, and the direct ones.
void DrawGlyphRam(const u16* colorTable, void* dest, const u32* rows, int subpixel);
void CallARM_DecompText(const char* stream, char* dest);
void CallARM_PushToSecondaryOAM(int x, int y, const u16* data, int attrBase);
void CallARM_PushToPrimaryOAM(int x, int y, const u16* data, int attrBase);
void CallARM_Func5(int connexion, int dx, int dy);
void CallARM_FillMovementMap();
void CallARM_FillTileRect(u16* map, const void* tsa, u16 tileBase);
void TileMap_FillRect(u16* map, int widthMinus1, int heightMinus1, int value);
void TileMap_CopyRect(const u16* src, u16* dst, int width, int height);
void CALLARM_ColorFadeTick();
u32 ComputeChecksum32(const void* data, int size);
void ClearOAMBuffer(void* buffer, int count);

// Routines of their own features that StoreRoutinesToIRAM puts into the slots.
void DrawGlyph(const u16* colorTable, void* dest, const u32* rows, int subpixel);
void DecodeString(const char* stream, char* dest);
void MapFloodCoreStep(int connexion, int dx, int dy);
void MapFloodCore();

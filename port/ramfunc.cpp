// The fast routines. The game reached them through function-pointer words in its fast RAM;
// the words stay at their handheld addresses and hold the program's own functions.
#include "port/ramfunc.h"
#include <cstring>
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/stub.h"

// Points function-pointer words at ordinary functions and implements routines for sprites, palette
// fading, checksums, tile-map rectangles and save memory. The wrappers at the end are the entries:
// glyph, string, sprite and map-flood calls go through the words, so the words must be filled
// before those are used, while the tile-map, fade, checksum and clear wrappers call their routine
// directly. Sprite puts share two cursors that move on with each call.
void StoreRoutinesToIRAM() {
    DrawGlyphRAMFunc = DrawGlyph;
    DecodeStringRAMFunc = DecodeString;
    PutOamHiRAMFunc = PutOamHi;
    PutOamLoRAMFunc = PutOamLo;
    MapFloodCoreStepRAMFunc = MapFloodCoreStep;
    MapFloodCoreRAMFunc = MapFloodCore;
}

// WriteAndVerifySramFast checks through the VerifySramFast word, so the word must be set before
// that call; writing goes direct and needs no word.
void SetSramFastFunc() {
    ReadSramFast = ReadSramFast_Core;
    VerifySramFast = VerifySramFast_Core;
}

// ---- Sprites ----

// The sprite table holds 128 entries; the fast RAM after it holds routine words. A cursor in
// the table keeps the sprites that fit (a frame that puts more, or a cursor no frame has put
// back, would write over them); a cursor into a buffer of the caller's own is not bounded.
void PutOamExt(void** cursor, int x, int y, const u16* data, int attrBase) {
    u16 count = data[0];
    if (count == 0) return;
    u16* entry = static_cast<u16*>(*cursor);
    const uintptr_t at = (uintptr_t)entry, table = (uintptr_t)gOam, end = table + 8 * 128;
    if (at >= table && at < HLV_IWRAM_BASE + HLV_IWRAM_SIZE) {
        // A cursor past the table but still in fast RAM gets no room at all. With the cursor at
        // entry 126, room is (1024 - 1008) / 8 = 2, so a put of five sprites keeps the first two.
        u32 room = at <= end ? (u32)(end - at) / 8 : 0;
        if (count > room) {
            PORT_LOG_LIMITED(4, "[oam] %u sprites put at %p with room for %u; the table's 128 entries are full\n",
                             count, (void*)entry, room);
            count = (u16)room;
            if (count == 0) return;
        }
    }
    *cursor = entry + 4 * count;
    const OamTemplateRecord* rec = reinterpret_cast<const OamTemplateRecord*>(data + 1);
    for (u16 i = 0; i < count; i++, rec++, entry += 4) {
        // Position bits are added and wrap, flag bits are ORed: y 0xF8 with attr0 0x4010 gives
        // 0x4008. A negative y would switch on all the upper flags, so callers pass it already cut
        // to 8 bits, and x likewise to 9.
        entry[0] = (u16)(((y | rec->attr0) & 0xFF00) | ((y + rec->attr0) & 0x00FF));
        entry[1] = (u16)(((x | rec->attr1) & 0xFE00) | ((x + rec->attr1) & 0x01FF));
        entry[2] = (u16)(attrBase + rec->attr2);
    }
}

void PutOamHi(int x, int y, const u16* data, int attrBase) { PutOamExt(&gOamHiPutIt, x, y, data, attrBase); }
void PutOamLo(int x, int y, const u16* data, int attrBase) { PutOamExt(&gOamLoPutIt, x, y, data, attrBase); }

void ClearOam(void* buffer, int count) {
    if ((uintptr_t)buffer < HLV_BIOS_END) {
        static u32 sBiosAreaCalls;
        PortStubHit("ClearOam write to BIOS area discarded", 0, &sBiosAreaCalls);
        return;
    }
    u32* entry = static_cast<u32*>(buffer);
    for (int i = 0; i < (count >> 4) * 16; i++, entry += 2) *entry = 0x000000A0;   // y = 160, attribute 1 = 0
}

// ---- Palette fade step ----

void ColorFadeTick() {
    for (int line = 31; line >= 0; line--) {
        s8 step = gFadeComponentStep[line];
        if (step == 0) continue;
        for (int color = 0; color < 16; color++) {
            u8* c = &gFadeComponents[(line * 16 + color) * 3];
            u16 shown = 0;
            for (int k = 0; k < 3; k++) {
                // Components are stored with a bias of 32 and only the shown value is clamped, so
                // a fade can overshoot and come back exactly: 33 with step -2 becomes 31, shown as
                // 0, and step +2 restores 33, shown as 1.
                c[k] = (u8)(c[k] + step);
                int v = c[k] - 32;
                v = v < 0 ? 0 : v > 31 ? 31 : v;
                shown |= (u16)(v << (5 * k));
            }
            gPaletteBuffer[line * 16 + color] = shown;
        }
    }
}

// ---- Checksum ----

u32 Checksum32(const void* data, int size) {
    const u16* h = static_cast<const u16*>(data);
    int n = size / 2;
    // At least one halfword is read, even for size 0; an odd last byte is ignored. Halfwords 1 and
    // 3 give sum 4 and XOR 2, so 0x00020004.
    if (n < 1) n = 1;
    u16 sum = 0, x = 0;
    for (int i = 0; i < n; i++) {
        sum = (u16)(sum + h[i]);
        x ^= h[i];
    }
    return (u32)x << 16 | sum;
}

// ---- Tile maps (rows of 32 entries) ----

void TmFillRect(u16* map, int widthMinus1, int heightMinus1, int value) {
    // Both bounds are inclusive: 2 and 1 fill three columns by two rows, and a negative bound
    // fills nothing.
    for (int row = 0; row <= heightMinus1; row++)
        for (int col = 0; col <= widthMinus1; col++) map[row * 32 + col] = (u16)value;
}

void TmCopyRect(const u16* src, u16* dst, int width, int height) {
    // A negative width would turn into a huge unsigned byte count in memmove.
    if (width <= 0) return;
    for (int row = 0; row < height; row++) memmove(dst + row * 32, src + row * 32, width * 2);
}

void TmApplyTsa(u16* map, const void* tsa, u16 tileBase) {
    const u8* header = static_cast<const u8*>(tsa);
    int width = header[0] + 1, height = header[1] + 1;
    const u16* entries = reinterpret_cast<const u16*>(header + 2);
    // Entries are stored bottom row first: for a 2x2 block the first two go to row 1 and the last
    // two to row 0.
    for (int row = height - 1; row >= 0; row--)
        for (int col = 0; col < width; col++) map[row * 32 + col] = (u16)(tileBase + *entries++);
}

// ---- Save memory (byte-wide) ----

void ReadSramFast_Core(const void* src, void* dest, u32 length) {
    const volatile u8* s = static_cast<const volatile u8*>(src);
    u8* d = static_cast<u8*>(dest);
    for (u32 i = 0; i < length; i++) d[i] = s[i];
}

void WriteSramFast(const void* src, void* dest, u32 length) {
    const u8* s = static_cast<const u8*>(src);
    volatile u8* d = static_cast<volatile u8*>(dest);
    for (u32 i = 0; i < length; i++) d[i] = s[i];
}

u32 VerifySramFast_Core(const void* data, const void* sram, u32 length) {
    const u8* a = static_cast<const u8*>(data);
    const volatile u8* b = static_cast<const volatile u8*>(sram);
    // The result is the address one past the first differing byte, cut to 32 bits, so a mismatch
    // at offset 3 returns sram + 4. Zero is kept for a full match.
    for (u32 i = 0; i < length; i++)
        if (a[i] != b[i]) return (u32)(uintptr_t)(b + i + 1);
    return 0;
}

u32 WriteAndVerifySramFast(const void* src, void* dest, u32 length) {
    u32 result = 0;
    // Up to three write-and-check rounds, stopping at the first match; after three failures the
    // caller gets the last mismatch address.
    for (int tries = 0; tries < 3; tries++) {
        WriteSramFast(src, dest, length);
        result = VerifySramFast(src, dest, length);
        if (result == 0) break;
    }
    return result;
}

// ---- Entries ----

void DrawGlyphRam(const u16* colorTable, void* dest, const u32* rows, int subpixel) {
    DrawGlyphRAMFunc(colorTable, dest, rows, subpixel);
}
void CallARM_DecompText(const char* stream, char* dest) { DecodeStringRAMFunc(stream, dest); }
void CallARM_PushToSecondaryOAM(int x, int y, const u16* data, int attrBase) { PutOamHiRAMFunc(x, y, data, attrBase); }
void CallARM_PushToPrimaryOAM(int x, int y, const u16* data, int attrBase) { PutOamLoRAMFunc(x, y, data, attrBase); }
void CallARM_Func5(int connexion, int dx, int dy) { MapFloodCoreStepRAMFunc(connexion, dx, dy); }
void CallARM_FillMovementMap() { MapFloodCoreRAMFunc(); }
void CallARM_FillTileRect(u16* map, const void* tsa, u16 tileBase) { TmApplyTsa(map, tsa, tileBase); }
void TileMap_FillRect(u16* map, int widthMinus1, int heightMinus1, int value) {
    TmFillRect(map, widthMinus1, heightMinus1, value);
}
void TileMap_CopyRect(const u16* src, u16* dst, int width, int height) { TmCopyRect(src, dst, width, height); }
void CALLARM_ColorFadeTick() { ColorFadeTick(); }
u32 ComputeChecksum32(const void* data, int size) { return Checksum32(data, size); }
void ClearOAMBuffer(void* buffer, int count) { ClearOam(buffer, count); }

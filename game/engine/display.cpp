// Display shadows. Game code writes these during its main pass; the VBlank handler uploads
// them in one burst once the pass finished, so a half-built frame is never shown.
#include "game/engine/display.h"
#include <cstring>
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/ramfunc.h"
#include "port/frame.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_mouse.h"

KeyStatus* const gKeyStatusPtr = &sKeyStatusBuffer;

static u16* const sBgTilemapBuffers[4] = {gBG0TilemapBuffer, gBG1TilemapBuffer, gBG2TilemapBuffer, gBG3TilemapBuffer};
// A map of 32 x 32 entries at 2 bytes each takes 0x800 bytes.
constexpr u32 kBgBufferBytes = 0x800;

// ---- Uploads ----

void FlushLCDControl() {
    const LCDControlBuffer& b = gLCDControlBuffer;
    REG_DISPCNT = b.dispcnt;
    // The status bits 0-2 are the hardware's own and are not writable.
    REG_DISPSTAT = (u16)((REG_DISPSTAT & 7) | (b.dispstat & ~7) | b.vcount << 8);
    for (int n = 0; n < 4; n++) HLV_REG16(REG_ADDR_BG0CNT + 2 * n) = b.bgcnt[n].cnt;
    // Each background's horizontal and vertical offset registers form a 4-byte pair, while the
    // control registers above are 2 bytes apart.
    for (int n = 0; n < 4; n++) {
        HLV_REG16(REG_ADDR_BG0HOFS + 4 * n) = b.bgoffset[n].x;
        HLV_REG16(REG_ADDR_BG0VOFS + 4 * n) = b.bgoffset[n].y;
    }
    // Each 4-byte copy fills two neighbouring 16-bit registers, such as WIN0H and WIN1H.
    memcpy(HlvPtr(REG_ADDR_WIN0H), b.winH, 4);
    memcpy(HlvPtr(REG_ADDR_WIN0V), b.winV, 4);
    memcpy(HlvPtr(REG_ADDR_WININ), b.winInOut, 4);
    HLV_REG16(REG_ADDR_MOSAIC) = b.mosaic;
    HLV_REG16(REG_ADDR_BLDCNT) = b.bldcnt;
    HLV_REG16(REG_ADDR_BLDALPHA) = (u16)(b.eva | b.evb << 8);
    HLV_REG16(REG_ADDR_BLDY) = b.evy;
    // The 16 bytes are the four 16-bit matrix values followed by the two 32-bit reference points.
    memcpy(HlvPtr(REG_ADDR_BG2PA), &b.bg2pa, 16);
    memcpy(HlvPtr(REG_ADDR_BG3PA), &b.bg3pa, 16);
}

// Each 5-bit component is clamped by itself, so none spills into its neighbour. Adding 4 to 0x7C1F
// turns components 31, 0, 31 into 31, 4, 31, which is 0x7C9F.
static inline u16 AddToColor(u16 color, int v) {
    u16 out = 0;
    for (int k = 0; k < 3; k++) {
        int c = (color >> (5 * k) & 0x1F) + v;
        c = c < 0 ? 0 : c > 31 ? 31 : c;
        out |= (u16)(c << (5 * k));
    }
    return out;
}

// The result goes straight to palette memory and gPaletteBuffer stays unchanged, so repeated calls
// do not add up.
void ApplyColorAddition_ClampMax(int addition) {
    u16* pltt = HlvPtr<u16>(HLV_PLTT_BASE);
    for (int i = 0; i < 512; i++) pltt[i] = AddToColor(gPaletteBuffer[i], addition);
}

// AddToColor clamps at both 0 and 31, so one routine serves positive and negative additions.
void ApplyColorAddition_ClampMin(int addition) { ApplyColorAddition_ClampMax(addition); }

void FlushBackgrounds() {
    // Bit n of sModifiedBGs asks for the upload of background n's map; the others are left alone
    // to save time.
    for (int n = 0; n < 4; n++)
        if (sModifiedBGs >> n & 1) CpuFastSet(sBgTilemapBuffers[n], HlvPtr(gBGVramTilemapPointers[n]), kBgBufferBytes / 4);
    sModifiedBGs = 0;
    // While uploads are off the modified flag stays set, so the pending palette is not lost.
    if (sModifiedPalette != 1 || sPaletteUploadOff) return;
    sModifiedPalette = 0;
    int add = gLCDControlBuffer.colorAddition;
    if (add == 0) CpuFastSet(gPaletteBuffer, HlvPtr(HLV_PLTT_BASE), 0x400 / 4);
    else if (add > 0) ApplyColorAddition_ClampMax(add);
    else ApplyColorAddition_ClampMin(add);
}

void ClearTileRigistry() {
    gFrameTmRegisterConfig.count = 0;
    gFrameTmRegisterConfig.totalBytes = 0;
    memset(gFrameTmRegister, 0, sizeof(TileMoveEntry) * kTileMoveMax);
}

void FlushTiles() {
    u32 count = gFrameTmRegisterConfig.count;
    // The count is limited before the loop so that it cannot read past the table.
    if (count > (u32)kTileMoveMax) count = kTileMoveMax;
    for (u32 i = 0; i < count; i++) {
        const TileMoveEntry& e = gFrameTmRegister[i];
        // The size is in bytes, while CpuSet counts halfwords here and CpuFastSet counts words.
        // For a fill, src holds the value itself, which is why its own address is passed instead
        // of being mapped.
        switch (e.mode) {
        case TILE_MOVE_COPY16: CpuSet(HlvPtr(e.src), HlvPtr(e.dst), e.size / 2); break;
        case TILE_MOVE_COPY32: CpuFastSet(HlvPtr(e.src), HlvPtr(e.dst), e.size / 4); break;
        case TILE_MOVE_FILL32: CpuFastSet(&e.src, HlvPtr(e.dst), CPU_SET_FILL | e.size / 4); break;
        default: break;
        }
    }
    // Emptying the queue keeps these moves from being repeated in the next frame.
    ClearTileRigistry();
}

static void SyncOamSection(OamSection* s) {
    if (s->count == 0) return;
    // An OAM entry is 8 bytes, hence two words for each. The upload has to come before the loop
    // below, which hides the same entries in the buffer.
    CpuSet(s->buffer, s->oam, CPU_SET_32BIT | (s->count * 2u));
    // Every entry of the section is hidden, also a count that is not a multiple of 16.
    u32* entry = reinterpret_cast<u32*>(s->buffer);
    // Y = 160 is the first line below the screen. The write covers attributes 0 and 1 alone; the
    // entry's second word, which includes the affine parameter, stays as it was.
    for (u32 i = 0; i < s->count; i++) entry[2 * i] = 0x000000A0;
}

// With an empty low section the put pointer is left alone. SyncHiOam, in contrast, rewinds its
// pointers even when its section is empty.
void SyncLoOam() {
    if (sOamLo.count == 0) return;
    SyncOamSection(&sOamLo);
    gOamLoPutIt = sOamLo.buffer;
}

void SyncHiOam() {
    if (sOamHi.count != 0) SyncOamSection(&sOamHi);
    gOamHiPutIt = sOamHi.buffer;
    // Affine groups are handed out from the first one again for the next frame.
    gOamAffinePutIt = gOam;
    gOamAffinePutId = 0;
}

// ---- Palette and colour fades ----

void CopyToPaletteBuffer(const void* src, int byteOffset, int byteSize) {
    // The offset is rounded down to a whole colour. Below, CpuFastSet is used just for multiples
    // of 32 bytes because it copies in blocks of eight words.
    u8* dst = reinterpret_cast<u8*>(gPaletteBuffer) + (byteOffset & ~1);
    if (byteSize % 32 == 0) CpuFastSet(src, dst, byteSize / 4);
    else CpuSet(src, dst, byteSize / 2);
    sModifiedPalette = 1;
}

void EnablePaletteSync() { sModifiedPalette = 1; }
void DisablePaletteSync() { sModifiedPalette = 0; }

void SetPaletteUploadOff() { sPaletteUploadOff = 1; }
// Marking the palette as modified sends out whatever was changed in the buffer while uploads were
// off.
void SetPaletteUploadOn() {
    sPaletteUploadOff = 0;
    sModifiedPalette = 1;
}
int IsPaletteUploadOff() { return sPaletteUploadOff; }

// One step byte belongs to each of the 32 palettes, 16 for backgrounds and 16 for objects.
void MaybeResetSomePal() { memset(gFadeComponentStep, 0, 32); }

void ColorFadeSet(int firstPalette, int count, int step) {
    for (int p = firstPalette; p < firstPalette + count; p++) gFadeComponentStep[p] = (s8)step;
}

// Each colour of the palettes as its components plus bias, the work form the fade tick uses.
static void LoadFadeComponents(const u16* colors, int firstPalette, int count, int bias) {
    // Each colour takes three bytes, one per component. Colour 5 of palette 2 starts at (2 * 16 +
    // 5) * 3 = 111, and with bias 32 a component of 10 is stored as 42.
    for (int i = 0; i < count * 16; i++) {
        u8* c = &gFadeComponents[(firstPalette * 16 + i) * 3];
        for (int k = 0; k < 3; k++) c[k] = (u8)((colors[i] >> (5 * k) & 0x1F) + bias);
    }
}

// The components come from gPaletteBuffer as it is at this moment, so the palettes must be loaded
// before the fade is set up.
void ColorFadeStep(int firstPalette, int count, int bias, int step) {
    LoadFadeComponents(gPaletteBuffer + firstPalette * 16, firstPalette, count, bias);
    ColorFadeSet(firstPalette, count, step);
}

// Here the colours come from the caller, not from gPaletteBuffer. A negative step starts with bias
// 32, and a zero or positive one with bias 0.
void MaybeSmoothChangeSomePal(const u16* colors, int firstPalette, int count, int step) {
    LoadFadeComponents(colors, firstPalette, count, step < 0 ? 32 : 0);
    ColorFadeSet(firstPalette, count, step);
}

void ColorFadeSetupFromBlack(s8 step) { ColorFadeStep(0, 32, 0, step); }
// This and the next function do the same work; the step passed in is all that can tell the two
// fades apart.
void ColorFadeSetupFromColorToBlack(s8 step) { ColorFadeStep(0, 32, 32, step); }
void ColorFadeSetupFromColorToWhite(s8 step) { ColorFadeStep(0, 32, 32, step); }
void ColorFadeSetupFromWhite(s8 step) { ColorFadeStep(0, 32, 64, step); }

// ---- Backgrounds ----

u16* BG_GetMapBuffer(int bg) { return sBgTilemapBuffers[bg & 3]; }

// Numbers above 2 all select background 3, whereas BG_GetMapBuffer wraps the number with & 3.
u16* BG_GetControlBuffer(int bg) { return &gLCDControlBuffer.bgcnt[bg > 2 ? 3 : bg].cnt; }

// Tile data starts on a 16 KB boundary, held in bits 2-3. An offset of 0x8000 gives block 2 and
// sets 0x0008; a remainder below 0x4000 is dropped.
void SetBackgroundTileDataOffset(int bg, u32 offset) {
    u16* cnt = BG_GetControlBuffer(bg);
    *cnt = (u16)((*cnt & ~0x000C) | ((offset / 0x4000) & 3) << 2);
}

u32 GetBackgroundTileDataOffset(int bg) { return (*BG_GetControlBuffer(bg) >> 2 & 3) * 0x4000; }

// The difference is made signed before the division. With tile data at 0x8000, offset 0x8040 gives
// tile 2 and 0x7FE0 gives -1.
int GetTileIndex(int bg, u32 vramOffset) { return (int)(vramOffset - GetBackgroundTileDataOffset(bg)) / 32; }

void SetBackgroundMapDataOffset(int bg, u32 offset) {
    // Maps start on 2 KB boundaries. Another offset is refused before any change, so the control
    // bits and the upload address stay in step.
    if (offset & 0x7FF) return;
    u16* cnt = BG_GetControlBuffer(bg);
    *cnt = (u16)((*cnt & ~0x1F00) | ((offset >> 11) & 0x1F) << 8);
    // FlushBackgrounds copies the map to this address. Offset 0x6800 gives map block 13 in the
    // control register and HLV_VRAM_BASE + 0x6800 here.
    gBGVramTilemapPointers[bg & 3] = HLV_VRAM_BASE + offset;
}

void SetBackgroundScreenSize(int bg, int code) {
    u16* cnt = BG_GetControlBuffer(bg);
    *cnt = (u16)((*cnt & 0x3FFF) | (code & 3) << 14);
}

void BG_SetPriority(int bg, int priority) {
    u16* cnt = BG_GetControlBuffer(bg);
    *cnt = (u16)((*cnt & ~3) | (priority & 3));
}

int BG_GetPriority(int bg) { return *BG_GetControlBuffer(bg) & 3; }

// This changes the shadow; the scroll registers follow at the next FlushLCDControl.
void BG_SetPosition(int bg, int x, int y) {
    gLCDControlBuffer.bgoffset[bg & 3].x = (u16)x;
    gLCDControlBuffer.bgoffset[bg & 3].y = (u16)y;
}

// The map buffer is not uploaded now but at the next FlushBackgrounds, so later edits in the same
// frame are included.
void BG_EnableSync(int bg) { sModifiedBGs |= (u8)(1 << bg); }
void BG_EnableSyncByMask(int mask) { sModifiedBGs |= (u8)mask; }

// The fill works in words, so the entry is doubled: 0x1234 becomes 0x12341234. The buffer must
// have room for a whole 0x800-byte map.
void BG_Fill(void* buffer, int value) {
    u32 word = (u16)value | (u32)(u16)value << 16;
    CpuFastSet(&word, buffer, CPU_SET_FILL | kBgBufferBytes / 4);
}

// A pointer anywhere inside a map buffer counts, not just its start. 255 means that it lies in
// none of the four.
int GetBackgroundFromBufferPointer(const void* p) {
    uintptr_t a = (uintptr_t)p;
    for (int n = 0; n < 4; n++)
        if (a >= (uintptr_t)sBgTilemapBuffers[n] && a < (uintptr_t)sBgTilemapBuffers[n] + kBgBufferBytes) return n;
    return 255;
}

// There are three values for each background: tile data offset, map offset and screen size code.
static const u16 sDefaultBgConfig[12] = {0, 0x6000, 0, 0, 0x6800, 0, 0, 0x7000, 0, 0x8000, 0x7800, 0};

void SetupBackgrounds(const u16* config) {
    if (!config) config = sDefaultBgConfig;
    // The control words are zeroed first because the setters below change just their own bits; old
    // priority and colour mode bits would otherwise remain.
    for (int n = 0; n < 4; n++) gLCDControlBuffer.bgcnt[n].cnt = 0;
    for (int n = 0; n < 4; n++) {
        const u16* c = config + 3 * n;
        SetBackgroundTileDataOffset(n, c[0]);
        SetBackgroundMapDataOffset(n, c[1]);
        SetBackgroundScreenSize(n, c[2]);
        BG_SetPosition(n, 0, 0);
        BG_Fill(sBgTilemapBuffers[n], 0);
        // This must follow the tile offset set-up, which it reads back. The zeroed map refers to
        // tile 0, so clearing the first 64 bytes keeps the background blank in either colour
        // depth.
        memset(HlvPtr(HLV_VRAM_BASE + GetBackgroundTileDataOffset(n)), 0, 64);
    }
    InitBmBgLayers();
    BG_EnableSyncByMask(0xF);
    // A low count of 0 gives the whole OAM to the high section.
    InitOam(0);
    // Colour 0 is the backdrop, so empty areas show black.
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    // Bits 3-6 are kept. Mode 0 is selected, all four backgrounds and the objects are switched on,
    // and forced blank and the windows are switched off.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & 0x0078) | 0x1F00);
}

namespace {
// Sizes are stored less one: bytes 29 and 19 describe a block of 30 x 20 entries.
struct TsaHeader {
    u8 widthMinus1;
    u8 heightMinus1;
};
}  // namespace

void AddAttr2dBitMap(u16* tilemap, const void* block, int x, int y, int base) {
    const TsaHeader* h = static_cast<const TsaHeader*>(block);
    int width = h->widthMinus1 + 1, height = h->heightMinus1 + 1;
    const u16* entries = reinterpret_cast<const u16*>(h + 1);
    // The rows are stored from the bottom up. In a block 3 rows high, the first entries go to y +
    // 2.
    for (int row = height - 1; row >= 0; row--) {
        for (int col = 0; col < width; col++, entries++) {
            int tx = x + col, ty = y + row;
            // A cell outside the 32 x 32 map is skipped, but its entry is still consumed, so the
            // cells after it stay aligned.
            if (tx < 0 || tx > 31 || ty < 0 || ty > 31) continue;
            tilemap[ty * 32 + tx] = (u16)(*entries + base);
        }
    }
}

// Affine maps have one byte per cell, so each 16-bit entry is cut to its low byte after base is
// added. rowShift gives the map width: 5 means 32 cells. Nothing is clipped, so the block must fit
// at dest.
void PutAffineBgTsa(u8* dest, const void* block, int base, int rowShift) {
    const TsaHeader* h = static_cast<const TsaHeader*>(block);
    // A size byte with its top bit set is not accepted, and nothing is drawn.
    if ((h->widthMinus1 & 0x80) || (h->heightMinus1 & 0x80)) return;
    int width = h->widthMinus1 + 1, height = h->heightMinus1 + 1;
    const u16* entries = reinterpret_cast<const u16*>(h + 1);
    for (int row = height - 1; row >= 0; row--)
        for (int col = 0; col < width; col++) dest[(row << rowShift) + col] = (u8)(*entries++ + base);
}

void CopyTmRectToBgClipped(const u16* src, int srcX, int srcY, int bg, int dstX, int dstY, int width, int height) {
    // Cutting the left or top edge moves the source by the same amount. With dstX = -2, srcX = 0
    // and width = 5, columns 2 to 4 are copied to 0 to 2.
    if (dstX < 0) {
        width += dstX;
        srcX -= dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        height += dstY;
        srcY -= dstY;
        dstY = 0;
    }
    // A rectangle wholly outside the map ends with a width or height of zero or less, and the
    // loops then copy nothing.
    if (dstX + width > 32) width = 32 - dstX;
    if (dstY + height > 32) height = 32 - dstY;
    u16* dst = BG_GetMapBuffer(bg);
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++)
            dst[(dstY + row) * 32 + dstX + col] = src[(srcY + row) * 32 + srcX + col];
}

// ---- Tile-move queue ----

// The queue holds 32 moves; one more would overwrite the memory after it, so it is refused
// before anything is written.
static bool QueueTileMove(u32 src, u32 dst, int size, u16 mode) {
    if (gFrameTmRegisterConfig.count >= (u32)kTileMoveMax) {
        PORT_LOG_LIMITED(8, "[frame] tile move 0x%08X -> 0x%08X (0x%X bytes) refused: %d moves are already queued this frame\n",
                         src, dst, (u32)size, kTileMoveMax);
        return false;
    }
    TileMoveEntry& e = gFrameTmRegister[gFrameTmRegisterConfig.count++];
    e.src = src;
    e.dst = dst;
    e.size = (u16)size;
    e.mode = mode;
    gFrameTmRegisterConfig.totalBytes += (u32)size;
    return true;
}

// Just the address is queued. The source must stay valid and unchanged until FlushTiles reads it.
// Sizes in multiples of 32 bytes take the faster word copy.
void RegisterDataMove(const void* src, void* dst, int size) {
    QueueTileMove((u32)(uintptr_t)src, (u32)(uintptr_t)dst, size, size % 32 == 0 ? TILE_MOVE_COPY32 : TILE_MOVE_COPY16);
}

// The value travels in the entry's src field, so unlike a copy it needs no memory that outlives
// the call.
void RegisterFillTile(u32 value, void* dst, int size) { QueueTileMove(value, (u32)(uintptr_t)dst, size, TILE_MOVE_FILL32); }

// A tile is 32 bytes, so tile 5 is cleared at offset 0xA0 of video memory.
void RegisterBlankTile(int tile) { RegisterFillTile(0, HlvPtr(HLV_VRAM_BASE + 32u * tile), 32); }

// ---- OAM ----

void InitOam(int loCount) {
    sOamLo.buffer = gOam;
    sOamLo.oam = HlvPtr<u16>(HLV_OAM_BASE);
    sOamLo.offset = 0;
    sOamLo.count = (u16)loCount;
    sOamHi.buffer = gOam + 4 * loCount;
    sOamHi.oam = HlvPtr<u16>(HLV_OAM_BASE + 8 * loCount);
    sOamHi.offset = (u16)(8 * loCount);
    sOamHi.count = (u16)(kOamEntries - loCount);
    gOamLoPutIt = sOamLo.buffer;
    gOamHiPutIt = sOamHi.buffer;
}

int GetPrimaryOAMSize() { return sOamLo.count; }

// An affine group is spread over four OAM entries, in the last halfword of each. Slot 2 starts at
// halfword 32, so its values go to halfwords 35, 39, 43 and 47.
void SetObjAffine(int slot, s16 pa, s16 pb, s16 pc, s16 pd) {
    u16* group = gOam + 16 * slot;
    group[3] = (u16)pa;
    group[7] = (u16)pb;
    group[11] = (u16)pc;
    group[15] = (u16)pd;
}

// ---- Blend ----

void SetBlendConfig(int mode, int eva, int evb, int evy) {
    // The effect sits in bits 6-7; the target bits chosen by the functions below are kept.
    gLCDControlBuffer.bldcnt = (u16)((gLCDControlBuffer.bldcnt & ~0x00C0) | (mode & 3) << 6);
    gLCDControlBuffer.eva = (u8)eva;
    gLCDControlBuffer.evb = (u8)evb;
    gLCDControlBuffer.evy = (u8)evy;
}

// Bits 0-3 stand for the backgrounds and bit 4 for the objects. SetBlendTargetB(0, 1, 0, 0, 1)
// makes 0x12 << 8 = 0x1200. The backdrop bits lie outside the mask and survive.
static void SetTargets(int shift, int bg0, int bg1, int bg2, int bg3, int obj) {
    u16 bits = (u16)(((bg0 & 1) | (bg1 & 1) << 1 | (bg2 & 1) << 2 | (bg3 & 1) << 3 | (obj & 1) << 4) << shift);
    gLCDControlBuffer.bldcnt = (u16)((gLCDControlBuffer.bldcnt & ~(0x1F << shift)) | bits);
}

void SetBlendTargetA(int bg0, int bg1, int bg2, int bg3, int obj) { SetTargets(0, bg0, bg1, bg2, bg3, obj); }
void SetBlendTargetB(int bg0, int bg1, int bg2, int bg3, int obj) { SetTargets(8, bg0, bg1, bg2, bg3, obj); }

void SetBlendBackdropA(int on) {
    gLCDControlBuffer.bldcnt = (u16)((gLCDControlBuffer.bldcnt & ~0x0020) | (on & 1) << 5);
}
void SetBlendBackdropB(int on) {
    gLCDControlBuffer.bldcnt = (u16)((gLCDControlBuffer.bldcnt & ~0x2000) | (on & 1) << 13);
}

// The blend targets are left as they were; just the effect and its three levels are reset.
void SetDefaultColorEffects() { SetBlendConfig(BLEND_OFF, 16, 0, 0); }

// ---- HBlank ----

constexpr u8 kDispstatHBlankIrq = 0x10;
constexpr u16 kIeHBlank = 0x02;

// UpdateHBlankHandlerState installs this when both handlers are set, so neither pointer is tested
// here.
void ExecBothHBlankHandlers() {
    sHBlankHandler1();
    sHBlankHandler2();
}

void UpdateHBlankHandlerState() {
    IrqHandler handler = nullptr;
    if (sHBlankHandler1 && sHBlankHandler2) handler = ExecBothHBlankHandlers;
    else if (sHBlankHandler1) handler = sHBlankHandler1;
    else if (sHBlankHandler2) handler = sHBlankHandler2;
    if (handler) {
        // The handler is in place before the interrupt is enabled. REG_IE changes at once, but the
        // DISPSTAT bit waits in the shadow until FlushLCDControl.
        gIRQHandlers[1] = handler;
        gLCDControlBuffer.dispstat |= kDispstatHBlankIrq;
        REG_IE |= kIeHBlank;
    } else {
        // With no handler left, the interrupt is switched off at its source and the old entry
        // stays in the table.
        gLCDControlBuffer.dispstat &= (u8)~kDispstatHBlankIrq;
        REG_IE &= (u16)~kIeHBlank;
    }
    PortIrqTakePending();
}

// Passing null removes this handler and leaves the secondary one working.
void SetPrimaryHBlankHandler(HBlankFunc fn) {
    sHBlankHandler1 = fn;
    UpdateHBlankHandlerState();
}

void SetSecondaryHBlankHandler(HBlankFunc fn) {
    sHBlankHandler2 = fn;
    UpdateHBlankHandlerState();
}

// ---- Keys ----

constexpr u16 kKeyMask = 0x3FF;

// These defaults make a held key repeat after 12 updates and then every 4.
void ResetKeyStatus(KeyStatus* ks) {
    ks->repeatDelay = 12;
    ks->repeatInterval = 4;
    ks->repeatTimer = 0;
    ks->heldKeys = ks->prevKeys = ks->newKeys = ks->idleFrames = 0;
    gKeyStatusIgnoredSt = 0;
}

void _UpdateKeyStatus(KeyStatus* ks, u16 keys) {
    ks->prevKeys = ks->heldKeys;
    ks->heldKeys = keys;
    // New keys are those down now but not at the last update. They also count as the first repeat,
    // so a menu that reads repeatedKeys reacts to the press itself.
    ks->newKeys = ks->repeatedKeys = (u16)(keys & ~ks->prevKeys);
    if (ks->newKeys) {
        ks->lastPressKeys = keys;
        ks->releasedChord = 0;
        ks->repeatTimer = ks->repeatDelay;
    } else {
        ks->releasedChord = 0;
        if (keys == 0) {
            // The mask 0x303 covers A, B, R and L. Pressing and releasing A alone leaves
            // lastPressKeys = 1 and prevKeys = 1, so a release is reported. For Start the masked
            // value is 0 and nothing is reported.
            if (ks->lastPressKeys != 0 && ks->lastPressKeys == (ks->prevKeys & 0x303)) ks->releasedChord = ks->prevKeys;
            ks->repeatTimer = ks->repeatDelay;
        } else if (keys == ks->prevKeys) {
            // The repeat runs while the same set of keys stays down. Letting go of one key of
            // several restarts the full delay below.
            if (--ks->repeatTimer == 0) {
                ks->repeatedKeys = keys;
                ks->repeatTimer = ks->repeatInterval;
            }
        } else {
            ks->repeatTimer = ks->repeatDelay;
        }
    }
    // A held key shows up here at every other update: its bit is 1, then 0, then 1 again.
    ks->alternatingHeld = (u16)(keys & ~ks->alternatingHeld);
    // The mask leaves out Select and Start, so holding just those still counts as idle. The
    // counter stops at 0xFFFF instead of wrapping to 0.
    if (keys & 0x3F3) ks->idleFrames = 0;
    else if (ks->idleFrames < 0xFFFF) ks->idleFrames++;
}

void UpdateKeyStatus(KeyStatus* ks) {
    // The hardware reports a pressed key as 0, so the register is inverted and cut to its ten key
    // bits.
    u16 keys = (u16)(~REG_KEYINPUT & kKeyMask);
    const u16 resetChord = A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON;
    // The ignore mask is lifted while A, B, Select and Start are all held, so that chord gets
    // through whatever is being ignored.
    if ((keys & resetChord) != resetChord) keys &= (u16)~gKeyStatusIgnoredSt;
    _UpdateKeyStatus(ks, keys);
    Ostravel_MouseKeyRead();
}

void SetKeyStatus_IgnoreMask(int mask) { gKeyStatusIgnoredSt = (u16)mask; }
int GetKeyStatus_IgnoreMask() { return gKeyStatusIgnoredSt; }

// ---- Sprite layers ----

void ClearSprites() {
    for (int i = 0; i < kSpriteLayers; i++) {
        // The layer heads are chained to one another, with breaks after 12 and 15. Sprites are
        // later linked in between a head and the next one.
        sSpriteLayers[i].next = (i == 12 || i == 15) ? nullptr : &sSpriteLayers[i + 1];
        sSpriteLayers[i].object = nullptr;
    }
    // The nodes are reused from the start of the pool, so sprites must be put again after each
    // clear.
    gSpriteAllocIt = sSpritePool;
}

// The pool holds 128 nodes and the layer heads follow it, so one more sprite in a frame is
// dropped rather than written over the heads.
static void PutSpriteNode(int layer, int x, int y, const u16* object, int attr2) {
    if (gSpriteAllocIt < sSpritePool || gSpriteAllocIt >= sSpritePool + kSpritePoolSize) {
        PORT_LOG_LIMITED(8, "[frame] sprite on layer %d at (%d, %d) dropped: %d sprites are already put this frame\n",
                         layer, x, y, kSpritePoolSize);
        return;
    }
    SpriteNode* node = gSpriteAllocIt++;
    SpriteNode* head = &sSpriteLayers[layer & 15];
    node->x = (s16)x;
    node->y = (s16)y;
    node->attr2 = (u16)attr2;
    node->object = object;
    // A node goes in right behind its layer's head, so the last sprite put on a layer is the first
    // one pushed to OAM.
    node->next = head->next;
    head->next = node;
}

// Coordinates wrap to the 9-bit x and 8-bit y of an OAM entry: (-8, -8) becomes (0x1F8, 0xF8).
// PutSpriteExt passes them on without the wrap.
void PutSprite(int layer, int x, int y, const u16* object, int attr2) {
    PutSpriteNode(layer, x & 0x1FF, y & 0xFF, object, attr2);
}

void PutSpriteExt(int layer, int x, int y, const u16* object, int attr2) { PutSpriteNode(layer, x, y, object, attr2); }

void PushSpriteLayerObjects(int layer) {
    // The walk does not stop at the next head, so layer 0 pushes layers 0 to 12 and layer 13
    // pushes 13 to 15. Heads have no object and are passed over.
    for (SpriteNode* node = &sSpriteLayers[layer & 15]; node; node = node->next)
        if (node->object) CallARM_PushToSecondaryOAM(node->x, node->y, node->object, node->attr2);
}

// ---- Simulated key press ----

struct AsyncKeyProc {
    u8 header[41];
    u8 pad29;
    u16 keys;   // 0x2A
};

// The press is written over the status after it was polled; prevKeys and the repeat timer are not
// touched. The next UpdateKeyStatus replaces it with the real keys.
static void AsnycKeyStatusExt(Proc* proc) {
    u16 keys = reinterpret_cast<AsyncKeyProc*>(proc)->keys;
    gKeyStatusPtr->heldKeys = keys;
    gKeyStatusPtr->repeatedKeys = keys;
    gKeyStatusPtr->newKeys = keys;
}

const ProcCmd ProcScr_AsnycKeyStatus[] = {PROC_SLEEP(1), PROC_CALL(AsnycKeyStatusExt), PROC_END};

void AsnycKeyStatus(u16 keys) {
    Proc* proc = Proc_Start(ProcScr_AsnycKeyStatus, PROC_TREE(1));
    // The keys are stored after the start; the script's one-tick sleep comes before the call that
    // reads them.
    reinterpret_cast<AsyncKeyProc*>(proc)->keys = keys;
}

// There is no sleep on the PC: the register set-up is made and at once undone, as after a
// wake-up.
void EnterSleepMode(u16 wakeKeys) {
    u16 ie = REG_IE, dispcnt = REG_DISPCNT;
    // Bit 14 enables the key interrupt and bit 15 asks for all the given keys together. Unlike
    // REG_IE and REG_DISPCNT, this register is not put back.
    HLV_REG16(REG_ADDR_KEYCNT) = (u16)(wakeKeys | 0x8000 | 0x4000);
    REG_IE = 0x1000;
    REG_DISPCNT = (u16)(dispcnt | 0x0080);
    SoundBiasReset();
    SoundBiasSet();
    REG_DISPCNT = dispcnt;
    REG_IE = ie;
    PortIrqTakePending();
}

// ---- Sprite refresher ----

static SpriteRefresherProc* Refresher(Proc* proc) { return reinterpret_cast<SpriteRefresherProc*>(proc); }

// ClearSprites drops every sprite, so the proc puts its own again on each run.
static void SpriteRefresher_Loop(Proc* proc) {
    SpriteRefresherProc* p = Refresher(proc);
    PutSprite(p->layer, p->x, p->y, p->object, p->attr2);
}

const ProcCmd sProcSrc_SpriteRefresher[] = {PROC_REPEAT(SpriteRefresher_Loop), PROC_END};

Proc* StartSpriteRefresher(Proc* parent, int layer, int x, int y, const u16* object, int attr2) {
    Proc* proc = Proc_Start(sProcSrc_SpriteRefresher, parent ? parent : PROC_TREE(3));
    SpriteRefresherProc* p = Refresher(proc);
    p->x = x;
    p->y = y;
    p->layer = (s16)layer;
    p->attr2 = (u16)attr2;
    p->object = object;
    return proc;
}

// With a null proc the move goes to a running refresher found by its script; if there is none,
// nothing happens.
void MoveSpriteRefresher(Proc* proc, int x, int y) {
    if (!proc) proc = Proc_Find(sProcSrc_SpriteRefresher);
    if (!proc) return;
    Refresher(proc)->x = x;
    Refresher(proc)->y = y;
}

// ---- Pointing hand ----

// One 16 x 16 sprite of each hand image, at the object tiles the images are unpacked to.
static const u16 sObj_Hand1[4] = {1, 0x0000, 0x4000, (0x060100C0 - 0x06010000) / 32};
static const u16 sObj_Hand2[4] = {1, 0x0000, 0x4000, (0x060104C0 - 0x06010000) / 32};

constexpr int kHandLayer = 3;
constexpr int kHandSlots = 4;

static UiCursorHandProc* Hand(Proc* proc) { return reinterpret_cast<UiCursorHandProc*>(proc); }

// The slots start hidden, with bounds that cover the whole 240 x 160 screen.
static void UiCursorHand_Init(Proc* proc) {
    for (UiCursorHandSlot& s : Hand(proc)->slots) s = UiCursorHandSlot{0, 0, 0, 0, 0, 0, 240, 160};
}

static void UiCursorHand_Loop(Proc* proc) {
    for (const UiCursorHandSlot& s : Hand(proc)->slots) {
        if (!(s.flags & 1)) continue;
        // The left and top bounds are inside, the right and bottom ones outside. The test uses the
        // slot's point, so a hand is shown whole or not at all.
        if (s.x < s.left || s.x >= s.right || s.y < s.top || s.y >= s.bottom) continue;
        // The hand is drawn 12 pixels to the left of the slot's x. Bit 1 of the flags picks the
        // second image.
        PutSprite(kHandLayer, s.x - 12, s.y, s.flags & 2 ? sObj_Hand2 : sObj_Hand1, 0);
    }
}

// Label 0 comes after the set-up call, so going back to it resumes drawing with the slots intact.
// At label 1 the proc stays alive but puts no sprites.
const ProcCmd gProcScr_UiCursorHand[] = {
    PROC_CALL(UiCursorHand_Init),
    PROC_LABEL(0),
    PROC_REPEAT(UiCursorHand_Loop),
    PROC_LABEL(1),
    PROC_BLOCK,
    PROC_END,
};

void StartUiCursorHand(Proc* parent) { Proc_Start(gProcScr_UiCursorHand, parent ? parent : PROC_TREE(3)); }

// Null means that no hand proc is running or the slot is not 0 to 3; the callers then do nothing.
static UiCursorHandSlot* HandSlot(int slot) {
    Proc* proc = Proc_Find(gProcScr_UiCursorHand);
    if (!proc || slot < 0 || slot >= kHandSlots) return nullptr;
    return &Hand(proc)->slots[slot];
}

void SetUiCursorHandConfig(int slot, int x, int y, int flags) {
    UiCursorHandSlot* s = HandSlot(slot);
    if (!s) return;
    // Configuring a slot also shows it, whatever bit 0 of the argument is. Its bounds stay as they
    // were.
    s->flags = (u8)(flags | 1);
    s->x = (s16)x;
    s->y = (s16)y;
    // Both images are unpacked here, not just the second, to the tiles that the two sprite objects
    // name.
    if (flags & 2) {
        Decompress(HlvPtr<const void>(kRomHandImage1), HlvPtr(0x060100C0));
        Decompress(HlvPtr<const void>(kRomHandImage2), HlvPtr(0x060104C0));
    }
}

// Sets the slot's bounds and leaves its x and y alone. They are stored as bytes, so each must be 0
// to 255.
void UiCursorHand_SetPosition(int slot, int left, int top, int right, int bottom) {
    UiCursorHandSlot* s = HandSlot(slot);
    if (!s) return;
    s->left = (u8)left;
    s->top = (u8)top;
    s->right = (u8)right;
    s->bottom = (u8)bottom;
}

// The position and bounds are kept; SetUiCursorHandConfig shows the slot again.
void DisableUiCursorHand(int slot) {
    UiCursorHandSlot* s = HandSlot(slot);
    if (s) s->flags &= (u8)~1;
}

void DisableAllUiCursorHand() {
    for (int i = 0; i < kHandSlots; i++) DisableUiCursorHand(i);
}

// Hides all hands at once without changing a slot's flags, so UnblockUiCursorHand brings back the
// same ones.
void BlockUiCursorHand() {
    Proc* proc = Proc_Find(gProcScr_UiCursorHand);
    if (proc) Proc_Goto(proc, 1);
}

void UnblockUiCursorHand() {
    Proc* proc = Proc_Find(gProcScr_UiCursorHand);
    if (proc) Proc_Goto(proc, 0);
}

void EndUiCursorHand() { Proc_EndEach(gProcScr_UiCursorHand); }

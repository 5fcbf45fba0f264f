// Palette and tile-code helpers of the battle scene's effects, scaled sprite frames, tile-map
// block copies, the sprite-frame player and the spell effects' graphics loaders.
#include "game/banim/ekrfxhelp.h"
#include "game/bmap/bmmap.h"
#include "game/banim/ekrentry.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "game/engine/display.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Red sits in the low five bits, then green, then blue. Nothing is masked, so a channel outside 0
// to 31 would spill into its neighbour.
static u16 Pack(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }

// Darkens whole banks of 16 colours in place; level 0 changes nothing and 16 gives black. At level
// 4 `twice` is 8, so a channel of 31 loses 248 >> 5 = 7 and becomes 24. Levels must stay within 0
// to 16, and repeated calls on the same colours add up.
void EfxPalBlackInOut(u16* palette, int firstBank, int banks, int level) {
    int twice = level * 32 / 16;
    for (int i = firstBank * 16; i < (firstBank + banks) * 16; i++) {
        int c = palette[i];
        int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        palette[i] = Pack(r - ((twice * r) >> 5), g - ((twice * g) >> 5), b - ((twice * b) >> 5));
    }
}

// Moves each channel towards 31 by its own level, 0 to 16. With level 8 a channel of 10 gains (21
// * 16) >> 5 = 10 and becomes 20; level 16 reaches 31 exactly. Works in place, so repeated calls
// add up.
void EfxPalFlashingInOut(u16* palette, int firstBank, int banks, int red, int green, int blue) {
    int tr = red * 32 / 16, tg = green * 32 / 16, tb = blue * 32 / 16;
    for (int i = firstBank * 16; i < (firstBank + banks) * 16; i++) {
        int c = palette[i];
        int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        palette[i] = Pack(r + (((31 - r) * tr) >> 5), g + (((31 - g) * tg) >> 5), b + (((31 - b) * tb) >> 5));
    }
}

void EfxPalWhiteInOut(u16* palette, int firstBank, int banks, int level) {
    EfxPalFlashingInOut(palette, firstBank, banks, level, level, level);
}

// Steps through pairs of frame and duration. While the timer runs, the caller gets kEfxFrameWait;
// when it is 0, the entry at the cursor is taken. The timer and cursor belong to the caller and
// must both start at 0 to begin with the first entry.
int EfxAdvanceFrameLut(s16* timer, s16* cursor, const u16* lut) {
    if (*timer != 0) {
        (*timer)--;
        return kEfxFrameWait;
    }
    const u16* entry = lut + 2 * *cursor;
    // 0xFFFE loops: the first pair is taken in this same call. It is not tested for marks again,
    // so it has to be a real frame.
    if (entry[0] == 0xFFFE) {
        *cursor = 0;
        entry = lut;
    } else if (entry[0] == 0xFFFD) {
        (*cursor)--;
        // 0xFFFD repeats the pair before it. The cursor then moves forward onto the mark again, so
        // that frame is held for good. The mark cannot come first, as the cursor would step to -1.
        entry = lut + 2 * *cursor;
    } else if (entry[0] == 0xFFFF || (entry[0] >= 0xFFFA && entry[0] <= 0xFFFC)) {
        // These marks go back to the caller as negative numbers, 0xFFFF as -1. Neither timer nor
        // cursor moves, so the next call returns the same mark.
        return (s16)entry[0];
    }
    *timer = (s16)(entry[1] - 1);
    (*cursor)++;
    // The call that returns a frame counts as its first, hence the minus one above: a duration of
    // 3 is this call and two waits. Durations must be at least 1, since 0 would leave -1, which
    // the timer test takes as still running.
    return (s16)entry[0];
}

// Writes three bytes a colour, red, green, blue, each 0 to 31, so `out` needs 3 * count bytes.
void EfxSplitColor(const u16* colours, u8* out, int count) {
    for (int i = 0; i < count; i++) {
        out[3 * i] = (u8)(colours[i] & 31);
        out[3 * i + 1] = (u8)((colours[i] >> 5) & 31);
        out[3 * i + 2] = (u8)((colours[i] >> 10) & 31);
    }
}

void EfxSplitColorPetrify(const u16* colours, u8* out, int count) {
    for (int i = 0; i < count; i++) {
        int c = colours[i];
        // The weights 3, 6 and 1 add up to the divisor 10, so white stays at 31 and no result goes
        // above it. Pure green gives 186 / 10 = 18.
        u8 grey = (u8)((3 * (c & 31) + 6 * ((c >> 5) & 31) + ((c >> 10) & 31)) / 10);
        out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = grey;
    }
}

// The step for one of `n` frames, in 1/256ths of a colour unit. The largest difference, 31 * 256 =
// 7936, fits an s16. From 0 to 31 over 10 frames gives 793 after truncation. `n` must not be 0.
void EfxSplitColorDelta(const u8* from, const u8* to, s16* steps, int count, int n) {
    for (int i = 0; i < 3 * count; i++) steps[i] = (s16)((s16)((to[i] - from[i]) * 256) / n);
}

// Builds frame `i` of `n` from the split colours and the steps of EfxSplitColorDelta. The last
// frame takes the target itself because the truncated steps fall short: ten steps of 793 make
// 7930, and 7930 >> 8 is 30 where 31 is wanted.
void EfxDecodeSplitedPalette(u16* out, const u8* from, const u8* to, const s16* steps, int count, int i, int n) {
    for (int k = 0; k < count; k++) {
        int c[3];
        for (int ch = 0; ch < 3; ch++)
            c[ch] = i == n ? to[3 * k + ch] : from[3 * k + ch] + ((i * steps[3 * k + ch]) >> 8);
        out[k] = Pack(c[0], c[1], c[2]);
    }
}

void SpellFx_Begin() { gEfxSpellAnimExists = 1; }
void SpellFx_Finish() { gEfxSpellAnimExists = 0; }
void SpellFx_ClearBG1Position() { BG_SetPosition(1, 0, 0); }

// Distance type 2 takes 24 frames and type 1 takes 16; other types get 0, meaning no camera move
// to wait for.
int EfxGetCamMovDuration() {
    if (gEkrDistanceType == 2) return 24;
    return gEkrDistanceType == 1 ? 16 : 0;
}

// Uses the same grey weights as EfxSplitColorPetrify, but overwrites the palette banks in place,
// so the colours must be reloaded to undo it.
void EfxPalModifyPetrifyEffect(u16* palette, int firstBank, int banks) {
    for (int i = firstBank * 16; i < (firstBank + banks) * 16; i++) {
        int c = palette[i];
        int grey = (3 * (c & 31) + 6 * ((c >> 5) & 31) + ((c >> 10) & 31)) / 10;
        palette[i] = Pack(grey, grey, grey);
    }
}

// The map's palette is unpacked again first, so the level counts from the full colours and a
// caller may pass a rising level on each frame.
void EfxChapterMapFadeOUT(int level) {
    UnpackChapterMapPalette();
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, level);
    EnablePaletteSync();
}

// Turns HP `h` out of maximum `m` into 11 cell codes of four points each. With h = 18 and m = 22,
// cells 0 to 3 are full (0), cell 4 has two of its four points (2), cell 5 is the two-point end
// with none filled (11), and the rest are blank (255). A maximum of 0 leaves `out` unwritten, and
// points past 44 have no cell.
void EkrModifyHpBarfx(u16* out, int h, int m) {
    if (m == 0) return;
    // An HP above the maximum (a healed record) shows a full bar.
    if (h > m) h = m;
    if (h < 0) h = 0;
    bool ended = false, endWritten = false;
    for (int k = 0; k < 11; k++) {
        int base = 4 * k;
        u16 code;
        if (ended) {
            code = 255;
        } else if (base >= m) {
            // Reached when the maximum is a multiple of four: the last full cell has no end of its
            // own, so one closing cell (14) follows it and blanks come after.
            code = endWritten ? 255 : 14;
            endWritten = true;
        } else if (m == base + 1) {
            // An end cell that holds one point of the maximum. The branches below do the same for
            // two and three points, each with its own run of codes from empty down to full.
            code = h <= base ? 13 : 12;
            ended = true;
        } else if (m == base + 2) {
            code = h <= base ? 11 : h == base + 1 ? 10 : 9;
            ended = true;
        } else if (m == base + 3) {
            code = h <= base ? 8 : h == base + 1 ? 7 : h == base + 2 ? 6 : 5;
            ended = true;
        } else {
            // A cell that lies wholly within the maximum: 4 is empty and 0 is full.
            code = h <= base ? 4 : h == base + 1 ? 3 : h == base + 2 ? 2 : h == base + 3 ? 1 : 0;
        }
        out[k] = code;
    }
}

// Splits the value over 13 cells: the first takes 6 points, the next eleven 8 each, and the last
// starts at 94, which is 6 + 88. For 50 the first cell is 6, cells 1 to 5 are full (16), cell 6
// starts at 46 and gets 8 + 4 = 12, cells 7 to 11 are empty (7) and the last is 17.
void EkrModifyBarfx(u16* out, int e) {
    out[0] = (u16)(e <= 5 ? e : 6);
    for (int k = 1; k <= 11; k++) {
        int o = 6 + 8 * (k - 1);
        out[k] = (u16)(e >= o + 8 ? 16 : e < o ? 7 : 8 + (e - o));
    }
    out[12] = (u16)(e > 98 ? 23 : e < 94 ? 17 : 18 + (e - 94));
}

// Sprite sizes by shape (attribute 0 bits 14-15) and size (attribute 1 bits 14-15).
static const u8 kSpriteWidth[3][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}};
static const u8 kSpriteHeight[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};

// The word holds attribute 0 in its low half and attribute 1 in its high half. 0x80004000 is shape
// 1, size 2: 32 wide and, in the function below, 16 high. Shape 3 has no row in the tables and
// gives 8.
int GetAnimSpriteRotScaleX(u32 word) {
    int shape = (word >> 14) & 3, size = (word >> 30) & 3;
    return shape < 3 ? kSpriteWidth[shape][size] : 8;
}
int GetAnimSpriteRotScaleY(u32 word) {
    int shape = (word >> 14) & 3, size = (word >> 30) & 3;
    return shape < 3 ? kSpriteHeight[shape][size] : 8;
}

// Writes a copy of a sprite frame in which four affine entries come first and each sprite uses one
// of them. `dstEntries` is the room in `dst`, counting those four and the end mark.
void BanimUpdateSpriteRotScale(const void* src, void* dst, int xScale, int yScale, int dstEntries) {
    const AnimSpriteData* in = static_cast<const AnimSpriteData*>(src);
    AnimSpriteData* out = static_cast<AnimSpriteData*>(dst);
    // Room for the 4 affine entries and the end at least.
    if (dstEntries < 5) {
        PORT_LOG_LIMITED(1, "[banim] a scaled frame has room for %d entries: nothing written\n", dstEntries);
        // A header of 1 is the end mark, so a reader finds an empty frame instead of old data.
        if (dstEntries > 0) out[0].header = 1;
        return;
    }
    AnimSpriteData* last = out + dstEntries - 1;   // kept for the end
    // A zero in either scale sets both to 256, full size, because the offsets below divide by
    // them. The scales are inverse, as the affine hardware reads them: 512 draws at half size.
    if (xScale == 0 || yScale == 0) xScale = yScale = 256;
    const s16 pa = (s16)xScale, pd = (s16)yScale;
    // In order: plain, mirrored across, mirrored down, and both. The sprite loop relies on this
    // order when it turns flip bits into an index.
    const s16 params[4][4] = {{pa, 0, 0, pd}, {(s16)-pa, 0, 0, pd}, {pa, 0, 0, (s16)-pd}, {(s16)-pa, 0, 0, (s16)-pd}};
    for (int i = 0; i < 4; i++) {
        // The four parameters take up the entry's bytes from as_oam2 onwards, where a sprite entry
        // keeps its attribute 2 and offsets.
        s16* p = reinterpret_cast<s16*>(&out[i].as_oam2);
        for (int j = 0; j < 4; j++) p[j] = params[i][j];
        out[i].header = 0;
    }
    // The high half 0xFFFF marks affine entries and the low half counts them, the same form that
    // is tested on the source frame below.
    out[0].header = 0xFFFF0004u;
    out += 4;
    // A frame that already starts with affine entries: its sprites follow them.
    if ((in->header >> 16) == 0xFFFF) in += in->header & 0xFFFF;
    // A frame holds at most 128 sprites before its end.
    for (int n = 0; in->header != 1 && n < 128; in++, out++, n++) {
        if (out == last) {
            PORT_LOG_LIMITED(1, "[banim] a scaled frame has more sprites than its %d entries hold: the rest is left out\n",
                             dstEntries);
            break;
        }
        u32 word = in->header;
        // An affine sprite has no flip bits; their place belongs to the affine index. The mask
        // clears that whole index, bits 25 to 29, and 0x100 turns on affine drawing.
        u32 next = (word & 0xC1FFFFFFu) + 0x100;
        // The old horizontal flip adds 1 to the index and the vertical one below adds 2, so a
        // sprite with both uses entry 3.
        if (word & 0x10000000u) next += 0x02000000u;
        if (word & 0x20000000u) next += 0x04000000u;
        int hw = GetAnimSpriteRotScaleX(word) / 2, hh = GetAnimSpriteRotScaleY(word) / 2;
        out->header = next;
        out->as_oam2 = in->as_oam2;
        // The hardware scales about the sprite's centre and keeps its box size, so the centre's
        // offset is scaled and half the box taken off again. A 32-wide sprite at dx 0 with scale
        // 512 gives 0 + 8 - 16 = -8: its centre moves from 16 to 8.
        out->dx = (s16)(in->dx * 256 / xScale + hw * 256 / xScale - hw);
        out->dy = (s16)(in->dy * 256 / yScale + hh * 256 / yScale - hh);
        out->pad = in->pad;
    }
    *out = *in;
    // The loop may have stopped for lack of room or at 128 sprites, and then the entry just copied
    // is a live sprite; the end mark has to be set in any case.
    out->header = 1;
}

void SpellFx_ClearBG1() {
    BG_Fill(gBG1TilemapBuffer, 0);
    // The mask has one bit for each background, so 2 stands for BG1.
    BG_EnableSyncByMask(2);
}

// ---- Tile-map rectangles and block copies ----

void FillBGRect(u16* tilemap, int width, int height, int palette, int tile) {
    // Rows lie 32 entries apart, as in a screen map. Unlike in the functions below, -1 has no
    // special meaning here.
    for (int row = 0; row < (u16)height; row++)
        for (int col = 0; col < (u16)width; col++) tilemap[row * 32 + col] = (u16)((palette << 12) + tile);
}

// Replaces the palette number but adds to the tile number; -1 leaves that part alone. With palette
// 1 an entry 0x3010 becomes 0x1010, whereas OffsetBGRect would add and give 0x4010.
void FillBGSafelyRect(u16* tilemap, int width, int height, int palette, int tileOffset) {
    for (int row = 0; row < (u16)height; row++) {
        for (int col = 0; col < (u16)width; col++) {
            u16& entry = tilemap[row * 32 + col];
            if (palette != -1) entry = (u16)((entry & 0x0FFF) | palette << 12);
            if (tileOffset != -1) entry = (u16)(entry + tileOffset);
        }
    }
}

// Adds to both parts. The sums are not masked, so a tile number pushed past 1023 would carry into
// the flip bits.
void OffsetBGRect(u16* tilemap, int width, int height, int palette, int tileOffset) {
    for (int row = 0; row < (u16)height; row++) {
        for (int col = 0; col < (u16)width; col++) {
            u16& entry = tilemap[row * 32 + col];
            if (palette != -1) entry = (u16)(entry + (palette << 12));
            if (tileOffset != -1) entry = (u16)(entry + tileOffset);
        }
    }
}

void EfxTmAddPalAndTile(u16* tilemap, int width, int height, int palette, int tileOffset) {
    OffsetBGRect(tilemap, width, height, palette, tileOffset);
}

static u16 AddPalAndTile(u16 entry, int palette, int tileOffset) {
    if (palette != -1) entry = (u16)(entry + (palette << 12));
    if (tileOffset != -1) entry = (u16)(entry + tileOffset);
    return entry;
}

// -1 means packed rows, so the stride is the width. The test is made on 16 bits, so 0xFFFF counts
// as -1 too.
static int Stride(int stride, int width) { return (s16)stride == -1 ? (u16)width : stride; }

// Strides are in map entries, not bytes, and apply to source and destination separately.
void EfxTmCpyExt(const u16* src, int srcStride, u16* dst, int dstStride, int width, int height, int palette, int tileOffset) {
    for (int row = 0; row < (u16)height; row++) {
        for (int col = 0; col < (u16)width; col++) dst[col] = AddPalAndTile(src[col], palette, tileOffset);
        src += Stride(srcStride, width);
        dst += Stride(dstStride, width);
    }
}

void EfxTmCpyExtHFlip(const u16* src, int srcStride, u16* dst, int dstStride, int width, int height, int palette,
                      int tileOffset) {
    int w = (u16)width;
    for (int row = 0; row < (u16)height; row++) {
        // Mirroring needs both halves: the columns are written in reverse, and the flip bit 0x400
        // is toggled so that each tile is mirrored as well. A tile already flipped in the source
        // comes out unflipped.
        for (int col = 0; col < w; col++) dst[w - 1 - col] = (u16)(AddPalAndTile(src[col], palette, tileOffset) ^ 0x400);
        src += Stride(srcStride, width);
        dst += Stride(dstStride, width);
    }
}

// The source is packed and the destination is a screen map 32 entries wide.
void EfxTmCpyBG(const u16* src, u16* dst, int width, int height, int palette, int tileOffset) {
    EfxTmCpyExt(src, -1, dst, 32, width, height, palette, tileOffset);
}

void EfxTmCpyBgHFlip(const u16* src, u16* dst, int width, int height, int palette, int tileOffset) {
    EfxTmCpyExtHFlip(src, -1, dst, 32, width, height, palette, tileOffset);
}

// The divisor is n + 1, so n itself can come out; n must not be -1.
int BanimSpawnRandB(int n) { return DivRem((s32)AdvanceGetLCGRNValue(), n + 1); }

// ---- Sprite-frame player ----

static void EkrsubAnimeEmulatorMain(Proc* proc) {
    // When the timer is 0, reads the next word of the frame list, then counts this call and draws
    // the current sprites. A word's duration therefore includes the call that reads it.
    EkrsubAnimeEmulatorProc* p = reinterpret_cast<EkrsubAnimeEmulatorProc*>(proc);
    if (p->timer == 0) {
        u32 word = p->frames[p->index];
        u32 kind = (word >> 24) & 0x3F;
        if (kind == 0) {
            // Kind 0 ends the list. Mode 0 ends the task without drawing, mode 1 starts over, and
            // mode 2 goes back one word to hold the last frame. Modes 1 and 2 set the timer to 1,
            // so the old sprites stay for this call and the next call reads the list.
            switch (p->endMode) {
            case 0:
                Proc_Break(proc);
                return;
            case 1:
                p->timer = 1;
                p->index = 0;
                break;
            case 2:
                p->timer = 1;
                p->index--;
                break;
            default:
                break;
            }
        } else if (kind == 4) {
            // A pause: the low 16 bits are its length and the sprites on show stay as they are.
            p->timer = (s16)(word & 0xFFFF);
            p->index++;
        } else {
            p->sprites = HlvPtr<const void>(word & 0x0FFFFFFC);
            // The duration is split: two low bits, free because the address is a multiple of four,
            // and three more from bits 28 to 30. The word 0x18000102 gives address 0x08000100 and
            // duration 2 + 4 = 6. The most it can hold is 31.
            p->timer = (s16)((word & 3) | ((word >> 26) & 0x1C));
            p->index++;
        }
    }
    p->timer--;
    // Hiding skips only the drawing, as the timer has already moved on. There are no sprites yet
    // when the list opens with a pause.
    if (p->hidden || !p->sprites) return;
    // A temporary, zeroed record that lives just for this draw, so the player takes no slot in the
    // sprite pool.
    Anim shown = {};
    shown.xPosition = (s16)(p->x + p->xOffset);
    shown.yPosition = (s16)(p->y + p->yOffset);
    shown.oam2Base = (u16)p->oam2Base;
    shown.oamBase = p->oamBase;
    shown.pSpriteData = p->sprites;
    AnimDisplay(&shown);
}

const ProcCmd ProcScr_ekrsubAnimeEmulator[] = {
    PROC_NAME("ekrsubAnimeEmulator"),
    PROC_REPEAT(EkrsubAnimeEmulatorMain),
    PROC_END,
};

// Timer 0 makes the first run read the first word at once. The frame list is kept by pointer and
// must stay valid as long as the task runs.
Proc* NewEkrsubAnimeEmulator(int x, int y, const u32* frames, int endMode, int oam2Base, int oamBase, Proc* parent) {
    EkrsubAnimeEmulatorProc* p = reinterpret_cast<EkrsubAnimeEmulatorProc*>(Proc_Start(ProcScr_ekrsubAnimeEmulator, parent));
    p->timer = 0;
    p->index = 0;
    p->endMode = (u8)endMode;
    p->hidden = 0;
    p->x = (s16)x;
    p->xOffset = 0;
    p->y = (s16)y;
    p->yOffset = 0;
    p->frames = frames;
    p->sprites = nullptr;
    p->oam2Base = (u32)oam2Base;
    p->oamBase = (u32)oamBase;
    return reinterpret_cast<Proc*>(p);
}

// ---- Spell graphics ----

void SpellFx_SetSomeColorEffect() {
    // Both weights are 16 of 16, so BG1 is added at full strength to what lies behind it, and the
    // hardware stops each channel at 31.
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendBackdropA(0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    SetBlendBackdropB(1);
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x2000);
    EkrSetWin0Box(0, 0, 240, 160);
    gLCDControlBuffer.winInOut[0] |= 0x3F;
    // Outside the window BG1 and the colour effect are turned off while the other layers stay on.
    // The window covers the whole screen, so this shows only once something narrows it.
    gLCDControlBuffer.winInOut[2] = (u8)((gLCDControlBuffer.winInOut[2] & 0xDD) | 0x1D);
}

void SetDefaultColorEffects_() { SetDefaultColorEffects(); }

// A spell image unpacks into its buffer only when it fits; a byte count past the buffer is cut
// to it (logged).
static void RegisterSpellImage(const void* image, u8* buffer, u32 size, u32 vram, int bytes, const char* what) {
    if (!image) {
        PORT_LOG_LIMITED(4, "[banim] no %s image to load\n", what);
        return;
    }
    if (!DecompressBounded(image, buffer, size)) {
        PORT_LOG_LIMITED(4, "[banim] the %s image at 0x%08X does not unpack into its %u bytes\n", what,
                         (u32)reinterpret_cast<uintptr_t>(image), size);
        return;
    }
    // The negative case is tested first, because a negative count turned into an unsigned number
    // would look huge. It becomes 0, and too large a count becomes the buffer's size.
    if (bytes < 0 || (u32)bytes > size) {
        PORT_LOG_LIMITED(4, "[banim] %d bytes of the %s image asked, %u sent\n", bytes, what, size);
        bytes = bytes < 0 ? 0 : (int)size;
    }
    RegisterDataMove(buffer, HlvPtr<void>(vram), bytes);
}

void SpellFx_RegisterBgGfx(const void* image, int bytes) {
    // 0x2000 bytes into video memory is tile 256 at 32 bytes a tile, the same 256 that
    // WriteSpellBgMap adds to the map entries.
    RegisterSpellImage(image, gSpellAnimBgfx, sizeof(gSpellAnimBgfx), 0x06002000, bytes, "spell background");
}

void SpellFx_RegisterObjGfx(const void* image, int bytes) {
    // 0x800 bytes into sprite memory is tile 64, the tile base in the 0x2840 that CreateEffectAnim
    // sets.
    RegisterSpellImage(image, gBuf_Banim, sizeof(gBuf_Banim), 0x06010800, bytes, "spell sprite");
}

// A bank's colours, and no more than the banks from it to the end of its half of the palette.
static void RegisterSpellPalette(const void* palette, int byteOffset, int bytes, int limit) {
    if (!palette) return;
    if (bytes < 0) bytes = 0;
    if (bytes > limit) bytes = limit;
    CopyToPaletteBuffer(palette, byteOffset, bytes);
}

// Offset 0x20 is background bank 1, the palette number WriteSpellBgMap uses. At most 15 banks fit
// before the sprite half begins.
void SpellFx_RegisterBgPal(const void* palette, int bytes) { RegisterSpellPalette(palette, 0x20, bytes, 0x200 - 0x20); }
// Offset 0x240 is sprite bank 2, as in CreateEffectAnim's 0x2840; 14 banks remain from there.
void SpellFx_RegisterObjPal(const void* palette, int bytes) { RegisterSpellPalette(palette, 0x240, bytes, 0x400 - 0x240); }

static void WriteSpellBgMap(Anim* anim, const u16* map, int width, int height) {
    // Maps are stored as seen for position 1; for the other side the whole block is mirrored.
    if (GetAnimPosition(anim) == 1) EfxTmCpyBG(map, gBG1TilemapBuffer, width, height, 1, 256);
    else EfxTmCpyBgHFlip(map, gBG1TilemapBuffer, width, height, 1, 256);
    BG_EnableSyncByMask(2);
}

// Covers the visible screen, 30 by 20 tiles, so the map must hold 600 packed entries. Distance
// type 0 takes the first map and other types the second; a null map leaves BG1 as it was.
void SpellFx_WriteBgMapUncomp(Anim* anim, const void* tsaClose, const void* tsaOther) {
    const void* map = gEkrDistanceType == 0 ? tsaClose : tsaOther;
    if (!map) return;
    WriteSpellBgMap(anim, static_cast<const u16*>(map), 30, 20);
}

// The map unpacked into the battle scene's map buffer; false (logged) when it does not fit.
static bool UnpackSpellMap(const void* map) {
    if (!map) return false;
    if (DecompressBounded(map, gEkrTsaBuffer, sizeof(gEkrTsaBuffer))) return true;
    PORT_LOG_LIMITED(4, "[banim] the spell map at 0x%08X does not unpack into its buffer\n",
                     (u32)reinterpret_cast<uintptr_t>(map));
    return false;
}

void SpellFx_WriteBgMap(Anim* anim, const void* tsaClose, const void* tsaOther) {
    if (!UnpackSpellMap(gEkrDistanceType == 0 ? tsaClose : tsaOther)) return;
    WriteSpellBgMap(anim, gEkrTsaBuffer, 30, 20);
}

void SpellFx_WriteBgMapExt(Anim* anim, const void* tsa, int width, int height) {
    if (!UnpackSpellMap(tsa)) return;
    // The block is read packed from the map buffer and written into the 32 x 32 BG1 map.
    width = (u16)width > 32 ? 32 : (u16)width;
    height = (u16)height > 32 ? 32 : (u16)height;
    // Keeps the read inside the unpacked buffer by dropping rows. The width cannot be 0 here,
    // since the product would then be 0 and the test would fail.
    if (width * height > (int)(sizeof(gEkrTsaBuffer) / sizeof(u16))) height = (int)(sizeof(gEkrTsaBuffer) / sizeof(u16)) / width;
    WriteSpellBgMap(anim, gEkrTsaBuffer, width, height);
}

// Picks one of four scripts by distance type and side. It returns null when there is no script or
// no free sprite, so callers must test the result.
static Anim* CreateEffectAnim(Anim* anim, const void* leftClose, const void* rightClose, const void* leftOther,
                              const void* rightOther, int priority) {
    bool right = GetAnimPosition(anim) == 1;
    const void* script = gEkrDistanceType == 0 ? (right ? rightClose : leftClose) : (right ? rightOther : leftOther);
    if (!script) {
        PORT_LOG_LIMITED(4, "[banim] an effect sprite has no script; none made\n");
        return nullptr;
    }
    Anim* made = AnimCreate(script, priority);
    if (!made) {
        PORT_LOG_LIMITED(4, "[banim] the sprite pool is full; an effect sprite was not made\n");
        return nullptr;
    }
    // Tile 64, priority 2, palette 2: where the spell sprite loaders above put the image and its
    // colours.
    made->oam2Base = 0x2840;
    made->xPosition = anim->xPosition;
    made->yPosition = anim->yPosition;
    return made;
}

Anim* EfxCreateFrontAnim(Anim* anim, const void* leftClose, const void* rightClose, const void* leftOther,
                         const void* rightOther) {
    return CreateEffectAnim(anim, leftClose, rightClose, leftOther, rightOther, 120);
}

Anim* EfxCreateBackAnim(Anim* anim, const void* leftClose, const void* rightClose, const void* leftOther,
                        const void* rightOther) {
    return CreateEffectAnim(anim, leftClose, rightClose, leftOther, rightOther, 20);
}

// Writes `count` colours from entry 16 of `palette` on, wrapping round the source, and returns
// where it stopped so that the next call can go on from there. With start 2, four source colours
// and a count of 3 it writes 2, 3, 0 and returns 1. The result may equal sourceCount, which the
// next call turns into 0.
int EfxCyclePalette(const u16* source, u16* palette, int start, int sourceCount, int count) {
    int index = start;
    for (int i = 0; i < count; i++) {
        if (index >= sourceCount) index = 0;
        palette[16 + i] = source[index++];
    }
    EnablePaletteSync();
    return index;
}

// Each side owns two neighbouring slots, 0 and 1 or 2 and 3; empty ones are skipped.
void SetEkrFrontAnimPostion(int side, int x, int y) {
    for (int i = 0; i < 2; i++) {
        Anim* anim = gAnims[side * 2 + i];
        if (!anim) continue;
        anim->xPosition = (s16)x;
        anim->yPosition = (s16)y;
    }
}

// One word covers two map entries, so the value must carry the entry in both halves, as in
// 0x00010001.
void EfxTmFillA(u32 value) {
    u32* words = reinterpret_cast<u32*>(gTmA_Banim);
    for (u32 i = 0; i < sizeof(gTmA_Banim) / 4; i++) words[i] = value;
}

void EfxTmFill(u32 value) {
    u32* words = reinterpret_cast<u32*>(gTmB_Banim);
    for (u32 i = 0; i < sizeof(gTmB_Banim) / 4; i++) words[i] = value;
}

void PutEfxTerrainToLowerLayer() { gEfxTerrainLayerLow = 1; }

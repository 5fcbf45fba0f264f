// Palette and tile-code helpers of the battle scene's effects, and scaled sprite frames.
#include "game/banim/ekrfxhelp.h"
#include "game/engine/rng.h"
#include "game/bmap/bmmap.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/log.h"

static u16 Pack(int r, int g, int b) { return (u16)(r | g << 5 | b << 10); }

void EfxPalBlackInOut(u16* palette, int firstBank, int banks, int level) {
    int twice = level * 32 / 16;
    for (int i = firstBank * 16; i < (firstBank + banks) * 16; i++) {
        int c = palette[i];
        int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        palette[i] = Pack(r - ((twice * r) >> 5), g - ((twice * g) >> 5), b - ((twice * b) >> 5));
    }
}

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

int EfxAdvanceFrameLut(s16* timer, s16* cursor, const u16* lut) {
    if (*timer != 0) {
        (*timer)--;
        return kEfxFrameWait;
    }
    const u16* entry = lut + 2 * *cursor;
    if (entry[0] == 0xFFFE) {
        *cursor = 0;
        entry = lut;
    } else if (entry[0] == 0xFFFD) {
        (*cursor)--;
        entry = lut + 2 * *cursor;
    } else if (entry[0] == 0xFFFF || (entry[0] >= 0xFFFA && entry[0] <= 0xFFFC)) {
        return (s16)entry[0];
    }
    *timer = (s16)(entry[1] - 1);
    (*cursor)++;
    return (s16)entry[0];
}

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
        u8 grey = (u8)((3 * (c & 31) + 6 * ((c >> 5) & 31) + ((c >> 10) & 31)) / 10);
        out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = grey;
    }
}

void EfxSplitColorDelta(const u8* from, const u8* to, s16* steps, int count, int n) {
    for (int i = 0; i < 3 * count; i++) steps[i] = (s16)((s16)((to[i] - from[i]) * 256) / n);
}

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

int EfxGetCamMovDuration() {
    if (gEkrDistanceType == 2) return 24;
    return gEkrDistanceType == 1 ? 16 : 0;
}

void EfxPalModifyPetrifyEffect(u16* palette, int firstBank, int banks) {
    for (int i = firstBank * 16; i < (firstBank + banks) * 16; i++) {
        int c = palette[i];
        int grey = (3 * (c & 31) + 6 * ((c >> 5) & 31) + ((c >> 10) & 31)) / 10;
        palette[i] = Pack(grey, grey, grey);
    }
}

void EfxChapterMapFadeOUT(int level) {
    UnpackChapterMapPalette();
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, level);
    EnablePaletteSync();
}

int BanimSpawnRandB(int n) {
    s32 value = (s32)AdvanceGetLCGRNValue();
    return n < 0 ? 0 : (int)(value % ((s64)n + 1));
}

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
            code = endWritten ? 255 : 14;
            endWritten = true;
        } else if (m == base + 1) {
            code = h <= base ? 13 : 12;
            ended = true;
        } else if (m == base + 2) {
            code = h <= base ? 11 : h == base + 1 ? 10 : 9;
            ended = true;
        } else if (m == base + 3) {
            code = h <= base ? 8 : h == base + 1 ? 7 : h == base + 2 ? 6 : 5;
            ended = true;
        } else {
            code = h <= base ? 4 : h == base + 1 ? 3 : h == base + 2 ? 2 : h == base + 3 ? 1 : 0;
        }
        out[k] = code;
    }
}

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

int GetAnimSpriteRotScaleX(u32 word) {
    int shape = (word >> 14) & 3, size = (word >> 30) & 3;
    return shape < 3 ? kSpriteWidth[shape][size] : 8;
}
int GetAnimSpriteRotScaleY(u32 word) {
    int shape = (word >> 14) & 3, size = (word >> 30) & 3;
    return shape < 3 ? kSpriteHeight[shape][size] : 8;
}

void BanimUpdateSpriteRotScale(const void* src, void* dst, int xScale, int yScale, int dstEntries) {
    const AnimSpriteData* in = static_cast<const AnimSpriteData*>(src);
    AnimSpriteData* out = static_cast<AnimSpriteData*>(dst);
    // Room for the 4 affine entries and the end at least.
    if (dstEntries < 5) {
        PORT_LOG_LIMITED(1, "[banim] a scaled frame has room for %d entries: nothing written\n", dstEntries);
        if (dstEntries > 0) out[0].header = 1;
        return;
    }
    AnimSpriteData* last = out + dstEntries - 1;   // kept for the end
    if (xScale == 0 || yScale == 0) xScale = yScale = 256;
    const s16 pa = (s16)xScale, pd = (s16)yScale;
    const s16 params[4][4] = {{pa, 0, 0, pd}, {(s16)-pa, 0, 0, pd}, {pa, 0, 0, (s16)-pd}, {(s16)-pa, 0, 0, (s16)-pd}};
    for (int i = 0; i < 4; i++) {
        s16* p = reinterpret_cast<s16*>(&out[i].as_oam2);
        for (int j = 0; j < 4; j++) p[j] = params[i][j];
        out[i].header = 0;
    }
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
        u32 next = (word & 0xC1FFFFFFu) + 0x100;
        if (word & 0x10000000u) next += 0x02000000u;
        if (word & 0x20000000u) next += 0x04000000u;
        int hw = GetAnimSpriteRotScaleX(word) / 2, hh = GetAnimSpriteRotScaleY(word) / 2;
        out->header = next;
        out->as_oam2 = in->as_oam2;
        out->dx = (s16)(in->dx * 256 / xScale + hw * 256 / xScale - hw);
        out->dy = (s16)(in->dy * 256 / yScale + hh * 256 / yScale - hh);
        out->pad = in->pad;
    }
    *out = *in;
    out->header = 1;
}

void SpellFx_ClearBG1() {
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(2);
}

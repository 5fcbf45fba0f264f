// Sprites with their per-line cycle budget, the window mask, the choice of the top two
// layers of every pixel, the colour effects in both arithmetic styles, and the overlays.
// The per-pixel loops here are the program's hottest code: built at the higher level.
#pragma GCC optimize("O3")
#include "port/render_obj.h"
#include <cstdio>
#include <cstring>
#include "port/ostravel/ostravel_savestate.h"
#include "port/render.h"
#include "port/render_overlay.h"
#include "port/startup.h"

u32 gRenderBlendMode;
u32 gRenderSemiIgnoresWinFx = 1;
u32 gRenderObjCycleLimit = 1;
void (*gRenderFxTripHook)(int index, int line, u32 detail);

static u32 sTrips[10];
static s32 sPeakCycles;

PORT_STATE_SESSION(gRenderBlendMode)
PORT_STATE_SESSION(gRenderSemiIgnoresWinFx)
PORT_STATE_SESSION(gRenderObjCycleLimit)
PORT_STATE_SESSION(gRenderFxTripHook)
PORT_STATE_SESSION(sTrips)
PORT_STATE_SESSION(sPeakCycles)

// Width and height of a sprite by shape (square, wide, tall) and size.
struct ObjSize {
    u8 w, h;
};
static const ObjSize sObjSizes[3][4] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
};

constexpr u32 kObjVramOffset = 0x10000;
constexpr u32 kObjVramSize = 0x8000;
constexpr int kObjBudgetFree = 1210, kObjBudgetHBlankFree = 954;

static void Trip(int index, int line, u32 detail) {
    if (sTrips[index]++ != 0) return;
    if (gRenderFxTripHook)
        gRenderFxTripHook(index, line, detail);
    else
        fprintf(stderr, "[render] tripwire T%d first hit: line %d, detail 0x%X\n", index, line, detail);
}

u32 RenderFxTripCount(int index) { return (index >= 1 && index <= 9) ? sTrips[index] : 0; }
void RenderFxTripReset() { memset(sTrips, 0, sizeof sTrips); }

s32 RenderObjTakePeakCycles() {
    const s32 peak = sPeakCycles;
    sPeakCycles = 0;
    return peak;
}

// ---- Colour effects ----

static inline u32 Coeff(u32 v) {
    v &= 31;
    return v > 16 ? 16 : v;
}

u16 RenderBlendAlpha(u16 top, u16 second, u32 eva, u32 evb) {
    eva = Coeff(eva);
    evb = Coeff(evb);
    u32 out = 0;
    for (int s = 0; s < 15; s += 5) {
        u32 c = (((top >> s) & 31) * eva + ((second >> s) & 31) * evb) >> 4;
        out |= (c > 31 ? 31 : c) << s;
    }
    return (u16)out;
}

u16 RenderBrighten(u16 c, u32 evy) {
    evy = Coeff(evy);
    u32 out = 0;
    for (int s = 0; s < 15; s += 5) {
        const u32 v = (c >> s) & 31;
        out |= (v + (((31 - v) * evy) >> 4)) << s;
    }
    return (u16)out;
}

u16 RenderDarken(u16 c, u32 evy) {
    evy = Coeff(evy);
    u32 out = 0;
    for (int s = 0; s < 15; s += 5) {
        const u32 v = (c >> s) & 31;
        out |= (v - ((v * evy) >> 4)) << s;
    }
    return (u16)out;
}

u32 Mhlv8Unpack(u16 c) {
    u32 out = 0;
    for (int i = 0; i < 3; i++) {
        const u32 v = (c >> (5 * i)) & 31;
        out |= ((v << 3) | (v >> 2)) << (8 * i);
    }
    return out;
}

u16 Mhlv8Pack(u32 rgb8) {
    u32 out = 0;
    for (int i = 0; i < 3; i++) out |= (((rgb8 >> (8 * i)) & 255) >> 3) << (5 * i);
    return (u16)out;
}

u16 RenderBlendAlphaMhlv8(u16 top, u16 second, u32 eva, u32 evb) {
    eva = Coeff(eva);
    evb = Coeff(evb);
    const u32 a = Mhlv8Unpack(top), b = Mhlv8Unpack(second);
    u32 out = 0;
    for (int s = 0; s < 24; s += 8) {
        const u32 c = (((a >> s) & 255) * eva + ((b >> s) & 255) * evb) >> 4;
        out |= (c > 255 ? 255 : c) << s;
    }
    return Mhlv8Pack(out);
}

u16 RenderBrightenMhlv8(u16 c, u32 evy) {
    evy = Coeff(evy);
    const u32 a = Mhlv8Unpack(c);
    u32 out = 0;
    for (int s = 0; s < 24; s += 8) {
        const u32 v = (a >> s) & 255;
        out |= (v + (((255 - v) * evy) >> 4)) << s;
    }
    return Mhlv8Pack(out);
}

u16 RenderDarkenMhlv8(u16 c, u32 evy) {
    evy = Coeff(evy);
    const u32 a = Mhlv8Unpack(c);
    u32 out = 0;
    for (int s = 0; s < 24; s += 8) {
        const u32 v = (a >> s) & 255;
        out |= (v - ((v * evy) >> 4)) << s;
    }
    return Mhlv8Pack(out);
}

// ---- Sprites ----

// An overlay decoration found on this line: which overlay image, over which sprite.
struct OvlHit {
    const OstravelOvlSprite* ovl;
    s16 x;        // the sprite's screen x
    u8 row;       // the sprite's row on this line
    u8 priority;
    u8 semi;
    u8 oam;
};

// Byte offset (within the sprite area) of a 4 bpp sprite pixel.
static inline u32 ObjPixelOffset(int line, u32 tile, int w, int col, int row, bool map1d) {
    u32 offset;
    if (map1d) {
        offset = (tile + (u32)(w / 8) * (u32)(row / 8) + (u32)(col / 8)) * 32;
    } else {
        const u32 colPart = (u32)(col / 8) * 32 + (tile % 32) * 32;
        if (colPart > 1023) Trip(RENDER_TRIP_OBJ_TILE, line, tile);
        offset = ((u32)(row / 8) + tile / 32) * 1024 + colPart % 1024;
    }
    offset += (u32)(row % 8) * 4 + (u32)(col % 8) / 2;
    if (offset >= kObjVramSize) {
        Trip(RENDER_TRIP_OBJ_TILE, line, offset);
        offset &= kObjVramSize - 1;
    }
    return offset;
}

static inline void PlotObj(RenderSpriteLine* out, int sx, u32 v, const u16* pal, u32 prio, u32 semi, u32 window,
                           int oam) {
    if (window) {
        if (v) out->flags[sx] |= RENDER_OBJ_WINDOW;
        return;
    }
    const u8 f = out->flags[sx];
    if (!v) {
        if ((f & RENDER_OBJ_PIXEL) && prio < out->priority[sx]) {
            out->priority[sx] = (u8)prio;
            out->flags[sx] = (u8)((f & ~RENDER_OBJ_SEMI) | (semi ? RENDER_OBJ_SEMI : 0));
        }
        return;
    }
    if ((f & RENDER_OBJ_PIXEL) && out->priority[sx] <= prio) return;
    out->color[sx] = pal[v] & 0x7FFF;
    out->priority[sx] = (u8)prio;
    out->flags[sx] = (u8)((f & RENDER_OBJ_WINDOW) | RENDER_OBJ_PIXEL | (semi ? RENDER_OBJ_SEMI : 0));
    out->oam[sx] = (u8)oam;
}

static const OstravelOvlSprite* FindOverlay(u16 a0, u16 a1, u16 a2) {
    u32 n = gOstravelOverlay.count;
    if (n > (u32)kOvlSpriteMax) n = kOvlSpriteMax;
    for (u32 i = 0; i < n; i++) {
        const OstravelOvlSprite* e = &gOstravelOverlay.entries[i];
        if (e->attr[0] == a0 && e->attr[1] == a1 && e->attr[2] == a2) return e;
    }
    return nullptr;
}

static void ApplyOverlayHits(const OvlHit* hits, int count, RenderSpriteLine* out) {
    for (int i = 0; i < count; i++) {
        const OvlHit& h = hits[i];
        const int iy = (int)h.row - h.ovl->dy;
        if (iy < 0 || iy >= 16) continue;
        const u16* src = h.ovl->pixels + iy * 16;
        for (int ix = 0; ix < 16; ix++) {
            const int sx = h.x + h.ovl->dx + ix;
            if (sx < 0 || sx >= kRenderWidth || !(src[ix] & 0x8000)) continue;
            const u8 f = out->flags[sx];
            if (!(f & RENDER_OBJ_PIXEL)) {
                out->color[sx] = src[ix] & 0x7FFF;
                out->priority[sx] = h.priority;
                out->flags[sx] = (u8)(f | RENDER_OBJ_PIXEL | (h.semi ? RENDER_OBJ_SEMI : 0));
                out->oam[sx] = h.oam;
            } else if (out->oam[sx] == h.oam) {
                out->color[sx] = src[ix] & 0x7FFF;
            }
        }
    }
}

void RenderObjLine(int line, u16 dispcnt, const RenderMem* mem, RenderSpriteLine* out) {
    memset(out->flags, 0, sizeof out->flags);
    out->cost = 0;
    if (!(dispcnt & 0x1000)) return;

    const bool map1d = (dispcnt & 0x40) != 0;
    s32 budget = (dispcnt & 0x20) ? kObjBudgetHBlankFree : kObjBudgetFree;
    bool budgetTripped = false;
    const u8* objVram = mem->vram + kObjVramOffset;
    const u16* oam = mem->oam;
    const bool overlayOn = gOstravelOverlay.count > 0 && OstravelOvlFresh(gOstravelOverlay.frameStamp, gPortFrameCount);
    OvlHit hits[128];
    int hitCount = 0;
    bool anyPixel = false;   // whether any sprite pixel may be on the line yet

    for (int i = 0; i < 128; i++) {
        const u16 a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
        const bool affine = (a0 & 0x100) != 0;
        if (!affine && (a0 & 0x200)) continue;
        const u32 shape = a0 >> 14;
        if (shape == 3) {
            Trip(RENDER_TRIP_OBJ_SHAPE3, line, (u32)i);
            continue;
        }
        const ObjSize size = sObjSizes[shape][a1 >> 14];
        const int w = size.w, h = size.h;
        const bool dbl = affine && (a0 & 0x200);
        const int boxW = dbl ? 2 * w : w, boxH = dbl ? 2 * h : h;
        const int row = (line - (a0 & 0xFF)) & 0xFF;
        if (row >= boxH) continue;

        const s32 cost = affine ? 2 * boxW + 10 : w;
        out->cost += cost;
        const s32 left = budget;
        budget -= cost;
        if (gRenderObjCycleLimit && left <= 0) {
            if (!budgetTripped) Trip(RENDER_TRIP_OBJ_BUDGET, line, (u32)i);
            budgetTripped = true;
            continue;
        }
        const u32 mode = (a0 >> 10) & 3;
        if (mode == 3) {
            Trip(RENDER_TRIP_OBJ_PROHIBITED, line, (u32)i);
            continue;
        }
        if (a0 & 0x2000) {
            Trip(RENDER_TRIP_OBJ_256, line, (u32)i);
            continue;
        }

        const int x = (a1 & 0x100) ? (int)(a1 & 0x1FF) - 512 : (int)(a1 & 0x1FF);
        const u32 tile = a2 & 0x3FF;
        const u32 prio = (a2 >> 10) & 3;
        const u16* pal = mem->pltt + 256 + ((a2 >> 12) << 4);
        const u32 semi = mode == 1, window = mode == 2;
        const int x0 = x < 0 ? 0 : x;

        if (!affine) {
            const int x1 = x + w > kRenderWidth ? kRenderWidth : x + w;
            const bool hflip = (a1 & 0x1000) != 0;
            const int r = (a1 & 0x2000) ? h - 1 - row : row;
            // One tile row (8 pixels, a 32-bit word) at a time.
            for (int sx = x0; sx < x1;) {
                const int col = hflip ? w - 1 - (sx - x) : sx - x;
                const int c = col & 7;
                const u32 bits = *reinterpret_cast<const u32*>(objVram + ObjPixelOffset(line, tile, w, col - c, r, map1d));
                int n = hflip ? c + 1 : 8 - c;
                if (n > x1 - sx) n = x1 - sx;
                if (bits == 0 && !anyPixel) {
                    sx += n;   // nothing drawn yet on this line: transparent pixels change nothing
                    continue;
                }
                for (int j = 0; j < n; j++) {
                    const u32 v = (bits >> ((hflip ? c - j : c + j) * 4)) & 15;
                    PlotObj(out, sx + j, v, pal, prio, semi, window, i);
                }
                if (!window) anyPixel = true;
                sx += n;
            }
            if (overlayOn && !window && hitCount < 128) {
                if (const OstravelOvlSprite* e = FindOverlay(a0, a1, a2))
                    hits[hitCount++] = OvlHit{e, (s16)x, (u8)row, (u8)prio, (u8)semi, (u8)i};
            }
        } else {
            const int x1 = x + boxW > kRenderWidth ? kRenderWidth : x + boxW;
            const u32 group = (a1 >> 9) & 31;
            const s32 pa = (s16)oam[group * 16 + 3], pb = (s16)oam[group * 16 + 7];
            const s32 pc = (s16)oam[group * 16 + 11], pd = (s16)oam[group * 16 + 15];
            const s32 dy = row - boxH / 2;
            s32 dx = x0 - x - boxW / 2;
            s32 tx = pa * dx + pb * dy + w * 128, ty = pc * dx + pd * dy + h * 128;
            for (int sx = x0; sx < x1; sx++, tx += pa, ty += pc) {
                const s32 col = tx >> 8, r = ty >> 8;
                if (col < 0 || col >= w || r < 0 || r >= h) continue;
                const u8 byte = objVram[ObjPixelOffset(line, tile, w, col, r, map1d)];
                PlotObj(out, sx, (col & 1) ? byte >> 4 : byte & 15, pal, prio, semi, window, i);
            }
            if (!window) anyPixel = true;
        }
    }
    if (hitCount) ApplyOverlayHits(hits, hitCount, out);
    if (out->cost > sPeakCycles) sPeakCycles = out->cost;
}

// ---- Windows ----

static bool WindowCoversLine(u16 v, int line) {
    const int top = v >> 8, bottom = v & 0xFF;
    if (top <= bottom) return top <= line && line < bottom;
    return line >= top || line < bottom;
}

static void PaintRange(u8* mask, int from, int to, u8 value) {
    if (to > kRenderWidth) to = kRenderWidth;
    if (from < to) memset(mask + from, value, (size_t)(to - from));
}

static void PaintWindow(int line, u16 h, u8* mask, u8 value) {
    const int left = h >> 8, right = h & 0xFF;
    if (right < left || right > kRenderWidth) Trip(RENDER_TRIP_WINDOW, line, h);
    if (left > kRenderWidth && left > right) {
        PaintRange(mask, 0, right, value);
    } else if (right > kRenderWidth) {
        PaintRange(mask, left, kRenderWidth, value);
    } else if (right < left) {
        PaintRange(mask, 0, right, value);
        PaintRange(mask, left, kRenderWidth, value);
    } else {
        PaintRange(mask, left, right, value);
    }
}

void RenderWindowLine(int line, const RenderRegs* regs, const u8* spriteFlags, u8* mask) {
    const u16 dispcnt = regs->dispcnt;
    if (!(dispcnt & 0xE000)) {
        memset(mask, 0x3F, kRenderWidth);
        return;
    }
    memset(mask, regs->winout & 0x3F, kRenderWidth);
    if ((dispcnt & 0x9000) == 0x9000) {
        const u8 objWin = (regs->winout >> 8) & 0x3F;
        for (int x = 0; x < kRenderWidth; x++)
            if (spriteFlags[x] & RENDER_OBJ_WINDOW) mask[x] = objWin;
    }
    if ((dispcnt & 0x4000) && WindowCoversLine(regs->win1v, line))
        PaintWindow(line, regs->win1h, mask, (regs->winin >> 8) & 0x3F);
    if ((dispcnt & 0x2000) && WindowCoversLine(regs->win0v, line))
        PaintWindow(line, regs->win0h, mask, regs->winin & 0x3F);
}

// ---- Composition ----

// A layer pixel as the composer carries it: the colour in bits 0-14, the layer's priority in
// bits 16-18 (4 for the backdrop), and its part in the colour effect: a first target (bit
// 20), a second target (bit 21), a semi-transparent sprite (bit 22).
constexpr u32 kPixColour = 0x7FFF, kPixPrio = 7u << 16, kPixSemiShift = 22;
constexpr u32 kPixFirst = 1u << 20, kPixSecond = 1u << 21, kPixSemi = 1u << kPixSemiShift;
static_assert(RENDER_OBJ_SEMI << (kPixSemiShift - 1) == kPixSemi);

// The tags of layer `code` (BG0-3 = 0-3, sprite 4, backdrop 5) at priority `prio`.
static inline u32 LayerTags(u32 code, u32 prio, u32 bldcnt) {
    return prio << 16 | ((bldcnt >> code) & 1) << 20 | ((bldcnt >> (8 + code)) & 1) << 21;
}

// The three channels spread apart (red bits 0-4, blue 10-14, green 21-25) so that products
// with coefficients up to 16 cannot run into each other.
constexpr u32 kSpreadMask = 0x03E07C1F;
static inline u32 Spread(u32 c) { return (c & 0x7C1F) | (c & 0x03E0) << 16; }
static inline u32 Unspread(u32 s) { return (s & 0x7C1F) | ((s >> 16) & 0x03E0); }

// 5-bit alpha blend of all three channels at once; each weighted sum (at most 992) is
// shifted down and clamped to 31 by its overflow bit.
static inline u32 BlendAlphaPacked(u32 top, u32 second, u32 eva, u32 evb) {
    const u32 sum = ((Spread(top) * eva + Spread(second) * evb) >> 4) & 0x07E0FC3F;
    const u32 over = (sum >> 5) & 0x00200401;
    return Unspread(sum | over * 31);
}
static inline u32 BrightenPacked(u32 c, u32 evy) {
    const u32 s = Spread(c);
    return Unspread(s + ((((kSpreadMask - s) * evy) >> 4) & kSpreadMask));
}
static inline u32 DarkenPacked(u32 c, u32 evy) {
    const u32 s = Spread(c);
    return Unspread(s - (((s * evy) >> 4) & kSpreadMask));
}

// The line's colour effect settings.
struct ComposeFx {
    u32 eva, evb, evy;
    u32 semiAnywhere;   // 1: semi-transparent sprites blend where windows forbid effects
};

// The finished colour of one pixel from its top two layers; `m` is the window mask. Mode 1
// lines take the blend on every pixel and pick with a mask: alpha targets follow the
// pictures' shapes, which a branch would keep guessing wrong.
template <bool kMhlv8, u32 kFxMode>
static inline u32 ApplyEffect(u32 top, u32 sec, u32 m, const ComposeFx& fx) {
    const u32 fxHere = (m >> 5) & 1;
    const u32 first = fxHere & (top >> 20);
    const u32 semi = (top >> kPixSemiShift) & (fxHere | fx.semiAnywhere);
    const u32 alpha = (sec >> 21) & (semi | (kFxMode == 1 ? first : 0)) & 1;
    if (kFxMode >= 2 && !alpha && (first & 1)) {
        if (kMhlv8) return kFxMode == 2 ? RenderBrightenMhlv8((u16)top, fx.evy) : RenderDarkenMhlv8((u16)top, fx.evy);
        return kFxMode == 2 ? BrightenPacked(top, fx.evy) : DarkenPacked(top, fx.evy);
    }
    if (!alpha) return top & kPixColour;
    return kMhlv8 ? RenderBlendAlphaMhlv8((u16)top, (u16)sec, fx.eva, fx.evb) : BlendAlphaPacked(top, sec, fx.eva, fx.evb);
}

// Where a line goes when nobody wants it in RGBA.
static u32 sRgbaScratch[kRenderWidth];
PORT_STATE_SESSION(sRgbaScratch)

template <bool kMhlv8, u32 kFxMode>
static void ComposeLine(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                        const RenderSpriteLine* sprites, const u8* maskIn, u16* out555, u32* outRgba, u32* hash) {
    // For every set of shown BGs (bit k = BG k opaque and allowed here), the front BG and the
    // one behind it, in priority order then number order; 4 stands for the backdrop. With
    // this table a pixel's top two layers need no search.
    int order[4], orderCount = 0;
    for (u32 p = 0; p < 4; p++)
        for (int k = 0; k < 4; k++)
            if (layers->enabled[k] && layers->priority[k] == p) order[orderCount++] = k;
    u8 topTwo[16];
    for (u32 set = 0; set < 16; set++) {
        u32 found[2] = {4, 4};
        int n = 0;
        for (int i = 0; i < orderCount && n < 2; i++)
            if ((set >> order[i]) & 1) found[n++] = (u32)order[i];
        topTwo[set] = (u8)(found[0] | found[1] << 4);
    }
    static u16 sBackdropLine[kRenderWidth];
    for (int x = 0; x < kRenderWidth; x++) sBackdropLine[x] = backdrop;
    const u16* rows[5] = {layers->px[0], layers->px[1], layers->px[2], layers->px[3], sBackdropLine};
    const u32 bldcnt = regs->bldcnt;
    u32 tags[5];
    for (u32 k = 0; k < 4; k++) tags[k] = LayerTags(k, layers->priority[k], bldcnt);
    tags[4] = LayerTags(5, 4, bldcnt);
    const u32 objTags = LayerTags(4, 0, bldcnt);
    const ComposeFx fx = {Coeff(regs->bldalpha), Coeff(regs->bldalpha >> 8), Coeff(regs->bldy),
                          gRenderSemiIgnoresWinFx ? 1u : 0u};

    const u16* __restrict bg0 = layers->px[0];
    const u16* __restrict bg1 = layers->px[1];
    const u16* __restrict bg2 = layers->px[2];
    const u16* __restrict bg3 = layers->px[3];
    const u8* __restrict mask = maskIn;
    const u8* __restrict objFlags = sprites->flags;
    const u8* __restrict objPrio = sprites->priority;
    const u16* __restrict objColour = sprites->color;
    const u32* __restrict lut = RenderRgbaTable();
    u16* __restrict dst = out555;
    u32* __restrict rgba = outRgba;
    u32 h = *hash;
    for (int x = 0; x < kRenderWidth; x++) {
        const u32 m = mask[x];
        const u32 transparent = (u32)(bg0[x] >> 15) | (u32)(bg1[x] >> 14 & 2) | (u32)(bg2[x] >> 13 & 4) |
                                (u32)(bg3[x] >> 12 & 8);
        const u32 pair = topTwo[~transparent & m & 15];
        const u32 topK = pair & 15, secK = pair >> 4;
        u32 top = rows[topK][x] | tags[topK], sec = rows[secK][x] | tags[secK];
        const u32 sf = objFlags[x];
        if (sf & (m >> 4) & RENDER_OBJ_PIXEL) {
            const u32 obj = objColour[x] | (u32)objPrio[x] << 16 | objTags | (sf & RENDER_OBJ_SEMI) << (kPixSemiShift - 1);
            if ((obj & kPixPrio) <= (top & kPixPrio)) {
                sec = top;
                top = obj;
            } else if ((obj & kPixPrio) <= (sec & kPixPrio)) {
                sec = obj;
            }
        }
        const u32 result = ApplyEffect<kMhlv8, kFxMode>(top, sec, m, fx);
        dst[x] = (u16)result;
        rgba[x] = lut[result & 0xFF] | lut[result & 0x7F00];   // see RenderRgbaTable
        h = (h ^ (result & 0xFF)) * 16777619u;
        h = (h ^ (result >> 8)) * 16777619u;
    }
    *hash = h;
}

using ComposeFn = void (*)(const RenderRegs*, const RenderLayers*, u16, const RenderSpriteLine*, const u8*, u16*,
                           u32*, u32*);
static const ComposeFn kComposers[2][4] = {
    {ComposeLine<false, 0>, ComposeLine<false, 1>, ComposeLine<false, 2>, ComposeLine<false, 3>},
    {ComposeLine<true, 0>, ComposeLine<true, 1>, ComposeLine<true, 2>, ComposeLine<true, 3>},
};

void RenderComposeLine(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                       const RenderSpriteLine* sprites, const u8* mask, u16* out, u32* runningHash, u32* outRgba) {
    u32 h = runningHash ? *runningHash : 0;
    kComposers[gRenderBlendMode == 1][(regs->bldcnt >> 6) & 3](regs, layers, backdrop, sprites, mask, out,
                                                               outRgba ? outRgba : sRgbaScratch, &h);
    if (runningHash) *runningHash = h;
}

// ---- The whole line ----

static bool ScreenOverlayOnLine(int line) {
    const OstravelScreenOvl& ovl = gOstravelScreenOvl;
    return ovl.on && OstravelOvlFresh(ovl.frameStamp, gPortFrameCount) && line >= 0 && line < kRenderHeight &&
           ovl.lineDirty[line];
}

static void ApplyScreenOverlay(int line, u16* out) {
    const OstravelScreenOvl& ovl = gOstravelScreenOvl;
    const u16* src = ovl.pixels + line * kRenderWidth;
    for (int x = 0; x < kRenderWidth; x++) {
        const u16 p = src[x];
        if (p == 0) continue;
        if (p & 0x8000) {
            out[x] = p & 0x7FFF;
        } else {
            const u16 c = out[x];
            u32 v = 0;
            for (int s = 0; s < 15; s += 5) v |= ((((p >> s) & 31) + ((c >> s) & 31)) >> 1) << s;
            out[x] = (u16)v;
        }
    }
}

static RenderSpriteLine sSpriteLine;
static u8 sWindowMask[kRenderWidth];
PORT_STATE_SESSION(sSpriteLine)
PORT_STATE_SESSION(sWindowMask)

void RenderObjFxLine(int line, const RenderRegs* regs, const RenderMem* mem, const RenderLayers* layers, u16* out,
                     u32* runningHash, u32* outRgba) {
    const u16 dispcnt = regs->dispcnt;
    if (dispcnt & 0x80) {
        for (int x = 0; x < kRenderWidth; x++) out[x] = 0x7FFF;
        if (runningHash) *runningHash = RenderHashPixels(*runningHash, out, kRenderWidth);
        if (outRgba) RenderPixelsToRgba8888(out, outRgba, kRenderWidth);
        return;
    }
    if (regs->mosaic) Trip(RENDER_TRIP_MOSAIC, line, regs->mosaic);
    if (dispcnt & 0x3E) Trip(RENDER_TRIP_DISPCNT, line, dispcnt);
    const u32 fxMode = (regs->bldcnt >> 6) & 3;
    if ((fxMode == 1 && ((regs->bldalpha & 31) > 16 || ((regs->bldalpha >> 8) & 31) > 16)) ||
        (fxMode >= 2 && (regs->bldy & 31) > 16))
        Trip(RENDER_TRIP_COEFF, line, fxMode == 1 ? regs->bldalpha : regs->bldy);

    RenderObjLine(line, dispcnt, mem, &sSpriteLine);
    RenderWindowLine(line, regs, sSpriteLine.flags, sWindowMask);
    if (ScreenOverlayOnLine(line)) {
        RenderComposeLine(regs, layers, layers->backdrop, &sSpriteLine, sWindowMask, out);
        ApplyScreenOverlay(line, out);
        if (runningHash) *runningHash = RenderHashPixels(*runningHash, out, kRenderWidth);
        if (outRgba) RenderPixelsToRgba8888(out, outRgba, kRenderWidth);
    } else {
        RenderComposeLine(regs, layers, layers->backdrop, &sSpriteLine, sWindowMask, out, runningHash, outRgba);
    }
}

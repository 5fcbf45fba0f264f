// Sprites with their per-line cycle budget, the window mask, the choice of the top two
// layers of every pixel, the colour effects in both arithmetic styles, and the overlays.
// The per-pixel loops here are the program's hottest code: built at the higher level, with
// the SSE2 vector instructions (every x86 processor of the last twenty years has them) that
// the composition's whole-line loops are written to turn into.
#pragma GCC optimize("O3")
#pragma GCC target("sse2")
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
PORT_STATE_SESSION(gRenderComposeAvx2)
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

// One 5-bit channel of the colour effects (coefficients already at most 16).
static inline u32 AlphaChannel(u32 a, u32 b, u32 eva, u32 evb) {
    const u32 c = (a * eva + b * evb) >> 4;
    return c > 31 ? 31 : c;
}
static inline u32 BrightenChannel(u32 v, u32 evy) { return v + (((31 - v) * evy) >> 4); }
static inline u32 DarkenChannel(u32 v, u32 evy) { return v - ((v * evy) >> 4); }

template <u32 (*kChannel)(u32, u32)>
static inline u32 EachChannel(u32 c, u32 evy) {
    return kChannel(c & 31, evy) | kChannel((c >> 5) & 31, evy) << 5 | kChannel((c >> 10) & 31, evy) << 10;
}
static inline u32 Alpha5(u32 a, u32 b, u32 eva, u32 evb) {
    return AlphaChannel(a & 31, b & 31, eva, evb) | AlphaChannel((a >> 5) & 31, (b >> 5) & 31, eva, evb) << 5 |
           AlphaChannel((a >> 10) & 31, (b >> 10) & 31, eva, evb) << 10;
}

u16 RenderBlendAlpha(u16 top, u16 second, u32 eva, u32 evb) { return (u16)Alpha5(top, second, Coeff(eva), Coeff(evb)); }
u16 RenderBrighten(u16 c, u32 evy) { return (u16)EachChannel<BrightenChannel>(c, Coeff(evy)); }
u16 RenderDarken(u16 c, u32 evy) { return (u16)EachChannel<DarkenChannel>(c, Coeff(evy)); }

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
// Column and row are within the sprite (never negative).
static inline u32 ObjPixelOffset(int line, u32 tile, u32 w, u32 col, u32 row, bool map1d) {
    u32 offset;
    if (map1d) {
        offset = (tile + (w / 8) * (row / 8) + col / 8) * 32;
    } else {
        const u32 colPart = (col / 8) * 32 + (tile % 32) * 32;
        if (colPart > 1023) Trip(RENDER_TRIP_OBJ_TILE, line, tile);
        offset = (row / 8 + tile / 32) * 1024 + colPart % 1024;
    }
    offset += (row % 8) * 4 + (col % 8) / 2;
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

// Eight pixels of a tile row at once, one a byte (bytes 0..7 for screen x sx..sx+7), by the
// rules of PlotObj: where the pixel is non-zero and no pixel of a priority number lower than
// or equal to this one is there, it is drawn; where it is 0 and a pixel of a higher priority
// number is there, that pixel takes this one's priority and semi-transparent flag. Selects
// over eight bytes instead of a branch a pixel, as overlapping sprites mix both outcomes.
constexpr u64 kBytes1 = 0x0101010101010101ull, kBytes80 = 0x8080808080808080ull;

// Bytes 0..3 of `m` spread to the 16-bit lanes of a word (byte b to lane b).
static inline u64 BytesToLanes(u64 m) {
    m &= 0xFFFFFFFFull;
    m = (m | m << 16) & 0x0000FFFF0000FFFFull;
    m = (m | m << 8) & 0x00FF00FF00FF00FFull;
    return m | m << 8;
}

static inline void MergeObj8(RenderSpriteLine* out, int sx, u32 bits, const u32* pairs, u32 prio, u32 semi, int oam) {
    u64 lo = bits & 0x0F0F0F0Fu, hi = (bits >> 4) & 0x0F0F0F0Fu;   // the even and the odd pixels
    lo = (lo | lo << 16) & 0x0000FFFF0000FFFFull;
    lo = (lo | lo << 8) & 0x00FF00FF00FF00FFull;
    hi = (hi | hi << 16) & 0x0000FFFF0000FFFFull;
    hi = (hi | hi << 8) & 0x00FF00FF00FF00FFull;
    const u64 value = lo | hi << 8;
    u64 flags, prios, oams;
    memcpy(&flags, out->flags + sx, 8);
    memcpy(&prios, out->priority + sx, 8);
    memcpy(&oams, out->oam + sx, 8);
    const u64 opaque = (((value + 0x7F * kBytes1) & kBytes80) >> 7) * 0xFF;
    const u64 there = (flags & (RENDER_OBJ_PIXEL * kBytes1)) * 0xFF;
    const u64 newPrio = prio * kBytes1;
    // Priority numbers are 0..3: this one >= the one there, per byte, without borrows.
    const u64 notBefore = ((((newPrio | kBytes80) - prios) & kBytes80) >> 7) * 0xFF;
    const u64 draw = opaque & ~(there & notBefore);
    const u64 promote = ~opaque & there & ~notBefore;
    const u64 semiBits = semi ? RENDER_OBJ_SEMI * kBytes1 : 0;
    const u64 drawnFlags = (flags & (RENDER_OBJ_WINDOW * kBytes1)) | (RENDER_OBJ_PIXEL * kBytes1) | semiBits;
    const u64 promotedFlags = (flags & ~(RENDER_OBJ_SEMI * kBytes1)) | semiBits;
    flags = (flags & ~(draw | promote)) | (drawnFlags & draw) | (promotedFlags & promote);
    prios = (prios & ~(draw | promote)) | (newPrio & (draw | promote));
    oams = (oams & ~draw) | ((u64)(u8)oam * kBytes1 & draw);
    memcpy(out->flags + sx, &flags, 8);
    memcpy(out->priority + sx, &prios, 8);
    memcpy(out->oam + sx, &oams, 8);
    const u64 coloursLo = pairs[bits & 255] | (u64)pairs[(bits >> 8) & 255] << 32;
    const u64 coloursHi = pairs[(bits >> 16) & 255] | (u64)pairs[bits >> 24] << 32;
    u64 oldLo, oldHi;
    memcpy(&oldLo, out->color + sx, 8);
    memcpy(&oldHi, out->color + sx + 4, 8);
    const u64 drawLo = BytesToLanes(draw), drawHi = BytesToLanes(draw >> 32);
    oldLo = (oldLo & ~drawLo) | (coloursLo & drawLo);
    oldHi = (oldHi & ~drawHi) | (coloursHi & drawHi);
    memcpy(out->color + sx, &oldLo, 8);
    memcpy(out->color + sx + 4, &oldHi, 8);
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

static void ApplyOverlayHits(const OvlHit* hits, int count, RenderSpriteLine* out, u32 clip) {
    for (int i = 0; i < count; i++) {
        const OvlHit& h = hits[i];
        const int iy = (int)h.row - h.ovl->dy;
        if (iy < 0 || iy >= 16) continue;
        const u16* src = h.ovl->pixels + iy * 16;
        for (int ix = 0; ix < 16; ix++) {
            const int sx = h.x + h.ovl->dx + ix;
            if (sx < 0 || sx >= kRenderWidth || !(src[ix] & 0x8000) || !((clip >> (sx >> 3)) & 1)) continue;
            const u8 f = out->flags[sx];
            if (!(f & RENDER_OBJ_PIXEL)) {
                out->chunks |= 1u << (sx >> 3);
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

// The sprites that may show on each visible line, in OAM order: those that are not hidden
// and whose box covers the line, and every shape-3 sprite (it trips on each line). Built from
// a copy of OAM and rebuilt when OAM no longer matches that copy, so a write at any time,
// HBlank handlers included, is seen on the next line. OAM rewritten line after line is drawn
// from a plain scan of all 128 entries until the next frame instead of rebuilding each time.
struct ObjLineLists {
    u16 oam[512];
    u8 count[kRenderHeight];
    u8 index[kRenderHeight][128];
    s32 lastLine;      // the line drawn before: a line not after it starts a new frame
    u8 ready;
    u8 rebuildsLeft;   // rebuilds still allowed in this frame
    u8 pad[2];
    u32 generation;    // counts the builds
};
static_assert(sizeof(ObjLineLists) == 1024 + 160 + 160 * 128 + 12);
static ObjLineLists sObjLines;
PORT_STATE_SESSION(sObjLines)

struct ObjIndexList {
    u8 index[128];
};
static constexpr ObjIndexList MakeAllSprites() {
    ObjIndexList list{};
    for (int i = 0; i < 128; i++) list.index[i] = (u8)i;
    return list;
}
static constexpr ObjIndexList kAllSprites = MakeAllSprites();

// What the sprite pass of a line needs of an OAM entry, worked out once from its first two
// attribute words.
enum ObjKind : u8 {
    OBJ_KIND_NORMAL,
    OBJ_KIND_WINDOW,       // marks the OBJ window
    OBJ_KIND_HIDDEN,       // not affine, with bit 9: not shown
    OBJ_KIND_SHAPE3,       // skipped with its tripwire
    OBJ_KIND_PROHIBITED,   // mode 3: costs, not drawn
    OBJ_KIND_256,          // 256 colours: costs, not drawn
};
struct ObjDecoded {
    u8 y, boxH, kind, pad;
    s16 cost;       // sprite cycles on a line it covers
    s16 x;          // screen x of the box
    s16 from, to;   // the box's pixels on a line
};
static_assert(sizeof(ObjDecoded) == 12);

static inline ObjDecoded DecodeObj(u16 a0, u16 a1) {
    ObjDecoded d{};
    const bool affine = (a0 & 0x100) != 0;
    const u32 shape = a0 >> 14, mode = (a0 >> 10) & 3;
    if (!affine && (a0 & 0x200)) {
        d.kind = OBJ_KIND_HIDDEN;
        return d;
    }
    if (shape == 3) {
        d.kind = OBJ_KIND_SHAPE3;
        return d;
    }
    const ObjSize size = sObjSizes[shape][a1 >> 14];
    const bool dbl = affine && (a0 & 0x200);
    const int boxW = dbl ? 2 * size.w : size.w;
    const int x = (a1 & 0x100) ? (int)(a1 & 0x1FF) - 512 : (int)(a1 & 0x1FF);
    d.y = (u8)a0;
    d.boxH = (u8)(dbl ? 2 * size.h : size.h);
    d.kind = mode == 3          ? OBJ_KIND_PROHIBITED
             : (a0 & 0x2000)    ? OBJ_KIND_256
             : mode == 2        ? OBJ_KIND_WINDOW
                                : OBJ_KIND_NORMAL;
    d.cost = (s16)(affine ? 2 * boxW + 10 : size.w);
    d.x = (s16)x;
    d.from = (s16)(x < 0 ? 0 : x);
    d.to = (s16)(x + boxW > kRenderWidth ? kRenderWidth : x + boxW);
    return d;
}

// The entries of the OAM copy the line lists were built from.
static ObjDecoded sObjDecoded[128];
PORT_STATE_SESSION(sObjDecoded)

static void BuildObjLineLists(const u16* oam) {
    memcpy(sObjLines.oam, oam, sizeof sObjLines.oam);
    for (int i = 0; i < 128; i++) sObjDecoded[i] = DecodeObj(oam[i * 4], oam[i * 4 + 1]);
    memset(sObjLines.count, 0, sizeof sObjLines.count);
    for (int i = 0; i < 128; i++) {
        const u16 a0 = oam[i * 4], a1 = oam[i * 4 + 1];
        const bool affine = (a0 & 0x100) != 0;
        if (!affine && (a0 & 0x200)) continue;
        const u32 shape = a0 >> 14;
        if (shape == 3) {
            for (int line = 0; line < kRenderHeight; line++) sObjLines.index[line][sObjLines.count[line]++] = (u8)i;
            continue;
        }
        const int boxH = sObjSizes[shape][a1 >> 14].h << ((affine && (a0 & 0x200)) ? 1 : 0);
        for (int row = 0; row < boxH; row++) {
            const int line = ((a0 & 0xFF) + row) & 0xFF;
            if (line < kRenderHeight) sObjLines.index[line][sObjLines.count[line]++] = (u8)i;
        }
    }
    sObjLines.ready = 1;
    sObjLines.generation++;
}

// What the sprite pass of each line came to when it last ran over the current lists: a
// line that no window shows sprites on, with the same lists and settings and no tripwire
// hit on it then, has the same cycle cost again and needs no pass.
struct ObjLineMemo {
    u32 generation;   // of the lists it ran over (0: none)
    u16 dispcntBits;  // DISPCNT bits 5 and 12
    u8 cycleLimit;    // gRenderObjCycleLimit
    u8 tripFree;      // 1: no tripwire was hit on the line
    s32 cost;
};
static_assert(sizeof(ObjLineMemo) == 12);
static ObjLineMemo sObjMemo[kRenderHeight];
PORT_STATE_SESSION(sObjMemo)

// The OAM numbers to look at on `line` and how many there are.
static const u8* ObjLineList(int line, const u16* oam, int* count) {
    if (line <= sObjLines.lastLine) sObjLines.rebuildsLeft = 2;
    sObjLines.lastLine = line;
    if (line < 0 || line >= kRenderHeight) {
        *count = 128;
        return kAllSprites.index;
    }
    if (!sObjLines.ready || memcmp(sObjLines.oam, oam, sizeof sObjLines.oam) != 0) {
        if (sObjLines.rebuildsLeft == 0) {
            sObjLines.ready = 0;
            *count = 128;
            return kAllSprites.index;
        }
        sObjLines.rebuildsLeft--;
        BuildObjLineLists(oam);
    }
    *count = sObjLines.count[line];
    return sObjLines.index[line];
}

// The sprite palette as pairs: for every bank and byte of a 4 bpp tile row, its two colours
// (bit 15 cleared, the even column in the low half), so a whole tile row is four loads.
// Rebuilt when sprite palette RAM differs from the copy it was built from.
static u32 sObjPalPairs[16 * 256];
static u16 sObjPalSource[256];
static u32 sObjPalReady;
PORT_STATE_SESSION(sObjPalPairs)
PORT_STATE_SESSION(sObjPalSource)
PORT_STATE_SESSION(sObjPalReady)

static void BuildObjPalette(const u16* objPal) {
    if (sObjPalReady && memcmp(sObjPalSource, objPal, sizeof sObjPalSource) == 0) return;
    memcpy(sObjPalSource, objPal, sizeof sObjPalSource);
    for (int bank = 0; bank < 16; bank++)
        for (int v = 0; v < 256; v++)
            sObjPalPairs[bank * 256 + v] =
                (objPal[bank * 16 + (v & 15)] & 0x7FFFu) | (u32)(objPal[bank * 16 + (v >> 4)] & 0x7FFF) << 16;
    sObjPalReady = 1;
}

// The chunks of `set` as runs of pixels: the first run at or after pixel `from`, as
// [*runFrom, *runTo); false when there is none.
static inline bool NextChunkRun(u32 set, int from, int* runFrom, int* runTo) {
    if (from >= kRenderWidth) return false;
    set &= ~((1u << (from >> 3)) - 1);
    if (!set) return false;
    const int c0 = __builtin_ctz(set);
    const u32 rest = ~set & ~((1u << c0) - 1);
    const int c1 = __builtin_ctz(rest);   // bit 30 and up are clear in `set`
    *runFrom = c0 * 8 > from ? c0 * 8 : from;
    *runTo = c1 * 8;
    return true;
}

// The chunks that pixels from..to-1 touch.
static inline u32 ChunksOf(int from, int to) {
    if (from >= to) return 0;
    const int c0 = from >> 3, c1 = (to - 1) >> 3;
    return (c1 >= 31 ? ~0u : (2u << c1) - 1) & ~((1u << c0) - 1);
}

// A sprite entry that the sprite pass of a line lets through to be drawn.
struct ObjEntry {
    u8 oam;
    u8 row;         // the line's row within the sprite's box
    s16 x;          // the box's screen x
    s16 from, to;   // the box's pixels on the line: x = from .. to - 1
};

// One sprite's pixels at screen x from..to-1 (inside its box, clipped to the line).
// `anyPixel`: whether any sprite pixel may be on the line yet; returned as it is after.
[[gnu::always_inline]] static inline bool DrawObjSpan(int line, u16 dispcnt, const RenderMem* mem,
                                                     RenderSpriteLine* out, const ObjEntry& e, int from, int to,
                                                     bool anyPixel) {
    const int i = e.oam, row = e.row, x = e.x;
    const u16* oam = mem->oam;
    const u16 a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
    const bool affine = (a0 & 0x100) != 0;
    const bool map1d = (dispcnt & 0x40) != 0;
    const u8* objVram = mem->vram + kObjVramOffset;
    const ObjSize size = sObjSizes[a0 >> 14][a1 >> 14];
    const int w = size.w, h = size.h;
    const bool dbl = affine && (a0 & 0x200);
    const int boxW = dbl ? 2 * w : w, boxH = dbl ? 2 * h : h;
    const u32 mode = (a0 >> 10) & 3;
    const u32 tile = a2 & 0x3FF;
    const u32 prio = (a2 >> 10) & 3;
    const u16* pal = mem->pltt + 256 + ((a2 >> 12) << 4);
    const u32 semi = mode == 1, window = mode == 2;
    const int x0 = from, x1 = to;

    if (!affine) {
        const bool hflip = (a1 & 0x1000) != 0;
        const int r = (a1 & 0x2000) ? h - 1 - row : row;
        // One tile row (8 pixels, a 32-bit word) at a time.
        for (int sx = x0; sx < x1;) {
            const int col = hflip ? w - 1 - (sx - x) : sx - x;
            const int c = col & 7;
            u32 bits = *reinterpret_cast<const u32*>(
                objVram + ObjPixelOffset(line, tile, (u32)w, (u32)(col - c), (u32)r, map1d));
            int n = hflip ? c + 1 : 8 - c;
            if (n > x1 - sx) n = x1 - sx;
            if (bits == 0 && !anyPixel) {
                sx += n;   // nothing drawn yet on this line: transparent pixels change nothing
                continue;
            }
            // The row in screen order from this pixel on.
            bits = hflip ? RenderMirrorTileRow(bits) >> ((7 - c) * 4) : bits >> (c * 4);
            u64 flagsHere = 0;
            if (n == 8) memcpy(&flagsHere, out->flags + sx, 8);
            if (n == 8 && flagsHere == 0 && !window) {
                // Nothing marked here yet: every pixel is written, a transparent one as
                // "no pixel" (the other fields count only where a pixel is).
                const u8 drawn = (u8)(RENDER_OBJ_PIXEL | (semi ? RENDER_OBJ_SEMI : 0));
                const u32* pairs = sObjPalPairs + ((a2 >> 12) << 8);
                const u32 colours[4] = {pairs[bits & 255], pairs[(bits >> 8) & 255], pairs[(bits >> 16) & 255],
                                        pairs[bits >> 24]};
                memcpy(out->color + sx, colours, sizeof colours);
                memset(out->priority + sx, (int)prio, 8);
                memset(out->oam + sx, i, 8);
                for (int j = 0; j < 8; j++, bits >>= 4) out->flags[sx + j] = (bits & 15) ? drawn : 0;
            } else if (n == 8 && !window) {
                MergeObj8(out, sx, bits, sObjPalPairs + ((a2 >> 12) << 8), prio, semi, i);
            } else {
                for (int j = 0; j < n; j++, bits >>= 4) PlotObj(out, sx + j, bits & 15, pal, prio, semi, window, i);
            }
            if (!window) anyPixel = true;
            sx += n;
        }
    } else {
        const u32 group = (a1 >> 9) & 31;
        const s32 pa = (s16)oam[group * 16 + 3], pb = (s16)oam[group * 16 + 7];
        const s32 pc = (s16)oam[group * 16 + 11], pd = (s16)oam[group * 16 + 15];
        const s32 dy = row - boxH / 2;
        s32 dx = x0 - x - boxW / 2;
        s32 tx = pa * dx + pb * dy + w * 128, ty = pc * dx + pd * dy + h * 128;
        for (int sx = x0; sx < x1; sx++, tx += pa, ty += pc) {
            const s32 col = tx >> 8, r = ty >> 8;
            if (col < 0 || col >= w || r < 0 || r >= h) continue;
            const u8 byte = objVram[ObjPixelOffset(line, tile, (u32)w, (u32)col, (u32)r, map1d)];
            PlotObj(out, sx, (col & 1) ? byte >> 4 : byte & 15, pal, prio, semi, window, i);
        }
        if (!window && x0 < x1) anyPixel = true;
    }
    return anyPixel;
}

// The entries a line draws, in OAM order: the OBJ-window ones and the others.
struct ObjLineEntries {
    int windowCount, normalCount;
    ObjEntry window[128], normal[128];
};

// The sprite pass of a line: every entry on the line in OAM order with its cycle cost, the
// budget and the tripwires; the entries to draw are listed in `list`.
// An overlay decoration over a drawn non-affine, non-window entry, when one matches it.
static inline void NoteOverlay(const u16* oam, const ObjEntry& e, OvlHit* hits, int* hitCount) {
    const int i = e.oam;
    const u16 a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
    if ((a0 & 0x100) || *hitCount >= 128) return;
    if (const OstravelOvlSprite* o = FindOverlay(a0, a1, a2))
        hits[(*hitCount)++] = OvlHit{o, e.x, e.row, (u8)((a2 >> 10) & 3), (u8)(((a0 >> 10) & 3) == 1), (u8)i};
}

// With `hidden` (no window shows sprites on the line, and no OBJ window counts), the line's
// pass may be taken from its memo, and nothing is listed. With kDrawNow (the sprites show
// wherever they lie), every entry is drawn as the pass meets it, the overlay after them.
template <bool kDrawNow>
static void ObjLinePass(int line, u16 dispcnt, const RenderMem* mem, RenderSpriteLine* out, ObjLineEntries* list,
                        bool hidden) {
    memset(out->flags, 0, sizeof out->flags);
    out->cost = 0;
    out->chunks = 0;
    list->windowCount = list->normalCount = 0;
    if (!(dispcnt & 0x1000)) return;

    s32 budget = (dispcnt & 0x20) ? kObjBudgetHBlankFree : kObjBudgetFree;
    bool budgetTripped = false, tripped = false;
    const u16* oam = mem->oam;
    bool paletteBuilt = false, anyPixel = false;
    const bool overlayOn =
        kDrawNow && gOstravelOverlay.count > 0 && OstravelOvlFresh(gOstravelOverlay.frameStamp, gPortFrameCount);
    OvlHit hits[128];
    int hitCount = 0;

    int listCount;
    const u8* onLine = ObjLineList(line, oam, &listCount);
    const bool decoded = onLine != kAllSprites.index;   // the lists are those of the OAM as it stands
    const u16 dispcntBits = dispcnt & 0x1020;
    ObjLineMemo* memo = decoded && line >= 0 && line < kRenderHeight ? &sObjMemo[line] : nullptr;
    if (hidden && memo && memo->tripFree && memo->generation == sObjLines.generation &&
        memo->dispcntBits == dispcntBits && memo->cycleLimit == (gRenderObjCycleLimit != 0)) {
        out->cost = memo->cost;
        if (out->cost > sPeakCycles) sPeakCycles = out->cost;
        return;
    }
    for (int n = 0; n < listCount; n++) {
        const int i = onLine[n];
        const ObjDecoded d = decoded ? sObjDecoded[i] : DecodeObj(oam[i * 4], oam[i * 4 + 1]);
        if (d.kind == OBJ_KIND_HIDDEN) continue;
        if (d.kind == OBJ_KIND_SHAPE3) {
            Trip(RENDER_TRIP_OBJ_SHAPE3, line, (u32)i);
            tripped = true;
            continue;
        }
        const int row = (line - d.y) & 0xFF;
        if (row >= d.boxH) continue;

        out->cost += d.cost;
        const s32 left = budget;
        budget -= d.cost;
        if (gRenderObjCycleLimit && left <= 0) {
            if (!budgetTripped) Trip(RENDER_TRIP_OBJ_BUDGET, line, (u32)i);
            budgetTripped = tripped = true;
            continue;
        }
        if (d.kind == OBJ_KIND_PROHIBITED) {
            Trip(RENDER_TRIP_OBJ_PROHIBITED, line, (u32)i);
            tripped = true;
            continue;
        }
        if (d.kind == OBJ_KIND_256) {
            Trip(RENDER_TRIP_OBJ_256, line, (u32)i);
            tripped = true;
            continue;
        }
        const ObjEntry e = {(u8)i, (u8)row, d.x, d.from, d.to};
        if (kDrawNow) {
            if (!paletteBuilt) {
                BuildObjPalette(mem->pltt + 256);
                paletteBuilt = true;
            }
            if (e.from < e.to) {
                anyPixel = DrawObjSpan(line, dispcnt, mem, out, e, e.from, e.to, anyPixel);
                if (d.kind != OBJ_KIND_WINDOW) out->chunks |= ChunksOf(e.from, e.to);
            }
            if (overlayOn && d.kind != OBJ_KIND_WINDOW) NoteOverlay(oam, e, hits, &hitCount);
            continue;
        }
        if (d.kind == OBJ_KIND_WINDOW)
            list->window[list->windowCount++] = e;
        else
            list->normal[list->normalCount++] = e;
    }
    if (hitCount) ApplyOverlayHits(hits, hitCount, out, kRenderAllChunks);
    if (out->cost > sPeakCycles) sPeakCycles = out->cost;
    if (memo) *memo = ObjLineMemo{sObjLines.generation, dispcntBits, (u8)(gRenderObjCycleLimit != 0), (u8)!tripped, out->cost};
}

// Draws an entry over the chunks of `clip`; `anyPixel` as DrawObjSpan takes and returns it.
[[gnu::always_inline]] static inline bool DrawObjClipped(int line, u16 dispcnt, const RenderMem* mem,
                                                        RenderSpriteLine* out, const ObjEntry& e, u32 clip,
                                                        bool anyPixel) {
    const int from = e.from, to = e.to;
    if (from >= to) return anyPixel;
    const u32 box = ChunksOf(from, to);
    if ((clip & box) == box) {   // the whole box
        out->chunks |= box;
        return DrawObjSpan(line, dispcnt, mem, out, e, from, to, anyPixel);
    }
    int runFrom, runTo;
    for (int at = from; at < to && NextChunkRun(clip, at, &runFrom, &runTo); at = runTo) {
        if (runFrom >= to) break;
        const int end = runTo < to ? runTo : to;
        out->chunks |= ChunksOf(runFrom, end);
        anyPixel = DrawObjSpan(line, dispcnt, mem, out, e, runFrom, end, anyPixel);
    }
    return anyPixel;
}

// The OBJ-window entries over the chunks of `clip`: they only mark where the OBJ window is.
static void DrawObjWindows(int line, u16 dispcnt, const RenderMem* mem, RenderSpriteLine* out,
                           const ObjLineEntries* list, u32 clip) {
    if (!list->windowCount || !clip) return;
    const u32 chunksBefore = out->chunks;
    bool anyPixel = false;
    for (int n = 0; n < list->windowCount; n++)
        anyPixel = DrawObjClipped(line, dispcnt, mem, out, list->window[n], clip, anyPixel);
    out->chunks = chunksBefore;   // no sprite pixels
}

// The other entries in OAM order over the chunks of `clip`, then the sprite overlay.
static void DrawObjEntries(int line, u16 dispcnt, const RenderMem* mem, RenderSpriteLine* out,
                           const ObjLineEntries* list, u32 clip) {
    const ObjEntry* entries = list->normal;
    const int count = list->normalCount;
    if (!count || !clip) return;
    BuildObjPalette(mem->pltt + 256);
    const u16* oam = mem->oam;
    const bool overlayOn = gOstravelOverlay.count > 0 && OstravelOvlFresh(gOstravelOverlay.frameStamp, gPortFrameCount);
    OvlHit hits[128];
    int hitCount = 0;
    bool anyPixel = false;   // whether any sprite pixel may be on the line yet
    for (int n = 0; n < count; n++) {
        anyPixel = DrawObjClipped(line, dispcnt, mem, out, entries[n], clip, anyPixel);
        if (overlayOn) NoteOverlay(oam, entries[n], hits, &hitCount);
    }
    if (hitCount) ApplyOverlayHits(hits, hitCount, out, clip);
}

void RenderObjLine(int line, u16 dispcnt, const RenderMem* mem, RenderSpriteLine* out) {
    ObjLineEntries list;
    ObjLinePass<true>(line, dispcnt, mem, out, &list, false);
}

// ---- Windows ----

// The pixel ranges [from[i], to[i]) that a window's WINxH (left in the high byte, right in
// the low byte, right exclusive) covers, clamped to the line; returns how many (0..2).
static int WindowRanges(u16 h, int from[2], int to[2]) {
    const int left = h >> 8, right = h & 0xFF;
    int n = 0;
    const auto add = [&](int a, int b) {
        if (b > kRenderWidth) b = kRenderWidth;
        if (a >= b) return;
        from[n] = a;
        to[n] = b;
        n++;
    };
    if (left > kRenderWidth && left > right) {
        add(0, right);
    } else if (right > kRenderWidth) {
        add(left, kRenderWidth);
    } else if (right < left) {
        add(0, right);
        add(left, kRenderWidth);
    } else {
        add(left, right);
    }
    return n;
}

static void PaintWindow(int line, u16 h, u8* mask, u8 value) {
    const int left = h >> 8, right = h & 0xFF;
    if (right < left || right > kRenderWidth) Trip(RENDER_TRIP_WINDOW, line, h);
    int from[2], to[2];
    const int n = WindowRanges(h, from, to);
    for (int i = 0; i < n; i++) memset(mask + from[i], value, (size_t)(to[i] - from[i]));
}

// The chunks that WIN0 (w = 0) or WIN1 (w = 1) touches on the line, and those it covers whole.
static void WindowChunks(int line, const RenderRegs* regs, int w, u32* touched, u32* whole) {
    *touched = *whole = 0;
    if (!(regs->dispcnt & (w ? 0x4000 : 0x2000)) || !RenderWindowCoversLine(w ? regs->win1v : regs->win0v, line))
        return;
    int from[2], to[2];
    const int n = WindowRanges(w ? regs->win1h : regs->win0h, from, to);
    for (int i = 0; i < n; i++) {
        *touched |= ChunksOf(from[i], to[i]);
        *whole |= ChunksOf((from[i] + 7) & ~7, to[i] & ~7);
    }
}

// What RenderMaskChunks gives for the mask of a line on which the OBJ window plays no part,
// worked out from the windows' ranges. A chunk may be counted for WIN1 where WIN0 hides all
// of WIN1's pixels, or for the outside where the two windows together cover it: more chunks
// only mean more work, never a different picture.
static void WindowMaskChunks(int line, const RenderRegs* regs, u32 chunks[6]) {
    if (!(regs->dispcnt & 0xE000)) {
        for (int k = 0; k < 6; k++) chunks[k] = kRenderAllChunks;
        return;
    }
    u32 touched0, whole0, touched1, whole1;
    WindowChunks(line, regs, 0, &touched0, &whole0);
    WindowChunks(line, regs, 1, &touched1, &whole1);
    const u32 outside = kRenderAllChunks & ~(whole0 | whole1), win1 = touched1 & ~whole0;
    const u32 in0 = regs->winin & 0x3F, in1 = (regs->winin >> 8) & 0x3F, out = regs->winout & 0x3F;
    for (int k = 0; k < 6; k++)
        chunks[k] = (((in0 >> k) & 1) ? touched0 : 0) | (((in1 >> k) & 1) ? win1 : 0) |
                    (((out >> k) & 1) ? outside : 0);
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
        for (int x = 0; x < kRenderWidth; x++) {   // a select, so the loop runs on vectors
            const u8 marked = (u8)(0 - ((spriteFlags[x] & RENDER_OBJ_WINDOW) != 0));
            mask[x] = (u8)((objWin & marked) | (mask[x] & ~marked));
        }
    }
    if ((dispcnt & 0x4000) && RenderWindowCoversLine(regs->win1v, line))
        PaintWindow(line, regs->win1h, mask, (regs->winin >> 8) & 0x3F);
    if ((dispcnt & 0x2000) && RenderWindowCoversLine(regs->win0v, line))
        PaintWindow(line, regs->win0h, mask, regs->winin & 0x3F);
}

// ---- Composition ----
//
// A line is composed layer by layer over whole-line arrays: every pixel keeps the colour
// and tags of its top two layers while the BGs are laid on from the back to the front,
// then the sprites are sorted in, then the effect picks each pixel's colour. Each step is
// one plain loop of selects without branches, which the compiler turns into vector code.

// Tags as the composer carries them beside each colour: the layer's priority in bits 0-2
// (4 for the backdrop) and its part in the colour effect.
constexpr u32 kTagPrio = 7, kTagSemiShift = 5;
static_assert(RENDER_OBJ_SEMI << (kTagSemiShift - 1) == 1 << kTagSemiShift);

// The tags of layer `code` (BG0-3 = 0-3, sprite 4, backdrop 5) at priority `prio`: a first
// target in bit 3, a second target in bit 4 (a semi-transparent sprite adds bit 5).
static inline u16 LayerTags(u32 code, u32 prio, u32 bldcnt) {
    return (u16)(prio | ((bldcnt >> code) & 1) << 3 | ((bldcnt >> (8 + code)) & 1) << 4);
}

// The composition works on blocks of 16 pixels (x = 16 b .. 16 b + 15), 15 to a line, kept
// in sets like the chunk sets. Each step runs over blocks b0..b1-1 sixteen pixels at a time,
// so its vector loop has no remainder.
constexpr int kBlockPx = 16, kBlocks = kRenderWidth / kBlockPx;
constexpr u32 kAllBlocks = (1u << kBlocks) - 1;

// The blocks that hold any chunk of `chunks` (block b holds chunks 2 b and 2 b + 1).
static inline u32 BlocksOf(u32 chunks) {
    u32 x = (chunks | chunks >> 1) & 0x55555555u;
    x = (x | x >> 1) & 0x33333333u;
    x = (x | x >> 2) & 0x0F0F0F0Fu;
    x = (x | x >> 4) & 0x00FF00FFu;
    return (x | x >> 8) & 0xFFFFu;
}

// Takes the first run of blocks b0..b1-1 out of `*set` (bit 15 and up clear); false when
// the set is empty.
[[gnu::always_inline]] static inline bool NextBlockRun(u32* set, int* b0, int* b1) {
    if (!*set) return false;
    *b0 = __builtin_ctz(*set);
    *b1 = __builtin_ctz(~*set & ~((1u << *b0) - 1));
    *set &= ~((1u << *b1) - 1);
    return true;
}

// The top two layers of every pixel of a line.
struct ComposeTopTwo {
    u16 topColour[kRenderWidth], topTags[kRenderWidth];
    u16 secColour[kRenderWidth], secTags[kRenderWidth];
};

// A block's 16 pixels as one vector of the compiler's (two SSE2 registers, or one AVX2
// register in the AVX2 build), and its 16 mask bytes. The helpers taking and returning them
// are all inlined, so how such a vector would be passed between functions does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"
// kVB is the vector's size in bytes: 32 (one AVX2 register) or 16 (one SSE2 register, so
// the 32-bit build's eight vector registers hold the working set); a step works on a
// vector's pixels at a time.
template <int kVB>
struct Vec {
    static constexpr int kLanes = kVB / 2;
    typedef u16 V __attribute__((vector_size(kVB)));
    typedef s16 SV __attribute__((vector_size(kVB)));
    typedef u8 Bytes __attribute__((vector_size(kVB / 2)));
    typedef u16 HalfV __attribute__((vector_size(kVB / 2)));
    typedef u32 RgbaV __attribute__((vector_size(kVB)));

    [[gnu::always_inline]] static inline V Load(const u16* p) {
        V v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    [[gnu::always_inline]] static inline void Store(u16* p, V v) { memcpy(p, &v, sizeof v); }
    // A lane's worth of bytes, each widened to its lane.
    [[gnu::always_inline]] static inline V LoadBytes(const u8* p) {
        Bytes v;
        memcpy(&v, p, sizeof v);
        return __builtin_convertvector(v, V);
    }
    static inline V Splat(u16 v) { return V{} + v; }
    // All ones where `cond` (lanes 0 or 1) is 1.
    static inline V Ones(V cond) { return V{} - cond; }
    // `a` where `pick` is all ones, `b` where it is 0: a select free of branches.
    static inline V Pick(V pick, V a, V b) { return (a & pick) | (b & ~pick); }
};

template <int kVB>
[[gnu::always_inline]] static inline void LayBackdrop(ComposeTopTwo* __restrict t, int b0, int b1, u16 colour,
                                                      u16 tags) {
    using W = Vec<kVB>;
    const typename W::V c = W::Splat(colour), g = W::Splat(tags);
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) {
        W::Store(t->topColour + x, c);
        W::Store(t->secColour + x, c);
        W::Store(t->topTags + x, g);
        W::Store(t->secTags + x, g);
    }
}

// BG `k` in front of what is laid so far, where it is opaque and the window shows it.
template <int kVB>
[[gnu::always_inline]] static inline void LayBg(ComposeTopTwo* __restrict t, int b0, int b1, const u16* __restrict px,
                                                const u8* __restrict mask, u32 k, u16 tags) {
    using W = Vec<kVB>;
    using V = typename W::V;
    const V g = W::Splat(tags);
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) {
        const V p = W::Load(px + x);
        const V opaque = (V)((typename W::SV)p >> 15) ^ W::Splat(0xFFFF);
        const V show = opaque & W::Ones((W::LoadBytes(mask + x) >> k) & 1);
        const V top = W::Load(t->topColour + x), topTags = W::Load(t->topTags + x);
        W::Store(t->secColour + x, W::Pick(show, top, W::Load(t->secColour + x)));
        W::Store(t->secTags + x, W::Pick(show, topTags, W::Load(t->secTags + x)));
        W::Store(t->topColour + x, W::Pick(show, p, top));
        W::Store(t->topTags + x, W::Pick(show, g, topTags));
    }
}

// Where BG `k` is the only layer that may show and no effect applies: it where it is opaque
// and the window shows it, else the backdrop.
template <int kVB>
[[gnu::always_inline]] static inline void SingleBg(int b0, int b1, const u16* __restrict px, const u8* __restrict mask,
                                                   u32 k, u16 backdrop, u16* __restrict out) {
    using W = Vec<kVB>;
    using V = typename W::V;
    const V b = W::Splat(backdrop);
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) {
        const V p = W::Load(px + x);
        const V opaque = (V)((typename W::SV)p >> 15) ^ W::Splat(0xFFFF);
        W::Store(out + x, W::Pick(opaque & W::Ones((W::LoadBytes(mask + x) >> k) & 1), p, b));
    }
}

// The sprite pixels go in front of the first layer whose priority number is equal or greater.
template <int kVB>
[[gnu::always_inline]] static inline void SortInSprites(ComposeTopTwo* __restrict t, int b0, int b1,
                                                        const RenderSpriteLine* __restrict s,
                                                        const u8* __restrict mask, u16 tags) {
    using W = Vec<kVB>;
    using V = typename W::V;
    using SV = typename W::SV;
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) {
        const V f = W::LoadBytes(s->flags + x);
        const V prio = W::LoadBytes(s->priority + x);
        const V shown = W::Ones(f & (W::LoadBytes(mask + x) >> 4) & (u16)RENDER_OBJ_PIXEL);
        const V top = W::Load(t->topColour + x), topTags = W::Load(t->topTags + x);
        const V sec = W::Load(t->secColour + x), secTags = W::Load(t->secTags + x);
        // Priority numbers are small: signed compares give the same answers.
        const V front = shown & (V)((SV)prio <= (SV)(topTags & kTagPrio));
        const V behind = shown & ~front & (V)((SV)prio <= (SV)(secTags & kTagPrio));
        const V colour = W::Load(s->color + x);
        const V objTags = prio | tags | (f & (u16)RENDER_OBJ_SEMI) << (kTagSemiShift - 1);
        W::Store(t->secColour + x, W::Pick(front, top, W::Pick(behind, colour, sec)));
        W::Store(t->secTags + x, W::Pick(front, topTags, W::Pick(behind, objTags, secTags)));
        W::Store(t->topColour + x, W::Pick(front, colour, top));
        W::Store(t->topTags + x, W::Pick(front, objTags, topTags));
    }
}

// The line's colour effect settings.
struct ComposeFx {
    u32 eva, evb, evy;
    u32 semiAnywhere;   // 1: semi-transparent sprites blend where windows forbid effects
};

// The effect of one pixel: a semi-transparent sprite on top blends with a second target
// below it (where the window allows effects, or anywhere with semiAnywhere); otherwise,
// where the window allows, a first target on top takes the line's effect.
template <bool kMhlv8, u32 kFxMode>
[[gnu::always_inline]] static inline u16 EffectPixel(u16 top, u16 topTags, u16 sec, u16 secTags, u8 maskByte,
                                                     const ComposeFx& fx) {
    const u16 fxHere = (maskByte >> 5) & 1;
    const u16 first = fxHere & (topTags >> 3);
    const u16 semi = (topTags >> kTagSemiShift) & (fxHere | (u16)fx.semiAnywhere);
    const bool alpha = (secTags >> 4) & (semi | (kFxMode == 1 ? first : 0)) & 1;
    const bool brightness = kFxMode >= 2 && (first & 1);
    if (kMhlv8) {
        if (alpha) return RenderBlendAlphaMhlv8(top, sec, fx.eva, fx.evb);
        if (brightness) return kFxMode == 2 ? RenderBrightenMhlv8(top, fx.evy) : RenderDarkenMhlv8(top, fx.evy);
        return top;
    }
    if (alpha) return (u16)Alpha5(top, sec, fx.eva, fx.evb);
    if (brightness)
        return (u16)(kFxMode == 2 ? EachChannel<BrightenChannel>(top, fx.evy) : EachChannel<DarkenChannel>(top, fx.evy));
    return top;
}

// The same for a block in the hardware arithmetic, every outcome worked out and picked by
// selects (16-bit lanes: no sum exceeds 31 x 16 x 2).
template <int kVB, u32 kFxMode>
[[gnu::always_inline]] static inline typename Vec<kVB>::V EffectBlock(typename Vec<kVB>::V top,
                                                                      typename Vec<kVB>::V topTags,
                                                                      typename Vec<kVB>::V sec,
                                                                      typename Vec<kVB>::V secTags,
                                                                      typename Vec<kVB>::V maskBytes,
                                                                      const ComposeFx& fx) {
    using W = Vec<kVB>;
    using V = typename W::V;
    const V fxHere = (maskBytes >> 5) & 1;
    const V first = fxHere & (topTags >> 3);
    const V semi = (topTags >> kTagSemiShift) & (fxHere | (u16)fx.semiAnywhere);
    const V alpha = W::Ones((secTags >> 4) & (semi | (kFxMode == 1 ? first : V{})) & 1);
    V result = top;
    if (kFxMode >= 2) {
        const u16 evy = (u16)fx.evy;
        V changed = V{};
        for (int s = 0; s < 15; s += 5) {
            const V c = (top >> s) & 31;
            changed |= (kFxMode == 2 ? c + (((31 - c) * evy) >> 4) : c - ((c * evy) >> 4)) << s;
        }
        result = W::Pick(W::Ones(first & 1), changed, top);
    }
    V blended = V{};
    const u16 eva = (u16)fx.eva, evb = (u16)fx.evb;
    for (int s = 0; s < 15; s += 5) {
        V c = (((top >> s) & 31) * eva + ((sec >> s) & 31) * evb) >> 4;
        c = W::Pick((V)((typename W::SV)c > 31), W::Splat(31), c);
        blended |= c << s;
    }
    return W::Pick(alpha, blended, result);
}

template <int kVB, bool kMhlv8, u32 kFxMode>
[[gnu::always_inline]] static inline void ApplyEffects(const ComposeTopTwo* __restrict t, int b0, int b1,
                                                       const u8* __restrict mask, const ComposeFx fx,
                                                       u16* __restrict out) {
    using W = Vec<kVB>;
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) {
        if (kMhlv8) {   // compares only: pixel by pixel through the 8-bit helpers
            for (int i = x; i < x + W::kLanes; i++)
                out[i] = EffectPixel<true, kFxMode>(t->topColour[i], t->topTags[i], t->secColour[i], t->secTags[i],
                                                    mask[i], fx);
        } else {
            W::Store(out + x, EffectBlock<kVB, kFxMode>(W::Load(t->topColour + x), W::Load(t->topTags + x),
                                                        W::Load(t->secColour + x), W::Load(t->secTags + x),
                                                        W::LoadBytes(mask + x), fx));
        }
    }
}

// Where no effect can apply: the top layer as it is.
template <int kVB>
[[gnu::always_inline]] static inline void TakeTop(const ComposeTopTwo* __restrict t, int b0, int b1,
                                                  u16* __restrict out) {
    using W = Vec<kVB>;
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) W::Store(out + x, W::Load(t->topColour + x));
}

// The colour table's words worked out with vector shifts (the same values as the table).
static inline u32 RgbaOf(u32 c) {
    const u32 r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
    return ((r << 3) | (r >> 2)) << 24 | ((g << 3) | (g >> 2)) << 16 | ((b << 3) | (b >> 2)) << 8 | 0xFF;
}

// Worked out in 16-bit lanes: the channels widened to 8 bits, red and green joined as the
// word's high half, blue and 0xFF as its low half, the halves then interleaved.
template <int kVB>
[[gnu::always_inline]] static inline void RgbaRange(const u16* __restrict line, int b0, int b1,
                                                    u32* __restrict rgba) {
    using W = Vec<kVB>;
    using V = typename W::V;
    for (int x = b0 * kBlockPx; x < b1 * kBlockPx; x += W::kLanes) {
        const V c = W::Load(line + x);
        const V r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        const V high = ((r << 3) | (r >> 2)) << 8 | (g << 3) | (g >> 2);
        const V low = ((b << 3) | (b >> 2)) << 8 | 0xFF;
        V first, second;
        if constexpr (W::kLanes == 16) {
            first = __builtin_shufflevector(low, high, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
            second = __builtin_shufflevector(low, high, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        } else {
            first = __builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11);
            second = __builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15);
        }
        memcpy(rgba + x, &first, sizeof first);
        memcpy(rgba + x + W::kLanes / 2, &second, sizeof second);
    }
}

// Pixels that show only the backdrop: its colour, with the effect where the window allows it.
[[gnu::always_inline]] static inline void FillBackdrop(int b0, int b1, const u8* __restrict mask, u16 plain,
                                                       u16 withFx, u16* __restrict out, u32* __restrict rgba) {
    const u32 plainRgba = RgbaOf(plain), fxRgba = RgbaOf(withFx);
    const int x0 = b0 * kBlockPx, x1 = b1 * kBlockPx;
    if (plain == withFx) {
        for (int x = x0; x < x1; x++) out[x] = plain;
        for (int x = x0; x < x1; x++) rgba[x] = plainRgba;
        return;
    }
    for (int x = x0; x < x1; x++) out[x] = (mask[x] & kWinFx) ? withFx : plain;
    for (int x = x0; x < x1; x++) rgba[x] = (mask[x] & kWinFx) ? fxRgba : plainRgba;
}

// Where a line goes when nobody wants it in RGBA.
static u32 sRgbaScratch[kRenderWidth];
PORT_STATE_SESSION(sRgbaScratch)

// Which chunks of the line each layer may show in: bits 0-3 BG0-BG3 where the window shows
// them, 4 the sprites where the window shows them and a sprite pixel may lie, 5 where the
// window allows the effect.
struct ComposeChunks {
    u32 layer[6];
};

// What a line's composition needs beside the pixels.
struct ComposePlan {
    int order[4], orderCount;   // the BGs in priority order then number order
    u16 bgTags[4], backdropTags, objTags;
    u32 blocks[5];              // per BG and the sprites, the blocks it may show in
    u32 fxBlocks;               // the blocks where an effect may apply
};

// Blocks b0..b1-1 from the backdrop up, each BG and the sprites only over their blocks.
template <int kVB, bool kMhlv8, u32 kFxMode>
[[gnu::always_inline]] static inline void ComposeRun(ComposeTopTwo* t, int b0, int b1, const ComposePlan& plan,
                                                     const RenderLayers* layers, u16 backdrop,
                                                     const RenderSpriteLine* sprites, const u8* mask,
                                                     const ComposeFx& fx, u16* out555, u32* outRgba) {
    const u32 run = ((1u << b1) - 1) & ~((1u << b0) - 1);
    LayBackdrop<kVB>(t, b0, b1, backdrop, plan.backdropTags);
    int c0, c1;
    for (int i = plan.orderCount - 1; i >= 0; i--) {
        const u32 k = (u32)plan.order[i];
        for (u32 set = plan.blocks[k] & run; NextBlockRun(&set, &c0, &c1);)
            LayBg<kVB>(t, c0, c1, layers->px[k], mask, k, plan.bgTags[k]);
    }
    for (u32 set = plan.blocks[4] & run; NextBlockRun(&set, &c0, &c1);)
        SortInSprites<kVB>(t, c0, c1, sprites, mask, plan.objTags);
    for (u32 set = plan.fxBlocks & run; NextBlockRun(&set, &c0, &c1);)
        ApplyEffects<kVB, kMhlv8, kFxMode>(t, c0, c1, mask, fx, out555);
    for (u32 set = ~plan.fxBlocks & run; NextBlockRun(&set, &c0, &c1);) TakeTop<kVB>(t, c0, c1, out555);
    RgbaRange<kVB>(out555, b0, b1, outRgba);
}

// With `chunks`, blocks where no layer may show take the backdrop fill, and each step runs
// only over the blocks its layer shows in; without, every step covers the whole line.
template <int kVB, bool kMhlv8, u32 kFxMode>
[[gnu::always_inline]] static inline void ComposeLine(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                                                      const RenderSpriteLine* sprites, const u8* mask, u16* out555,
                                                      u32* outRgba, const ComposeChunks* chunks) {
    ComposePlan plan;
    plan.orderCount = 0;
    for (u32 p = 0; p < 4; p++)
        for (int k = 0; k < 4; k++)
            if (layers->enabled[k] && layers->priority[k] == p) plan.order[plan.orderCount++] = k;
    const u32 bldcnt = regs->bldcnt;
    for (u32 k = 0; k < 4; k++) plan.bgTags[k] = LayerTags(k, layers->priority[k], bldcnt);
    plan.backdropTags = LayerTags(5, 4, bldcnt);
    plan.objTags = LayerTags(4, 0, bldcnt);
    const ComposeFx fx = {Coeff(regs->bldalpha), Coeff(regs->bldalpha >> 8), Coeff(regs->bldy),
                          gRenderSemiIgnoresWinFx ? 1u : 0u};
    ComposeTopTwo t;
    if (!chunks) {   // the whole line in one run, its bounds known to the compiler
        for (int k = 0; k < 5; k++) plan.blocks[k] = kAllBlocks;
        plan.fxBlocks = kAllBlocks;
        ComposeRun<kVB, kMhlv8, kFxMode>(&t, 0, kBlocks, plan, layers, backdrop, sprites, mask, fx, out555, outRgba);
        return;
    }
    u32 active = 0;
    for (int k = 0; k < 5; k++) plan.blocks[k] = BlocksOf(chunks->layer[k]);
    for (int i = 0; i < plan.orderCount; i++) active |= plan.blocks[plan.order[i]];
    active |= plan.blocks[4];
    // A semi-transparent sprite may blend wherever it shows; the line's effect only where
    // the window allows it.
    plan.fxBlocks = plan.blocks[4] | (kFxMode != 0 ? BlocksOf(chunks->layer[5]) : 0);
    // Blocks that only one BG may show in, without sprites or effects, take that BG where
    // it shows and the backdrop elsewhere.
    u32 single = 0;
    for (int i = 0; i < plan.orderCount; i++) {
        const int k = plan.order[i];
        u32 others = plan.blocks[4] | plan.fxBlocks;
        for (int j = 0; j < plan.orderCount; j++)
            if (j != i) others |= plan.blocks[plan.order[j]];
        const u32 alone = plan.blocks[k] & ~others;
        single |= alone;
        int c0, c1;
        for (u32 set = alone; NextBlockRun(&set, &c0, &c1);) {
            SingleBg<kVB>(c0, c1, layers->px[k], mask, (u32)k, backdrop, out555);
            RgbaRange<kVB>(out555, c0, c1, outRgba);
        }
    }
    int b0, b1;
    for (u32 set = active & ~single; NextBlockRun(&set, &b0, &b1);)
        ComposeRun<kVB, kMhlv8, kFxMode>(&t, b0, b1, plan, layers, backdrop, sprites, mask, fx, out555, outRgba);
    if (active != kAllBlocks) {
        const u16 plain = EffectPixel<kMhlv8, kFxMode>(backdrop, plan.backdropTags, backdrop, plan.backdropTags, 0, fx);
        const u16 withFx =
            EffectPixel<kMhlv8, kFxMode>(backdrop, plan.backdropTags, backdrop, plan.backdropTags, kWinFx, fx);
        for (u32 set = ~active & kAllBlocks; NextBlockRun(&set, &b0, &b1);)
            FillBackdrop(b0, b1, mask, plain, withFx, out555, outRgba);
    }
}

using ComposeFn = void (*)(const RenderRegs*, const RenderLayers*, u16, const RenderSpriteLine*, const u8*, u16*,
                           u32*, const ComposeChunks*);
// The composition built twice: for SSE2, and for the 256-bit AVX2 vectors where the
// processor has them (the same integer steps, twice the pixels a step).
template <bool kMhlv8, u32 kFxMode>
static void ComposeLineSse2(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                            const RenderSpriteLine* sprites, const u8* mask, u16* out555, u32* outRgba,
                            const ComposeChunks* chunks) {
    ComposeLine<16, kMhlv8, kFxMode>(regs, layers, backdrop, sprites, mask, out555, outRgba, chunks);
}
template <bool kMhlv8, u32 kFxMode>
[[gnu::target("avx2")]] static void ComposeLineAvx2(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                                                    const RenderSpriteLine* sprites, const u8* mask, u16* out555,
                                                    u32* outRgba, const ComposeChunks* chunks) {
    ComposeLine<32, kMhlv8, kFxMode>(regs, layers, backdrop, sprites, mask, out555, outRgba, chunks);
}
static const ComposeFn kComposers[2][2][4] = {
    {{ComposeLineSse2<false, 0>, ComposeLineSse2<false, 1>, ComposeLineSse2<false, 2>, ComposeLineSse2<false, 3>},
     {ComposeLineSse2<true, 0>, ComposeLineSse2<true, 1>, ComposeLineSse2<true, 2>, ComposeLineSse2<true, 3>}},
    {{ComposeLineAvx2<false, 0>, ComposeLineAvx2<false, 1>, ComposeLineAvx2<false, 2>, ComposeLineAvx2<false, 3>},
     {ComposeLineAvx2<true, 0>, ComposeLineAvx2<true, 1>, ComposeLineAvx2<true, 2>, ComposeLineAvx2<true, 3>}},
};

u32 gRenderComposeAvx2;
u32 gRenderSkipHidden = 1;
PORT_STATE_SESSION(gRenderSkipHidden)

void RenderChooseVectors() { gRenderComposeAvx2 = __builtin_cpu_supports("avx2") ? 1 : 0; }

static void ComposeWith(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                        const RenderSpriteLine* sprites, const u8* mask, u16* out, u32* outRgba,
                        const ComposeChunks* chunks) {
    const ComposeFn compose = kComposers[gRenderComposeAvx2 != 0][gRenderBlendMode == 1][(regs->bldcnt >> 6) & 3];
    compose(regs, layers, backdrop, sprites, mask, out, outRgba ? outRgba : sRgbaScratch, chunks);
}

void RenderComposeLine(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                       const RenderSpriteLine* sprites, const u8* mask, u16* out, u32* outRgba) {
    ComposeWith(regs, layers, backdrop, sprites, mask, out, outRgba, nullptr);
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
// What the windows of the line being drawn show, by chunk (bits 0-5 of the mask), as
// RenderObjWindowLine left it; every chunk with the skipping off.
static u32 sShownChunks[6];
PORT_STATE_SESSION(sSpriteLine)
PORT_STATE_SESSION(sWindowMask)
PORT_STATE_SESSION(sShownChunks)

// Which chunks hold a pixel that neither WIN0 nor WIN1 covers on the line (where an OBJ
// window can change the mask; a chunk that the two cover only together counts too).
static u32 ChunksOutsideWindows(int line, const RenderRegs* regs) {
    u32 touched0, whole0, touched1, whole1;
    WindowChunks(line, regs, 0, &touched0, &whole0);
    WindowChunks(line, regs, 1, &touched1, &whole1);
    return kRenderAllChunks & ~(whole0 | whole1);
}

const u8* RenderObjWindowLine(int line, const RenderRegs* regs, const RenderMem* mem, u32 chunks[6]) {
    const u16 dispcnt = regs->dispcnt;
    if (regs->mosaic) Trip(RENDER_TRIP_MOSAIC, line, regs->mosaic);
    if (dispcnt & 0x3E) Trip(RENDER_TRIP_DISPCNT, line, dispcnt);
    const u32 fxMode = (regs->bldcnt >> 6) & 3;
    if ((fxMode == 1 && ((regs->bldalpha & 31) > 16 || ((regs->bldalpha >> 8) & 31) > 16)) ||
        (fxMode >= 2 && (regs->bldy & 31) > 16))
        Trip(RENDER_TRIP_COEFF, line, fxMode == 1 ? regs->bldalpha : regs->bldy);

    if (!gRenderSkipHidden) {
        RenderObjLine(line, dispcnt, mem, &sSpriteLine);
        RenderWindowLine(line, regs, sSpriteLine.flags, sWindowMask);
        for (int k = 0; k < 6; k++) sShownChunks[k] = kRenderAllChunks;
    } else {
        // The OBJ-window sprites count only where the OBJ window changes the mask, outside
        // WIN0 and WIN1; the others only where a window shows the sprites.
        // Without an OBJ window that counts, the mask is known from the registers first, and
        // a line that no window shows sprites on needs the sprites only for their cost.
        ObjLineEntries list;
        const bool objWindow =
            (dispcnt & 0x9000) == 0x9000 && ((regs->winout >> 8) & 0x3F) != (regs->winout & 0x3F);
        if (!objWindow) WindowMaskChunks(line, regs, sShownChunks);
        if (!objWindow && sShownChunks[4] == kRenderAllChunks)
            ObjLinePass<true>(line, dispcnt, mem, &sSpriteLine, &list, false);
        else
            ObjLinePass<false>(line, dispcnt, mem, &sSpriteLine, &list, !objWindow && !sShownChunks[4]);
        if (objWindow) DrawObjWindows(line, dispcnt, mem, &sSpriteLine, &list, ChunksOutsideWindows(line, regs));
        RenderWindowLine(line, regs, sSpriteLine.flags, sWindowMask);
        if (objWindow) RenderMaskChunks(sWindowMask, sShownChunks);
        DrawObjEntries(line, dispcnt, mem, &sSpriteLine, &list, sShownChunks[4]);
    }
    if (chunks)
        for (int k = 0; k < 6; k++) chunks[k] = sShownChunks[k];
    return sWindowMask;
}

void RenderFxLine(int line, const RenderRegs* regs, const RenderLayers* layers, u16* out, u32* outRgba) {
    ComposeChunks chunks;
    for (int k = 0; k < 4; k++) chunks.layer[k] = sShownChunks[k];
    chunks.layer[4] = sShownChunks[4] & sSpriteLine.chunks;
    chunks.layer[5] = sShownChunks[5];
    const ComposeChunks* use = gRenderSkipHidden ? &chunks : nullptr;
    if (ScreenOverlayOnLine(line)) {
        ComposeWith(regs, layers, layers->backdrop, &sSpriteLine, sWindowMask, out, nullptr, use);
        ApplyScreenOverlay(line, out);
        if (outRgba) RenderPixelsToRgba8888(out, outRgba, kRenderWidth);
    } else {
        ComposeWith(regs, layers, layers->backdrop, &sSpriteLine, sWindowMask, out, outRgba, use);
    }
}

void RenderObjFxLine(int line, const RenderRegs* regs, const RenderMem* mem, const RenderLayers* layers, u16* out,
                     u32* outRgba) {
    if (regs->dispcnt & 0x80) {
        for (int x = 0; x < kRenderWidth; x++) out[x] = 0x7FFF;
        if (outRgba) RenderPixelsToRgba8888(out, outRgba, kRenderWidth);
        return;
    }
    RenderObjWindowLine(line, regs, mem);
    RenderFxLine(line, regs, layers, out, outRgba);
}

// Background layers: text BGs (modes 0 and 1) and the affine BG2 of mode 1, one line at a
// time, fetched straight from the emulated VRAM and palette.
// The per-pixel loops here are the program's hottest code: built at the higher level.
#pragma GCC optimize("O3")
#include "port/render_bg.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"

u32 gRenderMhlvBgClip;

static u32 sLayerMask = 15;
static s32 sLogHits[RENDER_LOG_COUNT];
static u16 sDispcntSeen;

// The BG2 internal reference point and the register words it was loaded from.
struct RenderAffineRef {
    s32 x, y;
    u32 regX, regY;
};
static_assert(sizeof(RenderAffineRef) == 16);
static RenderAffineRef sAffine;

// The BG palette as the fetch uses it: entry 0 of every bank is transparent, bit 15 cleared
// elsewhere. Built once per line so a pixel is one table load.
// It is rebuilt only when palette RAM differs from the copy it was built from.
// sBgPalPairs holds, for every palette bank and byte of a 4 bpp tile row, its two pixels as
// one word (the even column in the low half), so a whole tile row is four loads.
static u16 sBgPal[256];
static u16 sBgPal8[256];   // the same for 8 bpp tiles: only entry 0 is transparent
static u32 sBgPalPairs[16 * 256];
// The same palette as byte tables for the byte-shuffle fetch: per bank, the 16 low bytes and
// the 16 high bytes of its colours.
alignas(16) static u8 sBgPalLow[256];
alignas(16) static u8 sBgPalHigh[256];
PORT_STATE_SESSION(sBgPalLow)
PORT_STATE_SESSION(sBgPalHigh)
u32 gRenderBgShuffle;
PORT_STATE_SESSION(gRenderBgShuffle)
static u16 sBgPalSource[256];
static u32 sBgPalReady;
PORT_STATE_SESSION(sBgPal)
PORT_STATE_SESSION(sBgPal8)
PORT_STATE_SESSION(sBgPalPairs)
PORT_STATE_SESSION(sBgPalSource)
PORT_STATE_SESSION(sBgPalReady)

PORT_STATE_SESSION(sLayerMask)
PORT_STATE_SESSION(gRenderMhlvBgClip)
PORT_STATE_SESSION(sLogHits)
PORT_STATE_SESSION(sDispcntSeen)
PORT_STATE_SESSION(sAffine)

static const u8* const kVram = HlvPtr<const u8>(HLV_VRAM_BASE);
static const u16* const kPltt = HlvPtr<const u16>(HLV_PLTT_BASE);
constexpr u32 kBgVramSize = 0x10000;

static inline s32 Affine28(u32 word) { return (s32)(word << 4) >> 4; }

void RenderSnapshotRegs(RenderRegs* out) {
    const volatile u16* io = HlvPtr<volatile u16>(HLV_IO_BASE);
    out->dispcnt = io[0];
    for (int k = 0; k < 4; k++) {
        out->bgcnt[k] = io[4 + k];
        out->bghofs[k] = io[8 + 2 * k];
        out->bgvofs[k] = io[9 + 2 * k];
    }
    out->bg2pa = (s16)io[0x10];
    out->bg2pb = (s16)io[0x11];
    out->bg2pc = (s16)io[0x12];
    out->bg2pd = (s16)io[0x13];
    out->bg2x = HLV_REG32(REG_ADDR_BG2X);
    out->bg2y = HLV_REG32(REG_ADDR_BG2Y);
    out->win0h = io[0x20];
    out->win1h = io[0x21];
    out->win0v = io[0x22];
    out->win1v = io[0x23];
    out->winin = io[0x24];
    out->winout = io[0x25];
    out->mosaic = io[0x26];
    out->bldcnt = io[0x28];
    out->bldalpha = io[0x29];
    out->bldy = io[0x2A];
}

void RenderLogOnce(int index, const char* format, ...) {
    if (index < 0 || index >= RENDER_LOG_COUNT || sLogHits[index] < 0) return;
    if (sLogHits[index]++ != 0) return;
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PortLog("[render] %s (logged once)\n", text);
}

u32 RenderLogHits(int index) {
    if (index < 0 || index >= RENDER_LOG_COUNT || sLogHits[index] < 0) return 0;
    return (u32)sLogHits[index];
}

void RenderLogSilence(int index) {
    if (index >= 0 && index < RENDER_LOG_COUNT) sLogHits[index] = -1;
}

void RenderSetLayerMask(u32 mask) { sLayerMask = mask & 15; }
u32 RenderGetLayerMask() { return sLayerMask; }

void RenderAffineGetRef(s32* outX, s32* outY) {
    if (outX) *outX = sAffine.x;
    if (outY) *outY = sAffine.y;
}

static void LatchAffine(u32 regX, u32 regY) {
    sAffine.regX = regX;
    sAffine.regY = regY;
    sAffine.x = Affine28(regX);
    sAffine.y = Affine28(regY);
}

void RenderBgInit() {
    sLayerMask = 15;
    const char* text = getenv("MV8PC_RENDER_LAYERS");
    if (text && *text) {
        char* end = nullptr;
        unsigned long value = strtoul(text, &end, 0);
        if (end == text || *end != '\0') {
            PortLog("[render] MV8PC_RENDER_LAYERS=%s is not a number: drawing every BG\n", text);
        } else {
            sLayerMask = (u32)value & 15;
            PortLog("[render] MV8PC_RENDER_LAYERS: drawing BG mask 0x%X only\n", sLayerMask);
        }
    }
    for (int i = 0; i < RENDER_LOG_COUNT; i++) sLogHits[i] = 0;
    sAffine = RenderAffineRef{};
    sBgPalReady = 0;
    sDispcntSeen = 0;
    gRenderBgShuffle = __builtin_cpu_supports("ssse3") ? 1 : 0;
}

void RenderBgBeginFrame() {
    sDispcntSeen = REG_DISPCNT;
    LatchAffine(HLV_REG32(REG_ADDR_BG2X), HLV_REG32(REG_ADDR_BG2Y));
}

// The line may start at any halfword, so it is filled by halfwords.
static void FillTransparent(u16* out) {
    for (int x = 0; x < kRenderWidth; x++) out[x] = 0x8000;
}

static void BuildBgPalette() {
    if (sBgPalReady && memcmp(sBgPalSource, kPltt, sizeof sBgPalSource) == 0) return;
    memcpy(sBgPalSource, kPltt, sizeof sBgPalSource);
    for (int i = 0; i < 256; i++) sBgPal[i] = (i & 15) ? (u16)(kPltt[i] & 0x7FFF) : kRenderTransparent;
    for (int i = 0; i < 256; i++) sBgPal8[i] = i ? (u16)(kPltt[i] & 0x7FFF) : kRenderTransparent;
    for (int bank = 0; bank < 16; bank++)
        for (int v = 0; v < 256; v++)
            sBgPalPairs[bank * 256 + v] = sBgPal[bank * 16 + (v & 15)] | (u32)sBgPal[bank * 16 + (v >> 4)] << 16;
    for (int i = 0; i < 256; i++) {
        sBgPalLow[i] = (u8)sBgPal[i];
        sBgPalHigh[i] = (u8)(sBgPal[i] >> 8);
    }
    sBgPalReady = 1;
}

// Where one line of text BG k reads its map row and tiles.
struct TextBgLine {
    u32 charBase;
    const u8* rowBase;   // the map row's entries in its first screen block
    u32 pixRow;          // the pixel row inside the line's tiles
    u32 sx;              // the map x of the line's first pixel
    u32 wMask;           // map width - 1
};

static inline TextBgLine TextBgLineOf(int k, int line, const RenderRegs* regs) {
    const u16 cnt = regs->bgcnt[k];
    const u32 screenBase = ((cnt >> 8) & 31) * 0x800;
    const bool wide = (cnt & 0x4000) != 0;
    const u32 hMask = (cnt & 0x8000) ? 511 : 255;
    const u32 y = (u32)(line + (regs->bgvofs[k] & 511)) & hMask;
    const u32 tileRow = y >> 3;
    TextBgLine t;
    t.charBase = ((cnt >> 2) & 3) * 0x4000;
    t.rowBase = kVram + screenBase + (tileRow >> 5) * (wide ? 0x1000 : 0x800) + (tileRow & 31) * 64;
    t.pixRow = y & 7;
    t.wMask = wide ? 511 : 255;
    t.sx = (regs->bghofs[k] & 511) & t.wMask;
    return t;
}

// The map entry of tile column `tileCol` (0..63) of the line's map row.
static inline u16 TextBgEntry(const u8* rowBase, u32 tileCol) {
    return *reinterpret_cast<const u16*>(rowBase + (tileCol >> 5) * 0x800 + (tileCol & 31) * 2);
}

// `count` whole 8 bpp tile rows from consecutive map entries into `dst` (8 pixels a tile).
static void DrawTileRun8(const u16* entries, int count, u32 charBase, u32 pixRow, u16* dst) {
    for (int t = 0; t < count; t++, dst += 8) {
        const u16 entry = entries[t];
        const u32 tile = entry & 0x3FF;
        const u32 tileAddr = charBase + tile * 64;
        if (tileAddr >= kBgVramSize) {
            RenderLogOnce(RENDER_LOG_TILE_PAST_VRAM, "8bpp BG tile %u at char base 0x%X is past BG VRAM: drawn transparent",
                          tile, charBase);
            for (int i = 0; i < 8; i++) dst[i] = kRenderTransparent;
            continue;
        }
        const u32 r = pixRow ^ (((entry >> 11) & 1) * 7);
        u64 bytes;
        memcpy(&bytes, kVram + tileAddr + r * 8, sizeof bytes);
        if (entry & 0x400) bytes = __builtin_bswap64(bytes);
        for (int i = 0; i < 8; i++, bytes >>= 8) dst[i] = sBgPal8[bytes & 255];
    }
}

// The same with byte shuffles: a tile row's eight nibbles become eight table indexes, and two
// shuffles of the bank's low- and high-byte tables give its eight colours at once.
[[gnu::target("ssse3")]] static void DrawTileRunShuffle(const u16* entries, int count, u32 charBase, u32 pixRow,
                                                        u32* dst) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    for (int t = 0; t < count; t++, dst += 4) {
        const u16 entry = entries[t];
        const u32 tileAddr = charBase + (entry & 0x3FFu) * 32;
        if (tileAddr >= kBgVramSize) {
            RenderLogOnce(RENDER_LOG_TILE_PAST_VRAM, "4bpp BG tile %u at char base 0x%X is past BG VRAM: drawn transparent",
                          entry & 0x3FFu, charBase);
            dst[0] = dst[1] = dst[2] = dst[3] = 0x80008000u;
            continue;
        }
        const u32 r = pixRow ^ (((entry >> 11) & 1) * 7);
        const u32 plain = *reinterpret_cast<const u32*>(kVram + tileAddr + r * 4);
        const u32 flip = 0u - ((entry >> 10) & 1);
        const u32 bits = (plain & ~flip) | (RenderMirrorTileRow(plain) & flip);
        const __m128i packed = _mm_cvtsi32_si128((int)bits);
        const __m128i index = _mm_unpacklo_epi8(_mm_and_si128(packed, nibble),
                                                _mm_and_si128(_mm_srli_epi16(packed, 4), nibble));
        const u32 bank = (entry >> 12) << 4;
        const __m128i low = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(sBgPalLow + bank)), index);
        const __m128i high = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(sBgPalHigh + bank)), index);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(low, high));
    }
}

// `count` whole 4 bpp tile rows from consecutive map entries, as pixel pairs into `dst`.
static void DrawTileRun(const u16* entries, int count, u32 charBase, u32 pixRow, u32* dst) {
    if (gRenderBgShuffle) {
        DrawTileRunShuffle(entries, count, charBase, pixRow, dst);
        return;
    }
    for (int t = 0; t < count; t++, dst += 4) {
        const u16 entry = entries[t];
        const u32 tile = entry & 0x3FF;
        const u32 tileAddr = charBase + tile * 32;
        if (tileAddr >= kBgVramSize) {
            RenderLogOnce(RENDER_LOG_TILE_PAST_VRAM, "4bpp BG tile %u at char base 0x%X is past BG VRAM: drawn transparent",
                          tile, charBase);
            dst[0] = dst[1] = dst[2] = dst[3] = 0x80008000u;
            continue;
        }
        const u32 r = pixRow ^ (((entry >> 11) & 1) * 7);
        const u32 plain = *reinterpret_cast<const u32*>(kVram + tileAddr + r * 4);
        const u32 flip = 0u - ((entry >> 10) & 1);
        const u32 bits = (plain & ~flip) | (RenderMirrorTileRow(plain) & flip);
        const u32* pairs = sBgPalPairs + ((entry >> 12) << 8);
        dst[0] = pairs[bits & 255];
        dst[1] = pairs[(bits >> 8) & 255];
        dst[2] = pairs[(bits >> 16) & 255];
        dst[3] = pairs[bits >> 24];
    }
}

// Tiles of a text BG line: tile j (0..30) starts at screen x 8 j - (scroll x mod 8).
// `need` says which tiles to draw (bit j); a line that shows everything needs all of them.
constexpr u32 kAllTiles = 0x7FFFFFFFu;

static void DrawTextBg(int k, int line, const RenderRegs* regs, u16* out, u32 need) {
    const u16 cnt = regs->bgcnt[k];
    const TextBgLine t = TextBgLineOf(k, line, regs);
    const u32 charBase = t.charBase, pixRow = t.pixRow, sx = t.sx, wMask = t.wMask;
    const u8* rowBase = t.rowBase;
    const bool bpp8 = (cnt & 0x80) != 0;
    if (bpp8)
        RenderLogOnce(RENDER_LOG_TEXT_8BPP, "BG%d is an 8bpp text BG (BG%dCNT 0x%04X): using the 8bpp fetch", k, k,
                      cnt);

    // Whole tile rows from the tile under the line's first pixel, into a line that starts at
    // that tile's left edge; the visible pixels are then copied. Flips are selects, as the
    // flip bits of neighbouring tiles follow no pattern a branch could learn.
    const u32 first = sx & 7;
    const int tiles = first ? 31 : 30;
    need &= (1u << tiles) - 1;
    const u32 tileCol = sx >> 3, colMask = wMask >> 3;
    alignas(16) u32 wideRow[31 * 4];
    // Each run of needed tiles, split where the map row crosses into the next screen block
    // (the entries of a block's row are 32 in a row in memory).
    while (need) {
        const int j0 = __builtin_ctz(need);
        const u32 rest = ~need & ~((1u << j0) - 1);
        const int j1 = rest ? __builtin_ctz(rest) : 32;   // one past the run's last tile
        need &= j1 >= 32 ? 0 : ~((1u << j1) - 1);
        for (int j = j0; j < j1;) {
            const u32 col = (tileCol + (u32)j) & colMask;
            int run = 32 - (int)(col & 31);
            if (run > j1 - j) run = j1 - j;
            const u16* entries = reinterpret_cast<const u16*>(rowBase + (col >> 5) * 0x800) + (col & 31);
            if (bpp8)
                DrawTileRun8(entries, run, charBase, pixRow, reinterpret_cast<u16*>(wideRow + j * 4));
            else
                DrawTileRun(entries, run, charBase, pixRow, wideRow + j * 4);
            j += run;
        }
        int from = j0 * 8 - (int)first, to = j1 * 8 - (int)first;
        if (from < 0) from = 0;
        if (to > kRenderWidth) to = kRenderWidth;
        memcpy(out + from, reinterpret_cast<const u16*>(wideRow) + first + from, (size_t)(to - from) * sizeof(u16));
    }
}

// The affine BG2 over the 8-pixel screen chunks set in `need` (bit c: x = 8 c .. 8 c + 7).
// Its map entries are bytes, so a tile (at most char base 0xC000 + 255 x 64) always lies
// inside BG VRAM.
static_assert(3 * 0x4000 + 255 * 64 + 63 < kBgVramSize);

// Built for each size (128 << kSize pixels square) so the wrap mask and the map's row length
// are constants. The eight map and pixel offsets of a chunk are worked out on vectors, then
// fetched one by one.
template <bool kWrap, int kSize>
[[gnu::target("sse2")]] static void DrawAffineRuns(const RenderRegs* regs, u16* out, u32 need) {
    const u16 cnt = regs->bgcnt[2];
    const u8* chars = kVram + ((cnt >> 2) & 3) * 0x4000;
    const u8* map = kVram + ((cnt >> 8) & 31) * 0x800;
    constexpr s32 size = 128 << kSize;
    constexpr int rowShift = 4 + kSize;   // log2 of the map's tiles per row
    const s32 pa = regs->bg2pa, pc = regs->bg2pc;
    const __m128i wrapMask = _mm_set1_epi32(size - 1), seven = _mm_set1_epi32(7);
    const __m128i lanesX = _mm_setr_epi32(0, pa, 2 * pa, 3 * pa), lanesY = _mm_setr_epi32(0, pc, 2 * pc, 3 * pc);
    const __m128i fourX = _mm_set1_epi32(4 * pa), fourY = _mm_set1_epi32(4 * pc);
    alignas(16) u16 mapAt[8], pixAt[8];
    while (need) {
        const int c = __builtin_ctz(need);
        need &= need - 1;
        const int x = c * 8;
        const __m128i x0 = _mm_add_epi32(_mm_set1_epi32(sAffine.x + pa * x), lanesX);
        const __m128i y0 = _mm_add_epi32(_mm_set1_epi32(sAffine.y + pc * x), lanesY);
        const __m128i xs[2] = {_mm_srai_epi32(x0, 8), _mm_srai_epi32(_mm_add_epi32(x0, fourX), 8)};
        const __m128i ys[2] = {_mm_srai_epi32(y0, 8), _mm_srai_epi32(_mm_add_epi32(y0, fourY), 8)};
        __m128i mapIdx[2], pixIdx[2], inside[2];
        for (int h = 0; h < 2; h++) {
            // Inside the square (all ones): no bit above the size's is set (a negative value has them all).
            inside[h] = _mm_cmpeq_epi32(_mm_andnot_si128(wrapMask, _mm_or_si128(xs[h], ys[h])), _mm_setzero_si128());
            const __m128i ix = _mm_and_si128(xs[h], wrapMask), iy = _mm_and_si128(ys[h], wrapMask);
            mapIdx[h] = _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(iy, 3), rowShift), _mm_srli_epi32(ix, 3));
            pixIdx[h] = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(iy, seven), 3), _mm_and_si128(ix, seven));
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(mapAt), _mm_packs_epi32(mapIdx[0], mapIdx[1]));
        _mm_store_si128(reinterpret_cast<__m128i*>(pixAt), _mm_packs_epi32(pixIdx[0], pixIdx[1]));
        // Written pixel by pixel: a vector load of pixels just stored one by one would wait
        // for the stores to reach the cache.
        u16* dst = out + x;
        if (kWrap) {
            for (int i = 0; i < 8; i++) dst[i] = sBgPal8[chars[map[mapAt[i]] * 64u + pixAt[i]]];
        } else {
            const u32 in = (u32)_mm_movemask_epi8(_mm_packs_epi32(inside[0], inside[1]));   // two bits a pixel
            for (int i = 0; i < 8; i++)
                dst[i] = ((in >> (2 * i)) & 1) ? sBgPal8[chars[map[mapAt[i]] * 64u + pixAt[i]]] : kRenderTransparent;
        }
    }
}

static void DrawAffineBg2(const RenderRegs* regs, u16* out, u32 need) {
    using Draw = void (*)(const RenderRegs*, u16*, u32);
    static const Draw kDraw[2][4] = {
        {DrawAffineRuns<false, 0>, DrawAffineRuns<false, 1>, DrawAffineRuns<false, 2>, DrawAffineRuns<false, 3>},
        {DrawAffineRuns<true, 0>, DrawAffineRuns<true, 1>, DrawAffineRuns<true, 2>, DrawAffineRuns<true, 3>},
    };
    const u16 cnt = regs->bgcnt[2];
    kDraw[(cnt >> 13) & 1][cnt >> 14](regs, out, need & ((1u << (kRenderWidth / 8)) - 1));
}

// Each chunk's eight mask bytes ORed together, then bit k of every chunk gathered with a
// byte-sign mask.
[[gnu::target("sse2")]] void RenderMaskChunks(const u8* mask, u32 chunks[6]) {
    alignas(16) u8 merged[32] = {};
    for (int i = 0; i < kRenderChunks / 2; i++) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + 16 * i));
        v = _mm_or_si128(v, _mm_srli_epi64(v, 32));
        v = _mm_or_si128(v, _mm_srli_epi64(v, 16));
        v = _mm_or_si128(v, _mm_srli_epi64(v, 8));
        merged[2 * i] = (u8)_mm_cvtsi128_si32(v);
        merged[2 * i + 1] = (u8)_mm_extract_epi16(v, 4);
    }
    const __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(merged));
    const __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(merged + 16));
    for (int k = 0; k < 6; k++) {
        const __m128i shift = _mm_cvtsi32_si128(7 - k);
        chunks[k] = (u32)_mm_movemask_epi8(_mm_sll_epi16(lo, shift)) |
                    (u32)_mm_movemask_epi8(_mm_sll_epi16(hi, shift)) << 16;
    }
}

void RenderBgLine(int line, const RenderRegs* regs, RenderLayers* out, const u8* shown) {
    u32 chunks[6];
    if (shown) RenderMaskChunks(shown, chunks);
    RenderBgLineChunks(line, regs, out, shown ? chunks : nullptr);
}

void RenderBgLineChunks(int line, const RenderRegs* regs, RenderLayers* out, const u32* shown) {
    const u16 dispcnt = regs->dispcnt;
    if (line > 0 && dispcnt != sDispcntSeen) {
        RenderLogOnce(RENDER_LOG_DISPCNT_CHANGED,
                      "DISPCNT changed at line %d (0x%04X -> 0x%04X); the BG enable delay is not modelled", line,
                      sDispcntSeen, dispcnt);
        sDispcntSeen = dispcnt;
    }
    if (regs->bg2x != sAffine.regX) {
        RenderLogOnce(RENDER_LOG_AFFINE_RELOAD, "BG2X changed during the visible lines (0x%08X -> 0x%08X): reference point reloaded",
                      sAffine.regX, regs->bg2x);
        sAffine.regX = regs->bg2x;
        sAffine.x = Affine28(regs->bg2x);
    }
    if (regs->bg2y != sAffine.regY) {
        RenderLogOnce(RENDER_LOG_AFFINE_RELOAD, "BG2Y changed during the visible lines (0x%08X -> 0x%08X): reference point reloaded",
                      sAffine.regY, regs->bg2y);
        sAffine.regY = regs->bg2y;
        sAffine.y = Affine28(regs->bg2y);
    }

    out->backdrop = kPltt[0] & 0x7FFF;
    const u32 mode = dispcnt & 7;
    u32 enables = 0;
    if (mode == 0)
        enables = (dispcnt >> 8) & 15;
    else if (mode == 1)
        enables = (dispcnt >> 8) & 7;
    else
        RenderLogOnce(RENDER_LOG_MODE, "DISPCNT mode %u at line %d: no BGs drawn", mode, line);

    // Only what the windows show is drawn (all of it for the mHLV cut, which redraws from
    // the layer lines as they are).
    const bool skipHidden = shown && !gRenderMhlvBgClip && (dispcnt & 0xE000);
    u32 chunks[4] = {kAllTiles, kAllTiles, kAllTiles, kAllTiles};
    if (skipHidden)
        for (int k = 0; k < 4; k++) chunks[k] = shown[k];
    bool paletteBuilt = false;
    for (int k = 0; k < 4; k++) {
        const u16 cnt = regs->bgcnt[k];
        const bool on = ((enables >> k) & 1) && ((sLayerMask >> k) & 1);
        out->enabled[k] = on ? 1 : 0;
        out->priority[k] = cnt & 3;
        if (!on) {
            FillTransparent(out->px[k]);
            continue;
        }
        if ((cnt & 0x40) && regs->mosaic != 0)
            RenderLogOnce(RENDER_LOG_MOSAIC, "MOSAIC 0x%04X with BG%d mosaic on at line %d: mosaic ignored", regs->mosaic,
                          k, line);
        if (skipHidden && !chunks[k]) {
            out->enabled[k] = 0;   // hidden on the whole line
            continue;
        }
        if (!paletteBuilt) {
            BuildBgPalette();
            paletteBuilt = true;
        }
        if (mode == 1 && k == 2) {
            DrawAffineBg2(regs, out->px[k], chunks[k]);
        } else {
            // Tile j covers chunks j - 1 and j when the line starts inside a tile.
            const u32 need = (regs->bghofs[k] & 7) ? chunks[k] | chunks[k] << 1 : chunks[k];
            DrawTextBg(k, line, regs, out->px[k], skipHidden ? need : kAllTiles);
        }
    }

    if (gRenderMhlvBgClip && (dispcnt & 0xE000)) RenderBgMhlvCut(line, regs, out);

    if (mode != 0 && (dispcnt & 0x400)) {
        sAffine.x += regs->bg2pb;
        sAffine.y += regs->bg2pd;
    }
}

// ---- The mHLV-style cut at window segments (checkpoint compares only) ----
//
// mHLV draws a text BG segment by segment along the line, and draws a horizontally flipped
// tile that a segment's end cuts in the middle with its columns counted backward from that
// end. Checkpoint pictures taken from it show this; the cut lets the renderer match them.

struct MhlvSegment {
    int start, end;   // screen x, end exclusive
    u8 control;       // the window control byte in force (WININ / WINOUT bits 0-5)
};
constexpr int kMhlvSegmentMax = 12;   // one, plus at most two more for each of four cuts

// Cuts [from, to) with `control` into the segment list, which covers 0..240 in order.
static int MhlvCut(MhlvSegment* segs, int count, int from, int to, u8 control) {
    if (from >= to) return count;
    MhlvSegment out[kMhlvSegmentMax];
    int n = 0;
    for (int i = 0; i < count; i++) {
        const MhlvSegment s = segs[i];
        if (s.end <= from || s.start >= to) {
            out[n++] = s;
            continue;
        }
        if (s.start < from) out[n++] = {s.start, from, s.control};
        if (s.start <= from) out[n++] = {from, to, control};
        if (s.end > to) out[n++] = {to, s.end, s.control};
    }
    memcpy(segs, out, sizeof(MhlvSegment) * (size_t)n);
    return n;
}

// A window's horizontal range (WINxH: left in the high byte, right in the low byte) cut in.
static int MhlvCutWindow(MhlvSegment* segs, int count, u16 h, u8 control) {
    int left = h >> 8, right = h & 0xFF;
    if (left > kRenderWidth) left = kRenderWidth;
    if (right > kRenderWidth) right = kRenderWidth;
    if (left > right) {
        count = MhlvCut(segs, count, 0, right, control);
        return MhlvCut(segs, count, left, kRenderWidth, control);
    }
    return MhlvCut(segs, count, left, right, control);
}

// Redraws the flipped tile that the end of segment [start, end) cuts, as mHLV draws it.
static void MhlvRedrawCutTile(const TextBgLine& t, int start, int end, u16* out) {
    const u32 lastX = (t.sx + (u32)end - 1) & t.wMask;   // the map x of the segment's last pixel
    if ((lastX & 7) == 7) return;                        // the tile ends with the segment
    const u16 entry = TextBgEntry(t.rowBase, lastX >> 3);
    if (!(entry & 0x400)) return;
    const u32 tileAddr = t.charBase + (entry & 0x3FFu) * 32;
    if (tileAddr >= kBgVramSize) return;   // drawn transparent either way
    const u32 r = (entry & 0x800) ? 7 - t.pixRow : t.pixRow;
    const u32 bits = *reinterpret_cast<const u32*>(kVram + tileAddr + r * 4);
    const u16* pal = sBgPal + ((entry >> 12) << 4);
    int from = end - 1 - (int)(lastX & 7);   // the tile's left edge on the screen
    if (from < start) from = start;
    for (int x = from; x < end; x++) out[x] = pal[(bits >> (4 * (end - 1 - x))) & 15];
}

void RenderBgMhlvCut(int line, const RenderRegs* regs, RenderLayers* layers) {
    const u16 dispcnt = regs->dispcnt;
    MhlvSegment segs[kMhlvSegmentMax] = {{0, kRenderWidth, (u8)(regs->winout & 0x3F)}};
    int count = 1;
    if ((dispcnt & 0x4000) && RenderWindowCoversLine(regs->win1v, line))
        count = MhlvCutWindow(segs, count, regs->win1h, (u8)((regs->winin >> 8) & 0x3F));
    if ((dispcnt & 0x2000) && RenderWindowCoversLine(regs->win0v, line))
        count = MhlvCutWindow(segs, count, regs->win0h, (u8)(regs->winin & 0x3F));
    const u8 objWin = (dispcnt & 0x8000) ? (u8)((regs->winout >> 8) & 0x3F) : 0;

    const u32 mode = dispcnt & 7;
    for (int k = 0; k < 4; k++) {
        const u16 cnt = regs->bgcnt[k];
        if (!layers->enabled[k] || (mode == 1 && k == 2) || (cnt & 0xC0)) continue;   // affine, 8 bpp or mosaic
        const TextBgLine t = TextBgLineOf(k, line, regs);
        for (int i = 0; i < count; i++)
            if (((segs[i].control | objWin) >> k) & 1) MhlvRedrawCutTile(t, segs[i].start, segs[i].end, layers->px[k]);
    }
}

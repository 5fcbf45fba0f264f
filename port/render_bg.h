// The background layers of one scanline: the line's register snapshot, the four text or
// affine BG lines, the log-once table of unsupported features.
#pragma once
#include "port/types.h"

constexpr int kRenderWidth = 240;
constexpr int kRenderHeight = 160;
constexpr u16 kRenderTransparent = 0x8000;

// The display registers of one line, as they stood before the line was drawn.
struct RenderRegs {
    u16 dispcnt;
    u16 bgcnt[4];
    u16 bghofs[4];
    u16 bgvofs[4];
    s16 bg2pa, bg2pb, bg2pc, bg2pd;
    u32 bg2x, bg2y;
    u16 win0h, win1h, win0v, win1v;
    u16 winin, winout, mosaic;
    u16 bldcnt, bldalpha, bldy;
};
static_assert(sizeof(RenderRegs) == 64);
static_assert(offsetof(RenderRegs, bg2pa) == 26 && offsetof(RenderRegs, bg2x) == 36);
static_assert(offsetof(RenderRegs, win0h) == 44 && offsetof(RenderRegs, bldy) == 62);

// The four BG lines of one scanline (0x8000 = transparent) with what the composer needs.
// Word-aligned, so a line may be filled two pixels at a time.
struct alignas(4) RenderLayers {
    u16 px[4][kRenderWidth];
    u16 backdrop;          // palette entry 0
    u8 enabled[4];
    u8 priority[4];        // BGxCNT bits 0-1
};
static_assert(sizeof(RenderLayers) == 1932);
static_assert(offsetof(RenderLayers, backdrop) == 1920 && offsetof(RenderLayers, priority) == 1926);

// Log-once slots.
enum RenderLogIndex {
    RENDER_LOG_MODE = 0,
    RENDER_LOG_DISPCNT_CHANGED = 1,
    RENDER_LOG_TEXT_8BPP = 2,
    RENDER_LOG_TILE_PAST_VRAM = 3,
    RENDER_LOG_MOSAIC = 4,
    RENDER_LOG_AFFINE_RELOAD = 5,
    RENDER_LOG_COUNT = 6,
};

// A 4 bpp tile row (8 nibbles, the leftmost pixel lowest) mirrored left to right.
inline u32 RenderMirrorTileRow(u32 bits) {
    bits = __builtin_bswap32(bits);
    return ((bits >> 4) & 0x0F0F0F0F) | ((bits & 0x0F0F0F0F) << 4);
}

extern "C" u32 gRenderMhlvBgClip;   // 1: text BGs are cut at window segments as mHLV does
extern "C" u32 gRenderBgShuffle;    // 1: 4 bpp tile rows are decoded with byte shuffles (same results; chosen at start)

// Whether a window's vertical range (WINxV: top in the high byte, bottom in the low byte,
// bottom exclusive; top above bottom wraps) holds the line.
inline bool RenderWindowCoversLine(u16 v, int line) {
    const int top = v >> 8, bottom = v & 0xFF;
    if (top <= bottom) return top <= line && line < bottom;
    return line >= top || line < bottom;
}

// One pixel folded into an FNV-1a-32 state: the low byte, then the high byte.
inline u32 RenderHashFold(u32 h, u32 pixel) {
    h = (h ^ (pixel & 0xFF)) * 16777619u;
    return (h ^ (pixel >> 8)) * 16777619u;
}

// A line is cut into 30 chunks of 8 pixels; sets of them are 32-bit words (bit c: chunk c).
constexpr int kRenderChunks = kRenderWidth / 8;
constexpr u32 kRenderAllChunks = (1u << kRenderChunks) - 1;

// Which chunks of a line's window mask (240 bytes) have some pixel with mask bit k set, for
// k = 0..5 (BG0-BG3, sprites, effect).
void RenderMaskChunks(const u8* mask, u32 chunks[6]);

// Reads the current display registers into a snapshot.
void RenderSnapshotRegs(RenderRegs* out);

// Renderer start: MV8PC_RENDER_LAYERS, log-once counters, affine state.
void RenderBgInit();
// Line 0: remembers DISPCNT and latches BG2X/BG2Y into the affine reference point.
void RenderBgBeginFrame();
// Draws the four layers of one visible line (0..159). With `shown` (the line's window mask,
// 240 bytes), a layer's pixels that no window shows may be left undrawn (they keep whatever
// the layer line held), and a layer hidden on the whole line is marked not enabled.
void RenderBgLine(int line, const RenderRegs* regs, RenderLayers* out, const u8* shown = nullptr);
// The same with what the windows show given as chunk sets (bit c of shown[k]: some pixel of
// x = 8 c .. 8 c + 7 shows BG k); nullptr draws everything.
void RenderBgLineChunks(int line, const RenderRegs* regs, RenderLayers* out, const u32* shown);

// With gRenderMhlvBgClip and a window on: redraws the flipped tiles of the 4 bpp text BGs
// that a window segment cuts, as mHLV does.
void RenderBgMhlvCut(int line, const RenderRegs* regs, RenderLayers* layers);

void RenderSetLayerMask(u32 mask);
u32 RenderGetLayerMask();

// Logs "[render] <text> (logged once)" the first time slot `index` is hit; counts every hit.
void RenderLogOnce(int index, const char* format, ...) __attribute__((format(printf, 2, 3)));
u32 RenderLogHits(int index);
// Silences one slot (its counter becomes -1): nothing more is logged or counted there.
void RenderLogSilence(int index);

// The current BG2 internal reference point (28-bit signed, 8 fractional bits).
void RenderAffineGetRef(s32* outX, s32* outY);

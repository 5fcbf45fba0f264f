// Sprites, windows, colour effects and the composition of one scanline.
#pragma once
#include "port/render_bg.h"

// Where the renderer reads the machine's video memory.
struct RenderMem {
    const u8* vram;
    const u16* pltt;
    const u16* oam;
};
static_assert(sizeof(RenderMem) == 12);

enum RenderSpriteFlag : u8 {
    RENDER_OBJ_PIXEL = 1,    // a sprite pixel is here
    RENDER_OBJ_SEMI = 2,     // that sprite is semi-transparent
    RENDER_OBJ_WINDOW = 4,   // an OBJ-window sprite marked this pixel
};

struct RenderSpriteLine {
    u16 color[kRenderWidth];
    u8 priority[kRenderWidth];
    u8 flags[kRenderWidth];
    u8 oam[kRenderWidth];    // OAM number of the sprite that drew the pixel
    s32 cost;                // sprite cycles of the line
    u32 chunks;              // bit c: a sprite pixel may lie in x = 8 c .. 8 c + 7
};
static_assert(sizeof(RenderSpriteLine) == 1208);
static_assert(offsetof(RenderSpriteLine, flags) == 720 && offsetof(RenderSpriteLine, cost) == 1200);

// Window mask bits of one pixel.
constexpr u8 kWinBgMask = 0x0F, kWinObj = 0x10, kWinFx = 0x20;

extern "C" {
extern u32 gRenderBlendMode;           // 0 hardware 5-bit arithmetic, 1 mHLV 8-bit
extern u32 gRenderSemiIgnoresWinFx;    // 1: semi-transparent sprites blend where windows forbid effects
extern u32 gRenderObjCycleLimit;       // 1: the per-line sprite budget is enforced
extern void (*gRenderFxTripHook)(int index, int line, u32 detail);
extern u32 gRenderComposeAvx2;         // 1: the composition runs on AVX2 vectors (same results)
extern u32 gRenderSkipHidden;          // 1: no per-pixel work where no window shows a layer (same results)
}

// At start-up: AVX2 composition where the processor has it.
void RenderChooseVectors();

// Tripwires T1..T9 (first-hit counters).
enum RenderTrip {
    RENDER_TRIP_OBJ_256 = 1,
    RENDER_TRIP_OBJ_PROHIBITED = 2,
    RENDER_TRIP_OBJ_SHAPE3 = 3,
    RENDER_TRIP_MOSAIC = 4,
    RENDER_TRIP_DISPCNT = 5,
    RENDER_TRIP_WINDOW = 6,
    RENDER_TRIP_OBJ_TILE = 7,
    RENDER_TRIP_OBJ_BUDGET = 8,
    RENDER_TRIP_COEFF = 9,
};
u32 RenderFxTripCount(int index);
void RenderFxTripReset();

// One whole line: forced blank gives white; else sprites, windows, composition, overlays.
// With `outRgba`, the finished line is also written there as RGBA8888.
void RenderObjFxLine(int line, const RenderRegs* regs, const RenderMem* mem, const RenderLayers* layers, u16* out,
                     u32* outRgba = nullptr);
// The same in two halves, so the BG lines can be drawn in between knowing what the windows
// show: the sprite line and window mask of a line (not in forced blank), returned as the
// mask; then the composition, effects and overlays of that line.
// With gRenderSkipHidden, `chunks` (when given) receives which chunks show each layer and
// the effect (bits 0-5 of the mask, as RenderMaskChunks gives them), and the sprites are
// drawn only where the windows show them.
const u8* RenderObjWindowLine(int line, const RenderRegs* regs, const RenderMem* mem, u32 chunks[6] = nullptr);
void RenderFxLine(int line, const RenderRegs* regs, const RenderLayers* layers, u16* out, u32* outRgba = nullptr);
// Folds `count` BGR555 pixels into an FNV-1a-32 state (low byte, then high byte).
inline u32 RenderHashPixels(u32 h, const u16* pixels, int count) {
    for (int i = 0; i < count; i++) h = RenderHashFold(h, pixels[i]);
    return h;
}
void RenderObjLine(int line, u16 dispcnt, const RenderMem* mem, RenderSpriteLine* out);
void RenderWindowLine(int line, const RenderRegs* regs, const u8* spriteFlags, u8* mask);
// With `outRgba`, the composed line is also written there as RGBA8888.
void RenderComposeLine(const RenderRegs* regs, const RenderLayers* layers, u16 backdrop,
                       const RenderSpriteLine* sprites, const u8* mask, u16* out, u32* outRgba = nullptr);
// The highest line cost since the last call; resets it.
s32 RenderObjTakePeakCycles();

// Colour effects on BGR555 values; coefficients are taken as min(16, value & 31).
u16 RenderBlendAlpha(u16 top, u16 second, u32 eva, u32 evb);
u16 RenderBrighten(u16 c, u32 evy);
u16 RenderDarken(u16 c, u32 evy);
// The same in 8-bit channels (each 5-bit channel widened as (c << 3) | (c >> 2)).
u32 Mhlv8Unpack(u16 c);     // red | green << 8 | blue << 16
u16 Mhlv8Pack(u32 rgb8);    // each channel >> 3
u16 RenderBlendAlphaMhlv8(u16 top, u16 second, u32 eva, u32 evb);
u16 RenderBrightenMhlv8(u16 c, u32 evy);
u16 RenderDarkenMhlv8(u16 c, u32 evy);

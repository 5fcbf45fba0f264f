// The scanline renderer's driver: frame start, one call per visible line, frame end with
// the hash, the RGBA copy for the window and the PPM dumps.
#pragma once
#include "port/types.h"

constexpr int kRenderWideWidth = 284;

extern "C" {
extern u16 gRenderFrame555[160 * 240];    // the composed frame, BGR555
extern u32 gRenderFrameRgba[160 * 240];   // the same as RGBA8888 (red in the top byte)
extern u32 gRenderFramesDone;
extern u16 gRenderWide555[160 * kRenderWideWidth];
extern u32 gRenderWideRgba[160 * kRenderWideWidth];
extern u32 gRenderWideOn;                 // 1 while the 284-pixel frame is built
extern s32 gRenderWideOff;                // x of the 240-pixel picture in the wide frame (0..44)
extern u32 gRenderEnabled;                // 0: MV8PC_RENDER=0, no frame changes
}

// At start-up and after every soft reset.
void RenderInit();
void RenderSetWide(int on);

// From the frame scheduler: line 0, every visible line 0..159, after line 159.
void RenderBeginFrame();
void RenderLine(int line);
void RenderEndFrame();

void RenderFrameToRgba8888(const u16* frame555, u32* out);
// The conversion table itself: the RGBA8888 word of every BGR555 colour (bit 15 clear).
// Each channel's widening is an OR of its bits' parts, so the word of c is also
// table[c & 0xFF] | table[c & 0x7F00]: 384 entries that stay in the first-level cache.
const u32* RenderRgbaTable();
void RenderPixelsToRgba8888(const u16* pixels, u32* out, int count);
// Binary PPM (P6) of a 240 x 160 frame or of any size; 0, or -1 when not written.
int RenderDumpPpm555(const char* path, const u16* frame);
int RenderDumpPpm555Size(const char* path, const u16* pixels, int width, int height);
u32 RenderHashFrame555(const u16* frame);
// FNV-1a of the last finished frame (of the cleared frame before the first one). Worked out
// on the first call after a frame ends and kept until the next frame ends; read it between
// frames, as the lines of a frame being drawn change what it covers.
u32 RenderFrameHash();

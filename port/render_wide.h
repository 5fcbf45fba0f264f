// The widescreen side strips: with the 284-pixel frame on, the two strips beside the game's
// 240-pixel view are drawn by the port from what the battle map shows. Game code lists the
// sprites that reach a side each frame, the game's VBlank latches them with the camera and
// the map tiles, and the renderer draws the strips line by line from the latch. Outside the
// battle map, or when anything does not fit, the strips are black.
#pragma once
#include "port/render_bg.h"

// One listed sprite: screen position of the template's origin (game coordinates), the base
// attribute word, extra attribute bits and the template (count, then attributes 0-2 a piece).
struct WideObjEntry {
    s16 x;
    s16 y;
    u16 attributes;
    u16 extraBits;
    const u16* object;
};
static_assert(sizeof(WideObjEntry) == 12 && offsetof(WideObjEntry, object) == 8);

// One map HP bar: its 16 x 16 box, the unit sprite's position, attribute word, the matching
// object entry of the latch (-1 none), the unit sprite's template and the bar's pixels
// (BGR555, bit 15 opaque).
struct WideHpBarEntry {
    s16 x;
    s16 y;
    s16 unitX;
    s16 unitY;
    s16 attributes;
    s16 match;
    const u16* object;
    u16 pixels[16 * 16];
};
static_assert(sizeof(WideHpBarEntry) == 528 && offsetof(WideHpBarEntry, pixels) == 16);

constexpr int kWideObjMax = 128;
constexpr int kWideHpBarMax = 48;
constexpr int kWideStrip = 44;            // columns of both strips together
constexpr int kWideWindowW = 32;          // the latched tile window, in squares
constexpr int kWideWindowH = 16;

enum WideStatus {
    WIDE_STATUS_MAP = 0,
    WIDE_STATUS_NO_MAP_PROC = 1,
    WIDE_STATUS_SUSPENDED = 2,
    WIDE_STATUS_SMALL_MAP = 3,
    WIDE_STATUS_CAMERA = 4,
    WIDE_STATUS_WEATHER = 5,
};

// What the strips are drawn from, latched once per game VBlank.
struct WideLatch {
    u32 frame;
    u8 ok;
    u8 suspended;
    u8 status;            // WIDE_STATUS_*
    u8 squaresShown;
    s16 cameraX, cameraY;
    s16 pos24, pos26;     // the battle-map state's words at 0x24 and 0x26
    s16 mapWidth, mapHeight;
    s16 viewOffset;       // the target of gRenderWideOff
    s16 windowX, windowY; // top-left square of the tile window
    u16 objCount;
    u16 movingCount;
    u16 hiddenMovingCount;
    u16 hpBarCount;
    WideObjEntry objs[kWideObjMax];
    WideHpBarEntry hpBars[kWideHpBarMax];
    u16 tiles[kWideWindowH][kWideWindowW][4];   // the four tile words of each square
    u8 codes[kWideWindowH][kWideWindowW];       // 0 none, 1 movement, 2 attack range
    u8 reserved[532];
};
static_assert(sizeof(WideLatch) == 32056);
static_assert(offsetof(WideLatch, objs) == 36 && offsetof(WideLatch, hpBars) == 36 + 12 * 128);

extern WideLatch gPortWide;

// ---- Read by the renderer driver ----
// Clears the strip state: offset 22, reason "row off", no lines done.
void RenderWideReset();
void RenderWideBeginFrame();
void RenderWideLine(int line, const RenderRegs* regs);
// 1 when the strips of that line were drawn into gRenderWide555.
int RenderWideLineDone(int line);
// The view offset for this frame, with whether the latch was usable and the black reason
// ("" when the strips are drawn).
int RenderWideFrameOff(int* outLatchOk, const char** outReason);
// The five extra figures of a "wide.log" line (" %d %d %d %d %d").
void RenderWideLogExtra(char* text, int size);
// The reason the strips of this frame are black, or null when they are drawn.
const char* RenderWideReason();

// ---- Pushed by game code (no-ops returning 0 while widescreen is off) ----
int PortWide_On();
// 1 when a span of `width` pixels starting at x reaches a side strip.
int PortWide_ReachesSide(int x, int width);
// Lists a sprite for the side strips; 1 when it was listed.
int PortWide_PushObj(int x, int y, const u16* object, int attributes);
int PortWide_PushObjEx(int x, int y, const u16* object, int attributes, int extraBits, int sidesOnly);
void PortWide_PushHpBar(int x, int y, int unitX, int unitY, const u16* object, int attributes, const u16* graphics);
void PortWide_NoteMu(int moving, int hiddenByFog);
void PortWide_PushPhaseBand(int y, int attributes);
// From the game's VBlank handler after the display buffers were flushed.
void PortWide_VBlankLatch();

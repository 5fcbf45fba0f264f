// The widescreen side strips: the lists game code pushes each frame, their latch at the
// game's VBlank together with the camera and the map's tiles, and the strips drawn line by
// line from the latch (map layer, a map-copy BG2, sprites and their HP bars).
#include "port/render_wide.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/render.h"
#include "port/render_obj.h"
#include "port/startup.h"

// Lets the area beside the 240-pixel view show the map and its objects instead of nothing. Pushes
// during a frame fill sPending and sPendingHp, and PortWide_VBlankLatch moves them into gPortWide
// with the camera, tile words and square codes, so drawing reads one consistent picture.
// RenderWideBeginFrame then compares the latch with the BG registers and screen memory, and leaves
// in sStrip either a reason not to draw or how each BG continues. RenderWideLine relies on that
// state, so it must run after it; it composes the strip columns with RenderComposeLine and writes
// them into gRenderWide555.
WideLatch gPortWide;

// What the game pushed this frame.
struct WidePending {
    u32 count;
    // The frame the list belongs to. The first push of a later frame empties the list, and the
    // latch ignores a list whose number is not the current frame.
    u32 frame;
    WideObjEntry objs[kWideObjMax];
    u32 moving;
    u32 hiddenMoving;
};
// This list keeps its own frame number because PendingFrame does not touch it; PortWide_PushHpBar
// restarts it by itself.
struct WidePendingHp {
    u32 count;
    u32 frame;
    WideHpBarEntry bars[kWideHpBarMax];
};
static WidePending sPending;
static WidePendingHp sPendingHp;

// How BG2 goes into the strips.
enum WideBg2 : u8 {
    BG2_NONE = 0,       // off
    BG2_RANGE = 1,      // movement and range squares, drawn from the latched codes
    BG2_MAP = 2,        // a copy of the map, drawn from the latched tiles
    BG2_MAP_PAL5 = 3,   // the same in palette 5
    BG2_LOCAL = 4,      // stays inside the view: left out
    BG2_EDGE = 5,       // a blended effect: each strip repeats the view's edge pixel
};

// The renderer's strip state of the current frame.
struct WideStrip {
    // Set once a row of strips has been written and cleared at each frame start, so a row that was
    // skipped reads as not done.
    u8 lineDone[kRenderHeight];
    const char* reason;        // null while the strips are drawn
    char detail[96];
    u8 bg2Kind;                // WideBg2
    u8 rangeMiss;
    u8 squaresShown;           // the phase banner's squares are on BG1
    // The pattern variant and time FindBanner matched; RenderWideLine passes them back to
    // BannerSquare to continue the pattern outside the view.
    u8 bannerFlip, bannerTime;
    // 1 while gRenderWideOff is still stepping towards its target.
    u8 sliding;
    s8 lastKind;               // -1 none yet, 0 shown, 1 suspended
    u8 logOn;
    // The attack word seen most often in the view, used for rows that have no entry in rowShade.
    u16 attackWord;
    u16 rowShade[11][2];       // first and last attack word of each view row of squares
    // Only entries 2 and 3 are filled, by FindReference, and they hold a usable value only after
    // it returned true.
    s32 refX[4], refY[4];      // map pixel of view pixel (0, 0), per BG
    u32 loggedState;
};
static WideStrip sStrip;

PORT_STATE_SESSION(gPortWide)
PORT_STATE_SESSION(sPending)
PORT_STATE_SESSION(sPendingHp)
PORT_STATE_SESSION(sStrip)

// Width and height of the sprite shapes (shape, size).
static const u8 kObjW[3][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}};
// Shape 0 is square, 1 wide and 2 tall; for example shape 1, size 2 is 32 x 16. There is no row
// for shape 3, so callers must skip that shape before indexing.
static const u8 kObjH[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};

static const u8* Vram();
static const u16* Pltt();

// The BGR555 colour (0x8000 transparent) of a 4 bpp text-BG tile word at pixel (px, py) of its tile.
static u16 TilePixelOf(u16 word, int px, int py, u32 charBase) {
    // A flipped tile is read by mirroring the pixel position, not the data.
    if (word & 0x400) px = 7 - px;
    if (word & 0x800) py = 7 - py;
    // A tile takes 32 bytes, 4 per row, with the left pixel of each pair in the low nibble. Pixel
    // (5, 2) is at byte 2 * 4 + 2 = 10, high nibble. The mask keeps the read inside the 64 KiB of
    // BG memory.
    const u8 b = Vram()[(charBase + (word & 0x3FFu) * 32u + (u32)py * 4 + (u32)px / 2) & 0xFFFF];
    const int v = (px & 1) ? b >> 4 : b & 15;
    // Colour index 0 is transparent in every palette, so it must not reach the palette lookup.
    if (!v) return kRenderTransparent;
    return Pltt()[(word >> 12) * 16 + v] & 0x7FFF;
}

// Indexed by gPortWide.status, so the order must follow the WIDE_STATUS values.
static const char* const kStatusReason[] = {"map", "no map proc", "map suspended", "small map", "camera", "weather"};

// ---- Pushed by game code ----

int PortWide_On() { return gRenderWideOn ? 1 : 0; }

// Tests 44 pixels on both sides, the widest either strip can be, because the split between left
// and right is decided later. `x + width` is one past the last pixel, so -43 means the last pixel
// is at -44, the outermost left column.
int PortWide_ReachesSide(int x, int width) {
    if (!gRenderWideOn) return 0;
    return (x < 0 && x + width >= -43) || (x < 284 && x + width > 240);
}

// Starts the lists over on the first push or note of a new frame; later calls in the same frame
// change nothing.
static void PendingFrame() {
    if (sPending.frame == gPortFrameCount) return;
    sPending.frame = gPortFrameCount;
    sPending.count = 0;
    sPending.moving = 0;
    sPending.hiddenMoving = 0;
}

// Stores the whole object when at least one of its pieces reaches a strip, and returns 1 only
// then. `object` is a piece count followed by three attribute words per piece. Only the pointer is
// kept and DrawSprites reads through it, so the template must stay valid and unchanged until the
// frame's strips are drawn.
int PortWide_PushObjEx(int x, int y, const u16* object, int attributes, int extraBits, int sidesOnly) {
    if (!gRenderWideOn || !object) return 0;
    PendingFrame();
    if (sPending.count >= (u32)kWideObjMax) return 0;
    bool reaches = false;
    const int pieces = object[0];
    for (int i = 0; i < pieces; i++) {
        const u16 a0 = object[1 + 3 * i], a1 = object[2 + 3 * i];
        const int shape = a0 >> 14;
        const int mode = (a0 >> 8) & 3;
        // Shape 3 has no size in the tables, and mode 2 is a hidden piece.
        if (shape == 3 || mode == 2) continue;
        int w = kObjW[shape][a1 >> 14], h = kObjH[shape][a1 >> 14];
        // Mode 3 is a double-size affine piece, whose box is twice the sprite's size in both
        // directions.
        if (mode == 3) {
            w *= 2;
            h *= 2;
        }
        // The template's y is a signed byte: 0xF0 means 16 pixels above the object's position.
        const int top = y + (s8)(a0 & 0xFF);
        if (top + h <= 0 || top >= kRenderHeight) continue;
        // Sign-extends the 9-bit x: 0x1F0 becomes -16.
        const int left = x + ((s32)((a1 & 0x1FF) << 23) >> 23);
        const int right = left + w;
        // With sidesOnly, one piece that overlaps the view drops the whole object, so what is
        // pushed lies entirely outside it.
        if (sidesOnly && left < 240 && right > 0) return 0;
        if ((left < 0 && right >= -43) || (right > 240 && left <= 283)) reaches = true;
    }
    if (!reaches) return 0;
    WideObjEntry* e = &sPending.objs[sPending.count++];
    e->x = (s16)x;
    e->y = (s16)y;
    e->attributes = (u16)attributes;
    e->extraBits = (u16)extraBits;
    e->object = object;
    return 1;
}

int PortWide_PushObj(int x, int y, const u16* object, int attributes) {
    return PortWide_PushObjEx(x, y, object, attributes, 0, 0);
}

// The pixels are copied here, so the caller may reuse `graphics` at once, but it must hold as many
// bytes as the entry's pixel array. `object` is kept as a pointer. unitX and unitY are the
// position the unit's own sprite was pushed with; the latch uses them to find that sprite.
void PortWide_PushHpBar(int x, int y, int unitX, int unitY, const u16* object, int attributes, const u16* graphics) {
    if (!gRenderWideOn || !object || !graphics) return;
    if (sPendingHp.frame != gPortFrameCount) {
        sPendingHp.frame = gPortFrameCount;
        sPendingHp.count = 0;
    }
    if (sPendingHp.count >= (u32)kWideHpBarMax) return;
    WideHpBarEntry* e = &sPendingHp.bars[sPendingHp.count++];
    e->x = (s16)x;
    e->y = (s16)y;
    e->unitX = (s16)unitX;
    e->unitY = (s16)unitY;
    e->attributes = (s16)attributes;
    e->match = -1;
    e->object = object;
    memcpy(e->pixels, graphics, sizeof e->pixels);
}

// A call adds to at most one counter, and `moving` wins over `hiddenByFog`. The counters only feed
// the numbers of RenderWideLogExtra.
void PortWide_NoteMu(int moving, int hiddenByFog) {
    if (!gRenderWideOn) return;
    PendingFrame();
    if (moving) sPending.moving++;
    else if (hiddenByFog) sPending.hiddenMoving++;
}

// The phase banner's two square templates (64 x 32 each) at the view's two edges.
static const u16 kPhaseBandLeft[] = {1, 0x4000, 0xC000 | (0x1FF & -64), 0};
// 0x4000 is shape 1 and 0xC000 is size 3, hence 64 x 32. In the left template 0x1FF & -64 is
// 0x1C0, which sign-extends to -64: pushed at x = 0 it covers -64 to -1. The right one, pushed at
// x = 240, covers 240 to 303.
static const u16 kPhaseBandRight[] = {1, 0x4000, 0xC000, 0};

void PortWide_PushPhaseBand(int y, int attributes) {
    if (!gRenderWideOn) return;
    PortWide_PushObjEx(0, y, kPhaseBandLeft, attributes, 0, 1);
    PortWide_PushObjEx(240, y, kPhaseBandRight, attributes, 0, 1);
}

// ---- Latch ----

static int LatchMapState() {
    // Each early return leaves the remaining latch fields as they were. That is harmless because
    // `ok` is then 0 and FrameReason stops before using them.
    if (!Proc_Find(gProc_BMapMain)) return WIDE_STATUS_NO_MAP_PROC;
    const int w = gBmMapSize.x, h = gBmMapSize.y;
    if (w < 15 || h < 10 || w > 64 || h > 64) return WIDE_STATUS_SMALL_MAP;
    // Camera and size are stored before the camera test so that FrameReason can print them when
    // the test fails.
    gPortWide.cameraX = gBmSt.cameraX;
    gPortWide.cameraY = gBmSt.cameraY;
    gPortWide.mapWidth = (s16)w;
    gPortWide.mapHeight = (s16)h;
    const int cx = gBmSt.cameraX, cy = gBmSt.cameraY;
    // The view may hang over a map edge by at most 16 pixels. On a map 20 squares wide the limit
    // is 320 - 224 = 96, where the view ends at 336.
    if (cx < -16 || cx > w * 16 - 224 || cy < -16 || cy > h * 16 - 144) return WIDE_STATUS_CAMERA;
    switch (gPlaySt.chapterWeatherId) {
        case 1: case 2: case 4: case 5: case 6: case 7: return WIDE_STATUS_WEATHER;
        default: break;
    }
    gPortWide.pos24 = gBmSt.mapRenderOriginX;
    gPortWide.pos26 = gBmSt.mapRenderOriginY;
    gPortWide.squaresShown = gBmSt.gameStateBits & 1;
    // `left` is the map pixel at the left end of the 284-pixel picture. From 18 squares (288
    // pixels) on, the map can fill it, so cx - 22 is clamped to the map: with 20 squares, cx = 0
    // gives left 0 and offset 0, and cx = 80 gives left 36 and offset 44, so one side takes the
    // full strip. A narrower map is centred: 15 squares give left -22.
    int left = w < 18 ? (w * 16 - 284) >> 1 : (cx - 22 < 0 ? 0 : (cx - 22 > w * 16 - 284 ? w * 16 - 284 : cx - 22));
    if (w >= 18 && left < 0) left = 0;
    int off = cx - left;
    // The camera may stand 16 pixels outside the map, which would make the offset negative.
    if (off < 0) off = 0;
    if (off > 44) off = 44;
    gPortWide.viewOffset = (s16)off;
    // The window starts 8 squares left of the camera and 3 above it. That leaves 128 pixels on the
    // left for a 44-pixel strip plus the 32 pixels a BG's scroll may differ from the camera, and
    // 48 above for the same difference.
    gPortWide.windowX = (s16)(cx / 16 - 8);
    gPortWide.windowY = (s16)(cy / 16 - 3);
    for (int r = 0; r < kWideWindowH; r++)
        for (int c = 0; c < kWideWindowW; c++) {
            const int x = gPortWide.windowX + c, y = gPortWide.windowY + r;
            u16* words = gPortWide.tiles[r][c];
            // A square without tile words becomes four zero words, which also keeps it from
            // getting a code below.
            if (!PortWide_BmTileWords(x, y, words)) memset(words, 0, 8);
            u8 code = 0;
            const bool onMap = x >= 0 && y >= 0 && x < w && y < h;
            if (gPortWide.squaresShown && onMap && (words[0] | words[1] | words[2] | words[3])) {
                // Code 1 is a movement square and 2 a range square; movement wins when both apply.
                // A null movement map reads as 0xFF, meaning out of reach, and a null range map as
                // 0. FindRangeLayer later requires BG2 to agree with these codes.
                const u8 move = gBmMapMovement ? gBmMapMovement[y][x] : 0xFF;
                const u8 range = gBmMapRange ? gBmMapRange[y][x] : 0;
                if (move < 0x80) code = 1;
                else if (range) code = 2;
            }
            gPortWide.codes[r][c] = code;
        }
    // Both results count as drawable; the suspended one only changes the offset that
    // RenderWideBeginFrame aims for.
    return gBmSt.dispSuspendCount ? WIDE_STATUS_SUSPENDED : WIDE_STATUS_MAP;
}

void PortWide_VBlankLatch() {
    // Drops everything while the strips are off, so that no old objects appear when they are
    // switched on again.
    if (!gRenderWideOn) {
        sPending.count = sPending.moving = sPending.hiddenMoving = 0;
        sPendingHp.count = 0;
        gPortWide.objCount = gPortWide.movingCount = gPortWide.hiddenMovingCount = gPortWide.hpBarCount = 0;
        return;
    }
    gPortWide.frame = gPortFrameCount;
    // Without this test, a frame in which nothing was pushed would show the objects of an earlier
    // one.
    const bool current = sPending.frame == gPortFrameCount;
    gPortWide.objCount = (u16)(current ? sPending.count : 0);
    memcpy(gPortWide.objs, sPending.objs, sizeof(WideObjEntry) * gPortWide.objCount);
    gPortWide.movingCount = (u16)(current ? sPending.moving : 0);
    gPortWide.hiddenMovingCount = (u16)(current ? sPending.hiddenMoving : 0);
    // A list is latched once: a second latch in the same frame finds only what was pushed in
    // between.
    sPending.count = sPending.moving = sPending.hiddenMoving = 0;

    const bool hpCurrent = sPendingHp.frame == gPortFrameCount;
    gPortWide.hpBarCount = (u16)(hpCurrent ? sPendingHp.count : 0);
    for (int i = 0; i < gPortWide.hpBarCount; i++) {
        WideHpBarEntry* bar = &gPortWide.hpBars[i];
        *bar = sPendingHp.bars[i];
        // A bar belongs to the latched object with the same position, template and attributes; if
        // several agree, the last one is taken. It stays -1 when the object was not latched, and
        // DrawSprites then leaves the bar out.
        bar->match = -1;
        for (int k = 0; k < gPortWide.objCount; k++) {
            const WideObjEntry* o = &gPortWide.objs[k];
            // The object keeps its attributes unsigned and the bar signed. Without the cast,
            // 0x8C00 would compare as 35840 against -29696 and not match.
            if (o->x == bar->unitX && o->y == bar->unitY && o->object == bar->object && (s16)o->attributes == bar->attributes)
                bar->match = (s16)k;
        }
    }
    sPendingHp.count = 0;

    gPortWide.status = (u8)LatchMapState();
    gPortWide.suspended = gPortWide.status == WIDE_STATUS_SUSPENDED;
    gPortWide.ok = gPortWide.status == WIDE_STATUS_MAP || gPortWide.status == WIDE_STATUS_SUSPENDED;
}

// ---- Renderer ----

void RenderWideReset() {
    // A lastKind of -1 makes the next frame take its offset at once instead of sliding, and
    // loggedState is set to a value meant to differ from the first real state.
    memset(&sStrip, 0, sizeof sStrip);
    sStrip.reason = "row off";
    sStrip.lastKind = -1;
    sStrip.loggedState = ~0u;
    gRenderWideOff = 22;
}

int RenderWideLineDone(int line) { return line >= 0 && line < kRenderHeight && sStrip.lineDone[line]; }

const char* RenderWideReason() { return sStrip.reason; }

// Either output pointer may be null. The reason is an empty string, not null, while the strips are
// drawn.
int RenderWideFrameOff(int* outLatchOk, const char** outReason) {
    if (outLatchOk) *outLatchOk = gPortWide.ok;
    if (outReason) *outReason = sStrip.reason ? sStrip.reason : "";
    return gRenderWideOff;
}

static const u8* Vram() { return HlvPtr<const u8>(HLV_VRAM_BASE); }
static const u16* Pltt() { return HlvPtr<const u16>(HLV_PLTT_BASE); }

// Rounds down where C++ division rounds towards zero: -1 gives -1 and -17 gives -2. Plain division
// would put the 15 pixels left of the map into square 0.
static int FloorDiv16(int v) { return v >= 0 ? v / 16 : -((15 - v) / 16); }

// The map pixel at view pixel (0, 0) for a BG's scroll; false when it is not near the camera.
static bool FindReference(const RenderRegs* regs, int bg, s32* outX, s32* outY) {
    // The 256-pixel screen repeats, so the scroll fixes the map position only modulo 256. The
    // difference from the camera is taken as a signed byte and added back to the camera. With
    // scroll 4, pos24 5 and camera 340, 84 - 340 = -256 gives a difference of 0 and a reference of
    // 340.
    const s32 rx = (regs->bghofs[bg] & 511) + gPortWide.pos24 * 16;
    const s32 ry = (regs->bgvofs[bg] & 511) + gPortWide.pos26 * 16;
    const s32 dx = (s8)(u8)((rx - gPortWide.cameraX) & 0xFF);
    const s32 dy = (s8)(u8)((ry - gPortWide.cameraY) & 0xFF);
    if (dx < -32 || dx > 32 || dy < -32 || dy > 32) return false;
    *outX = gPortWide.cameraX + dx;
    *outY = gPortWide.cameraY + dy;
    return true;
}

// Bits 8 to 12 of the control register choose the screen in steps of 2 KiB.
static const u16* BgScreen(const RenderRegs* regs, int bg) {
    return reinterpret_cast<const u16*>(Vram() + ((regs->bgcnt[bg] >> 8) & 31) * 0x800);
}

// The four screen entries of a map square in a BG's 32 x 32 screen (the map's ring of 16 x 16
// squares).
static void ScreenSquare(const u16* screen, int sx, int sy, u16 out[4]) {
    // The second modulo keeps the index positive left of or above the ring's origin: sx 3 with
    // pos24 5 gives -2, then 14, so tile columns 28 and 29. The order is top left, top right,
    // bottom left, bottom right, the same as in the latched tiles.
    const int rx = ((sx - gPortWide.pos24) % 16 + 16) % 16, ry = ((sy - gPortWide.pos26) % 16 + 16) % 16;
    out[0] = screen[(ry * 2) * 32 + rx * 2];
    out[1] = screen[(ry * 2) * 32 + rx * 2 + 1];
    out[2] = screen[(ry * 2 + 1) * 32 + rx * 2];
    out[3] = screen[(ry * 2 + 1) * 32 + rx * 2 + 1];
}

// The latched square (window column, row) of a map square; false outside the window.
static bool WindowCell(int sx, int sy, int* c, int* r) {
    *c = sx - gPortWide.windowX;
    *r = sy - gPortWide.windowY;
    // `c` and `r` are written even when this returns false, so they may index the latch only after
    // a true result.
    return *c >= 0 && *r >= 0 && *c < kWideWindowW && *r < kWideWindowH;
}

static bool OnMap(int sx, int sy) { return sx >= 0 && sy >= 0 && sx < gPortWide.mapWidth && sy < gPortWide.mapHeight; }

// CHECK_PAL5 accepts for each word either the latched word or that word with its palette raised by
// 5, so a screen that is only partly recoloured passes too.
enum ScreenCheck { CHECK_EQUAL, CHECK_ZERO, CHECK_PAL5 };

// Compares a BG's screen with the latched tiles over every square the view touches.
static bool CheckBgScreen(const RenderRegs* regs, int bg, ScreenCheck mode) {
    const u16* screen = BgScreen(regs, bg);
    const s32 rx = sStrip.refX[bg], ry = sStrip.refY[bg];
    // The last row and column come from the last visible pixel. With refX 0 the view touches
    // squares 0 to 14; with refX 8 it reaches pixel 247 and so square 15.
    for (int sy = FloorDiv16(ry); sy <= FloorDiv16(ry + kRenderHeight - 1); sy++)
        for (int sx = FloorDiv16(rx); sx <= FloorDiv16(rx + kRenderWidth - 1); sx++) {
            int c, r;
            if (!WindowCell(sx, sy, &c, &r)) return false;
            // Off-map squares are not compared, since there is no map content they would have to
            // equal.
            if (!OnMap(sx, sy)) continue;
            u16 vram[4];
            ScreenSquare(screen, sx, sy, vram);
            const u16* words = gPortWide.tiles[r][c];
            for (int k = 0; k < 4; k++) {
                if (mode == CHECK_ZERO && vram[k] != 0) return false;
                if (mode == CHECK_EQUAL && vram[k] != words[k]) return false;
                if (mode == CHECK_PAL5 && vram[k] != words[k] && (u16)(vram[k] - words[k]) != 0x5000) return false;
            }
        }
    return true;
}

// Accepts only 256 x 256 screens with 16-colour tiles and no mosaic, the one layout ScreenSquare
// and TilePixelOf can read.
static bool PlainTextBg(u16 cnt) { return ((cnt >> 14) & 3) == 0 && !(cnt & 0x40) && !(cnt & 0x80); }

// The pattern square (column m, row l) of the phase banner at time t.
static void BannerSquare(int m, int l, int t, int flip, u16 out[4]) {
    // The pattern runs diagonally: one more step of t equals one column to the left. For m 0, l 0,
    // t 10, b is 11; unflipped e is 4, so the first tile is 0x5104, and flipped e is 10, so it is
    // 0x550B. Clamping b makes the formula valid for columns outside the view as well.
    int b = m + 21 - l - t;
    b = b < 0 ? 0 : b > 16 ? 16 : b;
    if (!flip) {
        const int e = (16 - b) & ~1;
        out[0] = (u16)(0x5100 + e); out[1] = (u16)(0x5101 + e); out[2] = (u16)(0x5120 + e); out[3] = (u16)(0x5121 + e);
    } else {
        const int e = b & ~1;
        // These words carry the horizontal flip bit 0x400, so the left and right tile of each pair
        // trade places.
        out[0] = (u16)(0x5501 + e); out[1] = (u16)(0x5500 + e); out[2] = (u16)(0x5521 + e); out[3] = (u16)(0x5520 + e);
    }
}

static void FindBanner(const RenderRegs* regs) {
    const u16 cnt = regs->bgcnt[1];
    if (!(regs->dispcnt & 0x200) || regs->bghofs[1] || regs->bgvofs[1] || !PlainTextBg(cnt)) return;
    const u16* screen = BgScreen(regs, 1);
    // A cheap look at the first entry avoids trying all 72 patterns on screens that cannot be the
    // banner.
    if ((screen[0] >> 12) != 5 || (screen[0] & 0x3FF) < 0x100 || (screen[0] & 0x3FF) > 0x13F) return;
    for (int f = 0; f < 2; f++)
        for (int t = 0; t < 36; t++) {
            // All 15 x 10 squares of the view must match; the first mismatch ends this try, and
            // the first full match is taken.
            bool all = true;
            for (int l = 0; l < 10 && all; l++)
                for (int m = 0; m < 15 && all; m++) {
                    u16 want[4];
                    BannerSquare(m, l, t, f, want);
                    const u16 got[4] = {screen[(2 * l) * 32 + 2 * m], screen[(2 * l) * 32 + 2 * m + 1],
                                        screen[(2 * l + 1) * 32 + 2 * m], screen[(2 * l + 1) * 32 + 2 * m + 1]};
                    all = memcmp(want, got, sizeof want) == 0;
                }
            if (all) {
                sStrip.squaresShown = 1;
                sStrip.bannerFlip = (u8)f;
                sStrip.bannerTime = (u8)t;
                return;
            }
        }
}

// Tests BG2 as the movement and range layer; false on a miss (with the detail noted).
static bool FindRangeLayer(const RenderRegs* regs) {
    // Classifies each square by its four screen words and demands the class that the latch gave
    // it. Agreement over the whole view is what allows the strips to be drawn from the codes
    // alone.
    const u16* screen = BgScreen(regs, 2);
    const s32 rx = sStrip.refX[2], ry = sStrip.refY[2];
    int count5280 = 0, count5284 = 0;
    const int top = FloorDiv16(ry), left = FloorDiv16(rx);
    for (int sy = top; sy <= FloorDiv16(ry + kRenderHeight - 1); sy++) {
        u16 first = 0, last = 0;
        for (int sx = left; sx <= FloorDiv16(rx + kRenderWidth - 1); sx++) {
            int c, r;
            if (!WindowCell(sx, sy, &c, &r)) {
                snprintf(sStrip.detail, sizeof sStrip.detail, ": range square %d,%d is outside the window", sx, sy);
                return false;
            }
            u16 v[4];
            ScreenSquare(screen, sx, sy, v);
            // Stays -1 for words of no known kind, which differs from every latched code and so
            // ends in a miss.
            int code = -1;
            if (!(v[0] | v[1] | v[2] | v[3])) {
                code = 0;
            } else if (v[0] == 0x4280 && v[1] == 0x4281 && v[2] == 0x4282 && v[3] == 0x4283) {
                code = 1;
            } else {
                for (u16 w : {(u16)0x5280, (u16)0x5284})
                    if (v[0] == w && v[1] == w + 1 && v[2] == w + 2 && v[3] == w + 3) {
                        code = 2;
                        if (!first) first = w;
                        last = w;
                        (w == 0x5280 ? count5280 : count5284)++;
                    }
            }
            // Off the map the screen has to be blank.
            const int latched = OnMap(sx, sy) ? gPortWide.codes[r][c] : 0;
            if (code != latched) {
                snprintf(sStrip.detail, sizeof sStrip.detail, ": range square %d,%d is %04X in VRAM, class %d in the maps",
                         sx, sy, v[0], latched);
                return false;
            }
        }
        const int row = sy - top;
        if (row >= 0 && row < 11) {
            // The leftmost and rightmost attack words of the row, which the left and right strip
            // continue.
            sStrip.rowShade[row][0] = first;
            sStrip.rowShade[row][1] = last;
        }
    }
    // A tie goes to 0x5280.
    sStrip.attackWord = count5284 > count5280 ? 0x5284 : 0x5280;
    return true;
}

// BG2's pixel at view (x, y) under a line's registers (0x8000 transparent).
static u16 Bg2PixelAt(const RenderRegs* regs, int x, int y) {
    const u16* screen = BgScreen(regs, 2);
    // The masks wrap at 256 pixels, as the hardware does for this screen size.
    const int bx = (regs->bghofs[2] + x) & 255, by = (regs->bgvofs[2] + y) & 255;
    const u16 word = screen[(by / 8) * 32 + bx / 8];
    return TilePixelOf(word, bx & 7, by & 7, ((regs->bgcnt[2] >> 2) & 3) * 0x4000u);
}

static void Bg2Unknown(const RenderRegs* regs) {
    snprintf(sStrip.detail, sizeof sStrip.detail, ": BG2CNT %04X, scroll %d,%d, BLDCNT %04X, BLDALPHA %04X", regs->bgcnt[2],
             regs->bghofs[2], regs->bgvofs[2], regs->bldcnt, regs->bldalpha);
}

// How BG2 goes into the strips; false when it cannot be decided.
static bool DecideBg2(const RenderRegs* regs) {
    // With BG2 off, bg2Kind stays at the BG2_NONE that RenderWideBeginFrame set.
    if (!(regs->dispcnt & 0x400)) return true;
    const bool found = PlainTextBg(regs->bgcnt[2]) && FindReference(regs, 2, &sStrip.refX[2], &sStrip.refY[2]);
    if (found && gPortWide.squaresShown) {
        if (FindRangeLayer(regs)) {
            sStrip.bg2Kind = BG2_RANGE;
            return true;
        }
        // Not final: BG2 may hold something else while squares are marked as shown, so the other
        // tests still run.
        sStrip.rangeMiss = 1;
    }
    // Must come before the palette 5 test, which also passes when all words are equal and would
    // draw a plain copy in the wrong palette.
    if (found && CheckBgScreen(regs, 2, CHECK_EQUAL)) {
        sStrip.bg2Kind = BG2_MAP;
        return true;
    }
    // An empty screen inside the map has nothing to continue into the strips.
    if (found && CheckBgScreen(regs, 2, CHECK_ZERO)) {
        sStrip.bg2Kind = BG2_LOCAL;
        return true;
    }
    if (found && CheckBgScreen(regs, 2, CHECK_PAL5)) {
        sStrip.bg2Kind = BG2_MAP_PAL5;
        return true;
    }
    // By its edge pixels: a thin band on both edges stays in the view.
    int leftLines = 0, rightLines = 0;
    // Counts the lines that have a visible pixel within 8 pixels of each edge. Up to 48 of the 160
    // lines counts as content that ends inside the view.
    for (int y = 0; y < kRenderHeight; y++) {
        bool l = false, r = false;
        for (int x = 0; x < 8; x++) {
            l = l || Bg2PixelAt(regs, x, y) != kRenderTransparent;
            r = r || Bg2PixelAt(regs, kRenderWidth - 1 - x, y) != kRenderTransparent;
        }
        leftLines += l;
        rightLines += r;
    }
    // A side without a strip does not matter. gRenderWideOff still holds the previous frame's
    // value here, because RenderWideBeginFrame updates it after this decision.
    const bool leftOk = gRenderWideOff == 0 || leftLines <= 48;
    const bool rightOk = gRenderWideOff == kWideStrip || rightLines <= 48;
    // The second case covers a BG2 that is as good as invisible: no window is on, it is
    // alpha-blended over BG3 and the backdrop, and its own weight is at most 1/16.
    if ((leftOk && rightOk) ||
        (!(regs->dispcnt & 0xE000) && (regs->bldcnt & 0x28C4) == 0x2844 && (regs->bldalpha & 0x1E) == 0)) {
        sStrip.bg2Kind = BG2_LOCAL;
        return true;
    }
    // Alpha blending with BG2 on top and BG3 below.
    if ((regs->bldcnt & 0x8C4) == 0x844) {
        sStrip.bg2Kind = BG2_EDGE;
        return true;
    }
    Bg2Unknown(regs);
    return false;
}

// Returns null when the strips can be drawn. The order matters: latch age and status come before
// latched fields are used, and FindReference must fill refX[3] and refY[3] before CheckBgScreen
// reads them.
static const char* FrameReason(const RenderRegs* regs) {
    if (!gRenderWideOn) return "row off";
    // The subtraction is unsigned, so a latch number ahead of the current frame also counts as
    // stale.
    if (gPortFrameCount - gPortWide.frame > 2) return "stale latch";
    if (!gPortWide.ok) {
        if (gPortWide.status == WIDE_STATUS_CAMERA && sStrip.logOn)
            snprintf(sStrip.detail, sizeof sStrip.detail, ": camera %d,%d map %dx%d", gPortWide.cameraX,
                     gPortWide.cameraY, gPortWide.mapWidth, gPortWide.mapHeight);
        return kStatusReason[gPortWide.status < 6 ? gPortWide.status : 1];
    }
    // Needs BG mode 0, BG3 on and no forced blank.
    if ((regs->dispcnt & 7) != 0 || !(regs->dispcnt & 0x800) || (regs->dispcnt & 0x80)) return "mode";
    if (!PlainTextBg(regs->bgcnt[3])) return "bg3cnt";
    if (!FindReference(regs, 3, &sStrip.refX[3], &sStrip.refY[3])) return "scroll";
    if (!CheckBgScreen(regs, 3, CHECK_EQUAL)) return "bg3 not the map";
    FindBanner(regs);
    if (!DecideBg2(regs)) return "bg2";
    return nullptr;
}

void RenderWideBeginFrame() {
    memset(sStrip.lineDone, 0, sizeof sStrip.lineDone);
    sStrip.detail[0] = 0;
    sStrip.squaresShown = 0;
    sStrip.bg2Kind = BG2_NONE;
    sStrip.rangeMiss = 0;
    const char* log = getenv("MV8PC_WIDE_LOG");
    sStrip.logOn = log && strcmp(log, "1") == 0;
    RenderRegs regs;
    RenderSnapshotRegs(&regs);
    // Decided once, from the registers at this moment; RenderWideLine later receives registers of
    // its own for each line.
    sStrip.reason = FrameReason(&regs);

    const int kind = gPortWide.suspended ? 1 : 0;
    const int target = gPortWide.suspended ? 22 : gPortWide.viewOffset;
    // After "bg2" the map position is still known, so the offset keeps following it; for other
    // reasons it returns to the middle.
    if (sStrip.reason && strcmp(sStrip.reason, "bg2") != 0) {
        gRenderWideOff = 22;
        sStrip.sliding = 0;
    } else if (sStrip.lastKind >= 0 && (sStrip.sliding || kind != sStrip.lastKind)) {
        const int d = target - gRenderWideOff;
        // When the suspended state changes, the view slides by at most 3 pixels a frame: from 22
        // to 44 takes seven steps of 3 and one of 1. Otherwise the offset follows the target
        // directly, or the view would lag behind the camera.
        gRenderWideOff += d > 3 ? 3 : d < -3 ? -3 : d;
        sStrip.sliding = gRenderWideOff != target;
    } else {
        gRenderWideOff = target;
    }
    sStrip.lastKind = (s8)kind;

    if (sStrip.logOn) {
        // Mixes the values that matter into one number, so a line is logged when they change and
        // not on each frame.
        const u32 state = (u32)(uintptr_t)sStrip.reason ^ (u32)sStrip.bg2Kind << 4 ^ (u32)sStrip.rangeMiss << 7 ^
                          (u32)sStrip.attackWord << 8 ^ (u32)sStrip.squaresShown << 3 ^ (u32)gPortWide.objCount << 20 ^
                          (u32)gPortWide.hpBarCount << 27;
        if (state != sStrip.loggedState) {
            sStrip.loggedState = state;
            PortLog("[wide] frame %u: %s%s, BG2 %d%s, %u objects, %u HP bars\n", gPortFrameCount,
                    sStrip.reason ? sStrip.reason : "strips drawn", sStrip.detail, sStrip.bg2Kind,
                    sStrip.rangeMiss ? " (range miss)" : "", gPortWide.objCount, gPortWide.hpBarCount);
        }
    }
}

// Both paths write five numbers, so the columns stay aligned. In the last one, 1 is sliding, 2
// range, 4 local, 8 banner, 16 suspended and 32 edge.
void RenderWideLogExtra(char* text, int size) {
    if (size <= 0) return;
    if (sStrip.reason) {
        snprintf(text, (size_t)size, " %d %d %d %d %d", 0, 0, 0, 0, gPortWide.suspended * 16 + sStrip.sliding);
        return;
    }
    const int bits = sStrip.sliding | (sStrip.bg2Kind == BG2_RANGE) << 1 | (sStrip.bg2Kind == BG2_LOCAL) << 2 |
                     sStrip.squaresShown << 3 | gPortWide.suspended << 4 | (sStrip.bg2Kind == BG2_EDGE) << 5;
    snprintf(text, (size_t)size, " %d %d %d %d %d", gPortWide.objCount, gPortWide.movingCount,
             gPortWide.hiddenMovingCount, gPortWide.hpBarCount, bits);
}

// The latched square under map pixel (mx, my); null outside the window or the map.
static const u16* SquareAt(int mx, int my) {
    const int sx = FloorDiv16(mx), sy = FloorDiv16(my);
    int c, r;
    if (!OnMap(sx, sy) || !WindowCell(sx, sy, &c, &r)) return nullptr;
    return gPortWide.tiles[r][c];
}

static u16 WordPixel(const u16* words, int mx, int my, u32 charBase, u16 add) {
    // Picks the 8 x 8 quarter of the square: mx 27, my 5 gives quarter 1 and tile pixel (3, 5).
    // The masks also work for negative positions, where -1 & 15 is 15. `add` changes the palette
    // bits.
    const int q = ((my & 15) >= 8 ? 2 : 0) + ((mx & 15) >= 8 ? 1 : 0);
    return TilePixelOf((u16)(words[q] + add), mx & 7, my & 7, charBase);
}

// Strip columns are numbered without a gap, first left, then right. With offset 22, column 21 is
// view x -1 and column 22 is view x 240; in the wide row column 22 lies at 262, because the view
// fills 22 to 261.
static int ColumnViewX(int c) { return c < gRenderWideOff ? c - gRenderWideOff : c + kRenderWidth - gRenderWideOff; }
static int ColumnFrameX(int c) { return c < gRenderWideOff ? c : c + kRenderWidth; }

// Full-width buffers, although only the first kWideStrip entries carry strip pixels, because
// RenderComposeLine works on whole view lines.
static RenderLayers sWideLayers;
static RenderSpriteLine sWideSprites;
static u8 sWideMask[kRenderWidth];
static u16 sWideOut[kRenderWidth];
PORT_STATE_SESSION(sWideLayers)
PORT_STATE_SESSION(sWideSprites)
PORT_STATE_SESSION(sWideMask)
PORT_STATE_SESSION(sWideOut)

static void DrawSprites(int line, u16 dispcnt) {
    RenderSpriteLine* s = &sWideSprites;
    for (int c = 0; c < kWideStrip; c++) {
        s->color[c] = kRenderTransparent;
        // One below the lowest real priority, 3, so the first opaque pixel always gets in.
        s->priority[c] = 4;
        s->flags[c] = 0;
        s->oam[c] = 0xFF;
    }
    for (int k = 0; k < gPortWide.objCount; k++) {
        const WideObjEntry* o = &gPortWide.objs[k];
        const int pieces = o->object[0];
        for (int i = 0; i < pieces; i++) {
            // extraBits can add flips or size bits to attribute 1, while `attributes` is added to
            // attribute 2 and so moves tile, priority and palette.
            const u16 a0 = o->object[1 + 3 * i], a1 = (u16)(o->object[2 + 3 * i] | o->extraBits);
            const u16 a2 = (u16)(o->object[3 + 3 * i] + o->attributes);
            const int shape = a0 >> 14, objMode = (a0 >> 8) & 3, fx = (a0 >> 10) & 3;
            // Affine pieces need the OAM's matrices, which the lists do not carry: the map's
            // objects have none.
            if (shape == 3 || objMode != 0 || fx >= 2 || (a0 & 0x2000)) continue;
            const int w = kObjW[shape][a1 >> 14], h = kObjH[shape][a1 >> 14];
            const int top = o->y + (s8)(a0 & 0xFF);
            const int row = line - top;
            if (row < 0 || row >= h) continue;
            const int left = o->x + ((s32)((a1 & 0x1FF) << 23) >> 23);
            const int p = (a2 >> 10) & 3;
            for (int c = 0; c < kWideStrip; c++) {
                int col = ColumnViewX(c) - left;
                // On equal priority the earlier entry keeps the pixel, as lower OAM numbers do on
                // the hardware.
                if (col < 0 || col >= w || p >= s->priority[c]) continue;
                int r = row;
                if (a1 & 0x1000) col = w - 1 - col;
                if (a1 & 0x2000) r = h - 1 - r;
                // With one-dimensional mapping a sprite's tile rows follow each other; otherwise
                // they are 32 tiles apart. In a 32-pixel wide sprite, row 9, column 12 is tile +5
                // or +33.
                const u32 rowTiles = (dispcnt & 0x40) ? (u32)w / 8 : 32;
                const u32 tile = (a2 & 0x3FF) + (u32)(r / 8) * rowTiles + (u32)(col / 8);
                const u8 b = Vram()[0x10000 + ((tile * 32 + (u32)(r & 7) * 4 + (u32)(col & 7) / 2) & 0x7FFF)];
                const int v = (col & 1) ? b >> 4 : b & 15;
                if (!v) continue;
                // Sprite palettes start at entry 256.
                s->color[c] = Pltt()[256 + (a2 >> 12) * 16 + v] & 0x7FFF;
                s->priority[c] = (u8)p;
                s->flags[c] = (u8)(RENDER_OBJ_PIXEL | (fx == 1 ? RENDER_OBJ_SEMI : 0));
                // The list index, not a real OAM number; the HP bars below compare it with
                // `match`.
                s->oam[c] = (u8)k;
            }
        }
    }
    for (int k = 0; k < gPortWide.hpBarCount; k++) {
        const WideHpBarEntry* bar = &gPortWide.hpBars[k];
        const int row = line - bar->y;
        if (bar->match < 0 || row < 0 || row >= 16) continue;
        // object[3] is attribute 2 of the template's first piece.
        const int p = ((bar->attributes + bar->object[3]) >> 10) & 3;
        for (int c = 0; c < kWideStrip; c++) {
            const int col = ColumnViewX(c) - bar->x;
            if (col < 0 || col >= 16) continue;
            const u16 v = bar->pixels[row * 16 + col];
            if (!(v & 0x8000)) continue;
            // A bar covers its own unit and empty pixels but not another sprite, whatever the
            // priorities.
            if (!(s->flags[c] & RENDER_OBJ_PIXEL) || s->oam[c] == (u8)bar->match) {
                s->color[c] = v & 0x7FFF;
                s->priority[c] = (u8)p;
                s->flags[c] = RENDER_OBJ_PIXEL;
            }
        }
    }
}

void RenderWideLine(int line, const RenderRegs* regs) {
    // A line refused here keeps lineDone at 0.
    if (line < 0 || line >= kRenderHeight || sStrip.reason || (regs->dispcnt & 0x80)) return;
    RenderLayers* layers = &sWideLayers;
    u8 offMap[kWideStrip];
    for (int bg = 0; bg < 4; bg++) {
        for (int c = 0; c < kRenderWidth; c++) layers->px[bg][c] = kRenderTransparent;
        layers->enabled[bg] = 0;
        layers->priority[bg] = (u8)(regs->bgcnt[bg] & 3);
    }
    layers->backdrop = 0;

    // BG3: the map.
    const u32 bg3Char = ((regs->bgcnt[3] >> 2) & 3) * 0x4000u;
    layers->enabled[3] = 1;
    for (int c = 0; c < kWideStrip; c++) {
        const int mx = sStrip.refX[3] + ColumnViewX(c), my = sStrip.refY[3] + line;
        const u16* words = SquareAt(mx, my);
        // Remembered because these columns end up 0 whatever sprites or effects the composition
        // puts there.
        offMap[c] = words == nullptr;
        if (words) layers->px[3][c] = WordPixel(words, mx, my, bg3Char, 0);
    }

    // BG2: range squares, a map copy, or its edge pixels.
    if ((regs->dispcnt & 0x400) && sStrip.bg2Kind != BG2_LOCAL && sStrip.bg2Kind != BG2_NONE) {
        layers->enabled[2] = 1;
        const u32 bg2Char = ((regs->bgcnt[2] >> 2) & 3) * 0x4000u;
        const u16 edgeL = sStrip.bg2Kind == BG2_EDGE ? Bg2PixelAt(regs, 0, line) : 0;
        const u16 edgeR = sStrip.bg2Kind == BG2_EDGE ? Bg2PixelAt(regs, kRenderWidth - 1, line) : 0;
        for (int c = 0; c < kWideStrip; c++) {
            const int vx = ColumnViewX(c);
            const int mx = sStrip.refX[2] + vx, my = sStrip.refY[2] + line;
            u16 v = kRenderTransparent;
            if (sStrip.bg2Kind == BG2_EDGE) {
                v = vx < 0 ? edgeL : edgeR;
            } else if (sStrip.bg2Kind == BG2_RANGE) {
                const int sx = FloorDiv16(mx), sy = FloorDiv16(my);
                int cc, r;
                if (OnMap(sx, sy) && WindowCell(sx, sy, &cc, &r) && gPortWide.codes[r][cc]) {
                    const int q = ((mx & 8) ? 1 : 0) + ((my & 8) ? 2 : 0);
                    u16 word = 0x4280;
                    if (gPortWide.codes[r][cc] == 2) {
                        const int row = sy - FloorDiv16(sStrip.refY[2]);
                        // The left strip continues the row's first attack word and the right strip
                        // its last; 0 means there is none and the view's most common word is used.
                        const u16 shade = row >= 0 && row < 11 ? sStrip.rowShade[row][vx < 0 ? 0 : 1] : 0;
                        word = shade ? shade : sStrip.attackWord;
                    }
                    v = TilePixelOf((u16)(word + q), mx & 7, my & 7, bg2Char);
                }
            } else {
                const u16* words = SquareAt(mx, my);
                if (words) v = WordPixel(words, mx, my, bg2Char, sStrip.bg2Kind == BG2_MAP_PAL5 ? 0x5000 : 0);
            }
            layers->px[2][c] = v;
        }
    }

    // BG1: the phase banner's squares beyond the view.
    if (sStrip.squaresShown && (regs->dispcnt & 0x200) && !regs->bghofs[1] && !regs->bgvofs[1] &&
        ((regs->bldcnt >> 6) & 3) == 1 && (regs->bldcnt & 2)) {
        // Reached only while BG1 is unscrolled and is the upper layer of an alpha blend.
        layers->enabled[1] = 1;
        const u32 bg1Char = ((regs->bgcnt[1] >> 2) & 3) * 0x4000u;
        for (int c = 0; c < kWideStrip; c++) {
            const int vx = ColumnViewX(c);
            u16 words[4];
            // Columns left of the view need the rounded-down division: view x -1 belongs to
            // pattern column -1.
            BannerSquare(FloorDiv16(vx), line / 16, sStrip.bannerTime, sStrip.bannerFlip, words);
            layers->px[1][c] = WordPixel(words, vx & 15, line, bg1Char, 0);
        }
    }

    if (regs->dispcnt & 0x1000) {
        DrawSprites(line, regs->dispcnt);
    } else {
        for (int c = 0; c < kWideStrip; c++) {
            sWideSprites.color[c] = kRenderTransparent;
            sWideSprites.flags[c] = 0;
            sWideSprites.priority[c] = 4;
        }
    }
    // The composition reads the whole line, so the entries past the strips must hold no sprite.
    for (int c = kWideStrip; c < kRenderWidth; c++) {
        sWideSprites.color[c] = kRenderTransparent;
        sWideSprites.flags[c] = 0;
        sWideSprites.priority[c] = 4;
    }

    // Windows: each strip takes the effects of the view pixel at its edge.
    static const u8 kNoSpriteFlags[kRenderWidth] = {};
    u8 viewMask[kRenderWidth];
    // No sprite flags are passed, so OBJ windows mark nothing here.
    RenderWindowLine(line, regs, kNoSpriteFlags, viewMask);
    // Columns past the strips get 0x3F, all layers and effects allowed; their result is not
    // copied.
    for (int c = 0; c < kRenderWidth; c++) sWideMask[c] = c < kWideStrip ? viewMask[ColumnViewX(c) < 0 ? 0 : kRenderWidth - 1] : 0x3F;

    // A copy, so that the caller's registers keep BG0 enabled.
    RenderRegs fx = *regs;
    fx.dispcnt &= (u16)~0x100;   // BG0 stays in the view
    RenderComposeLine(&fx, layers, 0, &sWideSprites, sWideMask, sWideOut);
    u16* row = gRenderWide555 + line * kRenderWideWidth;
    // Writes only the strip columns and leaves the view's part of the row alone.
    for (int c = 0; c < kWideStrip; c++) row[ColumnFrameX(c)] = offMap[c] ? 0 : sWideOut[c];
    sStrip.lineDone[line] = 1;
}

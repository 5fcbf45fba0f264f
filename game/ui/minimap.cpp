// The minimap. Each 8 x 8 tile of it joins the 4 x 4 quarters of the cells of a 2 x 2 block of
// squares: terrain on BG1, unit dots on BG0. Window 0 is shaped line by line from two edge
// buffers (one shown, one drawn) while the minimap grows or shrinks.
#include "game/ui/minimap.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Runs the minimap from a script: lock the game, paint the map once into tiles, open a window over
// it, scroll the camera until a key closes it, then put the layers back. The shared scratch buffer
// holds first the cell graphics and later the flash palettes, so painting has to come before the
// flash set-up. During the two animations the frame code draws one edge buffer and swaps it in,
// and the HBlank handler picks it up between frames. The tile choosers look at a square's
// neighbours to find the cell that joins them.
enum : int {
    kSongOpen = 120,
    kSongClose = 121,
    kTerrainPalette = 3,
    kLines = 160,
    kCellBytes = 32,
};

// Both edge buffers lie in one block: 160 lines of two s16 values take 640 bytes, so the second
// starts at byte 640.
s16* WinBufA() { return reinterpret_cast<s16*>(gMinimapWinBuf); }
s16* WinBufB() { return reinterpret_cast<s16*>(gMinimapWinBuf + 640); }

MinimapProc* AsMinimap(Proc* proc) { return reinterpret_cast<MinimapProc*>(proc); }

// Squares off the map read as -1, so the neighbour tests can look past the border without range
// checks of their own.
int TerrainAt(int x, int y) {
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) return -1;
    return gBmMapTerrain[y][x];
}

// The neighbour mask (below 8, above 4, right 2, left 1) of the squares the test accepts.
template <typename F>
int NeighbourMask(int x, int y, F matches) {
    // Matches below and to the right give 8 + 2 = 10. The mask runs from 0 to 15, so a joined set
    // takes sixteen cells.
    return (matches(TerrainAt(x, y + 1)) ? 8 : 0) | (matches(TerrainAt(x, y - 1)) ? 4 : 0) |
           (matches(TerrainAt(x + 1, y)) ? 2 : 0) | (matches(TerrainAt(x - 1, y)) ? 1 : 0);
}

// Terrains 0, 54 and 61 count as 21, so these squares join each other. The off-map -1 passes
// through unchanged.
int NormalizeSeaMinimapTerrain(int t) { return t == 0 || t == 54 || t == 61 ? 21 : t; }
int NormalizeWaterMinimapTerrain(int t) { return t == 0 || t == 23 || t == 26 || t == 63 ? 60 : t; }
bool IsCliffWater(int t) { return t == 21 || t == 22 || t == 54; }

// Rows of the flash palette in playing order: a quick rise to row 7, then a slow fall to row 0.
// Minimap_Main holds each entry for 4 clock counts, 64 for the whole cycle.
const s8 kFlashRowSeq[16] = {0, 4, 7, 6, 5, 4, 3, 2, 2, 1, 1, 1, 0, 0, 0, 0};

// ---- Window shaping ----

void ShapeWindow(MinimapProc* p, int a, int angle) {
    // The corners are scaled by a (256 is full size), turned by angle and moved to the screen's
    // centre. The shift by 20 takes off 8 bits for a and 12 for the sine and cosine. At a = 0 the
    // corners coincide, so no edge is drawn and the window is empty.
    const int s = SinLookup(angle), c = CosLookup(angle);
    const int w = p->halfW, h = p->halfH;
    // The corners go clockwise on screen and turning keeps that order. Right-hand edges therefore
    // run down and left-hand edges up, which is how AddEdgeToWinBuf tells the sides apart.
    const int cx[4] = {-w, w, w, -w}, cy[4] = {-h, -h, h, h};
    int px[4], py[4];
    for (int i = 0; i < 4; i++) {
        px[i] = ((c * cx[i] - s * cy[i]) * a >> 20) + 120;
        py[i] = ((s * cx[i] + c * cy[i]) * a >> 20) + 80;
    }
    s16* back = reinterpret_cast<s16*>(gMinimapWinBufPtrs[1]);
    // Edges write just the lines they cross, so lines of an earlier shape would stay without this
    // clearing.
    InitWinBuf(back);
    for (int i = 0; i < 4; i++) AddEdgeToWinBuf(back, px[i], py[i], px[(i + 1) & 3], py[(i + 1) & 3]);
    // The drawn buffer becomes the one shown from the next frame on.
    u16* front = gMinimapWinBufPtrs[0];
    gMinimapWinBufPtrs[0] = gMinimapWinBufPtrs[1];
    gMinimapWinBufPtrs[1] = front;
}

// Slot 0 is the finished buffer, slot 1 the one to draw next and slot 2 the one the HBlank handler
// reads. Both buffers are emptied, so an animation does not start with an old shape.
void ResetWinBufPtrs() {
    gMinimapWinBufPtrs[0] = reinterpret_cast<u16*>(WinBufB());
    gMinimapWinBufPtrs[2] = reinterpret_cast<u16*>(WinBufB());
    gMinimapWinBufPtrs[1] = reinterpret_cast<u16*>(WinBufA());
    InitWinBuf(WinBufA());
    InitWinBuf(WinBufB());
}

void SetAnimDisplay(int brightness) {
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x2000);
    gLCDControlBuffer.winV[0] = 160;
    gLCDControlBuffer.winV[1] = 0;
    gLCDControlBuffer.winInOut[0] = 0x3F;          // inside window 0: everything
    gLCDControlBuffer.winInOut[2] = 0x3C;          // outside: BG2, BG3, sprites, effects
    SetBlendConfig(BLEND_DARKEN, 0, 0, brightness);
    // Darkening applies to BG2 and BG3, so the minimap on BG0 and BG1 keeps its full brightness.
    SetBlendTargetA(0, 0, 1, 1, 0);
    SetBlendTargetB(1, 1, 1, 1, 1);
    SetBlendBackdropB(1);
}

// ---- Script steps ----

void Minimap_Init(Proc* proc) {
    MinimapProc* p = AsMinimap(proc);
    PlayUiSoundEffect(kSongOpen);
    // Half of 4 pixels a square is 2: a map 20 squares wide gives halfW 40.
    p->halfW = (s16)(gBmMapSize.x * 2);
    p->halfH = (s16)(gBmMapSize.y * 2);
    p->stepX = p->stepY = 0;
    p->moved = 0;
    p->counter = 0;
    // DrawMinimapInternal reads the cells from this buffer, so they are unpacked first.
    // InitMinimapFlashPalette writes over them later, and painting again after that needs a new
    // unpack.
    Decompress(HlvPtr<const void>(kRomGfxMinimapTiles), gGenericBuffer);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalMinimapTiles), kTerrainPalette * 32, 32);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalMinimapObjects), (kTerrainPalette + 1) * 32, 32);
    DrawMinimapInternal(kTerrainPalette);
    BG_EnableSyncByMask(0x3);
}

void Minimap_AdjustDisplay(Proc* proc) {
    MinimapProc* p = AsMinimap(proc);
    int x, y;
    GetMinimapPosition(&x, &y);
    p->x = (s16)x;
    p->y = (s16)y;
    // The scroll is the negated corner: with x at 80 the layer scrolls to -80 and its column 0
    // appears at pixel 80.
    BG_SetPosition(0, -x, -y);
    BG_SetPosition(1, -x, -y);
}

void Minimap_InitOpenAnim(Proc* proc) {
    // The pointers are set before the handler is installed, so its first line already finds an
    // empty buffer.
    ResetWinBufPtrs();
    SetAnimDisplay(0);
    AsMinimap(proc)->counter = 0;
    SetPrimaryHBlankHandler(Minimap_OnHBlank);
}

void Minimap_OpenAnim(Proc* proc) {
    MinimapProc* p = AsMinimap(proc);
    // t runs from 0 to 16, so the last of the seventeen frames has the full size. t / 4 takes the
    // darkening from 0 to 4, the level Minimap_Main keeps.
    const int t = p->counter;
    SetBlendConfig(BLEND_DARKEN, 0, 0, t / 4);
    const int a = Interpolate(INTERPOLATE_RCUBIC, 0, 256, t, 16);
    // The angle starts at 192 (-64 in eight bits) and climbs until it wraps to 0 at a = 256, where
    // the minimap stands upright.
    ShapeWindow(p, a, (a / 4 - 64) & 0xFF);
    if (++p->counter > 16) Proc_Break(proc);
}

void InitMinimapFlashPalette(Proc*) {
    // Builds eight copies of the dot palette, each 3 levels a channel brighter than the last; row
    // 0 and colour 0 stay as they are. It must run before Minimap_Main, which writes over the
    // palette read here.
    u16* rows = reinterpret_cast<u16*>(gGenericBuffer);
    gMinimapObjectFlashPal = rows;
    const u16* base = gPaletteBuffer + (kTerrainPalette + 1) * 16;
    for (int n = 0; n < 8; n++)
        for (int k = 0; k < 16; k++) {
            const u16 c = base[k];
            if (k == 0) {
                rows[n * 16] = c;
                continue;
            }
            auto ch = [&](int shift) {
                const int v = ((c >> shift) & 31) + 3 * n;
                // A channel of 20 in row 7 would reach 41 and stops at 31; more would spill into
                // the next channel's bits.
                return (v > 31 ? 31 : v) << shift;
            };
            rows[n * 16 + k] = (u16)(ch(0) | ch(5) | ch(10));
        }
}

void PutViewport(MinimapProc* p) {
    static const u16 kCorner[] = {1, 0, 0, 0};
    static const u16 kCornerH[] = {1, 0, 0x1000, 0};
    static const u16 kCornerV[] = {1, 0, 0x2000, 0};
    static const u16 kCornerHV[] = {1, 0, 0x3000, 0};
    // The camera counts 16 pixels a square and the minimap 4, hence the quarter.
    const int ox = gBmSt.cameraX / 4 + p->x, oy = gBmSt.cameraY / 4 + p->y;
    // The screen covers 60 x 40 minimap pixels. 8 x 8 corners at -1 and at +53 or +33 frame it one
    // pixel outside; three of them are flips of the same tile.
    PutSprite(4, ox - 1, oy - 1, kCorner, 40);
    PutSprite(4, ox + 53, oy - 1, kCornerH, 40);
    PutSprite(4, ox - 1, oy + 33, kCornerV, 40);
    PutSprite(4, ox + 53, oy + 33, kCornerHV, 40);
}

void Minimap_Main(Proc* proc) {
    MinimapProc* p = AsMinimap(proc);
    const u32 clock = gGameClock;
    if (gMinimapObjectFlashPal)
        CopyToPaletteBuffer(gMinimapObjectFlashPal + 16 * kFlashRowSeq[(clock / 4) % 16], (kTerrainPalette + 1) * 32, 32);
    // A grey that swings between 16 and 31 over 32 counts, in the palette the frame's corners use:
    // at clock 20, v is 11 and the level 27.
    const int m = (int)(clock % 32), v = m < 16 ? m : 31 - m;
    gPaletteBuffer[256 + 14] = (u16)((v + 16) | (v + 16) << 5 | (v + 16) << 10);
    EnablePaletteSync();
    // This sets p->x and p->y, which PutViewport reads; on tall maps y changes with the camera.
    Minimap_AdjustDisplay(proc);
    PutViewport(p);
    // The direction keys count when the camera sits on a whole square. In between the old step
    // goes on: from 32, right gives 40, then 48, so a key let go midway still finishes its square.
    const bool onStep = (gBmSt.cameraX & 15) == 0 && (gBmSt.cameraY & 15) == 0;
    const u16 held = gKeyStatusPtr->heldKeys;
    if (onStep) {
        p->stepX = (s16)(held & DPAD_RIGHT ? 8 : held & DPAD_LEFT ? -8 : 0);
        p->stepY = (s16)(held & DPAD_DOWN ? 8 : held & DPAD_UP ? -8 : 0);
        // A step that the camera's limits would stop goes nowhere.
        if ((p->stepX < 0 && gBmSt.cameraX <= 0) || (p->stepX > 0 && gBmSt.cameraX >= gBmSt.cameraMaxX)) p->stepX = 0;
        if ((p->stepY < 0 && gBmSt.cameraY <= 0) || (p->stepY > 0 && gBmSt.cameraY >= gBmSt.cameraMaxY)) p->stepY = 0;
        // Set after the limit tests, so pushing against the map's border does not move the cursor
        // on closing.
        if (p->stepX || p->stepY) p->moved = 1;
    }
    auto clampTo = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    gBmSt.cameraX = (s16)clampTo(gBmSt.cameraX + p->stepX, gBmSt.cameraMaxX);
    gBmSt.cameraY = (s16)clampTo(gBmSt.cameraY + p->stepY, gBmSt.cameraMaxY);
    // While L or R is held the minimap is mixed half and half with the map below; otherwise the
    // map is darkened behind it.
    if (held & (L_BUTTON | R_BUTTON)) {
        SetBlendConfig(BLEND_ALPHA, 8, 8, 0);
        SetBlendTargetA(1, 1, 0, 0, 0);
        SetBlendTargetB(0, 0, 1, 1, 1);
    } else {
        SetBlendConfig(BLEND_DARKEN, 0, 0, 4);
        SetBlendTargetA(0, 0, 1, 1, 0);
    }
    // Tested again after the step, because closing between squares would leave the camera off the
    // grid. B or Start pressed in such a frame has no effect.
    const bool rest = (gBmSt.cameraX & 15) == 0 && (gBmSt.cameraY & 15) == 0;
    if (rest && (gKeyStatusPtr->newKeys & (B_BUTTON | START_BUTTON))) Proc_Break(proc);
}

void Minimap_InitCloseAnim(Proc* proc) {
    PlayUiSoundEffect(kSongClose);
    // Starts from darkening level 4 and also undoes the mixing that a held L or R leaves behind.
    SetAnimDisplay(4);
    ResetWinBufPtrs();
    AsMinimap(proc)->counter = 0;
}

void Minimap_CloseAnim(Proc* proc) {
    MinimapProc* p = AsMinimap(proc);
    const int t = p->counter;
    SetBlendConfig(BLEND_DARKEN, 0, 0, 4 - t / 4);
    const int a = Interpolate(INTERPOLATE_CUBIC, 256, 0, t, 16);
    // The angle climbs from 0 to 64 as a falls, so the minimap goes on turning the way it turned
    // when opening.
    ShapeWindow(p, a, (64 - a / 4) & 0xFF);
    if (++p->counter > 16) Proc_Break(proc);
}

void Minimap_AdjustCursorOnClose(Proc* proc) {
    if (AsMinimap(proc)->moved) {
        // The screen shows 15 x 10 squares, so 7 and 5 put the cursor near its middle: a camera at
        // (64, 32) gives square (11, 7).
        gBmSt.cursorX = (s16)(gBmSt.cameraX / 16 + 7);
        gBmSt.cursorY = (s16)(gBmSt.cameraY / 16 + 5);
    }
    SetPrimaryHBlankHandler(nullptr);
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    SetDefaultColorEffects();
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(1, 0, 0);
}

// Script calls pass the task; these wrappers drop it for functions that take no argument.
void CallLockGame(Proc*) { LockGame(); }
void CallUnlockGame(Proc*) { UnlockGame(); }
void CallClearBg0Bg1(Proc*) { ClearBg0Bg1(); }
void CallLoadUiFrameGraphics(Proc*) { LoadUiFrameGraphics(); }
void CallResetText(Proc*) { ResetText(); }
void CallLoadObjUIGfx(Proc*) { LoadObjUIGfx(); }

}  // namespace

// Each PROC_REPEAT step runs until its function calls Proc_Break. The minimap's tiles are written
// into BG tile memory from 0x06000020 up, so the frame graphics and text are set up again before
// the game is unlocked.
const ProcCmd gProcScr_Minimap[] = {
    PROC_NAME("Minimap"),
    PROC_CALL(CallLockGame),
    PROC_YIELD,
    PROC_CALL(CallClearBg0Bg1),
    PROC_YIELD,
    PROC_CALL(Minimap_Init),
    PROC_CALL(Minimap_AdjustDisplay),
    PROC_CALL(Minimap_InitOpenAnim),
    PROC_REPEAT(Minimap_OpenAnim),
    PROC_CALL(InitMinimapFlashPalette),
    PROC_REPEAT(Minimap_Main),
    PROC_CALL(Minimap_InitCloseAnim),
    PROC_REPEAT(Minimap_CloseAnim),
    PROC_CALL(Minimap_AdjustCursorOnClose),
    PROC_CALL(CallClearBg0Bg1),
    PROC_YIELD,
    PROC_CALL(CallLoadUiFrameGraphics),
    PROC_CALL(CallResetText),
    PROC_CALL(CallLoadObjUIGfx),
    PROC_CALL(CallUnlockGame),
    PROC_END,
};

void StartMinimapPlayerPhase(Proc*) { Proc_Start(gProcScr_Minimap, PROC_TREE(3)); }
// Here the parent waits until the minimap has ended; the player phase start runs it in tree 3
// instead.
void StartMinimapPrepPhase(Proc* parent) { Proc_StartBlocking(gProcScr_Minimap, parent); }

void InitWinBuf(s16* buffer) { std::memset(buffer, 0, sizeof(s16) * 2 * kLines); }

void AddEdgeToWinBuf(s16* buffer, int x1, int y1, int x2, int y2) {
    // A level edge crosses no line and would divide by zero below.
    if (y1 == y2) return;
    const bool down = y2 > y1;
    const int top = down ? y1 : y2, bottom = down ? y2 : y1;
    const int xt = down ? x1 : x2, xb = down ? x2 : x1;
    // The bottom line is left out, so a corner shared by two edges is not written twice. Clipping
    // moves the start but not the slope, as x is still measured from top.
    for (int y = top < 0 ? 0 : top; y < bottom && y < kLines; y++) {
        int x = xt + (xb - xt) * (y - top) / (bottom - top);
        x = x < 0 ? 0 : x > 240 ? 240 : x;
        buffer[2 * y + (down ? 1 : 0)] = (s16)x;
    }
}

void Minimap_OnHBlank() {
    // The current line is already drawn, so the values written are for the next one.
    int next = REG_VCOUNT + 1;
    // Line 160 is past the buffer: the next frame starts again from line 0.
    if (next >= kLines) {
        // Slot 2 changes at the end of the picture, so a swap by ShapeWindow in mid-frame cannot
        // mix two shapes.
        gMinimapWinBufPtrs[2] = gMinimapWinBufPtrs[0];
        next = 0;
    }
    const s16* shown = reinterpret_cast<const s16*>(gMinimapWinBufPtrs[2]);
    if (!shown) return;
    // Left goes in the high byte and right in the low: 100 and 140 give 0x648C.
    HLV_REG16(REG_ADDR_WIN0H) = (u16)((shown[2 * next] & 0xFF) << 8 | (shown[2 * next + 1] & 0xFF));
}

int GetMinimapConnectKindAt(int x, int y) {
    const int own = TerrainAt(x, y);
    return NeighbourMask(x, y, [own](int t) { return t == own; });
}

int GetMinimapSeaKindAt(int x, int y) {
    // A 54 square with 21 below and 0 to its right is taken as 21, gets mask 10 and so cell 58.
    const int own = NormalizeSeaMinimapTerrain(TerrainAt(x, y));
    return NeighbourMask(x, y, [own](int t) { return t >= 0 && NormalizeSeaMinimapTerrain(t) == own; });
}

int GetMinimapWaterKindAt(int x, int y) {
    const int own = NormalizeWaterMinimapTerrain(TerrainAt(x, y));
    return NeighbourMask(x, y, [own](int t) { return t >= 0 && NormalizeWaterMinimapTerrain(t) == own; });
}

int GetMinimapRiverKindAt(int x, int y) {
    // The square's own terrain plays no part. Terrain 19 and the sea kinds 21, 22 and 54 count as
    // river, so a river meets them without a gap.
    return NeighbourMask(x, y, [](int t) { return t == 16 || t == 19 || t == 21 || t == 22 || t == 54; });
}

int GetMinimapCliffKindAt(int x, int y) {
    // The cliff's direction is found first, from a like neighbour beside, above or below, or on a
    // diagonal. Then the side facing water picks the kind, then terrain 15 on one side, then a
    // plain form. Like neighbour left and water above give 4, cell 84; a cliff alone gives 8.
    const int own = TerrainAt(x, y);
    auto is = [own](int dx, int dy, int x0, int y0) { return TerrainAt(x0 + dx, y0 + dy) == own; };
    auto water = [](int t) { return IsCliffWater(t); };
    const int up = TerrainAt(x, y - 1), down = TerrainAt(x, y + 1), left = TerrainAt(x - 1, y), right = TerrainAt(x + 1, y);
    const int ul = TerrainAt(x - 1, y - 1), ur = TerrainAt(x + 1, y - 1), dl = TerrainAt(x - 1, y + 1), dr = TerrainAt(x + 1, y + 1);
    if (is(-1, 0, x, y) || is(1, 0, x, y)) return water(up) ? 4 : water(down) ? 0 : up == 15 ? 12 : 8;
    if (is(0, -1, x, y) || is(0, 1, x, y)) return water(right) ? 2 : water(left) ? 6 : right == 15 ? 13 : 9;
    if (is(-1, 1, x, y) || is(1, -1, x, y)) return water(ul) ? 5 : water(dr) ? 1 : ul == 15 ? 14 : 10;
    if (is(1, 1, x, y) || is(-1, -1, x, y)) return water(ur) ? 3 : water(dl) ? 7 : ur == 15 ? 15 : 11;
    return 8;
}

int GetMinimapStairTileAt(int x, int y) {
    return NeighbourMask(x, y, [](int t) { return t == 45; }) ? 18 : 17;
}

int GetMinimapDoorTileAt(int x, int y) {
    // Of two doors side by side the left one gets 22 and the right one 23; a single door gets 7.
    if (TerrainAt(x + 1, y) == 30) return 22;
    if (TerrainAt(x - 1, y) == 30) return 23;
    return 7;
}

int GetMinimapBridgeKindAt(int x, int y) {
    // The first matching rule wins, so a neighbour 19 to the left or right outranks the water
    // rules. The numbers compared are terrains, the numbers returned are cells: 16 runs left to
    // right, 24 up and down.
    const int up = TerrainAt(x, y - 1), down = TerrainAt(x, y + 1), left = TerrainAt(x - 1, y), right = TerrainAt(x + 1, y);
    if (right == 19 || left == 19) return 16;
    if (down == 19) return 24;
    if (right == 16 || left == 16) return 24;
    if (up == 19) return 24;
    if (up == 16 && down == 16) return 16;
    if (left == 22 && right == 22) return 24;
    if (up == 22 && down == 22) return 16;
    if (left == 60 && right == 60) return 24;
    if (up == 60 && down == 60) return 16;
    // No rule matches: the bridge that runs left to right.
    return 16;
}

int GetMinimapTileAt(int x, int y) {
    // Fixed terrains map straight to a cell. Joined ones add a kind from 0 to 15 to the base of
    // their set: 32, 48, 64, 80 or 96.
    const int t = TerrainAt(x, y);
    switch (t) {
    case 1: return 1;
    case 3: case 4: case 5: case 35: case 56: return 2;
    case 6: case 7: return 3;
    case 8: return 4;
    case 10: return 5;
    case 11: case 55: return 6;
    case 12: case 51: return 8;
    case 13: return 9;
    case 14: case 15: return 10;
    case 17: return 11;
    case 18: return 20;
    case 23: case 24: case 62: return 12;
    case 29: return 13;
    case 31: return 14;
    case 32: case 33: return 15;
    case 37: return 26;
    case 39: case 40: case 41: return 19;
    case 42: return 58;
    case 49: return 25;
    case 59: return 27;
    case 2: return 64 + GetMinimapConnectKindAt(x, y);
    case 16: return 96 + GetMinimapRiverKindAt(x, y);
    case 19: case 52: return GetMinimapBridgeKindAt(x, y);
    case 21: case 22: case 47: case 53: case 54: return 48 + GetMinimapSeaKindAt(x, y);
    case 30: return GetMinimapDoorTileAt(x, y);
    case 38: case 58: return 80 + GetMinimapCliffKindAt(x, y);
    case 45: return GetMinimapStairTileAt(x, y);
    case 60: return 48 + GetMinimapWaterKindAt(x, y);
    default: break;
    }
    // Off-map squares and these terrains get cell 0. What is left, such as 25 or 34, joins with
    // its own terrain number in the set at 32.
    if (t < 0 || t == 0 || t == 9 || t == 20 || t == 36 || t == 48 || t == 50 || t >= 65) return 0;
    return 32 + GetMinimapConnectKindAt(x, y);
}

int GetMinimapObjectCellAt(int x, int y) {
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) return 0;
    const int id = gBmMapUnit[y][x];
    if (!id) return 0;
    // The top two bits of the unit number give its side and so the colour of the dot.
    switch (id & 0xC0) {
    case FACTION_BLUE: return 29;
    case FACTION_GREEN: return 31;
    case FACTION_RED: return 30;
    default: return 0;
    }
}

// The quarter (qx, qy) of a cell into the same quarter of a tile.
static void MergeQuarter(u8* tile, int cell, int qx, int qy) {
    // A row of a tile is 4 bytes with two pixels each, so a quarter is 2 bytes in each of 4 rows.
    // Quarter (1, 1) starts at byte 18.
    const u8* src = gGenericBuffer + cell * kCellBytes;
    for (int row = 0; row < 4; row++)
        for (int b = 0; b < 2; b++) tile[(qy * 4 + row) * 4 + qx * 2 + b] = src[(qy * 4 + row) * 4 + qx * 2 + b];
}

void DrawMinimapInternal(int palette) {
    // Writing starts at tile 1, so tile 0 stays free for empty entries. vram and tile must advance
    // together, 32 bytes for each number.
    u32 vram = 0x06000020;
    int tile = 1;
    for (int by = 0; by < (gBmMapSize.y + 1) / 2 && by < 32; by++)
        for (int bx = 0; bx < (gBmMapSize.x + 1) / 2 && bx < 32; bx++) {
            u8 terrain[32] = {}, dots[32] = {};
            bool anyUnit = false;
            for (int q = 0; q < 4; q++) {
                const int x = bx * 2 + (q & 1), y = by * 2 + (q >> 1);
                // With an odd map size the last block hangs over the edge; its outer quarters stay
                // zero.
                if (x >= gBmMapSize.x || y >= gBmMapSize.y) continue;
                MergeQuarter(terrain, GetMinimapTileAt(x, y), q & 1, q >> 1);
                if (const int dot = GetMinimapObjectCellAt(x, y)) {
                    MergeQuarter(dots, dot, q & 1, q >> 1);
                    anyUnit = true;
                }
            }
            std::memcpy(HlvPtr<void>(vram), terrain, 32);
            gBG1TilemapBuffer[by * 32 + bx] = (u16)(tile | palette << 12);
            vram += 32, tile++;
            // A second tile is spent on dots just where the block holds a unit.
            if (anyUnit) {
                std::memcpy(HlvPtr<void>(vram), dots, 32);
                gBG0TilemapBuffer[by * 32 + bx] = (u16)(tile | (palette + 1) << 12);
                vram += 32, tile++;
            } else {
                gBG0TilemapBuffer[by * 32 + bx] = 0;
            }
        }
}

void GetMinimapPosition(int* x, int* y) {
    *x = 120 - 2 * gBmMapSize.x;
    // Up to 36 rows, 144 pixels, fit with an 8 pixel margin, so the minimap is centred and stays
    // still.
    if (gBmMapSize.y <= 36) {
        *y = 80 - 2 * gBmMapSize.y;
        return;
    }
    // Taller maps slide with the camera; the 1 avoids a division by zero. With 40 rows the surplus
    // is 16 pixels: y is 8 at the top, 0 halfway and -8 at the bottom, where the lower margin is 8
    // again.
    const int limit = gBmSt.cameraMaxY > 0 ? gBmSt.cameraMaxY : 1;
    *y = 8 - ((gBmSt.cameraY * 65536 / limit) * (4 * gBmMapSize.y - 144)) / 65536;
}

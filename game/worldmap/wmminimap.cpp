// The world map's minimap.
#include "game/worldmap/wmminimap.h"
#include <algorithm>
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmcursor.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

// Keeps an 8-by-8-tile picture of the map in a screen corner, away from the cursor. The script
// loops: wait for the shown bit, choose a corner, slide in, track the cursor, slide out, start
// over. The corner lives in bits 4-5 of gGmData.state, so set-up has to store it before the slides
// read it. A slide writes the origin into the proc and the icons are placed from that origin, so
// the slide is drawn first. Starting loads the graphics and the blending; ending the proc restores
// the effects and clears BG1.
const u8 gGMapRadarCornerLut[4][5] = {
    {3, 0, 0, 0, 0},
    {1, 3, 1, 1, 1},
    {2, 2, 3, 2, 2},
    {3, 3, 3, 2, 3},
};

namespace {

constexpr int kMark = 8;
constexpr u8 kMinimapShown = 0x04;
constexpr int kCornerShift = 4;
constexpr u8 kCornerMask = 0x30;
constexpr int kScreenColumns = 30, kBottomRow = 12;
// Visible width in tiles for each frame of a slide. The slide steps index these with `step` and
// stop at 4, and the slide out also tests for step 3, so a longer slide changes those numbers too.
constexpr u8 kSlideIn[4] = {1, 2, 5, 8}, kSlideOut[4] = {5, 2, 1, 0};
constexpr u16 kStoryIcon = 0x40F7, kMonsterIcon = 0x90F5, kLordIcon = 0x90F4, kCursorIcon = 0x40F6;
constexpr int kLordSlot = 0, kMonsterFirst = 4;
constexpr u8 kUnitShown = 0x01;
constexpr u8 kNodeShown = 0x01, kNodeStory = 0x02;

// The minimap's frame, laid out as 8 rows of a 32-tile map.
u16 sMinimapBuffer[kMinimapTiles * 32];

GmapRaderProc* Rader(Proc* proc) { return reinterpret_cast<GmapRaderProc*>(proc); }
int Corner() { return (gGmData.state & kCornerMask) >> kCornerShift; }
int Quadrant() { return GetWMCursorScreenQuadrant(32, 32, 48, 48); }
bool CursorShown() { return gGmData.cursorState > 0; }

void ReadCursor(GmapRaderProc* rader) {
    rader->prevX = rader->curX;
    rader->prevY = rader->curY;
    rader->curX = (s16)(gGmData.xCursor >> 8);
    rader->curY = (s16)(gGmData.yCursor >> 8);
}

u32 Rader_WaitShown(Proc*) { return (gGmData.state & kMinimapShown) ? 0 : 1; }

void Rader_Setup(Proc* proc) {
    GmapRaderProc* rader = Rader(proc);
    rader->quadrant = (u8)Quadrant();
    // The table changes the corner only when the cursor's quadrant has the same number. Corner 0
    // with the cursor in quadrant 0 gives 3, and state 0x04 becomes 0x34; with the cursor in
    // quadrant 1 it stays 0. Corner 3 gives way to 2.
    const int corner = gGMapRadarCornerLut[Corner()][rader->quadrant];
    gGmData.state = (u8)((gGmData.state & ~kCornerMask) | corner << kCornerShift);
    std::fill(sMinimapBuffer, sMinimapBuffer + kMinimapTiles * 32, (u16)0);
    if (const void* tsa = FindContentAsset("Tsa_WmMinimap"))
        TmApplyTsa(sMinimapBuffer, tsa, (u16)(kMinimapTileBase | kMinimapPalette << 12));
    else
        PORT_LOG_LIMITED(1, "[worldmap] Tsa_WmMinimap: the asset table gives no place; the minimap has no frame\n");
    rader->step = 0;
    rader->slidingOut = 0;
    // Two reads fill both the previous and the current position with the present one. The cursor
    // is not read again until tracking begins, so a move made during the slide in still counts
    // there.
    ReadCursor(rader);
    ReadCursor(rader);
}

void Rader_SlideIn(Proc* proc) {
    GmapRaderProc* rader = Rader(proc);
    WorldmapMinimap_DrawSlide(rader, kSlideIn[rader->step]);
    WorldmapMinimap_DrawIcons(rader);
    if (++rader->step >= 4) Proc_Break(proc);
}

// Leaves for two reasons: the shown bit was cleared, or a moving cursor entered a quadrant for
// which the table names another corner. The state keeps the old corner, so the slide out runs at
// the right edge and Rader_Setup picks the new one afterwards from where the cursor is by then.
void Rader_Track(Proc* proc) {
    GmapRaderProc* rader = Rader(proc);
    ReadCursor(rader);
    WorldmapMinimap_DrawIcons(rader);
    bool leave = !(gGmData.state & kMinimapShown);
    if (!leave && CursorShown() && (rader->curX != rader->prevX || rader->curY != rader->prevY)) {
        const int quadrant = Quadrant();
        leave = quadrant != rader->quadrant && gGMapRadarCornerLut[Corner()][quadrant] != Corner();
    }
    if (!leave) return;
    rader->step = 0;
    rader->slidingOut = 1;
    Proc_Break(proc);
}

void Rader_SlideOut(Proc* proc) {
    GmapRaderProc* rader = Rader(proc);
    WorldmapMinimap_DrawSlide(rader, kSlideOut[rader->step]);
    // The last frame has width 0, with the frame wholly off the screen, so its icons are left out
    // as well.
    if (rader->step < 3) WorldmapMinimap_DrawIcons(rader);
    if (++rader->step >= 4) {
        rader->slidingOut = 0;
        Proc_Break(proc);
    }
}

void Rader_OnEnd(Proc*) {
    SetDefaultColorEffects();
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(1 << 1);
}

// The blending of the panel and the minimap: BG1 over BG2, BG3 and the sprites, 14/3.
void SetPanelBlending() {
    SetBlendConfig(1, 14, 3, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
}

void PutIcon(int x, int y, u16 word) {
    if (x <= -8 || x >= 240 || y <= -8 || y >= 160) return;
    PutSprite(kMinimapLayer, x, y, gObject_8x8, word);
}

}  // namespace

const ProcCmd ProcScr_GmapRader[] = {
    PROC_NAME("Gmap Rader"),
    PROC_MARK(kMark),
    PROC_ONEND(Rader_OnEnd),
    PROC_LABEL(0),
    PROC_WHILE(Rader_WaitShown),
    PROC_CALL(Rader_Setup),
    PROC_REPEAT(Rader_SlideIn),
    PROC_REPEAT(Rader_Track),
    PROC_REPEAT(Rader_SlideOut),
    PROC_GOTO(0),
    PROC_END,
};

void WorldmapMinimap_DrawSlide(GmapRaderProc* rader, int width) {
    const int corner = Corner();
    const bool right = corner & 1, bottom = corner & 2;
    // Right corners push the frame past column 30, left ones start it at a negative column. Width
    // 5 gives origin 25 on the right, showing buffer columns 0-4, and -3 on the left, showing
    // buffer columns 3-7.
    rader->originX = (s8)(right ? kScreenColumns - width : width - kMinimapTiles);
    rader->originY = (s8)(bottom ? kBottomRow : 0);
    u16* map = BG_GetMapBuffer(1);
    const int firstColumn = right ? kScreenColumns - kMinimapTiles : 0;
    for (int row = 0; row < kMinimapTiles; row++) {
        u16* line = map + (rader->originY + row) * 32;
        // All eight edge columns are cleared first, or a shrinking slide would leave the columns
        // of the wider frame before it.
        for (int c = 0; c < kMinimapTiles; c++) line[firstColumn + c] = 0;
        for (int c = 0; c < kMinimapTiles; c++) {
            const int column = rader->originX + c;
            if (column >= 0 && column < kScreenColumns) line[column] = sMinimapBuffer[row * 32 + c];
        }
    }
    BG_EnableSyncByMask(1 << 1);
}

void WorldmapMinimap_DrawIcons(const GmapRaderProc* rader) {
    const int baseX = rader->originX * 8, baseY = rader->originY * 8 + kMinimapInsetY;
    // Scales map pixels to the frame and takes 4 off to centre the 8-pixel icon. The map point
    // (240, 160) becomes (31, 21), so with the frame fully in at the top left the icon goes to
    // (27, 27).
    auto place = [&](int x, int y, u16 word) { PutIcon(baseX + x * 63 / 480 - 4, baseY + y * 43 / 320 - 4, word); };
    if (CursorShown()) place(gGmData.xCursor >> 8, gGmData.yCursor >> 8, kCursorIcon);
    if (gGmData.units[kLordSlot].state & kUnitShown) {
        s16 x = 0, y = 0;
        GmMu_GetPosition(kLordSlot, &x, &y);
        place(x, y, kLordIcon);
    }
    // The monsters from the lowest on the map up, so a higher one lies over a lower one's.
    int order[3], count = 0;
    s16 mx[3], my[3];
    for (int i = 0; i < 3; i++) {
        const int slot = kMonsterFirst + i;
        if (!(gGmData.units[slot].state & kUnitShown) || gGmData.units[slot].id == 0) continue;
        GmMu_GetPosition(slot, &mx[i], &my[i]);
        // `order` lists just the slots whose position was read; the entries of mx and my for
        // skipped slots hold nothing usable.
        order[count++] = i;
    }
    std::sort(order, order + count, [&](int a, int b) { return my[a] < my[b]; });
    for (int k = 0; k < count; k++) place(mx[order[k]], my[order[k]], kMonsterIcon);
    for (int node = 0; node < kWmNodeRows; node++) {
        const u8 state = gGmData.nodes[node].state;
        // A node needs both bits, and the first such node ends the search, so at most one story
        // icon is drawn.
        if ((state & (kNodeShown | kNodeStory)) != (kNodeShown | kNodeStory)) continue;
        place(gWMNodeData[node].x, gWMNodeData[node].y, kStoryIcon);
        break;
    }
    // Colours 9 and 7 of sprite palette 9 blink with the cursor.
    const Proc* cursor = Proc_Find(ProcScr_GmapCursor);
    const u16* blink9 = static_cast<const u16*>(FindContentAsset("gPal_WmMinimapBlink9"));
    const u16* blink7 = static_cast<const u16*>(FindContentAsset("gPal_WmMinimapBlink7"));
    if (cursor && blink9 && blink7) {
        // The colour changes every 4 ticks and the 16 entries repeat after 64: clock 70 gives
        // index 1.
        const int index = (reinterpret_cast<const GmapCursorProc*>(cursor)->clock >> 2) & 15;
        gPaletteBuffer[0x100 + 9 * 16 + 9] = blink9[index];
        gPaletteBuffer[0x100 + 9 * 16 + 7] = blink7[index];
        EnablePaletteSync();
    }
}

GmapRaderProc* GetWorldmapMinimap() { return reinterpret_cast<GmapRaderProc*>(Proc_Find(ProcScr_GmapRader)); }

void StartWorldMapMinimapCore(Proc* parent) {
    SetPanelBlending();
    if (const void* tiles = FindContentAsset("Img_WorldmapMinimap"))
        DecompressBounded(tiles, HlvPtr<void>(kMinimapTileVram), 0x400);
    if (const void* palette = FindContentAsset("Pal_WorldmapMinimap"))
        CopyToPaletteBuffer(palette, kMinimapPalette * 32, 0x20);
    Proc_Start(ProcScr_GmapRader, parent);
}

void StartWorldmapMinimap(Proc* parent) { StartWorldMapMinimapCore(parent); }

void EndWorldmapMinimap() { Proc_EndEach(ProcScr_GmapRader); }

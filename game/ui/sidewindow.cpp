// The map's side windows. Each window is composed at its place in the two off-screen tile maps
// (text on BG0, frame on BG1) and copied to the screen as many columns (rows for the goal
// window) as its slide shows, the shown part the one nearest the window's inner side.
#include "game/ui/sidewindow.h"
#include <cstring>
#include <initializer_list>
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/ui/gameoption.h"
#include "game/ui/playerphase.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

// Chapter-record bytes of the goal window (the goal kind is the byte the chapter's end rules
// read).
constexpr int kChapterGoalMsgOffset = 0x88;
constexpr int kChapterGoalKindOffset = 0x8C;
// The displayed limit is one less than this byte: DrawGoalContents turns a stored 11 into 10.
constexpr int kChapterGoalTurnOffset = 0x8D;

// The BG values are tile map entries, with the palette in the top four bits: 0x1140 is tile 0x140
// in palette 1. The two OBJ tile numbers must match where graphics are unpacked: 0x2E0 * 32 bytes
// past 0x06010000 is 0x06015C00, the address InitPlayerPhaseInterface loads the digits to.
enum : int {
    kHpBarTileBase = 0x1140,
    kChibiTile = 0x190,
    kChibiPalette = 4,
    kStatusTileBase = 0x1A0,
    kFramePalette = 3,
    kObjNumbersTile = 0x2E0,
    kObjNumbersPalette = 8,
    kFlagNoGoalWindow = 102,
    kSkirmishGoalMsg = 414,
    kOptionTerrain = 1,
    kOptionUnitWindow = 2,
    kOptionShowObjective = 14,
};

// Returns null after logging when the symbol is missing, so callers test the result and leave out
// that piece of the window instead of reading through null.
const u16* Asset(const char* symbol) {
    const void* asset = FindContentAsset(symbol);
    if (!asset) PORT_LOG_LIMITED(1, "[sidewindow] %s is not in the content set's asset table: not shown\n", symbol);
    return static_cast<const u16*>(asset);
}

const u16 kObj8x8[] = {1, 0, 0, 0};

SideWindowProc* AsWin(Proc* proc) { return reinterpret_cast<SideWindowProc*>(proc); }

// ---- Geometry ----

struct WindowRect {
    int x, y, w, h;
};

// Corner numbers run down the left side first: 0 top left, 1 bottom left, 2 top right, 3 bottom
// right. This is not the order of GetCursorQuadrant, where 1 is top right and 2 bottom left. The
// terrain window ignores the vertical half and stays at row 13. Coordinates are tiles, and a
// corner of -1 (no place held) must not be passed for drawing.
WindowRect RectOf(int kind, int corner) {
    const bool left = corner < 2, top = corner == 0 || corner == 2;
    switch (kind) {
    case SIDEWINDOW_TERRAIN: return {left ? 0 : 23, 13, 7, 7};
    case SIDEWINDOW_UNIT: return {left ? 0 : 18, top ? 0 : 14, 13, 6};
    default: return {left ? 0 : 19, top ? 0 : 14, 12, 6};
    }
}

// Columns (rows for the goal window) shown on successive frames, ended by -1. Each slide-in list
// must end with the window's full size from RectOf, or the window would stop partly open.
const s8 kUnitIn[] = {5, 9, 11, 13, -1}, kUnitOut[] = {11, 7, 0, -1};
const s8 kTerrainIn[] = {5, 6, 7, -1}, kTerrainOut[] = {6, 5, 1, -1};
const s8 kGoalIn[] = {1, 3, 4, 5, 6, -1}, kGoalOut[] = {3, 1, 0, -1};

const s8* SlideIn(int kind) { return kind == SIDEWINDOW_UNIT ? kUnitIn : kind == SIDEWINDOW_TERRAIN ? kTerrainIn : kGoalIn; }
const s8* SlideOut(int kind) {
    return kind == SIDEWINDOW_UNIT ? kUnitOut : kind == SIDEWINDOW_TERRAIN ? kTerrainOut : kGoalOut;
}

// Clipped to 20 rows and 32 columns; past column 32 the index would run on into the next map row.
void ClearRect(u16* map, const WindowRect& r) {
    for (int row = r.y; row < r.y + r.h && row < 20; row++)
        for (int col = r.x; col < r.x + r.w && col < 32; col++) map[row * 32 + col] = 0;
}

// The window's part that `shown` columns (or rows) of it show, copied from the scratch maps.
void ShowWindow(int kind, int corner, int shown) {
    const WindowRect r = RectOf(kind, corner);
    // Both live maps are emptied first, so a slide-out also blanks the columns it has just given
    // up, and a `shown` of 0 simply hides the window.
    ClearRect(gBG0TilemapBuffer, r);
    ClearRect(gBG1TilemapBuffer, r);
    const bool vertical = kind == SIDEWINDOW_GOAL;
    const bool nearStart = vertical ? (corner == 0 || corner == 2) : corner < 2;
    const int size = vertical ? r.h : r.w;
    // Lets callers pass 99 to mean the whole window.
    if (shown > size) shown = size;
    for (int i = 0; i < shown; i++) {
        // From the left (top) edge the window's last columns (rows) show first.
        const int src = nearStart ? size - shown + i : i;
        // With 5 of 13 columns shown at the left edge, source columns 8-12 land on 0-4; at the
        // right edge, columns 0-4 land on 8-12. Either way the window seems to be pushed in from
        // the screen's border.
        const int dst = nearStart ? i : size - shown + i;
        if (vertical) {
            const int sr = r.y + src, dr = r.y + dst;
            for (int col = r.x; col < r.x + r.w && col < 32; col++) {
                gBG0TilemapBuffer[dr * 32 + col] = gUiTmScratchA[sr * 32 + col];
                gBG1TilemapBuffer[dr * 32 + col] = gUiTmScratchB[sr * 32 + col];
            }
        } else {
            const int sc = r.x + src, dc = r.x + dst;
            if (dc >= 32) continue;
            for (int row = r.y; row < r.y + r.h; row++) {
                gBG0TilemapBuffer[row * 32 + dc] = gUiTmScratchA[row * 32 + sc];
                gBG1TilemapBuffer[row * 32 + dc] = gUiTmScratchB[row * 32 + sc];
            }
        }
    }
    BG_EnableSyncByMask(0x3);
}

int KindOf(Proc* proc);

bool CamMoves() { return Proc_Find(ProcScr_CamMove) != nullptr; }

SideWindowProc* FindWin(const ProcCmd* script) { return AsWin(Proc_Find(script)); }

// ---- Contents ----

void PutFrame(const char* symbol, const WindowRect& r, int palette) {
    // The scratch maps keep their last contents, so text and frame from the previous drawing must
    // go before the new ones are composed. Callers therefore put their text in after this call.
    ClearRect(gUiTmScratchA, r);
    ClearRect(gUiTmScratchB, r);
    if (const u16* tsa = Asset(symbol))
        TmApplyTsa(gUiTmScratchB + r.y * 32 + r.x, tsa, (u16)(palette << 12));
}

void PutTwoDigits(u16* at, int n) {
    if (n < 0) return;
    PutNumberOrBlank(at, TEXT_COLOR_SYSTEM_BLUE, n);
}

// Composes the terrain window in the scratch maps from the square under the cursor. Three layouts
// follow the name: obstacles with hit points, terrain that can be stood on with its two bonuses,
// and anything else with the name alone.
void DrawTerrainContents(SideWindowProc* w) {
    const WindowRect r = RectOf(SIDEWINDOW_TERRAIN, w->corner);
    const int x = gBmSt.cursorX, y = gBmSt.cursorY;
    const int terrain = gBmMapTerrain[y][x];
    PutFrame(terrain == 0x34 ? "gTSA_TerrainBox_Ballistae" : "gTSA_TerrainBox", r, 1);
    Text* t = &w->text[0];
    ClearText(t);
    const char* name = GetStringFromIndex(GetTerrainName(terrain));
    Text_SetCursor(t, GetStringTextCenteredPos(40, name));
    Text_DrawString(t, name);
    PutText(t, gUiTmScratchA + (r.y + 1) * 32 + r.x + 1);
    u16* labels = gUiTmScratchA + (r.y + 3) * 32 + r.x + 1;
    const bool wall = terrain == 27 || terrain == 51;
    const bool snag = terrain >= 39 && terrain <= 41;
    if (wall || snag) {
        const int hp = GetObstacleHpAt(x, y);
        // A wall with 100 or more HP gets a layout without figures, as the field holds two digits.
        // A wall with 20 left gets the labels and the number 20.
        if (wall && hp >= 100) {
            if (const u16* tsa = Asset("Tsa_TerrainMapUi_ObstacleFullHp")) TmApplyTsa(labels, tsa, 0x1000);
        } else {
            if (const u16* tsa = Asset("Tsa_TerrainMapUi_ObstacleLabels")) TmApplyTsa(labels, tsa, 0x1000);
            PutTwoDigits(gUiTmScratchA + (r.y + 4) * 32 + r.x + 5, hp);
        }
        return;
    }
    // The bonuses show for terrain the foot tables let a unit stand on.
    const ClassData* foot = GetClassData(1);
    // A move cost of 0 or less marks terrain that class 1 cannot enter, so the box keeps just its
    // name. The null tests also let a class without tables through as "no bonuses".
    if (!foot || !foot->moveCostNormal || foot->moveCostNormal[terrain] <= 0) return;
    if (const u16* tsa = Asset("Tsa_TerrainMapUi_Labels")) TmApplyTsa(labels, tsa, 0x1000);
    PutTwoDigits(gUiTmScratchA + (r.y + 3) * 32 + r.x + 5, foot->terrainDefense ? foot->terrainDefense[terrain] : 0);
    PutTwoDigits(gUiTmScratchA + (r.y + 5) * 32 + r.x + 5, foot->terrainAvoid ? foot->terrainAvoid[terrain] : 0);
}

// A faction outside the three listed leaves the frame palette as it was. The caller must enable
// the palette sync afterwards for the change to reach the screen.
void ApplyUnitMapUiFramePal(int faction) {
    const char* symbol = faction == FACTION_BLUE  ? "gPal_PlayerInterface_Blue"
                         : faction == FACTION_RED ? "gPal_PlayerInterface_Red"
                         : faction == FACTION_GREEN ? "gPal_PlayerInterface_Green"
                                                    : nullptr;
    if (!symbol) return;
    if (const u16* pal = Asset(symbol)) CopyToPaletteBuffer(pal, kFramePalette * 32, 32);
}

// Splits the HP into sprite tile offsets that UnitMapUiUpdate adds to the digit tile base: 0-9 are
// digits, 10 is a dash and 240 means draw nothing. HP 7 of 32 becomes 240, 7, 3, 2. The figures
// are a snapshot, renewed when DrawUnitContents runs again.
void SetHpDigits(SideWindowProc* w, Unit* unit) {
    const int hp = GetUnitCurrentHp(unit), max = GetUnitMaxHp(unit);
    auto digits = [](int n, u8* out) {
        if (n >= 100) {
            out[0] = out[1] = 10;   // dashes
        } else {
            out[0] = n >= 10 ? (u8)(n / 10) : 240;
            out[1] = (u8)(n % 10);
        }
    };
    digits(hp, &w->hpDigits[0]);
    digits(max, &w->hpDigits[2]);
}

void DrawUnitContents(SideWindowProc* w, Unit* unit) {
    const WindowRect r = RectOf(SIDEWINDOW_UNIT, w->corner);
    PutFrame("gTSA_MinimugBox", r, kFramePalette);
    int chibi = GetUnitMiniPortraitId(unit);
    // With this state bit set, the portrait numbered one higher is used.
    if (unit->state & 0x800000) chibi++;
    PutFaceChibi(chibi, gUiTmScratchA + (r.y + 1) * 32 + r.x + 1, kChibiTile, kChibiPalette, 0);
    Text* t = &w->text[0];
    ClearText(t);
    const char* name = GetStringFromIndex(unit->pCharacterData->nameTextId);
    Text_SetCursor(t, GetStringTextCenteredPos(56, name));
    Text_DrawString(t, name);
    PutText(t, gUiTmScratchA + (r.y + 1) * 32 + r.x + 5);
    DrawHpBar(gUiTmScratchA + (r.y + 4) * 32 + r.x + 5, GetUnitCurrentHp(unit), GetUnitMaxHp(unit));
    ApplyUnitMapUiFramePal(UNIT_FACTION(unit));
    SetHpDigits(w, unit);
    // The same spot is kept in two forms: pixels for the digit sprites and a tile map index for
    // the status text. For corner 0 that is x 40, y 24 and index 3 * 32 + 5 = 101.
    w->lineX = (s16)((r.x + 5) * 8);
    w->lineY = (s16)((r.y + 3) * 8);
    w->lineTile = (u16)((r.y + 3) * 32 + r.x + 5);
    // Restarting the clock gives a newly shown unit a full 64 frames of HP figures before its
    // status can take their place.
    w->clock = 0;
    w->showStatus = 0;
    EnablePaletteSync();
}

// Composes the goal window: the goal message on the first line and, depending on
// GetGoalWindowLines, a turn count or an enemy count on the second. A missing chapter record gives
// goal kind 0 and message 0, so nothing is read through the null pointer.
void DrawGoalContents(SideWindowProc* w) {
    const WindowRect r = RectOf(SIDEWINDOW_GOAL, w->corner);
    const u8* chapter = reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
    const bool skirmish = GetBattleMapKind() == 2;
    const int kind = chapter ? chapter[kChapterGoalKindOffset] : 0;
    const int lines = GetGoalWindowLines(kind, skirmish);
    PutFrame(lines ? "gTSA_GoalBox_TwoLines" : "gTSA_GoalBox_OneLine", r, 1);
    // The message number is stored low byte first: bytes 0x9E, 0x01 make 0x19E, which is 414. A
    // skirmish uses its fixed message whatever the chapter record holds.
    const int msg = skirmish ? kSkirmishGoalMsg : chapter ? chapter[kChapterGoalMsgOffset] | chapter[kChapterGoalMsgOffset + 1] << 8 : 0;
    Text* t = &w->text[0];
    ClearText(t);
    const char* first = GetStringFromIndex(msg);
    Text_SetCursor(t, GetStringTextCenteredPos(64, first));
    Text_DrawString(t, first);
    PutText(t, gUiTmScratchA + (r.y + 1) * 32 + r.x + 2);
    if (!lines) return;
    Text* second = &w->text[1];
    ClearText(second);
    if (lines == 2) {
        // With a stored 11 the limit is 10: turn 9 prints the turn and the limit, while turn 10
        // and later print message 451 instead. Goal kind 2 can only have come from a chapter
        // record, so the null branch here is not reached.
        const int limit = (chapter ? chapter[kChapterGoalTurnOffset] : 0) - 1;
        const int turn = gPlaySt.chapterTurnNumber;
        if (turn >= limit) {
            Text_DrawString(second, GetStringFromIndex(451));
        } else {
            Text_DrawNumber(second, turn);
            Text_DrawString(second, GetStringFromIndex(1337));
            Text_DrawNumber(second, limit);
            Text_DrawString(second, GetStringFromIndex(450));
        }
    } else if (gPlaySt.chapterVisionRange) {
        // On a map with a vision range, a fixed message stands where the number of red units would
        // be, so the window does not give the count away.
        Text_DrawString(second, GetStringFromIndex(449));
        Text_DrawString(second, GetStringFromIndex(1333));
    } else {
        Text_DrawString(second, GetStringFromIndex(449));
        Text_DrawNumber(second, CountUnitsByFaction(FACTION_RED));
    }
    PutText(second, gUiTmScratchA + (r.y + 3) * 32 + r.x + 2);
}

// Gives null for an empty square, an invalid unit and a hidden one alike, so a hidden unit under
// the cursor looks like empty ground to the unit windows.
Unit* UnitAtCursor() {
    const int id = gBmMapUnit[gBmSt.cursorY][gBmSt.cursorX];
    if (!id) return nullptr;
    Unit* unit = GetUnit(id);
    if (!UNIT_IS_VALID(unit) || (unit->state & US_HIDDEN)) return nullptr;
    return unit;
}

// Fills the scratch maps and leaves the live ones alone; the caller follows with ShowWindow or a
// slide. The window's corner must already be set, because the drawers place everything by it.
void DrawContents(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    switch (KindOf(proc)) {
    case SIDEWINDOW_TERRAIN: DrawTerrainContents(w); break;
    case SIDEWINDOW_UNIT:
        if (Unit* unit = UnitAtCursor()) DrawUnitContents(w, unit);
        break;
    default: DrawGoalContents(w); break;
    }
}

// The HP figures every frame, or every 64 frames the status in their place.
void UnitMapUiUpdate(SideWindowProc* w, Unit* unit, int shownColumns) {
    if (!unit) return;
    const int status = unit->statusIndex;
    const int row = GetSideWindowStatusRow(status);
    // The test on the clock itself skips frame 0, so the first switch comes when the clock reaches
    // 64 and the next at 128. A unit without a status row goes back to the figures.
    if ((w->clock & 63) == 0 && w->clock) w->showStatus = row >= 0 ? (u8)!w->showStatus : 0;
    w->clock++;
    u16* line = gBG0TilemapBuffer + w->lineTile;
    if (w->showStatus && row >= 0) {
        // The status word is a row of ready-made tiles, copied over the same BG tiles each time;
        // the five map cells then point at them, with the remaining duration in the cell at offset
        // 6.
        std::memcpy(HlvPtr<void>(HLV_VRAM_BASE + kStatusTileBase * 32),
                    HlvPtr<const void>(kRomGfxStatusText + (u32)(row * kStatusTextRowBytes)), kStatusTextRowBytes);
        for (int i = 0; i < 5; i++) line[i] = (u16)(kStatusTileBase + i);
        PutNumberSmall(line + 6, TEXT_COLOR_SYSTEM_WHITE, unit->statusDuration);
        BG_EnableSync(0);
        return;
    }
    // The figures are sprites and do not move with the tile map window, so they are held back
    // until its full 13 columns are out.
    if (shownColumns < 13) return;
    // Pixel offsets of the four digits from the line's start: two for the current HP, then two for
    // the maximum.
    static const u8 kDx[4] = {17, 24, 41, 48};
    for (int i = 0; i < 4; i++) {
        const int d = w->hpDigits[i];
        if (d == 240) continue;
        PutSprite(4, w->lineX + kDx[i], w->lineY, kObj8x8, (kObjNumbersPalette << 12) + kObjNumbersTile + d);
    }
}

// ---- The window scripts ----

void Win_Init(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    w->quadrant = -1;
    // A corner of -1 holds no place. GetSideWindowCorner returns 0-3, so CornerTaken cannot match
    // a window in this state.
    w->corner = -1;
    w->busy = 0;
    w->slidingOut = 0;
    w->prevX = w->curX = gBmSt.cursorX;
    w->prevY = w->curY = gBmSt.cursorY;
    w->step = 0;
    w->clock = 0;
    // The texts are set up once per window: label 0 of the scripts lies after this call, so the
    // loop back does not repeat it.
    InitText(&w->text[0], 8);
    InitText(&w->text[1], 8);
}

// Whether another window holds the corner this one wants.
bool CornerTaken(int kind, int corner) {
    auto holds = [corner](const ProcCmd* script) {
        SideWindowProc* other = FindWin(script);
        return other && other->corner == corner;
    };
    switch (kind) {
    case SIDEWINDOW_TERRAIN:
        // For the terrain window, the goal window's corner counts as taken only while the unit
        // window's proc exists as well.
        return holds(gProcScr_UnitDisplay_MinimugBox) ||
               (FindWin(gProcScr_UnitDisplay_MinimugBox) && holds(gProcScr_GoalDisplay));
    case SIDEWINDOW_UNIT: return holds(gProcScr_TerrainDisplay);
    default: return holds(gProcScr_UnitDisplay_MinimugBox);
    }
}

// Runs each frame until the window can open. Waiting for a corner leaves `busy` set; a unit window
// with no unit under the cursor clears it and keeps looking. The corner is claimed only after both
// tests pass, and before DrawContents, which needs it.
void Win_OnSideChange(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    const int kind = KindOf(proc);
    w->busy = 1;
    const int quadrant = GetCursorQuadrant();
    const int corner = GetSideWindowCorner(kind, quadrant);
    if (CornerTaken(kind, corner)) return;
    if (kind == SIDEWINDOW_UNIT && !UnitAtCursor()) {
        w->busy = 0;
        return;
    }
    w->quadrant = (s8)quadrant;
    w->corner = (s8)corner;
    w->curX = gBmSt.cursorX;
    w->curY = gBmSt.cursorY;
    DrawContents(proc);
    w->step = 0;
    w->slidingOut = 0;
    Proc_Break(proc);
}

// Takes one table entry per frame; the unit window shows 5, 9, 11, then 13 columns. Reaching the
// -1 clears `busy` and moves the script on to Win_Display.
void Win_SlideIn(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    const s8* widths = SlideIn(KindOf(proc));
    ShowWindow(KindOf(proc), w->corner, widths[w->step]);
    if (widths[++w->step] < 0) {
        w->busy = 0;
        w->step = 0;
        Proc_Break(proc);
    }
}

void Win_SlideOut(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    const s8* widths = SlideOut(KindOf(proc));
    ShowWindow(KindOf(proc), w->corner, widths[w->step]);
    if (widths[++w->step] < 0) {
        // The terrain table ends at 1, not 0, so a last call empties the rectangle. The corner
        // must still be valid here; it is released afterwards, which lets a window waiting in
        // Win_OnSideChange take it.
        ShowWindow(KindOf(proc), w->corner, 0);
        w->busy = 0;
        w->slidingOut = 0;
        w->step = 0;
        w->corner = -1;
        Proc_Break(proc);
    }
}

// Meant for a window in its display loop: Proc_Break ends that PROC_REPEAT, and the next one in
// the script is Win_SlideOut.
void StartSlideOut(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    w->busy = 1;
    w->slidingOut = 1;
    w->step = 0;
    Proc_Break(proc);
}

// Keeps an open window up to date. A camera move sends it away, a cursor at rest costs nothing
// more, and a cursor move either sends it to another corner or redraws it where it stands.
void Win_Display(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    const int kind = KindOf(proc);
    if (kind == SIDEWINDOW_UNIT) UnitMapUiUpdate(w, UnitAtCursor(), 13);
    if (CamMoves()) {
        StartSlideOut(proc);
        return;
    }
    w->prevX = w->curX;
    w->prevY = w->curY;
    if (gBmSt.cursorX == w->curX && gBmSt.cursorY == w->curY) return;
    w->curX = gBmSt.cursorX;
    w->curY = gBmSt.cursorY;
    const int quadrant = GetCursorQuadrant();
    // A new quadrant alone is no reason to move, as several quadrants can share a corner: in the
    // table, kind 1 has corner 0 for quadrants 1, 2 and 3.
    if (quadrant != w->quadrant && GetSideWindowCorner(kind, quadrant) != w->corner) {
        StartSlideOut(proc);
        return;
    }
    w->quadrant = (s8)quadrant;
    if (kind == SIDEWINDOW_UNIT) {
        // Label 1 of the unit script runs MMB_CheckForUnit, which decides between redrawing and
        // closing.
        Proc_Goto(proc, 1);
        return;
    }
    DrawContents(proc);
    ShowWindow(kind, w->corner, 99);
}

// After a cursor move, a unit on the new square is redrawn in the open window and the script
// returns to the display loop at label 2. Without one it jumps to the slide-out at label 3. It
// sets the slide state itself, since Proc_Break in StartSlideOut would not lead to that label.
void MMB_CheckForUnit(Proc* proc) {
    SideWindowProc* w = AsWin(proc);
    if (Unit* unit = UnitAtCursor()) {
        DrawUnitContents(w, unit);
        ShowWindow(SIDEWINDOW_UNIT, w->corner, 99);
        Proc_Goto(proc, 2);
        return;
    }
    w->busy = 1;
    w->slidingOut = 1;
    w->step = 0;
    Proc_Goto(proc, 3);
}

// ---- Burst window ----

struct BurstProc {
    u8 header[41];
    u8 pad29[3];
    s16 x, y;        // 0x2C: the square it is shown for
    s16 wait;        // 0x30
    u8 shown;        // 0x32
    u8 pad33;
    Text text;       // 0x34
};
static_assert(sizeof(BurstProc) <= 108);

void BurstDisplay_Init(Proc* proc) {
    BurstProc* b = reinterpret_cast<BurstProc*>(proc);
    // No cursor square matches -1, so the first frame counts as a move and records the real
    // square.
    b->x = b->y = -1;
    b->wait = 0;
    b->shown = 0;
    InitText(&b->text, 6);
}

void ClearBurst(BurstProc* b) {
    // Without a box on screen the maps are left alone, so ordinary cursor moves do not wipe them.
    if (!b->shown) return;
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(0x3);
    b->shown = 0;
}

void DrawBurst(BurstProc* b, Unit* unit) {
    // A square is two tiles wide and the camera is in pixels: a unit at x 10 with the camera at 64
    // is at screen column 20 - 8 = 12.
    const int tx = unit->xPos * 2 - gBmSt.cameraX / 8, ty = unit->yPos * 2 - gBmSt.cameraY / 8;
    SideWindowProc* goal = FindWin(gProcScr_GoalDisplay);
    const bool goalOnTop = goal && (goal->corner == 0 || goal->corner == 2);
    // The box normally sits above the unit. It goes below when there is too little room above, or
    // when a goal window along the top could be in the way: row 10 gives y 5 without that window
    // and y 12 with it.
    const bool below = ty < 6 || (goalOnTop && ty <= 11);
    // Eight columns starting three to the left centre the box over the two-column unit. The limits
    // below keep it on the 30 by 20 tile screen: 22 + 8 = 30 and 15 + 5 = 20.
    int x = tx - 3, y = below ? ty + 2 : ty - 5;
    if (tx < 2) x = 0;
    if (tx > 22) x = 22;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (y > 15) y = 15;
    const WindowRect r = {x, y, 8, 5};
    ClearRect(gBG0TilemapBuffer, r);
    ClearRect(gBG1TilemapBuffer, r);
    if (const u16* top = Asset("Tsa_UnitBurstMapUi_Middle")) TmApplyTsa(gBG1TilemapBuffer + y * 32 + x, top, 0x3000);
    ClearText(&b->text);
    Text_DrawString(&b->text, GetStringFromIndex(unit->pCharacterData->nameTextId));
    PutText(&b->text, gBG0TilemapBuffer + (y + 1) * 32 + x + 1);
    PutNumberOrBlank(gBG0TilemapBuffer + (y + 3) * 32 + x + 3, TEXT_COLOR_SYSTEM_BLUE,
                     GetUnitCurrentHp(unit) >= 100 ? -1 : GetUnitCurrentHp(unit));
    PutNumberOrBlank(gBG0TilemapBuffer + (y + 3) * 32 + x + 6, TEXT_COLOR_SYSTEM_BLUE,
                     GetUnitMaxHp(unit) >= 100 ? -1 : GetUnitMaxHp(unit));
    ApplyUnitMapUiFramePal(UNIT_FACTION(unit));
    EnablePaletteSync();
    BG_EnableSyncByMask(0x3);
    b->shown = 1;
}

void BurstDisplay_Loop_Display(Proc* proc) {
    BurstProc* b = reinterpret_cast<BurstProc*>(proc);
    Unit* unit = UnitAtCursor();
    // A cursor move comes before everything else: it removes the old box and restarts the delay,
    // so moving on steadily shows no box.
    if (gBmSt.cursorX != b->x || gBmSt.cursorY != b->y) {
        ClearBurst(b);
        b->x = gBmSt.cursorX;
        b->y = gBmSt.cursorY;
        b->wait = 0;
        return;
    }
    if (!unit || b->shown) return;
    if (IsAnyPlayerSideWindowRetracting()) {
        // While another window is busy the delay stops growing at 4, so at least four quiet frames
        // follow before the box appears. With nothing busy it appears on the eighth frame.
        if (b->wait < 4) b->wait++;
        return;
    }
    if (++b->wait < 8) return;
    DrawBurst(b, unit);
}

// ---- Menu button (preparation map) ----

struct MenuButtonProc {
    u8 header[41];
    u8 pad29[3];
    s16 offset;     // 0x2C
    s8 corner;      // 0x2E
};

// A count of two, then three attribute words per sprite: two 32x16 pieces side by side, the second
// 32 pixels and four tiles further on, making a 64x16 button.
const u16 kMenuButtonObj[] = {2, 0x4000, 0x8000, 0x280, 0x4000, 0x8000 + 32, 0x284};

void MenuButtonDisp_Init(Proc* proc) {
    MenuButtonProc* p = reinterpret_cast<MenuButtonProc*>(proc);
    p->offset = 0;
    p->corner = -1;
    if (const void* img = FindContentAsset("Img_PrepHelpButtonSprites")) Decompress(img, HlvPtr<void>(0x06015000));
    else PORT_LOG_LIMITED(1, "[sidewindow] Img_PrepHelpButtonSprites is not in the content set's asset table: not shown\n");
}

void MenuButtonDisp_UpdateCursorPos(Proc* proc) {
    // The button uses the goal window's corner. The two do not compete for it, because
    // InitPlayerPhaseInterface starts one or the other.
    reinterpret_cast<MenuButtonProc*>(proc)->corner = (s8)GetSideWindowCorner(SIDEWINDOW_GOAL, GetCursorQuadrant());
}

void PutMenuButton(MenuButtonProc* p) {
    const bool left = p->corner < 2, top = p->corner == 0 || p->corner == 2;
    // At offset 0 the button is off the screen, at y -20 or 164. At 24 it rests at y 4 at the top,
    // or at y 140 at the bottom.
    PutSprite(4, left ? 8 : 172, top ? p->offset - 20 : 164 - p->offset, kMenuButtonObj, 2 << 12);
}

void MenuButtonDisp_SlideIn(Proc* proc) {
    MenuButtonProc* p = reinterpret_cast<MenuButtonProc*>(proc);
    p->offset = (s16)(p->offset + 4);
    if (p->offset >= 24) {
        p->offset = 24;
        Proc_Break(proc);
    }
    PutMenuButton(p);
}

void MenuButtonDisp_Display(Proc* proc) {
    MenuButtonProc* p = reinterpret_cast<MenuButtonProc*>(proc);
    PutMenuButton(p);
    // The button is drawn before this test, so it is still there on the frame that starts the
    // slide-out.
    if (CamMoves() || GetSideWindowCorner(SIDEWINDOW_GOAL, GetCursorQuadrant()) != p->corner) Proc_Break(proc);
}

void MenuButtonDisp_SlideOut(Proc* proc) {
    MenuButtonProc* p = reinterpret_cast<MenuButtonProc*>(proc);
    p->offset = (s16)(p->offset - 4);
    if (p->offset <= 0) {
        p->offset = 0;
        Proc_Break(proc);
    }
    PutMenuButton(p);
}

u32 WhileRetracting(Proc*) { return IsAnyPlayerSideWindowRetracting() ? 1 : 0; }

void SideWindowMaker_Init(Proc*) { InitPlayerPhaseInterface(); }
u32 WhileBmxFade(Proc*) { return DoesBMXFADEExist() ? 1 : 0; }

// A window's kind is told by which script its proc runs, and any script not named here counts as
// the goal window. A further kind of window needs its own test before it can share the Win_
// functions.
int KindOf(Proc* proc) {
    if (proc->script == gProcScr_TerrainDisplay) return SIDEWINDOW_TERRAIN;
    if (proc->script == gProcScr_UnitDisplay_MinimugBox) return SIDEWINDOW_UNIT;
    return SIDEWINDOW_GOAL;
}

}  // namespace

// One row per cursor quadrant, with a horizontal and a vertical side for each window kind; -1 is
// left or top, 1 right or bottom. Row 0 gives kinds 0, 1 and 2 the corners 3, 1 and 2. Within a
// row the three corners differ and the cursor's own corner stays free, which an edit should
// preserve.
const s8 sPlayerInterfaceConfigLut[4][8] = {
    {1, 1, -1, 1, 1, -1, 0, 0},
    {-1, 1, -1, -1, 1, 1, 0, 0},
    {1, 1, -1, -1, 1, -1, 0, 0},
    {-1, 1, -1, -1, 1, -1, 0, 0},
};

const ProcCmd gProcScr_SideWindowMaker[] = {
    PROC_NAME("SideWindowMaker"),
    PROC_WHILE(WhileBmxFade),
    PROC_CALL(SideWindowMaker_Init),
    PROC_END,
};

const ProcCmd gProcScr_TerrainDisplay[] = {
    PROC_NAME("TI"),
    PROC_YIELD,
    PROC_CALL(Win_Init),
    PROC_LABEL(0),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_REPEAT(Win_OnSideChange),
    PROC_REPEAT(Win_SlideIn),
    PROC_REPEAT(Win_Display),
    PROC_REPEAT(Win_SlideOut),
    PROC_GOTO(0),
    PROC_END,
};

const ProcCmd gProcScr_GoalDisplay[] = {
    PROC_NAME("PI"),
    PROC_YIELD,
    PROC_CALL(Win_Init),
    PROC_LABEL(0),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_REPEAT(Win_OnSideChange),
    PROC_REPEAT(Win_SlideIn),
    PROC_REPEAT(Win_Display),
    PROC_REPEAT(Win_SlideOut),
    PROC_GOTO(0),
    PROC_END,
};

// Unlike the other two windows, this one can close while its corner stays the same, because the
// cursor left the unit. Label 1 makes that check, 2 re-enters the display and 3 starts the
// slide-out; the order of the labelled steps matters, since they fall through.
const ProcCmd gProcScr_UnitDisplay_MinimugBox[] = {
    PROC_NAME("UI1"),
    PROC_YIELD,
    PROC_CALL(Win_Init),
    PROC_LABEL(0),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_REPEAT(Win_OnSideChange),
    PROC_REPEAT(Win_SlideIn),
    PROC_LABEL(2),
    PROC_REPEAT(Win_Display),
    PROC_LABEL(3),
    PROC_REPEAT(Win_SlideOut),
    PROC_GOTO(0),
    PROC_LABEL(1),
    PROC_CALL(MMB_CheckForUnit),
    PROC_GOTO(2),
    PROC_END,
};

// The loop function does not break out, so this proc lasts until EndPlayerPhaseSideWindows ends
// it.
const ProcCmd gProcScr_UnitDisplay_Burst[] = {
    PROC_NAME("UI2"),
    PROC_YIELD,
    PROC_CALL(BurstDisplay_Init),
    PROC_REPEAT(BurstDisplay_Loop_Display),
    PROC_END,
};

const ProcCmd gProcScr_PrepMap_MenuButtonDisplay[] = {
    PROC_NAME("PrepMenuButton"),
    PROC_YIELD,
    PROC_CALL(MenuButtonDisp_Init),
    PROC_LABEL(0),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_WHILE(WhileRetracting),
    PROC_CALL(MenuButtonDisp_UpdateCursorPos),
    PROC_REPEAT(MenuButtonDisp_SlideIn),
    PROC_REPEAT(MenuButtonDisp_Display),
    PROC_REPEAT(MenuButtonDisp_SlideOut),
    PROC_GOTO(0),
    PROC_END,
};

// Works on the cursor's position on screen, not on the map. With the camera at 0, columns 0-7 are
// left (7 * 16 = 112) and rows 0-4 are top (4 * 16 = 64).
int GetCursorQuadrant() {
    const int px = gBmSt.cursorX * 16 - gBmSt.cameraX;
    const int py = gBmSt.cursorY * 16 - gBmSt.cameraY;
    if (px <= 112) return py <= 72 ? 0 : 2;
    return py <= 72 ? 1 : 3;
}

// Turns a pair of sides into the corner number RectOf understands; a side of 0 counts as right or
// bottom.
int GetWindowQuadrant(int xSide, int ySide) {
    if (xSide < 0) return ySide < 0 ? 0 : 1;
    return ySide < 0 ? 2 : 3;
}

int GetSideWindowCorner(int kind, int cursorQuadrant) {
    const s8* row = sPlayerInterfaceConfigLut[cursorQuadrant & 3];
    return GetWindowQuadrant(row[2 * kind], row[2 * kind + 1]);
}

// The bar is 50 pixels long: 15 of 32 HP fills 750 / 32 = 23. HP above the maximum gives more than
// 50, which DrawHpBar cuts off.
int GetHpBarFill(int hp, int maxHp) {
    // A maximum of 0 would divide by zero: the bar is empty.
    if (maxHp <= 0) return 0;
    if (hp < 0) hp = 0;
    return hp * 50 / maxHp;
}

// Seven cells: a 5-pixel left end, five 8-pixel middles and a 5-pixel right end, each picking the
// tile for its own filled pixels. A fill of 23 gives 5 at the left end, then 8, 8, 2, 0, 0, and 0
// at the right.
void DrawHpBar(u16* tileMap, int hp, int maxHp) {
    const int f = GetHpBarFill(hp, maxHp);
    auto clamp = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    tileMap[0] = (u16)(kHpBarTileBase + clamp(f, 5));
    for (int i = 0; i < 5; i++) tileMap[1 + i] = (u16)(kHpBarTileBase + 6 + clamp(f - 5 - 8 * i, 8));
    tileMap[6] = (u16)(kHpBarTileBase + 15 + clamp(f - 45, 5));
}

int GetSideWindowStatusRow(int status) {
    // One row per status from poison (1) to 8; the two petrified states share the last.
    if (status >= 1 && status <= 8) return status - 1;
    if (status == 11 || status == 13) return 8;
    // Statuses such as 0, 9, 10 and 12 have no text row, and -1 keeps the HP figures on display.
    return -1;
}

// The result names a layout, not a number of lines: 0 is the message alone, 1 adds the enemy count
// line and 2 the turn line. A skirmish takes 1 before the goal kind is looked at.
int GetGoalWindowLines(int goalKind, bool skirmish) {
    if (skirmish) return 1;
    if (goalKind == 2) return 2;
    if (goalKind == 0 || goalKind == 3 || goalKind == 4) return 0;
    return 1;
}

void InitPlayerPhaseInterface() {
    // Bits 13-15 switch on the hardware windows; with them cleared, no leftover window can mask
    // the layers.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    gLCDControlBuffer.winInOut[2] = 0x3F;
    // The side windows are placed by screen tile, which holds only while BG0 and BG1 are not
    // scrolled.
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(1, 0, 0);
    BG_SetPosition(2, 0, 0);
    SetBlendConfig(BLEND_ALPHA, 13, 3, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    Decompress(HlvPtr<const void>(kRomGfxPlayerInterfaceFontTiles), HlvPtr<void>(0x06002000));
    Decompress(HlvPtr<const void>(kRomGfxPlayerInterfaceNumbers), HlvPtr<void>(0x06015C00));
    // Copies a font tile to OBJ tile 0x2EA, the digit base plus 10, where SetHpDigits expects the
    // dash. It reads what the first Decompress wrote, so it must come after it.
    std::memcpy(HlvPtr<void>(0x06015D40), HlvPtr<const void>(0x06002EA0), 32);
    // The digit sprites get their colors from BG palette 0, copied to OBJ palette 8; the OBJ
    // palettes follow the 16 BG ones in the buffer.
    CopyToPaletteBuffer(gPaletteBuffer, (16 + 8) * 32, 32);
    LoadIconPalette(1, 2);
    // The text font is reset before the window procs start, because their init functions set up
    // texts of their own.
    ResetTextFont();
    // For this option and the objective one, a clear low bit means the window is shown.
    if (!(GetGameOption(kOptionTerrain) & 1)) Proc_Start(gProcScr_TerrainDisplay, PROC_TREE(3));
    if (gBmSt.gameStateBits & 0x10) {
        Proc_Start(gProcScr_PrepMap_MenuButtonDisplay, PROC_TREE(3));
    } else if (!(GetGameOption(kOptionShowObjective) & 1) && !CheckFlag(kFlagNoGoalWindow)) {
        Proc_Start(gProcScr_GoalDisplay, PROC_TREE(3));
    }
    switch (GetGameOption(kOptionUnitWindow)) {
    case 0: Proc_Start(gProcScr_UnitDisplay_MinimugBox, PROC_TREE(3)); break;
    case 1: Proc_Start(gProcScr_UnitDisplay_Burst, PROC_TREE(3)); break;
    default: break;
    }
}

// Goes through a small proc so that the setup waits until the fade is over.
void StartPlayerPhaseSideWindows() { Proc_Start(gProcScr_SideWindowMaker, PROC_TREE(3)); }

void EndPlayerPhaseSideWindows() {
    // The maker is ended too, or one still waiting for the fade would open the windows afterwards.
    // The maps are cleared after the procs are gone, so none of them can draw into them again.
    Proc_EndEach(gProcScr_SideWindowMaker);
    Proc_EndEach(gProcScr_TerrainDisplay);
    Proc_EndEach(gProcScr_GoalDisplay);
    Proc_EndEach(gProcScr_UnitDisplay_MinimugBox);
    Proc_EndEach(gProcScr_UnitDisplay_Burst);
    Proc_EndEach(gProcScr_PrepMap_MenuButtonDisplay);
    SetDefaultColorEffects();
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(0x3);
}

// Wider than closing: `busy` is also set while a window slides in or waits for its corner. Windows
// that do not exist are skipped, and the burst box does not count.
bool IsAnyPlayerSideWindowRetracting() {
    for (const ProcCmd* script : {gProcScr_UnitDisplay_MinimugBox, gProcScr_TerrainDisplay, gProcScr_GoalDisplay})
        if (SideWindowProc* w = FindWin(script); w && w->busy) return true;
    return false;
}

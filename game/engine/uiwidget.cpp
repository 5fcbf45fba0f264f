// UI widgets shared by every screen: window frames and hover bars, the pointing hand, the
// unit info windows, the item panel, stat bars, spinning arrows, the sliding background and
// the white circle transition.
#include "game/engine/uiwidget.h"
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_items.h"

// ---- Frames and palettes ----

const u32 sUiFrameImageLookup[4] = {
    kRomUiFrameImages, kRomUiFrameImages + kRomUiFrameImageStride,
    kRomUiFrameImages + 2 * kRomUiFrameImageStride, kRomUiFrameImages + 3 * kRomUiFrameImageStride,
};
// Indexed by the window colour, 0 to 3. A palette is 16 colours of two bytes, hence the steps of
// 32.
const u32 sUiFramePaletteLookup[4] = {kRomUiFramePalettes, kRomUiFramePalettes + 32, kRomUiFramePalettes + 64,
                                      kRomUiFramePalettes + 96};
const u32 sStatBarPaletteLookup[4] = {kRomStatBarPalettes, kRomStatBarPalettes + 32, kRomStatBarPalettes + 64,
                                      kRomStatBarPalettes + 96};
const u32 sLegacyUiFrameImageLookup[4] = {
    kRomLegacyUiFrameImages, kRomLegacyUiFrameImages + kRomUiFrameImageStride,
    kRomLegacyUiFrameImages + 2 * kRomUiFrameImageStride, kRomLegacyUiFrameImages + 3 * kRomUiFrameImageStride,
};
const u32 sLegacyUiFramePaletteLookup[4] = {kRomLegacyUiFramePalettes, kRomLegacyUiFramePalettes + 32,
                                            kRomLegacyUiFramePalettes + 64, kRomLegacyUiFramePalettes + 96};

// A frame style is a 4 x 4 model: top edge, first interior row, repeated interior row, bottom
// edge, and the same split for the columns. The leading 1 of a cell is palette bank 1, the default
// bank of UnpackUiFramePalette; bit 0x400 flips a tile horizontally.
static const u16 sUiFrameModelTilemap0[16] = {
    0x1001, 0x1002, 0x1003, 0x1005, 0x1007, 0x1008, 0x1009, 0x100A,
    0x1006, 0x1009, 0x1009, 0x100A, 0x101A, 0x101B, 0x101B, 0x1021,
};
// Its own tiles; the bottom-right corner is the bottom-left one flipped.
static const u16 sUiFrameModelTilemap1[16] = {
    0x1072, 0x1073, 0x1073, 0x1074, 0x1075, 0x1076, 0x1076, 0x1077,
    0x1075, 0x1076, 0x1076, 0x1077, 0x1078, 0x1079, 0x1079, 0x1478,
};
// Style 0 with a see-through interior.
static const u16 sUiFrameModelTilemap2[16] = {
    0x1001, 0x1002, 0x1003, 0x1005, 0x1007, 0x1000, 0x1000, 0x100A,
    0x1006, 0x1000, 0x1000, 0x100A, 0x101A, 0x101B, 0x101B, 0x1021,
};
// Style 0 without the shaded first interior row (the windows under a header strip).
static const u16 sUiFrameModelTilemap3[16] = {
    0x1001, 0x1002, 0x1003, 0x1005, 0x1006, 0x1009, 0x1009, 0x100A,
    0x1006, 0x1009, 0x1009, 0x100A, 0x101A, 0x101B, 0x101B, 0x1021,
};
const u16* const sUiFrameModelTilemapLookup[4] = {
    sUiFrameModelTilemap0, sUiFrameModelTilemap1, sUiFrameModelTilemap2, sUiFrameModelTilemap3,
};

// The plain interior tile of the frame models, used to paint over a hover bar.
constexpr u32 kHoverFillTile = 0x1009;

// Bits 2 and 3 of the config word: a config of 0x0C gives colour 3. The mask keeps the result
// within the four-entry lookups.
int GetUiWindowColour() { return (gPlaySt.config >> 2) & 3; }

static void LoadPalette16(u32 romAddress, int bank) { CopyToPaletteBuffer(HlvPtr<const void>(romAddress), bank * 32, 32); }

// A negative bank selects the default, 1 for frames and 6 for bars; bank 0 is a real choice.
void UnpackUiFramePalette(int bank) { LoadPalette16(sUiFramePaletteLookup[GetUiWindowColour()], bank < 0 ? 1 : bank); }
void UnpackUiBarPalette(int bank) { LoadPalette16(sStatBarPaletteLookup[GetUiWindowColour()], bank < 0 ? 6 : bank); }
// Null means the start of VRAM, where the frame models expect their tiles when tileBase is 0.
void UnpackUiFrameImage(void* vram) {
    Decompress(HlvPtr<const void>(sUiFrameImageLookup[GetUiWindowColour()]), vram ? vram : HlvPtr(HLV_VRAM_BASE));
}
void UnpackLegacyUiFrameImage(void* vram) {
    Decompress(HlvPtr<const void>(sLegacyUiFrameImageLookup[GetUiWindowColour()]),
               vram ? vram : HlvPtr(HLV_VRAM_BASE));
}
void UnpackLegacyUiFramePalette(int bank) {
    LoadPalette16(sLegacyUiFramePaletteLookup[GetUiWindowColour()], bank < 0 ? 1 : bank);
}

// Differs from LoadUiFrameGraphics in that the image goes to a scratch buffer and its move to VRAM
// is registered instead of being written directly. A colour outside 0 to 3 falls back to the
// player's setting.
void UnpackUiFrameBuffered(int colour) {
    if (colour < 0 || colour > 3) colour = GetUiWindowColour();
    const void* image = HlvPtr<const void>(sUiFrameImageLookup[colour]);
    u32 size = GetDataSize(image);
    // The scratch buffer ends where the generic buffer does.
    if (size > sizeof(gGenericBuffer)) size = sizeof(gGenericBuffer);
    // Scratch is taken from the end of the buffer, while DrawStatBar composes its bitmap at the
    // start. The bytes must stay untouched until the registered move has been carried out.
    u8* scratch = gGenericBuffer + sizeof(gGenericBuffer) - size;
    Decompress(image, scratch);
    RegisterDataMove(scratch, HlvPtr(HLV_VRAM_BASE), (int)size);
    LoadPalette16(sUiFramePaletteLookup[colour], 1);
}

void LoadUiFrameGraphics() {
    UnpackUiFrameImage(nullptr);
    UnpackUiFramePalette(-1);
}
void LoadLegacyUiFrameGraphics() {
    UnpackLegacyUiFrameImage(nullptr);
    UnpackLegacyUiFramePalette(-1);
}
void LoadUiFrameGraphicsTo(int vramOffset, int bank) {
    UnpackUiFrameImage(HlvPtr(HLV_VRAM_BASE + (u32)vramOffset));
    UnpackUiFramePalette(bank);
}
// count is the number of consecutive palette banks to load, starting at bank.
void UnpackUnkUiFrame(void* vram, int bank, int count) {
    Decompress(HlvPtr<const void>(kRomUnkUiFrameImage), vram ? vram : HlvPtr(HLV_VRAM_BASE));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomUnkUiFramePalettes), (bank < 0 ? 1 : bank) * 32, count * 32);
}

static void PutMapCell(u16* map, int x, int y, u32 value) {
    // Cells outside the 32 x 32 map are dropped. Without the test, x = 32 on row 3 would land in
    // column 0 of row 4.
    if (x < 0 || x >= 32 || y < 0 || y >= 32) return;
    map[y * 32 + x] = (u16)value;
}

// Rows from firstRow on of a frame (row 0 its top edge).
static void DrawUiFrameRows(u16* map, int x, int y, int w, int h, int tileBase, int style, int firstRow) {
    if (w <= 0 || h <= 0) return;
    const u16* model = sUiFrameModelTilemapLookup[style & 3];
    // j counts from the frame's real top even when rows are skipped, so the model row chosen does
    // not depend on firstRow.
    for (int j = firstRow; j < h; j++) {
        // The edges are tested before the first interior row, so a frame of height 2 is a top and
        // a bottom edge, and one of height 1 a top edge alone. With height 6 the model rows are 0,
        // 1, 2, 2, 2, 3.
        int row = j == 0 ? 0 : j == h - 1 ? 3 : j == 1 ? 1 : 2;
        for (int i = 0; i < w; i++) {
            int col = i == 0 ? 0 : i == w - 1 ? 3 : i == 1 ? 1 : 2;
            // tileBase is added to the whole cell, so it can shift the palette bank as well as the
            // tile: 0x1009 with a base of 0x1080 becomes 0x2089.
            PutMapCell(map, x + i, y + j, model[row * 4 + col] + (u32)tileBase);
        }
    }
}

void DrawUiFrame(u16* map, int x, int y, int w, int h, int tileBase, int style) {
    DrawUiFrameRows(map, x, y, w, h, tileBase, style, 0);
}

void ClearUiFrame(u16* map, int x, int y, int w, int h) {
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) PutMapCell(map, x + i, y + j, 0);
}

// The frame goes to BG1 and the same rectangle of BG0, the text layer, is emptied, so text has to
// be put after this call. Both layers are scrolled back to 0 so that they line up.
void DrawUiFrame2(int x, int y, int w, int h, int style) {
    // Style 3 starts at row 1: no top edge is drawn and the BG1 cells of row y keep what they
    // held.
    DrawUiFrameRows(gBG1TilemapBuffer, x, y, w, h, 0, style, style == 3 ? 1 : 0);
    ClearUiFrame(gBG0TilemapBuffer, x, y, w, h);
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(1, 0, 0);
    // Mask 3 is one bit per layer, BG0 and BG1.
    BG_EnableSyncByMask(3);
}

void ClearBg0Bg1() {
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(3);
}

// The bar is drawn on row y + 1, the lower half of a two-row text line that starts at y.
void DrawUiItemHoverExt(int bg, int tileBase, int x, int y, int w) {
    u16* map = BG_GetMapBuffer(bg);
    for (int i = 0; i < w; i++) {
        // The left cap is tested first, so a width of 1 gives just that cap.
        u32 tile = i == 0 ? 0x107A : i == w - 1 ? 0x107C : 0x107B;
        PutMapCell(map, x + i, y + 1, tile + (u32)tileBase);
    }
    BG_EnableSync(bg);
}

// Puts the frame's plain fill back instead of blanking the cells, so x, y, w and tileBase must be
// those given when the bar was drawn.
void ClearUiItemHoverExt(int bg, int tileBase, int x, int y, int w) {
    u16* map = BG_GetMapBuffer(bg);
    for (int i = 0; i < w; i++) PutMapCell(map, x + i, y + 1, kHoverFillTile + (u32)tileBase);
    BG_EnableSync(bg);
}

void DrawUiItemHover(int x, int y, int w) { DrawUiItemHoverExt(1, 0, x, y, w); }
void ClearUiItemHover(int x, int y, int w) { ClearUiItemHoverExt(1, 0, x, y, w); }

// ---- Hand ----

const u8 sHandHOffsetLookup[32] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3,
                                   4, 4, 4, 4, 4, 4, 4, 3, 3, 2, 2, 2, 1, 1, 1, 1};
// One 16 x 16 object; the attribute given with it picks the tiles (the hand image at object
// VRAM 0x060100C0 by default).
static const u16 sSprite_Hand[4] = {1, 0x0000, 0x4000, 0x0000};
// The frozen hand has its own sprite layer, apart from the moving one.
constexpr int kUiHandLayer = 2;
constexpr int kFrozenUiHandLayer = 3;

// The hand glides by going halfway from its last position to the target on each consecutive frame:
// from x = 40 towards 80 it is shown at 60, then 70. If it was not shown on the previous frame it
// jumps straight to the target.
void DisplayUiHandExt(int x, int y, int attr) {
    s32 clock = (s32)GetGameClock();
    if (clock - 1 == sPrevHandClockFrame) {
        x = (x + sPrevHandScreenPosition.x) >> 1;
        y = (y + sPrevHandScreenPosition.y) >> 1;
    }
    // The position is stored before the sway and the 14-pixel shift are added, otherwise both
    // would feed into the next frame's average.
    sPrevHandScreenPosition.x = (s16)x;
    sPrevHandScreenPosition.y = (s16)y;
    sPrevHandClockFrame = clock;
    // attr is an object VRAM address: dividing by 32 gives a tile number, and the modulo keeps the
    // tile and priority bits and drops the palette bits. 0x060100C0 becomes 0x806, which is tile 6
    // at priority 2.
    PutSprite(kUiHandLayer, x + sHandHOffsetLookup[(u32)clock % 32] - 14, y, sSprite_Hand, (attr / 32) % 4096);
}

void DisplayUiHand(int x, int y) { DisplayUiHandExt(x, y, kUiHandDefaultAttr); }

void DisplayFrozenUiHandExt(int x, int y, int attr) {
    // Shift 12 is the moving hand's 14 less the average sway of 2, so a frozen hand sits at the
    // middle of the swing. The remembered position is left alone, so the moving hand's glide is
    // not disturbed.
    PutSprite(kFrozenUiHandLayer, x - 12, y, sSprite_Hand, (attr / 32) % 4096);
}

void DisplayFrozenUiHand(int x, int y) { DisplayFrozenUiHandExt(x, y, kUiHandDefaultAttr); }

// These return the averaged position last shown, which may still be on its way to the target.
int GetUiHandPrevDisplayX() { return sPrevHandScreenPosition.x; }
int GetUiHandPrevDisplayY() { return sPrevHandScreenPosition.y; }

// ---- Unit info windows ----

static UnitInfoWindowProc* Window(Proc* proc) { return reinterpret_cast<UnitInfoWindowProc*>(proc); }
// Address of a BG0 cell, 32 cells to a row. Unlike PutMapCell it does no clipping.
static u16* Bg0At(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }

enum : int {
    kMsgHp = 1257,
    kMsgStatus = 1274,
    kMsgRes = 1264,
    kMsgHit = 1268,
    kMsgNoItems = 1448,
    kMsgSlash = 1337,
    kMsgArrow = 1338,
    kMsgAid = 1272,
    kMsgCon = 1271,
};
enum : int { kColourLabel = TEXT_COLOR_SYSTEM_GOLD, kColourNumber = TEXT_COLOR_SYSTEM_BLUE };
constexpr int kSpecialCharSlash = 22;

// Map sprites have to be put out again every frame, so the proc draws the unit's sprite beside its
// name while the Refresh functions handle the static parts.
static void UnitInfoWindow_OnLoop(Proc* proc) {
    UnitInfoWindowProc* w = Window(proc);
    Unit* unit = w->unit;
    // StartWindow leaves unit null, so nothing is shown until UnitInfoWindow_DrawBase has stored
    // one.
    if (!UNIT_IS_VALID(unit)) return;
    int x = w->x * 8 + w->nameOffset, y = w->y * 8 + 8;
    if (unit->state & US_RESCUED) {
        // The mark blinks: shown for 20 of 32 frames and hidden for 12.
        if (GetGameClock() % 32 < 20) {
            static const u16 sObj_RescueMark[4] = {1, 0x0000, 0x0000, 0x0003};
            Unit* carried = GetUnit(unit->rescue);
            // A rescue id that leads to no unit is coloured like faction 0.
            int faction = carried ? UNIT_FACTION(carried) : 0;
            int palette = faction == 0x00 ? 12 : faction == 0x40 ? 14 : 13;
            PutSprite(2, x + 9, y + 7, sObj_RescueMark, palette << 12);
        }
        // A rescued unit's own sprite is left out, including during the hidden part of the blink.
        return;
    }
    PutUnitSprite(2, x, y, unit);
}

const ProcCmd gProcScr_UnitInfoWindow[] = {
    PROC_NAME("UnitInfoWindow"),
    PROC_REPEAT(UnitInfoWindow_OnLoop),
    PROC_END,
};

// Puts the window on the side away from the unit. With width 10, a unit at screen x 100 is in the
// left half of the 240-pixel screen and gets column 20; one at 120 gets column 0. The unit is read
// at once, so it must not be null.
int GetUnitInfoWindowX(Unit* unit, int width) {
    int screenX = unit->xPos * 16 - gBmSt.cameraX;
    return screenX < 120 ? 30 - width : 0;
}

static UnitInfoWindowProc* StartWindow(Proc* parent, int lineWidth) {
    // Without a parent the window hangs from proc tree 3.
    UnitInfoWindowProc* w = Window(Proc_Start(gProcScr_UnitInfoWindow, parent ? parent : PROC_TREE(3)));
    if (!w) return nullptr;
    w->unit = nullptr;
    // The name gets 6 tiles, or 48 pixels, which is the limit behind the length test in
    // UnitInfoWindow_DrawBase.
    InitTextDb(&w->name, 6);
    for (Text& t : w->lines) InitTextDb(&t, lineWidth);
    return w;
}

// The stored header is two rows of 10 cells. Wider windows start from it, then have its right end
// replaced and moved out to the new width.
static void PutHeader(int x, int y, int width) {
    const u16* header = HlvPtr<const u16>(kRomUnitInfoWindowHeader);
    for (int row = 0; row < 2; row++) {
        for (int i = 0; i < width && i < 10; i++) PutMapCell(gBG1TilemapBuffer, x + i, y + row, header[row * 10 + i]);
    }
    if (width <= 10) return;
    const u16* ext = HlvPtr<const u16>(kRomUnitInfoWindowHeaderExtTiles);
    // Middle filler from column 10 up to the one before the last. For width 13 that is columns 10
    // and 11; for width 11 the loop does nothing.
    for (int i = 10; i < width - 1; i++) {
        PutMapCell(gBG1TilemapBuffer, x + i, y, ext[0]);
        PutMapCell(gBG1TilemapBuffer, x + i, y + 1, ext[1]);
    }
    // Column 9 held the right end of the 10-wide header, so it is overwritten with cells that
    // continue the strip.
    PutMapCell(gBG1TilemapBuffer, x + 9, y, 0x1003);
    PutMapCell(gBG1TilemapBuffer, x + 9, y + 1, 0x1051);
    // The cell before the right end has its own lower tile. At width 11 that cell would be column
    // 9, which was just set, so it is skipped.
    if (width - 2 > 9) PutMapCell(gBG1TilemapBuffer, x + width - 2, y + 1, 0x1053);
    PutMapCell(gBG1TilemapBuffer, x + width - 1, y, 0x1005);
    PutMapCell(gBG1TilemapBuffer, x + width - 1, y + 1, 0x100E);
}

// A null window means a single one: the proc is looked up and both layers are cleared. A caller
// with two windows passes them explicitly and clears the layers itself, because a clear here would
// erase the first while drawing the second.
UnitInfoWindowProc* UnitInfoWindow_DrawBase(UnitInfoWindowProc* w, Unit* unit, int x, int y, int width, int lines) {
    if (!w) {
        w = Window(Proc_Find(gProcScr_UnitInfoWindow));
        ClearBg0Bg1();
    }
    // With an invalid unit the window is still returned, after a possible clear, so callers test
    // both the window and the unit again.
    if (!w || !UNIT_IS_VALID(unit)) return w;
    w->unit = unit;
    w->x = (u8)x;
    w->y = (u8)y;
    // Two rows per line plus two for the edges. One line at y = 0 covers rows 2 to 5 with its text
    // from row 3, so a second window can begin at row 6.
    DrawUiFrame2(x, y + 2, width, 2 * lines + 2, 3);
    PutHeader(x, y, width);

    const char* name = GetStringFromIndex(unit->pCharacterData->nameTextId);
    int offset = 4, cursor = 24;
    // The name normally starts 24 - 16 = 8 pixels into its 48-pixel Text, leaving 40. A name of 40
    // pixels or more starts at 0, and the sprite moves 4 pixels left to make room.
    if (GetStringTextLen(name) >= 40) offset = 0, cursor = 16;
    // Classes whose map sprites are wider.
    if (UNIT_CLASS_ID(unit) == 0x66) cursor += 6;
    if (UNIT_CLASS_ID(unit) == 0x3B) offset -= 3, cursor += 3;
    // The sprite offset gains 8 pixels because PutUnitSprite is given a position inside the
    // window, whereas the cursor loses 16 because the name's Text starts further right than the
    // window edge.
    w->nameOffset = (u8)(offset + 8);
    w->nameCursor = (u8)(cursor - 16);
    // The Text is reused between units, so the old name has to go before the new one is drawn.
    ClearText(&w->name);
    Text_SetParams(&w->name, w->nameCursor, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&w->name, name);
    PutText(&w->name, Bg0At(x + 3, y + 1));
    BG_EnableSyncByMask(3);
    return w;
}

// Content line i of a window: its Text cleared, its place in BG0.
static Text* Line(UnitInfoWindowProc* w, int i) {
    Text* t = &w->lines[i];
    ClearText(t);
    return t;
}
static void PutLine(UnitInfoWindowProc* w, int i, int column) { PutText(&w->lines[i], Bg0At(column, w->y + 3 + 2 * i)); }

static void DrawLabelNumber(Text* t, int labelMsg, int labelX, int number, int numberX) {
    Text_InsertDrawString(t, labelX, kColourLabel, GetStringFromIndex(labelMsg));
    Text_InsertDrawNumberOrBlank(t, numberX, kColourNumber, number);
}

static void DrawHpLine(UnitInfoWindowProc* w, Unit* unit, int i) {
    Text* t = Line(w, i);
    DrawLabelNumber(t, kMsgHp, 0, GetUnitCurrentHp(unit), 32);
    Text_InsertDrawString(t, 40, kColourLabel, GetStringFromIndex(kMsgSlash));
    Text_InsertDrawNumberOrBlank(t, 56, kColourNumber, GetUnitMaxHp(unit));
    PutLine(w, i, w->x + 1);
}

void StartUnitHpInfoWindow(Proc* parent) { StartWindow(parent, 8); }
// The window must have been started before; without its proc this clears the two layers and
// returns.
void RefreshUnitHpInfoWindow(Unit* unit) {
    UnitInfoWindowProc* w = UnitInfoWindow_DrawBase(nullptr, unit, GetUnitInfoWindowX(unit, 10), 0, 10, 1);
    if (!w || !UNIT_IS_VALID(unit)) return;
    DrawHpLine(w, unit, 0);
}

void StartUnitHpStatusInfoWindow(Proc* parent) { StartWindow(parent, 8); }
void RefreshUnitHpStatusInfoWindow(Unit* unit) {
    UnitInfoWindowProc* w = UnitInfoWindow_DrawBase(nullptr, unit, GetUnitInfoWindowX(unit, 10), 0, 10, 2);
    if (!w || !UNIT_IS_VALID(unit)) return;
    DrawHpLine(w, unit, 0);
    Text* t = Line(w, 1);
    Text_InsertDrawString(t, 0, kColourLabel, GetStringFromIndex(kMsgStatus));
    Text_InsertDrawString(t, 24, kColourNumber, GetUnitStatusName(unit));
    PutLine(w, 1, w->x + 1);
}

void StartUnitResChangeInfoWindow(Proc* parent) { StartWindow(parent, 8); }
void RefreshUnitResChangeInfoWindow(Unit* unit) {
    UnitInfoWindowProc* w = UnitInfoWindow_DrawBase(nullptr, unit, GetUnitInfoWindowX(unit, 10), 0, 10, 1);
    if (!w || !UNIT_IS_VALID(unit)) return;
    Text* t = Line(w, 0);
    int res = GetUnitResistance(unit);
    DrawLabelNumber(t, kMsgRes, 0, res, 32);
    Text_InsertDrawString(t, 40, kColourLabel, GetStringFromIndex(kMsgArrow));
    // Shows the resistance with the barrier brought up to 7. A unit with resistance 12 and
    // barrierDuration 5 is shown as 12 and 14; with no barrier running the gain is the full 7.
    Text_InsertDrawNumberOrBlank(t, 56, kColourNumber, res + (7 - unit->barrierDuration));
    PutLine(w, 0, w->x + 1);
}

void StartUnitStaffOffenseInfoWindow(Proc* parent) { StartWindow(parent, 8); }
// The hit figure comes from the caller; just the resistance is read from the target.
void RefreshUnitStaffOffenseInfoWindow(Unit* unit, int hit) {
    UnitInfoWindowProc* w = UnitInfoWindow_DrawBase(nullptr, unit, GetUnitInfoWindowX(unit, 10), 0, 10, 2);
    if (!w || !UNIT_IS_VALID(unit)) return;
    DrawLabelNumber(Line(w, 0), kMsgRes, 0, GetUnitResistance(unit), 56);
    PutLine(w, 0, w->x + 1);
    DrawLabelNumber(Line(w, 1), kMsgHit, 0, hit, 56);
    PutLine(w, 1, w->x + 1);
}

// Counting stops at the first empty slot, so the inventory has to be kept without gaps: an item
// behind a zero would not be listed.
static int CountItems(Unit* unit) {
    int n = 0;
    while (n < 5 && unit->items[n]) n++;
    return n;
}

// The item lines of the inventory kinds: grey(item) picks the items drawn in colour 1;
// numberColour is the uses' colour of the others.
enum InventoryKind { kInventoryPlain, kInventorySteal, kInventoryRepair };

static void DrawInventory(Unit* unit, InventoryKind kind) {
    // The repair list is three tiles wider to hold the slash and the maximum uses.
    int width = kind == kInventoryRepair ? 16 : 13;
    int count = CountItems(unit);
    UnitInfoWindowProc* w =
        UnitInfoWindow_DrawBase(nullptr, unit, GetUnitInfoWindowX(unit, width), 0, width, count ? count : 1);
    if (!w || !UNIT_IS_VALID(unit)) return;
    // An empty inventory still gets one line, for the message; that is why the window was sized
    // with at least 1.
    if (!count) {
        Text_InsertDrawString(Line(w, 0), 0, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgNoItems));
        PutLine(w, 0, w->x + 3);
        return;
    }
    for (int i = 0; i < count; i++) {
        int item = unit->items[i];
        // Stealing greys what cannot be stolen and repair greys what cannot be mended. The plain
        // list greys nothing.
        bool grey = (kind == kInventorySteal && !IsItemStealable(item)) ||
                    (kind == kInventoryRepair && !IsItemHammernable(item));
        int nameColour = grey ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE;
        int numberColour = grey ? (int)TEXT_COLOR_SYSTEM_GRAY
                           : kind == kInventoryPlain ? (int)TEXT_COLOR_SYSTEM_WHITE : (int)kColourNumber;
        Text* t = Line(w, i);
        Text_InsertDrawString(t, 0, nameColour, GetItemName(item));
        Text_InsertDrawNumberOrBlank(t, 64, numberColour, Ostravel_ShownUses(item, unit));
        int row = w->y + 3 + 2 * i;
        // 0x4000 selects palette bank 4. The icon takes the two columns before the text, which
        // starts at x + 3.
        DrawIcon(Bg0At(w->x + 1, row), GetItemIconId(item), 0x4000);
        PutLine(w, i, w->x + 3);
        if (kind == kInventoryRepair) {
            // The ten-tile Text covers columns x + 3 to x + 12 and the slash goes into the last of
            // them, so it has to be placed after PutLine.
            PutSpecialChar(Bg0At(w->x + 3 + 9, row), numberColour, kSpecialCharSlash);
            PutNumberOrBlank(Bg0At(w->x + 3 + 11, row), numberColour, GetItemMaxUses(item));
        }
    }
    BG_EnableSyncByMask(3);
}

void StartUnitInventoryInfoWindow(Proc* parent) { StartWindow(parent, 10); }
void RefreshUnitInventoryInfoWindow(Unit* unit) { DrawInventory(unit, kInventoryPlain); }
void RefreshUnitStealInventoryInfoWindow(Unit* unit) { DrawInventory(unit, kInventorySteal); }
void RefreshHammerneUnitInfoWindow(Unit* unit) { DrawInventory(unit, kInventoryRepair); }

// ---- The two-window kinds (rescue, take, give) ----

static int GetUnitConstitution(Unit* unit) {
    return unit->pClassData->baseCon + unit->pCharacterData->baseCon + unit->conBonus;
}

// 0x4000 makes the object 16 x 16, and 0x6000 adds the vertical flip.
static const u16 sObj_InfoArrow[4] = {1, 0x0000, 0x4000, 0x0000};
static const u16 sObj_InfoArrowFlipped[4] = {1, 0x0000, 0x6000, 0x0000};

static void StartTwoWindows(Proc* parent, bool flipped) {
    // Both windows run the same script, so Proc_Find could not tell them apart; their pointers are
    // kept for DrawTwoWindows.
    for (int i = 0; i < 2; i++) sRescueUnitInfoWindows[i] = reinterpret_cast<Proc*>(StartWindow(parent, 8));
    ResetIconGraphics();
    LoadIconPalette(0, 4);
    LoadIconPalette(1, 5);
    // The arrow's refresher is a child of the first window and so goes away with it. The position
    // given here is provisional, as DrawTwoWindows moves it once the side is known.
    sRescueArrowRefresher = StartSpriteRefresher(sRescueUnitInfoWindows[0], 2, 0, 39,
                                                 flipped ? sObj_InfoArrowFlipped : sObj_InfoArrow, 0);
}

static void DrawAidLine(UnitInfoWindowProc* w, Unit* unit) {
    Text* t = Line(w, 0);
    DrawLabelNumber(t, kMsgAid, 0, GetUnitAid(unit), 56);
    PutLine(w, 0, w->x + 1);
    // Drawn after PutLine because its columns lie inside the eight-tile line, between label and
    // number. 0x5000 is palette bank 5, loaded by StartTwoWindows.
    DrawIcon(Bg0At(w->x + 5, w->y + 3), GetUnitAidIconId(UNIT_ATTRIBUTES(unit)), 0x5000);
}

static void DrawConLine(UnitInfoWindowProc* w, Unit* unit) {
    Text* t = Line(w, 0);
    DrawLabelNumber(t, kMsgCon, 0, GetUnitConstitution(unit), 56);
    PutLine(w, 0, w->x + 1);
}

// Draws the pair: upper(unit), lower(unit) at rows 0 and 6, and moves the arrow beside them.
static void DrawTwoWindows(Unit* upper, bool upperAid, Unit* lower, bool lowerAid) {
    UnitInfoWindowProc* up = Window(sRescueUnitInfoWindows[0]);
    UnitInfoWindowProc* low = Window(sRescueUnitInfoWindows[1]);
    // The check comes before the clear, so with a missing window or unit the previous picture
    // stays on screen.
    if (!up || !low || !UNIT_IS_VALID(upper) || !UNIT_IS_VALID(lower)) return;
    ClearBg0Bg1();
    // Both windows share one column, chosen to keep clear of the active unit, or of the upper unit
    // if there is no active one.
    int x = GetUnitInfoWindowX(gActiveUnit ? gActiveUnit : upper, 10);
    UnitInfoWindow_DrawBase(up, upper, x, 0, 10, 1);
    upperAid ? DrawAidLine(up, upper) : DrawConLine(up, upper);
    UnitInfoWindow_DrawBase(low, lower, x, 6, 10, 1);
    lowerAid ? DrawAidLine(low, lower) : DrawConLine(low, lower);
    // The window is 80 pixels wide and the arrow 16, so 32 centres it. At y = 39 it straddles the
    // boundary between the windows at pixel 48.
    if (sRescueArrowRefresher) MoveSpriteRefresher(sRescueArrowRefresher, x * 8 + 32, 39);
    BG_EnableSyncByMask(3);
}

// Creates the windows and the flipped arrow but draws no unit data; that waits for a refresh with
// a target.
void RefreshUnitTakeRescueInfoWindows(Proc* parent) { StartTwoWindows(parent, true); }
// The active unit's aid is set above the target's constitution, the two figures to compare for a
// rescue.
void RefreshUnitRescueInfoWindows(Unit* target) { DrawTwoWindows(gActiveUnit, true, target, false); }
void RefreshUnitTakeInfoWindows(Unit* target) {
    if (!UNIT_IS_VALID(target)) return;
    // The unit to be taken is the one the target carries, so its constitution is shown, not the
    // target's.
    DrawTwoWindows(gActiveUnit, true, GetUnit(target->rescue), false);
}
void StartUnitGiveInfoWindows(Proc* parent) { StartTwoWindows(parent, false); }
void RefreshUnitGiveInfoWindows(Unit* target) {
    if (!UNIT_IS_VALID(gActiveUnit)) return;
    // Here the carried unit is above and the receiver below, so constitution comes first and the
    // receiver's aid second.
    DrawTwoWindows(GetUnit(gActiveUnit->rescue), false, target, true);
}

// ---- Item panel ----

struct MenuItemPanelProc {
    u8 header[41];
    u8 x, y;          // 0x29: tiles
    u8 iconPalette;   // 0x2B
    Unit* unit;       // 0x2C
    // -1 when no weapon is equipped.
    s8 equipped;      // 0x30: slot of the equipped weapon
    u8 active;        // 0x31
    s16 refAttack, refHit, refCrit, refAvoid;   // 0x32: the equipped weapon's figures
    u8 pad3A[2];
    Text lines[3];    // 0x3C
};
// The struct is laid over a generic proc, so its fields must keep their offsets and the whole must
// fit in 108 bytes.
static_assert(offsetof(MenuItemPanelProc, unit) == 0x2C && offsetof(MenuItemPanelProc, lines) == 0x3C &&
              sizeof(MenuItemPanelProc) <= 108);

static MenuItemPanelProc* Panel(Proc* proc) { return reinterpret_cast<MenuItemPanelProc*>(proc); }

enum : int {
    kMsgPanelAffinity = 1265,
    kMsgPanelAttack = 1267,
    kMsgPanelCrit = 1281,
    kMsgPanelHit = 1268,
    kMsgPanelAvoid = 1269,
    kIconWeaponTypeBase = 112,
};

// Up, down or no arrow for a figure against its reference.
static const u16 sObj_StatArrow[4] = {1, 0x0000, 0x0000, 0x0000};
// Equal figures draw nothing. Tile 21 (0x2A0 / 32) marks a rise and tile 22 a fall.
static void PutStatChange(int x, int y, int now, int ref, int palette) {
    if (now == ref) return;
    PutSprite(4, x, y, sObj_StatArrow, (palette << 12) + (now > ref ? 0x2A0 / 32 : 0x2A0 / 32 + 1));
}

// Compares the live gBattleActor figures with the stored references each frame, so other code that
// recalculates gBattleActor while the panel is open changes the arrows too.
static void MenuItemPanelProcIdle(Proc* proc) {
    MenuItemPanelProc* p = Panel(proc);
    if (!p->active) return;
    int bx = p->x * 8, by = p->y * 8;
    PutStatChange(bx + 51, by + 24, gBattleActor.battleAttack, p->refAttack, p->iconPalette);
    PutStatChange(bx + 51, by + 40, gBattleActor.battleHitRate, p->refHit, p->iconPalette);
    PutStatChange(bx + 99, by + 24, gBattleActor.battleCritRate, p->refCrit, p->iconPalette);
    PutStatChange(bx + 99, by + 40, gBattleActor.battleAvoidRate, p->refAvoid, p->iconPalette);
}

const ProcCmd gProcCmd_MenuItemPanel[] = {
    PROC_NAME("MenuItemPanel"),
    PROC_REPEAT(MenuItemPanelProcIdle),
    PROC_END,
};

void ForceMenuItemPanel(Proc* parent, Unit* unit, int x, int y) {
    // Just one panel can exist; a second call leaves the first untouched, including its unit and
    // position.
    if (Proc_Find(gProcCmd_MenuItemPanel)) return;
    MenuItemPanelProc* p = Panel(Proc_Start(gProcCmd_MenuItemPanel, parent ? parent : PROC_TREE(3)));
    if (!p) return;
    p->unit = unit;
    p->x = (u8)x;
    p->y = (u8)y;
    p->iconPalette = 3;
    p->active = 0;
    for (Text& t : p->lines) InitTextDb(&t, 12);
    LoadIconPalette(0, 3);
    p->equipped = -1;
    if (UNIT_IS_VALID(unit)) {
        int weapon = GetUnitEquippedWeapon(unit);
        // The slot is found by comparing item words, so of two identical items the first counts as
        // equipped.
        for (int i = 0; i < 5; i++)
            if (weapon && unit->items[i] == weapon) {
                p->equipped = (s8)i;
                break;
            }
        // Run before the references are copied, because they are read from gBattleActor. With
        // nothing equipped it gets slot -1.
        BattleGenerateUiStats(unit, p->equipped);
    }
    p->refAttack = gBattleActor.battleAttack;
    p->refHit = gBattleActor.battleHitRate;
    p->refCrit = gBattleActor.battleCritRate;
    p->refAvoid = gBattleActor.battleAvoidRate;
}

// These types show their use description instead of battle figures.
static bool IsDescribedItemType(int type) { return type == 4 || type == 9 || type == 11 || type == 12; }

void UpdateMenuItemPanel(int slot) {
    MenuItemPanelProc* p = Panel(Proc_Find(gProcCmd_MenuItemPanel));
    if (!p || !UNIT_IS_VALID(p->unit)) return;
    Unit* unit = p->unit;
    // Slots 0 to 4 are the unit's own, 5 is the item held in gBmSt.itemMenuItem, and other values
    // are taken as the item itself.
    int item = slot >= 0 && slot < 5 ? unit->items[slot] : slot == 5 ? gBmSt.itemMenuItem : slot;
    DrawUiFrame2(p->x, p->y, 14, 8, 0);
    for (Text& t : p->lines) ClearText(&t);
    u16* base = Bg0At(p->x + 1, p->y + 1);
    // Switched off while the panel is rebuilt and set again just in the figures branch, so
    // descriptions get no change arrows.
    p->active = 0;
    if (IsDescribedItemType(GetItemType(item))) {
        // The use description, one Text per line of the message.
        const char* s = GetStringFromIndex(GetItemUseDescId(item));
        // At most three lines are shown. The loop also stops at an empty string or when a line
        // ends in something other than code 1, which separates lines.
        for (int i = 0; i < 3 && s && *s; i++) {
            Text_SetParams(&p->lines[i], 0, TEXT_COLOR_SYSTEM_WHITE);
            Text_DrawString(&p->lines[i], s);
            s = GetStringLineEnd(s);
            if (*s == 1) s++;
            else break;
        }
        // This branch calculates nothing, so gBattleActor would otherwise keep the figures of the
        // weapon shown before.
        gBattleActor.battleAttack = p->refAttack;
        gBattleActor.battleHitRate = p->refHit;
        gBattleActor.battleCritRate = p->refCrit;
        gBattleActor.battleAvoidRate = p->refAvoid;
    } else {
        // Must precede the drawing below, which reads the results from gBattleActor. It is given
        // the slot, not the item.
        BattleGenerateUiStats(unit, slot);
        // Figures of a weapon the unit cannot use are still shown, but in grey.
        int colour = CanUnitUseWeapon(unit, item) ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY;
        Text_InsertDrawString(&p->lines[0], 28, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgPanelAffinity));
        Text_InsertDrawString(&p->lines[1], 2, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgPanelAttack));
        Text_InsertDrawString(&p->lines[1], 50, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgPanelCrit));
        Text_InsertDrawNumberOrBlank(&p->lines[1], 36, colour, gBattleActor.battleAttack);
        Text_InsertDrawNumberOrBlank(&p->lines[1], 84, colour, gBattleActor.battleCritRate);
        Text_InsertDrawString(&p->lines[2], 2, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgPanelHit));
        Text_InsertDrawString(&p->lines[2], 50, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgPanelAvoid));
        Text_InsertDrawNumberOrBlank(&p->lines[2], 36, colour, gBattleActor.battleHitRate);
        Text_InsertDrawNumberOrBlank(&p->lines[2], 84, colour, gBattleActor.battleAvoidRate);
        p->active = 1;
    }
    // Three lines of two rows fill the six interior rows of the 8-row frame. The weapon icon lies
    // within the first line's columns and therefore has to follow.
    for (int i = 0; i < 3; i++) PutText(&p->lines[i], base + 2 * i * 32);
    // Over the first line's empty end.
    if (p->active) DrawIcon(Bg0At(p->x + 11, p->y + 1), kIconWeaponTypeBase + GetItemType(item), p->iconPalette << 12);
    BG_EnableSyncByMask(3);
}

void EndMenuItemPanel() { Proc_EndEach(gProcCmd_MenuItemPanel); }

// ---- Spinning arrows ----

static UiSpinningArrowsProc* Arrows(Proc* proc) { return reinterpret_cast<UiSpinningArrowsProc*>(proc); }

// The second arrow of a pair reuses the first one's tiles through the flip bits: 0x1000
// horizontal, 0x2000 vertical.
static const u16 sObj_ArrowH[4] = {1, 0x0000, 0x0000, 0x0000};              // 8 x 8
static const u16 sObj_ArrowHFlipped[4] = {1, 0x0000, 0x1000, 0x0000};
static const u16 sObj_ArrowV[4] = {1, 0x8000, 0x0000, 0x0000};              // 8 x 16
static const u16 sObj_ArrowVFlipped[4] = {1, 0x8000, 0x2000, 0x0000};

// base is not reset here. SetUiSpinningArrowConfig copies both base and kind from the loaded
// values.
static void UiSpinningArrows_Init(Proc* proc) {
    UiSpinningArrowsProc* p = Arrows(proc);
    p->kind = 0;
    p->config = 0;
    p->x1 = p->x2 = p->y1 = p->y2 = 0;
    p->spin1 = p->spin2 = 0;
    p->push1 = p->push2 = 0;
}

// An animation has 6 frames of 8 ticks. At rest the counter gains 1 per update and turns in 48;
// after a push it gains 4 and turns in 12. push starts at 1 and falls back to 0 on reaching 32, so
// the fast spin lasts 31 updates.
static void Spin(u8* spin, u8* push) {
    *spin = (u8)(*spin + (*push ? 4 : 1));
    if (*spin >= 48) *spin = 0;
    if (*push) {
        *push = (u8)(*push + 1);
        if (*push >= 32) *push = 0;
    }
}

static void UiSpinningArrows_Loop(Proc* proc) {
    UiSpinningArrowsProc* p = Arrows(proc);
    Spin(&p->spin1, &p->push1);
    Spin(&p->spin2, &p->push2);
    // A vertical arrow is 8 x 16 and uses two tiles per frame, a horizontal one just one.
    int tilesPerFrame = p->kind ? 2 : 1;
    if (p->config & 1) {
        // At rest the first arrow sits 4 pixels before its position. During a push the offset goes
        // -4, -3, -2, -1 in steps of 8 ticks and then returns to -4. Vertical arrows apply it to
        // y, horizontal ones to x.
        int d = p->push1 / 8 - 4;
        int x = p->kind ? p->x1 : p->x1 + d, y = p->kind ? p->y1 + d : p->y1;
        // With spin1 at 20 the frame is 2, so a vertical arrow uses base + 4 and a horizontal one
        // base + 2.
        PutSprite(13, x, y, p->kind ? sObj_ArrowV : sObj_ArrowH, p->base + p->spin1 / 8 * tilesPerFrame);
    }
    if (p->config & 2) {
        // The mirror image of the first arrow: from +4 down to +1.
        int d = -(p->push2 / 8) + 4;
        int x = p->kind ? p->x2 : p->x2 + d, y = p->kind ? p->y2 + d : p->y2;
        PutSprite(13, x, y, p->kind ? sObj_ArrowVFlipped : sObj_ArrowHFlipped, p->base + p->spin2 / 8 * tilesPerFrame);
    }
}

const ProcCmd gProcScr_UiSpinningArrows[] = {
    PROC_NAME("UiSpinningArrows"),
    PROC_CALL(UiSpinningArrows_Init),
    PROC_YIELD,
    PROC_REPEAT(UiSpinningArrows_Loop),
    PROC_END,
};

static UiSpinningArrowsProc* FindArrows() { return Arrows(Proc_Find(gProcScr_UiSpinningArrows)); }

Proc* StartUiSpinningArrows(Proc* parent) { return Proc_Start(gProcScr_UiSpinningArrows, parent ? parent : PROC_TREE(3)); }
void EndUiSpinningArrows() { Proc_EndEach(gProcScr_UiSpinningArrows); }

// May be called before or after the arrows are started: the values are kept in statics for
// SetUiSpinningArrowConfig and also passed to a proc that is already running.
void LoadUiSpinningArrowGfx(int kind, int vramOffset, int palette) {
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalMapBattleInfoNum), (16 + palette) * 32, 32);
    Decompress(HlvPtr<const void>(kind ? kRomImgUiSpinningArrowV : kRomImgUiSpinningArrowH),
               HlvPtr(0x06010000 + (u32)vramOffset));
    // Tile number and palette in the layout of object attribute 2: offset 0x1000 with palette 2
    // gives 0x80 + 0x2000 = 0x2080.
    sUiSpinningArrowBase = (u16)(vramOffset / 32 + palette * 4096);
    sUiSpinningArrowKind = (u8)kind;
    if (UiSpinningArrowsProc* p = FindArrows()) p->base = sUiSpinningArrowBase, p->kind = sUiSpinningArrowKind;
}

// Bit 0 shows the first arrow and bit 1 the second; 0 hides both without ending the proc.
void SetUiSpinningArrowConfig(int bits) {
    if (UiSpinningArrowsProc* p = FindArrows()) {
        p->config = (u8)bits;
        p->base = sUiSpinningArrowBase;
        p->kind = sUiSpinningArrowKind;
    }
}

void SetUiSpinningArrowPositions(int x1, int y1, int x2, int y2) {
    if (UiSpinningArrowsProc* p = FindArrows()) p->x1 = (s16)x1, p->y1 = (s16)y1, p->x2 = (s16)x2, p->y2 = (s16)y2;
}

// Even values 0 and 2 push the first arrow, 1 and 3 the second. Writing 1 also restarts a push in
// progress.
void SetUiSpinningArrowFastMaybe(int n) {
    UiSpinningArrowsProc* p = FindArrows();
    if (!p) return;
    if (n == 0 || n == 2) p->push1 = 1;
    if (n == 1 || n == 3) p->push2 = 1;
}

// ---- Stat bars ----

void DrawStatBar(int width, int barLen, int filled, int capped) {
    // The bitmap is composed with one byte per pixel, 8 rows of width * 8, and packed later by
    // DrawStatBarGfx.
    const int pitch = width * 8;
    u8* bmp = gGenericBuffer;
    memset(bmp, 0, (size_t)pitch * 8);
    // Pixels outside the bitmap are dropped, so a bar too long for its width is cut off instead of
    // running into the next row. A full bar needs width * 8 of at least barLen + 6.
    auto px = [&](int x, int y, u8 c) {
        if (x >= 0 && x < pitch && y >= 0 && y < 8) bmp[y * pitch + x] = c;
    };
    static const u8 kEmpty[5] = {4, 14, 3, 4, 4};
    for (int i = 0; i < barLen; i++)
        for (int r = 0; r < 5; r++) px(4 + i, r, kEmpty[r]);
    // Left edge, right edge, and a second right column that starts one row lower. The bar's
    // interior begins at pixel 4.
    for (int r = 0; r < 4; r++) px(3, r, 4);
    for (int r = 0; r < 5; r++) px(4 + barLen, r, 4);
    for (int r = 1; r < 5; r++) px(barLen + 5, r, 4);
    // Painted over the empty bar, so this must come after it. With barLen 20, filled 8 and capped
    // 5, pixels 4 to 11 get the filled colours and 12 to 16 the capped ones; both loops stop at
    // barLen.
    for (int i = 0; i < filled && i < barLen; i++) px(4 + i, 1, 1), px(4 + i, 2, 5);
    for (int i = filled; i < filled + capped && i < barLen; i++) px(4 + i, 1, 13), px(4 + i, 2, 12);
}

void DrawStatBarGfx(int chr, int width, u16* map, int tileBase, int barLen, int filled, int capped) {
    DrawStatBar(width, barLen, filled, capped);
    const int pitch = width * 8;
    // Tiles of 16 colours take 32 bytes, so chr is a tile number counted from the start of VRAM.
    u8* vram = HlvPtr(HLV_VRAM_BASE + 32u * (u32)chr);
    for (int t = 0; t < width; t++) {
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x += 2) {
                const u8* p = gGenericBuffer + y * pitch + t * 8 + x;
                // Two pixels share a byte, the left one in the low half. Tile 2, row 3, x = 4 goes
                // to byte 64 + 12 + 2 = 78.
                vram[t * 32 + y * 4 + x / 2] = (u8)((p[0] & 15) | (p[1] & 15) << 4);
            }
        }
        // A null map updates the tiles alone, which suffices when the cells already point at them.
        if (map) map[t] = (u16)(tileBase + chr + t);
    }
}

// ---- Sliding background ----

struct MuralProc {
    u8 header[41];
    u8 pad29[3];
    s32 counter;   // 0x2C
};
static_assert(offsetof(MuralProc, counter) == 0x2C);

static void Mural_Loop(Proc* proc) {
    MuralProc* p = reinterpret_cast<MuralProc*>(proc);
    p->counter++;
    // One pixel every four frames. The cast lets the offset wrap at 16 bits.
    u16 x = (u16)(p->counter / 4);
    // Written to the control buffer as well as to the register, so that a later copy of the buffer
    // does not put an old offset back.
    gLCDControlBuffer.bgoffset[3].x = x;
    *HlvPtr<volatile u16>(REG_ADDR_BG3HOFS) = x;
}

static void Mural_Init(Proc* proc) { reinterpret_cast<MuralProc*>(proc)->counter = 0; }

const ProcCmd ProcScr_SlidingWallBg[] = {
    PROC_NAME("SlidingWallBg"),
    PROC_CALL(Mural_Init),
    PROC_REPEAT(Mural_Loop),
    PROC_END,
};

// Loads the image and two palettes and fills the first 20 rows of BG3; band rows use bank2.
static void SetUpMural(void* vram, int bank, int bank2, int rowsTop, int rowsBand, const void* palettes) {
    if (!vram) vram = HlvPtr(HLV_VRAM_BASE + GetBackgroundTileDataOffset(3));
    // 64 bytes are two banks, so bank 14 fills 15 as well. The band palette of
    // StartMuralBackgroundExt relies on this.
    CopyToPaletteBuffer(palettes, bank * 32, 64);
    Decompress(HlvPtr<const void>(kRomImgCommGameBgScreen), vram);
    // Cells hold tile numbers relative to BG3's tile data, so the VRAM address has to be converted
    // first.
    int first = GetTileIndex(3, (u32)((uintptr_t)vram - HLV_VRAM_BASE));
    for (int i = 0; i < 640; i++) {
        int row = i / 32;
        // With rowsTop 4 and rowsBand 6, rows 4 to 9 use bank2. A band of 0 rows leaves the whole
        // picture in bank.
        int b = row >= rowsTop && row < rowsTop + rowsBand ? bank2 : bank;
        // The picture has one tile per cell, 640 in a row. The sum must stay below 1024, so first
        // can be at most 384; beyond that it would spill into the flip bits.
        gBG3TilemapBuffer[i] = (u16)(b * 4096 + i + first);
    }
    BG_EnableSync(3);
}

static Proc* StartMuralProc(Proc* parent) {
    // A second scroller would write the same offset with its own counter, so a running one is
    // ended first.
    Proc_EndEach(ProcScr_SlidingWallBg);
    return Proc_Start(ProcScr_SlidingWallBg, parent ? parent : PROC_TREE(3));
}

void StartMuralBackground(Proc* parent, void* vram, int bank) {
    // A negative bank means 14. The bank after the chosen one is overwritten too.
    if (bank < 0) bank = 14;
    SetUpMural(vram, bank, bank, 0, 0, HlvPtr<const void>(kRomPalCommGameBgScreenInShop));
    StartMuralProc(parent);
}

void StartMuralBackgroundAlt(Proc* parent, void* vram, int bank) { StartMuralBackground(parent, vram, bank); }

void StartMuralBackgroundExt(Proc* parent, void* vram, int rowsTop, int rowsBand, int paletteIndex) {
    // One palette is 16 entries, so paletteIndex counts single palettes; the one chosen and the
    // one after it are loaded.
    const u16* palettes = HlvPtr<const u16>(kRomPalCommGameBgScreenInShop) + 16 * paletteIndex;
    SetUpMural(vram, 14, 15, rowsTop, rowsBand, palettes);
    StartMuralProc(parent);
}

// Stops the scrolling alone; the picture and the last offset stay on BG3.
void EndMuralBackground() { Proc_EndEach(ProcScr_SlidingWallBg); }

// ---- White circle ----

static WhiteCircleFxProc* Circle(Proc* proc) { return reinterpret_cast<WhiteCircleFxProc*>(proc); }

u32 WhiteCircleSqrt(u32 n) { return Sqrt(n); }

// Shades the 30 x 20 visible cells by their distance from the centre. The circle grows 5 pixels
// per frame and its edge fades over about 60 pixels.
void WhiteCircleFx_DrawFrame(int cx, int cy, int t) {
    for (int r = 0; r < 20; r++) {
        int dy = cy - 8 * r;
        for (int i = 0; i < 30; i++) {
            int dx = cx - 8 * i;
            // At distance 100, frame 21 gives d = 59 and shade 1, frame 32 gives d = 4 and shade
            // 14, and frame 33 reaches 15. On frame 0 even the centre has d = 64, which clamps to
            // shade 0, so the effect starts invisible.
            int d = (int)WhiteCircleSqrt((u32)(dx * dx + dy * dy)) - 5 * t + 64;
            int v = 15 - d / 4;
            v = v < 0 ? 0 : v > 15 ? 15 : v;
            // Palette bank 2, tile 0x100 + v: the solid tiles that WhiteCircleFx_Init builds.
            gBG0TilemapBuffer[r * 32 + i] = (u16)(0x2100 + v);
        }
    }
    BG_EnableSync(0);
}

static void WhiteCircleFx_Init(WhiteCircleFxProc* p) {
    // This address is tile 0x100 when BG0's tile data starts at offset 0, which is why the offset
    // is set to 0 below.
    u32* tiles = HlvPtr<u32>(0x06002000);
    for (int k = 0; k < 16; k++) {
        // Repeats the colour index in the eight pixels of a row: k = 3 gives 0x33333333. Tile 0 is
        // colour 0 throughout and therefore transparent.
        u32 word = 0x11111111u * (u32)k;
        for (int w = 0; w < 8; w++) tiles[k * 8 + w] = word;
    }
    // 0x0842 is 2 in each of red, green and blue, so the ramp runs from black to 30, 30, 30 of a
    // possible 31.
    for (int k = 0; k < 16; k++) gPaletteBuffer[2 * 16 + k] = (u16)(k * 0x0842);
    EnablePaletteSync();
    // Both weights are 16, the full amount, so the circle's grey is added to the layers beneath
    // and brightens them instead of covering them.
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 1, 1, 1, 1);
    BG_SetPosition(0, 0, 0);
    ClearBg0Bg1();
    SetBackgroundTileDataOffset(0, 0);
    p->frame = 0;
}

static void WhiteCircleFx_Loop(Proc* proc) {
    WhiteCircleFxProc* p = Circle(proc);
    // Drawn before the counter is tested, so frames 0 to kWhiteCircleLastFrame all appear.
    WhiteCircleFx_DrawFrame(p->cx, p->cy, p->frame);
    // The last frame is drawn whether or not the disc has reached the corners.
    if (p->frame++ >= kWhiteCircleLastFrame) Proc_Break(proc);
}

static void WhiteCircleFx_End(Proc*) {
    // Full brightening takes over before BG0 is cleared, so the screen stays white when the
    // circle's cells disappear. Whoever follows has to reset the blend.
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    ClearBg0Bg1();
}

const ProcCmd ProcScr_WhiteCircleFx[] = {
    PROC_NAME("WhiteCircleFx"),
    PROC_REPEAT(WhiteCircleFx_Loop),
    PROC_CALL(WhiteCircleFx_End),
    PROC_END,
};

Proc* StartCircularFadeAnim(Proc* parent, int cx, int cy) {
    WhiteCircleFxProc* p = Circle(Proc_Start(ProcScr_WhiteCircleFx, parent ? parent : PROC_TREE(3)));
    if (!p) return nullptr;
    p->cx = (s16)cx;
    p->cy = (s16)cy;
    // Called directly instead of from the script, so tiles, palette and blend are ready and frame
    // is 0 before the first loop.
    WhiteCircleFx_Init(p);
    return reinterpret_cast<Proc*>(p);
}

// ---- Facing ----

void ChangeActiveUnitFacing(int x, int y) {
    Unit* unit = gActiveUnit;
    if (!UNIT_IS_VALID(unit)) return;
    // The larger distance decides and a tie goes to the horizontal: a target 2 left and 1 up gives
    // left. The unit's own square gives right.
    int dx = x - unit->xPos, dy = y - unit->yPos;
    // Directions of a movement script: 0 left, 1 right, 2 down, 3 up.
    int direction = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy) ? (dx < 0 ? 0 : 1) : (dy > 0 ? 2 : 3);
    // The script's facing commands follow the direction numbers at an offset of 5, so left becomes
    // 5 and up 8. The shared script buffer is overwritten even if the unit has no moving sprite to
    // receive it.
    gWorkingMovementScript[0] = (u8)(direction + 5);
    gWorkingMovementScript[1] = 4;
    if (MuProc* mu = GetUnitMu(unit)) SetMuMoveScript(mu, gWorkingMovementScript);
}

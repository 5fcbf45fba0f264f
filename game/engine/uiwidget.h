// UI widgets: window frames and hover bars drawn into tile maps, the pointing hand, the unit
// info windows, the item panel, stat bars, the spinning arrows, the sliding background and
// the white circle transition.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

struct Unit;

// Cartridge data the widgets read in place. The mural and the arrow palette lie at the game's
// own addresses; the frame sets, header strip and arrow images at addresses of this build.
constexpr u32 kRomUiFrameImages = 0x08C00000;          // 4 compressed images, one per window colour
constexpr u32 kRomUiFrameImageStride = 0x1000;
constexpr u32 kRomUiFramePalettes = 0x08C04000;        // 4 x 16 colours
constexpr u32 kRomStatBarPalettes = 0x08C04080;        // 4 x 16 colours
constexpr u32 kRomLegacyUiFrameImages = 0x08C05000;    // 4 compressed images
constexpr u32 kRomLegacyUiFramePalettes = 0x08C09000;  // 4 x 16 colours
constexpr u32 kRomUnkUiFrameImage = 0x08C09100;        // compressed
constexpr u32 kRomUnkUiFramePalettes = 0x08C09900;     // up to 4 x 16 colours
constexpr u32 kRomUnitInfoWindowHeader = 0x08C09A00;   // 10 x 2 tile entries, palette bank 1
constexpr u32 kRomUnitInfoWindowHeaderExtTiles = 0x08C09A40;   // top and bottom entry of a widened header
constexpr u32 kRomImgUiSpinningArrowH = 0x08C0A000;    // compressed: 6 frames of 8 x 8
constexpr u32 kRomImgUiSpinningArrowV = 0x08C0A800;    // compressed: 6 frames of 8 x 16
constexpr u32 kRomPalMapBattleInfoNum = 0x08A1D79C;
constexpr u32 kRomImgCommGameBgScreen = 0x08B12DB4;
constexpr u32 kRomPalCommGameBgScreenInShop = 0x08B1756C;   // 2 x 16 colours (more for the Ext variant)

// ---- Frames and palettes ----
// Window-colour lookup tables: one cartridge address per window colour (play-state byte 0x41
// bits 2-3).
extern const u32 sUiFrameImageLookup[4];
extern const u32 sUiFramePaletteLookup[4];
extern const u32 sStatBarPaletteLookup[4];
extern const u32 sLegacyUiFrameImageLookup[4];
extern const u32 sLegacyUiFramePaletteLookup[4];
// The frame models of styles 0-3: 4 x 4 tile entries (top edge, first interior row, repeated
// interior rows, bottom edge; each row: left, first, repeated, right).
extern const u16* const sUiFrameModelTilemapLookup[4];
int GetUiWindowColour();

void UnpackUiFramePalette(int bank);         // negative: bank 1
void UnpackUiBarPalette(int bank);           // negative: bank 6
void UnpackUiFrameImage(void* vram);         // null: 0x06000000
void UnpackLegacyUiFrameImage(void* vram);
void UnpackLegacyUiFramePalette(int bank);
// The image through the scratch buffer and the tile queue; colour -1 = the option's.
void UnpackUiFrameBuffered(int colour);
// The window-frame graphics (image and palette) of the window-colour option, and the older set.
void LoadUiFrameGraphics();
void LoadLegacyUiFrameGraphics();
void LoadUiFrameGraphicsTo(int vramOffset, int bank);
void UnpackUnkUiFrame(void* vram, int bank, int count);

// A w x h frame of the style's model into a tile map, tileBase added to every entry.
void DrawUiFrame(u16* map, int x, int y, int w, int h, int tileBase, int style);
// Zeroes the rectangle.
void ClearUiFrame(u16* map, int x, int y, int w, int h);
// The frame on BG1 and the same rectangle of BG0 cleared; style 3 leaves the top edge out.
void DrawUiFrame2(int x, int y, int w, int h, int style);
// Fills BG0 and BG1 tile maps with 0 and marks them for upload.
void ClearBg0Bg1();
// The hover bar in row y + 1, columns x to x + w - 1 of the BG's map, and its removal.
void DrawUiItemHoverExt(int bg, int tileBase, int x, int y, int w);
void ClearUiItemHoverExt(int bg, int tileBase, int x, int y, int w);
void DrawUiItemHover(int x, int y, int w);
void ClearUiItemHover(int x, int y, int w);

// ---- Hand ----
struct UiHandPosition {
    s16 x;
    s16 y;
};
static_assert(sizeof(UiHandPosition) == 4);
extern const u8 sHandHOffsetLookup[32];
// The hands' attribute: the image's place in object VRAM in bytes (0x060100C0 by default), a
// 32nd of it being the sprite's tile and palette attribute; the priority rides above the
// tile's bits in the same way.
constexpr int kUiHandDefaultAttr = 0x0C0;
constexpr int UiHandAttrWithPriority(int attr, int priority) { return attr + (priority << 10) * 32; }
// The bobbing hand gliding from its last position, and the hand standing still.
void DisplayUiHand(int x, int y);
void DisplayUiHandExt(int x, int y, int attr);
void DisplayFrozenUiHand(int x, int y);
void DisplayFrozenUiHandExt(int x, int y, int attr);
// Where the hand was last drawn.
int GetUiHandPrevDisplayX();
int GetUiHandPrevDisplayY();

// ---- Unit info windows ----
extern const ProcCmd gProcScr_UnitInfoWindow[];
struct UnitInfoWindowProc {
    u8 header[41];
    u8 pad29[3];
    struct Unit* unit;   // 0x2C
    Text name;           // 0x30
    Text lines[5];       // 0x38
    u8 x;                // 0x60: tiles
    u8 y;                // 0x61
    u8 nameOffset;       // 0x62: pixels
    u8 nameCursor;       // 0x63
};
static_assert(offsetof(UnitInfoWindowProc, unit) == 0x2C && offsetof(UnitInfoWindowProc, lines) == 0x38);
static_assert(offsetof(UnitInfoWindowProc, x) == 0x60 && sizeof(UnitInfoWindowProc) <= 108);

int GetUnitInfoWindowX(struct Unit* unit, int width);
UnitInfoWindowProc* UnitInfoWindow_DrawBase(UnitInfoWindowProc* window, struct Unit* unit, int x, int y, int width,
                                            int lines);
void StartUnitHpInfoWindow(struct Proc* parent);
void RefreshUnitHpInfoWindow(struct Unit* unit);
void StartUnitHpStatusInfoWindow(struct Proc* parent);
void RefreshUnitHpStatusInfoWindow(struct Unit* unit);
void StartUnitResChangeInfoWindow(struct Proc* parent);
void RefreshUnitResChangeInfoWindow(struct Unit* unit);
void StartUnitStaffOffenseInfoWindow(struct Proc* parent);
void RefreshUnitStaffOffenseInfoWindow(struct Unit* unit, int hit);
void StartUnitInventoryInfoWindow(struct Proc* parent);
void RefreshUnitInventoryInfoWindow(struct Unit* unit);
void RefreshUnitStealInventoryInfoWindow(struct Unit* unit);
void RefreshHammerneUnitInfoWindow(struct Unit* unit);
void RefreshUnitTakeRescueInfoWindows(struct Proc* parent);
void RefreshUnitRescueInfoWindows(struct Unit* target);
void RefreshUnitTakeInfoWindows(struct Unit* target);
void StartUnitGiveInfoWindows(struct Proc* parent);
void RefreshUnitGiveInfoWindows(struct Unit* target);

// ---- Item panel ----
extern const ProcCmd gProcCmd_MenuItemPanel[];
void ForceMenuItemPanel(struct Proc* parent, struct Unit* unit, int x, int y);
void UpdateMenuItemPanel(int slot);
void EndMenuItemPanel();

// ---- Spinning arrows ----
extern const ProcCmd gProcScr_UiSpinningArrows[];
struct UiSpinningArrowsProc {
    u8 header[41];
    u8 kind;       // 0x29: 0 horizontal pair, 1 vertical pair
    u8 config;     // 0x2A: bit 0 first arrow shown, bit 1 second
    u8 pad2B;
    s16 x1, x2;    // 0x2C
    s16 y1, y2;    // 0x30
    u8 spin1, spin2;   // 0x34
    u8 push1, push2;   // 0x36: 0 = not running
    u16 base;      // 0x38: tile + palette x 4096
};
static_assert(sizeof(UiSpinningArrowsProc) <= sizeof(Proc));
static_assert(offsetof(UiSpinningArrowsProc, x1) == 0x2C && offsetof(UiSpinningArrowsProc, base) == 0x38);
struct Proc* StartUiSpinningArrows(struct Proc* parent);
void EndUiSpinningArrows();
void LoadUiSpinningArrowGfx(int kind, int vramOffset, int palette);
void SetUiSpinningArrowConfig(int bits);
void SetUiSpinningArrowPositions(int x1, int y1, int x2, int y2);
void SetUiSpinningArrowFastMaybe(int n);

// ---- Stat bars ----
// The bar's bitmap (width x 8 by 8, one byte a pixel) in gGenericBuffer.
void DrawStatBar(int width, int barLen, int filled, int capped);
void DrawStatBarGfx(int chr, int width, u16* map, int tileBase, int barLen, int filled, int capped);

// ---- Sliding background (StartMuralBackground / EndMuralBackground: sysutil.h) ----
extern const ProcCmd ProcScr_SlidingWallBg[];
void StartMuralBackgroundAlt(struct Proc* parent, void* vram, int bank);
void StartMuralBackgroundExt(struct Proc* parent, void* vram, int rowsTop, int rowsBand, int paletteIndex);

// ---- White circle ----
extern const ProcCmd ProcScr_WhiteCircleFx[];
struct WhiteCircleFxProc {
    u8 header[41];
    u8 pad29[3];
    s16 cx;        // 0x2C
    s16 cy;        // 0x2E
    s32 frame;     // 0x30
};
static_assert(sizeof(WhiteCircleFxProc) <= sizeof(Proc));
static_assert(offsetof(WhiteCircleFxProc, frame) == 0x30);
constexpr int kWhiteCircleLastFrame = 70;
struct Proc* StartCircularFadeAnim(struct Proc* parent, int cx, int cy);
// One frame of the circle into BG0's map (cells 0x2100 + brightness).
void WhiteCircleFx_DrawFrame(int cx, int cy, int t);
u32 WhiteCircleSqrt(u32 n);

// ---- Facing ----
void ChangeActiveUnitFacing(int x, int y);

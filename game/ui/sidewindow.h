// The map's side windows while the free cursor idles: the terrain window, the unit window
// (or the burst window hanging beside the unit), the goal window and, on the preparation map,
// the menu button. Each keeps to a corner away from the cursor's quarter of the screen and
// slides out and in when it has to change corner.
#pragma once
#include "game/engine/text.h"
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

// The windows' graphics in the cartridge: the interface font (the HP bar's tiles among them),
// the HP digits and the status names, 160 bytes (5 tiles) a row.
constexpr u32 kRomGfxPlayerInterfaceFontTiles = 0x08A167C8;
constexpr u32 kRomGfxPlayerInterfaceNumbers = 0x08A16D6C;
constexpr u32 kRomGfxStatusText = 0x08A16DEC;
constexpr int kStatusTextRowBytes = 160;

struct SideWindowProc {
    u8 header[41];
    u8 pad29[3];
    s8 quadrant;          // 0x2C: the cursor quadrant the corner was chosen for
    s8 corner;            // 0x2D: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right; -1 none
    u8 busy;              // 0x2E: set while choosing a side or sliding
    u8 slidingOut;        // 0x2F
    s16 prevX, prevY;     // 0x30: the cursor square before
    s16 curX, curY;       // 0x34: the cursor square shown
    s16 step;             // 0x38: slide step
    u16 clock;            // 0x3A: display frames
    Text text[2];         // 0x3C
    u8 hpDigits[4];       // 0x4C: current HP tens, units, maximum tens, units (240: blank)
    s16 lineX, lineY;     // 0x50: the HP / status line's pixel position
    u16 lineTile;         // 0x54: its tile offset in the BG0 tile map
    u8 showStatus;        // 0x56: the line shows the status (else the HP figures)
};
static_assert(offsetof(SideWindowProc, quadrant) == 0x2C && offsetof(SideWindowProc, prevX) == 0x30 &&
              offsetof(SideWindowProc, text) == 0x3C && offsetof(SideWindowProc, hpDigits) == 0x4C &&
              sizeof(SideWindowProc) <= 108);

extern const ProcCmd gProcScr_SideWindowMaker[];
extern const ProcCmd gProcScr_TerrainDisplay[];
extern const ProcCmd gProcScr_GoalDisplay[];
extern const ProcCmd gProcScr_UnitDisplay_MinimugBox[];
extern const ProcCmd gProcScr_UnitDisplay_Burst[];
extern const ProcCmd gProcScr_PrepMap_MenuButtonDisplay[];

// Per cursor quadrant: (x side, y side) of the terrain, unit and goal windows, then two
// unused bytes; -1 left or top, 1 right or bottom.
extern const s8 sPlayerInterfaceConfigLut[4][8];

enum SideWindowKind { SIDEWINDOW_TERRAIN = 0, SIDEWINDOW_UNIT = 1, SIDEWINDOW_GOAL = 2 };

void StartPlayerPhaseSideWindows();
void EndPlayerPhaseSideWindows();
bool IsAnyPlayerSideWindowRetracting();
void InitPlayerPhaseInterface();

// 0 top-left .. 3 bottom-right quarter of the screen holding the cursor.
int GetCursorQuadrant();
// The corner of a window from its sides.
int GetWindowQuadrant(int xSide, int ySide);
// The corner a window takes for a cursor quadrant.
int GetSideWindowCorner(int kind, int cursorQuadrant);
// The HP bar's fill (0-50) and its seven tiles (tile base 0x1140).
int GetHpBarFill(int hp, int maxHp);
void DrawHpBar(u16* tileMap, int hp, int maxHp);
// The status-text row of a status, or -1 when the status never shows.
int GetSideWindowStatusRow(int status);
// The goal window's second line: 0 none, else how it is made (see the source).
int GetGoalWindowLines(int goalKind, bool skirmish);

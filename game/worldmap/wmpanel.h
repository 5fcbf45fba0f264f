// The world map's info panel: the node under the cursor (its name, the unit standing there
// with its level and head, its shop icons), sliding in at the top of the screen on the side
// away from the cursor.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;

struct GMapPIProc {
    u8 header[41];
    u8 prevX, prevY;   // 0x29: the cursor's screen position a frame before (pixels, halved)
    u8 curX, curY;     // 0x2B
    u8 quadrant;       // 0x2D: the quadrant the panel was placed for
    u8 step;           // 0x2E: the slide's frame
    u8 busy;           // 0x2F
    u8 side;           // 0x30: 0 left, 1 right, 255 none
    s8 node;           // 0x31: -1 none
    u8 kind;           // 0x32: 0 the node only, 1 with a unit
    u8 pad33;
    u16 charId;        // 0x34: 0 none
    u16 classId;       // 0x36: a class-drawn unit's class
};
static_assert(offsetof(GMapPIProc, charId) == 0x34 && sizeof(GMapPIProc) <= 108);

constexpr int kPanelWidth = 13;
constexpr int kPanelRightColumn = 17;
constexpr int kPanelPalette = 8;
// Rows: the level at column 9 and 10 of rows 5-6, the shop icons at columns 10-11 of row 1.
constexpr int kPanelLevelRow = 5, kPanelLevelColumn = 9, kPanelShopRow = 1, kPanelShopColumn = 10;

extern const ProcCmd ProcScr_GMapPlayerInterface[];
extern const ProcCmd ProcScr_GMapPIStarter[];

GMapPIProc* GetGMapPlayerInterface();
void StartWorldMapPlayerInterface(Proc* starter);
// The panel set up for a node (exposed for the tests); the rows of the slide's frames.
void GMapPI_SetupNode(GMapPIProc* panel, int node);
int GMapPI_PanelHeight(int kind);
extern const u8 gGMapPISlideInRows[2][3];
extern const u8 gGMapPISlideOutRows[2][3];
// The panel buffers (BG0: texts, level, icons and head; BG1: behind them), 32 x 20.
u16* GMapPI_Buffer(int bg);

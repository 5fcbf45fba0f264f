// The player's hands on the world map: the cursor on its 16-pixel grid, the camera that keeps
// it in view and the event-driven camera scroll, the choice made with A on a node, the L key's
// hops, and the lord's walk along the road the search found.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;
struct GMapScreenProc;
struct WorldMapMainProc;

extern const ProcCmd ProcScr_GmapCursor[];
extern const ProcCmd ProcScr_GmMoveCursor[];
extern const ProcCmd ProcScr_GmScrollManage[];

// The camera-scroll task's user area.
struct GmScrollManageProc {
    u8 header[41];
    u8 pad29;
    s16 delay;         // 0x2A
    s16 fromX, fromY;  // 0x2C
    s16 toX, toY;      // 0x30
    s32 progress;      // 0x34: frames x 4096
    s32 duration;      // 0x38: frames x 4096
    s32 easing;        // 0x3C
    u32* doneBits;     // 0x40: bit 0 set at the end (and by anyone who stops the scroll)
};
static_assert(sizeof(GmScrollManageProc) <= 108 && offsetof(GmScrollManageProc, doneBits) == 0x40);

struct GmScrollParams {
    s16 fromX, fromY, toX, toY;
    s16 duration, delay;
    s32 easing;
    u32* doneBits;
};

// The cursor-move task's user area.
struct GmMoveCursorProc {
    u8 header[41];
    u8 pad29[3];
    s32 fromX, fromY;  // 0x2C: 8.8 fixed point
    s32 toX, toY;      // 0x34
    s16 count;         // 0x3C
    s16 duration;      // 0x3E
    s32 easing;        // 0x40
};
static_assert(sizeof(GmMoveCursorProc) <= 108);

struct GmapCursorProc {
    u8 header[41];
    u8 pad29;
    u16 tileBase;           // 0x2A
    u16 palette;            // 0x2C
    u16 clock;              // 0x2E
    GMapScreenProc* screen; // 0x30
};
static_assert(sizeof(GmapCursorProc) <= 108);

// ---- Main-task steps ----
void WorldMap_Loop(Proc* mainProc);
void WorldMap_LoopExt(WorldMapMainProc* main);
void WorldMap_ShowCursor(Proc* mainProc);
// 1 when it sent the task to a label, 0 when the choice is refused.
int WorldMap_TrySelectNode(WorldMapMainProc* main, int node);
void WorldMap_JumpCursorToNode(WorldMapMainProc* main, int node);
u32 WorldMap_WaitCursorJump(Proc* mainProc);
// The first shown node after `node` in the route's cycle order, -1 none.
int WorldMap_FindNextValidNode(int node);
int WorldMap_GetNearestNodeToCursor();
void WmMain_MoveCursor(WorldMapMainProc* main);
// Keeps the cursor (pixels) in view: the camera moved when it comes within 32 pixels of an edge.
void WmMain_MoveCamera();
void WorldMap_StartMuWalkScroll(Proc* mainProc);
u32 WorldMap_WaitMuWalkScroll(Proc* mainProc);
void WorldMap_MuWalkLoop(Proc* mainProc);

// ---- Tasks ----
Proc* NewGmapCursor(Proc* parent, int tileBase, int palette, GMapScreenProc* screen);
// from and to: pixel pairs, or null (from: the cursor now; to: 0, 0).
void StartGmMoveCursor(const s16* from, const s16* to, int duration, int easing, Proc* parent);
int GmMoveCursorExists();
// The event commands' camera scroll (easing 1): a negative from x or y is the current camera,
// a negative to x keeps the start x.
void StartGmScroll(int fromX, int fromY, int toX, int toY, int duration, int delay);
Proc* StartGmScrollManage(const GmScrollParams* params, Proc* parent);
int CheckGmScrolling();
void EndGmScroll();
int GmScrollManageExist();

// The world map's picture: the map screen that streams the 480 x 320 background into a
// 32 x 32 tile ring as the camera moves, the road layer that draws the open roads over it
// (with a blended transition when a road opens), and the map-darkening palette fade.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;
struct GmPathList;

constexpr int kGmMapTileColumns = 60;
constexpr int kGmMapTileRows = 40;
constexpr int kGmRingSize = 32;
constexpr int kGmCopyQueueMax = 8;
constexpr u32 kGmMapTileBytes = 32;
constexpr u32 kGmPaletteMapBytes = 1280;

// One block copy of tile rows from the background's source into the ring.
struct GmCopyRequest {
    u8 srcColumn;
    u8 srcRow;
    u8 ringColumn;
    u8 ringRow;
    u8 width;
    u8 height;
};
static_assert(sizeof(GmCopyRequest) == 6);

struct GMapScreenVSyncProc {
    u8 header[41];
    u8 count;                                  // 0x29
    GmCopyRequest queue[kGmCopyQueueMax];      // 0x2A
};
static_assert(sizeof(GMapScreenVSyncProc) <= 108);

struct GMapRouteProc {
    u8 header[41];
    u8 flags;               // 0x29: bit 0 full recopy, 1 re-render, 2 active
    u8 transition;          // 0x2A
    u8 bg1Priority;         // 0x2B
    s16 column, row;        // 0x2C: camera tile position (254 at start)
    s16 prevColumn, prevRow;
    s16 duration, frame;    // 0x34
    GmPathList* paths;      // 0x38
    u16 tileBase;           // 0x3C
    u8 palette;             // 0x3E
    u8 pad3F;
};
static_assert(sizeof(GMapRouteProc) <= 108);
static_assert(offsetof(GMapRouteProc, paths) == 0x38);

struct GMapScreenProc {
    u8 header[41];
    u8 flags;               // 0x29: bit 0 refill tilemap and palettes, 1 whole recopy, 2 palettes
    u8 active;              // 0x2A
    u8 pad2B;
    s16 lastColumn, lastRow;    // 0x2C
    s16 column, row;            // 0x30
    s16 xCamera, yCamera;       // 0x34
    s16 xCameraCopy, yCameraCopy;
    const u8* tiles;            // 0x3C: the background, 60 tiles of 32 bytes a tile row
    u16* tilemap;               // 0x40: BG3's buffer
    u8* paletteMap;             // 0x44
    GMapScreenVSyncProc* copy;  // 0x48
    GMapRouteProc* route;       // 0x4C
};
static_assert(sizeof(GMapScreenProc) <= 108);
static_assert(offsetof(GMapScreenProc, route) == 0x4C);

extern const ProcCmd ProcScr_GMapScreen[];
extern const ProcCmd ProcScr_GMapScreenVSync[];
extern const ProcCmd ProcScr_GMapRoute[];
extern const ProcCmd ProcScr_GmapPalFade[];

// Starts the map screen (and its road layer over the open roads) in the tree.
GMapScreenProc* NewMapScreen(Proc* parent);
GMapScreenProc* GetGMapScreen();
// Queues a copy; 0 when the queue already holds 8 this frame (the request is refused, logged).
int GmScreen_RequestCopy(GMapScreenVSyncProc* copy, int srcColumn, int srcRow, int ringColumn, int ringRow, int width,
                         int height);
// Performs and empties the queue.
void GmScreen_FlushCopies(GMapScreenVSyncProc* copy);
// Queues the whole window at tile (column, row): one or two requests of 22 rows.
void GmScreen_RequestWindowCopy(GMapScreenVSyncProc* copy, int column, int row);
// The map screen's frame (camera, refresh flags, streaming); exposed for the tests.
void GMapScreen_Loop(Proc* proc);
// After a sub-screen: palettes, tiles and tilemap again; the roads redrawn.
void GMapScreen_RequestFullRefresh();

// ---- Roads ----
GMapRouteProc* StartGMapRoute(Proc* parent, GmPathList* paths, int vramOffset, int palette);
// Clears the 60 x 40 road map and draws every open road's blocks into it, clipped to the map.
void GmRoute_Render(const GmPathList* paths, u16* roadMap, u16 base);
// Draws one road's blocks (the cartridge data at `address`), clipped; the number drawn.
int GmRoute_DrawPath(u32 address, u16* roadMap, u16 base);
void MapRoute_BeginRouteTransition(GMapRouteProc* route, int duration);
void MapRoute_SkipTransition(GMapRouteProc* route);
void MapRoute_RequestRedraw(GMapRouteProc* route);
// Opens a road (event command 0x90): drawn blended over the duration, at once for 1 or less.
void AddAndDrawGmPath(int path, int duration);

// ---- Map-darkening fade ----
void StartGmPalFade_(Proc* parent, int duration);
int IsGmPalFadeActive();
void EndGmPalFade();

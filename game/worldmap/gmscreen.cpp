// The world map's picture: background streaming into the tile ring, the road layer with its
// opening transition, and the map-darkening palette fade.
#include "game/worldmap/gmscreen.h"
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/sound_driver.h"

namespace {

// Three background layers make up the map: BG3 the picture, BG2 the roads and BG1 the new roads
// while they fade in. The picture is wider than the 32 x 32 ring of tiles, so as the camera moves
// the screen proc queues the tiles entering view and a child proc copies them. Roads are first
// drawn into a map-sized buffer, and a window of it goes to the layer. Requests from outside
// mostly set flags that the loops act on in their next run. A separate proc fades the picture's
// four palettes towards a darker set.
constexpr int kMark = 8;
// Every cell of the ring owns the tile with its own number here, so scrolling replaces tile
// pictures and leaves the numbers in the tilemap alone.
constexpr u32 kRingTiles = 0x06008000;
constexpr int kMapPaletteFirst = 9;
constexpr int kMapPaletteCount = 4;
constexpr int kVisibleColumns = 32, kVisibleRows = 22;
constexpr int kWindowRows = 22;
constexpr int kRoadWindowColumns = 31, kRoadWindowRows = 21;
// The picture is 60 tiles or 480 pixels wide, less the screen's 240.
constexpr int kCameraMaxX = 240;
constexpr int kRoadPalette = 14;
constexpr int kSongRoadOpens = 784;
constexpr u8 kScreenRefill = 0x01, kScreenRecopy = 0x02, kScreenPalettes = 0x04;
constexpr u8 kRouteRecopy = 0x01, kRouteRender = 0x02, kRouteActive = 0x04;
constexpr u8 kBlockEnd = 0xFF;

GMapScreenProc* Screen(Proc* proc) { return reinterpret_cast<GMapScreenProc*>(proc); }
GMapRouteProc* Route(Proc* proc) { return reinterpret_cast<GMapRouteProc*>(proc); }

bool SoundEffectsOff() { return gPlaySt.config & 0x02; }

// Gives null when the asset is missing, so callers have to test the result.
const void* Asset(const char* symbol) {
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[worldmap] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

// C++ gives a negative remainder for a negative value; this brings -1 with size 32 to 31.
int Wrap(int value, int size) { return ((value % size) + size) % size; }

// Fills palettes 9 to 12, bytes 288 to 415 of the buffer.
void LoadMapPalettes() {
    const void* palettes = Asset("Pal_WorldmapBig");
    if (palettes) CopyToPaletteBuffer(palettes, kMapPaletteFirst * 32, kMapPaletteCount * 32);
}

// The palette of a map cell: its nibble of the palette map.
int CellPalette(const u8* paletteMap, int column, int row) {
    if (column < 0 || column >= kGmMapTileColumns || row < 0 || row >= kGmMapTileRows) return kMapPaletteFirst;
    // Each row takes 32 bytes with two cells to a byte, the even column in the low half. Column 5
    // of row 2 is the high half of byte 2 * 32 + 2 = 66.
    u8 pair = paletteMap[row * 32 + column / 2];
    int nibble = (column & 1) ? pair >> 4 : pair & 0xF;
    return (kMapPaletteFirst + nibble) % 16;
}

// Gives every visible cell of the ring the palette of the map cell it shows.
void ApplyPalettes(GMapScreenProc* screen) {
    for (int r = 0; r < kVisibleRows; r++)
        for (int c = 0; c < kVisibleColumns; c++) {
            int column = screen->column + c, row = screen->row + r;
            int ring = Wrap(row, kGmRingSize) * kGmRingSize + Wrap(column, kGmRingSize);
            // The tile number is the ring index itself; only the palette depends on the map cell.
            // Column 40, row 10 falls on ring cell 10 * 32 + 8 = 0x148, and with palette 10 the
            // entry is 0xA148.
            screen->tilemap[ring] = (u16)(ring | CellPalette(screen->paletteMap, column, row) << 12);
        }
    BG_EnableSyncByMask(1 << 3);
}

// Cells outside the visible rows keep palette 0 until they come into view.
void FillTilemap(GMapScreenProc* screen) {
    for (int i = 0; i < kGmRingSize * kGmRingSize; i++) screen->tilemap[i] = (u16)i;
    ApplyPalettes(screen);
}

// y has a lower bound only; the copy requests cut off rows past the map's last one.
void ClampCamera(s16* x, s16* y) {
    if (*x < 0) *x = 0;
    if (*x > kCameraMaxX) *x = kCameraMaxX;
    if (*y < 0) *y = 0;
}

// Columns c..c+31 of the source at row r: split where the source's columns wrap at 60.
void RequestColumns(GMapScreenVSyncProc* copy, int column, int row, int width, int height) {
    // The flush stops at the source's right edge, so the rest needs a request of its own. From
    // column 30 with width 32, the first covers 30 columns and the second takes source columns 0
    // and 1 into ring columns 28 and 29.
    int first = kGmMapTileColumns - column;
    if (first >= width) {
        GmScreen_RequestCopy(copy, column, row, Wrap(column, kGmRingSize), Wrap(row, kGmRingSize), width, height);
        return;
    }
    GmScreen_RequestCopy(copy, column, row, Wrap(column, kGmRingSize), Wrap(row, kGmRingSize), first, height);
    GmScreen_RequestCopy(copy, 0, row, Wrap(column + first, kGmRingSize), Wrap(row, kGmRingSize), width - first,
                         height);
}

// The row entering view: columns c..c+31 into the ring, split where the ring's columns wrap.
void RequestRow(GMapScreenVSyncProc* copy, int column, int row) {
    // From column 10, the first request fills ring columns 10 to 31 and the second puts source
    // columns 32 to 41 into ring columns 0 to 9.
    int ring = Wrap(column, kGmRingSize);
    int first = kGmRingSize - ring;
    GmScreen_RequestCopy(copy, column, row, ring, Wrap(row, kGmRingSize), first, 1);
    if (first < kVisibleColumns)
        GmScreen_RequestCopy(copy, column + first, row, 0, Wrap(row, kGmRingSize), kVisibleColumns - first, 1);
}

// Compares the camera's tile with the one served last and queues only what has come into view. A
// diagonal step queues both a column and a row.
void ScreenStream(GMapScreenProc* screen) {
    int dc = screen->column - screen->lastColumn, dr = screen->row - screen->lastRow;
    if (dc == 0 && dr == 0) return;
    ApplyPalettes(screen);
    // A jump of more than one tile leaves gaps that a single column or row cannot fill, so the
    // whole window is queued.
    if (dc > 1 || dc < -1 || dr > 1 || dr < -1) {
        GmScreen_RequestWindowCopy(screen->copy, screen->column, screen->row);
    } else {
        if (dc != 0) {
            // The screen is 30 tiles wide and a part-scrolled camera shows a 31st, so moving right
            // brings in column + 30. The rows follow the same rule, with 20 and 21.
            int column = dc > 0 ? screen->column + 30 : screen->column;
            int rows = kGmMapTileRows - screen->row;
            if (rows > 21) rows = 21;
            // At the rightmost camera column, 30, the entering column would be 60, which the
            // source does not have, so nothing is queued.
            if (column < kGmMapTileColumns && rows > 0)
                GmScreen_RequestCopy(screen->copy, column, screen->row, Wrap(column, kGmRingSize),
                                     Wrap(screen->row, kGmRingSize), 1, rows);
        }
        if (dr != 0) {
            int row = dr > 0 ? screen->row + 20 : screen->row;
            if (row < kGmMapTileRows) RequestRow(screen->copy, screen->column, row);
        }
    }
    screen->lastColumn = screen->column;
    screen->lastRow = screen->row;
}

void GMapScreen_Init(Proc* proc) {
    GMapScreenProc* screen = Screen(proc);
    screen->flags = 0;
    screen->active = 1;
    screen->tiles = static_cast<const u8*>(Asset("Img_WorldMapBg"));
    screen->tilemap = BG_GetMapBuffer(3);
    screen->paletteMap = gGmPaletteMap;
    // Clearing the map first means that a missing asset leaves nibble 0, palette 9, on every cell.
    std::memset(gGmPaletteMap, 0, kGmPaletteMapBytes);
    if (const void* packed = Asset("PalMap_WorldmapBig"))
        if (!DecompressBounded(packed, gGmPaletteMap, kGmPaletteMapBytes))
            PortLog("[worldmap] PalMap_WorldmapBig does not fit the palette map (%u bytes); palettes 9 shown\n",
                    kGmPaletteMapBytes);
    LoadMapPalettes();
    BG_Fill(screen->tilemap, 0);
    // Must be a child of this proc: the flush finds the tile picture through its parent pointer.
    // The count is cleared before the first request is queued.
    screen->copy = reinterpret_cast<GMapScreenVSyncProc*>(Proc_Start(ProcScr_GMapScreenVSync, proc));
    screen->copy->count = 0;
    screen->xCamera = gGmData.xCamera;
    screen->yCamera = gGmData.yCamera;
    ClampCamera(&screen->xCamera, &screen->yCamera);
    screen->column = (s16)(screen->xCamera / 8);
    screen->row = (s16)(screen->yCamera / 8);
    screen->lastColumn = screen->column;
    screen->lastRow = screen->row;
    GmScreen_RequestWindowCopy(screen->copy, screen->column, screen->row);
    // The first window is copied at once rather than left to the child, so the tiles are in place
    // before the tilemap is filled.
    GmScreen_FlushCopies(screen->copy);
    FillTilemap(screen);
    // The road tiles start at 0x5000 / 32 = 640, so with palette 14 the value added to each road
    // entry is 0xE280. The live list is passed, so roads opened later are seen at the next render.
    screen->route = StartGMapRoute(proc, &gGmData.openPaths, 0x5000, kRoadPalette);
}

void GMapScreenVSync_Loop(Proc* proc) { GmScreen_FlushCopies(reinterpret_cast<GMapScreenVSyncProc*>(proc)); }

// ---- Roads ----

u16 RoadBase(const GMapRouteProc* route) { return (u16)(route->palette * 4096 + route->tileBase); }

// Copies the road window (31 x 21 entries from the camera's tile) into a BG map, whole or only
// the entering column and row.
void CopyRoadColumn(u16* map, int column, int row) {
    // Cells outside the map are written as 0, which clears what the ring held there from an
    // earlier camera position.
    for (int r = 0; r < kRoadWindowRows; r++) {
        int mr = row + r;
        u16 entry = 0;
        if (column >= 0 && column < kGmMapTileColumns && mr >= 0 && mr < kGmMapTileRows)
            entry = gGmRoadMap[mr * kGmMapTileColumns + column];
        map[Wrap(mr, kGmRingSize) * kGmRingSize + Wrap(column, kGmRingSize)] = entry;
    }
}
// The row counterpart of CopyRoadColumn, with the same zeros outside the map.
void CopyRoadRow(u16* map, int column, int row) {
    for (int c = 0; c < kRoadWindowColumns; c++) {
        int mc = column + c;
        u16 entry = 0;
        if (mc >= 0 && mc < kGmMapTileColumns && row >= 0 && row < kGmMapTileRows)
            entry = gGmRoadMap[row * kGmMapTileColumns + mc];
        map[Wrap(row, kGmRingSize) * kGmRingSize + Wrap(mc, kGmRingSize)] = entry;
    }
}
// The window is one column narrower than the ring, so the layer is cleared first to remove old
// entries from the rest.
void CopyRoadWindow(u16* map, int column, int row) {
    BG_Fill(map, 0);
    for (int c = 0; c < kRoadWindowColumns; c++) CopyRoadColumn(map, column + c, row);
}

// Empties BG1, gives it back the priority saved when the transition began and turns blending off.
// The finished roads must already be in BG2's buffer, because mask 0x6 sends BG1 and BG2 together.
void ResetTransitionLayer(GMapRouteProc* route) {
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_SetPosition(1, 0, 0);
    BG_SetPriority(1, route->bg1Priority);
    SetDefaultColorEffects();
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 0, 0);
    BG_EnableSyncByMask(0x6);
    route->transition = 0;
}

void GMapRoute_Init(Proc* proc) {
    GMapRouteProc* route = Route(proc);
    route->flags = kRouteActive | kRouteRender | kRouteRecopy;
    route->transition = 0;
    // 254 is far from any camera tile in use, so even without the flags the first comparison would
    // count as a jump and copy the whole window.
    route->column = route->row = 254;
    route->prevColumn = route->prevRow = 254;
    route->bg1Priority = (u8)BG_GetPriority(1);
}

void GMapRoute_Loop(Proc* proc) {
    GMapRouteProc* route = Route(proc);
    if (!(route->flags & kRouteActive)) return;
    int column = gGmData.xCamera / 8, row = gGmData.yCamera / 8;
    u16* bg2 = BG_GetMapBuffer(2);
    // Rendering changes only the map-sized buffer, so it also asks for the window to be copied
    // again.
    if (route->flags & kRouteRender) {
        GmRoute_Render(route->paths, gGmRoadMap, RoadBase(route));
        route->flags = (u8)((route->flags & ~kRouteRender) | kRouteRecopy);
    }
    int dc = column - route->column, dr = row - route->row;
    if ((route->flags & kRouteRecopy) || dc > 1 || dc < -1 || dr > 1 || dr < -1) {
        CopyRoadWindow(bg2, column, row);
        route->flags &= ~kRouteRecopy;
        BG_EnableSyncByMask(1 << 2);
    } else if (dc != 0 || dr != 0) {
        // After one step only the entering edge is copied: column + 30 when moving right, the
        // camera's own column when moving left.
        if (dc != 0) CopyRoadColumn(bg2, dc > 0 ? column + kRoadWindowColumns - 1 : column, row);
        if (dr != 0) CopyRoadRow(bg2, column, dr > 0 ? row + kRoadWindowRows - 1 : row);
        BG_EnableSyncByMask(1 << 2);
    }
    route->prevColumn = route->column;
    route->prevRow = route->row;
    route->column = (s16)column;
    route->row = (s16)row;
    BG_SetPosition(2, gGmData.xCamera, gGmData.yCamera);
}

void GMapRoute_Transition(Proc* proc) {
    GMapRouteProc* route = Route(proc);
    BG_SetPosition(1, gGmData.xCamera, gGmData.yCamera);
    BG_SetPosition(2, gGmData.xCamera, gGmData.yCamera);
    if (route->frame < route->duration) {
        // The weight of the new roads grows with the frame while the picture's falls: frame 15 of
        // 30 gives 8 and 8, frame 29 gives 15 and 1. Full weight comes from the copy into BG2
        // below.
        int k = 16 * route->frame / route->duration;
        SetBlendConfig(1, k, 16 - k, 0);
        route->frame++;
        return;
    }
    // BG2 takes over the new roads before BG1 is emptied; the other way round, they would be lost.
    std::memcpy(BG_GetMapBuffer(2), BG_GetMapBuffer(1), kGmRingSize * kGmRingSize * 2);
    ResetTransitionLayer(route);
    Proc_Goto(proc, 0);
}

}  // namespace

const ProcCmd ProcScr_GMapScreenVSync[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(GMapScreenVSync_Loop),
    PROC_END,
};

// Label 0 is the normal scrolling loop and label 1 the transition. Neither loop breaks by itself,
// so control passes between them only through Proc_Goto.
const ProcCmd ProcScr_GMapRoute[] = {
    PROC_NAME("GmapRoute"),
    PROC_MARK(kMark),
    PROC_CALL(GMapRoute_Init),
PROC_LABEL(0),
    PROC_REPEAT(GMapRoute_Loop),
PROC_LABEL(1),
    PROC_REPEAT(GMapRoute_Transition),
    PROC_END,
};

const ProcCmd ProcScr_GMapScreen[] = {
    PROC_NAME("GmapScreen"),
    PROC_MARK(kMark),
    PROC_CALL(GMapScreen_Init),
    PROC_REPEAT(GMapScreen_Loop),
    PROC_END,
};

// Takes over the camera, works out its tile, then serves the flags and the streaming. The tile has
// to come first, since both the window copy and the refill read it.
void GMapScreen_Loop(Proc* proc) {
    GMapScreenProc* screen = Screen(proc);
    screen->xCamera = gGmData.xCamera;
    screen->yCamera = gGmData.yCamera;
    ClampCamera(&screen->xCamera, &screen->yCamera);
    screen->xCameraCopy = screen->xCamera;
    screen->yCameraCopy = screen->yCamera;
    screen->column = (s16)(screen->xCamera / 8);
    screen->row = (s16)(screen->yCamera / 8);
    // These are the palettes the fade writes too, so a full refresh puts back the undarkened
    // colours.
    if (screen->flags & kScreenPalettes) LoadMapPalettes();
    if (screen->flags & kScreenRecopy) GmScreen_RequestWindowCopy(screen->copy, screen->column, screen->row);
    if (screen->flags & kScreenRefill) FillTilemap(screen);
    screen->flags = 0;
    ScreenStream(screen);
    BG_SetPosition(3, screen->xCamera, screen->yCamera);
}

GMapScreenProc* NewMapScreen(Proc* parent) { return Screen(Proc_Start(ProcScr_GMapScreen, parent)); }

GMapScreenProc* GetGMapScreen() { return Screen(Proc_Find(ProcScr_GMapScreen)); }

// Only marks the work: the picture and the roads are redone when their loops next run. Without a
// map screen nothing happens.
void GMapScreen_RequestFullRefresh() {
    if (GMapScreenProc* screen = GetGMapScreen()) {
        screen->flags |= kScreenRefill | kScreenRecopy | kScreenPalettes;
        if (screen->route) MapRoute_RequestRedraw(screen->route);
    }
}

// A full queue returns 0 and drops the request. Coordinates are stored as bytes, so they must be 0
// to 255.
int GmScreen_RequestCopy(GMapScreenVSyncProc* copy, int srcColumn, int srcRow, int ringColumn, int ringRow, int width,
                         int height) {
    if (copy->count >= kGmCopyQueueMax) {
        PORT_LOG_LIMITED(4, "[worldmap] the tile copy queue is full (%d this frame): a copy is refused\n",
                         kGmCopyQueueMax);
        return 0;
    }
    copy->queue[copy->count++] = GmCopyRequest{(u8)srcColumn, (u8)srcRow, (u8)ringColumn, (u8)ringRow, (u8)width,
                                               (u8)height};
    return 1;
}

// 22 rows cover the screen's 20 and some margin. Near the bottom only the rows left are asked for,
// and none below the last.
void GmScreen_RequestWindowCopy(GMapScreenVSyncProc* copy, int column, int row) {
    int rows = kGmMapTileRows - row;
    if (rows > kWindowRows) rows = kWindowRows;
    if (rows <= 0) return;
    RequestColumns(copy, column, row, kVisibleColumns, rows);
}

void GmScreen_FlushCopies(GMapScreenVSyncProc* copy) {
    GMapScreenProc* screen = Screen(reinterpret_cast<Proc*>(copy)->parent);
    const u8* tiles = screen ? screen->tiles : nullptr;
    // Without a tile picture nothing is copied, but the queue is still emptied below and cannot
    // fill up.
    for (int i = 0; tiles && i < copy->count && i < kGmCopyQueueMax; i++) {
        const GmCopyRequest& rq = copy->queue[i];
        for (int r = 0; r < rq.height; r++) {
            int srcRow = rq.srcRow + r;
            // Source rows and columns stop at the map's edge, while the ring's wrap around. A
            // request may therefore cross the ring's edge but not the source's.
            if (srcRow >= kGmMapTileRows) break;
            for (int c = 0; c < rq.width; c++) {
                int srcColumn = rq.srcColumn + c;
                if (srcColumn >= kGmMapTileColumns) break;
                int ring = Wrap(rq.ringRow + r, kGmRingSize) * kGmRingSize + Wrap(rq.ringColumn + c, kGmRingSize);
                std::memcpy(HlvPtr<u8>(kRingTiles + ring * kGmMapTileBytes),
                            tiles + (srcRow * kGmMapTileColumns + srcColumn) * kGmMapTileBytes, kGmMapTileBytes);
            }
        }
    }
    copy->count = 0;
}

// ---- Roads ----

int GmRoute_DrawPath(u32 address, u16* roadMap, u16 base) {
    const u32 end = HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE;
    // The address comes from a table, so it is checked before being turned into a pointer.
    if (address < HLV_ROM_BASE || address >= end) {
        PORT_LOG_LIMITED(4, "[worldmap] road data at 0x%08X is not in the cartridge: not drawn\n", address);
        return 0;
    }
    const u8* at = HlvPtr<const u8>(address);
    const u8* stop = HlvPtr<const u8>(end);
    int blocks = 0;
    // A road is a run of blocks: x, y, width and height in one byte each, then width * height
    // two-byte entries. An 0xFF in place of x ends it. A block of 2 x 3 takes 4 + 12 = 16 bytes.
    while (at < stop && *at != kBlockEnd) {
        if (stop - at < 4) break;
        int x = at[0], y = at[1], w = at[2], h = at[3];
        at += 4;
        if ((u32)(stop - at) < (u32)w * h * 2) {
            PORT_LOG_LIMITED(4, "[worldmap] road data at 0x%08X runs past the cartridge: drawing stops\n", address);
            break;
        }
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++) {
                u16 entry;
                // Copied bytewise because the address comes from raw data and need not suit a
                // direct u16 read.
                std::memcpy(&entry, at + (r * w + c) * 2, 2);
                // Cells outside the map are dropped one by one, but the block's full length is
                // still skipped, so the next block is read from the right place.
                if (x + c < kGmMapTileColumns && y + r < kGmMapTileRows)
                    roadMap[(y + r) * kGmMapTileColumns + x + c] = (u16)(entry + base);
            }
        at += w * h * 2;
        blocks++;
    }
    return blocks;
}

// Redraws all listed roads on an empty map, in list order; where two overlap, the later one's
// entry stays.
void GmRoute_Render(const GmPathList* paths, u16* roadMap, u16 base) {
    std::memset(roadMap, 0, kGmMapTileColumns * kGmMapTileRows * 2);
    int count = paths->count < 0 ? 0 : paths->count > kGmPathMax ? kGmPathMax : paths->count;
    for (int i = 0; i < count; i++) {
        int id = paths->ids[i];
        if (id < kWmPathRows) GmRoute_DrawPath(gWMPathData[id].routeData, roadMap, base);
    }
}

GMapRouteProc* StartGMapRoute(Proc* parent, GmPathList* paths, int vramOffset, int palette) {
    GMapRouteProc* route = Route(Proc_Start(ProcScr_GMapRoute, parent));
    // The pointer is kept, not the list's contents, so the list must outlive the proc.
    // GMapRoute_Init leaves these three fields alone.
    route->paths = paths;
    route->tileBase = (u16)(vramOffset / 32);
    route->palette = (u8)palette;
    return route;
}

// Takes effect in GMapRoute_Loop; during a transition the flags wait until that loop runs again.
void MapRoute_RequestRedraw(GMapRouteProc* route) { route->flags |= kRouteRender | kRouteRecopy; }

// Shows the roads now in the list by fading them in on BG1 over the picture, while BG2 keeps the
// old ones. The new road must be in the list before the call. A duration of 1 or less skips the
// fade and just redraws.
void MapRoute_BeginRouteTransition(GMapRouteProc* route, int duration) {
    if (duration <= 1) {
        MapRoute_RequestRedraw(route);
        return;
    }
    BG_Fill(BG_GetMapBuffer(1), 0);
    if (!SoundEffectsOff()) sx4SongNumStart(kSongRoadOpens);
    // BG1 starts at weight 0 and BG3 at 16, so the new roads are invisible on the first frame.
    SetBlendConfig(1, 0, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    GmRoute_Render(route->paths, gGmRoadMap, RoadBase(route));
    CopyRoadWindow(BG_GetMapBuffer(1), gGmData.xCamera / 8, gGmData.yCamera / 8);
    route->bg1Priority = (u8)BG_GetPriority(1);
    // With the picture's own priority BG1 lies directly over it, as blending the two needs; the
    // old value was saved just above for the reset.
    BG_SetPriority(1, BG_GetPriority(3));
    BG_EnableSyncByMask(0x2);
    route->duration = (s16)duration;
    route->frame = 0;
    route->transition = 1;
    Proc_Goto(reinterpret_cast<Proc*>(route), 1);
}

// Draws the finished roads straight into BG2 and returns to the normal loop. Without a transition
// under way it does nothing.
void MapRoute_SkipTransition(GMapRouteProc* route) {
    if (!route->transition) return;
    GmRoute_Render(route->paths, gGmRoadMap, RoadBase(route));
    CopyRoadWindow(BG_GetMapBuffer(2), gGmData.xCamera / 8, gGmData.yCamera / 8);
    ResetTransitionLayer(route);
    Proc_Goto(reinterpret_cast<Proc*>(route), 0);
}

// A nonzero result from AddGmPath ends here with nothing drawn. With no map screen the road stays
// in the list, and a screen started later draws it in its first render.
void AddAndDrawGmPath(int path, int duration) {
    if (AddGmPath(&gGmData, &gGmData.openPaths, path) != 0) return;
    GMapScreenProc* screen = GetGMapScreen();
    if (screen && screen->route) MapRoute_BeginRouteTransition(screen->route, duration);
}

// ---- Map-darkening fade ----

namespace {

// The state of one fade. count and first are in colours, not bytes, which is why they are doubled
// when copied.
struct GmapPalFadeProc {
    u8 header[41];
    u8 pad29;
    s16 duration;     // 0x2A
    s16 frame;        // 0x2C
    s16 count;        // 0x2E
    s16 first;        // 0x30
    u16 pad32;
    const u16* from;  // 0x34
    const u16* to;    // 0x38
};
static_assert(sizeof(GmapPalFadeProc) <= 108);

GmapPalFadeProc* PalFade(Proc* proc) { return reinterpret_cast<GmapPalFadeProc*>(proc); }

// Writes the exact target colours; both the normal end and an early stop go through here.
void PalFadeFinish(GmapPalFadeProc* fade) {
    if (fade->to) CopyToPaletteBuffer(fade->to, fade->first * 2, fade->count * 2);
}

u16 Mix(u16 from, u16 to, int k) {
    u16 out = 0;
    for (int shift = 0; shift < 15; shift += 5) {
        int a = (from >> shift) & 31, b = (to >> shift) & 31;
        // Each 5-bit channel moves k/64 of the way: from 20 to 10 with k 32 gives 20 + (-10 * 32 /
        // 64) = 15.
        out = (u16)(out | ((a + (b - a) * k / 64) & 31) << shift);
    }
    return out;
}

void GmapPalFade_Loop(Proc* proc) {
    GmapPalFadeProc* fade = PalFade(proc);
    // A missing colour set ends the fade at once. This test also keeps a duration of 0 from
    // reaching the division below.
    if (!fade->from || !fade->to || fade->frame >= fade->duration) {
        PalFadeFinish(fade);
        Proc_Break(proc);
        return;
    }
    // k stays below 64, for example 61 at frame 29 of 30, so the last step to the target is left
    // to PalFadeFinish.
    int k = 64 * fade->frame / fade->duration;
    u16 colours[64];
    // The buffer holds 64 colours and the copy below takes count of them, so count must not exceed
    // 64.
    for (int i = 0; i < fade->count && i < 64; i++) colours[i] = Mix(fade->from[i], fade->to[i], k);
    CopyToPaletteBuffer(colours, fade->first * 2, fade->count * 2);
    fade->frame++;
}

}  // namespace

const ProcCmd ProcScr_GmapPalFade[] = {
    PROC_NAME("Gmap Pal Fade"),
    PROC_MARK(kMark),
    PROC_REPEAT(GmapPalFade_Loop),
    PROC_END,
};

// The fade starts from the asset's colours, not from what the buffer shows at the moment. A
// duration of 0 or less puts the target in place at once and starts no proc.
void StartGmPalFade_(Proc* parent, int duration) {
    const u16* from = static_cast<const u16*>(Asset("Pal_WorldmapBig"));
    const u16* to = static_cast<const u16*>(Asset("Pal_WorldmapBigFadeTarget"));
    if (duration <= 0) {
        if (to) CopyToPaletteBuffer(to, kMapPaletteFirst * 32, 64 * 2);
        return;
    }
    GmapPalFadeProc* fade = PalFade(parent ? Proc_Start(ProcScr_GmapPalFade, parent)
                                           : Proc_Start(ProcScr_GmapPalFade, PROC_TREE(3)));
    fade->duration = (s16)duration;
    fade->frame = 0;
    fade->count = 64;
    // 9 * 16 = colour 144, the same place as byte 9 * 32 = 288 used above.
    fade->first = kMapPaletteFirst * 16;
    fade->from = from;
    fade->to = to;
}

int IsGmPalFadeActive() { return Proc_Find(ProcScr_GmapPalFade) != nullptr; }

// Stopping early jumps to the target colours instead of leaving the map half darkened.
void EndGmPalFade() {
    if (Proc* proc = Proc_Find(ProcScr_GmapPalFade)) {
        PalFadeFinish(PalFade(proc));
        Proc_End(proc);
    }
}

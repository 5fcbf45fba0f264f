// The chapter map and the map grids: unpacking the map, its tileset and palette, carving the
// byte grids from their pools, drawing the visible metatiles into the map layer as the
// camera scrolls, and the unit, fog, torch and mine refresh of the grids.
#include "game/bmap/bmmap.h"
#include <cstring>
#include "game/bmap/bmmove.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/bios.h"
#include "port/memmap.h"

// ---- Grids ----

int BmMapSizeFits(int width, int height) {
    if (width < 1 || height < 1) return 0;
    if ((height + 4) * (width + 6) > (int)kBmMapPoolSize) return 0;
    return width * height <= kBmMapMaxSquares;
}

void BmMapInit(void* pool, u8*** grid, int width, int height) {
    u8** rows = static_cast<u8**>(pool);
    u8* data = reinterpret_cast<u8*>(rows + height + 4);
    for (int i = 0; i < height + 4; i++) rows[i] = data + i * (width + 2);
    *grid = rows + 2;
    sBmMapLastPool = pool;
}

void BmMapFill(u8** grid, int value) {
    int bytes = (gBmMapSize.y + 4) * (gBmMapSize.x + 2);
    u16 both = (u16)((value & 0xFF) | (value & 0xFF) << 8);
    // Written as halfwords: an odd byte count leaves the block's last byte as it was.
    CpuSet(&both, grid[-2], CPU_SET_FILL | (bytes / 2));
    SetWorkingBmMap(grid);
}

void BmMapFillEdges(u8** grid, int value) {
    int w = gBmMapSize.x, h = gBmMapSize.y;
    for (int y = 0; y < h; y++) grid[y][0] = grid[y][w - 1] = (u8)value;
    for (int x = 0; x < w; x++) grid[0][x] = grid[h - 1][x] = (u8)value;
}

static bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }

// A store at a square off the map lands where the grid's rows put it, as long as that is
// inside the grid's own block; anything further away is dropped.
static void GridStore(u8** grid, int x, int y, int value) {
    if (InMap(x, y)) {
        grid[y][x] = (u8)value;
        return;
    }
    if (y < -2 || y > gBmMapSize.y + 1) return;
    u8* first = grid[-2];
    u8* end = first + (gBmMapSize.y + 4) * (gBmMapSize.x + 2);
    u8* at = grid[y] + x;
    if (at >= first && at < end) PortHlvStore8((u32)(uintptr_t)at, (u8)value);
}

// ---- Chapter map ----

// Room for the largest map the pools allow: (height + 1) rows of width values.
constexpr int kBaseTileMaxRows = (int)kBmMapPoolSize / 7 - 4 + 1;
constexpr int kBaseTileMaxValues = kBmMapMaxSquares + (int)kBmMapPoolSize / 5 - 6;
static u16* sBaseTileRows[kBaseTileMaxRows];
static u16 sBaseTileValues[kBaseTileMaxValues];
u16** gBmMapBaseTiles = sBaseTileRows;
u8* const gTilesetTerrainLookup = sTilesetConfig + kTilesetTerrainOffset;

static const void* ChapterAsset(int index) {
    return HlvPtr<const void>(HlvPtr<const u32>(kRomChapterDataAssetTable)[index & 0xFF]);
}

// The bytes a stream unpacks to (a raw stream's size word counts its header).
static u32 UnpackedSize(const void* src) {
    u32 size = GetDataSize(src);
    if ((*static_cast<const u8*>(src) >> 4) == BIOS_COMP_RAW) return size < 4 ? 0 : size - 4;
    return size;
}

// Unpacks the chapter's map into buffer when it fits the buffer and the grid pools (the
// extra map comes from save memory, so nothing about it is taken on trust); else leaves an
// empty map there and returns 0.
static int DecompressChapterMap(u8* buffer, int chapter) {
    const void* src = GetChapterMapPointer(chapter);
    u32 size = src ? UnpackedSize(src) : 0;
    if (src && size >= 2 && size <= kBmMapBufferSize) {
        Decompress(src, buffer);
        int w = buffer[0], h = buffer[1];
        if (BmMapSizeFits(w, h) && 2 + 2 * (u32)(w * h) <= size) return 1;
        PORT_LOG_LIMITED(4, "[bmmap] chapter %d: a %d x %d map (%u bytes unpacked) does not fit the grids; the map "
                            "is refused\n", chapter, w, h, size);
    } else if (!src || size == 0) {
        PORT_LOG_LIMITED(4, "[bmmap] chapter %d: the map is missing (the chapter names no map data)\n", chapter);
    } else {
        PORT_LOG_LIMITED(4, "[bmmap] chapter %d: the map data (%u bytes unpacked) does not fit the %u-byte map "
                            "buffer; the map is refused\n", chapter, size, kBmMapBufferSize);
    }
    buffer[0] = buffer[1] = 0;
    return 0;
}

static int CameraLimit(int squares, int shown) { return squares > shown ? (squares - shown) * 16 : 0; }

int UnpackChapterMap(void* buffer, int chapter) {
    u8* map = static_cast<u8*>(buffer);
    int ok = DecompressChapterMap(map, chapter);
    gBmMapSize.x = map[0];
    gBmMapSize.y = map[1];

    const void* config = ChapterAsset(GetROMChapterStruct(chapter)->mapTileConfigAssetIndex);
    if (config && UnpackedSize(config) <= kTilesetConfigSize) {
        Decompress(config, sTilesetConfig);
    } else {
        PORT_LOG_LIMITED(4, "[bmmap] chapter %d: the tileset configuration is missing or larger than 0x%X bytes; "
                            "it is not unpacked\n", chapter, kTilesetConfigSize);
    }
    // A map smaller than the screen keeps the camera at 0.
    gBmSt.cameraMaxX = (s16)CameraLimit(gBmMapSize.x, kBmMapViewWidth);
    gBmSt.cameraMaxY = (s16)CameraLimit(gBmMapSize.y, kBmMapViewHeight);
    return ok;
}

void UnpackChapterMapGraphics(int chapter) {
    const ChapterData* cd = GetROMChapterStruct(chapter);
    const void* part1 = ChapterAsset(cd->mapObj1AssetIndex);
    const void* part2 = ChapterAsset(cd->mapObj2AssetIndex);
    if (part1) Decompress(part1, HlvPtr<void>(HLV_VRAM_BASE + 0x8000));
    if (part2) Decompress(part2, HlvPtr<void>(HLV_VRAM_BASE + 0xC000));
    // The palette of the chapter being loaded, which may not be the current one yet.
    const void* palette = ChapterAsset(cd->mapPaletteAssetIndex);
    if (palette) CopyToPaletteBuffer(palette, 6 * 32, 10 * 32);
}

void UnpackChapterMapPalette() {
    const void* palette = ChapterAsset(GetROMChapterStruct(gPlaySt.chapterIndex)->mapPaletteAssetIndex);
    if (palette) CopyToPaletteBuffer(palette, 6 * 32, 10 * 32);
}

void InitBaseTilesBmMap() {
    int w = gBmMapSize.x, h = gBmMapSize.y;
    const u8* src = gBmMapBuffer + 2;
    for (int y = 0; y <= h; y++) sBaseTileRows[y] = sBaseTileValues + y * w;
    for (int i = 0; i < w * h; i++) sBaseTileValues[i] = (u16)(src[2 * i] | src[2 * i + 1] << 8);
    memset(sBaseTileValues + w * h, 0, 2 * w);
    gBmMapBaseTiles = sBaseTileRows;
}

// Off the map, and before any map was unpacked, reads as metatile 0.
static int BaseTileAt(int x, int y) { return InMap(x, y) && gBmMapBaseTiles[y] ? gBmMapBaseTiles[y][x] : 0; }

static int TerrainOfTile(int value) {
    int metatile = value >> 2;
    return metatile < (int)(kTilesetConfigSize - kTilesetTerrainOffset) ? gTilesetTerrainLookup[metatile] : 0;
}

void RefreshTerrainBmMap() {
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) gBmMapTerrain[y][x] = (u8)TerrainOfTile(gBmMapBaseTiles[y][x]);
    RefreshAllLightRunes();
}

int GetTrueTerrainAt(int x, int y) { return TerrainOfTile(BaseTileAt(x, y)); }

static void InitBmMapGrids() {
    int w = gBmMapSize.x, h = gBmMapSize.y;
    BmMapInit(sBmMapUnitPool, &gBmMapUnit, w, h);
    BmMapInit(sBmMapTerrainPool, &gBmMapTerrain, w, h);
    BmMapInit(sBmMapMovementPool, &gBmMapMovement, w, h);
    BmMapInit(sBmMapRangePool, &gBmMapRange, w, h);
    BmMapInit(sBmMapFogPool, &gBmMapFog, w, h);
    BmMapInit(sBmMapHiddenPool, &gBmMapHidden, w, h);
    BmMapInit(sBmMapOtherPool, &gBmMapOther, w, h);
    BmMapFill(gBmMapUnit, 0);
    BmMapFill(gBmMapTerrain, 0);
}

// The chapter whose map has terrain 60 with edge tiles to patch.
constexpr int kChapterTerrain60Edges = 0x75;

void InitChapterMap(int chapter) {
    UnpackChapterMap(gBmMapBuffer, chapter);
    UnpackChapterMapGraphics(chapter);
    InitBmMapGrids();
    InitBaseTilesBmMap();
    ApplyEnabledMapChanges();
    RefreshTerrainBmMap();
    if (chapter == kChapterTerrain60Edges) PatchTerrain60EdgeTiles();
}

void InitMapForMinimap(int chapter) {
    UnpackChapterMap(gBmMapBuffer, chapter);
    int w = gBmMapSize.x, h = gBmMapSize.y;
    BmMapInit(sBmMapUnitPool, &gBmMapUnit, w, h);
    BmMapInit(sBmMapTerrainPool, &gBmMapTerrain, w, h);
    BmMapFill(gBmMapUnit, 0);
    BmMapFill(gBmMapTerrain, 0);
    InitBaseTilesBmMap();
    RefreshTerrainBmMap();
}

void ReloadChapterMapTiles() {
    UnpackChapterMap(gBmMapBuffer, gPlaySt.chapterIndex);
    InitBaseTilesBmMap();
    ApplyEnabledMapChanges();
    RefreshTerrainBmMap();
    if (gPlaySt.chapterIndex == kChapterTerrain60Edges) PatchTerrain60EdgeTiles();
}

void RevertMapChange(int id) {
    const MapChange* change = GetMapChange(id);
    if (!change || !DecompressChapterMap(gBmMapBuffer, gPlaySt.chapterIndex)) return;
    // The unpacked map is the one loaded before, so its width is the map's.
    const u8* src = gBmMapBuffer + 2;
    for (int iy = 0; iy < change->ySize; iy++)
        for (int ix = 0; ix < change->xSize; ix++) {
            int x = change->xOrigin + ix, y = change->yOrigin + iy;
            if (!InMap(x, y)) continue;
            int at = 2 * (y * gBmMapSize.x + x);
            gBmMapBaseTiles[y][x] = (u16)(src[at] | src[at + 1] << 8);
        }
}

void PatchTerrain60EdgeTiles() {
    // Terrain 60 next to these terrains on its left or above gets an edge metatile: one
    // for a neighbour on the left only, one for above only, one for both, one for a corner
    // (the upper-left diagonal alone).
    auto edge = [](int x, int y) {
        int t = GetTrueTerrainAt(x, y);
        return InMap(x, y) && (t == 23 || t == 32 || t == 33 || t == 45);
    };
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) {
            if (gBmMapTerrain[y][x] != 60) continue;
            bool left = edge(x - 1, y), up = edge(x, y - 1);
            if (left && up) gBmMapBaseTiles[y][x] = 0x358;
            else if (left) gBmMapBaseTiles[y][x] = 0x2D8;
            else if (up) gBmMapBaseTiles[y][x] = 0x2DC;
            else if (edge(x - 1, y - 1)) gBmMapBaseTiles[y][x] = 0x35C;
        }
}

void RegisterTilesetBlankTiles() {
    if (!EventEngineHasMapTalk() || (gBmSt.gameStateBits & 0x10)) {
        const u16* words = reinterpret_cast<const u16*>(sTilesetConfig);
        for (int i = 0; i < 4; i++) RegisterBlankTile((words[i] & 0x3FF) | 0x400);
    }
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
}

// ---- Drawing ----

constexpr u16 kPaletteSeen = 0x6000;     // palette 6
constexpr u16 kPaletteFogged = 0xB000;   // palette 11

// The four tile words of a metatile value. A value past the configuration reads on through
// the bus view, as the handheld would.
static void MetatileWords(int value, u16 words[4]) {
    if (value <= kMaxMetatileValue) {
        memcpy(words, sTilesetConfig + 2 * value, 8);
        return;
    }
    u32 at = (u32)(uintptr_t)sTilesetConfig + 2 * value;
    for (int i = 0; i < 4; i++) words[i] = (u16)PortHlvLoad16(at + 2 * i, 0, 0);
}

static bool SeenAt(int x, int y) { return !InMap(x, y) || gBmMapFog[y][x] != 0; }

void DisplayBmTile(u16* tilemap, int x, int y, int mapX, int mapY) {
    u16 words[4];
    MetatileWords(BaseTileAt(mapX, mapY), words);
    u16 palette = SeenAt(mapX, mapY) ? kPaletteSeen : kPaletteFogged;
    u16* out = tilemap + y * 64 + x * 2;
    out[0] = (u16)(words[0] + palette);
    out[1] = (u16)(words[1] + palette);
    out[32] = (u16)(words[2] + palette);
    out[33] = (u16)(words[3] + palette);
}

void DisplayMovementViewTile(u16* tilemap, int mapX, int mapY, int x, int y) {
    u16* out = tilemap + y * 64 + x * 2;
    u16 first = 0;
    if (InMap(mapX, mapY)) {
        if (gBmMapMovement[mapY][mapX] < 0x80) first = 0x4280;                   // reachable: palette 4
        else if (gBmMapRange[mapY][mapX]) first = out[0] ? 0x5284 : 0x5280;      // in range: palette 5
    }
    u16 step = first ? 1 : 0;
    out[0] = first;
    out[1] = (u16)(first + step);
    out[32] = (u16)(first + 2 * step);
    out[33] = (u16)(first + 3 * step);
}

static void DrawView(u16* tilemap) {
    gBmSt.mapRenderOriginX = (s16)(gBmSt.cameraX / 16);
    gBmSt.mapRenderOriginY = (s16)(gBmSt.cameraY / 16);
    for (int y = kBmMapViewHeight - 1; y >= 0; y--)
        for (int x = kBmMapViewWidth - 1; x >= 0; x--)
            DisplayBmTile(tilemap, x, y, gBmSt.mapRenderOriginX + x, gBmSt.mapRenderOriginY + y);
}

void RenderBmMap() {
    DrawView(gBG3TilemapBuffer);
    BG_EnableSyncByMask(1 << 3);
    BG_SetPosition(3, 0, 0);
    gLCDControlBuffer.dispcnt |= 0x1F00;   // BG0-BG3 and sprites on
}

void RenderBmMapOnBg2() {
    SetBackgroundTileDataOffset(2, 0x8000);
    DrawView(gBG2TilemapBuffer);
    BG_EnableSyncByMask(1 << 2);
    BG_SetPosition(2, 0, 0);
}

// Bit 0 of the battle-map state bits: the movement view is shown on BG2.
static bool MovementViewShown() { return gBmSt.gameStateBits & 0x01; }

void UpdateBmMapDisplay() {
    int x = gBmSt.cameraX, y = gBmSt.cameraY, oldX = gBmSt.cameraPrevX, oldY = gBmSt.cameraPrevY;
    if (x > oldX && ((x - 1) ^ (oldX - 1)) & 0x10) RenderBmMapColumn(kBmMapViewWidth);
    else if (x < oldX && (x ^ oldX) & 0x10) RenderBmMapColumn(0);
    if (y > oldY && ((y - 1) ^ (oldY - 1)) & 0x10) RenderBmMapLine(kBmMapViewHeight);
    else if (y < oldY && (y ^ oldY) & 0x10) RenderBmMapLine(0);
    gBmSt.cameraPrevX = (s16)x;
    gBmSt.cameraPrevY = (s16)y;
    int offX = x - gBmSt.mapRenderOriginX * 16, offY = y - gBmSt.mapRenderOriginY * 16;
    BG_SetPosition(3, offX, offY);
    if (MovementViewShown()) BG_SetPosition(2, offX, offY);
}

// One metatile at a map square into the layers' 16 x 16 metatile ring.
static void DrawRingSquare(int mapX, int mapY, bool movementView) {
    int tx = (mapX - gBmSt.mapRenderOriginX) & 15, ty = (mapY - gBmSt.mapRenderOriginY) & 15;
    DisplayBmTile(gBG3TilemapBuffer, tx, ty, mapX, mapY);
    if (movementView) DisplayMovementViewTile(gBG2TilemapBuffer, mapX, mapY, tx, ty);
}

static void SyncRing(bool movementView) { BG_EnableSyncByMask(movementView ? (1 << 3 | 1 << 2) : 1 << 3); }

void RenderBmMapColumn(int column) {
    bool movementView = MovementViewShown();
    int mapX = gBmSt.cameraX / 16 + column, top = gBmSt.cameraY / 16;
    for (int i = kBmMapViewHeight; i >= 0; i--) DrawRingSquare(mapX, top + i, movementView);
    SyncRing(movementView);
}

void RenderBmMapLine(int line) {
    bool movementView = MovementViewShown();
    int mapY = gBmSt.cameraY / 16 + line, left = gBmSt.cameraX / 16;
    for (int i = kBmMapViewWidth; i >= 0; i--) DrawRingSquare(left + i, mapY, movementView);
    SyncRing(movementView);
}

void Ostravel_RenderBmMapEdges() {
    if (gBmSt.cameraX % 16) RenderBmMapColumn(kBmMapViewWidth);
    if (gBmSt.cameraY % 16) RenderBmMapLine(kBmMapViewHeight);
}

bool PortWide_BmTileWords(int x, int y, u16 words[4]) {
    if (!InMap(x, y)) return false;
    int value = gBmMapBaseTiles[y][x];
    if (value > kMaxMetatileValue) return false;
    MetatileWords(value, words);
    u16 palette = gBmMapFog[y][x] ? kPaletteSeen : kPaletteFogged;
    for (int i = 0; i < 4; i++) words[i] = (u16)(words[i] + palette);
    return true;
}

// ---- Entities on the grids ----

static bool FogOn() { return gPlaySt.chapterVisionRange != 0; }

void RefreshEntityBmMaps() {
    BmMapFill(gBmMapUnit, 0);
    BmMapFill(gBmMapHidden, 0);
    // Filled last, so the torch and unit sight below add to it.
    BmMapFill(gBmMapFog, FogOn() ? 0 : 1);
    RefreshTorchlightsOnBmMap();
    RefreshUnitsOnBmMap();
    RefreshMinesOnBmMap();
}

constexpr int kMagicSealRange = 10;

void RefreshUnitsOnBmMap() {
    bool fog = FogOn();
    FOR_EACH_USED_UNIT(unit, 1, 0x7F) {
        if (unit->state & US_HIDDEN) continue;
        GridStore(gBmMapUnit, unit->xPos, unit->yPos, unit->index);
        if (fog) MapAddInRange(unit->xPos, unit->yPos, GetUnitFogViewRange(unit), 1);
    }
    FOR_EACH_USED_UNIT(unit, 0x81, 0xC5) {
        if (unit->state & US_HIDDEN) continue;
        int x = unit->xPos, y = unit->yPos;
        if (UNIT_ATTRIBUTES(unit) & CA_MAGICSEAL) MapAddInRange(x, y, kMagicSealRange, -1);
        bool seen = SeenAt(x, y);
        if (gPlaySt.faction == FACTION_RED) {
            if (fog) unit->state = seen ? unit->state & ~US_BIT9 : unit->state | US_BIT9;
            GridStore(gBmMapUnit, x, y, unit->index);
        } else if (fog && !seen) {
            if (InMap(x, y)) gBmMapHidden[y][x] |= 1;
            unit->state |= US_BIT9;
        } else {
            GridStore(gBmMapUnit, x, y, unit->index);
            if (unit->state & US_BIT9) unit->state = (unit->state & ~US_BIT9) | US_BIT8;
        }
    }
}

void RefreshTorchlightsOnBmMap() {
    for (Trap* trap = GetTrap(0); trap->type != TRAP_NONE; trap++)
        if (trap->type == TRAP_TORCHLIGHT) MapAddInRange(trap->xPos, trap->yPos, trap->extra, 1);
}

void RefreshMinesOnBmMap() {
    for (Trap* trap = GetTrap(0); trap->type != TRAP_NONE; trap++)
        if (trap->type == TRAP_MINE && InMap(trap->xPos, trap->yPos) && !gBmMapUnit[trap->yPos][trap->xPos])
            gBmMapHidden[trap->yPos][trap->xPos] |= 2;
}

// ---- Terrain tables ----

static int TerrainEntry(const s8* table, int terrain) {
    return terrain >= 0 && terrain < kTerrainCount ? table[terrain] : 0;
}

int GetTerrainHealAmount(int terrain) { return TerrainEntry(Terrain_HealAmount, terrain); }
int GetTerrainHealsStatus(int terrain) { return TerrainEntry(Terrain_HealsStatus, terrain); }

// The map grids: rows of bytes, one grid per kind, sized by gBmMapSize. Their unpacking and
// drawing come with the chapter map; the rules read them through these globals.
#pragma once
#include "port/types.h"

struct BmMapSize {
    s16 x, y;  // width and height in tiles
};
static_assert(sizeof(BmMapSize) == 4);

// ---- Grids ----

// Each grid is one block carved from a pool: (height + 4) row pointers, then (height + 4)
// rows of (width + 2) bytes. The grid pointer is the third row pointer, so rows -2 ..
// height + 1 can be indexed; a pool holds (height + 4) x (width + 6) bytes at most.
constexpr u32 kBmMapPoolSize = 1976;
// The unpacked chapter map: width, height, then width x height metatile values.
constexpr u32 kBmMapBufferSize = 2048;
constexpr int kBmMapMaxSquares = (kBmMapBufferSize - 2) / 2;   // 1,023
// The tileset configuration: four tile words per metatile, then the terrain of each.
constexpr u32 kTilesetConfigSize = 0x2400;
constexpr u32 kTilesetTerrainOffset = 0x2000;
// The largest metatile value whose four words lie inside the configuration.
constexpr int kMaxMetatileValue = (kTilesetConfigSize - 8) / 2;   // 4,604
// The visible part of the map in metatiles.
constexpr int kBmMapViewWidth = 15;
constexpr int kBmMapViewHeight = 10;

// 1 when a map of that size fits the grid pools and the map buffer.
int BmMapSizeFits(int width, int height);

void BmMapInit(void* pool, u8*** grid, int width, int height);
// Fills every byte of the grid's block; the filled grid becomes the working grid.
void BmMapFill(u8** grid, int value);
// Column 0, column width - 1, row 0 and row height - 1.
void BmMapFillEdges(u8** grid, int value);

// ---- Chapter map ----

// The metatile values of the map as it stands (map changes applied): (height + 1) rows of
// width values, the extra row zero.
extern u16** gBmMapBaseTiles;
// The terrain id of each metatile (metatile value / 4), inside the tileset configuration.
extern u8* const gTilesetTerrainLookup;

// Loads the chapter's map, tiles, palette and grids and applies its enabled map changes.
void InitChapterMap(int chapter);
// The map, unit and terrain grids only (the minimap shows them).
void InitMapForMinimap(int chapter);
// Unpacks the current chapter's map again (after a cutscene replaced the tiles).
void ReloadChapterMapTiles();
// Unpacks the chapter's map into buffer and its tileset configuration; sets the map size
// and the camera limits. Returns 0 (and leaves an empty 0 x 0 map) when the map is refused.
int UnpackChapterMap(void* buffer, int chapter);
void UnpackChapterMapGraphics(int chapter);
void UnpackChapterMapPalette();
void InitBaseTilesBmMap();
void RefreshTerrainBmMap();
int GetTrueTerrainAt(int x, int y);
// Puts back the chapter map's own metatiles inside the map change's rectangle.
void RevertMapChange(int id);
void PatchTerrain60EdgeTiles();
void RegisterTilesetBlankTiles();

// ---- Drawing ----

void DisplayBmTile(u16* tilemap, int x, int y, int mapX, int mapY);
void DisplayMovementViewTile(u16* tilemap, int mapX, int mapY, int x, int y);
// Redraws the map layer from the grids.
void RenderBmMap();
// Draws the map layer into the second background (the picture a cross-fade starts from).
void RenderBmMapOnBg2();
// Draws the column and line the camera scrolled into; every frame while the map shows.
void UpdateBmMapDisplay();
void RenderBmMapColumn(int column);
void RenderBmMapLine(int line);
// While the camera stands between tiles, also draws the column and line it half shows.
void Ostravel_RenderBmMapEdges();
// The four tile words of the metatile at a square, for the side strips of the wide view;
// false outside the map.
bool PortWide_BmTileWords(int x, int y, u16 words[4]);

// ---- Entities on the grids ----

// Refreshes the unit, hidden and fog grids from the unit tables.
void RefreshEntityBmMaps();
void RefreshUnitsOnBmMap();
void RefreshTorchlightsOnBmMap();
void RefreshMinesOnBmMap();

// ---- Terrain tables ----

// Content-set terrain tables: the heal a unit standing there gets at its phase start, and
// whether the terrain also cures a status.
extern s8 Terrain_HealAmount[];
extern s8 Terrain_HealsStatus[];
int GetTerrainName(int terrain);
int GetTerrainHealAmount(int terrain);
int GetTerrainHealsStatus(int terrain);

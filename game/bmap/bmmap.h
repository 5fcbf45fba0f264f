// The map grids: rows of bytes, one grid per kind, sized by gBmMapSize. Their unpacking and
// drawing come with the chapter map; the rules read them through these globals.
#pragma once
#include "port/types.h"

struct BmMapSize {
    s16 x, y;  // width and height in tiles
};
static_assert(sizeof(BmMapSize) == 4);

// Refreshes the unit, hidden and fog grids from the unit tables.
void RefreshEntityBmMaps();
// Redraws the map layer from the grids.
void RenderBmMap();

// The battle scene's lookups by terrain, tileset and weapon, and the round list built from the
// battle's hits.
#pragma once
#include "port/types.h"

constexpr int kBanimTilesetRows = 21;
constexpr int kBanimTerrainIds = 68;
// Platform number + 1 and background index per tileset row and terrain id (content set:
// row 0 the default, rows 1-20 the chapters' battle tilesets).
extern const s8 BanimTerrainGround[kBanimTilesetRows][kBanimTerrainIds];
extern const s8 gBanimBGLut[kBanimTilesetRows][kBanimTerrainIds];

constexpr int kAnimRoundEntries = 20;
constexpr int kEfxHpLutEntries = 22;

int GetBanimTerrainGround(int terrain, int tileset);
int GetBanimBackgroundIndex(int terrain, int tileset);
int GetSpellAnimId(int classId, u16 item);
int UnsetMapStaffAnim(s16* index, int side, u16 item);
void ParseBattleHitToBanimCmd();

// The battle platforms under the two units: a picture per platform (the battle terrain
// table) drawn into a BG layer, or as sprites.
#pragma once
#include "port/types.h"

struct ProcCmd;

// One row of the battle terrain table (the asset table's battle_terrain_table): word 1 the
// platform's colours, word 3 its picture (LZ77, 12 x 4 tiles).
struct BanimTerrainRow {
    u32 unk00;
    u32 palette;
    u32 unk08;
    u32 image;
    u32 unk10;
    u32 unk14;
};
static_assert(sizeof(BanimTerrainRow) == 24);
constexpr int kBanimTerrainRows = 115;
constexpr int kBanimPlatformWidth = 12, kBanimPlatformHeight = 4;

struct EkrTerrainfxDesc {
    s16 leftPlatform, leftPalette, leftTileBase;
    s16 rightPlatform, rightPalette, rightTileBase;
    s16 layout;
    s16 mode;   // -1 sprites; 0-3 the BG layer
    s16 snow;
    s16 x;      // horizontal offset of both platforms (camera)
};

void NewEkrTerrainfx(EkrTerrainfxDesc* desc);
void EndEkrTerrainfx();
void EkrTerrainfx_SetPosition(int x);
void EkrTerrainfx_PutTiles(int bg);
// Redraws the platforms for a camera offset: each under its side's home x less the offset,
// the layer scrolled by the offset's low 3 bits.
void EkrTerrainfx_SetCamera(int position);
// A side's platform as the tiles of three 32 x 32 sprites (2,048 bytes at dst) and its colours
// in a sprite palette bank.
void EkrTerrainfx_PutSpriteTiles(int side, void* dst, int objBank);
// Copies a w x h tile map into a BG map buffer at (x, y), palette p, tile base t, clipped.
void BanimCopyBgTM(u16* dst, const u16* src, int x, int y, int w, int h, int palette, int tileBase);

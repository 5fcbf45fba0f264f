// The battle background on BG3 behind the platforms: rows of the cartridge's background
// table {tiles, tile map, palette}, each LZ77.
#pragma once
#include "port/types.h"

constexpr u32 kRomBattleBGDataTable = 0x0875A794;

struct BattleBGDataRow {
    u32 tiles;
    u32 tsa;
    u32 palette;
};
static_assert(sizeof(BattleBGDataRow) == 12);

void PutBanimBgIMG(int n);
void PutBanimBgTSA(int n);
void PutBanimBgPAL(int n);
void PutBanimBG(int n);

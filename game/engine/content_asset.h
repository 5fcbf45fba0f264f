// The content set's asset table: where the cartridge holds each graphic that the game names
// only by its symbol (assets.txt, compiled by contentgen). Every feature looks its graphics
// up here.
#pragma once
#include "port/types.h"

// One row; the table ends with a row whose symbol is null.
struct ContentAssetRow {
    const char* symbol;
    u32 address;
};
extern const ContentAssetRow gContentAssetTable[];

// The cartridge address the table gives for `symbol`, or 0 when it gives none.
u32 FindContentAssetAddress(const char* symbol);
// The same place in our copy of the cartridge, or null.
const void* FindContentAsset(const char* symbol);

// The content set's asset table: where the cartridge holds each graphic named by its symbol.
#include "game/engine/content_asset.h"
#include <cstring>
#include "port/hlv_map.h"

u32 FindContentAssetAddress(const char* symbol) {
    if (!symbol) return 0;
    for (const ContentAssetRow* row = gContentAssetTable; row->symbol; row++)
        if (strcmp(row->symbol, symbol) == 0) return row->address;
    return 0;
}

const void* FindContentAsset(const char* symbol) {
    const u32 address = FindContentAssetAddress(symbol);
    return address ? HlvPtr<const void>(address) : nullptr;
}

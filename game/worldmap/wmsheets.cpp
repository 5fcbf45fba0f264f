// The world map's miscellaneous and castle-icon sprite sheets.
#include "game/worldmap/wmsheets.h"
#include <cstring>
#include "game/engine/content_asset.h"
#include "game/engine/util.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Unpacks a named sprite sheet into VRAM within a byte limit, logging a missing one once. The log
// list keeps the symbol's pointer, not a copy, so the string has to outlive the call; after eight
// different names further misses go unlogged.
bool LoadWmSpriteSheet(const char* symbol, u32 vram, u32 room) {
    static const char* told[8];
    const void* image = symbol ? FindContentAsset(symbol) : nullptr;
    if (!image) {
        for (const char*& t : told) {
            if (t && std::strcmp(t, symbol ? symbol : "") == 0) return false;
            if (!t) {
                t = symbol ? symbol : "";
                PortLog("[worldmap] %s: the asset table gives no place; its sprites show no picture\n",
                        symbol ? symbol : "(no symbol)");
                return false;
            }
        }
        return false;
    }
    return DecompressBounded(image, HlvPtr<void>(vram), room);
}

// Neither result is checked, so a missing first sheet does not keep the second from loading.
void LoadWmSpriteSheets() {
    LoadWmSpriteSheet("Img_WorldMapMiscSprites", kWmMiscSpritesVram, kWmMiscSpritesBytes);
    LoadWmSpriteSheet("Img_GmapCastleNodes", kWmCastleNodesVram, kWmCastleNodesBytes);
}

// Picture scenes. The pictures' places are content: the asset table's cg_N_tiles (a list of
// ten cartridge pointers to the compressed parts), cg_N_tsa (the tile map) and cg_N_pal (the
// palettes) for picture N.
#include "game/opening/cgpicture.h"
#include <cstdio>
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "game/event/evcmd_text.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

// Puts one picture on a background: symbols built from its number find the tiles, the tile map and
// the palettes in the asset table, and each piece loads on its own. A piece with no place is
// logged and passed over while the others still load. The id is checked before any lookup.
constexpr u32 kBgVram = 0x06000000, kBgVramEnd = 0x06010000;
constexpr u32 kCartBase = 0x08000000, kCartEnd = 0x0A000000;

const void* PictureAsset(int cg, const char* what) {
    char symbol[32];
    snprintf(symbol, sizeof symbol, "cg_%d_%s", cg, what);
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[opening] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

}  // namespace

void DisplayCGfx(u16* map, int tileOffset, int bank, int banks, int cg) {
    if (cg < 0 || cg >= kCgPictureCount) {
        PORT_LOG_LIMITED(8, "[opening] DisplayCGfx: picture %d is past the %d pictures; nothing is shown\n", cg,
                         kCgPictureCount);
        return;
    }
    if (const u32* parts = static_cast<const u32*>(PictureAsset(cg, "tiles"))) {
        for (int i = 0; i < kCgPictureParts; i++) {
            // Parts lie 2,048 bytes, or 64 tiles, apart, so ten take 640 tiles. One whose pointer
            // is outside the cartridge range, or that would run past 0x06010000, is left out and
            // the loop goes on.
            u32 at = kBgVram + (u32)tileOffset + kCgPartBytes * (u32)i;
            if (parts[i] < kCartBase || parts[i] >= kCartEnd || at + kCgPartBytes > kBgVramEnd) {
                PORT_LOG_LIMITED(8, "[opening] DisplayCGfx: picture %d part %d (0x%08X) is not unpacked\n", cg, i,
                                 (unsigned)parts[i]);
                continue;
            }
            DecompressBounded(HlvPtr<const void>(parts[i]), HlvPtr<void>(at), kCgPartBytes);
        }
    }
    if (const void* tsa = PictureAsset(cg, "tsa"))
        if (map) CallARM_FillTileRect(map, tsa, (u16)(((tileOffset / 32) & 0x3FF) | (bank & 15) << 12));
    if (const void* pal = PictureAsset(cg, "pal")) {
        if (bank < 0) bank = 0;
        // Cuts the copy at the last of the 32 palette banks: bank 30 with 4 banks copies 2.
        if (bank + banks > 32) banks = 32 - bank;
        if (banks > 0) CopyToPaletteBuffer(pal, bank * 32, banks * 32);
    }
    // Reached even when a piece had no place; only an id out of range returns before it.
    ModifySaveLinkArenaStruct2B(nullptr, cg);
}

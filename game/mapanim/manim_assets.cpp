// The cartridge places of the map animations' graphics, from the content set's asset table.
#include "game/mapanim/manim_assets.h"
#include <cstring>
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Turns asset ids into pointers and offers shorthands that decompress, copy or place what they
// point to. Names and ids come from the same list file, so one index serves both. A failed lookup
// gives null and the shorthands then do nothing. The TSA functions share gGenericBuffer, so
// entries must be used before anything else is unpacked there.
static const char* const kManimAssetNames[MANIM_ASSET_COUNT] = {
#define MANIM_ASSET(symbol) #symbol,
#include "game/mapanim/manim_assets.def"
#undef MANIM_ASSET
};

const char* ManimAssetName(int id) { return id >= 0 && id < MANIM_ASSET_COUNT ? kManimAssetNames[id] : "?"; }

const void* ManimAsset(int id) {
    if (id < 0 || id >= MANIM_ASSET_COUNT) return nullptr;
    if (const void* asset = FindContentAsset(kManimAssetNames[id])) return asset;
    // One flag for each id keeps a missing asset from logging again at every lookup.
    static bool sLogged[MANIM_ASSET_COUNT];
    if (!sLogged[id]) {
        sLogged[id] = true;
        PortLog("[manim] %s is not in the content set's asset table: not shown\n", kManimAssetNames[id]);
    }
    return nullptr;
}

const void* ManimCartPointer(u32 address) {
    if (address >= HLV_ROM_BASE && address < HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE) return HlvPtr<const void>(address);
    PORT_LOG_LIMITED(1, "[manim] a graphics table points outside the cartridge image (0x%08X): not shown\n", address);
    return nullptr;
}

void ManimDecompress(int id, void* dst) {
    if (const void* src = ManimAsset(id)) Decompress(src, dst);
}

void ManimPalette(int id, int byteOffset, int bytes) {
    if (const void* src = ManimAsset(id)) CopyToPaletteBuffer(src, byteOffset, bytes);
}

// The TSA (a width - 1 and height - 1 byte, then the entries from the bottom row up) is
// unpacked into the generic buffer; cells outside the 32 x 32 map are left out.
const u16* ManimUnpackTsa(const void* tsa, int* width, int* height) {
    if (!tsa) return nullptr;
    Decompress(tsa, gGenericBuffer);
    *width = gGenericBuffer[0] + 1;
    *height = gGenericBuffer[1] + 1;
    // Two size bytes plus two bytes for each cell: size bytes 9 and 3 mean 10 x 4 cells, which
    // take 82 bytes.
    if (2 + 2 * *width * *height > (int)sizeof(gGenericBuffer)) return nullptr;
    return reinterpret_cast<const u16*>(gGenericBuffer + 2);
}

void ManimPutTsa(const void* tsa, u16* bgMap, int x, int y, int base) {
    int width, height;
    const u16* entries = ManimUnpackTsa(tsa, &width, &height);
    if (!entries) return;
    for (int row = height - 1; row >= 0; row--)
        for (int col = 0; col < width; col++) {
            // The pointer moves on even for a cell that is clipped below, so the cells after it
            // keep their places.
            u16 entry = *entries++;
            int tx = x + col, ty = y + row;
            if (tx >= 0 && tx < 32 && ty >= 0 && ty < 32) bgMap[ty * 32 + tx] = (u16)(base + entry);
        }
}

// The test cartridge's UI and system widgets and screen effects.
#include "tools/testcart/cart_widgets.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "tools/testcart/testcart.h"

namespace {

// Tiles of 4 bits a pixel whose rows alternate two colours.
std::vector<u8> StripedTiles(int count, u8 (*a)(int, int), u8 (*b)(int, int), int arg) {
    // A tile is 32 bytes, 8 rows of 4. Both callbacks get arg and the tile's number; a colours
    // rows 0, 2, 4 and 6, b the odd ones.
    std::vector<u8> tiles((size_t)count * 32);
    for (int n = 0; n < count; n++)
        for (int row = 0; row < 8; row++) {
            u8 c = row % 2 == 0 ? a(arg, n) : b(arg, n);
            // The colour goes into both nibbles, so colour 3 fills the row's 8 pixels with bytes
            // 0x33; a colour must fit in 0-15.
            memset(&tiles[(size_t)n * 32 + row * 4], c | c << 4, 4);
        }
    return tiles;
}

// The size is checked before anything is written: data that outgrows its room ends the program
// with status 1 and leaves the bytes after the room untouched.
void PutCompressed(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> lz = CartLZ77(data.data(), (u32)data.size());
    if (lz.size() > room) {
        fprintf(stderr, "mkcart: widgets: %zu compressed bytes do not fit in %u at 0x%08X\n", lz.size(), room, address);
        exit(1);
    }
    CartPutBytes(image, address, lz.data(), (u32)lz.size());
}

// The frame image of window colour c.
std::vector<u8> FrameTiles(int colour) {
    std::vector<u8> tiles((size_t)kTestCartFrameTiles * 32);
    // Each byte holds two neighbouring pixels, the left one (even x) in the low nibble: byte i of
    // a row covers x = 2i and 2i + 1.
    for (int n = 0; n < kTestCartFrameTiles; n++)
        for (int y = 0; y < 8; y++)
            for (int i = 0; i < 4; i++)
                tiles[(size_t)n * 32 + y * 4 + i] =
                    (u8)(TestCartFramePixel(colour, n, 2 * i, y) | TestCartFramePixel(colour, n, 2 * i + 1, y) << 4);
    return tiles;
}

// Writes 16 colours of 2 bytes, 32 bytes in all, which is why callers step from one set to the
// next by 32.
void PutPalette(u8* image, u32 address, u16 (*colour)(int, int), int set) {
    for (int k = 0; k < 16; k++) CartPut16(image, address + 2 * k, colour(set, k));
}

// These wrappers give the header's colour functions the signatures that StripedTiles and
// PutPalette take.
u8 FrameA(int colour, int tile) { return TestCartFrameTileColourA(colour, tile); }
u8 FrameB(int, int tile) { return TestCartFrameTileColourB(tile); }
// Ignores the tile's number, so passing it for both row colours gives plain tiles of colour arg.
u8 Solid(int colour, int) { return (u8)colour; }
u16 FrameColour(int c, int k) { return TestCartFramePaletteColour(c, k); }
u16 BarColour(int c, int k) { return TestCartBarPaletteColour(c, k); }
// Full blue, with the set in green and the index in red, so each entry is distinct: set 1, colour
// 2 is 0x7C22.
u16 LegacyColour(int c, int k) { return (u16)(0x7C00 | c << 5 | k); }
// 0x0842 is 2 in each 5-bit channel; k = 15 gives 30 in each, so no channel carries into the next.
u16 Grey(int, int k) { return (u16)(k * 0x0842); }

// An entry takes 12 bytes: kind at 0, data at 4, size at 8, duration at 10. Bytes 1-3 and 11 keep
// what the image held. Direct byte writes subtract the cartridge base; the CartPut calls take the
// full address.
void PutBgfxEntry(u8* image, u32 list, int index, u8 kind, u32 data, u16 size, u8 duration) {
    u32 at = list + 12 * (u32)index;
    image[at - kTestCartBase] = kind;
    CartPut32(image, at + 4, data);
    CartPut16(image, at + 8, size);
    image[at + 10 - kTestCartBase] = duration;
}

}  // namespace

void WriteTestCartWidgets(u8* image) {
    for (int c = 0; c < 4; c++) {
        // The stride is also the room, so a compressed image can't run into the next colour's.
        PutCompressed(image, kRomUiFrameImages + c * kRomUiFrameImageStride, FrameTiles(c), kRomUiFrameImageStride);
        // The older frames (an event battle gives them back to the map) look as the others do.
        PutCompressed(image, kRomLegacyUiFrameImages + c * kRomUiFrameImageStride, FrameTiles(c),
                      kRomUiFrameImageStride);
        PutPalette(image, kRomUiFramePalettes + 32 * c, FrameColour, c);
        PutPalette(image, kRomStatBarPalettes + 32 * c, BarColour, c);
        PutPalette(image, kRomLegacyUiFramePalettes + 32 * c, FrameColour, c);
        PutPalette(image, kRomUnkUiFramePalettes + 32 * c, LegacyColour, c);
        // The set sits in bits 12-13 and the index in bits 0-3, so all 64 values differ: set 2,
        // colour 5 is 0x2005.
        for (int k = 0; k < 16; k++) CartPut16(image, kRomSysHandColours + 32 * c + 2 * k, (u16)(c << 12 | k));
    }
    PutCompressed(image, kRomUnkUiFrameImage, StripedTiles(32, Solid, Solid, 7), 0x800);
    // The header strip: its own tiles 0x60-0x73 of the frame image, palette bank 1.
    for (int i = 0; i < 20; i++) CartPut16(image, kRomUnitInfoWindowHeader + 2 * i, (u16)(0x1060 + i));
    // The strip above ends at 0x1060 + 19 = 0x1073; these two go on from there in the same palette
    // bank.
    CartPut16(image, kRomUnitInfoWindowHeaderExtTiles, 0x1074);
    CartPut16(image, kRomUnitInfoWindowHeaderExtTiles + 2, 0x1075);
    // Six spin frames of each arrow: frame f in colour f + 1.
    PutCompressed(image, kRomImgUiSpinningArrowH, StripedTiles(6, Solid, Solid, 1), 0x800);
    PutCompressed(image, kRomImgUiSpinningArrowV, StripedTiles(12, Solid, Solid, 2), 0x800);
    PutPalette(image, kRomPalMapBattleInfoNum, Grey, 0);
    PutCompressed(image, kRomImgSysBlackBox, StripedTiles(10, Solid, Solid, 1), 0x400);
    PutCompressed(image, kRomImgSysGrayBox, StripedTiles(10, Solid, Solid, 2), 0x400);
    // The room limits the compressed size only: 112 tiles are 3584 bytes raw, more than 0x400.
    PutCompressed(image, kRomImgSysBrownBox, StripedTiles(112, Solid, Solid, 3), 0x400);
    PutPalette(image, kRomPalSysBrownBox, Grey, 0);
    PutCompressed(image, kRomImgPrepTextShadow, StripedTiles(16, Solid, Solid, 4), 0xC0);
    // The mural: 640 tiles and its two palettes.
    PutCompressed(image, kRomImgCommGameBgScreen, StripedTiles(640, FrameA, FrameB, 0), 0x4000);
    PutPalette(image, kRomPalCommGameBgScreenInShop, LegacyColour, 1);
    PutPalette(image, kRomPalCommGameBgScreenInShop + 32, LegacyColour, 2);

    // The BG effect list and its data.
    std::vector<u8> tiles = StripedTiles(2, Solid, Solid, 0);
    // Solid would give both tiles the same colour, so each one's 32 bytes are filled separately.
    memset(tiles.data(), 0x11, 32);
    memset(tiles.data() + 32, 0x22, 32);
    CartPutBytes(image, kTestCartBgfxTiles, tiles.data(), 64);
    PutCompressed(image, kTestCartBgfxTilesLZ, StripedTiles(1, Solid, Solid, 3), 0x80);
    // In 0x401 the low ten bits pick tile 1 and bit 10 flips it horizontally.
    const u16 map[4] = {0, 1, 0x401, 0};
    for (int i = 0; i < 4; i++) CartPut16(image, kTestCartBgfxMap + 2 * i, map[i]);
    for (int k = 0; k < 16; k++) CartPut16(image, kTestCartBgfxPalette + 2 * k, (u16)(k * 0x21));
    // The raw tiles and the maps give their size in bytes (64, and 8 for four map entries), while
    // the palette entry gives 1 for its 16 colours.
    PutBgfxEntry(image, kTestCartBgfxList, 0, BMBGFX_TILES, kTestCartBgfxTiles, 64, 1);
    PutBgfxEntry(image, kTestCartBgfxList, 1, BMBGFX_LOOP_START, 0, 0, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 2, BMBGFX_MAP, kTestCartBgfxMap, 8, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 3, BMBGFX_PALETTE, kTestCartBgfxPalette, 1, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 4, BMBGFX_LOOP_END, 0, 0, 1);
    PutBgfxEntry(image, kTestCartBgfxList, 5, BMBGFX_WAIT, 0, 0, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 6, BMBGFX_TILES_COMPRESSED, kTestCartBgfxTilesLZ, 0, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 7, BMBGFX_MAP, kTestCartBgfxMap, 8, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 8, BMBGFX_END_RESTORE, 0, 0, 0);
    PutBgfxEntry(image, kTestCartBgfxList, 9, BMBGFX_END, 0, 0, 0);
    // The two lists differ only in entry 1's kind. Four entries take 48 bytes, which fits the 0x40
    // between the lists' addresses.
    for (u32 list : {kTestCartBgfxKind7, kTestCartBgfxKind11}) {
        PutBgfxEntry(image, list, 0, BMBGFX_PALETTE, kTestCartBgfxPalette, 1, 0);
        PutBgfxEntry(image, list, 1, list == kTestCartBgfxKind7 ? 7 : 11, 0, 0, 0);
        PutBgfxEntry(image, list, 2, BMBGFX_PALETTE, kTestCartBgfxPalette, 1, 0);
        PutBgfxEntry(image, list, 3, BMBGFX_END, 0, 0, 0);
    }
}

// Picture scenes: the test picture's ten parts, tile map and palettes; pictures past the ten.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/display.h"
#include "game/opening/cgpicture.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

TEST(CgPicture, PartsTileMapAndPalettes) {
    u8* vram = HlvPtr<u8>(0x06000000);
    std::memset(vram, 0, 0x8000);
    std::vector<u16> map(32 * 32, 0xEEEE);
    DisplayCGfx(map.data(), 0x1000, 8, 6, 0);
    for (int part = 0; part < kCgPictureParts; part++) {
        const u8* at = vram + 0x1000 + kCgPartBytes * part;
        const u8 both = (u8)((part + 1) | (part + 1) << 4);
        EXPECT_EQ(at[0], both) << "part " << part;
        EXPECT_EQ(at[kCgPartBytes - 1], both) << "part " << part;
    }
    EXPECT_EQ(vram[0x0FFF], 0) << "nothing before the offset";
    EXPECT_EQ(vram[0x1000 + 10 * kCgPartBytes], 0) << "nothing after the ten parts";
    // The tile map (a block lists its rows from the bottom up; the test block's entry k is
    // k): tiles from 0x80 in palette 8; the rows below it stay.
    EXPECT_EQ(map[0], (0x80 + 19 * 32) | 8 << 12);
    EXPECT_EQ(map[19 * 32 + 31], (0x80 + 31) | 8 << 12);
    EXPECT_EQ(map[20 * 32], 0xEEEE);
    // Six palettes from bank 8.
    const u16* pal = static_cast<const u16*>(HlvPtr<const void>(0x08F51600));
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 8 * 16, pal, 6 * 32), 0);
}

TEST(CgPicture, IdsPastTheTenDrawNothing) {
    std::vector<u16> map(32 * 32, 0x1234);
    u16 palette[512];
    std::memcpy(palette, gPaletteBuffer, sizeof palette);
    for (int cg : {10, 11, 127, -1}) DisplayCGfx(map.data(), 0, 0, 6, cg);
    EXPECT_EQ(map[0], 0x1234);
    EXPECT_EQ(std::memcmp(palette, gPaletteBuffer, sizeof palette), 0);
    DisplayCGfx(map.data(), 0, 0, 6, 3);   // a picture the test set does not place
    EXPECT_EQ(map[0], 0x1234);
}

}  // namespace

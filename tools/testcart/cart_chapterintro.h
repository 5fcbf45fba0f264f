// The test cartridge's chapter-title, chapter-intro and game-over graphics (cart_chapterintro.cpp),
// named by symbol in the test campaign's assets.txt.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08F40000-0x08F7FFFF.
constexpr u32 kTestCartChapterIntroArea = 0x08F40000;
constexpr u32 kTestCartChapterIntroAreaEnd = 0x08F80000;

// The intro: the lens flare (16 8-bit tiles, each one colour, in rings on a 32 x 32 map) and
// its three palettes; the sprite sheet (32 x 4 tiles: the name banner's two halves at columns
// 0 and 8, the two lights at columns 16 and 20, the small light at column 24); the fog (16
// tiles on a 32 x 32 map); the scrolling background (640 tiles in stripes) and its two palettes.
constexpr u32 kTestCartLensFlareImg = 0x08F40000;
constexpr u32 kTestCartLensFlarePal = 0x08F41000;
constexpr u32 kTestCartLensFlareTsa = 0x08F41100;
constexpr u32 kTestCartIntroSpritesImg = 0x08F42000;
constexpr u32 kTestCartIntroSpritesPal = 0x08F43000;
constexpr u32 kTestCartIntroFogImg = 0x08F43100;
constexpr u32 kTestCartIntroFogPal = 0x08F43600;
constexpr u32 kTestCartIntroFogTsa = 0x08F43700;
constexpr u32 kTestCartCommBgImg = 0x08F44000;
constexpr u32 kTestCartCommBgPal = 0x08F48000;
// The title palettes: 24 of them, the text set starting 12 palettes after the outline set.
constexpr u32 kTestCartTitleOutlinePal = 0x08F48100;
constexpr u32 kTestCartTitleTextPal = kTestCartTitleOutlinePal + 12 * 32;
// The banner background (128 tiles) and the title name strips of rows 0-4 (64 tiles each,
// row r's strip drawn in colour r + 1 with a stripe at its own height).
constexpr u32 kTestCartTitleBgImg = 0x08F49000;
constexpr u32 kTestCartTitleImg0 = 0x08F4A000;
constexpr u32 kTestCartTitleImgStride = 0x400;
constexpr int kTestCartTitleRows = 5;
// The game-over screen: its text (32 x 2 tiles), its tile map (16 x 2) and two palettes, and
// the fog image its scrolling layers use (32 x 8 tiles).
constexpr u32 kTestCartGameOverTextImg = 0x08F4C000;
constexpr u32 kTestCartGameOverPal1 = 0x08F4C800;
constexpr u32 kTestCartGameOverPal2 = 0x08F4C820;
constexpr u32 kTestCartGameOverTsa = 0x08F4C900;
constexpr u32 kTestCartGameOverFogImg = 0x08F4D000;
// Picture 0: its list of ten part pointers, the ten parts (each an 8 x 8-tile block of one
// colour, n + 1 for part n, unpacked to 2,048 bytes), its 32 x 20 tile map and 16 palettes.
constexpr u32 kTestCartCgTiles = 0x08F50000;
constexpr u32 kTestCartCgParts = 0x08F52000;
constexpr u32 kTestCartCgPartStride = 0x200;
constexpr u32 kTestCartCgTsa = 0x08F51000;
constexpr u32 kTestCartCgPal = 0x08F51600;
// The picture text's name box: 8 x 2 tiles laid as the box's sprites read them from OBJ tile
// 0x3C8 (40 tiles from there: its top row, 24 tiles of nothing, then its bottom row) and its
// palette (1 the fill, 2 the frame).
constexpr u32 kTestCartCgNameBoxImg = 0x08F54000;
constexpr u32 kTestCartCgNameBoxPal = 0x08F54800;
void WriteTestCartChapterIntro(u8* image);

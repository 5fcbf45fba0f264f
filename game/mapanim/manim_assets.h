// The cartridge places of the map animations' graphics, from the content set's asset table.
#pragma once
#include "port/types.h"

enum ManimAssetId : int {
#define MANIM_ASSET(symbol) MANIM_##symbol,
#include "game/mapanim/manim_assets.def"
#undef MANIM_ASSET
    MANIM_ASSET_COUNT
};

// The symbol of an asset.
const char* ManimAssetName(int id);
// The asset's place in the cartridge image, or null (logged at its first use) when the table
// does not give it.
const void* ManimAsset(int id);
template <typename T>
inline const T* ManimAssetAs(int id) { return static_cast<const T*>(ManimAsset(id)); }

// Shorthands that do nothing for a missing asset: an image decompressed to `dst`, a palette
// of `bytes` copied into the palette buffer at `byteOffset`, a TSA decompressed and put into
// a tile map at (x, y) with `base` added.
void ManimDecompress(int id, void* dst);
void ManimPalette(int id, int byteOffset, int bytes);
void ManimPutTsa(const void* tsa, u16* bgMap, int x, int y, int base);
// A pointer word read from a table of the cartridge image (a TSA set, a frame table): its
// place in the image, or null (logged once) when it does not point into the image.
const void* ManimCartPointer(u32 address);
// The TSA unpacked into the generic buffer: its entries (from the bottom row up) with its
// width and height, or null when it is missing or does not fit the buffer.
const u16* ManimUnpackTsa(const void* tsa, int* width, int* height);

// Cartridge places the game gives: the level-up labels' image, their three palettes, the
// labels' cycling colours and the sheet of gain digits.
constexpr u32 kRomImgManimLevelUpStatGain = 0x089ACA08;
constexpr u32 kRomPalManimLevelUp = 0x089AC9A8;
constexpr u32 kRomPalManimLevelUpStatGainCycling = 0x089AC5CC;
constexpr u32 kRomImgManimLevelUpStatGainDigits = 0x089ACC98;

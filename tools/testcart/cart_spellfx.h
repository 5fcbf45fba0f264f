// The test cartridge's art for the status staves, the weapon and breath members, the rings, the
// light tome and the song: small pictures, palettes, maps and sprite scripts at the places the
// game reads them, and in this feature's own area (0x08F6A000-0x08F6FFFF) the map and image
// arrays the asset table names (assets.txt).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartSpellFxArea = 0x08F6A000;
// One 8 x 8 sprite at the anim's origin (tile 0), for every script here.
constexpr u32 kTestCartSpellFxSprite = kTestCartSpellFxArea;
// Every spell map array of the asset table points here: 27 maps; map k shows tile k in all its
// 30 x 20 cells.
constexpr u32 kTestCartSpellFxMaps = kTestCartSpellFxArea + 0x100;
constexpr int kTestCartSpellFxMapCount = 27;
// The hammer's image array: 13 images, image k of 2 tiles filled with colour 1 + k.
constexpr u32 kTestCartSpellFxImages = kTestCartSpellFxArea + 0x200;
constexpr int kTestCartSpellFxImageCount = 13;

// Sprite scripts that end themselves after this many frames (the ones their tasks leave to
// them); every other script here shows its sprite until its task deletes it.
constexpr int kTestCartSpellFxSelfEndingFrames = 62;

// Palettes: colour k of a palette with base b is (b + 0x0421 k) & 0x7FFF, colour 0 black.
constexpr u16 TestCartSpellFxColour(u16 base, int k) { return (u16)(k % 16 ? (base + 0x0421 * (k % 16)) & 0x7FFF : 0); }
constexpr u16 kTestCartSpellFxSongBase = 0x0800;   // palette kind k: base + 0x0040 k
constexpr u16 kTestCartSpellFxFireBreathBase = 0x0004;
constexpr u16 kTestCartSpellFxSleepBgBase = 0x1000;
constexpr u16 kTestCartSpellFxShineBase = 0x0010;  // the light tome's palettes: base + 0x0040 k

// The song's four images: image r fills its first tile with colour 1 + r.
constexpr u32 kTestCartSongImages[4] = {0x08752044, 0x08752C10, 0x0875384C, 0x0875431C};

void WriteTestCartSpellFx(u8* image);

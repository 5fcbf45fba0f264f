// The test cartridge's sprite animations, battle-animation frames, splines and trap effects (cart_anims.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08B00000-0x08B3FFFF.
constexpr u32 kTestCartAnimsArea = 0x08B00000;
constexpr u32 kTestCartAnimsAreaEnd = 0x08B40000;
void WriteTestCartAnims(u8* image);

// A sprite script: frame F1 (wait 2), wait 3, move (4, -2) wait 1, command byte 19 (held until
// released), command byte 6, a three-word frame (F2 through the sprite-data base, frame
// number 5, wait 2, sheet kTestCartAnimSheet), end. Its sprite-data base is the area's start.
constexpr u32 kTestCartAnimScript = kTestCartAnimsArea;
// Frame F1 (wait 1), move (1, 0) wait 1, jump back to the loop start.
constexpr u32 kTestCartAnimLoopScript = kTestCartAnimsArea + 0x40;
// Two 16 x 16 sprites: attribute 2 0x0C05 at (-8, -8), attribute 2 0x0009 at (160, 0).
constexpr u32 kTestCartAnimFrame1 = kTestCartAnimsArea + 0x100;
// An affine block of two slots ((256, 0, 0, 256), (128, 1, 2, 128)), then one affine sprite
// (attribute 0 0x0100, attribute 2 0x0010) at (0, 0).
constexpr u32 kTestCartAnimFrame2 = kTestCartAnimsArea + 0x140;
constexpr u32 kTestCartAnimFrame2Offset = kTestCartAnimFrame2 - kTestCartAnimsArea;
constexpr u32 kTestCartAnimSheet = kTestCartAnimsArea + 0x200;

// An AP definition: frames 0 (tile 0), 1 (tile 4) and 2 (affine: angle 0, x scale 512, y scale 0;
// attribute 0 0x0100, tile 8), each one 16 x 16 sprite with attribute 2 = 4 x frame number.
// Animation 0: (1, frame 0), (2, frame 1), (1, frame 2), loop. Animation 1: (3, frame 2),
// (1, frame 0), (1, frame 1), end.
constexpr u32 kTestCartApDefinition = kTestCartAnimsArea + 0x400;
// A sheet of 16 tiles (tile n filled with byte n) for the AP uploads.
constexpr u32 kTestCartApSheet = kTestCartAnimsArea + 0x800;

// The trap effects: every kind shares one 2-frame effect (tiles 0 and 4 of an LZ77 image of
// 8 tiles) with three animations of (1, frame 0), (1, frame 1), end (animation n at the
// definition + 0x48 + 12 n). The second gas set differs by its palette: the fire's second.
constexpr u32 kTestCartTrapFxImage = kTestCartAnimsArea + 0x20100;
constexpr u32 kTestCartTrapFxPalette = kTestCartAnimsArea + 0x20400;
constexpr u32 kTestCartTrapFxDefinition = kTestCartAnimsArea + 0x20500;

// The battle-animation table: one row (0). Its sprite-data bases (both facings) are the area's
// start, so frame offsets 0x100 and 0x140 are F1 and F2. Mode table: 12 round types, each
// front script 0 (priority 50) and back script 1 (priority 40), except type 0: front script 2
// (priority 60), no back (255). Scripts: 0 = three-word frame (F1, sheet kTestCartBanimSheet,
// wait 1), command bytes 1, 2, 13, 113, stop; 1 = three-word frame (F2, same sheet), stop;
// 2 = command bytes 113, 19, stop. Two palettes: colour i of palette p is 0x40 p + i.
constexpr u32 kTestCartBanimSheet = kTestCartAnimsArea + 0x30000;   // LZ77, 0x2000 bytes of (i / 32) & 0xFF
constexpr int kTestCartBanimModeRows = 12;

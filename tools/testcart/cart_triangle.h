// The test cartridge's triangle attack (chosen places; tools/testcart/campaign/assets.txt names
// them). Images in the order of the asset table's block: 11 sprite images, then 3 backgrounds.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartTriAnimScr = 0x08759000;
// The script's sprite frame (in test chapter 12's area, tools/testcart/cart_variantsrun.h).
constexpr u32 kTestCartTriSpriteFrame = 0x08EA8900;
constexpr int kTestCartTriObjImages = 11, kTestCartTriImages = 14;
constexpr u32 kTestCartTriImage(int k) { return 0x08759400 + 0x400 * (u32)k; }
constexpr int kTestCartTriImageByte(int k) { return 0x11 * (1 + k % 15); }
constexpr u32 kTestCartTriWingMap(int k) { return 0x0875D000 + 0x100 * (u32)k; }
void WriteTestCartTriangle(u8* image);

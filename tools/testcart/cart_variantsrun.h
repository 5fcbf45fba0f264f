// The test cartridge's content for the battle-scene variants of test chapter 12
// (cart_variantsrun.cpp): the dragon modes' own rows of the battle-animation table, the
// off-map promotion's background and the boss's faces.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08EA8000-0x08EAFFFF.
constexpr u32 kTestCartVariantsRunArea = 0x08EA8000;
constexpr u32 kTestCartVariantsRunAreaEnd = 0x08EB0000;
// Rows 192-194 of the battle-animation table, which the dragon modes load in place of the
// unit's own: the battle scene's row 1 (its scripts, frames and palettes) under the names
// "TESTDRAGON0" .. "TESTDRAGON2" (the rows after them: tools/testcart/cart_banimrows.h).
constexpr int kTestCartDragonBanimFirst = 192, kTestCartDragonBanimLast = 194;
// Background 60, the off-map promotion's: its tiles, map and colours in this area.
constexpr int kTestCartOffMapBgNumber = 60;
constexpr u32 kTestCartOffMapBg = kTestCartVariantsRunArea;
// The sprite frames of the boss's two faces (the scripts, images and colours are at the game's
// places).
constexpr u32 kTestCartBossFaceFrames = kTestCartVariantsRunArea + 0x800;
// Row 3 of the battle-animation table ("TESTSKILL"): the battle scene's row with attacks that
// call the skill background (command 7) before the blow; its script block in this area.
constexpr int kTestCartSkillBanimRow = 3;
constexpr u32 kTestCartSkillScripts = kTestCartVariantsRunArea + 0xA00;
// The skill background's image, four maps, palette and its three pointer arrays (16 maps, 16
// images, 16 palettes; tools/testcart/campaign/assets.txt names them).
constexpr u32 kTestCartSkillBgImage = kTestCartVariantsRunArea + 0x1000;
constexpr u32 kTestCartSkillBgMaps = kTestCartVariantsRunArea + 0x1200;
constexpr u32 kTestCartSkillBgPalette = kTestCartVariantsRunArea + 0x1A00;
constexpr u32 kTestCartSkillBgLuts = kTestCartVariantsRunArea + 0x1A40;
void WriteTestCartVariantsRun(u8* image);

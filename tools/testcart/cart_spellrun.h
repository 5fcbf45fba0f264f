// The test cartridge's content for the spell runs of test chapter 9 (cart_spellrun.cpp): the
// caster's battle-animation row, whose struck side waits for the hit, and the fire tome's
// stand-ins at the places the game reads them.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08E60000-0x08E6FFFF.
constexpr u32 kTestCartSpellRunArea = 0x08E60000;
constexpr u32 kTestCartSpellRunAreaEnd = 0x08E70000;
// Row 2 of the battle-animation table ("TESTCASTER"): the battle scene's row (TESTSCENE) with a
// casting pose on its ranged attack (spell command 5) and a struck side that waits for the hit
// (command 1) before its round ends, so the scene lasts until the spell has finished.
constexpr int kTestCartCasterBanimRow = 2;
constexpr u32 kTestCartCasterBanimData = kTestCartSpellRunArea;            // modes, scripts, palettes
constexpr u32 kTestCartFireMaps = kTestCartSpellRunArea + 0x1000;          // 3 packed 30 x 20 maps, 0x200 apart
constexpr u32 kTestCartFireSpriteFrame = kTestCartSpellRunArea + 0x1800;   // one 32 x 32 sprite, centred
void WriteTestCartSpellRun(u8* image);

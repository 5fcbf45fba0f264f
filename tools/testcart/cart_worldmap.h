// The test cartridge's world-map art and tables: the background (each tile drawing its column
// and row), its palettes and palette map, the roads' drawing data, the cursor's colours and the
// two world-map event tables. Data without an address of the game's lies in
// 0x08FA0000-0x08FBFFFF.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartWmEventsBeginning = 0x088B39EC;
constexpr u32 kTestCartWmEventsIntro = 0x088B3AD8;
constexpr int kTestCartWmEventEntries = 59;
constexpr u32 kTestCartWmCursorColours = 0x08A97ACC;
constexpr u32 kTestCartWmNodeSprites = 0x08A97AEC;   // the node-icon sprite set
constexpr u32 kTestCartWmBg = 0x08FA0000;            // 76,800 bytes
constexpr u32 kTestCartWmPalMap = 0x08FB4000;
constexpr u32 kTestCartWmPal = 0x08FB4800;
constexpr u32 kTestCartWmPalFadeTarget = 0x08FB4900;
constexpr u32 kTestCartWmPathPal = 0x08FB4A00;
constexpr u32 kTestCartWmPathImg = 0x08FB4C00;
// Road r's drawing data at kTestCartWmRoads + r x 0x100.
constexpr u32 kTestCartWmRoads = 0x08FB6000;
// The words the event tables' relocation rows expect (entry e of the beginning table holds
// kTestCartWmEventWords + e x 4, of the intro table + 0x100 + e x 4).
constexpr u32 kTestCartWmEventWords = 0x08FB8000;

// The node icons' sheet (compressed, 16 KiB unpacked) and palette.
constexpr u32 kTestCartWmNodePal = 0x08FB9000;
constexpr u32 kTestCartWmNodeImg = 0x08FB9100;
// The minimap: its tiles (compressed), frame layout, palette and the two blink tables.
constexpr u32 kTestCartWmMinimapImg = 0x08FBE000;
constexpr u32 kTestCartWmMinimapTsa = 0x08FBE100;
constexpr u32 kTestCartWmMinimapPal = 0x08FBE200;
constexpr u32 kTestCartWmMinimapBlink9 = 0x08FBE220;
constexpr u32 kTestCartWmMinimapBlink7 = 0x08FBE240;
// The encounter mark's picture (compressed): two rows of 32 tiles, the 16 x 16 mark in the first
// two columns.
constexpr u32 kTestCartWmEncounterImg = 0x08FBF000;
// The skirmish's clash: its picture (compressed; two 32 x 32 bursts side by side, 2-D layout)
// and its sprite animation (animation 0: the first burst for 12 frames, then the end).
constexpr u32 kTestCartWmClashImg = 0x08FBF400;
constexpr u32 kTestCartWmClashAnim = 0x08FBF800;

// Chapter 6's event record (chapter asset 73, chapter 5's too; 20 words; 0x08EE0000-0x08EE7FFF
// holds the world map's chapter data): its opening scene's slot (18) holds the word its
// relocation row expects, kTestCartWmEventsT06Words + 4 x slot.
constexpr u32 kTestCartEventInfoT06 = 0x08EE0000;
constexpr u32 kTestCartWmEventsT06Words = 0x08EE0100;
constexpr u8 kTestAssetEventsT06 = 73;
// The skirmish chapters' record (10 and 15, chapter asset 74): slots 15-17 the three enemy sets.
constexpr u32 kTestCartEventInfoT10 = 0x08EE0080;
constexpr u32 kTestCartWmEventsT10Words = 0x08EE0200;
constexpr u8 kTestAssetEventsT10 = 74;

void WriteTestCartWorldMap(u8* image);

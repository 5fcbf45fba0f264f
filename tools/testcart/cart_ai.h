// The test cartridge's computer player: AI script tables, scripts, fallback commands, score
// coefficients, thresholds, escape points and the item configuration (cart_ai.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08D80000-0x08DBFFFF.
constexpr u32 kTestCartAiArea = 0x08D80000;
constexpr u32 kTestCartAiAreaEnd = 0x08DC0000;
void WriteTestCartAi(u8* image);

// ---- Combat score, danger map, escape and movement targets ----
// Their lists lie in the last 64 KiB of the area.
constexpr u32 kTestCartAiCombatArea = 0x08DB0000;
// Score rows: 0 ordinary weights; 1 all zero (a kill scores its plain damage part); 2 a heavy
// own-low-HP weight (every fight's total falls below 0).
enum : int { kTestAiScoreRowPlain = 0, kTestAiScoreRowZero = 1, kTestAiScoreRowTimid = 2 };
constexpr u8 kTestAiScoreRowPlainWeights[8] = {3, 1, 1, 1, 0, 2, 1, 1};
constexpr u8 kTestAiClassRankValues[12] = {10, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Class ranks: class 0x10 rank 0, 0x01 rank 1, any other 2.
constexpr u8 kTestAiRankedClasses[2] = {0x10, 0x01};
// The steal list: vulnerary (rank 0), then iron sword (rank 1).
constexpr u16 kTestAiStealList[2] = {0x6C, 0x01};
// Healing thresholds: row 0 stops at 50 %, starts below 30 %; row 1 stops at 80 %, starts below 60 %.
constexpr u8 kTestAiHealRows[2][2] = {{50, 30}, {80, 60}};
// The red escape points of chapter kTestAiEscapeChapter: one exit at (11, 6), walking right.
constexpr int kTestAiEscapeChapter = 3;
constexpr u8 kTestAiEscapeX = 11, kTestAiEscapeY = 6, kTestAiEscapeDirection = 1;

// ---- AI scripts, staves and special items ----
// The script tables, scripts and parameter blocks lie in the first 128 KiB of the area.
constexpr u32 kTestCartAiScriptTableA = 0x08D80000;
constexpr u32 kTestCartAiScriptTableB = 0x08D80100;
constexpr u32 kTestCartAiParams = 0x08D80200;
// Script k of either table starts at kTestCartAiScripts + 0x100 * k (table B's at + 0x8000).
constexpr u32 kTestCartAiScripts = 0x08D81000;
constexpr u32 kTestCartAiScriptsB = 0x08D89000;
constexpr u32 TestAiScriptAddress(int id) { return kTestCartAiScripts + 0x100u * (u32)id; }
// Script A ids; the table ends (a null entry) at kTestAiScriptCountA.
enum : int {
    kTestAiScriptStandard = 0,    // attack or staff, then again from the start
    kTestAiScriptCharCheck = 1,   // act on character kTestAiCheckedChar; gone: move to (10, 3)
    kTestAiScriptInArea = 2,      // inside (0, 0)-(7, 7): nothing; else move to (10, 3)
    kTestAiScriptLabels = 3,      // two labels in sequence, then move to (10, 3)
    kTestAiScriptEndless = 4,     // a no-op and a goto back: never stops
    kTestAiScriptTerrainNone = 5, // inline terrain list of 13 absent terrains, then move to (10, 3)
    kTestAiScriptTerrainLast = 6, // the same with forest (12) in the command's last byte
    kTestAiScriptFollower = 7,    // attack the leader's target
    kTestAiScriptHealer = 8,      // staff only
    kTestAiScriptBoss = 9,        // boss staff, else summon, else a standard action
    kTestAiScriptLooter = 10,     // loot without end; nothing to loot: a standard action
    kTestAiScriptCountFoes = 11,  // count the foes within move into result[2]
    kTestAiScriptSwapA = 12,      // change script A to the standard one
    kTestAiScriptSwapB = 13,      // change script B to "stay"
    kTestAiScriptNearChar = 14,   // walk up to character kTestAiCheckedChar, then move to (10, 3)
    kTestAiScriptRareAction = 15, // a standard action of chance 0
    kTestAiScriptCountA = 16,
};
// Script B ids; the table ends at kTestAiScriptCountB. Id 12 is the one the test chapter's
// opening gives its Soldiers: toward the enemies, as 0 (ids 2 to 11 stay).
enum : int {
    kTestAiScriptBToEnemy = 0,
    kTestAiScriptBStay = 1,
    kTestAiScriptBOpening = 12,
    kTestAiScriptCountB = 13,
};
constexpr int kTestAiCheckedChar = 2;
constexpr u8 kTestAiPointX = 10, kTestAiPointY = 3;
// Parameter blocks: the area test, the foe count, the boss staff and the summon with its list.
constexpr u32 kTestAiParamsArea = kTestCartAiParams;
constexpr u8 kTestAiAreaBox[4] = {0, 0, 7, 7};
constexpr u32 kTestAiParamsCount = kTestCartAiParams + 0x10;
constexpr u8 kTestAiCountParams[3] = {16, 0, 2};
constexpr u32 kTestAiParamsBossStaff = kTestCartAiParams + 0x20;
constexpr u8 kTestAiBossStaffParams[3] = {2, 2, 0};   // 2 in range, 2 hit, any accuracy
constexpr u32 kTestAiParamsSummon = kTestCartAiParams + 0x30;
constexpr u8 kTestAiSummonMinTargets = 1, kTestAiSummonMax = 2;
constexpr u32 kTestAiSummonDefs = kTestCartAiParams + 0x40;
constexpr u8 kTestAiSummonChar = 0xAA, kTestAiSummonClass = 0x48;

// ---- Computer phase ----
// The item configuration by chapter: chapter 0 allows door keys, lockpicks and antitoxins;
// chapter 1 door keys only, through the word's top bit; the other chapters nothing.
constexpr u32 kTestAiItemConfigChapter0 = 0x00000007;
constexpr u32 kTestAiItemConfigChapter1 = 0x80000000;

// The play state: chapter, phase, turn and the game's option and progress bits.
#pragma once
#include "port/types.h"

struct PlaySt {
    u8 unk00[0x04];
    u32 chapterStartTime; // 0x04: the game clock when the chapter started
    s32 partyGold;        // 0x08: at most 999,999
    u8 unk0C;
    u8 chapterVisionRange;  // 0x0D: fog vision, 0 = no fog
    u8 chapterIndex;      // 0x0E
    u8 faction;           // 0x0F: 0x00 player, 0x80 enemy, 0x40 allied phase
    u16 chapterTurnNumber;  // 0x10
    u8 xCursor, yCursor;  // 0x12
    u8 chapterStateBits;  // 0x14: 0x04 post-game, 0x20 ending reached, 0x40 difficult, 0x80 resume in the prep screen
    u8 chapterWeatherId;  // 0x15
    u16 unk16;            // 0x16: cleared at the chapter start
    u8 unk18[0x1B - 0x18];
    u8 route;             // 0x1B: the mode byte: 1 the early game, 2 or 3 the route (picks the ending)
    u8 unsealedWeaponChar[4];  // 0x1C: per weapon type 0-3, the character it is unsealed for
    char tacticianName[0x2B - 0x20];  // 0x20: zero-terminated (10 characters at most)
    u8 saveBits;          // 0x2B: bit 1 new game, bits 3-7 completion count
    u16 rankScoreBits;    // 0x2C: bits 4-12 the accumulated overall-rank score
    u16 progressBits;     // 0x2E
    u32 rankGoldValue;    // 0x30: the party's gold value at the last funds evaluation
    // 0x34: bit fields of the ranking (game/opening/rank.cpp): the battle and win counts and
    // the experience total at the last evaluations, and the chapter's five sub-ranks.
    u8 rankFields[0x40 - 0x34];
    u8 chapterStateBits2; // 0x40: bits 5-6 the screen mode
    u8 config;            // 0x41: bits 0-1 sound effects off
    u16 config2;          // 0x42: bits 1-2 how fights are shown (0 scenes, 1 map, 2 per unit)
    u8 unk44[0x48 - 0x44];
    u16 unk48;            // 0x48: cleared at the chapter start
    u8 modeBits;          // 0x4A: bits 1-3 how the chapter starts
    u8 unk4B;
};
static_assert(sizeof(PlaySt) == 76);
static_assert(offsetof(PlaySt, partyGold) == 0x08 && offsetof(PlaySt, chapterVisionRange) == 0x0D);
static_assert(offsetof(PlaySt, unsealedWeaponChar) == 0x1C && offsetof(PlaySt, config2) == 0x42);
static_assert(offsetof(PlaySt, chapterIndex) == 0x0E && offsetof(PlaySt, chapterStateBits) == 0x14);
static_assert(offsetof(PlaySt, route) == 0x1B && offsetof(PlaySt, progressBits) == 0x2E);
static_assert(offsetof(PlaySt, config) == 0x41 && offsetof(PlaySt, modeBits) == 0x4A);
static_assert(offsetof(PlaySt, chapterStartTime) == 0x04 && offsetof(PlaySt, unk16) == 0x16);
static_assert(offsetof(PlaySt, tacticianName) == 0x20 && offsetof(PlaySt, unk48) == 0x48);
static_assert(offsetof(PlaySt, saveBits) == 0x2B && offsetof(PlaySt, rankScoreBits) == 0x2C && offsetof(PlaySt, rankGoldValue) == 0x30);
static_assert(offsetof(PlaySt, rankFields) == 0x34 && offsetof(PlaySt, chapterStateBits2) == 0x40);

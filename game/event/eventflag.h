// Event flags: one-bit memories named by a 16-bit id. Ids 1-40 are chapter flags (cleared when
// a chapter map starts), ids 101-300 permanent flags saved with the game. Every other id does
// nothing and reads 0. (CheckFlag, SetFlag, ClearFlag, ResetChapterFlags and the flag-132 pair
// are declared in game/event/event.h.)
#pragma once
#include "port/types.h"
#include "game/event/event.h"

constexpr int kChapterFlagBytes = 5;
constexpr int kPermanentFlagBytes = 25;
constexpr int kChapterFlagFirst = 1, kChapterFlagLast = 40;
constexpr int kPermanentFlagFirst = 101, kPermanentFlagLast = 300;
static_assert(kChapterFlagLast - kChapterFlagFirst + 1 == kChapterFlagBytes * 8);
static_assert(kPermanentFlagLast - kPermanentFlagFirst + 1 == kPermanentFlagBytes * 8);

// Fixed meanings.
enum EventFlagId {
    EVFLAG_CHAPTER_WON = 3,
    EVFLAG_NO_ENEMY_LEFT = 6,
    EVFLAG_GAME_OVER = 101,
    EVFLAG_BATTLE_MUSIC = 130,   // 0x82
    EVFLAG_MAIN_LOOP = 132,      // 0x84
    EVFLAG_TRADE_TUTORIAL = 135,
};

void SetChapterFlag(int flag);
void ClearChapterFlag(int flag);
int CheckChapterFlag(int flag);
void SetPermanentFlag(int flag);
void ClearPermanentFlag(int flag);
int CheckPermanentFlag(int flag);
// Tests a permanent id in another 25-byte copy (a saved game's).
int CheckPermanentFlagFrom(int flag, const u8* bytes);
void SetEventTriggerState(int flag, int state);
int GetEventTriggerState(int flag);
void ResetPermanentFlags();
u8* GetChapterFlagBits();
int GetChapterFlagBitsSize();
u8* GetPermanentFlagBits();
int GetPermanentFlagBitsSize();
void SetFlag82();
int CheckFlag82();

// Event flags. The two areas are small and fixed: an id that names neither does nothing and
// reads 0, so a stray id from event data can never reach the globals that follow them.
#include "game/event/eventflag.h"
#include <cstring>
#include "port/hlv_globals.h"

static_assert(sizeof(gChapterFlagBits) == kChapterFlagBytes);
static_assert(sizeof(gPermanentFlagBits) == kPermanentFlagBytes);

static inline u8 FlagMask(int position) { return (u8)(1u << position); }

// The byte and mask of a flag in an area of `count` flags starting at `first`; null when the id
// lies outside.
static u8* FlagByte(u8* area, int first, int count, int flag, u8* mask) {
    int n = flag - first;
    if (n < 0 || n >= count) return nullptr;
    *mask = FlagMask(n % 8);
    return area + n / 8;
}

static u8* ChapterFlagByte(int flag, u8* mask) {
    return FlagByte(gChapterFlagBits, kChapterFlagFirst, kChapterFlagBytes * 8, flag, mask);
}

static u8* PermanentFlagByte(u8* area, int flag, u8* mask) {
    return FlagByte(area, kPermanentFlagFirst, kPermanentFlagBytes * 8, flag, mask);
}

void SetChapterFlag(int flag) {
    u8 mask;
    if (u8* b = ChapterFlagByte(flag, &mask)) *b |= mask;
}

void ClearChapterFlag(int flag) {
    u8 mask;
    if (u8* b = ChapterFlagByte(flag, &mask)) *b &= (u8)~mask;
}

int CheckChapterFlag(int flag) {
    u8 mask;
    u8* b = ChapterFlagByte(flag, &mask);
    return b && (*b & mask) ? 1 : 0;
}

void SetPermanentFlag(int flag) {
    u8 mask;
    if (u8* b = PermanentFlagByte(gPermanentFlagBits, flag, &mask)) *b |= mask;
}

void ClearPermanentFlag(int flag) {
    u8 mask;
    if (u8* b = PermanentFlagByte(gPermanentFlagBits, flag, &mask)) *b &= (u8)~mask;
}

int CheckPermanentFlag(int flag) { return CheckPermanentFlagFrom(flag, gPermanentFlagBits); }

int CheckPermanentFlagFrom(int flag, const u8* bytes) {
    u8 mask;
    const u8* b = PermanentFlagByte(const_cast<u8*>(bytes), flag, &mask);
    return b && (*b & mask) ? 1 : 0;
}

// Ids of 100 and above are permanent; 100 itself names no flag there and stays clear.
void SetFlag(int flag) {
    if (flag >= 100) SetPermanentFlag(flag);
    else SetChapterFlag(flag);
}

void ClearFlag(int flag) {
    if (flag >= 100) ClearPermanentFlag(flag);
    else ClearChapterFlag(flag);
}

int CheckFlag(int flag) { return flag >= 100 ? CheckPermanentFlag(flag) : CheckChapterFlag(flag); }

void SetEventTriggerState(int flag, int state) {
    if (state) SetFlag(flag);
    else ClearFlag(flag);
}

int GetEventTriggerState(int flag) { return CheckFlag(flag); }

void ResetChapterFlags() { memset(gChapterFlagBits, 0, sizeof gChapterFlagBits); }
void ResetPermanentFlags() { memset(gPermanentFlagBits, 0, sizeof gPermanentFlagBits); }

u8* GetChapterFlagBits() { return gChapterFlagBits; }
int GetChapterFlagBitsSize() { return kChapterFlagBytes; }
u8* GetPermanentFlagBits() { return gPermanentFlagBits; }
int GetPermanentFlagBitsSize() { return kPermanentFlagBytes; }

void SetEventId_0x84() { SetFlag(EVFLAG_MAIN_LOOP); }
void UnsetEventId_0x84() { ClearFlag(EVFLAG_MAIN_LOOP); }
void SetFlag82() { SetFlag(EVFLAG_BATTLE_MUSIC); }
int CheckFlag82() { return CheckFlag(EVFLAG_BATTLE_MUSIC); }

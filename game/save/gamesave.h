// Game saves: the chapter save of one of three slots (blocks 0-2), with the party as 51
// bit-packed units, the convoy, statistics, permanent flags and the world-map state.
#pragma once
#include "port/types.h"

struct Unit;
struct PlaySt;
struct GmData;

// The 36-byte packed unit (a little-endian bit stream; bits numbered from byte 0):
// bits 0-6 class, 7-11 level, 12-18 experience, 19-24 x, 25-30 y, 31 dead,
// 32-43 folded state flags, 44-49 max HP, 50-79 power, skill, speed, defence, resistance,
// luck (5 bits each), 80-84 constitution bonus, 85-89 movement bonus, 90-159 five items of
// 14 bits; then whole bytes.
struct GameSavePackedUnit {
    u8 bits[20];           // 0
    u8 pid;                // 20: 0 = empty slot
    u8 ranks[8];           // 21
    u8 supports[7];        // 29
};
static_assert(sizeof(GameSavePackedUnit) == 36);
static_assert(offsetof(GameSavePackedUnit, pid) == 20 && offsetof(GameSavePackedUnit, ranks) == 21);
static_assert(offsetof(GameSavePackedUnit, supports) == 29);

// Offsets within a game block.
constexpr int kGameSaveBlockSize = 3528;
constexpr int kGameSaveOffPlaySt = 0;
constexpr int kGameSaveOffUnits = 76;
constexpr int kGameSaveUnitCount = 51;
constexpr int kGameSaveOffMonsterRn = 1912;
constexpr int kGameSaveOffConvoy = 1948;
constexpr int kGameSaveOffPidStats = 2124;
constexpr int kGameSaveOffChapterStats = 3244;
constexpr int kGameSaveOffPermanentFlags = 3436;
constexpr int kGameSaveOffBonusClaim = 3464;
constexpr int kGameSaveOffWorldMap = 3468;
constexpr int kGameSaveOffDungeon = 3504;
constexpr int kGameSaveSlotCount = 3;
constexpr u32 kGameSaveMagic = 0x40624;

// Play-state fields that only the save data uses (byte offsets within the 76-byte record).
constexpr int kPlayStOffClock = 0x00;        // u32: the game clock when it was saved
constexpr int kPlayStOffSaveSlot = 0x0C;     // byte: the running game's slot
constexpr int kPlayStOffPlaythrough = 0x18;  // byte: playthrough id 1..255
constexpr int kPlayStOffSaveBits = 0x2B;     // byte: bit 1 new game, bits 3-7 completion count
constexpr int kPlayStOffRankScore = 0x2C;    // u16: bits 4-12 accumulated rank score
constexpr int kPlayStOffWinCount = 0x48;     // u16: wins of the chapter
constexpr int kPlayStNotEasyBit = 0x20;      // of the u16 option bits at 0x42
constexpr u8 kPlayStNewGameBit = 0x02;
int GetPlayStSaveSlot(const PlaySt* playSt);
void SetPlayStSaveSlot(PlaySt* playSt, int slot);
int GetPlayStPlaythroughId(const PlaySt* playSt);
void SetPlayStPlaythroughId(PlaySt* playSt, int id);
int GetPlayStCompletionCount(const PlaySt* playSt);
u32 GetPlayStClock(const PlaySt* playSt);

// gBonusContentClaimFlags (the bonus items of the running game already claimed): port/hlv_globals.h.

void WriteNewGameSave(int slot, int hard, int routeMode, int notEasy);
void WriteGameSave(int slot);
void ReadGameSave(int slot);
void CopyGameSave(int fromSlot, int toSlot);
void InvalidateGameSave(int slot);

int IsSaveValid(int block);
// The first 76 bytes of a block (game or suspend), without a test.
void ReadGameSavePlaySt(int block, PlaySt* out);
int IsGameNotFirstChapter(const PlaySt* playSt);
int IsGameSaveNotFirstChapter(int slot);
int IsGameSaveComplete(int slot);
u32 LoadSavedBonusClaimFlags(int slot);
void LoadSavedWMStuff(int slot, GmData* out);
// Whether permanent flag 138 is set in the slot (its flags are copied into gGenericBuffer).
int LoadSavedEid8A(int slot);

// Byte 98 of the global record (kept outside its checksum).
void WriteLastGameSaveId(int slot);
int ReadLastGameSaveId();

u32 GetBonusContentClaimFlags();
void SetBonusContentClaimFlags(u32 bits);
void WriteBonusContentClaimFlags(void* blockAddress);
void ReadBonusContentClaimFlags(const void* blockAddress);

void WriteGameSavePackedUnit(const Unit* unit, void* dest);
void LoadSavedUnit(const void* src, Unit* unit);
// Packing to and from a record in RAM (the save-memory routines above wrap these).
void EncodeGameSavePackedUnit(const Unit* unit, GameSavePackedUnit* out);
void DecodeGameSavePackedUnit(const GameSavePackedUnit* src, Unit* unit);

// The world-map monster random state: three u16, then 2 bytes 0.
void WriteGMMonsterRnState(void* dest);
void ReadGMMonsterRnState(const void* src);

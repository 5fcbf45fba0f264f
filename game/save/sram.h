// Save memory: the byte map of the 32 KiB, the global record, the seven block headers and
// their checksums, the small records outside the blocks, the packed convoy, and the start-up
// test and repair. The routines other features call are declared in game/save/savedata.h.
#pragma once
#include <cstddef>
#include "port/types.h"
#include "game/save/savedata.h"

// ---- The byte map (offsets from the start of save memory) ----
constexpr u32 kSramSize = 0x8000;
constexpr u32 kSramOffGlobalSaveInfo = 0x0000;
constexpr u32 kSramOffBlockInfo = 0x0064;       // header of block n at 0x0064 + 16 n
constexpr u32 kSramOffSuspend0 = 0x00D4;        // block 3
constexpr u32 kSramOffSuspend1 = 0x204C;        // block 4
constexpr u32 kSramOffGame0 = 0x3FC4;           // block 0
constexpr u32 kSramOffGame1 = 0x4D8C;           // block 1
constexpr u32 kSramOffGame2 = 0x5B54;           // block 2
constexpr u32 kSramOffMultiArena = 0x691C;      // block 5
constexpr u32 kSramOffRankData = 0x7190;
constexpr u32 kSramOffSoundRoom = 0x7224;
constexpr u32 kSramOffLinkArena2 = 0x7248;      // CG-seen bits
constexpr u32 kSramOffBonusContent = 0x725C;
constexpr u32 kSramOffWorkTest = 0x73A0;        // 0x12345678 once start-up found it working
constexpr u32 kSramOffFree = 0x73A4;            // 92 bytes never written
constexpr u32 kSramOffExtraMap = 0x7400;        // block 6

constexpr u32 kGlobalSaveInfoSize = 100;
constexpr u32 kSaveBlockInfoSize = 16;
constexpr u32 kGameSaveSize = 3528;
constexpr u32 kSuspendSaveSize = 8056;
constexpr u32 kMultiArenaSaveSize = 2164;
constexpr u32 kExtraMapSaveSize = 3072;
constexpr u32 kRankDataSize = 148;
constexpr u32 kSoundRoomDataSize = 36;
constexpr u32 kLinkArena2Size = 20;
constexpr u32 kBonusContentSize = 324;

static_assert(kSramOffBlockInfo == kSramOffGlobalSaveInfo + kGlobalSaveInfoSize);
static_assert(kSramOffSuspend0 == kSramOffBlockInfo + 7 * kSaveBlockInfoSize);
static_assert(kSramOffSuspend1 == kSramOffSuspend0 + kSuspendSaveSize);
static_assert(kSramOffGame0 == kSramOffSuspend1 + kSuspendSaveSize);
static_assert(kSramOffGame1 == kSramOffGame0 + kGameSaveSize);
static_assert(kSramOffGame2 == kSramOffGame1 + kGameSaveSize);
static_assert(kSramOffMultiArena == kSramOffGame2 + kGameSaveSize);
static_assert(kSramOffRankData == kSramOffMultiArena + kMultiArenaSaveSize);
static_assert(kSramOffSoundRoom == kSramOffRankData + kRankDataSize);
static_assert(kSramOffLinkArena2 == kSramOffSoundRoom + kSoundRoomDataSize);
static_assert(kSramOffBonusContent == kSramOffLinkArena2 + kLinkArena2Size);
static_assert(kSramOffWorkTest == kSramOffBonusContent + kBonusContentSize);
static_assert(kSramOffFree == kSramOffWorkTest + 4);
static_assert(kSramOffExtraMap == kSramOffFree + 92);
static_assert(kSramSize == kSramOffExtraMap + kExtraMapSaveSize);

// ---- Identification ----
constexpr u32 kSaveMagic = 0x40624;             // global record and blocks 0-4
constexpr u32 kMultiArenaSaveMagic = 0x20112;   // block 5
constexpr u32 kExtraMapSaveMagic = 0x20223;     // block 6
constexpr u16 kSaveVersion = 0x200A;
constexpr char kSaveIdString[8] = "HLX-MV9";
constexpr u32 kSramWorkTestValue = 0x12345678;

// Block numbers.
enum SaveBlockId {
    SAVEBLOCK_GAME0 = 0,
    SAVEBLOCK_GAME1 = 1,
    SAVEBLOCK_GAME2 = 2,
    SAVEBLOCK_SUSPEND0 = 3,
    SAVEBLOCK_SUSPEND1 = 4,
    SAVEBLOCK_MULTIARENA = 5,
    SAVEBLOCK_EXTRAMAP = 6,
    SAVEBLOCK_COUNT = 7,
};

// Kinds stored in a header.
enum SaveBlockKind {
    SAVEBLOCK_KIND_GAME = 0,
    SAVEBLOCK_KIND_SUSPEND = 1,
    SAVEBLOCK_KIND_MULTIARENA = 2,
    SAVEBLOCK_KIND_EXTRAMAP = 3,
    SAVEBLOCK_KIND_INVALID = 0xFF,
};

// Completion flags (byte 14 of the global record).
enum GlobalCompletionFlags {
    GLOBAL_PLAYED_THROUGH = 1 << 0,
};

// ---- Records ----
struct GlobalSaveInfo {
    char name[8];               // "HLX-MV9"
    u32 magic;                  // kSaveMagic
    u16 version;                // kSaveVersion
    u8 completion;              // GlobalCompletionFlags and the route bits
    u8 endFlag;                 // bit 0: the ending has been reached once
    u16 reserved16;
    u16 reserved18;
    u8 playThroughIds[12];      // ids of completed playthroughs, 0 = free
    u8 supportBits[32];         // 128 two-bit best support levels
    u8 knownBits[32];           // character-known bits
    u16 checksum;               // Checksum16 of bytes 0-79
    u8 lastGameSlot;            // outside the checksum
    u8 lastSuspendSlot;         // outside the checksum: 1 = slot 1, else slot 0
};
static_assert(sizeof(GlobalSaveInfo) == kGlobalSaveInfoSize);
static_assert(offsetof(GlobalSaveInfo, magic) == 8);
static_assert(offsetof(GlobalSaveInfo, version) == 12);
static_assert(offsetof(GlobalSaveInfo, completion) == 14);
static_assert(offsetof(GlobalSaveInfo, playThroughIds) == 20);
static_assert(offsetof(GlobalSaveInfo, supportBits) == 32);
static_assert(offsetof(GlobalSaveInfo, knownBits) == 64);
static_assert(offsetof(GlobalSaveInfo, checksum) == 96);
static_assert(offsetof(GlobalSaveInfo, lastGameSlot) == 98);
static_assert(offsetof(GlobalSaveInfo, lastSuspendSlot) == 99);
constexpr int kGlobalSaveInfoChecksummed = 80;

struct SaveBlockInfo {
    u32 magic;
    u16 version;                // kSaveVersion, 0 in an empty header
    u8 kind;                    // SaveBlockKind
    u8 reserved;
    u16 offset;                 // of the block data in save memory
    u16 size;                   // of the block data
    u32 checksum32;             // Checksum32 of the block data
};
static_assert(sizeof(SaveBlockInfo) == kSaveBlockInfoSize);
static_assert(offsetof(SaveBlockInfo, kind) == 6);
static_assert(offsetof(SaveBlockInfo, offset) == 8);
static_assert(offsetof(SaveBlockInfo, size) == 10);
static_assert(offsetof(SaveBlockInfo, checksum32) == 12);

// The convoy inside game and suspend blocks: 100 item ids, then 100 six-bit use counts as
// one little-endian bit stream, then a zero byte.
constexpr int kConvoySaveEntries = 100;
struct ConvoySavePack {
    u8 ids[kConvoySaveEntries];
    u8 uses[75];
    u8 zero;
};
static_assert(sizeof(ConvoySavePack) == 176);
static_assert(offsetof(ConvoySavePack, uses) == 100);

// One best-rank entry (bit-packed from byte 0; the name at bytes 12-22, the growth-booster
// character at byte 23).
struct GameRankEntry {
    u8 bits[12];
    char tacticianName[11];
    u8 boosterCharacter;
};
static_assert(sizeof(GameRankEntry) == 24);

constexpr int kGameRankEntryCount = 6;          // route mode index + 3 x difficult mode
struct GameRankSaveData {
    GameRankEntry entries[kGameRankEntryCount];
    u16 checksum;                               // Checksum16 of bytes 0-143
    u16 reserved;
};
static_assert(sizeof(GameRankSaveData) == kRankDataSize);
static_assert(offsetof(GameRankSaveData, checksum) == 144);

constexpr int kSoundRoomSongCount = 256;
struct SoundRoomSaveData {
    u32 words[8];                               // song s: bit s % 32 of word s / 32
    u16 checksum;                               // Checksum16 of bytes 0-31
    u16 reserved;
};
static_assert(sizeof(SoundRoomSaveData) == kSoundRoomDataSize);

constexpr int kLinkArena2BitCount = 128;
struct LinkArenaStruct2 {
    u32 words[4];                               // CG-seen bits
    u16 checksum;                               // Checksum16 of bytes 0-15
    u16 reserved;
};
static_assert(sizeof(LinkArenaStruct2) == kLinkArena2Size);

constexpr int kBonusContentEntries = 16;
struct BonusContentEntry {
    u8 state;                                   // bits 0-1: 0 empty, 1 new, 2 seen
    u8 kind;
    u8 content[18];
};
static_assert(sizeof(BonusContentEntry) == 20);
struct BonusContentData {
    BonusContentEntry entries[kBonusContentEntries];
    u16 checksum;                               // Checksum16 of bytes 0-319
    u16 reserved;
};
static_assert(sizeof(BonusContentData) == kBonusContentSize);
static_assert(offsetof(BonusContentData, checksum) == 320);

// ---- Set-up ----
// (SramInit, EraseSramDataIfInvalid and EraseInvalidSaveData: game/save/savedata.h.)
int IsSramWorking();
// 0xFF over all 32 KiB (write and verify, 64 bytes at a time); a non-blank save memory is
// first kept in a copy of the save file (when none can be made, the file stays as it is on
// disk and saving is off for the run).
void WipeSram();
// Keeps a copy of the save file before save memory holding saves is changed unasked; the
// reason goes to the log with the copy's name. 0 when the file is safe, -1 when no copy could
// be made (the port then writes the file no more).
int KeepSaveFileCopy(const char* reason);
// 1 when every byte of save memory is 0xFF.
int IsSramBlank();

// ---- Checksums ----
u16 Checksum16(const void* data, int byteCount);
// Checksum32 of a stretch of save memory (copied into gGenericBuffer first); 0 for a stretch
// that leaves save memory or the buffer.
u32 SramChecksum32(u32 offset, int byteCount);

// ---- Global record ----
int ReadGlobalSaveInfo(GlobalSaveInfo* buffer);        // buffer may be null
void WriteGlobalSaveInfo(GlobalSaveInfo* buffer);      // sets the checksum
void WriteGlobalSaveInfoNoChecksum(const GlobalSaveInfo* buffer);
// Fills a fresh global record (identification, every other byte 0, its checksum).
void MakeFreshGlobalSaveInfo(GlobalSaveInfo* out);
// Wipes save memory and writes a fresh global record.
void InitGlobalSaveInfodata();
// Sets the known bit of each character id in the global record and writes it with a new
// checksum; an invalid record is left as it is (a new checksum would hide its damage).
void SetCharactersKnownInSave(const u8* characterIds, int count);

// ---- Block headers ----
// The fixed place, magic and data size of a block (0 for block numbers above 6).
u32 GetSaveBlockOffset(int block);
u32 GetSaveBlockMagic(int block);
u32 GetSaveBlockSize(int block);
// The data size a kind stores (0 for kind 255 and unknown kinds).
u32 GetSaveKindSize(int kind);
void* GetSaveWriteAddr(int block);
// 1 when header `block` is valid: its magic, version, offset and size are the block's own
// and the checksum of the data matches. The buffer (may be null) holds the bytes read.
// 0 without reading while save memory does not work.
int ReadSaveBlockInfo(SaveBlockInfo* buffer, int block);
// 1 when any of the seven headers is valid (save memory holds a save worth keeping).
int IsAnySaveBlockValid();
// Reads the global record into info; a damaged one is made afresh alone while any block holds
// a save, and only a save memory without one is wiped; either way the file is kept first.
void ReadOrRepairGlobalSaveInfo(GlobalSaveInfo* info);
// Where the block's data is read: its fixed place (a valid header names no other).
void* GetSaveReadAddr(int block);
// The caller fills magic and kind and has written the data; this completes and writes it.
void WriteSaveBlockInfo(SaveBlockInfo* info, int block);
// Writes an empty header (kind 255) for the block.
void WriteEmptySaveBlockInfo(int block);
void* SramOffsetToAddr(u32 offset);

// ---- Flags and convoy ----
void WritePermanentFlags(void* destination);
void ReadPermanentFlags(const void* source);
void ReadPermanentFlags_ret(const void* source, void* buffer);
void WriteChapterFlags(void* destination);
void ReadChapterFlags(const void* source);
void PackConvoy(const u16* items, ConvoySavePack* out);
void UnpackConvoy(const ConvoySavePack* pack, u16* items);
void WriteSupplyItems(void* destination);
void ReadSupplyItems(const void* source);

// ---- Character-known bits ----
void SGM_SetCharacterKnown(int characterId, GlobalSaveInfo* record);
int GGM_IsCharacterKnown(int characterId, const GlobalSaveInfo* record);
int GGM_IsAnyCharacterKnown(const GlobalSaveInfo* record);

// ---- Small records outside the blocks ----
int LoadAndVerfyRankData(GameRankSaveData* buffer);    // null: gGenericBuffer
void SaveRankings(GameRankSaveData* buffer);
void EraseSaveRankData();
int ReadGameRankSaveData(GameRankEntry* out, int modeIndex, int hard);
void SaveNewRankData(const GameRankEntry* entry, int modeIndex, int hard);
// The entry of the game just finished (route mode index 0-2, difficult mode).
void GenerateGameRankSaveData(GameRankEntry* entry, int modeIndex, int hard);
// 1 when the candidate is better than the stored entry and replaces it.
int JudgeGameRankSaveData(const GameRankEntry* stored, const GameRankEntry* candidate);
// (SaveEndgameRankings: game/save/savedata.h.)

int LoadAndVerifySoundRoomData(SoundRoomSaveData* buffer);
void WriteSoundRoomSaveData(SoundRoomSaveData* buffer);
void EraseSoundRoomSaveData();
int IsSoundRoomSongUnlocked(const SoundRoomSaveData* words, int song);
// (UnlockSoundRoomSong: game/save/savedata.h.)

int LoadAndVerfyLinkArenaStruct2(LinkArenaStruct2* buffer);
void WriteLinkArenaStruct2(LinkArenaStruct2* buffer);
void EraseLinkArenaStruct2();
int ModifySaveLinkArenaStruct2A(const LinkArenaStruct2* words, int bit);
void ModifySaveLinkArenaStruct2B(LinkArenaStruct2* words, int bit);

int LoadBonusContentData(BonusContentData* buffer);    // null: gGenericBuffer
void SaveBonusContentData(BonusContentData* buffer);
void EraseBonusContentData();

// ---- Extras the save menu offers ----
int IsExtraSoundRoomEnabled();
// Some character is known and the game has been played through.
int IsExtraSupportViewerEnabled();
// A game slot past its first chapter, or a multi-arena team.
int IsExtraLinkArenaEnabled();
// A game slot holding a completed game.
int IsExtraFreeMapEnabled();
// The bonus record holds a non-empty entry of kind 0 or 2.
int IsExtraBonusClaimEnabled();

// The extra map: a whole extra chapter (chapter 127) kept in the last 3,072 bytes of save
// memory (block 6), and the check that drops a suspend save whose extra map was replaced.
#pragma once
#include "port/types.h"

struct PlaySt;

struct ExtraMapSaveHead {
    u32 tag;               // 0: "XMAP"
    u16 payloadSize;       // 4: the payload starts at byte 8 of the block
    u16 payloadSum;        // 6: ExtraMapChecksum of the payload
    u32 version;           // 8: (language << 24) + 0x20223
    u8 unk0C[3];           // 12
    u8 id;                 // 15
    u32 mapOffset;         // 16: within the block; a save-memory address once read
    u16 mapSize;           // 20
    u16 infoSize;          // 22
    u32 infoOffset;        // 24: within the block; a save-memory address once read
};
static_assert(sizeof(ExtraMapSaveHead) == 28);
static_assert(offsetof(ExtraMapSaveHead, id) == 15 && offsetof(ExtraMapSaveHead, mapOffset) == 16);
static_assert(offsetof(ExtraMapSaveHead, infoSize) == 22 && offsetof(ExtraMapSaveHead, infoOffset) == 24);

constexpr u32 kExtraMapTag = 0x50414D58;
constexpr u32 kExtraMapBlockOffset = 0x7400;
constexpr u32 kExtraMapBlockSize = 3072;
constexpr int kExtraMapLanguage = 1;
constexpr u32 kExtraMapVersion = ((u32)kExtraMapLanguage << 24) + 0x20223;
// Room for the decompressed information record.
constexpr u32 kExtraMapInfoMax = 0x2000;
// The ten address slots that follow the record's first 24 bytes.
constexpr int kExtraMapInfoSlotsOffset = 24;
constexpr int kExtraMapInfoSlotCount = 10;

extern ExtraMapSaveHead gExtraMapSaveHead;
// The save-memory address of the extra-map block.
extern u8* const gpSramExtraData;
// The decompressed information record (ReadExtraMapInfo); gExtraMapInfo holds its pointers.
extern u8 gExtraMapInfoData[kExtraMapInfoMax];

// 16-bit plain sum of the little-endian halfwords of size bytes.
u16 ExtraMapChecksum(const void* data, int size);
int IsExtraMapAvailable();
int IsValidExtraMapAvilable();
int ReadExtraMapSaveHead();
const void* GetExtraMapMapReadAddr();
u32 GetExtraMapMapSize();
const void* GetExtraMapInfoReadAddr();
u32 GetExtraMapInfoSize();
// Reads the head and the decompressed information record; a head that fails its checks or
// its bounds, or a record too large, leaves no extra map (the getters give 0).
void ReadExtraMapInfo();
void LoadAndVerfySuspendSave();
// The end of the unpacked information record when `at` lies inside it, else null: the event
// engine bounds the record's scripts by it.
const void* GetExtraMapRecordEnd(const void* at);
void NullBmMapHidden_();

// The extra-map id kept in the play state (10 bits of its rank area: u32 at 0x2C, bits 13-22).
int GetPlayStExtraMapId(const PlaySt* playSt);
void SetPlayStExtraMapId(PlaySt* playSt, int id);

// Extra-map event data may name routine addresses; only routines on the registered list are
// callable. Null for an address not on the list.
typedef void (*ExtraMapRoutine)(void);
ExtraMapRoutine FindExtraMapRoutine(u32 address);

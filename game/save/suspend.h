// Suspend saves: the chapter in progress, kept in two alternating 8,056-byte slots (blocks 3
// and 4) so that a write cut short leaves the previous suspend save readable.
#pragma once
#include "port/types.h"

struct Unit;
struct PlaySt;

// The 52-byte packed unit of a suspend block (character id 0 = empty slot).
struct SuspendSavePackedUnit {
    u8 pid;                // 0
    u8 jid;                // 1
    u8 ai1AndStatusBit3;   // 2: bits 0-6 AI 1 script id, bit 7 status bit 3
    u8 rescue;             // 3
    u32 state;             // 4
    u16 items[3];          // 8: bits 0-13 item, bits 14-15 support-gain bits 1-2, 3-4, 5-6
    u8 maxHP;              // 14
    u8 curHP;              // 15
    u8 exp;                // 16
    u8 aiFlags;            // 17
    u8 ranks[8];           // 18
    u8 supports[7];        // 26
    u8 ai1Cursor;          // 33
    u8 ai2Id;              // 34
    u8 ai2Cursor;          // 35
    u8 tail[12];           // 36: bit-packed level, position, stats, status, items 3-4
    u8 ballistaAndGain0;   // 48: bits 0-6 ballista index, bit 7 support-gain bit 0
    u8 aiCounter;          // 49
    u16 aiConfig;          // 50
};
static_assert(sizeof(SuspendSavePackedUnit) == 52);
static_assert(offsetof(SuspendSavePackedUnit, state) == 4 && offsetof(SuspendSavePackedUnit, maxHP) == 14);
static_assert(offsetof(SuspendSavePackedUnit, ranks) == 18 && offsetof(SuspendSavePackedUnit, supports) == 26);
static_assert(offsetof(SuspendSavePackedUnit, tail) == 36 && offsetof(SuspendSavePackedUnit, aiConfig) == 50);

// Offsets within a suspend block.
constexpr int kSuspendBlockSize = 8056;
constexpr int kSuspendOffPlaySt = 0;
constexpr int kSuspendOffAction = 76;
constexpr int kSuspendOffBlueUnits = 132;
constexpr int kSuspendOffDungeonRecords = 2784;
constexpr int kSuspendOffRedUnits = 2836;
constexpr int kSuspendOffGreenUnits = 5436;
constexpr int kSuspendOffTraps = 5956;
constexpr int kSuspendOffConvoy = 6468;
constexpr int kSuspendOffPidStats = 6644;
constexpr int kSuspendOffChapterStats = 7764;
constexpr int kSuspendOffMenuItems = 7956;
constexpr int kSuspendOffPermanentFlags = 7972;
constexpr int kSuspendOffChapterFlags = 7997;
constexpr int kSuspendOffWorldMap = 8004;
constexpr int kSuspendOffDungeonState = 8040;
constexpr int kSuspendOffEventCounter = 8052;
constexpr int kSuspendBlueCount = 51;
constexpr int kSuspendRedCount = 50;
constexpr int kSuspendGreenCount = 10;
constexpr int kSuspendTrapBytes = 512;

// The first suspend block; the second is kSuspendBlock + 1. Callers pass 3 for "the suspend save".
constexpr int kSuspendBlock = 3;
// gSuspendSaveIdOffset when no slot is valid.
constexpr u8 kNoSuspendSlot = 127;
// The slot IsValidSuspendSave chose: 0 (block 3), 1 (block 4) or kNoSuspendSlot.
extern u8 gSuspendSaveIdOffset;

void WriteSuspendSave(int kind);
int IsValidSuspendSave(int kind);
void ReadSuspendSave(int kind);
void ReadSuspendSavePlaySt(int kind, PlaySt* out);
void InvalidateSuspendSave(int block);
// 1 when slot 1 (block 4) was written last (byte 99 of the global record is 1).
int GetLastSuspendSaveId();
int GetNextSuspendSaveId();
// Byte 99 of the global record becomes the given slot (0 or 1), without a new checksum.
void WriteSuspendSaveId(int slot);
// Byte 99: 1 when it was 0, else 0.
void WriteSwappedSuspendSaveId();

void EncodeSuspendSavePackedUnit(const Unit* unit, SuspendSavePackedUnit* out);
void ReadSuspendSavePackedUnit(const SuspendSavePackedUnit* src, Unit* unit);
// The 512-byte trap pool to and from save memory.
void WriteTraps(void* dest);
void ReadTraps(const void* src);

struct SaveBlockInfo;
// SramChecksum32 over the stretch a header names, compared with or stored into the header.
int VerifySaveBlockChecksum(const SaveBlockInfo* header);
void PopulateSaveBlockChecksum(SaveBlockInfo* header);

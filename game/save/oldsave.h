// Save memory written in the older layout (global magic 0x40603) is rewritten in place into the
// current layout at start-up. The multi-arena and extra-map blocks are not carried over.
#pragma once
#include "port/types.h"

constexpr u32 kOldSaveMagic = 0x40603;

// Older layout offsets (from the start of save memory).
constexpr int kOldOffHeaders = 0x0064;
constexpr int kOldOffSuspend0 = 0x00D4;
constexpr int kOldOffSuspend1 = 0x202C;
constexpr int kOldSuspendSize = 8024;
constexpr int kOldOffGame0 = 0x3F84;
constexpr int kOldGameSize = 3492;
constexpr int kOldOffMultiArena = 0x6870;
constexpr int kOldMultiArenaSize = 2164;
constexpr int kOldOffRanks = 0x70E4;
constexpr int kOldOffSoundRoom = 0x7178;
constexpr int kOldOffCgSeen = 0x719C;
constexpr int kOldOffBonus = 0x71B0;
// Where the world-map bytes of an older block start (29 of them are kept).
constexpr int kOldSuspendOffWorldMap = 7964;
constexpr int kOldGameOffWorldMap = 3444;
constexpr int kOldWorldMapBytes = 29;

// The whole conversion; nothing unless the older magic is found.
void EraseInvalidSaveData();

// Helpers (old = the older image in work RAM, new = a zeroed current record).
void CopyGlobalSaveInfo(const void* oldInfo, void* newInfo);
void CopySuspendSaveBlock(const void* oldBlock, void* newBlock);
void CopyGameSaveBlock(const void* oldBlock, void* newBlock);
void SetPlayStPtrWithChIndexModify(const void* oldPlaySt, void* newPlaySt);
void CopyGMapSaveInfo(const void* oldPack, void* newPack);
void CopyGameRankSaveDataPacks(const void* oldRec, void* newRec);
void CopySoundRoomSaveData(const void* oldRec, void* newRec);
void CopyLinkArenaStruct2(const void* oldRec, void* newRec);
void CopyBonusClaimSaveData(const void* oldRec, void* newRec);
void SetGlobalSaveInfoPtr(const void* oldHeader, void* newHeader);

// The chapter index of an older play state in the current numbering.
int ConvertOldChapterIndex(int chapter);
// 1 when older header n of the image describes its older block and its checksum matches.
int IsOldSaveBlockValid(const u8* oldImage, int block);

// Conversion of save memory written in the older layout (global magic 0x40603) into the current
// one, in place, at start-up. The save file is kept in a copy first. The whole image is then
// copied into work RAM; each record is rebuilt and written through its own writer, so it gets a
// fresh checksum. A block or record whose older checksum does not hold is not carried over: it
// would otherwise turn into a "valid" save full of garbage.
//
// An older block's body (bytes 88 up to its world-map bytes) lands on the current body from
// byte 76, so its last 32 bytes are the current chapter-statistics slots 39-46. The current
// permanent flags lie after the body, where the older block has nothing: they start cleared.
#include "game/save/oldsave.h"
#include <cstring>
#include "game/bmap/playst.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

constexpr int kPlayStBytes = 76;
constexpr int kOldBlockSkip = 88;  // older bytes 76-87 are dropped
constexpr int kOldBlockCount = 5;  // the game and suspend blocks; 5 and 6 are not carried over
constexpr u8 kChapterExtraMap = 127;

u8* Sram(u32 offset) {
    return static_cast<u8*>(SramOffsetToAddr(offset));
}

u32 OldBlockOffset(int block) {
    if (block < kGameSaveSlotCount)
        return kOldOffGame0 + kOldGameSize * block;
    return block == kSuspendBlock ? kOldOffSuspend0 : kOldOffSuspend1;
}

u32 NewBlockOffset(int block) {
    return GetSaveBlockOffset(block);
}

const SaveBlockInfo* OldHeader(const u8* image, int block) {
    return reinterpret_cast<const SaveBlockInfo*>(image + kOldOffHeaders + kSaveBlockInfoSize * block);
}

// A record whose Checksum16 of its first `covered` bytes is stored at `checksumAt`.
int OldRecordValid(const u8* record, int covered, int checksumAt) {
    u16 stored;
    std::memcpy(&stored, record + checksumAt, sizeof(stored));
    return Checksum16(record, covered) == stored;
}

// The small records outside the blocks store the checksum right after the bytes it covers.
int OldRecordValid(const u8* record, int checksumAt) {
    return OldRecordValid(record, checksumAt, checksumAt);
}

}  // namespace

int ConvertOldChapterIndex(int chapter) {
    chapter &= 0xFF;
    if (chapter <= 4)
        return chapter;
    if (chapter <= 20)
        return chapter + 1;
    if (chapter <= 32)
        return chapter + 2;
    if (chapter <= 124)
        return chapter + 3;
    // 125 and 126 have no current counterpart and 127 is the extra map: they stay, as do
    // 128-255, rather than wrapping to 128.
    return chapter;
}

int IsOldSaveBlockValid(const u8* image, int block) {
    if (block < 0 || block >= kOldBlockCount)
        return 0;
    const GlobalSaveInfo* global = reinterpret_cast<const GlobalSaveInfo*>(image);
    const SaveBlockInfo* header = OldHeader(image, block);
    int isGame = block < kGameSaveSlotCount;
    u32 size = isGame ? kOldGameSize : kOldSuspendSize;
    if (header->magic != kOldSaveMagic || header->version != global->version)
        return 0;
    if (header->kind != (isGame ? SAVEBLOCK_KIND_GAME : SAVEBLOCK_KIND_SUSPEND))
        return 0;
    if (header->offset != OldBlockOffset(block) || header->size != size)
        return 0;
    return Checksum32(image + header->offset, size) == header->checksum32;
}

void CopyGlobalSaveInfo(const void* oldInfo, void* newInfo) {
    GlobalSaveInfo* info = static_cast<GlobalSaveInfo*>(newInfo);
    std::memcpy(info, oldInfo, sizeof(*info));
    std::memcpy(info->name, kSaveIdString, sizeof(info->name));
    info->magic = kSaveMagic;
    info->version = kSaveVersion;
}

void SetPlayStPtrWithChIndexModify(const void* oldPlaySt, void* newPlaySt) {
    std::memcpy(newPlaySt, oldPlaySt, kPlayStBytes);
    PlaySt* playSt = static_cast<PlaySt*>(newPlaySt);
    playSt->chapterIndex = (u8)ConvertOldChapterIndex(playSt->chapterIndex);
}

void CopyGMapSaveInfo(const void* oldPack, void* newPack) {
    std::memcpy(newPack, oldPack, kOldWorldMapBytes);
}

static void CopyOldBlock(const u8* from, u8* to, int oldWorldMap, int newWorldMap) {
    SetPlayStPtrWithChIndexModify(from, to);
    std::memcpy(to + kPlayStBytes, from + kOldBlockSkip, oldWorldMap - kOldBlockSkip);
    CopyGMapSaveInfo(from + oldWorldMap, to + newWorldMap);
}

void CopySuspendSaveBlock(const void* oldBlock, void* newBlock) {
    CopyOldBlock(static_cast<const u8*>(oldBlock), static_cast<u8*>(newBlock), kOldSuspendOffWorldMap,
                 kSuspendOffWorldMap);
}

void CopyGameSaveBlock(const void* oldBlock, void* newBlock) {
    CopyOldBlock(static_cast<const u8*>(oldBlock), static_cast<u8*>(newBlock), kOldGameOffWorldMap,
                 kGameSaveOffWorldMap);
}

void CopyGameRankSaveDataPacks(const void* oldRec, void* newRec) {
    std::memcpy(newRec, oldRec, kRankDataSize);
}

void CopySoundRoomSaveData(const void* oldRec, void* newRec) {
    std::memcpy(newRec, oldRec, kSoundRoomDataSize);
}

void CopyLinkArenaStruct2(const void* oldRec, void* newRec) {
    std::memcpy(newRec, oldRec, kLinkArena2Size);
}

void CopyBonusClaimSaveData(const void* oldRec, void* newRec) {
    std::memcpy(newRec, oldRec, kBonusContentSize);
}

void SetGlobalSaveInfoPtr(const void* oldHeader, void* newHeader) {
    std::memcpy(newHeader, oldHeader, kSaveBlockInfoSize);
    static_cast<SaveBlockInfo*>(newHeader)->magic = kSaveMagic;
}

static void ConvertGlobalSaveInfo(const u8* image) {
    GlobalSaveInfo info;
    std::memset(&info, 0, sizeof(info));
    if (OldRecordValid(image, kGlobalSaveInfoChecksummed, offsetof(GlobalSaveInfo, checksum))) {
        CopyGlobalSaveInfo(image, &info);
    } else {
        // Nothing of a damaged older record can be trusted but the two slot bytes.
        MakeFreshGlobalSaveInfo(&info);
        const GlobalSaveInfo* old = reinterpret_cast<const GlobalSaveInfo*>(image);
        info.lastGameSlot = old->lastGameSlot;
        info.lastSuspendSlot = old->lastSuspendSlot;
        PortLog("[save] older global record damaged: its completion and support data are lost\n");
    }
    WriteGlobalSaveInfo(&info);
}

static void ConvertBlocks(const u8* image) {
    int valid[kOldBlockCount];
    for (int block = 0; block < kOldBlockCount; block++) {
        valid[block] = IsOldSaveBlockValid(image, block);
        if (!valid[block]) {
            if (OldHeader(image, block)->kind != SAVEBLOCK_KIND_INVALID)
                PortLog("[save] older block %d does not check: not carried over\n", block);
            continue;
        }
        int isGame = block < kGameSaveSlotCount;
        u32 size = isGame ? kGameSaveSize : kSuspendSaveSize;
        std::memset(gGenericBuffer, 0, size);
        if (isGame)
            CopyGameSaveBlock(image + OldBlockOffset(block), gGenericBuffer);
        else
            CopySuspendSaveBlock(image + OldBlockOffset(block), gGenericBuffer);
        WriteAndVerifySramFast(gGenericBuffer, Sram(NewBlockOffset(block)), size);
    }
    // Every block is written before its header.
    for (int block = 0; block < SAVEBLOCK_COUNT; block++) {
        if (block < kOldBlockCount && valid[block]) {
            SaveBlockInfo header;
            SetGlobalSaveInfoPtr(OldHeader(image, block), &header);
            WriteSaveBlockInfo(&header, block);
        } else {
            WriteEmptySaveBlockInfo(block);
        }
    }
}

// The small records: where the older one lies, its size and checksum place, how it is copied,
// and the writer (which stores a new checksum) or the eraser of the current one.
struct OldSmallRecord {
    u32 oldOffset;
    u32 checksumAt;
    void (*copy)(const void* oldRec, void* newRec);
    void (*write)(void* rec);
    void (*erase)();
};

static const OldSmallRecord sOldSmallRecords[] = {
    {kOldOffRanks, offsetof(GameRankSaveData, checksum), CopyGameRankSaveDataPacks,
     [](void* rec) { SaveRankings(static_cast<GameRankSaveData*>(rec)); }, EraseSaveRankData},
    {kOldOffSoundRoom, offsetof(SoundRoomSaveData, checksum), CopySoundRoomSaveData,
     [](void* rec) { WriteSoundRoomSaveData(static_cast<SoundRoomSaveData*>(rec)); }, EraseSoundRoomSaveData},
    {kOldOffCgSeen, offsetof(LinkArenaStruct2, checksum), CopyLinkArenaStruct2,
     [](void* rec) { WriteLinkArenaStruct2(static_cast<LinkArenaStruct2*>(rec)); }, EraseLinkArenaStruct2},
    {kOldOffBonus, offsetof(BonusContentData, checksum), CopyBonusClaimSaveData,
     [](void* rec) { SaveBonusContentData(static_cast<BonusContentData*>(rec)); }, EraseBonusContentData},
};

static void ConvertSmallRecords(const u8* image) {
    for (const OldSmallRecord& rec : sOldSmallRecords) {
        const u8* old = image + rec.oldOffset;
        if (OldRecordValid(old, rec.checksumAt)) {
            alignas(4) u8 buffer[kBonusContentSize];  // the largest of them
            rec.copy(old, buffer);
            rec.write(buffer);
        } else {
            rec.erase();
        }
    }
}

void EraseInvalidSaveData() {
    u8* image = gSioXMapBuf;
    const GlobalSaveInfo* global = reinterpret_cast<const GlobalSaveInfo*>(image);
    ReadSramFast(Sram(0), image, kGlobalSaveInfoSize);
    if (global->magic == kSaveMagic)
        return;
    ReadSramFast(Sram(0), image, kSramSize);
    if (global->magic != kOldSaveMagic)
        return;
    KeepSaveFileCopy("save memory of the older layout is converted in place");
    PortLog("[save] converting save memory from the older layout (the saves' story flags start cleared: the "
            "older blocks keep none where the current ones lie)\n");
    ConvertGlobalSaveInfo(image);
    ConvertBlocks(image);
    ConvertSmallRecords(image);
}

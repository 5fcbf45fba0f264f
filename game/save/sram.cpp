// Save memory: the byte map, the global record, the block headers, the small records outside
// the blocks, the packed convoy, and the start-up test and repair.
//
// A user's saves live here, so two rules hold throughout: a block header counts only when it
// describes its block's own fixed place (no checksum is ever taken over a stretch a damaged
// header names), and save memory that holds anything is never wiped without a copy of the
// save file kept beside it first.
#include "game/save/sram.h"
#include <cstddef>
#include <cstdio>
#include <cstring>
#include "game/bmap/convoy.h"
#include "game/event/eventflag.h"
#include "game/save/extramap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"
#include "port/savefile_pc.h"

static u8* Sram() { return HlvPtr(HLV_SRAM_BASE); }

// ---- Set-up ----

void SramInit() {
    SetSramFastFunc();
    REG_IE |= 0x2000;
    u32 test = kSramWorkTestValue;
    WriteSramFast(&test, Sram() + kSramOffWorkTest, sizeof test);
    u32 back = 0x87654321;
    ReadSramFast(Sram() + kSramOffWorkTest, &back, sizeof back);
    gBoolSramWorking = back == kSramWorkTestValue;
}

int IsSramWorking() { return gBoolSramWorking ? 1 : 0; }

// The working-test word is written at every start-up, so it does not count as content.
int IsSramBlank() {
    const u8* p = Sram();
    for (u32 i = 0; i < kSramSize; i++)
        if (p[i] != 0xFF && (i < kSramOffWorkTest || i >= kSramOffWorkTest + 4)) return 0;
    return 1;
}

// Keeps a copy of the save file before save memory that holds saves is changed without the
// player asking; 0 when the file is safe (kept, nothing to keep, or not written by this run),
// -1 when no copy could be made and the port has stopped writing the file.
int KeepSaveFileCopy(const char* reason) { return PortSave_Backup(reason); }

void WipeSram() {
    if (!IsSramBlank() && KeepSaveFileCopy("save memory is about to be wiped") != 0)
        PortLog("[sram] save memory is wiped for this run only: the save file keeps its saves and is not written\n");
    u8 fill[64];
    memset(fill, 0xFF, sizeof fill);
    for (u32 off = 0; off < kSramSize; off += sizeof fill) WriteAndVerifySramFast(fill, Sram() + off, sizeof fill);
}

// ---- Checksums ----

u16 Checksum16(const void* data, int byteCount) {
    const u8* p = (const u8*)data;
    u32 sum = 0, x = 0;
    for (int i = 0; i + 1 < byteCount; i += 2) {
        u32 w = p[i] | (p[i + 1] << 8);
        sum += w;
        x ^= w;
    }
    return (u16)(sum + x);
}

u32 SramChecksum32(u32 offset, int byteCount) {
    if (byteCount <= 0 || (u32)byteCount > sizeof gGenericBuffer || offset > kSramSize ||
        (u32)byteCount > kSramSize - offset) {
        PORT_LOG_LIMITED(4, "[sram] checksum of %d bytes at 0x%X refused: outside save memory\n", byteCount, offset);
        return 0;
    }
    ReadSramFast(Sram() + offset, gGenericBuffer, byteCount);
    return Checksum32(gGenericBuffer, byteCount);
}

// ---- Global record ----

int ReadGlobalSaveInfo(GlobalSaveInfo* buffer) {
    GlobalSaveInfo local;
    if (!gBoolSramWorking) return 0;
    if (!buffer) buffer = &local;
    ReadSramFast(Sram() + kSramOffGlobalSaveInfo, buffer, sizeof *buffer);
    return memcmp(buffer->name, kSaveIdString, sizeof buffer->name) == 0 && buffer->magic == kSaveMagic &&
           buffer->version == kSaveVersion && buffer->checksum == Checksum16(buffer, kGlobalSaveInfoChecksummed);
}

void WriteGlobalSaveInfo(GlobalSaveInfo* buffer) {
    buffer->checksum = Checksum16(buffer, kGlobalSaveInfoChecksummed);
    WriteGlobalSaveInfoNoChecksum(buffer);
}

void WriteGlobalSaveInfoNoChecksum(const GlobalSaveInfo* buffer) {
    WriteAndVerifySramFast(buffer, Sram() + kSramOffGlobalSaveInfo, sizeof *buffer);
}

void MakeFreshGlobalSaveInfo(GlobalSaveInfo* out) {
    memset(out, 0, sizeof *out);
    memcpy(out->name, kSaveIdString, sizeof out->name);
    out->magic = kSaveMagic;
    out->version = kSaveVersion;
    out->checksum = Checksum16(out, kGlobalSaveInfoChecksummed);
}

void InitGlobalSaveInfodata() {
    GlobalSaveInfo info;
    WipeSram();
    MakeFreshGlobalSaveInfo(&info);
    WriteGlobalSaveInfo(&info);
}

int IsGamePlayedThrough() {
    GlobalSaveInfo info;
    return ReadGlobalSaveInfo(&info) && (info.completion & GLOBAL_PLAYED_THROUGH) ? 1 : 0;
}

void SetCharactersKnownInSave(const u8* characterIds, int count) {
    GlobalSaveInfo info;
    if (!ReadGlobalSaveInfo(&info)) return;
    for (int i = 0; i < count; i++) SGM_SetCharacterKnown(characterIds[i], &info);
    WriteGlobalSaveInfo(&info);
}

// ---- Block headers ----

struct SaveBlockPlace {
    u32 offset;
    u32 size;
    u32 magic;
    u8 kind;
};

static const SaveBlockPlace sSaveBlockPlaces[SAVEBLOCK_COUNT] = {
    {kSramOffGame0, kGameSaveSize, kSaveMagic, SAVEBLOCK_KIND_GAME},
    {kSramOffGame1, kGameSaveSize, kSaveMagic, SAVEBLOCK_KIND_GAME},
    {kSramOffGame2, kGameSaveSize, kSaveMagic, SAVEBLOCK_KIND_GAME},
    {kSramOffSuspend0, kSuspendSaveSize, kSaveMagic, SAVEBLOCK_KIND_SUSPEND},
    {kSramOffSuspend1, kSuspendSaveSize, kSaveMagic, SAVEBLOCK_KIND_SUSPEND},
    {kSramOffMultiArena, kMultiArenaSaveSize, kMultiArenaSaveMagic, SAVEBLOCK_KIND_MULTIARENA},
    {kSramOffExtraMap, kExtraMapSaveSize, kExtraMapSaveMagic, SAVEBLOCK_KIND_EXTRAMAP},
};

static const SaveBlockPlace* BlockPlace(int block) {
    return block >= 0 && block < SAVEBLOCK_COUNT ? &sSaveBlockPlaces[block] : nullptr;
}

u32 GetSaveBlockOffset(int block) { return BlockPlace(block) ? BlockPlace(block)->offset : 0; }
u32 GetSaveBlockMagic(int block) { return BlockPlace(block) ? BlockPlace(block)->magic : 0; }
u32 GetSaveBlockSize(int block) { return BlockPlace(block) ? BlockPlace(block)->size : 0; }

u32 GetSaveKindSize(int kind) {
    for (const SaveBlockPlace& p : sSaveBlockPlaces)
        if (p.kind == kind) return p.size;
    return 0;
}

void* GetSaveWriteAddr(int block) { return BlockPlace(block) ? Sram() + BlockPlace(block)->offset : nullptr; }

static u8* HeaderAddr(int block) { return Sram() + kSramOffBlockInfo + block * kSaveBlockInfoSize; }

int ReadSaveBlockInfo(SaveBlockInfo* buffer, int block) {
    SaveBlockInfo local;
    const SaveBlockPlace* place = BlockPlace(block);
    if (!place || !gBoolSramWorking) return 0;
    if (!buffer) buffer = &local;
    ReadSramFast(HeaderAddr(block), buffer, sizeof *buffer);
    if (buffer->magic != place->magic || buffer->version != kSaveVersion) return 0;
    // Every header the game writes names its block's own place; any other place is damage,
    // and is not followed.
    if (buffer->offset != place->offset || buffer->size != place->size) return 0;
    return buffer->checksum32 == SramChecksum32(place->offset, place->size);
}

// A valid header names the fixed place, so the fixed place is where every block is read.
void* GetSaveReadAddr(int block) { return GetSaveWriteAddr(block); }

void WriteSaveBlockInfo(SaveBlockInfo* info, int block) {
    const SaveBlockPlace* place = BlockPlace(block);
    if (!place) return;
    if (info->kind == SAVEBLOCK_KIND_INVALID) {
        info->version = 0;
        info->offset = 0;
        info->size = 0;
    } else {
        if (info->kind > SAVEBLOCK_KIND_EXTRAMAP) return;
        if (info->kind != place->kind)
            PORT_LOG_LIMITED(4, "[sram] block %d written with kind %d: its own size is kept\n", block, info->kind);
        info->version = kSaveVersion;
        info->offset = (u16)place->offset;
        info->size = (u16)place->size;
        info->checksum32 = SramChecksum32(place->offset, place->size);
    }
    info->reserved = 0;
    WriteAndVerifySramFast(info, HeaderAddr(block), sizeof *info);
}

void WriteEmptySaveBlockInfo(int block) {
    SaveBlockInfo info;
    memset(&info, 0, sizeof info);
    info.magic = GetSaveBlockMagic(block);
    info.kind = SAVEBLOCK_KIND_INVALID;
    WriteSaveBlockInfo(&info, block);
}

void* SramOffsetToAddr(u32 offset) { return HlvPtr(HLV_SRAM_BASE + (offset & 0xFFFF)); }

// ---- Flags and convoy ----

void WritePermanentFlags(void* destination) {
    WriteAndVerifySramFast(GetPermanentFlagBits(), destination, GetPermanentFlagBitsSize());
}

void ReadPermanentFlags(const void* source) {
    ReadSramFast(source, GetPermanentFlagBits(), GetPermanentFlagBitsSize());
}

void ReadPermanentFlags_ret(const void* source, void* buffer) {
    ReadSramFast(source, buffer, GetPermanentFlagBitsSize());
}

void WriteChapterFlags(void* destination) {
    WriteAndVerifySramFast(GetChapterFlagBits(), destination, GetChapterFlagBitsSize());
}

void ReadChapterFlags(const void* source) { ReadSramFast(source, GetChapterFlagBits(), GetChapterFlagBitsSize()); }

// Uses go as a little-endian bit stream of six-bit fields: field i at bits 6 i .. 6 i + 5.
void PackConvoy(const u16* items, ConvoySavePack* out) {
    memset(out, 0, sizeof *out);
    for (int i = 0; i < kConvoySaveEntries; i++) {
        out->ids[i] = (u8)items[i];
        u32 uses = (items[i] >> 8) & 0x3F;
        int bit = 6 * i;
        u32 pair = out->uses[bit / 8] | (bit / 8 + 1 < (int)sizeof out->uses ? out->uses[bit / 8 + 1] << 8 : 0);
        pair |= uses << (bit % 8);
        out->uses[bit / 8] = (u8)pair;
        if (bit / 8 + 1 < (int)sizeof out->uses) out->uses[bit / 8 + 1] = (u8)(pair >> 8);
    }
}

void UnpackConvoy(const ConvoySavePack* pack, u16* items) {
    for (int i = 0; i < kConvoySaveEntries; i++) {
        int bit = 6 * i;
        u32 pair = pack->uses[bit / 8] | (bit / 8 + 1 < (int)sizeof pack->uses ? pack->uses[bit / 8 + 1] << 8 : 0);
        u32 uses = (pair >> (bit % 8)) & 0x3F;
        items[i] = (u16)(uses << 8 | pack->ids[i]);
    }
}

void WriteSupplyItems(void* destination) {
    ConvoySavePack pack;
    PackConvoy(GetConvoyItemArray(), &pack);
    WriteAndVerifySramFast(&pack, destination, sizeof pack);
}

void ReadSupplyItems(const void* source) {
    ConvoySavePack pack;
    ReadSramFast(source, &pack, sizeof pack);
    UnpackConvoy(&pack, GetConvoyItemArray());
}

// ---- Character-known bits ----

void SGM_SetCharacterKnown(int characterId, GlobalSaveInfo* record) {
    if (characterId < 0 || characterId > 255) return;
    if (record) {
        record->knownBits[characterId / 8] |= (u8)(1 << (characterId % 8));
        return;
    }
    // An invalid record is left as it is: a new checksum would make its damage look valid.
    u8 id = (u8)characterId;
    SetCharactersKnownInSave(&id, 1);
}

int GGM_IsCharacterKnown(int characterId, const GlobalSaveInfo* record) {
    GlobalSaveInfo local;
    if (characterId < 0 || characterId > 255) return 0;
    if (!record) {
        // Save memory that does not work reads nothing into the buffer.
        if (!ReadGlobalSaveInfo(&local) && !gBoolSramWorking) memset(&local, 0, sizeof local);
        record = &local;
    }
    return record->knownBits[characterId / 8] & (1 << (characterId % 8)) ? 1 : 0;
}

int GGM_IsAnyCharacterKnown(const GlobalSaveInfo* record) {
    GlobalSaveInfo local;
    if (!record) {
        // Save memory that does not work reads nothing into the buffer.
        if (!ReadGlobalSaveInfo(&local) && !gBoolSramWorking) memset(&local, 0, sizeof local);
        record = &local;
    }
    for (u8 b : record->knownBits)
        if (b) return 1;
    return 0;
}

// ---- Small records outside the blocks ----
// Each ends with its Checksum16 over the bytes before it; the loaders read only when save
// memory works, the writers store the checksum first.

struct SmallRecord {
    u32 offset;
    u32 size;
    u32 checksummed;
};
static const SmallRecord kRankRecord = {kSramOffRankData, sizeof(GameRankSaveData),
                                        offsetof(GameRankSaveData, checksum)};
static const SmallRecord kSoundRoomRecord = {kSramOffSoundRoom, sizeof(SoundRoomSaveData),
                                             offsetof(SoundRoomSaveData, checksum)};
static const SmallRecord kLinkArena2Record = {kSramOffLinkArena2, sizeof(LinkArenaStruct2),
                                              offsetof(LinkArenaStruct2, checksum)};
static const SmallRecord kBonusRecord = {kSramOffBonusContent, sizeof(BonusContentData),
                                         offsetof(BonusContentData, checksum)};

static u16* SmallChecksumField(const SmallRecord& r, void* buffer) {
    return reinterpret_cast<u16*>(static_cast<u8*>(buffer) + r.checksummed);
}

static int LoadSmall(const SmallRecord& r, void* buffer) {
    if (!gBoolSramWorking) return 0;
    ReadSramFast(Sram() + r.offset, buffer, r.size);
    return *SmallChecksumField(r, buffer) == Checksum16(buffer, r.checksummed);
}

static void WriteSmall(const SmallRecord& r, void* buffer) {
    *SmallChecksumField(r, buffer) = Checksum16(buffer, r.checksummed);
    WriteAndVerifySramFast(buffer, Sram() + r.offset, r.size);
}

// An all-zero record with its checksum, built in gGenericBuffer.
static void EraseSmall(const SmallRecord& r) {
    memset(gGenericBuffer, 0, r.size);
    WriteSmall(r, gGenericBuffer);
}

int LoadAndVerfyRankData(GameRankSaveData* buffer) {
    return LoadSmall(kRankRecord, buffer ? (void*)buffer : gGenericBuffer);
}
void SaveRankings(GameRankSaveData* buffer) { WriteSmall(kRankRecord, buffer); }
void EraseSaveRankData() { EraseSmall(kRankRecord); }

static int RankEntryIndex(int modeIndex, int hard) {
    int i = modeIndex + 3 * (hard ? 1 : 0);
    return modeIndex >= 0 && modeIndex < 3 ? i : -1;
}

int ReadGameRankSaveData(GameRankEntry* out, int modeIndex, int hard) {
    GameRankSaveData data;
    int i = RankEntryIndex(modeIndex, hard);
    if (i < 0 || !LoadAndVerfyRankData(&data)) {
        memset(out, 0, sizeof *out);
        return 0;
    }
    *out = data.entries[i];
    return 1;
}

void SaveNewRankData(const GameRankEntry* entry, int modeIndex, int hard) {
    GameRankSaveData data;
    int i = RankEntryIndex(modeIndex, hard);
    if (i < 0 || !LoadAndVerfyRankData(&data)) return;
    data.entries[i] = *entry;
    SaveRankings(&data);
}

int LoadAndVerifySoundRoomData(SoundRoomSaveData* buffer) {
    return LoadSmall(kSoundRoomRecord, buffer ? (void*)buffer : gGenericBuffer);
}
void WriteSoundRoomSaveData(SoundRoomSaveData* buffer) { WriteSmall(kSoundRoomRecord, buffer); }
void EraseSoundRoomSaveData() { EraseSmall(kSoundRoomRecord); }

static int TestBit(const u32* words, int bit) { return words[bit / 32] >> (bit % 32) & 1; }
static void SetBit(u32* words, int bit) { words[bit / 32] |= 1u << (bit % 32); }

// The bit records (sound room, CG-seen) start with their words. Null words mean the stored
// record, used only when its checksum holds.
static_assert(kLinkArena2Size <= kSoundRoomDataSize);
typedef u32 BitRecordBuffer[kSoundRoomDataSize / 4];

static int TestRecordBit(const SmallRecord& r, int bitCount, const void* words, int bit) {
    BitRecordBuffer local;
    if (bit < 0 || bit >= bitCount) return 0;
    if (!words) {
        if (!LoadSmall(r, local)) return 0;
        words = local;
    }
    return TestBit(static_cast<const u32*>(words), bit);
}

// Sets the bit (and its companion, -1 for none) and rewrites the record only when it was clear.
static void SetRecordBit(const SmallRecord& r, int bitCount, void* words, int bit, int companion) {
    BitRecordBuffer local;
    if (bit < 0 || bit >= bitCount) return;
    if (!words) {
        if (!LoadSmall(r, local)) return;
        words = local;
    }
    u32* w = static_cast<u32*>(words);
    if (TestBit(w, bit)) return;
    SetBit(w, bit);
    if (companion >= 0) SetBit(w, companion);
    WriteSmall(r, w);
}

int IsSoundRoomSongUnlocked(const SoundRoomSaveData* words, int song) {
    return TestRecordBit(kSoundRoomRecord, kSoundRoomSongCount, words, song);
}

// Songs heard in two places unlock together.
static int SoundRoomCompanion(int song) {
    static const u8 kPairs[][2] = {{2, 67}, {48, 84}};
    for (const auto& p : kPairs) {
        if (song == p[0]) return p[1];
        if (song == p[1]) return p[0];
    }
    return -1;
}

void UnlockSoundRoomSong(void* words, int song) {
    SetRecordBit(kSoundRoomRecord, kSoundRoomSongCount, words, song, SoundRoomCompanion(song));
}

int LoadAndVerfyLinkArenaStruct2(LinkArenaStruct2* buffer) {
    return LoadSmall(kLinkArena2Record, buffer ? (void*)buffer : gGenericBuffer);
}
void WriteLinkArenaStruct2(LinkArenaStruct2* buffer) { WriteSmall(kLinkArena2Record, buffer); }
void EraseLinkArenaStruct2() { EraseSmall(kLinkArena2Record); }

int ModifySaveLinkArenaStruct2A(const LinkArenaStruct2* words, int bit) {
    return TestRecordBit(kLinkArena2Record, kLinkArena2BitCount, words, bit);
}

void ModifySaveLinkArenaStruct2B(LinkArenaStruct2* words, int bit) {
    SetRecordBit(kLinkArena2Record, kLinkArena2BitCount, words, bit, -1);
}

int LoadBonusContentData(BonusContentData* buffer) {
    return LoadSmall(kBonusRecord, buffer ? (void*)buffer : gGenericBuffer);
}
void SaveBonusContentData(BonusContentData* buffer) { WriteSmall(kBonusRecord, buffer); }
void EraseBonusContentData() { EraseSmall(kBonusRecord); }

// ---- Start-up repair ----

int IsAnySaveBlockValid() {
    for (int block = 0; block < SAVEBLOCK_COUNT; block++)
        if (ReadSaveBlockInfo(nullptr, block)) return 1;
    return 0;
}

// A damaged global record beside valid blocks is rebuilt alone: the blocks are the user's
// saves. Which of bytes 0-79 is wrong cannot be told, so none of them is sealed with a new
// checksum (the rule every writer of the record keeps): the record is made afresh, and the
// file as it was is kept first. The bytes outside the checksum (the known bits of ids 128-255,
// and 98-99 when in range) are kept.
static void RepairGlobalSaveInfo(const GlobalSaveInfo* damaged) {
    GlobalSaveInfo info;
    KeepSaveFileCopy("the global save record failed its checksum and is made afresh");
    MakeFreshGlobalSaveInfo(&info);
    memcpy(info.knownBits + kGlobalSaveInfoChecksummed - offsetof(GlobalSaveInfo, knownBits),
           damaged->knownBits + kGlobalSaveInfoChecksummed - offsetof(GlobalSaveInfo, knownBits),
           offsetof(GlobalSaveInfo, checksum) - kGlobalSaveInfoChecksummed);
    info.lastGameSlot = damaged->lastGameSlot <= SAVEBLOCK_GAME2 ? damaged->lastGameSlot : 0;
    info.lastSuspendSlot = damaged->lastSuspendSlot <= 1 ? damaged->lastSuspendSlot : 0;
    PortLog("[sram] the global save record failed its checksum: its completion, support and known-character "
            "records start afresh; the saves in the slots are kept\n");
    WriteGlobalSaveInfo(&info);
}

void ReadOrRepairGlobalSaveInfo(GlobalSaveInfo* info) {
    if (!gBoolSramWorking) {
        MakeFreshGlobalSaveInfo(info);
        return;
    }
    if (ReadGlobalSaveInfo(info)) return;
    if (IsAnySaveBlockValid()) RepairGlobalSaveInfo(info);
    else InitGlobalSaveInfodata();
    ReadGlobalSaveInfo(info);
}

// A small record that fails its checksum is reset to zero. One that holds anything but the
// 0xFF of a wiped save memory was damaged: that is said, and the file is kept first.
struct SmallRecordCheck {
    const SmallRecord* record;
    const char* name;
    int (*load)();
    void (*erase)();
};
static const SmallRecordCheck sSmallRecordChecks[] = {
    {&kBonusRecord, "bonus-content", [] { return LoadBonusContentData(nullptr); }, EraseBonusContentData},
    {&kRankRecord, "best-rank", [] { return LoadAndVerfyRankData(nullptr); }, EraseSaveRankData},
    {&kSoundRoomRecord, "sound-room", [] { return LoadAndVerifySoundRoomData(nullptr); }, EraseSoundRoomSaveData},
    {&kLinkArena2Record, "picture-gallery", [] { return LoadAndVerfyLinkArenaStruct2(nullptr); },
     EraseLinkArenaStruct2},
};

static bool IsStretchBlank(u32 offset, u32 size) {
    const u8* p = Sram() + offset;
    for (u32 i = 0; i < size; i++)
        if (p[i] != 0xFF) return false;
    return true;
}

static void RepairSmallRecord(const SmallRecordCheck& c) {
    if (c.load()) return;
    if (!IsStretchBlank(c.record->offset, c.record->size)) {
        char reason[96];
        snprintf(reason, sizeof reason, "the %s record failed its checksum and is reset to zero", c.name);
        KeepSaveFileCopy(reason);
        PortLog("[sram] the %s record (%u bytes at 0x%04X) failed its checksum: it is reset to zero\n", c.name,
                c.record->size, c.record->offset);
    }
    c.erase();
}

void EraseSramDataIfInvalid() {
    GlobalSaveInfo info;
    if (!gBoolSramWorking) return;
    ReadOrRepairGlobalSaveInfo(&info);
    for (const SmallRecordCheck& c : sSmallRecordChecks) RepairSmallRecord(c);
    LoadAndVerfySuspendSave();
}

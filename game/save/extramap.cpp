// The extra-map block (block 6) and the suspend check against it. The block comes from outside
// (a link transfer), so nothing in it is trusted: the head's offsets and sizes must stay inside
// the block and the decompressed record inside its buffer, else there is no extra map.
#include "game/save/extramap.h"
#include <string.h>
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evtrigger.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

ExtraMapSaveHead gExtraMapSaveHead;
u8* const gpSramExtraData = HlvPtr<u8>(HLV_SRAM_BASE + kExtraMapBlockOffset);
alignas(4) u8 gExtraMapInfoData[kExtraMapInfoMax];

static_assert(kExtraMapBlockOffset == kSramOffExtraMap && kExtraMapBlockSize == kExtraMapSaveSize);
constexpr u32 kPayloadStart = 8;
constexpr int kPlayStOffExtraMapId = 0x2C;   // u32, bits 13-22
constexpr int kExtraMapIdShift = 13;
constexpr u32 kExtraMapIdMask = 0x3FF;

u16 ExtraMapChecksum(const void* data, int size) {
    const u8* bytes = static_cast<const u8*>(data);
    u16 sum = 0;
    for (int i = 0; i + 1 < size; i += 2) sum = (u16)(sum + (bytes[i] | bytes[i + 1] << 8));
    return sum;
}

int IsExtraMapAvailable() {
    if (!IsSramWorking()) return 0;
    ReadSramFast(gpSramExtraData, gGenericBuffer, kExtraMapBlockSize);
    ExtraMapSaveHead head;
    memcpy(&head, gGenericBuffer, sizeof(head));
    if (head.tag != kExtraMapTag || head.version != kExtraMapVersion) return 0;
    if (head.payloadSize == 0 || kPayloadStart + head.payloadSize > kExtraMapBlockSize) return 0;
    return ExtraMapChecksum(gGenericBuffer + kPayloadStart, head.payloadSize) == head.payloadSum;
}

int IsValidExtraMapAvilable() { return IsExtraMapAvailable() && ReadGlobalSaveInfo(nullptr); }

static bool InBlock(u32 offset, u32 size) { return offset <= kExtraMapBlockSize && size <= kExtraMapBlockSize - offset; }

// The head's own checks, its two stretches inside the block, and a decompressed record that
// fits gExtraMapInfoData (its size is the first word of the compressed record).
static bool IsHeadUsable(const ExtraMapSaveHead* head) {
    if (head->tag != kExtraMapTag || head->version != kExtraMapVersion) return false;
    if (!InBlock(head->mapOffset, head->mapSize) || !InBlock(head->infoOffset, head->infoSize)) return false;
    if (head->infoSize < 4) return false;
    u32 header;
    ReadSramFast(gpSramExtraData + head->infoOffset, &header, sizeof(header));
    u32 unpacked = header >> 8;
    return GetDecompressRoutine(&header, gExtraMapInfoData) && unpacked <= kExtraMapInfoMax;
}

int ReadExtraMapSaveHead() {
    if (IsSramWorking()) ReadSramFast(gpSramExtraData, &gExtraMapSaveHead, sizeof(gExtraMapSaveHead));
    else memset(&gExtraMapSaveHead, 0, sizeof(gExtraMapSaveHead));
    if (!IsHeadUsable(&gExtraMapSaveHead)) {
        PORT_LOG_LIMITED(2, "[save] the extra-map head is not usable; there is no extra map\n");
        gExtraMapSaveHead.tag = 0;
        return 0;
    }
    u32 base = (u32)(uintptr_t)gpSramExtraData;
    gExtraMapSaveHead.mapOffset += base;
    gExtraMapSaveHead.infoOffset += base;
    SetPlayStExtraMapId(&gPlaySt, gExtraMapSaveHead.id);
    return 1;
}

static bool HeadCopyValid() { return gExtraMapSaveHead.tag == kExtraMapTag; }

const void* GetExtraMapMapReadAddr() {
    return HeadCopyValid() ? HlvPtr<const void>(gExtraMapSaveHead.mapOffset) : nullptr;
}
u32 GetExtraMapMapSize() { return HeadCopyValid() ? gExtraMapSaveHead.mapSize : 0; }
const void* GetExtraMapInfoReadAddr() {
    return HeadCopyValid() ? HlvPtr<const void>(gExtraMapSaveHead.infoOffset) : nullptr;
}
u32 GetExtraMapInfoSize() { return HeadCopyValid() ? gExtraMapSaveHead.infoSize : 0; }

// The bytes of gExtraMapInfoData the last record unpacked into; 0 when there is none.
static u32 sExtraMapInfoBytes;

const void* GetExtraMapRecordEnd(const void* at) {
    const u8* p = static_cast<const u8*>(at);
    if (!sExtraMapInfoBytes || p < gExtraMapInfoData || p >= gExtraMapInfoData + sExtraMapInfoBytes) return nullptr;
    return gExtraMapInfoData + sExtraMapInfoBytes;
}

// `size` bytes at `address` lie in the record, on an `align`-byte boundary.
static bool InRecord(u32 address, u32 size, u32 align) {
    u32 first = (u32)(uintptr_t)gExtraMapInfoData;
    return address >= first && address - first <= sExtraMapInfoBytes && size <= sExtraMapInfoBytes - (address - first) &&
           address % align == 0;
}

// A pointer of the record is kept only when it points inside the record itself.
static const void* RecordPointer(u32 address) {
    if (InRecord(address, 1, 1)) return HlvPtr<const void>(address);
    if (address) PORT_LOG_LIMITED(4, "[save] an extra-map pointer 0x%08X leaves its record; it is dropped\n", address);
    return nullptr;
}

// A script or list pointer named by the event record: 0, or inside the record.
static bool RecordScript(u32 word) { return word == 0 || InRecord(word, 2, 2); }

// A trigger list of the record: whole entries of known kinds up to its end entry, inside the
// record, whose scripts and item lists lie there too.
static bool IsTriggerListInRecord(u32 address) {
    for (;;) {
        if (!InRecord(address, 4, 4)) return false;
        const u32* entry = HlvPtr<const u32>(address);
        u32 kind = entry[0] & 0xFFFF;
        if (kind >= EVLIST_KIND_COUNT) return false;
        u32 words = gEventListCmdInfoTable[kind].length;
        if (!InRecord(address, 4 * words, 4)) return false;
        if (kind == EVLIST_END) return true;
        switch (kind) {
        case EVLIST_CHES:
        case EVLIST_NEVER_C:
        case EVLIST_NEVER_D: break;
        case EVLIST_FLAG_F:
        case EVLIST_FLAG_10:
            if (!RecordScript(entry[2])) return false;
            break;
        default:   // the script (a shop's item list) in word 1; script value 1 is none
            if (entry[1] != 1 && !RecordScript(entry[1])) return false;
            break;
        }
        address += 4 * words;
    }
}

// The tutorial list: script pointers up to a 0, inside the record.
static bool IsPointerListInRecord(u32 address) {
    for (;; address += 4) {
        if (!InRecord(address, 4, 4)) return false;
        u32 word = *HlvPtr<const u32>(address);
        if (!word) return true;
        if (!RecordScript(word)) return false;
    }
}

// The chapter's event record, when it and everything it points to lie in the record.
static const void* CheckedEventRecord(u32 address) {
    if (!address) return nullptr;
    const char* why = nullptr;
    if (!InRecord(address, sizeof(ChapterEventInfo), 4)) {
        why = "lies outside the record";
    } else {
        const u32* slots = HlvPtr<const u32>(address);
        for (int slot = 0; slot < EVINFO_COUNT && !why; slot++) {
            u32 word = slots[slot];
            if (!word) continue;
            bool ok = slot <= EVINFO_MOVED ? IsTriggerListInRecord(word)
                      : slot == EVINFO_TUTORIAL ? IsPointerListInRecord(word)
                      : slot == EVINFO_TRAPS || slot == EVINFO_HARD_TRAPS ? InRecord(word, 1, 1)
                      : slot >= EVINFO_OPENING ? RecordScript(word)
                                                : InRecord(word, 4, 4);
            if (!ok) why = "names data outside the record";
        }
    }
    if (!why) return HlvPtr<const void>(address);
    PortLog("[save] the extra map's event record at 0x%08X %s; the extra map has no events\n", address, why);
    return nullptr;
}

void ReadExtraMapInfo() {
    memset(&gExtraMapInfo, 0, sizeof(gExtraMapInfo));
    sExtraMapInfoBytes = 0;
    if (!ReadExtraMapSaveHead()) return;
    ReadSramFast(GetExtraMapInfoReadAddr(), gGenericBuffer, GetExtraMapInfoSize());
    memset(gExtraMapInfoData, 0, sizeof(gExtraMapInfoData));
    Decompress(gGenericBuffer, gExtraMapInfoData);
    u32 header;
    memcpy(&header, gGenericBuffer, sizeof(header));
    u32 unpacked = header >> 8;
    if ((header >> 4 & 0xF) == BIOS_COMP_RAW) unpacked = unpacked < 4 ? 0 : unpacked - 4;   // counts its header
    sExtraMapInfoBytes = unpacked < kExtraMapInfoMax ? unpacked : kExtraMapInfoMax;

    const u32 slots[kExtraMapInfoSlotCount] = {
        (u32)(uintptr_t)&gPlaySt,        (u32)(uintptr_t)&gBmSt,         (u32)(uintptr_t)&gActiveUnit,
        (u32)(uintptr_t)gUnitLookup,     (u32)(uintptr_t)&gBattleActor,  (u32)(uintptr_t)&gBattleTarget,
        (u32)(uintptr_t)gBattleHitArrayPc, (u32)(uintptr_t)GetTrap(0),   (u32)(uintptr_t)GetPermanentFlagBits(),
        (u32)(uintptr_t)GetChapterFlagBits(),
    };
    memcpy(gExtraMapInfoData + kExtraMapInfoSlotsOffset, slots, sizeof(slots));

    u32 words[4];
    memcpy(words, gExtraMapInfoData, sizeof(words));
    gExtraMapInfo.map = RecordPointer(words[0]);
    gExtraMapInfo.mapChanges = RecordPointer(words[1]);
    gExtraMapInfo.eventData = CheckedEventRecord(words[2]);
    gExtraMapInfo.titleMsgId = words[3];
}

void LoadAndVerfySuspendSave() {
    if (!IsValidSuspendSave(kSuspendBlock)) return;
    PlaySt playSt;
    ReadSuspendSavePlaySt(kSuspendBlock, &playSt);
    if (playSt.chapterIndex != kExtraMapChapter) return;
    // The resume needs the same extra map, and one that can be read.
    ReadSramFast(gpSramExtraData, &gExtraMapSaveHead, sizeof(gExtraMapSaveHead));
    if (IsHeadUsable(&gExtraMapSaveHead) && GetPlayStExtraMapId(&playSt) == gExtraMapSaveHead.id) return;
    PortLog("[save] the suspend save belongs to an extra map that is gone; it is dropped\n");
    InvalidateSuspendSave(kSuspendBlock);
}

void NullBmMapHidden_() { gBmMapHidden = nullptr; }

int GetPlayStExtraMapId(const PlaySt* playSt) {
    u32 word;
    memcpy(&word, reinterpret_cast<const u8*>(playSt) + kPlayStOffExtraMapId, sizeof(word));
    return (int)(word >> kExtraMapIdShift & kExtraMapIdMask);
}

void SetPlayStExtraMapId(PlaySt* playSt, int id) {
    u8* at = reinterpret_cast<u8*>(playSt) + kPlayStOffExtraMapId;
    u32 word;
    memcpy(&word, at, sizeof(word));
    word = (word & ~(kExtraMapIdMask << kExtraMapIdShift)) | ((u32)id & kExtraMapIdMask) << kExtraMapIdShift;
    memcpy(at, &word, sizeof(word));
}

// The routines extra-map events may call, by the address they name. Empty: the event engine
// that would call them is not there yet, and no handheld address is callable on its own.
struct ExtraMapRoutineEntry {
    u32 address;
    ExtraMapRoutine routine;
};
static const ExtraMapRoutineEntry sExtraMapRoutines[] = {
    {0, nullptr},
};

ExtraMapRoutine FindExtraMapRoutine(u32 address) {
    for (const ExtraMapRoutineEntry* e = sExtraMapRoutines; e->routine; e++)
        if (e->address == address) return e->routine;
    PORT_LOG_LIMITED(4, "[save] extra-map data names routine 0x%08X, which is not on the list; it is not called\n",
                     address);
    return nullptr;
}

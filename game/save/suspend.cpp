// Suspend saves: writing the running chapter into the slot not written last, choosing the
// slot to read, and the 52-byte packed unit.
#include "game/save/suspend.h"
#include <string.h>
#include "game/bmap/action.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/rng.h"
#include "game/event/event.h"
#include "game/save/gamesave.h"
#include "game/save/pidstats.h"
#include "game/save/savebits.h"
#include "game/save/gmsave.h"
#include "game/save/sram.h"
#include "game/worldmap/dungeon.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_cheats.h"
#include "port/ostravel/ostravel_mv7.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_savemark.h"
#include "port/ramfunc.h"

// Holds 0 or 1 after IsValidSuspendSave has found a usable slot. ReadSuspendSave and
// ReadSuspendSavePlaySt return at once while it is above 1, so the validity check has to come
// before either of them.
u8 gSuspendSaveIdOffset = kNoSuspendSlot;

constexpr u8 kPlayStTutorialDemo = 0x08;   // chapter-state bit: the demo never saves

// These asserts tie the block's offsets to the sizes of the structs copied into it. A field added
// to PlaySt, ActionData or Trap then stops the build instead of shifting everything stored behind
// it.
static_assert(kSuspendOffAction == sizeof(PlaySt));
static_assert(kSuspendOffBlueUnits == kSuspendOffAction + sizeof(ActionData));
static_assert(kSuspendOffBlueUnits + kSuspendBlueCount * 52 == kSuspendOffDungeonRecords);
// Red and green records lie back to back, which lets WriteSuspendSave store both with one write.
static_assert(kSuspendOffRedUnits + (kSuspendRedCount + kSuspendGreenCount) * 52 == kSuspendOffTraps);
static_assert(kSuspendOffTraps + kTrapPoolCount * (int)sizeof(Trap) == kSuspendOffConvoy);
static_assert(kSuspendTrapBytes == kTrapPoolCount * (int)sizeof(Trap));
static_assert(kSuspendOffEventCounter + 4 == kSuspendBlockSize);

// The kind argument is a block number, kSuspendBlock, and not the SAVEBLOCK_KIND_SUSPEND value
// kept in a header. The second slot's block number is refused too, as callers never pick a slot
// themselves.
static bool IsSuspendKind(int kind) { return kind == kSuspendBlock; }

static u8* SlotAddr(int slot) { return static_cast<u8*>(GetSaveWriteAddr(kSuspendBlock + slot)); }

// ---- Which slot ----

static int ReadSuspendSlotByte() {
    // Zeroed first, so a read that leaves the buffer alone counts as slot 0.
    GlobalSaveInfo info{};
    ReadGlobalSaveInfo(&info);
    return info.lastSuspendSlot;
}

// Only a byte of exactly 1 means slot 1; any other value, such as 255, counts as slot 0, so the
// next save then goes to slot 1.
int GetLastSuspendSaveId() { return ReadSuspendSlotByte() == 1; }
int GetNextSuspendSaveId() { return 1 - GetLastSuspendSaveId(); }

// Reads the whole global record, changes one byte and writes it back. That byte lies outside the
// checksummed range, so the stored checksum stays as it is; a new one would make a damaged record
// look sound.
void WriteSuspendSaveId(int slot) {
    if (!IsSramWorking()) return;
    GlobalSaveInfo info{};
    ReadGlobalSaveInfo(&info);
    info.lastSuspendSlot = (u8)(slot == 1);
    WriteGlobalSaveInfoNoChecksum(&info);
}

void WriteSwappedSuspendSaveId() { WriteSuspendSaveId(ReadSuspendSlotByte() == 0 ? 1 : 0); }

// Tries the slot written last, then the other, and leaves its choice in gSuspendSaveIdOffset for
// the readers. With last = 1, block 4 is checked first and block 3 is the fallback, so a save
// whose latest slot is damaged can still resume from the older one.
int IsValidSuspendSave(int kind) {
    if (!IsSuspendKind(kind)) return 0;
    if (!IsSramWorking()) {
        gSuspendSaveIdOffset = kNoSuspendSlot;
        return 0;
    }
    int last = GetLastSuspendSaveId();
    if (ReadSaveBlockInfo(nullptr, kSuspendBlock + last)) {
        gSuspendSaveIdOffset = (u8)last;
        return 1;
    }
    if (ReadSaveBlockInfo(nullptr, kSuspendBlock + 1 - last)) {
        gSuspendSaveIdOffset = (u8)(1 - last);
        return 1;
    }
    gSuspendSaveIdOffset = kNoSuspendSlot;
    return 0;
}

void InvalidateSuspendSave(int block) {
    // Block 3 stands for the suspend save: both of its slots.
    int last = block == kSuspendBlock ? kSuspendBlock + 1 : block;
    // Block 3 clears blocks 3 and 4, while block 4 clears only itself. If one slot stayed valid,
    // IsValidSuspendSave would fall back to it and bring the old save back.
    for (int b = block; b <= last; b++) {
        WriteEmptySaveBlockInfo(b);
        Ostravel_SaveBlockCleared(b);
    }
}

// ---- Units ----

// The tail's fields: {first bit, width}.
enum TailField { T_LEVEL, T_X, T_Y, T_POW, T_SKL, T_SPD, T_DEF, T_RES, T_LCK, T_CON, T_STATUS, T_STATUS_TURNS,
                 T_TORCH, T_BARRIER, T_MOV, T_ITEM3, T_ITEM4, T_COUNT };
// Rows follow the order of TailField. The fields join without gaps and end at bit 95 (82 + 14 = 96
// bits, 12 bytes), so widening one moves all those after it and changes the save format.
static const u8 sTail[T_COUNT][2] = {
    {0, 5}, {5, 6}, {11, 6}, {17, 5}, {22, 5}, {27, 5}, {32, 5}, {37, 5}, {42, 5}, {47, 5},
    {52, 3}, {55, 3}, {58, 3}, {61, 3}, {64, 4}, {68, 14}, {82, 14},
};
static void PutTail(SuspendSavePackedUnit* r, TailField f, u32 v) { SetSaveBits(r->tail, sTail[f][0], sTail[f][1], v); }
static u32 GetTail(const SuspendSavePackedUnit* r, TailField f) { return GetSaveBits(r->tail, sTail[f][0], sTail[f][1]); }

// An item needs 14 bits, which leaves the top two bits of each 16-bit word in the record free for
// pieces of supportBits.
constexpr u16 kItemMask = 0x3FFF;

void EncodeSuspendSavePackedUnit(const Unit* unit, SuspendSavePackedUnit* r) {
    // An empty unit sets only pid; the other bytes keep whatever the buffer held, which does no
    // harm because the reader stops at pid 0.
    if (!unit->pCharacterData) {
        r->pid = 0;
        return;
    }
    // The buffer is reused for blue and then for red and green, so a record may start out holding
    // an earlier unit's bytes.
    memset(r, 0, sizeof(*r));
    r->pid = (u8)UNIT_CHAR_ID(unit);
    r->jid = (u8)Ostravel_Mv7SuspendJid(unit);
    int status = unit->statusIndex;
    // The tail has three bits for the status, so its bit 3 moves to bit 7 here. Status 11 is
    // stored as 3 in the tail plus 0x80 here, and reads back as 3 | 1 << 3 = 11. This leaves ai1
    // seven bits.
    r->ai1AndStatusBit3 = (u8)((unit->ai1 & 0x7F) | (status & 8) << 4);
    r->rescue = unit->rescue;
    r->state = unit->state;
    u8 gain = unit->supportBits;
    // Bits 1-6 of supportBits go in pairs into the tops of items 0-2, and bit 0 joins
    // ballistaIndex below. For 0x2D the pairs are 2, 1 and 1 and bit 0 is 1; the reader adds 1 + 4
    // + 8 + 32 to get 0x2D again.
    for (int i = 0; i < 3; i++) r->items[i] = (u16)((unit->items[i] & kItemMask) | (gain >> (1 + 2 * i) & 3) << 14);
    r->maxHP = (u8)unit->maxHP;
    r->curHP = (u8)unit->curHP;
    r->exp = unit->exp;
    r->aiFlags = unit->unk0A;
    memcpy(r->ranks, unit->ranks, sizeof(r->ranks));
    // Works on the record's copy of the ranks, so it has to follow the memcpy, which would
    // overwrite its result.
    Ostravel_Mv7StripRanks(unit, r->ranks);
    memcpy(r->supports, unit->supports, sizeof(r->supports));
    r->ai1Cursor = unit->ai1data;
    r->ai2Id = unit->ai2;
    r->ai2Cursor = unit->ai2data;
    // The order must match T_POW to T_CON, because the loop below finds each field by adding its
    // index to T_POW. The reader's pointer list keeps the same order.
    const s8 stats[] = {unit->pow, unit->skl, unit->spd, unit->def, unit->res, unit->lck, unit->conBonus};
    PutTail(r, T_LEVEL, (u32)unit->level);
    PutTail(r, T_X, (u32)unit->xPos);
    PutTail(r, T_Y, (u32)unit->yPos);
    for (int i = 0; i < 7; i++) PutTail(r, (TailField)(T_POW + i), (u32)stats[i]);
    PutTail(r, T_STATUS, (u32)status);
    PutTail(r, T_STATUS_TURNS, unit->statusDuration);
    PutTail(r, T_TORCH, unit->torchDuration);
    PutTail(r, T_BARRIER, unit->barrierDuration);
    PutTail(r, T_MOV, (u32)unit->movBonus);
    PutTail(r, T_ITEM3, unit->items[3] & kItemMask);
    PutTail(r, T_ITEM4, unit->items[4] & kItemMask);
    r->ballistaAndGain0 = (u8)((unit->ballistaIndex & 0x7F) | (gain & 1) << 7);
    r->aiCounter = unit->unk46;
    r->aiConfig = unit->ai3And4;
}

void ReadSuspendSavePackedUnit(const SuspendSavePackedUnit* r, Unit* unit) {
    // The record does not store the index, so it is carried across the memset.
    u8 index = unit->index;
    memset(unit, 0, sizeof(*unit));
    unit->index = index;
    if (r->pid == 0) return;
    unit->pCharacterData = GetCharacterData(r->pid);
    unit->pClassData = GetClassData(r->jid);
    if (!unit->pCharacterData || !unit->pClassData) {
        // A record naming no character or class cannot be played: the slot stays empty.
        unit->pCharacterData = nullptr;
        unit->pClassData = nullptr;
        return;
    }
    unit->level = (s8)GetTail(r, T_LEVEL);
    // 127 stands for 255, whose low seven bits are all ones.
    unit->exp = r->exp == 127 ? 255 : r->exp;
    unit->unk0A = r->aiFlags;
    unit->state = r->state;
    u32 x = GetTail(r, T_X), y = GetTail(r, T_Y);
    // Six bits hold 0-63, and 63 is what remains of 255, so it is widened back. A real coordinate
    // of 63 therefore cannot be stored.
    unit->xPos = (s8)(x == 63 ? 255 : x);
    unit->yPos = (s8)(y == 63 ? 255 : y);
    unit->maxHP = (s8)r->maxHP;
    unit->curHP = (s8)r->curHP;
    s8* stats[] = {&unit->pow, &unit->skl, &unit->spd, &unit->def, &unit->res, &unit->lck, &unit->conBonus};
    for (int i = 0; i < 7; i++) *stats[i] = (s8)GetTail(r, (TailField)(T_POW + i));
    unit->statusIndex = (u8)(GetTail(r, T_STATUS) | (r->ai1AndStatusBit3 >> 7) << 3);
    unit->statusDuration = (u8)GetTail(r, T_STATUS_TURNS);
    unit->torchDuration = (u8)GetTail(r, T_TORCH);
    unit->barrierDuration = (u8)GetTail(r, T_BARRIER);
    unit->rescue = r->rescue;
    unit->movBonus = (s8)GetTail(r, T_MOV);
    unit->ballistaIndex = r->ballistaAndGain0 & 0x7F;
    u8 gain = (u8)(r->ballistaAndGain0 >> 7);
    // Takes the two top bits off each item and puts them back at bits 1-2, 3-4 and 5-6 of
    // supportBits.
    for (int i = 0; i < 3; i++) {
        unit->items[i] = r->items[i] & kItemMask;
        gain |= (u8)((r->items[i] >> 14) << (1 + 2 * i));
    }
    unit->items[3] = (u16)GetTail(r, T_ITEM3);
    unit->items[4] = (u16)GetTail(r, T_ITEM4);
    unit->supportBits = gain;
    memcpy(unit->ranks, r->ranks, sizeof(unit->ranks));
    memcpy(unit->supports, r->supports, sizeof(unit->supports));
    unit->ai1 = r->ai1AndStatusBit3 & 0x7F;
    unit->ai1data = r->ai1Cursor;
    unit->ai2 = r->ai2Id;
    unit->ai2data = r->ai2Cursor;
    unit->unk46 = r->aiCounter;
    unit->ai3And4 = r->aiConfig;
}

// Packs units first..first + count - 1 one after another.
static SuspendSavePackedUnit* EncodeUnits(SuspendSavePackedUnit* out, int first, int count) {
    // Empty units take a record as well, so a record's position alone tells which unit it belongs
    // to. The returned pointer is the place after the last record, where another group can be
    // appended.
    for (int i = 0; i < count; i++) EncodeSuspendSavePackedUnit(GetUnit(first + i), out++);
    return out;
}

static void DecodeUnits(const u8* src, int first, int count) {
    SuspendSavePackedUnit record;
    for (int i = 0; i < count; i++, src += sizeof(record)) {
        ReadSramFast(src, &record, sizeof(record));
        ReadSuspendSavePackedUnit(&record, GetUnit(first + i));
    }
}

// ---- Traps ----

void WriteTraps(void* dest) { WriteAndVerifySramFast(GetTrap(0), dest, kSuspendTrapBytes); }
void ReadTraps(const void* src) { ReadSramFast(src, GetTrap(0), kSuspendTrapBytes); }

// ---- Writing and reading ----

// A small record copied through a stack buffer.
template <int N, typename Fill>
static void WriteSmall(u8* dest, Fill fill) {
    // Starts at zero, so bytes the callback does not fill are saved as 0.
    u8 buffer[N] = {};
    fill(buffer);
    WriteAndVerifySramFast(buffer, dest, N);
}

template <int N, typename Apply>
static void ReadSmall(const u8* src, Apply apply) {
    u8 buffer[N];
    ReadSramFast(src, buffer, N);
    apply(buffer);
}

// Writes the slot not written last, in the order data, header, slot byte. With slot 0 last, block
// 4 is filled and the byte then becomes 1. If the write is cut short, the byte still names slot 0,
// whose data was not touched, and that save can be resumed.
void WriteSuspendSave(int kind) {
    if (!IsSuspendKind(kind)) return;
    if ((gPlaySt.chapterStateBits & kPlayStTutorialDemo) || !IsSramWorking()) return;
    Ostravel_ArenaTestSuspend(1);
    int slot = GetNextSuspendSaveId();
    int block = kSuspendBlock + slot;
    u8* base = SlotAddr(slot);
    if (!base) return;

    // The clock and the random number state live outside the saved structs, so each is copied into
    // its struct just before that struct is written.
    u32 clock = GetGameClock();
    memcpy(reinterpret_cast<u8*>(&gPlaySt) + kPlayStOffClock, &clock, sizeof(clock));
    WriteAndVerifySramFast(&gPlaySt, base + kSuspendOffPlaySt, sizeof(PlaySt));
    StoreRNState(gActionData.rnState);
    WriteAndVerifySramFast(&gActionData, base + kSuspendOffAction, sizeof(ActionData));

    auto* packed = reinterpret_cast<SuspendSavePackedUnit*>(gGenericBuffer);
    EncodeUnits(packed, FACTION_BLUE + 1, kSuspendBlueCount);
    // Blue must reach save memory here, because the next line packs red and green into the same
    // buffer.
    WriteSramFast(packed, base + kSuspendOffBlueUnits, kSuspendBlueCount * sizeof(*packed));
    // The inner call packs red and returns the place right after it, where green begins.
    EncodeUnits(EncodeUnits(packed, FACTION_RED + 1, kSuspendRedCount), FACTION_GREEN + 1, kSuspendGreenCount);
    WriteSramFast(packed, base + kSuspendOffRedUnits, (kSuspendRedCount + kSuspendGreenCount) * sizeof(*packed));

    WritePermanentFlags(base + kSuspendOffPermanentFlags);
    WriteChapterFlags(base + kSuspendOffChapterFlags);
    WriteSupplyItems(base + kSuspendOffConvoy);
    WritePidStats(base + kSuspendOffPidStats);
    WriteChapterStats(base + kSuspendOffChapterStats);
    WriteTraps(base + kSuspendOffTraps);
    WriteSmall<16>(base + kSuspendOffMenuItems, [](u8* b) { GetForceDisabledMenuItems(b); });
    WriteWorldMapStuff(base + kSuspendOffWorldMap, reinterpret_cast<GmData*>(gGMData));
    WriteSmall<kDungeonRecordsSize>(base + kSuspendOffDungeonRecords, [](u8* b) { SaveDungeonRecords(b); });
    WriteSmall<kDungeonStateSize>(base + kSuspendOffDungeonState, [](u8* b) { SaveDungeonState(b); });
    WriteSmall<4>(base + kSuspendOffEventCounter, [](u8* b) {
        u32 counter = GetEventSlotCounter();
        memcpy(b, &counter, sizeof(counter));
    });

    // Only magic and kind are filled in; WriteSaveBlockInfo adds the rest, including the checksum
    // of the data. Anything stored in the block must therefore be written above this point, or the
    // block would fail its check.
    SaveBlockInfo header{};
    header.magic = kSaveMagic;
    header.kind = SAVEBLOCK_KIND_SUSPEND;
    WriteSaveBlockInfo(&header, block);
    gBmSt.resumed = 0;
    // Byte 99 names the slot just written, whatever it held before.
    WriteSuspendSaveId(slot);
    Ostravel_SaveBlockWritten(block);
    Ostravel_ArenaTestSuspend(0);
}

// Loads the slot chosen by the last IsValidSuspendSave call; with none chosen, the running state
// stays as it is.
void ReadSuspendSave(int kind) {
    if (!IsSuspendKind(kind) || gSuspendSaveIdOffset > 1) return;
    int block = kSuspendBlock + gSuspendSaveIdOffset;
    const u8* base = SlotAddr(gSuspendSaveIdOffset);

    ReadSramFast(base + kSuspendOffPlaySt, &gPlaySt, sizeof(PlaySt));
    SetGameTime(GetPlayStClock(&gPlaySt));
    ReadSramFast(base + kSuspendOffAction, &gActionData, sizeof(ActionData));
    // Needs the action data read just above, which carries the random number state.
    LoadRNState(gActionData.rnState);
    Ostravel_RandoWillRead(block);

    // Decoding keeps the index each unit already has, so the units are set up before any record is
    // unpacked.
    InitUnits();
    DecodeUnits(base + kSuspendOffBlueUnits, FACTION_BLUE + 1, kSuspendBlueCount);
    DecodeUnits(base + kSuspendOffRedUnits, FACTION_RED + 1, kSuspendRedCount);
    DecodeUnits(base + kSuspendOffGreenUnits, FACTION_GREEN + 1, kSuspendGreenCount);

    ReadPidStats(base + kSuspendOffPidStats);
    ReadChapterStats(base + kSuspendOffChapterStats);
    ReadSupplyItems(base + kSuspendOffConvoy);
    ReadPermanentFlags(base + kSuspendOffPermanentFlags);
    ReadChapterFlags(base + kSuspendOffChapterFlags);
    ReadTraps(base + kSuspendOffTraps);
    ReadSmall<16>(base + kSuspendOffMenuItems, [](const u8* b) { SetForceDisabledMenuItems(b); });
    ReadWorldMapStuff(base + kSuspendOffWorldMap, reinterpret_cast<GmData*>(gGMData));
    ReadSmall<kDungeonRecordsSize>(base + kSuspendOffDungeonRecords, [](const u8* b) { LoadDungeonRecords(b); });
    ReadSmall<kDungeonStateSize>(base + kSuspendOffDungeonState, [](const u8* b) { LoadDungeonState(b); });
    ReadSmall<4>(base + kSuspendOffEventCounter, [](const u8* b) {
        u32 counter;
        memcpy(&counter, b, sizeof(counter));
        SetEventSlotCounter(counter);
    });
    // The claim flags come from the game slot named in the restored PlaySt, not from the suspend
    // block, so gPlaySt must have been read by now.
    SetBonusContentClaimFlags(LoadSavedBonusClaimFlags(GetPlayStSaveSlot(&gPlaySt)));
    Ostravel_SaveBlockRead(block);
}

// Fetches only the chapter state into the caller's buffer and leaves gPlaySt alone. Without a
// chosen slot, out is not written.
void ReadSuspendSavePlaySt(int kind, PlaySt* out) {
    if (!IsSuspendKind(kind) || gSuspendSaveIdOffset > 1) return;
    ReadSramFast(SlotAddr(gSuspendSaveIdOffset) + kSuspendOffPlaySt, out, sizeof(PlaySt));
}

// Sums the bytes now in save memory over the range the header itself names, and changes nothing
// there.
int VerifySaveBlockChecksum(const SaveBlockInfo* header) {
    return SramChecksum32(header->offset, header->size) == header->checksum32;
}

// Offset and size must be set and the data already stored. Only the header in memory changes; the
// caller still has to write it.
void PopulateSaveBlockChecksum(SaveBlockInfo* header) { header->checksum32 = SramChecksum32(header->offset, header->size); }

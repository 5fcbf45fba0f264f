// Game saves: new game, write, read, copy and erase of the three game slots, and the 36-byte
// packed unit. Every slot is reached through its fixed place in save memory, never through
// the offset its header names, so a damaged header cannot send a read elsewhere.
#include "game/save/gamesave.h"
#include <string.h>
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/event/eventflag.h"
#include "game/save/gmsave.h"
#include "game/save/pidstats.h"
#include "game/save/savebits.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "game/worldmap/dungeon.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_mv7.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_savemark.h"
#include "port/ramfunc.h"

namespace {

// Fields of the packed unit's bit stream.
struct PackedField {
    u8 bit;
    u8 width;
};
// kDead and kFolded are adjacent, so bits 31-43 form one 13-bit flag value that is split on
// packing and rejoined on unpacking.
constexpr PackedField kClass = {0, 7}, kLevel = {7, 5}, kExp = {12, 7}, kX = {19, 6}, kY = {25, 6};
constexpr PackedField kDead = {31, 1}, kFolded = {32, 12}, kMaxHp = {44, 6};
// Stat n starts at bit 50 + 5n, so movement (n = 7) takes bits 85-89 and the items follow at 90.
// Item 4 ends at 90 + 4 * 14 + 13 = 159, the last bit of the 20 bytes.
constexpr int kFirstStatBit = 50;   // power, skill, speed, defence, resistance, luck, con, move
constexpr int kStatWidth = 5;
constexpr int kFirstItemBit = 90;
constexpr int kItemWidth = 14;

// The state bits folded into bits 32-38, in order.
constexpr u32 kFoldedState[] = {US_NOT_DEPLOYED, US_SOLOANIM_1, US_SOLOANIM_2, US_GROWTH_BOOST,
                                US_BIT16,        0x2000000,     US_BIT21};
constexpr int kNoClassId = 2;       // stored for a unit with a character but no class
constexpr int kEmptySlotKnownId = 2;  // the character marked known for an empty unit slot
constexpr int kOffMap = 63;         // an x or y that reads back as off the map
constexpr u8 kExpNone = 255;
constexpr int kExpMax = 100;
constexpr u8 kBmStLinkArenaRunning = 0x40;
constexpr int kEid8A = 138;
// 52 * 36 = 1,872 bytes from offset 76 reach 1948, the start of the convoy, so the monster random
// state at 1912 is cleared along with the units.
constexpr int kUnitZeroRecords = 52;  // the units and the 36 bytes after them
constexpr u8 kPlayStCompletionShift = 3;

u8& PlayStByte(PlaySt* playSt, int offset) { return reinterpret_cast<u8*>(playSt)[offset]; }
u8 PlayStByte(const PlaySt* playSt, int offset) { return reinterpret_cast<const u8*>(playSt)[offset]; }

void Put(GameSavePackedUnit* out, PackedField f, u32 value) { SetSaveBits(out->bits, f.bit, f.width, value); }
u32 Take(const GameSavePackedUnit* in, PackedField f) { return GetSaveBits(in->bits, f.bit, f.width); }

// s8 stat fields of a unit, in the packed order.
s8* StatField(Unit* unit, int n) {
    // The order is part of the save format: moving an entry would load existing saves into the
    // wrong stats. n must be 0-7.
    s8* fields[] = {&unit->pow, &unit->skl, &unit->spd, &unit->def, &unit->res, &unit->lck, &unit->conBonus, &unit->movBonus};
    return fields[n];
}
constexpr int kStatFieldCount = 8;

// The fixed place of game slot 0-2, null for another number.
u8* GameSlotAddr(int slot) {
    // Callers stop or return 0 on null, so a bad slot number touches no save memory.
    if (slot < 0 || slot >= kGameSaveSlotCount) {
        PortLog("[gamesave] no game slot %d\n", slot);
        return nullptr;
    }
    return static_cast<u8*>(GetSaveWriteAddr(slot));
}

void WriteGameSaveHeader(int slot) {
    // The callers write the header after the block's data, and a copied block gets a header made
    // for its own slot.
    SaveBlockInfo info = {};
    info.magic = kGameSaveMagic;
    info.kind = SAVEBLOCK_KIND_GAME;
    WriteSaveBlockInfo(&info, slot);
}

void WriteZeros(u8* dest, int size) {
    // The buffer holds 1948 - 76 = 1,872 bytes, the largest size that may be passed; a longer
    // clear would read past its end.
    u8 zeros[kGameSaveOffConvoy - kGameSaveOffUnits] = {};
    WriteAndVerifySramFast(zeros, dest, (u32)size);
}

void WriteDungeonRecords(u8* dest) {
    u8 records[kDungeonRecordsSize] = {};
    SaveDungeonRecords(records);
    WriteAndVerifySramFast(records, dest, kDungeonRecordsSize);
}

void ReadDungeonRecords(const u8* src) {
    u8 records[kDungeonRecordsSize];
    ReadSramFast(src, records, kDungeonRecordsSize);
    LoadDungeonRecords(records);
}

}  // namespace

// ---- Play-state fields of the save data ----

int GetPlayStSaveSlot(const PlaySt* playSt) { return PlayStByte(playSt, kPlayStOffSaveSlot); }
void SetPlayStSaveSlot(PlaySt* playSt, int slot) { PlayStByte(playSt, kPlayStOffSaveSlot) = (u8)slot; }
int GetPlayStPlaythroughId(const PlaySt* playSt) { return PlayStByte(playSt, kPlayStOffPlaythrough); }
void SetPlayStPlaythroughId(PlaySt* playSt, int id) { PlayStByte(playSt, kPlayStOffPlaythrough) = (u8)id; }
// The count has the upper five bits of the byte, so it ranges from 0 to 31.
int GetPlayStCompletionCount(const PlaySt* playSt) { return PlayStByte(playSt, kPlayStOffSaveBits) >> kPlayStCompletionShift; }
u32 GetPlayStClock(const PlaySt* playSt) {
    u32 clock;
    memcpy(&clock, reinterpret_cast<const u8*>(playSt) + kPlayStOffClock, 4);
    return clock;
}

// ---- The packed unit ----

void EncodeGameSavePackedUnit(const Unit* source, GameSavePackedUnit* out) {
    memset(out, 0, sizeof(*out));
    Unit unit = {};
    // Works on a copy, so the source unit is not changed by the clearing of a free record.
    if (source->pCharacterData) unit = *source;   // a free record packs as a cleared one

    // Three cases: a class gives the low 7 bits of its number, a character without a class gives
    // 2, and an empty record gives 0.
    int classId = unit.pClassData ? unit.pClassData->number & 0x7F : unit.pCharacterData ? kNoClassId : 0;
    Put(out, kLevel, (u32)unit.level);
    Put(out, kExp, unit.exp);
    Put(out, kX, (u32)unit.xPos);
    Put(out, kY, (u32)unit.yPos);
    Put(out, kMaxHp, (u32)unit.maxHP);
    for (int n = 0; n < kStatFieldCount; n++)
        SetSaveBits(out->bits, kFirstStatBit + n * kStatWidth, kStatWidth, (u32)*StatField(&unit, n));
    for (int n = 0; n < 5; n++) SetSaveBits(out->bits, kFirstItemBit + n * kItemWidth, kItemWidth, unit.items[n]);
    out->pid = unit.pCharacterData ? unit.pCharacterData->number : 0;
    memcpy(out->ranks, unit.ranks, sizeof(out->ranks));
    memcpy(out->supports, unit.supports, sizeof(out->supports));

    // Bit 0 is the dead flag and bit n + 1 is kFoldedState[n]. A unit both dead and not deployed
    // gives 1 | 2 = 3; US_BIT21, the last entry, gives 2 << 6 = 128.
    int flags13 = (unit.state & US_DEAD) ? 1 : 0;
    for (int n = 0; n < 7; n++)
        if (unit.state & kFoldedState[n]) flags13 |= 2 << n;
    // The call receives the addresses of the class, the flags and the packed ranks, so the class
    // and flag fields go into the bit stream only afterwards. Putting them earlier would lose what
    // it changes.
    Ostravel_Mv7PackUnit(source, &classId, &flags13, out->ranks);
    Put(out, kClass, (u32)classId);
    Put(out, kDead, (u32)flags13 & 1);
    Put(out, kFolded, (u32)flags13 >> 1);
}

void DecodeGameSavePackedUnit(const GameSavePackedUnit* in, Unit* unit) {
    ClearUnit(unit);
    const CharacterData* character = in->pid ? GetCharacterData(in->pid) : nullptr;
    // The record found must carry the number that was asked for; otherwise the unit is treated as
    // having no character. The class below gets the same test.
    if (character && character->number != in->pid) character = nullptr;
    int classId = (int)Take(in, kClass);
    const ClassData* cls = GetClassData(classId);
    int flags13 = (int)(Take(in, kDead) | Take(in, kFolded) << 1);
    unit->pCharacterData = character;
    unit->pClassData = cls && cls->number == classId ? cls : nullptr;
    // The class pointer was already set above, so the unit is cleared again to leave an empty slot
    // fully empty.
    if (!character) {
        ClearUnit(unit);
        return;
    }
    // Runs before the class test, so that test sees the class pointer as this call leaves it.
    Ostravel_Mv7UnpackUnit(unit, flags13);
    if (!unit->pClassData) {
        // Without a class record the unit could not be shown or moved: it stays out.
        PortLog("[gamesave] character %d has a class (%d) without a record: not loaded\n", in->pid, classId);
        ClearUnit(unit);
        return;
    }

    unit->level = (s8)Take(in, kLevel);
    unit->exp = (u8)Take(in, kExp);
    // The 7-bit field can hold up to 127. Values 0-99 come back unchanged, and 100-127 all come
    // back as 255, the mark for no experience.
    if (unit->exp >= kExpMax) unit->exp = kExpNone;
    // Six bits hold 0-63, and 63 is reserved: it becomes 0xFF, which is -1 in the signed field.
    // The largest real coordinate that survives is therefore 62.
    unit->xPos = (s8)(Take(in, kX) == kOffMap ? 0xFF : Take(in, kX));
    unit->yPos = (s8)(Take(in, kY) == kOffMap ? 0xFF : Take(in, kY));
    unit->maxHP = (s8)Take(in, kMaxHp);
    for (int n = 0; n < kStatFieldCount; n++)
        *StatField(unit, n) = (s8)GetSaveBits(in->bits, kFirstStatBit + n * kStatWidth, kStatWidth);
    for (int n = 0; n < 5; n++) unit->items[n] = (u16)GetSaveBits(in->bits, kFirstItemBit + n * kItemWidth, kItemWidth);

    // The state is rebuilt from zero, so only the dead flag and the seven folded bits survive a
    // save. US_HIDDEN is not stored; it is derived from dead or not deployed.
    u32 state = 0;
    if (flags13 & 1) state |= US_DEAD | US_HIDDEN;
    if (flags13 & 2) state |= US_NOT_DEPLOYED | US_HIDDEN;
    // Starts at 1 because entry 0, US_NOT_DEPLOYED, was handled above together with US_HIDDEN. For
    // example, flags13 = 4 restores US_SOLOANIM_1 alone.
    for (int n = 1; n < 7; n++)
        if (flags13 & (2 << n)) state |= kFoldedState[n];
    unit->state = state;

    memcpy(unit->ranks, in->ranks, sizeof(unit->ranks));
    memcpy(unit->supports, in->supports, sizeof(unit->supports));
    // Current HP is not packed, so a loaded unit has full HP. This comes after the stats and items
    // are restored, so the maximum is taken from the finished unit.
    SetUnitHp(unit, GetUnitMaxHp(unit));
    unit->supportBits = 0;
}

void WriteGameSavePackedUnit(const Unit* unit, void* dest) {
    GameSavePackedUnit packed;
    EncodeGameSavePackedUnit(unit, &packed);
    WriteAndVerifySramFast(&packed, dest, sizeof(packed));
}

void LoadSavedUnit(const void* src, Unit* unit) {
    GameSavePackedUnit packed;
    ReadSramFast(src, &packed, sizeof(packed));
    DecodeGameSavePackedUnit(&packed, unit);
}

// ---- Small parts of a block ----

void WriteGMMonsterRnState(void* dest) {
    u16 state[4] = {};
    StoreGMMonsterRnState(state);
    WriteAndVerifySramFast(state, dest, sizeof(state));
}

void ReadGMMonsterRnState(const void* src) {
    u16 state[4];
    ReadSramFast(src, state, sizeof(state));
    LoadGMMonsterRnState(state);
}

u32 GetBonusContentClaimFlags() { return gBonusContentClaimFlags; }
void SetBonusContentClaimFlags(u32 bits) { gBonusContentClaimFlags = bits; }

void WriteBonusContentClaimFlags(void* blockAddress) {
    // Takes the start of the block and adds the field's offset itself, unlike the section writers
    // that are handed the address of their own section.
    WriteAndVerifySramFast(&gBonusContentClaimFlags, static_cast<u8*>(blockAddress) + kGameSaveOffBonusClaim, 4);
}

void ReadBonusContentClaimFlags(const void* blockAddress) {
    ReadSramFast(static_cast<const u8*>(blockAddress) + kGameSaveOffBonusClaim, &gBonusContentClaimFlags, 4);
}

void WriteLastGameSaveId(int slot) {
    GlobalSaveInfo info;
    // If the global record cannot be read, the slot is not remembered and the record stays as it
    // is.
    if (!ReadGlobalSaveInfo(&info)) return;
    info.lastGameSlot = (u8)slot;
    WriteGlobalSaveInfoNoChecksum(&info);
}

int ReadLastGameSaveId() {
    GlobalSaveInfo info;
    // An unreadable record or a number of 3 or more falls back to slot 0, so the result can be
    // used as a slot index.
    if (!ReadGlobalSaveInfo(&info) || info.lastGameSlot >= kGameSaveSlotCount) return 0;
    return info.lastGameSlot;
}

// ---- Tests of a slot ----

int IsSaveValid(int block) { return ReadSaveBlockInfo(nullptr, block); }

void ReadGameSavePlaySt(int block, PlaySt* out) {
    // Only the block number is checked here. A number out of range gives a zeroed record, which
    // IsGameNotFirstChapter takes for a game still in its first chapter.
    const void* src = block >= 0 && block <= SAVEBLOCK_SUSPEND1 ? GetSaveWriteAddr(block) : nullptr;
    if (!src) {
        memset(out, 0, sizeof(*out));
        return;
    }
    ReadSramFast(src, out, sizeof(*out));
}

int IsGameNotFirstChapter(const PlaySt* playSt) {
    // Bit 0x20, the one IsGameSaveComplete tests, counts even when the chapter index is 0.
    return (playSt->chapterStateBits & 0x20) || playSt->chapterIndex != 0 ? 1 : 0;
}

int IsGameSaveNotFirstChapter(int slot) {
    if (!IsSaveValid(slot)) return 0;
    PlaySt playSt;
    ReadGameSavePlaySt(slot, &playSt);
    return IsGameNotFirstChapter(&playSt);
}

int IsGameSaveComplete(int slot) {
    if (!IsSaveValid(slot)) return 0;
    PlaySt playSt;
    ReadGameSavePlaySt(slot, &playSt);
    return (playSt.chapterStateBits & 0x20) ? 1 : 0;
}

// Does not test the slot's header. A bad slot number gives 0, the same as a slot with no claims.
u32 LoadSavedBonusClaimFlags(int slot) {
    const u8* base = GameSlotAddr(slot);
    u32 bits = 0;
    if (base) ReadSramFast(base + kGameSaveOffBonusClaim, &bits, 4);
    return bits;
}

void LoadSavedWMStuff(int slot, GmData* out) {
    // For a bad slot number, out is left untouched.
    if (const u8* base = GameSlotAddr(slot)) ReadWorldMapStuff(base + kGameSaveOffWorldMap, out);
}

int LoadSavedEid8A(int slot) {
    const u8* base = GameSlotAddr(slot);
    if (!base) return 0;
    ReadPermanentFlags_ret(base + kGameSaveOffPermanentFlags, gGenericBuffer);
    return CheckPermanentFlagFrom(kEid8A, gGenericBuffer);
}

// ---- New game, write, read, copy, erase ----

void WriteNewGameSave(int slot, int hard, int routeMode, int notEasy) {
    u8* base = GameSlotAddr(slot);
    if (!base) return;
    // Both defaults are taken first, while gPlaySt still holds the earlier settings: route 0 keeps
    // the current route, and a negative notEasy takes the current option bit.
    if (routeMode == 0) routeMode = gPlaySt.route;
    if (notEasy < 0) notEasy = (gPlaySt.config2 & kPlayStNotEasyBit) ? 1 : 0;

    // The running state is emptied before the block is written, because WriteSupplyItems and
    // WritePermanentFlags below are given only a destination and save whatever the running state
    // holds.
    SetGameTime(0);
    InitPlayConfig(hard, notEasy);
    Ostravel_GameOptionsApply();
    InitUnits();
    ClearSupplyItems();
    ResetPermanentFlags();
    InvalidateSuspendSave(kSuspendBlock);

    u16 rankWord;
    memcpy(&rankWord, reinterpret_cast<u8*>(&gPlaySt) + kPlayStOffRankScore, 2);
    // Clears bits 4-12, the accumulated rank score, and keeps the other bits of the halfword:
    // 0xFFFF becomes 0xE00F.
    rankWord &= (u16)~0x1FF0;
    memcpy(reinterpret_cast<u8*>(&gPlaySt) + kPlayStOffRankScore, &rankWord, 2);
    memset(reinterpret_cast<u8*>(&gPlaySt) + 0x3C, 0, 3);   // the chapter ranks
    gPlaySt.route = (u8)routeMode;
    gPlaySt.tacticianName[0] = 0;
    gPlaySt.chapterIndex = 0;
    SetPlayStPlaythroughId(&gPlaySt, GetNewPlaythroughId());
    SetPlayStSaveSlot(&gPlaySt, slot);
    u8& saveBits = PlayStByte(&gPlaySt, kPlayStOffSaveBits);
    // Keeps bits 0-2, sets the new-game bit and replaces the count. With 0x45 in the byte and a
    // count of 3, the result is 0x05 | 0x02 | 0x18 = 0x1F. A count above 31 would lose its upper
    // bits in the cast.
    saveBits = (u8)((saveBits & 0x07) | kPlayStNewGameBit | GetGlobalCompletionCount() << kPlayStCompletionShift);
    // Whatever the new game needs in gPlaySt must be set by now; a later change is not in the
    // block until the next WriteGameSave.
    WriteAndVerifySramFast(&gPlaySt, base + kGameSaveOffPlaySt, sizeof(PlaySt));

    gBonusContentClaimFlags = 0;
    WriteBonusContentClaimFlags(base);
    WriteZeros(base + kGameSaveOffUnits, kUnitZeroRecords * (int)sizeof(GameSavePackedUnit));
    WriteSupplyItems(base + kGameSaveOffConvoy);
    ClearPidChStatsSaveData(base);
    WritePermanentFlags(base + kGameSaveOffPermanentFlags);
    ClearWorldMapStuff(base + kGameSaveOffWorldMap);
    WriteZeros(base + kGameSaveOffDungeon, kDungeonRecordsSize);

    WriteGameSaveHeader(slot);
    WriteLastGameSaveId(slot);
    Ostravel_CasualSetFallen(nullptr, 0);
    Ostravel_RandoNewGame();
    Ostravel_SaveBlockWritten(slot);
}

void WriteGameSave(int slot) {
    u8* base = GameSlotAddr(slot);
    if (!base) return;
    // Must come before the unit loop, whose packing calls Ostravel_Mv7PackUnit for each unit.
    Ostravel_Mv7PackReset();
    InvalidateSuspendSave(kSuspendBlock);

    SetPlayStSaveSlot(&gPlaySt, slot);
    // The clock goes into the play state before that record is written; ReadGameSave sets the game
    // time from it.
    u32 clock = GetGameClock();
    memcpy(reinterpret_cast<u8*>(&gPlaySt) + kPlayStOffClock, &clock, 4);
    WriteAndVerifySramFast(&gPlaySt, base + kGameSaveOffPlaySt, sizeof(PlaySt));

    // Units are numbered from 1 and records from 0: unit 1 lies at offset 76 and unit 51 at 76 +
    // 50 * 36 = 1876, ending at 1912 where the monster random state begins.
    for (int i = 0; i < kGameSaveUnitCount; i++)
        WriteGameSavePackedUnit(GetUnit(i + 1), base + kGameSaveOffUnits + i * (int)sizeof(GameSavePackedUnit));

    // The party's characters become known; a damaged global record is left as it is rather
    // than sealed with a new checksum.
    GlobalSaveInfo info;
    if (ReadGlobalSaveInfo(&info)) {
        for (int i = 0; i < kGameSaveUnitCount; i++) {
            const Unit* unit = GetUnit(i + 1);
            SGM_SetCharacterKnown(unit->pCharacterData ? unit->pCharacterData->number : kEmptySlotKnownId, &info);
        }
        // Written before WriteLastGameSaveId below, which reads the global record afresh and so
        // keeps these marks.
        WriteGlobalSaveInfo(&info);
    }

    WriteGMMonsterRnState(base + kGameSaveOffMonsterRn);
    WriteSupplyItems(base + kGameSaveOffConvoy);
    WritePidStats(base + kGameSaveOffPidStats);
    WriteChapterStats(base + kGameSaveOffChapterStats);
    WriteBonusContentClaimFlags(base);
    WritePermanentFlags(base + kGameSaveOffPermanentFlags);
    WriteWorldMapStuff(base + kGameSaveOffWorldMap, &gGmData);
    WriteDungeonRecords(base + kGameSaveOffDungeon);

    WriteGameSaveHeader(slot);
    WriteLastGameSaveId(slot);
    Ostravel_SaveBlockWritten(slot);
}

void ReadGameSave(int slot) {
    const u8* base = GameSlotAddr(slot);
    if (!base) return;
    // Loading a game drops the suspend save, except while the link arena bit is set.
    if (!(gBmSt.gameStateBits & kBmStLinkArenaRunning)) InvalidateSuspendSave(kSuspendBlock);

    ReadSramFast(base + kGameSaveOffPlaySt, &gPlaySt, sizeof(PlaySt));
    SetGameTime(GetPlayStClock(&gPlaySt));
    // The slot byte is set again because CopyGameSave copies the play state unchanged: after a
    // copy from slot 0 to slot 2 the block still says 0, and a later suspend save would be tied to
    // the wrong slot.
    SetPlayStSaveSlot(&gPlaySt, slot);
    Ostravel_RandoWillRead(slot);

    // The loop fills only units 1-51, so the unit records are reset first instead of relying on
    // the loop to replace them.
    InitUnits();
    for (int i = 0; i < kGameSaveUnitCount; i++)
        LoadSavedUnit(base + kGameSaveOffUnits + i * (int)sizeof(GameSavePackedUnit), GetUnit(i + 1));

    ReadGMMonsterRnState(base + kGameSaveOffMonsterRn);
    ReadSupplyItems(base + kGameSaveOffConvoy);
    ReadPermanentFlags(base + kGameSaveOffPermanentFlags);
    ReadPidStats(base + kGameSaveOffPidStats);
    ReadChapterStats(base + kGameSaveOffChapterStats);
    ReadBonusContentClaimFlags(base);
    ReadWorldMapStuff(base + kGameSaveOffWorldMap, &gGmData);
    ReadDungeonRecords(base + kGameSaveOffDungeon);

    WriteLastGameSaveId(slot);
    Ostravel_SaveBlockRead(slot);
}

void CopyGameSave(int fromSlot, int toSlot) {
    const u8* from = GameSlotAddr(fromSlot);
    u8* to = GameSlotAddr(toSlot);
    if (!from || !to) return;
    // The whole block passes through gGenericBuffer, so anything the caller kept there is lost.
    // LoadSavedEid8A uses the same buffer.
    ReadSramFast(from, gGenericBuffer, kGameSaveBlockSize);
    WriteAndVerifySramFast(gGenericBuffer, to, kGameSaveBlockSize);
    WriteGameSaveHeader(toSlot);
    Ostravel_SaveBlockCopied(fromSlot, toSlot);
}

void InvalidateGameSave(int slot) {
    if (!GameSlotAddr(slot)) return;
    // The suspend save belongs to the slot named in its play state and is dropped only if that
    // slot is being erased: erasing slot 1 leaves a suspend save of slot 2 alone.
    if (IsValidSuspendSave(kSuspendBlock)) {
        PlaySt suspended;
        ReadSuspendSavePlaySt(kSuspendBlock, &suspended);
        if (GetPlayStSaveSlot(&suspended) == slot) InvalidateSuspendSave(kSuspendBlock);
    }
    // Only the block's header record is replaced here; this function does not clear the sections
    // themselves.
    WriteEmptySaveBlockInfo(slot);
    Ostravel_SaveBlockCleared(slot);
}

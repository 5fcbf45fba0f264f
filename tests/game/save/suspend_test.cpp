// Suspend saves: the packed unit, the alternation of the two slots, and a write and read that
// bring back units, traps and the random state.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/save/suspend.h"
#include "tests/game/save/suspend_fixture.h"

using namespace suspendtest;

namespace {

constexpr int kLord = 1, kPick = 3, kSoldier = 0x80;
constexpr int kSwordfighter = 0x01, kThief = 0x0D;

// Sets just the two record pointers in the live unit. The other fields keep what they held, so a
// test that places the same index twice has to refill them.
Unit* PlaceUnit(int index, int charId, int classId) {
    Unit* unit = GetUnit(index);
    unit->pCharacterData = GetCharacterData(charId);
    unit->pClassData = GetClassData(classId);
    return unit;
}

// A unit whose every saved field holds a value of its own.
void FillUnit(Unit* u) {
    u->level = 17;
    u->exp = 42;
    u->unk0A = 0x19;
    // Bits 0, 3, 6, 13, 22 and 31 are set, so a state cut to fewer than 32 bits comes back
    // different.
    u->state = 0x80402049;
    u->xPos = 12;
    u->yPos = 40;
    u->maxHP = 52;
    u->curHP = 33;
    u->pow = 11, u->skl = 12, u->spd = 13, u->def = 14, u->res = 15, u->lck = 31, u->conBonus = 3;
    u->rescue = 0x85;
    u->ballistaIndex = 0x6E;
    u->movBonus = 2;
    const u16 items[5] = {0x2E01, 0x0114, 0x3FFF, 0x016C, 0x1F05};
    std::memcpy(u->items, items, sizeof(items));
    for (int i = 0; i < 8; i++) u->ranks[i] = (u8)(10 * i + 1);
    for (int i = 0; i < 7; i++) u->supports[i] = (u8)(200 + i);
    u->statusIndex = UNIT_STATUS_SICK;   // 9: bit 3 is stored apart from bits 0-2
    u->statusDuration = 5;
    u->torchDuration = 6;
    u->barrierDuration = 7;
    u->supportBits = 0x7F;
    u->ai1 = 0x55, u->ai1data = 3, u->ai2 = 0x12, u->ai2data = 4, u->unk46 = 9, u->ai3And4 = 0xA5C3;
}

Unit RoundTrip(const Unit* unit, u8 indexOfTarget) {
    SuspendSavePackedUnit record;
    // The record starts as 0xCC and the target as 0xEE, so bits the encoder skips or fields the
    // reader forgets show up as filler, not as a plausible zero.
    std::memset(&record, 0xCC, sizeof(record));
    EncodeSuspendSavePackedUnit(unit, &record);
    Unit out;
    std::memset(&out, 0xEE, sizeof(out));
    // Set after the fill, because the reader is expected to keep the index its target already has.
    out.index = indexOfTarget;
    ReadSuspendSavePackedUnit(&record, &out);
    return out;
}

class SuspendTest : public SaveMemoryTest {};

}  // namespace

TEST_F(SuspendTest, PackedUnitKeepsEverySavedField) {
    Unit* unit = PlaceUnit(1, kLord, kSwordfighter);
    FillUnit(unit);
    Unit out = RoundTrip(unit, 1);
    EXPECT_EQ(out.pCharacterData, unit->pCharacterData);
    EXPECT_EQ(out.pClassData, unit->pClassData);
    EXPECT_EQ(out.index, 1);
    EXPECT_EQ(out.level, 17);
    EXPECT_EQ(out.exp, 42);
    EXPECT_EQ(out.unk0A, 0x19);
    EXPECT_EQ(out.state, 0x80402049u);
    EXPECT_EQ(out.xPos, 12);
    EXPECT_EQ(out.yPos, 40);
    EXPECT_EQ(out.maxHP, 52);
    EXPECT_EQ(out.curHP, 33);
    EXPECT_EQ((std::vector<int>{out.pow, out.skl, out.spd, out.def, out.res, out.lck, out.conBonus}),
              (std::vector<int>{11, 12, 13, 14, 15, 31, 3}));
    EXPECT_EQ(out.rescue, 0x85);
    EXPECT_EQ(out.ballistaIndex, 0x6E);
    EXPECT_EQ(out.movBonus, 2);
    EXPECT_EQ(0, std::memcmp(out.items, unit->items, sizeof(out.items)));
    EXPECT_EQ(0, std::memcmp(out.ranks, unit->ranks, sizeof(out.ranks)));
    EXPECT_EQ(0, std::memcmp(out.supports, unit->supports, sizeof(out.supports)));
    EXPECT_EQ(out.statusIndex, UNIT_STATUS_SICK);
    EXPECT_EQ(out.statusDuration, 5);
    EXPECT_EQ(out.torchDuration, 6);
    EXPECT_EQ(out.barrierDuration, 7);
    EXPECT_EQ(out.supportBits, 0x7F);
    EXPECT_EQ((std::vector<int>{out.ai1, out.ai1data, out.ai2, out.ai2data, out.unk46, out.ai3And4}),
              (std::vector<int>{0x55, 3, 0x12, 4, 9, 0xA5C3}));
}

TEST_F(SuspendTest, PackedUnitNarrowFieldsAndOffMapMarks) {
    struct Case {
        const char* what;
        void (*set)(Unit*);
        bool (*check)(const Unit&);
    };
    // 13 is 8 + 5 and 18 is 16 + 2, so three and four bits keep 5 and 2. 63 and 127 are all ones
    // in six and seven bits; the reader turns them into the marks -1 and 255.
    const Case cases[] = {
        {"status duration 8 or more is kept modulo 8", [](Unit* u) { u->statusDuration = 13; },
         [](const Unit& o) { return o.statusDuration == 5; }},
        {"movement bonus 16 or more is kept modulo 16", [](Unit* u) { u->movBonus = 18; },
         [](const Unit& o) { return o.movBonus == 2; }},
        {"position 63, 63 reads back off the map", [](Unit* u) { u->xPos = 63, u->yPos = 63; },
         [](const Unit& o) { return o.xPos == -1 && o.yPos == -1; }},
        {"experience 127 reads back as cannot gain", [](Unit* u) { u->exp = 127; },
         [](const Unit& o) { return o.exp == 255; }},
        {"support-gain bit 7 is not kept", [](Unit* u) { u->supportBits = 0xFF; },
         [](const Unit& o) { return o.supportBits == 0x7F; }},
    };
    for (const Case& c : cases) {
        Unit* unit = PlaceUnit(0x81, kSoldier, kSwordfighter);
        // Puts back the field the previous case changed, for example statusDuration from 13 to 5,
        // so each case differs from the plain round trip in its own fields alone.
        FillUnit(unit);
        c.set(unit);
        EXPECT_TRUE(c.check(RoundTrip(unit, 0x81))) << c.what;
    }
}

TEST_F(SuspendTest, EmptyOrUnknownRecordsReadAsEmptyUnits) {
    Unit empty{};
    Unit out = RoundTrip(&empty, 0x85);
    EXPECT_EQ(out.pCharacterData, nullptr);
    EXPECT_EQ(out.index, 0x85);

    // A record naming a class without a record is not a unit that can be played.
    SuspendSavePackedUnit record{};
    record.pid = kLord;
    record.jid = 0;
    // Refilled because the pointers are null from the read before and would pass the checks even
    // if this read wrote nothing.
    std::memset(&out, 0xEE, sizeof(out));
    ReadSuspendSavePackedUnit(&record, &out);
    EXPECT_EQ(out.pCharacterData, nullptr);
    EXPECT_EQ(out.pClassData, nullptr);
}

// Each case: byte 99 before a write, the block the write must use, byte 99 after it.
TEST_F(SuspendTest, WriteGoesToTheSlotNotWrittenLastAndByte99NamesIt) {
    struct Case {
        u8 before;
        int slotWritten;
    };
    // 7 is neither 0 nor 1: it counts as slot 0, so the write goes to slot 1, and byte 99 must
    // then name slot 1 (a swap would make it 0 and hand the reader the older save).
    const Case cases[] = {{0, 1}, {1, 0}, {7, 1}};
    for (const Case& c : cases) {
        // Wipes the blocks of the previous case, which would otherwise still be valid.
        SetUp();
        // The other slot holds an older valid save (turn 1).
        SetSuspendSlotByte((u8)c.slotWritten);
        gPlaySt.chapterTurnNumber = 1;
        // Byte 99 names the slot under test, so this write goes to the other one. In case {0, 1},
        // byte 1 sends turn 1 to slot 0, then byte 0 sends turn 2 to slot 1.
        WriteSuspendSave(3);
        SetSuspendSlotByte(c.before);
        gPlaySt.chapterTurnNumber = 2;
        WriteSuspendSave(3);
        EXPECT_EQ(SuspendSlotByte(), c.slotWritten) << "byte 99 was " << (int)c.before;
        // The check leaves its choice in gSuspendSaveIdOffset and runs before the read. Turn 1
        // coming back below would mean the older slot was taken.
        ASSERT_EQ(IsValidSuspendSave(3), 1);
        EXPECT_EQ(gSuspendSaveIdOffset, c.slotWritten);
        PlaySt read{};
        ReadSuspendSavePlaySt(3, &read);
        EXPECT_EQ(read.chapterTurnNumber, 2) << "byte 99 was " << (int)c.before;
        EXPECT_TRUE(ReadGlobalSaveInfo(nullptr)) << "byte 99 lies outside the checksum";
    }
}

TEST_F(SuspendTest, TwoWritesLandInBlocks4Then3AndTheReadTakesTheNewest) {
    SetSuspendSlotByte(0);
    gPlaySt.chapterTurnNumber = 5;
    WriteSuspendSave(3);
    // Slot 0 is block 3 and slot 1 is block 4. Byte 99 starts at 0, so the first write fills block
    // 4 and the second, finding 1 there, fills block 3.
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, 4));
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, 3));
    gPlaySt.chapterTurnNumber = 6;
    WriteSuspendSave(3);
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, 3));
    EXPECT_EQ(SuspendSlotByte(), 0);
    ASSERT_EQ(IsValidSuspendSave(3), 1);
    EXPECT_EQ(gSuspendSaveIdOffset, 0);

    // The newest slot damaged (a write cut short): the other one is read.
    SlotData(0)[200] ^= 0xFF;
    // Byte 99 still names slot 0, but that block now fails its checksum, so the check falls back
    // to slot 1 with turn 5.
    ASSERT_EQ(IsValidSuspendSave(3), 1);
    EXPECT_EQ(gSuspendSaveIdOffset, 1);
    PlaySt read{};
    ReadSuspendSavePlaySt(3, &read);
    EXPECT_EQ(read.chapterTurnNumber, 5);
}

TEST_F(SuspendTest, NoValidSlotAndOtherKinds) {
    EXPECT_EQ(IsValidSuspendSave(3), 0);
    EXPECT_EQ(gSuspendSaveIdOffset, kNoSuspendSlot);
    WriteSuspendSave(3);
    // Set by hand to a real slot, so that a call with another kind resetting it to kNoSuspendSlot
    // would show.
    gSuspendSaveIdOffset = 0;
    EXPECT_EQ(IsValidSuspendSave(2), 0);
    EXPECT_EQ(gSuspendSaveIdOffset, 0) << "another kind changes nothing";

    InvalidateSuspendSave(3);
    // Both blocks have to be invalid: with one left, the check would fall back to it and offer the
    // save again.
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, 3));
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, 4));
    EXPECT_EQ(IsValidSuspendSave(3), 0);
}

TEST_F(SuspendTest, TutorialDemoNeverWrites) {
    gPlaySt.chapterStateBits = 0x08;
    // Written twice because writes alternate between the slots; neither block may become valid.
    WriteSuspendSave(3);
    WriteSuspendSave(3);
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, 3));
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, 4));
}

TEST_F(SuspendTest, ReadRestoresUnitsTrapsAndTheRandomState) {
    Unit* lord = PlaceUnit(1, kLord, kSwordfighter);
    FillUnit(lord);
    // Index 51 is the last player unit a suspend save keeps, and 0x4A, the tenth ally, is the last
    // of its side. Units 52 and 0x4B test the first index past each limit.
    Unit* pick = PlaceUnit(51, kPick, kThief);
    pick->level = 2, pick->xPos = 1, pick->yPos = 5, pick->maxHP = pick->curHP = 16;
    Unit* soldier = PlaceUnit(0x81, kSoldier, kSwordfighter);
    soldier->level = 5, soldier->xPos = 10, soldier->yPos = 3, soldier->curHP = 7;
    Unit* green = PlaceUnit(0x4A, kSoldier, kSwordfighter);
    green->level = 3;
    // Beyond what a suspend save keeps.
    PlaceUnit(52, kPick, kThief)->level = 9;
    PlaceUnit(0x4B, kSoldier, kSwordfighter)->level = 9;
    AddTrap(5, 9, TRAP_BALLISTA, 0x35);
    AddDamagingTrap(7, 5, TRAP_FIRETILE, 0, 1, 2, 10);
    gPlaySt.chapterIndex = 4;
    gPlaySt.chapterTurnNumber = 3;
    gActionData.suspendPointType = 2;

    WriteSuspendSave(3);
    NextRN();
    WriteSuspendSave(3);  // the second slot, with the state after one more draw
    std::vector<u16> expected;
    // These draws follow the state held in the second save. The first save is one draw behind, so
    // reading it by mistake would give the same sequence shifted by one.
    for (int i = 0; i < 8; i++) expected.push_back(NextRN());

    std::vector<u8> traps((u8*)GetTrap(0), (u8*)GetTrap(0) + kSuspendTrapBytes);
    // A copy, not a pointer, since InitUnits clears the live unit before the comparison.
    const Unit lordBefore = *lord;

    // Play goes on and changes everything.
    InitUnits();
    ClearTraps();
    // Moves the generator on, so the draws can match only if the read brings the saved state back.
    for (int i = 0; i < 5; i++) NextRN();
    std::memset(&gPlaySt, 0, sizeof(gPlaySt));
    std::memset(&gActionData, 0, sizeof(gActionData));

    ASSERT_EQ(IsValidSuspendSave(3), 1);
    ReadSuspendSave(3);
    EXPECT_EQ(gPlaySt.chapterIndex, 4);
    EXPECT_EQ(gPlaySt.chapterTurnNumber, 3);
    EXPECT_EQ(gActionData.suspendPointType, 2);
    std::vector<u16> draws;
    for (int i = 0; i < 8; i++) draws.push_back(NextRN());
    EXPECT_EQ(draws, expected);

    EXPECT_EQ(std::vector<u8>((u8*)GetTrap(0), (u8*)GetTrap(0) + kSuspendTrapBytes), traps);
    const Unit* lordAfter = GetUnit(1);
    // Compares raw bytes up to pMapSpriteHandle, leaving out that field and what follows. The
    // character and class pointers are included, so the ids in the save must lead back to the same
    // records.
    EXPECT_EQ(0, std::memcmp(lordAfter, &lordBefore, offsetof(Unit, pMapSpriteHandle)));
    EXPECT_EQ(GetUnit(51)->pCharacterData, GetCharacterData(kPick));
    EXPECT_EQ(GetUnit(0x81)->curHP, 7);
    EXPECT_EQ(GetUnit(0x4A)->level, 3);
    EXPECT_EQ(GetUnit(52)->pCharacterData, nullptr) << "player units 52 and up are not saved";
    EXPECT_EQ(GetUnit(0x4B)->pCharacterData, nullptr) << "ally units 11 and up are not saved";
}

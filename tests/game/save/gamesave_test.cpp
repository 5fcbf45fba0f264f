/*
 * Checks that a party, its convoy, its flags and its play state survive the trip from the running
 * game into a save slot and back. The tests fill the global game state, write it with
 * WriteGameSave, wipe it with ForgetRunningGame and compare what ReadGameSave restores, so a value
 * that matches after the wipe came from save memory. Other tests damage, copy, erase or replace a
 * stored slot and look at the headers, the suspend save and the global record. Two tests skip the
 * slots and run the packed unit record's encoder and decoder directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/event/eventflag.h"
#include "game/save/gamesave.h"
#include "game/save/pidstats.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "tests/game/save/suspend_fixture.h"

namespace {

using suspendtest::Sram;

enum : int { kLord = 1, kRiderChar = 2, kPick = 3, kSwordfighter = 0x01, kRider = 0x05, kThief = 0x0D };
enum : int { kIronSword = 0x01, kLordBlade = 0x04, kIronLance = 0x14, kVulnerary = 0x6C, kLockpick = 0x6B };

// The uses go in the high byte and the id in the low byte: Item(kIronSword, 46) is 0x2E01.
u16 Item(int id, int uses) { return (u16)(uses << 8 | id); }

// Sets the two data pointers in place and leaves the record's other fields as they were, so a test
// that needs a level or stats sets them itself.
Unit* MakeUnit(int index, int charId, int classId) {
    Unit* unit = GetUnit(index);
    unit->pCharacterData = GetCharacterData(charId);
    unit->pClassData = GetClassData(classId);
    return unit;
}

// A unit of the party: its level, experience, place, max HP, first item and state.
struct Member {
    // The initialisers below are positional: {2, kRiderChar, kRider, 3, 100, 3, 63, 22, ...} means
    // level 3, experience 100, x 3, y 63 and max HP 22.
    int index, charId, classId, level, exp, x, y, maxHP;
    u16 item;
    u32 state;
};
// curHP is not set here, so the 40 the party test finds in the lord's curHP after loading comes
// from the stored max HP.
Unit* MakeMember(const Member& m) {
    Unit* unit = MakeUnit(m.index, m.charId, m.classId);
    unit->level = (s8)m.level;
    unit->exp = (u8)m.exp;
    unit->xPos = (s8)m.x;
    unit->yPos = (s8)m.y;
    unit->maxHP = (s8)m.maxHP;
    unit->items[0] = m.item;
    unit->state = m.state;
    return unit;
}

class GameSaveTest : public suspendtest::SaveMemoryTest {
protected:
    void SetUp() override {
        SaveMemoryTest::SetUp();
        ClearSupplyItems();
        ResetPermanentFlags();
    }

    static u8* SlotData(int slot) { return static_cast<u8*>(GetSaveWriteAddr(slot)); }
    // Points into save memory itself, so a write through it changes the stored header at once.
    static SaveBlockInfo* Header(int block) {
        return reinterpret_cast<SaveBlockInfo*>(Sram() + kSramOffBlockInfo + block * kSaveBlockInfoSize);
    }

    // A party of three with the edge values of the packed record, a convoy of five and two
    // permanent flags, written into the slot after a new game.
    static void WriteParty(int slot) {
        // The new game has to come first: it prepares the slot and gives it the playthrough id
        // that the tests read back. The party is then built in the running game and saved over it.
        WriteNewGameSave(slot, 0, 1, 0);
        Unit* lord = MakeMember({1, kLord, kSwordfighter, 20, 99, 63, 5, 40, Item(kIronSword, 46), US_DEAD | US_GROWTH_BOOST});
        lord->pow = 31;
        lord->skl = 32;   // one more than the field holds
        lord->spd = 7;
        lord->items[1] = Item(kLordBlade, 64);   // uses beyond the field
        lord->ranks[0] = 31;
        lord->supports[0] = 10;
        MakeMember({2, kRiderChar, kRider, 3, 100, 3, 63, 22, Item(kIronLance, 45), US_NOT_DEPLOYED | US_SOLOANIM_2});
        Unit* pick = MakeMember({3, kPick, kThief, 2, 0, 1, 5, 16, Item(kLockpick, 15), 0});
        pick->lck = 8;
        pick->conBonus = 1;
        pick->movBonus = 2;
        pick->supportBits = 0x7F;   // not stored

        // Filled from the first entry with no gap; the entry after the fifth is still 0 from the
        // clearing in SetUp.
        u16* convoy = GetConvoyItemArray();
        const u16 items[5] = {Item(kIronSword, 1), Item(kIronLance, 63), Item(kVulnerary, 3), Item(kLockpick, 15),
                              Item(kLordBlade, 20)};
        for (int i = 0; i < 5; i++) convoy[i] = items[i];
        SetPermanentFlag(101);
        SetPermanentFlag(300);
        gPlaySt.chapterIndex = 4;
        gPlaySt.partyGold = 1234;
        // A suspend save is put in place and checked as valid so that the WriteGameSave below has
        // one to drop; otherwise a later check that it is gone would prove nothing.
        WriteSuspendSave(kSuspendBlock);
        EXPECT_TRUE(IsValidSuspendSave(kSuspendBlock));
        WriteGameSave(slot);
    }

    // Wipes units, convoy, permanent flags and play state but leaves save memory alone. Without it
    // a read that restored nothing would still pass, because the values of WriteParty would be
    // there.
    static void ForgetRunningGame() {
        InitUnits();
        ClearSupplyItems();
        ResetPermanentFlags();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
    }
};

TEST_F(GameSaveTest, PartyConvoyAndFlagsReadBackAsStored) {
    WriteParty(0);
    ASSERT_TRUE(IsSaveValid(0));
    EXPECT_FALSE(IsValidSuspendSave(kSuspendBlock)) << "a game save drops the suspend save";
    ForgetRunningGame();
    ReadGameSave(0);

    EXPECT_EQ(gPlaySt.chapterIndex, 4);
    EXPECT_EQ(gPlaySt.partyGold, 1234);
    EXPECT_EQ(GetPlayStSaveSlot(&gPlaySt), 0);
    EXPECT_EQ(GetPlayStPlaythroughId(&gPlaySt), 1);

    const Unit* lord = GetUnit(1);
    ASSERT_EQ(lord->pCharacterData, GetCharacterData(kLord));
    EXPECT_EQ(lord->pClassData, GetClassData(kSwordfighter));
    EXPECT_EQ(lord->level, 20);
    EXPECT_EQ(lord->exp, 99);
    // xPos is signed, so the off-map value is -1 and the cast makes it 255. The two coordinates
    // are handled apart: y keeps its 5 here, and the rider loses y 63 in the same way.
    EXPECT_EQ((u8)lord->xPos, 255) << "x 63 is off the map";
    EXPECT_EQ(lord->yPos, 5);
    EXPECT_EQ(lord->maxHP, 40);
    EXPECT_EQ(lord->curHP, 40);
    EXPECT_EQ(lord->pow, 31);
    // 32 is 100000 in binary, so its low five bits are 0; 31 and 7 fit and come back unchanged.
    EXPECT_EQ(lord->skl, 0) << "stats keep 5 bits";
    EXPECT_EQ(lord->spd, 7);
    EXPECT_EQ(lord->items[0], Item(kIronSword, 46));
    // 64 uses have no bits among the low six, so they become 0 while the item id stays. The
    // convoy's 63 is the highest count that fits.
    EXPECT_EQ(lord->items[1], Item(kLordBlade, 0)) << "uses keep 6 bits";
    EXPECT_EQ(lord->ranks[0], 31);
    EXPECT_EQ(lord->supports[0], 10);
    // US_HIDDEN was not in the saved state: loading adds it to a dead unit and, below, to one that
    // is not deployed. The third unit, with state 0, gets no flag.
    EXPECT_EQ(lord->state, (u32)(US_DEAD | US_HIDDEN | US_GROWTH_BOOST));

    const Unit* rider = GetUnit(2);
    ASSERT_EQ(rider->pCharacterData, GetCharacterData(kRiderChar));
    EXPECT_EQ(rider->exp, 255) << "100 and above: no more experience";
    EXPECT_EQ((u8)rider->yPos, 255);
    EXPECT_EQ(rider->state, (u32)(US_NOT_DEPLOYED | US_HIDDEN | US_SOLOANIM_2));

    const Unit* pick = GetUnit(3);
    ASSERT_EQ(pick->pCharacterData, GetCharacterData(kPick));
    EXPECT_EQ(pick->lck, 8);
    EXPECT_EQ(pick->conBonus, 1);
    EXPECT_EQ(pick->movBonus, 2);
    EXPECT_EQ(pick->items[0], Item(kLockpick, 15));
    EXPECT_EQ(pick->supportBits, 0);
    EXPECT_EQ(pick->state, 0u);
    EXPECT_EQ(GetUnit(4)->pCharacterData, nullptr);

    const u16* convoy = GetConvoyItemArray();
    const u16 items[5] = {Item(kIronSword, 1), Item(kIronLance, 63), Item(kVulnerary, 3), Item(kLockpick, 15),
                          Item(kLordBlade, 20)};
    for (int i = 0; i < 5; i++) EXPECT_EQ(convoy[i], items[i]) << i;
    EXPECT_EQ(convoy[5], 0);
    EXPECT_TRUE(CheckPermanentFlag(101));
    EXPECT_TRUE(CheckPermanentFlag(300));
    EXPECT_FALSE(CheckPermanentFlag(102));

    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    // WriteGameSave also marks the party's characters in the global record, which is separate from
    // the slot.
    for (int id : {kLord, kRiderChar, kPick}) EXPECT_TRUE(GGM_IsCharacterKnown(id, &info)) << id;
    EXPECT_FALSE(GGM_IsCharacterKnown(0x80, &info));
    EXPECT_EQ(ReadLastGameSaveId(), 0);
}

TEST_F(GameSaveTest, CopyGivesTheSameGameInTheOtherSlot) {
    WriteParty(0);
    CopyGameSave(0, 2);
    ASSERT_TRUE(IsSaveValid(2));
    ForgetRunningGame();
    ReadGameSave(2);
    // The game was saved in slot 0, and a copied block is byte for byte the same (compared in
    // DamagedHeaderDoesNotMoveTheRead), so the slot number follows from the slot being read.
    EXPECT_EQ(GetPlayStSaveSlot(&gPlaySt), 2);
    EXPECT_EQ(gPlaySt.chapterIndex, 4);
    EXPECT_EQ(GetUnit(3)->pCharacterData, GetCharacterData(kPick));
    EXPECT_EQ(ReadLastGameSaveId(), 2);
}

// A damaged header must not send a read to the place it names: the slot is read from its own
// place, whatever the header says.
TEST_F(GameSaveTest, DamagedHeaderDoesNotMoveTheRead) {
    WriteParty(1);
    SetBonusContentClaimFlags(0x55);
    WriteBonusContentClaimFlags(SlotData(1));
    struct Case {
        const char* name;
        u16 offset, size;
    } cases[] = {{"offset past save memory", 0xFF00, 0xFFFF}, {"offset of another block", (u16)kSramOffSuspend0, 3528}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good header is kept and put back at the end of the pass, so each case starts from
        // one kind of damage.
        SaveBlockInfo saved = *Header(1);
        Header(1)->offset = c.offset;
        Header(1)->size = c.size;
        // The second case points the header at this area. A read that followed it would bring back
        // 0xA5 bytes instead of chapter 4.
        std::memset(Sram() + kSramOffSuspend0, 0xA5, kSuspendSaveSize);
        EXPECT_FALSE(IsSaveValid(1));
        EXPECT_EQ(LoadSavedBonusClaimFlags(1), 0x55u);
        ForgetRunningGame();
        // ReadGameSave restores the slot although IsSaveValid has just refused it, so a caller
        // that needs a valid save must ask IsSaveValid first.
        ReadGameSave(1);
        EXPECT_EQ(gPlaySt.chapterIndex, 4);
        EXPECT_EQ(GetUnit(1)->pCharacterData, GetCharacterData(kLord));
        CopyGameSave(1, 2);
        EXPECT_EQ(std::memcmp(SlotData(1), SlotData(2), kGameSaveBlockSize), 0);
        *Header(1) = saved;
    }
}

TEST_F(GameSaveTest, PackedUnitWithoutClassRecordLoadsEmpty) {
    Unit* lord = MakeUnit(1, kLord, kSwordfighter);
    lord->level = 5;
    lord->maxHP = 20;
    GameSavePackedUnit packed;
    EncodeGameSavePackedUnit(lord, &packed);
    packed.bits[0] &= 0x80;   // class 0: no record
    Unit* out = GetUnit(5);
    // The target starts with a character so that the null pointer below shows the decoder emptied
    // the record, not that it left it alone.
    out->pCharacterData = GetCharacterData(kPick);
    DecodeGameSavePackedUnit(&packed, out);
    EXPECT_EQ(out->pCharacterData, nullptr);
    EXPECT_EQ(out->pClassData, nullptr);
    EXPECT_EQ(out->level, 0);
}

// A unit without a character counts as free, whatever its other fields hold. The packed record is
// not initialised before the call, so the encoder has to write all of its bytes for the comparison
// to hold.
TEST_F(GameSaveTest, FreeRecordPacksAsZero) {
    GameSavePackedUnit packed;
    Unit* unit = GetUnit(7);
    unit->level = 9;   // left over in a free record
    EncodeGameSavePackedUnit(unit, &packed);
    GameSavePackedUnit zero = {};
    EXPECT_EQ(std::memcmp(&packed, &zero, sizeof packed), 0);
}

TEST_F(GameSaveTest, EraseDropsTheSlotAndOnlyItsOwnSuspendSave) {
    WriteParty(0);
    // WriteParty ends with a game save, which drops the suspend save, so a new one is needed here.
    WriteSuspendSave(kSuspendBlock);   // the running game of slot 0
    InvalidateGameSave(1);
    EXPECT_TRUE(IsValidSuspendSave(kSuspendBlock));
    InvalidateGameSave(0);
    EXPECT_FALSE(IsSaveValid(0));
    EXPECT_EQ(Header(0)->kind, SAVEBLOCK_KIND_INVALID);
    EXPECT_FALSE(IsValidSuspendSave(kSuspendBlock));
}

// The party holds just character 1, yet saving its empty unit slots marks character 2 as known
// too, while character 3 stays unknown. The party test cannot show this, because character 2 is a
// member there.
TEST_F(GameSaveTest, EmptyUnitSlotsMarkCharacterTwoKnown) {
    WriteNewGameSave(0, 0, 1, 0);
    MakeUnit(1, kLord, kSwordfighter);
    WriteGameSave(0);
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_TRUE(GGM_IsCharacterKnown(kLord, &info));
    EXPECT_TRUE(GGM_IsCharacterKnown(kRiderChar, &info));
    EXPECT_FALSE(GGM_IsCharacterKnown(kPick, &info));
}

// A game save marks the party's characters known only in a valid global record: a damaged one
// keeps its bytes and stays invalid (a new checksum would seal the damage), and the save
// itself is written.
TEST_F(GameSaveTest, ADamagedGlobalRecordIsNotSealedByAGameSave) {
    WriteNewGameSave(0, 0, 1, 0);
    MakeUnit(1, kLord, kSwordfighter);
    // One flipped bit makes the record fail its checksum; the null argument below asks for the
    // check alone.
    Sram()[kSramOffGlobalSaveInfo + 50] ^= 1;
    ASSERT_FALSE(ReadGlobalSaveInfo(nullptr));
    std::vector<u8> before(Sram(), Sram() + kGlobalSaveInfoSize);
    WriteGameSave(0);
    EXPECT_FALSE(ReadGlobalSaveInfo(nullptr));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 98, Sram())) << "the record's bytes changed";
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, 0));
}

TEST_F(GameSaveTest, NewGameClearsTheSlot) {
    WriteParty(0);
    // Writes over a slot still in use, with other settings than WriteParty used, so route 2 and
    // state bit 0x40 cannot be left from the old game.
    WriteNewGameSave(0, 1, 2, 1);
    ASSERT_TRUE(IsSaveValid(0));
    PlaySt playSt;
    ReadGameSavePlaySt(0, &playSt);
    EXPECT_EQ(playSt.route, 2);
    EXPECT_EQ(playSt.chapterStateBits & 0x40, 0x40);
    EXPECT_EQ(playSt.chapterIndex, 0);
    EXPECT_EQ(GetPlayStPlaythroughId(&playSt), 2) << "the id of the game it replaces was still taken";
    EXPECT_FALSE(IsGameSaveNotFirstChapter(0));
    // The party is still in the running game, as a new game save was written to the slot and not
    // loaded.
    ForgetRunningGame();
    ReadGameSave(0);
    EXPECT_EQ(GetUnit(1)->pCharacterData, nullptr);
    EXPECT_FALSE(CheckPermanentFlag(101));
    EXPECT_EQ(GetConvoyItemArray()[0], 0);
}

}  // namespace

// The test campaign for the item and convoy tests: its ids, unit records built on its
// characters and classes, and the few extra item rows the rules need that it lacks.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "port/hlv_globals.h"

namespace itemtest {

// Campaign item ids.
enum : int {
    kIronSword = 0x01, kBraveSword = 0x02, kArmourslayer = 0x03, kLordBlade = 0x04,
    kEverblade = 0x05, kLightblade = 0x10, kIronLance = 0x14, kIronAxe = 0x1F, kIronBow = 0x2D,
    kFire = 0x38, kHeal = 0x4B, kSeraphRobe = 0x5D, kLockpick = 0x6B, kVulnerary = 0x6C,
};
// Campaign character and class ids.
enum : int { kLord = 1, kPick = 3, kSoldier = 0x80 };
enum : int { kSwordfighter = 0x01, kRider = 0x05, kThief = 0x0D, kSkyrider = 0x24, kHuskClass = 0x48 };

// Rows the campaign has no item for, at ids it leaves free.
enum : int {
    kClaw = 0xB0,        // a monster weapon (0x400): the units with attribute 0x40000 only
    kWingCharm = 0xB1,   // negates flying (0x4000)
    kSealedSword = 0xB2, // needs its type unsealed (0x10000)
    kSkyLance = 0xB3,    // effective against the Skyrider class through a list of its own
    kScratch = 0xB4,     // a row a test shapes for itself
    kRing = 124,         // a dance ring
};

inline const u8 kSkyriderOnly[] = {kSkyrider, 0};

// The campaign's tables with the extra rows, reset units, play state and convoy; the
// tables are put back after each test.
class ItemTablesTest : public testing::Test {
protected:
    void SetUp() override {
        LoadContentTables();
        ASSERT_EQ(gItemData[kIronSword].number, kIronSword) << "the tests need the test campaign";
        AddExtraRows();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(gConvoyItemArray, 0, sizeof(gConvoyItemArray));
        gPlaySt.chapterIndex = 2;
    }
    void TearDown() override {
        LoadContentTables();
        InitUnits();
    }

    // Blue unit `index` (1-62) of the character and class, holding the items at full uses.
    Unit* BlueUnit(int index, int charId, int classId, std::initializer_list<int> items = {}) {
        return PlaceUnit(&gUnitArrayBlue[index - 1], index, charId, classId, items);
    }
    Unit* RedUnit(int index, int charId, int classId, std::initializer_list<int> items = {}) {
        return PlaceUnit(&gUnitArrayRed[index - 0x81], index, charId, classId, items);
    }
    // The writable records of a class and a character (id N is row N - 1).
    static ClassData& Class(int id) { return gClassData[id - 1]; }
    static CharacterData& Character(int id) { return gCharacterData[id - 1]; }

private:
    Unit* PlaceUnit(Unit* unit, int index, int charId, int classId, std::initializer_list<int> items) {
        std::memset(unit, 0, sizeof(*unit));
        unit->index = (u8)index;
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(classId);
        unit->level = 1;
        unit->xPos = 1;
        unit->yPos = 1;
        unit->maxHP = unit->curHP = 20;
        int slot = 0;
        for (int id : items) unit->items[slot++] = (u16)MakeNewItem(id);
        return unit;
    }

    // A cleared item row with its id, type, attributes and uses.
    static ItemData& Row(int id, int type, u32 attributes, int uses) {
        ItemData& d = gItemData[id];
        d = ItemData{};
        d.number = (u8)id;
        d.weaponType = (u8)type;
        d.attributes = attributes;
        d.maxUses = (u8)uses;
        return d;
    }

    static void AddExtraRows() {
        Row(kClaw, ITYPE_AXE, IA_WEAPON | IA_LOCK_3, 30).weaponRank = 31;
        Row(kWingCharm, 11, IA_NEGATE_FLYING, 1);
        Row(kSealedSword, ITYPE_SWORD, IA_WEAPON | IA_UNUSABLE, 20).weaponRank = 1;
        ItemData& skyLance = Row(kSkyLance, ITYPE_LANCE, IA_WEAPON, 20);
        skyLance.weaponRank = 1;
        skyLance.pEffectiveness = kSkyriderOnly;
        Row(kScratch, 11, 0, 1);
        Row(kRing, ITYPE_DANCE, 0, 1).useEffectId = 5;
    }
};

}  // namespace itemtest

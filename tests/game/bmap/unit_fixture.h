// Unit tables for the unit and event-condition tests: cleared unit arrays over the test
// campaign's records, a small map whose grids the test owns, and forced random rolls.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"

namespace unittest {

// Campaign ids.
enum : int { kLord = 1, kRiderChar = 2, kPick = 3, kWarden = 0x68, kSoldier = 0x80, kHusk = 0xAA };
enum : int {
    kSwordfighter = 0x01, kRider = 0x05, kArmour = 0x09, kThief = 0x0D, kHero = 0x10,
    kSkyrider = 0x24, kHuskClass = 0x48,
};
enum : int {
    kIronSword = 0x01, kLordBlade = 0x04, kIronLance = 0x14, kHorseslayer = 0x15, kIronAxe = 0x1F,
    kLockpick = 0x6B, kVulnerary = 0x6C,
};
// Terrain ids (the campaign's walkers: plain 1, forest and fort 2, every other terrain closed).
enum : int { kClosed = 0, kPlain = 1, kForest = 12, kFort = 13 };

constexpr int kMapWidth = 8, kMapHeight = 6;

// A definition of the character at (x, y) holding the items.
inline UnitDefinition Definition(int charId, int allegiance, int level, int x, int y,
                                 std::initializer_list<int> items = {}, bool autolevel = false) {
    UnitDefinition def{};
    def.charIndex = charId;
    def.allegiance = allegiance;
    def.level = level;
    def.autolevel = autolevel;
    def.xPosition = x;
    def.yPosition = y;
    int slot = 0;
    for (int id : items)
        def.items[slot++] = id;
    return def;
}

class UnitTablesTest : public testing::Test {
protected:
    void SetUp() override {
        savedSize_ = gBmMapSize;
        for (int g = 0; g < kGrids; g++)
            savedGrids_[g] = *kGridGlobals[g];
        // Turn ticks start a cross-fade task.
        Proc_Init();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        // The game option "battle animations off": every battle but a scripted one plays on the map
        // (these tests run no battle scene).
        gPlaySt.config2 = 1 << 1;
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        std::memset(&gBattleActor, 0, sizeof(gBattleActor));
        gActiveUnit = nullptr;
        static const u16 kSeeds[3] = {0x1234, 0x5678, 0x9ABC};
        LoadRNState(kSeeds);

        // The grids as the map code carves them from its pools, border rows included.
        gBmMapSize = {kMapWidth, kMapHeight};
        for (int g = 0; g < kGrids; g++) {
            BmMapInit(kPools[g], &grid_[g], kMapWidth, kMapHeight);
            BmMapFill(grid_[g], g == kTerrain ? kPlain : 0);
            *kGridGlobals[g] = grid_[g];
        }
    }

    void TearDown() override {
        InitUnits();
        gBmMapSize = savedSize_;
        for (int g = 0; g < kGrids; g++)
            *kGridGlobals[g] = savedGrids_[g];
        gActiveUnit = nullptr;
    }

    // A used record at `index` of the character and class, on (x, y), 20 HP.
    static Unit* PutUnit(int index, int charId, int classId, int x = 0, int y = 0) {
        Unit* unit = GetUnit(index);
        ClearUnit(unit);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(classId);
        unit->level = 1;
        unit->xPos = x;
        unit->yPos = y;
        unit->maxHP = unit->curHP = 20;
        return unit;
    }

    // Fills the first `count` records of the faction's table.
    static void FillFaction(int faction, int count) {
        for (int i = 1; i <= count; i++)
            PutUnit(faction + i, kSoldier, kSwordfighter);
    }

    // The next NextRN_100 gives `roll` (0-99).
    static void ForceRoll(int roll) {
        u32 value = (roll * 65536u + 99) / 100;
        value += value & 1;
        ASSERT_EQ((value * 100) >> 16, u32(roll));
        gRNSeeds = {0, 0, u16(value >> 1)};
    }

    enum { kUnitGrid, kTerrain, kMovement, kHidden, kFog, kRange, kGrids };
    u8** grid_[kGrids];

private:
    static constexpr u8*** kGridGlobals[kGrids] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement,
                                                   &gBmMapHidden, &gBmMapFog, &gBmMapRange};
    static inline u8* const kPools[kGrids] = {sBmMapUnitPool, sBmMapTerrainPool, sBmMapMovementPool,
                                              sBmMapHiddenPool, sBmMapFogPool, sBmMapRangePool};
    BmMapSize savedSize_;
    u8** savedGrids_[kGrids];
};

}  // namespace unittest

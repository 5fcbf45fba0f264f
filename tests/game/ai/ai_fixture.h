// A battle map of any size up to 64 x 64 for the computer player's tests: every grid the
// decisions read, the campaign's battle tables, a move-cost table that knows the terrains the
// computer player names (village, fort, chest, door, wall), and units put on the unit grid.
// The grids and tables the other features' tests had are put back afterwards.
#pragma once
#include "tests/game/bmap/battle_fixture.h"

#include <cstring>
#include <initializer_list>

#include "game/ai/aicombat.h"
#include "game/ai/aidecide.h"
#include "game/ai/aimove.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/trap.h"
#include "port/hlv_globals.h"
#include "tools/testcart/cart_ai.h"

namespace aitest {

using namespace battletest;

// The terrains the computer player's lists name.
enum : int { kTVillage = 0x03, kTFort = 0x0A, kTWall = 0x1B, kTDoor = 0x1E, kTChest = 0x21 };

// The fields of the decision the tests compare.
struct Decision {
    int action, destX, destY, target, slot;
    bool operator==(const Decision&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Decision& d) {
    return os << "{action " << d.action << ", (" << d.destX << "," << d.destY << "), target 0x" << std::hex
              << d.target << std::dec << ", slot " << d.slot << "}";
}

class AiMapTest : public BattleTablesTest {
protected:
    void SetUp() override {
        BattleTablesTest::SetUp();
        ClearTraps();
        std::memset(&gAiState, 0, sizeof(gAiState));
        std::memset(&gAiDecision, 0, sizeof(gAiDecision));
        gAiState.flags = AI_FLAG_NORMAL;
        gAiState.cmdTolerance = 255;
        gPlaySt.faction = FACTION_RED;
        gPlaySt.chapterTurnNumber = 1;
        for (int g = 0; g < kGrids; g++) saved_[g] = *kGlobals[g];
        savedSize_ = gBmMapSize;
        // Walkers: plain 1, village 1, chest 1, fort 2, forest 2; doors and walls closed.
        std::memset(moves_, -1, sizeof(moves_));
        moves_[kPlain] = 1;
        moves_[kTVillage] = 1;
        moves_[kTChest] = 1;
        moves_[kTFort] = 2;
        moves_[kForest] = 2;
        for (int id : {kSwordfighter, kRider, kArmour, kThief, kHero})
            Class(id).moveCostNormal = Class(id).moveCostRain = Class(id).moveCostSnow = moves_;
        NewMap(16, 16);
    }
    void TearDown() override {
        for (int g = 0; g < kGrids; g++) *kGlobals[g] = saved_[g];
        gBmMapSize = savedSize_;
        ClearTraps();
        gActiveUnit = nullptr;
        BattleTablesTest::TearDown();
    }

    // Plain terrain, no units, every other grid 0.
    void NewMap(int w, int h) {
        for (int g = 0; g < kGrids; g++) {
            BmMapInit(pools_[g], &grids_[g], w, h);
            BmMapFill(grids_[g], g == kTerrain ? kPlain : 0);
            *kGlobals[g] = grids_[g];
        }
        gBmMapSize = {(s16)w, (s16)h};
    }
    static void Terrain(int x, int y, int terrain) { gBmMapTerrain[y][x] = (u8)terrain; }

    Unit* Put(int index, int charId, int classId, std::initializer_list<int> items, int x, int y, int level = 1) {
        Unit* unit = MakeUnit(index, charId, classId, items, x, y, level);
        gBmMapUnit[y][x] = (u8)index;
        return unit;
    }
    // Makes the unit the one being decided, as the decide step does.
    static void Activate(Unit* unit) {
        gActiveUnit = unit;
        gActiveUnitId = unit->index;
        gAiState.scoreRow = (u8)((unit->ai3And4 & 0xFF) >> 3);
        gAiState.dangerMapFilled = 0;
        AiClearDecision();
    }
    static void ScoreRow(Unit* unit, int row) {
        unit->ai3And4 = (u16)((unit->ai3And4 & ~0xF8) | row << 3);
        gAiState.scoreRow = (u8)row;
    }
    static Decision Decided() {
        return {gAiDecision.action, gAiDecision.destX, gAiDecision.destY, gAiDecision.target, gAiDecision.itemSlot};
    }

    enum { kUnit, kTerrain, kMovement, kRange, kFog, kHidden, kOther, kGrids };
    s8 moves_[kTerrainCount];

private:
    static constexpr u8*** kGlobals[kGrids] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange,
                                               &gBmMapFog,  &gBmMapHidden,  &gBmMapOther};
    static constexpr int kPoolSize = 70 * 70;
    static_assert(kPoolSize % alignof(u8*) == 0);
    // A pool starts with the grid's row pointers, so it is aligned as they are.
    alignas(u8*) u8 pools_[kGrids][kPoolSize];
    u8** grids_[kGrids];
    u8** saved_[kGrids];
    BmMapSize savedSize_;
};

}  // namespace aitest

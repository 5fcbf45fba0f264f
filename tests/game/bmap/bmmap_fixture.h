// The test campaign's chapters loaded as the battle-map start loads them: the map and its
// grids, the obstacles and the chapter's traps, over cleared unit tables. The grids the other
// features' tests had are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/action.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace bmmaptest {

enum : int { kLordChar = 1, kRiderChar = 2, kPickChar = 3, kSoldierChar = 0x80 };

class BmMapTest : public testing::Test {
protected:
    void SetUp() override {
        savedSize_ = gBmMapSize;
        for (int g = 0; g < kGridCount; g++) savedGrids_[g] = *kGrids[g];
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        gActiveUnit = nullptr;
        ClearTraps();
        Proc_Init();   // the effects a trap or a map change starts run as tasks
    }

    void TearDown() override {
        InitUnits();
        ClearTraps();
        Proc_Init();
        gActiveUnit = nullptr;
        gBmMapSize = savedSize_;
        for (int g = 0; g < kGridCount; g++) *kGrids[g] = savedGrids_[g];
    }

    // The map, obstacles and traps of a chapter (difficult mode: its extra traps too).
    static void LoadChapter(int chapter, bool difficult = false) {
        gPlaySt.chapterIndex = (u8)chapter;
        gPlaySt.chapterStateBits = difficult ? 0x40 : 0;
        ClearTraps();
        InitChapterMap(chapter);
        InitMapObstacles();
        LoadChapterTraps();
        RefreshEntityBmMaps();
    }

    // A used record of the character (its own class) at (x, y), 20 HP.
    static Unit* PutUnit(int index, int charId, int x, int y) {
        Unit* unit = GetUnit(index);
        ClearUnit(unit);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(unit->pCharacterData->defaultClass);
        unit->level = 1;
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        unit->maxHP = unit->curHP = 20;
        return unit;
    }

private:
    static constexpr int kGridCount = 7;
    static constexpr u8*** kGrids[kGridCount] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange,
                                                 &gBmMapFog, &gBmMapHidden, &gBmMapOther};
    BmMapSize savedSize_;
    u8** savedGrids_[kGridCount];
};

}  // namespace bmmaptest

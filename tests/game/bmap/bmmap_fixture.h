// The test campaign's chapters loaded as the battle-map start loads them: the map and its
// grids, the obstacles and the chapter's traps, over cleared unit tables. The grids the other
// features' tests had are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/bmap/action.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace bmmaptest {

enum : int { kLordChar = 1, kRiderChar = 2, kPickChar = 3, kSoldierChar = 0x80 };

// Every grid of the battle map, in the order the map code carves them (terrain second).
constexpr int kBmMapGridCount = 7;
inline constexpr u8*** kBmMapGrids[kBmMapGridCount] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange,
                                                       &gBmMapFog, &gBmMapHidden, &gBmMapOther};

// The map size, the grids and the working grid as the tests before left them, to be put
// back after a test that carves grids of its own.
struct SavedBmMap {
    BmMapSize size;
    u8** grids[kBmMapGridCount];
    u8** working;
};

inline SavedBmMap SaveBmMap() {
    SavedBmMap saved;
    saved.size = gBmMapSize;
    for (int g = 0; g < kBmMapGridCount; g++) saved.grids[g] = *kBmMapGrids[g];
    saved.working = gWorkingBmMap;
    return saved;
}

inline void RestoreBmMap(const SavedBmMap& saved) {
    gBmMapSize = saved.size;
    for (int g = 0; g < kBmMapGridCount; g++) *kBmMapGrids[g] = saved.grids[g];
    gWorkingBmMap = saved.working;
}

// Grids carved as the chapter map carves them (row pointers, then rows with a border), from
// pools of the test's own; every square of the terrain grid is `terrain`, the border squares
// and the other grids 0 (closed terrain).
inline void SetOpenBmMap(std::vector<u8*> (&pools)[kBmMapGridCount], int width, int height, int terrain) {
    gBmMapSize = {(s16)width, (s16)height};
    for (int g = 0; g < kBmMapGridCount; g++) {
        pools[g].assign((height + 4) * (sizeof(u8*) + width + 2) / sizeof(u8*) + 1, nullptr);
        BmMapInit(pools[g].data(), kBmMapGrids[g], width, height);
        for (int y = 0; y < height; y++) std::memset((*kBmMapGrids[g])[y], g == 1 ? terrain : 0, width);
    }
}

// A level 1 unit of the campaign at (x, y), 20 HP and 4 power, with the class's weapon ranks
// and these items, written to the unit grid unless `onGrid` is false.
inline Unit* PutClassUnit(int index, int charId, int classId, int x, int y, std::initializer_list<int> items,
                          bool onGrid) {
    Unit* unit = GetUnit(index);
    ClearUnit(unit);
    unit->pCharacterData = GetCharacterData(charId);
    unit->pClassData = GetClassData(classId);
    unit->index = (u8)index;
    unit->level = 1;
    unit->maxHP = unit->curHP = 20;
    unit->pow = 4;
    unit->xPos = (s8)x;
    unit->yPos = (s8)y;
    std::memcpy(unit->ranks, unit->pClassData->baseRanks, sizeof(unit->ranks));
    int slot = 0;
    for (int id : items) unit->items[slot++] = (u16)MakeNewItem(id);
    if (onGrid) gBmMapUnit[y][x] = (u8)index;
    return unit;
}

class BmMapTest : public testing::Test {
protected:
    void SetUp() override {
        savedSize_ = gBmMapSize;
        for (int g = 0; g < kBmMapGridCount; g++) savedGrids_[g] = *kBmMapGrids[g];
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        // The game option "battle animations off": every battle but a scripted one plays on the map
        // (these tests run no battle scene).
        gPlaySt.config2 = 1 << 1;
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
        for (int g = 0; g < kBmMapGridCount; g++) *kBmMapGrids[g] = savedGrids_[g];
    }

    // The map, obstacles and traps of a chapter (difficult mode: its extra traps too).
    static void LoadChapter(int chapter, bool difficult = false) {
        gPlaySt.chapterIndex = (u8)chapter;
        gPlaySt.chapterStateBits = difficult ? 0x40 : 0;
        ClearTraps();
        InitChapterMap(chapter);
        // The scratch grid starts empty, whatever an earlier test left there (the computer
        // player's danger map, say), as scripted movement reserves its tiles in it.
        BmMapFill(gBmMapOther, 0);
        InitMapObstacles();
        LoadChapterTraps();
        RefreshEntityBmMaps();
    }

    // Chapter 0 with no map sprites, animations, waypoint lists or held keys, and without
    // sounds: the test song table has no step sounds to play.
    static void LoadChapterForMus() {
        AP_ClearAll();
        InitMus();
        ClearSprites();
        gEventREDAs.used = 0;
        gKeyStatusPtr->heldKeys = 0;
        LoadChapter(0);
        gPlaySt.config |= 0x02;
    }

    // One frame of the trees the sprites and their sounds run in (tree 3 before tree 5).
    static void RunMuFrame() {
        ClearSprites();
        ClearTileRigistry();   // no VBlank takes the tile copies
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[5]);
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
    BmMapSize savedSize_;
    u8** savedGrids_[kBmMapGridCount];
};

}  // namespace bmmaptest

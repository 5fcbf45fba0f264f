// The battle tables of battle_fixture.h with the map grids the actions use (units, movement,
// hidden units, fog, range, extra), the trap pool, a task tree to run action scripts on, and
// the rows the round rules single out: the skill classes and the weapon-effect swords.
#pragma once
#include "tests/game/bmap/battle_fixture.h"

#include "game/bmap/mu.h"
#include "game/bmap/trap.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"

namespace combattest {

using namespace battletest;

// The campaign's rows for the rounds: the skill classes (swordfighters otherwise), the swords
// of the weapon effects 1-5, the brave sword, the gold item and the support trio.
enum : int {
    kGreatShieldClass = 0x0B, kSureShotClass = 0x1B, kPierceClass = 0x23, kSkillProofClass = 0x66,
    kBraveSword = 0x02, kPoisonSword = 0x06, kDrainSword = 0x07, kHalveSword = 0x08, kDevilSword = 0x09,
    kStoneSword = 0x0A, kGold = 0x9D,
};
enum : int { kAda = 0x20, kBren = 0x21, kCass = 0x22 };

class CombatTest : public BattleTablesTest {
protected:
    void SetUp() override {
        BattleTablesTest::SetUp();
        Proc_Init();
        AP_ClearAll();
        InitMus();
        ClearSprites();
        ClearTraps();
        gPlaySt.config |= 0x02;  // no sound effects
        savedSize_ = gBmMapSize;
        for (int g = 0; g < kGrids; g++) savedGrids_[g] = *kGridGlobals[g];
        for (int g = 0; g < kGrids; g++) {
            BmMapInit(kPools[g], &grid_[g], kMapWidth, kMapHeight);
            BmMapFill(grid_[g], g == kTerrainGrid ? kPlain : 0);
            *kGridGlobals[g] = grid_[g];
        }
        ASSERT_EQ(GetClassData(kPierceClass)->number, kPierceClass) << "the tests need the test campaign's rows";
        ASSERT_EQ(GetItemWeaponEffect(kStoneSword), 5);
    }
    void TearDown() override {
        EndAllMus();
        for (int g = 0; g < kGrids; g++) *kGridGlobals[g] = savedGrids_[g];
        gBmMapSize = savedSize_;
        ClearTraps();
        Proc_Init();
        gActiveUnit = nullptr;
        BattleTablesTest::TearDown();
    }

    // A unit of MakeUnit, standing on the unit grid.
    Unit* PutUnit(int index, int charId, int classId, std::initializer_list<int> items, int x, int y,
                  int level = 1) {
        Unit* unit = MakeUnit(index, charId, classId, items, x, y, level);
        gBmMapUnit[y][x] = (u8)index;
        return unit;
    }

    // Runs the task trees until tree 3 is empty (at most `frames` frames).
    static void RunTasks(int frames = 400) {
        for (int i = 0; i < frames && AnyTask(); i++) {
            ClearSprites();
            ClearTileRigistry();  // no VBlank takes the tile copies
            for (int t = 0; t < kProcTreeCount; t++)
                if (gProcTreeRootArray[t]) Proc_Run(gProcTreeRootArray[t]);
        }
    }
    // The actions run under a caller in tree 3; idle map sprites stay in tree 5.
    static bool AnyTask() { return gProcTreeRootArray[3] != nullptr; }

    // The hit list up to and including its end record.
    static int HitCount() {
        int n = 0;
        while (n < kBattleHitMax && !(gBattleHitArrayPc[n].info & BATTLE_HIT_INFO_END)) n++;
        return n;
    }

    enum { kUnitGrid, kTerrainGrid, kMovementGrid, kHiddenGrid, kFogGrid, kRangeGrid, kOtherGrid, kGrids };
    u8** grid_[kGrids];

private:
    static constexpr u8*** kGridGlobals[kGrids] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapHidden,
                                                   &gBmMapFog, &gBmMapRange, &gBmMapOther};
    static inline u8* const kPools[kGrids] = {sBmMapUnitPool, sBmMapTerrainPool, sBmMapMovementPool,
                                              sBmMapHiddenPool, sBmMapFogPool, sBmMapRangePool,
                                              sBmMapOtherPool};
    BmMapSize savedSize_;
    u8** savedGrids_[kGrids];
};

}  // namespace combattest

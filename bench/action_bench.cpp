// One whole attack per iteration: the forecast of the fight, then the action itself (the
// real rounds, the write-back and the combat script run to its end), between two campaign
// units that both survive (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"

namespace {

const ProcCmd kCaller[] = {PROC_YIELD, PROC_END};

void BM_WholeAttack(benchmark::State& state) {
    static u8 terrain[8][8];
    static u8 units[8][8];
    static u8* terrainRows[8];
    static u8* unitRows[8];
    for (int y = 0; y < 8; y++) {
        memset(terrain[y], 1, sizeof(terrain[y]));
        memset(units[y], 0, sizeof(units[y]));
        terrainRows[y] = terrain[y];
        unitRows[y] = units[y];
    }
    u8** savedTerrain = gBmMapTerrain;
    u8** savedUnits = gBmMapUnit;
    BmMapSize savedSize = gBmMapSize;
    gBmMapTerrain = terrainRows;
    gBmMapUnit = unitRows;
    gBmMapSize = {8, 8};
    Proc_Init();
    InitRN(0x1234);

    InitUnits();
    auto place = [](int index, int charId, int item, int x, int y) {
        Unit* unit = GetUnit(index);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(unit->pCharacterData->defaultClass);
        unit->level = 1;
        UnitLoadStatsFromChracter(unit, unit->pCharacterData);
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        units[y][x] = (u8)index;
        return unit;
    };
    Unit* lord = place(0x01, 1, 0x01, 2, 3);
    Unit* rider = place(0x81, 2, 0x14, 3, 3);

    for (auto _ : state) {
        // Fresh units each time, so that nobody dies or levels away from the measured path.
        for (Unit* u : {lord, rider}) {
            u->maxHP = u->curHP = 60;
            u->exp = 0;
            u->items[0] = (u16)MakeNewItem(u == lord ? 0x01 : 0x14);
        }
        BattleGenerateSimulation(lord, rider, -1, -1, -1);
        gActionData.subjectIndex = lord->index;
        gActionData.targetIndex = rider->index;
        gActionData.unitActionType = UNIT_ACTION_COMBAT;
        gActionData.itemSlotIndex = 0;
        Proc* caller = Proc_Start(kCaller, PROC_TREE(3));
        ApplyUnitAction(caller);
        while (gProcTreeRootArray[3]) Proc_Run(gProcTreeRootArray[3]);
        benchmark::DoNotOptimize(rider->curHP);
    }
    Proc_Init();
    InitUnits();
    gBmMapTerrain = savedTerrain;
    gBmMapUnit = savedUnits;
    gBmMapSize = savedSize;
}
BENCHMARK(BM_WholeAttack)->Unit(benchmark::kMicrosecond);

}  // namespace

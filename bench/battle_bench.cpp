// Forecasts per second: the battle figures of two campaign units (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "port/hlv_globals.h"

namespace {

// A Lord with an iron sword in a forest forecasts against a Rider with an iron lance.
void BM_BattleGenerateSimulation(benchmark::State& state) {
    static u8 terrain[8][8];
    static u8* rows[8];
    for (int y = 0; y < 8; y++) {
        memset(terrain[y], 1, sizeof(terrain[y]));
        rows[y] = terrain[y];
    }
    // Row 3, column 2 is the square where the lord is placed below; the rider's square at column 3
    // keeps terrain 1.
    terrain[3][2] = 12;
    u8** savedTerrain = gBmMapTerrain;
    BmMapSize savedSize = gBmMapSize;
    gBmMapTerrain = rows;
    gBmMapSize = {8, 8};

    InitUnits();
    auto place = [](int index, int charId, int item, int x, int y) {
        Unit* unit = GetUnit(index);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(unit->pCharacterData->defaultClass);
        unit->level = 1;
        UnitLoadStatsFromChracter(unit, unit->pCharacterData);
        // The maximum comes from the stats loaded just above, so this copy has to follow that
        // call.
        unit->curHP = unit->maxHP;
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        unit->items[0] = (u16)MakeNewItem(item);
        return unit;
    };
    Unit* lord = place(0x01, 1, 0x01, 2, 3);
    Unit* rider = place(0x81, 2, 0x14, 3, 3);

    for (auto _ : state) {
        BattleGenerateSimulation(lord, rider, -1, -1, -1);
        // Handing both sides' results to the benchmark library keeps the compiler from dropping
        // the work as unused.
        benchmark::DoNotOptimize(gBattleActor.battleEffectiveHitRate);
        benchmark::DoNotOptimize(gBattleTarget.battleEffectiveHitRate);
    }
    // The units are cleared and the saved map put back, so that a later benchmark doesn't start
    // with this one's two units or its 8 x 8 terrain.
    InitUnits();
    gBmMapTerrain = savedTerrain;
    gBmMapSize = savedSize;
}
BENCHMARK(BM_BattleGenerateSimulation)->Unit(benchmark::kNanosecond);

}  // namespace

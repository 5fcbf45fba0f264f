// Movement maps: a flood fill at limit 124 over the largest map (31 x 33), and the danger
// zone of 50 units on it (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

namespace {

constexpr int kWidth = 31, kHeight = 33;
enum : int { kPlain = 1, kForest = 12, kFort = 13 };

// The seven grids of a 31 x 33 map with some forest and forts, put back when it ends.
struct BenchMap {
    static constexpr int kGrids = 7;
    u8*** globals[kGrids] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange,
                                   &gBmMapFog,  &gBmMapHidden,  &gBmMapOther};
    u8* pools[kGrids][(kHeight + 4) * (sizeof(u8*) + kWidth + 2) / sizeof(u8*) + 1] = {};
    u8** saved[kGrids];
    BmMapSize savedSize = gBmMapSize;

    BenchMap() {
        StoreRoutinesToIRAM();
        gBmMapSize = {kWidth, kHeight};
        for (int g = 0; g < kGrids; g++) {
            saved[g] = *globals[g];
            BmMapInit(pools[g], globals[g], kWidth, kHeight);
        }
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++)
                gBmMapTerrain[y][x] = (x * 7 + y * 3) % 11 == 0 ? kForest : (x + y * 5) % 17 == 0 ? kFort : kPlain;
    }
    ~BenchMap() {
        for (int g = 0; g < kGrids; g++) *globals[g] = saved[g];
        gBmMapSize = savedSize;
    }
};

void BM_FloodFill124(benchmark::State& state) {
    static BenchMap map;
    const s8* costs = GetClassData(0x01)->moveCostNormal;
    for (auto _ : state) {
        GenerateExtendedMovementMap(15, 16, costs);
        benchmark::DoNotOptimize(gBmMapMovement[0][0]);
    }
}
BENCHMARK(BM_FloodFill124)->Unit(benchmark::kMicrosecond);

// In the enemy phase: 50 player units with iron swords spread over the map.
void BM_DangerZone50(benchmark::State& state) {
    static BenchMap map;
    InitUnits();
    std::memset(&gPlaySt, 0, sizeof(gPlaySt));
    gPlaySt.faction = 0x80;
    for (int i = 1; i <= 50; i++) {
        Unit* unit = GetUnit(i);
        ClearUnit(unit);
        unit->pCharacterData = GetCharacterData(0x80);
        unit->pClassData = GetClassData(0x01);
        std::memcpy(unit->ranks, unit->pClassData->baseRanks, sizeof(unit->ranks));
        unit->index = (u8)i;
        unit->level = 1;
        unit->maxHP = unit->curHP = 20;
        unit->xPos = (s8)((i * 7) % kWidth);
        unit->yPos = (s8)((i * 5) % kHeight);
        unit->items[0] = (u16)MakeNewItem(0x01);
        gBmMapUnit[unit->yPos][unit->xPos] = (u8)i;
    }
    for (auto _ : state) {
        GenerateDangerZoneRange(false);
        benchmark::DoNotOptimize(gBmMapRange[0][0]);
    }
    InitUnits();
}
BENCHMARK(BM_DangerZone50)->Unit(benchmark::kMicrosecond);

}  // namespace

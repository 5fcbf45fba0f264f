// The unit list's table: building it for 62 units with their battle figures and supporters,
// then one sort (a bubble sort of about 1,900 compares); and a re-sort of the built table.
#include <benchmark/benchmark.h>
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/ui/unitlist.h"
#include "port/hlv_globals.h"

namespace {

constexpr int kListUnits = 62;

void PlaceUnits() {
    InitUnits();
    for (int i = 1; i <= kListUnits; i++) {
        Unit* u = GetUnit(i);
        u->pCharacterData = GetCharacterData(i % 3 + 1);
        u->pClassData = GetClassData(u->pCharacterData->defaultClass);
        u->level = (s8)(i * 7 % 20 + 1);
        u->maxHP = u->curHP = (s8)(i % 30 + 10);
        u->pow = (s8)(i * 5 % 17);
        u->items[0] = (u16)MakeNewItem(0x01);
    }
}

void BM_UnitListBuildAndSort(benchmark::State& state) {
    PlaceUnits();
    int key = 1;
    for (auto _ : state) {
        UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
        benchmark::DoNotOptimize(SortUnitList(key, 0));
        key = key % 32 + 1;
    }
    InitUnits();
}
BENCHMARK(BM_UnitListBuildAndSort)->Unit(benchmark::kMicrosecond);

void BM_UnitListResort(benchmark::State& state) {
    PlaceUnits();
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
    int direction = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SortUnitList(3, direction));
        direction ^= 1;
    }
    InitUnits();
}
BENCHMARK(BM_UnitListResort)->Unit(benchmark::kMicrosecond);

}  // namespace

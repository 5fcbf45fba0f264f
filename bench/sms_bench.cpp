// Standing map sprites: the list rebuilt for 137 units (the pool lists 99 of them) and the
// per-frame pass that puts it into the high sprite buffer (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

namespace {

constexpr int kWidth = 16, kHeight = 9;

// 137 units of the four factions, one a square, on a 16 x 9 unit grid; put back when it ends.
struct BenchUnits {
    u8* pool[(kHeight + 4) * (sizeof(u8*) + kWidth + 2) / sizeof(u8*) + 1] = {};
    u8** saved = gBmMapUnit;
    BmMapSize savedSize = gBmMapSize;

    BenchUnits() {
        StoreRoutinesToIRAM();
        InitUnits();
        ClearTraps();
        gBmMapSize = {kWidth, kHeight};
        BmMapInit(pool, &gBmMapUnit, kWidth, kHeight);
        BmMapFill(gBmMapUnit, 0);
        static const int kBases[4] = {0x00, 0x40, 0x80, 0xC0}, kCounts[4] = {62, 20, 50, 5};
        static const int kClasses[3] = {0x01, 0x05, 0x09};   // 16 x 16, 16 x 32, 32 x 32
        int square = 0;
        for (int f = 0; f < 4; f++)
            for (int i = 1; i <= kCounts[f]; i++, square++) {
                Unit* unit = GetUnit(kBases[f] + i);
                ClearUnit(unit);
                unit->pCharacterData = GetCharacterData(0x80);
                unit->pClassData = GetClassData(kClasses[square % 3]);
                unit->xPos = (s8)(square % kWidth);
                unit->yPos = (s8)(square / kWidth);
                unit->maxHP = unit->curHP = 20;
                gBmMapUnit[unit->yPos][unit->xPos] = (u8)(kBases[f] + i);
            }
        ResetUnitSprites();
        RefreshUnitSprites();   // loads the three figures once
        ClearTileRigistry();
    }
    ~BenchUnits() {
        ClearUnitSpriteList();
        InitUnits();
        gBmMapUnit = saved;
        gBmMapSize = savedSize;
    }
};

void BM_RefreshUnitSprites137(benchmark::State& state) {
    static BenchUnits units;
    for (auto _ : state) {
        RefreshUnitSprites();
        benchmark::DoNotOptimize(gSMSHandleList);
    }
}
BENCHMARK(BM_RefreshUnitSprites137)->Unit(benchmark::kMicrosecond);

void BM_PutUnitSpritesOam137(benchmark::State& state) {
    static BenchUnits units;
    RefreshUnitSprites();
    std::memset(&gBmSt, 0, sizeof gBmSt);
    for (auto _ : state) {
        InitOam(0);
        PutUnitSpritesOam();
        benchmark::DoNotOptimize(gOamHiPutIt);
    }
}
BENCHMARK(BM_PutUnitSpritesOam137)->Unit(benchmark::kMicrosecond);

}  // namespace

// The map layer: a full redraw of the visible 15 x 10 squares of the test campaign's first
// chapter, and a one-column scroll step (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "port/hlv_globals.h"

namespace {

void LoadTestChapter() {
    InitUnits();
    std::memset(&gPlaySt, 0, sizeof(gPlaySt));
    std::memset(&gBmSt, 0, sizeof(gBmSt));
    ClearTraps();
    InitChapterMap(0);
    RefreshEntityBmMaps();
}

// Goal: at most 30 us.
void BM_RenderBmMap(benchmark::State& state) {
    LoadTestChapter();
    gBmSt.cameraX = 3 * 16;
    gBmSt.cameraY = 16;
    for (auto _ : state) {
        RenderBmMap();
        benchmark::DoNotOptimize(gBG3TilemapBuffer[0]);
    }
}
BENCHMARK(BM_RenderBmMap)->Unit(benchmark::kMicrosecond);

// A camera step of one pixel across a square boundary and back: two new columns.
void BM_ScrollOneColumn(benchmark::State& state) {
    LoadTestChapter();
    gBmSt.cameraX = gBmSt.cameraPrevX = 16;
    RenderBmMap();
    for (auto _ : state) {
        gBmSt.cameraX = 17;
        UpdateBmMapDisplay();
        gBmSt.cameraX = 15;
        UpdateBmMapDisplay();
        gBmSt.cameraX = 16;
        UpdateBmMapDisplay();
        benchmark::DoNotOptimize(gBG3TilemapBuffer[0]);
    }
}
BENCHMARK(BM_ScrollOneColumn)->Unit(benchmark::kMicrosecond);

}  // namespace

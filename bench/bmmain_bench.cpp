// The weather's per-VBlank step: 32 of the 64 particles moved and pushed into the low sprite
// section (snow, three depth layers), and the flames' gradient rebuilt with its particles.
#include <benchmark/benchmark.h>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/weather.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

namespace {

void WeatherStep(benchmark::State& state, int weather) {
    StoreRoutinesToIRAM();   // the sprite pushes go through the fast-routine slots
    gPlaySt.chapterWeatherId = (u8)weather;
    WfxInit();
    gBmSt.cameraX = 40;
    gBmSt.cameraY = 16;
    for (auto _ : state) {
        WfxVSync();
        gGameClock++;
        benchmark::DoNotOptimize(gOam[0]);
    }
    SetSecondaryHBlankHandler(nullptr);
    gPlaySt.chapterWeatherId = 0;
}

void BM_WeatherStepSnow(benchmark::State& state) { WeatherStep(state, WEATHER_SNOW); }
void BM_WeatherStepFlames(benchmark::State& state) { WeatherStep(state, WEATHER_FLAMES); }
BENCHMARK(BM_WeatherStepSnow);
BENCHMARK(BM_WeatherStepFlames);

}  // namespace

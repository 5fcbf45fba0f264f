// The tomes' busiest frames: the ice tome with its 32 snowflakes at their peak (frame 88, the
// hit, with the burst's background stepping in), and the light fall's two frames that start and write its
// 30 x 32 map, each a main pass of the effect trees and the sprites (goal: 0.5 ms and 1 ms of
// game time); the squeeze's 160 lines.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/banim/efxanima.h"
#include "game/banim/efxlightfall.h"
#include "game/banim/efxmagic.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

void Scene() {
    Proc_Init();
    AnimClearAll();
    InitOam(0);
    gEfxBgSemaphore = 0;
    gpProcEfxSpellCast = nullptr;
    gEkrDistanceType = 0;
    for (u16& r : gAnimRoundData) r = 0;
    Anim* left = AnimCreate(AnimScr_BanimEmpty, 100);
    Anim* right = AnimCreate(AnimScr_BanimEmpty, 100);
    left->xPosition = 60, right->xPosition = 180;
    left->yPosition = right->yPosition = 88;
    right->state2 |= 1 << 9;
    gAnims[0] = left, gAnims[1] = nullptr, gAnims[2] = right, gAnims[3] = nullptr;
}

void MainPass() {
    Proc_Run(gProcTreeRootArray[0]);
    FlushTiles();
    SyncHiOam();
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[4]);
    AnimUpdateAll();
}

// Frames [first, last) of a member, timed; the rest untimed.
void TimeFrames(benchmark::State& state, void (*start)(Anim*), int first, int last) {
    for (auto _ : state) {
        state.PauseTiming();
        Scene();
        start(gAnims[0]);
        for (int f = 1; f < first; f++) MainPass();
        state.ResumeTiming();
        for (int f = first; f < last; f++) MainPass();
        benchmark::ClobberMemory();
    }
    state.counters["time_per_frame"] =
        benchmark::Counter(last - first, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Proc_Init();
    AnimClearAll();
}

void BM_EfxIceTomePeakFrame(benchmark::State& state) { TimeFrames(state, StartSpellAnimFimbulvetr, 86, 89); }
BENCHMARK(BM_EfxIceTomePeakFrame)->Unit(benchmark::kMicrosecond);

void BM_EfxLightFallMapFrame(benchmark::State& state) { TimeFrames(state, StartSpellAnimIvaldi, 258, 260); }
BENCHMARK(BM_EfxLightFallMapFrame)->Unit(benchmark::kMicrosecond);

void BM_EfxSqueezeLines(benchmark::State& state) {
    for (auto _ : state) {
        for (int row = 0; row < 160; row++) benchmark::DoNotOptimize(ExcaliburSqueezeLine(row, 16384));
        benchmark::ClobberMemory();
    }
    state.counters["time_per_line"] =
        benchmark::Counter(160, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EfxSqueezeLines)->Unit(benchmark::kMicrosecond);

}  // namespace

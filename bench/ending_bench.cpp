// The ending's game side: the staff reel's worst frame over a whole run (a staff page or a
// picture part unpacked in it, the set-up and the clean-up frames included).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/opening/ending.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

// Goal: at most 0.1 ms in the reel's worst frame.
void BM_EndingCreditsWorstFrame(benchmark::State& state) {
    StoreRoutinesToIRAM();
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        Proc_Init();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        gPlaySt.route = 2;
        gBoolSramWorking = 0;
        Proc* credits = Proc_StartBlocking(ProcScr_EndingCredits, PROC_TREE(3));
        for (int frame = 0; frame < 15000 && Proc_Find(ProcScr_EndingCredits) == credits; frame++) {
            auto start = std::chrono::steady_clock::now();
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, us);
            frames++;
        }
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["frames"] = frames / (double)state.iterations();
}
BENCHMARK(BM_EndingCreditsWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

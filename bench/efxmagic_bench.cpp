// The spells' per-line scroll: the HBlank handler over a frame of lines, and one frame of the
// wave scroll writing its 120 lines.
#include <benchmark/benchmark.h>
#include "game/banim/efxmagic.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

static void BM_EfxMagicHBlankBg1HOfs(benchmark::State& state) {
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = (s16)i;
    HLV_REG16(REG_ADDR_DISPSTAT) = 0;
    for (auto _ : state) {
        gpBg1ScrollOffset = gpBg1ScrollOffsetList1;
        for (int line = 0; line < 160; line++) EfxMagicHBlank_Bg1HOfs();
        benchmark::ClobberMemory();
    }
    state.counters["time_per_line"] =
        benchmark::Counter(160, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EfxMagicHBlankBg1HOfs)->Unit(benchmark::kMicrosecond);

static void BM_EfxWaveScrollFrame(benchmark::State& state) {
    Proc_Init();
    gEfxBgSemaphore = 0;
    Proc* wave = NewefxRestRST(nullptr, 0x7FFF, 3, 256, 5);
    for (auto _ : state) {
        Efx(wave)->timer = 0;  // never reaches its duration
        Proc_Run(gProcTreeRootArray[3]);
        benchmark::ClobberMemory();
    }
    Proc_Init();
    gEfxBgSemaphore = 0;
}
BENCHMARK(BM_EfxWaveScrollFrame)->Unit(benchmark::kMicrosecond);

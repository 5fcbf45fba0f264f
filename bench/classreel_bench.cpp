// The class reel's panel: a frame's 228 HBlanks of its priority handler.
#include <benchmark/benchmark.h>
#include "game/opening/classreel.h"
#include "port/hlv_map.h"

namespace {

void BM_ClassReelPanelHBlankFrame(benchmark::State& state) {
    for (auto _ : state) {
        for (int line = 0; line < 228; line++) {
            HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
            ClassInfoDisplay_OnHBlank();
        }
        benchmark::DoNotOptimize(HLV_REG16(REG_ADDR_BG0CNT));
    }
    HLV_REG16(REG_ADDR_VCOUNT) = 0;
}
BENCHMARK(BM_ClassReelPanelHBlankFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

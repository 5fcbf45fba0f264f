// Screen effects: one frame of the white circle transition (600 integer square roots into
// BG0's map; goal at most 100 us) and one step of a whole-screen palette fade (512 colours
// from the archive; goal at most 20 us).
#include <benchmark/benchmark.h>
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "port/hlv_globals.h"

namespace {

void BM_WhiteCircleFrame(benchmark::State& state) {
    int t = 0;
    for (auto _ : state) {
        WhiteCircleFx_DrawFrame(120, 80, t);
        t = t == kWhiteCircleLastFrame ? 0 : t + 1;
        benchmark::DoNotOptimize(gBG0TilemapBuffer[10 * 32 + 15]);
    }
}
BENCHMARK(BM_WhiteCircleFrame);

void BM_PaletteFadeStep(benchmark::State& state) {
    for (int i = 0; i < 512; i++) gPaletteBuffer[i] = (u16)(i * 0x4D3 & 0x7FFF);
    ArchiveCurrentPalettes();
    int progress = 0;
    for (auto _ : state) {
        progress = (progress + 4) & 127;
        WriteFadedPaletteFromArchive(2 * progress, 0xFFFFFFFF);
        benchmark::DoNotOptimize(gPaletteBuffer[511]);
    }
}
BENCHMARK(BM_PaletteFadeStep);

}  // namespace

// The opening's heaviest game-side steps: a frame of the map emerging from white (the palette
// copy and its blend, the fog's scroll), a full 64-column stream of a wide picture into a
// ring, a frame of the monologue's lens flare, and a logo's palette fade.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/opening/boot_screens.h"
#include "game/opening/monologue.h"
#include "game/opening/opanim.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

void BM_OpeningMapEmergingFrame(benchmark::State& state) {
    Proc_Init();
    OpAnimProc op{};
    Proc* proc = reinterpret_cast<Proc*>(&op);
    for (auto _ : state) {
        op.stepFrame = 40;   // inside the emergence: the copy and the blend
        OpAnimWorldMapfxMain(proc);
        benchmark::DoNotOptimize(gPaletteBuffer[1]);
    }
    Proc_Init();
}
BENCHMARK(BM_OpeningMapEmergingFrame);

void BM_OpeningStream64Columns(benchmark::State& state) {
    static u16 left[32 * 32], right[32 * 32];
    for (int i = 0; i < 32 * 32; i++) left[i] = right[i] = (u16)i;
    for (auto _ : state) {
        TsaModifyFirstPalReverse(512, 0, 0, 2, left, right, 1);   // columns 64 down to 0
        benchmark::DoNotOptimize(gBG2TilemapBuffer[0]);
    }
}
BENCHMARK(BM_OpeningStream64Columns);

void BM_MonologueLensFlareFrame(benchmark::State& state) {
    int f = 0;
    for (auto _ : state) {
        LensFlareFrame(f);
        f = (f + 1) % 60;
        benchmark::DoNotOptimize(gLCDControlBuffer.bg2pa);
    }
}
BENCHMARK(BM_MonologueLensFlareFrame);

void BM_BootLogoFadeFrame(benchmark::State& state) {
    const u16* pal = HlvPtr<const u16>(kRomPalTessaryn);
    int n = 0;
    for (auto _ : state) {
        OpAnimHS_BrightenPalette(pal, 1, 3, n, 40);
        n = (n + 1) % 40;
        benchmark::DoNotOptimize(gPaletteBuffer[16]);
    }
}
BENCHMARK(BM_BootLogoFadeFrame);

}  // namespace

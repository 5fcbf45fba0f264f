// Frames per second of the scanline renderer over fixed busy scenes (one core).
#include <benchmark/benchmark.h>
#include <cstdio>
#include "port/memmap.h"
#include "tests/port/render_scene.h"

using namespace render_scene;

namespace {

void RunScene(benchmark::State& state, void (*build)()) {
    build();
    StartRenderer();
    RenderFxTripReset();
    for (auto _ : state) {
        RenderOneFrame();
        benchmark::DoNotOptimize(gRenderFrame555[0]);   // the hash is worked out only when read
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_obj_cycles"] = (double)RenderObjTakePeakCycles();
}

// Four 512 x 512 text BGs, 128 sprites with affine ones, two windows, alpha blending.
void BM_RenderBusyScene(benchmark::State& state) {
    RunScene(state, [] { BuildBusyScene(); });
}
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMicrosecond);

// The same scene with noise tiles: the worst case for branch prediction.
void BM_RenderBusyNoiseTiles(benchmark::State& state) {
    RunScene(state, [] { BuildBusyScene(true); });
}
BENCHMARK(BM_RenderBusyNoiseTiles)->Unit(benchmark::kMicrosecond);

// Mode 1 with a rotated 512 x 512 affine BG2 and 128 affine sprites.
void BM_RenderAffineScene(benchmark::State& state) { RunScene(state, BuildAffineScene); }
BENCHMARK(BM_RenderAffineScene)->Unit(benchmark::kMicrosecond);

// The same sprites in mode 2, where only sprites are drawn over the backdrop.
void BM_RenderMode2Sprites(benchmark::State& state) {
    RunScene(state, [] {
        BuildAffineScene();
        Reg16(REG_ADDR_DISPCNT, 0x7742);
    });
}
BENCHMARK(BM_RenderMode2Sprites)->Unit(benchmark::kMicrosecond);

// A battle map with the HP bars, the danger zone, an OBJ window and a darkening fade.
void BM_RenderBattleMapOverlays(benchmark::State& state) { RunScene(state, BuildBattleMapScene); }
BENCHMARK(BM_RenderBattleMapOverlays)->Unit(benchmark::kMicrosecond);

// Every line at the full sprite budget with 64 x 64 sprites.
void BM_RenderLineBudget64(benchmark::State& state) { RunScene(state, BuildLineBudgetScene); }
BENCHMARK(BM_RenderLineBudget64)->Unit(benchmark::kMicrosecond);

// Windows that hide most layers of the busy scene.
void BM_RenderWindowHeavy(benchmark::State& state) { RunScene(state, BuildWindowHeavyScene); }
BENCHMARK(BM_RenderWindowHeavy)->Unit(benchmark::kMicrosecond);

// Windows that show little but the backdrop (scenes A-D of the window-cost measurements).
void BM_RenderWindowSceneA(benchmark::State& state) { RunScene(state, BuildWindowSceneA); }
BENCHMARK(BM_RenderWindowSceneA)->Unit(benchmark::kMicrosecond);
void BM_RenderWindowSceneB(benchmark::State& state) { RunScene(state, BuildWindowSceneB); }
BENCHMARK(BM_RenderWindowSceneB)->Unit(benchmark::kMicrosecond);
void BM_RenderWindowSceneC(benchmark::State& state) { RunScene(state, BuildWindowSceneC); }
BENCHMARK(BM_RenderWindowSceneC)->Unit(benchmark::kMicrosecond);
void BM_RenderWindowSceneD(benchmark::State& state) { RunScene(state, BuildWindowSceneD); }
BENCHMARK(BM_RenderWindowSceneD)->Unit(benchmark::kMicrosecond);

// The busy scene behind a window that shows only the backdrop on every line: what a line
// costs beside filling it.
void BM_RenderBackdropOnlyLines(benchmark::State& state) {
    RunScene(state, [] {
        BuildBusyScene();
        Reg16(REG_ADDR_WIN0V, 0);   // WIN0 covers no line
        Reg16(REG_ADDR_WINOUT, 0);
        Reg16(REG_ADDR_DISPCNT, 0x3F40);
    });
}
BENCHMARK(BM_RenderBackdropOnlyLines)->Unit(benchmark::kMicrosecond);

// The busy scene with scroll and blend registers changed before every line.
void BM_RenderLineRegisterChanges(benchmark::State& state) {
    BuildBusyScene();
    StartRenderer();
    for (auto _ : state) {
        RenderFrameWithLineChanges();
        benchmark::DoNotOptimize(gRenderFrame555[0]);
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderLineRegisterChanges)->Unit(benchmark::kMicrosecond);

// What reading the frame hash costs once a frame is drawn (only readers pay it).
void BM_RenderFrameHashRead(benchmark::State& state) {
    BuildBusyScene();
    StartRenderer();
    RenderOneFrame();
    for (auto _ : state) {
        RenderEndFrame();   // a finished frame: the next read works the hash out again
        benchmark::DoNotOptimize(RenderFrameHash());
    }
}
BENCHMARK(BM_RenderFrameHashRead)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The parts of the busy frame on their own: the BG lines, then the sprite lines.
void BM_RenderBusyBgLines(benchmark::State& state) {
    BuildBusyScene();
    StartRenderer();
    RenderRegs regs;
    RenderSnapshotRegs(&regs);
    static RenderLayers layers;
    for (auto _ : state) {
        RenderBgBeginFrame();
        for (int line = 0; line < 160; line++) RenderBgLine(line, &regs, &layers);
        benchmark::DoNotOptimize(layers.px[0][0]);
    }
}
BENCHMARK(BM_RenderBusyBgLines)->Unit(benchmark::kMicrosecond);

void BM_RenderBusyObjLines(benchmark::State& state) {
    BuildBusyScene();
    StartRenderer();
    const RenderMem mem = {HlvPtr<const u8>(HLV_VRAM_BASE), HlvPtr<const u16>(HLV_PLTT_BASE),
                           HlvPtr<const u16>(HLV_OAM_BASE)};
    static RenderSpriteLine sprites;
    for (auto _ : state) {
        for (int line = 0; line < 160; line++) RenderObjLine(line, REG_DISPCNT, &mem, &sprites);
        benchmark::DoNotOptimize(sprites.color[0]);
    }
}
BENCHMARK(BM_RenderBusyObjLines)->Unit(benchmark::kMicrosecond);

}  // namespace

// The chapter intro's game side frame by frame (the worst frame of a whole run, without the
// renderer), and the game-over screen's and the picture text's HBlank handlers over a frame's
// 228 lines (one core).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/opening/cgtext.h"
#include "game/opening/chapter_intro.h"
#include "game/opening/gameover.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

// Goal: at most 1 ms game side in the intro's worst frame.
void BM_ChapterIntroWorstFrame(benchmark::State& state) {
    StoreRoutinesToIRAM();
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        Proc_Init();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        ClearTraps();
        InitChapterMap(0);
        Proc* intro = Proc_Start(gProcScr_ChapterIntro, PROC_TREE(3));
        for (int frame = 0; frame < 700 && Proc_Find(gProcScr_ChapterIntro) == intro; frame++) {
            auto start = std::chrono::steady_clock::now();
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
            gGameClock++;
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, us);
            frames++;
        }
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["frames"] = frames / (double)state.iterations();
}
BENCHMARK(BM_ChapterIntroWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Goal: at most 50 us over the 228 lines.
void BM_GameOverScreenHBlank(benchmark::State& state) {
    for (auto _ : state) {
        for (int line = 0; line < 228; line++) {
            HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
            GameOverScreenHBlank();
        }
        benchmark::DoNotOptimize(HLV_REG16(REG_ADDR_BLDALPHA));
    }
}
BENCHMARK(BM_GameOverScreenHBlank)->Unit(benchmark::kMicrosecond);

// Goal: at most 50 us over the 228 lines (a box with its top at row 12).
void BM_CgTextOnHBlank(benchmark::State& state) {
    gCgTextSt.state = 12 | 18 << 5;
    gCgTextSt.blendControl = 0x3F42;
    gCgTextSt.blendAlpha = 0x0808;
    for (auto _ : state) {
        for (int line = 0; line < 228; line++) {
            HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
            CgText_OnHBlank();
        }
        benchmark::DoNotOptimize(HLV_REG16(REG_ADDR_BLDALPHA));
    }
    gCgTextSt.state = 0;
}
BENCHMARK(BM_CgTextOnHBlank)->Unit(benchmark::kMicrosecond);

}  // namespace

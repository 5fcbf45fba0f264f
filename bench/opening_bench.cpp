// The opening's heaviest game-side steps: a frame of the map emerging from white (the palette
// copy and its blend, the fog's scroll), a full 64-column stream of a wide picture into a
// ring, a frame of the monologue's lens flare, a logo's palette fade, and a frame of each
// HBlank handler of the lord scenes.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/opening/boot_screens.h"
#include "game/opening/monologue.h"
#include "game/opening/opanim.h"
#include "game/opening/opanim_lords.h"
#include "game/opening/opanim_scroll.h"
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

// The first lord's fly-in on its frame 13: the blur's tiles unpacked, both pictures streamed.
void BM_OpeningLordFlyInWorstFrame(benchmark::State& state) {
    Proc_Init();
    OpAnimProc op{};
    Proc* proc = reinterpret_cast<Proc*>(&op);
    for (int f = 0; f < 7; f++) OpAnimPreparefxTavrem(proc);
    for (auto _ : state) {
        op.stepFrame = 13;
        op.frontPos = 100;
        op.backPos = 60;
        OpAnimTavremfxFlyIn(proc);
        benchmark::DoNotOptimize(gBG1TilemapBuffer[0]);
    }
    Proc_Init();
}
BENCHMARK(BM_OpeningLordFlyInWorstFrame);

// The scrolling background's row: one strip of 32 tiles unpacked and its map row written.
void BM_OpeningScrollStripFrame(benchmark::State& state) {
    int row = 0;
    for (auto _ : state) {
        OpAnim1_UpdateScrollOneLine(row);
        row = (row + 1) % 100;
        benchmark::DoNotOptimize(gBG2TilemapBuffer[0]);
    }
}
BENCHMARK(BM_OpeningScrollStripFrame);

// The demon eyes' second frame: eight strips streamed at once, and (from frame 143) every eye.
void BM_OpeningEyeJumpFrame(benchmark::State& state) {
    Proc_Init();
    OpAnimProc op{};
    Proc* proc = reinterpret_cast<Proc*>(&op);
    for (auto _ : state) {
        ClearSprites();
        op.stepFrame = 2;
        OpAnimDevilEyesMain(proc);
        op.stepFrame = 150;
        OpAnimDevilEyesMain(proc);
        benchmark::DoNotOptimize(gPaletteBuffer[1]);
    }
    ClearSprites();
    Proc_Init();
}
BENCHMARK(BM_OpeningEyeJumpFrame);

// Face group 7 sliding in: four faces with shadows and windows, the rectangles opening.
void BM_OpeningFaceGroupFrame(benchmark::State& state) {
    Proc_Init();
    OpAnimProc op{};
    Proc* proc = reinterpret_cast<Proc*>(&op);
    for (auto _ : state) {
        ClearSprites();
        op.stepFrame = 5;
        OpAnimSlideInFaceGroup7(proc);
        benchmark::DoNotOptimize(gLCDControlBuffer.winV[0]);
    }
    ClearSprites();
    Proc_Init();
}
BENCHMARK(BM_OpeningFaceGroupFrame);

// A frame's 228 HBlanks of the lord scenes' two handlers.
void HBlankFrame(benchmark::State& state, void (*handler)()) {
    gOpAnimSt.latchedSplitY = 80;
    gOpAnimSt.latchedShadowY = 120;
    for (auto _ : state) {
        for (int line = 0; line < 228; line++) {
            HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
            handler();
        }
        benchmark::DoNotOptimize(HLV_REG16(REG_ADDR_BLDCNT));
    }
    HLV_REG16(REG_ADDR_VCOUNT) = 0;
}
void BM_OpeningHBlank1Frame(benchmark::State& state) { HBlankFrame(state, OpAnimHBlank1); }
void BM_OpeningHBlank2Frame(benchmark::State& state) { HBlankFrame(state, OpAnimHBlank2); }
BENCHMARK(BM_OpeningHBlank1Frame);
BENCHMARK(BM_OpeningHBlank2Frame);

}  // namespace

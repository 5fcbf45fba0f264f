// The battle scene: the set-up of a battle (the set-up block, the round list and both sides'
// animation data), one frame of the scene's main update during the rounds, and the scaled
// copy of a 32-sprite frame the zoom draws.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/render.h"

namespace {

void Units() {
    memset(&gBattleActor, 0, sizeof gBattleActor);
    memset(&gBattleTarget, 0, sizeof gBattleTarget);
    memset(&gBattleStats, 0, sizeof gBattleStats);
    memset(&gPlaySt, 0, sizeof gPlaySt);
    gBattleDeamonActive = 0;
    BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
    for (int i = 0; i < 2; i++) {
        BattleUnit* bu = sides[i];
        bu->unit.pCharacterData = GetCharacterData(i ? 0x80 : 1);
        bu->unit.pClassData = GetClassData(1);
        bu->unit.index = (u8)(i ? 0x81 : 0x01);
        bu->unit.xPos = (s8)(4 + i);
        bu->unit.yPos = 4;
        bu->unit.maxHP = bu->unit.curHP = 30;
        bu->hpInitial = 30;
        bu->weapon = bu->weaponBefore = 0x01;
        bu->terrainId = 1;
    }
    for (int k = 0; k < 10; k++) {
        gBattleHitArrayPc[k] = BattleHit{};
        gBattleHitArrayPc[k].info = k == 6 ? (u32)BATTLE_HIT_INFO_END : k & 1 ? (u32)BATTLE_HIT_INFO_RETALIATION : 0u;
        gBattleHitArrayPc[k].hpChange = 1;
    }
}

void BM_EkrSetUp(benchmark::State& state) {
    Units();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrepareBattleGraphicsMaybe());
        UpdateBanimFrame();
    }
}
BENCHMARK(BM_EkrSetUp)->Unit(benchmark::kMicrosecond);

// The scene's states from their start; when they end the battle starts again (not timed).
void StartScene() {
    Proc_Init();
    AnimClearAll();
    InitOam(0);
    Units();
    PrepareBattleGraphicsMaybe();
    UpdateBanimFrame();
    gEkrInitPosReal = GetBanimInitPosReal();
    gBattleDeamonActive = 1;
    gEkrWindowAppearExist = gEkrNamewinAppearExist = gProcEkrBaseAppearExist = 0;
    NewEkrBattle();
}

void BM_EkrBattleFrame(benchmark::State& state) {
    StartScene();
    int scenes = 0;
    for (auto _ : state) {
        MainUpdateEkrBattle();
        if (gEkrBattleEndFlag) {
            state.PauseTiming();
            StartScene();
            scenes++;
            state.ResumeTiming();
        }
    }
    state.counters["scenes"] = scenes;
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrBattleFrame)->Unit(benchmark::kMicrosecond);

// The frame's picture as the VBlank hands it over, then the renderer over its 160 lines
// (the backgrounds' buffers and their VRAM places set up first).
void StartPicture() {
    RenderInit();
    SetupBackgrounds(nullptr);
}
void ShowFrame() {
    FlushLCDControl();
    FlushBackgrounds();
    FlushTiles();
    SyncLoOam();
    SyncHiOam();
}
void RenderPicture() {
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) RenderLine(line);
    RenderEndFrame();
}

// A frame of the scene 40 frames in (the units on their platforms, names and gauges in),
// rendered.
void BM_EkrRenderSceneFrame(benchmark::State& state) {
    StartPicture();
    StartScene();
    for (int i = 0; i < 40 && !gEkrBattleEndFlag; i++) {
        MainUpdateEkrBattle();
        ShowFrame();
    }
    for (auto _ : state) {
        RenderPicture();
        benchmark::DoNotOptimize(gRenderFrame555[0]);
    }
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrRenderSceneFrame)->Unit(benchmark::kMicrosecond);

// A whole battle of the scene, every frame updated and rendered, unpaced: from the set-up to
// the end of its states.
void BM_EkrWholeScene(benchmark::State& state) {
    StartPicture();
    int frames = 0;
    for (auto _ : state) {
        StartScene();
        for (int i = 0; i < 3000 && !gEkrBattleEndFlag; i++, frames++) {
            MainUpdateEkrBattle();
            ShowFrame();
            RenderPicture();
        }
    }
    state.counters["frames"] = benchmark::Counter((double)frames, benchmark::Counter::kAvgIterations);
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrWholeScene)->Unit(benchmark::kMillisecond);

// A frame of the scene's main update while a hit's effects run (the gauge running down, the
// unit and gauge flashes); the frames between hits are played untimed.
void BM_EkrHitFrame(benchmark::State& state) {
    StartScene();
    int hitFrames = 0, waits = 0;
    for (auto _ : state) {
        if (!gEkrHpBarCount || gEkrBattleEndFlag) {
            state.PauseTiming();
            waits++;
            for (int i = 0; i < 3000 && (!gEkrHpBarCount || gEkrBattleEndFlag); i++) {
                if (gEkrBattleEndFlag) StartScene();
                MainUpdateEkrBattle();
            }
            state.ResumeTiming();
        }
        MainUpdateEkrBattle();
        hitFrames++;
    }
    state.counters["hit_frames"] = hitFrames;
    state.counters["waits"] = waits;
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrHitFrame)->Unit(benchmark::kMicrosecond);

// A frame of the scene while a hit quake shakes it (the platforms, units and gauges moved, the
// flashes and the hit's burst on), rendered.
void BM_EkrRenderShakingFrame(benchmark::State& state) {
    StartPicture();
    StartScene();
    for (int i = 0; i < 3000 && !gEfxHitQuakeExist && !gEkrBattleEndFlag; i++) {
        MainUpdateEkrBattle();
        ShowFrame();
    }
    for (int i = 0; i < 5 && gEfxHitQuakeExist; i++) {
        MainUpdateEkrBattle();
        ShowFrame();
    }
    state.counters["shaking"] = gEfxHitQuakeExist;
    for (auto _ : state) {
        RenderPicture();
        benchmark::DoNotOptimize(gRenderFrame555[0]);
    }
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrRenderShakingFrame)->Unit(benchmark::kMicrosecond);

// Ten palette banks darkened halfway.
void BM_EfxPalBlackInOut10(benchmark::State& state) {
    static u16 palette[16 * 16];
    for (int i = 0; i < 16 * 16; i++) palette[i] = (u16)(i * 0x0421);
    int level = 0;
    for (auto _ : state) {
        EfxPalBlackInOut(palette, 6, 10, level);
        level = (level + 1) & 15;
        benchmark::DoNotOptimize(palette);
    }
}
BENCHMARK(BM_EfxPalBlackInOut10)->Unit(benchmark::kNanosecond);

// A 30 x 20 tile map copied mirrored, as a hit background on the left side is drawn.
void BM_EfxTmCpyBgHFlip30x20(benchmark::State& state) {
    static u16 src[30 * 20], dst[32 * 32];
    for (int i = 0; i < 30 * 20; i++) src[i] = (u16)(i & 0x3FF);
    for (auto _ : state) {
        EfxTmCpyBgHFlip(src, dst, 30, 20, 1, 0x100);
        benchmark::DoNotOptimize(dst);
    }
}
BENCHMARK(BM_EfxTmCpyBgHFlip30x20)->Unit(benchmark::kNanosecond);

void BM_EkrRotScale32(benchmark::State& state) {
    static AnimSpriteData src[33], dst[4 + 33];
    for (int i = 0; i < 32; i++) {
        src[i].header = 0x40004000u | (i & 1 ? 0x10000000u : 0);
        src[i].dx = (s16)(i * 4 - 64);
        src[i].dy = (s16)(i % 8 * 8 - 32);
    }
    src[32].header = 1;
    int scale = 256;
    for (auto _ : state) {
        BanimUpdateSpriteRotScale(src, dst, scale, scale, 4 + 33);
        scale = scale == 592 ? 256 : scale + 1;
        benchmark::DoNotOptimize(dst);
    }
}
BENCHMARK(BM_EkrRotScale32)->Unit(benchmark::kNanosecond);

}  // namespace

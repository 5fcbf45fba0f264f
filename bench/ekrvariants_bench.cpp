// The battle scene's variants: one frame of the scene's main update while a promotion plays
// its 572 frames (with the pools' peaks), and the type-01 skill background's frames.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

void StartPromotionScene() {
    Proc_Init();
    AnimClearAll();
    InitOam(0);
    memset(&gBattleActor, 0, sizeof gBattleActor);
    memset(&gBattleTarget, 0, sizeof gBattleTarget);
    memset(&gBattleStats, 0, sizeof gBattleStats);
    memset(&gPlaySt, 0, sizeof gPlaySt);
    BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
    for (int i = 0; i < 2; i++) {
        BattleUnit* bu = sides[i];
        bu->unit.pCharacterData = GetCharacterData(1);
        bu->unit.pClassData = GetClassData(1);
        bu->unit.index = 0x01;
        bu->unit.xPos = 4;
        bu->unit.yPos = 4;
        bu->unit.maxHP = bu->unit.curHP = 30;
        bu->hpInitial = 30;
        bu->weapon = bu->weaponBefore = 0x01;
        bu->terrainId = 1;
    }
    for (BattleHit& h : gBattleHitArrayPc) h = BattleHit{};
    gBattleHitArrayPc[0].info = BATTLE_HIT_INFO_BEGIN | BATTLE_HIT_INFO_END;
    gBattleStats.config = BATTLE_CONFIG_REAL | BATTLE_CONFIG_PROMOTION;
    PrepareBattleGraphicsMaybe();
    UpdateBanimFrame();
    gEkrInitPosReal = GetBanimInitPosReal();
    gBattleDeamonActive = 1;
    gEkrWindowAppearExist = gEkrNamewinAppearExist = gProcEkrBaseAppearExist = 0;
    NewEkrBattle();
}

void BM_EkrPromotionFrame(benchmark::State& state) {
    StartPromotionScene();
    int scenes = 0, peakProcs = 0;
    for (auto _ : state) {
        MainUpdateEkrBattle();
        state.PauseTiming();
        peakProcs = std::max(peakProcs, kProcMax - CountFreeProcs());
        // The promotion's frames only: the level-up screen that follows needs the scene's text
        // set-up, which this scene without its info window has not made.
        const char* name = GetEkrBattleStateName();
        if (gEkrBattleEndFlag || (name && strcmp(name, "ekrBattle_WaitEkrLvupIdle") == 0)) {
            StartPromotionScene();
            scenes++;
        }
        state.ResumeTiming();
    }
    state.counters["scenes"] = scenes;
    state.counters["peak_procs"] = peakProcs;
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrPromotionFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

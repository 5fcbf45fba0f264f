// The battle scene's main update at the crimson eye's peak (the ring of five eyes, the burst's
// pieces, the finish background under its double-height HBlank handler and the quake, inside
// the whole scene), and at the demon king's rise on BG3.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "game/banim/efxgaze.h"
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrdragon.h"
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

namespace {

ClassData sLeftClass;

void Units(int leftClass) {
    memset(&gBattleActor, 0, sizeof gBattleActor);
    memset(&gBattleTarget, 0, sizeof gBattleTarget);
    memset(&gBattleStats, 0, sizeof gBattleStats);
    memset(&gPlaySt, 0, sizeof gPlaySt);
    gBattleDeamonActive = 0;
    sLeftClass = *GetClassData(1);
    sLeftClass.number = (u8)leftClass;
    BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
    for (int i = 0; i < 2; i++) {
        BattleUnit* bu = sides[i];
        bu->unit.pCharacterData = GetCharacterData(i ? 0x80 : 1);
        bu->unit.pClassData = i ? &sLeftClass : GetClassData(1);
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
        gBattleHitArrayPc[k].info = k == 2 ? (u32)BATTLE_HIT_INFO_END : k & 1 ? (u32)BATTLE_HIT_INFO_RETALIATION : 0u;
        gBattleHitArrayPc[k].hpChange = 1;
    }
}

void StartScene(int leftClass) {
    Proc_Init();
    AnimClearAll();
    InitOam(0);
    Units(leftClass);
    PrepareBattleGraphicsMaybe();
    UpdateBanimFrame();
    gEkrInitPosReal = GetBanimInitPosReal();
    gBattleDeamonActive = 1;
    gEkrWindowAppearExist = gEkrNamewinAppearExist = gProcEkrBaseAppearExist = 0;
    NewEkrBattle();
}

// Into the rounds, then the crimson eye cast from the right up to its burst (frame 217).
void StartCrimsonEyePeak() {
    StartScene(1);
    for (int f = 0; f < 600 && !gEkrBattleEndFlag; f++) {
        MainUpdateEkrBattle();
        const char* name = GetEkrBattleStateName();
        if (name && std::string(name) == "ekrBattleInRoundIdle") break;
    }
    StartSpellAnimCrimsonEye(gAnims[2]);
    for (int f = 0; f < 217; f++) MainUpdateEkrBattle();
}

void BM_EkrCrimsonEyePeakFrame(benchmark::State& state) {
    StartCrimsonEyePeak();
    int frame = 0, freeMin = 64;
    for (auto _ : state) {
        MainUpdateEkrBattle();
        freeMin = std::min(freeMin, CountFreeProcs());
        if (++frame == 48) {
            state.PauseTiming();
            SetPrimaryHBlankHandler(nullptr);
            StartCrimsonEyePeak();
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["fewest_free_procs"] = freeMin;
    SetPrimaryHBlankHandler(nullptr);
    gBattleDeamonActive = 0;
}
BENCHMARK(BM_EkrCrimsonEyePeakFrame)->Unit(benchmark::kMicrosecond);

// The demon king's scene from its start through the rise (121 frames on BG3).
void BM_EkrDemonKingRiseFrame(benchmark::State& state) {
    StartScene(0x66);
    int frame = 0;
    for (auto _ : state) {
        MainUpdateEkrBattle();
        if (++frame == 200 || gEkrBattleEndFlag) {
            state.PauseTiming();
            StartScene(0x66);
            frame = 0;
            state.ResumeTiming();
        }
    }
    gBattleDeamonActive = 0;
    ResetEkrDragonStatus();
}
BENCHMARK(BM_EkrDemonKingRiseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

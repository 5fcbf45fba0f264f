// The save menu's picture frame (20 particles, the 160 fog lines, the option column and the
// slot list) and the preparations' roster sort and item-list build with its page sort (one
// core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/prep/preproster.h"
#include "game/save/savedraw.h"
#include "game/save/savemenu.h"
#include "port/hlv_globals.h"

namespace {

// A menu record with six options on the slot list, and its picture task.
void BM_SaveMenuFrame(benchmark::State& state) {
    Proc_Init();
    static Proc* parent = nullptr;
    static const ProcCmd kIdle[] = {PROC_BLOCK, PROC_END};
    parent = Proc_Start(kIdle, PROC_TREE(3));
    SaveMenuProc* menu = reinterpret_cast<SaveMenuProc*>(parent);
    menu->mainBits = 0x3F;
    menu->mainCount = 6;
    menu->extraBits = 0x1E;
    menu->extraCount = 4;
    menu->scrollMain = 0;
    menu->scrollSlots = 0;
    menu->scrollExtras = kSaveDrawScrollWidth;
    menu->resumeState = kSaveMenuResumeOk;
    menu->suspendSlot = 0;
    menu->playTime[0] = 216000u * 123 + 4567;
    StartSaveDraw(parent);
    SaveDraw_ClearParticles();
    SetLCGRNValue(kLCGRNBootSeed);
    // Fill the particles first.
    for (int f = 0; f < 200; f++) SaveDraw_UpdateParticles(f);
    u16 fog[160];
    int t = 0;
    for (auto _ : state) {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        // The task draws and moves the particles; the 160 fog lines beside it.
        SaveDraw_FogLines(t, 2 * t, fog);
        benchmark::DoNotOptimize(fog);
        t++;
    }
    EndSaveDraw();
}
BENCHMARK(BM_SaveMenuFrame);

void PutRoster(int count) {
    InitUnits();
    std::memset(&gPlaySt, 0, sizeof gPlaySt);
    for (int i = 1; i <= count; i++) {
        Unit* unit = GetUnit(i);
        unit->pCharacterData = GetCharacterData(1 + i % 3);
        unit->pClassData = GetClassData(1);
        unit->maxHP = unit->curHP = 20;
        unit->state = i % 5 ? 0 : US_NOT_DEPLOYED;
        for (int s = 0; s < 5; s++) unit->items[s] = (u16)((0x01 + (i * 7 + s * 3) % 0x30) | (1 + (i + s) % 40) << 8);
    }
}

void BM_SortPlayerUnitsForPrepScreen62(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PutRoster(62);
        state.ResumeTiming();
        SortPlayerUnitsForPrepScreen();
    }
}
BENCHMARK(BM_SortPlayerUnitsForPrepScreen62);

void BM_PrepItemListBuildAndPageSort410(benchmark::State& state) {
    PutRoster(62);
    ClearSupplyItems();
    for (int i = 0; i < kConvoyItemCount; i++) AddItemToConvoy((0x01 + i % 0x30) | (1 + i % 40) << 8);
    int page = 0;
    for (auto _ : state) {
        SomethingPrepListRelated(nullptr, page, PREP_ITEMS_UNITS | PREP_ITEMS_CONVOY);
        benchmark::DoNotOptimize(gPrepScreenItemList);
        page = (page + 1) % 9;
    }
    state.counters["entries"] = gPrepItemListCount;
    InitUnits();
}
BENCHMARK(BM_PrepItemListBuildAndPageSort410);

}  // namespace

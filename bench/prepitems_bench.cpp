// The preparation item screens: the heaviest page-switch frame of the category list (the list
// of 62 units and 100 convoy items rebuilt and sorted, seven rows and the icons drawn) and one
// items-screen frame over a roster of 62 (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/prep/prepitemscreen.h"
#include "game/prep/preproster.h"
#include "game/prep/prepsupply.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

namespace {

// Builds the same full party for both benchmarks. The units, play state and convoy are cleared
// before they are filled, so the repeated runs of a benchmark start from equal data instead of
// adding to the last run's.
void PutParty() {
    InitUnits();
    std::memset(&gPlaySt, 0, sizeof gPlaySt);
    gPlaySt.chapterIndex = 2;
    gPlaySt.config = 0x02;
    for (int i = 1; i <= 62; i++) {
        Unit* unit = GetUnit(i);
        unit->pCharacterData = GetCharacterData(1 + i % 3);
        unit->pClassData = GetClassData(1);
        unit->index = (u8)i;
        unit->maxHP = unit->curHP = 20;
        // The low byte runs from 0x01 to 0x30 and the high byte from 1 to 40. Unit 1, slot 0 gets
        // 1 + 7 = 8 and 1 + 1 = 2, which makes 0x0208.
        for (int s = 0; s < 5; s++) unit->items[s] = (u16)((0x01 + (i * 7 + s * 3) % 0x30) | (1 + (i + s) % 40) << 8);
    }
    ClearSupplyItems();
    for (int i = 0; i < kConvoyItemCount; i++) AddItemToConvoy((0x01 + i % 0x30) | (1 + i % 40) << 8);
    StoreRoutinesToIRAM();
    SetLang(1);
    ResetText();
}

void BM_PrepItemListPageSwitchFrame(benchmark::State& state) {
    PutParty();
    InitPrepItemListTexts();
    Unit* viewer = GetUnit(1);
    int page = 0;
    for (auto _ : state) {
        SomethingPrepListRelated(viewer, page, PREP_ITEMS_UNITS | PREP_ITEMS_CONVOY);
        DrawPrepItemListRows(viewer, 0);
        RedrawPrepItemListIcons(0, viewer);
        PlacePrepItemList(0, 96);
        // Each pass moves to the next page and wraps to 0, so the time is an average over the sort
        // orders of the pages.
        page = (page + 1) % kPrepItemPageCount;
    }
    state.counters["entries"] = gPrepItemListCount;
    InitUnits();
}
BENCHMARK(BM_PrepItemListPageSwitchFrame);

void BM_PrepItemScreenFrame62(benchmark::State& state) {
    Proc_Init();
    PutParty();
    static const ProcCmd kIdle[] = {PROC_BLOCK, PROC_END};
    Proc* parent = Proc_Start(kIdle, PROC_TREE(3));
    StartPrepItemScreen(parent);
    // Forty untimed frames over all the trees let the screen get through its opening steps. The
    // timed loop then runs only tree 3, where the parent was started.
    for (int i = 0; i < 40; i++) {
        ClearSprites();
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    for (auto _ : state) {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
    }
    state.counters["roster"] = PrepGetUnitAmount();
    Proc_Init();
    InitUnits();
}
BENCHMARK(BM_PrepItemScreenFrame62);

}  // namespace

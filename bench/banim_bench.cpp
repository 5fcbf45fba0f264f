// The map battle animation: one frame of a running map battle (its round script, the box's
// HP counting and the map sprites), and the scanline handlers over a whole frame of lines.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/mu.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_info.h"
#include "game/mapanim/manim_scanline.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

// Plays a map battle from a hit list written by hand, so that no fight has to be calculated first.
// StartBattle writes the list and launches the animation, and needs both battle units filled in
// before it. BM_MapAnimFrame builds the map and the units, steps the procs frame by frame and
// calls StartBattle again once they have run out. The other two benchmarks need no battle: one
// sets the box's state directly, the other feeds line numbers to a handler given as a template
// argument.
void StartBattle() {
    ClearBattleHits();
    // The sides alternate: k = 0, 2, 4, 6, 8 carry no flag and k = 1, 3, 5, 7 are retaliations, so
    // five hits meet four. Slot 9 then ends the list.
    for (int k = 0; k < 9; k++) {
        gBattleHitArrayPc[k] = BattleHit{};
        gBattleHitArrayPc[k].info = k & 1 ? (u32)BATTLE_HIT_INFO_RETALIATION : 0u;
        gBattleHitArrayPc[k].hpChange = 1;
    }
    gBattleHitArrayPc[9] = BattleHit{};
    gBattleHitArrayPc[9].info = BATTLE_HIT_INFO_END;
    BeginBattleMapAnims();
}

void BM_MapAnimFrame(benchmark::State& state) {
    static u8 grid[7][12][12];
    static u8* rows[7][12];
    u8*** const grids[7] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange, &gBmMapFog, &gBmMapHidden, &gBmMapOther};
    u8** saved[7];
    BmMapSize savedSize = gBmMapSize;
    for (int g = 0; g < 7; g++) {
        saved[g] = *grids[g];
        for (int y = 0; y < 12; y++) {
            // Grid 1 is the terrain in the list above and gets terrain 1 everywhere; the other six
            // start at 0.
            memset(grid[g][y], g == 1 ? 1 : 0, 12);
            rows[g][y] = grid[g][y];
        }
        *grids[g] = rows[g];
    }
    gBmMapSize = {12, 12};
    StoreRoutinesToIRAM();   // the text and sprite routines go through the fast-routine slots
    Proc_Init();
    SetupBackgrounds(nullptr);
    InitOam(0);
    AP_ClearAll();
    InitMus();
    InitUnits();
    ResetText();
    memset(&gBmSt, 0, sizeof(gBmSt));
    memset(&gBattleStats, 0, sizeof(gBattleStats));
    gPlaySt.config |= 0x02;
    Unit* a = GetUnit(1);
    Unit* b = GetUnit(0x81);
    for (Unit* u : {a, b}) {
        ClearUnit(u);
        u->pCharacterData = GetCharacterData(u == a ? 1 : 0x80);
        u->pClassData = GetClassData(1);
        u->maxHP = u->curHP = 60;
        u->items[0] = (u16)MakeNewItem(1);
    }
    a->xPos = 4, a->yPos = 5, b->xPos = 5, b->yPos = 5;
    InitBattleUnit(&gBattleActor, a);
    InitBattleUnit(&gBattleTarget, b);
    // These fields are set by hand, with the initial HP equal to the units' 60.
    gBattleActor.weaponBefore = gBattleActor.weapon = a->items[0];
    gBattleActor.hpInitial = gBattleTarget.hpInitial = 60;
    StartBattle();
    int battles = 0;
    for (auto _ : state) {
        // An empty root in tree 3 means the battle has played out. The next one is set up with the
        // clock stopped, so only running frames are measured. The counter holds restarts, without
        // the first battle.
        if (!gProcTreeRootArray[3]) {
            state.PauseTiming();
            EndAllMus();
            StartBattle();
            battles++;
            state.ResumeTiming();
        }
        ClearSprites();
        ClearTileRigistry();
        for (int t = 0; t < kProcTreeCount; t++)
            if (gProcTreeRootArray[t]) Proc_Run(gProcTreeRootArray[t]);
    }
    state.counters["battles"] = battles;
    Proc_Init();
    EndAllMus();
    InitUnits();
    gBmMapSize = savedSize;
    // The grids above are local to this function, so the globals get their earlier rows back,
    // along with the matching size.
    for (int g = 0; g < 7; g++) *grids[g] = saved[g];
}
BENCHMARK(BM_MapAnimFrame)->Unit(benchmark::kMicrosecond);

// The box's HP counting of both actors with their redraw (numbers and bars), every frame a
// change: the heaviest step of a counting frame.
void BM_MapAnimBoxCounting(benchmark::State& state) {
    StoreRoutinesToIRAM();
    gPlaySt.config |= 0x02;
    gManimSt.actorCount = 2;
    for (int i = 0; i < 2; i++) {
        gManimSt.actor[i].maxHp = 60;
        gManimSt.actor[i].windowX = (u8)(i ? 4 : 14);
        gManimSt.actor[i].windowY = 10;
    }
    for (auto _ : state) {
        for (int i = 0; i < 2; i++) {
            gManimSt.actor[i].hp = 10;
            // The count changes this value, so each pass puts it back to 60 * 16 = 960 while the
            // target stays at 10. Without that, later passes would find less and less left to
            // count.
            gManimSt.actor[i].hpDisplayed = 60 * 16;
        }
        benchmark::DoNotOptimize(ManimInfoBoxCountStep());
    }
}
BENCHMARK(BM_MapAnimBoxCounting)->Unit(benchmark::kMicrosecond);

// A whole frame of lines through a handler (the per-line figure is the time / 160).
template <void (*Handler)()>
void BM_ScanlineFrame(benchmark::State& state) {
    StoreRoutinesToIRAM();
    InitScanline();
    UpdateMapAnimScanline(120, 80, 60);
    for (auto _ : state) {
        // A frame has 160 visible lines and 68 of vertical blank, so the handler also meets the
        // line numbers from 160 to 227.
        for (int line = 0; line < 228; line++) {
            REG_VCOUNT = (u16)line;
            Handler();
        }
    }
    REG_VCOUNT = 0;
    state.counters["time_per_line"] =
        benchmark::Counter(228, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanlineFrame<OnHBlank_WinHScanlines>)->Name("BM_ScanlineWinH")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanlineFrame<OnHBlank_ManimFrameGradient>)->Name("BM_ScanlineGradient")->Unit(benchmark::kMicrosecond);

}  // namespace

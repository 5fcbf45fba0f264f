// The player phase's per-frame work: the reach display on a 32 x 32 and a 64 x 16 map, the
// danger zone's toggle with 50 enemies, the forecast's redraw and the idle frame with the
// cursor moving (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/bksel.h"
#include "game/ui/movelimitview.h"
#include "game/ui/playerphase.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

namespace {

// The grids of an open map of that size (plain terrain), put back when it ends.
struct OpenMap {
    static constexpr int kGrids = 7;
    u8*** globals[kGrids] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange,
                             &gBmMapFog,  &gBmMapHidden,  &gBmMapOther};
    // Pointer-typed storage keeps each pool aligned for the row pointers it holds.
    std::vector<u8*> pools[kGrids];
    u8** saved[kGrids];
    // Captured by the member initialiser, before the constructor body overwrites gBmMapSize.
    BmMapSize savedSize = gBmMapSize;

    OpenMap(int w, int h) {
        StoreRoutinesToIRAM();
        Proc_Init();
        std::memset(&gBmSt, 0, sizeof gBmSt);
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gBmMapSize = {(s16)w, (s16)h};
        for (int g = 0; g < kGrids; g++) {
            // Must be read before BmMapInit gets the global's address, or the destructor has no
            // old grid to restore.
            saved[g] = *globals[g];
            // Room for h + 4 rows, each with one pointer and w + 2 bytes, rounded up. With 8-byte
            // pointers a 32 x 32 map takes 36 * 42 = 1512 bytes, so 189 + 1 = 190 elements.
            pools[g].assign((h + 4) * (sizeof(u8*) + w + 2) / sizeof(u8*) + 1, nullptr);
            BmMapInit(pools[g].data(), globals[g], w, h);
            // Index 1 is gBmMapTerrain, so the order of globals matters here: terrain is 1 on each
            // square and the other grids start at 0.
            for (int y = 0; y < h; y++) std::memset((*globals[g])[y], g == 1 ? 1 : 0, w);
        }
        gBmMapBuffer[0] = (u8)w;
        gBmMapBuffer[1] = (u8)h;
        // Two bytes per square after the size: 2,048 for both 32 x 32 and 64 x 16.
        std::memset(gBmMapBuffer + 2, 0, 2 * w * h);
        InitBaseTilesBmMap();
        InitUnits();
    }
    // The globals still point into pools here. They are put back in the body because the vectors
    // are freed right after it.
    ~OpenMap() {
        Proc_Init();
        InitUnits();
        for (int g = 0; g < kGrids; g++) *globals[g] = saved[g];
        gBmMapSize = savedSize;
    }
};

// Needs a live OpenMap with (x, y) inside it, since the unit is also written into gBmMapUnit, row
// first. The class comes from the character and the ranks from the class, so those assignments
// must keep their order.
Unit* Place(int index, int charId, int item, int x, int y) {
    Unit* unit = GetUnit(index);
    ClearUnit(unit);
    unit->pCharacterData = GetCharacterData(charId);
    unit->pClassData = GetClassData(unit->pCharacterData->defaultClass);
    std::memcpy(unit->ranks, unit->pClassData->baseRanks, sizeof unit->ranks);
    unit->index = (u8)index;
    unit->level = 1;
    unit->maxHP = unit->curHP = 20;
    unit->xPos = (s8)x;
    unit->yPos = (s8)y;
    unit->items[0] = (u16)MakeNewItem(item);
    gBmMapUnit[y][x] = (u8)index;
    return unit;
}

void ReachOn(benchmark::State& state, int w, int h) {
    OpenMap map(w, h);
    // The unit stands at the centre, (16, 16) or (32, 8). Both maps have 1,024 squares, so the two
    // timings differ by shape and not by area.
    Unit* rider = Place(2, 2, 0x14, w / 2, h / 2);
    UnitBeginAction(rider);
    // One untimed call first, so the loop measures repeated displays only.
    DisplayUnitEffectRange(rider);
    for (auto _ : state) {
        DisplayUnitEffectRange(rider);
        benchmark::DoNotOptimize(gBG2TilemapBuffer[0]);
    }
    HideMoveRangeGraphics();
}
void BM_DisplayUnitEffectRange32x32(benchmark::State& state) { ReachOn(state, 32, 32); }
void BM_DisplayUnitEffectRange64x16(benchmark::State& state) { ReachOn(state, 64, 16); }
BENCHMARK(BM_DisplayUnitEffectRange32x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayUnitEffectRange64x16)->Unit(benchmark::kMicrosecond);

// A on the danger zone of 50 enemies with weapons and staves: the toggle recomputes it.
void BM_DangerZoneToggle50(benchmark::State& state) {
    OpenMap map(32, 32);
    // Indices run from 0x81 to 0xB2, with the two items alternating, 25 of each. For example, i =
    // 3 stands at (21, 15) with item 0x01.
    for (int i = 0; i < 50; i++) Place(0x81 + i, 0x80, i % 2 ? 0x01 : 0x6B, (i * 7) % 32, (i * 5) % 32);
    gActiveUnit = nullptr;
    gPlaySt.faction = 0x00;
    for (auto _ : state) {
        // The parity picks both the range and the display flags, so iterations alternate between
        // the two modes, starting with staves, and the reported time averages them.
        gBmSt.unk3E++;
        GenerateDangerZoneRange(gBmSt.unk3E & 1);
        // Comes after the range is generated and before the display, which therefore finds 255 on
        // every movement square.
        BmMapFill(gBmMapMovement, 255);
        DisplayMoveRangeGraphics((gBmSt.unk3E & 1) ? (MLV_MOVE | MLV_STAFF) : (MLV_MOVE | MLV_ATTACK));
        benchmark::DoNotOptimize(gBG2TilemapBuffer[0]);
    }
    HideMoveRangeGraphics();
}
BENCHMARK(BM_DangerZoneToggle50)->Unit(benchmark::kMicrosecond);

// One redraw of the standard forecast window (a redraw request on the next display frame).
void BM_ForecastRedraw(benchmark::State& state) {
    OpenMap map(16, 16);
    SetLang(1);
    ResetText();
    Unit* lord = Place(1, 1, 0x02, 5, 5);
    Unit* soldier = Place(0x81, 0x80, 0x01, 6, 5);
    gActiveUnit = lord;
    // The two units stand side by side, at distance 1. The simulation runs before the forecast
    // window is created.
    BattleGenerateSimulation(lord, soldier, -1, -1, 0);
    NewBattleForecast();
    for (int i = 0; i < 8; i++) Proc_Run(gProcTreeRootArray[3]);   // slid in, on display
    for (auto _ : state) {
        UpdateBattleForecastContents();
        Proc_Run(gProcTreeRootArray[3]);
        benchmark::DoNotOptimize(gBG0TilemapBuffer[0]);
    }
    Proc_EndEach(gProcScr_BKSEL);
}
BENCHMARK(BM_ForecastRedraw)->Unit(benchmark::kMicrosecond);

// The free cursor's frame while the direction key repeats: the player phase's tree.
void BM_IdleFrameCursorMoving(benchmark::State& state) {
    OpenMap map(32, 32);
    Place(1, 1, 0x01, 2, 3);
    // Set after OpenMap, whose constructor clears gPlaySt.
    gPlaySt.config |= 0x02;   // no sounds
    SetLang(1);
    ResetText();
    Proc* phase = Proc_Start(gProcScr_PlayerPhase, PROC_TREE(2));
    Proc_Goto(phase, PLAYER_PHASE_IDLE);
    SetCursorMapPosition(4, 4);
    int frame = 0;
    for (auto _ : state) {
        // Right for frames 0 to 39, left for 40 to 79. A repeat every fourth frame gives ten each
        // way, so at one square per repeat the cursor goes from column 4 to 14 and back, well
        // inside the map.
        const u16 keys = (frame / 40) % 2 ? DPAD_LEFT : DPAD_RIGHT;
        gKeyStatusPtr->heldKeys = keys;
        gKeyStatusPtr->repeatedKeys = frame % 4 ? 0 : keys;
        gKeyStatusPtr->newKeys = 0;
        ClearSprites();
        // Every tree runs, not just tree 2 where the phase was started, so the time covers all
        // procs of a frame.
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
        frame++;
    }
    // The cursor's column when the loop ends; it started at 4.
    state.counters["cursor_moves"] = (double)gBmSt.cursorX;
    // 1 if the phase's proc still exists after the last frame, 0 if it ended during the run.
    state.counters["phase_runs"] = GetPlayerPhaseProc() != nullptr;
}
BENCHMARK(BM_IdleFrameCursorMoving)->Unit(benchmark::kMicrosecond);

}  // namespace

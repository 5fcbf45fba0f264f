// The map HUD's and the unit sheet's per-frame work: a side window redrawn in place, a stat
// screen page and the whole sheet drawn, the minimap of 1,023 squares drawn, one frame of its
// opening (four edges over 160 lines) and its HBlank handler (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/ui/minimap.h"
#include "game/ui/sidewindow.h"
#include "game/ui/statscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

// A plain map of w x h squares in grids of the bench's own, with the Lord at (1, 1).
struct HudMap {
    u8*** grids[7] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange, &gBmMapFog, &gBmMapHidden, &gBmMapOther};
    u8** kept[7];
    BmMapSize keptSize = gBmMapSize;
    std::vector<std::vector<u8*>> room;
    Unit* lord;

    HudMap(int w, int h) {
        StoreRoutinesToIRAM();
        Proc_Init();
        std::memset(&gBmSt, 0, sizeof gBmSt);
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config = 0x02;
        gBmMapSize = {(s16)w, (s16)h};
        room.resize(7);
        for (int g = 0; g < 7; g++) {
            kept[g] = *grids[g];
            room[g].assign((size_t)((h + 4) * (sizeof(u8*) + w + 2) / sizeof(u8*) + 1), nullptr);
            BmMapInit(room[g].data(), grids[g], w, h);
            for (int y = 0; y < h; y++) std::memset((*grids[g])[y], g == 1 ? 1 + (y % 3) : 0, (size_t)w);
        }
        InitUnits();
        lord = GetUnit(1);
        lord->pCharacterData = GetCharacterData(1);
        lord->pClassData = GetClassData(1);
        lord->index = 1;
        lord->level = 1;
        lord->maxHP = lord->curHP = 20;
        lord->items[0] = (u16)MakeNewItem(1);
        lord->xPos = lord->yPos = 1;
        gBmMapUnit[1][1] = 1;
        SetLang(1);
        ResetText();
    }
    ~HudMap() {
        Proc_Init();
        InitUnits();
        for (int g = 0; g < 7; g++) *grids[g] = kept[g];
        gBmMapSize = keptSize;
    }
};

void ClearTheFrame() {
    ClearSprites();
    ClearTileRigistry();
}

// The unit window redrawn in place: the cursor stepping between two squares of one quarter.
void BM_SideWindowRedrawInPlace(benchmark::State& state) {
    HudMap map(20, 12);
    gBmMapUnit[1][2] = 1;
    gBmSt.cursorX = gBmSt.cursorY = 1;
    StartPlayerPhaseSideWindows();
    for (int i = 0; i < 20; i++) ClearTheFrame(), Proc_Run(gProcTreeRootArray[3]);
    int step = 0;
    for (auto _ : state) {
        gBmSt.cursorX = (s16)(1 + (++step & 1));
        ClearTheFrame();
        Proc_Run(gProcTreeRootArray[3]);
    }
    EndPlayerPhaseSideWindows();
}
BENCHMARK(BM_SideWindowRedrawInPlace)->Unit(benchmark::kMicrosecond);

void BM_DisplayPage(benchmark::State& state) {
    HudMap map(20, 12);
    gStatScreen.unit = map.lord;
    for (Text& t : gStatScreen.text) InitText(&t, 7);
    int page = 0;
    for (auto _ : state) DisplayPage(page++ % 3);
}
BENCHMARK(BM_DisplayPage)->Unit(benchmark::kMicrosecond);

void BM_StatScreenDisplay(benchmark::State& state) {
    HudMap map(20, 12);
    gStatScreen.unit = map.lord;
    gStatScreen.page = 0;
    for (auto _ : state) {
        StatScreen_Display(nullptr);
        ClearTheFrame();
    }
}
BENCHMARK(BM_StatScreenDisplay)->Unit(benchmark::kMicrosecond);

void BM_DrawMinimapInternal(benchmark::State& state) {
    HudMap map(33, 31);   // 1,023 squares
    for (int i = 2; i < 40; i++) GetUnit(i)->pCharacterData = nullptr;
    Decompress(HlvPtr<const void>(kRomGfxMinimapTiles), gGenericBuffer);
    for (auto _ : state) DrawMinimapInternal(3);
}
BENCHMARK(BM_DrawMinimapInternal)->Unit(benchmark::kMicrosecond);

// One frame of the opening: a turned rectangle's four edges into a cleared buffer.
void BM_MinimapOpenFrame(benchmark::State& state) {
    static s16 buffer[320];
    int t = 0;
    for (auto _ : state) {
        const int a = 64 + (t++ & 127);
        InitWinBuf(buffer);
        AddEdgeToWinBuf(buffer, 120 - a, 80 - a / 2, 120 + a, 80 - a / 3);
        AddEdgeToWinBuf(buffer, 120 + a, 80 - a / 3, 120 + a / 2, 80 + a);
        AddEdgeToWinBuf(buffer, 120 + a / 2, 80 + a, 120 - a, 80 + a / 2);
        AddEdgeToWinBuf(buffer, 120 - a, 80 + a / 2, 120 - a, 80 - a / 2);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_MinimapOpenFrame)->Unit(benchmark::kMicrosecond);

// The handler for all 160 lines of a frame (a line costs a 160th of the time).
void BM_MinimapHBlank160Lines(benchmark::State& state) {
    static s16 buffer[320];
    InitWinBuf(buffer);
    u16* kept[3] = {gMinimapWinBufPtrs[0], gMinimapWinBufPtrs[1], gMinimapWinBufPtrs[2]};
    gMinimapWinBufPtrs[0] = gMinimapWinBufPtrs[2] = reinterpret_cast<u16*>(buffer);
    for (auto _ : state)
        for (int line = 0; line < 160; line++) {
            HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
            Minimap_OnHBlank();
        }
    for (int i = 0; i < 3; i++) gMinimapWinBufPtrs[i] = kept[i];
}
BENCHMARK(BM_MinimapHBlank160Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

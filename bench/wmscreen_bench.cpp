// The world map's game-side frame: the map screen following a camera that pans one pixel a
// frame (streaming a column or row every eighth frame) with the roads open, seven figures
// walking (playing their steps) and standing, and the tile copies made; a full-window recopy on its own; and the
// scanline handler over a frame.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/ap.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/gmscreen.h"
#include "game/worldmap/gmunit.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

void SetUpMap() {
    Proc_Init();
    AP_ClearAll();
    GmDataInit();
    std::memset(&gPlaySt, 0, sizeof gPlaySt);
    gPlaySt.config = 0x02;
    for (int path = 0; path < 6; path++) AddGmPath(&gGmData, &gGmData.openPaths, path);
    NewMapScreen(PROC_TREE(5));
    NewGmapUnitContainer(PROC_TREE(5), 640, 12);
    StartGmMu(PROC_TREE(3));
    Proc_Run(gProcTreeRootArray[3]);
    for (int slot = 0; slot < 7; slot++) {
        SetGmClassUnit(slot, 1, -1, slot % 7);
        GmShowMuUnit(slot);
    }
}

// Goal: at most 0.3 ms a frame (median).
void BM_WorldMapFrame(benchmark::State& state) {
    SetUpMap();
    int frame = 0;
    for (auto _ : state) {
        int t = frame++ % 480;
        gGmData.xCamera = (s16)(t < 240 ? t : 480 - t);
        gGmData.yCamera = (s16)((t / 3) % 160);
        if (!GmMu_IsMoving(0)) {
            GmMuMoveRequest request{};
            request.slot = 0;
            request.startFacing = -1;
            request.endFacing = 4;
            request.fromNode = (u8)gGmData.units[0].location;
            request.toNode = request.fromNode == 0 ? 1 : 0;
            request.duration = -1;
            GmMu_StartMoveBetweenNodes(&request);
        }
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[5]);
    }
}
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);

// Goal: at most 0.2 ms for a full-window recopy.
void BM_WorldMapFullRecopy(benchmark::State& state) {
    SetUpMap();
    GMapScreenProc* screen = GetGMapScreen();
    int column = 0;
    for (auto _ : state) {
        column = (column + 13) % 31;
        GmScreen_RequestWindowCopy(screen->copy, column, 5);
        GmScreen_FlushCopies(screen->copy);
    }
}
BENCHMARK(BM_WorldMapFullRecopy)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Goal: at most 50 us for the handler over a frame's 228 lines, three channels on.
void BM_WorldMapHblankFrame(benchmark::State& state) {
    ClearWmHblank();
    for (int c = 0; c < kWmScanlineChannels; c++) {
        u16* back = GetWorldMapHblankBuffer(c, 1);
        for (int i = 0; i < kWmScanlineLines; i++) back[i] = (u16)i;
    }
    FlipWorldMapHblankBuffer();
    SetWorldMapHblankDest(0, REG_ADDR_BLDY);
    SetWorldMapHblankDest(1, REG_ADDR_BG0VOFS);
    SetWorldMapHblankDest(2, 0x05000000 + 2 * 42);
    gWmHblankSt.status |= 0x04;
    for (auto _ : state) {
        for (int line = 0; line < 228; line++) {
            REG_VCOUNT = (u16)line;
            WorldMapHblank();
        }
    }
}
BENCHMARK(BM_WorldMapHblankFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

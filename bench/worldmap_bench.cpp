// The world map's road search on the full 32-road map: one search between distant nodes, and
// every ordered pair of the 29 nodes in both modes (812 pairs x 2), with monsters on three
// nodes (one core).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmpath.h"
#include "port/hlv_globals.h"

namespace {

constexpr int kRoads[32][2] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 7},   {6, 8},   {0, 9},   {0, 26}, {9, 10},
    {10, 11}, {11, 12}, {12, 13}, {1, 14},  {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {8, 18}, {19, 20},
    {12, 19}, {0, 20},  {19, 21}, {21, 22}, {22, 23}, {23, 25}, {23, 27}, {23, 28}, {9, 28},  {24, 25},
};

void LinkFullMap() {
    std::memset(&gGmData, 0, sizeof gGmData);
    std::memset(gGmNodeLinks, 0, sizeof(GmNodeLinks) * kGmNodeCount);
    for (const auto& road : kRoads) {
        GmNodeLinks& a = gGmNodeLinks[road[0]];
        GmNodeLinks& b = gGmNodeLinks[road[1]];
        a.nodes[a.count++] = (u8)road[1];
        b.nodes[b.count++] = (u8)road[0];
    }
    const int monsters[3] = {4, 12, 22};
    for (int i = 0; i < 3; i++) {
        gGmData.units[4 + i].id = 0x60;
        gGmData.units[4 + i].location = (u8)monsters[i];
    }
}

// Goal: at most 20 us a call.
void BM_GmFindPathFarNodes(benchmark::State& state) {
    LinkFullMap();
    for (auto _ : state) benchmark::DoNotOptimize(GmFindPath(24, 7, (int)state.range(0)));
}
BENCHMARK(BM_GmFindPathFarNodes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Goal: at most 5 ms for all 812 pairs in both modes.
void BM_GmFindPathAllPairs(benchmark::State& state) {
    LinkFullMap();
    for (auto _ : state) {
        int found = 0;
        for (int mode = 0; mode < 2; mode++)
            for (int a = 0; a < kGmNodeCount; a++)
                for (int b = 0; b < kGmNodeCount; b++)
                    if (a != b) found += GmFindPath(a, b, mode);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GmFindPathAllPairs)->Unit(benchmark::kMillisecond);

}  // namespace

// A suspend write at a phase start: a full party, enemies and allies packed into the slot not
// written last, with its traps, convoy, statistics and flags, and the header's checksum.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/save/savedata.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

void BM_WriteSuspendSave(benchmark::State& state) {
    std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
    SramInit();
    InitGlobalSaveInfodata();
    InitUnits();
    ClearTraps();
    std::memset(&gPlaySt, 0, sizeof(gPlaySt));
    // Every slot a suspend save keeps is filled.
    const int firsts[] = {FACTION_BLUE + 1, FACTION_RED + 1, FACTION_GREEN + 1};
    const int counts[] = {kSuspendBlueCount, kSuspendRedCount, kSuspendGreenCount};
    for (int f = 0; f < 3; f++)
        for (int i = 0; i < counts[f]; i++) {
            Unit* unit = GetUnit(firsts[f] + i);
            unit->pCharacterData = GetCharacterData(1);
            unit->pClassData = GetClassData(1);
            unit->level = 10;
            unit->xPos = (s8)(i % 30);
            unit->yPos = (s8)(i / 30);
            unit->maxHP = unit->curHP = 30;
            unit->items[0] = 0x2E01;
        }
    for (int i = 0; i < 20; i++) AddTrap(i, 2, TRAP_BALLISTA, 0x35);
    for (auto _ : state) {
        WriteSuspendSave(3);
        benchmark::ClobberMemory();
    }
    InitUnits();
    ClearTraps();
}
BENCHMARK(BM_WriteSuspendSave)->Unit(benchmark::kMicrosecond);

}  // namespace

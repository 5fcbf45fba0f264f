// The computer player: the danger map of 60 opponents with 2 weapons each on a 64 x 64 map,
// one unit's whole decision (3 weapons, 20 targets) on 32 x 32, and a phase of 50 units.
#include <benchmark/benchmark.h>
#include <cstring>
#include <initializer_list>
#include <vector>
#include "game/ai/aicombat.h"
#include "game/ai/aidecide.h"
#include "game/ai/aimove.h"
#include "game/ai/aiphase.h"
#include "game/ai/aistaff.h"
#include "game/engine/proc.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

namespace {

enum : int { kPlain = 1, kForest = 12, kSwordfighter = 0x01, kSoldier = 0x80, kLord = 1 };
enum : int { kIronSword = 0x01, kIronLance = 0x14, kIronBow = 0x2D };

// The seven grids of a w x h plain map with some forest (in pools of its own: the game's
// pools hold at most a 38 x 38 map), put back when it ends.
struct AiBenchMap {
    static constexpr int kGrids = 7;
    u8*** globals[kGrids] = {&gBmMapUnit, &gBmMapTerrain, &gBmMapMovement, &gBmMapRange,
                             &gBmMapFog,  &gBmMapHidden,  &gBmMapOther};
    std::vector<u8> pools[kGrids];
    u8** saved[kGrids];
    BmMapSize savedSize = gBmMapSize;

    AiBenchMap(int w, int h) {
        StoreRoutinesToIRAM();
        LoadContentTables();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gAiState, 0, sizeof(gAiState));
        gPlaySt.faction = FACTION_RED;
        gPlaySt.chapterTurnNumber = 1;
        gAiState.flags = AI_FLAG_NORMAL;
        gAiState.cmdTolerance = 255;
        gBmMapSize = {(s16)w, (s16)h};
        for (int g = 0; g < kGrids; g++) {
            saved[g] = *globals[g];
            pools[g].assign((h + 4) * (sizeof(u8*) + w + 2) + 16, 0);
            BmMapInit(pools[g].data(), globals[g], w, h);
            BmMapFill(*globals[g], 0);
        }
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) gBmMapTerrain[y][x] = (x * 7 + y * 3) % 11 == 0 ? kForest : kPlain;
    }
    ~AiBenchMap() {
        InitUnits();
        for (int g = 0; g < kGrids; g++) *globals[g] = saved[g];
        gBmMapSize = savedSize;
    }

    static Unit* Put(int index, int charId, std::initializer_list<int> items, int x, int y) {
        Unit* unit = GetUnit(index);
        ClearUnit(unit);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(kSwordfighter);
        UnitLoadStatsFromChracter(unit, unit->pCharacterData);
        unit->level = 1;
        unit->curHP = unit->maxHP;
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        unit->ranks[0] = unit->ranks[1] = unit->ranks[3] = 31;   // sword, lance and bow
        int slot = 0;
        for (int id : items) unit->items[slot++] = (u16)MakeNewItem(id);
        gBmMapUnit[y][x] = (u8)index;
        return unit;
    }
};

// 60 player units with a sword and a bow spread over 64 x 64, all within reach of the red
// unit in the middle (the bird's-eye test passes for every one).
void BM_AiFillDangerMap60(benchmark::State& state) {
    AiBenchMap map(64, 64);
    Unit* red = AiBenchMap::Put(0x81, kSoldier, {kIronSword}, 32, 32);
    for (int i = 1; i <= 60; i++)
        AiBenchMap::Put(i, kLord, {kIronSword, kIronBow}, 20 + (i * 7) % 25, 20 + (i * 11) % 25);
    gActiveUnit = red;
    for (auto _ : state) {
        AiFillDangerMap();
        benchmark::DoNotOptimize(gBmMapOther[32][32]);
    }
}
BENCHMARK(BM_AiFillDangerMap60)->Unit(benchmark::kMicrosecond);

// One red unit with 3 weapons and 20 player units in reach on 32 x 32: the whole decision of
// the phase (heal-or-escape, then the standard script: the combat choice).
void BM_AiDecideMain3x20(benchmark::State& state) {
    AiBenchMap map(32, 32);
    Unit* red = AiBenchMap::Put(0x81, kSoldier, {kIronSword, kIronLance, kIronBow}, 16, 16);
    red->ai1 = 0;   // the test cartridge's standard script: attack or staff
    red->ai2 = 0;
    for (int i = 1; i <= 20; i++) AiBenchMap::Put(i, kLord, {kIronSword}, 12 + (i * 3) % 9, 12 + (i * 7) % 9);
    gActiveUnit = red;
    gActiveUnitId = red->index;
    for (auto _ : state) {
        red->ai1data = red->ai2data = 0;
        gAiState.decideState = 0;
        gAiState.dangerMapFilled = 0;
        AiInitDangerMap();
        AiClearDecision();
        AiDecideMain();
        benchmark::DoNotOptimize(gAiDecision.target);
    }
    state.counters["decided"] = gAiDecision.decided;
    state.counters["action"] = gAiDecision.action;
}
BENCHMARK(BM_AiDecideMain3x20)->Unit(benchmark::kMicrosecond);

// A whole enemy phase of 50 units that all stay (no weapon, no foe, told not to move) on
// 32 x 32: the order, and every decision made in the one frame they take.
void BM_AiPhase50Stay(benchmark::State& state) {
    AiBenchMap map(32, 32);
    Proc_Init();
    for (int i = 0; i < 50; i++) {
        Unit* unit = AiBenchMap::Put(0x81 + i, kSoldier, {}, 1 + (i % 10) * 3, 2 + (i / 10) * 6);
        unit->ai1 = 0;   // the test cartridge's standard script finds nothing to do
        unit->ai2 = 1;   // and its script B stays
        unit->ai3And4 = 0x2000;
    }
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; i++) GetUnit(0x81 + i)->state &= ~US_BIT10;
        Proc_Start(gProcScr_CpPhase, PROC_TREE(3));
        frames = 0;
        while (Proc_Find(gProcScr_CpPhase) && frames < 100) {
            Proc_Run(gProcTreeRootArray[3]);
            frames++;
        }
    }
    int decided = 0;
    for (int i = 0; i < 50; i++) decided += (GetUnit(0x81 + i)->state & US_BIT10) != 0;
    state.counters["frames"] = frames;
    state.counters["decided"] = decided;
    Proc_Init();
}
BENCHMARK(BM_AiPhase50Stay)->Unit(benchmark::kMicrosecond);

// The staff choice of a healer with Heal and Mend among 20 wounded allies on 32 x 32.
void BM_AiTryDoStaffHeal20(benchmark::State& state) {
    AiBenchMap map(32, 32);
    Unit* healer = AiBenchMap::Put(0x81, kSoldier, {0x4B, 0x4C}, 16, 16);
    healer->ranks[4] = 31;
    for (int i = 0; i < 20; i++) {
        Unit* ally = AiBenchMap::Put(0x82 + i, kSoldier, {kIronSword}, 12 + (i * 3) % 9, 12 + (i * 7) % 9);
        ally->curHP = (s8)(1 + i % 5);
        ally->unk0A = 0x01;   // seeking healing
    }
    gActiveUnit = healer;
    gActiveUnitId = healer->index;
    for (auto _ : state) {
        AiClearDecision();
        AiTryDoStaff(AiIsUnitEnemy);
        benchmark::DoNotOptimize(gAiDecision.target);
    }
    state.counters["decided"] = gAiDecision.decided;
}
BENCHMARK(BM_AiTryDoStaffHeal20)->Unit(benchmark::kMicrosecond);

// The boss staff's tile search on 32 x 32 with 20 foes around the boss (every reachable tile
// counts the foes in its ring).
void BM_AiBossStaff20(benchmark::State& state) {
    AiBenchMap map(32, 32);
    gPlaySt.chapterTurnNumber = 3;
    Unit* boss = AiBenchMap::Put(0x81, kSoldier, {0xA6, kIronSword}, 16, 16);
    for (int i = 1; i <= 20; i++) AiBenchMap::Put(i, kLord, {kIronSword}, 10 + (i * 3) % 13, 10 + (i * 7) % 13);
    gActiveUnit = boss;
    gActiveUnitId = boss->index;
    const u8 params[3] = {2, 2, 0};
    for (auto _ : state) benchmark::DoNotOptimize(AiTryUseNightmareStaff(params));
    state.counters["chosen"] = gAiState.cmdResult[0];
}
BENCHMARK(BM_AiBossStaff20)->Unit(benchmark::kMicrosecond);

}  // namespace

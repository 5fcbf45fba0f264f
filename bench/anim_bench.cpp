// The sprite-script player's per-frame step with a full pool of looping anims.
#include <benchmark/benchmark.h>
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_anims.h"

// Fills every slot of the anim pool once, then times one update after another on those same anims,
// and empties the pool at the end.
static void BM_AnimUpdateAll50(benchmark::State& state) {
    AnimClearAll();
    InitOam(0);
    for (int i = 0; i < kAnimPoolSize; i++) {
        Anim* anim = AnimCreate(HlvPtr<const void>(kTestCartAnimLoopScript), i % 7);
        anim->xPosition = (s16)(i * 4);
        anim->yPosition = (s16)(i * 3 % 150);
    }
    for (auto _ : state) {
        // Both write positions go back to the start for each pass, so one frame's sprites don't
        // pile up behind the last frame's.
        gOamHiPutIt = gOam;
        gOamAffinePutId = 0;
        AnimUpdateAll();
        benchmark::DoNotOptimize(gOam[0]);
    }
    AnimClearAll();
}
BENCHMARK(BM_AnimUpdateAll50);

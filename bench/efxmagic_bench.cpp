// The spells' per-line scroll: the HBlank handler over a frame of lines, and one frame of the
// wave scroll writing its 120 lines. A spell's heaviest frame: an 8 KiB background image
// unpacked and queued for VRAM and a packed 30 x 20 map (the test cartridge's) written to BG1,
// and the 8 KiB unpack alone; the image is all literals, the slowest stream to unpack.
#include <benchmark/benchmark.h>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "port/bios.h"
#include "tools/testcart/cart_lvupstaff.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

static void BM_EfxMagicHBlankBg1HOfs(benchmark::State& state) {
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = (s16)i;
    HLV_REG16(REG_ADDR_DISPSTAT) = 0;
    for (auto _ : state) {
        gpBg1ScrollOffset = gpBg1ScrollOffsetList1;
        for (int line = 0; line < 160; line++) EfxMagicHBlank_Bg1HOfs();
        benchmark::ClobberMemory();
    }
    state.counters["time_per_line"] =
        benchmark::Counter(160, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EfxMagicHBlankBg1HOfs)->Unit(benchmark::kMicrosecond);

static void BM_EfxWaveScrollFrame(benchmark::State& state) {
    Proc_Init();
    gEfxBgSemaphore = 0;
    Proc* wave = NewefxRestRST(nullptr, 0x7FFF, 3, 256, 5);
    for (auto _ : state) {
        Efx(wave)->timer = 0;  // never reaches its duration
        Proc_Run(gProcTreeRootArray[3]);
        benchmark::ClobberMemory();
    }
    Proc_Init();
    gEfxBgSemaphore = 0;
}
BENCHMARK(BM_EfxWaveScrollFrame)->Unit(benchmark::kMicrosecond);

// 8 KiB of noise as an LZ77 stream of literals only (a flag byte of 0 before each 8 bytes).
static const void* Image8KiB() {
    static u8 stream[4 + 8192 + 8192 / 8];
    if (!stream[0]) {
        const u32 header = 0x10 | 8192u << 8;
        for (int i = 0; i < 4; i++) stream[i] = (u8)(header >> (8 * i));
        u32 seed = 12345;
        u8* at = stream + 4;
        for (int block = 0; block < 8192 / 8; block++) {
            *at++ = 0;
            for (int k = 0; k < 8; k++) {
                seed = seed * 1103515245u + 12345u;
                *at++ = (u8)(seed >> 16);
            }
        }
    }
    return stream;
}
static const void* Map30x20() { return HlvPtr<const void>(kTestCartLvupMaps); }

static void BM_Lz77Unpack8KiB(benchmark::State& state) {
    static u8 out[8192];
    for (auto _ : state) {
        LZ77UnComp(Image8KiB(), out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Lz77Unpack8KiB)->Unit(benchmark::kMicrosecond);

static void BM_SpellBgWorstFrame(benchmark::State& state) {
    static Anim caster;
    caster.state2 = 1 << 9;   // the right side
    for (auto _ : state) {
        SpellFx_RegisterBgGfx(Image8KiB(), 8192);
        SpellFx_WriteBgMap(&caster, Map30x20(), Map30x20());
        FlushTiles();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpellBgWorstFrame)->Unit(benchmark::kMicrosecond);

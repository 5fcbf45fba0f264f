// Glyph drawing of the text engine: 1,000 glyphs into a text line (goal: at most 1 ms).
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

void DrawThousandGlyphs(benchmark::State& state, int colour, bool noClear) {
    StoreRoutinesToIRAM();
    SetLang(1);
    ResetText();
    if (noClear) SetTextDrawNoClear();
    // The cursor wraps at 256 pixels; a glyph there reaches two chrs past the strip.
    Text text{};
    InitText(&text, 34);
    static const char kTenGlyphs[] = "AB035?BA53";
    for (auto _ : state) {
        Text_SetParams(&text, 0, colour);
        for (int i = 0; i < 100; i++) Text_DrawString(&text, kTenGlyphs);
        benchmark::DoNotOptimize(*HlvPtr<u32>(gDefaultFont.vramBase));
    }
    state.counters["glyphs/s"] = benchmark::Counter(1000.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_TextDraw1000Glyphs(benchmark::State& state) { DrawThousandGlyphs(state, TEXT_COLOR_SYSTEM_WHITE, false); }
BENCHMARK(BM_TextDraw1000Glyphs)->Unit(benchmark::kMicrosecond);

void BM_TextDraw1000GlyphsKeepZero(benchmark::State& state) {
    DrawThousandGlyphs(state, TEXT_COLOR_4DEF_KEEPZERO, false);
}
BENCHMARK(BM_TextDraw1000GlyphsKeepZero)->Unit(benchmark::kMicrosecond);

void BM_TextDraw1000GlyphsNoClear(benchmark::State& state) { DrawThousandGlyphs(state, TEXT_COLOR_SYSTEM_WHITE, true); }
BENCHMARK(BM_TextDraw1000GlyphsNoClear)->Unit(benchmark::kMicrosecond);

}  // namespace

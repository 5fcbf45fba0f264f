// The cartridge image's digest at start-up: 16 MiB through SHA-1, with the processor's SHA
// instructions and with the portable code.
#include <benchmark/benchmark.h>
#include <vector>
#include "port/sha1.h"

namespace {

// Filled once, on the first call, from a fixed seed, so both benchmarks hash the same bytes. The
// u32 product wraps and the top byte is kept: the first seed is 1015568748, which gives 0x3C.
const std::vector<u8>& Image() {
    static const std::vector<u8> image = [] {
        std::vector<u8> bytes(16u << 20);
        u32 seed = 1;
        for (u8& b : bytes) b = (u8)((seed = seed * 1664525u + 1013904223u) >> 24);
        return bytes;
    }();
    return image;
}

// The SHA-1 starting state is set again for each pass, and 16 MiB / 64 makes 262,144 blocks. No
// padding block follows, so this times the block function alone and s is not a finished digest.
void RunBlocks(benchmark::State& state, void (*blocks)(u32*, const u8*, size_t)) {
    const std::vector<u8>& image = Image();
    for (auto _ : state) {
        u32 s[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
        blocks(s, image.data(), image.size() / 64);
        benchmark::DoNotOptimize(s[0]);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)image.size());
}

void BM_Sha1Image16MiBShaInstructions(benchmark::State& state) {
    // Running the SHA instructions on a processor without them would stop the program, so the run
    // is marked as skipped before the loop is reached.
    if (!Sha1HasShaInstructions()) {
        state.SkipWithError("no SHA instructions on this processor");
        return;
    }
    RunBlocks(state, Sha1BlocksShaNi);
}
BENCHMARK(BM_Sha1Image16MiBShaInstructions)->Unit(benchmark::kMillisecond);

void BM_Sha1Image16MiBPortable(benchmark::State& state) { RunBlocks(state, Sha1BlocksPortable); }
BENCHMARK(BM_Sha1Image16MiBPortable)->Unit(benchmark::kMillisecond);

}  // namespace

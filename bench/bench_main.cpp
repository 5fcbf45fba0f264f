// The benchmarks run with the handheld's regions mapped and the test cartridge loaded, as
// the program has them after its start-up.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include "port/memmap.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const char* cart = getenv("MV8PC_BENCH_CART");
    if (!cart) cart = MV8PC_TEST_CART;
    if (PortMemInit(cart) != 0) {
        fprintf(stderr, "bench: cannot load the cartridge image %s (set MV8PC_BENCH_CART)\n", cart);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

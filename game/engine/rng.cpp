// Random numbers. The game generator's whole state is three 16-bit words so that saves,
// action records and replays can copy it whole; the 32-bit generator serves effects only.
#include "game/engine/rng.h"
#include "port/hlv_map.h"

static const u16 sRNSeedTable[8] = {0xA36E, 0x924E, 0xB784, 0x4F67, 0x8092, 0x592D, 0x8E70, 0xA794};

u16 NextRN() {
    u16 r0 = gRNSeeds.r0, r1 = gRNSeeds.r1, r2 = gRNSeeds.r2;
    u16 next = (u16)(((r1 << 11) | (r0 >> 5)) ^ ((r2 << 1) | (r1 >> 15)));
    gRNSeeds.r2 = r1;
    gRNSeeds.r1 = r0;
    gRNSeeds.r0 = next;
    return next;
}

void InitRN(int seed) {
    int i = seed % 7;
    gRNSeeds.r0 = sRNSeedTable[i & 7];
    gRNSeeds.r1 = sRNSeedTable[(i + 1) & 7];
    gRNSeeds.r2 = sRNSeedTable[(i + 2) & 7];
    for (int n = seed % 23; n > 0; n--) NextRN();
}

void LoadRNState(const u16* saved) {
    gRNSeeds.r0 = saved[0];
    gRNSeeds.r1 = saved[1];
    gRNSeeds.r2 = saved[2];
}

void StoreRNState(u16* saved) {
    saved[0] = gRNSeeds.r0;
    saved[1] = gRNSeeds.r1;
    saved[2] = gRNSeeds.r2;
}

int NextRN_100() { return (NextRN() * 100) >> 16; }

// The product wraps at 32 bits and is divided as a signed value, truncating toward zero, as
// the handheld's multiply and division do; only n above 32,768 reaches the wrap.
int NextRN_N(int n) { return (s32)((u32)NextRN() * (u32)n) / 65536; }

int Roll1RN(int chance) { return NextRN_100() < chance; }

int Roll2RN(int chance) {
    int a = NextRN_100();
    int b = NextRN_100();
    return (a + b) / 2 < chance;
}

void SetLCGRNValue(u32 value) { gLCGRNValue = value; }

u32 AdvanceGetLCGRNValue() {
    u32 x = gLCGRNValue;
    x = ((4 * x + 2) * (4 * x + 3)) >> 2;
    gLCGRNValue = x;
    return x;
}

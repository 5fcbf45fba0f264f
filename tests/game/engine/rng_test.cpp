/*
 * Compares the two random generators with fixed results: the LCG that supplies a seed, and the
 * three-word state from which NextRN and the roll functions draw. Both keep their state in
 * globals, so every test sets a seed or state first and does not depend on test order. The order
 * of draws matters too, as each one changes the state for the next.
 */
#include <gtest/gtest.h>
#include "game/engine/rng.h"
#include "port/hlv_map.h"

namespace {

TEST(Rng, BootSeedGivesTheSameStateAndFirstDrawsOnEveryPowerOn) {
    SetLCGRNValue(kLCGRNBootSeed);
    u32 first = AdvanceGetLCGRNValue();
    EXPECT_EQ(first, 0x3C7CA4D2u);
    EXPECT_EQ(gLCGRNValue, 0x3C7CA4D2u);
    // Entries 5, 6, 7 (0x592D, 0x8E70, 0xA794) advanced 11 times.
    InitRN((int)first);
    EXPECT_EQ(gRNSeeds.r0, 0x3671);
    EXPECT_EQ(gRNSeeds.r1, 0x90EA);
    EXPECT_EQ(gRNSeeds.r2, 0x1496);
    EXPECT_EQ(NextRN(), 0x789E);
    EXPECT_EQ(NextRN(), 0xAA10);
    EXPECT_EQ(NextRN(), 0x99B2);
}

// The 1 moves from r0 to r1 in the first draw. From there it enters the second draw shifted left
// by 11, which gives 0x0800.
TEST(Rng, NextRNShiftsTheWords) {
    gRNSeeds = {1, 0, 0};
    EXPECT_EQ(NextRN(), 0x0000);
    EXPECT_EQ(gRNSeeds.r1, 1);
    EXPECT_EQ(gRNSeeds.r2, 0);
    EXPECT_EQ(NextRN(), 0x0800);
}

// The remainder keeps the sign of the seed, so -23 % 7 is -2, which wraps to entry 6 of the eight.
// The following entries wrap as well, from 7 to 0.
TEST(Rng, InitRNPicksTableEntriesBySignedRemainder) {
    const struct { int seed; u16 r0, r1, r2; } cases[] = {
        {0, 0xA36E, 0x924E, 0xB784},    // entries 0, 1, 2, no advance
        {-1, 0xA794, 0xA36E, 0x924E},   // i = -1: entries 7, 0, 1, no advance
        {-23, 0x8E70, 0xA794, 0xA36E},  // i = -2: entries 6, 7, 0; -23 % 23 = 0
    };
    for (auto c : cases) {
        InitRN(c.seed);
        EXPECT_EQ(gRNSeeds.r0, c.r0) << c.seed;
        EXPECT_EQ(gRNSeeds.r1, c.r1) << c.seed;
        EXPECT_EQ(gRNSeeds.r2, c.r2) << c.seed;
    }
}

TEST(Rng, StoredStateReplaysTheSameDraws) {
    InitRN(5);
    u16 saved[3];
    StoreRNState(saved);
    u16 first[8];
    for (auto& v : first) v = NextRN();
    LoadRNState(saved);
    for (u16 v : first) EXPECT_EQ(NextRN(), v);
}

TEST(Rng, RollsAtTheirEnds) {
    InitRN(3);
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(Roll2RN(100), 1);
        EXPECT_EQ(Roll2RN(0), 0);
        EXPECT_EQ(Roll1RN(100), 1);
        EXPECT_EQ(Roll1RN(0), 0);
        int n = NextRN_N(7);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 7);
        int p = NextRN_100();
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 100);
    }
}

TEST(Rng, NextRN_NWrapsItsProductAsTheHandheldDoes) {
    // These seeds make NextRN draw 0xFFFF (or 0x8000) next.
    const RNState drawMax = {0xFFFF, 0x001F, 0}, drawHalf = {0x0000, 0x0010, 0};
    // The draw is multiplied by n in 32 bits and then divided by 65536, so results turn negative
    // once the product passes 2^31 - 1.
    const struct {
        RNState seeds;
        int n, result;
    } cases[] = {
        {drawMax, 7, 6},
        {drawMax, 32768, 32767},     // the largest product that fits: unchanged
        {drawMax, 40000, -25536},    // 2,621,400,000 wraps to -1,673,567,296
        {drawMax, 65536, -1},        // 0xFFFF0000
        {drawHalf, 65536, -32768},   // exactly 2^31
        {drawMax, -1, 0},            // -65,535 truncates toward zero
        {drawMax, -40000, 25536},
    };
    for (auto c : cases) {
        gRNSeeds = c.seeds;
        EXPECT_EQ(NextRN_N(c.n), c.result) << c.n;
    }
}

}  // namespace

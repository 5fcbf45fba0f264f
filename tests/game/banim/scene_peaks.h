// The battle scenes' pool peaks in a program run's log: each scene's end logs the most tasks
// and sprites it had alive; every scene of the run must have stayed inside both pools.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "game/engine/ais.h"
#include "game/engine/proc.h"

// Checks that each of the run's `scenes` battle scenes logged its peaks before its end and
// that none went past the pools; the run's highest peaks are recorded with the test's result.
inline void ExpectScenePeaksWithinThePools(const std::string& log, int scenes) {
    const std::string peaks = "[banim] the scene's peaks: ";
    const std::string over = "[banim] the battle scene is over";
    int seen = 0, mostProcs = 0, mostAnims = 0;
    for (size_t at = log.find(peaks); at != std::string::npos; at = log.find(peaks, at + 1)) {
        int procs = -1, procMax = 0, anims = -1, animMax = 0;
        ASSERT_EQ(sscanf(log.c_str() + at + peaks.size(), "%d of %d tasks, %d of %d sprites", &procs, &procMax, &anims,
                         &animMax),
                  4)
            << log.substr(at, 80);
        EXPECT_EQ(procMax, kProcMax);
        EXPECT_EQ(animMax, kAnimPoolSize);
        EXPECT_GT(procs, 0) << "scene " << seen;
        EXPECT_LE(procs, kProcMax) << "scene " << seen;
        EXPECT_GT(anims, 0) << "scene " << seen;
        EXPECT_LE(anims, kAnimPoolSize) << "scene " << seen;
        // The peaks come just before the scene's end.
        const size_t end = log.find('\n', at);
        EXPECT_EQ(log.compare(end + 1, over.size(), over), 0) << log.substr(at, 160);
        if (procs > mostProcs) mostProcs = procs;
        if (anims > mostAnims) mostAnims = anims;
        seen++;
    }
    EXPECT_EQ(seen, scenes) << log;
    testing::Test::RecordProperty("most_tasks", mostProcs);
    testing::Test::RecordProperty("most_sprites", mostAnims);
}

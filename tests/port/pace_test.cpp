// Frame pacing on a fake clock: the deadline's exact advance, catching up, restarts, and the
// wall-clock limit with its switch.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "port/pace.h"
#include "tests/support/run_program.h"

namespace {

// The fake time in nanoseconds. It moves when a test adds to it or the pacer asks for a sleep, so
// no result depends on how fast the host runs.
u64 gNow;
u32 gSleeps;
u64 FakeNow() { return gNow; }
// Jumps straight to the deadline instead of waiting. A deadline already passed leaves the time
// alone, since a clock that stepped back would hide a late frame.
void FakeSleepUntil(u64 deadline) {
    gSleeps++;
    if (deadline > gNow) gNow = deadline;
}

constexpr u64 kMs = 1000000;

class PaceTest : public testing::Test {
protected:
    // Leaves PortPaceInit to the tests, which can still change the environment before they call
    // it.
    void SetUp() override {
        gNow = 1000 * kMs;
        gSleeps = 0;
        PortPace_SetClock(FakeNow, FakeSleepUntil);
        unsetenv("MV8PC_SECONDS");
        setenv("MV8PC_PACE", "1", 1);
    }
    void TearDown() override {
        unsetenv("MV8PC_PACE");
        unsetenv("MV8PC_SECONDS");
        // No pacing and no wall-clock limit left for the tests after (a limit would end the
        // test process in the next test that runs frames).
        testing::internal::CaptureStdout();
        PortPaceInit(0);
        testing::internal::GetCapturedStdout();
        PortPace_SetClock(nullptr, nullptr);
    }
    std::string Init(int interactive = 0) {
        testing::internal::CaptureStdout();
        PortPaceInit(interactive);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(PaceTest, FiveHundredTwelveFramesAdvanceTheDeadlineByTheirExactLength) {
    std::string log = Init();
    EXPECT_EQ(log, "[pace] real time, 16742706 + 153/512 ns per frame (59.7275 Hz)\n");
    u64 start = PortPace_DeadlineNs();
    for (int i = 0; i < 512; i++) PortPaceFrame();
    // The 153/512 ns fractions add up to a whole 153 ns over 512 frames: 8572265472 + 153 =
    // 8572265625. Dropping the fraction in each frame would lose those 153 ns.
    EXPECT_EQ(PortPace_DeadlineNs() - start, 512ull * 16742706ull + 153ull);
    EXPECT_EQ(gNow, PortPace_DeadlineNs());  // each frame slept until its deadline
    EXPECT_EQ(PortPace_Restarts(), 0u);
}

struct StallCase {
    u64 stallMs;
    u32 restarts;
};
class PaceStallTest : public PaceTest, public testing::WithParamInterface<StallCase> {};

TEST_P(PaceStallTest, AShortStallIsCaughtUpAndALongOneRestartsTheSchedule) {
    Init();
    for (int i = 0; i < 10; i++) PortPaceFrame();
    gNow += GetParam().stallMs * kMs;
    testing::internal::CaptureStdout();
    // Forty frames span about 670 ms, longer than either stall, so the short one has time to be
    // made up.
    for (int i = 0; i < 40; i++) PortPaceFrame();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(PortPace_Restarts(), GetParam().restarts);
    EXPECT_EQ(CountLines(log, "schedule restarted"), (int)GetParam().restarts) << log;
    EXPECT_LE(gNow, PortPace_DeadlineNs());  // back on schedule either way
}

// The two values lie on either side of the restart limit: 200 ms late is still caught up, 300 ms
// late is not.
INSTANTIATE_TEST_SUITE_P(Stalls, PaceStallTest, testing::Values(StallCase{200, 0}, StallCase{300, 1}),
                         [](const testing::TestParamInfo<StallCase>& i) {
                             return "Stall" + std::to_string(i.param.stallMs) + "ms";
                         });

TEST_F(PaceTest, OnlyTheFirstEightRestartsAreLogged) {
    Init();
    testing::internal::CaptureStdout();
    // Each pass is late enough for a restart of its own, so the counter reaches 10 while the log
    // stops at 8.
    for (int i = 0; i < 10; i++) {
        gNow += 300 * kMs;
        PortPaceFrame();
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(PortPace_Restarts(), 10u);
    EXPECT_EQ(CountLines(log, "schedule restarted"), 8) << log;
}

TEST_F(PaceTest, PacingOffNeverSleepsAndLogsNothingWithoutALimit) {
    setenv("MV8PC_PACE", "0", 1);
    EXPECT_EQ(Init(1), "");
    for (int i = 0; i < 5; i++) PortPaceFrame();
    EXPECT_EQ(gSleeps, 0u);
    EXPECT_EQ(PortPace_Frames(), 5u);
}

class PaceSecondsTest : public PaceTest, public testing::WithParamInterface<const char*> {};

TEST_P(PaceSecondsTest, AnUnusableLimitIsIgnoredWithALogLine) {
    setenv("MV8PC_PACE", "0", 1);
    setenv("MV8PC_SECONDS", GetParam(), 1);
    std::string log = Init();
    EXPECT_EQ(log, std::string("[pace] MV8PC_SECONDS='") + GetParam() + "' is not a usable number of seconds; ignored\n");
    // The int product is 1000000000, which still fits, and kMs then widens it to 64 bits. The
    // clock moves on by a million seconds, so a limit wrongly taken from the text would very
    // likely end the run here.
    gNow += 1000000 * 1000 * kMs;
    PortPaceFrame();  // no limit: returns
}

INSTANTIATE_TEST_SUITE_P(Values, PaceSecondsTest, testing::Values("-1", "nan", "1e30", "inf", "two"));

TEST_F(PaceTest, ZeroSecondsMeansNoLimit) {
    setenv("MV8PC_PACE", "0", 1);
    setenv("MV8PC_SECONDS", "0", 1);
    // Zero is a valid way to ask for no limit, so unlike the refused values it logs nothing.
    EXPECT_EQ(Init(), "");
    gNow += 100000 * kMs;
    PortPaceFrame();
}

TEST_F(PaceTest, TheWallClockLimitEndsTheRunWithExitCodeZero) {
    setenv("MV8PC_PACE", "0", 1);
    setenv("MV8PC_SECONDS", "2", 1);
    EXPECT_EQ(Init(), "[pace] unthrottled, 16742706 + 153/512 ns per frame (59.7275 Hz), wall-clock limit set\n");
    // One millisecond short of the limit, so this frame returns. The next one, at exactly 2000 ms,
    // ends the run, which is why the summary counts 2 frames.
    gNow += 1999 * kMs;
    PortPaceFrame();
    gNow += 1 * kMs;
    // The frame that exits runs in a child process, which starts with this fake time. Its standard
    // output is sent to the error stream because that is the one EXPECT_EXIT matches.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            PortPaceFrame();
        },
        testing::ExitedWithCode(0), "wall-clock limit of 2.000 s reached(.|\n)*\\[pace\\] 2 frames in 2.000 s");
}

}  // namespace

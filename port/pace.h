// Frame pacing at the handheld's refresh rate (59.7275 Hz) and the wall-clock limit.
#pragma once
#include "port/types.h"

constexpr u32 kPaceFrameNs = 16742706;   // whole nanoseconds of one frame
constexpr u32 kPaceFrameFrac = 153;      // and 512ths of a nanosecond
constexpr u64 kPaceLateNs = 250000000;   // further behind than this restarts the schedule

// Called once by main with whether a person is at the window.
void PortPaceInit(int interactive);
// After each frame was presented: waits for its deadline; may end the run with PortExit(0).
void PortPaceFrame();
// The achieved rate, at exit.
void PortPaceReport();

// The clock pacing reads and the sleep it uses (the platform's unless a test sets others).
void PortPace_SetClock(u64 (*now)(), void (*sleepUntil)(u64));
u64 PortPace_DeadlineNs();
u32 PortPace_Restarts();
u32 PortPace_Frames();

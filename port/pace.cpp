// Frame pacing. Each frame's deadline advances by the handheld's frame length, whole
// nanoseconds and 512ths kept apart so no error accumulates; a run that falls far behind
// starts its schedule afresh instead of racing to catch up.
#include "port/pace.h"
#include <cmath>
#include <cstdlib>
#include "port/log.h"
#include "port/platform_sdl.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_savestate.h"

static int sPaceOn;
static u64 sLimitNs;
static u64 sStartNs;
static u64 sDeadlineNs;
static u32 sFrac;
static u32 sFrames;
static u32 sRestarts;
static u64 (*sNow)() = Platform_NowNs;
static void (*sSleepUntil)(u64) = Platform_SleepUntilNs;
PORT_STATE_SESSION(sPaceOn)
PORT_STATE_SESSION(sLimitNs)
PORT_STATE_SESSION(sStartNs)
PORT_STATE_SESSION(sDeadlineNs)
PORT_STATE_SESSION(sFrac)
PORT_STATE_SESSION(sFrames)
PORT_STATE_SESSION(sRestarts)
PORT_STATE_SESSION(sNow)
PORT_STATE_SESSION(sSleepUntil)

void PortPace_SetClock(u64 (*now)(), void (*sleepUntil)(u64)) {
    sNow = now ? now : Platform_NowNs;
    sSleepUntil = sleepUntil ? sleepUntil : Platform_SleepUntilNs;
}
u64 PortPace_DeadlineNs() { return sDeadlineNs; }
u32 PortPace_Restarts() { return sRestarts; }
u32 PortPace_Frames() { return sFrames; }

// Seconds to nanoseconds; -1 when the text is no usable duration (a negative, NaN or
// too large value has no unsigned 64-bit nanosecond count).
static int ParseSeconds(const char* text, u64* out) {
    char* end = nullptr;
    double seconds = strtod(text, &end);
    if (end == text || *end != 0 || !std::isfinite(seconds) || seconds < 0) return -1;
    double ns = seconds * 1e9;
    if (!(ns < 18446744073709551616.0)) return -1;
    *out = (u64)ns;
    return 0;
}

void PortPaceInit(int interactive) {
    sPaceOn = interactive ? 1 : 0;
    const char* pace = getenv("MV8PC_PACE");
    if (pace) sPaceOn = strtol(pace, nullptr, 0) != 0;
    sLimitNs = 0;
    const char* seconds = getenv("MV8PC_SECONDS");
    if (seconds && ParseSeconds(seconds, &sLimitNs) != 0) {
        PortLog("[pace] MV8PC_SECONDS='%s' is not a usable number of seconds; ignored\n", seconds);
        sLimitNs = 0;
    }
    sStartNs = sDeadlineNs = sNow();
    sFrac = sFrames = sRestarts = 0;
    if (sPaceOn || sLimitNs) {
        PortLog("[pace] %s, %u + %u/%u ns per frame (59.7275 Hz)%s\n", sPaceOn ? "real time" : "unthrottled",
                kPaceFrameNs, kPaceFrameFrac, 512u, sLimitNs ? ", wall-clock limit set" : "");
    }
}

void PortPaceFrame() {
    sFrames++;
    if (sPaceOn) {
        sDeadlineNs += kPaceFrameNs;
        sFrac += kPaceFrameFrac;
        if (sFrac >= 512) {
            sFrac -= 512;
            sDeadlineNs++;
        }
        u64 now = sNow();
        if (sDeadlineNs + kPaceLateNs < now) {
            sRestarts++;
            if (sRestarts <= 8) {
                PortLog("[pace] frame %u: %.1f ms behind, schedule restarted\n", gPortFrameCount,
                        (double)(now - sDeadlineNs) / 1e6);
            }
            sDeadlineNs = now;
            sFrac = 0;
        } else {
            // A deadline passed by less than the late threshold returns at once: short
            // delays are caught up over the following frames.
            sSleepUntil(sDeadlineNs);
        }
    }
    if (sLimitNs && sNow() - sStartNs >= sLimitNs) {
        PortLog("[pace] wall-clock limit of %.3f s reached\n", (double)sLimitNs / 1e9);
        PortExit(PORT_EXIT_OK);
    }
}

void PortPaceReport() {
    if (!sPaceOn && !sLimitNs) return;
    u64 elapsed = sNow() - sStartNs;
    double hz = elapsed ? (double)sFrames * 1e9 / (double)elapsed : 0.0;
    PortLog("[pace] %u frames in %.3f s wall clock (%.4f Hz; HLV 59.7275 Hz), %u schedule restarts\n", sFrames,
            (double)elapsed / 1e9, hz, sRestarts);
}

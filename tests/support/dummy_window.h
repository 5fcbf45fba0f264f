// The program's window on SDL's dummy video and audio drivers, for tests that need a window
// but no display.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "port/platform_sdl.h"

// Opens the window at the scale chosen from the (dummy) display; returns Platform_Init's
// result with what it logged in `log`.
inline int OpenDummyWindow(std::string* log) {
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    unsetenv("MV8PC_SCALE");
    testing::internal::CaptureStdout();
    int result = Platform_Init();
    *log = testing::internal::GetCapturedStdout();
    return result;
}

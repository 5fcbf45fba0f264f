// The program's window on SDL's dummy video and audio drivers, for tests that need a window
// but no display.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <SDL3/SDL.h>
#include "port/platform_sdl.h"

// Sets an environment variable for the process and for SDL, which keeps its own copy of the
// environment from its first use (so in a process running many tests, setenv alone would not
// reach it).
inline void SetSdlEnv(const char* name, const char* value) {
    setenv(name, value, 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value, true);
}

// Opens the window at the scale chosen from the (dummy) display; returns Platform_Init's
// result with what it logged in `log`.
inline int OpenDummyWindow(std::string* log) {
    SetSdlEnv("SDL_VIDEO_DRIVER", "dummy");
    SetSdlEnv("SDL_AUDIO_DRIVER", "dummy");
    unsetenv("MV8PC_SCALE");
    testing::internal::CaptureStdout();
    int result = Platform_Init();
    *log = testing::internal::GetCapturedStdout();
    return result;
}
